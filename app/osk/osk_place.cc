// The on-screen keyboard's window on the screen: placed on the work area of
// its monitor, its place remembered in the user's settings.
#include <cmath>

#include "app/osk/onscreen_keyboard_form.h"

namespace kestrova::osk {

platform::PixelRect OnScreenKeyboardForm::WorkArea() const {
  return shell_.Platform().screen.WorkArea(Window());
}

std::optional<platform::PixelRect> OnScreenKeyboardForm::CurrentPlace() const {
  if (Window() == nullptr) return std::nullopt;
  const platform::TwipsRect at = Window()->Position();
  const ProgramContext& ctx = Context();
  auto px = [](double twips, float perPixel) { return static_cast<int>(std::lround(twips / perPixel)); };
  return platform::PixelRect{px(at.left, ctx.glTwipsPerPixelX), px(at.top, ctx.glTwipsPerPixelY),
                             px(at.width, ctx.glTwipsPerPixelX), px(at.height, ctx.glTwipsPerPixelY)};
}

std::optional<platform::PixelRect> OnScreenKeyboardForm::RememberedPlace() const {
  const std::optional<std::string> text = shell_.Platform().userSettings.Read(platform::kUserKeyboardPlace);
  return text ? ParsePlace(*text) : std::nullopt;
}

// The frame is moved in screen pixels (as twips of this screen), not on the
// reference screen: the keyboard has a place of its own on the work area.
void OnScreenKeyboardForm::PlaceWindow(const std::optional<platform::PixelRect>& wanted) {
  if (Window() == nullptr) return;
  const platform::PixelRect place = WindowPlaceOnWorkArea(WorkArea(), wanted);
  const ProgramContext& ctx = Context();
  (void)Window()->Move({place.left * double{ctx.glTwipsPerPixelX}, place.top * double{ctx.glTwipsPerPixelY},
                        place.width * double{ctx.glTwipsPerPixelX},
                        place.height * double{ctx.glTwipsPerPixelY}});
}

// A place that cannot be written is not remembered; the window stays where
// the user put it.
void OnScreenKeyboardForm::SavePlace(const platform::PixelRect& place) {
  (void)shell_.Platform().userSettings.Write(platform::kUserKeyboardPlace, PlaceText(place));
}

}  // namespace kestrova::osk
