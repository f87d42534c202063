// Picks the font Unicode text is drawn in.
#include "app/ui/controls/unicode_font.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

namespace kestrova {

namespace {

// Order is preference: UnicodeTextFont returns the first entry that is installed, so an earlier
// name wins even when a later one is present too.
constexpr std::string_view kUnicodeFonts[] = {"Nirmala UI", "Arial Unicode MS", "Latha", "Lohit Tamil",
                                              "Noto Sans Tamil"};
constexpr char kLastResort[] = "Arial";

// Case-insensitive byte comparison, so "arial" matches "Arial"; strings of different length never
// match.
bool SameWords(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::string UnicodeTextFont(const platform::Fonts& fonts) {
  const std::vector<platform::FontFamily> families = fonts.EnumerateFontFamilies();
  for (std::string_view wanted : kUnicodeFonts) {
    for (const platform::FontFamily& family : families) {
      // Returns the installed family's own spelling, not the list's.
      if (SameWords(family.faceName, wanted)) return family.faceName;
    }
  }
  // Reached when no listed font is installed, including when enumeration returns nothing.
  return kLastResort;
}

}  // namespace kestrova
