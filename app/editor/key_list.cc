// The key list's events: each is passed to the engine; a change of the
// selected key shows what it types in the shown key type.
#include <string>

#include "app/editor/layout_editor.h"

namespace kestrova::editor {

void KBLMenuClass2Proc(LayoutEditor& editor, const std::string& eventName, std::int16_t& index,
                       std::int16_t button, std::int16_t& /*key*/, std::int16_t& shift, float& x,
                       float& y) {
  AutoClosePickList(editor, button);
  menu::MenuClass& list = editor.KeyList();
  if (eventName == "Label1MouseDown") {
    list.GetMenuProc_Label1_MouseDown(index, button, shift, x, y);
    ShowCounterpart(editor, "SHOWTARGET");
  } else if (PassListEvent(list, eventName, index, button, shift, x, y)) {
    // A scroll button moves the selection: show what the new key types.
    if (eventName == "Label2MouseDown" || eventName == "Image3MouseDown") {
      list.SetMenuReturnStr();
      ShowCounterpart(editor, "SHOWTARGET");
    }
  }
}

}  // namespace kestrova::editor
