// The main menu's rows clicked with the mouse, the about box (picture,
// buttons, Esc, a fresh box each time, backup from it) and the help page.
#include <cmath>
#include <filesystem>

#include "app/shell/about_box.h"
#include "app/shell/main_menu.h"
#include "app/ui/menu/toolkit_menu.h"
#include "tests/app/shell/shell_fixture.h"

namespace kestrova::shell::testing {
namespace {

using platform::HeadlessWindow;
using platform::ShowState;
using platform::TrayAction;

// The window of a form and the centre of one of its controls.
struct Target {
  HeadlessWindow* window = nullptr;
  int x = 0;
  int y = 0;
};

// Returns a default Target, with a null window, when the array or the control is missing. Callers
// assert on the window to catch that.
Target CentreOf(Form& form, const char* array, int index) {
  Target t;
  t.window = static_cast<HeadlessWindow*>(form.Window());
  ControlArray* controls = form.Array(array);
  const Control* c = controls ? controls->Get(static_cast<std::int16_t>(index)) : nullptr;
  if (c == nullptr) return {};
  // Centre in the form's units. For example, left 120 and width 2000 give x = 1120.
  t.x = static_cast<int>(std::lround(c->left + c->width / 2));
  t.y = static_cast<int>(std::lround(c->top + c->height / 2));
  return t;
}

class MenuTest : public ShellTest {
 protected:
  // Brings the main window back through the icon and clicks a row (1-7).
  void ClickRow(int row) {
    MainWindow().InjectMouseMove(514, 0);
    // The main menu's form must be a ToolkitMenuForm. Its template holds the rows as Label1
    // controls numbered 1 to 7.
    auto* port = dynamic_cast<menu::ToolkitMenuForm*>(Shell().menus.MainMenu().moFrm.get());
    ASSERT_NE(port, nullptr);
    Target t = CentreOf(port->Template(), "Label1", row);
    ASSERT_NE(t.window, nullptr);
    // The menu runs its highlighted row; the first move only arms hovering.
    for (int dx = 0; dx < 3; ++dx) t.window->InjectMouseMove(t.x + dx, t.y);
    t.window->InjectMouseDown(t.x, t.y);
    t.window->InjectMouseUp(t.x, t.y);
  }
};

// The six rows the program always had, then the switch key's setting.
TEST_F(MenuTest, TheMenuHasSevenRowsWithTheirIcons) {
  Start();
  const auto& def = Shell().menus.MainMenu().Definition();
  ASSERT_GE(def.cells.size(), 1u);
  // Only the first seven cells of the first column are compared, so any later cells do not affect
  // the test.
  const std::vector<std::string> rows(def.cells[0].begin(), def.cells[0].begin() + 7);
  EXPECT_EQ(rows, (std::vector<std::string>{"       &Keyboard Layout", "       Keyboard &Viewer",
                                            "       &Help", "       &About", "       &Load",
                                            "       &UnLoad", "       &Switch Key"}));
  const std::vector<std::uint8_t> icons(def.rowIcons.begin(), def.rowIcons.begin() + 7);
  // Load and UnLoad, rows 5 and 6, later set the tray icon to 101 and 102, matching their icons
  // here.
  EXPECT_EQ(icons, (std::vector<std::uint8_t>{107, 114, 108, 113, 101, 102, 115}));
}

// One click on each row runs its command.
TEST_F(MenuTest, OneClickOnARowRunsItsCommand) {
  int editorOpened = 0;
  std::vector<std::string> viewerSteps;
  Start();
  // The screen hooks are replaced by recorders before any click, so rows 1 and 2 open nothing
  // real. With viewerIsLoaded returning true, row 2 must unload and then show, in that order.
  Shell().screens.openLayoutEditor = [&] { ++editorOpened; };
  Shell().screens.viewerIsLoaded = [] { return true; };
  Shell().screens.unloadViewer = [&] { viewerSteps.push_back("unload"); };
  Shell().screens.showViewer = [&] { viewerSteps.push_back("show"); };

  ClickRow(1);
  EXPECT_EQ(editorOpened, 1);
  ClickRow(2);
  EXPECT_EQ(viewerSteps, (std::vector<std::string>{"unload", "show"}));

  ClickRow(5);  // "&Load"
  EXPECT_EQ(headless.trayCalls.back().action, TrayAction::kModify);
  EXPECT_EQ(headless.trayCalls.back().iconNumber, 101);
  EXPECT_EQ(MainWindow().State(), ShowState::kHidden);
  // Load hides the main window and loads the hook library once. UnLoad hides it too and brings
  // that count back to 0.
  EXPECT_EQ(headless.loadableLibraries[DllPath()], 1);

  ClickRow(6);  // "&UnLoad"
  EXPECT_EQ(headless.trayCalls.back().iconNumber, 102);
  EXPECT_EQ(MainWindow().State(), ShowState::kHidden);
  EXPECT_EQ(headless.loadableLibraries[DllPath()], 0);

  // Answers one message box and records its text in messages. The first Help click needs it
  // because no help page exists yet.
  AnswerMessages(1);
  ClickRow(3);  // "&Help" with no help page beside the program
  EXPECT_EQ(messages, std::vector<std::string>{"Help File Not Found."});
  // With the page written beside the program, the second Help click opens it instead of reporting
  // it missing.
  std::ofstream(folder / "KESTRHELP.HTM") << "<html></html>";
  ClickRow(3);
  EXPECT_EQ(headless.openedFiles, std::vector<std::string>{(folder / "KESTRHELP.HTM").string()});

  bool aboutShown = false;
  // The driver runs inside the about box's modal loop, so the box exists there. It is released
  // again once ShowAboutBox returns.
  headless.PushModalDriver([&](HeadlessWindow&) { aboutShown = Shell().aboutBox != nullptr; });
  ClickRow(4);
  EXPECT_TRUE(aboutShown);
  EXPECT_EQ(Shell().aboutBox, nullptr);
}

// "&UnLoad" hides the window while the button is down; on Windows the
// release then never reaches the menu form. When the window comes back the
// pointer must move the highlight again and a click run the row under it.
TEST_F(MenuTest, AfterAPressWhoseReleaseWasLostTheHighlightFollowsThePointerAgain) {
  Start();
  MainWindow().InjectMouseMove(514, 0);
  auto* port = dynamic_cast<menu::ToolkitMenuForm*>(Shell().menus.MainMenu().moFrm.get());
  ASSERT_NE(port, nullptr);
  Target unload = CentreOf(port->Template(), "Label1", 6);
  Target load = CentreOf(port->Template(), "Label1", 5);
  for (int dx = 0; dx < 3; ++dx) unload.window->InjectMouseMove(unload.x + dx, unload.y);
  // The press alone runs UnLoad, shown by the tray call with icon 102.
  unload.window->InjectMouseDown(unload.x, unload.y);  // no release follows
  ASSERT_EQ(headless.trayCalls.back().iconNumber, 102);
  MainWindow().InjectMouseMove(514, 0);
  for (int dx = 0; dx < 3; ++dx) load.window->InjectMouseMove(load.x + dx, load.y);
  // After the window comes back, hovering Load must move the highlight there before the click can
  // run Load.
  EXPECT_EQ(Shell().menus.MainMenu().GetMenuLastCi(), kRowLoad);
  load.window->InjectMouseDown(load.x, load.y);
  load.window->InjectMouseUp(load.x, load.y);
  EXPECT_EQ(headless.trayCalls.back().iconNumber, 101) << Shell().menus.MainMenu().GetMenuLastCi();
}

// After UnLoad, Esc (27) and Tab (9) sent to Text1KeyDown, and a FormPaint, must add no tray
// calls.
TEST_F(MenuTest, KeysOfTheMenuFormBelow32DoNothing) {
  Start();
  ClickRow(6);
  const auto calls = headless.trayCalls.size();
  std::int16_t index = 0, key = 27, shift = 0;
  float x = 0, y = 0;
  GetMainMenuProc(Shell(), "Text1KeyDown", index, 1, key, shift, x, y);
  key = 9;
  GetMainMenuProc(Shell(), "Text1KeyDown", index, 1, key, shift, x, y);
  GetMainMenuProc(Shell(), "FormPaint", index, 1, key, shift, x, y);
  EXPECT_EQ(headless.trayCalls.size(), calls);
}

TEST(AboutPicture, LeftEdgeCentresThePictureOnScaledScreens) {
  struct Case {
    const char* label;
    float screenWidth;
    float left;
  };
  // Expected lefts are 0 at scale 1, 76.75 at scale 1.25 and 184.2 at scale 1.6, each being 307 ×
  // (scale − 1).
  const Case cases[] = {{"640 wide", 640, 0}, {"800 wide", 800, 76.75f}, {"1024 wide", 1024, 184.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_NEAR(AboutPictureLeft(c.screenWidth / 640), c.left, 0.001);
  }
}

TEST(DriveRoots, LetterFindsItsRootInEitherCase) {
  const std::vector<std::string> roots = {"A:\\", "C:\\", "D:\\"};
  // The letter is matched in either case. A letter with no root gives nullopt.
  EXPECT_EQ(DriveRootFor('c', roots), std::filesystem::path("C:\\"));
  EXPECT_EQ(DriveRootFor('D', roots), std::filesystem::path("D:\\"));
  EXPECT_EQ(DriveRootFor('E', roots), std::nullopt);
}

TEST_F(MenuTest, AboutBoxIsBuiltFreshClosesWithEscOrCloseAndIgnoresEnter) {
  Start();
  struct Seen {
    std::string tag;
    std::string caption;
    Color back = 0;
    float pictureLeft = 0;
    bool pictureVisible = false;
    std::vector<std::string> buttons;
    bool openAfterEnter = false;
    bool closedByTheBox = false;  // closed before the driver returned, not by the system
  };
  // Reads the open box, then checks that Enter (13) leaves it loaded. It then closes the box with
  // Esc or a click on ButLabel1 1, "Close". The closed state is read before the driver returns, so
  // the box closed itself.
  auto look = [this](Seen& seen, HeadlessWindow& w, bool closeWithEsc) {
    auto* box = dynamic_cast<AboutForm*>(Shell().aboutBox.get());
    ASSERT_NE(box, nullptr);
    seen.tag = box->Tag;
    seen.caption = box->Caption();
    seen.back = box->BackColor();
    seen.pictureLeft = box->Picture1.Get(0)->left;
    seen.pictureVisible = box->Picture1.Get(0)->visible;
    for (std::int16_t i = 1; i <= 3; ++i) {
      const Control* label = box->ButTextLabel1.Get(i);
      seen.buttons.push_back(label ? label->caption : "");
    }
    w.InjectKey(13);
    seen.openAfterEnter = Shell().aboutBox != nullptr && box->IsLoaded();
    if (closeWithEsc) {
      w.InjectKey(27);
    } else {
      Target close = CentreOf(*box, "ButLabel1", 1);
      w.InjectMouseDown(close.x, close.y);
      w.InjectMouseUp(close.x, close.y);
    }
    seen.closedByTheBox = Shell().aboutBox == nullptr;
  };
  Seen first, second;
  // Each ShowAboutBox consumes one driver; none may be left over. Two calls check that a fresh box
  // is built each time.
  headless.PushModalDriver([&](HeadlessWindow& w) { look(first, w, true); });
  ShowAboutBox(Shell());
  EXPECT_EQ(Shell().aboutBox, nullptr);
  headless.PushModalDriver([&](HeadlessWindow& w) { look(second, w, false); });
  ShowAboutBox(Shell());
  EXPECT_EQ(Shell().aboutBox, nullptr);
  EXPECT_EQ(headless.PendingModalDrivers(), 0u);
  for (const Seen* s : {&first, &second}) {
    EXPECT_EQ(s->tag, "ABOUTKESTRFORMPROC");
    EXPECT_EQ(s->caption, "");
    EXPECT_EQ(s->back, 10138823u);
    // Matches the 800-wide case of AboutPictureLeft.
    EXPECT_NEAR(s->pictureLeft, 76.75f, 0.001);
    EXPECT_TRUE(s->pictureVisible);
    EXPECT_EQ(s->buttons, (std::vector<std::string>{"Close", "Restore", "BackUp"}));
    EXPECT_TRUE(s->openAfterEnter);
    EXPECT_TRUE(s->closedByTheBox);
  }
}

// On a screen of 144 dots per inch (10 twips to a pixel) the about box, placed
// in literal twips, covers the same pixels as at 96 (15 twips to a pixel).
TEST_F(MenuTest, TheAboutBoxKeepsItsPixelsOnAScaledScreen) {
  struct Case {
    const char* label;
    double twipsPerPixel;
  } cases[] = {{"96 dots per inch", 15}, {"144 dots per inch", 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // TearDown and SetUp rebuild the fixture, so each case starts at its own twips-per-pixel. The
    // value is set back to 15 after the loop.
    TearDown();
    headless.SetTwipsPerPixel(c.twipsPerPixel);
    SetUp();
    Start();
    platform::TwipsRect at;
    headless.PushModalDriver([&](HeadlessWindow& w) { at = w.Position(); });
    ShowAboutBox(Shell());
    // 800 x 600: glScaleX 1.25, glScaleY 1.25; 110, 1230, 9360, 5240 twips at 15 to a pixel.
    EXPECT_NEAR(at.left / c.twipsPerPixel, 110 * 1.25 / 15, 0.01);
    EXPECT_NEAR(at.top / c.twipsPerPixel, 1230 * 1.25 / 15, 0.01);
    EXPECT_NEAR(at.width / c.twipsPerPixel, 9360 * 1.25 / 15, 0.01);
    EXPECT_NEAR(at.height / c.twipsPerPixel, 5240 * 1.25 / 15, 0.01);
  }
  headless.SetTwipsPerPixel(15);
}

TEST_F(MenuTest, BackUpFromTheAboutBoxCopiesTheDatabaseToTheDriveAndKeepsTheBoxOpen) {
  Start();
  const auto drive = folder / "drive";
  std::filesystem::create_directories(drive);
  std::ofstream(drive / "label.txt") << "a disk";
  // The drive hook maps 'C' to a scratch folder and gives nullopt for any other letter.
  Shell().store.driveRoot = [&](char letter) -> std::optional<std::filesystem::path> {
    if (letter == 'C') return drive;
    return std::nullopt;
  };
  bool openAfterBackup = false;
  // Drivers are taken in the order pushed. The about box gets this one, and the drive question
  // raised by the BackUp click gets the next. After the backup the box must still be open before
  // Esc closes it.
  headless.PushModalDriver([&](HeadlessWindow& w) {
    Target backup = CentreOf(*Shell().aboutBox, "ButLabel1", 3);
    w.InjectMouseDown(backup.x, backup.y);
    w.InjectMouseUp(backup.x, backup.y);
    openAfterBackup = Shell().aboutBox != nullptr;
    w.InjectKey(27);
  });
  headless.PushModalDriver([&](HeadlessWindow& w) {
    if (Shell().ui.mbibForm) messages.push_back("ask: " + Shell().ui.mbibForm->glMsgStr);
    w.InjectKey(13);  // the default answer "C"
  });
  AnswerMessages(1);
  ShowAboutBox(Shell());
  EXPECT_EQ(messages, (std::vector<std::string>{"ask: BackUp Data To Which Drive ?",
                                                "Backup Successfully Taken!"}));
  EXPECT_TRUE(openAfterBackup);
  // The database file is copied onto the drive, and the store's database is open again afterwards.
  EXPECT_TRUE(std::filesystem::exists(drive / "Kestr.Amd"));
  EXPECT_NE(Shell().store.database, nullptr);  // reopened
}

}  // namespace
}  // namespace kestrova::shell::testing
