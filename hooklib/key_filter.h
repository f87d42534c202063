// The message filter behind KeyHookProc: rewrites keyboard messages in place
// so that a keystroke reaches the application as the font code the default
// layout assigns to it. It works on a plain message record; the Windows glue
// copies the fields in and out of the system's message structure.
#pragma once

#include <atomic>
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
  std::uint32_t time = 0;    // the message's time stamp, in milliseconds
  std::uint32_t thread = 0;  // the thread taking it (keyboard messages only)
  std::uintptr_t window = 0;  // the window it is for, asked about only in the installing process
};

// The four message numbers the filter may change.
inline bool IsKeyboardMessageNumber(std::uint32_t message) noexcept {
  return message == kMsgKeyDown || message == kMsgKeyUp || message == kMsgChar ||
         message == kMsgSysKeyDown;
}

// The per-process state of the filter, private to each process and shared by
// its threads without a lock: every value is atomic, and a thread writes only
// the values its message changed, so no thread undoes what another decided
// meanwhile. The tables themselves are replaced whole (compiled_layout.h).
struct HookProcessState {
  // 1 while the tables in force hold the layout to use. Set by a successful
  // load; cleared by a failed one (the next removed key-down tries again) and
  // by the layout-changed message, which asks for a reload at the next
  // removed key-down.
  std::atomic<std::uint16_t> layoutLoaded{0};
  // 0: every message passes untouched. Only ever cleared (for the program
  // itself and the shell, decided before anything is loaded), never set again.
  std::atomic<std::uint16_t> translationEnabled{1};
  std::atomic<std::int16_t> lastTyped{0};    // last character that may start a link pair
  std::atomic<std::int16_t> pendingLink{0};  // replacement waiting for the next key-up
  // The number of the message kDefaultLayoutChangedMessage, registered when
  // the layout is first loaded; 0 until then (and in excluded processes).
  std::atomic<std::uint32_t> layoutChangedMessage{0};
  // 0 when the last removed key-down found the installing program gone:
  // keys pass untouched until a key-down finds one running again.
  std::atomic<std::uint16_t> ownerPresent{1};
  // The last look-up of the installing program's mark: the message time it
  // was made at (low two bits dropped), kOwnerLookedUp, and kOwnerFound when
  // the program ran. 0 before the first. Key-downs within kOwnerCheckStretchMs
  // of message time after it take its answer instead of asking again.
  std::atomic<std::uint32_t> ownerLookup{0};
  // 1 in the process whose install call set the hook (the program, or the
  // 32-bit library's host). Windows calls a hook there for the messages of
  // programs of the other bitness too; those are never translated there.
  std::atomic<std::uint16_t> hookInstalledHere{0};
  // The message time (low two bits dropped) of the last load that could not
  // read the file, with kLoadFailed; 0 when none failed since the last load
  // or change. The load is tried again at the first removed key-down
  // kOwnerCheckStretchMs or more after it, so an unreadable file costs one
  // open per stretch, not one per key.
  std::atomic<std::uint32_t> failedLoad{0};
};

// How long, in milliseconds of message time, a look-up of the installing
// program's mark stands. A killed program's keys thus stay translated at most
// this long after its last look-up, as if it had been killed that much later;
// a fast typist's keys come about 100 ms apart, a program's batches closer.
inline constexpr std::uint32_t kOwnerCheckStretchMs = 250;
inline constexpr std::uint32_t kOwnerFound = 1;
inline constexpr std::uint32_t kOwnerLookedUp = 2;
inline constexpr std::uint32_t kLoadFailed = 1;

HookProcessState& ProcessHookState() noexcept;

// The library's attach action: the state a process starts with, so that it
// loads the compiled layout at its first removed key-down.
void ResetProcessHookState() noexcept;

// Filters one message. A key-down first makes sure the installing program
// still runs (looked up at most once per kOwnerCheckStretchMs of message
// time); with it gone, keys pass untouched. `removed` is true when the message is being taken from
// the queue, false when it is only peeked. A peeked message is rewritten as
// its removal will be, but changes no state: programs that peek before they
// remove would otherwise see a link pair consumed by the peek.
// The layout-changed message, peeked or removed, makes a translated process
// read RVX.KBL again at its next removed key-down; it passes on unchanged.
// Returns true when the message number or code was changed.
bool FilterKeyMessage(HookMessage& msg, bool removed) noexcept;

// One call of the hook procedure for the message record at `record`:
// filters the message unless this thread is filtering the same record
// already, which happens when two hooks of the library are chained (a killed
// program's hook left behind a restarted program's). Lives until the call
// has handed the message on, so the chained call sees the mark.
class HookCall {
 public:
  HookCall(const void* record, HookMessage& msg, bool removed) noexcept;
  ~HookCall() noexcept;
  HookCall(const HookCall&) = delete;
  HookCall& operator=(const HookCall&) = delete;

  // True when this call changed the message number or code.
  bool Changed() const noexcept { return changed_; }

 private:
  const void* previous_ = nullptr;
  bool marked_ = false;
  bool changed_ = false;
};

// True when an upper-cased executable path names a program whose typing is
// never translated: the program itself and the Windows shell.
bool IsExcludedProcessPath(const char* path) noexcept;

}  // namespace kestrova
