// The message filter behind KeyHookProc: rewrites keyboard messages in place
// so that a keystroke reaches the application as the font code the default
// layout assigns to it. It works on a plain message record; the Windows glue
// copies the fields in and out of the system's message structure.
#pragma once

#include <cstdint>

namespace kestrova {

inline constexpr std::uint32_t kMsgKeyDown = 256;
inline constexpr std::uint32_t kMsgKeyUp = 257;
inline constexpr std::uint32_t kMsgChar = 258;
inline constexpr std::uint32_t kMsgSysKeyDown = 260;

struct HookMessage {
  bool hasWindow;         // false for thread messages, which are never changed
  std::uint32_t message;  // message number
  std::uint32_t code;     // virtual-key code or character code
};

// The per-process state of the filter (private to each process, shared by
// its threads, no lock: it is a handful of small values).
struct HookProcessState {
  std::uint16_t layoutLoaded;        // set at the first removed key-down, cleared by a layout change
  std::uint16_t translationEnabled;  // 0: every message passes untouched
  std::int16_t lastTyped;            // last character that may start a link pair
  std::int16_t pendingLink;          // replacement waiting for the next key-up
  // The number of the message kDefaultLayoutChangedMessage, registered when
  // the layout is first loaded; 0 until then (and in excluded processes).
  std::uint32_t layoutChangedMessage;
};

HookProcessState& ProcessHookState() noexcept;

// The library's attach action: the state a process starts with, so that it
// loads the compiled layout at its first removed key-down.
void ResetProcessHookState() noexcept;

// Filters one message. `removed` is true when the message is being taken from
// the queue, false when it is only peeked. A peeked message is rewritten as
// its removal will be, but changes no state: programs that peek before they
// remove would otherwise see a link pair consumed by the peek.
// The layout-changed message, peeked or removed, makes a translated process
// read RVX.KBL again at its next removed key-down; it passes on unchanged.
// Returns true when the message number or code was changed.
bool FilterKeyMessage(HookMessage& msg, bool removed) noexcept;

// True when an upper-cased executable path names a program whose typing is
// never translated: the program itself and the Windows shell.
bool IsExcludedProcessPath(const char* path) noexcept;

}  // namespace kestrova
