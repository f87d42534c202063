// Keys, incremental search and word completion.
#include <gmock/gmock.h>

#include "menu_test_support.h"

namespace kestrova::menu::testing {
namespace {

// Each row starts with seven spaces and marks one letter with '&'. The picked prompt loses the
// leading spaces but keeps the '&'.
const std::vector<std::string> kMainRows = {"       &Keyboard Layout", "       Keyboard &Viewer", "       &Help",
                                            "       &About",           "       &Load",            "       &UnLoad"};

class MenuMainKeysTest : public MenuFixture {
 protected:
  void SetUp() override {
    Define(1, 6, 300, kMainRows);
    MenuOptions options;
    options.height = 305;
    options.mnemonic = 1;
    options.titleBar = 1;
    options.iconType = "ICON";
    Show(menu, options);
  }
};

// From record 3, a key matching a marked letter in either case moves the prompt to that row, and
// the host is asked for one Enter. 'U' reaches "&UnLoad" because only the marked letter counts,
// and "&Load" marks L. An unmatched key leaves record 3 and sends nothing.
TEST_F(MenuMainKeysTest, AMnemonicLetterMovesThePromptAndSendsEnter) {
  struct Case {
    const char* label;
    char key;
    long record;
    int enters;
  } cases[] = {
      {"K picks the first row", 'K', 0, 1},
      {"lower-case h picks Help", 'h', 2, 1},
      {"U picks UnLoad, not Load", 'U', 5, 1},
      {"Z matches nothing", 'Z', 3, 0},
  };
  for (const auto& c : cases) {
    menu.MoveMenuToRec(3);
    host.entersSent = 0;
    Key(c.key);
    EXPECT_EQ(menu.GetMenuLastCi(), c.record) << c.label;
    EXPECT_EQ(host.entersSent, c.enters) << c.label;
  }
}

// Key(13) stands for the Enter the host would deliver. It records the trimmed prompt and key 13,
// and the menu stays loaded.
TEST_F(MenuMainKeysTest, TheEnterThatArrivesSelectsTheRowTrimmed) {
  Key('A');
  Key(13);
  EXPECT_EQ(menu.MenuLastPrompt, "&About");
  EXPECT_EQ(menu.MenuLastKey, 13);
  EXPECT_EQ(menu.MenuIsLoadedYN, 1);
}

// From record 2, Ctrl+Enter (shift 2) records key 15 with the prompt. Escape records 27 with no
// prompt. Both unload, zeroing MenuIsLoadedYN and resetting moFrm. Shift+Enter records nothing and
// keeps the menu. The record stays 2 in every case.
TEST_F(MenuMainKeysTest, CtrlEnterSelectsAndUnloadsEscapeOnlyUnloads) {
  struct Case {
    const char* label;
    int shift;
    int key;
    int lastKey;
    const char* prompt;
  } cases[] = {
      {"Ctrl+Enter", 2, 13, 15, "&Help"},
      {"Escape", 0, 27, 27, ""},
      {"Shift+Enter does nothing", 1, 13, 0, ""},
  };
  for (const auto& c : cases) {
    // SetUp is rerun because the case before may have unloaded the menu. The last key and prompt
    // are cleared so a value from before cannot pass.
    SetUp();
    menu.MenuLastKey = 0;
    menu.MenuLastPrompt.clear();
    menu.MoveMenuToRec(2);
    Key(c.key, c.shift);
    EXPECT_EQ(menu.MenuLastKey, c.lastKey) << c.label;
    EXPECT_EQ(menu.MenuLastPrompt, c.prompt) << c.label;
    EXPECT_EQ(menu.GetMenuLastCi(), 2) << c.label;
    bool unloaded = c.lastKey != 0;
    EXPECT_EQ(menu.MenuIsLoadedYN, unloaded ? 0 : 1) << c.label;
    EXPECT_EQ(menu.moFrm == nullptr, unloaded) << c.label;
  }
}

class MenuFontListTest : public MenuFixture {
 protected:
  const std::vector<std::string> fonts = {"Arial", "Courier New", "Tahoma", "Times", "Times New Roman", "Verdana"};
  void SetUp() override {
    Define(1, static_cast<long>(fonts.size()), 180, fonts);
    MenuOptions options;
    options.wantInput = 1;
    options.height = 381;
    options.titleBar = 1;
    options.defSearch = "Times New Roman";
    Show(menu, options);
  }
};

// defSearch fills the box and moves the prompt to record 4 without asking for Enter. With
// ReplaceOnType at 1, the first 'V' replaces the whole text, and the search then lands on
// "Verdana", record 5.
TEST_F(MenuFontListTest, OpensOnTheDefaultWithTheWholeTextReplacedByTyping) {
  EXPECT_EQ(menu.GetMenuLastCi(), 4);
  EXPECT_EQ(SearchText(), "Times New Roman");
  EXPECT_EQ(menu.ReplaceOnType(), 1);
  EXPECT_EQ(host.entersSent, 0) << "a default search never selects";
  Type('V');
  EXPECT_EQ(SearchText(), "V");
  EXPECT_EQ(menu.GetMenuLastCi(), 5);
}

// Letters stay as typed. "T" to "TIMES" keeps record 4, since the prompted row still matches. A
// space completes the word from the prompted row in that row's own case: "TIMES" becomes "Times ",
// then "Times N" becomes "Times New ".
TEST_F(MenuFontListTest, TypingCompletesWordsOnASpace) {
  struct Step {
    char key;
    const char* box;
    long record;
  } steps[] = {
      {'T', "T", 4}, {'I', "TI", 4}, {'M', "TIM", 4}, {'E', "TIME", 4}, {'S', "TIMES", 4},
      {' ', "Times ", 4}, {'N', "Times N", 4}, {' ', "Times New ", 4},
  };
  for (const auto& s : steps) {
    Type(s.key);
    EXPECT_EQ(SearchText(), s.box) << "after " << s.key;
    EXPECT_EQ(menu.GetMenuLastCi(), s.record) << "after " << s.key;
  }
}

// No row starts with "TIMQ", so the 'Q' is dropped. The box stays "TIM" and the prompt stays on
// record 4.
TEST_F(MenuFontListTest, ACharacterNoRowStartsWithIsRefused) {
  for (char c : std::string("TIM")) Type(c);
  Type('Q');
  EXPECT_EQ(SearchText(), "TIM");
  EXPECT_EQ(menu.GetMenuLastCi(), 4);
  EXPECT_EQ(host.entersSent, 0);
}

// After "TIM" on record 4, each navigation key empties the box first, so the search cannot pull
// the prompt back: Down gives 5, Up 3, Home 0, End 5. The change event on the now empty box
// changes nothing.
TEST_F(MenuFontListTest, NavigationKeysEmptyTheSearchBoxBeforeMoving) {
  struct Case {
    const char* label;
    int key;
    long record;
  } cases[] = {{"Down", 340, 5}, {"Up", 338, 3}, {"Home", 336, 0}, {"End", 335, 5}};
  for (const auto& c : cases) {
    menu.MoveMenuToRec(4);
    for (char ch : std::string("TIM")) Type(ch);
    ASSERT_EQ(SearchText(), "TIM") << c.label;
    Key(c.key);
    // Judged before the box's change event, which would empty it anyway.
    EXPECT_EQ(SearchText(), "") << c.label;
    EXPECT_EQ(menu.GetMenuLastCi(), c.record) << c.label;
    menu.GetMenu_KeyChange(0);
    EXPECT_EQ(SearchText(), "") << c.label;
  }
}

// 'C' moves to "Courier New", and Enter returns that full row text.
TEST_F(MenuFontListTest, EnterSelectsThePromptedFont) {
  Type('C');
  Key(13);
  EXPECT_EQ(menu.MenuLastPrompt, "Courier New");
  EXPECT_EQ(menu.MenuLastKey, 13);
}

// The same instance shown again with no rows (a font list when no font was
// found) after an earlier pick: Enter, Ctrl+Enter and a click pick nothing,
// and the earlier pick's text does not come back as a pick.
TEST_F(MenuFontListTest, AnEmptyListGivesNoPickAndNoStaleText) {
  struct Case {
    const char* label;
    std::uint8_t singleField;
    int key;
    int shift;
    int lastKey;
  } cases[] = {
      {"Enter", 0, 13, 0, 0},           {"Ctrl+Enter closes", 0, 13, 2, 27},
      {"click", 0, 0, 0, 0},            {"Enter, single-field", 1, 13, 0, 0},
      {"click, single-field", 1, 0, 0, 0},
  };
  // Each case first makes a real pick, then shows the same instance with zero records. Enter and a
  // click on cell 1 (key 0) leave key 0. Ctrl+Enter records 27, a close, not 15. In every case
  // MenuLastPrompt comes back empty. SetUp at the end restores the six fonts.
  for (const auto& c : cases) {
    Type('C');
    Key(13);
    ASSERT_EQ(menu.MenuLastPrompt, "Courier New") << c.label;
    ASSERT_EQ(menu.MenuLastKey, 13) << c.label;
    Define(1, 0, 180, {});
    MenuOptions options;
    options.wantInput = 1;
    options.height = 381;
    options.singleField = c.singleField;
    Show(menu, options);
    if (c.key == 0) {
      menu.GetMenuProc_Label1_MouseDown(1, 1, 0, 15 * 10, 15 * 10);
    } else {
      Key(c.key, c.shift);
    }
    EXPECT_EQ(menu.MenuLastKey, c.lastKey) << c.label;
    EXPECT_EQ(menu.MenuLastPrompt, "") << c.label;
    SetUp();
  }
}

// Four fields of three records from twelve names, in single-field mode with grid lines.
class MenuSingleFieldKeysTest : public MenuFixture {
 protected:
  void SetUp() override {
    Define(4, 3, 24, RowNames(12), 2);
    MenuOptions options;
    options.singleField = 1;
    options.wantInput = 1;
    options.verticalLines = 1;
    options.horizontalLines = 1;
    Show(menu, options);
  }
};

// Left at field 0 stays put, Right stops at field 3, and Left then gives 2. Only cell field+1 of
// the prompt row has the prompt back colour; the other cells keep the row back colour.
TEST_F(MenuSingleFieldKeysTest, LeftAndRightMoveThePromptCellAndStopAtTheEnds) {
  EXPECT_EQ(menu.SearchForm(), nullptr) << "single-field mode has no search box";
  struct Step {
    int key;
    int field;
  } steps[] = {{337, 0}, {339, 1}, {339, 2}, {339, 3}, {339, 3}, {337, 2}};
  for (const auto& s : steps) {
    Key(s.key);
    EXPECT_EQ(menu.CurFld(), s.field);
    // Cells up to the prompt cell are repainted; the prompt cell alone is lit.
    for (int cell = 1; cell <= 4; ++cell) {
      EXPECT_EQ(Back(cell), cell - 1 == s.field ? kPromptBack : kRowBack) << "cell " << cell;
    }
  }
}

// In single-field mode letters neither move the prompt nor ask for Enter.
TEST_F(MenuSingleFieldKeysTest, LettersDoNotSearch) {
  Key('R');
  Key('1');
  EXPECT_EQ(menu.GetMenuLastCi(), 0);
  EXPECT_EQ(host.entersSent, 0);
}

// Two Rights and a Down reach record 1, field 2, which is the cell named "R06" (1*4+2). Enter
// returns field 2 and that trimmed text.
TEST_F(MenuSingleFieldKeysTest, EnterReturnsTheCellTrimmedAndItsField) {
  Key(339);
  Key(339);
  Key(340);
  Key(13);
  EXPECT_EQ(menu.MenuLastFldNo, 2);
  EXPECT_EQ(menu.MenuLastPrompt, "R06");
}

// "POPU" over 100 records in name order.
class MenuPopuSearchTest : public MenuFixture {
 protected:
  std::unique_ptr<MemoryRecordset> recordset;
  void SetUp() override {
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < 100; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "NAME%03d", i);
      rows.push_back({name, "FONT " + std::to_string(i), i % 2 ? "-2.5" : "0"});
    }
    recordset = std::make_unique<MemoryRecordset>(std::vector<std::string>{"NAME", "FONTNAME", "SIZE"}, rows);
    menu.glMenuRecset = recordset.get();
    long records = 0;
    menu.SetMenuCommonData("POPU", 3, records, 0, kMenuFore, kMenuBack, kFldFore, kFldBack, kPromptFore,
                           kPromptBack, "ARIAL", 10, "ARIAL", 10, "", "1", 3);
    menu.SetMenuFldData(0, 120, "Keyboard Layout Name", 0, "STRING", "NAME", 0, 0, "ARIAL", 10, 0, 0, "");
    menu.SetMenuFldData(1, 120, "Font Name", 1, "STRING", "FONTNAME", 0, 0, "ARIAL", 10, 0, 0, "");
    menu.SetMenuFldData(2, 100, "Size", 0, "DOUBLE", "SIZE", 0, 0, "ARIAL", 10, 0, 0, "");
    MenuOptions options;
    options.width = 400;
    options.height = 311;
    options.wantInput = 1;
    options.returnField = "NAME";
    Show(menu, options);
  }
};

