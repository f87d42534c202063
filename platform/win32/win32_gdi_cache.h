// What the Win32 services share: the program's instance, the screen's dots
// per inch and the fonts, icons and cursors made once and kept for the
// program's life.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <tuple>

#include "platform/platform_types.h"

namespace kestrova::platform::win32 {

// The dots per inch the program's layout and font sizes are given for.
inline constexpr double kReferenceDpi = 96;

HINSTANCE ProgramInstance();

// The screen's horizontal and vertical dots per inch (96 when unknown).
int ScreenDpiX();
int ScreenDpiY();

// Fonts, icons and cursors made once and kept for the program's life.
class GdiCache {
 public:
  ~GdiCache();
  HFONT Font(const TextFont& wanted);
  // Icon `number` at a size; width 0 loads the resource's own size.
  HICON Icon(int number, int width, int height);
  HCURSOR Cursor(int number);

 private:
  std::map<std::tuple<std::string, long, bool, bool, bool>, HFONT> fonts_;
  std::map<std::tuple<int, int, int>, HICON> icons_;
  std::map<int, HCURSOR> cursors_;
};

// The program's one cache.
GdiCache& Cache();

}  // namespace kestrova::platform::win32
