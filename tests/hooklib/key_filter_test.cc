#include "hooklib/key_filter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "hooklib/compiled_layout.h"
#include "shared/compiled_layout_format.h"
#include "hooklib/key_translation.h"
#include "shared/layout_changed_message.h"
#include "tests/hooklib/fake_hook_os.h"
#include "tests/hooklib/key_filter_scenarios.h"
#include "tests/hooklib/layout_fixture.h"

namespace kestrova {
namespace {

using testing::CompiledLayoutBuilder;

using testing::KeyFilterScenarios;
using testing::Scenario;
using testing::Step;
constexpr std::uint32_t KD = kMsgKeyDown, KU = kMsgKeyUp, CH = kMsgChar, SKD = kMsgSysKeyDown;
const std::set<int> kNone{}, kCtrl{kVkControl}, kAlt{kVkMenu}, kShift{kVkShift};

class KeyFilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fakeos::Reset();
    ClearProcessLayout();
    ResetProcessHookState();
    fakeos::System().files["C:\\WINDOWS\\RVX.KBL"].bytes = testing::ScenarioLayoutBytes();
  }

  // Runs the steps through one hook call each, or with `chained` through two
  // hooks of the library, the second called by the first for the same record
  // (a killed program's hook behind a restarted program's).
  void Run(const Scenario& s, bool chained = false) {
    SetUp();
    for (std::size_t i = 0; i < s.steps.size(); ++i) {
      const Step& step = s.steps[i];
      fakeos::System().heldKeys = step.held;
      HookMessage msg{step.hasWindow, step.message, step.code};
      {
        const HookCall outer(&msg, msg, step.removed);
        if (chained) const HookCall inner(&msg, msg, step.removed);
      }
      const char* how = chained ? " (two chained hooks)" : "";
      EXPECT_EQ(msg.message, step.expectMessage) << s.label << how << ", step " << i + 1;
      EXPECT_EQ(msg.code, step.expectCode) << s.label << how << ", step " << i + 1;
    }
  }
};

// 'K' is VK 75, 'Q' VK 81; the first key-down of each scenario loads the layout.
TEST_F(KeyFilterTest, Scenarios) {
  for (const Scenario& s : KeyFilterScenarios()) {
    Run(s);
    Run(s, true);
  }
}

TEST_F(KeyFilterTest, PeekedKeyDownNeverLoadsTheLayout) {
  HookMessage msg{true, KD, 'K'};
  FilterKeyMessage(msg, false);
  EXPECT_EQ(ProcessHookState().layoutLoaded.load(), 0);
  EXPECT_EQ(fakeos::System().opens, 0);
  FilterKeyMessage(msg, true);
  EXPECT_EQ(ProcessHookState().layoutLoaded.load(), 1);
  EXPECT_EQ(fakeos::System().opens, 1);
  FilterKeyMessage(msg, true);
  EXPECT_EQ(fakeos::System().opens, 1) << "the layout is read once per process";
}

TEST_F(KeyFilterTest, ExcludedProcessesAreNeverTranslated) {
  struct Case {
    const char* label;
    const char* path;
    bool translated;
  };
  const Case cases[] = {
      {"the program itself", "C:\\Program Files\\Kestrova\\kestrova.exe", false},
      {"the shell", "C:\\windows\\explorer.exe", false},
      {"a word processor", "C:\\Program Files\\Writer\\writer.exe", true},
      {"a name that only starts alike", "C:\\tools\\kestrova.exe.bak\\run.exe", false},
  };
  for (const Case& c : cases) {
    SetUp();
    fakeos::System().executablePath = c.path;
    HookMessage down{true, KD, 'K'};
    FilterKeyMessage(down, true);
    EXPECT_EQ(down.code, static_cast<std::uint32_t>('K')) << c.label;
    HookMessage ch{true, CH, 'k'};
    FilterKeyMessage(ch, true);
    EXPECT_EQ(ch.code, c.translated ? 170u : static_cast<std::uint32_t>('k')) << c.label;
    fakeos::System().heldKeys = {kVkMenu};
    HookMessage alt{true, SKD, '1'};
    FilterKeyMessage(alt, true);
    EXPECT_EQ(alt.message, c.translated ? CH : SKD) << c.label;
  }
}

