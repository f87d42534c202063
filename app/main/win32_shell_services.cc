// Single instance and the install call on Windows.
#include "app/main/win32_shell_services.h"

namespace kestrova::app {

namespace {

// The name of the mutex that marks a running instance in this session.
constexpr char kInstanceMutexName[] = "Local\\QuillmarshKestrova.Instance";

using InstallKeyHookFn = short(WINAPI*)(HMODULE, ULONG_PTR, DWORD);

}  // namespace

Win32ShellServices::~Win32ShellServices() {
  if (instanceMutex_ != nullptr) CloseHandle(instanceMutex_);
}

// Creates the named mutex; when it existed already another instance holds
// it. The handle is kept for the life of the process.
bool Win32ShellServices::AnotherInstanceRunning() {
  if (instanceMutex_ != nullptr) return false;
  HANDLE mutex = CreateMutexA(nullptr, FALSE, kInstanceMutexName);
  const DWORD error = GetLastError();
  if (mutex == nullptr) return false;  // cannot tell: run rather than refuse
  if (error == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return true;
  }
  instanceMutex_ = mutex;
  return false;
}

// Calls export ordinal 2 of KESTR.DLL with the library handle, the handle
// plus the agreed offset and the guard number.
std::int16_t Win32ShellServices::CallInstallKeyHook(std::uintptr_t procAddress, std::uintptr_t library,
                                                    std::uintptr_t libraryPlusOffset,
                                                    std::uint32_t guard) {
  if (procAddress == 0) return 0;
  auto install = reinterpret_cast<InstallKeyHookFn>(procAddress);
  return install(reinterpret_cast<HMODULE>(library), static_cast<ULONG_PTR>(libraryPlusOffset),
                 static_cast<DWORD>(guard));
}

}  // namespace kestrova::app
