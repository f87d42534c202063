// The main menu of the program.
#include "app/shell/main_menu.h"

#include <vector>

#include "app/shell/about_box.h"
#include "app/shell/switch_key.h"
#include "app/shell/typing_engine.h"
#include "app/ui/menu/toolkit_menu.h"

namespace kestrova::shell {

// Defines the nine rows with their icons and shows the menu on its form.
void BuildMainMenu(ShellContext& shell) {
  menu::MenuClass& m = shell.menus.MainMenu();
  long records = 9;
  m.accessibleScreenName = "Main menu";
  m.SetMenuCommonData("MENU", 1, records, 0, 0, 11124683, 65535, 9181192, 16777215, 140,
                      "TIMES NEW ROMAN", 16, "ARIAL", 10, "", "1", 7);
  m.SetMenuFldData(0, 300, "Quillmarsh Kestrova Menu", 0, "STRING", "NAME", 0, 0, "TIMES NEW ROMAN",
                   16, 0, 11124683, "");
  // Each caption is stored after seven spaces; the last element is not a row.
  m.SetMenuFldRowData({"       &Keyboard Layout", "       Keyboard &Viewer", "       &Help",
                       "       &About", "       &Load", "       &UnLoad", "       &Switch Key",
                       "       &On-Screen Keyboard", "       &Convert Text", ""});
  m.SetPromptIconDataArrayValues(270, 25, {107, 114, 108, 113, 101, 102, 115, 115, 114});
  std::uint8_t wantUserGetInput = 0;
  std::uint8_t scrollBarSize = 20;
  m.GetMenu(kMainMenuProcTag, 312, 85, 300, 385, wantUserGetInput, 150, 320, 200, 30,
            /*rfWantBorderYN=*/1, /*rfShowFldOrTitleYN=*/1, /*rfMenuBorderColor=*/0,
            /*rfScrollBarColor=*/12695720, /*rfScrollBarButColor=*/9181192, scrollBarSize,
            /*rfWantVertiLinesYN=*/0, /*rfUseMnemonicYN=*/1, /*rfExitOnExitButYN=*/0,
            /*rfWantHorLinesYN=*/0, /*rfPromptOnSingleFldYN=*/0, /*rfTreatFldAsTitleYN=*/1,
            /*rfDefSearchStr=*/"", /*rfSearchInFldNo=*/0, /*rfReturnStrOfFldName=*/"0",
            /*rfPromptIconDataType=*/"ICON", /*rfCurSubMenuLevel=*/0,
            /*rfPromptNoStrForSubMenu=*/"", /*rfMoveMouseOnSingleFldYN=*/0,
            /*rfWantDataEntryInputYN=*/0);
  FocusMainMenu(shell);
}

namespace {

// Routed key codes of the keys that move the highlight.
constexpr int kKeyPageUp = 333;
constexpr int kKeyDown = 340;

// The row whose access letter (the letter after "&" in its caption, which
// the row shows underlined and a reader announces) is `code`, or -1.
long RowOfAccessLetter(const menu::MenuClass& m, int code) {
  for (const menu::MenuAccessibleItem& row : m.AccessibleView().items) {
    if (row.shortcut.size() == 1 && row.shortcut[0] == code) return row.record;
  }
  return -1;
}

// Enter runs the highlighted row, as a press on it does.
void RunHighlightedRow(ShellContext& shell) {
  int code = 13;
  shell.menus.MainMenu().GetMenu_KeyDown(0, code, 0);
  RunMainMenuChoice(shell);
}

// A key on the menu form with no text box to take it: Up, Down, Home, End
// (and the page keys) move the highlight, Enter runs the highlighted row,
// and a row's access letter (alone or with Alt) highlights and runs it.
// Other keys are left alone.
void MainMenuKeyDown(ShellContext& shell, std::int16_t& key, std::int16_t shift) {
  menu::MenuClass& m = shell.menus.MainMenu();
  const bool plain = shift == 0;
  if (plain && key >= kKeyPageUp && key <= kKeyDown) {
    int code = key;
    m.GetMenu_KeyDown(0, code, 0);
    key = 0;
  } else if (plain && key == 13) {
    key = 0;
    RunHighlightedRow(shell);
  } else if (plain || shift == platform::kAltMask) {
    const long row = RowOfAccessLetter(m, key);
    if (row < 0) return;
    key = 0;
    m.MoveMenuToRec(row);
    RunHighlightedRow(shell);
  }
}

}  // namespace

void FocusMainMenu(ShellContext& shell) {
  auto* port = dynamic_cast<menu::ToolkitMenuForm*>(shell.menus.MainMenu().moFrm.get());
  if (port == nullptr || !port->Template().IsLoaded()) return;
  platform::Window* window = port->Template().Window();
  if (window != nullptr) (void)window->Focus();
}

void FocusFrontScreen(ShellContext& shell) {
  const ShellScreens& screens = shell.screens;
  if (screens.editorIsOpen && screens.editorIsOpen() && screens.openLayoutEditor) {
    screens.openLayoutEditor();  // an open editor comes to the front with its focus
    return;
  }
  FocusMainMenu(shell);
}

// Forwards the menu form's routed events to the engine; a row press (or
// Enter) runs the chosen row at once.
void GetMainMenuProc(ShellContext& shell, const std::string& eventName, std::int16_t& index,
                     std::int16_t button, std::int16_t& key, std::int16_t& shift, float& x, float& y) {
  menu::MenuClass& m = shell.menus.MainMenu();
  if (eventName == "Text1KeyDown") {
    if (key < 32 && key != 13) return;  // Esc and other control codes do nothing
    int code = key;
    m.GetMenu_KeyDown(index, code, shift);
    key = static_cast<std::int16_t>(code);
    if (key == 13) RunMainMenuChoice(shell);
  } else if (eventName == "FormKeyDown") {
    MainMenuKeyDown(shell, key, shift);
  } else if (eventName == "Text1KeyChange") {
    m.GetMenu_KeyChange(index);
  } else if (eventName == "Label1MouseDown" || eventName == "Image1MouseDown") {
    shell.mainMenuPressHeld = true;
    m.GetMenuProc_Label1_MouseDown(index, button, shift, x, y);
    RunMainMenuChoice(shell);
  } else if (eventName == "Label1MouseUp" || eventName == "Image1MouseUp") {
    shell.mainMenuPressHeld = false;  // no command: only noted
  } else if (eventName == "Label1MouseMove" || eventName == "Image1MouseMove") {
    m.GetMenuProc_Label1_MouseMove(index, button, shift, x, y);
  } else if (eventName == "Label2MouseDown" || eventName == "Image3MouseDown") {
    m.GetMenuProc_LABEL2_MouseDown(index, button, shift, x, y);
  } else if (eventName == "Label2MouseUp" || eventName == "Image3MouseUp") {
    m.GetMenuProc_LABEL2_MouseUp(index, button, shift, x, y);
  } else if (eventName == "Button1MouseUp") {
    m.GetMenuProc_Button1_MouseUp(index, button, shift, x, y);
  } else if (eventName == "Label3MouseDown") {
    m.GetMenuProc_LABEL3_MouseDown(index, button, shift, x, y);
  } else if (eventName == "Label3MouseMove") {
    m.GetMenuProc_LABEL3_MouseMove(index, button, shift, x, y);
  } else if (eventName == "Label3MouseUp") {
    m.GetMenuProc_LABEL3_MouseUp(index, button, shift, x, y);
  }
}

// Runs the command of the record the engine reports as chosen last.
void RunMainMenuChoice(ShellContext& shell) {
  switch (shell.menus.MainMenu().GetMenuLastCi()) {
    case kRowKeyboardLayout:
      if (shell.screens.openLayoutEditor) shell.screens.openLayoutEditor();
      break;
    case kRowKeyboardViewer:
      if (shell.screens.viewerIsLoaded && shell.screens.viewerIsLoaded() && shell.screens.unloadViewer) {
        shell.screens.unloadViewer();
      }
      if (shell.screens.showViewer) shell.screens.showViewer();
      break;
    case kRowHelp:
      ShowHelp(shell);
      break;
    case kRowAbout:
      ShowAboutBox(shell);
      break;
    case kRowLoad:
      LoadTypingEngine(shell, kTrayModify);
      break;
    case kRowUnload:
      UnloadTypingEngine(shell, kTrayModify);
      break;
    case kRowSwitchKey:
      ChangeSwitchKey(shell);
      break;
    case kRowOnScreenKeyboard:
      if (shell.screens.toggleOnScreenKeyboard) shell.screens.toggleOnScreenKeyboard();
      break;
    case kRowConvertText:
      if (shell.screens.openConvertText) shell.screens.openConvertText();
      break;
    default:
      break;
  }
}

// Ends a row press whose release the menu form never saw.
void ReleaseMainMenuPress(ShellContext& shell) {
  if (!shell.mainMenuPressHeld) return;
  shell.mainMenuPressHeld = false;
  auto* port = dynamic_cast<menu::ToolkitMenuForm*>(shell.menus.MainMenu().moFrm.get());
  if (port == nullptr || !port->Template().IsLoaded()) return;
  // A release outside every control ends the form's capture of the row.
  port->Template().OnMouseUp(platform::kButtonLeft, 0, -1, -1);
}

// Puts GetMainMenuProc into the routing table for the menu's tag.
void RegisterMainMenu(ShellContext& shell) {
  (void)shell.ui.router.Register(
      kMainMenuProcTag, [&shell](const std::string& eventName, std::int16_t& index, std::int16_t button,
                                 std::int16_t& key, std::int16_t& shift, float& x, float& y) {
        GetMainMenuProc(shell, eventName, index, button, key, shift, x, y);
      });
}

}  // namespace kestrova::shell
