// The default layout, the switch key and the recent layouts are each user's
// own: two users of one machine share the layouts but not these choices, a
// user with none of their own starts from the machine-wide values in SYSTEM,
// and what one user picks never changes SYSTEM or the other user's.
#include "app/shell/user_settings.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/shell/default_layout.h"
#include "app/shell/own_layout_watch.h"
#include "app/shell/switch_key.h"
#include "app/store/layout_compiler.h"
#include "app/store/layout_database.h"
#include "app/store/system_settings.h"
#include "platform/user_settings.h"
#include "shared/compiled_layout_format.h"
#include "tests/app/shell/shell_fixture.h"

namespace kestrova::shell::testing {
namespace {

using UserMap = std::map<std::string, std::string>;

class UserSettingsTest : public ShellTest {
 protected:
  static std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  void SetUp() override {
    ShellTest::SetUp();
    WithStore([](store::StoreContext& context) {
      std::string error;
      auto rs = store::Recordset::Open(*context.database, store::kSelectKbl);
      ASSERT_TRUE(rs);
      for (const char* name : {"Alpha", "Beta", "Symbol Demo"}) {
        ASSERT_TRUE(rs->AddNew() && rs->SetField("NAME", store::FieldValue(std::string(name))) &&
                    rs->SetField("VALUES", store::FieldValue(std::string(240, name[0]))) &&
                    rs->Update());
      }
      ASSERT_TRUE(store::WriteSystemText(context, store::kSwitchKeyField, "Ctrl+Alt+K", error));
      ASSERT_TRUE(store::WriteSystemText(context, store::kRecentLayoutsField, "Beta", error));
    });
  }

  // Runs `work` on the installed database through a store context of its own.
  void WithStore(const std::function<void(store::StoreContext&)>& work) {
    store::StoreContext context;
    context.databaseDirectory = folder;
    context.databasePassword = kPassword;
    ASSERT_EQ(store::OpenLayoutDatabase(context), "OK");
    work(context);
    store::CloseLayoutDatabase(context);
  }

  // SYSTEM's text of a field, as the installed database holds it.
  std::string SystemText(const char* field) {
    std::string text;
    WithStore([&](store::StoreContext& context) {
      text = store::ReadSystemText(context, field).value_or("<none>");
    });
    return text;
  }

  // Compiles the machine-wide default (SYSTEM's) into the machine's RVX.KBL,
  // as the setup does.
  void CompileMachineDefault() {
    WithStore([this](store::StoreContext& context) {
      context.windowsDirectory = folder;
      store::ReadSystemSettings(context);
      auto rs = store::Recordset::Open(*context.database, store::kSelectKbl);
      ASSERT_TRUE(rs);
      ASSERT_EQ(store::FindFirstMatch(*rs, "NAME", store::FieldValue(context.defaultLayoutName)), 1);
      ASSERT_EQ(store::WriteCompiledLayout(context, store::kCompileFull, rs.get()), 1);
    });
  }

