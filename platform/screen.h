// The screen: resolution in pixels, the work area of a monitor and twips
// per pixel.
#pragma once

#include "platform/platform_types.h"

namespace kestrova::platform {

class Window;

class Screen {
 public:
  virtual ~Screen() = default;
  // Horizontal and vertical resolution of the primary screen in pixels.
  virtual PixelSize Resolution() const = 0;
  // The work area of the monitor `window` is on (the one holding most of it;
  // the primary monitor when `window` is null), in screen pixels: the monitor
  // less the taskbar and other bars docked at its edges. A maximised window
  // fills it; the taskbar may sit on any edge and change size at any time.
  virtual PixelRect WorkArea(const Window* window) const = 0;
  // Twips per pixel in each direction (15 at 96 dots per inch).
  virtual double TwipsPerPixelX() const = 0;
  virtual double TwipsPerPixelY() const = 0;
};

}  // namespace kestrova::platform
