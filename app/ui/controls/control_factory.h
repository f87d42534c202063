// The control factory and the measurements around it. Callers lay screens
// out on a reference screen of 640 by 480 units; RunControl creates or
// re-places one control array element and scales it to the real screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/ui/forms/form.h"

namespace kestrova {

// The reference screen.
inline constexpr float kReferenceWidth = 640;
inline constexpr float kReferenceHeight = 480;

// Bold, underline and italic of a style string: character 1, 2, 3; each "1"
// is on, anything else (or missing) off.
struct BuiStyle {
  bool bold = false;
  bool underline = false;
  bool italic = false;
};
BuiStyle ParseBUI(std::string_view bui);
// A font of the given name and size with the styles of `bui`.
TextFont FontFromBUI(std::string_view fontName, double size, std::string_view bui);

// Creates element `index` of the array that `kind` names on `form` (or takes
// the existing element), applies the kind's settings with positions in
// reference units, and shows it. Unknown kinds change nothing. "BUTTON2"
// empties `text` when it names an icon (a number above 100).
void RunControl(Form& form, std::int16_t index, std::string_view kind, float left, float top,
                float width, float height, std::string& text, Color foreColor, Color backColor,
                std::string_view fontName, std::int16_t fontSize, std::int16_t alignment,
                std::string_view bui);
// The same with a text the caller does not need back.
void RunControl(Form& form, std::int16_t index, std::string_view kind, float left, float top,
                float width, float height, std::string_view text, Color foreColor,
                Color backColor, std::string_view fontName, std::int16_t fontSize,
                std::int16_t alignment, std::string_view bui);

// The part of the screen the reference screen maps onto, in screen pixels:
// the client area the main window has when maximised (its monitor's work
// area less its title bar), or the primary monitor's work area when there is
// no main window; the whole screen when the platform names neither.
platform::PixelRect ScreenAreaOf(const ProgramContext& ctx);
// Reads the screen's twips per pixel into glTwipsPerPixelX/Y, the screen
// area into screenArea, and sets glScaleX = its width / 640 and glScaleY =
// its height / 480. A screen that lies wholly in the work area keeps the
// taskbar, wherever it sits, clear of every screen, box and the viewer.
void MeasureScreen(ProgramContext& ctx);

// The twips per pixel the screens' literal twips are given for (96 dots per
// inch).
inline constexpr float kReferenceTwipsPerPixel = 15;
// A position or size given in literal twips, as twips of this screen: the
// same pixels at any density, so a window placed in literal twips keeps its
// place and proportions on a scaled screen as one placed from pixels does.
float ScreenTwipsX(const ProgramContext& ctx, float referenceTwips);
float ScreenTwipsY(const ProgramContext& ctx, float referenceTwips);

// Sets the form's font to fontName at fontSize points (unscaled) with the
// styles of `bui` and returns the width / height of `text` in pixels; 0 on
// any failure. The form keeps the font.
float MeasureTextWidth(Form& form, std::string_view text, std::string_view fontName,
                       std::int16_t fontSize, std::string_view bui);
float MeasureTextHeight(Form& form, std::string_view text, std::string_view fontName,
                        std::int16_t fontSize, std::string_view bui);

// True when the element is loaded (false only for a missing element).
bool ControlExists(const ControlArray& array, std::int16_t index);
// The smallest whole number not below x.
std::int32_t RoundUp(double x);

}  // namespace kestrova
