// The definition model and the pure rules under it.
#include <gmock/gmock.h>

#include <limits>

#include "app/ui/menu/menu_text.h"
#include "menu_test_support.h"

namespace kestrova::menu::testing {
namespace {

// Positions 0, 1 and 2 of the string switch bold, underline and italic. Only the character '1'
// turns a style on, and a missing position counts as off, so "x1y" sets underline alone.
TEST(MenuRules, BuiStringsSwitchStylesByPosition) {
  struct Case {
    const char* label;
    const char* bui;
    bool bold, underline, italic;
  } cases[] = {
      {"one alone is bold only", "1", true, false, false},
      {"second character alone is underline", "01", false, true, false},
      {"all three", "111", true, true, true},
      {"empty is plain", "", false, false, false},
      {"non-digits count as off", "x1y", false, true, false},
  };
  for (const auto& c : cases) {
    MenuBui style = ParseBui(c.bui);
    EXPECT_EQ(style.bold, c.bold) << c.label;
    EXPECT_EQ(style.underline, c.underline) << c.label;
    EXPECT_EQ(style.italic, c.italic) << c.label;
  }
}

// RoundEven sends halves to the even neighbour: 2.5 → 2, 3.5 → 4, -2.5 → -2. RoundUpWhole moves
// any fraction up to the next whole number, so 0.25 → 1 and -2.5 → -2.
TEST(MenuRules, RoundingTiesToEvenAndRoundUp) {
  struct Case {
    double x;
    long even, up;
  } cases[] = {{2.5, 2, 3}, {3.5, 4, 4}, {3.0, 3, 3}, {-2.5, -2, -2}, {12.5, 12, 13}, {1.75, 2, 2}, {0.25, 0, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(RoundEven(c.x), c.even) << c.x;
    EXPECT_EQ(RoundUpWhole(c.x), c.up) << c.x;
  }
}

TEST(MenuRules, SubMenuRowsAreFoundAnywhereInTheDigitString) {
  struct Case {
    long row;
    bool arrow;
  } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}, {10, true}, {11, false}, {12, false}};
  // Rows 1, 2 and 10 get the sub-menu arrow from "0102", but rows 0, 3, 11 and 12 do not. An empty
  // string gives no arrow.
  for (const auto& c : cases) EXPECT_EQ(IsSubMenuRow("0102", c.row), c.arrow) << "row " << c.row;
  EXPECT_FALSE(IsSubMenuRow("", 0));
}

// Values show with two decimals and comma thousands groups. Zero, empty text, non-numeric text and
// anything that rounds to 0.00 show blank. When absolute is true, the sign is dropped: -2.5 gives
// "2.50".
TEST(MenuRules, DoubleCellsFormatRegionallyAndBlankZero) {
  struct Case {
    const char* label;
    const char* raw;
    bool absolute;
    const char* shown;
  } cases[] = {
      {"zero is blank", "0", true, ""},
      {"empty is blank", "", true, ""},
      {"text is blank", "abc", false, ""},
      {"menu drops the sign", "-2.5", true, "2.50"},
      {"recordset keeps the sign", "-2.5", false, "-2.50"},
      {"thousands are grouped", "1234567.891", false, "1,234,567.89"},
      {"rounds to zero", "0.001", false, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDoubleCell(c.raw, c.absolute), c.shown) << c.label;
}

// With pattern length 8 on "Times New Roman", the text "Times Ne" is extended to the next space,
// giving "Times New ". Past the last word a space is appended. A pattern that is a lone space, or
// one longer than the row, completes nothing.
TEST(MenuRules, WordCompletionTakesTheRowTextUpToItsNextSpace) {
  struct Case {
    const char* label;
    const char* row;
    std::size_t patternLength;
    std::optional<std::string> shown;
  } cases[] = {
      {"first word", "Times New Roman", 6, "Times "},
      {"second word", "Times New Roman", 8, "Times New "},
      {"last word gets a space", "Times New Roman", 12, "Times New Roman "},
      {"pattern of a space alone", " x", 1, std::nullopt},
      {"one-character row", "A", 2, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(CompleteWord(c.row, c.patternLength, 2), c.shown) << c.label;
}

// The narrowing's order is the database's order of names: letter case
// ignored, and the characters between Z and a before every letter.
TEST(MenuRules, PrefixOrderIgnoresCaseAndPutsPunctuationBeforeLetters) {
  struct Case {
    const char* text;
    const char* pattern;
    bool less;
  } cases[] = {
      {"abc", "ABD", true},       {"ABD", "ABC", false},     {"abc", "ABC", false},
      {"A\\x", "AB", true},       {"A_x", "AB", true},       {"AB", "A\\", false},
      {"A{", "AZ", false},        {"A'x", "AB", true},       {"A\xE9", "AZ", false},
      {"A", "AB", true},          {"ABC", "AB", false},
  };
  // '\\' and '_' lie between 'Z' and 'a', so they sort before 'B'. '{' and byte 0xE9 sort after
  // 'Z'. "abc" against "ABC" is equal and so not less, and the shorter "A" is less than "AB".
  for (const auto& c : cases) EXPECT_EQ(PrefixLess(c.text, c.pattern), c.less) << c.text << " / " << c.pattern;
}

class MenuDefinitionTest : public MenuFixture {};

// Two fields are declared, so field numbers 0 to 2 add their width. Numbers 3 and -1 are ignored.
// SetMenuCommonData resets the total each pass, so ignored fields read 0.
TEST_F(MenuDefinitionTest, FieldNumbersUpToTheVisibleCountAreAccepted) {
  struct Case {
    const char* label;
    int fieldNo;
    long totalWidth;
  } cases[] = {
      {"last visible field", 1, 100},
      {"the spare slot", 2, 100},
      {"beyond the spare slot", 3, 0},
      {"negative", -1, 0},
  };
  for (const auto& c : cases) {
    // Passed by reference, because SetMenuCommonData can write a corrected count back.
    long records = 3;
    menu.SetMenuCommonData("MENU", 2, records, 0, 0, 0, 0, 0, 0, 0, "ARIAL", 10, "ARIAL", 8, "", "1", 3);
    menu.SetMenuFldData(c.fieldNo, 100, "T", 0, "STRING", "", 0, 0, "ARIAL", 10, 0, 0, "");
    EXPECT_EQ(menu.Definition().totalFieldWidth, c.totalWidth) << c.label;
  }
}

// Defining a field again does not replace its width: 80 + 80 = 160.
TEST_F(MenuDefinitionTest, DefiningAFieldTwiceAddsItsWidthTwice) {
  long records = 1;
  menu.SetMenuCommonData("MENU", 1, records, 0, 0, 0, 0, 0, 0, 0, "ARIAL", 10, "ARIAL", 8, "", "1", 3);
  menu.SetMenuFldData(0, 80, "T", 0, "STRING", "", 0, 0, "ARIAL", 10, 0, 0, "");
  menu.SetMenuFldData(0, 80, "T", 0, "STRING", "", 0, 0, "ARIAL", 10, 0, 0, "");
  EXPECT_EQ(menu.Definition().totalFieldWidth, 160);
}

// Element i goes to field i mod fields and row i / fields. Each field holds rows 0..records, and
// the vector's final element is never stored. With 2 fields and 2 records, "a b c d" fills field 0
// with a, c and field 1 with b, d, leaving the spare rows empty. Elements past the rows are
// dropped.
TEST_F(MenuDefinitionTest, RowDataIsDistributedRowByRowAndTheLastElementIsUnused) {
  struct Case {
    const char* label;
    int fields;
    long records;
    std::vector<std::string> data;
    std::vector<std::vector<std::string>> cells;  // [field][row], rows 0..records
  } cases[] = {
      {"seven captions, upper bound 7", 1, 7, {"a", "b", "c", "d", "e", "f", "g", ""},
       {{"a", "b", "c", "d", "e", "f", "g", ""}}},
      {"upper bound 6 loses the seventh", 1, 7, {"a", "b", "c", "d", "e", "f", "g"},
       {{"a", "b", "c", "d", "e", "f", "", ""}}},
      {"two fields fill across", 2, 2, {"a", "b", "c", "d", ""}, {{"a", "c", ""}, {"b", "d", ""}}},
      {"extra rows go to the spare row or are dropped", 1, 1, {"a", "b", "c", ""}, {{"a", "b"}}},
  };
  for (const auto& c : cases) {
    long records = c.records;
    menu.SetMenuCommonData("MENU", c.fields, records, 0, 0, 0, 0, 0, 0, 0, "ARIAL", 10, "ARIAL", 8, "", "1", 3);
    menu.SetMenuFldRowData(c.data);
    for (std::size_t f = 0; f < c.cells.size(); ++f) {
      EXPECT_EQ(menu.Definition().cells[f], c.cells[f]) << c.label << ", field " << f;
    }
  }
}

// For "POPU" the count comes from the recordset and overwrites the 99 passed in. The menu is
// marked loaded, and a non-empty recordset is left on its first record.
TEST_F(MenuDefinitionTest, PopuRecordCountComesFromTheRecordsetAndIsWrittenBack) {
  struct Case {
    const char* label;
    long rows;
    long written;
  } cases[] = {{"empty recordset", 0, 0}, {"three rows", 3, 3}};
  for (const auto& c : cases) {
    std::vector<std::vector<std::string>> rows;
    for (long i = 0; i < c.rows; ++i) rows.push_back({"N" + std::to_string(i)});
    MemoryRecordset recordset({"NAME"}, rows);
    menu.glMenuRecset = &recordset;
    long records = 99;
    menu.SetMenuCommonData("POPU", 1, records, 0, 0, 0, 0, 0, 0, 0, "ARIAL", 10, "ARIAL", 8, "", "1", 3);
    EXPECT_EQ(records, c.written) << c.label;
    EXPECT_EQ(menu.Definition().rfTRec, c.written) << c.label;
    EXPECT_EQ(menu.MenuIsLoadedYN, 1) << c.label;
    if (c.rows > 0) {
      EXPECT_EQ(recordset.AbsolutePosition(), 0) << c.label << ": back on the first record";
    }
  }
}

TEST_F(MenuDefinitionTest, IconNumbersThatDoNotFitAByteLeaveTheRowEmpty) {
  Define(1, 4, 100, RowNames(4));
  // Values outside 0..255 (300 and -1) store 0 for their rows. 107, 114 and 115 are kept.
  menu.SetPromptIconDataArrayValues(270, 25, {107, 300, -1, 114, 115});
  EXPECT_THAT(menu.Definition().rowIcons, ::testing::ElementsAre(107, 0, 0, 114, 115));
}

TEST_F(MenuDefinitionTest, RedimMenuRowsEmptiesEveryFieldAndKeepsShownCaptions) {
  Define(2, 3, 100, {"a", "b", "c", "d", "e", "f"});
  MenuOptions options;
  Show(menu, options);
  // Rows shrink to 0, and each field keeps a single empty spare row. The label already on screen
  // still shows "a" because nothing repaints it.
  menu.RedimMenuRows(0);
  EXPECT_EQ(menu.Definition().rfTRec, 0);
  for (const auto& column : menu.Definition().cells) EXPECT_THAT(column, ::testing::ElementsAre(""));
  EXPECT_EQ(Caption("Label1", 1), "a");
}

// A record or field count the engine cannot hold is refused cleanly: no
// exception, nothing kept, 0 written back, and the menu shows empty and
// picks nothing. A long list within the limits is kept.
TEST_F(MenuDefinitionTest, ADefinitionBeyondTheLimitsIsRefusedWithoutThrowing) {
  struct Case {
    const char* label;
    int fields;
    long records;
    long kept;
  } cases[] = {
      {"a long list", 1, 100'000, 100'000},
      {"records beyond the limit", 1, kMaxMenuRecords + 1, 0},
      {"a record count near the largest long", 1, std::numeric_limits<long>::max() - 1, 0},
      {"cells beyond the limit", 500, 100'000, 0},
      {"fields beyond the limit", std::numeric_limits<int>::max(), 1, 0},
  };
  // Each refused definition must leave the record count and rfTotHorFld at 0. Later field and row
  // data, showing and Enter (13) must then neither throw nor pick a row. The fifth case overflows
  // the field count rather than the record count.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    long records = c.records;
    EXPECT_NO_THROW(menu.SetMenuCommonData("MENU", c.fields, records, 0, 0, 0, 0, 0, 0, 0, "ARIAL", 10,
                                           "ARIAL", 8, "", "1", 3));
    EXPECT_EQ(records, c.kept);
    EXPECT_EQ(menu.Definition().rfTRec, c.kept);
    // Only refused definitions go through the empty-menu checks.
    if (c.kept != 0) continue;
    EXPECT_EQ(menu.Definition().rfTotHorFld, 0);
    menu.SetMenuFldData(0, 100, "T", 0, "STRING", "", 0, 0, "ARIAL", 10, 0, 0, "");
    menu.SetMenuFldRowData({"x", ""});
    MenuOptions options;
    EXPECT_NO_THROW(Show(menu, options));
    Key(13);
    EXPECT_EQ(menu.MenuLastKey, 0);
    EXPECT_EQ(menu.MenuLastPrompt, "");
  }
}

// Resizing or recounting the rows of a kept definition beyond the limits
// changes nothing.
TEST_F(MenuDefinitionTest, ResizingBeyondTheLimitsKeepsTheRows) {
  // Two fields filled across rows: row 2 holds "e", "f", so field 1 of row 2 is "f".
  Define(2, 3, 100, {"a", "b", "c", "d", "e", "f"});
  for (long huge : {kMaxMenuRecords + 1, std::numeric_limits<long>::max() - 1}) {
    EXPECT_NO_THROW(menu.RedimMenuRows(huge));
    EXPECT_NO_THROW(menu.SetMenuTotRec(huge));
    EXPECT_EQ(menu.Definition().rfTRec, 3);
    EXPECT_EQ(menu.GetDataOfRowWithGivenFldNo(1, 2), "f");
  }
  MenuOptions options;
  options.iconType = "CHECKBOX";
  EXPECT_NO_THROW(Show(menu, options));
  // The check grid has 4 entries, rows 0..3, which follow the kept 3 records and not the huge
  // counts that were refused.
  EXPECT_EQ(shared.checkGrid.size(), 4u);
}

}  // namespace
}  // namespace kestrova::menu::testing
