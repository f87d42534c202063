// Backup to and restore from a drive root: the drive question, every check
// and message, and faults during the copy that must lose nothing.
#include "app/store/backup_restore.h"

#include <sys/stat.h>

#include "tests/app/store/faulty_files.h"
#include "tests/app/store/store_fixture.h"

namespace kestrova::store::testing {
namespace {

// Each test starts with drive A holding one entry, an empty drive E, the store opened with
// FaultyFiles as its file layer, and one layout "Current". The lambdas record every input box and
// message box request and reply from the answer and confirm fields, so a test sets those fields
// before it calls BackupData or RestoreData.
class BackupRestoreTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // Drive roots are folders inside a temporary folder. A gets a file so its root is not empty,
    // and E stays empty, which gives the "root without entries" case its drive.
    driveA = drives.Path() / "A";
    driveEmpty = drives.Path() / "E";
    std::filesystem::create_directories(driveA);
    std::filesystem::create_directories(driveEmpty);
    WriteBytes(driveA / "AUTOEXEC.BAT", "rem");  // a root with an entry in it
    // Only upper-case 'A' and 'E' map to a root, yet the answers "a" and "  a" are expected to
    // succeed. Any other letter, such as 'Q', has no root.
    context.driveRoot = [this](char letter) -> std::optional<std::filesystem::path> {
      if (letter == 'A') return driveA;
      if (letter == 'E') return driveEmpty;
      return std::nullopt;
    };
    // The reply is whatever answer holds at call time, and nullopt stands for a cancelled box.
    context.inputBox = [this](const InputBoxRequest& request) {
      inputRequests.push_back(request);
      return answer;
    };
    // The default reply of 1 lets a restore go ahead, and RestoreAnsweredNoChangesNothing sets 0
    // and expects kNotAsked.
    context.messageBox = [this](const MessageBoxRequest& request) {
      questions.push_back(request);
      return confirm;
    };
    // The test keeps its own pointer to the FaultyFiles that context.files shares, so it can set
    // faults and read counters such as copies and replaces after setup.
    faulty = std::make_shared<FaultyFiles>();
    context.files = faulty;
    OpenStore();
    AddLayouts({{"Current", "Symbol", std::string(240, 'c'), std::string(48, 'c'), int64_t{0}}});
  }

  // The layout names the open database holds now (it must be open and working).
  std::vector<std::string> HeldNames() {
    // ASSERT_* cannot be used in a function that returns a value, so this is EXPECT. The early
    // return gives an empty list, which also fails the caller's comparison.
    EXPECT_TRUE(context.database);
    if (!context.database) return {};
    auto rs = Recordset::Open(*context.database, kSelectKblByName);
    EXPECT_TRUE(rs);
    return rs ? Names(*rs) : std::vector<std::string>{};
  }

  // Puts a backup holding one layout of the given name on drive A.
  void PlaceBackupNamed(const std::string& name) {
    // The copy is built in a separate temporary folder, then copied onto A over any earlier
    // backup. The folder is removed when `other` leaves scope.
    TempFolder other;
    auto db = CreateLayoutDatabase(other.Path() / "x", kTestPassword);
    ASSERT_TRUE(db.database);
    auto rs = Recordset::Open(*db.database, kSelectKbl);
    ASSERT_TRUE(rs->AddNew());
    ASSERT_TRUE(rs->SetField("NAME", name));
    ASSERT_TRUE(rs->Update());
    // Both are closed first, so the copy is taken of a file that nothing holds open.
    rs->Close();
    db.database->Close();
    std::filesystem::copy_file(other.Path() / "x", driveA / kBackupFileName,
                               std::filesystem::copy_options::overwrite_existing);
  }

  std::size_t FilesIn(const std::filesystem::path& dir) {
    // Counts every entry, directories included, by measuring the distance from a
    // directory_iterator to its default-constructed end.
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
  }

