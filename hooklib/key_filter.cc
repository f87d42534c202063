#include "hooklib/key_filter.h"

#include <atomic>

#include "hooklib/compiled_layout.h"
#include "hooklib/key_translation.h"
#include "shared/layout_changed_message.h"

namespace kestrova {
namespace {

HookProcessState gState = {0, 1, 0, 0, 0, 1, 0};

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
// while this one reads the file. A translated process also learns the number
// of the layout-changed message here, once: the registration asks the window
// system, which is too dear for every message. Returns false for an excluded
// process.
bool LoadProcessLayout() noexcept {
  const bool excluded = ProcessIsExcluded();
  if (excluded) gState.translationEnabled = 0;
  gState.layoutLoaded = 1;
  (void)LoadCompiledLayout();  // a missing file keeps the tables as they were: empty at first
  if (excluded) return false;
  if (gState.layoutChangedMessage == 0) {
    gState.layoutChangedMessage = hookos::RegisterMessageName(kDefaultLayoutChangedMessage);
  }
  return true;
}

// The program has written a new default layout into RVX.KBL: a translated
// process reads it at its next removed key-down. An excluded process keeps
// its flags, so it stays untranslated.
void NoteLayoutChanged() noexcept {
  if (gState.translationEnabled == 1) gState.layoutLoaded = 0;
}

// A key-down asks whether the installing program still runs; a removed one
// keeps the answer for the messages that follow it.
bool OwnerStillRuns(bool removed) noexcept {
  const std::uint16_t present = hookos::HookOwnerPresent() ? 1 : 0;
  if (removed && gState.ownerPresent != present) gState.ownerPresent = present;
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
bool GateWithdraws(const HookMessage& msg, KeyState& keys) noexcept {
  const std::uint32_t code = msg.code;
  const LayoutTables& layout = ProcessLayout();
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
void RewriteKeyDown(HookMessage& msg, std::uint32_t linkKey, LinkPair& pair, KeyState& keys) noexcept {
  const std::uint32_t arrived = msg.code;
  // The link key replaces the character just typed by its Link assignment:
  // Backspace now, the replacement at the key-up.
  if (msg.code == linkKey && pair.lastTyped >= 47) {
    const int replacement = TranslateCode(pair.lastTyped, kKeyTypeLink, keys);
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
        TranslateCode(BaseCharacter(static_cast<int>(msg.code), keys), kKeyTypeNormal, keys));
  }
  // F2, F11 and F12 serve as modifiers: the application never sees them.
  if (arrived == kVkF2 || arrived == kVkF11 || arrived == kVkF12) msg.code = 0;
}

// An admitted message of a translated process, rewritten in place; the link
// pair changes in `pair` only.
void RewriteAdmitted(HookMessage& msg, bool isKeyDown, LinkPair& pair, KeyState& keys) noexcept {
  const std::uint32_t linkKey = ProcessLayout().linkKey;
  const bool withdrawn = GateWithdraws(msg, keys);
  if (msg.message == kMsgChar && msg.code != linkKey && msg.code >= 47) {
    pair.lastTyped = static_cast<std::int16_t>(msg.code);
  }
  if (withdrawn) return;
  if (isKeyDown) {
    RewriteKeyDown(msg, linkKey, pair, keys);
  } else if (msg.message == kMsgChar) {
    msg.code = static_cast<std::uint32_t>(TranslateCode(static_cast<int>(msg.code), kKeyTypeNormal, keys));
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
  gState = {0, 1, 0, 0, 0, 1, 0};
  gKeyDownModifiers.store(0, std::memory_order_relaxed);
}

bool IsExcludedProcessPath(const char* path) noexcept {
  return ContainsText(path, "KESTROVA.EXE") || ContainsText(path, "EXPLORER.EXE");
}

bool FilterKeyMessage(HookMessage& msg, bool removed) noexcept {
  if (!IsKeyboardMessageNumber(msg.message)) {
    // One more comparison for the messages that are no keyboard messages; 0
    // means the number is not known yet (and is the null message).
    if (msg.message == gState.layoutChangedMessage && msg.message != 0) NoteLayoutChanged();
    return false;
  }
  if (!msg.hasWindow || gState.translationEnabled != 1) return false;
  // The installing process is also handed the messages of programs of the
  // other bitness (Windows runs a 32-bit hook for 64-bit programs there, and
  // the 64-bit one for 32-bit programs): their own library translates them
  // in their own process, so here they pass untouched. Only that process asks.
  if (gState.hookInstalledHere != 0 && hookos::WindowOfAnotherProcess(msg.window)) return false;
  const bool isKeyDown = msg.message == kMsgKeyDown || msg.message == kMsgSysKeyDown;
  // With the installing program gone (killed, say), keys pass untouched.
  if (isKeyDown ? !OwnerStillRuns(removed) : gState.ownerPresent == 0) return false;

  // The process's first removed key-down, and the first after a layout change,
  // loads the layout and decides whether this process is translated at all.
  if (isKeyDown && removed && gState.layoutLoaded == 0 && !LoadProcessLayout()) return false;

  // Work on a copy of the link pair; a removed message writes back only what
  // it changed, so it never undoes what another thread set meanwhile.
  const LinkPair before{gState.lastTyped, gState.pendingLink};
  LinkPair pair = before;
  const std::uint32_t message = msg.message, code = msg.code;
  KeyState keys;  // read once, at the first question about a held key
  if (message == kMsgChar) AssumeKeyDownModifiers(msg, keys);
  RewriteAdmitted(msg, isKeyDown, pair, keys);
  if (removed) {
    if (pair.lastTyped != before.lastTyped) gState.lastTyped = pair.lastTyped;
    if (pair.pendingLink != before.pendingLink) gState.pendingLink = pair.pendingLink;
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
