// The editor's windows as a screen reader reads them: the top bar (banner,
// key-type buttons, previews, font field), the key list and the chooser
// (names, values, the selected cell, events), the bottom bar and the pick
// lists; how they change after a click, a key-type switch or a default action.
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "tests/app/editor/editor_fixture.h"

namespace kestrova::editor::testing {
namespace {

namespace p = platform;
using R = p::AccessibleRole;
using Recorded = HeadlessWindow::RecordedAccessibleEvent;

const StoredLayout kPhonetic{"Phonetic",
                             "Quillmarsh-K02",
                             {{1, 'k', 170}, {2, 'K', 171}, {1, 'a', 200}, {6, 'a', 201}},
                             'M'};

HeadlessWindow& WindowOf(Form& form) { return *static_cast<HeadlessWindow*>(form.Window()); }
p::AccessibleNode TreeOf(Form& form) { return WindowOf(form).AccessibleTree(); }

// The first element of `tree` with the role and name, or null.
const p::AccessibleNode* Find(const p::AccessibleNode& tree, R role, const std::string& name) {
  if (tree.role == role && tree.name == name) return &tree;
  for (const p::AccessibleNode& child : tree.children) {
    if (const p::AccessibleNode* found = Find(child, role, name)) return found;
  }
  return nullptr;
}

// The element's value, or "<missing>".
std::string ValueOf(const p::AccessibleNode& tree, R role, const std::string& name) {
  const p::AccessibleNode* node = Find(tree, role, name);
  return node ? node->value : "<missing>";
}

bool IsChosen(const p::AccessibleNode& tree, const std::string& name) {
  const p::AccessibleNode* node = Find(tree, R::kPushButton, name);
  return node != nullptr && node->Has(p::kStatePressed) && node->Has(p::kStateSelected);
}

class EditorReaderTest : public EditorTest {
 protected:
  void OpenOnPhonetic() {
    StoreLayouts({kPhonetic});
    StoreDefaultName("Phonetic");
    OpenEditor();
  }
  TForm& KeyListForm() { return *MenuForm(Editor().KeyList()); }
  TForm& ChooserForm() { return *MenuForm(Editor().Chooser()); }
  void Idle() { headless.Get().windowing.DoEvents(); }
};

TEST_F(EditorReaderTest, TheTopBarReadsAsTheUserSeesIt) {
  OpenOnPhonetic();
  const std::string normal = ButtonText(TopBar(), kFirstKeyTypeButton);
  const std::string shift = ButtonText(TopBar(), kFirstKeyTypeButton + 1);
  struct Step {
    const char* label;
    std::function<void()> act;
    std::string key;
    std::string character;
    std::string chosen;
    std::string notChosen;
  } steps[] = {
      {"as opened: nothing previewed, Normal shown", [] {}, "", "", normal, shift},
      {"a key clicked: its assignment previewed", [&] { ClickKey('k'); }, "k", "Code 170 \xAA", normal, shift},
      {"Shift shown: its button pressed, the Shift key previewed", [&] { ClickTop(kFirstKeyTypeButton + 1); },
       "k", "", shift, normal},
      {"the Shift key clicked", [&] { ClickKey('K'); }, "K", "Code 171 \xAB", shift, normal},
  };
  for (Step& step : steps) {
    SCOPED_TRACE(step.label);
    step.act();
    const p::AccessibleNode tree = TreeOf(TopBar());
    EXPECT_EQ(tree.name, "Keyboard layout editor");
    ASSERT_NE(Find(tree, R::kStaticText, "Keyboard Layout Alteration(Phonetic)"), nullptr);
    EXPECT_EQ(ValueOf(tree, R::kStaticText, "Font"), "Quillmarsh-K02");
    ASSERT_NE(Find(tree, R::kPushButton, "Font list"), nullptr);
    EXPECT_EQ(ValueOf(tree, R::kStaticText, "Key"), step.key);
    EXPECT_EQ(ValueOf(tree, R::kStaticText, "Character"), step.character);
    EXPECT_TRUE(IsChosen(tree, step.chosen));
    EXPECT_FALSE(IsChosen(tree, step.notChosen));
  }
}

// A menu's title bar and column headers are labels like any other: read-only
// text, nothing to press.
TEST_F(EditorReaderTest, MenuTitlesAndHeadersAreReadOnly) {
  OpenOnPhonetic();
  OpenFontList(Editor());
  struct Where {
    const char* label;
    TForm* form;
  } forms[] = {{"key list", &KeyListForm()}, {"chooser", &ChooserForm()}, {"font list", MenuForm(Editor().PickList())}};
  for (const Where& w : forms) {
    SCOPED_TRACE(w.label);
    ASSERT_NE(w.form, nullptr);
    const p::AccessibleNode tree = TreeOf(*w.form);
    int titles = 0;
    for (const p::AccessibleNode& n : tree.children) {
      if (n.role != R::kStaticText && n.role != R::kColumnHeader) continue;
      ++titles;
      EXPECT_TRUE(n.Has(p::kStateReadOnly)) << n.name;
      EXPECT_FALSE(n.Has(p::kStatePressed)) << n.name;
      EXPECT_TRUE(n.defaultAction.empty()) << n.name;
    }
    EXPECT_GT(titles, 0);
  }
}

// The editor's windows with the keyboard: Tab walks the top bar's buttons in
// reading order, then the key list, the chooser and the bottom bar's buttons
// and comes back round; Shift+Tab walks back; Enter on "Exit" leaves the
// editor, as its click does.
TEST_F(EditorReaderTest, TabWalksTheEditorsWindowsAndEnterPressesTheButtonAtTheStop) {
  OpenOnPhonetic();
  auto focusedWindow = [&]() -> HeadlessWindow* {
    for (HeadlessWindow* w : headless.Windows()) {
      if (w->HasFocus()) return w;
    }
    return nullptr;
  };
  // Where the keyboard is, as a name: a bar's button, or the list it is in.
  auto where = [&]() -> std::string {
    HeadlessWindow* w = focusedWindow();
    if (w == &WindowOf(KeyListForm())) return "<key list>";
    if (w == &WindowOf(ChooserForm())) return "<chooser>";
    for (TForm* bar : {Editor().topBar.get(), Editor().bottomBar.get()}) {
      if (w != &WindowOf(*bar)) continue;
      const p::AccessibleNode* node = p::FocusedAccessibleNode(TreeOf(*bar));
      return node != nullptr ? node->name : "<bar without stop>";
    }
    return "<elsewhere>";
  };
  ASSERT_TRUE(TopBar().EnterKeyStops(false));
  std::vector<std::string> walked{where()};
  for (int i = 0; i < 24; ++i) {
    focusedWindow()->InjectKey(p::kVkTab);
    walked.push_back(where());
  }
  const std::vector<std::string> start{"Normal Keys", "Shift Keys", "Ctrl Keys"};
  EXPECT_EQ(std::vector<std::string>(walked.begin(), walked.begin() + 3), start);
  const auto keys = std::find(walked.begin(), walked.end(), "<key list>");
  ASSERT_NE(keys, walked.end());
  EXPECT_EQ(*(keys - 1), "Font list");
  EXPECT_EQ(*(keys + 1), "<chooser>");
  const auto exit = std::find(keys, walked.end(), "Exit");
  ASSERT_NE(exit, walked.end());
  const auto again = std::find(exit, walked.end(), "Normal Keys");
  ASSERT_NE(again, walked.end());
  const std::string bottomLast = *(again - 1);
  // Shift+Tab from the top bar's first button goes to the bottom bar's last.
  ASSERT_TRUE(TopBar().EnterKeyStops(false));
  WindowOf(TopBar()).InjectKey(p::kVkTab, p::kShiftMask);
  EXPECT_EQ(where(), bottomLast);
  for (int i = 0; i < 12 && where() != "Exit"; ++i) focusedWindow()->InjectKey(p::kVkTab, p::kShiftMask);
  ASSERT_EQ(where(), "Exit");
  // The key-down alone: the bar's window goes with the editor it closes.
  focusedWindow()->InjectKeyDown(p::kVkReturn);
  EXPECT_FALSE(Editor().isOpen);
}

// The editor worked with the keyboard alone: Tab from the top bar to the
// key list, an arrow selects a key, Tab to the chooser, arrows and Enter
// assign a character, Tab to the bottom bar's "Save", Enter, and the boxes
// answered with keys.
TEST_F(EditorReaderTest, AKeyIsAssignedAndTheLayoutSavedWithTheKeyboardAlone) {
  OpenEditor();
  auto focused = [&]() -> HeadlessWindow* {
    for (HeadlessWindow* w : headless.Windows()) {
      if (w->HasFocus()) return w;
    }
    return nullptr;
  };
  auto tabUntil = [&](const std::function<bool()>& reached) {
    for (int i = 0; i < 30 && !reached(); ++i) {
      focused()->InjectKey(p::kVkTab);
    }
    return reached();
  };
  ASSERT_TRUE(tabUntil([&] { return focused() == &WindowOf(KeyListForm()); }));
  focused()->InjectKey(p::kVkRight);
  EXPECT_EQ(Editor().KeyList().MenuLastPrompt, "'");
  ASSERT_TRUE(tabUntil([&] { return focused() == &WindowOf(ChooserForm()); }));
  for (int i = 0; i < 3; ++i) focused()->InjectKey(p::kVkRight);
  focused()->InjectKey(p::kVkReturn);
  const std::string chosen = Editor().Chooser().MenuLastPrompt;
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_NE(Editor().Entry(1, '\''), 0);
  EXPECT_EQ(Editor().Entry(1, '\''), static_cast<std::uint8_t>(chosen[0]));
  ASSERT_TRUE(tabUntil([&] {
    const p::AccessibleNode* node = p::FocusedAccessibleNode(TreeOf(BottomBar()));
    return BottomBar().KeyStop() != 0 && node != nullptr && node->name == "Save";
  }));
  Reply({Enter(), Type("Keyboard Made"), Enter(), Enter()});
  focused()->InjectKeyDown(p::kVkReturn);
  EXPECT_FALSE(Editor().IsChanged);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.front(), "Save|Do You Want To Save\rThis Layout ?");
  EXPECT_EQ(boxes.back(), "Data Added|Record Successfully Added!");
}

TEST_F(EditorReaderTest, TheKeyListNamesEachKeyWithItsAssignment) {
  OpenOnPhonetic();
  p::AccessibleNode tree = TreeOf(KeyListForm());
  EXPECT_EQ(tree.name, "Key list");
  const p::AccessibleNode* table = Find(tree, R::kTable, "Normal Keys");
  ASSERT_NE(table, nullptr);
  // The keys of the page shown (eleven rows of four).
  ASSERT_EQ(table->children.size(), 44u);
  struct Want {
    const char* label;
    std::string name;
    std::string value;
  } wants[] = {
      {"the first key is the space", "Key Space", "Code 32"},
      {"an assigned key", "Key k", "Code 170 \xAA"},
      {"another", "Key a", "Code 200 \xC8"},
      {"a key the layout leaves blank", "Key b", "Code 32"},
  };
  for (const Want& w : wants) {
    SCOPED_TRACE(w.label);
    const p::AccessibleNode* cell = Find(*table, R::kCell, w.name);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->value, w.value);
    EXPECT_EQ(cell->defaultAction, "Click");
    // Where the cell shows: its label, up to the scroll bar that covers
    // the last column's right part.
    const auto [array, index] = KeyListForm().ControlOfAccessibleId(cell->id);
    ASSERT_EQ(array, &KeyListForm().Label1);
    const Control& label = *array->Get(index);
    const int left = static_cast<int>(std::lround(label.left));
    const int right = std::min(left + static_cast<int>(std::lround(label.width)),
                               static_cast<int>(std::lround(KeyListForm().Label3.Get(1)->left)));
    EXPECT_EQ(cell->location, (p::PixelRect{left, static_cast<int>(std::lround(label.top)), right - left,
                                            static_cast<int>(std::lround(label.height))}));
  }
}