  // The files in the folder but the engine's journal when it is empty (it is
  // emptied at each commit and kept, never deleted).
  std::size_t FilesBesideAnEmptyJournal(const std::filesystem::path& dir) {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      const bool emptyJournal =
          entry.path().filename() == "KESTR.AMD-journal" && entry.file_size() == 0;
      if (!emptyJournal) ++count;
    }
    return count;
  }

  TempFolder drives;
  std::filesystem::path driveA, driveEmpty;
  // Tests that never set an answer back up to, or restore from, drive A.
  std::optional<std::string> answer = std::string("A");
  int confirm = 1;
  std::vector<InputBoxRequest> inputRequests;
  std::vector<MessageBoxRequest> questions;
  std::shared_ptr<FaultyFiles> faulty;
};

TEST_F(BackupRestoreTest, TheDriveAnswerDecidesWhetherAnythingHappens) {
  struct Case {
    const char* label;
    std::optional<std::string> answer;
    TransferOutcome outcome;
  };
  const Case cases[] = {
      {"lower-case letter", std::string("a"), TransferOutcome::kDone},
      {"upper-case letter", std::string("A"), TransferOutcome::kDone},
      {"leading spaces", std::string("  a"), TransferOutcome::kDone},
      {"digit", std::string("1"), TransferOutcome::kNotAsked},
      {"blank", std::string("   "), TransferOutcome::kNotAsked},
      {"empty", std::string(), TransferOutcome::kNotAsked},
      {"box cancelled", std::nullopt, TransferOutcome::kNotAsked},
      {"punctuation", std::string(":"), TransferOutcome::kNotAsked},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Removing the copy first makes the exists check reflect this case alone. remove on a missing
    // file just returns false.
    std::filesystem::remove(driveA / kBackupFileName);
    messages.clear();
    answer = c.answer;
    EXPECT_EQ(BackupData(context), c.outcome);
    const bool done = c.outcome == TransferOutcome::kDone;
    EXPECT_EQ(std::filesystem::exists(driveA / kBackupFileName), done);
    EXPECT_EQ(messages, done ? std::vector<std::string>{kMsgBackupDone} : std::vector<std::string>{});
    // Whatever the answer, backup never changes what the open database holds.
    EXPECT_EQ(HeldNames(), std::vector<std::string>{"Current"});
  }
  // Only the first request is inspected. Its default text is "C" and its length is limited to one
  // character.
  ASSERT_FALSE(inputRequests.empty());
  const auto& r = inputRequests.front();
  EXPECT_EQ(r.title, "Data Backup");
  EXPECT_EQ(r.prompt, "BackUp Data To Which Drive ?");
  EXPECT_EQ(r.defaultText, "C");
  EXPECT_EQ(r.maxLength, 1);
  EXPECT_EQ(r.fieldBackColour, 9181192);
}

