// A small host that shows translated typing before the full program is
// installed: it installs the hook from the Windows directory exactly as the
// program does, opens Notepad, and removes the hook when Notepad closes.
#include <windows.h>

#include <cstdio>
#include <string>

#include "shared/install_guard.h"

int main() {
  char dir[MAX_PATH];
  GetWindowsDirectoryA(dir, MAX_PATH);
  const std::string path = std::string(dir) + "\\" + kestrova::kHookLibraryFileName;
  HMODULE library = LoadLibraryA(path.c_str());
  if (library == nullptr) {
    std::fprintf(stderr, "%s could not be loaded.\n", path.c_str());
    return 1;
  }
  using InstallKeyHookFn = short(WINAPI*)(HMODULE, ULONG_PTR, DWORD);
  auto install = reinterpret_cast<InstallKeyHookFn>(
      reinterpret_cast<void*>(GetProcAddress(library, MAKEINTRESOURCEA(kestrova::kInstallKeyHookOrdinal))));
  if (install == nullptr ||
      install(library, reinterpret_cast<ULONG_PTR>(library) + kestrova::kInstallHandleOffset,
              kestrova::kInstallGuardNumber) != 1) {
    std::fprintf(stderr, "The typing engine could not be installed.\n");
    return 1;
  }
  std::printf("Typing engine loaded: type in Notepad; close Notepad to end.\n");
  std::fflush(stdout);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  char cmd[] = "notepad.exe";
  if (CreateProcessA(nullptr, cmd, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    WaitForSingleObject(pi.hProcess, INFINITE);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
  }
  while (FreeLibrary(library) && GetModuleHandleA(path.c_str()) != nullptr) {
  }
  return 0;
}
