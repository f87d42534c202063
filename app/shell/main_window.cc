// Start-up and shutdown of the main window.
#include "app/shell/main_window.h"
#include "app/shell/own_layout_watch.h"

#include <string>
#include <vector>

#include "app/shell/background_picture.h"
#include "app/shell/main_menu.h"
#include "app/shell/screen_relayout.h"
#include "app/shell/switch_key.h"
#include "app/shell/typing_engine.h"
#include "app/shell/user_settings.h"
#include "app/store/layout_database.h"
#include "app/ui/controls/control_factory.h"
#include "app/ui/dialogs/message_box.h"
#include "app/ui/forms/form.h"
#include "shared/compiled_layout_format.h"
#include "shared/install_guard.h"

namespace kestrova::shell {
namespace {

// The machine's data folder of the program, empty when the system names none.
std::filesystem::path DataFolder(ShellContext& shell) {
  const std::filesystem::path common = shell.Platform().shell.CommonDataDirectory();
  return common.empty() ? common : common / kDataFolderName;
}

// Where KESTR.AMD is opened: the current directory, where the Start-menu and
// sign-in shortcuts start the program (the data folder). Started another way
// (from its own folder, say), the program looks in the data folder when the
// current directory holds no database.
std::filesystem::path DatabaseDirectory(ShellContext& shell) {
  const std::filesystem::path current = shell.Platform().shell.CurrentDirectory();
  if (FileExists(shell, JoinPath(current, store::kDatabaseFileName)) == 1) return current;
  const std::filesystem::path data = DataFolder(shell);
  if (!data.empty() && FileExists(shell, JoinPath(data, store::kDatabaseFileName)) == 1) return data;
  return current;
}

// The user's own folder for RVX.KBL: %LOCALAPPDATA%\Kestrova, the folder the
// hook library reads the user's default from; empty when the user has none.
std::filesystem::path UserLayoutDirectory(ShellContext& shell) {
  const std::filesystem::path local = shell.Platform().shell.UserDataDirectory();
  return local.empty() ? local : local / kUserLayoutFolderName;
}

// "File Not Found." and the folder where the setup keeps the database.
std::string MissingDatabaseMessage(ShellContext& shell) {
  std::filesystem::path expected = DataFolder(shell);
  if (expected.empty()) expected = shell.store.databaseDirectory;
  return std::string(kMsgFileNotFound) + "\r" + kMsgDatabaseExpectedIn + "\r" +
         store::DisplayPath(expected);
}

}  // namespace

namespace {

// How often a held-up sign-out looks whether its question can be asked.
constexpr int kHeldSignOutPollMs = 100;

}  // namespace

// The main window's events object; the window itself is made at Load.
MDITForm::MDITForm(ShellContext& shell) : shell_(shell) {
  shell_.closeMainWindow = [this] { OnCloseRequest(); };
}

// Unloads the child forms before the window they live in goes.
MDITForm::~MDITForm() {
  if (heldSignOutTimer_ != 0) shell_.Platform().windowing.StopTimer(heldSignOutTimer_);
  StopWatchingOwnLayoutFile(shell_);
  // Child forms go before the window they live in.
  if (window_) UnloadOtherForms();
  if (shell_.ui.mainWindow == window_.get()) shell_.ui.mainWindow = nullptr;
  if (shell_.mainWindow == window_.get()) shell_.mainWindow = nullptr;
  shell_.closeMainWindow = nullptr;
}

// Makes the window, ends silently when another instance runs, sets the
// starting values and maximises the window.
bool MDITForm::Load() {
  if (window_) return !unloaded_;
  platform::WindowOptions options;
  options.kind = platform::WindowKind::kTopLevel;
  options.caption = kMainWindowDesignCaption;
  options.iconNumber = kIconEnabled;
  window_ = shell_.Platform().windowing.MakeWindow(options, *this, nullptr);
  shell_.mainWindow = window_.get();
  shell_.ui.mainWindow = window_.get();

  shell_.applicationTitle = kApplicationTitle;
  if (shell_.services.AnotherInstanceRunning()) {
    // The program ends without a word; the running instance is not touched.
    unloaded_ = true;
    shell_.ended = true;
    if (window_) (void)window_->Hide();
    return false;
  }
  shell_.ui.glScaleX = 1;
  shell_.ui.glScaleY = 1;
  shell_.activatedYN = 0;
  shell_.ui.glCurProcName = "";
  shell_.ChkMouseMoveYN = 0;
  loaded_ = true;
  if (window_) (void)window_->Maximise();
  return true;
}

// The start-up, on the first activation only.
void MDITForm::Activate() {
  if (!loaded_ || unloaded_ || shell_.activatedYN == 1) return;
  MeasureScreen(shell_.ui);
  shell_.activatedYN = 1;

  if (!FindInstalledFiles()) return;
  if (window_) {
    (void)window_->BringToForeground();
    (void)window_->Focus();
  }
  const std::string opened = store::OpenLayoutDatabase(shell_.store);
  if (opened != "OK") {
    store::RegisterDataAccess(shell_.store);
    EndWithMessage(opened + "\r" + kMsgPleaseRestart);
    return;
  }
  store::ReadSystemSettings(shell_.store);
  ReadUserSettings(shell_);
  if (window_) (void)window_->SetCaption(MainWindowCaption(shell_));
  // The engine first: it hides the window behind the icon, so the main menu
  // built next is not painted at start-up only to be hidden at once; it is
  // painted, as it looks then, when the window is shown.
  LoadTypingEngine(shell_, kTrayAdd);
  BuildMainMenu(shell_);
  RegisterSwitchKey(shell_);
  StartWatchingOwnLayoutFile(shell_);
  if (shell_.screens.openOnScreenKeyboardAtStart) shell_.screens.openOnScreenKeyboardAtStart();
}

// Sets the database and Windows directories and checks that the installed
// files are there; a missing one ends the program with its message.
bool MDITForm::FindInstalledFiles() {
  const std::filesystem::path windowsDirectory = shell_.Platform().shell.WindowsDirectory();
  shell_.store.databaseDirectory = DatabaseDirectory(shell_);
  shell_.store.windowsDirectory = windowsDirectory;
  shell_.store.userLayoutDirectory = UserLayoutDirectory(shell_);
  if (FileExists(shell_, JoinPath(shell_.store.databaseDirectory, store::kDatabaseFileName)) != 1) {
    EndWithMessage(MissingDatabaseMessage(shell_));
    return false;
  }
  for (const char* name : {kHookLibraryFileName, kCompiledLayoutFileName}) {
    if (FileExists(shell_, JoinPath(windowsDirectory, name)) != 1) {
      EndWithMessage(kMsgFileNotFound);
      return false;
    }
  }
  return true;
}

// A window restored to its normal state is maximised again. A maximised
// window that Windows resized (its work area changed, often just before the
// settings message says so) lays the screens out again when its area changed.
void MDITForm::Resize(platform::ShowState state) {
  if (!loaded_ || unloaded_ || !window_) return;
  if (state == platform::ShowState::kNormal) (void)window_->Maximise();
  if (state == platform::ShowState::kMaximised) RelayoutScreens(shell_);
}

// The orderly shutdown; runs once and ends the event loop.
void MDITForm::Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  StopWatchingOwnLayoutFile(shell_);
  store::CloseLayoutDatabase(shell_.store);
  if (shell_.screens.viewerIsLoaded && shell_.screens.viewerIsLoaded() && shell_.screens.unloadViewer) {
    shell_.screens.unloadViewer();
  }
  UnregisterSwitchKey(shell_);
  // The program ends: a notice that waits for the 32-bit side is not shown.
  shell_.whenThirtyTwoBitSideKnown.clear();
  UnloadTypingEngine(shell_, kTrayDelete);
  UnloadOtherForms();
  if (window_) (void)window_->Hide();
  shell_.ended = true;
  shell_.Platform().windowing.Quit(0);
}

