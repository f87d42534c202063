// Plain value types shared by every platform service: colours, rectangles in
// pixels and twips, fonts, mouse buttons and modifier bits, key codes.
#pragma once

#include <cstdint>
#include <string>

namespace kestrova::platform {

// 24-bit colour with red in the low byte, green in the middle, blue high.
using Color = std::uint32_t;

inline constexpr Color kColorBlack = 0;
inline constexpr Color kColorWhite = 16777215;
inline constexpr Color kColorLightGrey = 12632256;
inline constexpr Color kColorDarkGrey = 8421504;

constexpr std::uint8_t RedOf(Color c) noexcept { return static_cast<std::uint8_t>(c & 0xFF); }
constexpr std::uint8_t GreenOf(Color c) noexcept { return static_cast<std::uint8_t>((c >> 8) & 0xFF); }
constexpr std::uint8_t BlueOf(Color c) noexcept { return static_cast<std::uint8_t>((c >> 16) & 0xFF); }
constexpr Color MakeColor(int r, int g, int b) noexcept {
  return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// A rectangle in whole pixels: left, top, width, height.
struct PixelRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int Right() const noexcept { return left + width; }
  int Bottom() const noexcept { return top + height; }
  bool Contains(int x, int y) const noexcept {
    return x >= left && y >= top && x < left + width && y < top + height;
  }
  bool operator==(const PixelRect&) const = default;
};

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

// A window's outer position and size in twips (1440 to an inch).
struct TwipsRect {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  bool operator==(const TwipsRect&) const = default;
};

// A font as the program names it: face, size in points (may be fractional
// after scaling), and the three styles of a BUI string.
struct TextFont {
  std::string name = "MS Sans Serif";
  double size = 8;
  bool bold = false;
  bool underline = false;
  bool italic = false;
  bool operator==(const TextFont&) const = default;
};

// Mouse buttons and modifier bits as events report them.
inline constexpr int kButtonLeft = 1;
inline constexpr int kButtonRight = 2;
inline constexpr int kButtonMiddle = 4;
inline constexpr int kShiftMask = 1;
inline constexpr int kCtrlMask = 2;
inline constexpr int kAltMask = 4;

// Virtual-key codes the toolkit refers to.
inline constexpr int kVkBack = 8;
inline constexpr int kVkTab = 9;
inline constexpr int kVkReturn = 13;
inline constexpr int kVkShift = 16;
inline constexpr int kVkControl = 17;
inline constexpr int kVkMenu = 18;
inline constexpr int kVkEscape = 27;
inline constexpr int kVkSpace = 32;
inline constexpr int kVkPrior = 33;
inline constexpr int kVkNext = 34;
inline constexpr int kVkEnd = 35;
inline constexpr int kVkHome = 36;
inline constexpr int kVkLeft = 37;
inline constexpr int kVkUp = 38;
inline constexpr int kVkRight = 39;
inline constexpr int kVkDown = 40;
inline constexpr int kVkInsert = 45;
inline constexpr int kVkDelete = 46;
inline constexpr int kVkF1 = 112;
inline constexpr int kVkF12 = 123;

}  // namespace kestrova::platform
