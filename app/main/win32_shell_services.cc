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

// Waits for a host that was told to end, ends it when it does not in time,
// and lets go of its handles.
void AwaitHostEnd(HANDLE process, HANDLE stop) {
  if (WaitForSingleObject(process, kHostEndWaitMs) != WAIT_OBJECT_0) {
    TerminateProcess(process, 1);
    WaitForSingleObject(process, kHostEndWaitMs);
  }
  CloseHandle(process);
  CloseHandle(stop);
}

// A host told to end: its process and its stop event.
struct HostEnding {
  HANDLE process;
  HANDLE stop;
};

// Runs AwaitHostEnd on a thread of its own, so the UI thread never waits for
// the host (up to twice kHostEndWaitMs).
DWORD WINAPI FinishHostEnding(void* param) {
  auto* ending = static_cast<HostEnding*>(param);
  AwaitHostEnd(ending->process, ending->stop);
  delete ending;
  return 0;
}

// Starts the host with an inheritable handle of this process, which the host
// waits on, and an inheritable event that tells it to end. The process (and
// `stop` set) on success; null, with nothing left open, otherwise.
HANDLE StartHost(const std::filesystem::path& host, const std::filesystem::path& library, HANDLE& stop) {
  stop = nullptr;
  if (!FileExists(host) || !FileExists(library)) return nullptr;
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  HANDLE self = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &self, SYNCHRONIZE, TRUE, 0)) {
    return nullptr;
  }
  HANDLE event = CreateEventW(&inheritable, TRUE, FALSE, nullptr);
  HANDLE process = event != nullptr ? StartInheriting(host, self, event) : nullptr;
  CloseHandle(self);  // the host holds its own copy
  if (process == nullptr) {
    if (event != nullptr) CloseHandle(event);
    return nullptr;
  }
  stop = event;
  return process;
}

// The answer window's message: the starting thread has answered.
constexpr UINT kHostAnsweredMessage = WM_APP + 1;
constexpr wchar_t kAnswerWindowClass[] = L"KestrovaHostAnswer";

// A start runs on its own thread until it answers; the UI thread may call it
// off first. Whichever of the two changes the state from kRunning decides
// who ends a host that started: the UI thread once answered, the starting
// thread once called off.
enum : LONG { kRunning, kAnswered, kCalledOff };

}  // namespace

struct Win32ShellServices::PendingStart {
  std::filesystem::path host;
  std::filesystem::path library;
  HWND answerTo = nullptr;
  HANDLE process = nullptr;
  HANDLE stop = nullptr;
  volatile LONG state = kRunning;
  // The two threads that hold it; the last to let go deletes it.
  volatile LONG holders = 2;
};

namespace {

using PendingStart = Win32ShellServices::PendingStart;

void LetGo(PendingStart* start) {
  if (InterlockedDecrement(&start->holders) == 0) delete start;
}

// The starting thread: CreateProcess (which Wine returns from only once the
// new process has started, a minute for an emulated 32-bit one), then the
// answer; a start called off meanwhile ends the host it started.
DWORD WINAPI RunPendingStart(void* param) {
  auto* start = static_cast<PendingStart*>(param);
  start->process = StartHost(start->host, start->library, start->stop);
  if (InterlockedCompareExchange(&start->state, kAnswered, kRunning) == kRunning) {
    // Should the post fail (the window is gone, the program ends), the host
    // ends with this process: it waits on it.
    (void)PostMessageW(start->answerTo, kHostAnsweredMessage, 0, 0);
  } else if (start->process != nullptr) {
    SetEvent(start->stop);
    AwaitHostEnd(start->process, start->stop);
  }
  LetGo(start);
  return 0;
}

}  // namespace

Win32ShellServices::~Win32ShellServices() {
  StopHookHost();
  if (answerWindow_ != nullptr) DestroyWindow(answerWindow_);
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

// Starts the 32-bit side on a thread of its own; the answer comes back
// through the answer window. Should no thread start, the start runs here and
// its answer still comes through the window.
void Win32ShellServices::StartHookHost(const std::filesystem::path& host, const std::filesystem::path& library,
                                       std::function<void(bool)> answered) {
  StopHookHost();
  HWND answerTo = AnswerWindow();
  if (answerTo == nullptr) {
    answered(false);
    return;
  }
  auto* start = new PendingStart{host, library, answerTo};
  pending_ = start;
  answered_ = std::move(answered);
  HANDLE thread = CreateThread(nullptr, 0, RunPendingStart, start, 0, nullptr);
  if (thread != nullptr) {
    CloseHandle(thread);
    return;
  }
  (void)RunPendingStart(start);
}

// The start that answered becomes the running host, and whoever waits hears
// whether it runs. An answer of a start called off since finds another start
// (or none) pending and is ignored.
void Win32ShellServices::TakeAnswer() {
  PendingStart* start = pending_;
  if (start == nullptr || InterlockedCompareExchange(&start->state, kAnswered, kAnswered) != kAnswered) return;
  pending_ = nullptr;
  hostProcess_ = start->process;
  hostStop_ = start->stop;
  LetGo(start);
  std::function<void(bool)> answered = std::move(answered_);
  answered_ = nullptr;
  if (answered) answered(hostProcess_ != nullptr);
}

LRESULT CALLBACK Win32ShellServices::AnswerProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lp);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  if (message == kHostAnsweredMessage) {
    auto* services = reinterpret_cast<Win32ShellServices*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (services != nullptr) services->TakeAnswer();
    return 0;
  }
  return DefWindowProcW(hwnd, message, wp, lp);
}

// A message-only window of the UI thread.
HWND Win32ShellServices::AnswerWindow() {
  if (answerWindow_ != nullptr) return answerWindow_;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW wc{};
  wc.lpfnWndProc = AnswerProc;
  wc.hInstance = instance;
  wc.lpszClassName = kAnswerWindowClass;
  (void)RegisterClassW(&wc);  // fails harmlessly when already registered
  answerWindow_ = CreateWindowExW(0, kAnswerWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, this);
  return answerWindow_;
}

// Sets the host's stop event and leaves the wait for its end (and the end of
// a host that does not end in time) to a thread of its own: the UI thread
// goes on at once. A host started meanwhile may overlap the ending one for
// a moment; the library filters a message once however many of its hooks
// are chained. Should no thread start, the wait happens here, as before.
// At the program's end the host also ends by itself: it waits on this
// process.
void Win32ShellServices::StopHookHost() {
  if (PendingStart* start = pending_) {
    // Called off: a start still running ends its host itself; one that has
    // answered (its message not yet taken) has its host ended here.
    pending_ = nullptr;
    answered_ = nullptr;
    if (InterlockedCompareExchange(&start->state, kCalledOff, kRunning) != kRunning) {
      hostProcess_ = start->process;
      hostStop_ = start->stop;
    }
    LetGo(start);
  }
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
