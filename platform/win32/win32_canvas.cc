// GDI drawing for the forms' canvas.
#include "platform/win32/win32_canvas.h"

#include <string>

#include "platform/win32/win32_gdi_cache.h"
#include "platform/win32/win32_utf8.h"

namespace kestrova::platform::win32 {

namespace {

// Lone carriage returns become CR LF, which DrawText breaks on.
std::string WithLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 4);
  for (size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    // A CR already followed by LF is left alone, so "a\rb" becomes "a\r\nb", "a\r\nb" stays as it
    // is, and a trailing "\r" gains an "\n".
    if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) out += '\n';
  }
  return out;
}

// DrawText for either kind of text: the font's codes through the ANSI call,
// Unicode through the wide one (which shapes complex scripts).
int DrawEither(HDC dc, const std::string& text, bool utf8, RECT* rc, UINT flags) {
  // The ANSI call draws the bytes as codes of the selected font's character set, with no
  // conversion.
  if (!utf8) return DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), rc, flags);
  const std::wstring wide = WideFromUtf8(text);
  return DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), rc, flags);
}

}  // namespace

// A transparent background keeps text from painting a box behind itself. Selecting the stock DC
// brush lets FillRect change colour with SetDCBrushColor instead of creating a brush on each call.
GdiCanvas::GdiCanvas(HDC dc) : dc_(dc) {
  SetBkMode(dc_, TRANSPARENT);
  SelectObject(dc_, GetStockObject(DC_BRUSH));
}

void GdiCanvas::FillRect(const PixelRect& r, Color color) {
  // An empty or inverted rectangle draws nothing.
  if (r.width <= 0 || r.height <= 0) return;
  RECT rc{r.left, r.top, r.Right(), r.Bottom()};
  SetDCBrushColor(dc_, color);
  ::FillRect(dc_, &rc, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void GdiCanvas::DrawLine(int x1, int y1, int x2, int y2, Color color, int width) {
  if (width <= 1) {
    // LineTo stops one pixel short of its end point.
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old = SelectObject(dc_, pen);
    MoveToEx(dc_, x1, y1, nullptr);
    LineTo(dc_, x2, y2);
    SetPixel(dc_, x2, y2, color);  // both end points belong to the line
    SelectObject(dc_, old);
    DeleteObject(pen);
    return;
  }
  LOGBRUSH brush{BS_SOLID, color, 0};
  // Square end caps extend each end by half the width, so a thick line covers both of its end
  // points.
  HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE, width, &brush, 0, nullptr);
  HGDIOBJ old = SelectObject(dc_, pen);
  MoveToEx(dc_, x1, y1, nullptr);
  LineTo(dc_, x2, y2);
  SelectObject(dc_, old);
  DeleteObject(pen);
}

void GdiCanvas::DrawFrame(const PixelRect& r, Color color, int width) {
  // The frame is drawn as nested one-pixel rings moving inward, and drawing stops when the
  // rectangle is used up. For example, a 4x4 rectangle with width 3 gets rings of 4x4 and 2x2,
  // then stops at 0x0.
  for (int i = 0; i < width && r.width - 2 * i > 0 && r.height - 2 * i > 0; ++i) {
    PixelRect in{r.left + i, r.top + i, r.width - 2 * i, r.height - 2 * i};
    FillRect({in.left, in.top, in.width, 1}, color);
    FillRect({in.left, in.Bottom() - 1, in.width, 1}, color);
    FillRect({in.left, in.top, 1, in.height}, color);
    FillRect({in.Right() - 1, in.top, 1, in.height}, color);
  }
}

void GdiCanvas::PaintText(const PixelRect& r, std::string_view text, const TextFont& font, Color color,
               const TextLayout& layout) {
  if (text.empty() || r.width <= 0 || r.height <= 0) return;
  HGDIOBJ old = SelectObject(dc_, Cache().Font(font));
  SetTextColor(dc_, color);
  UINT flags = 0;
  // An alignment of 1 is right, 2 is centre, and any other value is left.
  flags |= layout.alignment == 1 ? DT_RIGHT : layout.alignment == 2 ? DT_CENTER : DT_LEFT;
  if (!layout.mnemonic) flags |= DT_NOPREFIX;
  if (layout.singleLine) flags |= DT_SINGLELINE;
  // Wrapping is ignored for single-line text.
  if (layout.wordWrap && !layout.singleLine) flags |= DT_WORDBREAK;
  std::string shown = WithLineBreaks(text);
  RECT rc{r.left, r.top, r.Right(), r.Bottom()};
  int saved = 0;
  if (layout.verticalCentre) {
    RECT calc = rc;
    // DT_CALCRECT only measures, giving the height of the text as wrapped at the rectangle's
    // width.
    DrawEither(dc_, shown, layout.utf8, &calc, flags | DT_CALCRECT);
    const int h = calc.bottom - calc.top;
    // For example, a 30-pixel box with 16-pixel text lowers the top by 7. Text taller than the box
    // keeps the top where it is.
    if (h < r.height) rc.top += (r.height - h) / 2;
    // Clip to the whole rectangle, not to the lowered one, so marks that
    // reach above the font's ascent still show.
    saved = SaveDC(dc_);
    IntersectClipRect(dc_, r.left, r.top, r.Right(), r.Bottom());
    flags |= DT_NOCLIP;
  }
  DrawEither(dc_, shown, layout.utf8, &rc, flags);
  // The clip region is restored only when the centred path saved it.
  if (saved != 0) RestoreDC(dc_, saved);
  SelectObject(dc_, old);
}

bool GdiCanvas::DrawIcon(const PixelRect& r, int number) {
  // Icons are loaded and cached at the rectangle's size; a missing resource gives false.
  HICON icon = Cache().Icon(number, r.width, r.height);
  if (icon == nullptr) return false;
  return DrawIconEx(dc_, r.left, r.top, icon, r.width, r.height, 0, nullptr, DI_NORMAL) != 0;
}

void GdiCanvas::DrawFocusRect(const PixelRect& r) {
  RECT rc{r.left, r.top, r.Right(), r.Bottom()};
  // Fixed colours are set first because PaintText leaves its own text colour in the DC.
  SetTextColor(dc_, RGB(0, 0, 0));
  SetBkColor(dc_, RGB(255, 255, 255));
  ::DrawFocusRect(dc_, &rc);
}

}  // namespace kestrova::platform::win32
