// Layout files from the command line and from a second copy of the program.
#include "app/main/layout_file_handoff.h"

#include <bcrypt.h>
#include <shellapi.h>

#include <cstring>
#include <deque>
#include <string>
#include <system_error>

#include "app/program/layout_file_handover.h"

namespace kestrova::app {

namespace {

// WM_COPYDATA's dwData for a layout file path ("KLF2": the receiver's token,
// then the path), and the window property that marks the main window that
// receives them.
constexpr ULONG_PTR kLayoutFileCopyData = 0x4B4C4632;
constexpr wchar_t kReceiverProperty[] = L"Kestrova.LayoutFileReceiver";
constexpr wchar_t kWindowClass[] = L"KestrovaForm";
// Posted by the receiver to itself: import the oldest path received.
constexpr UINT kImportPendingMessage = WM_APP + 0x19;
// The receiver's timer on the main window.
constexpr UINT_PTR kImportTimerId = 0x4B4C46;
// The longest path the wide file functions take.
constexpr std::size_t kMaxPathCharacters = 32767;
// Tries while the first activation has not opened the database yet.
constexpr int kMaxImportTries = 50;
// The receiver's token: random bytes in a named section of the session that
// only this user's processes may open (the default rights of the creating
// process's token). A copy that can read it runs as the same user; the
// sender puts it in front of the path, and nothing the sender says about
// itself (such as a window handle) is taken on trust.
constexpr wchar_t kTokenSectionName[] = L"Local\\Kestrova.LayoutFileReceiver.Token";
constexpr std::size_t kTokenBytes = 32;

struct Receiver {
  shell::ShellProgram* program = nullptr;
  // The main window's own procedure, which every message the receiver does
  // not take goes on to (the window is subclassed the plain way: the common
  // controls' helpers would load their library at start-up for this alone).
  WNDPROC windowProc = nullptr;
  std::deque<std::filesystem::path> pending;
  int tries = 0;
  HANDLE tokenSection = nullptr;
  unsigned char token[kTokenBytes] = {};
};
Receiver gReceiver;

// Makes the receiver's token and publishes it in the named section. False
// when either step fails (the receiver then takes no hand-over).
bool PublishToken() {
  if (BCryptGenRandom(nullptr, gReceiver.token, kTokenBytes, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) {
    return false;
  }
  HANDLE section = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kTokenBytes,
                                      kTokenSectionName);
  if (section == nullptr) return false;
  if (GetLastError() == ERROR_ALREADY_EXISTS) {  // someone else's section: not ours to trust
    CloseHandle(section);
    return false;
  }
  void* view = MapViewOfFile(section, FILE_MAP_WRITE, 0, 0, kTokenBytes);
  if (view == nullptr) {
    CloseHandle(section);
    return false;
  }
  std::memcpy(view, gReceiver.token, kTokenBytes);
  UnmapViewOfFile(view);
  gReceiver.tokenSection = section;
  return true;
}

// The running copy's token as this process may read it; false when it
// cannot (no running copy, or one of another user).
bool ReadToken(unsigned char (&token)[kTokenBytes]) {
  HANDLE section = OpenFileMappingW(FILE_MAP_READ, FALSE, kTokenSectionName);
  if (section == nullptr) return false;
  const void* view = MapViewOfFile(section, FILE_MAP_READ, 0, 0, kTokenBytes);
  if (view != nullptr) {
    std::memcpy(token, view, kTokenBytes);
    UnmapViewOfFile(view);
  }
  CloseHandle(section);
  return view != nullptr;
}

// Compares without stopping at the first difference.
bool SameToken(const unsigned char* a, const unsigned char* b) {
  unsigned char difference = 0;
  for (std::size_t i = 0; i < kTokenBytes; ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

// The path a WM_COPYDATA carries after the receiver's token: UTF-16 without
// NUL but an optional last one, accepted by its text alone (nothing here
// touches the file system: the sender waits for the answer).
std::optional<std::filesystem::path> PathOfCopyData(const COPYDATASTRUCT* data) {
  constexpr std::size_t kMaxBytes = kTokenBytes + (kMaxPathCharacters + 1) * sizeof(wchar_t);
  if (data == nullptr || data->dwData != kLayoutFileCopyData || data->lpData == nullptr ||
      data->cbData <= kTokenBytes || data->cbData > kMaxBytes ||
      (data->cbData - kTokenBytes) % sizeof(wchar_t) != 0 || gReceiver.tokenSection == nullptr) {
    return std::nullopt;
  }
  const auto* bytes = static_cast<const unsigned char*>(data->lpData);
  if (!SameToken(bytes, gReceiver.token)) return std::nullopt;
  std::wstring text((data->cbData - kTokenBytes) / sizeof(wchar_t), L'\0');
  std::memcpy(text.data(), bytes + kTokenBytes, data->cbData - kTokenBytes);
  if (!text.empty() && text.back() == L'\0') text.pop_back();
  if (!shell::IsLayoutFilePathText(text)) return std::nullopt;
  return std::filesystem::path(text);
}

// True while the user answers a box or a dialog of the program: its own
// message and input boxes, or a system dialog that disables the main window.
bool AnswersADialog(HWND window) {
  return gReceiver.program->Ui().BoxOpen() || !IsWindowEnabled(window);
}

// Imports the oldest pending path once the program can; waits while a box or
// dialog is up, and tries again later while the first activation has not
// finished.
void ImportPending(HWND window) {
  if (gReceiver.pending.empty() || gReceiver.program == nullptr) return;
  if (AnswersADialog(window) && !gReceiver.program->Shell().ended) {
    SetTimer(window, kImportTimerId, 250, nullptr);
    return;
  }
  if (!gReceiver.program->OpenLayoutFile(gReceiver.pending.front())) {
    if (++gReceiver.tries < kMaxImportTries && !gReceiver.program->Shell().ended) {
      SetTimer(window, kImportTimerId, 100, nullptr);
      return;
    }
  }
  gReceiver.tries = 0;
  gReceiver.pending.pop_front();
  if (!gReceiver.pending.empty()) PostMessageW(window, kImportPendingMessage, 0, 0);
}

// Whatever the receiver does not take goes on to the window's own procedure.
LRESULT PassOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return CallWindowProcA(gReceiver.windowProc, window, message, wParam, lParam);
}

LRESULT CALLBACK ReceiverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (data == nullptr || data->dwData != kLayoutFileCopyData) return PassOn(window, message, wParam, lParam);
    // Take the path and answer; whether it opens is found out after.
    const std::optional<std::filesystem::path> path = PathOfCopyData(data);
    if (!path) return FALSE;
    gReceiver.pending.push_back(*path);
    PostMessageW(window, kImportPendingMessage, 0, 0);
    return TRUE;
  }
  if (message == kImportPendingMessage || (message == WM_TIMER && wParam == kImportTimerId)) {
    if (message == WM_TIMER) KillTimer(window, kImportTimerId);
    ImportPending(window);
    return 0;
  }
  if (message == WM_NCDESTROY) {
    RemovePropW(window, kReceiverProperty);
    const WNDPROC own = gReceiver.windowProc;
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
    return CallWindowProcA(own, window, message, wParam, lParam);
  }
  return PassOn(window, message, wParam, lParam);
}

// The running copy's main window: a top-level program window of another
// process that carries the receiver property.
HWND FindReceiver() {
  struct Search {
    HWND found = nullptr;
  } search;
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        wchar_t className[64] = {};
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        if (processId == GetCurrentProcessId()) return TRUE;
        if (!GetClassNameW(window, className, 64) || lstrcmpW(className, kWindowClass) != 0) {
          return TRUE;
        }
        if (GetPropW(window, kReceiverProperty) == nullptr) return TRUE;
        reinterpret_cast<Search*>(param)->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

bool IsAcceptableLayoutFilePath(const std::filesystem::path& path) {
  if (!shell::IsLayoutFilePathText(path.wstring())) return false;
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

std::optional<std::filesystem::path> LayoutFileFromCommandLine() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr) return std::nullopt;
  std::optional<std::filesystem::path> path;
  if (count == 2) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(arguments[1], error);
    if (!error && IsAcceptableLayoutFilePath(absolute)) path = absolute;
  }
  LocalFree(arguments);
  return path;
}

