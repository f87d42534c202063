/*
 * Tests how the hook library picks a key type from the held keys, turns a code into a font code,
 * and finds a key's base character. Each test installs a small set of tables, sets which keys the
 * fake system reports as held, and checks the library's answer for each case. Every case streams
 * its label so a failure names the case.
 */
#include "hooklib/key_translation.h"

#include <gtest/gtest.h>

#include <set>

#include "hooklib/compiled_layout.h"
#include "tests/hooklib/fake_hook_os.h"
#include "tests/hooklib/layout_editing.h"

namespace kestrova {
namespace {

// SetUp installs one known entry per key type for 'a' ('A' in the Shift table), so each test can
// tell which table a lookup used.
class KeyTranslationTest : public ::testing::Test {
 protected:
  // The fake system is reset first so that no held keys carry over from an earlier test. The
  // tables are cleared before the edit because EditProcessLayout copies the tables in force;
  // without the clear, entries left by another test would survive the copy.
  void SetUp() override {
    fakeos::Reset();
    ClearProcessLayout();
    testing::EditProcessLayout([](LayoutTables& layout) {
      auto& t = layout.tables;
      t[kKeyTypeNormal]['a'] = 170;
      t[kKeyTypeNormal]['b'] = 32;  // a space on a letter means "unassigned"
      t[kKeyTypeShift]['A'] = 171;
      t[kKeyTypeCtrl]['a'] = 172;
      t[kKeyTypeAlt]['a'] = 173;
      t[kKeyTypeF2]['a'] = 174;
      t[kKeyTypeLink]['a'] = 175;
    });
  }
  // Replaces the whole held set rather than adding to it, so an empty set releases every key held
  // by the case before.
  void Hold(std::set<int> keys) { fakeos::System().heldKeys = std::move(keys); }
};

// Priority shown by the cases: F2 (5) beats everything, Alt (4) beats Shift and Ctrl, then Ctrl
// (3), then Shift (2). F11 counts as Ctrl and F12 as Alt. With nothing held the initial type comes
// back unchanged (6 stays 6), but holding Shift replaces even the link type 6 with 2.
TEST_F(KeyTranslationTest, CurrentKeyTypePriority) {
  struct Case {
    const char* label;
    std::set<int> held;
    int initial;
    int expected;
  };
  const Case cases[] = {
      {"nothing held", {}, 1, 1},
      {"nothing held, link", {}, 6, 6},
      {"Shift", {kVkShift}, 1, 2},
      {"Shift over link", {kVkShift}, 6, 2},
      {"Ctrl", {kVkControl}, 1, 3},
      {"F11 is a second Ctrl", {kVkF11}, 1, 3},
      {"Alt", {kVkMenu}, 1, 4},
      {"F12 is a second Alt", {kVkF12}, 1, 4},
      {"Shift and Alt: Alt", {kVkShift, kVkMenu}, 1, 4},
      {"Ctrl and Alt: Alt", {kVkControl, kVkMenu}, 1, 4},
      {"Ctrl and F2: F2", {kVkControl, kVkF2}, 1, 5},
      {"F2 over everything", {kVkShift, kVkControl, kVkMenu, kVkF2}, 6, 5},
  };
  for (const Case& c : cases) {
    Hold(c.held);
    EXPECT_EQ(CurrentKeyType(c.initial), c.expected) << c.label;
  }
}

// The code is looked up in the table of the key type CurrentKeyType picks, and the code itself
// comes back when there is no usable entry. For example, 'a' with nothing held gives 170. 'c' was
// never set, and 'b' holds 32, so both pass through as themselves. Codes outside the tables (200,
// -5, 353) also pass through unchanged.
TEST_F(KeyTranslationTest, TranslateCode) {
  struct Case {
    const char* label;
    std::set<int> held;
    int code;
    int initial;
    int expected;
  };
  const Case cases[] = {
      {"assigned letter", {}, 'a', 1, 170},
      {"unassigned letter passes", {}, 'c', 1, 'c'},
      {"a space entry means unassigned", {}, 'b', 1, 'b'},
      {"space bar with no assignment", {}, ' ', 1, ' '},
      {"Shift table", {kVkShift}, 'A', 1, 171},
      {"Ctrl table", {kVkControl}, 'a', 1, 172},
      {"Alt table", {kVkMenu}, 'a', 1, 173},
      {"F2 table", {kVkF2}, 'a', 1, 174},
      {"Link table", {}, 'a', 6, 175},
      {"codes above 126 have no entry", {}, 200, 1, 200},
      {"negative code passes", {}, -5, 1, -5},
      {"code beyond the tables passes", {}, 353, 1, 353},
  };
  for (const Case& c : cases) {
    Hold(c.held);
    EXPECT_EQ(TranslateCode(c.code, c.initial), c.expected) << c.label;
  }
}

// On the space bar, an entry of 0 or 32 both give a plain space (32), while any other entry, such
// as 160, is used as it stands.
TEST_F(KeyTranslationTest, SpaceBarAssignments) {
  struct Case {
    const char* label;
    int entry;
    int expected;
  };
  const Case cases[] = {{"entry 0", 0, 32}, {"entry 32", 32, 32}, {"entry 160", 160, 160}};
  for (const Case& c : cases) {
    // Each case publishes a fresh copy of the tables in force with only the space entry changed,
    // so the fixture's other entries stay in place.
    testing::EditProcessLayout(
        [&c](LayoutTables& layout) { layout.tables[kKeyTypeNormal][' '] = static_cast<std::int16_t>(c.entry); });
    EXPECT_EQ(TranslateCode(' ', kKeyTypeNormal), c.expected) << c.label;
  }
}

// The cases show that Shift picks the shifted character only when neither Ctrl nor F2 is held: 65
// gives 97, Shift 65 gives 65, and Shift with Ctrl gives 97 again. Keypad 103 gives 55 whether or
// not Shift is held. The shifted digits follow the cases: Shift 50 gives 64, Shift 48 gives 41,
// Shift 57 gives 40. A key with no character, such as 116, returns itself.
TEST_F(KeyTranslationTest, BaseCharacter) {
  struct Case {
    const char* label;
    std::set<int> held;
    int vk;
    int expected;
  };
  const Case cases[] = {
      {"A", {}, 65, 97},
      {"Shift A", {kVkShift}, 65, 65},
      {"Shift Ctrl A is unshifted", {kVkShift, kVkControl}, 65, 97},
      {"Shift F2 A is unshifted", {kVkShift, kVkF2}, 65, 97},
      {"keypad 7", {}, 103, 55},
      {"Shift keypad 7", {kVkShift}, 103, 55},
      {"digit 2", {}, 50, 50},
      {"Shift 2", {kVkShift}, 50, 64},
      {"Shift 0", {kVkShift}, 48, 41},
      {"Shift 9", {kVkShift}, 57, 40},
      {"semicolon", {}, 186, 59},
      {"Shift semicolon", {kVkShift}, 186, 58},
      {"apostrophe", {}, 222, 39},
      {"Shift apostrophe", {kVkShift}, 222, 34},
      {"grave accent", {}, 192, 96},
      {"Shift grave accent", {kVkShift}, 192, 126},
      {"space", {}, 32, 32},
      {"Shift space", {kVkShift}, 32, 32},
      {"F5 stays itself", {}, 116, 116},
  };
  for (const Case& c : cases) {
    Hold(c.held);
    EXPECT_EQ(BaseCharacter(c.vk), c.expected) << c.label;
  }
}

}  // namespace
}  // namespace kestrova
