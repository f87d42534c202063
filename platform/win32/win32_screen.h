// The screen on Windows: resolution, the work area of a window's monitor
// and twips per pixel at the screen's real dots per inch.
#pragma once

#include "platform/screen.h"

namespace kestrova::platform::win32 {

class Win32Screen final : public Screen {
 public:
  PixelSize Resolution() const override;
  PixelRect WorkArea(const Window* window) const override;
  double TwipsPerPixelX() const override;
  double TwipsPerPixelY() const override;
};

}  // namespace kestrova::platform::win32