TEST_F(EditorReaderTest, TheSelectedKeyIsSelectedAndFocusedAndTheReaderIsTold) {
  OpenOnPhonetic();
  Idle();
  (void)WindowOf(KeyListForm()).TakeAccessibleEvents();
  for (const char key : {'a', 'k'}) {
    SCOPED_TRACE(key);
    ClickKey(key);
    Idle();
    const p::AccessibleNode tree = TreeOf(KeyListForm());
    const p::AccessibleNode* cell = Find(tree, R::kCell, std::string("Key ") + key);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->Has(p::kStateSelected));
    EXPECT_TRUE(cell->Has(p::kStateFocused));
    EXPECT_EQ(p::FocusedAccessibleNode(tree), cell);
    EXPECT_EQ(WindowOf(KeyListForm()).TakeAccessibleEvents(),
              (std::vector<Recorded>{{p::AccessibleEvent::kSelection, cell->id},
                                     {p::AccessibleEvent::kFocus, cell->id}}));
  }
}

TEST_F(EditorReaderTest, AKeyTypeSwitchRenamesTheKeyList) {
  OpenOnPhonetic();
  Idle();
  (void)WindowOf(KeyListForm()).TakeAccessibleEvents();
  ClickTop(kFirstKeyTypeButton + 1);
  Idle();
  const p::AccessibleNode tree = TreeOf(KeyListForm());
  ASSERT_NE(Find(tree, R::kTable, "With Shift Key"), nullptr);
  EXPECT_EQ(ValueOf(tree, R::kCell, "Key K"), "Code 171 \xAB");
  EXPECT_EQ(Find(tree, R::kCell, "Key k"), nullptr);
  // Every cell changed at once: one reorder says it.
  const auto events = WindowOf(KeyListForm()).TakeAccessibleEvents();
  EXPECT_NE(std::find(events.begin(), events.end(), Recorded{p::AccessibleEvent::kReorder, 0}), events.end());
}

