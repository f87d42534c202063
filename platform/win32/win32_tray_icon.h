// The notification-area icon on Windows (the shell's notification record in
// its first form), its context menu and its balloon notifications.
#pragma once

#include <cstdint>

#include "platform/tray_icon.h"

namespace kestrova::platform::win32 {

class Win32TrayIcon final : public TrayIcon {
 public:
  bool Apply(TrayAction action, const TrayIconData& data) override;
  int ShowMenu(Window& owner, const std::vector<TrayMenuItem>& items) override;
  bool ReturnForeground() override;
  bool ShowBalloon(const TrayIconData& data, const std::string& title,
                   const std::string& text) override;

 private:
  std::uintptr_t foregroundBeforeMenu_ = 0;  // HWND in front when the menu last opened
};

}  // namespace kestrova::platform::win32
