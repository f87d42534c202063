// Font metrics and the installed font families.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform_types.h"

namespace kestrova::platform {

// One installed font family, as font enumeration reports it.
struct FontFamily {
  std::string faceName;
  int charSet = 0;   // the family's character set (0 ANSI, 2 symbol, ...)
  int fontType = 0;  // 1 raster, 2 device, 4 TrueType (bit flags)
  bool operator==(const FontFamily&) const = default;
};

class Fonts {
 public:
  virtual ~Fonts() = default;
  // Width and height in pixels of `text` drawn in `font`. Lines are separated
  // by CR, LF or CR LF: the width is the widest line, the height the line
  // height times the number of lines. Empty text is one line high and 0 wide.
  [[nodiscard]] virtual std::optional<PixelSize> MeasureText(const TextFont& font,
                                                             std::string_view text) const = 0;
  // Every font family with each character set it offers, one entry per pair.
  virtual std::vector<FontFamily> EnumerateFontFamilies() const = 0;
};

}  // namespace kestrova::platform
