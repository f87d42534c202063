// The notification icon's context menu.
#include "app/shell/tray_menu.h"

#include "app/shell/about_box.h"
#include "app/shell/default_layout.h"
#include "app/shell/typing_engine.h"
#include "app/shell/user_settings.h"
#include "app/ui/dialogs/message_box.h"

namespace kestrova::shell {

namespace {

// A name as a menu shows it: an ampersand doubled, so it is no access key.
std::string MenuText(const std::string& text) {
  std::string shown;
  for (char c : text) {
    shown += c;
    if (c == '&') shown += '&';
  }
  return shown;
}

// "&1 Name" ... "&9 Name", "1&0 Name": the digit is the row's access key.
std::string LayoutRowText(std::size_t row, const std::string& name) {
  const std::string number = row < 9 ? "&" + std::to_string(row + 1) : "1&0";
  return number + " " + MenuText(name);
}

platform::TrayMenuItem Item(int command, std::string text, bool checked = false) {
  platform::TrayMenuItem item;
  item.command = command;
  item.text = std::move(text);
  item.checked = checked;
  return item;
}

platform::TrayMenuItem Separator() {
  platform::TrayMenuItem item;
  item.separator = true;
  return item;
}

// The layout rows (and "More..." when some are left out), then a separator.
void AddLayoutRows(ShellContext& shell, TrayMenu& menu) {
  const std::vector<std::string> names = LayoutsMostRecentFirst(shell);
  if (names.empty()) return;
  const std::string defaultKey = UpperTrim(shell.store.defaultLayoutName);
  for (std::size_t row = 0; row < names.size() && row < kMenuLayoutCount; ++row) {
    menu.layouts.push_back(names[row]);
    menu.items.push_back(Item(kTrayFirstLayout + static_cast<int>(row),
                              LayoutRowText(row, names[row]), UpperTrim(names[row]) == defaultKey));
  }
  if (names.size() > kMenuLayoutCount) menu.items.push_back(Item(kTrayMore, "&More..."));
  menu.items.push_back(Separator());
}

// "Typing in <default>", checked while the engine is loaded; while it is
// loaded without its 32-bit side the row says so, as the icon's tip does.
std::string TypingText(const ShellContext& shell) {
  if (TrimmedLength(shell.store.defaultLayoutName) == 0) return "&Typing (No Default Keyboard)";
  std::string text = "&Typing in " + MenuText(shell.store.defaultLayoutName);
  if (shell.libraryHandle != 0 && !shell.thirtyTwoBitSideStarted) text += kTypingRow64OnlyNote;
  return text;
}

// The main window as a left click on the icon brings it, then the editor's
// layout list.
void OpenLayoutList(ShellContext& shell) {
  ShowMainWindowFromIcon(shell);
  if (shell.screens.openLayoutList) shell.screens.openLayoutList();
}

// "On-Screen &Keyboard", checked while it is shown, and "Open Keyboard At
// &Start", checked while the user's setting says so.
void AddKeyboardRows(ShellContext& shell, TrayMenu& menu) {
  const bool shown = shell.screens.onScreenKeyboardShown && shell.screens.onScreenKeyboardShown();
  menu.items.push_back(Item(kTrayOnScreenKeyboard, "On-Screen &Keyboard", shown));
  menu.items.push_back(Item(kTrayKeyboardAtStart, "Open Keyboard At &Start", KeyboardOpensAtStart(shell)));
}

// "Copy As &Unicode" and "&Paste As <font>", when the default layout's font
// has a chart to convert with.
void AddClipboardRows(ShellContext& shell, TrayMenu& menu) {
  if (!shell.screens.defaultFontWithChart) return;
  const std::string font = shell.screens.defaultFontWithChart();
  if (font.empty()) return;
  menu.items.push_back(Item(kTrayCopyAsUnicode, "Copy As &Unicode"));
  menu.items.push_back(Item(kTrayPasteAsFont, "&Paste As " + MenuText(font)));
}

// The setting turned over; a setting that cannot be written is told.
void SwitchKeyboardAtStart(ShellContext& shell) {
  const bool now = !KeyboardOpensAtStart(shell);
  if (!shell.Platform().userSettings.Write(platform::kUserKeyboardAtStart, now ? "1" : "0")) {
    ShowSystemMessage(shell.ui, kMsgSettingsNotWritten);
  }
}

}  // namespace

bool KeyboardOpensAtStart(ShellContext& shell) {
  return shell.Platform().userSettings.Read(platform::kUserKeyboardAtStart).value_or("") == "1";
}

TrayMenu BuildTrayMenu(ShellContext& shell) {
  TrayMenu menu;
  AddLayoutRows(shell, menu);
  menu.items.push_back(Item(kTrayTyping, TypingText(shell), shell.libraryHandle != 0));
  AddKeyboardRows(shell, menu);
  menu.items.push_back(Separator());
  const std::size_t beforeClipboardRows = menu.items.size();
  AddClipboardRows(shell, menu);
  if (menu.items.size() != beforeClipboardRows) menu.items.push_back(Separator());
  platform::TrayMenuItem open = Item(kTrayOpen, "&Open Kestrova");
  open.isDefault = true;
  menu.items.push_back(open);
  menu.items.push_back(Item(kTrayHelp, "&Help"));
  menu.items.push_back(Item(kTrayExit, "E&xit"));
  return menu;
}

void RunTrayMenuCommand(ShellContext& shell, const TrayMenu& menu, int command) {
  if (command >= kTrayFirstLayout) {
    const auto row = static_cast<std::size_t>(command - kTrayFirstLayout);
    if (row < menu.layouts.size()) (void)MakeLayoutDefault(shell, menu.layouts[row]);
    return;
  }
  switch (command) {
    case kTrayTyping:
      SwitchTypingKeepingWindow(shell);
      break;
    case kTrayOpen:
      ShowMainWindowFromIcon(shell);
      break;
    case kTrayMore:
      OpenLayoutList(shell);
      break;
    case kTrayHelp:
      ShowHelp(shell);
      break;
    case kTrayExit:
      if (shell.closeMainWindow) shell.closeMainWindow();
      break;
    case kTrayOnScreenKeyboard:
      if (shell.screens.toggleOnScreenKeyboard) shell.screens.toggleOnScreenKeyboard();
      break;
    case kTrayKeyboardAtStart:
      SwitchKeyboardAtStart(shell);
      break;
    case kTrayCopyAsUnicode:
      if (shell.screens.copyClipboardAsUnicode) shell.screens.copyClipboardAsUnicode();
      break;
    case kTrayPasteAsFont:
      if (shell.screens.pasteClipboardAsFont) shell.screens.pasteClipboardAsFont();
      break;
    default:
      break;
  }
}

// A pick made while a box of the program is open acts once the box is
// answered, on what the program then holds.
void ShowTrayMenu(ShellContext& shell) {
  if (shell.mainWindow == nullptr || shell.ended) return;
  TrayMenu menu = BuildTrayMenu(shell);
  const int command = shell.Platform().tray.ShowMenu(*shell.mainWindow, menu.items);
  if (command == 0) return;
  shell.ui.RunOrHold([&shell, menu = std::move(menu), command] {
    if (!shell.ended) RunTrayMenuCommand(shell, menu, command);
  });
}

}  // namespace kestrova::shell
