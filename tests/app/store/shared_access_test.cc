// One layout database used by several copies of the program at once (two
// users signed in, each running a copy): both open it, each sees what the
// other stored, a save or delete that meets the other's change made
// meanwhile is refused with its conflict and loses nothing, and a database
// held past the busy wait is reported in use.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/store/store_fixture.h"

namespace kestrova::store::testing {
namespace {

// A short busy wait keeps the refusals quick; the waits themselves are real.
constexpr int kShortBusyMs = 50;

class SharedAccessTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    context.busyTimeoutMs = kShortBusyMs;
    other.databaseDirectory = folder.Path();
    other.databasePassword = kTestPassword;
    other.busyTimeoutMs = kShortBusyMs;
    OpenStore();
    ASSERT_EQ(OpenLayoutDatabase(other), "OK");
  }
  void TearDown() override {
    CloseLayoutDatabase(other);
    StoreTest::TearDown();
  }

  // The layouts of a context, opened afresh, standing on `name`.
  static std::unique_ptr<Recordset> OnLayout(StoreContext& store, const std::string& name) {
    auto rs = Recordset::Open(*store.database, kSelectKblByName);
    EXPECT_TRUE(rs);
    if (rs) {
      EXPECT_EQ(FindFirstMatch(*rs, "NAME", FieldValue(name)), 1) << name;
    }
    return rs;
  }

  // The FONTNAME the table holds for a layout, read by a fresh recordset.
  std::string StoredFont(const std::string& name) {
    auto rs = OnLayout(context, name);
    return rs ? SafeText(ReadFieldValue(*rs, "FONTNAME")) : "";
  }

  // Changes the font of the row a recordset stands on.
  static bool SetFont(Recordset& rs, const std::string& font) {
    return rs.Edit() && rs.SetField("FONTNAME", FieldValue(font)) && rs.Update();
  }

  StoreContext other;  // the second copy, on the same file
};

TEST_F(SharedAccessTest, TwoCopiesOpenTheSameDatabaseAndSeeWhatTheOtherStored) {
  AddLayouts({{"Alpha", "Font A", std::string(), std::string(), std::int64_t{0}}});
  auto seen = Recordset::Open(*other.database, kSelectKblByName);
  ASSERT_TRUE(seen);
  EXPECT_EQ(Names(*seen), std::vector<std::string>{"Alpha"});
  // A recordset read before the other copy's save sees it after Resync.
  auto mine = Recordset::Open(*context.database, kSelectKblByName);
  auto theirs = Recordset::Open(*other.database, kSelectKbl);
  ASSERT_TRUE(theirs && theirs->AddNew() && theirs->SetField("NAME", FieldValue(std::string("Beta"))) &&
              theirs->Update());
  EXPECT_EQ(Names(*mine), std::vector<std::string>{"Alpha"});
  ASSERT_TRUE(mine->Resync());
  EXPECT_EQ(Names(*mine), (std::vector<std::string>{"Alpha", "Beta"}));
}

