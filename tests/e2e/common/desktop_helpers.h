// What the Wine suite's drivers do on the desktop as a user sees it, shared
// by the drivers of the program and of the demos:
// - SettleProgramOf: waits until a program has handled what was queued and
//   has no window left with a part still to paint, without asking it to
//   paint anything (a forced redraw would hide a screen that does not follow
//   the program's state);
// - ClickTrayIcon: a real click on the notification icon in the taskbar of
//   Wine's virtual desktop, as a user brings a hidden program back.
#pragma once

#include <windows.h>

#include <vector>

namespace kestrova::e2e {

namespace settle_detail {

struct ProgramWindows {
  DWORD process = 0;
  std::vector<HWND> windows;
};

inline BOOL CALLBACK CollectChild(HWND hwnd, LPARAM lp) {
  reinterpret_cast<ProgramWindows*>(lp)->windows.push_back(hwnd);
  return TRUE;
}

inline BOOL CALLBACK CollectTopLevel(HWND hwnd, LPARAM lp) {
  auto* found = reinterpret_cast<ProgramWindows*>(lp);
  DWORD process = 0;
  GetWindowThreadProcessId(hwnd, &process);
  if (process != found->process || !IsWindowVisible(hwnd)) return TRUE;
  found->windows.push_back(hwnd);
  EnumChildWindows(hwnd, CollectChild, lp);
  return TRUE;
}

// True when no shown window of the process has a part still to paint.
inline bool AllPainted(DWORD process) {
  ProgramWindows found;
  found.process = process;
  EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&found));
  for (HWND w : found.windows) {
    if (IsWindowVisible(w) && GetUpdateRect(w, nullptr, FALSE)) return false;
  }
  return true;
}

}  // namespace settle_detail

// Waits, at most `boundMs`, until the program owning `anyWindow` has handled
// its queued messages and painted every shown window; true when it has.
// Nothing is invalidated or redrawn here.
inline bool SettleProgramOf(HWND anyWindow, int boundMs = 3000) {
  DWORD process = 0;
  GetWindowThreadProcessId(anyWindow, &process);
  if (process == 0) return false;
  const DWORD end = GetTickCount() + static_cast<DWORD>(boundMs);
  int calm = 0;
  while (GetTickCount() < end) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(anyWindow, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &result)) return false;
    Sleep(100);
    calm = settle_detail::AllPainted(process) ? calm + 1 : 0;
    if (calm >= 2) return true;  // twice in a row: the idle repaint has run too
  }
  return false;
}

// The screen centre of the rightmost icon of the taskbar's notification area
// (Wine's virtual desktop draws its icons from the right end of the taskbar),
// or false when there is no taskbar.
inline bool TrayIconPoint(POINT& at) {
  HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
  RECT r{};
  if (taskbar == nullptr || !IsWindowVisible(taskbar) || !GetWindowRect(taskbar, &r)) return false;
  const int iconBox = GetSystemMetrics(SM_CXSMICON) + 4;  // the icon and its border
  at.x = r.right - iconBox / 2;
  at.y = (r.top + r.bottom) / 2;
  return true;
}

// Moves the pointer to a screen point and clicks with the given button.
inline void RealClickAt(POINT at, DWORD down = MOUSEEVENTF_LEFTDOWN, DWORD up = MOUSEEVENTF_LEFTUP) {
  auto send = [&](DWORD flags) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = static_cast<LONG>((at.x * 65535.0) / (GetSystemMetrics(SM_CXSCREEN) - 1));
    in.mi.dy = static_cast<LONG>((at.y * 65535.0) / (GetSystemMetrics(SM_CYSCREEN) - 1));
    in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    SendInput(1, &in, sizeof(in));
    Sleep(40);
  };
  send(0);
  send(down);
  send(up);
}

// A real left click on the notification icon; false when there is no taskbar.
inline bool ClickTrayIcon() {
  POINT at{};
  if (!TrayIconPoint(at)) return false;
  RealClickAt(at);
  return true;
}

}  // namespace kestrova::e2e
