// The viewer object and its window: a window closed by the system keeps the
// members for the next opening, Esc discards them (and closes the editor's
// pick list), each opening rebuilds one window and reads the layout afresh,
// and the program's shutdown unloads the window.
#include "tests/app/viewer/viewer_fixture.h"

namespace kestrova::viewer::testing {
namespace {

class ViewerLifetimeTest : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    StartWithDemo();
    AddLayout({"Phonetic", "Arial", LetterTables()});
  }
  static constexpr char kPhoneticShift[] =
      "Layout Name : Phonetic, Font Name : Arial, KeyType : Shift Keys";
  static constexpr char kDemoNormal[] =
      "Layout Name : Symbol Demo, Font Name : Symbol, KeyType : Normal Keys";

  // Viewer windows the user can see.
  int ShownViewerWindows() {
    int n = 0;
    for (HeadlessWindow* w : headless.Windows()) {
      if (w->Caption() == kViewerCaption && w->State() != platform::ShowState::kHidden) ++n;
    }
    return n;
  }
};

// Closed by the system, the viewer keeps what the editor set: the main
// menu's next opening shows that layout and key type again.
TEST_F(ViewerLifetimeTest, SystemCloseKeepsTheMembersForTheNextOpening) {
  Screen().OpenFor(2, "Phonetic");
  ClickButton(4);  // a key type switched by hand is not kept
  KBViewForm* object = Screen().Viewer();
  ViewerWindow()->InjectClose();
  EXPECT_FALSE(Screen().IsLoaded());
  EXPECT_EQ(ShownViewerWindows(), 0);
  ASSERT_EQ(Screen().Viewer(), object);
  EXPECT_EQ(object->ShowKeysOfType, 2);
  EXPECT_EQ(object->ShowKeysOfKBLName, "Phonetic");
  EXPECT_EQ(object->ViewerName, "Phonetic");

  ClickViewerRow();
  EXPECT_EQ(Title(), kPhoneticShift);
  EXPECT_EQ(View().Label1.Get(1)->caption, " ");
  EXPECT_EQ(View().Label1.Get(2)->caption, "!");
}

// Esc discards the object: the tables are emptied, the editor's pick list is
// closed, and the next main-menu opening starts over with the default
// layout and normal keys.
TEST_F(ViewerLifetimeTest, EscDiscardsTheViewerAndClosesTheEditorsPickList) {
  int pickListsClosed = 0;
  Shell().screens.closeEditorPickList = [&] { ++pickListsClosed; };
  Screen().OpenFor(2, "Phonetic");
  ViewerWindow()->InjectKeyDown(27);
  EXPECT_EQ(pickListsClosed, 1);
  EXPECT_FALSE(Screen().IsLoaded());
  EXPECT_EQ(Screen().Viewer(), nullptr);
  EXPECT_EQ(ShownViewerWindows(), 0);

  ClickViewerRow();
  EXPECT_EQ(Title(), kDemoNormal);
  EXPECT_EQ(View().ShowKeysOfType, 0);
  EXPECT_EQ(View().ShowKeysOfKBLName, "");
}

TEST_F(ViewerLifetimeTest, OtherKeysOnTheViewerDoNothing) {
  Screen().OpenFor(2, "Phonetic");
  for (int key : {13, 32, 65, 37, 112}) ViewerWindow()->InjectKey(key);
  EXPECT_TRUE(Screen().IsLoaded());
  EXPECT_EQ(Title(), kPhoneticShift);
}

