// The provisioning tool lays down an installation's database and compiled
// layout file, empty or with the sample layout compiled in.
#include <cstdlib>

#include "app/store/layout_codec.h"
#include "platform/secret_setting.h"
#include "shared/compiled_layout_format.h"
#include "tests/app/store/store_fixture.h"

namespace kestrova::store::testing {
namespace {

int RunTool(const std::string& arguments) {
  const std::string command = std::string("\"") + KESTROVA_PROVISION_TOOL + "\" " + arguments +
                              " 2>/dev/null";
  return std::system(command.c_str());
}

TEST(ProvisionTest, LaysDownEmptyAndDemoInstallations) {
  struct Case {
    const char* label;
    const char* flavour;
    std::vector<std::string> layouts;
    std::string defaultName;
  };
  const Case cases[] = {
      {"empty", "--empty", {}, ""},
      {"demo", "--demo", {"Symbol Demo"}, "Symbol Demo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder folder;
    const auto db = folder.Path() / kDatabaseFileName;
    const auto kbl = folder.Path() / kCompiledLayoutFileName;
    ASSERT_EQ(RunTool("--database \"" + db.string() + "\" --compiled \"" + kbl.string() + "\" " +
                      c.flavour),
              0);
    const std::string compiled = ReadBytes(kbl);
    ASSERT_EQ(compiled.size(), 539u);

    StoreContext context;
    context.databaseDirectory = folder.Path();
    context.databasePassword = platform::kDefaultDatabasePassword;
    ASSERT_EQ(OpenLayoutDatabase(context), "OK");
    ReadSystemSettings(context);
    EXPECT_EQ(context.defaultLayoutName, c.defaultName);
    auto rs = Recordset::Open(*context.database, kSelectKblByName);
    ASSERT_TRUE(rs);
    std::vector<std::string> names;
    for (; !rs->Eof(); (void)rs->MoveNext()) names.push_back(SafeText(ReadFieldValue(*rs, "NAME")));
    EXPECT_EQ(names, c.layouts);
    if (c.layouts.empty()) {
      EXPECT_EQ(compiled, std::string(539, '\0'));
    } else {
      // The default layout's assignments are what RVX.KBL holds.
      ASSERT_TRUE(rs->MoveFirst());
      EXPECT_EQ(SafeText(ReadFieldValue(*rs, "FONTNAME")), "Symbol");
      const auto values = SafeText(ReadFieldValue(*rs, "VALUES"));
      const auto values1 = SafeText(ReadFieldValue(*rs, "VALUES1"));
      std::string blocks = values + values1;
      blocks.resize(kAssignmentCount, ' ');
      EXPECT_EQ(compiled.substr(kBlocksOffset), blocks);
      EXPECT_EQ(static_cast<unsigned char>(compiled[kMarkerOffset]), kMarkerByteValue);
      EXPECT_EQ(static_cast<unsigned char>(compiled[CompiledEntryOffset(kKeyTypeNormal, 'k')]), 202);
    }
    rs->Close();
    CloseLayoutDatabase(context);
    // An existing installation is replaced only on request.
    EXPECT_NE(RunTool("--database \"" + db.string() + "\" --compiled \"" + kbl.string() + "\""), 0);
  }
}

// The installer's upgrade and reinstall: --keep never touches an existing
// database; a missing RVX.KBL beside it gets the database's default layout;
// without a database both files are laid down afresh.
TEST(ProvisionTest, KeepLeavesAnExistingDatabaseAndRebuildsAMissingLayoutFile) {
  struct Case {
    const char* label;
    bool removeDatabase, removeCompiled;
    bool databaseKept;
    bool compiledIsDemo;
  };
  const Case cases[] = {
      {"both there: both kept", false, false, true, true},
      {"layout file gone: compiled from the kept database", false, true, true, true},
      {"database gone: both fresh and empty", true, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder folder;
    const auto db = folder.Path() / kDatabaseFileName;
    const auto kbl = folder.Path() / kCompiledLayoutFileName;
    const std::string files = "--database \"" + db.string() + "\" --compiled \"" + kbl.string() + "\" ";
    ASSERT_EQ(RunTool(files + "--demo"), 0);
    const std::string demoDatabase = ReadBytes(db), demoCompiled = ReadBytes(kbl);
    if (c.removeDatabase) std::filesystem::remove(db);
    if (c.removeCompiled) std::filesystem::remove(kbl);

    ASSERT_EQ(RunTool(files + "--empty --keep"), 0);
    EXPECT_EQ(ReadBytes(db) == demoDatabase, c.databaseKept);
    EXPECT_EQ(ReadBytes(kbl), c.compiledIsDemo ? demoCompiled : std::string(539, '\0'));
  }
}

TEST(ProvisionTest, RefusesWhatItCannotDo) {
  TempFolder folder;
  const auto db = folder.Path() / kDatabaseFileName;
  const auto kbl = folder.Path() / kCompiledLayoutFileName;
  const std::string files = "--database \"" + db.string() + "\" --compiled \"" + kbl.string() + "\" ";
  // Access lists are a Windows matter: the build machine's tool says so and fails.
  EXPECT_NE(RunTool(files + "--grant-users"), 0);
  EXPECT_NE(RunTool("--database \"" + db.string() + "\" --compiled \"" +
                    (folder.Path() / "OTHER.KBL").string() + "\""),
            0);
  EXPECT_NE(RunTool(files + "--sideways"), 0);
}

}  // namespace
}  // namespace kestrova::store::testing
