/*
 * Builds the one compiled layout and the table of message scenarios that the key filter is held
 * to. A test writes ScenarioLayoutBytes into the layout file before the first key-down. Each
 * scenario's steps then pass through the filter in order, so a later step relies on state an
 * earlier one left, such as the character a link key replaces. Each step names the keys held, the
 * message and code sent, and the message and code the application must receive.
 */
#include "tests/hooklib/key_filter_scenarios.h"

#include "hooklib/key_filter.h"
#include "hooklib/key_translation.h"
#include "tests/hooklib/layout_fixture.h"

namespace kestrova::testing {

namespace {

// These short aliases keep each step on one line. SKD is the key-down sent with Alt held, which
// most Alt rows use; the AltGr row sends a plain KD with Alt held instead.
constexpr std::uint32_t KD = kMsgKeyDown, KU = kMsgKeyUp, CH = kMsgChar, SKD = kMsgSysKeyDown;
// These are the held-key sets a step carries. The Ctrl-and-Alt set tests a letter that lacks one
// of its two assignments. Rows that need F2 held write {kVkF2} inline.
const std::set<int> kNone{}, kCtrl{kVkControl}, kAlt{kVkMenu}, kShift{kVkShift}, kCtrlAlt{kVkControl, kVkMenu};

}  // namespace

// These assignments show up in the table as follows. K with nothing held gives 170, with Shift
// 171, with F2 held 210, and followed by the link key 200. A gives 150 but has no Link entry, so Q
// after it passes. M gives 'a', and the table expects 'a' rather than 150 because a result is
// never translated again.
std::string ScenarioLayoutBytes() {
  return CompiledLayoutBuilder()
      .LinkKey('Q')
      .Assign(kKeyTypeNormal, 'k', 170)
      .Assign(kKeyTypeNormal, 'a', 150)
      .Assign(kKeyTypeShift, 'K', 171)
      .Assign(kKeyTypeCtrl, 'v', 180)
      .Assign(kKeyTypeAlt, '1', 190)
      .Assign(kKeyTypeAlt, 'x', 195)
      .Assign(kKeyTypeNormal, 'm', 'a')
      .Assign(kKeyTypeF2, 'k', 210)
      .Assign(kKeyTypeLink, 'k', 200)
      .Bytes();
}

// The table is built once, at the first call, as a function-local static and returned by
// reference, so every caller reads the same object for the life of the program.
const std::vector<Scenario>& KeyFilterScenarios() {
  // Each step reads {held, message, code, expected message, expected code}, optionally followed by
  // removed (false means peeked) and hasWindow. Traced link case: the K key-down passes and char k
  // becomes 170. Q's key-down becomes VK 8, erasing the 170, and Q's key-up becomes char 200. With
  // Ctrl or Alt held, or with Shift (which has no Shift Link entry), Q and the earlier character
  // are left alone. A peeked copy gives the same result as its removed message.
  static const std::vector<Scenario> scenarios = {
        {"plain translation",
         {{kNone, KD, 'K', KD, 'K'}, {kNone, CH, 'k', CH, 170}, {kNone, KU, 'K', KU, 'K'}}},
        {"Shift table",
         {{kShift, KD, 'K', KD, 'K'}, {kShift, CH, 'K', CH, 171}}},
        {"unassigned key passes",
         {{kNone, KD, 'J', KD, 'J'}, {kNone, CH, 'j', CH, 'j'}}},
        {"space passes when unassigned",
         {{kNone, KD, ' ', KD, ' '}, {kNone, CH, ' ', CH, ' '}}},
        {"thread message never changed",
         {{kNone, KD, 'K', KD, 'K'}, {kNone, CH, 'k', CH, 'k', true, false}}},
        {"before any key-down the tables are empty",
         {{kNone, CH, 'k', CH, 'k'}}},
        {"Ctrl+C without a Ctrl assignment is the application's",
         {{kCtrl, KD, 'K', KD, 'K'}, {kCtrl, KD, 'C', KD, 'C'}, {kCtrl, CH, 3, CH, 3}}},
        {"Ctrl+V with a Ctrl assignment becomes its character",
         {{kCtrl, KD, 'V', CH, 180}}},
        {"Ctrl+F5 passes, F5 passes",
         {{kCtrl, KD, 116, KD, 116}, {kNone, KD, 116, KD, 116}}},
        {"Alt+1 with an Alt assignment",
         {{kAlt, SKD, '1', CH, 190}}},
        {"Alt+2 without one gives the digit",
         {{kAlt, SKD, '2', CH, '2'}}},
        {"Alt with an assigned letter becomes its character",
         {{kAlt, SKD, 'X', CH, 195}}},
        {"Alt with an unassigned letter is the application's",
         {{kAlt, SKD, 'C', SKD, 'C'}, {kAlt, KU, 'C', KU, 'C'}}},
        {"a plain key-down with Alt held (as AltGr sends it) stays a key-down, assigned or not",
         {{kAlt, KD, 'X', KD, 'X'}, {kAlt, KD, 'C', KD, 'C'}, {kAlt, KD, '1', KD, '1'}}},
        {"Ctrl and Alt with a letter that lacks its Ctrl or its Alt assignment is the application's",
         {{kCtrlAlt, KD, 'V', KD, 'V'}, {kCtrlAlt, KD, 'X', KD, 'X'}, {kCtrlAlt, KD, 'K', KD, 'K'}}},
        {"Ctrl with the link key and a character before it: the application's, the character stays",
         {{kNone, KD, 'K', KD, 'K'}, {kNone, CH, 'k', CH, 170}, {kCtrl, KD, 'Q', KD, 'Q'},
          {kCtrl, CH, 17, CH, 17}, {kCtrl, KU, 'Q', KU, 'Q'}, {kNone, KD, 'Q', KD, 8}, {kNone, KU, 'Q', CH, 200}}},
        {"Alt+F4 and the other Alt+function keys pass to the application",
         {{kAlt, SKD, 115, SKD, 115},
          {kAlt, SKD, kVkF1, SKD, kVkF1},
          {kAlt, SKD, kVkF3, SKD, kVkF3},
          {kAlt, SKD, kVkF10, SKD, kVkF10}}},
        {"a character translated once, never through its own result",
         {{kNone, KD, 'M', KD, 'M'}, {kNone, CH, 'm', CH, 'a'}}},
        {"F2 reaches the application as 0",
         {{kNone, KD, kVkF2, KD, 0}, {{kVkF2}, KD, 'K', KD, 'K'}, {{kVkF2}, CH, 'k', CH, 210}}},
        {"F11 and F12 reach it as 0",
         {{kNone, KD, kVkF11, KD, 0}, {kNone, KD, kVkF12, KD, 0}}},
        {"F2 with Ctrl becomes a character 0",
         {{kCtrl, KD, kVkF2, CH, 0}, {kAlt, SKD, kVkF12, CH, 0}}},
        {"Num Lock and Scroll Lock untouched",
         {{kCtrl, KD, kVkNumLock, KD, kVkNumLock}, {kAlt, SKD, kVkScrollLock, SKD, kVkScrollLock}}},
        {"Backspace, Enter, cursor keys untouched",
         {{kCtrl, KD, 8, KD, 8}, {kNone, KD, 13, KD, 13}, {kAlt, SKD, 37, SKD, 37}}},
        {"link key replaces the character just typed",
         {{kNone, KD, 'K', KD, 'K'},
          {kNone, CH, 'k', CH, 170},
          {kNone, KU, 'K', KU, 'K'},
          {kNone, KD, 'Q', KD, 8},
          {kNone, CH, 8, CH, 8},
          {kNone, KU, 'Q', CH, 200}}},
        {"link key pressed twice",
         {{kNone, KD, 'K', KD, 'K'},
          {kNone, CH, 'k', CH, 170},
          {kNone, KD, 'Q', KD, 8},
          {kNone, KU, 'Q', CH, 200},
          {kNone, KD, 'Q', KD, 'Q'},
          {kNone, CH, 'q', CH, 'q'},
          {kNone, KU, 'Q', KU, 'Q'}}},
        {"link key after a character with no Link assignment",
         {{kNone, KD, 'A', KD, 'A'}, {kNone, CH, 'a', CH, 150}, {kNone, KD, 'Q', KD, 'Q'},
          {kNone, KU, 'Q', KU, 'Q'}}},
        {"link key with Shift held: no Shift assignment, the character stays",
         {{kNone, KD, 'K', KD, 'K'}, {kNone, CH, 'k', CH, 170}, {kShift, KD, 'Q', KD, 'Q'},
          {kShift, CH, 'Q', CH, 'Q'}, {kShift, KU, 'Q', KU, 'Q'}}},
        {"link key with F2 held takes the F2 table's character",
         {{kNone, KD, 'K', KD, 'K'}, {kNone, CH, 'k', CH, 170}, {{kVkF2}, KD, 'Q', KD, 8},
          {{kVkF2}, CH, 8, CH, 8}, {{kVkF2}, KU, 'Q', CH, 210}}},
        {"link key with Ctrl held is the application's shortcut",
         {{kNone, KD, 'K', KD, 'K'}, {kNone, CH, 'k', CH, 170}, {kCtrl, KD, 'Q', KD, 'Q'},
          {kCtrl, KU, 'Q', KU, 'Q'}}},
        {"link key with Alt held is the application's shortcut",
         {{kNone, KD, 'K', KD, 'K'}, {kNone, CH, 'k', CH, 170}, {kAlt, SKD, 'Q', SKD, 'Q'},
          {kAlt, KU, 'Q', KU, 'Q'}}},
        {"pending link waits for an admitted key-up",
         {{kNone, KD, 'K', KD, 'K'}, {kNone, CH, 'k', CH, 170}, {kNone, KD, 'Q', KD, 8},
          {kShift, KU, kVkShift, KU, kVkShift}, {kNone, KU, 'Q', CH, 200}}},
        {"peeked messages change no state",
         {{kNone, KD, 'K', KD, 'K'},
          {kNone, CH, 'k', CH, 170, false},
          {kNone, CH, 'k', CH, 170},
          {kNone, KD, 'Q', KD, 8, false},
          {kNone, KD, 'Q', KD, 8},
          {kNone, KU, 'Q', CH, 200, false},
          {kNone, KU, 'Q', CH, 200}}},
  };
  return scenarios;
}

}  // namespace kestrova::testing