TEST_F(BackupRestoreTest, BadDrivesAreRefusedWithTheirMessage) {
  struct Case {
    const char* label;
    std::string letter;
    bool removeDatabase;
    const char* backupMessage;
    const char* restoreMessage;
  };
  // A nullptr message skips that operation. Backup has no "no backup on the drive" case, and
  // restore is not tried with the database moved aside.
  const Case cases[] = {
      {"no such drive", "Q", false, kMsgBadDriveBackup, kMsgBadDriveRestore},
      {"root without entries", "E", false, kMsgBadDriveBackup, kMsgBadDriveRestore},
      {"no backup on the drive", "A", false, nullptr, kMsgFilesNotFound},
      {"no database on the program's side", "A", true, kMsgBadDriveBackup, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    answer = c.letter;
    if (c.backupMessage) {
      messages.clear();
      if (c.removeDatabase) {
        // The database is closed before its file is moved aside. Afterwards it is moved back and
        // reopened, so HeldNames and the later cases see the store as before.
        CloseLayoutDatabase(context);
        std::filesystem::rename(DatabaseFile(), folder.Path() / "aside");
      }
      EXPECT_EQ(BackupData(context), TransferOutcome::kRefused);
      EXPECT_EQ(messages, std::vector<std::string>{c.backupMessage});
      if (c.removeDatabase) {
        std::filesystem::rename(folder.Path() / "aside", DatabaseFile());
        OpenStore();
      }
    }
    if (c.restoreMessage) {
      messages.clear();
      EXPECT_EQ(RestoreData(context), TransferOutcome::kRefused);
      EXPECT_EQ(messages, std::vector<std::string>{c.restoreMessage});
    }
    // None of these cases leaves a copy on A, because the fixture starts with no backup there.
    EXPECT_FALSE(std::filesystem::exists(driveA / kBackupFileName));
    EXPECT_EQ(HeldNames(), std::vector<std::string>{"Current"});
  }
  // No refusal reaches the overwrite question, so the message-box log stays empty.
  EXPECT_TRUE(questions.empty());
}

TEST_F(BackupRestoreTest, BackupReplacesAnEarlierCopyWithoutAsking) {
  WriteBytes(driveA / kBackupFileName, "an older backup");
  EXPECT_EQ(BackupData(context), TransferOutcome::kDone);
  EXPECT_TRUE(questions.empty());
  // Closing first lets the whole database file be read, and the copy on A must match it byte for
  // byte.
  CloseLayoutDatabase(context);
  EXPECT_EQ(ReadBytes(driveA / kBackupFileName), ReadBytes(DatabaseFile()));
  EXPECT_EQ(FilesIn(driveA), 2u);  // AUTOEXEC.BAT and the copy: no temporary left
}

TEST_F(BackupRestoreTest, FailedBackupKeepsTheEarlierCopyAndSaysSo) {
  struct Case {
    const char* label;
    bool diskFull;
    bool readOnlyTarget;
  };
  const Case cases[] = {{"disk full", true, false}, {"read-only target", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    WriteBytes(driveA / kBackupFileName, "an older backup");
    // copies is reset so that failCopyNumber counts from this case's first copy. The disk-full
    // case fails copy number 1, and the read-only case fails the replace step instead.
    faulty->copies = 0;
    faulty->failCopyNumber = c.diskFull ? 1 : 0;
    faulty->failReplace = c.readOnlyTarget;
    messages.clear();
    EXPECT_EQ(BackupData(context), TransferOutcome::kCopyFailed);
    EXPECT_EQ(messages, std::vector<std::string>{kMsgBackupCopyFailed});
    // The older backup survives untouched, and the count of 2 shows no partial copy is left beside
    // it.
    EXPECT_EQ(ReadBytes(driveA / kBackupFileName), "an older backup");
    EXPECT_EQ(FilesIn(driveA), 2u);
    EXPECT_EQ(HeldNames(), std::vector<std::string>{"Current"});
  }
}

TEST_F(BackupRestoreTest, RestoreAnsweredNoChangesNothing) {
  PlaceBackupNamed("From Backup");
  confirm = 0;
  const std::string before = ReadBytes(drives.Path() / "A" / kBackupFileName);
  EXPECT_EQ(RestoreData(context), TransferOutcome::kNotAsked);
  EXPECT_TRUE(messages.empty());
  ASSERT_EQ(questions.size(), 1u);
  // The expected text, trailing spaces included, must match exactly.
  EXPECT_EQ(questions[0].message, "Want To OverWrite All Files ?    ");
  EXPECT_EQ(questions[0].buttonStyle, 2);
  EXPECT_EQ(questions[0].foreColour, 65535);
  EXPECT_EQ(questions[0].backColour, 9151329);
  EXPECT_EQ(HeldNames(), std::vector<std::string>{"Current"});
}

TEST_F(BackupRestoreTest, RestoreBringsBackTheCopy) {
  PlaceBackupNamed("From Backup");
  // A lower-case letter is accepted for restore as well.
  answer = "a";
  EXPECT_EQ(RestoreData(context), TransferOutcome::kDone);
  EXPECT_EQ(messages, std::vector<std::string>{kMsgRestoreDone});
  EXPECT_EQ(inputRequests.at(0).title, "Data Restore");
  EXPECT_EQ(inputRequests.at(0).prompt, "Restore Data From Which Drive ?");
  EXPECT_EQ(HeldNames(), std::vector<std::string>{"From Backup"});
  EXPECT_EQ(FilesBesideAnEmptyJournal(folder.Path()), 1u);  // only KESTR.AMD: no temporaries left
}

TEST_F(BackupRestoreTest, BackupThenRestoreGivesBackTheSameLayouts) {
  ASSERT_EQ(BackupData(context), TransferOutcome::kDone);
  AddLayouts({{"Added Later", "Symbol", std::string(), std::string(), int64_t{0}}});
  // Names come back in name order, so "Added Later" sorts before "Current".
  EXPECT_EQ(HeldNames(), (std::vector<std::string>{"Added Later", "Current"}));
  ASSERT_EQ(RestoreData(context), TransferOutcome::kDone);
  // Restore brings back the state at the time of the backup, so the layout added after it is gone.
  EXPECT_EQ(HeldNames(), std::vector<std::string>{"Current"});
}

// A database of the given page size, keyed with the test password, holding
// one layout of the given name and `padding` more rows of filler.
void MakeDatabaseCopy(const std::filesystem::path& file, const std::string& name,
                      int pageSize = 0, int padding = 0) {
  auto db = Database::Create(file, kTestPassword);
  ASSERT_TRUE(db.database) << db.description;
  // The page size is set before any table exists, because the engine applies a new page size only
  // to a database with nothing written yet.
  if (pageSize != 0) {
    ASSERT_TRUE(db.database->Execute("PRAGMA page_size=" + std::to_string(pageSize)));
  }
  ASSERT_TRUE(CreateLayoutTables(*db.database));
  auto rs = Recordset::Open(*db.database, kSelectKbl);
  ASSERT_TRUE(rs);
  // Loops padding + 1 times. With padding 30 that makes the named row plus "name 1" to "name 30",
  // which is 31 rows, and each VALUES field is 240 copies of a letter cycling a to z.
  for (int i = 0; i <= padding; ++i) {
    ASSERT_TRUE(rs->AddNew());
    ASSERT_TRUE(rs->SetField("NAME", i == 0 ? name : name + " " + std::to_string(i)));
    ASSERT_TRUE(rs->SetField("VALUES", std::string(240, static_cast<char>('a' + i % 26))));
    ASSERT_TRUE(rs->Update()) << rs->LastError();
  }
  rs->Close();
}

TEST_F(BackupRestoreTest, FailedRestoreKeepsTheDatabaseOpenAndWhole) {
  struct Case {
    const char* label;
    std::function<void()> arrange;
    const char* message;  // first words of the message
  };
  // Each arrange leaves a differently broken copy on A: 8192 repeated bytes, a copy missing its
  // last 100 bytes, a copy keyed with another password, a copy with 8192-byte pages, or a good
  // 401-row copy too large for the program's capped file.
  const Case cases[] = {
      {"copy on the drive is damaged",
       [&] { WriteBytes(driveA / kBackupFileName, std::string(8192, '\x33')); },
       kMsgRestoreUnusable},
      {"copy on the drive is truncated",
       [&] {
         PlaceBackupNamed("From Backup");
         const std::string bytes = ReadBytes(driveA / kBackupFileName);
         WriteBytes(driveA / kBackupFileName, bytes.substr(0, bytes.size() - 100));
       },
       kMsgRestoreUnusable},
      {"copy keyed with another password",
       [&] {
         TempFolder other;
         ASSERT_TRUE(CreateLayoutDatabase(other.Path() / "x", "another-pw!").database);
         std::filesystem::copy_file(other.Path() / "x", driveA / kBackupFileName,
                                    std::filesystem::copy_options::overwrite_existing);
       },
       kMsgRestoreUnusable},
      {"copy with another page size",
       [&] {
         std::filesystem::remove(driveA / kBackupFileName);
         MakeDatabaseCopy(driveA / kBackupFileName, "Big Pages", 8192);
       },
       kMsgRestoreIncompatible},
      {"disk full part-way through the copy",
       [&] {
         std::filesystem::remove(driveA / kBackupFileName);
         MakeDatabaseCopy(driveA / kBackupFileName, "Long", 0, 400);
         // The program's file may not grow past a few pages: the copy stops
         // part-way, as on a full disk.
         ASSERT_TRUE(context.database->Execute("PRAGMA max_page_count=4"));
       },
       kMsgRestoreCopyFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The snapshot is read with the database closed, then the store is reopened before arrange
    // runs.
    CloseLayoutDatabase(context);
    const std::string before = ReadBytes(DatabaseFile());
    OpenStore();
    c.arrange();
    messages.clear();
    EXPECT_EQ(RestoreData(context), TransferOutcome::kCopyFailed);
    ASSERT_FALSE(messages.empty());
    // rfind with position 0 matches only at the start, so this tests that the message begins with
    // the expected words.
    EXPECT_EQ(messages[0].rfind(c.message, 0), 0u) << messages[0];
    for (const auto& m : messages) EXPECT_NE(m, kMsgRestoreDone);
    EXPECT_EQ(HeldNames(), std::vector<std::string>{"Current"});
    CloseLayoutDatabase(context);
    // After closing, the folder must hold only the database file (beside an empty journal), with
    // bytes equal to the snapshot.
    EXPECT_EQ(FilesBesideAnEmptyJournal(folder.Path()), 1u);
    EXPECT_EQ(ReadBytes(DatabaseFile()), before);
    OpenStore();
  }
}

// The restore writes into the file that is there: on Windows a new file put
// in its place would lose the access rights the setup gave the old one.
TEST_F(BackupRestoreTest, RestoreKeepsTheFileItsIdentityAndItsRights) {
  // Removed first, since MakeDatabaseCopy creates a new file rather than overwriting one.
  std::filesystem::remove(driveA / kBackupFileName);
  MakeDatabaseCopy(driveA / kBackupFileName, "From Backup", 0, 30);
  struct stat before {};
  ASSERT_EQ(::stat(DatabaseFile().c_str(), &before), 0);
  // group_write is added by hand, so a file created anew would not carry over these same rights.
  std::filesystem::permissions(DatabaseFile(), std::filesystem::perms::group_write,
                               std::filesystem::perm_options::add);
  const auto rights = std::filesystem::status(DatabaseFile()).permissions();
  ASSERT_EQ(RestoreData(context), TransferOutcome::kDone);
  EXPECT_EQ(HeldNames().front(), "From Backup");
  // 31 rows means the named row plus 30 padding rows.
  EXPECT_EQ(HeldNames().size(), 31u);
  struct stat after {};
  ASSERT_EQ(::stat(DatabaseFile().c_str(), &after), 0);
  // An unchanged inode shows the restore wrote into the existing file rather than putting a new
  // one in its place.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(std::filesystem::status(DatabaseFile()).permissions(), rights);
  CloseLayoutDatabase(context);
  EXPECT_EQ(FilesBesideAnEmptyJournal(folder.Path()), 1u);  // no file set aside
  // The replace step of the file layer is never used by restore.
  EXPECT_EQ(faulty->replaces, 0);
}

// Another program (a virus scanner, a backup tool) holds the database the
// moment the copy is in place, so the program cannot open it again: the
// failure is reported, never the success, and the database is left whole.
TEST_F(BackupRestoreTest, ABackupThatCannotReopenTheDatabaseSaysSoAndLosesNothing) {
  CloseLayoutDatabase(context);
  const std::string before = ReadBytes(DatabaseFile());
  context.busyTimeoutMs = 50;  // the reopen waits this long for the holder
  OpenStore();
  OpenResult holder;
  // This runs after the backup's replace step. It takes the database exclusively, so the program's
  // own reopen finds it held past the busy wait.
  faulty->afterReplace = [&](int, const std::filesystem::path&) {
    holder = Database::Open(DatabaseFile(), kTestPassword, /*exclusive=*/true);
  };
  EXPECT_EQ(BackupData(context), TransferOutcome::kReopenFailed);
  ASSERT_TRUE(holder.database) << holder.description;
  EXPECT_EQ(messages, std::vector<std::string>{kMsgReopenFailed});
  // After a failed reopen, the context holds no open database.
  EXPECT_FALSE(context.database);
  // Releasing the exclusive hold lets the file be read and the store be reopened.
  holder.database.reset();
  EXPECT_EQ(ReadBytes(DatabaseFile()), before);
  // The copy on A equals the database, so the backup itself finished before the reopen failed.
  EXPECT_EQ(ReadBytes(driveA / kBackupFileName), before);
  OpenStore();
  EXPECT_EQ(HeldNames(), std::vector<std::string>{"Current"});
}

}  // namespace
}  // namespace kestrova::store::testing
