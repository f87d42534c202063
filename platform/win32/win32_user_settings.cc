// The signed-in user's settings as REG_SZ values under
// HKCU\Software\Quillmarsh\Kestrova. The program's texts are single-byte:
// each byte is kept as the UTF-16 unit of the same value (U+0000-U+00FF), so
// every byte of a layout name comes back exactly.
#include "platform/win32/win32_user_settings.h"

#include <windows.h>

#include <vector>

namespace kestrova::platform::win32 {
namespace {

constexpr wchar_t kUserKey[] = L"Software\\Quillmarsh\\Kestrova";

// A single-byte text as the registry takes it, byte for unit.
std::wstring WideText(std::string_view text) {
  std::wstring wide;
  wide.reserve(text.size());
  for (const char c : text) wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  return wide;
}

// A registry text back as single-byte text; a unit beyond 255 reads as '?'.
std::string ByteText(std::wstring_view wide) {
  std::string text;
  text.reserve(wide.size());
  for (const wchar_t w : wide) text.push_back(w <= 0xFF ? static_cast<char>(w) : '?');
  return text;
}

}  // namespace

std::optional<std::string> Win32UserSettings::Read(std::string_view name) const {
  const std::wstring value = WideText(name);
  DWORD size = 0;
  if (RegGetValueW(HKEY_CURRENT_USER, kUserKey, value.c_str(), RRF_RT_REG_SZ, nullptr, nullptr,
                   &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
  DWORD got = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
  if (RegGetValueW(HKEY_CURRENT_USER, kUserKey, value.c_str(), RRF_RT_REG_SZ, nullptr,
                   buffer.data(), &got) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return ByteText(std::wstring_view(buffer.data()));
}

bool Win32UserSettings::Write(std::string_view name, std::string_view value) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kUserKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const std::wstring valueName = WideText(name);
  const std::wstring text = WideText(value);
  const DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
  const bool ok = RegSetValueExW(key, valueName.c_str(), 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(text.c_str()), bytes) == ERROR_SUCCESS;
  RegCloseKey(key);
  return ok;
}

}  // namespace kestrova::platform::win32
