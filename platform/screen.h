// The screen: resolution in pixels and twips per pixel.
#pragma once

#include "platform/platform_types.h"

namespace kestrova::platform {

class Screen {
 public:
  virtual ~Screen() = default;
  // Horizontal and vertical resolution of the primary screen in pixels.
  virtual PixelSize Resolution() const = 0;
  // Twips per pixel in each direction (15 at 96 dots per inch).
  virtual double TwipsPerPixelX() const = 0;
  virtual double TwipsPerPixelY() const = 0;
};

}  // namespace kestrova::platform
