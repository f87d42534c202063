// Secret settings of the machine, protected with the Windows data protection
// API for this computer and kept as binary values under
// HKLM\Software\Kestrova. The layout database is shared by every user of the
// machine, so its password is one machine-wide setting: every user reads it,
// only an administrator can write it (the key's default rights), and the
// clear secret never reaches the registry.
#include <windows.h>
#include <wincrypt.h>

#include <vector>

#include "platform/secret_setting.h"

namespace kestrova::platform {
namespace {

constexpr wchar_t kProgramKey[] = L"Software\\Kestrova";

// A setting name as the registry takes it (names are ASCII).
std::wstring WideName(std::string_view name) { return std::wstring(name.begin(), name.end()); }

class DpapiSecretSetting final : public SecretSetting {
 public:
  std::optional<std::string> Read(std::string_view name) const override {
    const std::wstring value = WideName(name);
    DWORD size = 0;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kProgramKey, value.c_str(), RRF_RT_REG_BINARY, nullptr,
                     nullptr, &size) != ERROR_SUCCESS ||
        size == 0) {
      return std::nullopt;
    }
    std::vector<BYTE> sealed(size);
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kProgramKey, value.c_str(), RRF_RT_REG_BINARY, nullptr,
                     sealed.data(), &size) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    DATA_BLOB in{size, sealed.data()};
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                            &out)) {
      return std::nullopt;
    }
    std::string secret(reinterpret_cast<const char*>(out.pbData), out.cbData);
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return secret;
  }

  bool Write(std::string_view name, std::string_view secret) override {
    std::string copy(secret);
    DATA_BLOB in{static_cast<DWORD>(copy.size()), reinterpret_cast<BYTE*>(copy.data())};
    DATA_BLOB out{};
    const BOOL sealed = CryptProtectData(&in, L"Kestrova", nullptr, nullptr, nullptr,
                                         CRYPTPROTECT_UI_FORBIDDEN | CRYPTPROTECT_LOCAL_MACHINE,
                                         &out);
    SecureZeroMemory(copy.data(), copy.size());
    if (!sealed) return false;
    HKEY key = nullptr;
    bool ok = RegCreateKeyExW(HKEY_LOCAL_MACHINE, kProgramKey, 0, nullptr, 0, KEY_SET_VALUE,
                              nullptr, &key, nullptr) == ERROR_SUCCESS;
    if (ok) {
      const std::wstring value = WideName(name);
      ok = RegSetValueExW(key, value.c_str(), 0, REG_BINARY, out.pbData, out.cbData) ==
           ERROR_SUCCESS;
      RegCloseKey(key);
    }
    LocalFree(out.pbData);
    return ok;
  }
};

}  // namespace

std::unique_ptr<SecretSetting> MakeSecretSetting() { return std::make_unique<DpapiSecretSetting>(); }

}  // namespace kestrova::platform