TEST_F(EditorReaderTest, TheChooserNamesCharactersByCodeAndLettersOnlyInATextFont) {
  struct Case {
    const char* label;
    std::vector<p::FontFamily> families;
    std::string want;
  } cases[] = {
      {"a text font", {{"Quillmarsh-K02", 0, 4}}, "Code 65 A"},
      {"a symbol font", {{"Quillmarsh-K02", 2, 4}}, "Code 65"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    headless.SetFontFamilies(c.families);
    OpenOnPhonetic();
    const p::AccessibleNode tree = TreeOf(ChooserForm());
    EXPECT_EQ(tree.name, "Character chooser");
    const p::AccessibleNode* table = Find(tree, R::kTable, "Keyboard Layout For Quillmarsh-K02");
    ASSERT_NE(table, nullptr);
    EXPECT_NE(Find(*table, R::kCell, c.want), nullptr);
    EXPECT_NE(Find(*table, R::kCell, "Code 32"), nullptr);
  }
}

TEST_F(EditorReaderTest, AChoosersDefaultActionAssignsAsAClickDoes) {
  OpenOnPhonetic();
  // The key is chosen through its own default action: its centre lies
  // under the key list's scroll bar, the action clicks where it shows.
  const p::AccessibleNode keys = TreeOf(KeyListForm());
  const p::AccessibleNode* key = Find(keys, R::kCell, "Key b");
  ASSERT_NE(key, nullptr);
  EXPECT_TRUE(WindowOf(KeyListForm()).DoAccessibleDefaultAction(key->id));
  const p::AccessibleNode tree = TreeOf(ChooserForm());
  const p::AccessibleNode* cell = Find(tree, R::kCell, "Code 66 B");
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(WindowOf(ChooserForm()).DoAccessibleDefaultAction(cell->id));
  EXPECT_EQ(Editor().Entry(1, 'b'), 66);
  EXPECT_TRUE(Editor().IsChanged);
  EXPECT_EQ(ValueOf(TreeOf(KeyListForm()), R::kCell, "Key b"), "Code 66 B");
  EXPECT_EQ(ValueOf(TreeOf(TopBar()), R::kStaticText, "Character"), "Code 66 B");
}

TEST_F(EditorReaderTest, TheBottomBarsNameFieldAndActions) {
  OpenOnPhonetic();
  const p::AccessibleNode tree = TreeOf(BottomBar());
  EXPECT_EQ(ValueOf(tree, R::kStaticText, "Layout name"), "Phonetic");
  EXPECT_NE(Find(tree, R::kPushButton, "Layout list"), nullptr);
  const std::string save = ButtonText(BottomBar(), kButtonSave);
  const p::AccessibleNode* button = Find(tree, R::kPushButton, save);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->defaultAction, "Press");
  // No element without a name.
  for (const p::AccessibleNode& child : tree.children) EXPECT_FALSE(child.name.empty());
}

