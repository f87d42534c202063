// The notification icon as a user sees it in a Wine desktop's taskbar.
#include "tests/e2e/common/notification_area.h"

#include <commctrl.h>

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
  if ((GetWindowLongA(hwnd, GWL_STYLE) & TTS_BALLOON) != 0) return TRUE;  // a balloon, not the tip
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

}  // namespace

bool ReadIconTip(int seconds, std::string& tip) {
  POINT icon{};
  if (!TrayIconPoint(icon)) return false;
  // Away first, so the tooltip shown is a fresh one with the current tip.
  MovePointer(POINT{icon.x - 300, icon.y - 300});
  WaitUntil(2, [&] { return ShownTooltip(icon) == nullptr; });
  // The tooltip comes once the pointer has rested on the icon a while (each
  // move starts the wait again); it is rested anew every three seconds.
  HWND tooltip = nullptr;
  for (int waited = 0; waited <= seconds * 1000 && tooltip == nullptr; waited += 100) {
    if (waited % 3000 == 0) {
      MovePointer(POINT{icon.x - 1, icon.y});
      MovePointer(icon);
    }
    Sleep(100);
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

}  // namespace kestrova::e2e