  // Ends the running program and signs in as the user whose settings are `user`.
  void SignInAs(UserMap& user) {
    program.reset();
    headless.userSettings = user;
  }
  // Keeps what the running user's settings hold.
  void SignOutInto(UserMap& user) {
    program.reset();
    user = headless.userSettings;
  }
};

TEST_F(UserSettingsTest, AUserWithNoSettingsOfTheirOwnStartsFromTheMachinesValues) {
  Start();
  EXPECT_EQ(Shell().store.defaultLayoutName, "Symbol Demo");
  EXPECT_EQ(StoredSwitchKey(Shell()), "Ctrl+Alt+K");
  EXPECT_EQ(LayoutsMostRecentFirst(Shell()),
            (std::vector<std::string>{"Symbol Demo", "Beta", "Alpha"}));
  EXPECT_TRUE(headless.userSettings.empty()) << "starting writes nothing of the user's";
}

// Ana picks Alpha and a switch key; Ben, signed in on the same machine, still
// starts from the machine's values, picks Beta, and Ana's next start finds
// her own choices again. SYSTEM keeps the machine's values throughout.
TEST_F(UserSettingsTest, TwoUsersKeepTheirOwnChoices) {
  UserMap ana, ben;
  SignInAs(ana);
  Start();
  ASSERT_TRUE(MakeLayoutDefault(Shell(), "Alpha"));
  ASSERT_TRUE(StoreUserSetting(Shell(), platform::kUserSwitchKey, "Ctrl+Shift+F11"));
  SignOutInto(ana);

  SignInAs(ben);
  Start();
  EXPECT_EQ(Shell().store.defaultLayoutName, "Symbol Demo");
  EXPECT_EQ(StoredSwitchKey(Shell()), "Ctrl+Alt+K");
  ASSERT_TRUE(MakeLayoutDefault(Shell(), "Beta"));
  SignOutInto(ben);

  SignInAs(ana);
  Start();
  EXPECT_EQ(Shell().store.defaultLayoutName, "Alpha");
  EXPECT_EQ(StoredSwitchKey(Shell()), "Ctrl+Shift+F11");
  EXPECT_EQ(LayoutsMostRecentFirst(Shell()),
            (std::vector<std::string>{"Alpha", "Beta", "Symbol Demo"}));
  SignOutInto(ana);

  EXPECT_EQ(ana.at(platform::kUserDefaultLayout), "Alpha");
  EXPECT_EQ(ben.at(platform::kUserDefaultLayout), "Beta");
  EXPECT_EQ(ben.at(platform::kUserRecentLayouts), "Beta");
  EXPECT_EQ(ben.count(platform::kUserSwitchKey), 0u);
  EXPECT_EQ(SystemText("DEFKBLNAME"), "Symbol Demo");
  EXPECT_EQ(SystemText(store::kSwitchKeyField), "Ctrl+Alt+K");
  EXPECT_EQ(SystemText(store::kRecentLayoutsField), "Beta");
}

// Settings that cannot be written: the default is not set and the user is
// told; nothing else changes.
TEST_F(UserSettingsTest, SettingsThatCannotBeWrittenSetNothing) {
  Start();
  headless.userSettingsWritable = false;
  AnswerMessages(1);
  EXPECT_FALSE(MakeLayoutDefault(Shell(), "Alpha"));
  EXPECT_EQ(messages, std::vector<std::string>{
                          "Settings Error!\rYour Own Settings Could Not Be Written.\r"
                          "Could Not Set Default."});
  EXPECT_EQ(Shell().store.defaultLayoutName, "Symbol Demo");
  EXPECT_TRUE(headless.userSettings.empty());
}

// Each user's default is compiled into that user's own RVX.KBL under their
// local application data folder, made from the machine file the first time;
// the machine's RVX.KBL in the Windows directory stays as the setup left it,
// and the running programs are still told (other users' programs read their
// own, unchanged file again).
TEST_F(UserSettingsTest, EachUsersDefaultIsCompiledIntoTheirOwnFile) {
  CompileMachineDefault();
  const std::string machine = ReadFile(folder / "RVX.KBL");
  UserMap ana, ben;
  const auto anaLocal = folder / "ana" / "Local";
  const auto benLocal = folder / "ben" / "Local";
  SignInAs(ana);
  headless.userDataDirectory = anaLocal;
  Start();
  EXPECT_FALSE(std::filesystem::exists(anaLocal / "Kestrova")) << "starting makes no file";
  const auto broadcasts = headless.broadcasts.size();
  ASSERT_TRUE(MakeLayoutDefault(Shell(), "Alpha"));
  EXPECT_EQ(headless.broadcasts.size(), broadcasts + 1);
  SignOutInto(ana);

  SignInAs(ben);
  headless.userDataDirectory = benLocal;
  Start();
  ASSERT_TRUE(MakeLayoutDefault(Shell(), "Beta"));
  SignOutInto(ben);

  const std::string anaFile = ReadFile(anaLocal / "Kestrova" / "RVX.KBL");
  const std::string benFile = ReadFile(benLocal / "Kestrova" / "RVX.KBL");
  ASSERT_EQ(anaFile.size(), 539u);
  ASSERT_EQ(benFile.size(), 539u);
  EXPECT_EQ(anaFile.substr(kBlocksOffset, 240), std::string(240, 'A'));
  EXPECT_EQ(benFile.substr(kBlocksOffset, 240), std::string(240, 'B'));
  EXPECT_EQ(anaFile.substr(0, kMarkerOffset), machine.substr(0, kMarkerOffset))
      << "made from the machine file's bytes";
  EXPECT_EQ(ReadFile(folder / "RVX.KBL"), machine) << "the machine file is left alone";
}

// The layouts are shared: when another user's copy alters the layout that is
// my default, my compiled file holds the earlier assignments until my
// program next loads the typing engine, which compiles the layout again.
TEST_F(UserSettingsTest, AnotherUsersChangeToMyDefaultReachesMyFileAtMyNextLoad) {
  UserMap ana;
  const auto anaLocal = folder / "ana" / "Local";
  SignInAs(ana);
  headless.userDataDirectory = anaLocal;
  Start();
  ASSERT_TRUE(MakeLayoutDefault(Shell(), "Alpha"));
  SignOutInto(ana);
  const auto anaFile = anaLocal / "Kestrova" / "RVX.KBL";
  ASSERT_EQ(ReadFile(anaFile).substr(kBlocksOffset, 240), std::string(240, 'A'));

  WithStore([](store::StoreContext& context) {  // another user's editor saves Alpha
    auto rs = store::Recordset::Open(*context.database, store::kSelectKbl);
    ASSERT_TRUE(rs);
    ASSERT_EQ(store::FindFirstMatch(*rs, "NAME", store::FieldValue(std::string("Alpha"))), 1);
    ASSERT_TRUE(rs->Edit() && rs->SetField("VALUES", store::FieldValue(std::string(240, 'Z'))) &&
                rs->Update());
  });
  const std::string machine = ReadFile(folder / "RVX.KBL");
  SignInAs(ana);
  headless.userDataDirectory = anaLocal;
  Start();
  EXPECT_EQ(ReadFile(anaFile).substr(kBlocksOffset, 240), std::string(240, 'Z'));
  SignOutInto(ana);

  // A user with no file of their own types the machine file, the setup's,
  // even where it no longer holds the machine's default as stored: no file
  // is made for them and the machine file stays as it is.
  UserMap cara;
  SignInAs(cara);
  headless.userDataDirectory = folder / "cara" / "Local";
  Start();
  EXPECT_FALSE(std::filesystem::exists(folder / "cara" / "Local" / "Kestrova"));
  EXPECT_EQ(ReadFile(folder / "RVX.KBL"), machine) << "the machine file is left alone";
}

// The same user signed in twice: a copy in another session makes a new
// default, rewriting the user's own RVX.KBL, and its announcement reaches
// only its own session. This copy's look at the file finds the change once,
// tells its own session's programs, and names the default the user's
// settings now hold.
TEST_F(UserSettingsTest, ANewDefaultFromTheSameUsersOtherSessionIsAnnouncedHere) {
  UserMap ana;
  const auto anaLocal = folder / "ana" / "Local";
  SignInAs(ana);
  headless.userDataDirectory = anaLocal;
  Start();
  ASSERT_TRUE(MakeLayoutDefault(Shell(), "Alpha"));
  StartWatchingOwnLayoutFile(Shell());
  EXPECT_FALSE(CheckOwnLayoutFile(Shell())) << "nothing changed yet";

  // The other session's copy: the same settings, the same own file.
  headless.userSettings[platform::kUserDefaultLayout] = "Beta";
  WithStore([&](store::StoreContext& context) {
    context.windowsDirectory = folder;
    context.userLayoutDirectory = anaLocal / "Kestrova";
    auto rs = store::Recordset::Open(*context.database, store::kSelectKbl);
    ASSERT_TRUE(rs);
    ASSERT_EQ(store::FindFirstMatch(*rs, "NAME", store::FieldValue(std::string("Beta"))), 1);
    ASSERT_EQ(store::WriteCompiledLayout(context, store::kCompileFull, rs.get()), 1);
  });
  const auto broadcasts = headless.broadcasts.size();
  EXPECT_TRUE(CheckOwnLayoutFile(Shell()));
  EXPECT_EQ(headless.broadcasts.size(), broadcasts + 1) << "this session's programs are told";
  EXPECT_EQ(MainWindow().Caption(), "Quillmarsh Kestrova 2005 - Default Keyboard - Beta");
  EXPECT_FALSE(CheckOwnLayoutFile(Shell())) << "told once";
}

}  // namespace
}  // namespace kestrova::shell::testing
