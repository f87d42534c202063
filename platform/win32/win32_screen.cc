// The primary screen's size and density.
#include "platform/win32/win32_screen.h"

#include <windows.h>

#include "platform/win32/win32_gdi_cache.h"

namespace kestrova::platform::win32 {

PixelSize Win32Screen::Resolution() const {
  return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

double Win32Screen::TwipsPerPixelX() const { return 1440.0 / ScreenDpiX(); }

double Win32Screen::TwipsPerPixelY() const { return 1440.0 / ScreenDpiY(); }

}  // namespace kestrova::platform::win32