TEST_F(EditorReaderTest, TheFontListAndItsSearchBox) {
  headless.SetFontFamilies({{"Arial", 0, 4}, {"Quillmarsh-K02", 0, 4}, {"Tahoma", 0, 4}});
  OpenOnPhonetic();
  ClickControl(TopBar(), "Label1", kFontFieldIndex);
  ASSERT_TRUE(Editor().PickListOpen);
  const p::AccessibleNode tree = TreeOf(*MenuForm(Editor().PickList()));
  EXPECT_EQ(tree.name, "Font list");
  const p::AccessibleNode* list = Find(tree, R::kList, "Select Font");
  ASSERT_NE(list, nullptr);
  std::vector<std::string> names;
  for (const p::AccessibleNode& item : list->children) {
    EXPECT_EQ(item.role, R::kListItem);
    names.push_back(item.name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Arial", "Quillmarsh-K02", "Tahoma"}));
  const p::AccessibleNode* current = Find(*list, R::kListItem, "Quillmarsh-K02");
  ASSERT_NE(current, nullptr);
  EXPECT_TRUE(current->Has(p::kStateSelected));
  auto& search = static_cast<menu::ToolkitMenuForm*>(Editor().PickList().SearchForm())->Template();
  const p::AccessibleNode box = TreeOf(search);
  EXPECT_EQ(box.name, "Search");
  EXPECT_EQ(ValueOf(box, R::kEditableText, "Search"), "Quillmarsh-K02");
}

}  // namespace
}  // namespace kestrova::editor::testing

