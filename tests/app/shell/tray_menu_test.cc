// The notification icon's context menu: its contents for no, one, three and
// a hundred layouts, the default checked, the typing switch item, picking a
// layout (the default set without a window), and the other items.
#include "app/shell/tray_menu.h"

#include <fstream>
#include <iterator>

#include "app/shell/default_layout.h"
#include "app/shell/typing_engine.h"
#include "app/store/system_settings.h"
#include "tests/app/shell/shell_fixture.h"

namespace kestrova::shell::testing {
namespace {

using platform::TrayMenuItem;

// A layout's VALUES: every entry the same code, so RVX.KBL shows which
// layout was compiled into it.
std::string ValuesOf(char code) { return std::string(240, code); }

class TrayMenuTest : public ShellTest {
 protected:
  // Stores layouts named `names`, layout i assigning code 'A' + i % 26
  // everywhere and link key 'L' for the second one.
  void StoreLayouts(const std::vector<std::string>& names) {
    auto opened = store::Database::Open(folder / "KESTR.AMD", kPassword, /*exclusive=*/false);
    ASSERT_TRUE(opened.database) << opened.description;
    auto rs = store::Recordset::Open(*opened.database, store::kSelectKbl);
    ASSERT_TRUE(rs);
    for (std::size_t i = 0; i < names.size(); ++i) {
      ASSERT_TRUE(rs->AddNew());
      ASSERT_TRUE(rs->SetField("NAME", store::FieldValue(names[i])));
      ASSERT_TRUE(rs->SetField("FONTNAME", store::FieldValue(std::string("Symbol"))));
      ASSERT_TRUE(rs->SetField("VALUES", store::FieldValue(ValuesOf(static_cast<char>('A' + i % 26)))));
      ASSERT_TRUE(rs->SetField("VALUES1", store::FieldValue(std::string(48, ' '))));
      ASSERT_TRUE(rs->SetField("LINKKEY", store::FieldValue(std::int64_t{i == 1 ? 'L' : 0})));
      ASSERT_TRUE(rs->Update());
    }
    rs->Close();
    opened.database->Close();
  }

  // The texts of the menu's items ("-" for a separator), "*" before a checked one.
  static std::vector<std::string> Texts(const std::vector<TrayMenuItem>& items) {
    std::vector<std::string> texts;
    for (const TrayMenuItem& item : items) {
      texts.push_back(item.separator ? "-" : (item.checked ? "*" : "") + item.text);
    }
    return texts;
  }

  // A right click on the icon, answered by choosing the item with `text`.
  void RightClickChoosing(const std::string& text) {
    headless.trayMenuAnswers.push_back([text](const std::vector<TrayMenuItem>& items) {
      for (const TrayMenuItem& item : items) {
        if (item.text == text) return item.command;
      }
      return 0;
    });
    MainWindow().InjectMouseMove(kIconRightButtonUp, 0);
  }

