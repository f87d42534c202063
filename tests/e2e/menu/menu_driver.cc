// Drives the menu demo from outside as a user would: finds a window by
// caption and sends real pointer moves, clicks and keystrokes with SendInput.
//   menu_driver wait CAPTION [ms]        the window exists and is visible
//   menu_driver gone CAPTION [ms]        the window no longer exists
//   menu_driver move CAPTION X Y         moves the pointer to client pixel X, Y
//   menu_driver click CAPTION X Y        left click at client pixel X, Y
//   menu_driver hold CAPTION X Y MS      presses at X, Y and releases MS later
//   menu_driver drag CAPTION X1 Y1 X2 Y2 presses at X1, Y1, moves to X2, Y2, releases
//   menu_driver type CAPTION TEXT        types the text
//   menu_driver key CAPTION VK           presses and releases a virtual key
//   menu_driver close CAPTION            sends the system close command
//   menu_driver settle CAPTION           the window has repainted
// Exit code 0 on success, 1 on failure (with a message on stderr).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

HWND FindShown(const char* caption) {
  HWND hwnd = FindWindowA(nullptr, caption);
  return hwnd != nullptr && IsWindowVisible(hwnd) ? hwnd : nullptr;
}

bool WaitFor(const char* caption, int ms, bool shown) {
  for (int waited = 0; waited <= ms; waited += 50) {
    if ((FindShown(caption) != nullptr) == shown) return true;
    Sleep(50);
  }
  return false;
}

void Send(INPUT input) {
  SendInput(1, &input, sizeof(input));
  Sleep(40);  // the target takes each input in turn
}

void PointerAt(HWND hwnd, int x, int y, DWORD flags) {
  POINT pt{x, y};
  ClientToScreen(hwnd, &pt);
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = static_cast<LONG>((pt.x * 65535.0) / (GetSystemMetrics(SM_CXSCREEN) - 1));
  in.mi.dy = static_cast<LONG>((pt.y * 65535.0) / (GetSystemMetrics(SM_CYSCREEN) - 1));
  in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  Send(in);
}

void Key(WORD vk, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, 0));
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  Send(in);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: menu_driver COMMAND CAPTION ...\n");
    return 1;
  }
  const std::string command = argv[1];
  const char* caption = argv[2];
  const int timeout = argc > 3 ? std::atoi(argv[3]) : 10000;
  if (command == "wait") return WaitFor(caption, timeout, true) ? 0 : 1;
  if (command == "gone") return WaitFor(caption, timeout, false) ? 0 : 1;
  if (!WaitFor(caption, 10000, true)) {
    std::fprintf(stderr, "no window \"%s\"\n", caption);
    return 1;
  }
  HWND hwnd = FindShown(caption);
  if (command == "close") {
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
    return 0;
  }
  if (command == "settle") {
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(hwnd, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &result) != 0 ? 0 : 1;
  }
  SetForegroundWindow(hwnd);
  for (int i = 0; i < 40 && GetForegroundWindow() != hwnd; ++i) Sleep(25);
  if ((command == "move" || command == "click") && argc >= 5) {
    int x = std::atoi(argv[3]);
    int y = std::atoi(argv[4]);
    PointerAt(hwnd, x, y, 0);
    if (command == "click") {
      PointerAt(hwnd, x, y, MOUSEEVENTF_LEFTDOWN);
      PointerAt(hwnd, x, y, MOUSEEVENTF_LEFTUP);
    }
    return 0;
  }
  if (command == "hold" && argc >= 6) {
    int x = std::atoi(argv[3]);
    int y = std::atoi(argv[4]);
    PointerAt(hwnd, x, y, 0);
    PointerAt(hwnd, x, y, MOUSEEVENTF_LEFTDOWN);
    Sleep(static_cast<DWORD>(std::atoi(argv[5])));
    PointerAt(hwnd, x, y, MOUSEEVENTF_LEFTUP);
    return 0;
  }
  if (command == "drag" && argc >= 7) {
    int x1 = std::atoi(argv[3]);
    int y1 = std::atoi(argv[4]);
    int x2 = std::atoi(argv[5]);
    int y2 = std::atoi(argv[6]);
    PointerAt(hwnd, x1, y1, 0);
    PointerAt(hwnd, x1, y1, MOUSEEVENTF_LEFTDOWN);
    for (int step = 1; step <= 10; ++step) {
      PointerAt(hwnd, x1 + (x2 - x1) * step / 10, y1 + (y2 - y1) * step / 10, 0);
    }
    PointerAt(hwnd, x2, y2, MOUSEEVENTF_LEFTUP);
    return 0;
  }
  if (command == "type" && argc >= 4) {
    for (const char* p = argv[3]; *p != '\0'; ++p) {
      SHORT scan = VkKeyScanA(*p);
      const WORD vk = LOBYTE(scan);
      const bool shift = (HIBYTE(scan) & 1) != 0;
      if (shift) Key(VK_SHIFT, false);
      Key(vk, false);
      Key(vk, true);
      if (shift) Key(VK_SHIFT, true);
    }
    return 0;
  }
  if (command == "key" && argc >= 4) {
    const WORD vk = static_cast<WORD>(std::atoi(argv[3]));
    Key(vk, false);
    Key(vk, true);
    return 0;
  }
  std::fprintf(stderr, "unknown command %s\n", command.c_str());
  return 1;
}