// Opening while the window is up closes it and builds it again: one window,
// 48 cells of each kind, the key type the opener asks for.
TEST_F(ViewerLifetimeTest, OpeningTwiceGivesOneFreshWindow) {
  struct Case {
    const char* label;
    bool fromEditor;
  };
  for (const Case& c : {Case{"main menu", false}, Case{"editor", true}}) {
    SCOPED_TRACE(c.label);
    for (int opening = 0; opening < 2; ++opening) {
      if (c.fromEditor) {
        Screen().OpenFor(2, "Phonetic");
      } else {
        ClickViewerRow();
      }
      if (opening == 0) ClickButton(3);
    }
    EXPECT_EQ(ShownViewerWindows(), 1);
    EXPECT_EQ(View().Label1.Indices().size(), 1u + kViewerCells);
    EXPECT_EQ(View().Label2.Indices().size(), 1u + kViewerCells);
    EXPECT_EQ(View().ButLabel1.Indices().size(), 1u + kViewerButtonCount);
    EXPECT_EQ(View().Line1.Indices().size(), 21u);
    EXPECT_EQ(Title(), c.fromEditor ? kPhoneticShift : kDemoNormal);
    View().CloseViewer();
  }
}

// Each opening reads the stored layout again; a layout renamed in the
// meantime is no longer found by its old name.
TEST_F(ViewerLifetimeTest, EachOpeningReadsTheStoredLayoutAfresh) {
  Screen().OpenFor(1, "Phonetic");
  EXPECT_EQ(View().Label2.Get(CellOf(kKeyTypeNormal, 'a'))->caption, "\xC0");
  store::KeyTables changed = LetterTables();
  changed[kKeyTypeNormal - 1]['a'] = 250;
  ChangeLayout("Phonetic", "VALUES",
               store::EncodeAssignments(store::FromKeyTables(changed)).values);
  ChangeLayout("Phonetic", "FONTNAME", "Symbol");
  ClickViewerRow();
  EXPECT_EQ(View().Label2.Get(CellOf(kKeyTypeNormal, 'a'))->caption, "\xFA");
  EXPECT_EQ(View().Label2.Get(CellOf(kKeyTypeNormal, 'a'))->font.name, "Symbol");

  ChangeLayout("Phonetic", "NAME", "Phonetic 2");
  ClickViewerRow();
  EXPECT_EQ(Title(), "Layout Name : Phonetic, Font Name : Quillmarsh-K01, KeyType : Normal Keys");
  EXPECT_EQ(View().Label2.Get(CellOf(kKeyTypeNormal, 'a'))->caption, "");
}

// Shutdown unloads the window; the program then ends without touching it.
TEST_F(ViewerLifetimeTest, ShutdownUnloadsTheViewerWindow) {
  Screen().OpenFor(2, "Phonetic");
  ASSERT_TRUE(Shell().screens.viewerIsLoaded());
  MainWindow().InjectClose();
  EXPECT_FALSE(Screen().IsLoaded());
  EXPECT_EQ(ShownViewerWindows(), 0);
}

// A frame wider than the system the sizes were made for makes the viewer grow
// to fit its grid; on a screen the grid already fills, the grown window
// still stays on the screen (at 1024 pixels it came out 1029 wide).
TEST_F(ViewerLifetimeTest, AWindowThatGrowsToFitStaysOnTheScreen) {
  struct Case {
    const char* label;
    platform::PixelSize screen;
    int frame;
  } cases[] = {
      {"1024 x 768, a 3-pixel frame", {1024, 768}, 3},
      {"800 x 600, a 4-pixel frame", {800, 600}, 4},
      {"640 x 480, no frame", {640, 480}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    headless.SetScreen(c.screen);
    headless.frameThickness = c.frame;
    SetUp();
    Screen().OpenFor(1, "Symbol Demo");
    HeadlessWindow* window = ViewerWindow();
    ASSERT_NE(window, nullptr);
    const platform::TwipsRect at = window->Position();
    EXPECT_GE(at.left, 0);
    EXPECT_GE(at.top, 0);
    EXPECT_LE(at.left + at.width, c.screen.width * 15.0);
    EXPECT_LE(at.top + at.height, c.screen.height * 15.0);
    // The grid fills the screen's width: the window grew as far as the screen allows.
    EXPECT_EQ(window->ClientSize().width, c.screen.width - 2 * c.frame);
  }
}

}  // namespace
}  // namespace kestrova::viewer::testing
