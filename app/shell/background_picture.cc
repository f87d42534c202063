// The background picture: a dark blue banner with a gold rule, the program's
// name, and a row of key caps.
#include "app/shell/background_picture.h"

#include <algorithm>
#include <string>

namespace kestrova::shell {

namespace {

using platform::Color;
using platform::MakeColor;
using platform::PixelRect;

// The part of `r` that lies inside `clip`.
PixelRect Intersect(const PixelRect& r, const PixelRect& clip) {
  const int left = std::max(r.left, clip.left);
  const int top = std::max(r.top, clip.top);
  const int right = std::min(r.Right(), clip.Right());
  const int bottom = std::min(r.Bottom(), clip.Bottom());
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// Draws the parts of the picture through the clip rectangle.
class ClippedPainter {
 public:
  ClippedPainter(platform::Canvas& canvas, int left, int top, const PixelRect& clip)
      : canvas_(canvas), left_(left), top_(top), clip_(clip) {}

  void Fill(PixelRect r, Color color) {
    r.left += left_;
    r.top += top_;
    const PixelRect visible = Intersect(r, clip_);
    if (visible.width > 0 && visible.height > 0) canvas_.FillRect(visible, color);
  }
  // A text whose rectangle lies wholly inside the clip (text cannot be cut).
  void Text(PixelRect r, const std::string& text, const platform::TextFont& font, Color color,
            int alignment) {
    r.left += left_;
    r.top += top_;
    if (Intersect(r, clip_) != r) return;
    platform::TextLayout layout;
    layout.alignment = alignment;
    layout.wordWrap = false;
    layout.singleLine = true;
    layout.verticalCentre = true;
    canvas_.PaintText(r, text, font, color, layout);
  }

 private:
  platform::Canvas& canvas_;
  int left_;
  int top_;
  PixelRect clip_;
};

constexpr Color kNight = MakeColor(8, 24, 140);
constexpr Color kDeep = MakeColor(4, 12, 70);
constexpr Color kGold = MakeColor(230, 180, 40);
constexpr Color kCapFace = MakeColor(236, 230, 214);
constexpr Color kCapEdge = MakeColor(120, 110, 96);
constexpr Color kCapShadow = MakeColor(2, 6, 40);

}  // namespace

// Sky bands, gold rules, the name and a line under it, a row of key caps.
void PaintBackgroundPicture(platform::Canvas& canvas, int left, int top, const PixelRect& clip) {
  ClippedPainter p(canvas, left, top, clip);
  // Sky: bands from deep to bright blue.
  for (int band = 0; band < 8; ++band) {
    const int y = band * kPictureHeight / 8;
    const int h = (band + 1) * kPictureHeight / 8 - y;
    p.Fill({0, y, kPictureWidth, h},
           MakeColor(4 + band * 1, 12 + band * 3, 70 + band * 10));
  }
  p.Fill({0, 0, kPictureWidth, 2}, kGold);
  p.Fill({0, kPictureHeight - 2, kPictureWidth, 2}, kGold);

  platform::TextFont title{"TIMES NEW ROMAN", 22, true, false, true};
  p.Text({16, 8, 608, 40}, "Quillmarsh Kestrova", title, kGold, 2);
  platform::TextFont line{"ARIAL", 9, true, false, false};
  p.Text({16, 44, 608, 18}, "Your own keyboard layouts for regional-language fonts",
         line, MakeColor(255, 255, 255), 2);

  // A row of key caps; every third one lit gold like a key being pressed.
  const std::string caps = "QWERTYUIOP";
  const int capWidth = 34;
  const int gap = 8;
  const int rowWidth = static_cast<int>(caps.size()) * (capWidth + gap) - gap;
  const int startX = (kPictureWidth - rowWidth) / 2;
  platform::TextFont capFont{"ARIAL", 10, true, false, false};
  for (std::size_t i = 0; i < caps.size(); ++i) {
    const int x = startX + static_cast<int>(i) * (capWidth + gap);
    const bool lit = i % 3 == 1;
    p.Fill({x + 3, 69, capWidth, 30}, kCapShadow);
    p.Fill({x, 66, capWidth, 30}, kCapEdge);
    p.Fill({x + 2, 67, capWidth - 4, 25}, lit ? kGold : kCapFace);
    p.Text({x + 2, 67, capWidth - 4, 25}, std::string(1, caps[i]), capFont,
           lit ? kNight : kDeep, 2);
  }
}

}  // namespace kestrova::shell
