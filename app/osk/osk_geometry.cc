// The on-screen keyboard's window on the work area and its keys in the
// window.
#include "app/osk/osk_geometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/osk/osk_keys.h"

namespace kestrova::osk {

namespace {

// The title strip is a fifth of a key row high, within these bounds.
constexpr int kTitleMinimum = 14;
constexpr int kTitleMaximum = 22;
// Pixels between two keys.
constexpr int kKeyGap = 2;

int ClampedTo(int value, int low, int high) { return std::max(low, std::min(value, high)); }

}  // namespace

PixelRect DefaultWindowPlace(const PixelRect& workArea) {
  const int width = std::min(workArea.width, std::max(kMinimumWidth, workArea.width * 15 / 20));
  const int height = std::min(workArea.height, std::max(kMinimumHeight, width / 3));
  return {workArea.left + (workArea.width - width) / 2, workArea.Bottom() - height, width, height};
}

PixelRect WindowPlaceOnWorkArea(const PixelRect& workArea, const std::optional<PixelRect>& remembered) {
  if (!remembered) return DefaultWindowPlace(workArea);
  PixelRect place = *remembered;
  place.width = ClampedTo(place.width, std::min(kMinimumWidth, workArea.width), workArea.width);
  place.height = ClampedTo(place.height, std::min(kMinimumHeight, workArea.height), workArea.height);
  place.left = ClampedTo(place.left, workArea.left, workArea.Right() - place.width);
  place.top = ClampedTo(place.top, workArea.top, workArea.Bottom() - place.height);
  return place;
}

std::string PlaceText(const PixelRect& place) {
  return std::to_string(place.left) + "," + std::to_string(place.top) + "," +
         std::to_string(place.width) + "," + std::to_string(place.height);
}

std::optional<PixelRect> ParsePlace(const std::string& text) {
  int values[4] = {};
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 4; ++i) {
    const auto [next, error] = std::from_chars(at, end, values[i]);
    if (error != std::errc{}) return std::nullopt;
    at = next;
    if (i < 3) {
      if (at == end || *at != ',') return std::nullopt;
      ++at;
    }
  }
  if (at != end || values[2] <= 0 || values[3] <= 0) return std::nullopt;
  return PixelRect{values[0], values[1], values[2], values[3]};
}

// A key row's height is what is left below the title, in five; a quarter
// key width is a sixtieth of the width. Edges are rounded from the exact
// shares so the rows and keys fill the area evenly.
KeyboardLayout LayOutKeyboard(const PixelSize& client) {
  KeyboardLayout layout;
  const int title = ClampedTo(client.height / 26, kTitleMinimum, kTitleMaximum);
  layout.title = {0, 0, std::max(0, client.width), std::min(title, std::max(0, client.height))};
  const double rowHeight = std::max(0, client.height - title) / double{kKeyRows};
  const double quarter = std::max(0, client.width) / double{kRowQuarters};
  auto edgeX = [&](int q) { return static_cast<int>(std::lround(q * quarter)); };
  auto edgeY = [&](int row) { return title + static_cast<int>(std::lround(row * rowHeight)); };
  for (const OskKey& key : KeyboardKeys()) {
    const int left = edgeX(key.startQuarter) + kKeyGap / 2;
    const int right = edgeX(key.startQuarter + key.widthQuarters) - kKeyGap / 2;
    const int top = edgeY(key.row) + kKeyGap / 2;
    const int bottom = edgeY(key.row + 1) - kKeyGap / 2;
    layout.keys.push_back({left, top, std::max(0, right - left), std::max(0, bottom - top)});
  }
  return layout;
}

}  // namespace kestrova::osk
