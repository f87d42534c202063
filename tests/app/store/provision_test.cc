// The provisioning tool lays down an installation's database and compiled
// layout file, empty or with the sample layout compiled in.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "app/convert/sample_chart.h"
#include "app/layout_file/layout_file.h"
#include "app/store/font_charts.h"
#include "app/store/layout_codec.h"
#include "app/store/layout_compiler.h"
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
    // The demo's sample font comes with its chart.
    EXPECT_EQ(ReadFontChart(context, "Kestrova Tamil"),
              c.layouts.empty() ? std::nullopt : std::optional(convert::SampleFontChart()));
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

// The program folder's sample layout file is the sample layout as the
// editor would export it, byte for byte.
TEST(ProvisionTest, TheSampleLayoutFileIsTheSampleLayout) {
  TempFolder folder;
  const auto db = folder.Path() / kDatabaseFileName;
  const auto kbl = folder.Path() / kCompiledLayoutFileName;
  ASSERT_EQ(RunTool("--database \"" + db.string() + "\" --compiled \"" + kbl.string() + "\" --demo"), 0);
  StoreContext context;
  context.databaseDirectory = folder.Path();
  context.databasePassword = platform::kDefaultDatabasePassword;
  ASSERT_EQ(OpenLayoutDatabase(context), "OK");
  auto rs = Recordset::Open(*context.database, kSelectKblByName);
  ASSERT_TRUE(rs && rs->HasCurrent());
  layout_file::LayoutRecord sample;
  sample.name = SafeText(ReadFieldValue(*rs, "NAME"));
  sample.fontName = SafeText(ReadFieldValue(*rs, "FONTNAME"));
  sample.linkKey = static_cast<std::uint8_t>(SafeLong(ReadFieldValue(*rs, "LINKKEY")));
  sample.assignments = DecodeAssignments(SafeText(ReadFieldValue(*rs, "VALUES")),
                                         SafeText(ReadFieldValue(*rs, "VALUES1")));
  rs->Close();
  CloseLayoutDatabase(context);
  const std::filesystem::path file = KESTROVA_SAMPLE_LAYOUT_FILE;
  EXPECT_EQ(file.filename(), layout_file::DefaultLayoutFileName(sample.name));
  EXPECT_EQ(ReadBytes(file), layout_file::WriteLayoutText(sample));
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

// The files of one provisioned folder.
struct Installed {
  std::filesystem::path folder, database, compiled;
  explicit Installed(const std::filesystem::path& where)
      : folder(where), database(where / kDatabaseFileName), compiled(where / kCompiledLayoutFileName) {}
  std::string Files() const {
    return "--database \"" + database.string() + "\" --compiled \"" + compiled.string() + "\" ";
  }
  // The files in the folder that a database was set aside as.
  std::vector<std::filesystem::path> SetAside() const {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().filename().string().rfind("KESTR.AMD.damaged-", 0) == 0) {
        found.push_back(entry.path());
      }
    }
    return found;
  }
  // Every entry of the folder besides the two files and those set aside.
  std::vector<std::string> Others() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      const bool emptyJournal = name == "KESTR.AMD-journal" && entry.file_size() == 0;
      if (name != kDatabaseFileName && name != kCompiledLayoutFileName && !emptyJournal &&
          name.rfind("KESTR.AMD.damaged-", 0) != 0) {
        found.push_back(name);
      }
    }
    return found;
  }
};

// Opens the database as the program does and checks that RVX.KBL holds its
// default layout (the marker byte aside); the layout names in `names`.
::testing::AssertionResult OpensAndMatches(const Installed& files, std::vector<std::string>* names) {
  StoreContext context;
  context.databaseDirectory = files.folder;
  context.databasePassword = platform::kDefaultDatabasePassword;
  const std::string opened = OpenLayoutDatabase(context);
  if (opened != "OK") return ::testing::AssertionFailure() << "database: " << opened;
  ReadSystemSettings(context);
  auto rs = Recordset::Open(*context.database, kSelectKblByName);
  std::string expected(kCompiledLayoutFullSize - kMarkerOffset, '\0');
  for (; rs && !rs->Eof(); (void)rs->MoveNext()) {
    const std::string name = SafeText(ReadFieldValue(*rs, "NAME"));
    if (names) names->push_back(name);
    if (name != context.defaultLayoutName) continue;
    context.LinkKeyCode = static_cast<std::uint8_t>(SafeLong(ReadFieldValue(*rs, "LINKKEY")));
    expected = CompiledLayoutData(context, kCompileFull, rs.get());
  }
  CloseLayoutDatabase(context);
  const std::string compiled = ReadBytes(files.compiled);
  if (compiled.size() != kCompiledLayoutFullSize) {
    return ::testing::AssertionFailure() << "RVX.KBL has " << compiled.size() << " bytes";
  }
  if (compiled.substr(kMarkerOffset + 1) != expected.substr(1)) {
    return ::testing::AssertionFailure() << "RVX.KBL does not hold the default layout";
  }
  return ::testing::AssertionSuccess();
}

