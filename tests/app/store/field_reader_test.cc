// The null-safe field reader: each declared type's conversion, dates included,
// and the default layout name read from SYSTEM.
#include "tests/app/store/store_fixture.h"

namespace kestrova::store::testing {
namespace {

// Fixture with the store open and a TYPES table holding one column of each declared type the
// reader converts. X is a BLOB, a type the cases expect to read as std::monostate.
class FieldReaderTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    OpenStore();
    // ASSERT_TRUE in SetUp ends the test when the table cannot be made, so no case runs against a
    // missing TYPES.
    ASSERT_TRUE(context.database->Execute(
        "CREATE TABLE TYPES (T TEXT(20), D DOUBLE, B BYTE, I INTEGER, L LONG, W DATE, X BLOB)"));
  }
  // The safe value of a field after storing one value in it.
  SafeValue StoreAndRead(const char* field, const FieldValue& value) {
    // Emptying the table first leaves exactly one row. Each call then reads only the value it just
    // stored, never one left by an earlier case.
    EXPECT_TRUE(context.database->Execute("DELETE FROM TYPES"));
    auto rs = Recordset::Open(*context.database, "SELECT * From TYPES");
    EXPECT_TRUE(rs);
    EXPECT_TRUE(rs->AddNew());
    EXPECT_TRUE(rs->SetField(field, value));
    EXPECT_TRUE(rs->Update());
    // The read comes after a Requery, so the value compared is what the query returns once the
    // Update has gone through.
    EXPECT_TRUE(rs->Requery());
    return ReadFieldValue(*rs, field);
  }
};

// Each row stores one value and gives the SafeValue expected back. Nulls and blanks read as their
// type's empty value: an empty string, 0.0 or 0. Text that is not blank is kept untrimmed. Text
// and numbers convert across types, and 2.5 stored in a LONG reads as 2. Dates are kept only from
// year 901 through 9998 in every form shown; year 900 or 9999 reads empty.
TEST_F(FieldReaderTest, EachDeclaredTypeConvertsAsItsRowSays) {
  const FieldValue null = std::monostate{};
  struct Case {
    const char* label;
    const char* field;
    FieldValue stored;
    SafeValue read;
  };
  const Case cases[] = {
      {"text null", "T", null, std::string()},
      {"text blank", "T", std::string("   "), std::string()},
      {"text kept untrimmed", "T", std::string(" ab "), std::string(" ab ")},
      {"text high bytes", "T", std::string("\xE9\xFF"), std::string("\xE9\xFF")},
      {"double null", "D", null, 0.0},
      {"double zero", "D", 0.0, 0.0},
      {"double value", "D", 2.5, 2.5},
      {"double from text", "D", std::string("7.25"), 7.25},
      {"double from non-number text", "D", std::string("abc"), 0.0},
      {"byte null", "B", null, std::int64_t{0}},
      {"byte value", "B", std::int64_t{200}, std::int64_t{200}},
      {"integer value", "I", std::int64_t{-5}, std::int64_t{-5}},
      {"long value", "L", std::int64_t{3000000000}, std::int64_t{3000000000}},
      {"long from double rounds", "L", 2.5, std::int64_t{2}},
      {"long from text", "L", std::string("42"), std::int64_t{42}},
      {"date null", "W", null, std::string()},
      {"date blank", "W", std::string("  "), std::string()},
      {"date year 9999", "W", std::string("9999-12-31"), std::string()},
      {"date year 900", "W", std::string("0900-01-01"), std::string()},
      {"date year 901", "W", std::string("0901-01-01"), std::string("0901-01-01")},
      {"date year 9998", "W", std::string("9998-12-31 23:59:59"), std::string("9998-12-31 23:59:59")},
      {"date in US form", "W", std::string("5/1/2024"), std::string("5/1/2024")},
      {"date in US form, year 9999", "W", std::string("12/31/9999"), std::string()},
      {"date serial", "W", 45413.5, std::string("2024-05-01 12:00:00")},
      {"date serial of year 9999", "W", 2958465.0, std::string()},
      {"date that is no date", "W", std::string("soon"), std::string()},
      {"other type", "X", std::string("blob"), std::monostate{}},
  };
  // EXPECT rather than ASSERT lets one failing case still leave the rest to run, and SCOPED_TRACE
  // tags each failure with its label.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(StoreAndRead(c.field, c.stored), c.read);
  }
}

// A field the recordset lacks reads as std::monostate rather than failing, the same value the BLOB
// column gives.
TEST_F(FieldReaderTest, UnknownFieldReadsEmpty) {
  auto rs = Recordset::Open(*context.database, "SELECT * From TYPES");
  ASSERT_TRUE(rs);
  EXPECT_EQ(ReadFieldValue(*rs, "NOPE"), SafeValue(std::monostate{}));
}

// An empty table has no current row: each field reads as a null of its type.
TEST_F(FieldReaderTest, WithoutACurrentRowEachFieldReadsAsNull) {
  auto rs = Recordset::Open(*context.database, "SELECT * From TYPES");
  ASSERT_TRUE(rs);
  // This premise is guarded because, with a row present, the cases below would compare stored
  // values instead.
  ASSERT_FALSE(rs->HasCurrent());
  struct Case {
    const char* field;
    SafeValue read;
  };
  // These are the same values the null rows of the first test give, so a missing row and a null
  // field read alike.
  const Case cases[] = {{"T", std::string()}, {"D", 0.0},           {"L", std::int64_t{0}},
                        {"W", std::string()}, {"X", std::monostate{}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(ReadFieldValue(*rs, c.field), c.read);
  }
}

// ReadSystemSettings takes the name from DEFKBLNAME of the first SYSTEM row. An empty table, a
// null name or a blank name all give "", and a second row never overrides the first.
TEST_F(FieldReaderTest, DefaultLayoutNameComesFromTheFirstSystemRow) {
  struct Case {
    const char* label;
    std::vector<FieldValue> rows;
    std::string name;
  };
  const Case cases[] = {
      {"empty table", {}, ""},
      {"null name", {std::monostate{}}, ""},
      {"blank name", {std::string("   ")}, ""},
      {"first row wins", {std::string("Tamil"), std::string("Hindi")}, "Tamil"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Clearing SYSTEM for each case means every case starts from exactly its own rows.
    ASSERT_TRUE(context.database->Execute("DELETE FROM SYSTEM"));
    auto rs = Recordset::Open(*context.database, kSelectSystem);
    for (const auto& v : c.rows) {
      ASSERT_TRUE(rs->AddNew());
      ASSERT_TRUE(rs->SetField("DEFKBLNAME", v));
      ASSERT_TRUE(rs->Update());
    }
    // A stale name set first proves that the call overwrites it even when it finds nothing, rather
    // than leaving the old value.
    context.defaultLayoutName = "stale";
    ReadSystemSettings(context);
    EXPECT_EQ(context.defaultLayoutName, c.name);
  }
  // With the database closed, the same call still clears the name, so a closed store keeps no
  // stale default.
  CloseLayoutDatabase(context);
  context.defaultLayoutName = "stale";
  ReadSystemSettings(context);  // no database: the name is ""
  EXPECT_EQ(context.defaultLayoutName, "");
}

}  // namespace
}  // namespace kestrova::store::testing
