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
  } else if (eventName == "Label1MouseMove") {
    list.GetMenuProc_Label1_MouseMove(index, button, shift, x, y);
  } else if (eventName == "Label2MouseDown" || eventName == "Image3MouseDown") {
    list.GetMenuProc_LABEL2_MouseDown(index, button, shift, x, y);
    list.SetMenuReturnStr();
    ShowCounterpart(editor, "SHOWTARGET");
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
  }
}

}  // namespace kestrova::editor
