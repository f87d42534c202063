// Placement of the program's Win32 windows: position and size in twips, the
// client area a maximised window gets on its monitor (the work area less its
// title bar), and the messages that say the screen changed under a window:
// the work area (the taskbar moved or resized), the resolution, or the
// monitor's scale. The program is per-monitor DPI aware (v2): Windows does
// not stretch its windows, and a window moved to a monitor of another scale
// takes the size Windows proposes and the program lays its screens out anew.
#include <algorithm>
#include <cmath>

#include "platform/win32/win32_gdi_cache.h"
#include "platform/win32/win32_window_object.h"

namespace kestrova::platform::win32 {

namespace {

PixelRect PixelRectOf(const RECT& r) {
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// The part of `a` inside `b` (empty when they do not meet).
PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
  const int left = std::max(a.left, b.left);
  const int top = std::max(a.top, b.top);
  const int right = std::min(a.Right(), b.Right());
  const int bottom = std::min(a.Bottom(), b.Bottom());
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// The height of the window's title bar (and menu) above its client area at
// the window's own scale: the non-client part above the client area less
// the frame below it, which a maximised window puts outside the work area.
int TitleBarHeight(HWND hwnd) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE)) & ~WS_MAXIMIZE;
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_EXSTYLE));
  RECT frame{0, 0, 0, 0};
  const UINT dpi = GetDpiForWindow(hwnd);
  const BOOL adjusted = dpi != 0 ? AdjustWindowRectExForDpi(&frame, style, FALSE, exStyle, dpi)
                                 : AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  if (!adjusted) return 0;
  return std::max<LONG>(0, -frame.top - frame.bottom);
}

// The client area the window shows now, in screen pixels.
PixelRect ClientOnScreen(HWND hwnd) {
  RECT rc{};
  POINT origin{0, 0};
  if (!GetClientRect(hwnd, &rc) || !ClientToScreen(hwnd, &origin)) return {};
  return {origin.x, origin.y, rc.right - rc.left, rc.bottom - rc.top};
}

}  // namespace

PixelRect MonitorWorkArea(HWND hwnd) {
  HMONITOR monitor = hwnd != nullptr ? MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY)
                                     : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (monitor != nullptr && GetMonitorInfoA(monitor, &info)) return PixelRectOf(info.rcWork);
  RECT work{};
  if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) return PixelRectOf(work);
  return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

bool Win32Window::Move(const TwipsRect& rect) {
  if (hwnd_ == nullptr) return false;
  const double tx = 1440.0 / ScreenDpiX();
  const double ty = 1440.0 / ScreenDpiY();
  position_ = rect;
  return SetWindowPos(hwnd_, nullptr, static_cast<int>(std::lround(rect.left / tx)),
                      static_cast<int>(std::lround(rect.top / ty)),
                      static_cast<int>(std::lround(rect.width / tx)),
                      static_cast<int>(std::lround(rect.height / ty)),
                      SWP_NOZORDER | SWP_NOACTIVATE) != 0;
}

PixelSize Win32Window::ClientSize() const {
  RECT rc{};
  if (hwnd_ == nullptr || !GetClientRect(hwnd_, &rc)) return {};
  return {rc.right - rc.left, rc.bottom - rc.top};
}

// A shown maximised window tells its client area itself (a desktop without
// frames gives it the whole work area); otherwise the area is worked out from
// the work area and the title bar the window's style gives it.
PixelRect Win32Window::MaximisedClientArea() const {
  const PixelRect work = MonitorWorkArea(hwnd_);
  if (hwnd_ == nullptr || options_.kind == WindowKind::kChild) return work;
  if (IsWindowVisible(hwnd_) && IsZoomed(hwnd_) && !IsIconic(hwnd_)) {
    const PixelRect shown = Intersection(ClientOnScreen(hwnd_), work);
    if (shown.width > 0 && shown.height > 0) return shown;
  }
  const int titleBar = std::min(TitleBarHeight(hwnd_), work.height);
  return {work.left, work.top + titleBar, work.width, work.height - titleBar};
}

// The frame's place in twips, as Move takes it: programmatic moves keep the
// exact twips they were given, a move by the user takes the pixels it left.
void Win32Window::NotePlaceAfterUserMove() {
  RECT r{};
  if (hwnd_ == nullptr || IsIconic(hwnd_) || !GetWindowRect(hwnd_, &r)) return;
  const double tx = 1440.0 / ScreenDpiX();
  const double ty = 1440.0 / ScreenDpiY();
  position_ = {r.left * tx, r.top * ty, (r.right - r.left) * tx, (r.bottom - r.top) * ty};
}

// The work area changed (SPI_SETWORKAREA), the resolution changed, or the
// window's monitor scale changed: a top-level window first takes the size
// Windows proposes for the new scale, then the events lay it out anew.
std::optional<LRESULT> Win32Window::HandleScreenChange(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_SETTINGCHANGE && wp != SPI_SETWORKAREA) return std::nullopt;
  if (msg == WM_DPICHANGED && options_.kind != WindowKind::kChild) {
    const RECT* proposed = reinterpret_cast<const RECT*>(lp);
    SetWindowPos(hwnd_, nullptr, proposed->left, proposed->top, proposed->right - proposed->left,
                 proposed->bottom - proposed->top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  events_.OnScreenChanged();
  return msg == WM_SETTINGCHANGE ? std::nullopt : std::optional<LRESULT>(0);
}

}  // namespace kestrova::platform::win32