// A missing file is an answer, not a failure to try again: the process does
// not look for it at every key-down.
TEST_F(KeyFilterTest, MissingLayoutFileLetsEveryKeyPass) {
  fakeos::System().files.clear();
  for (int key = 0; key < 3; ++key) {
    HookMessage down{true, KD, 'K'};
    FilterKeyMessage(down, true);
    HookMessage ch{true, CH, 'k'};
    FilterKeyMessage(ch, true);
    EXPECT_EQ(ch.code, static_cast<std::uint32_t>('k'));
  }
  EXPECT_EQ(ProcessHookState().translationEnabled.load(), 1);
  EXPECT_EQ(fakeos::System().openAttempts, 1);
}

TEST_F(KeyFilterTest, OtherMessagesPassUntouched) {
  for (std::uint32_t number : {0u, 15u, 259u, 261u, 262u, 512u, 0x0102u + 0x10000u}) {
    HookMessage msg{true, number, 'k'};
    EXPECT_FALSE(FilterKeyMessage(msg, true));
    EXPECT_EQ(msg.message, number);
    EXPECT_EQ(msg.code, static_cast<std::uint32_t>('k'));
  }
}

}  // namespace
}  // namespace kestrova

namespace kestrova {
namespace {

// Every message asks the system for the keyboard state at most once, and a
// message that is no keyboard message never asks.
TEST_F(KeyFilterTest, KeyboardStateIsReadAtMostOncePerMessage) {
  struct Case {
    const char* label;
    std::set<int> held;
    std::uint32_t message;
    std::uint32_t code;
    int maxReads;
  };
  const Case cases[] = {
      {"paint message", {}, 15, 0, 0},
      {"character", {}, CH, 'k', 1},
      {"Ctrl key-down converted", {kVkControl}, KD, 'V', 1},
      {"Alt key-down converted", {kVkMenu}, SKD, '1', 1},
      {"link key", {}, KD, 'Q', 1},
  };
  HookMessage first{true, KD, 'K'};
  FilterKeyMessage(first, true);
  for (const Case& c : cases) {
    fakeos::System().heldKeys = c.held;
    fakeos::System().keyStateReads = 0;
    HookMessage msg{true, c.message, c.code};
    FilterKeyMessage(msg, true);
    EXPECT_LE(fakeos::System().keyStateReads, c.maxReads) << c.label;
  }
}

}  // namespace
}  // namespace kestrova

