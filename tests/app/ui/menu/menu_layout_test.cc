// Construction of a menu and its page model.
#include <gmock/gmock.h>

#include "menu_test_support.h"

namespace kestrova::menu::testing {
namespace {

class MenuLayoutTest : public MenuFixture {};

// Header 20 high (field font measures 17), rows 25 high, gap 7: the
// example of a 305-unit menu.
TEST_F(MenuLayoutTest, RowsPerPageAndTheVerticalScrollBar) {
  struct Case {
    const char* label;
    long records;
    int rowsPerPage;
    bool verticalBar;
  } cases[] = {
      {"seven records fit", 7, 7, false},
      {"eight records need a bar", 8, 7, true},
      {"fewer records than rows", 3, 3, false},
  };
  for (const auto& c : cases) {
    // Font size 10 measures 17 and any other size 25, which gives a header of 20 and rows of 25.
    // More records than rows add the 20-wide vertical bar (Label3 1). Fewer records cut rows per
    // page to the record count. Each case unloads so the next builds afresh.
    host.textHeight = [](int size) { return size == 10 ? 17.0 : 25.0; };
    Define(1, c.records, 280, RowNames(c.records));
    MenuOptions options;
    options.height = 305;
    Show(menu, options);
    EXPECT_EQ(menu.HeaderHeight(), 20) << c.label;
    EXPECT_EQ(menu.RowHeight(), 25) << c.label;
    EXPECT_EQ(menu.RowsPerPage(), c.rowsPerPage) << c.label;
    EXPECT_EQ(Form().Exists("Label3", 1), c.verticalBar) << c.label;
    EXPECT_EQ(menu.VertBarWidth(), c.verticalBar ? 20 : 0) << c.label;
    menu.UnLoadMenuClass();
  }
}

TEST_F(MenuLayoutTest, WithoutHeaderRowsStartAtTheTopAndTheMinimumHeightDoesNotApply) {
  Define(1, 3, 280, RowNames(3));
  MenuOptions options;
  options.showHeader = 0;
  options.height = 60;
  // subMenuRows asks for an arrow on row 1, yet without a header no Image2 control is made at all.
  options.subMenuRows = "01";
  Show(menu, options);
  EXPECT_EQ(menu.HeaderHeight(), 0);
  EXPECT_EQ(Form().Get("Label1", 1)->rect.top, 0);
  // 60 div (26 + 7): one row, not the rows a 70-unit menu would hold.
  EXPECT_EQ(menu.RowsPerPage(), 1);
  EXPECT_FALSE(Form().Exists("Image2", 1)) << "no sub-menu arrows without a header";
}

// A lone 100-wide field is stretched to the 300 menu, or to 280 when 20 records bring the 20-wide
// vertical bar. Three 150 fields exceed 300, so a 650-wide "No More Fields" pseudo-field is added,
// four are shown, and the horizontal bar (Label3 3) appears.
TEST_F(MenuLayoutTest, OneFieldIsStretchedAndWideFieldsGetThePseudoField) {
  struct Case {
    const char* label;
    int fields;
    int width;
    long records;
    int shownFields;
    int field0Width;
    bool horizontalBar;
  } cases[] = {
      {"narrow field fills the menu", 1, 100, 3, 1, 300, false},
      {"narrow field leaves room for the vertical bar", 1, 100, 20, 1, 280, false},
      {"fields wider than the menu", 3, 150, 3, 4, 150, true},
  };
  for (const auto& c : cases) {
    Define(c.fields, c.records, c.width, RowNames(c.records * c.fields));
    MenuOptions options;
    Show(menu, options);
    EXPECT_EQ(menu.GetMenuTotHorFld(), c.shownFields) << c.label;
    EXPECT_EQ(menu.Definition().fields[0].rfFldWidth, c.field0Width) << c.label;
    EXPECT_EQ(Form().Exists("Label3", 3), c.horizontalBar) << c.label;
    if (c.shownFields > c.fields) {
      EXPECT_EQ(menu.Definition().fields[static_cast<std::size_t>(c.fields)].rfFldTitle, "No More Fields");
      EXPECT_EQ(menu.Definition().fields[static_cast<std::size_t>(c.fields)].rfFldWidth, 650);
    }
    menu.UnLoadMenuClass();
  }
}

// With "0102", rows 1, 2 and 10 carry the arrow picture (105) and all other rows 0.
// IsRightArrowOnPrompt agrees row by row.
TEST_F(MenuLayoutTest, SubMenuArrowsFollowTheTwoDigitRowNumbers) {
  Define(1, 12, 280, RowNames(12));
  MenuOptions options;
  options.height = 460;
  options.subMenuRows = "0102";
  Show(menu, options);
  ASSERT_EQ(menu.RowsPerPage(), 12);
  for (int k = 0; k < 12; ++k) {
    bool arrow = k == 1 || k == 2 || k == 10;
    ASSERT_NE(Form().Find("Image2", k + 1), nullptr) << "row " << k;
    EXPECT_EQ(Form().Find("Image2", k + 1)->picture, arrow ? 105 : 0) << "row " << k;
    EXPECT_EQ(menu.IsRightArrowOnPrompt(k), arrow) << "row " << k;
  }
}

// With zero records there are no Label1 cells, both counters are hidden and there is no vertical
// bar. The title button and Shape1 frame are still made and the form is shown.
TEST_F(MenuLayoutTest, AnEmptyMenuHasItsFrameButNoRowsCountersOrBars) {
  Define(1, 0, 280, {});
  MenuOptions options;
  options.titleBar = 1;
  Show(menu, options);
  EXPECT_EQ(Form().UpperBound("Label1"), 0);
  EXPECT_FALSE(Form().Get("Label2", 1)->visible);
  EXPECT_FALSE(Form().Get("Label2", 2)->visible);
  EXPECT_FALSE(Form().Exists("Label3", 1));
  EXPECT_TRUE(Form().ButtonExists(1, "BUTTON3"));
  EXPECT_TRUE(Form().Exists("Shape1", 1));
  EXPECT_TRUE(Form().Shown());
}

// With 1000 records, the thumb's height is held at the minimum of 20.
TEST_F(MenuLayoutTest, TheVerticalThumbIsNeverShorterThanTwentyPixels) {
  Define(1, 1000, 280, RowNames(1000));
  MenuOptions options;
  Show(menu, options);
  EXPECT_EQ(Form().Get("Label3", 2)->rect.height, 20);
}

// Sixty units held one headerless row, but 20 holds none. The form and host still get the
// procedure name, yet nothing is built or shown.
TEST_F(MenuLayoutTest, AMenuTooLowForOneRowIsTaggedButNotBuilt) {
  Define(1, 3, 280, RowNames(3));
  MenuOptions options;
  options.showHeader = 0;
  options.height = 20;
  Show(menu, options);
  EXPECT_EQ(Form().Tag(), "TESTMENUPROC");
  EXPECT_EQ(host.glCurProcName, "TESTMENUPROC");
  EXPECT_FALSE(Form().Shown());
  EXPECT_EQ(Form().CreatedControls(), 0);
}

// Each position is multiplied by the scale (1.6) and by 15 twips, so left 312 gives 312*1.6*15 =
// 7488 and width 300 gives 7200.
TEST_F(MenuLayoutTest, TheFormIsPlacedInTwipsOfTheScaledScreen) {
  host.screen = MenuScreen{1.6, 1.6, 15, 15};
  Define(1, 3, 280, RowNames(3));
  MenuOptions options;
  options.left = 312;
  options.top = 125;
  Show(menu, options);
  auto twips = Form().FormTwips();
  ASSERT_TRUE(twips.has_value());
  EXPECT_DOUBLE_EQ(twips->left, 312 * 1.6 * 15);
  EXPECT_DOUBLE_EQ(twips->top, 125 * 1.6 * 15);
  EXPECT_DOUBLE_EQ(twips->width, 300 * 1.6 * 15);
}

// 20 records and 5 rows per page.
class MenuPagingTest : public MenuFixture {
 protected:
  void SetUp() override {
    Define(1, 20, 280, RowNames(20));
    MenuOptions options;
    Show(menu, options);
    ASSERT_EQ(menu.RowsPerPage(), 5);
  }
};

// Each case starts from ShowMenuTOPPage. Label2 1 counts records above the page and Label2 2 those
// below, left empty at 0. Next page moves the prompt to the page's last row (record 4), and again
// scrolls so record 8 ends the page: top 4, 4 above, 11 below. Next row past the bottom and
// previous row at the top change nothing. A fifth next row scrolls by one to top 1.
TEST_F(MenuPagingTest, MovesKeepRecordPageAndPromptConsistent) {
  struct Case {
    const char* label;
    std::function<void(MenuClass&)> act;
    long record, pageTop;
    int promptRow;
    const char* topCaption;
    const char* up;
    const char* down;
  } cases[] = {
      {"first page", [](MenuClass&) {}, 0, 0, 1, "R00", "", " 15 ..Down"},
      {"next page", [](MenuClass& m) { m.MenuNextPage(); }, 4, 0, 5, "R00", "", " 15 ..Down"},
      {"next page twice", [](MenuClass& m) { m.MenuNextPage(); m.MenuNextPage(); }, 8, 4, 5, "R04", " 4 ..Up",
       " 11 ..Down"},
      {"to record 10", [](MenuClass& m) { m.MoveMenuToRec(10); }, 10, 10, 1, "R10", " 10 ..Up", " 5 ..Down"},
      {"to record 17", [](MenuClass& m) { m.MoveMenuToRec(17); }, 17, 13, 5, "R13", " 13 ..Up", " 2 ..Down"},
      {"to record 2", [](MenuClass& m) { m.MoveMenuToRec(2); }, 2, 0, 3, "R00", "", " 15 ..Down"},
      {"bottom", [](MenuClass& m) { m.MenuBotRow(); }, 19, 15, 5, "R15", " 15 ..Up", ""},
      {"next row past the bottom", [](MenuClass& m) { m.MenuBotRow(); m.MenuNextRow(); }, 19, 15, 5, "R15",
       " 15 ..Up", ""},
      {"previous row at the top", [](MenuClass& m) { m.MenuPrevRow(); }, 0, 0, 1, "R00", "", " 15 ..Down"},
      {"next row scrolls at the page end",
       [](MenuClass& m) { for (int i = 0; i < 5; ++i) m.MenuNextRow(); }, 5, 1, 5, "R01", " 1 ..Up",
       " 14 ..Down"},
      {"previous page from the bottom", [](MenuClass& m) { m.MenuBotRow(); m.MenuPrevPage(); }, 15, 15, 1, "R15",
       " 15 ..Up", ""},
      {"top again", [](MenuClass& m) { m.MoveMenuToRec(12); m.MenuTopRow(); }, 0, 0, 1, "R00", "",
       " 15 ..Down"},
  };
  for (const auto& c : cases) {
    menu.ShowMenuTOPPage();
    c.act(menu);
    EXPECT_EQ(menu.GetMenuLastCi(), c.record) << c.label;
    EXPECT_EQ(menu.PageTop(), c.pageTop) << c.label;
    EXPECT_EQ(menu.PromptRow(), c.promptRow) << c.label;
    EXPECT_EQ(Caption("Label1", 1), c.topCaption) << c.label;
    EXPECT_EQ(Caption("Label1", c.promptRow), RowNames(20)[static_cast<std::size_t>(c.record)]) << c.label;
    EXPECT_EQ(Caption("Label2", 1), c.up) << c.label;
    EXPECT_EQ(Caption("Label2", 2), c.down) << c.label;
    EXPECT_EQ(PaintedRows(), 1) << c.label << ": exactly one row in prompt colours";
    EXPECT_EQ(Back(c.promptRow), kPromptBack) << c.label;
  }
}

// Paging, row moves, jumps and refresh only repaint the existing controls.
TEST_F(MenuPagingTest, PagingMakesNoControls) {
  long made = Form().CreatedControls();
  menu.MenuNextPage();
  menu.MenuNextRow();
  menu.MoveMenuToRec(13);
  menu.MenuBotRow();
  menu.MenuPrevPage();
  menu.MenuTopRow();
  menu.RefreshCurrentMenuPage();
  EXPECT_EQ(Form().CreatedControls(), made);
}

// Line3 1 and 2 mark the track ends. On the first record the thumb's top meets the track top; on
// the last record its bottom meets the track bottom.
TEST_F(MenuPagingTest, TheThumbFollowsTheCurrentRecord) {
  double top = Form().GetLine("Line3", 1)->y1;
  double bottom = Form().GetLine("Line3", 2)->y1;
  auto thumbTop = [this] { return Form().Get("Label3", 2)->rect.top; };
  EXPECT_EQ(thumbTop(), top);
  menu.MenuBotRow();
  EXPECT_DOUBLE_EQ(thumbTop() + Form().Get("Label3", 2)->rect.height, bottom);
  menu.MenuTopRow();
  EXPECT_EQ(thumbTop(), top);
}

}  // namespace
}  // namespace kestrova::menu::testing