// A taskbar made anew (Explorer restarted) gets the icon back: without it a
// hidden program could not be reached.
void MDITForm::OnTaskbarCreated() {
  if (!loaded_ || unloaded_) return;
  AddTrayIconAgain(shell_);
}

// The close command asks about unsaved editor work before the shutdown.
void MDITForm::RequestEnd() {
  if (unloaded_ || askingEditor_) return;
  if (shell_.ui.QuestionOpen()) {
    HoldClose();
    return;
  }
  if (!EditorLetsProgramEnd()) return;
  Unload();
}

// A close while the user answers a question: ending now would close it
// unanswered, so the close runs once it is answered, on what is then shown.
void MDITForm::HoldClose() {
  if (closeHeld_) return;
  closeHeld_ = true;
  shell_.ui.RunOrHold([this] {
    closeHeld_ = false;
    RequestEnd();
  });
}

// Asks the editor's own question when it holds unsaved assignments. A second
// request while a box is open (the setup repeating its request, say) waits
// for that box's answer rather than closing it unanswered. Work saved in
// the meantime leaves nothing to ask about.
bool MDITForm::EditorLetsProgramEnd() {
  const ShellScreens& screens = shell_.screens;
  if (!screens.unsavedEditorLayout || !screens.unsavedEditorLayout()) return true;
  if (askingEditor_ || shell_.ui.QuestionOpen() || !screens.askEditorToLetGo) return false;
  askingEditor_ = true;
  const bool letGo = screens.askEditorToLetGo();
  askingEditor_ = false;
  // The answer also answers a sign-out that came while the question was open.
  ReleaseSignOut();
  return letGo;
}

