// The real platform on Windows: windows and painting with Win32 and GDI,
// fonts, the program's icon and cursor resources, keystroke synthesis,
// libraries, the notification-area icon, the shell services and the broadcast
// of registered messages to the other programs, the system-wide key
// combinations.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace kestrova::platform {

class Win32Platform {
 public:
  Win32Platform();
  ~Win32Platform();
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  Platform& Get() { return *platform_; }

  // The services themselves, one per interface (win32_platform.cc).
  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<Platform> platform_;
};

}  // namespace kestrova::platform
