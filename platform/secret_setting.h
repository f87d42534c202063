// Secret settings of the machine, such as the layout database password.
// A secret is kept protected for the computer (on Windows with the data
// protection API, under HKLM\Software\Kestrova, which only administrators may
// write) and is never logged or shown. It is machine-wide because the
// database it opens is shared by every user of the machine: a per-user
// setting would lock the other users out.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kestrova::platform {

class SecretSetting {
 public:
  virtual ~SecretSetting() = default;
  // The stored secret of the named setting; none when it was never stored or
  // cannot be unprotected by this user.
  [[nodiscard]] virtual std::optional<std::string> Read(std::string_view name) const = 0;
  // Stores the secret protected for the machine (administrators only). False
  // on failure.
  [[nodiscard]] virtual bool Write(std::string_view name, std::string_view secret) = 0;
};

// The setting that holds the layout database password, and the password an
// installation's database is keyed with until the user's setting says
// otherwise (11 printable single-byte characters).
inline constexpr char kDatabasePasswordSetting[] = "DatabasePassword";
inline constexpr char kDefaultDatabasePassword[] = "Qm7#rVx2!Lk";
static_assert(sizeof(kDefaultDatabasePassword) - 1 == 11);

// The database password: the machine's stored setting, or the default.
inline std::string DatabasePassword(const SecretSetting& settings) {
  auto stored = settings.Read(kDatabasePasswordSetting);
  return stored && !stored->empty() ? std::move(*stored) : std::string(kDefaultDatabasePassword);
}

// The platform's secret settings: machine-wide protected storage on Windows, an
// in-memory store (empty at creation) in the headless platform.
std::unique_ptr<SecretSetting> MakeSecretSetting();

}  // namespace kestrova::platform
