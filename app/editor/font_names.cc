// The names of the installed font families for the font list: collected
// from the platform's font enumeration (ANSI, symbol and OEM character sets
// only, each face name once, at most 750) and sorted in ordinal order.
#include "app/editor/font_names.h"

#include <cstddef>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kestrova::editor {

namespace {

// The enumeration stops once this many names are collected.
constexpr std::size_t kMaxFontNames = 750;
// Slots the name list starts with.
constexpr std::size_t kInitialFontSlots = 11;

constexpr int kAnsiCharSet = 0;
constexpr int kSymbolCharSet = 2;
constexpr int kOemCharSet = 255;
constexpr int kRasterFontType = 1;

bool IsListedCharSet(int charSet) {
  return charSet == kAnsiCharSet || charSet == kSymbolCharSet || charSet == kOemCharSet;
}

// The face name as the font description holds it: up to its first NUL.
std::string FaceName(const platform::FontFamily& family) {
  return family.faceName.substr(0, family.faceName.find('\0'));
}

// Whether a family reported by the platform joins the list: an ANSI, symbol
// or OEM character set and a face name that is not blank (a blank row would
// make the layout's font empty). The raster face "Symbol" (font type 1)
// stays out; a TrueType "Symbol" is listed.
bool IsListedFamily(const platform::FontFamily& family, const std::string& name) {
  if (!IsListedCharSet(family.charSet)) return false;
  if (name.find_first_not_of(' ') == std::string::npos) return false;
  return !(name == "Symbol" && family.fontType == kRasterFontType);
}

// Ordinal order: character codes compared one by one as unsigned bytes, so
// capitals sort before small letters.
bool OrdinalLess(const std::string& a, const std::string& b) {
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

// The middle of lo..hi, a half rounded to the even neighbour.
long MiddleIndex(long lo, long hi) {
  const long sum = lo + hi;
  long middle = sum / 2;
  if (sum % 2 != 0 && middle % 2 != 0) middle += 1;
  return middle;
}

}  // namespace

// The platform reports a family once per character set it offers; each face
// name is collected once, in the order reported, until 750 are collected.
void EnumerateFonts(LayoutEditor& editor) {
  std::vector<std::string>& names = editor.FontNames;
  names.clear();
  names.reserve(kInitialFontSlots);
  std::unordered_set<std::string> seen;
  for (const platform::FontFamily& family : editor.Ui().platform.fonts.EnumerateFontFamilies()) {
    if (names.size() >= kMaxFontNames) break;
    std::string name = FaceName(family);
    if (!IsListedFamily(family, name) || !seen.insert(name).second) continue;
    names.push_back(std::move(name));
  }
}

// Quicksort of a[lo..hi] into ascending ordinal order around the middle
// element; indexes outside the array are left out.
void SortStrings(std::vector<std::string>& a, long lo, long hi) {
  if (lo < 0) lo = 0;
  if (hi > static_cast<long>(a.size()) - 1) hi = static_cast<long>(a.size()) - 1;
  if (lo >= hi) return;
  const std::string pivot = a[static_cast<std::size_t>(MiddleIndex(lo, hi))];
  long i = lo;
  long j = hi;
  while (i <= j) {
    while (OrdinalLess(a[static_cast<std::size_t>(i)], pivot) && i < hi) ++i;
    while (OrdinalLess(pivot, a[static_cast<std::size_t>(j)]) && j > lo) --j;
    if (i <= j) {
      SwapStrings(a, i, j);
      ++i;
      --j;
    }
  }
  if (lo < j) SortStrings(a, lo, j);
  if (i < hi) SortStrings(a, i, hi);
}

void SwapStrings(std::vector<std::string>& a, long i, long j) {
  const long size = static_cast<long>(a.size());
  if (i < 0 || j < 0 || i >= size || j >= size) return;
  std::swap(a[static_cast<std::size_t>(i)], a[static_cast<std::size_t>(j)]);
}

}  // namespace kestrova::editor