// Each copy alters and deletes after the other's change: a write that meets
// a change made since its recordset read the row is refused with the kind
// of conflict, the other copy's stored values stay, and the refused copy
// then holds the row as stored.
TEST_F(SharedAccessTest, AWriteThatMeetsAnotherCopysChangeIsRefusedAndLosesNothing) {
  struct Case {
    const char* label;
    bool otherDeletes;    // the other copy deletes the row (else alters it)
    bool thisDeletes;     // this copy then deletes (else alters)
    WriteConflict conflict;
    const char* error;
  } cases[] = {
      {"altered there, altered here", false, false, WriteConflict::kChanged,
       "Record Changed Meanwhile By Another User!"},
      {"altered there, deleted here", false, true, WriteConflict::kChanged,
       "Record Changed Meanwhile By Another User!"},
      {"deleted there, altered here", true, false, WriteConflict::kGone, "Record Not Found!"},
      {"deleted there, deleted here", true, true, WriteConflict::kGone, "Record Not Found!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_TRUE(context.database->Execute("DELETE FROM KBL"));
    AddLayouts({{"Alpha", "Font A", std::string(), std::string(), std::int64_t{0}}});
    auto mine = OnLayout(context, "Alpha");
    auto theirs = OnLayout(other, "Alpha");
    ASSERT_TRUE(c.otherDeletes ? theirs->Delete() : SetFont(*theirs, "Font B"));

    const bool wrote = c.thisDeletes ? mine->Delete() : SetFont(*mine, "Font C");
    EXPECT_FALSE(wrote);
    EXPECT_EQ(mine->Conflict(), c.conflict);
    EXPECT_EQ(mine->LastError(), c.error);
    auto now = Recordset::Open(*context.database, kSelectKbl);
    if (c.otherDeletes) {
      EXPECT_EQ(now->RecordCount(), 0);
      EXPECT_EQ(mine->RecordCount(), 0) << "the gone row left this recordset";
      continue;
    }
    EXPECT_EQ(StoredFont("Alpha"), "Font B");
    EXPECT_EQ(SafeText(ReadFieldValue(*mine, "FONTNAME")), "Font B");
    // Told, the user may write again: now over the row as stored.
    EXPECT_TRUE(c.thisDeletes ? mine->Delete() : SetFont(*mine, "Font C"));
    EXPECT_EQ(mine->Conflict(), WriteConflict::kNone);
    if (!c.thisDeletes) {
      EXPECT_EQ(StoredFont("Alpha"), "Font C");
    }
  }
}

// Resync keeps the values of the row the user was shown, so a change the
// other copy made before the resync is still found by the next write.
TEST_F(SharedAccessTest, ResyncKeepsTheShownRowSoALaterWriteStillFindsTheChange) {
  AddLayouts({{"Alpha", "Font A", std::string(), std::string(), std::int64_t{0}},
              {"Beta", "Font A", std::string(), std::string(), std::int64_t{0}}});
  auto mine = OnLayout(context, "Beta");
  auto theirs = OnLayout(other, "Beta");
  ASSERT_TRUE(SetFont(*theirs, "Font B"));
  ASSERT_TRUE(mine->Resync());
  EXPECT_EQ(SafeText(ReadFieldValue(*mine, "NAME")), "Beta") << "still on the row shown";
  EXPECT_FALSE(SetFont(*mine, "Font C"));
  EXPECT_EQ(mine->Conflict(), WriteConflict::kChanged);
  EXPECT_EQ(StoredFont("Beta"), "Font B");
}

// Resync keeps the recordset's order and place, so stepping goes on from
// where it stood: rows still there stay where they were, a row the other
// copy deleted leaves the steps, and rows new to the recordset join its end
// after the ones it added itself.
TEST_F(SharedAccessTest, ResyncKeepsTheOrderAndThePlace) {
  AddLayouts({{"Beta", "Font A", std::string(), std::string(), std::int64_t{0}},
              {"Delta", "Font A", std::string(), std::string(), std::int64_t{0}}});
  auto mine = Recordset::Open(*context.database, kSelectKblByName);
  ASSERT_TRUE(mine->AddNew() && mine->SetField("NAME", FieldValue(std::string("Alpha"))) &&
              mine->Update());
  auto theirs = OnLayout(other, "Delta");
  ASSERT_TRUE(theirs->Delete());
  ASSERT_TRUE(theirs->AddNew() && theirs->SetField("NAME", FieldValue(std::string("Charlie"))) &&
              theirs->Update());
  ASSERT_TRUE(mine->MoveFirst());
  ASSERT_TRUE(mine->Resync());
  EXPECT_EQ(SafeText(ReadFieldValue(*mine, "NAME")), "Beta") << "still where it stood";
  ASSERT_TRUE(mine->MoveNext());
  EXPECT_EQ(SafeText(ReadFieldValue(*mine, "NAME")), "Alpha") << "the deleted row is stepped over";
  EXPECT_EQ(Names(*mine), (std::vector<std::string>{"Beta", "Alpha", "Charlie"}));
}

// A copy that holds the file in a write transaction past the busy wait: an
// opener is told the database is in use, and a write fails with the same
// words, stays pending and changes nothing; once the holder ends, both work.
TEST_F(SharedAccessTest, ADatabaseHeldPastTheBusyWaitIsInUse) {
  AddLayouts({{"Alpha", "Font A", std::string(), std::string(), std::int64_t{0}}});
  auto mine = OnLayout(context, "Alpha");
  ASSERT_TRUE(other.database->Execute("BEGIN EXCLUSIVE"));

  StoreContext third;
  third.databaseDirectory = folder.Path();
  third.databasePassword = kTestPassword;
  third.busyTimeoutMs = kShortBusyMs;
  EXPECT_EQ(OpenLayoutDatabase(third), "Layout Database Is In Use By Another Program.");
  ASSERT_TRUE(mine->Edit() && mine->SetField("FONTNAME", FieldValue(std::string("Font C"))));
  EXPECT_FALSE(mine->Update());
  EXPECT_EQ(mine->LastError(), "Layout Database Is In Use By Another Program.");
  EXPECT_EQ(mine->Conflict(), WriteConflict::kNone);
  EXPECT_FALSE(mine->Delete());
  EXPECT_EQ(mine->LastError(), "Layout Database Is In Use By Another Program.");

  ASSERT_TRUE(other.database->Execute("COMMIT"));
  EXPECT_EQ(OpenLayoutDatabase(third), "OK");
  CloseLayoutDatabase(third);
  EXPECT_TRUE(SetFont(*mine, "Font C")) << mine->LastError();
  EXPECT_EQ(StoredFont("Alpha"), "Font C");
}

// Two copies on two threads add and alter their own layouts in turn, each
// waiting for the other's short transactions: every write arrives.
TEST_F(SharedAccessTest, TwoCopiesWritingAtOnceLoseNoWrite) {
  context.busyTimeoutMs = other.busyTimeoutMs = kBusyTimeoutMs;
  CloseLayoutDatabase(context);
  CloseLayoutDatabase(other);
  OpenStore();
  ASSERT_EQ(OpenLayoutDatabase(other), "OK");
  constexpr int kLayoutsEach = 40;
  auto work = [](StoreContext* store, const std::string prefix, int* failures) {
    auto rs = Recordset::Open(*store->database, kSelectKbl);
    for (int i = 0; rs && i < kLayoutsEach; ++i) {
      const std::string name = prefix + std::to_string(i);
      const bool added = rs->AddNew() && rs->SetField("NAME", FieldValue(name)) && rs->Update();
      const bool altered = added && rs->SetBookmark(*rs->LastModified()) &&
                           rs->Edit() && rs->SetField("FONTNAME", FieldValue(name)) && rs->Update();
      if (!altered) ++*failures;
    }
  };
  int failuresA = 0, failuresB = 0;
  std::thread a(work, &context, "A", &failuresA);
  std::thread b(work, &other, "B", &failuresB);
  a.join();
  b.join();
  EXPECT_EQ(failuresA + failuresB, 0);
  auto all = Recordset::Open(*context.database, kSelectKbl);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->RecordCount(), 2 * kLayoutsEach);
  for (bool more = all->MoveFirst(); more && !all->Eof(); more = all->MoveNext()) {
    EXPECT_EQ(SafeText(ReadFieldValue(*all, "FONTNAME")), SafeText(ReadFieldValue(*all, "NAME")));
  }
}

