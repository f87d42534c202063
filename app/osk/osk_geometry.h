// Where the on-screen keyboard's window goes on a work area, and where its
// keys go in the window's client area. Pixels throughout.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/platform_types.h"

namespace kestrova::osk {

using platform::PixelRect;
using platform::PixelSize;

// The smallest window: keys stay large enough to hit and read.
inline constexpr int kMinimumWidth = 360;
inline constexpr int kMinimumHeight = 150;

// The window's frame when nothing is remembered: 15 keys of a twentieth of
// the work area's width (at least the minimum), a third as high as wide,
// centred at the bottom of the work area; never larger than the work area.
PixelRect DefaultWindowPlace(const PixelRect& workArea);
// A remembered frame brought onto the work area: its size kept between the
// minimum and the work area's size, then moved in so the whole window lies
// inside it. No remembered frame gives the default place.
PixelRect WindowPlaceOnWorkArea(const PixelRect& workArea, const std::optional<PixelRect>& remembered);

// The remembered frame as the user setting keeps it: "left,top,width,height".
std::string PlaceText(const PixelRect& place);
// The setting read back; none for a text that is not four whole numbers
// with a positive width and height.
std::optional<PixelRect> ParsePlace(const std::string& text);

// The client area shared out: a title strip on top, then five rows of keys,
// each key (in KeyboardKeys() order) a rectangle with a gap to its
// neighbours.
struct KeyboardLayout {
  PixelRect title;
  std::vector<PixelRect> keys;
};
KeyboardLayout LayOutKeyboard(const PixelSize& client);

}  // namespace kestrova::osk