namespace kestrova {
namespace {

// A running process and the program's announcement of a new default layout:
// the tables above (k gives 170) are loaded, then RVX.KBL is rewritten so
// that k gives 181.
class LayoutChangeTest : public KeyFilterTest {
 protected:
  // Key-down and character of k; returns the character the application gets.
  std::uint32_t TypeK(bool keyDownRemoved = true, std::uint32_t time = 0) {
    HookMessage down{true, KD, 'K', time};
    FilterKeyMessage(down, keyDownRemoved);
    HookMessage ch{true, CH, 'k', time};
    FilterKeyMessage(ch, true);
    HookMessage up{true, KU, 'K', time};
    FilterKeyMessage(up, true);
    return ch.code;
  }
  static std::uint32_t ChangedNumber() { return fakeos::MessageNumber(kDefaultLayoutChangedMessage); }
  // Passes one message through the filter and checks it leaves unchanged.
  static void Deliver(std::uint32_t number, bool removed = true) {
    HookMessage msg{true, number, 0};
    EXPECT_FALSE(FilterKeyMessage(msg, removed));
    EXPECT_EQ(msg.message, number);
    EXPECT_EQ(msg.code, 0u);
  }
  static void RewriteLayout() {
    fakeos::System().files["C:\\WINDOWS\\RVX.KBL"].bytes =
        CompiledLayoutBuilder().Assign(kKeyTypeNormal, 'k', 181).Bytes();
  }
};

TEST_F(LayoutChangeTest, NextRemovedKeyDownReadsTheNewLayout) {
  for (bool messageRemoved : {true, false}) {
    SetUp();
    ASSERT_EQ(TypeK(), 170u);
    RewriteLayout();
    EXPECT_EQ(TypeK(), 170u) << "without the message a running process keeps its layout";
    Deliver(ChangedNumber(), messageRemoved);
    EXPECT_EQ(fakeos::System().opens, 1) << "the message itself reads nothing";
    EXPECT_EQ(TypeK(false), 170u) << "a peeked key-down never reads the layout";
    EXPECT_EQ(TypeK(), 181u) << (messageRemoved ? "removed" : "peeked") << " message";
    EXPECT_EQ(fakeos::System().opens, 2);
  }
}

TEST_F(LayoutChangeTest, OtherMessagesReadNothingAgain) {
  struct Case {
    const char* label;
    bool refuseRegistration;
    std::uint32_t (*number)();  // asked once the process has registered its name
  };
  const Case cases[] = {
      {"another program's registered message", false,
       [] { return fakeos::MessageNumber("Other.Program.Message"); }},
      {"paint message", false, [] { return 15u; }},
      {"null message", false, [] { return 0u; }},
      {"null message when the name could not be registered", true, [] { return 0u; }},
      {"key-up", false, [] { return KU; }},
  };
  for (const Case& c : cases) {
    SetUp();
    fakeos::System().refuseRegistration = c.refuseRegistration;
    TypeK();
    RewriteLayout();
    Deliver(c.number());
    EXPECT_EQ(TypeK(), 170u) << c.label;
    EXPECT_EQ(fakeos::System().opens, 1) << c.label;
  }
}

TEST_F(LayoutChangeTest, ExcludedProcessStaysUntranslated) {
  fakeos::System().executablePath = "C:\\Program Files\\Kestrova\\KESTROVA.EXE";
  EXPECT_EQ(TypeK(), static_cast<std::uint32_t>('k'));
  RewriteLayout();
  Deliver(ChangedNumber());
  EXPECT_EQ(TypeK(), static_cast<std::uint32_t>('k'));
  EXPECT_EQ(fakeos::System().opens, 1);
  EXPECT_EQ(ProcessHookState().translationEnabled.load(), 0);
}

// The file is read once per announcement, never per keystroke, and the name
// is registered once per process however often the layout changes.
TEST_F(LayoutChangeTest, OneReadPerAnnouncement) {
  TypeK();
  RewriteLayout();
  for (int change = 1; change <= 3; ++change) {
    Deliver(ChangedNumber());
    Deliver(ChangedNumber());
    for (int key = 0; key < 20; ++key) EXPECT_EQ(TypeK(), 181u);
    EXPECT_EQ(fakeos::System().opens, 1 + change);
  }
  EXPECT_EQ(fakeos::System().registrations, 1);
}

// A file that cannot be read at a key-down (locked by its writer, say) keeps
// the tables the process had, and the first removed key-down of the next
// stretch of message time reads it again: the process does not wait for
// another announcement.
TEST_F(LayoutChangeTest, AFileThatCannotBeReadIsReadAgainAtTheNextKeyDown) {
  struct Case {
    const char* label;
    bool loadedBefore;    // the process had read the first layout already
    std::uint32_t whileLocked;  // what k gives while the file is locked
  };
  const Case cases[] = {
      {"the process's first load", false, 'k'},
      {"a reload after a change", true, 170},
  };
  for (const Case& c : cases) {
    SetUp();
    if (c.loadedBefore) {
      ASSERT_EQ(TypeK(), 170u) << c.label;
    }
    auto& file = fakeos::System().files["C:\\WINDOWS\\RVX.KBL"];
    file.lockedAgainstReaders = true;
    if (c.loadedBefore) Deliver(ChangedNumber());
    EXPECT_EQ(TypeK(true, 1000), c.whileLocked) << c.label;
    EXPECT_EQ(TypeK(true, 1000 + kOwnerCheckStretchMs), c.whileLocked)
        << c.label << ": tried again, still locked";
    file.lockedAgainstReaders = false;
    RewriteLayout();
    EXPECT_EQ(TypeK(true, 1000 + 2 * kOwnerCheckStretchMs), 181u) << c.label;
    EXPECT_EQ(fakeos::System().opens, c.loadedBefore ? 2 : 1) << c.label;
    EXPECT_EQ(TypeK(true, 1000 + 2 * kOwnerCheckStretchMs), 181u) << c.label;
    EXPECT_EQ(fakeos::System().opens, c.loadedBefore ? 2 : 1) << c.label << ": read once it succeeded";
  }
}

// A file that opens but cannot be read keeps the tables in force: the keys
// go on translating through the layout read before, not through zeros. The
// load is tried once per stretch of message time, not at every key, and an
// announced change is read at once.
TEST_F(LayoutChangeTest, AFailedReadKeepsTheLayoutAndIsTriedOncePerStretch) {
  ASSERT_EQ(TypeK(true, 1000), 170u);
  auto& file = fakeos::System().files["C:\\WINDOWS\\RVX.KBL"];
  RewriteLayout();
  file.readFailsAfter = kMarkerOffset + 10;
  Deliver(ChangedNumber());
  EXPECT_EQ(TypeK(true, 2000), 170u) << "the earlier layout, not zeros";
  const int attempts = fakeos::System().openAttempts;
  EXPECT_EQ(TypeK(true, 2000 + kOwnerCheckStretchMs - 4), 170u);
  EXPECT_EQ(TypeK(true, 2100), 170u);
  EXPECT_EQ(fakeos::System().openAttempts, attempts) << "not tried again within the stretch";
  EXPECT_EQ(TypeK(true, 2000 + kOwnerCheckStretchMs), 170u);
  EXPECT_EQ(fakeos::System().openAttempts, attempts + 1) << "tried at the next stretch";
  file.readFailsAfter = -1;
  EXPECT_EQ(TypeK(true, 2010 + kOwnerCheckStretchMs), 170u) << "still the same stretch";
  Deliver(ChangedNumber());
  EXPECT_EQ(TypeK(true, 2020 + kOwnerCheckStretchMs), 181u) << "a change is read at once";
}

// A message is translated wholly through the layout in force when it came,
// even when another thread of the process reloads meanwhile: here the other
// thread reads a new layout (k gives 181) and, after a second change, tries
// to read another (k gives 182) into the tables the first thread still reads.
// That second reload waits for the next key-down instead.
TEST_F(LayoutChangeTest, AMessageKeepsTheLayoutItStartedWithWhileAnotherThreadReloads) {
  ASSERT_EQ(TypeK(), 170u);
  const std::uint32_t changed = ChangedNumber();
  std::uint32_t otherThreadGot = 0;
  fakeos::System().duringKeyStateRead = [this, changed, &otherThreadGot] {
    std::thread other([this, changed, &otherThreadGot] {
      RewriteLayout();
      Deliver(changed);
      otherThreadGot = TypeK();
      fakeos::System().files["C:\\WINDOWS\\RVX.KBL"].bytes =
          CompiledLayoutBuilder().Assign(kKeyTypeNormal, 'k', 182).Bytes();
      Deliver(changed);
      HookMessage down{true, KD, 'K'};
      FilterKeyMessage(down, true);
    });
    other.join();
  };
  HookMessage ch{true, CH, 'k'};
  FilterKeyMessage(ch, true);
  EXPECT_FALSE(fakeos::System().duringKeyStateRead) << "the other thread never ran";
  EXPECT_EQ(otherThreadGot, 181u);
  EXPECT_EQ(ch.code, 170u) << "the message began under the first layout";
  EXPECT_EQ(TypeK(), 182u) << "the second reload, at this thread's next key-down";
}

// Passes a step's message through the filter and checks what the
// application receives.
void Expect(const char* label, const Step& step, int index, std::uint32_t time = 0, std::uint32_t thread = 0) {
  HookMessage msg{step.hasWindow, step.message, step.code, time, thread};
  FilterKeyMessage(msg, step.removed);
  EXPECT_EQ(msg.message, step.expectMessage) << label << ", step " << index;
  EXPECT_EQ(msg.code, step.expectCode) << label << ", step " << index;
}

// Passes the steps through the filter, every message with the time `time`.
void ExpectAll(const char* label, const std::vector<Step>& steps, std::uint32_t time = 0) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    fakeos::System().heldKeys = steps[i].held;
    Expect(label, steps[i], static_cast<int>(i + 1), time);
  }
}

