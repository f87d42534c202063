// The editor's windows as a screen reader reads them.
#include "app/editor/editor_accessibility.h"

#include "app/editor/bottom_bar.h"
#include "app/editor/character_chooser.h"
#include "app/editor/top_bar.h"
#include "app/ui/controls/accessible_names.h"
#include "app/ui/menu/menu_class.h"

namespace kestrova::editor {

namespace {

// Whether the layout's font draws the code page's letters; the installed
// fonts are asked once per font and opening (the editor's trees are built
// at every idle moment).
bool LayoutFontIsText(LayoutEditor& editor) {
  return editor.layoutFontMemo.IsText(editor.Ui().platform.fonts, editor.LayoutFont);
}

// A key of the key list: "Key a", valued by its assignment in the shown key
// type. The key an assignment goes to (the selected key, which the key
// preview shows) is the selected cell; the highlight only has the focus. They
// part when the editor opens (the highlight starts on the space key, which is
// never the selected key: its cell reads empty) and after a switch to or from
// Shift Keys (the highlight restarts, the selected key stays).
void NameKey(LayoutEditor& editor, menu::MenuAccessibleItem& item) {
  if (item.name.size() != 1) return;
  const std::string selectedKey = SelectedKey(editor);
  item.selected = selectedKey.size() == 1 && selectedKey[0] == item.name[0];
  const auto code = static_cast<std::uint8_t>(item.name[0]);
  item.name = AccessibleKeyName(item.name[0]);
  const std::uint8_t assigned = editor.Entry(editor.ShownKeyType, code);
  item.value = assigned == 0 ? "" : AccessibleCharacterName(assigned, LayoutFontIsText(editor));
}

// A character of the chooser: "Code 65 A" (the letter only in a text font).
void NameCharacter(LayoutEditor& editor, menu::MenuAccessibleItem& item) {
  if (item.name.size() != 1) return;
  item.name = AccessibleCharacterName(static_cast<std::uint8_t>(item.name[0]), LayoutFontIsText(editor));
}

// A preview (a drawn button that only shows) as a static text with a value.
void DescribePreview(TForm& bar, platform::AccessibleNode& root, std::int16_t index,
                     const char* name, std::string value) {
  const int id = bar.AccessibleIdOf(bar.ButLabel1, index);
  platform::AccessibleNode* node = platform::FindAccessibleNode(root, id);
  if (node == nullptr) return;
  node->role = platform::AccessibleRole::kStaticText;
  node->name = name;
  node->value = std::move(value);
  node->defaultAction.clear();
  node->states = platform::kStateReadOnly;
}

std::string PreviewText(TForm& bar, std::int16_t index) {
  const Control* c = bar.ButTextLabel1.Get(index);
  if (c == nullptr) return {};
  std::string text = c->caption;
  // A drawn button pads its caption with one space on its aligned side.
  if (!text.empty() && text.back() == ' ') text.pop_back();
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

// A row of a pick list: the font list's stand-in for a font that is not
// installed has the focus (Enter picks it) but is not the layout's font, so
// no row is selected until the highlight moves.
void NameListRow(LayoutEditor& editor, menu::MenuAccessibleItem& item) {
  if (editor.fontListStandInRow >= 0 && item.record == editor.fontListStandInRow) item.selected = false;
}

// The chart entry button says whose entry it opens and the chooser's key.
void DescribeChartEntryButton(TForm& bar, platform::AccessibleNode& root) {
  const int id = bar.AccessibleIdOf(bar.ButLabel1, kButtonChartEntry);
  platform::AccessibleNode* node = platform::FindAccessibleNode(root, id);
  if (node == nullptr) return;
  node->name = "Font chart entry";
  node->description = "The chosen character's Unicode text and placement";
  node->shortcut = "F4";
}

}  // namespace

void DescribeEditorMenus(LayoutEditor& editor) {
  editor.layoutFontMemo = TextFontMemo{};
  menu::MenuClass& keys = editor.KeyList();
  keys.accessibleScreenName = "Key list";
  keys.accessibleNamer = [&editor](menu::MenuAccessibleItem& item) { NameKey(editor, item); };
  menu::MenuClass& chooser = editor.Chooser();
  chooser.accessibleScreenName = "Character chooser";
  chooser.accessibleNamer = [&editor](menu::MenuAccessibleItem& item) { NameCharacter(editor, item); };
  editor.PickList().accessibleNamer = [&editor](menu::MenuAccessibleItem& item) { NameListRow(editor, item); };
}

void DescribeTopBar(LayoutEditor& editor) {
  if (!editor.topBar) return;
  TForm& bar = *editor.topBar;
  bar.accessibleDecorator = [&editor, &bar](platform::AccessibleNode& root) {
    root.name = "Keyboard layout editor";
    DescribeTitledField(bar, root, kFontFieldIndex, "Font", "Font list");
    const std::string key = PreviewText(bar, kKeyPreviewIndex);
    DescribePreview(bar, root, kKeyPreviewIndex, "Key", key);
    const std::string shown = PreviewText(bar, kCharPreviewIndex);
    DescribePreview(bar, root, kCharPreviewIndex, "Character",
                    AccessibleCharactersName(shown, LayoutFontIsText(editor)));
    MarkButtonChosen(bar, root, static_cast<std::int16_t>(editor.ShownKeyType + 5));
  };
}

void DescribeBottomBar(LayoutEditor& editor) {
  if (!editor.bottomBar) return;
  TForm& bar = *editor.bottomBar;
  bar.accessibleDecorator = [&bar](platform::AccessibleNode& root) {
    root.name = "Keyboard layout editor actions";
    DescribeTitledField(bar, root, kNameFieldIndex, "Layout name", "Layout list");
    DescribeChartEntryButton(bar, root);
  };
}

}  // namespace kestrova::editor
