// KESTRHOST32.EXE: the 32-bit side of the typing engine. Windows maps a hook
// library only into processes of its own bitness, so the 64-bit program
// starts this small 32-bit program, which installs KESTR32.DLL exactly as
// the program installs KESTR.DLL: loaded by full path from the Windows
// directory, installed through export ordinal 2 with the agreed arguments.
//
//   KESTRHOST32.EXE /parent:<handle> /stop:<handle>
//
// Both handles are inherited from the program: its own process (the host
// ends the moment the program ends, however it ends, so a killed program
// never leaves a 32-bit hook translating) and an event the program sets to
// tell the host to end its hook. The host has no window and keeps reading
// its messages: Windows calls the 32-bit hook inside this process for the
// messages of 64-bit programs, and they stall while it is not read. The
// library lets those messages pass untouched.
//
// The same source built for 64 bits installs KESTR.DLL; the Wine suite uses
// it to test the program's management of its host.
#include <windows.h>

#include "shared/install_guard.h"

namespace {

using InstallKeyHookFn = short(WINAPI*)(HMODULE, ULONG_PTR, DWORD);

constexpr int kExitDone = 0;
constexpr int kExitBadCommandLine = 2;
constexpr int kExitNoLibrary = 3;
constexpr int kExitNotInstalled = 4;
constexpr int kMaxReleases = 4;

// The handle value after `name` (as "/parent:") in the command line, or null.
HANDLE HandleArgument(const wchar_t* commandLine, const wchar_t* name) {
  const int nameLength = lstrlenW(name);
  for (const wchar_t* p = commandLine; *p != L'\0'; ++p) {
    if (CompareStringOrdinal(p, nameLength, name, nameLength, TRUE) != CSTR_EQUAL) continue;
    ULONG_PTR value = 0;
    const wchar_t* digit = p + nameLength;
    for (; *digit >= L'0' && *digit <= L'9'; ++digit) value = value * 10 + static_cast<ULONG_PTR>(*digit - L'0');
    if (digit == p + nameLength) return nullptr;
    return reinterpret_cast<HANDLE>(value);
  }
  return nullptr;
}

// The hook library of this build's bitness, from the Windows directory.
HMODULE LoadHookLibrary() {
  wchar_t path[MAX_PATH + 16];
  const UINT n = GetWindowsDirectoryW(path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return nullptr;
  const char* name = sizeof(void*) == 4 ? kestrova::kHookLibrary32FileName : kestrova::kHookLibraryFileName;
  UINT at = n;
  if (path[at - 1] != L'\\') path[at++] = L'\\';
  for (const char* c = name; *c != '\0'; ++c) path[at++] = static_cast<wchar_t>(*c);
  path[at] = L'\0';
  return LoadLibraryW(path);
}

// Installs the hook as the program does; true when the library accepted.
bool InstallHook(HMODULE library) {
  auto install = reinterpret_cast<InstallKeyHookFn>(
      reinterpret_cast<void*>(GetProcAddress(library, MAKEINTRESOURCEA(kestrova::kInstallKeyHookOrdinal))));
  if (install == nullptr) return false;
  const auto handle = reinterpret_cast<ULONG_PTR>(library);
  return install(library, handle + kestrova::kInstallHandleOffset, kestrova::kInstallGuardNumber) == 1;
}

// Releases the library until it has left the process; its detach removes the hook.
void ReleaseHookLibrary(HMODULE library) {
  for (int i = 0; i < kMaxReleases; ++i) {
    HMODULE still = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(library), &still)) {
      return;
    }
    if (!FreeLibrary(library)) return;
  }
}

// Reads messages (the hook's calls for other programs arrive through them)
// until the program ends or sets the stop event. A failed wait ends too:
// the host never outlives the program it cannot watch.
void PumpUntilTold(HANDLE parent, HANDLE stop) {
  const HANDLE waits[2] = {parent, stop};
  for (;;) {
    const DWORD woke = MsgWaitForMultipleObjects(2, waits, FALSE, INFINITE, QS_ALLINPUT);
    if (woke != WAIT_OBJECT_0 + 2) return;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return;
      DispatchMessageW(&msg);
    }
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const wchar_t* commandLine = GetCommandLineW();
  HANDLE parent = HandleArgument(commandLine, L"/parent:");
  HANDLE stop = HandleArgument(commandLine, L"/stop:");
  if (parent == nullptr || stop == nullptr) return kExitBadCommandLine;
  // The host is never translated: it has no window, and the layout's
  // keys never reach it.
  HMODULE library = LoadHookLibrary();
  if (library == nullptr) return kExitNoLibrary;
  if (!InstallHook(library)) {
    ReleaseHookLibrary(library);
    return kExitNotInstalled;
  }
  PumpUntilTold(parent, stop);
  ReleaseHookLibrary(library);
  CloseHandle(stop);
  CloseHandle(parent);
  return kExitDone;
}
