// Assignment strings: encoding, decoding, and exact bytes through the database.
#include "app/store/layout_codec.h"

#include "tests/app/store/store_fixture.h"

namespace kestrova::store::testing {
namespace {

// Assignments whose entry i holds code(i).
template <typename F>
Assignments Make(F code) {
  // The value-initialised array starts at 0. The loop sets all kAssignmentCount entries, and the
  // cast keeps only the low byte of code(i).
  Assignments a{};
  for (int i = 0; i < kAssignmentCount; ++i) a[i] = static_cast<std::uint8_t>(code(i));
  return a;
}

TEST(LayoutCodecTest, EncodesAndDecodes) {
  struct Case {
    const char* label;
    Assignments in;
    Assignments out;  // after encoding and decoding
  };
  // Encoding turns every code up to 32, unassigned 0 included, into a space, which decodes as 32.
  // Codes 33-255 survive. For example, entry 40 of the second case holds 40 % 33 = 7 and reads
  // back as 32.
  const Case cases[] = {
      {"codes 33-255 kept", Make([](int i) { return 33 + i % 223; }),
       Make([](int i) { return 33 + i % 223; })},
      {"codes up to 32 become spaces", Make([](int i) { return i % 33; }),
       Make([](int) { return 32; })},
      {"unassigned everywhere", Assignments{}, Make([](int) { return 32; })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto encoded = EncodeAssignments(c.in);
    // Whatever the input, the encoding is 240 bytes of VALUES and 48 of VALUES1, one byte for each
    // of the 288 entries.
    EXPECT_EQ(encoded.values.size(), 240u);
    EXPECT_EQ(encoded.values1.size(), 48u);
    EXPECT_EQ(DecodeAssignments(encoded.values, encoded.values1), c.out);
  }
}

TEST(LayoutCodecTest, MissingCharactersAreUnassigned) {
  struct Case {
    const char* label;
    std::string values;
    std::string values1;
    int firstZero;  // entries from here on are 0 within each field
  };
  const Case cases[] = {
      {"blank VALUES1 read as empty", std::string(240, 'a'), "", 240},
      {"short VALUES", std::string(10, 'a'), std::string(48, 'b'), 10},
      {"too long fields are cut", std::string(300, 'a'), std::string(60, 'b'), 288},
  };
  // Decoding reads entry i from VALUES while i is below kValuesLength, and from VALUES1 at i -
  // kValuesLength after that. A byte past a field's end gives 0, and bytes beyond a field's length
  // are dropped.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto a = DecodeAssignments(c.values, c.values1);
    for (int i = 0; i < kAssignmentCount; ++i) {
      const bool inValues = i < kValuesLength;
      const int pos = inValues ? i : i - kValuesLength;
      const std::string& field = inValues ? c.values : c.values1;
      // For example, in "short VALUES" entry 12 lies past the 10 bytes and must be 0, while entry
      // kValuesLength + 5 is VALUES1[5], 'b'.
      const int expected = pos < static_cast<int>(field.size()) ? static_cast<unsigned char>(field[pos]) : 0;
      ASSERT_EQ(a[i], expected) << "entry " << i;
    }
  }
  // A blank VALUES never shifts the Link entries into key type 1.
  const auto a = DecodeAssignments("", std::string(48, 'k'));
  EXPECT_EQ(a[0], 0);
  EXPECT_EQ(a[kValuesLength], 'k');
}

// ToKeyTables splits the flat array into one table per key type, indexed by the key's character.
// AssignmentIndex gives each key's place in the flat array, and a key its type does not admit
// reads 0.
TEST(LayoutCodecTest, KeyTablesFollowTheBlockOrder) {
  const auto a = Make([](int i) { return 33 + i % 200; });
  const auto tables = ToKeyTables(a);
  EXPECT_EQ(tables[kKeyTypeNormal - 1]['a'], a[AssignmentIndex(kKeyTypeNormal, 'a')]);
  EXPECT_EQ(tables[kKeyTypeShift - 1]['~'], a[AssignmentIndex(kKeyTypeShift, '~')]);
  EXPECT_EQ(tables[kKeyTypeLink - 1]['k'], a[AssignmentIndex(kKeyTypeLink, 'k')]);
  EXPECT_EQ(tables[kKeyTypeShift - 1]['a'], 0);  // not a Shift key
  // FromKeyTables must undo the split exactly, so the round trip returns the same array.
  EXPECT_EQ(FromKeyTables(tables), a);
}

using LayoutStorageTest = StoreTest;

// Every code 33-255 stored through a recordset reads back byte-exactly after
// the database is closed and opened again.
TEST_F(LayoutStorageTest, EveryCodeRoundTripsThroughTheDatabase) {
  OpenStore();
  // Two layouts that differ at every entry: b runs downward from 255, so a swapped row or a
  // changed byte shows as a mismatch.
  const auto a = Make([](int i) { return 33 + i % 223; });
  const auto b = Make([](int i) { return 255 - i % 223; });
  const auto ea = EncodeAssignments(a);
  const auto eb = EncodeAssignments(b);
  AddLayouts({{"First", "Symbol", ea.values, ea.values1, int64_t{75}},
              {"Second", "Symbol", eb.values, eb.values1, int64_t{0}}});
  CloseLayoutDatabase(context);
  OpenStore();
  // The loop expects First and then Second from this query.
  auto rs = Recordset::Open(*context.database, kSelectKblByName);
  ASSERT_TRUE(rs);
  for (const Assignments* want : {&a, &b}) {
    const auto values = SafeText(ReadFieldValue(*rs, "VALUES"));
    const auto values1 = SafeText(ReadFieldValue(*rs, "VALUES1"));
    EXPECT_EQ(DecodeAssignments(values, values1), *want);
    ASSERT_TRUE(rs->MoveNext());
  }
}

}  // namespace
}  // namespace kestrova::store::testing
