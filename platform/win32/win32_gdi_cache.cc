// The program's instance, the screen's density and the GDI object cache.
#include "platform/win32/win32_gdi_cache.h"

#include <cmath>

namespace kestrova::platform::win32 {

namespace {

int DeviceCaps(int index) {
  HDC screen = GetDC(nullptr);
  int dpi = screen ? GetDeviceCaps(screen, index) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

// What the system holds of one face: whether it has it at all, whether in
// the ANSI character set, and the first character set it was listed in.
struct FaceCharsets {
  bool any = false;
  bool ansi = false;
  BYTE first = DEFAULT_CHARSET;
};

int CALLBACK NoteFaceCharset(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM seen) {
  auto& s = *reinterpret_cast<FaceCharsets*>(seen);
  if (!s.any) s.first = font->lfCharSet;
  s.any = true;
  if (font->lfCharSet == ANSI_CHARSET) s.ansi = true;
  return 1;
}

// The character set to ask for a face in. A face the system has only in the
// symbol or OEM set (as many 8-bit regional-language fonts are) is asked for
// in that set: asked for in the default set, the font mapper may put another
// face in its place and the font's own glyphs would never be drawn.
BYTE CharsetForFace(const std::string& face) {
  FaceCharsets seen;
  HDC dc = GetDC(nullptr);
  if (dc == nullptr) return DEFAULT_CHARSET;
  LOGFONTA lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpynA(lf.lfFaceName, face.c_str(), LF_FACESIZE);
  EnumFontFamiliesExA(dc, &lf, NoteFaceCharset, reinterpret_cast<LPARAM>(&seen), 0);
  ReleaseDC(nullptr, dc);
  return (!seen.any || seen.ansi) ? DEFAULT_CHARSET : seen.first;
}

}  // namespace

HINSTANCE ProgramInstance() { return GetModuleHandleA(nullptr); }

int ScreenDpiX() { return DeviceCaps(LOGPIXELSX); }
int ScreenDpiY() { return DeviceCaps(LOGPIXELSY); }

GdiCache::~GdiCache() {
  for (auto& [key, font] : fonts_) DeleteObject(font);
  for (auto& [key, icon] : icons_) {
    if (icon) DestroyIcon(icon);
  }
}

HFONT GdiCache::Font(const TextFont& wanted) {
  auto key = std::make_tuple(wanted.name, std::lround(wanted.size * 100), wanted.bold, wanted.underline,
                             wanted.italic);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  LOGFONTA lf{};
  // The program sizes its fonts as it sizes its controls: in points of
  // the reference screen (96 dots per inch), already scaled to the screen
  // in pixels by the program. Converting them at the screen's own DPI would
  // make every text outgrow its box on a scaled screen.
  lf.lfHeight = -static_cast<LONG>(std::lround(wanted.size * kReferenceDpi / 72.0));
  lf.lfWeight = wanted.bold ? FW_BOLD : FW_NORMAL;
  lf.lfUnderline = wanted.underline ? TRUE : FALSE;
  lf.lfItalic = wanted.italic ? TRUE : FALSE;
  lf.lfCharSet = CharsetForFace(wanted.name);
  lf.lfQuality = DEFAULT_QUALITY;
  lstrcpynA(lf.lfFaceName, wanted.name.c_str(), LF_FACESIZE);
  HFONT font = CreateFontIndirectA(&lf);
  fonts_[key] = font;
  return font;
}

HICON GdiCache::Icon(int number, int width, int height) {
  auto key = std::make_tuple(number, width, height);
  auto it = icons_.find(key);
  if (it != icons_.end()) return it->second;
  HICON icon = static_cast<HICON>(
      LoadImageA(ProgramInstance(), MAKEINTRESOURCEA(number), IMAGE_ICON, width, height, 0));
  icons_[key] = icon;
  return icon;
}

HCURSOR GdiCache::Cursor(int number) {
  auto it = cursors_.find(number);
  if (it != cursors_.end()) return it->second;
  HCURSOR cursor = static_cast<HCURSOR>(
      LoadImageA(ProgramInstance(), MAKEINTRESOURCEA(number), IMAGE_CURSOR, 0, 0, LR_SHARED));
  cursors_[number] = cursor;
  return cursor;
}

GdiCache& Cache() {
  static GdiCache cache;
  return cache;
}

}  // namespace kestrova::platform::win32
