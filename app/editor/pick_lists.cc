// The editor's pick list in its two roles: the font list under the font
// field of the top bar and the layout list over the name field of the
// bottom bar. Both are the pick-list engine instance with a search box over
// the field that opened it; a pick (Enter or a click) or Esc ends the list.
#include "app/editor/pick_lists.h"

#include <memory>
#include <string>
#include <vector>

#include "app/editor/character_chooser.h"
#include "app/editor/editor_screen.h"
#include "app/editor/font_names.h"
#include "app/shell/shell_context.h"
#include "app/ui/menu/store_menu_recordset.h"

namespace kestrova::editor {

namespace {

constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;

constexpr Color kFontListBack = 9819565;
constexpr Color kLayoutListBack = 12567690;
constexpr Color kPromptBack = 140;
constexpr Color kCellButtonColor = 6655145;
constexpr Color kScrollBarColor = 12695720;

// The GetMenu options that differ between the two lists.
struct ListPlacement {
  const char* tag;
  double left, top, width, height;     // the list (reference units)
  double boxLeft, boxTop, boxWidth;    // the search box over the field
  Color scrollBarColor, scrollBarButtonColor;
  std::uint8_t treatFieldAsTitle;
  std::string defaultSearch;
  const char* returnField;
};

void ShowPickList(menu::MenuClass& list, const ListPlacement& p) {
  std::uint8_t wantInput = 1;
  std::uint8_t scrollBarSize = 20;
  list.GetMenu(p.tag, p.left, p.top, p.width, p.height, wantInput, p.boxLeft, p.boxTop, p.boxWidth,
               /*rfUserGIHeight=*/20, /*rfWantBorderYN=*/1, /*rfShowFldOrTitleYN=*/1,
               /*rfMenuBorderColor=*/kDarkBlue, p.scrollBarColor, p.scrollBarButtonColor, scrollBarSize,
               /*rfWantVertiLinesYN=*/0, /*rfUseMnemonicYN=*/0, /*rfExitOnExitButYN=*/1,
               /*rfWantHorLinesYN=*/0, /*rfPromptOnSingleFldYN=*/0, p.treatFieldAsTitle, p.defaultSearch,
               /*rfSearchInFldNo=*/0, p.returnField, /*rfPromptIconDataType=*/"NONE",
               /*rfCurSubMenuLevel=*/0, /*rfPromptNoStrForSubMenu=*/"", /*rfMoveMouseOnSingleFldYN=*/0,
               /*rfWantDataEntryInputYN=*/0);
}

// The row of the font list that names `font` (letter case ignored when no
// row has it exactly), or -1.
long FontRow(const std::vector<std::string>& names, const std::string& font) {
  const std::string wanted = shell::UpperTrim(font);
  long caseless = -1;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == font) return static_cast<long>(i);
    if (caseless < 0 && shell::UpperTrim(names[i]) == wanted) caseless = static_cast<long>(i);
  }
  return caseless;
}

// The default search stops at the first row that starts with the font's
// name, which may be a longer name ("Arial Black" for "Arial"); the list
// then stands on the row of the font itself.
// A font that is not installed has no row: the list stands where the search
// for its name stopped, a row the editor remembers as a stand-in.
void StandOnCurrentFont(LayoutEditor& editor) {
  const long row = FontRow(editor.FontNames, editor.LayoutFont);
  menu::MenuClass& list = editor.PickList();
  if (row >= 0 && row != list.GetMenuLastCi()) list.MoveMenuToRec(row);
  editor.fontListStandInRow = row >= 0 ? -1 : list.GetMenuLastCi();
}

void DefineFontList(LayoutEditor& editor) {
  menu::MenuClass& list = editor.PickList();
  long records = static_cast<long>(editor.FontNames.size());
  list.accessibleScreenName = "Font list";
  list.SetMenuCommonData("MENU", 1, records, 0, kDarkBlue, kFontListBack, kDarkBlue, kLightGrey, kWhite,
                         kPromptBack, "ARIAL", 10, "ARIAL", 8, "", "1", 3);
  list.SetMenuFldData(0, 180, "Select Font", 0, "STRING", "", 0, 0, "ARIAL", 10, kDarkBlue, kFontListBack,
                      "");
  std::vector<std::string> rows = editor.FontNames;
  rows.emplace_back();  // the engine's unused last element
  list.SetMenuFldRowData(rows);
  ShowPickList(list, {kFontListTag, 432, 53, 200, 381, 442, 36, 174, kLightGrey, kCellButtonColor, 1,
                      editor.LayoutFont, "0"});
}

// Gives the engine a clone of the editor's records, kept with the editor
// while the list is open. The records are read again first, so the list
// shows the layouts other copies of the program stored meanwhile.
void LendLayoutRecords(LayoutEditor& editor) {
  if (editor.LayoutRecords) (void)editor.LayoutRecords->Resync();
  if (editor.LayoutRecords) editor.layoutListRecords = editor.LayoutRecords->Clone();
  if (editor.layoutListRecords) {
    editor.layoutListPort = std::make_unique<menu::StoreMenuRecordset>(*editor.layoutListRecords);
  }
  editor.PickList().glMenuRecset = editor.layoutListPort.get();
}

