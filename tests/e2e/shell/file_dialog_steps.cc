// The file dialog steps of shell_driver.
#include "tests/e2e/shell/file_dialog_steps.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/e2e/common/win_input.h"


namespace kestrova::e2e {

namespace {

int Fail(const std::string& why) {
  std::fprintf(stderr, "shell_driver: %s\n", why.c_str());
  return 1;
}

// Carries the wanted caption into the EnumWindows callback and the matching window back out; found
// stays null when no shown window matches.
struct Search {
  std::string title;
  HWND found = nullptr;
};

// A shown top-level window with exactly this caption.
HWND ShownWindowTitled(const std::string& title) {
  Search search{title};
  // The callback gets the Search through LPARAM and stops the walk with FALSE at the first shown
  // match, so of several windows with one caption the first in enumeration order wins; captions
  // longer than 255 characters are cut short and never match.
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        char caption[256] = {};
        GetWindowTextA(window, caption, sizeof(caption));
        if (IsWindowVisible(window) && s->title == caption) {
          s->found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Presses a key with Shift held.
void PressShifted(WORD vk) {
  INPUT shift{};
  shift.type = INPUT_KEYBOARD;
  shift.ki.wVk = VK_SHIFT;
  Send(shift);
  PressKey(vk);
  shift.ki.dwFlags = KEYEVENTF_KEYUP;
  Send(shift);
}

// Types a text key by key, with Shift where the character needs it.
void TypeText(const std::string& text) {
  for (char c : text) {
    const SHORT scan = VkKeyScanA(c);
    // -1 means no key on the current layout gives this character; it is skipped, so the typed text
    // can come out shorter than asked.
    if (scan == -1) continue;
    // Only the Shift bit is honoured; a character that also needs Ctrl or Alt is typed without
    // them.
    if (scan & 0x100) {
      PressShifted(static_cast<WORD>(scan & 0xFF));
    } else {
      PressKey(static_cast<WORD>(scan & 0xFF));
    }
  }
}

// The dialog in front, its file name box emptied, the path typed, Enter.
int FillDialog(const std::string& title, const std::string& path) {
  HWND dialog = ShownWindowTitled(title);
  if (dialog == nullptr) return Fail("no dialog titled " + title);
  SetForegroundWindow(dialog);
  // Input goes to the foreground window, so typing before the dialog is in front would land in
  // another window.
  if (!WaitUntil(5, [dialog] { return GetForegroundWindow() == dialog; })) {
    return Fail("the dialog did not come to the front");
  }
  // End, then Shift+Home selects everything in the focused box and Delete clears it, so the path
  // replaces what the dialog prefilled instead of being added to it.
  PressKey(VK_END);
  PressShifted(VK_HOME);
  PressKey(VK_DELETE);
  TypeText(path);
  Sleep(200);
  PressKey(VK_RETURN);
  return 0;
}

}  // namespace

int FileDialogStepCommand(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  const std::string arg = argc > 2 ? argv[2] : "";
  const int seconds = argc > 3 ? std::atoi(argv[3]) : 10;
  if (command == "wait-dialog") {
    return WaitUntil(seconds, [&] { return ShownWindowTitled(arg) != nullptr; })
               ? 0
               : Fail("no dialog titled " + arg);
  }
  if (command == "dialog-gone") {
    return WaitUntil(seconds, [&] { return ShownWindowTitled(arg) == nullptr; })
               ? 0
               : Fail("the dialog " + arg + " stays up");
  }
  if (command == "fill-dialog") {
    if (argc < 4) return Fail("fill-dialog TITLE PATH");
    return FillDialog(arg, argv[3]);
  }
  if (command == "open-verb") {
    // ShellExecuteA returns a value above 32 on success and an error code at or below 32
    // otherwise.
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteA(nullptr, "open", arg.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32 ? 0 : Fail("the shell could not open " + arg);
  }
  // -1 tells shell_driver's main to try its other step sets.
  return -1;
}

}  // namespace kestrova::e2e
