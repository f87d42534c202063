// The yardstick of the start-up benchmark: the smallest Win32 program that
// does what KESTROVA.EXE's start-up does: it registers a class, makes a
// window and shows it, adds a notification icon and hides the window behind
// it. Its caption becomes "KestrovaMinimalTray Ready" once the window hides;
// it ends on the close command, removing the icon.
#include <windows.h>
#include <shellapi.h>

namespace {

NOTIFYICONDATAA gIcon{};

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CLOSE) {
    Shell_NotifyIconA(NIM_DELETE, &gIcon);
    DestroyWindow(hwnd);
    return 0;
  }
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.lpszClassName = "KestrovaMinimalTray";
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowA(wc.lpszClassName, "KestrovaMinimalTray", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                            nullptr, nullptr, instance, nullptr);
  gIcon.cbSize = NOTIFYICONDATAA_V1_SIZE;
  gIcon.hWnd = hwnd;
  gIcon.uID = 1;
  gIcon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  gIcon.uCallbackMessage = WM_MOUSEMOVE;
  gIcon.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
  lstrcpynA(gIcon.szTip, "KestrovaMinimalTray", 64);
  ShowWindow(hwnd, SW_SHOW);
  UpdateWindow(hwnd);
  Shell_NotifyIconA(NIM_ADD, &gIcon);
  ShowWindow(hwnd, SW_HIDE);
  SetWindowTextA(hwnd, "KestrovaMinimalTray Ready");
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
