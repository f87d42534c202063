// Hover, clicks, auto-repeat of the counters and dragging of the thumbs.
#include <gmock/gmock.h>

#include "menu_test_support.h"

namespace kestrova::menu::testing {
namespace {

// Ten pixels into a cell, written in twips at 15 per pixel as the other positions in this file
// are.
constexpr double kInside = 15 * 10;  // a pointer position inside the menu, twips

// One field of six records, each with its own icon, plus mnemonics and a title bar, 305 high.
// Every test starts from a freshly shown menu with the prompt on row 1.
class MenuMainMouseTest : public MenuFixture {
 protected:
  void SetUp() override {
    Define(1, 6, 300,
           {"       &Keyboard Layout", "       Keyboard &Viewer", "       &Help", "       &About", "       &Load",
            "       &UnLoad"});
    // The six picture numbers go to records 1 to 6 in order, so row 3 shows 108 and row 6 shows
    // 102.
    menu.SetPromptIconDataArrayValues(270, 25, {107, 114, 108, 113, 101, 102});
    MenuOptions options;
    options.height = 305;
    options.mnemonic = 1;
    options.titleBar = 1;
    options.iconType = "ICON";
    Show(menu, options);
  }
  // Hover sends a move with no button held. Click sends a press of button 1 at the same point, so
  // a test can hover and click the same cell.
  void Hover(int cell) { menu.GetMenuProc_Label1_MouseMove(cell, 0, 0, kInside, kInside); }
  void Click(int cell) { menu.GetMenuProc_Label1_MouseDown(cell, 1, 0, kInside, kInside); }
};

// The first move after showing only arms hovering, so the prompt stays on row 1. The second move
// over cell 3 moves it to row 3, which is record 2 counting from 0, and only that row keeps the
// prompt colours.
TEST_F(MenuMainMouseTest, TheFirstMoveOnlyArmsHovering) {
  Hover(3);
  EXPECT_EQ(menu.PromptRow(), 1);
  Hover(3);
  EXPECT_EQ(menu.PromptRow(), 3);
  EXPECT_EQ(menu.GetMenuLastCi(), 2);
  EXPECT_EQ(PaintedRows(), 1);
}

// The selected prompt is the caption without its leading spaces, and key 13 is recorded as if
// Enter were pressed. Afterwards hovering is disarmed again, so the move over cell 5 leaves the
// prompt on row 3.
TEST_F(MenuMainMouseTest, AClickSelectsTheHoveredRowAndDisarmsHovering) {
  Hover(3);
  Hover(3);
  Click(3);
  EXPECT_EQ(menu.MenuLastPrompt, "&Help");
  EXPECT_EQ(menu.MenuLastKey, 13);
  EXPECT_EQ(menu.GetMenuLastCi(), 2);
  Hover(5);
  EXPECT_EQ(menu.PromptRow(), 3) << "the first move after a selection only arms";
}

TEST_F(MenuMainMouseTest, RowIconsShowEachRecordsIcon) {
  // ASSERT stops the test before a null result of Find is dereferenced below.
  for (int row = 1; row <= 6; ++row) ASSERT_NE(Form().Find("Image1", row), nullptr);
  EXPECT_EQ(Form().Find("Image1", 1)->picture, 107);
  EXPECT_EQ(Form().Find("Image1", 3)->picture, 108);
  EXPECT_EQ(Form().Find("Image1", 6)->picture, 102);
  EXPECT_TRUE(Form().Find("Label1", 1)->mnemonic);
}

TEST_F(MenuMainMouseTest, AClickOutsideTheMenuSelectsNothing) {
  // A y of 400 pixels lies below the 305-high menu, so the press picks nothing and the last key
  // stays 0.
  menu.GetMenuProc_Label1_MouseDown(1, 1, 0, kInside, 15 * 400);
  EXPECT_EQ(menu.MenuLastKey, 0);
}

// Four fields over three records give 12 cells numbered row by row. Cell 7 lies on row 2 (cells 5
// to 8), in field (7 - 1) % 4 = 2, which is record (2 - 1) * 4 + 2 = 6, "R06"; cell 12 is likewise
// 8 + 3 = 11.
TEST_F(MenuFixture, SingleFieldClickSelectsThePressedCell) {
  Define(4, 3, 24, RowNames(12), 2);
  MenuOptions options;
  options.singleField = 1;
  Show(menu, options);
  struct Case {
    int cell;
    int row;
    int field;
    const char* prompt;
  } cases[] = {{7, 2, 2, "R06"}, {1, 1, 0, "R00"}, {12, 3, 3, "R11"}, {4, 1, 3, "R03"}};
  for (const auto& c : cases) {
    menu.GetMenuProc_Label1_MouseDown(c.cell, 1, 0, kInside, kInside);
    EXPECT_EQ(menu.PromptRow(), c.row) << c.cell;
    EXPECT_EQ(menu.CurFld(), c.field) << c.cell;
    EXPECT_EQ(menu.MenuLastFldNo, c.field) << c.cell;
    EXPECT_EQ(menu.MenuLastPrompt, c.prompt) << c.cell;
  }
}

// With one row of three fields, hovering moves among fields. The first move arms, and the second
// puts the prompt on cell 3, field 2, painted in the prompt background.
TEST_F(MenuFixture, HoveringAOneRowMenuChoosesAField) {
  Define(3, 1, 60, {"a", "b", "c"});
  MenuOptions options;
  options.singleField = 1;
  options.moveMouseOnSingle = 1;
  Show(menu, options);
  menu.GetMenuProc_Label1_MouseMove(3, 0, 0, kInside, kInside);
  menu.GetMenuProc_Label1_MouseMove(3, 0, 0, kInside, kInside);
  EXPECT_EQ(menu.CurFld(), 2);
  EXPECT_EQ(Back(3), kPromptBack);
}

// 20 records, 5 rows per page, prompt on record 10.
class MenuCounterRepeatTest : public MenuFixture {
 protected:
  // The prompt starts on record 10, away from both ends, so a step either way is visible.
  void SetUp() override {
    Define(1, 20, 280, RowNames(20));
    MenuOptions options;
    Show(menu, options);
    menu.MoveMenuToRec(10);
  }
};

// MouseDown does not return until the counter is released, so the mouse-up has to be raised from
// the host's event callback. A release at 100 ms gives one step, a release at 300 ms steps from 10
// to 5, and -1 holds until an end record is reached and more than 2000 ms have passed.
TEST_F(MenuCounterRepeatTest, AClickStepsOnceAndAHoldRepeatsUntilRelease) {
  struct Case {
    const char* label;
    int counter;
    long releaseAtMs;  // virtual time of the mouse-up; -1: when the list ends
    long record;
  } cases[] = {
      {"click on Up", 1, 100, 9},
      {"click on Down", 2, 0, 11},
      {"hold Up for 300 ms", 1, 300, 5},
      {"hold Up to the top", 1, -1, 0},
      {"hold Down to the end", 2, -1, 19},
  };
  for (const auto& c : cases) {
    // Each case restarts from record 10 and time 0, since all cases share one menu.
    menu.MoveMenuToRec(10);
    host.elapsedMs = 0;
    long steps = 0;
    host.onDoEvents = [&] {
      ++steps;
      // Records 0 and 19 are the two ends of the 20-record list.
      bool atEnd = menu.GetMenuLastCi() == 0 || menu.GetMenuLastCi() == 19;
      bool release = c.releaseAtMs >= 0 ? host.elapsedMs >= c.releaseAtMs : (atEnd && host.elapsedMs > 2000);
      if (release) menu.GetMenuProc_LABEL2_MouseUp(c.counter, 1, 0, 0, 0);
    };
    menu.GetMenuProc_LABEL2_MouseDown(c.counter, 1, 0, 0, 0);
    EXPECT_EQ(menu.GetMenuLastCi(), c.record) << c.label;
    // MouseHeld must be back at 0 once the release is handled.
    EXPECT_EQ(menu.MouseHeld(), 0) << c.label;
  }
}

// Counters 1 and 2 are Up and Down. Index 3 and a press on Image3 move nothing, so the prompt
// stays on record 10.
TEST_F(MenuCounterRepeatTest, OtherCounterIndicesDoNothing) {
  host.onDoEvents = [this] { menu.GetMenuProc_LABEL2_MouseUp(3, 1, 0, 0, 0); };
  menu.GetMenuProc_LABEL2_MouseDown(3, 1, 0, 0, 0);
  menu.GetMenuProc_Image3_MouseDown(1, 1, 0, 0, 0);
  EXPECT_EQ(menu.GetMenuLastCi(), 10);
}

// Dragging the vertical thumb: the page follows it, with one row prompted,
// and the thumb ends inside its track.
TEST_F(MenuCounterRepeatTest, DraggingTheThumbShowsThePageItReaches) {
  // Dragging 400 pixels down reaches the last record, 19, with the page top at 15 (20 records less
  // 5 rows) and the prompt on row 5. Dragging back up the same distance returns to record 0 on row
  // 1.
  struct Case {
    const char* label;
    std::vector<double> moves;  // y of each move, in pixels from the press
    long record, pageTop;
    int promptRow;
    bool thumbAtBottom;
  } cases[] = {
      {"to the bottom", {400}, 19, 15, 5, true},
      {"to the bottom and back up", {400, -400}, 0, 0, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case starts from the top of the list.
    menu.MenuTopRow();
    // Element 2 of Label3 is the thumb. The moves and the release give y in twips, at 15 per
    // pixel.
    menu.GetMenuProc_LABEL3_MouseDown(2, 1, 0, 0, 0);
    for (double y : c.moves) menu.GetMenuProc_LABEL3_MouseMove(2, 1, 0, 0, 15 * y);
    menu.GetMenuProc_LABEL3_MouseUp(2, 1, 0, 0, 15 * c.moves.back());
    EXPECT_EQ(menu.GetMenuLastCi(), c.record);
    EXPECT_EQ(menu.PageTop(), c.pageTop);
    EXPECT_EQ(menu.PromptRow(), c.promptRow);
    EXPECT_EQ(PaintedRows(), 1);
    const auto thumb = Form().Get("Label3", 2)->rect;
    if (c.thumbAtBottom) {
      // The thumb's bottom lands exactly on the track's end line, not past it.
      EXPECT_DOUBLE_EQ(thumb.top + thumb.height, Form().GetLine("Line3", 2)->y1);
    } else {
      EXPECT_LT(thumb.top + thumb.height, Form().GetLine("Line3", 2)->y1);
    }
  }
}

TEST_F(MenuCounterRepeatTest, APressOnTheTrackBelowTheThumbPagesDown) {
  menu.MenuTopRow();
  double thumbTop = Form().Get("Label3", 2)->rect.top;
  // Element 1 is the track. A y of 2000 twips, about 133 pixels, lies below a thumb at the top, so
  // the press pages down.
  menu.GetMenuProc_LABEL3_MouseDown(1, 1, 0, 0, 2000);
  EXPECT_GT(Form().Get("Label3", 2)->rect.top, thumbTop);
  EXPECT_GT(menu.PageTop(), 0);
  EXPECT_EQ(PaintedRows(), 1);
}

// A move with button 1 but no earlier press on the thumb drags nothing, so the prompt stays on
// record 10.
TEST_F(MenuCounterRepeatTest, MovesWithoutAPressDragNothing) {
  menu.GetMenuProc_LABEL3_MouseMove(2, 1, 0, 0, 15 * 400);
  EXPECT_EQ(menu.GetMenuLastCi(), 10);
}

}  // namespace
}  // namespace kestrova::menu::testing
