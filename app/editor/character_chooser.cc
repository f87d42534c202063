// The character chooser (every character of the layout's font), assigning a
// character to the selected key, the two previews and the link key.
#include "app/editor/character_chooser.h"

#include <cctype>
#include <string>
#include <vector>

#include "app/editor/chart_entry.h"
#include "app/editor/editor_screen.h"
#include "app/editor/key_list.h"
#include "app/editor/pick_lists.h"
#include "app/editor/top_bar.h"
#include "app/ui/controls/drawn_buttons.h"
#include "app/ui/dialogs/message_box.h"
#include "shared/key_types.h"

namespace kestrova::editor {

namespace {

constexpr int kChooserColumns = 21;
constexpr int kFirstChooserCode = 32;
constexpr int kLastChooserCode = 255;

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string CharacterOf(int code) { return std::string(1, static_cast<char>(code)); }

std::uint8_t CodeOf(const std::string& text) { return static_cast<std::uint8_t>(text[0]); }

// The 224 characters 32 to 255, one per cell, in ascending order.
std::vector<std::string> ChooserCells() {
  std::vector<std::string> cells;
  for (int code = kFirstChooserCode; code <= kLastChooserCode; ++code) cells.push_back(CharacterOf(code));
  cells.emplace_back();  // the engine's unused last element
  return cells;
}

std::string ChooserTitle(const std::string& font) { return "Keyboard Layout For " + font; }

// What the selected key types in the shown key type; for the Link type the
// key's Normal character, a space and its Link character.
std::string TargetText(const LayoutEditor& editor, int code) {
  const std::uint8_t entry = editor.Entry(editor.ShownKeyType, code);
  if (editor.ShownKeyType == 6) {
    const std::uint8_t normal = editor.Entry(1, code);
    if (normal == 0) return " ";
    return CharacterOf(normal) + " " + CharacterOf(entry);
  }
  return entry == 0 ? " " : CharacterOf(entry);
}

// Which key gives the chosen character: the first key type (1 to 6), then
// the lowest key, that holds it.
void ShowSource(LayoutEditor& editor) {
  const std::string chosen = ChosenCharacter(editor);
  if (chosen.empty()) return;
  const std::uint8_t wanted = CodeOf(chosen);
  for (int type = 1; type <= kKeyTypeCount; ++type) {
    for (int code = 32; code <= 126; ++code) {
      if (editor.Entry(type, code) != wanted) continue;
      ShowPreview(editor, CharacterOf(code), chosen);
      SelectKeyType(editor, static_cast<std::int16_t>(type));
      return;
    }
  }
}

// Whether the shown key type holds the selected key (or no key is
// selected). The key list keeps its selected key across a switch to or from
// Shift Keys, so the key may belong to the other character set ("a" among
// the Shift keys): a character given to it could never be stored.
bool ShownTypeHoldsSelectedKey(const LayoutEditor& editor) {
  const std::string key = SelectedKey(editor);
  return key.empty() || KeyTypeAdmits(editor.ShownKeyType, CodeOf(key));
}

// A left click on a character assigns it; a right click finds its key. A
// left click for a key the shown key type does not hold does nothing: no
// assignment and no change of the previews.
void ChooseCharacter(LayoutEditor& editor, std::int16_t button) {
  if (button == 2) {
    ShowCounterpart(editor, "SHOWSOURCE");
  } else if (ShownTypeHoldsSelectedKey(editor)) {
    AssignKey(editor);
    if (editor.ShownKeyType == 6) {
      ShowCounterpart(editor, "SHOWTARGET");
    } else {
      ShowPreview(editor, SelectedKey(editor), ChosenCharacter(editor));
    }
  }
  editor.KeyList().SetFocus();
}

}  // namespace

void BuildCharacterChooser(LayoutEditor& editor) {
  menu::MenuClass& chooser = editor.Chooser();
  const std::string& font = editor.LayoutFont;
  long records = 11;
  chooser.SetMenuCommonData("MENU", kChooserColumns, records, 0, kBlack, kBeige, kWhite, 6655145, kWhite,
                            140, font, 18, "ARIAL", 8, "", "1", 2);
  for (int field = 0; field < kChooserColumns; ++field) {
    chooser.SetMenuFldData(field, 23, ChooserTitle(font), 2, "STRING", "", 0, 0, font, 18, kBlack, kBeige,
                           "");
  }
  chooser.SetMenuFldRowData(ChooserCells());
  std::uint8_t wantInput = 0;
  std::uint8_t scrollBarSize = 20;
  chooser.GetMenu(kChooserTag, 100, 57, 540, 350, wantInput, 0, 0, 0, 0, /*rfWantBorderYN=*/1,
                  /*rfShowFldOrTitleYN=*/1, /*rfMenuBorderColor=*/kDarkBlue,
                  /*rfScrollBarColor=*/12695720, /*rfScrollBarButColor=*/kDarkBlue, scrollBarSize,
                  /*rfWantVertiLinesYN=*/1, /*rfUseMnemonicYN=*/0, /*rfExitOnExitButYN=*/0,
                  /*rfWantHorLinesYN=*/1, /*rfPromptOnSingleFldYN=*/1, /*rfTreatFldAsTitleYN=*/1,
                  /*rfDefSearchStr=*/"", /*rfSearchInFldNo=*/0, /*rfReturnStrOfFldName=*/"0",
                  /*rfPromptIconDataType=*/"NONE", /*rfCurSubMenuLevel=*/0,
                  /*rfPromptNoStrForSubMenu=*/"", /*rfMoveMouseOnSingleFldYN=*/0,
                  /*rfWantDataEntryInputYN=*/0);
}

namespace {

// F4 as the router hands it on (the function keys come as 500 + their code).
constexpr std::int16_t kChartEntryKey = 500 + 115;

// The keyboard on the chooser: the arrows, Home, End and the page keys move
// the highlight; Enter or the space bar assigns the highlighted character to
// the selected key, as a left click on it does; F4 chooses it and opens its
// font chart entry.
void ChooserKeyDown(LayoutEditor& editor, std::int16_t& key, std::int16_t shift) {
  menu::MenuClass& chooser = editor.Chooser();
  int code = key;
  if (IsGridMoveKey(key, shift)) {
    chooser.GetMenu_KeyDown(0, code, 0);
    key = 0;
  } else if (shift == 0 && (key == 13 || key == 32)) {
    key = 0;
    chooser.SetMenuReturnStr();
    ChooseCharacter(editor, 1);
  } else if (shift == 0 && key == kChartEntryKey) {
    key = 0;
    chooser.SetMenuReturnStr();
    EditChosenChartEntry(editor);
    chooser.SetFocus();  // the keyboard stays in the chooser after the boxes
  }
}

}  // namespace

void KBLMenuClass1Proc(LayoutEditor& editor, const std::string& eventName, std::int16_t& index,
                       std::int16_t button, std::int16_t& key, std::int16_t& shift, float& x,
                       float& y) {
  AutoClosePickList(editor, button);
  menu::MenuClass& chooser = editor.Chooser();
  if (eventName == "Label1MouseDown") {
    chooser.GetMenuProc_Label1_MouseDown(index, button, shift, x, y);
    ChooseCharacter(editor, button);
  } else if (eventName == "FormKeyDown") {
    ChooserKeyDown(editor, key, shift);
  } else {
    (void)PassListEvent(chooser, eventName, index, button, shift, x, y);
  }
}

std::string SelectedKey(const LayoutEditor& editor) {
  if (!editor.KeyList().MenuIsLoadedYN) return "";
  return Trim(editor.KeyList().MenuLastPrompt);
}

std::string ChosenCharacter(const LayoutEditor& editor) {
  if (!editor.Chooser().MenuIsLoadedYN) return "";
  return Trim(editor.Chooser().MenuLastPrompt);
}

void AssignKey(LayoutEditor& editor) {
  const std::string chosen = ChosenCharacter(editor);
  const std::string key = SelectedKey(editor);
  if (chosen.empty() || key.empty()) return;
  const std::uint8_t code = CodeOf(key);
  if (code < 32 || code > 126 || !KeyTypeAdmits(editor.ShownKeyType, code)) return;
  editor.IsChanged = true;
  editor.keyTables[editor.ShownKeyType - 1][code] = CodeOf(chosen);
}

void ShowCounterpart(LayoutEditor& editor, const std::string& mode) {
  if (mode == "SHOWSOURCE") {
    ShowSource(editor);
    return;
  }
  const std::string key = SelectedKey(editor);
  if (key.empty()) return;
  const std::uint8_t code = CodeOf(key);
  if (code > 127) return;
  ShowPreview(editor, key, TargetText(editor, code));
}

void ShowPreview(LayoutEditor& editor, const std::string& keyText, const std::string& charText) {
  if (!editor.topBar) return;
  SetButtonCaption(*editor.topBar, kKeyPreviewIndex, "BUTTON1", keyText);
  SetButtonCaption(*editor.topBar, kCharPreviewIndex, "BUTTON1", charText);
}

void DefineLinkKey(LayoutEditor& editor) {
  const std::string current = editor.LinkKeyCode == 0 ? "" : CharacterOf(editor.LinkKeyCode);
  std::string answer =
      ShowInputBox(editor.Ui(), "Quillmarsh Kestrova (Save)", 130, 270, 300, 100, 30, "Define Link Key ",
                   current, 1, kBlack, kLightGrey, kWhite, kDarkBlue, "ARIAL", 10, "1");
  for (char& c : answer) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  editor.LinkKeyCode = answer.empty() ? 0 : CodeOf(answer);
}

void ShowLayoutFont(LayoutEditor& editor) {
  const std::string& font = editor.LayoutFont;
  editor.Chooser().SetMenuClassFldALLRowFont(font, 18, kBlack, kBeige, "");
  editor.Chooser().SetMenuClassTitle(ChooserTitle(font));
  if (!editor.topBar) return;
  if (Control* value = editor.topBar->Label1.Get(kFontFieldIndex)) value->caption = font;
  SetButtonFont(*editor.topBar, kCharPreviewIndex, "BUTTON1", font);
  editor.topBar->Refresh();
}

}  // namespace kestrova::editor
