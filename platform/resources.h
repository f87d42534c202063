// The program's own icons and cursors, loaded by resource number.
#pragma once

#include <optional>

#include "platform/platform_types.h"

namespace kestrova::platform {

// Icon numbers and what they show.
inline constexpr int kIconLogo = 101;            // the program's logo (enabled)
inline constexpr int kIconLogoDisabled = 102;    // the logo crossed by a prohibition sign
inline constexpr int kIconArrowUp = 103;         // 16 x 16 black arrows
inline constexpr int kIconArrowDown = 104;
inline constexpr int kIconArrowRight = 105;
inline constexpr int kIconArrowLeft = 106;
inline constexpr int kIconLayout = 107;          // letters and digits: a layout
inline constexpr int kIconHelp = 108;            // a computer with a question bubble
inline constexpr int kIconHollowDown = 109;      // a small hollow down arrow
inline constexpr int kIconLogoAlt = 110;         // the logo again
inline constexpr int kIconHandGrid = 111;        // a hand over a grid
inline constexpr int kIconPenWatch = 112;        // a pen and a stop-watch
inline constexpr int kIconMaker = 113;           // the maker's logo with a pointing hand
inline constexpr int kIconGlobe = 114;           // a globe with a question mark
inline constexpr int kIconKeyboard = 115;        // a keyboard with the layout symbol
inline constexpr int kFirstIcon = 101;
inline constexpr int kLastIcon = 115;

// Cursor numbers.
inline constexpr int kCursorArrow = 101;
inline constexpr int kCursorCross = 102;
inline constexpr int kCursorHand = 103;
inline constexpr int kFirstCursor = 101;
inline constexpr int kLastCursor = 103;

class Resources {
 public:
  virtual ~Resources() = default;
  // The natural size of icon `number`; nothing when the program has no such icon.
  [[nodiscard]] virtual std::optional<PixelSize> IconSize(int number) const = 0;
  [[nodiscard]] virtual bool HasCursor(int number) const = 0;
};

}  // namespace kestrova::platform
