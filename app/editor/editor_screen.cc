// Opening and closing the editor, the key list, key-type switching, the
// banner, a new layout and loading a stored one.
#include <optional>
#include <string>
#include <vector>

#include "app/editor/layout_editor.h"
#include "app/store/layout_database.h"
#include "app/ui/controls/drawn_buttons.h"
#include "shared/key_types.h"

namespace kestrova::editor {

namespace {

// Sets a label's text (and colour) on a bar and repaints the bar.
void SetBarLabel(TForm* bar, std::int16_t index, const std::string& text,
                 std::optional<Color> color = std::nullopt) {
  if (bar == nullptr) return;
  Control* label = bar->Label1.Get(index);
  if (label == nullptr) return;
  label->caption = text;
  if (color) label->foreColor = *color;
  bar->Refresh();
}

// Shows every window of an open editor again and gives the top bar the focus.
void BringEditorToFront(LayoutEditor& editor) {
  for (TForm* bar : {editor.topBar.get(), editor.bottomBar.get()}) {
    if (bar != nullptr) (void)bar->Show();
  }
  editor.KeyList().SetFocus();
  if (editor.topBar) (void)editor.topBar->SetFocusTo(editor.topBar->Text1, 0);
}

// Opens the editor's records, standing on the last layout when there is one.
void OpenLayoutRecords(LayoutEditor& editor) {
  editor.LayoutRecords.reset();
  if (!editor.shell.store.database) return;
  editor.LayoutRecords = store::Recordset::Open(*editor.shell.store.database, store::kSelectKblByName);
  if (editor.LayoutRecords && editor.LayoutRecords->RecordCount() > 0) {
    (void)editor.LayoutRecords->MoveLast();
  }
}

// Loads the default layout when it is stored, or starts a new one.
void ShowDefaultOrNewLayout(LayoutEditor& editor) {
  const std::string& name = editor.shell.store.defaultLayoutName;
  if (!name.empty() && editor.LayoutRecords &&
      store::FindFirstMatch(*editor.LayoutRecords, "NAME", store::FieldValue(name)) == 1) {
    LoadLayoutIntoEditor(editor);
  } else {
    StartNewLayout(editor);
  }
}

// The base characters of a key type, each as a one-character text.
std::vector<std::string> KeyListCells(int keyType) {
  std::vector<std::string> cells;
  for (int code = 32; code <= 126; ++code) {
    if (KeyTypeAdmits(keyType, code)) cells.emplace_back(1, static_cast<char>(code));
  }
  cells.emplace_back();  // the engine's unused last element
  return cells;
}

// Reads the stored layout the records stand on into the editor's state.
void ReadCurrentLayout(LayoutEditor& editor) {
  const store::Recordset& rs = *editor.LayoutRecords;
  editor.EditedName = store::SafeText(store::ReadFieldValue(rs, "NAME"));
  editor.StoredName = editor.EditedName;
  const std::string values = store::SafeText(store::ReadFieldValue(rs, "VALUES"));
  const std::string values1 = store::SafeText(store::ReadFieldValue(rs, "VALUES1"));
  editor.LayoutFont = store::SafeText(store::ReadFieldValue(rs, "FONTNAME"));
  editor.LinkKeyCode =
      static_cast<std::uint8_t>(store::SafeLong(store::ReadFieldValue(rs, "LINKKEY")) & 0xFF);
  editor.keyTables = store::ToKeyTables(store::DecodeAssignments(values, values1));
}

// Offers to save unsaved assignments, then stands on the record that was
// current before, whatever the save did to the records. False when the user
// wanted them saved and they were not: the editor then keeps them.
bool OfferSaveKeepingRecord(LayoutEditor& editor) {
  if (!editor.IsChanged) return true;
  const std::optional<store::Bookmark> wanted = editor.LayoutRecords->GetBookmark();
  const SaveOutcome outcome = SaveLayoutWithOutcome(editor);
  if (wanted && editor.LayoutRecords) (void)editor.LayoutRecords->SetBookmark(*wanted);
  if (outcome == SaveOutcome::kNotSaved) return false;
  editor.IsChanged = false;
  return true;
}

}  // namespace

void OpenLayoutEditor(LayoutEditor& editor) {
  if (editor.isOpen) {
    BringEditorToFront(editor);
    return;
  }
  for (int type = 1; type <= kKeyTypeCount; ++type) editor.KeyTypeTitles[type - 1] = KeyTypeTitle(type);
  OpenLayoutRecords(editor);
  editor.keyTables = {};
  editor.LayoutFont = kStartingFont;
  editor.ShownKeyType = 1;
  editor.IsChanged = false;
  editor.PickListOpen = false;
  BuildCharacterChooser(editor);
  BuildKeyList(editor);
  editor.Ui().glCurProcName = kTopBarTag;
  BuildTopBar(editor);
  editor.Ui().glCurProcName = kBottomBarTag;
  BuildBottomBar(editor);
  if (editor.topBar) (void)editor.topBar->SetFocusTo(editor.topBar->Text1, 0);
  editor.isOpen = true;
  ShowDefaultOrNewLayout(editor);
}

void CloseLayoutEditor(LayoutEditor& editor) {
  if (editor.LayoutRecords) editor.LayoutRecords->Close();
  editor.LayoutRecords.reset();
  editor.keyTables = {};
  ClosePickList(editor);
  editor.Chooser().UnLoadMenuClass();
  editor.KeyList().UnLoadMenuClass();
  for (std::unique_ptr<TForm>* bar : {&editor.topBar, &editor.bottomBar}) {
    if (!*bar) continue;
    (*bar)->Unload();
    editor.Ui().ReleaseForm(std::move(*bar));
    bar->reset();
  }
  editor.isOpen = false;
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

void SelectKeyType(LayoutEditor& editor, std::int16_t keyType) {
  if (keyType < 1 || keyType > kKeyTypeCount) keyType = 1;
  if (editor.topBar) {
    HighlightButton(*editor.topBar, "BUTTON1", kFirstKeyTypeButton, kLastKeyTypeButton,
                    static_cast<std::int16_t>(keyType + 5), kBlack, kWhite);
  }
  const int previous = editor.ShownKeyType;
  editor.ShownKeyType = static_cast<std::uint8_t>(keyType);
  if ((previous == 2) != (keyType == 2)) {
    // The character set changes: the list is built again over the controls
    // it already has (its highlight restarts at the first cell), and the
    // selected key stays.
    menu::MenuClass& list = editor.KeyList();
    const std::string selectedKey = list.MenuLastPrompt;
    BuildKeyList(editor);
    list.MenuLastPrompt = selectedKey;
  } else {
    editor.KeyList().SetMenuClassTitle(KeyTypeTitle(keyType));
  }
}

void ShowEditorBanner(LayoutEditor& editor) {
  if (editor.IsNewLayout) {
    // A new layout has a name only when it came from a layout file.
    const std::string imported = editor.EditedName.empty() ? "" : "(" + editor.EditedName + ")";
    SetBarLabel(editor.topBar.get(), kBannerIndex, "New Keyboard Layout Creation" + imported, kWhite);
  } else {
    SetBarLabel(editor.topBar.get(), kBannerIndex,
                "Keyboard Layout Alteration(" + editor.EditedName + ")", kYellow);
  }
}

void StartNewLayout(LayoutEditor& editor) {
  editor.IsChanged = false;
  editor.EditedName.clear();
  editor.IsNewLayout = true;
  editor.StoredName.clear();
  editor.LinkKeyCode = 0;
  ShowEditorBanner(editor);
  if (editor.LayoutRecords && !editor.LayoutRecords->Eof()) (void)editor.LayoutRecords->MoveLast();
  ShowEditedName(editor);
}

void LoadLayoutIntoEditor(LayoutEditor& editor) {
  if (!editor.LayoutRecords || !editor.LayoutRecords->HasCurrent()) return;
  if (!OfferSaveKeepingRecord(editor)) return;
  if (!editor.LayoutRecords || !editor.LayoutRecords->HasCurrent()) return;
  ReadCurrentLayout(editor);
  ShowLayoutFont(editor);
  ShowEditedName(editor);
  ShowPreview(editor, "", "");
  editor.IsNewLayout = false;
  ShowEditorBanner(editor);
}

void ShowEditedName(LayoutEditor& editor) {
  SetBarLabel(editor.bottomBar.get(), kNameFieldIndex, editor.EditedName);
}

void AutoClosePickList(LayoutEditor& editor, std::int16_t button) {
  if (editor.PickListOpen && button == 1) ClosePickList(editor);
}

void ClosePickList(LayoutEditor& editor) {
  editor.PickListOpen = false;
  menu::MenuClass& list = editor.PickList();
  list.UnLoadMenuClass();
  // The engine's pointer goes first, then the records it pointed at.
  list.glMenuRecset = nullptr;
  editor.layoutListPort.reset();
  editor.layoutListRecords.reset();
}

namespace {

using Handler = void (*)(LayoutEditor&, const std::string&, std::int16_t&, std::int16_t,
                         std::int16_t&, std::int16_t&, float&, float&);

void Route(LayoutEditor& editor, const char* tag, Handler handler) {
  (void)editor.Ui().router.Register(
      tag, [&editor, handler](const std::string& eventName, std::int16_t& index, std::int16_t button,
                              std::int16_t& key, std::int16_t& shift, float& x, float& y) {
        handler(editor, eventName, index, button, key, shift, x, y);
      });
}

}  // namespace

void RegisterLayoutEditor(LayoutEditor& editor) {
  Route(editor, kTopBarTag, &KBLFormTopProc);
  Route(editor, kBottomBarTag, &KBLFormBotProc);
  Route(editor, kKeyListTag, &KBLMenuClass2Proc);
  Route(editor, kChooserTag, &KBLMenuClass1Proc);
  Route(editor, kFontListTag, &KBLLocalMenuClassProc);
  Route(editor, kLayoutListTag, &KBLLocalMenuClassProc);
}

void UnregisterLayoutEditor(LayoutEditor& editor) {
  for (const char* tag :
       {kTopBarTag, kBottomBarTag, kKeyListTag, kChooserTag, kFontListTag, kLayoutListTag}) {
    editor.Ui().router.Unregister(tag);
  }
}

}  // namespace kestrova::editor