constexpr auto kMarkFound = hookos::OwnerMarkLookup::kFound;
constexpr auto kMarkNotFound = hookos::OwnerMarkLookup::kNotFound;
constexpr auto kMarkLookupFailed = hookos::OwnerMarkLookup::kFailed;

// The program that installed the hook is killed: the library must notice at
// the next key-down of a later stretch of message time and let every key
// pass, and translate again once a program runs that installed it anew.
TEST_F(KeyFilterTest, KeysPassUntouchedWhileTheInstallingProgramIsGone) {
  ExpectAll("installed", {{kNone, KD, 'K', KD, 'K'}, {kNone, CH, 'k', CH, 170}, {kNone, KU, 'K', KU, 'K'}}, 1000);
  fakeos::System().ownerMark = kMarkNotFound;
  fakeos::System().ownerChecks = 0;
  ExpectAll("installing program gone",
            {{kNone, KD, 'K', KD, 'K'},
             {kNone, CH, 'k', CH, 'k'},
             {kNone, KU, 'K', KU, 'K'},
             {kAlt, SKD, '1', SKD, '1'},
             {kCtrl, KD, 'V', KD, 'V'},
             {kNone, KD, kVkF2, KD, kVkF2},
             {kNone, KD, 'Q', KD, 'Q'},
             {kNone, KU, 'Q', KU, 'Q'}},
            1000 + kOwnerCheckStretchMs);
  EXPECT_EQ(fakeos::System().ownerChecks, 1) << "one look-up for the key-downs of one stretch, none for other messages";
  HookMessage paint{true, 15, 0, 2000};
  FilterKeyMessage(paint, true);
  EXPECT_EQ(fakeos::System().ownerChecks, 1);
  fakeos::System().ownerMark = kMarkFound;
  ExpectAll("installed again", {{kNone, KD, 'K', KD, 'K'}, {kNone, CH, 'k', CH, 170}}, 1000 + 2 * kOwnerCheckStretchMs);
}

