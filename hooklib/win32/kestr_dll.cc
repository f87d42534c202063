// KESTR.DLL: the entry point and the two exports, by ordinal only:
//   1 KeyHookProc     the message-retrieval hook procedure
//   2 InstallKeyHook  installs it for every thread of the desktop
// The library has no C runtime, no exceptions, no heap: it runs inside every
// process that reads messages.
#include <windows.h>

#include "hooklib/compiled_layout.h"
#include "hooklib/key_filter.h"
#include "hooklib/win32/kestr_win.h"
#include "shared/install_guard.h"

namespace {

HHOOK gHook = nullptr;  // non-null only in the process that installed the hook
// The installing program's mark (kHookOwnerMarkName), held while its hook is
// installed; null in every other process.
HANDLE gOwnerMark = nullptr;

// Font code (a byte of the ANSI code page) to UTF-16, filled once per process
// when the layout is first loaded. The hook is installed in its Unicode form, so a
// character message carries UTF-16: an ANSI window gets the byte back through
// the same code page, a Unicode window the character the font code stands for.
WCHAR gAnsiToWide[256];
bool gAnsiTableReady = false;

void FillAnsiTable() {
  for (int i = 0; i < 256; ++i) {
    char byte = static_cast<char>(i);
    WCHAR wide = static_cast<WCHAR>(i);
    if (MultiByteToWideChar(CP_ACP, 0, &byte, 1, &wide, 1) != 1) wide = static_cast<WCHAR>(i);
    gAnsiToWide[i] = wide;
  }
  gAnsiTableReady = true;
}

}  // namespace

// The call is handed on while `call` still marks the record, so a second
// hook of this library chained behind this one leaves the message alone.
extern "C" LRESULT CALLBACK KeyHookProc(int hookCode, WPARAM removal, LPARAM lParam) {
  if (hookCode < 0 || lParam == 0) return CallNextHookEx(gHook, hookCode, removal, lParam);
  MSG* m = reinterpret_cast<MSG*>(lParam);
  kestrova::HookMessage msg{m->hwnd != nullptr, m->message, static_cast<std::uint32_t>(m->wParam), m->time, 0,
                            reinterpret_cast<std::uintptr_t>(m->hwnd)};
  if (kestrova::IsKeyboardMessageNumber(msg.message)) msg.thread = GetCurrentThreadId();
  const kestrova::HookCall call(m, msg, removal == PM_REMOVE);
  // The code page stays for the life of the process: a layout read again
  // after a change needs no new table.
  if (!gAnsiTableReady && kestrova::ProcessHookState().layoutLoaded != 0) FillAnsiTable();
  if (call.Changed()) {
    std::uint32_t code = msg.code;
    if (msg.message == kestrova::kMsgChar && code < 256 && gAnsiTableReady) code = gAnsiToWide[code];
    m->message = msg.message;
    m->wParam = code;
  }
  return CallNextHookEx(gHook, hookCode, removal, lParam);
}

namespace {

// Removes this process's hook and lets go of its mark: from then on every
// process lets keys pass, even one where a killed program's hook remains.
void RemoveHook() {
  if (gHook != nullptr) {
    UnhookWindowsHookEx(gHook);
    gHook = nullptr;
  }
  kestrova::ProcessHookState().hookInstalledHere = 0;
  if (gOwnerMark != nullptr) {
    CloseHandle(gOwnerMark);
    gOwnerMark = nullptr;
  }
}

}  // namespace

extern "C" short WINAPI InstallKeyHook(HMODULE module, ULONG_PTR moduleWithOffset, DWORD guard) {
  if (module == nullptr) return 0;
  if (moduleWithOffset != reinterpret_cast<ULONG_PTR>(module) + kestrova::kInstallHandleOffset) return 0;
  if (guard != kestrova::kInstallGuardNumber) return 0;
  if (gHook != nullptr) {
    UnhookWindowsHookEx(gHook);
    gHook = nullptr;
  }
  auto proc = reinterpret_cast<HOOKPROC>(
      reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(kestrova::kKeyHookProcOrdinal))));
  if (proc != nullptr) gHook = SetWindowsHookExW(WH_GETMESSAGE, proc, module, 0);
  // The mark is kept across a re-install, so other processes never see a gap.
  if (gHook == nullptr) {
    RemoveHook();
  } else {
    kestrova::ProcessHookState().hookInstalledHere = 1;
    if (gOwnerMark == nullptr) gOwnerMark = CreateEventA(nullptr, TRUE, FALSE, kestrova::kHookOwnerMarkName);
  }
  return 1;  // a refusal by the system is not reported: nothing is translated then
}

extern "C" BOOL WINAPI KestrDllEntry(HINSTANCE instance, DWORD reason, LPVOID) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      DisableThreadLibraryCalls(instance);
      kestrova::ResetProcessHookState();
      kestrova::hookos::AllocateThreadSlot();
      break;
    case DLL_PROCESS_DETACH:
      RemoveHook();
      kestrova::hookos::FreeThreadSlot();
      break;
    default:
      break;
  }
  return TRUE;
}
