// The notification icon's context menu (a right click on the icon): the
// stored layouts with the default checked, most recently used first and at
// most a screenful ("More..." opens the editor's layout list when there are
// more), "Typing in <layout>" checked while the typing engine is loaded,
// "On-Screen Keyboard" (checked while shown) and "Open Keyboard At Start",
// "Copy As Unicode" and "Paste As <font>" when the default layout's font has
// a chart,
// "Open Kestrova" (what a left click on the icon does), "Help" and "Exit".
// Picking a layout makes it the default without showing a window.
#pragma once

#include <string>
#include <vector>

#include "app/shell/shell_context.h"
#include "platform/tray_icon.h"

namespace kestrova::shell {

// Commands of the menu's items; a layout row is kTrayFirstLayout + its row.
enum TrayCommand : int {
  kTrayNoCommand = 0,
  kTrayTyping = 1,
  kTrayOpen = 2,
  kTrayHelp = 3,
  kTrayExit = 4,
  kTrayMore = 5,
  // The on-screen keyboard shown or closed, and whether it opens at start.
  kTrayOnScreenKeyboard = 20,
  kTrayKeyboardAtStart = 21,
  // The clipboard's text in the default layout's font made Unicode, and
  // Unicode text made that font's codes and pasted where the user works.
  kTrayCopyAsUnicode = 22,
  kTrayPasteAsFont = 23,
  kTrayFirstLayout = 100,
};

// The menu as shown, with the layout each layout row stands for.
struct TrayMenu {
  std::vector<platform::TrayMenuItem> items;
  std::vector<std::string> layouts;  // layouts[i] is command kTrayFirstLayout + i
};

// The menu for the program's present state (stored layouts, default, engine).
TrayMenu BuildTrayMenu(ShellContext& shell);

// Runs the command of a chosen item; kTrayNoCommand and unknown numbers do
// nothing.
void RunTrayMenuCommand(ShellContext& shell, const TrayMenu& menu, int command);

// Shows the menu at the pointer and runs the chosen item.
void ShowTrayMenu(ShellContext& shell);

// The user's setting that the on-screen keyboard opens when the program
// starts; false when never set.
bool KeyboardOpensAtStart(ShellContext& shell);

}  // namespace kestrova::shell
