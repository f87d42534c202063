// Fonts on Windows: text measured with the cached GDI fonts, and the
// families the system lists with each character set.
#pragma once

#include "platform/fonts.h"

namespace kestrova::platform::win32 {

class Win32Fonts final : public Fonts {
 public:
  std::optional<PixelSize> MeasureText(const TextFont& font, std::string_view text) const override;
  std::vector<FontFamily> EnumerateFontFamilies() const override;
};

}  // namespace kestrova::platform::win32
