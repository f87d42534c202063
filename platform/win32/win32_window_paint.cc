// Painting of the program's Win32 windows: the forms paint into a memory
// bitmap that is copied in one step (no flicker, no half-painted state), and
// the pointer shown over the client area.
#include <algorithm>

#include "platform/win32/win32_canvas.h"
#include "platform/win32/win32_gdi_cache.h"
#include "platform/win32/win32_window_object.h"

namespace kestrova::platform::win32 {

void Win32Window::Invalidate() {
  if (hwnd_ != nullptr) InvalidateRect(hwnd_, nullptr, FALSE);
}

// Paints the forms into a memory bitmap and copies it in one step, so the
// window never shows a half-painted state.
std::optional<LRESULT> Win32Window::HandlePaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  RECT rc{};
  GetClientRect(hwnd_, &rc);
  const int w = std::max<LONG>(1, rc.right);
  const int h = std::max<LONG>(1, rc.bottom);
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
  HGDIOBJ oldBitmap = SelectObject(mem, bitmap);
  {
    GdiCanvas canvas(mem);
    events_.OnPaint(canvas);
  }
  BitBlt(dc, 0, 0, w, h, mem, 0, 0, SRCCOPY);
  SelectObject(mem, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(mem);
  EndPaint(hwnd_, &ps);
  return 0;
}

// The pointer changes at once only while it is over this window; otherwise
// the next WM_SETCURSOR shows it.
void Win32Window::SetCursor(int cursorNumber) {
  if (cursor_ == cursorNumber) return;
  cursor_ = cursorNumber;
  POINT pt{};
  if (hwnd_ != nullptr && GetCursorPos(&pt) && WindowFromPoint(pt) == hwnd_) ApplyCursor();
}

void Win32Window::ApplyCursor() {
  HCURSOR cursor = cursor_ != 0 ? Cache().Cursor(cursor_) : nullptr;
  ::SetCursor(cursor ? cursor : LoadCursor(nullptr, IDC_ARROW));
}

}  // namespace kestrova::platform::win32