// A sign-out with unsaved editor work, or while a question waits for its answer,
// is held up the Windows way: the answer is "not yet", with a reason the
// system shows the user (naming the layout), and the editor's question
// follows once no box is open (no box is shown while the system waits for
// the answer). Otherwise the answer is yes.
bool MDITForm::OnQueryEndSession() {
  if (unloaded_) return true;
  std::optional<std::string> unsaved;
  if (shell_.screens.unsavedEditorLayout) unsaved = shell_.screens.unsavedEditorLayout();
  if (!unsaved && !shell_.ui.QuestionOpen()) return true;
  const std::string reason = unsaved ? UnsavedLayoutReason(*unsaved) : kOpenQuestionReason;
  if (window_) (void)window_->SetShutdownBlockReason(reason);
  if (heldSignOutTimer_ == 0) {
    heldSignOutTimer_ =
        shell_.Platform().windowing.StartTimer(kHeldSignOutPollMs, [this] { AskAboutHeldSignOut(); });
  }
  return false;
}

// Asks once no other box is open (a box the user is answering comes first);
// the sign-out stays held up until the answer. "Yes" lets the editor go and
// ends the program, so the system can go on with the sign-out; "No" keeps
// the program and its work.
void MDITForm::AskAboutHeldSignOut() {
  if (unloaded_) {
    ReleaseSignOut();
    return;
  }
  if (askingEditor_ || shell_.ui.QuestionOpen()) return;  // asked at the next tick
  shell_.Platform().windowing.StopTimer(heldSignOutTimer_);
  heldSignOutTimer_ = 0;
  const bool letGo = EditorLetsProgramEnd();
  ReleaseSignOut();
  if (letGo) Unload();
}

void MDITForm::ReleaseSignOut() {
  if (heldSignOutTimer_ != 0) shell_.Platform().windowing.StopTimer(heldSignOutTimer_);
  heldSignOutTimer_ = 0;
  if (window_) (void)window_->SetShutdownBlockReason("");
}

// The session ends (everyone agreed, or the user chose to end it although
// the system showed the unsaved layout's reason): the exit's steps run now,
// the database closed, the hook library released and the icon removed. Any
// box still open is unloaded with the other forms.
void MDITForm::OnEndSession() {
  ReleaseSignOut();
  Unload();
}

std::string UnsavedLayoutReason(const std::string& name) {
  if (TrimmedLength(name) == 0) return kUnsavedNewLayoutReason;
  return kUnsavedLayoutReasonStart + name + kUnsavedLayoutReasonEnd;
}

void MDITForm::OnScreenChanged() {
  if (!loaded_ || unloaded_) return;
  RelayoutScreens(shell_);
}

// The typing switch key, pressed wherever the focus is; pressed while a box
// is open, it acts once the box is answered.
void MDITForm::OnHotkey(int id) {
  if (!loaded_ || unloaded_) return;
  shell_.ui.RunOrHold([this, id] {
    if (!unloaded_) OnSwitchKey(shell_, id);
  });
}

// The error path of the start-up: message, shutdown, end.
void MDITForm::EndWithMessage(const std::string& text) {
  ShowSystemMessage(shell_.ui, text);
  Unload();
}

// Unloads the about box and every other loaded form of the program.
void MDITForm::UnloadOtherForms() {
  if (shell_.aboutBox) {
    shell_.aboutBox->Unload();
  }
  // Unloading a form changes the list: take a copy first.
  const std::vector<Form*> forms = shell_.ui.liveForms;
  for (Form* form : forms) {
    if (UpperTrim(form->Name()) == "MDITFORM") continue;
    if (form->IsLoaded()) form->Unload();
  }
}

// Black background with the program's picture at the top, centred.
void MDITForm::OnPaint(platform::Canvas& canvas) {
  if (!window_) return;
  const platform::PixelSize size = window_->ClientSize();
  const platform::PixelRect all{0, 0, size.width, size.height};
  canvas.FillRect(all, platform::kColorBlack);
  PaintBackgroundPicture(canvas, (size.width - kPictureWidth) / 2, 8, all);
}

// Pixel positions become twips, as the icon's callback expects.
void MDITForm::OnMouseMove(int button, int shift, int x, int y) {
  MainWindowMouseMove(shell_, button, shift, static_cast<float>(x) * shell_.ui.glTwipsPerPixelX,
                      static_cast<float>(y) * shell_.ui.glTwipsPerPixelY);
}

}  // namespace kestrova::shell