// The mark is looked up at most once per stretch of message time: a key-down
// within kOwnerCheckStretchMs after the last look-up takes its answer, even
// when the program went meanwhile; a later one, or one older than the look-up
// (another thread's message taken late, or the clock wrapped), asks again.
TEST_F(KeyFilterTest, TheOwnerIsLookedUpOncePerStretchOfMessageTime) {
  struct Case {
    const char* label;
    std::uint32_t firstTime;
    std::uint32_t secondTime;
    bool asksAgain;
  };
  const Case cases[] = {
      {"the same millisecond", 10000, 10000, false},
      {"the last millisecond of the stretch", 10000, 10000 + kOwnerCheckStretchMs - 1, false},
      {"one stretch later", 10000, 10000 + kOwnerCheckStretchMs, true},
      {"a second later", 10000, 11000, true},
      {"an older message", 10000, 9999, true},
      {"across the clock's wrap", 0xFFFFFFF0u, 0xFFFFFFF0u + 20, false},
  };
  for (const Case& c : cases) {
    SetUp();
    Expect(c.label, {kNone, KD, 'K', KD, 'K'}, 1, c.firstTime);
    EXPECT_EQ(fakeos::System().ownerChecks, 1) << c.label;
    fakeos::System().ownerMark = kMarkNotFound;
    Expect(c.label, {kNone, KD, 'K', KD, 'K'}, 2, c.secondTime);
    Expect(c.label, {kNone, CH, 'k', CH, c.asksAgain ? 'k' : 170u}, 3, c.secondTime);
    EXPECT_EQ(fakeos::System().ownerChecks, c.asksAgain ? 2 : 1) << c.label;
  }
}

// Only "no such object" means the program is gone: a mark this process may
// not open, or a look-up that fails otherwise, keeps typing translated.
TEST_F(KeyFilterTest, AMarkThatCannotBeLookedUpCountsAsARunningProgram) {
  fakeos::System().ownerMark = kMarkLookupFailed;
  ExpectAll("look-up failed", {{kNone, KD, 'K', KD, 'K'}, {kNone, CH, 'k', CH, 170}, {kAlt, SKD, '1', CH, 190}});
  EXPECT_EQ(ProcessHookState().ownerPresent.load(), 1);
}

TEST_F(KeyFilterTest, APeekedKeyDownLeavesTheOwnerAnswerToItsRemoval) {
  ExpectAll("installed", {{kNone, KD, 'K', KD, 'K'}, {kNone, CH, 'k', CH, 170}}, 1000);
  fakeos::System().ownerMark = kMarkNotFound;
  ExpectAll("peeked while gone", {{kAlt, SKD, '1', SKD, '1', false}}, 2000);
  EXPECT_EQ(ProcessHookState().ownerPresent.load(), 1);
  ExpectAll("removed while gone", {{kAlt, SKD, '1', SKD, '1'}}, 2000);
  EXPECT_EQ(ProcessHookState().ownerPresent.load(), 0);
  EXPECT_EQ(fakeos::System().ownerChecks, 2) << "the removal takes the answer its peek looked up";
}

