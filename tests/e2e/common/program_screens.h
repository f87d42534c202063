// KESTROVA.EXE's screens as the drivers find them in its accessible tree
// (docs/ui.md, "The accessible tree"): the main menu's rows, the about box's
// buttons and the shown message or input box, each found by role and name
// from another process, worked with real input.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/e2e/common/accessible_client.h"

namespace kestrova::e2e {

// The main menu's rows (its menu items), top to bottom; empty when the main
// menu is not shown.
std::vector<AccessibleElement> MainMenuRows(HWND main);

// The main menu's highlighted row (1 = top; its item focused or selected),
// 0 when none is.
int HighlightedMenuRow(HWND main);

// Moves the pointer over main menu row `row` (1 = top) until the menu
// highlights it, as a user does, and clicks it when `click`; false when the
// row is not shown or the highlight did not follow.
bool PointAtMenuRow(HWND main, int row, bool click);

// The about box's push button with this caption ("Close", "Restore",
// "BackUp"); invalid when no about box is shown.
AccessibleElement AboutBoxButton(HWND main, const std::string& caption);

// A shown message or input box: its window, its text (the message, or the
// input box's prompt) and its push buttons, first to last.
struct ShownBox {
  HWND window = nullptr;
  std::string text;
  std::vector<AccessibleElement> buttons;
};

// The message or input box the program shows; false when none is.
bool FindShownBox(HWND main, ShownBox& box);

}  // namespace kestrova::e2e
