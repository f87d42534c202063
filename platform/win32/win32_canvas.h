// The canvas of a window's paint on Windows: GDI drawing into the window's
// double-buffer bitmap, with the cached fonts and icons.
#pragma once

#include <windows.h>

#include "platform/canvas.h"

namespace kestrova::platform::win32 {

class GdiCanvas final : public Canvas {
 public:
  explicit GdiCanvas(HDC dc);
  void FillRect(const PixelRect& r, Color color) override;
  void DrawLine(int x1, int y1, int x2, int y2, Color color, int width) override;
  void DrawFrame(const PixelRect& r, Color color, int width) override;
  void PaintText(const PixelRect& r, std::string_view text, const TextFont& font, Color color,
                 const TextLayout& layout) override;
  bool DrawIcon(const PixelRect& r, int number) override;
  void DrawFocusRect(const PixelRect& r) override;

 private:
  HDC dc_;
};

}  // namespace kestrova::platform::win32
