// The portable half of a layout file handed over between copies.
#include "app/program/layout_file_handover.h"

#include <algorithm>

#include "app/store/database.h"
#include "app/ui/dialogs/message_box.h"

namespace kestrova::shell {

namespace {

// The longest path the wide file functions take.
constexpr std::size_t kMaxPathCharacters = 32767;

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

wchar_t LowerAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c; }

// \\.\, \\?\ and \??\ in any mix of separators, and their bare forms
// ("\\." alone): the paths that reach devices and the object manager
// rather than files.
bool IsDevicePath(std::wstring_view path) {
  if (path.size() < 3) return false;
  const bool twoSeparators = IsSeparator(path[0]) && IsSeparator(path[1]);
  const bool objectPrefix = IsSeparator(path[0]) && path[1] == L'?' && path[2] == L'?';
  if (objectPrefix) return true;
  if (!twoSeparators || (path[2] != L'.' && path[2] != L'?')) return false;
  return path.size() == 3 || IsSeparator(path[3]);
}

// Whether the last part of the path names a DOS device (CON, PRN, AUX, NUL,
// COM1-9, LPT1-9, also COM and LPT with a superscript 1-3), whatever follows
// its first dot or trailing spaces: Windows opens the device for such a name
// in any folder ("C:\x\NUL.kestrova").
bool NamesDosDevice(std::wstring_view path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  std::wstring_view name = slash == std::wstring_view::npos ? path : path.substr(slash + 1);
  name = name.substr(0, std::min(name.find(L'.'), name.size()));
  while (!name.empty() && name.back() == L' ') name.remove_suffix(1);
  std::wstring upper;
  for (wchar_t c : name) upper += c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - 32) : c;
  for (std::wstring_view device : {L"CON", L"PRN", L"AUX", L"NUL"}) {
    if (upper == device) return true;
  }
  if (upper.size() != 4 || (upper.compare(0, 3, L"COM") != 0 && upper.compare(0, 3, L"LPT") != 0)) {
    return false;
  }
  const wchar_t n = upper[3];
  return (n >= L'1' && n <= L'9') || n == L'\u00B9' || n == L'\u00B2' || n == L'\u00B3';
}

// C:\... or \\server\share\... (a device path is refused before).
bool IsAbsoluteWindowsPath(std::wstring_view path) {
  const bool drive = path.size() >= 3 && ((path[0] >= L'A' && path[0] <= L'Z') ||
                                          (path[0] >= L'a' && path[0] <= L'z')) &&
                     path[1] == L':' && IsSeparator(path[2]);
  const bool unc = path.size() >= 3 && IsSeparator(path[0]) && IsSeparator(path[1]) &&
                   !IsSeparator(path[2]);
  return drive || unc;
}

bool EndsWithLayoutExtension(std::wstring_view path) {
  constexpr std::wstring_view kExtension = L".kestrova";
  if (path.size() <= kExtension.size()) return false;
  const std::wstring_view tail = path.substr(path.size() - kExtension.size());
  if (IsSeparator(path[path.size() - kExtension.size() - 1])) return false;  // "\.kestrova"
  return std::equal(tail.begin(), tail.end(), kExtension.begin(),
                    [](wchar_t a, wchar_t b) { return LowerAscii(a) == b; });
}

}  // namespace

bool IsLayoutFilePathText(std::wstring_view path) {
  if (path.empty() || path.size() > kMaxPathCharacters) return false;
  if (path.find(L'\0') != std::wstring_view::npos || IsDevicePath(path) || NamesDosDevice(path)) {
    return false;
  }
  return IsAbsoluteWindowsPath(path) && EndsWithLayoutExtension(path);
}

std::string HandOverFailedMessage(const std::filesystem::path& path) {
  return "The Running Kestrova Did Not Take The Layout File\r" + store::DisplayPath(path) +
         "\rPlease Open It Again.";
}

bool HandOverLayoutFile(ShellProgram& program, const std::filesystem::path& path,
                        const std::function<bool()>& tryOnce) {
  for (int attempt = 0; attempt < kHandOverTries; ++attempt) {
    if (attempt > 0) program.Ui().platform.windowing.Pause(kHandOverRetryMs);
    if (tryOnce && tryOnce()) return true;
  }
  ShowSystemMessage(program.Ui(), HandOverFailedMessage(path));
  return false;
}

}  // namespace kestrova::shell