void DefineLayoutList(LayoutEditor& editor) {
  menu::MenuClass& list = editor.PickList();
  long records = 0;
  list.accessibleScreenName = "Layout list";
  list.SetMenuCommonData("POPU", 2, records, 0, kBlack, kLayoutListBack, kDarkBlue, kLightGrey, kWhite,
                         kPromptBack, "ARIAL", 10, "ARIAL", 10, "", "1", 3);
  list.SetMenuFldData(0, 190, "Keyboard Layout Name", 0, "STRING", "NAME", 0, 0, "ARIAL", 10, kBlack,
                      kLayoutListBack, "");
  list.SetMenuFldData(1, 190, "Font Name", 1, "STRING", "FONTNAME", 0, 0, "ARIAL", 10, kBlack,
                      kLayoutListBack, "");
  ShowPickList(list, {kLayoutListTag, 1, 107, 400, 311, 3, 422, 175, kScrollBarColor, kDarkBlue, 0, "",
                      "NAME"});
}

// A key of the search box: characters and navigation keys go to the
// engine; Enter picks and ends the list; Esc ends it without a pick.
void ListKeyDown(LayoutEditor& editor, std::int16_t& key, std::int16_t shift) {
  menu::MenuClass& list = editor.PickList();
  if (key == kKeyEscape) {
    list.MenuLastKey = kKeyEscape;
    FinishLocalList(editor);
    return;
  }
  const bool enter = key == kKeyEnter;
  if (key < 32 && !enter) return;
  int code = key;
  list.GetMenu_KeyDown(0, code, shift);
  key = static_cast<std::int16_t>(code);
  if (enter) FinishLocalList(editor);
}

// Leaves the list and gives the key list the focus.
void EndPickList(LayoutEditor& editor) {
  ClosePickList(editor);
  editor.KeyList().SetFocus();
}

}  // namespace

void OpenFontList(LayoutEditor& editor) {
  ClosePickList(editor);
  if (editor.FontNames.size() <= 10) {
    EnumerateFonts(editor);
    SortStrings(editor.FontNames, 0, static_cast<long>(editor.FontNames.size()) - 1);
  }
  DefineFontList(editor);
  StandOnCurrentFont(editor);
  editor.PickListOpen = true;
}

void OpenLayoutList(LayoutEditor& editor) {
  ClosePickList(editor);
  LendLayoutRecords(editor);
  DefineLayoutList(editor);
  editor.PickListOpen = true;
}

void KBLLocalMenuClassProc(LayoutEditor& editor, const std::string& eventName, std::int16_t& index,
                           std::int16_t button, std::int16_t& key, std::int16_t& shift, float& x,
                           float& y) {
  menu::MenuClass& list = editor.PickList();
  const long highlighted = list.GetMenuLastCi();
  if (eventName == "Text1KeyDown") {
    ListKeyDown(editor, key, shift);
  } else if (eventName == "Label1MouseDown") {
    list.GetMenuProc_Label1_MouseDown(index, button, shift, x, y);
    FinishLocalList(editor);
  } else if (eventName == "Text1KeyChange") {
    list.GetMenu_KeyChange(index);
  } else {
    (void)PassListEvent(list, eventName, index, button, shift, x, y);
  }
  // Once the user moves the highlight, the row there is the one they chose.
  if (list.GetMenuLastCi() != highlighted) editor.fontListStandInRow = -1;
}

void FinishLocalList(LayoutEditor& editor) {
  const std::string& tag = editor.Ui().glCurProcName;
  if (tag == kFontListTag) {
    ApplyPickedFont(editor);
  } else if (tag == kLayoutListTag) {
    ApplyPickedLayout(editor);
  }
}

// A picked font other than the one in use (letter case ignored) becomes the
// layout's font; a font change alone leaves the layout unchanged for "Save".
void ApplyPickedFont(LayoutEditor& editor) {
  const menu::MenuClass& list = editor.PickList();
  const std::string picked = list.MenuLastPrompt;
  if (list.MenuLastKey == kKeyEnter && !shell::UpperTrim(picked).empty() &&
      shell::UpperTrim(picked) != shell::UpperTrim(editor.LayoutFont)) {
    editor.LayoutFont = picked;
    ShowLayoutFont(editor);
  }
  EndPickList(editor);
}

// The picked row is a record position in the editor's records (the list
// reads a clone of them in the same order), so the record is reached by
// position, whatever characters its name holds.
void ApplyPickedLayout(LayoutEditor& editor) {
  const menu::MenuClass& list = editor.PickList();
  if (list.MenuLastKey == kKeyEnter && editor.LayoutRecords) {
    store::Recordset& records = *editor.LayoutRecords;
    if (records.MoveFirst() && records.Move(static_cast<int>(list.GetMenuLastCi()))) {
      LoadLayoutIntoEditor(editor);
    }
  }
  EndPickList(editor);
}

void AutoClosePickList(LayoutEditor& editor, std::int16_t button) {
  if (editor.PickListOpen && button == 1) ClosePickList(editor);
}

void ClosePickList(LayoutEditor& editor) {
  editor.PickListOpen = false;
  editor.fontListStandInRow = -1;
  menu::MenuClass& list = editor.PickList();
  list.UnLoadMenuClass();
  // The engine's pointer goes first, then the records it pointed at.
  list.glMenuRecset = nullptr;
  editor.layoutListPort.reset();
  editor.layoutListRecords.reset();
}

}  // namespace kestrova::editor
