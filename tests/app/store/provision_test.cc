// The provisioning tool lays down an installation's database and compiled
// layout file, empty or with the sample layout compiled in.
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include "app/store/layout_codec.h"
#include "platform/secret_setting.h"
#include "shared/compiled_layout_format.h"
#include "tests/app/store/store_fixture.h"
#include "tools/provision/sample_layouts.h"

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
    std::string defaultName, defaultFont;
    int keyK;  // what RVX.KBL gives the key k in key type Normal
    int linkKey;
  };
  const std::vector<std::string> samples = {"Symbol Demo", "Tamil Phonetic"};
  const Case cases[] = {
      {"empty", "--empty", {}, "", "", 0, 0},
      {"demo: Tamil Phonetic is the default", "--demo", samples, "Tamil Phonetic",
       "Kestrova Tamil", 78, 'F'},
      {"demo with Symbol Demo chosen", "--demo --default \"Symbol Demo\"", samples,
       "Symbol Demo", "Symbol", 202, 0},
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
      // The default layout's assignments and link key are what RVX.KBL holds.
      ASSERT_EQ(FindFirstMatch(*rs, "NAME", c.defaultName), 1);
      EXPECT_EQ(SafeText(ReadFieldValue(*rs, "FONTNAME")), c.defaultFont);
      const auto values = SafeText(ReadFieldValue(*rs, "VALUES"));
      const auto values1 = SafeText(ReadFieldValue(*rs, "VALUES1"));
      std::string blocks = values + values1;
      blocks.resize(kAssignmentCount, ' ');
      EXPECT_EQ(compiled.substr(kBlocksOffset), blocks);
      EXPECT_EQ(static_cast<unsigned char>(compiled[kMarkerOffset]), kMarkerByteValue);
      EXPECT_EQ(static_cast<unsigned char>(compiled[kLinkKeyOffset]), c.linkKey);
      EXPECT_EQ(static_cast<unsigned char>(compiled[CompiledEntryOffset(kKeyTypeNormal, 'k')]),
                c.keyK);
    }
    rs->Close();
    CloseLayoutDatabase(context);
    // An existing installation is replaced only on request.
    EXPECT_NE(RunTool("--database \"" + db.string() + "\" --compiled \"" + kbl.string() + "\""), 0);
  }
}

// The sample font's code table (tools/sample_font/glyph_codes.tsv): the text
// each code draws.
std::map<int, std::string> SampleFontTexts() {
  std::map<int, std::string> texts;
  std::ifstream table(KESTROVA_SAMPLE_FONT_TABLE);
  std::string line;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
    texts[std::stoi(line.substr(0, tab1))] = line.substr(tab2 + 1);
  }
  return texts;
}

// Every key of the phonetic layout types the code whose glyph in the sample
// font is the text the layout means, on a key its key type has, once.
TEST(ProvisionTest, TamilPhoneticKeysTypeTheirTextInTheSampleFont) {
  const auto texts = SampleFontTexts();
  ASSERT_GT(texts.size(), 150u);
  std::set<std::pair<int, char>> seen;
  for (const auto& key : provision::TamilPhoneticKeys()) {
    SCOPED_TRACE(std::string("key type ") + std::to_string(key.keyType) + " key " + key.key);
    EXPECT_TRUE(KeyTypeAdmits(key.keyType, static_cast<unsigned char>(key.key)));
    EXPECT_TRUE(seen.insert({key.keyType, key.key}).second) << "assigned twice";
    ASSERT_TRUE(texts.count(key.code));
    EXPECT_EQ(texts.at(key.code), key.text);
  }
  // The link key itself types nothing of its own in key type Normal.
  for (const auto& key : provision::TamilPhoneticKeys()) {
    EXPECT_FALSE(key.keyType == kKeyTypeNormal && key.key == 'f');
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
  // Only a sample layout can be the default of a fresh installation: asked
  // for another, the tool writes nothing.
  TempFolder fresh;
  const auto freshDb = fresh.Path() / kDatabaseFileName;
  EXPECT_NE(RunTool("--database \"" + freshDb.string() + "\" --compiled \"" +
                    (fresh.Path() / kCompiledLayoutFileName).string() +
                    "\" --demo --default \"No Such Layout\""),
            0);
  EXPECT_FALSE(std::filesystem::exists(freshDb));
}

}  // namespace
}  // namespace kestrova::store::testing