namespace kestrova::editor::testing {
namespace {

TEST_F(EditorReaderTest, TheLayoutListReadsOneItemPerLayoutValuedByItsFont) {
  StoreLayouts({kPhonetic, {"Alpha", "Arial", {}}});
  StoreDefaultName("Phonetic");
  OpenEditor();
  ClickControl(BottomBar(), "Label1", kNameFieldIndex);
  ASSERT_TRUE(Editor().PickListOpen);
  const p::AccessibleNode tree = TreeOf(*MenuForm(Editor().PickList()));
  EXPECT_EQ(tree.name, "Layout list");
  const p::AccessibleNode* list = nullptr;
  for (const p::AccessibleNode& child : tree.children) {
    if (child.role == R::kList) list = &child;
  }
  ASSERT_NE(list, nullptr);
  struct Row {
    std::string name;
    std::string value;
    bool selected;
    bool operator==(const Row&) const = default;
  };
  std::vector<Row> rows;
  for (const p::AccessibleNode& item : list->children) {
    EXPECT_EQ(item.role, R::kListItem);
    rows.push_back({item.name, item.value, item.Has(p::kStateSelected)});
  }
  // Ordered by name; the list opens on its first row, as the engine says.
  EXPECT_EQ(Editor().PickList().GetMenuLastCi(), 0);
  EXPECT_EQ(rows, (std::vector<Row>{{"Alpha", "Arial", true}, {"Phonetic", "Quillmarsh-K02", false}}));
}

}  // namespace
}  // namespace kestrova::editor::testing