// The installer's --keep with a database that does not open: it is set aside
// under a name that says so, byte for byte, and a fresh database with the
// sample layout takes its place; RVX.KBL follows the fresh default.
TEST(ProvisionTest, KeepSetsAsideADatabaseThatDoesNotOpen) {
  struct Case {
    const char* label;
    std::string bytes;  // the database found
  };
  std::string sqliteInClear = "SQLite format 3";
  sqliteInClear.push_back('\0');
  sqliteInClear.resize(4096, '\0');
  const Case cases[] = {
      {"empty file (a run killed long ago)", ""},
      {"cut short", std::string(1000, '\x5a')},
      {"whole pages of noise", std::string(8192, '\x33')},
      {"a database in clear", sqliteInClear},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder folder;
    const Installed files(folder.Path());
    WriteBytes(files.database, c.bytes);
    WriteBytes(files.compiled, std::string(kCompiledLayoutFullSize, '\0'));
    ASSERT_EQ(RunTool(files.Files() + "--demo --keep"), 0);
    std::vector<std::string> names;
    EXPECT_TRUE(OpensAndMatches(files, &names));
    EXPECT_EQ(names, (std::vector<std::string>{"Symbol Demo", "Tamil Phonetic"}));
    const auto aside = files.SetAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), c.bytes);
    EXPECT_TRUE(files.Others().empty());
  }
}

// RVX.KBL that does not hold the kept database's default (a run killed
// while it was being written) is rebuilt; one that holds it stays as it is,
// marker byte included.
TEST(ProvisionTest, KeepRebuildsALayoutFileThatDoesNotHoldTheDefault) {
  struct Case {
    const char* label;
    std::function<std::string(const std::string& good)> damage;
    bool kept;
  };
  const Case cases[] = {
      {"all zeros", [](const std::string&) { return std::string(kCompiledLayoutFullSize, '\0'); },
       false},
      {"cut short", [](const std::string& good) { return good.substr(0, 300); }, false},
      {"empty", [](const std::string&) { return std::string(); }, false},
      {"whole, marker byte cleared",
       [](const std::string& good) {
         std::string bytes = good;
         bytes[kMarkerOffset] = '\0';
         return bytes;
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder folder;
    const Installed files(folder.Path());
    ASSERT_EQ(RunTool(files.Files() + "--demo"), 0);
    const std::string database = ReadBytes(files.database);
    const std::string found = c.damage(ReadBytes(files.compiled));
    WriteBytes(files.compiled, found);
    ASSERT_EQ(RunTool(files.Files() + "--demo --keep"), 0);
    EXPECT_EQ(ReadBytes(files.database), database);
    EXPECT_TRUE(OpensAndMatches(files, nullptr));
    EXPECT_EQ(ReadBytes(files.compiled) == found, c.kept);
    EXPECT_TRUE(files.SetAside().empty());
  }
}

// Starts the tool and kills it after `delay`; true when it was still running.
bool RunAndKill(const std::string& arguments, std::chrono::microseconds delay) {
  std::vector<std::string> words = {KESTROVA_PROVISION_TOOL};
  std::string word;
  bool quoted = false;
  for (const char ch : arguments) {
    if (ch == '"') {
      quoted = !quoted;
    } else if (ch == ' ' && !quoted) {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word.push_back(ch);
    }
  }
  if (!word.empty()) words.push_back(word);
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  std::this_thread::sleep_for(delay);
  const bool running = kill(child, SIGKILL) == 0;
  int status = 0;
  waitpid(child, &status, 0);
  return running && WIFSIGNALED(status);
}

// A setup's provisioning killed at any moment, then the next setup's --keep
// run: always a database that opens (the one found, or a fresh one with the
// found one set aside) and an RVX.KBL that holds its default layout; nothing
// half-made is left behind.
TEST(ProvisionTest, AKilledRunIsRepairedByTheNextKeepRun) {
  struct Case {
    const char* label;
    int delayMicroseconds;
    bool upgrade;  // an installed copy with its own layouts was there
  };
  const Case cases[] = {
      {"at once", 0, false},           {"0.5 ms", 500, false},     {"1 ms", 1000, false},
      {"2 ms", 2000, false},           {"4 ms", 4000, false},      {"8 ms", 8000, false},
      {"15 ms", 15000, false},         {"30 ms", 30000, false},    {"60 ms", 60000, false},
      {"120 ms", 120000, false},       {"upgrade, 2 ms", 2000, true},
      {"upgrade, 10 ms", 10000, true}, {"upgrade, 40 ms", 40000, true},
  };
  int killed = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder folder;
    const Installed files(folder.Path());
    std::string before;
    if (c.upgrade) {
      ASSERT_EQ(RunTool(files.Files() + "--demo"), 0);
      before = ReadBytes(files.database);
    }
    if (RunAndKill(files.Files() + "--demo --keep",
                   std::chrono::microseconds(c.delayMicroseconds))) {
      ++killed;
    }
    ASSERT_EQ(RunTool(files.Files() + "--demo --keep"), 0);
    std::vector<std::string> names;
    EXPECT_TRUE(OpensAndMatches(files, &names));
    EXPECT_EQ(names, (std::vector<std::string>{"Symbol Demo", "Tamil Phonetic"}));
    if (c.upgrade) EXPECT_EQ(ReadBytes(files.database), before);
    // Files are moved in only when whole: no run leaves a damaged one.
    EXPECT_TRUE(files.SetAside().empty());
    EXPECT_TRUE(files.Others().empty()) << files.Others().front();
  }
  EXPECT_GE(killed, 5) << "the tool ended before most kills: the table shows little";
}

// Every file of a folder with its bytes; the engine's empty journal aside
// (it is kept, emptied, after a write).
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name == "KESTR.AMD-journal" && entry.file_size() == 0) continue;
    files[name] = ReadBytes(entry.path());
  }
  return files;
}

