// The signed-in user's own settings: the default layout, the switch key and
// the layouts made default most recently. Layouts are shared by the users of
// the machine (one database), but these choices are each user's: kept in the
// platform's user settings (on Windows the user's registry hive), never in
// the shared SYSTEM row, so nothing one user picks changes another user's
// typing. A user who never stored a value starts from the machine-wide one
// that SYSTEM holds (where installations before per-user settings kept it):
// an earlier machine-wide default stays every user's until they pick their
// own.
#pragma once

#include <optional>
#include <string>

#include "app/shell/shell_context.h"

namespace kestrova::shell {

// The user's value of a setting (platform::kUser*), or, for a user with no
// value of their own, the SYSTEM field the machine kept it in; none when
// neither holds one.
[[nodiscard]] std::optional<std::string> UserSettingText(ShellContext& shell, const char* setting);

// Stores the user's own value of a setting; SYSTEM is left as it is. False
// when the user's settings could not be written.
[[nodiscard]] bool StoreUserSetting(ShellContext& shell, const char* setting,
                                    const std::string& value);

// Sets the default layout name at start-up from the user's setting; a user
// who has none yet keeps DEFKBLNAME, which ReadSystemSettings read before.
void ReadUserSettings(ShellContext& shell);

// The message shown when the user's settings could not be written, before
// what was not done ("Could Not Set Default.").
inline constexpr char kMsgSettingsNotWritten[] =
    "Settings Error!\rYour Own Settings Could Not Be Written.";

}  // namespace kestrova::shell
