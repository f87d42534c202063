// The notification icon as a user sees it in a Wine desktop's taskbar.
#include "tests/e2e/common/notification_area.h"

#include <climits>
#include <cstdlib>

#include "tests/e2e/common/desktop_helpers.h"
#include "tests/e2e/common/win_input.h"

namespace kestrova::e2e {

namespace {

void MovePointer(POINT at) {
  INPUT in = PointerInput(at.x, at.y, 0);
  SendInput(1, &in, sizeof(in));
  Sleep(40);
}

struct TipSearch {
  HWND tooltip = nullptr;
  POINT iconAt{};
};

// A shown tooltip window next to the icon (the taskbar's, not a program's).
BOOL CALLBACK FindTooltip(HWND hwnd, LPARAM lp) {
  auto* search = reinterpret_cast<TipSearch*>(lp);
  char cls[64] = {};
  GetClassNameA(hwnd, cls, sizeof(cls));
  RECT r{};
  if (lstrcmpiA(cls, "tooltips_class32") != 0 || !IsWindowVisible(hwnd) || !GetWindowRect(hwnd, &r)) return TRUE;
  if (std::abs(r.bottom - search->iconAt.y) > 80 || r.left > search->iconAt.x + 40) return TRUE;
  search->tooltip = hwnd;
  return FALSE;
}

HWND ShownTooltip(POINT icon) {
  TipSearch search;
  search.iconAt = icon;
  EnumWindows(FindTooltip, reinterpret_cast<LPARAM>(&search));
  return search.tooltip;
}

// A 32-bit top-down bitmap of size x size pixels with its bits.
struct Pixels {
  HBITMAP bitmap = nullptr;
  DWORD* bits = nullptr;
  int size = 0;
  explicit Pixels(int s) : size(s) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = s;
    info.bmiHeader.biHeight = -s;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* raw = nullptr;
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &raw, nullptr, 0);
    bits = static_cast<DWORD*>(raw);
  }
  ~Pixels() { DeleteObject(bitmap); }
  Pixels(const Pixels&) = delete;
  Pixels& operator=(const Pixels&) = delete;
};

long Difference(const Pixels& a, const Pixels& b) {
  long sum = 0;
  for (int i = 0; i < a.size * a.size; ++i) {
    for (int shift = 0; shift < 24; shift += 8) {
      sum += std::abs(static_cast<int>((a.bits[i] >> shift) & 0xFF) - static_cast<int>((b.bits[i] >> shift) & 0xFF));
    }
  }
  return sum;
}

// The smallest difference between the screen's box and the icon drawn on
// the box's corner colour at any offset inside the box.
long NearestDrawing(const Pixels& screen, HICON icon, int iconSize) {
  Pixels drawn(screen.size);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, drawn.bitmap);
  long best = LONG_MAX;
  for (int dy = 0; dy + iconSize <= screen.size; ++dy) {
    for (int dx = 0; dx + iconSize <= screen.size; ++dx) {
      for (int i = 0; i < screen.size * screen.size; ++i) drawn.bits[i] = screen.bits[0];
      DrawIconEx(dc, dx, dy, icon, iconSize, iconSize, 0, nullptr, DI_NORMAL);
      GdiFlush();
      const long d = Difference(screen, drawn);
      if (d < best) best = d;
    }
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  return best;
}

}  // namespace

bool ReadIconTip(int seconds, std::string& tip) {
  POINT icon{};
  if (!TrayIconPoint(icon)) return false;
  // Away first, so the tooltip shown is a fresh one with the current tip.
  MovePointer(POINT{icon.x - 300, icon.y - 300});
  WaitUntil(2, [&] { return ShownTooltip(icon) == nullptr; });
  HWND tooltip = nullptr;
  for (int waited = 0; waited <= seconds * 1000 && tooltip == nullptr; waited += 250) {
    MovePointer(POINT{icon.x + (waited / 250) % 2, icon.y});
    Sleep(210);
    tooltip = ShownTooltip(icon);
  }
  if (tooltip == nullptr) return false;
  char text[256] = {};
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutA(tooltip, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 2000,
                           &copied)) {
    return false;
  }
  tip = text;
  MovePointer(POINT{icon.x - 300, icon.y - 300});
  return true;
}

int ShownIconId(const std::string& exePath, const std::vector<int>& ids) {
  POINT icon{};
  if (!TrayIconPoint(icon)) return 0;
  const int iconSize = GetSystemMetrics(SM_CXSMICON);
  Pixels screen(iconSize + 6);
  HDC screenDc = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screenDc);
  HGDIOBJ old = SelectObject(dc, screen.bitmap);
  BitBlt(dc, 0, 0, screen.size, screen.size, screenDc, icon.x - screen.size / 2, icon.y - screen.size / 2, SRCCOPY);
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screenDc);
  HMODULE file = LoadLibraryExA(exePath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (file == nullptr) return 0;
  int bestId = 0;
  long best = LONG_MAX;
  for (int id : ids) {
    HICON picture = static_cast<HICON>(LoadImageA(file, MAKEINTRESOURCEA(id), IMAGE_ICON, iconSize, iconSize, 0));
    if (picture == nullptr) continue;
    const long d = NearestDrawing(screen, picture, iconSize);
    DestroyIcon(picture);
    if (d < best) {
      best = d;
      bestId = id;
    }
  }
  FreeLibrary(file);
  return bestId;
}

std::string ProgramPathOf(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
  if (handle == nullptr) return "";
  char path[MAX_PATH] = {};
  DWORD size = MAX_PATH;
  const BOOL ok = QueryFullProcessImageNameA(handle, 0, path, &size);
  CloseHandle(handle);
  return ok ? std::string(path, size) : "";
}

}  // namespace kestrova::e2e
