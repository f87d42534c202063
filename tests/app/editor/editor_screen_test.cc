// Opening the editor, the key list and key types, assigning keys with the
// previews, looking a character up, and the bars' conditions.
#include <cmath>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "tests/app/editor/editor_fixture.h"

namespace kestrova::editor::testing {
namespace {

const StoredLayout kPhonetic{"Phonetic",
                             "Quillmarsh-K02",
                             {{1, 'k', 170}, {2, 'K', 171}, {1, 'a', 200}, {6, 'a', 201}},
                             'M'};

TEST_F(EditorTest, OpensOnTheDefaultLayoutOrANewOne) {
  struct Case {
    const char* label;
    std::vector<StoredLayout> stored;
    std::string defaultName;
    std::string banner;
    Color bannerColor;
    std::string name;
    std::string font;
  } cases[] = {
      {"no stored layouts", {}, "Symbol Demo", "New Keyboard Layout Creation", kWhite, "",
       kStartingFont},
      {"the default names no record", {kPhonetic}, "Gone", "New Keyboard Layout Creation", kWhite, "",
       kStartingFont},
      {"no default", {kPhonetic}, "", "New Keyboard Layout Creation", kWhite, "", kStartingFont},
      {"the default is stored", {kPhonetic}, "Phonetic", "Keyboard Layout Alteration(Phonetic)",
       kYellow, "Phonetic", "Quillmarsh-K02"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    StoreLayouts(c.stored);
    StoreDefaultName(c.defaultName);
    OpenEditor();
    LayoutEditor& e = Editor();
    EXPECT_EQ(LabelText(TopBar(), kBannerIndex), c.banner);
    EXPECT_EQ(TopBar().Label1.Get(kBannerIndex)->foreColor, c.bannerColor);
    EXPECT_EQ(LabelText(BottomBar(), kNameFieldIndex), c.name);
    EXPECT_EQ(LabelText(TopBar(), kFontFieldIndex), c.font);
    EXPECT_EQ(e.IsNewLayout, c.name.empty());
    // The chooser shows the loaded layout's font: its title and every cell.
    EXPECT_EQ(MenuTitle(e.Chooser()), "Keyboard Layout For " + c.font);
    EXPECT_EQ(CellFonts(e.Chooser()), std::vector<std::string>{c.font});
    EXPECT_EQ(e.ShownKeyType, 1);
    EXPECT_FALSE(e.IsChanged);
    if (c.name.empty()) {
      EXPECT_EQ(e.keyTables, store::KeyTables{});
    } else {
      EXPECT_EQ(e.Entry(1, 'k'), 170);
      EXPECT_EQ(e.Entry(6, 'a'), 201);
      EXPECT_EQ(e.LinkKeyCode, 'M');
    }
  }
}

TEST_F(EditorTest, TheChooserAndKeyListShowTheirCells) {
  OpenEditor();
  const auto& chooser = Editor().Chooser().Definition();
  ASSERT_EQ(chooser.cells.size(), 21u + 1);
  // Row-major: cell n of the 224 is field n % 21, record n / 21.
  EXPECT_EQ(chooser.cells[0][0], " ");
  EXPECT_EQ(chooser.cells[1][0], "!");
  EXPECT_EQ(chooser.cells[0][1], std::string(1, static_cast<char>(32 + 21)));
  EXPECT_EQ(chooser.cells[13][10], std::string(1, static_cast<char>(255)));
  EXPECT_EQ(MenuTitle(Editor().Chooser()), "Keyboard Layout For Quillmarsh-K01");
  const auto& keys = Editor().KeyList().Definition();
  EXPECT_EQ(keys.cells[0][0], " ");
  EXPECT_EQ(keys.cells[1][0], "'");
  EXPECT_EQ(keys.cells[3][11], "z");
  EXPECT_EQ(MenuTitle(Editor().KeyList()), "Normal Keys");
}

TEST_F(EditorTest, AssigningAKeyShowsItInThePreviews) {
  OpenEditor();
  ClickKey('a');
  EXPECT_EQ(ButtonText(TopBar(), kKeyPreviewIndex), "a");
  ClickCharacter(200);
  LayoutEditor& e = Editor();
  EXPECT_EQ(e.Entry(1, 'a'), 200);
  EXPECT_TRUE(e.IsChanged);
  EXPECT_EQ(ButtonText(TopBar(), kKeyPreviewIndex), "a");
  EXPECT_EQ(ButtonText(TopBar(), kCharPreviewIndex), std::string(1, static_cast<char>(200)));
  // A second character replaces the first.
  ClickCharacter(201);
  EXPECT_EQ(e.Entry(1, 'a'), 201);
}

TEST_F(EditorTest, NothingIsAssignedToTheSpaceKeyOrFromTheSpaceCell) {
  OpenEditor();
  ClickKey('a');
  ClickCharacter(' ');
  EXPECT_EQ(Editor().Entry(1, 'a'), 0);
  EXPECT_FALSE(Editor().IsChanged);
  ClickKey(' ');
  ClickCharacter(200);
  EXPECT_EQ(Editor().Entry(1, ' '), 0);
  EXPECT_FALSE(Editor().IsChanged);
}

TEST_F(EditorTest, TheLinkPreviewShowsTheNormalAndTheLinkCharacter) {
  OpenEditor();
  ClickTop(kFirstKeyTypeButton + 5);  // Link Keys
  ASSERT_EQ(Editor().ShownKeyType, 6);
  ClickKey('c');
  ASSERT_EQ(SelectedKey(Editor()), "c");
  ClickCharacter(210);
  EXPECT_EQ(Editor().Entry(6, 'c'), 210);
  EXPECT_EQ(ButtonText(TopBar(), kCharPreviewIndex), " ") << "no Normal character for c";
  ClickTop(kFirstKeyTypeButton);  // Normal Keys
  ClickCharacter(180);
  ClickTop(kFirstKeyTypeButton + 5);
  const std::string expected = std::string(1, static_cast<char>(180)) + " " +
                               std::string(1, static_cast<char>(210));
  EXPECT_EQ(ButtonText(TopBar(), kCharPreviewIndex), expected);
}

TEST_F(EditorTest, KeyTypeSwitchingKeepsTheSelectedKey) {
  OpenEditor();
  ClickKey('a');
  const long elementsBefore = ControlArray::CreatedSoFar();
  struct Step {
    int keyType;
    std::string title;
    std::string firstCells;
  } steps[] = {
      {3, "With Ctrl Key", " ',"},  {4, "With Alt Key", " ',"},
      {2, "With Shift Key", " !\""}, {5, "With F2 Key", " ',"},
      {6, "With Link Key", " ',"},  {1, "Normal Keys", " ',"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.title);
    ClickTop(static_cast<std::int16_t>(s.keyType + 5));
    EXPECT_EQ(Editor().ShownKeyType, s.keyType);
    const auto& def = Editor().KeyList().Definition();
    EXPECT_EQ(MenuTitle(Editor().KeyList()), s.title);
    EXPECT_EQ(def.cells[0][0] + def.cells[1][0] + def.cells[2][0], s.firstCells);
    EXPECT_EQ(SelectedKey(Editor()), "a");
    EXPECT_EQ(ButtonText(TopBar(), kKeyPreviewIndex), "a");
    EXPECT_EQ(TopBar().ButTextLabel1.Get(static_cast<std::int16_t>(s.keyType + 5))->foreColor, kWhite);
  }
  EXPECT_EQ(ControlArray::CreatedSoFar(), elementsBefore) << "a switch reuses the key list's controls";
}

// The key list keeps its selected key across a switch of key type; a key the
// shown key type does not hold ("a" among the Shift keys, "A" among the
// others) takes no character: it could never be stored. A key both types
// hold still takes it.
TEST_F(EditorTest, AKeyTheShownKeyTypeDoesNotHoldIsNeverAssigned) {
  struct Case {
    const char* label;
    int selectIn;  // the key type the key is selected in
    char key;
    int assignIn;  // the key type shown when the character is clicked
    bool assigned;
  } cases[] = {
      {"a, then Shift Keys", 1, 'a', 2, false},
      {"A, then Normal Keys", 2, 'A', 1, false},
      {"!, then Link Keys", 2, '!', 6, false},
      {"; then Shift Keys", 5, ';', 2, false},
      {"a, then Ctrl Keys", 1, 'a', 3, true},
      {"[ then F2 Keys", 6, '[', 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    OpenEditor();
    ClickTop(static_cast<std::int16_t>(c.selectIn + 5));
    ClickKey(c.key);
    ClickTop(static_cast<std::int16_t>(c.assignIn + 5));
    ASSERT_EQ(SelectedKey(Editor()), std::string(1, c.key));
    const std::string charShown = ButtonText(TopBar(), kCharPreviewIndex);
    ClickCharacter(200);
    LayoutEditor& e = Editor();
    EXPECT_EQ(e.IsChanged, c.assigned);
    EXPECT_EQ(e.Entry(c.assignIn, c.key), c.assigned ? 200 : 0);
    EXPECT_EQ(ButtonText(TopBar(), kKeyPreviewIndex), std::string(1, c.key));
    EXPECT_EQ(ButtonText(TopBar(), kCharPreviewIndex),
              c.assigned ? std::string(1, static_cast<char>(200)) : charShown);
    // What the editor holds is what a save stores: nothing is confirmed and lost.
    const store::KeyTables stored = store::ToKeyTables(store::FromKeyTables(e.keyTables));
    EXPECT_EQ(stored[c.assignIn - 1][static_cast<unsigned char>(c.key)], e.Entry(c.assignIn, c.key));
  }
}

TEST_F(EditorTest, RightClickFindsTheFirstKeyGivingTheCharacter) {
  StoreDefaultName("Phonetic");
  StoreLayouts({{"Phonetic", "Quillmarsh-K02", {{2, 'K', 171}, {3, 'b', 171}, {1, 'k', 170}}, 0}});
  OpenEditor();
  ClickTop(kFirstKeyTypeButton + 3);  // Alt: the search still starts at Normal
  struct Case {
    std::uint8_t code;
    std::string key;
    int keyType;
  } cases[] = {{171, "K", 2}, {170, "k", 1}};
  for (const Case& c : cases) {
    ClickCharacter(c.code, platform::kButtonRight);
    EXPECT_EQ(ButtonText(TopBar(), kKeyPreviewIndex), c.key);
    EXPECT_EQ(Editor().ShownKeyType, c.keyType);
  }
  // A character no key gives changes nothing.
  ClickCharacter(99, platform::kButtonRight);
  EXPECT_EQ(Editor().ShownKeyType, 1);
  EXPECT_EQ(ButtonText(TopBar(), kKeyPreviewIndex), "k");
  EXPECT_FALSE(Editor().IsChanged);
}

TEST_F(EditorTest, ABlankLinkFieldLoadsWithEveryLinkKeyUnassigned) {
  StoredLayout layout = kPhonetic;
  layout.values1 = "";
  StoreLayouts({layout});
  StoreDefaultName("Phonetic");
  OpenEditor();
  EXPECT_EQ(Editor().Entry(1, 'a'), 200);
  for (int code = 32; code < 127; ++code) EXPECT_EQ(Editor().Entry(6, code), 0);
}

TEST_F(EditorTest, OpeningTheOpenEditorKeepsItsWork) {
  OpenEditor();
  ClickKey('a');
  ClickCharacter(200);
  Shell().screens.openLayoutEditor();
  EXPECT_EQ(Editor().Entry(1, 'a'), 200);
  EXPECT_TRUE(Editor().IsChanged);
}

// "View" shows the stored layout being edited: a rename the save refused
// leaves the name field on the refused answer, not on another layout.
TEST_F(EditorTest, ViewShowsTheStoredLayoutBeingEdited) {
  StoreLayouts({{"Alpha", "Arial", {{1, 'k', 170}}}, {"Beta", "Tahoma", {{2, 'K', 171}}}});
  StoreDefaultName("Beta");
  OpenEditor();
  ClickTop(kFirstKeyTypeButton + 1);  // Shift Keys
  ClickKey('K');
  ClickCharacter(172);
  Reply({Yes(), Type("alpha"), Enter(), Enter()});
  ClickBottom(kButtonSave);
  ASSERT_EQ(boxes.size(), 4u) << "save question, name, link key, refusal";
  EXPECT_EQ(boxes[3].substr(0, 21), "Duplicate Layout Name");
  ASSERT_EQ(LabelText(TopBar(), kBannerIndex), "Keyboard Layout Alteration(Beta)");
  ClickBottom(kButtonView);
  viewer::KBViewForm* view = program->Viewer().Viewer();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->IsLoaded());
  const Control* title = view->Label3.Get(1);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->caption.substr(0, title->caption.find(',')), "Layout Name : Beta");
  EXPECT_NE(title->caption.find("KeyType : Shift"), std::string::npos) << title->caption;
}

// Every left click on a bar, the key list or the chooser first closes an
// open pick list; a right click and a pointer passing over leave it open.
TEST_F(EditorTest, ALeftClickElsewhereClosesThePickList) {
  enum Where { kKey, kCharacter, kKeyTypeButton, kBanner, kHint, kCharacterRight, kOverBottomBar };
  struct Case {
    const char* label;
    Where where;
    bool closes;
  } cases[] = {
      {"a key", kKey, true},
      {"a character", kCharacter, true},
      {"a key-type button", kKeyTypeButton, true},
      {"the banner", kBanner, true},
      {"the bottom bar's hint", kHint, true},
      {"a right click on a character", kCharacterRight, false},
      {"the pointer over the bottom bar", kOverBottomBar, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    headless.SetFontFamilies({{"Arial", 0, 4}, {"Tahoma", 0, 4}});
    OpenEditor();
    ClickControl(TopBar(), "Label1", kFontFieldIndex);
    ASSERT_TRUE(Editor().PickListOpen);
    switch (c.where) {
      case kKey: ClickKey('a'); break;
      case kCharacter: ClickCharacter(200); break;
      case kKeyTypeButton: ClickTop(kFirstKeyTypeButton + 2); break;
      case kBanner: ClickControl(TopBar(), "Label1", kBannerIndex); break;
      case kHint: ClickControl(BottomBar(), "Label1", 3); break;
      case kCharacterRight: ClickCharacter(200, platform::kButtonRight); break;
      case kOverBottomBar: static_cast<HeadlessWindow*>(BottomBar().Window())->InjectMouseMove(5, 5); break;
    }
    EXPECT_EQ(Editor().PickListOpen, !c.closes);
    EXPECT_EQ(Editor().PickList().MenuIsLoadedYN != 0, !c.closes);
  }
}

// The key list takes the arrows, Home, End and the page keys, the chooser
// those and Enter and the space bar (editor_accessible_test.cc walks them);
// every other key pressed over them selects, assigns and switches nothing.
TEST_F(EditorTest, OtherKeysDoNothingInTheKeyListAndTheChooser) {
  OpenEditor();
  ClickKey('a');
  const std::string keyShown = ButtonText(TopBar(), kKeyPreviewIndex);
  const std::string charShown = ButtonText(TopBar(), kCharPreviewIndex);
  const std::string chosen = ChosenCharacter(Editor());
  struct Ignored {
    menu::MenuClass* list;
    std::vector<int> keys;
  } lists[] = {
      {&Editor().KeyList(), {platform::kVkReturn, platform::kVkSpace, platform::kVkEscape}},
      {&Editor().Chooser(), {platform::kVkEscape}},
  };
  for (const Ignored& ignored : lists) {
    TForm* form = MenuForm(*ignored.list);
    ASSERT_NE(form, nullptr);
    auto* window = static_cast<HeadlessWindow*>(form->Window());
    for (int key : ignored.keys) window->InjectKey(key);
    window->InjectKey(platform::kVkDown, platform::kCtrlMask);
    window->InjectText("b!");
  }
  LayoutEditor& e = Editor();
  EXPECT_TRUE(e.isOpen);
  EXPECT_EQ(SelectedKey(e), "a");
  EXPECT_EQ(ChosenCharacter(e), chosen);
  EXPECT_EQ(ButtonText(TopBar(), kKeyPreviewIndex), keyShown);
  EXPECT_EQ(ButtonText(TopBar(), kCharPreviewIndex), charShown);
  EXPECT_EQ(e.ShownKeyType, 1);
  EXPECT_FALSE(e.IsChanged);
  EXPECT_EQ(e.keyTables, store::KeyTables{});
  EXPECT_TRUE(boxes.empty());
}

// The chooser's vertical grid lines run between the cells of every row:
// no cell is painted over them.
TEST_F(EditorTest, TheChoosersVerticalLinesShowBetweenTheCells) {
  OpenEditor();
  TForm* form = MenuForm(Editor().Chooser());
  ASSERT_NE(form, nullptr);
  platform::RecordingCanvas canvas;
  form->PaintTo(canvas);
  using platform::DrawCall;
  // A fill of a cell's background (the counters above and below the rows,
  // made later, lie over the lines on purpose).
  auto IsCell = [form](const platform::PixelRect& r) {
    for (std::int16_t i : form->Label1.Indices()) {
      const Control* c = form->Label1.Get(i);
      if (c != nullptr && c->visible && std::lround(c->left) == r.left && std::lround(c->top) == r.top &&
          std::lround(c->width) == r.width && std::lround(c->height) == r.height) {
        return true;
      }
    }
    return false;
  };
  int vertical = 0;
  for (std::size_t i = 0; i < canvas.calls.size(); ++i) {
    const DrawCall& line = canvas.calls[i];
    // Lines keep x1, y1 in left/top and x2, y2 in width/height.
    // The grid's lines are in the chooser's border colour.
    if (line.kind != DrawCall::Kind::kLine || line.rect.left != line.rect.width || line.color != kDarkBlue) {
      continue;
    }
    ++vertical;
    const int x = line.rect.left;
    for (std::size_t j = i + 1; j < canvas.calls.size(); ++j) {
      const DrawCall& fill = canvas.calls[j];
      if (fill.kind != DrawCall::Kind::kFill || !IsCell(fill.rect)) continue;
      const bool acrossX = fill.rect.left <= x && x < fill.rect.left + fill.rect.width;
      const bool acrossY = fill.rect.top < line.rect.height && line.rect.top < fill.rect.top + fill.rect.height;
      EXPECT_FALSE(acrossX && acrossY) << "a fill at " << fill.rect.left << "," << fill.rect.top
                                       << " covers the line at x " << x;
    }
  }
  EXPECT_EQ(vertical, 20) << "one line between each two of the 21 columns";
}

TEST_F(EditorTest, NewDeleteAndSetDefaultDoNothingOnANewLayout) {
  OpenEditor();
  for (std::int16_t index : {kButtonNew, kButtonDelete, kButtonSetDefault, kButtonSave}) {
    ClickBottom(index);
  }
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(Editor().isOpen);
}

TEST_F(EditorTest, ExitClosesTheEditorWithoutUnsavedWork) {
  OpenEditor();
  ClickBottom(kButtonExit);
  EXPECT_FALSE(Editor().isOpen);
  EXPECT_FALSE(Editor().topBar);
  EXPECT_EQ(Editor().KeyList().MenuIsLoadedYN, 0);
  // And it opens again afresh.
  Shell().screens.openLayoutEditor();
  EXPECT_TRUE(Editor().isOpen);
}

}  // namespace
}  // namespace kestrova::editor::testing
