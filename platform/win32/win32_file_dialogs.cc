// The common file dialogs with wide texts, so any path the user picks comes
// back whole (never through the ANSI code page).
#include "platform/win32/win32_file_dialogs.h"

#include <windows.h>
#include <commdlg.h>

#include <string>
#include <vector>

#include "platform/win32/win32_system_library.h"
#include "platform/win32/win32_utf8.h"
#include "platform/window.h"

namespace kestrova::platform::win32 {

namespace {

// Long enough for any path the dialogs give with OFN_LONGNAMES.
constexpr DWORD kPathBufferLength = 32768;

// The dialogs' library is loaded at the first dialog (it brings the common
// controls and the print spooler, which the start-up does not need).
using FileNameDialogFn = BOOL(WINAPI*)(LPOPENFILENAMEW);

// Runs the save or the open dialog; FALSE, as a cancelled dialog, when the
// library cannot be loaded.
BOOL RunSystemDialog(OPENFILENAMEW& ofn, bool save) {
  static LateFunction<FileNameDialogFn> saveDialog(L"comdlg32.dll", "GetSaveFileNameW");
  static LateFunction<FileNameDialogFn> openDialog(L"comdlg32.dll", "GetOpenFileNameW");
  FileNameDialogFn dialog = save ? saveDialog.Get() : openDialog.Get();
  return dialog != nullptr ? dialog(&ofn) : FALSE;
}

// "Kestrova layout (*.kestrova)\0*.kestrova\0All files (*.*)\0*.*\0\0".
std::wstring Filter(const FileDialogRequest& request) {
  const std::wstring pattern = L"*." + WideFromUtf8(request.extension);
  std::wstring filter = WideFromUtf8(request.fileTypeName) + L" (" + pattern + L")";
  filter.push_back(L'\0');
  filter += pattern;
  filter.push_back(L'\0');
  filter += L"All files (*.*)";
  filter.push_back(L'\0');
  filter += L"*.*";
  filter.push_back(L'\0');
  return filter;
}

// Runs one dialog over the request; the buffer holds the suggested name
// going in and the chosen path coming out.
std::optional<std::filesystem::path> RunDialog(const FileDialogRequest& request, bool save) {
  const std::wstring title = WideFromUtf8(request.title);
  const std::wstring filter = Filter(request);
  const std::wstring extension = WideFromUtf8(request.extension);
  std::vector<wchar_t> path(kPathBufferLength, L'\0');
  const std::wstring suggested = WideFromUtf8(request.suggestedName);
  if (save && suggested.size() < path.size()) suggested.copy(path.data(), suggested.size());
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = request.owner ? reinterpret_cast<HWND>(request.owner->NativeHandle()) : nullptr;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = path.data();
  ofn.nMaxFile = kPathBufferLength;
  ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
  ofn.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_LONGNAMES | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
              (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  const BOOL chosen = RunSystemDialog(ofn, save);
  if (!chosen) return std::nullopt;
  return std::filesystem::path(std::wstring(path.data()));
}

}  // namespace

std::optional<std::filesystem::path> Win32FileDialogs::AskSavePath(const FileDialogRequest& request) {
  return RunDialog(request, true);
}

std::optional<std::filesystem::path> Win32FileDialogs::AskOpenPath(const FileDialogRequest& request) {
  return RunDialog(request, false);
}

}  // namespace kestrova::platform::win32
