// Measuring text and listing font families with GDI.
#include "platform/win32/win32_fonts.h"

#include <windows.h>

#include <algorithm>

#include "platform/win32/win32_gdi_cache.h"

namespace kestrova::platform::win32 {

namespace {

// Each face arrives once per character set, and an entry already listed is skipped. Returning 1
// keeps the enumeration going.
int CALLBACK CollectFamily(const LOGFONTA* lf, const TEXTMETRICA*, DWORD fontType, LPARAM lp) {
  auto* families = reinterpret_cast<std::vector<FontFamily>*>(lp);
  FontFamily f{lf->lfFaceName, lf->lfCharSet, static_cast<int>(fontType)};
  if (std::find(families->begin(), families->end(), f) == families->end()) families->push_back(f);
  return 1;
}

}  // namespace

std::optional<PixelSize> Win32Fonts::MeasureText(const TextFont& font,
                                                std::string_view text) const {
  // Each line is measured in the cached font on a screen DC, and every line adds tmHeight to the
  // height.
  HFONT hfont = Cache().Font(font);
  if (hfont == nullptr) return std::nullopt;
  HDC dc = GetDC(nullptr);
  if (dc == nullptr) return std::nullopt;
  HGDIOBJ old = SelectObject(dc, hfont);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  int widest = 0;
  int lines = 0;
  size_t start = 0;
  bool ok = true;
  while (true) {
    size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    SIZE size{};
    // An empty line is not measured and counts as width 0.
    if (end > start && !GetTextExtentPoint32A(dc, text.data() + start, static_cast<int>(end - start), &size)) {
      ok = false;
    }
    widest = std::max<int>(widest, size.cx);
    ++lines;
    if (end >= text.size()) break;
    // CR LF counts as a single break.
    if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // If any line failed to measure, no size is returned, after the DC has been released.
  if (!ok) return std::nullopt;
  return PixelSize{widest, lines * static_cast<int>(tm.tmHeight)};
}

std::vector<FontFamily> Win32Fonts::EnumerateFontFamilies() const {
  std::vector<FontFamily> families;
  HDC dc = GetDC(nullptr);
  if (dc == nullptr) return families;
  LOGFONTA lf{};
  // With DEFAULT_CHARSET and no face name, every face is listed once for each character set it
  // has.
  lf.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExA(dc, &lf, reinterpret_cast<FONTENUMPROCA>(CollectFamily),
                      reinterpret_cast<LPARAM>(&families), 0);
  ReleaseDC(nullptr, dc);
  return families;
}

}  // namespace kestrova::platform::win32
