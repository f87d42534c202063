// Layout files from the command line and from a second copy of the program.
#include "app/main/layout_file_handoff.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cwctype>
#include <deque>
#include <string>
#include <system_error>
#include <vector>

namespace kestrova::app {

namespace {

// WM_COPYDATA's dwData for a layout file path ("KLF1"), and the window
// property that marks the main window that receives them.
constexpr ULONG_PTR kLayoutFileCopyData = 0x4B4C4631;
constexpr wchar_t kReceiverProperty[] = L"Kestrova.LayoutFileReceiver";
constexpr wchar_t kWindowClass[] = L"KestrovaForm";
// Posted by the receiver to itself: import the oldest path received.
constexpr UINT kImportPendingMessage = WM_APP + 0x19;
constexpr UINT_PTR kSubclassId = 0x4B4C46;
// The longest path the wide file functions take.
constexpr std::size_t kMaxPathCharacters = 32767;
// Tries while the first activation has not opened the database yet.
constexpr int kMaxImportTries = 50;

struct Receiver {
  shell::ShellProgram* program = nullptr;
  std::deque<std::filesystem::path> pending;
  int tries = 0;
};
Receiver gReceiver;

// The token user of a process, or an empty buffer.
std::vector<BYTE> ProcessUser(HANDLE process) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<BYTE> buffer(size);
  const bool ok = size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
  CloseHandle(token);
  return ok ? buffer : std::vector<BYTE>{};
}

// True when the window belongs to a process of the user this program runs as.
bool SentBySameUser(HWND sender) {
  DWORD processId = 0;
  if (sender == nullptr || !IsWindow(sender) || !GetWindowThreadProcessId(sender, &processId)) {
    return false;
  }
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
  if (process == nullptr) return false;
  const std::vector<BYTE> theirs = ProcessUser(process);
  CloseHandle(process);
  const std::vector<BYTE> ours = ProcessUser(GetCurrentProcess());
  if (theirs.empty() || ours.empty()) return false;
  return EqualSid(reinterpret_cast<const TOKEN_USER*>(theirs.data())->User.Sid,
                  reinterpret_cast<const TOKEN_USER*>(ours.data())->User.Sid) != FALSE;
}

// The path a WM_COPYDATA carries: UTF-16 without NUL but an optional last one.
std::optional<std::filesystem::path> PathOfCopyData(const COPYDATASTRUCT* data) {
  if (data == nullptr || data->dwData != kLayoutFileCopyData || data->lpData == nullptr ||
      data->cbData == 0 || data->cbData % sizeof(wchar_t) != 0 ||
      data->cbData > (kMaxPathCharacters + 1) * sizeof(wchar_t)) {
    return std::nullopt;
  }
  std::wstring text(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
  if (!text.empty() && text.back() == L'\0') text.pop_back();
  if (text.empty() || text.find(L'\0') != std::wstring::npos) return std::nullopt;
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
    SetTimer(window, kSubclassId, 250, nullptr);
    return;
  }
  if (!gReceiver.program->OpenLayoutFile(gReceiver.pending.front())) {
    if (++gReceiver.tries < kMaxImportTries && !gReceiver.program->Shell().ended) {
      SetTimer(window, kSubclassId, 100, nullptr);
      return;
    }
  }
  gReceiver.tries = 0;
  gReceiver.pending.pop_front();
  if (!gReceiver.pending.empty()) PostMessageW(window, kImportPendingMessage, 0, 0);
}

LRESULT CALLBACK ReceiverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              UINT_PTR id, DWORD_PTR) {
  if (message == WM_COPYDATA) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (data == nullptr || data->dwData != kLayoutFileCopyData) {
      return DefSubclassProc(window, message, wParam, lParam);
    }
    const std::optional<std::filesystem::path> path = PathOfCopyData(data);
    if (!path || !SentBySameUser(reinterpret_cast<HWND>(wParam)) ||
        !IsAcceptableLayoutFilePath(*path)) {
      return FALSE;
    }
    gReceiver.pending.push_back(*path);
    PostMessageW(window, kImportPendingMessage, 0, 0);
    return TRUE;
  }
  if (message == kImportPendingMessage || (message == WM_TIMER && wParam == kSubclassId)) {
    if (message == WM_TIMER) KillTimer(window, kSubclassId);
    ImportPending(window);
    return 0;
  }
  if (message == WM_NCDESTROY) {
    RemovePropW(window, kReceiverProperty);
    RemoveWindowSubclass(window, &ReceiverProc, id);
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

bool HasLayoutFileExtension(const std::filesystem::path& path) {
  std::wstring extension = path.extension().wstring();
  for (wchar_t& c : extension) c = static_cast<wchar_t>(towlower(c));
  return extension == L".kestrova";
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
  const std::wstring text = path.wstring();
  if (text.empty() || text.size() > kMaxPathCharacters || !path.is_absolute()) return false;
  if (text.starts_with(L"\\\\.\\") || text.starts_with(L"\\\\?\\")) return false;
  std::error_code error;
  return HasLayoutFileExtension(path) && std::filesystem::is_regular_file(path, error);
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

// Lets the running copy come to the front, then sends the path and waits at
// most a few seconds for the copy to take it.
bool HandLayoutFileToRunningCopy(const std::filesystem::path& path, HWND sender) {
  HWND receiver = FindReceiver();
  if (receiver == nullptr) return false;
  DWORD processId = 0;
  GetWindowThreadProcessId(receiver, &processId);
  AllowSetForegroundWindow(processId);
  const std::wstring text = path.wstring();
  COPYDATASTRUCT data{};
  data.dwData = kLayoutFileCopyData;
  data.cbData = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
  data.lpData = const_cast<wchar_t*>(text.c_str());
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
  SetWindowSubclass(window, &ReceiverProc, kSubclassId, 0);
  SetPropW(window, kReceiverProperty, reinterpret_cast<HANDLE>(1));
  if (initial) {
    gReceiver.pending.push_back(*initial);
    PostMessageW(window, kImportPendingMessage, 0, 0);
  }
}

}  // namespace kestrova::app
