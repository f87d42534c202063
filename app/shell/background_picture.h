// The program's background picture, drawn with the canvas: a banner of 640 by
// 109 pixels (the program's name over a row of keyboard keys whose caps carry
// letters of several scripts' fonts). The main window shows it on black and
// the about box in its picture box.
#pragma once

#include "platform/canvas.h"

namespace kestrova::shell {

inline constexpr int kPictureWidth = 640;
inline constexpr int kPictureHeight = 109;

// Paints the picture with its top left corner at (left, top), clipped to
// `clip` (the picture is never scaled; what lies outside is not drawn).
void PaintBackgroundPicture(platform::Canvas& canvas, int left, int top,
                            const platform::PixelRect& clip);

}  // namespace kestrova::shell
