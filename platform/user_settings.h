// Settings that belong to the signed-in user rather than to the machine: the
// user's default layout, switch key and recently used layouts. Several users
// of one machine share the layout database, but what one user picks for
// their own typing must not change another user's. On Windows they live in
// the registry under HKCU\Software\Quillmarsh\Kestrova (the user's own hive,
// which no other standard user may write); the headless platform keeps them
// in memory, one set per platform instance (one user).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrova::platform {

class UserSettings {
 public:
  virtual ~UserSettings() = default;
  // The user's value of the named setting (the program's single-byte text);
  // none when this user never stored one.
  [[nodiscard]] virtual std::optional<std::string> Read(std::string_view name) const = 0;
  // Stores the user's value. False when it could not be stored.
  [[nodiscard]] virtual bool Write(std::string_view name, std::string_view value) = 0;
};

// The names of the user's settings.
inline constexpr char kUserDefaultLayout[] = "DefaultLayout";
inline constexpr char kUserSwitchKey[] = "SwitchKey";
inline constexpr char kUserRecentLayouts[] = "RecentLayouts";
// The on-screen keyboard's frame ("left,top,width,height" in screen pixels)
// and whether it opens when the program starts ("1" yes, anything else no).
inline constexpr char kUserKeyboardPlace[] = "OnScreenKeyboardPlace";
inline constexpr char kUserKeyboardAtStart[] = "OnScreenKeyboardAtStart";

}  // namespace kestrova::platform