// A copy that dies in the middle of a write (its session ended, its process
// was killed) leaves a hot journal. The next copy rolls the change back and
// empties the journal without deleting it: in the shared data folder a
// standard user may write that file but not delete it.
TEST_F(SharedAccessTest, ACopyThatDiedMidWriteIsRolledBackAndTheJournalIsKeptEmpty) {
  AddLayouts({{"Alpha", "Font A", std::string(), std::string(), std::int64_t{0}}});
  // No connection is open across the fork: the engine's lock records are
  // the process's own.
  CloseLayoutDatabase(other);
  CloseLayoutDatabase(context);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A cache of a few pages makes the engine write changed pages into the
    // database before the commit, with the originals in the journal.
    const bool wrote = OpenLayoutDatabase(other) == "OK" && other.database->Execute("PRAGMA cache_size=2") &&
                       other.database->Execute("BEGIN IMMEDIATE") &&
                       other.database->Execute("UPDATE KBL SET FONTNAME = hex(zeroblob(20000))") &&
                       other.database->Execute("INSERT INTO KBL(NAME) SELECT hex(zeroblob(3000))");
    _exit(wrote ? 0 : 1);  // no commit, no rollback: the process just ends
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const auto journal = folder.Path() / "KESTR.AMD-journal";
  ASSERT_GT(std::filesystem::file_size(journal), 0u) << "the dead copy left no hot journal";

  OpenStore();
  EXPECT_EQ(StoredFont("Alpha"), "Font A");
  ASSERT_EQ(OpenLayoutDatabase(other), "OK");
  auto theirs = OnLayout(other, "Alpha");
  ASSERT_TRUE(theirs && SetFont(*theirs, "Font B"));
  EXPECT_EQ(StoredFont("Alpha"), "Font B");
  ASSERT_TRUE(std::filesystem::exists(journal));
  EXPECT_EQ(std::filesystem::file_size(journal), 0u);
}

}  // namespace
}  // namespace kestrova::store::testing
