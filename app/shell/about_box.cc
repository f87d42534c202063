// Help and the about box.
#include "app/shell/about_box.h"

#include <cctype>
#include <cmath>
#include <memory>

#include "app/shell/background_picture.h"
#include "app/store/backup_restore.h"
#include "app/ui/controls/control_factory.h"
#include "app/ui/controls/drawn_buttons.h"
#include "app/ui/dialogs/message_box.h"

namespace kestrova::shell {

// Paints the form, then the program's picture inside Picture1(0).
void AboutForm::OnPaint(platform::Canvas& canvas) {
  TFormModal::OnPaint(canvas);
  if (!IsLoaded()) return;
  const Control* picture = Picture1.Get(0);
  if (picture == nullptr || !picture->visible) return;
  const platform::PixelRect area{static_cast<int>(std::lround(picture->left)),
                                 static_cast<int>(std::lround(picture->top)),
                                 static_cast<int>(std::lround(picture->width)),
                                 static_cast<int>(std::lround(picture->height))};
  PaintBackgroundPicture(canvas, area.left, area.top, area);
}

// Opens the help page beside the program, or says it is missing.
void ShowHelp(ShellContext& shell) {
  // The program's directory with a trailing backslash, then the file name.
  const std::filesystem::path path = JoinPath(ProgramDirectory(shell), kHelpFileName);
  if (FileExists(shell, path) != 1) {
    ShowSystemMessage(shell.ui, kMsgHelpNotFound);
    return;
  }
  (void)shell.Platform().shell.OpenFile(path);  // a page the shell cannot open is not reported
}

// Left edge of the about box's picture: centred on a scaled screen.
float AboutPictureLeft(float scaleX) { return 614 * scaleX / 2 - 307; }

// Builds a fresh about box (picture, texts, frame, three buttons), places it
// for the screen's scale and shows it modally.
void ShowAboutBox(ShellContext& shell) {
  if (shell.aboutBox) CloseAboutBox(shell);
  auto owned = std::make_unique<AboutForm>(shell.ui);
  AboutForm& form = *owned;
  shell.aboutBox = std::move(owned);

  shell.ui.glCurProcName = kAboutProcTag;
  form.Tag = kAboutProcTag;
  form.SetCaption("");
  // The box has no caption to show; a screen reader names it all the same.
  form.accessibleDecorator = [](platform::AccessibleNode& root) { root.name = "About Quillmarsh Kestrova"; };

  if (Control* picture = form.Picture1.Get(0)) {
    picture->left = 2;
    picture->top = 23;
    picture->width = 640;
    picture->height = 109;
    picture->borderStyle = 0;
    picture->visible = true;
    picture->left = AboutPictureLeft(shell.ui.glScaleX);
  }
  // The texts of the box, the frame and the three buttons.
  RunControl(form, 2, "LABEL1", 20, 140, 575, 30, "Quillmarsh Kestrova", 9181192, kAboutBackColor,
             "TIMES NEW ROMAN", 18, 2, "1");
  RunControl(form, 6, "LABEL1", 20, 180, 575, 40,
             "Type in regional-language fonts in any program, with keyboard layouts of your own.",
             0, kAboutBackColor, "ARIAL", 10, 2, "");
  RunControl(form, 1, "RECT", 1, 1, 615, 347, "", 0, 0, "", 0, 0, "");
  RunControl(form, 8, "LABEL1", 20, 225, 575, 40,
             "BackUp copies your layouts to a drive; Restore brings them back from it.", 0,
             kAboutBackColor, "ARIAL", 10, 2, "");
  CreateButton(form, 1, "BUTTON1", 334, 285, 60, 25, "Close", 0, kAboutBackColor, "ARIAL", 10, 2, "1",
               0, 0, 0);
  CreateButton(form, 2, "BUTTON1", 274, 285, 60, 25, "Restore", 0, kAboutBackColor, "ARIAL", 10, 2,
               "1", 0, 0, 0);
  CreateButton(form, 3, "BUTTON1", 214, 285, 60, 25, "BackUp", 0, kAboutBackColor, "ARIAL", 10, 2,
               "1", 0, 0, 0);
  form.SetBackColor(kAboutBackColor);
  const ProgramContext& ui = shell.ui;
  (void)form.Move(ScreenTwipsX(ui, 110 * ui.glScaleX), ScreenTwipsY(ui, 1230 * ui.glScaleY),
                  ScreenTwipsX(ui, 9360 * ui.glScaleX), ScreenTwipsY(ui, 5240 * ui.glScaleY));
  // The unseen text box takes the keys, so Esc reaches the handler.
  (void)form.SetFocusTo(form.Text1, 0);
  form.ShowModal();
  // A box closed by the system rather than by its own buttons is dropped here.
  if (shell.aboutBox.get() == &form) CloseAboutBox(shell);
}

// Esc or "Close" closes the box; "Restore" and "BackUp" run the store's
// operations and leave the box open.
void AboutKestrFormProc(ShellContext& shell, const std::string& eventName, std::int16_t& index,
                        std::int16_t button, std::int16_t& key, std::int16_t& shift, float& x,
                        float& y) {
  if (eventName == "Text1KeyDown") {
    if (key == 27) CloseAboutBox(shell);
  } else if (eventName == "Button1MouseClick") {
    if (index == 1) {
      CloseAboutBox(shell);
    } else if (index == 2) {
      (void)store::RestoreData(shell.store);
    } else if (index == 3) {
      (void)store::BackupData(shell.store);
    }
  }
}

// Unloads the box and lets it go once no event of it is running.
void CloseAboutBox(ShellContext& shell) {
  if (!shell.aboutBox) return;
  shell.ui.ReleaseForm(std::move(shell.aboutBox));
  shell.aboutBox.reset();
}

// Puts AboutKestrFormProc into the routing table for the box's tag.
void RegisterAboutBox(ShellContext& shell) {
  (void)shell.ui.router.Register(
      kAboutProcTag, [&shell](const std::string& eventName, std::int16_t& index, std::int16_t button,
                              std::int16_t& key, std::int16_t& shift, float& x, float& y) {
        AboutKestrFormProc(shell, eventName, index, button, key, shift, x, y);
      });
}

// The root among the platform's drive roots whose letter matches.
std::optional<std::filesystem::path> DriveRootFor(char letter, const std::vector<std::string>& roots) {
  const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  for (const std::string& root : roots) {
    if (root.size() >= 2 && root[1] == ':' &&
        std::toupper(static_cast<unsigned char>(root[0])) == wanted) {
      return std::filesystem::path(root);
    }
  }
  return std::nullopt;
}

// Gives the store the toolkit's boxes and the platform's drive roots.
void WireStoreDialogs(ShellContext& shell) {
  ProgramContext& ui = shell.ui;
  shell.store.systemMessage = [&ui](const std::string& text) { ShowSystemMessage(ui, text); };
  shell.store.inputBox = [&ui](const store::InputBoxRequest& r) -> std::optional<std::string> {
    std::string answer =
        ShowInputBox(ui, r.title, static_cast<float>(r.left), static_cast<float>(r.top),
                     static_cast<float>(r.width), static_cast<float>(r.height),
                     static_cast<float>(r.fieldWidth), r.prompt, r.defaultText,
                     static_cast<std::int16_t>(r.maxLength), static_cast<Color>(r.foreColour),
                     static_cast<Color>(r.backColour), static_cast<Color>(r.fieldForeColour),
                     static_cast<Color>(r.fieldBackColour), r.fontName,
                     static_cast<std::int16_t>(r.fontSize), r.BUI);
    if (ui.glIBKey != 13) return std::nullopt;
    return answer;
  };
  shell.store.messageBox = [&ui](const store::MessageBoxRequest& r) -> int {
    return ShowMessageBox(ui, r.title, static_cast<float>(r.top), static_cast<float>(r.width),
                          r.message, static_cast<std::int16_t>(r.buttonStyle),
                          static_cast<std::int16_t>(r.defaultButton), static_cast<Color>(r.foreColour),
                          static_cast<Color>(r.backColour), r.fontName,
                          static_cast<std::int16_t>(r.fontSize), r.BUI);
  };
  platform::Shell& os = shell.Platform().shell;
  shell.store.driveRoot = [&os](char letter) { return DriveRootFor(letter, os.DriveRoots()); };
}

}  // namespace kestrova::shell