TEST_F(KeyFilterTest, AProcessStartedWhileTheProgramIsGoneReadsNoLayoutUntilItRuns) {
  fakeos::System().ownerMark = kMarkNotFound;
  ExpectAll("gone", {{kNone, KD, 'K', KD, 'K'}, {kNone, CH, 'k', CH, 'k'}}, 1000);
  EXPECT_EQ(fakeos::System().opens, 0);
  fakeos::System().ownerMark = kMarkFound;
  ExpectAll("running", {{kNone, KD, 'K', KD, 'K'}, {kNone, CH, 'k', CH, 170}}, 2000);
  EXPECT_EQ(fakeos::System().opens, 1);
}

// A character message asks for the keyboard state only when it does not
// belong to the key-down just filtered: same time, same thread, no other
// keyboard message between. Shift is held at the key-down and released before
// the character is taken, as a fast typist does.
TEST_F(KeyFilterTest, ACharacterReusesTheModifiersOfItsKeyDown) {
  struct Case {
    const char* label;
    std::uint32_t charTime;
    std::uint32_t charThread;
    bool keyUpBetween;
    std::uint32_t expectCode;
    int expectReads;
  };
  const Case cases[] = {
      {"its key-down's time and thread", 100, 7, false, 171, 0},
      {"another time", 101, 7, false, 'K', 1},
      {"another thread", 100, 8, false, 'K', 1},
      {"a key-up between", 100, 7, true, 'K', 1},
      {"thread unknown", 100, 0, false, 'K', 1},
  };
  for (const Case& c : cases) {
    SetUp();
    Expect(c.label, {kNone, KD, 'J', KD, 'J'}, 0, 50, 7);  // the one-time load
    fakeos::System().heldKeys = kShift;
    Expect(c.label, {kShift, KD, 'K', KD, 'K'}, 1, 100, 7);
    fakeos::System().heldKeys = kNone;
    if (c.keyUpBetween) Expect(c.label, {kNone, KU, kVkShift, KU, kVkShift}, 2, 100, 7);
    fakeos::System().keyStateReads = 0;
    Expect(c.label, {kNone, CH, 'K', CH, c.expectCode}, 3, c.charTime, c.charThread);
    EXPECT_EQ(fakeos::System().keyStateReads, c.expectReads) << c.label;
  }
}

TEST_F(KeyFilterTest, APeekedCharacterLeavesTheKeyDownsModifiersForItsRemoval) {
  Expect("load", {kNone, KD, 'J', KD, 'J'}, 0, 50, 7);
  fakeos::System().heldKeys = kShift;
  Expect("key-down", {kShift, KD, 'K', KD, 'K'}, 1, 100, 7);
  fakeos::System().heldKeys = kNone;
  fakeos::System().keyStateReads = 0;
  Expect("peeked", {kNone, CH, 'K', CH, 171, false}, 2, 100, 7);
  Expect("removed", {kNone, CH, 'K', CH, 171}, 3, 100, 7);
  EXPECT_EQ(fakeos::System().keyStateReads, 0);
  Expect("a second character of the same time asks again", {kNone, CH, 'K', CH, 'K'}, 4, 100, 7);
  EXPECT_EQ(fakeos::System().keyStateReads, 1);
}

