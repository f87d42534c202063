// The signed-in user's settings on Windows: string values under
// HKCU\Software\Quillmarsh\Kestrova, in the user's own registry hive.
#pragma once

#include "platform/user_settings.h"

namespace kestrova::platform::win32 {

class Win32UserSettings final : public UserSettings {
 public:
  std::optional<std::string> Read(std::string_view name) const override;
  bool Write(std::string_view name, std::string_view value) override;
};

}  // namespace kestrova::platform::win32