// Padding follows the alignment: " NAME001" is padded in front and "FONT 1 " behind. In a "POPU" a
// DOUBLE keeps its sign (" -2.50"). With n cells per row, the prompt row's field f is cell
// (row-1)*n+f+1.
TEST_F(MenuPopuSearchTest, CellsArePaddedByAlignmentAndDoublesKeepTheirSign) {
  menu.MoveMenuToRec(1);
  int n = menu.GetMenuTotHorFld();
  int row = menu.PromptRow();
  EXPECT_EQ(Caption("Label1", (row - 1) * n + 1), " NAME001");
  EXPECT_EQ(Caption("Label1", (row - 1) * n + 2), "FONT 1 ");
  EXPECT_EQ(Caption("Label1", (row - 1) * n + 3), " -2.50");
  EXPECT_EQ(Caption("Label1", 3), " ") << "record 0 holds 0, shown blank";
}

// "NAME050Z" sorts just after NAME050 and matches nothing. The reads go: record 0 (current), 50,
// then steps of 25, 12, 6, 3, 2. Halves round ties to even: 12.5 gives 12 and 1.5 gives 2. At most
// ten reads then check around that position. The prompt stays 0 and the recordset is put back on
// record 0.
TEST_F(MenuPopuSearchTest, NarrowingHalvesWithTiesToEvenThenChecksAroundThePosition) {
  recordset->logReads = true;
  recordset->reads.clear();
  EXPECT_FALSE(menu.SearchMenuRecset("NAME050Z", 0));
  const auto& reads = recordset->reads;
  ASSERT_GE(reads.size(), 7u);
  EXPECT_EQ(reads[0], 0) << "the current record is checked first";
  EXPECT_EQ(reads[1], 50);
  std::vector<long> steps;
  for (std::size_t i = 2; i <= 6; ++i) steps.push_back(std::labs(reads[i] - reads[i - 1]));
  EXPECT_THAT(steps, ::testing::ElementsAre(25, 12, 6, 3, 2));
  EXPECT_LE(reads.size() - 7, 10u) << "the linear check covers at most ten records";
  EXPECT_EQ(menu.GetMenuLastCi(), 0);
  EXPECT_EQ(recordset->AbsolutePosition(), 0) << "the recordset is back on the current record";
}

