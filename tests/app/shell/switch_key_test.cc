// The typing switch key: reading and writing combinations, the setting in
// SYSTEM (also in a database made before the setting existed), its
// registration at start-up, refusal when another program holds it, the
// main menu's "&Switch Key", and the switch itself.
#include "app/shell/switch_key.h"

#include "app/shell/main_menu.h"
#include "app/store/system_settings.h"
#include "platform/hotkeys.h"
#include "tests/app/shell/shell_fixture.h"

namespace kestrova::shell::testing {
namespace {

using platform::kHotkeyAlt;
using platform::kHotkeyControl;
using platform::kHotkeyShift;
using platform::kHotkeyWin;

constexpr int kVkF11 = 0x7A;
constexpr unsigned kDefaultCombination = (kHotkeyControl | kHotkeyShift) * 256 + kVkF11;

TEST(KeyCombinationText, ReadAndWritten) {
  struct Case {
    const char* label;
    const char* typed;
    bool accepted;
    unsigned modifiers;
    int key;
    const char* written;
  };
  const Case cases[] = {
      {"the default", "Ctrl+Shift+F11", true, kHotkeyControl | kHotkeyShift, kVkF11, "Ctrl+Shift+F11"},
      {"any case, order and spaces", " shift + control + f11 ", true, kHotkeyControl | kHotkeyShift,
       kVkF11, "Ctrl+Shift+F11"},
      {"a letter", "alt+win+k", true, kHotkeyAlt | kHotkeyWin, 'K', "Alt+Win+K"},
      {"a digit", "Ctrl+Alt+7", true, kHotkeyControl | kHotkeyAlt, '7', "Ctrl+Alt+7"},
      {"F24", "Ctrl+F24", true, kHotkeyControl, 0x87, "Ctrl+F24"},
      {"off", "OFF", true, 0, 0, "Off"},
      {"F12 is the debugger's", "Ctrl+F12", false, 0, 0, ""},
      {"F25 does not exist", "Ctrl+F25", false, 0, 0, ""},
      {"shift alone would type", "Shift+K", false, 0, 0, ""},
      {"no key", "Ctrl+Shift", false, 0, 0, ""},
      {"two keys", "Ctrl+K+L", false, 0, 0, ""},
      {"a word", "Ctrl+Space", false, 0, 0, ""},
      {"empty", "", false, 0, 0, ""},
      {"a stray plus", "Ctrl++K", false, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto parsed = ParseKeyCombination(c.typed);
    ASSERT_EQ(parsed.has_value(), c.accepted);
    if (!parsed) continue;
    EXPECT_EQ(parsed->modifiers, c.modifiers);
    EXPECT_EQ(parsed->virtualKey, c.key);
    EXPECT_EQ(KeyCombinationText(*parsed), c.written);
  }
}

class SwitchKeyTest : public ShellTest {
 protected:
  // Answers the next input box: its text replaced by `text`, then Enter.
  void AnswerInputBox(const std::string& text) {
    headless.PushModalDriver([text](platform::HeadlessWindow& w) {
      w.InjectKey(platform::kVkEnd);
      for (int i = 0; i < 40; ++i) w.InjectKey(platform::kVkBack);
      w.InjectText(text);
      w.InjectKey(platform::kVkReturn);
    });
  }
  // What the main menu's "&Switch Key" row runs.
  void ChooseSwitchKeyRow() { ChangeSwitchKey(Shell()); }
  // The user's own switch-key setting, "<none>" when the user has none.
  std::string UsersSwitchKey() {
    const auto it = headless.userSettings.find(platform::kUserSwitchKey);
    return it == headless.userSettings.end() ? "<none>" : it->second;
  }
};

// A database of the program's first release has no settings columns: it
// opens unchanged with the default switch key, and gets the columns when a
// setting is first written; the default layout stays as it was.
TEST_F(SwitchKeyTest, OldDatabaseOpensWithTheDefaultAndGetsColumnsOnWrite) {
  Start();
  EXPECT_EQ(Shell().switchKey.text, "Ctrl+Shift+F11");
  EXPECT_TRUE(Shell().switchKey.registered);
  EXPECT_EQ(headless.hotkeys, (std::map<int, unsigned>{{kSwitchKeyId, kDefaultCombination}}));
  EXPECT_EQ(headless.ModalLoopsRun(), 0);
  auto columns = [this] {
    auto system = store::Recordset::Open(*Shell().store.database, store::kSelectSystem);
    return system ? system->FieldNames() : std::vector<std::string>{};
  };
  EXPECT_EQ(columns(), (std::vector<std::string>{"DEFKBLNAME", "COMPAWITH"})) << "opening changes nothing";
  std::string error;
  ASSERT_TRUE(store::WriteSystemText(Shell().store, store::kSwitchKeyField, "Ctrl+Alt+K", error)) << error;
  EXPECT_EQ(columns(), (std::vector<std::string>{"DEFKBLNAME", "COMPAWITH", "RECENTKBL", "SWITCHKEY"}));
  EXPECT_EQ(store::ReadSystemText(Shell().store, "DEFKBLNAME"), "Symbol Demo");
  EXPECT_EQ(store::ReadSystemText(Shell().store, store::kSwitchKeyField), "Ctrl+Alt+K");
}

// An empty SYSTEM table gets its row when a setting is written.
TEST_F(SwitchKeyTest, WritingASettingAddsTheRow) {
  Start();
  ASSERT_TRUE(Shell().store.database->Execute("DELETE FROM SYSTEM"));
  EXPECT_EQ(store::ReadSystemText(Shell().store, store::kSwitchKeyField), std::nullopt);
  std::string error;
  ASSERT_TRUE(store::WriteSystemText(Shell().store, store::kSwitchKeyField, "Off", error)) << error;
  EXPECT_EQ(store::ReadSystemText(Shell().store, store::kSwitchKeyField), "Off");
  EXPECT_EQ(store::ReadSystemText(Shell().store, "DEFKBLNAME"), "");
}

// The stored setting decides at start-up: a combination, "Off", or a text
// that is no combination (the default then).
TEST_F(SwitchKeyTest, StoredSettingAtStartUp) {
  struct Case {
    const char* label;
    const char* stored;
    bool registered;
    const char* shown;
  };
  const Case cases[] = {
      {"a combination", "Alt+Win+K", true, "Alt+Win+K"},
      {"off", "Off", false, "Off"},
      {"unreadable", "Ctrl+", true, "Ctrl+Shift+F11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    headless.hotkeys.clear();
    SetUp();
    {
      store::StoreContext ctx;
      auto opened = store::Database::Open(folder / "KESTR.AMD", kPassword);
      ASSERT_TRUE(opened.database);
      ctx.database = std::move(opened.database);
      std::string error;
      ASSERT_TRUE(store::WriteSystemText(ctx, store::kSwitchKeyField, c.stored, error)) << error;
    }
    Start();
    EXPECT_EQ(Shell().switchKey.registered, c.registered);
    EXPECT_EQ(StoredSwitchKey(Shell()), c.shown);
    EXPECT_EQ(headless.hotkeys.size(), c.registered ? 1u : 0u);
  }
}

// Another program holds the combination: a clear message, and the program
// runs on without a switch key.
TEST_F(SwitchKeyTest, TakenAtStartUpIsToldAndTheProgramRunsOn) {
  headless.hotkeysHeldElsewhere.insert(kDefaultCombination);
  AnswerMessages(1);
  Start();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "The Switch Key Ctrl+Shift+F11 Is Used By Another Program.\r"
            "Kestrova Runs On Without It: Choose Another With Switch Key.");
  EXPECT_FALSE(Shell().switchKey.registered);
  EXPECT_NE(Shell().libraryHandle, 0u) << "typing is on all the same";
  EXPECT_FALSE(Shell().ended);
  MainWindow().InjectHotkey(kSwitchKeyId);
  EXPECT_NE(Shell().libraryHandle, 0u) << "no switch key: nothing switches";
}

// The menu row stores a new combination, and registers it in place of the
// old one; one another program holds is refused and the old one stays.
TEST_F(SwitchKeyTest, MenuRowChangesStoresAndRefuses) {
  Start();
  AnswerInputBox("ctrl+alt+k");
  AnswerMessages(1);
  ChooseSwitchKeyRow();
  EXPECT_EQ(messages.back(), "Switch Key Set: Ctrl+Alt+K.");
  EXPECT_EQ(UsersSwitchKey(), "Ctrl+Alt+K");
  EXPECT_EQ(headless.hotkeys.at(kSwitchKeyId), (kHotkeyControl | kHotkeyAlt) * 256u + 'K');

  headless.hotkeysHeldElsewhere.insert(kHotkeyControl * 256u + 'J');
  AnswerInputBox("Ctrl+J");
  AnswerMessages(1);
  ChooseSwitchKeyRow();
  EXPECT_EQ(messages.back(),
            "The Switch Key Ctrl+J Is Used By Another Program.\r"
            "Kestrova Runs On Without It: Choose Another With Switch Key.");
  EXPECT_EQ(UsersSwitchKey(), "Ctrl+Alt+K");
  EXPECT_EQ(headless.hotkeys.at(kSwitchKeyId), (kHotkeyControl | kHotkeyAlt) * 256u + 'K');

  AnswerInputBox("Ctrl+Tab");
  AnswerMessages(1);
  ChooseSwitchKeyRow();
  EXPECT_EQ(messages.back(), "Unknown Key Combination!\rExample: Ctrl+Shift+F11, Or Off.");
  EXPECT_EQ(Shell().switchKey.text, "Ctrl+Alt+K");

  AnswerInputBox("off");
  AnswerMessages(1);
  ChooseSwitchKeyRow();
  EXPECT_EQ(messages.back(), "Switch Key Off.");
  EXPECT_TRUE(headless.hotkeys.empty());
  EXPECT_EQ(UsersSwitchKey(), "Off");
  EXPECT_EQ(store::ReadSystemText(Shell().store, store::kSwitchKeyField), std::nullopt)
      << "the user's own setting; SYSTEM is left as it was";
}

// User settings that refuse the write keep the old combination, registered.
TEST_F(SwitchKeyTest, RefusedWriteKeepsTheOldKey) {
  Start();
  headless.userSettingsWritable = false;
  AnswerInputBox("Ctrl+Alt+K");
  AnswerMessages(1);
  ChangeSwitchKey(Shell());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "Settings Error!\rYour Own Settings Could Not Be Written.\rCould Not Save Entry.");
  EXPECT_EQ(headless.hotkeys.at(kSwitchKeyId), kDefaultCombination);
  EXPECT_EQ(StoredSwitchKey(Shell()), "Ctrl+Shift+F11");
}

// The switch unloads and loads the engine with the icons of both states and
// a balloon, and leaves the main window as it was; at shutdown the
// combination is given back.
TEST_F(SwitchKeyTest, SwitchTurnsTypingOffAndOn) {
  Start();
  MainWindow().InjectHotkey(kSwitchKeyId);
  EXPECT_EQ(Shell().libraryHandle, 0u);
  EXPECT_EQ(headless.trayCalls.back().iconNumber, 102);
  EXPECT_EQ(headless.balloons.back().text, "Typing Off");
  EXPECT_EQ(MainWindow().State(), platform::ShowState::kHidden);
  MainWindow().InjectHotkey(kSwitchKeyId);
  EXPECT_NE(Shell().libraryHandle, 0u);
  EXPECT_EQ(headless.trayCalls.back().iconNumber, 101);
  EXPECT_EQ(headless.balloons.back().text, "Typing On - Symbol Demo");
  EXPECT_EQ(headless.sentKeys.size(), 0u) << "the switch types nothing";
  MainWindow().InjectHotkey(kSwitchKeyId + 1);
  EXPECT_NE(Shell().libraryHandle, 0u) << "another id is not the switch";
  MainWindow().InjectClose();
  EXPECT_TRUE(headless.hotkeys.empty());
}

// Where the system offers no balloon the icon's change is the sign.
TEST_F(SwitchKeyTest, NoBalloonOffered) {
  headless.balloonsOffered = false;
  Start();
  MainWindow().InjectHotkey(kSwitchKeyId);
  EXPECT_EQ(Shell().libraryHandle, 0u);
  EXPECT_EQ(headless.trayCalls.back().tip.substr(0, 29), "Quillmarsh Kestrova(Disabled)");
}

}  // namespace
}  // namespace kestrova::shell::testing
