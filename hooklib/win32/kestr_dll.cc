// KESTR.DLL: the entry point and the two exports, by ordinal only:
//   1 KeyHookProc     the message-retrieval hook procedure
//   2 InstallKeyHook  installs it for every thread of the desktop
// The library has no C runtime, no exceptions, no heap: it runs inside every
// process that reads messages.
#include <windows.h>

#include <atomic>

#include "hooklib/compiled_layout.h"
#include "hooklib/hook_install.h"
#include "hooklib/hook_os.h"
#include "hooklib/key_filter.h"
#include "hooklib/win32/kestr_win.h"
#include "shared/install_guard.h"

namespace {

// Non-null only in the process that installed the hook; written on the thread
// that installs and detaches, read by every thread's hook call.
constinit std::atomic<HHOOK> gHook{nullptr};
// The installing program's mark (kHookOwnerMarkName), held while its hook is
// installed; null in every other process.
HANDLE gOwnerMark = nullptr;

// Font code (a byte of the ANSI code page) to UTF-16, filled once per process
// when the layout is first loaded. The hook is installed in its Unicode form, so a
// character message carries UTF-16: an ANSI window gets the byte back through
// the same code page, a Unicode window the character the font code stands for.
// One thread fills it (the one that moves the state from kAnsiTableEmpty to
// kAnsiTableFilling); until it is ready, others convert the one byte they need.
WCHAR gAnsiToWide[256];
constexpr int kAnsiTableEmpty = 0, kAnsiTableFilling = 1, kAnsiTableReady = 2;
constinit std::atomic<int> gAnsiTableState{kAnsiTableEmpty};

WCHAR AnsiToWide(std::uint32_t code) {
  char byte = static_cast<char>(code);
  WCHAR wide = static_cast<WCHAR>(code);
  if (MultiByteToWideChar(CP_ACP, 0, &byte, 1, &wide, 1) != 1) wide = static_cast<WCHAR>(code);
  return wide;
}

void FillAnsiTable() {
  int empty = kAnsiTableEmpty;
  if (!gAnsiTableState.compare_exchange_strong(empty, kAnsiTableFilling)) return;
  for (std::uint32_t i = 0; i < 256; ++i) gAnsiToWide[i] = AnsiToWide(i);
  gAnsiTableState.store(kAnsiTableReady, std::memory_order_release);
}

// A character message's font code as the UTF-16 unit the window receives.
std::uint32_t CharacterForWindow(std::uint32_t code) {
  if (code >= 256) return code;
  if (gAnsiTableState.load(std::memory_order_acquire) == kAnsiTableReady) return gAnsiToWide[code];
  return AnsiToWide(code);
}

}  // namespace

// The call is handed on while `call` still marks the record, so a second
// hook of this library chained behind this one leaves the message alone.
extern "C" LRESULT CALLBACK KeyHookProc(int hookCode, WPARAM removal, LPARAM lParam) {
  if (hookCode < 0 || lParam == 0) {
    return CallNextHookEx(gHook.load(std::memory_order_relaxed), hookCode, removal, lParam);
  }
  MSG* m = reinterpret_cast<MSG*>(lParam);
  kestrova::HookMessage msg{m->hwnd != nullptr, m->message, static_cast<std::uint32_t>(m->wParam), m->time, 0,
                            reinterpret_cast<std::uintptr_t>(m->hwnd)};
  if (kestrova::IsKeyboardMessageNumber(msg.message)) msg.thread = GetCurrentThreadId();
  const kestrova::HookCall call(m, msg, removal == PM_REMOVE);
  // The code page stays for the life of the process: a layout read again
  // after a change needs no new table.
  if (gAnsiTableState.load(std::memory_order_relaxed) == kAnsiTableEmpty &&
      kestrova::ProcessHookState().layoutLoaded.load(std::memory_order_relaxed) != 0) {
    FillAnsiTable();
  }
  if (call.Changed()) {
    m->message = msg.message;
    m->wParam = msg.message == kestrova::kMsgChar ? CharacterForWindow(msg.code) : msg.code;
  }
  return CallNextHookEx(gHook.load(std::memory_order_relaxed), hookCode, removal, lParam);
}

namespace kestrova::hookos {

bool HoldOwnerMark() noexcept {
  if (gOwnerMark == nullptr) gOwnerMark = CreateEventA(nullptr, TRUE, FALSE, kHookOwnerMarkName);
  return gOwnerMark != nullptr;
}

void ReleaseOwnerMark() noexcept {
  if (gOwnerMark != nullptr) CloseHandle(gOwnerMark);
  gOwnerMark = nullptr;
}

bool InstallMessageHook(std::uintptr_t moduleAddress) noexcept {
  const auto module = reinterpret_cast<HMODULE>(moduleAddress);
  auto proc = reinterpret_cast<HOOKPROC>(
      reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(kKeyHookProcOrdinal))));
  if (proc == nullptr) return false;
  gHook.store(SetWindowsHookExW(WH_GETMESSAGE, proc, module, 0));
  return gHook.load() != nullptr;
}

void RemoveMessageHook() noexcept {
  HHOOK hook = gHook.exchange(nullptr);
  if (hook != nullptr) UnhookWindowsHookEx(hook);
}

}  // namespace kestrova::hookos

extern "C" short WINAPI InstallKeyHook(HMODULE module, ULONG_PTR moduleWithOffset, DWORD guard) {
  return kestrova::InstallKeyHook(reinterpret_cast<std::uintptr_t>(module), moduleWithOffset, guard);
}

extern "C" BOOL WINAPI KestrDllEntry(HINSTANCE instance, DWORD reason, LPVOID) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      DisableThreadLibraryCalls(instance);
      kestrova::ResetProcessHookState();
      kestrova::hookos::AllocateThreadSlot();
      break;
    case DLL_PROCESS_DETACH:
      kestrova::RemoveKeyHook();
      kestrova::hookos::FreeThreadSlot();
      break;
    default:
      break;
  }
  return TRUE;
}