  std::string CompiledFile() {
    std::ifstream in(folder / "RVX.KBL", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(TrayMenuTest, ContentsByNumberOfLayouts) {
  struct Case {
    const char* label;
    int layouts;
    std::vector<std::string> expected;  // empty: checked separately below
  };
  const std::vector<std::string> tail = {"*&Typing in Symbol Demo", "On-Screen &Keyboard",
                                         "Open Keyboard At &Start",  "-",
                                         "&Open Kestrova",           "&Help",
                                         "E&xit"};
  auto with = [&tail](std::vector<std::string> head) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  const Case cases[] = {
      {"no layout", 0, with({})},
      {"the default alone", 1, with({"*&1 Symbol Demo", "-"})},
      {"three, default first, the others by name", 3,
       with({"*&1 Symbol Demo", "&2 Alpha", "&3 Beta", "-"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    const std::vector<std::string> all = {"Beta", "Symbol Demo", "Alpha"};
    const std::vector<std::string> some =
        c.layouts == 1 ? std::vector<std::string>{"Symbol Demo"}
                       : std::vector<std::string>(all.begin(), all.begin() + c.layouts);
    StoreLayouts(some);
    Start();
    EXPECT_EQ(Texts(BuildTrayMenu(Shell()).items), c.expected);
  }
}

// A hundred layouts: a screenful of rows, the default first and checked,
// then "More..."; the open item is the bold (default) one.
TEST_F(TrayMenuTest, HundredLayoutsShowAScreenfulAndMore) {
  std::vector<std::string> names;
  for (int i = 0; i < 100; ++i) names.push_back("Layout " + std::to_string(100 + i));
  names[57] = "Symbol Demo";
  StoreLayouts(names);
  Start();
  const TrayMenu menu = BuildTrayMenu(Shell());
  const auto texts = Texts(menu.items);
  ASSERT_EQ(menu.layouts.size(), kMenuLayoutCount);
  EXPECT_EQ(texts[0], "*&1 Symbol Demo");
  EXPECT_EQ(texts[1], "&2 Layout 100");
  EXPECT_EQ(texts[9], "1&0 Layout 108");
  EXPECT_EQ(texts[10], "&More...");
  EXPECT_EQ(texts[11], "-");
  int bold = 0;
  for (const TrayMenuItem& item : menu.items) bold += item.isDefault ? 1 : 0;
  EXPECT_EQ(bold, 1);
  EXPECT_TRUE(menu.items[menu.items.size() - 3].isDefault) << "Open Kestrova";
}

// The typing item follows the engine and names the default; ampersands in
// names are shown, not taken as access keys.
TEST_F(TrayMenuTest, TypingItemFollowsTheEngine) {
  TearDown();
  defaultName = "R&D Keys";
  SetUp();
  StoreLayouts({"R&D Keys"});
  Start();
  EXPECT_EQ(Texts(BuildTrayMenu(Shell()).items)[0], "*&1 R&&D Keys");
  EXPECT_EQ(Texts(BuildTrayMenu(Shell()).items)[2], "*&Typing in R&&D Keys");
  UnloadTypingEngine(Shell(), kTrayModify);
  EXPECT_EQ(Texts(BuildTrayMenu(Shell()).items)[2], "&Typing in R&&D Keys");
}

TEST_F(TrayMenuTest, PickingALayoutMakesItTheDefaultWithoutAWindow) {
  StoreLayouts({"Symbol Demo", "Second Keys"});
  Start();
  const auto windowsBefore = headless.Windows().size();
  const auto broadcastsBefore = headless.broadcasts.size();
  RightClickChoosing("&2 Second Keys");
  EXPECT_EQ(Shell().store.defaultLayoutName, "Second Keys");
  EXPECT_EQ(headless.ModalLoopsRun(), 0) << "no question and no notice";
  EXPECT_EQ(headless.Windows().size(), windowsBefore);
  EXPECT_EQ(MainWindow().State(), platform::ShowState::kHidden);
  // RVX.KBL holds the layout's assignments and its own link key.
  const std::string compiled = CompiledFile();
  EXPECT_NE(compiled.find(ValuesOf('B')), std::string::npos);
  EXPECT_NE(compiled.find(std::string("L") + ValuesOf('B')), std::string::npos);
  EXPECT_EQ(headless.broadcasts.size(), broadcastsBefore + 1);
  EXPECT_EQ(headless.trayCalls.back().tip.substr(0, 52),
            "Quillmarsh Kestrova - Default Keyboard - Second Keys");
  EXPECT_EQ(MainWindow().Caption(), "Quillmarsh Kestrova 2005 - Default Keyboard - Second Keys");
  ASSERT_FALSE(headless.balloons.empty());
  EXPECT_EQ(headless.balloons.back().text, "Default Keyboard - Second Keys");
  // The user's own settings keep the default (SYSTEM stays the machine's);
  // the menu now shows it first and checked, the one before it second.
  EXPECT_EQ(headless.userSettings[platform::kUserDefaultLayout], "Second Keys");
  EXPECT_EQ(store::ReadSystemText(Shell().store, "DEFKBLNAME"), "Symbol Demo");
  EXPECT_EQ(Texts(BuildTrayMenu(Shell()).items)[0], "*&1 Second Keys");
  RightClickChoosing("&2 Symbol Demo");
  RightClickChoosing("&2 Second Keys");
  EXPECT_EQ(Texts(BuildTrayMenu(Shell()).items)[1], "&2 Symbol Demo") << "most recent first";
}

// A layout deleted meanwhile (by another copy of the database, say) is told
// and nothing changes.
TEST_F(TrayMenuTest, PickingALayoutThatIsGoneSaysSo) {
  StoreLayouts({"Symbol Demo", "Second Keys"});
  Start();
  const TrayMenu menu = BuildTrayMenu(Shell());
  ASSERT_TRUE(Shell().store.database->Execute("DELETE FROM KBL WHERE NAME = 'Second Keys'"));
  AnswerMessages(1);
  RunTrayMenuCommand(Shell(), menu, kTrayFirstLayout + 1);
  EXPECT_EQ(messages, (std::vector<std::string>{"Record Not Found!\rCould Not Set Default."}));
  EXPECT_EQ(Shell().store.defaultLayoutName, "Symbol Demo");
}

// User settings that refuse the write: told, and nothing changes (no
// compile, no broadcast).
TEST_F(TrayMenuTest, PickingALayoutTheSettingsRefuseSaysSo) {
  StoreLayouts({"Symbol Demo", "Second Keys"});
  Start();
  headless.userSettingsWritable = false;
  const std::string compiledBefore = CompiledFile();
  const auto broadcastsBefore = headless.broadcasts.size();
  AnswerMessages(1);
  RightClickChoosing("&2 Second Keys");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "Settings Error!\rYour Own Settings Could Not Be Written.\rCould Not Set Default.");
  EXPECT_EQ(Shell().store.defaultLayoutName, "Symbol Demo");
  EXPECT_EQ(CompiledFile(), compiledBefore);
  EXPECT_EQ(headless.broadcasts.size(), broadcastsBefore);
}

TEST_F(TrayMenuTest, TypingItemSwitchesTheEngineAndKeepsTheWindow) {
  StoreLayouts({"Symbol Demo"});
  Start();
  MainWindow().InjectMouseMove(kIconLeftButtonUp, 0);  // the window shown
  RightClickChoosing("&Typing in Symbol Demo");  // checked: typing goes off
  RightClickChoosing("&Typing in Symbol Demo");  // unchecked: typing comes on
  ASSERT_EQ(headless.trayMenus.size(), 2u);
  EXPECT_EQ(headless.trayMenus[1][2].checked, false);
  EXPECT_NE(Shell().libraryHandle, 0u) << "loaded again";
  EXPECT_EQ(MainWindow().State(), platform::ShowState::kMaximised) << "the window stays";
  ASSERT_GE(headless.balloons.size(), 2u);
  EXPECT_EQ(headless.balloons[headless.balloons.size() - 2].text, "Typing Off");
  EXPECT_EQ(headless.balloons.back().text, "Typing On - Symbol Demo");
}

// Open brings the window as a left click does; Exit is the program's exit;
// a menu left without a choice does nothing.
TEST_F(TrayMenuTest, OpenExitAndNoChoice) {
  Start();
  MainWindow().InjectMouseMove(kIconRightButtonUp, 0);  // no answer queued: no choice
  EXPECT_EQ(MainWindow().State(), platform::ShowState::kHidden);
  RightClickChoosing("&Open Kestrova");
  EXPECT_EQ(MainWindow().State(), platform::ShowState::kMaximised);
  EXPECT_EQ(Shell().ChkMouseMoveYN, 0);
  RightClickChoosing("E&xit");
  EXPECT_TRUE(Shell().ended);
  EXPECT_EQ(headless.trayCalls.back().action, platform::TrayAction::kDelete);
  EXPECT_FALSE(Shell().store.database);
}

// The window's own pointer moves reach the same handler: one at x = 517
// with a y of its own is no right click on the icon.
TEST_F(TrayMenuTest, PointerMoveOverTheShownWindowOpensNoMenu) {
  Start();
  MainWindow().InjectMouseMove(kIconLeftButtonUp, 0);
  MainWindow().InjectMouseMove(kIconRightButtonUp, 40);
  EXPECT_TRUE(headless.trayMenus.empty());
  MainWindow().InjectMouseMove(kIconRightButtonUp, 0);
  EXPECT_EQ(headless.trayMenus.size(), 1u) << "the icon's right click while the window is shown";
}

TEST_F(TrayMenuTest, MoreOpensTheEditorsLayoutList) {
  std::vector<std::string> names;
  for (int i = 0; i < 12; ++i) names.push_back("Layout " + std::to_string(10 + i));
  StoreLayouts(names);
  Start();
  RightClickChoosing("&More...");
  EXPECT_EQ(MainWindow().State(), platform::ShowState::kMaximised);
  EXPECT_TRUE(program->Editor().isOpen);
  EXPECT_TRUE(program->Editor().PickListOpen);
}

}  // namespace
}  // namespace kestrova::shell::testing

namespace kestrova::shell::testing {
namespace {

// Whichever path sets the loaded engine's tip (start-up, a layout picked in
// the icon's menu, the typing switch off and on again), the tip and the
// menu's typing row say the same for the same state of the 32-bit side.
TEST_F(TrayMenuTest, OneTipWordingPerStateOfTheThirtyTwoBitSide) {
  struct Case {
    const char* label;
    bool hostStarts;
    const char* tipPrefix;
    const char* typingRowNote;
  };
  const Case cases[] = {
      {"32-bit side runs", true, "Quillmarsh Kestrova - Default Keyboard - ", ""},
      {"32-bit side cannot start", false, "Quillmarsh Kestrova (not in 32-bit programs) - ",
       " (not in 32-bit programs)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    headless.userSettings.clear();  // the platform, with the user's default, outlives each program
    SetUp();
    services.hostStarts = c.hostStarts;
    StoreLayouts({"Symbol Demo", "Second Keys"});
    Start();
    const auto tip = [&] { return headless.trayCalls.back().tip; };
    EXPECT_EQ(tip(), TrayTipField(c.tipPrefix + std::string("Symbol Demo"))) << "start-up";
    RightClickChoosing("&2 Second Keys");
    EXPECT_EQ(tip(), TrayTipField(c.tipPrefix + std::string("Second Keys"))) << "picked in the menu";
    EXPECT_EQ(Texts(BuildTrayMenu(Shell()).items)[3], "*&Typing in Second Keys" + std::string(c.typingRowNote));
    RightClickChoosing("&Typing in Second Keys" + std::string(c.typingRowNote));
    EXPECT_EQ(Texts(BuildTrayMenu(Shell()).items)[3], "&Typing in Second Keys") << "typing off";
    RightClickChoosing("&Typing in Second Keys");
    EXPECT_EQ(tip(), TrayTipField(c.tipPrefix + std::string("Second Keys"))) << "switched on again";
  }
}

}  // namespace
}  // namespace kestrova::shell::testing

namespace kestrova::shell::testing {
namespace {

// The 32-bit host starts on a thread of its own, so its answer comes after
// the start-up: meanwhile the tip and the typing row say 32-bit programs are
// not reached (true until the host runs); the answer then gives the wording
// of its state, over whatever came meanwhile. A release of the engine (the
// switch key, the end) calls the start off, and an answer after it changes
// nothing.
TEST_F(TrayMenuTest, TheThirtyTwoBitSidesAnswerFollowsWhateverCameMeanwhile) {
  const std::string full = "Quillmarsh Kestrova - Default Keyboard - ";
  const std::string no32 = "Quillmarsh Kestrova (not in 32-bit programs) - ";
  struct Case {
    const char* label;
    const char* meanwhile;  // "", "pick", "switch off", "switch off and on", "exit"
    bool hostStarts;
    std::string tipAfter;  // "" when the icon is gone
    std::vector<std::string> hostCalls;
  };
  const Case cases[] = {
      {"started", "", true, full + "Symbol Demo", {"start"}},
      {"failed", "", false, no32 + "Symbol Demo", {"start"}},
      {"a pick meanwhile, started", "pick", true, full + "Second Keys", {"start"}},
      {"a pick meanwhile, failed", "pick", false, no32 + "Second Keys", {"start"}},
      {"switched off meanwhile", "switch off", true, kDisabledTip, {"start", "call-off"}},
      {"switched off and on meanwhile", "switch off and on", true, full + "Symbol Demo",
       {"start", "call-off", "start"}},
      {"the end meanwhile", "exit", true, "", {"start", "call-off"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    headless.userSettings.clear();
    SetUp();
    services.hostCalls.clear();
    services.hostRunning = false;
    services.answerLater = true;
    services.hostStarts = c.hostStarts;
    StoreLayouts({"Symbol Demo", "Second Keys"});
    Start();
    const auto tip = [&] { return headless.trayCalls.back().tip; };
    EXPECT_EQ(tip(), TrayTipField(no32 + "Symbol Demo")) << "before the answer";
    EXPECT_EQ(MainWindow().State(), platform::ShowState::kHidden) << "the start-up does not wait";
    const std::string meanwhile = c.meanwhile;
    if (meanwhile == "pick") RightClickChoosing("&2 Second Keys");
    // What the switch key runs.
    if (meanwhile.rfind("switch off", 0) == 0) SwitchTypingKeepingWindow(Shell());
    if (meanwhile == "switch off and on") SwitchTypingKeepingWindow(Shell());
    if (meanwhile == "exit") program->MainForm().Unload();
    const bool waited = !services.hostCalls.empty() && services.hostCalls.back().rfind("start", 0) == 0;
    EXPECT_EQ(services.AnswerHostStart(), waited);
    std::vector<std::string> calls;
    for (const std::string& call : services.hostCalls) calls.push_back(call.substr(0, call.find(' ')));
    EXPECT_EQ(calls, c.hostCalls);
    if (c.tipAfter.empty()) {
      EXPECT_EQ(headless.trayCalls.back().action, platform::TrayAction::kDelete);
      EXPECT_FALSE(Shell().thirtyTwoBitSideStarted);
      continue;
    }
    EXPECT_EQ(tip(), TrayTipField(c.tipAfter));
    EXPECT_EQ(Shell().thirtyTwoBitSideStarted, c.tipAfter.rfind(full, 0) == 0);
  }
}

}  // namespace
}  // namespace kestrova::shell::testing
