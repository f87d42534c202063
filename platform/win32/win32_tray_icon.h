// The notification-area icon on Windows (the shell's notification record in
// its first form).
#pragma once

#include "platform/tray_icon.h"

namespace kestrova::platform::win32 {

class Win32TrayIcon final : public TrayIcon {
 public:
  bool Apply(TrayAction action, const TrayIconData& data) override;
};

}  // namespace kestrova::platform::win32