// The default layout a database holds for users with none of their own.
std::string MachineDefault(const Installed& files) {
  StoreContext context;
  context.databaseDirectory = files.folder;
  context.databasePassword = platform::kDefaultDatabasePassword;
  if (OpenLayoutDatabase(context) != "OK") return "(does not open)";
  ReadSystemSettings(context);
  CloseLayoutDatabase(context);
  return context.defaultLayoutName;
}

// An administrator's default "for everyone": --default with --keep makes any
// layout of a kept database the machine's default and compiles it into the
// machine's RVX.KBL; a name the database lacks changes nothing.
TEST(ProvisionTest, KeepWithADefaultMakesItTheMachinesDefault) {
  TempFolder folder;
  const Installed files(folder.Path());
  ASSERT_EQ(RunTool(files.Files() + "--demo"), 0);
  ASSERT_EQ(RunTool(files.Files() + "--demo --keep --default \"Symbol Demo\""), 0);
  EXPECT_EQ(MachineDefault(files), "Symbol Demo");
  EXPECT_TRUE(OpensAndMatches(files, nullptr));
  const auto before = Snapshot(folder.Path());
  EXPECT_NE(RunTool(files.Files() + "--keep --default \"No Such Layout\""), 0);
  EXPECT_EQ(Snapshot(folder.Path()), before);
}

// A setup that fails after provisioning has the tool put back what the run
// changed, recorded in a folder of the setup's: the earlier files byte for
// byte (a database set aside comes back, a rebuilt RVX.KBL gets its earlier
// bytes, what the run created goes) and the earlier machine default.
TEST(ProvisionTest, UndoPutsBackWhatARunChanged) {
  struct Case {
    const char* label;
    std::function<void(const Installed&)> arrange;  // the installation found
    std::string options;
    bool defaultRewritten;  // the database's bytes change; its default is compared
  };
  const auto demo = [](const Installed& files) { ASSERT_EQ(RunTool(files.Files() + "--demo"), 0); };
  const Case cases[] = {
      {"nothing there: both files made", [](const Installed&) {}, "--demo --keep", false},
      {"a damaged database set aside, RVX.KBL rebuilt",
       [](const Installed& files) {
         WriteBytes(files.database, std::string(3000, '\x5a'));
         WriteBytes(files.compiled, std::string(kCompiledLayoutFullSize, '\x01'));
       },
       "--demo --keep", false},
      {"a sound database given another default", demo, "--demo --keep --default \"Symbol Demo\"",
       true},
      {"a sound installation left as it was", demo, "--demo --keep", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder folder, record;
    const Installed files(folder.Path());
    c.arrange(files);
    auto before = Snapshot(folder.Path());
    const std::string defaultBefore = c.defaultRewritten ? MachineDefault(files) : "";
    const std::string undo = "\"" + (record.Path() / "undo").string() + "\"";
    ASSERT_EQ(RunTool(files.Files() + c.options + " --undo-folder " + undo), 0);
    ASSERT_EQ(RunTool("--undo " + undo), 0);
    auto after = Snapshot(folder.Path());
    if (c.defaultRewritten) {
      EXPECT_EQ(MachineDefault(files), defaultBefore);
      before.erase(kDatabaseFileName);
      after.erase(kDatabaseFileName);
    }
    EXPECT_EQ(after, before);
  }
}

TEST(ProvisionTest, RefusesWhatItCannotDo) {
  TempFolder folder;
  const auto db = folder.Path() / kDatabaseFileName;
  const auto kbl = folder.Path() / kCompiledLayoutFileName;
  const std::string files = "--database \"" + db.string() + "\" --compiled \"" + kbl.string() + "\" ";
  // Access lists are a Windows matter: the build machine's tool says so and fails.
  EXPECT_NE(RunTool(files + "--set-access"), 0);
  EXPECT_NE(RunTool("--undo"), 0);
  EXPECT_NE(RunTool(files + "--undo \"" + folder.Path().string() + "\""), 0);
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