namespace kestrova::editor::testing {
namespace {

// Typing into the font list's search box: the box's value, the highlighted
// font and what the list's window tells a reader, key by key.
TEST_F(EditorReaderTest, TypingInTheSearchBoxMovesTheSelectionAndTellsTheReader) {
  headless.SetFontFamilies({{"Arial", 0, 4}, {"Quillmarsh-K02", 0, 4}, {"Tahoma", 0, 4}, {"Times", 0, 4}});
  OpenOnPhonetic();
  ClickControl(TopBar(), "Label1", kFontFieldIndex);
  ASSERT_TRUE(Editor().PickListOpen);
  TForm& listForm = *MenuForm(Editor().PickList());
  TForm& searchForm = static_cast<menu::ToolkitMenuForm*>(Editor().PickList().SearchForm())->Template();
  auto idOf = [&](const std::string& font) {
    const p::AccessibleNode tree = TreeOf(listForm);
    const p::AccessibleNode* item = Find(tree, R::kListItem, font);
    return item ? item->id : -1;
  };
  auto selected = [&] {
    const p::AccessibleNode tree = TreeOf(listForm);
    const p::AccessibleNode* list = Find(tree, R::kList, "Select Font");
    std::string out;
    for (const p::AccessibleNode& item : list ? list->children : std::vector<p::AccessibleNode>{}) {
      if (item.Has(p::kStateSelected)) out += item.name;
    }
    return out;
  };
  Idle();
  (void)WindowOf(listForm).TakeAccessibleEvents();
  (void)WindowOf(searchForm).TakeAccessibleEvents();
  struct Step {
    const char* label;
    std::string typed;
    std::string box;
    std::string highlighted;
  } steps[] = {
      {"a letter replaces the font the box opened with", "T", "T", "Tahoma"},
      {"the next letter narrows to Times", "i", "Ti", "Times"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.label);
    WindowOf(searchForm).InjectText(step.typed);
    Idle();
    EXPECT_EQ(ValueOf(TreeOf(searchForm), R::kEditableText, "Search"), step.box);
    EXPECT_EQ(selected(), step.highlighted);
    const int id = idOf(step.highlighted);
    EXPECT_EQ(WindowOf(listForm).TakeAccessibleEvents(),
              (std::vector<Recorded>{{p::AccessibleEvent::kSelection, id}, {p::AccessibleEvent::kFocus, id}}));
    const auto boxEvents = WindowOf(searchForm).TakeAccessibleEvents();
    const int field = searchForm.AccessibleIdOf(searchForm.Text1, 1);
    EXPECT_NE(std::find(boxEvents.begin(), boxEvents.end(), Recorded{p::AccessibleEvent::kValueChange, field}),
              boxEvents.end());
  }
}

}  // namespace
}  // namespace kestrova::editor::testing

