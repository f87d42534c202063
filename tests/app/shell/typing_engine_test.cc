// The typing engine and the notification-area icon: the tip field, the
// install call, loading and unloading in every order, a library that cannot
// be loaded, and the icon's mouse messages.
#include "app/shell/typing_engine.h"

#include "shared/install_guard.h"
#include "tests/app/shell/shell_fixture.h"

namespace kestrova::shell::testing {
namespace {

using platform::ShowState;
using platform::TrayAction;

const std::string kEnabledTip = "Quillmarsh Kestrova - Default Keyboard - ";

TEST(TrayTip, FieldHoldsTheTipANulAndSpacesCutAt64) {
  struct Case {
    const char* label;
    std::string tip;
    std::string field;
  };
  const std::string thirty(30, 'N');
  const Case cases[] = {
      {"short tip", "Quillmarsh Kestrova(Disabled)",
       std::string("Quillmarsh Kestrova(Disabled)") + '\0' + std::string(34, ' ')},
      {"empty tip", "", std::string(1, '\0') + std::string(63, ' ')},
      {"63 characters keep their NUL", std::string(63, 'x'), std::string(63, 'x') + '\0'},
      {"30-character layout name is cut", kEnabledTip + thirty, (kEnabledTip + thirty).substr(0, 64)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string field = TrayTipField(c.tip);
    EXPECT_EQ(field.size(), 64u);
    EXPECT_EQ(field, c.field);
  }
}

TEST_F(ShellTest, LoadingInstallsWithTheAgreedOffsetAndGuard) {
  Start();
  ASSERT_EQ(services.installs.size(), 1u);
  const auto& call = services.installs[0];
  EXPECT_EQ(call.library, Shell().libraryHandle);
  EXPECT_EQ(call.plus, call.library + kInstallHandleOffset);
  EXPECT_EQ(call.guard, kInstallGuardNumber);
  EXPECT_EQ(call.proc, headless.Get().libraries.ProcByOrdinal(call.library, kInstallKeyHookOrdinal));
  EXPECT_EQ(headless.trayCalls.back().tip, TrayTipField(kEnabledTip + "Symbol Demo"));
  EXPECT_EQ(MainWindow().IconNumber(), 101);
}

// Sequences of "&Load" and "&UnLoad": the library references held, the icon
// and tip after the last step, and the window hidden behind the icon.
TEST_F(ShellTest, LoadAndUnloadInAnyOrderHoldAtMostOneLibraryReference) {
  struct Case {
    const char* label;
    std::vector<bool> loads;  // true "&Load", false "&UnLoad"
    int references;
    int icon;
    std::string tip;
  };
  const Case cases[] = {
      {"load twice", {true, true}, 1, 101, kEnabledTip + "Symbol Demo"},
      {"unload", {false}, 0, 102, "Quillmarsh Kestrova(Disabled)"},
      {"unload twice", {false, false}, 0, 102, "Quillmarsh Kestrova(Disabled)"},
      {"unload then load", {false, true}, 1, 101, kEnabledTip + "Symbol Demo"},
      {"load, unload, load, load", {true, false, true, true}, 1, 101, kEnabledTip + "Symbol Demo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    headless.trayCalls.clear();
    SetUp();
    Start();
    for (bool load : c.loads) {
      (void)MainWindow().Show();
      Shell().ChkMouseMoveYN = 0;
      if (load) {
        LoadTypingEngine(Shell(), kTrayModify);
      } else {
        UnloadTypingEngine(Shell(), kTrayModify);
      }
      EXPECT_EQ(MainWindow().State(), ShowState::kHidden);
      EXPECT_EQ(Shell().ChkMouseMoveYN, 1);
    }
    EXPECT_EQ(headless.loadableLibraries[DllPath()], c.references);
    const auto& last = headless.trayCalls.back();
    EXPECT_EQ(last.action, TrayAction::kModify);
    EXPECT_EQ(last.iconNumber, c.icon);
    EXPECT_EQ(last.tip, TrayTipField(c.tip));
    EXPECT_EQ(MainWindow().IconNumber(), c.icon);
  }
}

// A library that cannot be loaded, one without the install call and one whose
// install call fails end alike, at start-up (the icon is added) and from the
// menu (it is modified): nothing installed, no reference kept, the disabled
// icon and tip.
TEST_F(ShellTest, ALibraryThatCannotInstallTheHookShowsTheDisabledIcon) {
  struct Case {
    const char* label;
    bool atStartUp;
    bool loadable;
    bool hasInstallExport;
    TrayAction action;
    bool installFails = false;  // the library refuses the call (its mark cannot be created)
  };
  const Case cases[] = {
      {"start-up, library cannot be loaded", true, false, true, TrayAction::kAdd},
      {"start-up, library lacks export ordinal 2", true, true, false, TrayAction::kAdd},
      {"start-up, the install call fails", true, true, true, TrayAction::kAdd, true},
      {"menu, library cannot be loaded", false, false, true, TrayAction::kModify},
      {"menu, library lacks export ordinal 2", false, true, false, TrayAction::kModify},
      {"menu, the install call fails", false, true, true, TrayAction::kModify, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    headless.trayCalls.clear();
    SetUp();
    auto breakLibrary = [&] {
      if (!c.loadable) headless.loadableLibraries.erase(DllPath());  // the file is there, the load fails
      if (!c.hasInstallExport) headless.missingExports[DllPath()] = {kInstallKeyHookOrdinal};
      if (c.installFails) services.installResult = 0;
    };
    messages.clear();
    if (c.installFails) AnswerMessages(1);
    if (c.atStartUp) breakLibrary();
    Start();
    if (!c.atStartUp) {
      breakLibrary();
      services.installs.clear();
      (void)MainWindow().Show();
      LoadTypingEngine(Shell(), kTrayModify);
    }
    EXPECT_EQ(services.installs.size(), c.installFails ? 1u : 0u);
    EXPECT_EQ(Shell().libraryHandle, 0u);
    if (c.loadable) {
      EXPECT_EQ(headless.loadableLibraries[DllPath()], 0);
    }
    if (c.atStartUp) {
      EXPECT_EQ(headless.trayCalls.size(), 1u);
    }
    EXPECT_EQ(headless.trayCalls.back().action, c.action);
    EXPECT_EQ(headless.trayCalls.back().iconNumber, 102);
    EXPECT_EQ(headless.trayCalls.back().tip, TrayTipField("Quillmarsh Kestrova(Disabled)"));
    EXPECT_EQ(MainWindow().IconNumber(), 102);
    EXPECT_EQ(MainWindow().State(), ShowState::kHidden);
    // A hook that could not be installed is said; a library that is not
    // there or not the hook library gives only the disabled icon.
    EXPECT_EQ(messages, c.installFails ? std::vector<std::string>{kMsgHookNotInstalled}
                                       : std::vector<std::string>{});
  }
}

// A taskbar made anew (Explorer restarted) gets the icon it last showed, in
// either state; after the exit removed the icon nothing is added.
TEST_F(ShellTest, ANewTaskbarGetsTheIconAgain) {
  enum class Before { kNothing, kUnload, kExit };
  struct Case {
    const char* label;
    Before before;
    bool added;
    int icon;
    std::string tip;
  } cases[] = {
      {"enabled", Before::kNothing, true, 101, "Quillmarsh Kestrova - Default Keyboard - Symbol Demo"},
      {"disabled", Before::kUnload, true, 102, "Quillmarsh Kestrova(Disabled)"},
      {"after the exit", Before::kExit, false, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    Start();
    if (c.before == Before::kUnload) UnloadTypingEngine(Shell(), kTrayModify);
    if (c.before == Before::kExit) MainWindow().InjectClose();
    const size_t callsBefore = headless.trayCalls.size();
    MainWindow().InjectTaskbarCreated();
    if (!c.added) {
      EXPECT_EQ(headless.trayCalls.size(), callsBefore);
      continue;
    }
    ASSERT_EQ(headless.trayCalls.size(), callsBefore + 1);
    const auto& call = headless.trayCalls.back();
    EXPECT_EQ(call.action, TrayAction::kAdd);
    EXPECT_EQ(call.id, 1);
    EXPECT_EQ(call.iconNumber, c.icon);
    EXPECT_EQ(call.tip, TrayTipField(c.tip));
    EXPECT_EQ(MainWindow().IconNumber(), c.icon);
  }
}

// Whoever changes the default (the editor, the icon's menu) tells the shell
// once: the caption names the new default, and the tip too while the engine
// is loaded; an unloaded engine keeps its "Disabled" tip.
TEST_F(ShellTest, DefaultLayoutChangedRenamesTheCaptionAndTheLoadedEnginesTip) {
  struct Case {
    const char* label;
    bool engineLoaded;
    std::string name;
    std::string tip;
  } cases[] = {
      {"engine loaded", true, "Beta", kEnabledTip + "Beta"},
      {"default deleted", true, "", kEnabledTip},
      {"engine unloaded", false, "Beta", "Quillmarsh Kestrova(Disabled)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    Start();
    if (!c.engineLoaded) UnloadTypingEngine(Shell(), kTrayModify);
    const std::size_t trayCallsBefore = headless.trayCalls.size();
    Shell().store.defaultLayoutName = c.name;
    DefaultLayoutChanged(Shell());
    EXPECT_EQ(MainWindow().Caption(), "Quillmarsh Kestrova 2005 - Default Keyboard - " + c.name);
    EXPECT_EQ(Shell().trayIcon.tip, c.tip);
    EXPECT_EQ(headless.trayCalls.size(), trayCallsBefore + (c.engineLoaded ? 1 : 0));
    if (c.engineLoaded) {
      EXPECT_EQ(headless.trayCalls.back().action, TrayAction::kModify);
    }
  }
}

TEST_F(ShellTest, LoadingRewritesTheMarkerByteAndGoesOnWhenTheFileIsRefused) {
  Start();
  std::filesystem::resize_file(folder / "RVX.KBL", 10);  // too short for the compiler
  AnswerMessages(1);
  LoadTypingEngine(Shell(), kTrayModify);
  EXPECT_EQ(messages, std::vector<std::string>{"Not a Valid Quillmarsh File Format."});
  EXPECT_EQ(headless.trayCalls.back().iconNumber, 101);
  EXPECT_NE(Shell().libraryHandle, 0u);
}

// The icon's mouse messages arrive as a mouse move whose x (in pixels) is
// the message number.
TEST_F(ShellTest, IconMessagesBringTheMaximisedWindowBackOnlyWhileItHides) {
  struct Case {
    const char* label;
    int message;
    bool hidden;  // window behind the icon (ChkMouseMoveYN 1)
    bool shown;
  };
  const Case cases[] = {
      {"left button up", 514, true, true},
      {"left double click", 515, true, true},
      // The right button opens the icon's menu instead (tray_menu_test.cc);
      // left without a choice, it changes nothing.
      {"right button up", 517, true, false},
      {"plain move", 512, true, false},
      {"left button down", 513, true, false},
      {"right button down", 516, true, false},
      {"left button up while shown", 514, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    headless.sentKeys.clear();
    SetUp();
    Start();
    if (!c.hidden) {
      MainWindow().InjectMouseMove(514, 0);  // brought back once
      headless.sentKeys.clear();
    }
    const auto stateBefore = MainWindow().State();
    MainWindow().InjectMouseMove(c.message, 0);
    if (c.shown) {
      EXPECT_EQ(MainWindow().State(), ShowState::kMaximised);
      // The keys go to the main menu in front.
      ASSERT_NE(MainMenuWindow(), nullptr);
      EXPECT_TRUE(MainMenuWindow()->HasFocus());
      EXPECT_EQ(Shell().ChkMouseMoveYN, 0);
      const std::vector<std::pair<int, bool>> left{{37, false}, {37, true}};
      EXPECT_EQ(headless.sentKeys, left);
    } else {
      EXPECT_EQ(MainWindow().State(), stateBefore);
      EXPECT_TRUE(headless.sentKeys.empty());
    }
  }
}

// The Left-arrow keystroke of the click goes to the active window: it is
// sent only where it reaches no other program, and the window comes back
// either way.
TEST_F(ShellTest, IconClickSendsNoKeyToAnotherProgramInFront) {
  struct Case {
    const char* label;
    platform::ForegroundOwner front;
    bool keySent;
  } cases[] = {
      {"another program in front", platform::ForegroundOwner::kAnotherProgram, false},
      {"nobody in front", platform::ForegroundOwner::kNobody, true},
      {"the program's own window in front", platform::ForegroundOwner::kThisProgram, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    headless.sentKeys.clear();
    SetUp();
    Start();
    headless.foreground = c.front;
    MainWindow().InjectMouseMove(kIconLeftButtonUp, 0);
    EXPECT_EQ(MainWindow().State(), ShowState::kMaximised);
    ASSERT_NE(MainMenuWindow(), nullptr);
    EXPECT_TRUE(MainMenuWindow()->HasFocus());
    EXPECT_EQ(headless.sentKeys.empty(), !c.keySent);
  }
}

}  // namespace
}  // namespace kestrova::shell::testing

namespace kestrova::shell::testing {
namespace {

// The 32-bit side goes with the 64-bit one: started after the install at
// start-up and by "&Load" (a reload ends the running host first), ended by
// "&UnLoad" and at exit; never started when the 64-bit library fails.
TEST_F(ShellTest, TheThirtyTwoBitSideStartsAndEndsWithTheHook) {
  struct Case {
    const char* label;
    std::vector<const char*> steps;  // "load", "unload", "exit"
    std::vector<std::string> hostCalls;  // "start" stands for the start with this copy's paths
    bool runningAfter;
  };
  const std::string start = "start";
  const Case cases[] = {
      {"start-up", {}, {start}, true},
      {"load again restarts it", {"load"}, {start, "stop", start}, true},
      {"unload", {"unload"}, {start, "stop"}, false},
      {"unload, load", {"unload", "load"}, {start, "stop", start}, true},
      {"exit", {"exit"}, {start, "stop"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    services.hostCalls.clear();
    services.hostRunning = false;
    Start();
    for (const std::string step : c.steps) {
      if (step == "load") LoadTypingEngine(Shell(), kTrayModify);
      if (step == "unload") UnloadTypingEngine(Shell(), kTrayModify);
      if (step == "exit") program->MainForm().Unload();
    }
    const std::string started = "start " + (folder / "KESTRHOST32.EXE").string() + " " + (folder / "KESTR32.DLL").string();
    std::vector<std::string> expected = c.hostCalls;
    for (std::string& call : expected) {
      if (call == "start") call = started;
    }
    EXPECT_EQ(services.hostCalls, expected);
    EXPECT_EQ(services.hostRunning, c.runningAfter);
  }
}

TEST_F(ShellTest, AMissingThirtyTwoBitSideLeavesTheSixtyFourBitHookAndSaysSoInTheTip) {
  services.hostStarts = false;
  Start();
  ASSERT_EQ(services.installs.size(), 1u);
  EXPECT_EQ(MainWindow().IconNumber(), 101);
  EXPECT_EQ(headless.trayCalls.back().tip,
            TrayTipField("Quillmarsh Kestrova (not in 32-bit programs) - Symbol Demo"));
  EXPECT_FALSE(services.hostRunning);
}

TEST_F(ShellTest, AFailedSixtyFourBitLoadStartsNoThirtyTwoBitSide) {
  headless.loadableLibraries.erase(DllPath());
  Start();
  EXPECT_TRUE(services.hostCalls.empty());
  EXPECT_EQ(headless.trayCalls.back().iconNumber, 102);
}

}  // namespace
}  // namespace kestrova::shell::testing
