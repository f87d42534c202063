// Icons and cursors compiled into the program, by number.
#include "platform/win32/win32_resources.h"

#include <windows.h>

#include "platform/win32/win32_gdi_cache.h"

namespace kestrova::platform::win32 {

std::optional<PixelSize> Win32Resources::IconSize(int number) const {
  HICON icon = Cache().Icon(number, 0, 0);
  if (icon == nullptr) return std::nullopt;
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return std::nullopt;
  BITMAP bm{};
  HBITMAP source = info.hbmColor ? info.hbmColor : info.hbmMask;
  GetObjectA(source, sizeof(bm), &bm);
  PixelSize size{bm.bmWidth, info.hbmColor ? bm.bmHeight : bm.bmHeight / 2};
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return size;
}

bool Win32Resources::HasCursor(int number) const {
  return FindResourceA(ProgramInstance(), MAKEINTRESOURCEA(number),
                       MAKEINTRESOURCEA(12) /* RT_GROUP_CURSOR */) != nullptr;
}

}  // namespace kestrova::platform::win32
