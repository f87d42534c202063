// The layout editor read and worked through its accessible tree.
#include "tests/e2e/common/editor_screen_reader.h"

#include <cstdlib>
#include <vector>

#include "tests/e2e/common/win_input.h"

namespace kestrova::e2e {

namespace {

// The key-type buttons' names in type order; index t is key type t + 1, so Normal Keys is 1 and
// Link Keys is 6.
constexpr const char* kKeyTypes[] = {"Normal Keys", "Shift Keys", "Ctrl Keys", "Alt Keys", "F2 Keys", "Link Keys"};

// The editor's two grids, each a window of its own holding a page of cells
// (about 320 together): a walk reads them only when a step looks for a cell.
bool IsGrid(const std::string& screen) { return screen == "Key list" || screen == "Character chooser"; }

// Every element of the program's shown windows but the grids' cells.
std::vector<AccessibleElement> AllElements(HWND main) {
  WalkOptions options;
  // Below the top every element is descended into; at the top (depth 0) a grid's window is not, so
  // its cells stay out of the list.
  options.descend = [](const AccessibleElement& e) { return e.depth > 0 || !IsGrid(e.name); };
  std::vector<AccessibleElement> all;
  for (HWND window : ProcessWindows(main)) {
    auto tree = WalkTree(window, options);
    all.insert(all.end(), tree.begin(), tree.end());
  }
  return all;
}

// The elements inside the first element of role `role` named `name` (its
// subtree), that element first; empty when there is none.
std::vector<AccessibleElement> Subtree(const std::vector<AccessibleElement>& all, long role, const std::string& name) {
  // Relies on the walk's order: an element's descendants follow it with greater depth, so the
  // subtree ends at the first element no deeper than it. Depths 1, 2, 3, 2, 1 from index 0 give
  // the first four elements.
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].role != role || all[i].name != name) continue;
    std::vector<AccessibleElement> out{all[i]};
    for (size_t j = i + 1; j < all.size() && all[j].depth > all[i].depth; ++j) out.push_back(all[j]);
    return out;
  }
  return {};
}

// The first element with exactly this role and name; the pointer points into `elements` and is
// valid only while that vector lives.
const AccessibleElement* Named(const std::vector<AccessibleElement>& elements, long role, const std::string& name) {
  for (const auto& e : elements) {
    if (e.role == role && e.name == name) return &e;
  }
  return nullptr;
}

// "Code 200, Code 32, Code 202" → "200,32,202".
std::string CodesOf(const std::string& text) {
  std::string codes;
  // Each "Code " found is followed by a number read with atoi five characters on; the next search
  // starts just past that "Code ". A "Code " with no digits after it gives 0.
  for (size_t at = text.find("Code "); at != std::string::npos; at = text.find("Code ", at + 5)) {
    if (!codes.empty()) codes += ',';
    codes += std::to_string(std::atoi(text.c_str() + at + 5));
  }
  return codes;
}

std::string ValueOf(const std::vector<AccessibleElement>& bar, const std::string& name) {
  // Empty both when the field is not shown and when its value is empty.
  const AccessibleElement* e = Named(bar, ROLE_SYSTEM_STATICTEXT, name);
  return e != nullptr ? e->value : "";
}

int ShownKeyType(const std::vector<AccessibleElement>& top) {
  // A button counts as the shown type when pressed or selected; the first in type order wins, 0
  // when none is.
  for (int t = 0; t < 6; ++t) {
    const AccessibleElement* b = Named(top, ROLE_SYSTEM_PUSHBUTTON, kKeyTypes[t]);
    if (b != nullptr && (b->state & (STATE_SYSTEM_PRESSED | STATE_SYSTEM_SELECTED)) != 0) return t + 1;
  }
  return 0;
}

// The banner: the top bar's static text that is none of its fields.
std::string Banner(const std::vector<AccessibleElement>& top) {
  for (const auto& e : top) {
    // The first static text not named Key, Character or Font; empty when there is none.
    if (e.role == ROLE_SYSTEM_STATICTEXT && e.name != "Key" && e.name != "Character" && e.name != "Font") return e.name;
  }
  return "";
}

bool PickListShown(const std::vector<AccessibleElement>& all) {
  for (const auto& e : all) {
    // True when either pick list, the font list or the layout-name list, is shown anywhere in the
    // program's windows.
    if (e.role == ROLE_SYSTEM_LIST && (e.name == "Select Font" || e.name == "Keyboard Layout Name")) return true;
  }
  return false;
}

