#include "hooklib/key_filter.h"

#include <atomic>

#include "hooklib/compiled_layout.h"
#include "hooklib/key_translation.h"
#include "shared/layout_changed_message.h"

namespace kestrova {
namespace {

constinit HookProcessState gState;

// The held modifiers read for the last removed key-down, packed in one word
// that a thread reads whole: the thread (high 32 bits), the key-down's time
// (low 23 bits of it), a bit that says the word is set, the six modifier
// bits. 0 when the last removed keyboard message was no key-down that read
// the state. Its character message takes them from here instead of asking the
// system again.
std::atomic<std::uint64_t> gKeyDownModifiers{0};

constexpr unsigned kExecutablePathCapacity = 257;  // at most 256 characters

bool ContainsText(const char* haystack, const char* needle) noexcept {
  for (const char* start = haystack; *start != '\0'; ++start) {
    const char* h = start;
    const char* n = needle;
    while (*n != '\0' && *h == *n) {
      ++h;
      ++n;
    }
    if (*n == '\0') return true;
  }
  return false;
}

// Reads this process's executable path and decides whether its typing is to
// be translated at all.
bool ProcessIsExcluded() noexcept {
  char path[kExecutablePathCapacity];
  const unsigned n = hookos::ExecutablePath(path, sizeof path);
  if (n == 0) return false;
  for (unsigned i = 0; i < n && path[i] != '\0'; ++i) {
    if (path[i] >= 'a' && path[i] <= 'z') path[i] = static_cast<char>(path[i] - 32);
  }
  return IsExcludedProcessPath(path);
}

// Reads RVX.KBL into this process's tables and decides whether its typing is
// translated. The exclusion is decided first and only ever clears the flag,
// so no other thread translates in the program's own process or the shell
// while this one reads the file. One thread loads at a time: the one that
// turns the loaded flag from 0 to 1; the others go on with the tables in
// force. A load that cannot be done now keeps the tables in force and clears
// the flag again: when the file could not be read (locked, a failed seek or
// read) the first removed key-down of the next stretch of message time tries
// again, when another thread was replacing the tables the next removed
// key-down does; a missing or empty file is an answer
// and is not asked again until the next change. A translated process also learns the number
// of the layout-changed message here, once: the registration asks the window
// system, which is too dear for every message. Returns false for an excluded
// process.
bool LoadProcessLayout(std::uint32_t time) noexcept {
  const bool excluded = ProcessIsExcluded();
  if (excluded) gState.translationEnabled.store(0);
  std::uint16_t idle = 0;
  if (gState.layoutLoaded.compare_exchange_strong(idle, 1)) {
    const LayoutLoad load = LoadCompiledLayout();
    if (load == LayoutLoad::kTryAgain || load == LayoutLoad::kTablesBusy) {
      // Only a file that could not be read waits for the next stretch.
      const std::uint32_t failed = load == LayoutLoad::kTryAgain ? (time & ~3u) | kLoadFailed : 0;
      gState.failedLoad.store(failed, std::memory_order_relaxed);
      // A layout change that arrived meanwhile has cleared the flag already.
      std::uint16_t claimed = 1;
      gState.layoutLoaded.compare_exchange_strong(claimed, 0);
    } else {
      gState.failedLoad.store(0, std::memory_order_relaxed);
    }
  }
  if (excluded) return false;
  if (gState.layoutChangedMessage.load(std::memory_order_relaxed) == 0) {
    gState.layoutChangedMessage.store(hookos::RegisterMessageName(kDefaultLayoutChangedMessage),
                                      std::memory_order_relaxed);
  }
  return true;
}

// Whether a load is due at a removed key-down of message time `time`: always,
// unless the last one could not read the file less than a stretch ago (the
// tables in force serve meanwhile).
bool LoadDueAt(std::uint32_t time) noexcept {
  const std::uint32_t failed = gState.failedLoad.load(std::memory_order_relaxed);
  return (failed & kLoadFailed) == 0 || time - (failed & ~3u) >= kOwnerCheckStretchMs;
}

// The program has written a new default layout into RVX.KBL: a translated
// process reads it at its next removed key-down, even one in the stretch of
// a load that failed. An excluded process keeps its flags, so it stays
// untranslated.
void NoteLayoutChanged() noexcept {
  if (gState.translationEnabled.load() != 1) return;
  gState.failedLoad.store(0, std::memory_order_relaxed);
  gState.layoutLoaded.store(0);
}

// Only "no such object" means the installing program is gone; a mark this
// process may not open, or any other failure, counts as a running program.
bool OwnerRunsAccordingTo(hookos::OwnerMarkLookup lookup) noexcept {
  return lookup != hookos::OwnerMarkLookup::kNotFound;
}

// The installing program's presence at a key-down's time: the last look-up's
// answer while it is less than kOwnerCheckStretchMs of message time old (a
// message older than the look-up asks again), else a new look-up.
bool OwnerPresentAt(std::uint32_t time) noexcept {
  const std::uint32_t last = gState.ownerLookup.load(std::memory_order_relaxed);
  if ((last & kOwnerLookedUp) != 0 && time - (last & ~3u) < kOwnerCheckStretchMs) {
    return (last & kOwnerFound) != 0;
  }
  const bool present = OwnerRunsAccordingTo(hookos::LookUpOwnerMark());
  gState.ownerLookup.store((time & ~3u) | kOwnerLookedUp | (present ? kOwnerFound : 0), std::memory_order_relaxed);
  return present;
}

// A key-down asks whether the installing program still runs; a removed one
// keeps the answer for the messages that follow it.
bool OwnerStillRuns(const HookMessage& msg, bool removed) noexcept {
  const std::uint16_t present = OwnerPresentAt(msg.time) ? 1 : 0;
  if (removed && gState.ownerPresent.load(std::memory_order_relaxed) != present) {
    gState.ownerPresent.store(present, std::memory_order_relaxed);
  }
  return present == 1;
}

std::uint64_t PackedKeyDown(const HookMessage& msg, unsigned char held) noexcept {
  return (static_cast<std::uint64_t>(msg.thread) << 32) | ((msg.time & 0x7FFFFFu) << 9) | 0x100u | held;
}

// A character message with the time of the last removed key-down on the same
// thread, and no keyboard message between, was produced by that key: the
// modifiers held for it are the key-down's.
void AssumeKeyDownModifiers(const HookMessage& msg, KeyState& keys) noexcept {
  if (msg.thread == 0) return;  // thread unknown: ask the system
  const std::uint64_t packed = gKeyDownModifiers.load(std::memory_order_relaxed);
  if ((packed >> 8) == (PackedKeyDown(msg, 0) >> 8)) keys.Assume(static_cast<unsigned char>(packed & 0xFF));
}

// After a removed keyboard message: a key-down that read the modifiers leaves
// them for its character message; any other keyboard message forgets them.
void RememberKeyDownModifiers(const HookMessage& msg, bool isKeyDown, KeyState& keys) noexcept {
  if (msg.thread == 0) return;  // thread unknown: nothing to match later
  const std::uint64_t packed = isKeyDown && keys.Known() ? PackedKeyDown(msg, keys.Held()) : 0;
  if (gKeyDownModifiers.load(std::memory_order_relaxed) != packed) {
    gKeyDownModifiers.store(packed, std::memory_order_relaxed);
  }
}

// The gate checks: keys the layout must leave alone. They look at the code
// whatever the message number is.
bool GateWithdraws(const HookMessage& msg, KeyState& keys, const LayoutTables& layout) noexcept {
  const std::uint32_t code = msg.code;
  // Ctrl or Alt with a letter the layout does not assign in that key type:
  // the application's own shortcut.
  if (code >= 'A' && code <= 'Z') {
    if (keys.IsDown(kVkControl) && layout.tables[kKeyTypeCtrl][code + 32] <= 32) return true;
    if (keys.IsDown(kVkMenu) && layout.tables[kKeyTypeAlt][code + 32] <= 32) return true;
  }
  // F1 and F3-F10 with Ctrl or Alt.
  if ((code == kVkF1 || (code >= kVkF3 && code <= kVkF10)) && (keys.IsDown(kVkControl) || keys.IsDown(kVkMenu))) {
    return true;
  }
  if (code == kVkNumLock || code == kVkScrollLock) return true;
  // Backspace, Tab, Enter, Esc, Shift, Alt, cursor keys, Insert, Delete...
  if (code != kVkControl && code != 32 && !(code >= 48 && code <= 255) && msg.message != kMsgChar) {
    return true;
  }
  return false;
}

// The link pair as one message sees and changes it.
struct LinkPair {
  std::int16_t lastTyped;
  std::int16_t pendingLink;
};

// Key-down and system key-down that passed the gates: the link key, the
// conversion to a character message, the modifier function keys.
void RewriteKeyDown(HookMessage& msg, LinkPair& pair, KeyState& keys, const LayoutTables& layout) noexcept {
  const std::uint32_t arrived = msg.code;
  // The link key replaces the character just typed by its Link assignment:
  // Backspace now, the replacement at the key-up.
  if (msg.code == layout.linkKey && pair.lastTyped >= 47) {
    const int replacement = TranslateCode(pair.lastTyped, kKeyTypeLink, keys, layout);
    if (replacement != pair.lastTyped) {
      pair.pendingLink = static_cast<std::int16_t>(replacement);
      pair.lastTyped = 0;
      msg.code = kVkBack;
    }
  }
  // With Alt (a system key-down) or Ctrl, the key-down itself becomes the
  // character message, since Windows would give none or a control code.
  if (msg.message == kMsgSysKeyDown || (msg.code > 32 && keys.IsDown(kVkControl))) {
    msg.message = kMsgChar;
    msg.code = static_cast<std::uint32_t>(
        TranslateCode(BaseCharacter(static_cast<int>(msg.code), keys), kKeyTypeNormal, keys, layout));
  }
  // F2, F11 and F12 serve as modifiers: the application never sees them.
  if (arrived == kVkF2 || arrived == kVkF11 || arrived == kVkF12) msg.code = 0;
}

// An admitted message of a translated process, rewritten in place through one
// layout, the one in force when the message came; the link pair changes in
// `pair` only.
void RewriteAdmitted(HookMessage& msg, bool isKeyDown, LinkPair& pair, KeyState& keys) noexcept {
  const LayoutInForce inForce;
  const LayoutTables& layout = inForce.Tables();
  const bool withdrawn = GateWithdraws(msg, keys, layout);
  if (msg.message == kMsgChar && msg.code != layout.linkKey && msg.code >= 47) {
    pair.lastTyped = static_cast<std::int16_t>(msg.code);
  }
  if (withdrawn) return;
  if (isKeyDown) {
    RewriteKeyDown(msg, pair, keys, layout);
  } else if (msg.message == kMsgChar) {
    msg.code = static_cast<std::uint32_t>(TranslateCode(static_cast<int>(msg.code), kKeyTypeNormal, keys, layout));
  } else if (msg.message == kMsgKeyUp && pair.pendingLink >= 32) {
    msg.message = kMsgChar;
    msg.code = static_cast<std::uint32_t>(pair.pendingLink);
    pair.pendingLink = 0;
    pair.lastTyped = 0;
  }
}

}  // namespace

HookProcessState& ProcessHookState() noexcept { return gState; }

void ResetProcessHookState() noexcept {
  gState.layoutLoaded.store(0);
  gState.translationEnabled.store(1);
  gState.lastTyped.store(0);
  gState.pendingLink.store(0);
  gState.layoutChangedMessage.store(0);
  gState.ownerPresent.store(1);
  gState.ownerLookup.store(0);
  gState.hookInstalledHere.store(0);
  gState.failedLoad.store(0, std::memory_order_relaxed);
  gKeyDownModifiers.store(0, std::memory_order_relaxed);
}

bool IsExcludedProcessPath(const char* path) noexcept {
  return ContainsText(path, "KESTROVA.EXE") || ContainsText(path, "EXPLORER.EXE");
}

bool FilterKeyMessage(HookMessage& msg, bool removed) noexcept {
  if (!IsKeyboardMessageNumber(msg.message)) {
    // One more comparison for the messages that are no keyboard messages; 0
    // means the number is not known yet (and is the null message).
    if (msg.message == gState.layoutChangedMessage.load(std::memory_order_relaxed) && msg.message != 0) {
      NoteLayoutChanged();
    }
    return false;
  }
  if (!msg.hasWindow || gState.translationEnabled.load() != 1) return false;
  // The installing process is also handed the messages of programs of the
  // other bitness (Windows runs a 32-bit hook for 64-bit programs there, and
  // the 64-bit one for 32-bit programs): their own library translates them
  // in their own process, so here they pass untouched. Only that process asks.
  if (gState.hookInstalledHere.load(std::memory_order_relaxed) != 0 && hookos::WindowOfAnotherProcess(msg.window)) {
    return false;
  }
  const bool isKeyDown = msg.message == kMsgKeyDown || msg.message == kMsgSysKeyDown;
  // With the installing program gone (killed, say), keys pass untouched.
  if (isKeyDown ? !OwnerStillRuns(msg, removed) : gState.ownerPresent.load(std::memory_order_relaxed) == 0) {
    return false;
  }

  // The process's first removed key-down, the first after a layout change and
  // the first of a new stretch after a failed load load the layout and decide
  // whether this process is translated at all.
  if (isKeyDown && removed && gState.layoutLoaded.load() == 0 && LoadDueAt(msg.time) &&
      !LoadProcessLayout(msg.time)) {
    return false;
  }

  // Work on a copy of the link pair; a removed message writes back only what
  // it changed, so it never undoes what another thread set meanwhile.
  const LinkPair before{gState.lastTyped.load(std::memory_order_relaxed),
                        gState.pendingLink.load(std::memory_order_relaxed)};
  LinkPair pair = before;
  const std::uint32_t message = msg.message, code = msg.code;
  KeyState keys;  // read once, at the first question about a held key
  if (message == kMsgChar) AssumeKeyDownModifiers(msg, keys);
  RewriteAdmitted(msg, isKeyDown, pair, keys);
  if (removed) {
    if (pair.lastTyped != before.lastTyped) gState.lastTyped.store(pair.lastTyped, std::memory_order_relaxed);
    if (pair.pendingLink != before.pendingLink) gState.pendingLink.store(pair.pendingLink, std::memory_order_relaxed);
    RememberKeyDownModifiers(msg, isKeyDown, keys);
  }
  return msg.message != message || msg.code != code;
}

HookCall::HookCall(const void* record, HookMessage& msg, bool removed) noexcept {
  if (!IsKeyboardMessageNumber(msg.message)) {
    changed_ = FilterKeyMessage(msg, removed);
    return;
  }
  previous_ = hookos::ThreadFilteringRecord();
  if (previous_ == record) return;  // a chained hook of this library: the outer call filtered it
  hookos::SetThreadFilteringRecord(record);
  marked_ = true;
  changed_ = FilterKeyMessage(msg, removed);
}

HookCall::~HookCall() noexcept {
  if (marked_) hookos::SetThreadFilteringRecord(previous_);
}

}  // namespace kestrova
