// KESTROVA.EXE's screens found in its accessible tree.
#include "tests/e2e/common/program_screens.h"

#include "tests/e2e/common/win_input.h"

namespace kestrova::e2e {

namespace {

// The name of the menu popup whose items MainMenuRows reads.
constexpr char kMenuName[] = "Quillmarsh Kestrova Menu";

// The elements of one window's tree with this role.
std::vector<AccessibleElement> WithRole(const std::vector<AccessibleElement>& tree, long role) {
  std::vector<AccessibleElement> out;
  for (const auto& e : tree) {
    if (e.role == role) out.push_back(e);
  }
  return out;
}

// The caption is matched whole.
bool HasButton(const std::vector<AccessibleElement>& tree, const std::string& caption) {
  for (const auto& e : WithRole(tree, ROLE_SYSTEM_PUSHBUTTON)) {
    if (e.name == caption) return true;
  }
  return false;
}

void MovePointer(int x, int y, DWORD flags) {
  INPUT in = PointerInput(x, y, flags);
  SendInput(1, &in, sizeof(in));
  Sleep(40);
}

}  // namespace

std::vector<AccessibleElement> MainMenuRows(HWND main) {
  WalkOptions options;
  // Each window is walked, descending only as OnlyIntoWindowNamed("Main menu") allows.
  options.descend = OnlyIntoWindowNamed("Main menu");
  for (HWND window : ProcessWindows(main)) {
    const auto tree = WalkTree(window, options);
    for (size_t i = 0; i < tree.size(); ++i) {
      if (tree[i].role != ROLE_SYSTEM_MENUPOPUP || tree[i].name != kMenuName) continue;
      std::vector<AccessibleElement> rows;
      // The popup's subtree ends at the first element no deeper than it; only its menu items are
      // kept, in tree order.
      for (size_t j = i + 1; j < tree.size() && tree[j].depth > tree[i].depth; ++j) {
        if (tree[j].role == ROLE_SYSTEM_MENUITEM) rows.push_back(tree[j]);
      }
      return rows;
    }
  }
  return {};
}

int HighlightedMenuRow(HWND main) {
  const auto rows = MainMenuRows(main);
  for (size_t i = 0; i < rows.size(); ++i) {
    // Rows count from 1; the first focused or selected row wins, and 0 means none is highlighted.
    if ((rows[i].state & (STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED)) != 0) return static_cast<int>(i) + 1;
  }
  return 0;
}

bool PointAtMenuRow(HWND main, int row, bool click) {
  const auto rows = MainMenuRows(main);
  if (row < 1 || row > static_cast<int>(rows.size())) return false;
  // `row` counts from 1, hence the - 1 here.
  const POINT at = rows[static_cast<size_t>(row) - 1].Centre();
  // The menu highlights the row under the pointer (the first move only
  // arms hovering), so the pointer moves over it until it does.
  bool highlighted = false;
  for (int i = 0; i < 40 && !highlighted; ++i) {
    // Shifts x by 0, 2, 4, 6 or 8 pixels in turn, so each move lands on a new point; each try
    // takes at least 100 ms, so the 40 tries take at least 4 seconds.
    MovePointer(at.x + (i % 5) * 2, at.y, 0);
    Sleep(60);
    highlighted = HighlightedMenuRow(main) == row;
  }
  if (!highlighted) return false;
  if (click) {
    // The press and release go at the row's centre.
    MovePointer(at.x, at.y, MOUSEEVENTF_LEFTDOWN);
    MovePointer(at.x, at.y, MOUSEEVENTF_LEFTUP);
  }
  return true;
}

AccessibleElement AboutBoxButton(HWND main, const std::string& caption) {
  for (HWND window : ProcessWindows(main)) {
    // Only top-level windows other than the main one are looked at.
    if (window == main || (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) != 0) continue;
    const auto tree = WalkTree(window);
    // The about box is told apart by having both a BackUp and a Restore button.
    if (!HasButton(tree, "BackUp") || !HasButton(tree, "Restore")) continue;
    for (const auto& e : WithRole(tree, ROLE_SYSTEM_PUSHBUTTON)) {
      if (e.name == caption) return e;
    }
  }
  return {};
}

bool FindShownBox(HWND main, ShownBox& box) {
  for (HWND window : ProcessWindows(main)) {
    if (window == main || (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) != 0) continue;
    const auto tree = WalkTree(window);
    // Any other top-level window with a static text and a button counts as the shown box; its text
    // is the first static text's name.
    if (tree.empty() || HasButton(tree, "BackUp")) continue;  // the about box
    const auto texts = WithRole(tree, ROLE_SYSTEM_STATICTEXT);
    auto buttons = WithRole(tree, ROLE_SYSTEM_PUSHBUTTON);
    if (texts.empty() || buttons.empty()) continue;
    box.window = window;
    box.text = texts.front().name;
    box.buttons = std::move(buttons);
    return true;
  }
  return false;
}

}  // namespace kestrova::e2e
