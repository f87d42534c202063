// Opening the editor, the key list and key types, assigning keys with the
// previews, looking a character up, and the bars' conditions.
#include <string>
#include <vector>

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