// With the second argument 1, case is ignored ("name073" finds 73). A prefix finds its first
// match, so "NAME00" and "N" give 0. "NAME1" matches nothing, so the call returns false and the
// prompt stays on 40. Enter returns the NAME field of the prompted record.
TEST_F(MenuPopuSearchTest, AFoundNameMovesThePromptAndEnterReturnsItsName) {
  struct Case {
    const char* text;
    long record;
  } cases[] = {{"name073", 73}, {"NAME00", 0}, {"NAME099", 99}, {"NAME1", 0}, {"N", 0}};
  for (const auto& c : cases) {
    menu.MoveMenuToRec(40);
    bool expectFound = c.text != std::string("NAME1");
    EXPECT_EQ(menu.SearchMenuRecset(c.text, 1), expectFound) << c.text;
    long expected = expectFound ? c.record : 40;
    EXPECT_EQ(menu.GetMenuLastCi(), expected) << c.text;
    Key(13);
    char name[16];
    std::snprintf(name, sizeof name, "NAME%03ld", expected);
    EXPECT_EQ(menu.MenuLastPrompt, name) << c.text;
  }
}

// Record 30 already starts with "N", so typing it keeps the prompt rather than jumping to record
// 0.
TEST_F(MenuPopuSearchTest, TypedTextThatTheCurrentRecordMatchesKeepsThePrompt) {
  menu.MoveMenuToRec(30);
  Type('N');
  EXPECT_EQ(menu.GetMenuLastCi(), 30);
  EXPECT_EQ(SearchText(), "N");
}

}  // namespace
}  // namespace kestrova::menu::testing
