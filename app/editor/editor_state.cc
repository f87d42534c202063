// The editor's state object and the key-type names it shows.
#include "app/editor/editor_state.h"

#include <array>
#include <string>

namespace kestrova::editor {

LayoutEditor::LayoutEditor(shell::ShellContext& shellContext) : shell(shellContext) {
  // The titles are filled here at construction and again by OpenLayoutEditor on each opening.
  for (int type = 1; type <= kKeyTypeCount; ++type) KeyTypeTitles[type - 1] = KeyTypeTitle(type);
}

LayoutEditor::~LayoutEditor() = default;

std::uint8_t LayoutEditor::Entry(int keyType, int code) const {
  // Key type 1 reads table index 0, so Entry(2, 65) reads keyTables[1][65]; a type outside 1..6 or
  // a code outside 0..127 returns 0 without indexing.
  if (keyType < 1 || keyType > kKeyTypeCount || code < 0 || code > 127) return 0;
  return keyTables[keyType - 1][code];
}

const std::string& KeyTypeTitle(int keyType) {
  static const std::array<std::string, kKeyTypeCount> titles = {
      "Normal Keys", "With Shift Key", "With Ctrl Key", "With Alt Key", "With F2 Key", "With Link Key"};
  // The static array is built on the first call and outlives every caller; a type outside 1..6
  // falls back to the first entry, so KeyTypeTitle(0) gives "Normal Keys".
  return titles[(keyType < 1 || keyType > kKeyTypeCount) ? 0 : keyType - 1];
}

const std::string& KeyTypeButtonCaption(int keyType) {
  static const std::array<std::string, kKeyTypeCount> captions = {
      "Normal Keys", "Shift Keys", "Ctrl Keys", "Alt Keys", "F2 Keys", "Link Keys"};
  // The same fallback applies here, so KeyTypeButtonCaption(7) gives "Normal Keys".
  return captions[(keyType < 1 || keyType > kKeyTypeCount) ? 0 : keyType - 1];
}

bool PassListEvent(menu::MenuClass& list, const std::string& eventName, std::int16_t index,
                   std::int16_t button, std::int16_t shift, float x, float y) {
  if (eventName == "Label1MouseMove") {
    list.GetMenuProc_Label1_MouseMove(index, button, shift, x, y);
  } else if (eventName == "Label2MouseDown" || eventName == "Image3MouseDown") {
    list.GetMenuProc_LABEL2_MouseDown(index, button, shift, x, y);
  } else if (eventName == "Label2MouseUp" || eventName == "Image3MouseUp") {
    list.GetMenuProc_LABEL2_MouseUp(index, button, shift, x, y);
  } else if (eventName == "Button1MouseClick") {
    list.GetMenuProc_Button1_MouseUp(index, button, shift, x, y);
  } else if (eventName == "Label3MouseDown") {
    list.GetMenuProc_LABEL3_MouseDown(index, button, shift, x, y);
  } else if (eventName == "Label3MouseMove") {
    list.GetMenuProc_LABEL3_MouseMove(index, button, shift, x, y);
  } else if (eventName == "Label3MouseUp") {
    list.GetMenuProc_LABEL3_MouseUp(index, button, shift, x, y);
  } else {
    // Any unmatched event name is left to the caller to handle.
    return false;
  }
  return true;
}

}  // namespace kestrova::editor
