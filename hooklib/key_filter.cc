#include "hooklib/key_filter.h"

#include "hooklib/compiled_layout.h"
#include "hooklib/key_translation.h"
#include "shared/layout_changed_message.h"

namespace kestrova {
namespace {

HookProcessState gState = {0, 1, 0, 0, 0};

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

bool IsAdmittedNumber(std::uint32_t message) noexcept {
  return message == kMsgKeyDown || message == kMsgKeyUp || message == kMsgChar ||
         message == kMsgSysKeyDown;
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
// translated. A translated process also learns the number of the
// layout-changed message here, once: the registration asks the window
// system, which is too dear for every message. Returns false for an excluded
// process.
bool LoadProcessLayout() noexcept {
  gState.layoutLoaded = 1;
  (void)LoadCompiledLayout();  // a missing file keeps the tables as they were: empty at first
  gState.translationEnabled = 1;
  if (ProcessIsExcluded()) {
    gState.translationEnabled = 0;
    return false;
  }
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

}  // namespace

HookProcessState& ProcessHookState() noexcept { return gState; }

void ResetProcessHookState() noexcept { gState = {0, 1, 0, 0, 0}; }

bool IsExcludedProcessPath(const char* path) noexcept {
  return ContainsText(path, "KESTROVA.EXE") || ContainsText(path, "EXPLORER.EXE");
}

bool FilterKeyMessage(HookMessage& msg, bool removed) noexcept {
  if (!IsAdmittedNumber(msg.message)) {
    // One more comparison for the messages that are no keyboard messages; 0
    // means the number is not known yet (and is the null message).
    if (msg.message == gState.layoutChangedMessage && msg.message != 0) NoteLayoutChanged();
    return false;
  }
  if (!msg.hasWindow || gState.translationEnabled != 1) return false;
  const bool isKeyDown = msg.message == kMsgKeyDown || msg.message == kMsgSysKeyDown;

  // The process's first removed key-down, and the first after a layout change,
  // loads the layout and decides whether this process is translated at all.
  if (isKeyDown && removed && gState.layoutLoaded == 0 && !LoadProcessLayout()) return false;

  // Work on a copy; only a removed message commits it.
  HookProcessState state = gState;
  const HookMessage original = msg;
  KeyState keys;  // read once, at the first question about a held key
  const std::uint32_t linkKey = ProcessLayout().linkKey;

  const bool withdrawn = GateWithdraws(msg, keys);

  if (msg.message == kMsgChar && msg.code != linkKey && msg.code >= 47) {
    state.lastTyped = static_cast<std::int16_t>(msg.code);
  }

  if (!withdrawn) {
    if (isKeyDown) {
      // The link key replaces the character just typed by its Link
      // assignment: Backspace now, the replacement at the key-up.
      if (msg.code == linkKey && state.lastTyped >= 47) {
        const int replacement = TranslateCode(state.lastTyped, kKeyTypeLink, keys);
        if (replacement != state.lastTyped) {
          state.pendingLink = static_cast<std::int16_t>(replacement);
          state.lastTyped = 0;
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
      if (original.code == kVkF2 || original.code == kVkF11 || original.code == kVkF12) {
        msg.code = 0;
      }
    } else if (msg.message == kMsgChar) {
      msg.code = static_cast<std::uint32_t>(TranslateCode(static_cast<int>(msg.code), kKeyTypeNormal, keys));
    } else if (msg.message == kMsgKeyUp && state.pendingLink >= 32) {
      msg.message = kMsgChar;
      msg.code = static_cast<std::uint32_t>(state.pendingLink);
      state.pendingLink = 0;
      state.lastTyped = 0;
    }
  }

  // Only the link pair's two values are committed: the flags may have been
  // changed meanwhile by another thread of the process seeing a layout change.
  if (removed) {
    gState.lastTyped = state.lastTyped;
    gState.pendingLink = state.pendingLink;
  }
  return msg.message != original.message || msg.code != original.code;
}

}  // namespace kestrova
