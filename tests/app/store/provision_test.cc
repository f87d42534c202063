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

}  // namespace
}  // namespace kestrova::store::testing
