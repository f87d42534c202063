// A small stateless drawing surface: every call carries all it needs (colour,
// font, rectangle), so a backend keeps no drawing state between calls. GDI
// implements it on Windows; the headless platform records the calls.
#pragma once

#include <string_view>

#include "platform/platform_types.h"

namespace kestrova::platform {

// How DrawText places text inside its rectangle.
struct TextLayout {
  int alignment = 0;         // 0 left, 1 right, 2 centre
  bool wordWrap = true;      // break long lines at spaces
  bool mnemonic = false;     // "&" marks the next letter (underlined), "&&" is one "&"
  bool singleLine = false;   // line breaks are shown as nothing special
  bool verticalCentre = false;
  // The text is UTF-8 Unicode, drawn through the system's Unicode calls with
  // its shaping; otherwise each byte is one of the font's own codes.
  bool utf8 = false;
};

class Canvas {
 public:
  virtual ~Canvas() = default;
  // Fills a rectangle with a solid colour.
  virtual void FillRect(const PixelRect& rect, Color color) = 0;
  // Draws a solid line between two points, both end points included.
  virtual void DrawLine(int x1, int y1, int x2, int y2, Color color, int width) = 0;
  // Draws the outline of a rectangle, `width` pixels thick, inside the rectangle.
  virtual void DrawFrame(const PixelRect& rect, Color color, int width) = 0;
  // Draws text clipped to the rectangle, on a transparent background.
  virtual void PaintText(const PixelRect& rect, std::string_view text, const TextFont& font,
                        Color color, const TextLayout& layout) = 0;
  // Draws icon resource `number` stretched to the rectangle. False when the
  // program has no such icon.
  virtual bool DrawIcon(const PixelRect& rect, int number) = 0;
  // A dotted focus rectangle, as classic buttons show it.
  virtual void DrawFocusRect(const PixelRect& rect) = 0;
};

}  // namespace kestrova::platform
