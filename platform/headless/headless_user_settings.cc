// The signed-in user's settings in the headless platform: the platform's
// `userSettings` map, which a test swaps to play another user.
#include "platform/headless/headless_platform.h"

namespace kestrova::platform {
namespace {

class HeadlessUserSettings final : public UserSettings {
 public:
  explicit HeadlessUserSettings(HeadlessPlatform& owner) : owner_(owner) {}
  std::optional<std::string> Read(std::string_view name) const override {
    const auto it = owner_.userSettings.find(std::string(name));
    if (it == owner_.userSettings.end()) return std::nullopt;
    return it->second;
  }
  bool Write(std::string_view name, std::string_view value) override {
    if (!owner_.userSettingsWritable) return false;
    owner_.userSettings[std::string(name)] = std::string(value);
    return true;
  }

 private:
  HeadlessPlatform& owner_;
};

}  // namespace

std::unique_ptr<UserSettings> MakeHeadlessUserSettings(HeadlessPlatform& owner) {
  return std::make_unique<HeadlessUserSettings>(owner);
}

}  // namespace kestrova::platform