// Threads of one process share the filter's state without a lock. Here a
// second thread runs whole while the first waits inside a query of the
// system; what either decided must survive the other's message.
TEST_F(KeyFilterTest, TwoThreadsInterleaving) {
  enum class WaitIn { kKeyStateRead, kExecutablePath };
  struct Case {
    const char* label;
    const char* executablePath;
    std::vector<Step> before;  // this thread, first
    void (*meanwhile)();       // the world changes before this thread's message
    WaitIn waitIn;
    std::vector<Step> mine;      // this thread's message, during which...
    std::vector<Step> theirs;    // ...the other thread takes these
    std::vector<Step> after;     // this thread, last
  };
  const std::vector<Case> cases = {
      {"a character on one thread while another takes the link key",
       "C:\\Program Files\\Writer\\WRITER.EXE",
       {{kNone, KD, 'K', KD, 'K'}, {kNone, CH, 'k', CH, 170}},
       [] {},
       WaitIn::kKeyStateRead,
       {{kNone, CH, 'j', CH, 'j'}},
       {{kNone, KD, 'Q', KD, 8}},
       {{kNone, KU, 'Q', CH, 200}}},
      {"the program's own process: a character on another thread while the first key-down decides",
       "C:\\Program Files\\Kestrova\\KESTROVA.EXE",
       {},
       [] {},
       WaitIn::kExecutablePath,
       {{kNone, KD, 'K', KD, 'K'}},
       {{kNone, CH, 'k', CH, 'k'}},
       {{kNone, CH, 'k', CH, 'k'}, {kAlt, SKD, '1', SKD, '1'}}},
      {"a layout change on another thread while a character is filtered",
       "C:\\Program Files\\Writer\\WRITER.EXE",
       {{kNone, KD, 'K', KD, 'K'}, {kNone, CH, 'k', CH, 170}},
       [] {
         fakeos::System().files["C:\\WINDOWS\\RVX.KBL"].bytes =
             CompiledLayoutBuilder().Assign(kKeyTypeNormal, 'k', 181).Bytes();
       },
       WaitIn::kKeyStateRead,
       {{kNone, CH, 'k', CH, 170}},
       {},  // the layout-changed message, below
       {{kNone, KD, 'K', KD, 'K'}, {kNone, CH, 'k', CH, 181}}},
  };
  for (const Case& c : cases) {
    SetUp();
    fakeos::System().executablePath = c.executablePath;
    ExpectAll(c.label, c.before);
    c.meanwhile();
    const std::uint32_t changed = fakeos::MessageNumber(kDefaultLayoutChangedMessage);
    auto other = [&c, changed] {
      std::thread thread([&c, changed] {
        for (std::size_t i = 0; i < c.theirs.size(); ++i) Expect(c.label, c.theirs[i], 100 + static_cast<int>(i));
        if (c.theirs.empty()) {
          HookMessage msg{true, changed, 0};
          FilterKeyMessage(msg, true);
        }
      });
      thread.join();
    };
    (c.waitIn == WaitIn::kKeyStateRead ? fakeos::System().duringKeyStateRead : fakeos::System().duringExecutablePath) =
        other;
    ExpectAll(c.label, c.mine);
    EXPECT_FALSE(fakeos::System().duringKeyStateRead || fakeos::System().duringExecutablePath)
        << c.label << ": the other thread never ran";
    ExpectAll(c.label, c.after);
  }
}

}  // namespace
}  // namespace kestrova

namespace kestrova {
namespace {

// Windows calls the hook of the process that installed it for the messages
// of programs of the other bitness too. Those pass untouched there: their
// own library translates them in their own process. Any other process never
// asks whose window a message is for.
TEST_F(KeyFilterTest, MessagesOfOtherProcessesPassInTheInstallingProcess) {
  constexpr std::uintptr_t kOwnWindow = 0x10, kOtherWindow = 0x20;
  fakeos::System().otherProcessWindows = {kOtherWindow};
  struct Case {
    const char* label;
    bool installedHere;
    std::uintptr_t window;
    std::uint32_t expectCode;
    int expectQueries;
  };
  const Case cases[] = {
      {"installing process, another process's window", true, kOtherWindow, 'k', 2},
      {"installing process, its own window", true, kOwnWindow, 170, 2},
      {"any other process", false, kOwnWindow, 170, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    fakeos::System().otherProcessWindows = {kOtherWindow};
    ProcessHookState().hookInstalledHere = c.installedHere ? 1 : 0;
    HookMessage down{true, KD, 'K', 0, 0, c.window};
    FilterKeyMessage(down, true);
    HookMessage ch{true, CH, 'k', 0, 0, c.window};
    FilterKeyMessage(ch, true);
    HookMessage paint{true, 15, 0, 0, 0, c.window};
    FilterKeyMessage(paint, true);
    EXPECT_EQ(ch.code, c.expectCode) << c.label;
    EXPECT_EQ(fakeos::System().windowOwnerQueries, c.expectQueries) << c.label << ": one per keyboard message";
    EXPECT_EQ(fakeos::System().opens, c.expectCode == 'k' ? 0 : 1) << c.label;
  }
}

}  // namespace
}  // namespace kestrova
