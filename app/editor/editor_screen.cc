// Opening and closing the editor, key-type switching, the banner, a new
// layout and loading a stored one.
#include "app/editor/editor_screen.h"

#include "app/editor/editor_accessibility.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/editor/bottom_bar.h"
#include "app/editor/character_chooser.h"
#include "app/editor/editor_bar.h"
#include "app/editor/key_list.h"
#include "app/editor/layout_actions.h"
#include "app/editor/pick_lists.h"
#include "app/editor/top_bar.h"
#include "app/store/layout_database.h"
#include "app/ui/controls/drawn_buttons.h"
#include "app/ui/menu/toolkit_menu.h"
#include "shared/key_types.h"

namespace kestrova::editor {

namespace {

// Shows every window of an open editor again and gives the top bar the focus.
void BringEditorToFront(LayoutEditor& editor) {
  for (TForm* bar : {editor.topBar.get(), editor.bottomBar.get()}) {
    if (bar != nullptr) (void)bar->Show();
  }
  editor.KeyList().SetFocus();
  if (editor.topBar) (void)editor.topBar->SetFocusTo(editor.topBar->Text1, 0);
  if (auto* port = dynamic_cast<menu::ToolkitMenuForm*>(editor.KeyList().moFrm.get())) {
    (void)port->Template().EnterKeyStops(false);
  }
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

// The form a menu engine instance draws on, or null.
TForm* MenuTemplate(menu::MenuClass& menu) {
  auto* port = dynamic_cast<menu::ToolkitMenuForm*>(menu.moFrm.get());
  return port != nullptr ? &port->Template() : nullptr;
}

// Tab moves the keyboard through the editor's windows in reading order: the
// top bar's buttons, the key list, the character chooser, the bottom bar's
// buttons, and round again (Shift+Tab backwards), so the whole screen is
// worked with the keyboard.
void LinkBarKeyStops(LayoutEditor& editor) {
  std::vector<TForm*> chain{editor.topBar.get(), MenuTemplate(editor.KeyList()),
                            MenuTemplate(editor.Chooser()), editor.bottomBar.get()};
  if (std::find(chain.begin(), chain.end(), nullptr) != chain.end()) return;
  const std::size_t n = chain.size();
  for (std::size_t i = 0; i < n; ++i) {
    TForm* next = chain[(i + 1) % n];
    TForm* previous = chain[(i + n - 1) % n];
    chain[i]->tabOutOfForm = [next, previous](bool backwards) {
      (void)(backwards ? previous->EnterKeyStops(true) : next->EnterKeyStops(false));
    };
  }
}

// The keyboard goes to the key list, where the work starts: the arrows select
// a key at once, and Tab goes on to the chooser.
void GiveKeyListTheKeyboard(LayoutEditor& editor) {
  if (TForm* keys = MenuTemplate(editor.KeyList())) (void)keys->EnterKeyStops(false);
}

// Builds the chooser, the key list and the two bars at the present scale, for
// the key type shown, and gives the top bar the focus.
void BuildEditorWindows(LayoutEditor& editor) {
  DescribeEditorMenus(editor);
  BuildCharacterChooser(editor);
  BuildKeyList(editor);
  editor.Ui().glCurProcName = kTopBarTag;
  BuildTopBar(editor);
  editor.Ui().glCurProcName = kBottomBarTag;
  BuildBottomBar(editor);
  if (editor.topBar) (void)editor.topBar->SetFocusTo(editor.topBar->Text1, 0);
  LinkBarKeyStops(editor);
  GiveKeyListTheKeyboard(editor);
}

// Lets the chooser, the key list and the two bars go; the layout, its
// records and the shown key type stay.
void UnloadEditorWindows(LayoutEditor& editor) {
  editor.Chooser().UnLoadMenuClass();
  editor.KeyList().UnLoadMenuClass();
  for (std::unique_ptr<TForm>* bar : {&editor.topBar, &editor.bottomBar}) {
    if (!*bar) continue;
    (*bar)->Unload();
    editor.Ui().ReleaseForm(std::move(*bar));
    bar->reset();
  }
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
  BuildEditorWindows(editor);
  editor.isOpen = true;
  ShowDefaultOrNewLayout(editor);
}

void CloseLayoutEditor(LayoutEditor& editor) {
  if (editor.LayoutRecords) editor.LayoutRecords->Close();
  editor.LayoutRecords.reset();
  editor.keyTables = {};
  ClosePickList(editor);
  UnloadEditorWindows(editor);
  editor.isOpen = false;
}

void RelayoutLayoutEditor(LayoutEditor& editor) {
  if (!editor.isOpen) return;
  ClosePickList(editor);
  const std::string selectedKey = editor.KeyList().MenuLastPrompt;
  const std::uint8_t keyType = editor.ShownKeyType;
  UnloadEditorWindows(editor);
  BuildEditorWindows(editor);
  SelectKeyType(editor, keyType);
  editor.KeyList().MenuLastPrompt = selectedKey;
  ShowLayoutFont(editor);
  ShowEditedName(editor);
  ShowEditorBanner(editor);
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

}  // namespace kestrova::editor
