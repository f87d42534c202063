// Opening the layout database: encryption, exclusivity, and every kind of
// open failure, each leaving the file exactly as it was.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "app/store/database.h"
#include "tests/app/store/store_fixture.h"

namespace kestrova::store::testing {
namespace {

using DatabaseTest = StoreTest;

TEST_F(DatabaseTest, FileIsEncryptedAndOpensOnlyWithItsPassword) {
  OpenStore();
  AddLayouts({{"Plainly Visible Name", "Symbol", std::string(240, 'x'), std::string(), int64_t{0}}});
  CloseLayoutDatabase(context);
  const std::string bytes = ReadBytes(DatabaseFile());
  EXPECT_EQ(bytes.find("SQLite format 3"), std::string::npos);
  EXPECT_EQ(bytes.find("Plainly Visible Name"), std::string::npos);
  EXPECT_EQ(bytes.find("DEFKBLNAME"), std::string::npos);
  EXPECT_EQ(Database::Open(DatabaseFile(), "").error, OpenError::kWrongPassword);
  EXPECT_EQ(OpenLayoutDatabase(context), "OK");
}

// Each row spoils the database in one way; the open must fail with the right
// kind of error, say so in words, and leave the file's bytes untouched.
TEST_F(DatabaseTest, OpenFailuresAreDescribedAndWriteNothing) {
  OpenStore();
  std::vector<LayoutRow> many;
  for (int i = 0; i < 200; ++i) {
    many.push_back({"Layout " + std::to_string(i), "Symbol", std::string(240, 'a' + i % 26),
                    std::string(48, 'z'), int64_t{i % 90}});
  }
  AddLayouts(many);
  CloseLayoutDatabase(context);
  const std::string good = ReadBytes(DatabaseFile());
  ASSERT_GT(good.size(), 16384u);

  struct Case {
    const char* label;
    std::function<void(const std::filesystem::path&)> spoil;
    std::string password;
    OpenError error;
    const char* words;
  };
  const Case cases[] = {
      {"missing file", [](const auto& f) { std::filesystem::remove(f); }, kTestPassword,
       OpenError::kMissingFile, "Not Found"},
      {"wrong password", [](const auto&) {}, "wrong-pass!", OpenError::kWrongPassword,
       "Wrong Password"},
      {"empty file", [](const auto& f) { WriteBytes(f, ""); }, kTestPassword, OpenError::kDamaged,
       "Damaged"},
      {"cut inside a page", [&](const auto& f) { WriteBytes(f, good.substr(0, good.size() - 700)); },
       kTestPassword, OpenError::kDamaged, "Damaged"},
      {"cut at a page boundary",
       [&](const auto& f) { WriteBytes(f, good.substr(0, good.size() / 2 / 4096 * 4096)); },
       kTestPassword, OpenError::kDamaged, "Damaged"},
      {"page overwritten with zeros",
       [&](const auto& f) {
         std::string bad = good;
         std::fill(bad.begin() + 8192, bad.begin() + 12288, '\0');
         WriteBytes(f, bad);
       },
       kTestPassword, OpenError::kDamaged, "Damaged"},
      {"random bytes", [](const auto& f) { WriteBytes(f, std::string(8192, '\x5a')); },
       kTestPassword, OpenError::kWrongPassword, "Not A Kestrova Database"},
      {"database in clear",
       [](const auto& f) {
         std::filesystem::remove(f);
         auto plain = CreateLayoutDatabase(f, "");
         ASSERT_TRUE(plain.database);
       },
       kTestPassword, OpenError::kWrongPassword, "Wrong Password"},
      {"keyed database without the tables",
       [](const auto& f) {
         std::filesystem::remove(f);
         auto bare = Database::Create(f, kTestPassword);
         ASSERT_TRUE(bare.database);
         ASSERT_TRUE(bare.database->Execute("CREATE TABLE OTHER (X TEXT)"));
       },
       kTestPassword, OpenError::kNotLayoutDatabase, "SYSTEM And KBL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    WriteBytes(DatabaseFile(), good);
    c.spoil(DatabaseFile());
    const bool existed = std::filesystem::exists(DatabaseFile());
    const std::string before = existed ? ReadBytes(DatabaseFile()) : "";
    context.databasePassword = c.password;
    const std::string description = OpenLayoutDatabase(context);
    EXPECT_FALSE(context.database);
    EXPECT_NE(description, "OK");
    EXPECT_NE(description.find(c.words), std::string::npos) << description;
    EXPECT_EQ(description.find(c.password), std::string::npos) << "password shown";
    EXPECT_EQ(Database::Open(DatabaseFile(), c.password).error, c.error);
    EXPECT_EQ(std::filesystem::exists(DatabaseFile()), existed) << "file created";
    if (existed) {
      EXPECT_EQ(ReadBytes(DatabaseFile()), before) << "file changed";
    }
    context.databasePassword = kTestPassword;
  }
}

// The program shares the file with the copies other users run: a second
// opener gets it while the first has it open, and nothing is written by
// opening. Only a copy in the middle of a write past the busy wait, or a
// tool that holds the file exclusively, makes it "in use".
TEST_F(DatabaseTest, SecondOpenerGetsTheDatabaseUnlessItIsHeldPastTheBusyWait) {
  OpenStore();
  const std::string before = ReadBytes(DatabaseFile());
  auto second = Database::Open(DatabaseFile(), kTestPassword, /*exclusive=*/false,
                               /*checkTables=*/true, /*busyTimeoutMs=*/50);
  EXPECT_TRUE(second.database) << second.description;
  EXPECT_EQ(ReadBytes(DatabaseFile()), before);
  second.database.reset();

  ASSERT_TRUE(context.database->Execute("BEGIN EXCLUSIVE"));
  auto refused = Database::Open(DatabaseFile(), kTestPassword, /*exclusive=*/false,
                                /*checkTables=*/true, /*busyTimeoutMs=*/50);
  EXPECT_EQ(refused.error, OpenError::kLocked);
  EXPECT_EQ(refused.description, "Layout Database Is In Use By Another Program.");
  ASSERT_TRUE(context.database->Execute("COMMIT"));

  // A tool that takes the file for itself keeps it until it closes.
  CloseLayoutDatabase(context);
  auto tool = Database::Open(DatabaseFile(), kTestPassword, /*exclusive=*/true);
  ASSERT_TRUE(tool.database);
  context.busyTimeoutMs = 50;
  EXPECT_EQ(OpenLayoutDatabase(context), "Layout Database Is In Use By Another Program.");
  tool.database.reset();
  EXPECT_EQ(OpenLayoutDatabase(context), "OK");
}

TEST_F(DatabaseTest, SecondOpenerInAnotherProcessIsRefusedOnlyDuringAWrite) {
  OpenStore();
  const auto file = DatabaseFile();
  auto tryInChild = [&file]() {
    const pid_t pid = fork();
    if (pid == 0) {
      auto other = Database::Open(file, kTestPassword, /*exclusive=*/false, /*checkTables=*/true,
                                  /*busyTimeoutMs=*/50);
      _exit(other.database ? 0 : other.error == OpenError::kLocked ? 3 : 4);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(tryInChild(), 0);
  ASSERT_TRUE(context.database->Execute("BEGIN EXCLUSIVE"));
  EXPECT_EQ(tryInChild(), 3);
  ASSERT_TRUE(context.database->Execute("COMMIT"));
  EXPECT_EQ(tryInChild(), 0);
}

// A file the user cannot write is refused at open, not found out at the first
// save. Checked in a child process running as an unprivileged user, since the
// superuser may write any file.
TEST_F(DatabaseTest, ReadOnlyFileIsRefused) {
  std::filesystem::permissions(DatabaseFile(), std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::group_read |
                                                   std::filesystem::perms::others_read);
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::all);
  const auto file = DatabaseFile();
  const pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(5);
    auto result = Database::Open(file, kTestPassword);
    _exit(result.database ? 0 : result.error == OpenError::kReadOnly ? 3 : 4);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
}

TEST_F(DatabaseTest, CloseTwiceAndCloseUnopenedAreHarmless) {
  CloseLayoutDatabase(context);
  OpenStore();
  CloseLayoutDatabase(context);
  CloseLayoutDatabase(context);
  EXPECT_FALSE(context.database);
}

TEST_F(DatabaseTest, RegisterDataAccessTouchesNoFile) {
  const auto before = std::distance(std::filesystem::directory_iterator(folder.Path()), {});
  RegisterDataAccess(context);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), before);
}

// Single-byte texts pass through the engine's UTF-8 unchanged, byte for byte.
TEST(EngineTextTest, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string engine = BytesToEngineText(all);
  EXPECT_EQ(EngineTextToBytes(engine), all);
  struct Case {
    const char* label;
    std::string utf8;
    std::string bytes;
  };
  const Case foreign[] = {
      {"character beyond U+00FF", "a\xE2\x82\xAC" "b", "a?b"},
      {"lone continuation byte", "\x80", "?"},
      {"cut sequence", "x\xC3", "x?"},
  };
  for (const auto& c : foreign) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(EngineTextToBytes(c.utf8), c.bytes);
  }
}

}  // namespace
}  // namespace kestrova::store::testing
