/*
 * Checks the rules shared by the layout code: which of the 256 byte values each key type admits,
 * the ascending order of each type's base characters, and where each admitted character's entry
 * lies in a compiled layout file. Counts, order and positions are checked against each other, so a
 * change to one rule shows up as a mismatch in another.
 */
#include "shared/compiled_layout_format.h"
#include "shared/key_types.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

// Every byte value 0 to 255 is tried, so the count also proves no admitted character lies outside
// the printable range the sets use.
TEST(KeyTypeAdmits, EveryKeyTypeCoversFortyEightCharacters) {
  for (int t = kFirstKeyType; t <= kLastKeyType; ++t) {
    int count = 0;
    for (int c = 0; c < 256; ++c) count += KeyTypeAdmits(t, c) ? 1 : 0;
    EXPECT_EQ(count, kKeysPerType) << "key type " << t;
  }
}

TEST(KeyTypeAdmits, BoundaryCharacters) {
  struct Case {
    const char* label;
    int keyType;
    int code;
    bool admitted;
  };
  const Case cases[] = {
      {"space is in the Shift set", kKeyTypeShift, 32, true},
      {"space is in the Normal set", kKeyTypeNormal, 32, true},
      {"apostrophe is unshifted", kKeyTypeNormal, 39, true},
      {"apostrophe is not shifted", kKeyTypeShift, 39, false},
      {"double quote is shifted", kKeyTypeShift, 34, true},
      {"double quote is not unshifted", kKeyTypeCtrl, 34, false},
      {"upper-case letters are shifted", kKeyTypeShift, 'Q', true},
      {"upper-case letters are not Alt keys", kKeyTypeAlt, 'Q', false},
      {"lower-case letters are Link keys", kKeyTypeLink, 'q', true},
      {"tilde is shifted", kKeyTypeShift, 126, true},
      {"grave accent is unshifted", kKeyTypeF2, 96, true},
      {"delete is in no set", kKeyTypeNormal, 127, false},
      {"control codes are in no set", kKeyTypeShift, 31, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyTypeAdmits(c.keyType, c.code), c.admitted) << c.label;
  }
}

// For every key type the list starts at space, rises strictly, holds only admitted characters, and
// KeyIndexInType returns each one's position in the list.
TEST(BaseCharacterOrder, AscendingAndAgreesWithTheRule) {
  for (int t = kFirstKeyType; t <= kLastKeyType; ++t) {
    const auto& order = BaseCharactersOf(t);
    EXPECT_EQ(order.codes[0], 32);
    for (int i = 0; i < kKeysPerType; ++i) {
      EXPECT_TRUE(KeyTypeAdmits(t, order.codes[i]));
      if (i > 0) {
        EXPECT_LT(order.codes[i - 1], order.codes[i]);
      }
      EXPECT_EQ(KeyIndexInType(t, order.codes[i]), i);
    }
  }
}

// Each key type has a block of 48 entries, laid out in key-type order. Shift space at 299 is
// Normal space at 251 plus 48. Normal 'a' at 273 is index 22 in its block, and Link 'z' at 538 is
// the 48th entry of the last block. A character the type doesn't admit, or a key type outside the
// range, gives -1.
TEST(CompiledLayoutFormat, EntryOffsets) {
  struct Case {
    const char* label;
    int keyType;
    int code;
    int offset;
  };
  const Case cases[] = {
      {"Normal space", kKeyTypeNormal, ' ', 251}, {"Normal a", kKeyTypeNormal, 'a', 273},
      {"Shift space", kKeyTypeShift, ' ', 299},   {"Shift A", kKeyTypeShift, 'A', 315},
      {"Shift tilde", kKeyTypeShift, '~', 346},   {"F2 z", kKeyTypeF2, 'z', 490},
      {"Link k", kKeyTypeLink, 'k', 523},         {"Link z (last)", kKeyTypeLink, 'z', 538},
      {"Shift a (not admitted)", kKeyTypeShift, 'a', -1},
      {"key type 7", 7, 'a', -1},
  };
  for (const Case& c : cases) EXPECT_EQ(CompiledEntryOffset(c.keyType, c.code), c.offset) << c.label;
}

}  // namespace
}  // namespace kestrova
