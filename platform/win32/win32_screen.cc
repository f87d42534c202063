// The primary screen's size and density, and the work area of a window's monitor.
#include "platform/win32/win32_screen.h"

#include <windows.h>

#include "platform/win32/win32_gdi_cache.h"
#include "platform/win32/win32_window_object.h"

namespace kestrova::platform::win32 {

PixelSize Win32Screen::Resolution() const {
  return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

PixelRect Win32Screen::WorkArea(const Window* window) const {
  return MonitorWorkArea(window != nullptr ? reinterpret_cast<HWND>(window->NativeHandle()) : nullptr);
}

double Win32Screen::TwipsPerPixelX() const { return 1440.0 / ScreenDpiX(); }

double Win32Screen::TwipsPerPixelY() const { return 1440.0 / ScreenDpiY(); }

}  // namespace kestrova::platform::win32