// The cell named `name` (or starting with it and a space) of one grid,
// found by names alone in that grid's window and then read whole.
AccessibleElement CellIn(HWND main, const char* screen, const std::string& name, bool prefix) {
  return FindElementIf(
      main,
      [&](const AccessibleElement& e) {
        // Only in the window named `screen`; with `prefix`, "Code 32" matches "Code 32 ..." but
        // not "Code 320", as a space must follow.
        return e.role == ROLE_SYSTEM_CELL && (e.name == name || (prefix && e.name.rfind(name + " ", 0) == 0));
      },
      OnlyIntoWindowNamed(screen));
}

bool PressKeyType(HWND main, int type) {
  // Top-bar indices 6 to 11 are the key-type buttons, so type 1 (Normal) is index 6; after the
  // click the tree is walked again for up to 5 seconds until that type shows.
  const AccessibleElement button = EditorControl(main, 1, type + 5);
  if (!ClickElement(button)) return false;
  return WaitUntil(5, [&] { return ShownKeyType(Subtree(AllElements(main), ROLE_SYSTEM_CLIENT,
                                                           "Keyboard layout editor")) == type; });
}

}  // namespace

std::string EditorStateLine(HWND main) {
  const auto all = AllElements(main);
  const auto top = Subtree(all, ROLE_SYSTEM_CLIENT, "Keyboard layout editor");
  const auto bottom = Subtree(all, ROLE_SYSTEM_CLIENT, "Keyboard layout editor actions");
  // "open=0" whenever the top bar is missing, even if the bottom bar is shown.
  if (top.empty()) return "open=0";
  const std::string banner = Banner(top);
  std::string s = "open=1 type=" + std::to_string(ShownKeyType(top));
  // A banner beginning with "New " marks a new layout.
  s += " new=" + std::string(banner.rfind("New ", 0) == 0 ? "1" : "0");
  s += " pick=" + std::string(PickListShown(all) ? "1" : "0");
  s += " name=[" + ValueOf(bottom, "Layout name") + "] font=[" + ValueOf(top, "Font") + "]";
  s += " banner=[" + banner + "] key=[" + ValueOf(top, "Key") + "] char=[" + CodesOf(ValueOf(top, "Character")) + "]";
  return s;
}

AccessibleElement EditorControl(HWND main, int part, int index) {
  static const struct {
    int part, index;
    const char* name;
  } kControls[] = {{1, 3, "Font list"},   {1, 6, "Normal Keys"}, {1, 7, "Shift Keys"}, {1, 8, "Ctrl Keys"},
                   {1, 9, "Alt Keys"},    {1, 10, "F2 Keys"},    {1, 11, "Link Keys"}, {2, 2, "Prev"},
                   {2, 3, "Next"},        {2, 4, "Save"},        {2, 5, "Delete"},     {2, 6, "New"},
                   {2, 7, "Set Default"}, {2, 8, "View"},        {2, 9, "Exit"},       {2, 10, "Export..."},
                   {2, 11, "Import..."},  {2, 12, "Font chart entry"}, {4, 1, "Layout list"}};
  for (const auto& c : kControls) {
    if (c.part != part || c.index != index) continue;
    const char* bar = part == 1 ? "Keyboard layout editor" : "Keyboard layout editor actions";
    // Walks every window anew on each call; a part 4 control is looked for in the bottom bar, as
    // is any part other than 1.
    const auto elements = Subtree(AllElements(main), ROLE_SYSTEM_CLIENT, bar);
    const AccessibleElement* e = Named(elements, ROLE_SYSTEM_PUSHBUTTON, c.name);
    return e != nullptr ? *e : AccessibleElement{};
  }
  // An unknown part and index pair gives an invalid element, as does a button not shown.
  return {};
}

AccessibleElement KeyCell(HWND main, int code) {
  // Key cells are named by the character itself and matched whole: code 65 looks for "Key A".
  return CellIn(main, "Key list", "Key " + std::string(1, static_cast<char>(code)), false);
}

AccessibleElement CharacterCell(HWND main, int code) {
  return CellIn(main, "Character chooser", "Code " + std::to_string(code), true);
}

int KeyEntry(HWND main, int type, int code) {
  const int shown = ShownKeyType(Subtree(AllElements(main), ROLE_SYSTEM_CLIENT, "Keyboard layout editor"));
  // -1 when no key-type button is shown or switching to `type` fails.
  if (shown == 0 || (shown != type && !PressKeyType(main, type))) return -1;
  const AccessibleElement cell = KeyCell(main, code);
  // The entry is the first code in the cell's value; a value with no "Code " gives an empty list,
  // which atoi reads as 0.
  const int entry = cell.Valid() ? std::atoi(CodesOf(cell.value).c_str()) : -1;
  // Switches back to the type shown before; if that fails, -1 is returned even though the entry
  // was read.
  if (shown != type && !PressKeyType(main, shown)) return -1;
  return entry;
}

}  // namespace kestrova::e2e
