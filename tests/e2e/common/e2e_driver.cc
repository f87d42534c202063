// Drives a demo program from outside as a user would: finds a window by
// caption and sends real pointer moves, clicks and keystrokes with SendInput.
// The forms demo and the menu demo both take their input from it.
//   e2e_driver wait CAPTION [ms]        the window exists and is visible
//   e2e_driver gone CAPTION [ms]        the window no longer exists
//   e2e_driver move CAPTION X Y         moves the pointer to client pixel X, Y
//   e2e_driver click CAPTION X Y        left click at client pixel X, Y
//   e2e_driver hold CAPTION X Y MS      presses at X, Y and releases MS later
//   e2e_driver drag CAPTION X1 Y1 X2 Y2 presses at X1, Y1, moves to X2, Y2, releases
//   e2e_driver type CAPTION TEXT        types the text
//   e2e_driver key CAPTION VK           presses and releases a virtual key
//   e2e_driver close CAPTION            sends the system close command
//   e2e_driver settle CAPTION           the window's program has painted everything (nothing
//                                       is redrawn for it)
// Exit code 0 on success, 1 on failure (with a message on stderr).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/e2e/common/desktop_helpers.h"
#include "win_input.h"

namespace kestrova::e2e {
namespace {

// Sends one input and gives the target time to take it before the next.
void Send(INPUT input) {
  SendInput(1, &input, sizeof(input));
  Sleep(40);
}

// Moves the pointer to client pixel (x, y) of `hwnd`, with button `flags`.
void PointerAt(HWND hwnd, int x, int y, DWORD flags) {
  POINT pt{x, y};
  ClientToScreen(hwnd, &pt);
  Send(PointerInput(pt.x, pt.y, flags));
}

// Presses and releases a virtual key.
void Tap(WORD vk) {
  Send(KeyInput(vk, false));
  Send(KeyInput(vk, true));
}

// Types each character with the key (and Shift) the keyboard layout gives it.
void TypeText(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) {
    const SHORT scan = VkKeyScanA(*p);
    const WORD vk = LOBYTE(scan);
    const bool shift = (HIBYTE(scan) & 1) != 0;
    if (shift) Send(KeyInput(VK_SHIFT, false));
    Tap(vk);
    if (shift) Send(KeyInput(VK_SHIFT, true));
  }
}

// Runs one command against the captioned window; the process exit code.
int Drive(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: e2e_driver COMMAND CAPTION ...\n");
    return 1;
  }
  const std::string command = argv[1];
  const char* caption = argv[2];
  const int timeout = argc > 3 ? std::atoi(argv[3]) : 10000;
  if (command == "wait") return WaitForWindow(caption, timeout, true) ? 0 : 1;
  if (command == "gone") return WaitForWindow(caption, timeout, false) ? 0 : 1;
  if (!WaitForWindow(caption, 10000, true)) {
    std::fprintf(stderr, "no window \"%s\"\n", caption);
    return 1;
  }
  HWND hwnd = FindShown(caption);
  if (command == "close") {
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
    return 0;
  }
  if (command == "settle") {
    // The owner has handled everything queued and painted; nothing is
    // redrawn for it, so the screenshot shows what a user sees.
    return kestrova::e2e::SettleProgramOf(hwnd) ? 0 : 1;
  }
  BringToForeground(hwnd);
  if ((command == "move" || command == "click") && argc >= 5) {
    const int x = std::atoi(argv[3]);
    const int y = std::atoi(argv[4]);
    PointerAt(hwnd, x, y, 0);
    if (command == "click") {
      PointerAt(hwnd, x, y, MOUSEEVENTF_LEFTDOWN);
      PointerAt(hwnd, x, y, MOUSEEVENTF_LEFTUP);
    }
    return 0;
  }
  if (command == "hold" && argc >= 6) {
    const int x = std::atoi(argv[3]);
    const int y = std::atoi(argv[4]);
    PointerAt(hwnd, x, y, 0);
    PointerAt(hwnd, x, y, MOUSEEVENTF_LEFTDOWN);
    Sleep(static_cast<DWORD>(std::atoi(argv[5])));
    PointerAt(hwnd, x, y, MOUSEEVENTF_LEFTUP);
    return 0;
  }
  if (command == "drag" && argc >= 7) {
    const int x1 = std::atoi(argv[3]);
    const int y1 = std::atoi(argv[4]);
    const int x2 = std::atoi(argv[5]);
    const int y2 = std::atoi(argv[6]);
    PointerAt(hwnd, x1, y1, 0);
    PointerAt(hwnd, x1, y1, MOUSEEVENTF_LEFTDOWN);
    for (int step = 1; step <= 10; ++step) {
      PointerAt(hwnd, x1 + (x2 - x1) * step / 10, y1 + (y2 - y1) * step / 10, 0);
    }
    PointerAt(hwnd, x2, y2, MOUSEEVENTF_LEFTUP);
    return 0;
  }
  if (command == "type" && argc >= 4) {
    TypeText(argv[3]);
    return 0;
  }
  if (command == "key" && argc >= 4) {
    Tap(static_cast<WORD>(std::atoi(argv[3])));
    return 0;
  }
  std::fprintf(stderr, "unknown command %s\n", command.c_str());
  return 1;
}

}  // namespace
}  // namespace kestrova::e2e

int main(int argc, char** argv) { return kestrova::e2e::Drive(argc, argv); }
