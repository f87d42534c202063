// The layout list: a "POPU" menu over a clone of the store's recordset of
// layouts ordered by name.
#include <gmock/gmock.h>

#include "app/ui/menu/store_menu_recordset.h"
#include "menu_test_support.h"
#include "tests/app/store/store_fixture.h"

namespace kestrova::menu::testing {
namespace {

// The store fixture provides the database, and this fixture adds its own host and engine. The
// recordsets are declared in the order they depend on each other: popu wraps the clone, so it is
// destroyed before the clone, and the clone before the layouts it came from.
class MenuLayoutListTest : public store::testing::StoreTest {
 protected:
  MemoryMenuHost host;
  MenuShared shared;
  MenuClass menu{shared, host};
  std::unique_ptr<store::Recordset> layouts;
  std::unique_ptr<store::Recordset> clone;
  std::unique_ptr<StoreMenuRecordset> popu;

  // Each call opens the layouts again, so rows added or deleted since the last call are shown.
  void ShowList() {
    layouts = store::Recordset::Open(*context.database, store::kSelectKblByName);
    ASSERT_TRUE(layouts);
    clone = layouts->Clone();
    ASSERT_TRUE(clone);
    // The menu reads rows through popu, an adapter over the clone, not through the layouts
    // recordset itself.
    popu = std::make_unique<StoreMenuRecordset>(*clone);
    menu.glMenuRecset = popu.get();
    // The record count passed is -1. After showing, Definition().rfTRec holds the number of stored
    // layouts, 0 or 4 in the tests below.
    long records = -1;
    menu.SetMenuCommonData("POPU", 2, records, 0, 0, 12567690, 9181192, 12632256, 16777215, 140, "ARIAL", 10,
                           "ARIAL", 10, "", "1", 3);
    // Field 0 shows the NAME column and field 1 shows FONTNAME. With returnField "NAME", a pick
    // reports the name.
    menu.SetMenuFldData(0, 190, "Keyboard Layout Name", 0, "STRING", "NAME", 0, 0, "ARIAL", 10, 0, 12567690, "");
    menu.SetMenuFldData(1, 190, "Font Name", 1, "STRING", "FONTNAME", 0, 0, "ARIAL", 10, 0, 12567690, "");
    MenuOptions o;
    o.procName = "KBLKBLNAMESLOCALMENUCLASSPROC";
    o.left = 1;
    o.top = 107;
    o.width = 400;
    o.height = 311;
    o.wantInput = 1;
    o.giLeft = 3;
    o.giTop = 422;
    o.giWidth = 175;
    o.returnField = "NAME";
    Show(menu, o);
  }
  std::string Cell(int index) {
    // A missing cell reads as "<missing>", which no caption in these tests equals.
    auto props = static_cast<MemoryMenuForm*>(menu.moFrm.get())->Get("Label1", index);
    return props ? props->caption : "<missing>";
  }
};

// With no layouts, the list has no records and no rows on its page.
TEST_F(MenuLayoutListTest, AnEmptyDatabaseOpensAnEmptyList) {
  OpenStore();
  ShowList();
  EXPECT_EQ(menu.Definition().rfTRec, 0);
  EXPECT_EQ(menu.RowsPerPage(), 0);
}

// The names are added out of order and listed without regard to case as alpha, Hindi, Kannada,
// Zeta. Cells run row by row over two fields, so cell 3 is Hindi's name. "kan" finds Kannada at
// record 2, and the failed search for "Q" leaves both the prompt and the clone's position there.
// Record 3 is Zeta, whose font is Symbol, while record 9 is past the four rows and gives "".
TEST_F(MenuLayoutListTest, RowsShowNameAndFontAndEnterReturnsTheName) {
  OpenStore();
  AddLayouts({{"Zeta", "Symbol", std::string(240, ' '), std::string(48, ' '), std::int64_t{0}},
              {"alpha", "Arial", std::string(240, ' '), std::string(48, ' '), std::int64_t{0}},
              {"Kannada", "Tunga", std::string(240, ' '), std::string(48, ' '), std::int64_t{0}},
              {"Hindi", "Mangal", std::string(240, ' '), std::string(48, ' '), std::monostate{}}});
  ShowList();
  ASSERT_EQ(menu.Definition().rfTRec, 4);
  EXPECT_EQ(Cell(1), " alpha");
  EXPECT_EQ(Cell(2), "Arial ");
  EXPECT_EQ(Cell(3), " Hindi");
  EXPECT_TRUE(menu.SearchMenu("kan", 0));
  EXPECT_EQ(menu.GetMenuLastCi(), 2);
  int key = 13;
  menu.GetMenu_KeyDown(0, key, 0);
  EXPECT_EQ(menu.MenuLastPrompt, "Kannada");
  EXPECT_FALSE(menu.SearchMenu("Q", 0));
  EXPECT_EQ(menu.GetMenuLastCi(), 2);
  EXPECT_EQ(clone->AbsolutePosition(), 2);
  EXPECT_EQ(menu.GetDataOfRecsetWithGivenFldName("FONTNAME", 3), "Symbol");
  EXPECT_EQ(menu.GetDataOfRecsetWithGivenFldName("FONTNAME", 9), "");
}

// The narrowing follows the order the database keeps names in (letter case
// ignored), so names with quotes, %, backslash, underscore or letters beyond
// ASCII are found among many others, and Enter returns them exactly.
TEST_F(MenuLayoutListTest, NamesWithPunctuationAreFoundAmongManyByTheirPrefix) {
  // The 25 letters B to Z, with three names each, give 75 filler names beginning with "A". With
  // the seven special names that makes 82 rows in all.
  OpenStore();
  const std::vector<std::string> special = {"A\\Back Slash", "A_Under Score", "A'Quote", "A\"Double",
                                            "A%Percent", "A\xE9t\xE9 Font", "a[Bracket"};
  std::vector<store::testing::LayoutRow> rows;
  for (char letter = 'B'; letter <= 'Z'; ++letter) {
    for (int i = 0; i < 3; ++i) {
      rows.push_back({std::string("A") + letter + std::to_string(100 + i), "Arial", std::string(240, ' '),
                      std::string(48, ' '), std::int64_t{0}});
    }
  }
  for (const auto& name : special) {
    rows.push_back({name, "Arial", std::string(240, ' '), std::string(48, ' '), std::int64_t{0}});
  }
  AddLayouts(rows);
  ShowList();
  ASSERT_EQ(menu.Definition().rfTRec, static_cast<long>(rows.size()));
  for (const auto& name : special) {
    // Each search starts from record 0, so a match cannot come from the previous name's position.
    menu.MoveMenuToRec(0);
    // The first two characters alone must find a match among the many names that share the "A"
    // prefix. Then the full name must be found, and Enter must return it unchanged.
    const std::string typed = name.substr(0, 2);
    EXPECT_TRUE(menu.SearchMenu(typed, 0)) << name;
    ASSERT_TRUE(menu.SearchMenu(name, 0)) << name;
    int key = 13;
    menu.GetMenu_KeyDown(0, key, 0);
    EXPECT_EQ(menu.MenuLastPrompt, name);
  }
}

// After a pick, the list over an empty database, over a recordset that can
// no longer be read, or with no recordset at all picks nothing: Enter leaves
// no key 13 and no earlier name behind.
TEST_F(MenuLayoutListTest, EnterOnAnEmptyOrUnreadableListPicksNothing) {
  // Each case first shows the list with one layout and checks that Enter picks it. It then takes
  // the rows away in one of three ways.
  OpenStore();
  const store::testing::LayoutRow kannada{"Kannada", "Tunga", std::string(240, ' '), std::string(48, ' '),
                                          std::int64_t{0}};
  AddLayouts({kannada});
  enum class Rows { kEmpty, kClosed, kNone };
  struct Case {
    const char* label;
    Rows rows;
  } cases[] = {{"no stored layout", Rows::kEmpty}, {"recordset closed", Rows::kClosed}, {"no recordset", Rows::kNone}};
  for (const auto& c : cases) {
    ShowList();
    int key = 13;
    menu.GetMenu_KeyDown(0, key, 0);
    ASSERT_EQ(menu.MenuLastPrompt, "Kannada") << c.label;
    if (c.rows == Rows::kEmpty) {
      // Deleting the only layout through the layouts recordset and showing again leaves a list of
      // 0 records.
      ASSERT_TRUE(layouts->MoveFirst());
      ASSERT_TRUE(layouts->Delete());
      ShowList();
      ASSERT_EQ(menu.Definition().rfTRec, 0) << c.label;
    } else if (c.rows == Rows::kClosed) {
      // Closing the clone leaves the adapter over a recordset that can no longer be read.
      clone->Close();
    } else {
      menu.glMenuRecset = nullptr;
    }
    // The last results are set to a pick beforehand, so the checks show them cleared rather than
    // merely left alone.
    menu.MenuLastPrompt = "Kannada";
    menu.MenuLastKey = 13;
    key = 13;
    menu.GetMenu_KeyDown(0, key, 0);
    EXPECT_NE(menu.MenuLastKey, 13) << c.label;
    EXPECT_EQ(menu.MenuLastPrompt, "") << c.label;
    menu.MenuLastPrompt = "Kannada";
    menu.MenuLastKey = 13;
    // A press 10 pixels into cell 1 is tried as well as Enter.
    menu.GetMenuProc_Label1_MouseDown(1, 1, 0, 15 * 10, 15 * 10);
    EXPECT_NE(menu.MenuLastKey, 13) << c.label << " (click)";
    EXPECT_EQ(menu.MenuLastPrompt, "") << c.label << " (click)";
    // Kannada is added back so the next case again starts with one stored layout.
    if (c.rows == Rows::kEmpty) AddLayouts({kannada});
  }
}

}  // namespace
}  // namespace kestrova::menu::testing
