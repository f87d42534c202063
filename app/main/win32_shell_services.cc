// Single instance and the install call on Windows.
#include "app/main/win32_shell_services.h"

#include <string>
#include <vector>

namespace kestrova::app {

namespace {

// The name of the mutex that marks a running instance in this session.
constexpr char kInstanceMutexName[] = "Local\\QuillmarshKestrova.Instance";

using InstallKeyHookFn = short(WINAPI*)(HMODULE, ULONG_PTR, DWORD);

// How long the host may take to remove its hook and end once told.
constexpr DWORD kHostEndWaitMs = 3000;

bool FileExists(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The host's command line: its quoted path and the two handles it inherits.
std::wstring HostCommandLine(const std::filesystem::path& host, HANDLE parent, HANDLE stop) {
  return L"\"" + host.wstring() + L"\" /parent:" +
         std::to_wstring(reinterpret_cast<ULONG_PTR>(parent)) + L" /stop:" +
         std::to_wstring(reinterpret_cast<ULONG_PTR>(stop));
}

// Starts the host so that it inherits exactly the two handles named on its
// command line; the process handle on success, null otherwise.
HANDLE StartInheriting(const std::filesystem::path& host, HANDLE parent, HANDLE stop) {
  HANDLE inherited[2] = {parent, stop};
  SIZE_T size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<unsigned char> buffer(size);
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(buffer.data());
  if (!InitializeProcThreadAttributeList(attributes, 1, 0, &size)) return nullptr;
  HANDLE process = nullptr;
  if (UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited, sizeof inherited,
                                nullptr, nullptr)) {
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.lpAttributeList = attributes;
    PROCESS_INFORMATION info{};
    std::wstring commandLine = HostCommandLine(host, parent, stop);
    if (CreateProcessW(host.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                       EXTENDED_STARTUPINFO_PRESENT | CREATE_NO_WINDOW, nullptr, nullptr, &startup.StartupInfo,
                       &info)) {
      CloseHandle(info.hThread);
      process = info.hProcess;
    }
  }
  DeleteProcThreadAttributeList(attributes);
  return process;
}

// A host told to end: its process and its stop event.
struct HostEnding {
  HANDLE process;
  HANDLE stop;
};

// Waits for a host that was told to end, ends it when it does not in time,
// and lets go of its handles. Runs on a thread of its own, so the UI thread
// never waits for the host (up to twice kHostEndWaitMs).
DWORD WINAPI FinishHostEnding(void* param) {
  auto* ending = static_cast<HostEnding*>(param);
  if (WaitForSingleObject(ending->process, kHostEndWaitMs) != WAIT_OBJECT_0) {
    TerminateProcess(ending->process, 1);
    WaitForSingleObject(ending->process, kHostEndWaitMs);
  }
  CloseHandle(ending->process);
  CloseHandle(ending->stop);
  delete ending;
  return 0;
}

}  // namespace

Win32ShellServices::~Win32ShellServices() {
  StopHookHost();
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

// Starts the 32-bit side: an inheritable handle of this process, which the
// host waits on, and an inheritable event that tells it to end.
bool Win32ShellServices::StartHookHost(const std::filesystem::path& host, const std::filesystem::path& library) {
  StopHookHost();
  if (!FileExists(host) || !FileExists(library)) return false;
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  HANDLE self = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &self, SYNCHRONIZE, TRUE, 0)) {
    return false;
  }
  HANDLE stop = CreateEventW(&inheritable, TRUE, FALSE, nullptr);
  HANDLE process = stop != nullptr ? StartInheriting(host, self, stop) : nullptr;
  CloseHandle(self);  // the host holds its own copy
  if (process == nullptr) {
    if (stop != nullptr) CloseHandle(stop);
    return false;
  }
  hostProcess_ = process;
  hostStop_ = stop;
  return true;
}

// Sets the host's stop event and leaves the wait for its end (and the end of
// a host that does not end in time) to a thread of its own: the UI thread
// goes on at once. A host started meanwhile may overlap the ending one for
// a moment; the library filters a message once however many of its hooks
// are chained. Should no thread start, the wait happens here, as before.
// At the program's end the host also ends by itself: it waits on this
// process.
void Win32ShellServices::StopHookHost() {
  if (hostProcess_ == nullptr) return;
  SetEvent(hostStop_);
  auto* ending = new HostEnding{hostProcess_, hostStop_};
  hostProcess_ = nullptr;
  hostStop_ = nullptr;
  HANDLE thread = CreateThread(nullptr, 0, FinishHostEnding, ending, 0, nullptr);
  if (thread != nullptr) {
    CloseHandle(thread);
    return;
  }
  (void)FinishHostEnding(ending);
}

bool Win32ShellServices::ThirtyTwoBitSideRunning() {
  return hostProcess_ != nullptr && WaitForSingleObject(hostProcess_, 0) == WAIT_TIMEOUT;
}

}  // namespace kestrova::app
