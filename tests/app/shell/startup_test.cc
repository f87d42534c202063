// Start-up and shutdown of the program over the headless platform: the
// installed-files check, the database open, the caption, the single
// instance, the always-maximised rule and the orderly shutdown.
#include <filesystem>

#include "tests/app/shell/shell_fixture.h"

namespace kestrova::shell::testing {
namespace {

using platform::HeadlessPlatform;
using platform::ShowState;
using platform::TrayAction;

TEST_F(ShellTest, FirstActivationOpensTheDatabaseBuildsTheMenuAndHidesBehindTheIcon) {
  Start();
  EXPECT_NE(Shell().store.database, nullptr);
  EXPECT_EQ(Shell().store.defaultLayoutName, "Symbol Demo");
  EXPECT_EQ(MainWindow().Caption(), "Quillmarsh Kestrova - Symbol Demo");
  EXPECT_EQ(Shell().menus.MainMenu().MenuIsLoadedYN, 1);
  EXPECT_EQ(MainWindow().State(), ShowState::kHidden);
  EXPECT_EQ(Shell().ChkMouseMoveYN, 1);
  ASSERT_EQ(headless.trayCalls.size(), 1u);
  EXPECT_EQ(headless.trayCalls[0].action, TrayAction::kAdd);
  EXPECT_EQ(headless.trayCalls[0].iconNumber, 101);
  EXPECT_EQ(Shell().ui.glScaleX, 800.0f / 640);  // the screen was measured
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(Shell().ended);
}

TEST_F(ShellTest, LaterActivationsDoNothing) {
  Start();
  const auto trayCalls = headless.trayCalls.size();
  MainWindow().InjectActivate();
  MainWindow().InjectActivate();
  EXPECT_EQ(headless.trayCalls.size(), trayCalls);
  EXPECT_EQ(services.installs.size(), 1u);
}

// Each failure of the first activation: its message, and that the program
// ends having neither hooked nor kept the database.
TEST_F(ShellTest, StartUpFailuresEndTheProgramWithTheirMessage) {
  struct Case {
    const char* label;
    const char* removeFile;   // removed before the start ("" none)
    const char* password;     // the program's password
    std::string message;
  };
  const std::string wrongPassword =
      std::string("Layout Database Could Not Be Read: Wrong Password Or Not A Kestrova Database.") + "\r" +
      "Please ReStart Kestrova.";
  const Case cases[] = {
      // Followed by the data folder (the test's own, known after SetUp).
      {"database missing", "KESTR.AMD", kPassword,
       "File Not Found.\rThe Layout Database KESTR.AMD Is Kept In\r"},
      {"hook library missing", "KESTR.DLL", kPassword, "File Not Found."},
      {"compiled layout missing", "RVX.KBL", kPassword, "File Not Found."},
      {"wrong database password", "", "not-the-key", wrongPassword},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    messages.clear();
    headless.trayCalls.clear();
    services.installs.clear();
    SetUp();
    if (*c.removeFile) std::filesystem::remove(folder / c.removeFile);
    AnswerMessages(1);
    Start(c.password);
    const std::string expected = c.message.back() == '\r'
                                     ? c.message + (folder / "ProgramData" / "Kestrova").string()
                                     : c.message;
    EXPECT_EQ(messages, std::vector<std::string>{expected});
    EXPECT_TRUE(Shell().ended);
    EXPECT_EQ(Shell().store.database, nullptr);
    EXPECT_TRUE(services.installs.empty());
    EXPECT_EQ(Shell().menus.MainMenu().MenuIsLoadedYN, 0);
    for (const auto& call : headless.trayCalls) EXPECT_EQ(call.action, TrayAction::kDelete);
  }
}

// The shortcuts start the program in the data folder; started from its own
// folder (a double-click on the program), it finds the database in the data
// folder. A database in the current folder comes first.
TEST_F(ShellTest, TheDatabaseIsOpenedInTheCurrentFolderOrElseInTheDataFolder) {
  struct Case {
    const char* label;
    bool startInData;       // else in the program's folder
    bool inProgramFolder;   // a database lies in the program's folder too
    bool openedInData;
  };
  const Case cases[] = {
      {"started in the data folder", true, false, true},
      {"started in the program folder", false, false, true},
      {"a database in the current folder comes first", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    const auto data = folder / "ProgramData" / "Kestrova";
    const auto program = folder / "Program Files";
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(program);
    std::filesystem::copy_file(folder / "KESTR.AMD", data / "KESTR.AMD");
    if (c.inProgramFolder) std::filesystem::copy_file(folder / "KESTR.AMD", program / "KESTR.AMD");
    headless.currentDirectory = (c.startInData ? data : program).string();
    Start();
    EXPECT_FALSE(Shell().ended);
    EXPECT_NE(Shell().store.database, nullptr);
    EXPECT_EQ(Shell().store.databaseDirectory, c.openedInData ? data : program);
  }
}

TEST_F(ShellTest, MissingCompiledLayoutIsReportedBeforeTheDatabaseIsOpened) {
  std::filesystem::remove(folder / "RVX.KBL");
  // A database that would not open either: only "File Not Found." may show.
  std::ofstream(folder / "KESTR.AMD", std::ios::binary | std::ios::trunc) << "not a database";
  AnswerMessages(2);
  Start();
  EXPECT_EQ(messages, std::vector<std::string>{"File Not Found."});
}

TEST_F(ShellTest, ASecondInstanceEndsSilentlyWithoutTouchingAnything) {
  services.anotherInstance = true;
  EXPECT_FALSE(Load());
  MainWindow().InjectActivate();
  EXPECT_TRUE(Shell().ended);
  EXPECT_EQ(Shell().store.database, nullptr);
  EXPECT_TRUE(headless.trayCalls.empty());
  EXPECT_TRUE(services.installs.empty());
  EXPECT_EQ(headless.ModalLoopsRun(), 0);
  EXPECT_EQ(MainWindow().State(), ShowState::kHidden);
}

TEST_F(ShellTest, TheMainWindowIsAlwaysMaximisedMinimisedOrHidden) {
  Start();
  ASSERT_TRUE(MainWindow().Restore());
  EXPECT_EQ(MainWindow().State(), ShowState::kMaximised);
  ASSERT_TRUE(MainWindow().Minimise());
  EXPECT_EQ(MainWindow().State(), ShowState::kMinimised);
}

TEST_F(ShellTest, ShutdownClosesTheDatabaseReleasesTheHookRemovesTheIconAndUnloadsForms) {
  bool viewerUnloaded = false;
  Start();
  Shell().screens.viewerIsLoaded = [] { return true; };
  Shell().screens.unloadViewer = [&] { viewerUnloaded = true; };
  ASSERT_EQ(headless.loadableLibraries[DllPath()], 1);
  MainWindow().InjectClose();
  EXPECT_TRUE(Shell().ended);
  EXPECT_EQ(Shell().store.database, nullptr);
  EXPECT_TRUE(viewerUnloaded);
  EXPECT_EQ(headless.loadableLibraries[DllPath()], 0);
  ASSERT_FALSE(headless.trayCalls.empty());
  EXPECT_EQ(headless.trayCalls.back().action, TrayAction::kDelete);
  EXPECT_TRUE(Shell().ui.liveForms.empty());
  // The database file is free again: another opener gets it.
  store::StoreContext other;
  other.databaseDirectory = folder;
  other.databasePassword = kPassword;
  EXPECT_EQ(store::OpenLayoutDatabase(other), "OK");
  store::CloseLayoutDatabase(other);
}

// Signing out runs the exit's steps at once, even with a box open: the box
// is closed without an answer and nothing waits for the user.
TEST_F(ShellTest, EndOfSessionRunsTheExitStepsWithoutAskingAnything) {
  struct Case {
    const char* label;
    bool boxOpen;
  } cases[] = {{"nothing open", false}, {"a message box open", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    Start();
    ASSERT_EQ(headless.loadableLibraries[DllPath()], 1);
    if (c.boxOpen) {
      headless.PushModalDriver([this](platform::HeadlessWindow&) { MainWindow().InjectEndSession(); });
      ShowSystemMessage(Shell().ui, "Saved.");
      EXPECT_EQ(headless.PendingModalDrivers(), 0u);
    } else {
      MainWindow().InjectEndSession();
    }
    EXPECT_TRUE(Shell().ended);
    EXPECT_EQ(Shell().store.database, nullptr);
    EXPECT_EQ(headless.loadableLibraries[DllPath()], 0);
    EXPECT_EQ(headless.trayCalls.back().action, TrayAction::kDelete);
    EXPECT_TRUE(Shell().ui.liveForms.empty());
    EXPECT_EQ(Shell().ui.mbibForm, nullptr);
    store::StoreContext other;
    other.databaseDirectory = folder;
    other.databasePassword = kPassword;
    EXPECT_EQ(store::OpenLayoutDatabase(other), "OK");
    store::CloseLayoutDatabase(other);
  }
}

struct HelperCase {
  const char* label;
  std::string in;
  std::string withBackslash;
  int trimmedLength;
  std::string upperTrim;
};

TEST(ShellHelpers, TextHelpers) {
  const HelperCase cases[] = {
      {"plain directory", "C:\\windows", "C:\\windows\\", 10, "C:\\WINDOWS"},
      {"trailing backslash", "C:\\", "C:\\", 3, "C:\\"},
      {"backslash before spaces", "C:\\dir\\  ", "C:\\dir\\  ", 7, "C:\\DIR\\"},
      {"blank", "   ", "   \\", 0, ""},
      {"name with spaces", "  MDITForm ", "  MDITForm \\", 8, "MDITFORM"},
  };
  for (const HelperCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(WithBackslash(c.in), c.withBackslash);
    EXPECT_EQ(TrimmedLength(c.in), c.trimmedLength);
    EXPECT_EQ(UpperTrim(c.in), c.upperTrim);
  }
}

TEST_F(ShellTest, FileAndDirectoryHelpers) {
  ASSERT_TRUE(Load());
  std::filesystem::create_directories(folder / "empty");
  EXPECT_EQ(FileExists(Shell(), (folder / "RVX.KBL").string()), 1);
  EXPECT_EQ(FileExists(Shell(), folder.string()), 0);
  EXPECT_EQ(FileExists(Shell(), "  "), 0);
  EXPECT_EQ(FileExists(Shell(), (folder / "NONE.KBL").string()), 0);
  EXPECT_EQ(DirectoryExists(Shell(), folder.string()), 1);
  EXPECT_EQ(DirectoryExists(Shell(), (folder / "empty").string()), 0);
  EXPECT_EQ(ProgramDirectory(Shell()), folder);
  EXPECT_EQ(WindowsDirectory(Shell()), folder);
}

}  // namespace
}  // namespace kestrova::shell::testing
