// The key stop of a form with drawn buttons: Tab and Shift+Tab move it among
// the form's pressable push buttons in reading order, Space and Enter press
// the button at it, and it is drawn and read as the focused element.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/ui/forms/form.h"

namespace kestrova {

namespace {

// A drawn button's base label array ("ButLabel1" ... "ButLabel9").
bool IsDrawnButtonBase(std::string_view name) {
  return name.size() == 9 && name.substr(0, 8) == "ButLabel" && name[8] >= '1' && name[8] <= '9';
}

}  // namespace

// The form's accessible tree is in reading order already; its push buttons
// that can be pressed are the stops, but only on a form with a drawn button
// (a form of command buttons alone keeps the platform's own Tab).
std::vector<int> Form::KeyStops() {
  const platform::AccessibleNode tree = AccessibleTree();
  std::vector<int> stops;
  bool drawn = false;
  for (const platform::AccessibleNode& node : tree.children) {
    if (node.role != platform::AccessibleRole::kPushButton || node.Has(platform::kStateUnavailable)) continue;
    stops.push_back(node.id);
    const ControlArray* array = ControlOfAccessibleId(node.id).first;
    drawn = drawn || (array != nullptr && IsDrawnButtonBase(array->Name()));
  }
  if (!drawn) stops.clear();
  return stops;
}

bool Form::EnterKeyStops(bool atEnd) {
  if (!window_) return false;
  const std::vector<int> stops = KeyStops();
  keyStop_ = stops.empty() ? 0 : atEnd ? stops.back() : stops.front();
  (void)window_->Focus();
  Refresh();
  return true;
}

// Tab from no stop goes to the first (Shift+Tab the last); past the end it
// wraps, or leaves the form where the screen goes on in another window.
bool Form::TabToNextKeyStop(bool back) {
  const std::vector<int> stops = KeyStops();
  if (stops.empty()) {
    // A form that takes its keys itself (a list or grid of a screen of
    // several windows): Tab goes on to the screen's next window.
    if (!tabOutOfForm) return false;
    tabOutOfForm(back);
    return true;
  }
  const auto at = std::find(stops.begin(), stops.end(), keyStop_);
  Refresh();
  if (at == stops.end()) {
    keyStop_ = back ? stops.back() : stops.front();
    return true;
  }
  const std::size_t pos = static_cast<std::size_t>(at - stops.begin());
  const bool pastEnd = back ? pos == 0 : pos + 1 == stops.size();
  if (pastEnd && tabOutOfForm) {
    keyStop_ = 0;
    tabOutOfForm(back);
    return true;
  }
  keyStop_ = stops[back ? (pos + stops.size() - 1) % stops.size() : (pos + 1) % stops.size()];
  return true;
}

bool Form::KeyStopKeyDown(int keyCode, int shift) {
  if (keyCode == platform::kVkTab && (shift & ~platform::kShiftMask) == 0) {
    return TabToNextKeyStop((shift & platform::kShiftMask) != 0);
  }
  const bool press = keyCode == platform::kVkSpace || keyCode == platform::kVkReturn;
  if (!press || shift != 0 || keyStop_ == 0) return false;
  const int stop = keyStop_;
  // The click goes through the mouse, which takes the stop away: it stays.
  (void)DoAccessibleDefaultAction(stop);
  if (IsLoaded()) keyStop_ = stop;
  Refresh();
  return true;
}

// A dotted rectangle just inside the button's face.
void Form::PaintKeyStop(platform::Canvas& canvas) {
  if (keyStop_ == 0) return;
  const auto [array, index] = ControlOfAccessibleId(keyStop_);
  const Control* c = array != nullptr ? array->Get(index) : nullptr;
  if (c == nullptr || !c->visible) return;
  const platform::PixelRect face{static_cast<int>(std::lround(c->left)) + 2, static_cast<int>(std::lround(c->top)) + 2,
                                 static_cast<int>(std::lround(c->width)) - 4, static_cast<int>(std::lround(c->height)) - 4};
  if (face.width > 0 && face.height > 0) canvas.DrawFocusRect(face);
}

}  // namespace kestrova