// Lets the running copy come to the front, then sends its token and the path
// and waits at most a few seconds for the copy to take it. False when there
// is no running copy ready to receive (or of this user), or it did not take
// the path: the caller tries again.
bool HandLayoutFileToRunningCopy(const std::filesystem::path& path, HWND sender) {
  HWND receiver = FindReceiver();
  unsigned char token[kTokenBytes];
  if (receiver == nullptr || !ReadToken(token)) return false;
  DWORD processId = 0;
  GetWindowThreadProcessId(receiver, &processId);
  AllowSetForegroundWindow(processId);
  const std::wstring text = path.wstring();
  std::string payload(reinterpret_cast<const char*>(token), kTokenBytes);
  payload.append(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * sizeof(wchar_t));
  COPYDATASTRUCT data{};
  data.dwData = kLayoutFileCopyData;
  data.cbData = static_cast<DWORD>(payload.size());
  data.lpData = payload.data();
  DWORD_PTR result = 0;
  const LRESULT sent = SendMessageTimeoutW(receiver, WM_COPYDATA, reinterpret_cast<WPARAM>(sender),
                                           reinterpret_cast<LPARAM>(&data),
                                           SMTO_ABORTIFHUNG, 5000, &result);
  return sent != 0 && result == TRUE;
}

void ReceiveLayoutFiles(shell::ShellProgram& program,
                        const std::optional<std::filesystem::path>& initial) {
  platform::Window* main = program.Shell().mainWindow;
  if (main == nullptr) return;
  HWND window = reinterpret_cast<HWND>(main->NativeHandle());
  gReceiver.program = &program;
  if (gReceiver.windowProc != nullptr) return;  // subclassed already
  gReceiver.windowProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ReceiverProc)));
  if (gReceiver.windowProc == nullptr) return;
  // Without a token no second copy could be trusted: the window is then not
  // marked as a receiver, and a second copy says the file was not taken.
  if (PublishToken()) SetPropW(window, kReceiverProperty, reinterpret_cast<HANDLE>(1));
  if (initial) {
    gReceiver.pending.push_back(*initial);
    PostMessageW(window, kImportPendingMessage, 0, 0);
  }
}

}  // namespace kestrova::app