namespace kestrova::editor::testing {
namespace {

// The names of the elements of `tree` that are selected, joined by "|".
std::string SelectedNames(const p::AccessibleNode& tree) {
  std::string out = tree.Has(p::kStateSelected) ? tree.name : "";
  for (const p::AccessibleNode& child : tree.children) {
    const std::string inner = SelectedNames(child);
    if (!inner.empty()) out += (out.empty() ? "" : "|") + inner;
  }
  return out;
}

std::string FocusedName(const p::AccessibleNode& tree) {
  const p::AccessibleNode* node = p::FocusedAccessibleNode(tree);
  return node != nullptr ? node->name : "<none>";
}

// The key list's selected cell is the key an assignment goes to (the one the
// key preview shows); the highlight has the focus. They part when the editor
// opens on the space key (never a selected key) and when a switch to or from
// Shift Keys restarts the highlight.
TEST_F(EditorReaderTest, TheSelectedCellIsTheKeyAnAssignmentGoesTo) {
  OpenOnPhonetic();
  struct Step {
    const char* label;
    std::function<void()> act;
    std::string focused;
    std::string selected;
    std::string preview;
  } steps[] = {
      {"as opened: the highlight on the space key, no key selected", [] {}, "Key Space", "", ""},
      {"a key clicked", [&] { ClickKey('a'); }, "Key a", "Key a", "a"},
      {"Shift Keys: the list restarts; the selected a is not in it", [&] { ClickTop(kFirstKeyTypeButton + 1); },
       "Key Space", "", "a"},
      {"Normal Keys again: a stays selected, the highlight on the space key",
       [&] { ClickTop(kFirstKeyTypeButton); }, "Key Space", "Key a", "a"},
  };
  for (Step& step : steps) {
    SCOPED_TRACE(step.label);
    step.act();
    const p::AccessibleNode keys = TreeOf(KeyListForm());
    EXPECT_EQ(FocusedName(keys), step.focused);
    EXPECT_EQ(SelectedNames(keys), step.selected);
    EXPECT_EQ(ValueOf(TreeOf(TopBar()), R::kStaticText, "Key"), step.preview);
  }
  // What the reader was told is what a click in the chooser does.
  ClickCharacter(66);
  EXPECT_EQ(Editor().Entry(1, 'a'), 66);
  EXPECT_EQ(ValueOf(TreeOf(KeyListForm()), R::kCell, "Key a"), "Code 66 B");
}

// The keyboard coming into a window (Tab from the key list to the chooser:
// the system tells the window it has the focus) announces the window's
// focused element again, after the system's own focus event for the window,
// so a reader follows Tab without walking the windows itself.
TEST_F(EditorReaderTest, TheKeyboardComingIntoTheChooserAnnouncesItsHighlightedCell) {
  OpenOnPhonetic();
  Idle();
  HeadlessWindow& chooser = WindowOf(ChooserForm());
  (void)chooser.TakeAccessibleEvents();
  chooser.InjectActivate();
  Idle();
  const p::AccessibleNode tree = TreeOf(ChooserForm());
  const p::AccessibleNode* cell = p::FocusedAccessibleNode(tree);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->name, "Code 32");
  EXPECT_EQ(chooser.TakeAccessibleEvents(), (std::vector<Recorded>{{p::AccessibleEvent::kFocus, cell->id}}));
  // Nothing new without it.
  Idle();
  EXPECT_TRUE(chooser.TakeAccessibleEvents().empty());
}

// A layout whose font is not installed: the font list stands on the row where
// the search for its name stopped, which has the focus (Enter would pick it)
// but is not the layout's font, so no row is selected until the user moves.
TEST_F(EditorReaderTest, AFontNotInstalledLeavesNoFontRowSelectedUntilTheUserMoves) {
  headless.SetFontFamilies({{"Arial", 0, 4}, {"Tahoma", 0, 4}});
  OpenOnPhonetic();
  ClickControl(TopBar(), "Label1", kFontFieldIndex);
  ASSERT_TRUE(Editor().PickListOpen);
  TForm& listForm = *MenuForm(Editor().PickList());
  TForm& searchForm = static_cast<menu::ToolkitMenuForm*>(Editor().PickList().SearchForm())->Template();
  auto idOf = [&](const std::string& font) {
    const p::AccessibleNode tree = TreeOf(listForm);
    const p::AccessibleNode* item = Find(tree, R::kListItem, font);
    return item ? item->id : -1;
  };
  Idle();
  p::AccessibleNode tree = TreeOf(listForm);
  EXPECT_EQ(FocusedName(tree), "Arial");
  EXPECT_EQ(SelectedNames(tree), "");
  EXPECT_EQ(WindowOf(listForm).TakeAccessibleEvents(),
            (std::vector<Recorded>{{p::AccessibleEvent::kFocus, idOf("Arial")}}));
  WindowOf(searchForm).InjectKey(p::kVkDown);
  Idle();
  tree = TreeOf(listForm);
  EXPECT_EQ(FocusedName(tree), "Tahoma");
  EXPECT_EQ(SelectedNames(tree), "Tahoma");
  EXPECT_EQ(WindowOf(listForm).TakeAccessibleEvents(),
            (std::vector<Recorded>{{p::AccessibleEvent::kSelection, idOf("Tahoma")},
                                   {p::AccessibleEvent::kFocus, idOf("Tahoma")}}));
  // Back up: the row is now the user's choice, selected like any other.
  WindowOf(searchForm).InjectKey(p::kVkUp);
  Idle();
  EXPECT_EQ(SelectedNames(TreeOf(listForm)), "Arial");
}

}  // namespace
}  // namespace kestrova::editor::testing
