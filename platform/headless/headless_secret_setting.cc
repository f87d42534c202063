// Secret settings held in memory, for tests: each instance starts empty.
#include <map>

#include "platform/secret_setting.h"

namespace kestrova::platform {
namespace {

// Values live only as long as the instance: each MakeSecretSetting call yields a fresh, empty map,
// and the strings are stored as given.
class MemorySecretSetting final : public SecretSetting {
 public:
  std::optional<std::string> Read(std::string_view name) const override {
    const auto it = values_.find(std::string(name));
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  // Replaces any earlier secret under the same name and always returns true.
  bool Write(std::string_view name, std::string_view secret) override {
    values_[std::string(name)] = std::string(secret);
    return true;
  }

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace

std::unique_ptr<SecretSetting> MakeSecretSetting() { return std::make_unique<MemorySecretSetting>(); }

}  // namespace kestrova::platform
