// The user's own settings, with SYSTEM's values as a new user's start.
#include "app/shell/user_settings.h"

#include <cstring>
#include <utility>

#include "app/store/system_settings.h"
#include "platform/user_settings.h"

namespace kestrova::shell {
namespace {

// Each user setting with the SYSTEM field that held it machine-wide.
struct SettingSource {
  const char* setting;
  const char* systemField;
};
constexpr SettingSource kSources[] = {
    {platform::kUserDefaultLayout, "DEFKBLNAME"},
    {platform::kUserSwitchKey, store::kSwitchKeyField},
    {platform::kUserRecentLayouts, store::kRecentLayoutsField},
};

// The SYSTEM field of a user setting, or null for a setting SYSTEM never had.
const char* SystemFieldOf(const char* setting) {
  for (const SettingSource& source : kSources) {
    if (std::strcmp(source.setting, setting) == 0) return source.systemField;
  }
  return nullptr;
}

}  // namespace

std::optional<std::string> UserSettingText(ShellContext& shell, const char* setting) {
  if (auto own = shell.Platform().userSettings.Read(setting)) return own;
  const char* field = SystemFieldOf(setting);
  if (field == nullptr) return std::nullopt;
  return store::ReadSystemText(shell.store, field);
}

bool StoreUserSetting(ShellContext& shell, const char* setting, const std::string& value) {
  return shell.Platform().userSettings.Write(setting, value);
}

void ReadUserSettings(ShellContext& shell) {
  // DEFKBLNAME was read into the name already (ReadSystemSettings).
  if (auto own = shell.Platform().userSettings.Read(platform::kUserDefaultLayout)) {
    shell.store.defaultLayoutName = std::move(*own);
  }
}

}  // namespace kestrova::shell
