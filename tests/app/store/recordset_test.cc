// Recordsets: navigation, bookmarks and clones, finding by a bound value,
// and adding, editing and deleting rows.
#include "app/store/recordset.h"

#include "tests/app/store/store_fixture.h"

namespace kestrova::store::testing {
namespace {

// Fixture for the recordset tests: SetUp opens the store, AddNamed fills KBL in a chosen table
// order, and OpenByName opens the recordset sorted by NAME, so a test can tell table order from
// sorted order.
class RecordsetTest : public StoreTest {
 protected:
  // The base SetUp runs before OpenStore, so the store is opened on whatever the base fixture
  // prepared.
  void SetUp() override {
    StoreTest::SetUp();
    OpenStore();
  }
  // Layouts named in the given order (table order differs from name order).
  void AddNamed(const std::vector<std::string>& names) {
    std::vector<LayoutRow> rows;
    // Only NAME differs between rows; every row gets the font "Symbol", two empty strings and a
    // zero integer for the remaining fields.
    for (const auto& n : names) rows.push_back({n, "Symbol", std::string(), std::string(), int64_t{0}});
    AddLayouts(rows);
  }
  std::unique_ptr<Recordset> OpenByName() {
    // EXPECT_TRUE is used instead of ASSERT_TRUE because gtest's ASSERT_* macros can only be used
    // in functions returning void.
    auto rs = Recordset::Open(*context.database, kSelectKblByName);
    EXPECT_TRUE(rs);
    return rs;
  }
  static std::string Current(const Recordset& rs) { return SafeText(ReadFieldValue(rs, "NAME")); }
};

// With no rows, Bof and Eof hold at once, no move succeeds, the position is -1, and with no
// current row there is no bookmark to take and no row to edit or delete.
TEST_F(RecordsetTest, EmptyRecordsetStandsAtBofAndEof) {
  auto rs = OpenByName();
  EXPECT_TRUE(rs->Bof());
  EXPECT_TRUE(rs->Eof());
  EXPECT_EQ(rs->RecordCount(), 0);
  EXPECT_FALSE(rs->MoveFirst());
  EXPECT_FALSE(rs->MoveNext());
  EXPECT_FALSE(rs->Move(1));
  EXPECT_EQ(rs->AbsolutePosition(), -1);
  EXPECT_FALSE(rs->GetBookmark());
  EXPECT_FALSE(rs->Edit());
  EXPECT_FALSE(rs->Delete());
}

// The plain query returns rows in insertion order, while the sorted one ignores letter case:
// "alpha" comes before "ALPHA2" as a prefix of it, and "Bravo" comes before "delta" although byte
// order would put the capitals first.
TEST_F(RecordsetTest, OrderByNameIgnoresLetterCase) {
  AddNamed({"delta", "Bravo", "alpha", "Charlie", "ALPHA2"});
  auto rs = OpenByName();
  EXPECT_EQ(Names(*rs), (std::vector<std::string>{"alpha", "ALPHA2", "Bravo", "Charlie", "delta"}));
  auto plain = Recordset::Open(*context.database, kSelectKbl);
  ASSERT_TRUE(plain);
  EXPECT_EQ(Names(*plain), (std::vector<std::string>{"delta", "Bravo", "alpha", "Charlie", "ALPHA2"}));
}

TEST_F(RecordsetTest, MovesFromEachPosition) {
  AddNamed({"A", "B", "C", "D"});
  struct Case {
    const char* label;
    int startAt;  // absolute position to start from; -1 = BOF (MovePrevious from first), 4 = EOF
    int move;     // rows to move with Move(n)
    int endAt;    // position after; -1 = BOF, 4 = EOF
  };
  // Move stops at the ends instead of wrapping: from 2, moving 5 lands on EOF rather than row 3 or
  // beyond, and from 1, moving -3 lands on BOF.
  const Case cases[] = {
      {"forward inside", 0, 2, 2},       {"backward inside", 3, -2, 1},
      {"to the last", 1, 2, 3},          {"past the end", 2, 5, 4},
      {"past the start", 1, -3, -1},     {"exactly past the end", 3, 1, 4},
      {"from BOF forward", -1, 1, 0},    {"from EOF backward", 4, -1, 3},
      {"zero stays", 2, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto rs = OpenByName();
    // SetAbsolutePosition only reaches rows, so BOF and EOF are reached by stepping off the first
    // or last row, and both steps must succeed.
    if (c.startAt == -1) {
      ASSERT_TRUE(rs->MoveFirst());
      ASSERT_TRUE(rs->MovePrevious());
    } else if (c.startAt == 4) {
      ASSERT_TRUE(rs->MoveLast());
      ASSERT_TRUE(rs->MoveNext());
    } else {
      ASSERT_TRUE(rs->SetAbsolutePosition(c.startAt));
    }
    // Every case expects Move to report success, even a move that runs off an end or a move of
    // zero.
    EXPECT_TRUE(rs->Move(c.move));
    EXPECT_EQ(rs->Bof(), c.endAt == -1);
    EXPECT_EQ(rs->Eof(), c.endAt == 4);
    // Only a real row has a position and a name; with rows sorted A to D, endAt 2 must show "C".
    if (c.endAt >= 0 && c.endAt < 4) {
      EXPECT_EQ(rs->AbsolutePosition(), c.endAt);
      EXPECT_EQ(Current(*rs), std::string(1, static_cast<char>('A' + c.endAt)));
    }
  }
}

TEST_F(RecordsetTest, NextAndPreviousStopAtTheEnds) {
  AddNamed({"A", "B"});
  auto rs = OpenByName();
  EXPECT_EQ(Current(*rs), "A");  // the first row is current on open
  EXPECT_TRUE(rs->MoveNext());
  // Stepping from the last row onto EOF succeeds; only a further step past EOF fails, and the same
  // holds for BOF below.
  EXPECT_TRUE(rs->MoveNext());
  EXPECT_TRUE(rs->Eof());
  EXPECT_FALSE(rs->MoveNext());
  EXPECT_EQ(ReadFieldValue(*rs, "NAME"), SafeValue(std::string()));  // no current row: safe
  EXPECT_TRUE(rs->MovePrevious());
  EXPECT_EQ(Current(*rs), "B");
  EXPECT_TRUE(rs->MoveFirst());
  EXPECT_TRUE(rs->MovePrevious());
  EXPECT_TRUE(rs->Bof());
  EXPECT_FALSE(rs->MovePrevious());
}

TEST_F(RecordsetTest, CloneSharesRowsAndBookmarks) {
  AddNamed({"C", "A", "B"});
  auto rs = OpenByName();
  ASSERT_TRUE(rs->SetAbsolutePosition(2));
  const auto mark = rs->GetBookmark();
  ASSERT_TRUE(mark);
  auto clone = rs->Clone();
  // A fresh clone starts at BOF rather than at the original's position, yet it sees all three
  // rows.
  EXPECT_TRUE(clone->Bof());
  EXPECT_EQ(clone->RecordCount(), 3);
  // The bookmark taken at sorted position 2 ("C") is valid in the clone, so bookmarks are shared
  // between a recordset and its clones.
  ASSERT_TRUE(clone->SetBookmark(*mark));
  EXPECT_EQ(Current(*clone), "C");
  ASSERT_TRUE(clone->MoveFirst());
  EXPECT_EQ(Current(*rs), "C");  // the original keeps its own position
  // A row deleted through the clone is gone from the original too.
  ASSERT_TRUE(clone->Delete());
  EXPECT_EQ(rs->RecordCount(), 2);
  EXPECT_EQ(Names(*rs), (std::vector<std::string>{"B", "C"}));
  // A bookmark value that matches no row in the recordset is refused.
  EXPECT_FALSE(rs->SetBookmark(12345));
}

// Names holding SQL's special characters, quotes and non-ASCII letters find
// exactly their own record: the value is bound, never part of SQL text.
TEST_F(RecordsetTest, FindFirstFindsExactlyTheNamedRecord) {
  const std::vector<std::string> names = {
      "O'Brien", "Say \"Hi\"", "100% Tamil", "Back\\slash", "Caf\xE9 \xC5sa", "x' OR '1'='1",
      "Under_score", "Plain",
  };
  AddNamed(names);
  struct Case {
    const char* label;
    std::string wanted;
    const char* found;  // nullptr = no match
  };
  // The "100%" and "Under-score" cases show that % and _ are matched literally and not as LIKE
  // wildcards; "pLAIN" finding "Plain" shows the match ignores letter case, but a trailing space
  // still counts.
  const Case cases[] = {
      {"apostrophe", "O'Brien", "O'Brien"},
      {"double quote", "Say \"Hi\"", "Say \"Hi\""},
      {"percent sign", "100% Tamil", "100% Tamil"},
      {"percent is no wildcard", "100%", nullptr},
      {"backslash", "Back\\slash", "Back\\slash"},
      {"non-ASCII letters", "Caf\xE9 \xC5sa", "Caf\xE9 \xC5sa"},
      {"injection attempt finds only itself", "x' OR '1'='1", "x' OR '1'='1"},
      {"underscore is no wildcard", "Under-score", nullptr},
      {"other letter case", "pLAIN", "Plain"},
      {"trailing space differs", "Plain ", nullptr},
      {"empty name", "", nullptr},
  };
  auto rs = OpenByName();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case starts from position 1, so a failed find can be checked to have left the position
    // unchanged; FindFirstMatch returns 1 on a match and 0 otherwise.
    ASSERT_TRUE(rs->SetAbsolutePosition(1));
    const int found = FindFirstMatch(*rs, "NAME", c.wanted);
    EXPECT_EQ(found, c.found ? 1 : 0);
    EXPECT_EQ(rs->NoMatch(), c.found == nullptr);
    if (c.found) {
      EXPECT_EQ(Current(*rs), c.found);
    } else {
      EXPECT_EQ(rs->AbsolutePosition(), 1);  // position kept on no match
    }
  }
  // A field name the recordset lacks gives no match, even for a value that exists.
  EXPECT_EQ(FindFirstMatch(*rs, "NOSUCHFIELD", std::string("Plain")), 0);
}

TEST_F(RecordsetTest, AddEditDeleteReachTheTable) {
  AddNamed({"B"});
  auto rs = OpenByName();
  // A row is added by calling AddNew, then SetField for each column, then Update; nothing is
  // written before Update.
  ASSERT_TRUE(rs->AddNew());
  ASSERT_TRUE(rs->SetField("NAME", std::string("A")));
  ASSERT_TRUE(rs->SetField("LINKKEY", int64_t{75}));
  ASSERT_TRUE(rs->Update());
  // The new row joins the end; the current row is unchanged.
  EXPECT_EQ(Current(*rs), "B");
  EXPECT_EQ(rs->RecordCount(), 2);
  // LastModified yields the added row's bookmark; "A" sorts before "B" but, until a requery, sits
  // after it.
  ASSERT_TRUE(rs->SetBookmark(*rs->LastModified()));
  EXPECT_EQ(Current(*rs), "A");
  EXPECT_EQ(SafeLong(ReadFieldValue(*rs, "LINKKEY")), 75);

  ASSERT_TRUE(rs->Edit());
  ASSERT_TRUE(rs->SetField("FONTNAME", std::string("Wingdings")));
  ASSERT_TRUE(rs->Update());
  // Requery reads the table again and sorts it, so "A" moves ahead of "B".
  ASSERT_TRUE(rs->Requery());
  EXPECT_EQ(Names(*rs), (std::vector<std::string>{"A", "B"}));
  ASSERT_TRUE(rs->MoveFirst());
  EXPECT_EQ(SafeText(ReadFieldValue(*rs, "FONTNAME")), "Wingdings");

  // "A" is first after the requery; deleting it leaves no current row, and MoveNext then reaches
  // "B".
  ASSERT_TRUE(rs->Delete());
  EXPECT_FALSE(rs->HasCurrent());
  ASSERT_TRUE(rs->MoveNext());  // to the row that followed the deleted one
  EXPECT_EQ(Current(*rs), "B");
  // What was written is in the file, seen by a fresh recordset after reopening.
  CloseLayoutDatabase(context);
  OpenStore();
  auto again = OpenByName();
  EXPECT_EQ(Names(*again), (std::vector<std::string>{"B"}));
}

// The clone adds "C" while the original stands at EOF; the original stays at EOF, and its previous
// row is now "C".
TEST_F(RecordsetTest, CursorAtEofStaysThereWhenARowIsAdded) {
  AddNamed({"A", "B"});
  auto rs = OpenByName();
  ASSERT_TRUE(rs->MoveLast());
  ASSERT_TRUE(rs->MoveNext());
  ASSERT_TRUE(rs->Eof());
  auto clone = rs->Clone();
  ASSERT_TRUE(clone->AddNew());
  ASSERT_TRUE(clone->SetField("NAME", std::string("C")));
  ASSERT_TRUE(clone->Update());
  EXPECT_TRUE(rs->Eof());
  EXPECT_FALSE(rs->HasCurrent());
  ASSERT_TRUE(rs->MovePrevious());
  EXPECT_EQ(Current(*rs), "C");  // added rows join the end until a requery
  EXPECT_EQ(rs->RecordCount(), 3);
}

// A pending value shows in field reads before Update, and CancelUpdate discards it; afterwards
// Update fails because no edit is pending, and Requery confirms the table never changed.
TEST_F(RecordsetTest, CancelledEditLeavesTheRow) {
  AddNamed({"Keep"});
  auto rs = OpenByName();
  ASSERT_TRUE(rs->Edit());
  ASSERT_TRUE(rs->SetField("NAME", std::string("Changed")));
  EXPECT_EQ(Current(*rs), "Changed");  // the pending value is what the field shows
  rs->CancelUpdate();
  EXPECT_EQ(Current(*rs), "Keep");
  EXPECT_FALSE(rs->Update());  // nothing pending
  ASSERT_TRUE(rs->Requery());
  EXPECT_EQ(Names(*rs), (std::vector<std::string>{"Keep"}));
}

// The SYSTEM row is created and then edited through the same recordset; ReadSystemSettings then
// takes defaultLayoutName from that row.
TEST_F(RecordsetTest, FirstRowOfSystemIsCreatedThenEdited) {
  auto rs = Recordset::Open(*context.database, kSelectSystem);
  ASSERT_TRUE(rs);
  ASSERT_TRUE(rs->AddNew());
  ASSERT_TRUE(rs->SetField("DEFKBLNAME", std::string()));
  ASSERT_TRUE(rs->Update());
  ASSERT_TRUE(rs->MoveFirst());
  ASSERT_TRUE(rs->Edit());
  ASSERT_TRUE(rs->SetField("DEFKBLNAME", std::string("Tamil Typewriter")));
  ASSERT_TRUE(rs->Update());
  rs->Close();
  ReadSystemSettings(context);
  EXPECT_EQ(context.defaultLayoutName, "Tamil Typewriter");
}

TEST_F(RecordsetTest, OnlyTheProgramsQueryShapesAreAccepted) {
  struct Case {
    const char* label;
    const char* sql;
    bool opens;
  };
  // Only SELECT * from SYSTEM or KBL, with an optional ORDER BY on a known field, is accepted;
  // keyword case and DESC may vary, while criteria, a second statement or any other table are
  // refused with an error text.
  const Case cases[] = {
      {"system", "SELECT * From SYSTEM", true},
      {"kbl", "SELECT * From KBL", true},
      {"kbl by name", "SELECT * From KBL ORDER BY NAME", true},
      {"other keyword case", "select * from kbl order by name desc", true},
      {"unknown table", "SELECT * From NOPE", false},
      {"unknown order field", "SELECT * From KBL ORDER BY NOPE", false},
      {"criteria", "SELECT * From KBL WHERE NAME='x'", false},
      {"second statement", "SELECT * From KBL; DROP TABLE KBL", false},
      {"schema table", "SELECT * From sqlite_master", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::string error;
    auto rs = Recordset::Open(*context.database, c.sql, &error);
    // The error text is printed with a failing case, so the reason for an unexpected refusal
    // shows.
    EXPECT_EQ(static_cast<bool>(rs), c.opens) << error;
    if (!c.opens) {
      EXPECT_FALSE(error.empty());
    }
  }
  // The "second statement" case did not run its DROP TABLE, since KBL still opens.
  EXPECT_TRUE(Recordset::Open(*context.database, kSelectKbl));  // KBL still there
}

// The editor's recordset outlives the database around a backup or restore:
// it must fail cleanly, never reach a closed connection, and write nothing.
TEST_F(RecordsetTest, RecordsetOutlivingItsDatabaseFailsCleanly) {
  AddNamed({"A", "B"});
  auto rs = OpenByName();
  auto clone = rs->Clone();
  ASSERT_TRUE(rs->Edit());
  ASSERT_TRUE(rs->SetField("NAME", std::string("Changed")));
  // The database closes while an edit is pending; every later write fails, and rows already read
  // can still be walked.
  CloseLayoutDatabase(context);
  EXPECT_FALSE(rs->Update());
  rs->CancelUpdate();
  EXPECT_FALSE(rs->Edit());
  EXPECT_FALSE(rs->Delete());
  EXPECT_FALSE(rs->Requery());
  EXPECT_FALSE(clone->AddNew());
  EXPECT_EQ(Names(*rs), (std::vector<std::string>{"A", "B"}));  // rows already read stay readable
  OpenStore();
  auto fresh = OpenByName();
  // After reopening, the table still holds "A" and "B", so the pending edit to "Changed" was never
  // written.
  EXPECT_EQ(Names(*fresh), (std::vector<std::string>{"A", "B"}));
}

TEST_F(RecordsetTest, ClosedRecordsetRefusesEverything) {
  AddNamed({"A"});
  auto rs = OpenByName();
  rs->Close();
  EXPECT_FALSE(rs->IsOpen());
  EXPECT_FALSE(rs->MoveFirst());
  EXPECT_FALSE(rs->AddNew());
  EXPECT_FALSE(rs->Requery());
  // A closed recordset gives an empty variant here, unlike the empty string given at EOF on an
  // open one.
  EXPECT_EQ(ReadFieldValue(*rs, "NAME"), SafeValue(std::monostate{}));
}

}  // namespace
}  // namespace kestrova::store::testing
