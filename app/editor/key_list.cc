// The key list: built for the shown key type; its events are passed to the
// engine, and a change of the selected key shows what it types in the shown
// key type.
#include "app/editor/key_list.h"

#include <string>
#include <vector>

#include "app/editor/character_chooser.h"
#include "app/editor/pick_lists.h"
#include "shared/key_types.h"

namespace kestrova::editor {

namespace {

// The base characters of a key type, each as a one-character text.
std::vector<std::string> KeyListCells(int keyType) {
  std::vector<std::string> cells;
  for (int code = 32; code <= 126; ++code) {
    if (KeyTypeAdmits(keyType, code)) cells.emplace_back(1, static_cast<char>(code));
  }
  cells.emplace_back();  // the engine's unused last element
  return cells;
}

}  // namespace

bool IsGridMoveKey(int key, int shift) { return shift == 0 && key >= 333 && key <= 340; }

// The keyboard on the key list: the arrows, Home, End and the page keys move
// the highlight, and the key they reach is the selected key (as a click on it
// makes it), its assignment shown in the previews.
void KeyListKeyDown(LayoutEditor& editor, std::int16_t& key, std::int16_t shift) {
  if (!IsGridMoveKey(key, shift)) return;
  menu::MenuClass& list = editor.KeyList();
  int code = key;
  list.GetMenu_KeyDown(0, code, 0);
  key = 0;
  list.SetMenuReturnStr();
  ShowCounterpart(editor, "SHOWTARGET");
}

void BuildKeyList(LayoutEditor& editor) {
  menu::MenuClass& list = editor.KeyList();
  const std::string& title = KeyTypeTitle(editor.ShownKeyType);
  long records = 12;
  list.SetMenuCommonData("MENU", 4, records, 0, kBlack, 8963299, kBlack, 9151329, kWhite, 140,
                         "TIMES NEW ROMAN", 14, "TIMES NEW ROMAN", 8, "", "1", 2);
  for (int field = 0; field < 4; ++field) {
    list.SetMenuFldData(field, 24, title, 2, "STRING", "", 0, 0, "TIMES NEW ROMAN", 14, kBlack, 8963299,
                        "");
  }
  list.SetMenuFldRowData(KeyListCells(editor.ShownKeyType));
  std::uint8_t wantInput = 0;
  std::uint8_t scrollBarSize = 20;
  list.GetMenu(kKeyListTag, 0, 57, 100, 350, wantInput, 0, 0, 0, 0, /*rfWantBorderYN=*/1,
               /*rfShowFldOrTitleYN=*/1, /*rfMenuBorderColor=*/kDarkBlue,
               /*rfScrollBarColor=*/12695720, /*rfScrollBarButColor=*/kDarkBlue, scrollBarSize,
               /*rfWantVertiLinesYN=*/1, /*rfUseMnemonicYN=*/0, /*rfExitOnExitButYN=*/0,
               /*rfWantHorLinesYN=*/1, /*rfPromptOnSingleFldYN=*/1, /*rfTreatFldAsTitleYN=*/1,
               /*rfDefSearchStr=*/"", /*rfSearchInFldNo=*/0, /*rfReturnStrOfFldName=*/"0",
               /*rfPromptIconDataType=*/"NONE", /*rfCurSubMenuLevel=*/0,
               /*rfPromptNoStrForSubMenu=*/"", /*rfMoveMouseOnSingleFldYN=*/0,
               /*rfWantDataEntryInputYN=*/0);
}


void KBLMenuClass2Proc(LayoutEditor& editor, const std::string& eventName, std::int16_t& index,
                       std::int16_t button, std::int16_t& key, std::int16_t& shift, float& x,
                       float& y) {
  AutoClosePickList(editor, button);
  menu::MenuClass& list = editor.KeyList();
  if (eventName == "Label1MouseDown") {
    list.GetMenuProc_Label1_MouseDown(index, button, shift, x, y);
    ShowCounterpart(editor, "SHOWTARGET");
  } else if (eventName == "FormKeyDown") {
    KeyListKeyDown(editor, key, shift);
  } else if (PassListEvent(list, eventName, index, button, shift, x, y)) {
    // A scroll button moves the selection: show what the new key types.
    if (eventName == "Label2MouseDown" || eventName == "Image3MouseDown") {
      list.SetMenuReturnStr();
      ShowCounterpart(editor, "SHOWTARGET");
    }
  }
}

}  // namespace kestrova::editor
