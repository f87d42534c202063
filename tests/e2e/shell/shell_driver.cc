// Drives the running KESTROVA.EXE for the Wine suite, one step per call:
// finds its main window, reads the notification icon from the taskbar and
// the screens (menu rows, about-box buttons, message boxes) through the
// program's accessibility interface, clicks and types with SendInput, and
// types into fresh typing targets to see whether the hook translates.
//   shell_driver wait-main SECONDS          the main window exists
//   shell_driver wait-hidden SECONDS        ... hides behind the icon and waits for input (in a
//                                           desktop: the icon shows its tip)
//   shell_driver wait-gone SECONDS          no main window is left
//   shell_driver tray                       in a Wine desktop: prints "<x> <y> <tip>", where the
//                                           notification icon is and its tip (its tooltip's text)
//   shell_driver drop-icon                  takes the program's icon out of the taskbar (as a
//                                           taskbar made anew has none); prints "gone"
//   shell_driver count                      prints the number of main windows
//   shell_driver show                       clicks the notification icon in the taskbar (without a
//                                           taskbar: posts the icon's left-button release); waits
//                                           until the main window is shown
//   shell_driver click-tray                 clicks the icon in the taskbar of a Wine desktop (fails
//                                           without a taskbar); prints "shown" once the main window is
//   shell_driver taskbar-buttons            prints the captions of the window buttons in the taskbar
//                                           of a Wine desktop, "|" between them
//   shell_driver taskbar-created            tells every window the taskbar was made anew, as
//                                           Explorer does when it restarts
//   shell_driver end-session                the sign-out messages, each sent with a bound: prints
//                                           whether the program let the session end ("ends") or
//                                           held it up ("refused"); the end message says which,
//                                           as the system's does
//   shell_driver icon-click-over TARGET_EXE real|posted
//                                           a new typing target in front, then the icon clicked in
//                                           the taskbar (real; Wine's taskbar then comes in front
//                                           itself) or its release message posted to the program
//                                           while the target stays in front (posted): prints the key
//                                           messages the target received, "none" for none
//   shell_driver alt-f4                     presses Alt+F4 on the keyboard
//   shell_driver main-in-front SECONDS      the main window becomes the foreground window (fails
//                                           naming the window in front instead)
//   shell_driver away-and-back TARGET_EXE   clicks a new program's window, then the caption of
//                                           the window that was in front before, as a user who
//                                           switches away and back
//   shell_driver click-row N                clicks main menu row N (1-6)
//   shell_driver hover-row N                moves the pointer over main menu row N until the menu
//                                           highlights it (no click)
//   shell_driver wait-about SECONDS         the about box is up
//   shell_driver click-about N              clicks about box button N (1 Close, 2 Restore, 3 BackUp)
//   shell_driver message SECONDS            waits for a message box, prints its text (CR as "|")
//   shell_driver key VK [VK...]             presses keys in turn (decimal virtual-key codes)
//   shell_driver typing TARGET_EXE plain|translated   types "ab" into a new target
//   shell_driver wait-about-closed SECONDS  the about box is gone
//   shell_driver settle                     the program has painted what it shows (nothing is
//                                           redrawn for it: the screenshot shows what a user sees)
//   shell_driver make-db PATH PASSWORD      a layout database keyed with another password
//   shell_driver open-db PATH               takes the database file for itself alone (no other
//                                           program holds it open) and opens it with the program's
//                                           password: prints OK, or why it could not
//   shell_driver close                      the system close command to the main window
//   shell_driver startup-time KESTROVA.EXE MINIMAL.EXE ROUNDS
//                                           start-up benchmark: milliseconds from process start to
//                                           the notification icon, each program in turn, and the ratio
//   shell_driver editor-click PART INDEX    clicks a layout editor bar control (PART 1 top-bar
//                                           button, 2 bottom-bar button, 3 top-bar label, 4 bottom-bar label)
//   shell_driver key-cell CODE              clicks the editor's key-list cell of character CODE
//   shell_driver char-cell CODE [right]     clicks (or right-clicks) the chooser cell of CODE
//   shell_driver editor-state               prints the editor's state line
//   shell_driver entry TYPE CODE            prints the editor's key-table entry
//   shell_driver box-button N               clicks message box button N (0 first)
//   shell_driver type TEXT                  types TEXT with the keyboard
//   shell_driver wait-editor SECONDS open|closed
//   shell_driver caption                    prints the main window's caption
//   shell_driver live-default TARGET_EXE KEYS  a target started first types KEYS (letters, a
//                                           capital with Shift); then "Set Default" with Yes and
//                                           OK; then the same target types them again: prints
//                                           "codes before|codes after|the notice"
//   shell_driver type-key TARGET_EXE KEYS   a new target types KEYS: prints the codes
//   shell_driver type-word TARGET_EXE ansi|unicode FACE KEYS
//                                           a new target of that window kind, drawing what it
//                                           receives in FACE, types KEYS (^x Ctrl, %x Alt, ~x F2):
//                                           prints the codes and stays open
//   shell_driver close-target ansi|unicode  closes that target of type-word
//   shell_driver add-layout, tray-menu, point-at-menu, menu-gone, start-target, type-into,
//   shell_driver a11y-...                   the steps over the program's accessible tree
//                                           (accessible_steps.h), and a11y-events (win_events.h)
//   switch-key, stop-target: the icon menu's and switch key's steps (tray_steps.h),
//   and the file dialog steps of file_dialog_steps.h.
// Exit code 0 on success, 1 on failure (with the reason on stderr).
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/store/database.h"
#include "app/store/layout_database.h"
#include "app/store/layout_schema.h"
#include "platform/secret_setting.h"
#include "tests/e2e/common/desktop_helpers.h"
#include "tests/e2e/common/accessible_client.h"
#include "tests/e2e/common/accessible_steps.h"
#include "tests/e2e/common/work_area_steps.h"
#include "tests/e2e/common/win_events.h"
#include "tests/e2e/common/program_screens.h"
#include "tests/e2e/common/notification_area.h"
#include "tests/e2e/common/win_input.h"
#include "tests/e2e/hook/e2e_support.h"
#include "tests/e2e/common/editor_screen_reader.h"
#include "tests/e2e/shell/file_dialog_steps.h"
#include "tests/e2e/shell/shared_database_steps.h"
#include "tests/e2e/shell/tray_steps.h"

namespace {

using kestrova::e2e::PointerAt;
using kestrova::e2e::PressKey;
using kestrova::e2e::Send;
using kestrova::e2e::WaitUntil;


struct Found {
  std::vector<HWND> windows;
};

BOOL CALLBACK Collect(HWND hwnd, LPARAM lp) {
  char cls[64] = {};
  char caption[256] = {};
  GetClassNameA(hwnd, cls, sizeof(cls));
  GetWindowTextA(hwnd, caption, sizeof(caption));
  // The keyboard viewer's caption starts alike; it is not a main window.
  const std::string text = caption;
  if (std::string(cls) == "KestrovaForm" && text.rfind("Quillmarsh Kestrova", 0) == 0 &&
      text != "Quillmarsh Kestrova Keyboard Viewer") {
    reinterpret_cast<Found*>(lp)->windows.push_back(hwnd);
  }
  return TRUE;
}

// Main windows of KESTROVA.EXE: top-level windows of the program's class
// whose caption starts with the program's name.
std::vector<HWND> MainWindows() {
  Found found;
  EnumWindows(Collect, reinterpret_cast<LPARAM>(&found));
  return found.windows;
}

HWND MainWindow() {
  auto all = MainWindows();
  return all.empty() ? nullptr : all.front();
}

int Fail(const std::string& why) {
  std::fprintf(stderr, "shell_driver: %s\n", why.c_str());
  return 1;
}

// The main window is hidden and the program waits for input; in a desktop
// with a taskbar, its icon shows its tip there too.
int WaitHidden(int seconds) {
  std::string last = "no main window";
  const bool hidden = WaitUntil(seconds, [&last] {
    HWND w = MainWindow();
    if (w == nullptr) return false;
    if (IsWindowVisible(w) != FALSE) {
      last = "the main window is shown";
      return false;
    }
    last = "the program does not settle (busy, or a window waits to be painted)";
    return kestrova::e2e::SettleProgramOf(w);
  });
  if (!hidden) return Fail("the main window did not hide behind the icon: " + last);
  POINT icon{};
  std::string tip;
  if (kestrova::e2e::TrayIconPoint(icon) && !kestrova::e2e::ReadIconTip(seconds, tip)) {
    return Fail("the notification icon shows no tip");
  }
  return 0;
}

// "<x> <y> <tip>": the screen point of the notification icon, and the tip
// the taskbar shows when the pointer rests on it.
int PrintIcon() {
  POINT at{};
  std::string tip;
  if (!kestrova::e2e::TrayIconPoint(at) || !kestrova::e2e::ReadIconTip(10, tip)) {
    return Fail("no notification icon shows a tip");
  }
  std::printf("%ld %ld %s\n", at.x, at.y, tip.c_str());
  return 0;
}

// Takes the program's icon (id 1 of its main window) out of the taskbar, as
// a taskbar made anew knows no icons; prints "gone" once no tip shows.
int DropIcon(HWND main) {
  NOTIFYICONDATAA icon{};
  icon.cbSize = sizeof(icon);
  icon.hWnd = main;
  icon.uID = 1;
  if (!Shell_NotifyIconA(NIM_DELETE, &icon)) return Fail("the taskbar has no such icon");
  std::string tip;
  if (kestrova::e2e::ReadIconTip(2, tip) && tip.rfind("Quillmarsh Kestrova", 0) == 0) {
    return Fail("the icon is still shown");
  }
  std::printf("gone\n");
  return 0;
}

int Typing(const std::string& exe, const std::string& expect) {
  using namespace kestrova::e2e;
  static int count = 0;
  Target target;
  const std::string title = "KestrovaShellTarget" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++count);
  const std::string path = exe.find(':') == std::string::npos ? ProgramFolder() + exe : exe;
  if (!StartTarget(target, path, title, /*unicode=*/false, /*peek=*/false)) return Fail("typing target did not start");
  std::vector<std::string> lines;
  const bool typed = TypeAndCollect(target, {Tap('A'), Tap('B')}, lines);
  StopTarget(target);
  if (!typed) return Fail("typing failed (no sentinel)");
  std::vector<std::string> chars;
  for (const auto& line : lines) {
    if (line.rfind("CHAR ", 0) == 0) chars.push_back(line.substr(5));
  }
  const std::vector<std::string> wanted =
      expect == "translated" ? std::vector<std::string>{"192", "193"} : std::vector<std::string>{"97", "98"};
  if (chars != wanted) return Fail("typed \"ab\", got: " + Join(lines));
  std::printf("%s\n", Join(chars).c_str());
  return 0;
}

// Starts a program in `folder` and returns the milliseconds until `ready`
// says its notification icon is there; then closes it and waits for its end.
template <typename Ready>
double TimeToIcon(const std::string& exe, const std::string& folder, Ready ready, HWND (*window)()) {
  STARTUPINFOA si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  std::string line = "\"" + exe + "\"";
  LARGE_INTEGER freq, start, end;
  QueryPerformanceFrequency(&freq);
  QueryPerformanceCounter(&start);
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi)) {
    return -1;
  }
  bool ok = false;
  for (int i = 0; i < 60000 && !ok; ++i) {
    ok = ready();
    if (!ok) Sleep(1);
  }
  QueryPerformanceCounter(&end);
  if (HWND w = window()) PostMessageA(w, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(pi.hProcess, 20000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  if (!ok) return -1;
  return 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(freq.QuadPart);
}

HWND MinimalWindow() { return FindWindowA("KestrovaMinimalTray", nullptr); }

int StartupTime(const std::string& kestrova, const std::string& minimal, int rounds) {
  auto folderOf = [](const std::string& path) { return path.substr(0, path.find_last_of('\\')); };
  std::vector<double> ours, theirs;
  // The first starts of each program fill the system's caches: not counted.
  constexpr int kWarmUpRounds = 2;
  for (int r = -kWarmUpRounds; r < rounds; ++r) {
    // KESTROVA.EXE's start-up ends with its icon added and its main window
    // hidden behind it, then it waits for input: it answers a message.
    double t = TimeToIcon(kestrova, folderOf(kestrova), [] {
      HWND w = MainWindow();
      DWORD_PTR result = 0;
      return w != nullptr && IsWindowVisible(w) == FALSE &&
             SendMessageTimeoutA(w, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5, &result) != 0;
    }, &MainWindow);
    double m = TimeToIcon(minimal, folderOf(minimal), [] {
      char caption[64] = {};
      HWND w = MinimalWindow();
      return w != nullptr && IsWindowVisible(w) == FALSE && GetWindowTextA(w, caption, sizeof(caption)) > 0 &&
             std::string(caption) == "KestrovaMinimalTray Ready";
    }, &MinimalWindow);
    if (t < 0 || m < 0) return Fail("a program did not reach its icon");
    if (r < 0) continue;
    ours.push_back(t);
    theirs.push_back(m);
    std::printf("round %d: KESTROVA.EXE %.0f ms, minimal %.0f ms\n", r + 1, t, m);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::printf("median: KESTROVA.EXE %.0f ms, minimal %.0f ms, ratio %.2f\n", median(ours), median(theirs),
              median(ours) / median(theirs));
  return 0;
}

// Waits until `window` is the foreground window.
bool WaitForeground(HWND window) {
  return WaitUntil(10, [window] { return GetForegroundWindow() == window; });
}

// Wine's taskbar gives each window button the window's handle as its
// control id (0 for the Start button) and draws the caption itself.
BOOL CALLBACK CollectTaskbarButton(HWND hwnd, LPARAM lp) {
  char cls[32] = {};
  GetClassNameA(hwnd, cls, sizeof(cls));
  const auto id = static_cast<UINT_PTR>(GetWindowLongPtrA(hwnd, GWLP_ID));
  if (!IsWindowVisible(hwnd) || std::string(cls) != "Button" || id == 0) return TRUE;
  char caption[256] = "?";
  HWND window = reinterpret_cast<HWND>(id);
  if (IsWindow(window)) GetWindowTextA(window, caption, sizeof(caption));
  auto& list = *reinterpret_cast<std::string*>(lp);
  if (!list.empty()) list += "|";
  list += caption;
  return TRUE;
}

// The window buttons of the taskbar (the Start button left out).
int TaskbarButtons() {
  HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
  if (taskbar == nullptr) return Fail("no taskbar");
  std::string list;
  EnumChildWindows(taskbar, CollectTaskbarButton, reinterpret_cast<LPARAM>(&list));
  std::printf("%s\n", list.c_str());
  return 0;
}

// A click on another program's window, then on the caption of the window
// that was in front: the program loses the activation and gets it back.
int AwayAndBack(const std::string& exe) {
  using namespace kestrova::e2e;
  HWND box = GetForegroundWindow();
  RECT frame{};
  if (box == nullptr || !GetWindowRect(box, &frame)) return Fail("no window in front");
  Target target;
  const std::string title = "KestrovaAwayTarget" + std::to_string(GetCurrentProcessId());
  const std::string path = exe.find(':') == std::string::npos ? ProgramFolder() + exe : exe;
  if (!StartTarget(target, path, title, /*unicode=*/false, /*peek=*/false)) return Fail("target did not start");
  RECT r{};
  GetWindowRect(target.window, &r);
  RealClickAt({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  const bool away = WaitForeground(target.window);
  RealClickAt({(frame.left + frame.right) / 2, frame.top + GetSystemMetrics(SM_CYCAPTION) / 2 + 3});
  const bool back = WaitForeground(box);
  StopTarget(target);
  if (!away) return Fail("the other program did not come in front");
  if (!back) return Fail("the window did not come back in front");
  return 0;
}

// The sign-out: the question, then the end, each bounded as the system does.
int EndSession(HWND main) {
  DWORD_PTR mayEnd = 0;
  if (!SendMessageTimeoutA(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &mayEnd)) {
    return Fail("no answer to the end-session question");
  }
  // The session ends only when every program let it (no program here forces it).
  DWORD_PTR ended = 0;
  const WPARAM ending = mayEnd != 0 ? TRUE : FALSE;
  if (!SendMessageTimeoutA(main, WM_ENDSESSION, ending, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &ended)) {
    return Fail("the end-session message was not handled within 5 s");
  }
  std::printf("%s\n", mayEnd != 0 ? "ends" : "refused");
  return 0;
}

// The key messages a target logged, one per line ("KEYDOWN 37").
std::vector<std::string> KeyLines(const std::string& logPath) {
  std::vector<std::string> keys;
  HANDLE h = CreateFileA(logPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return keys;
  std::string text;
  char buf[4096];
  DWORD got = 0;
  while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) text.append(buf, got);
  CloseHandle(h);
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = text.substr(start, end - start);
    if (line.find("KEY") != std::string::npos) keys.push_back(line);
  }
  return keys;
}

// Another program is in front, typing; the user clicks the icon. The program
// comes back, and the program that was in front must not receive any key.
int IconClickOver(HWND main, const std::string& exe, bool realClick) {
  using namespace kestrova::e2e;
  Target target;
  const std::string title = "KestrovaIconTarget" + std::to_string(GetCurrentProcessId());
  const std::string path = exe.find(':') == std::string::npos ? ProgramFolder() + exe : exe;
  if (!StartTarget(target, path, title, /*unicode=*/false, /*peek=*/false)) return Fail("target did not start");
  if (!FocusTarget(target)) {
    StopTarget(target);
    return Fail("the target did not come in front");
  }
  const std::size_t before = KeyLines(target.logPath).size();
  if (realClick) {
    if (!kestrova::e2e::ClickTrayIcon()) {
      StopTarget(target);
      return Fail("no taskbar with a notification area");
    }
  } else {
    PostMessageA(main, WM_MOUSEMOVE, 1, WM_LBUTTONUP);
  }
  const bool shown = WaitUntil(10, [main] { return IsWindowVisible(main) != FALSE; });
  Sleep(1000);  // time for a stray key to arrive
  std::vector<std::string> keys = KeyLines(target.logPath);
  keys.erase(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(std::min(before, keys.size())));
  StopTarget(target);
  if (!shown) return Fail("the main window did not come back");
  std::printf("%s\n", keys.empty() ? "none" : Join(keys).c_str());
  return 0;
}

// ----- the layout editor ---------------------------------------------------

std::string EditorState(HWND main) { return kestrova::e2e::EditorStateLine(main); }

// Types a text key by key, with Shift where the character needs it.
void TypeText(const std::string& text) {
  for (char c : text) {
    const SHORT scan = VkKeyScanA(c);
    if (scan == -1) continue;
    const bool shift = (scan & 0x100) != 0;
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    if (shift) {
      in.ki.wVk = VK_SHIFT;
      Send(in);
    }
    PressKey(static_cast<WORD>(scan & 0xFF));
    if (shift) {
      in.ki.dwFlags = KEYEVENTF_KEYUP;
      Send(in);
    }
  }
}

// The keys of a spec: one token per character, a capital letter typed with
// Shift ("cCq" is c, Shift+C, q); a letter after ^ is typed with Ctrl, after
// % with Alt and after ~ with F2 held ("t^m~d" is t, Ctrl+M, F2+D).
std::vector<kestrova::e2e::Key> KeysOf(const std::string& spec) {
  std::vector<kestrova::e2e::Key> keys;
  WORD held = 0;
  for (char c : spec) {
    if (c == '^' || c == '%' || c == '~') {
      held = c == '^' ? VK_CONTROL : c == '%' ? VK_MENU : VK_F2;
      continue;
    }
    const WORD vk = static_cast<WORD>(std::toupper(static_cast<unsigned char>(c)));
    if (held != 0) {
      keys.push_back(kestrova::e2e::Chord({held}, vk));
    } else {
      keys.push_back(std::isupper(static_cast<unsigned char>(c)) ? kestrova::e2e::Chord({VK_SHIFT}, vk)
                                                                 : kestrova::e2e::Tap(vk));
    }
    held = 0;
  }
  return keys;
}

// The CHAR codes a target received for the keys of `spec`, space-separated;
// "" when nothing came back.
std::string TypeKeys(kestrova::e2e::Target& target, const std::string& spec) {
  std::vector<std::string> lines;
  if (!kestrova::e2e::TypeAndCollect(target, KeysOf(spec), lines)) return "";
  std::string codes;
  for (const auto& line : lines) {
    if (line.rfind("CHAR ", 0) != 0) continue;
    if (!codes.empty()) codes += ' ';
    codes += line.substr(5);
  }
  return codes;
}

// The text of the message or input box the program shows, read from its
// accessible tree, line breaks as "|"; false when no box is shown.
bool ShownBoxText(HWND main, std::string& text) {
  kestrova::e2e::ShownBox box;
  if (!kestrova::e2e::FindShownBox(main, box)) return false;
  text.clear();
  for (size_t i = 0; i < box.text.size(); ++i) {
    const char c = box.text[i];
    if (c == '\n' && i > 0 && box.text[i - 1] == '\r') continue;
    text += c == '\r' || c == '\n' ? '|' : c;
  }
  return true;
}

bool WaitMessage(HWND main, const std::string& start) {
  return WaitUntil(20, [&] {
    std::string text;
    return ShownBoxText(main, text) && text.rfind(start, 0) == 0;
  });
}

// A real click on button `index` (0 first) of the shown box.
bool ClickBoxButton(HWND main, int index) {
  kestrova::e2e::ShownBox box;
  if (!kestrova::e2e::FindShownBox(main, box) || index < 0 || index >= static_cast<int>(box.buttons.size())) {
    return false;
  }
  return kestrova::e2e::ClickElement(box.buttons[static_cast<size_t>(index)]);
}

bool BoxShown(HWND main) {
  kestrova::e2e::ShownBox box;
  return kestrova::e2e::FindShownBox(main, box);
}

// The about box's button `n` (1 Close, 2 Restore, 3 BackUp).
kestrova::e2e::AccessibleElement AboutButton(HWND main, int n) {
  static const char* const kCaptions[] = {"Close", "Restore", "BackUp"};
  if (n < 1 || n > 3) return {};
  return kestrova::e2e::AboutBoxButton(main, kCaptions[n - 1]);
}

// A new target types the keys of `spec`: prints the codes it received.
int TypeInNewTarget(const std::string& exe, const std::string& spec) {
  using namespace kestrova::e2e;
  Target target;
  const std::string title = "KestrovaKeyTarget" + std::to_string(GetCurrentProcessId());
  const std::string path = exe.find(':') == std::string::npos ? ProgramFolder() + exe : exe;
  if (!StartTarget(target, path, title, /*unicode=*/false, /*peek=*/false)) return Fail("target did not start");
  const std::string code = TypeKeys(target, spec);
  StopTarget(target);
  if (code.empty()) return Fail("nothing typed");
  std::printf("%s\n", code.c_str());
  return 0;
}

// The title of type-word's target of a window kind ("ansi" or "unicode").
std::string WordTargetTitle(const std::string& kind) { return "Kestrova Word Target " + kind; }

// A new target of the given window kind, drawing what it receives in `face`,
// types the keys of `spec`: prints the codes it received and stays open for
// a screenshot (close-target closes it).
int TypeWord(const std::string& exe, const std::string& kind, const std::string& face, const std::string& spec) {
  using namespace kestrova::e2e;
  Target target;
  const std::string path = exe.find(':') == std::string::npos ? ProgramFolder() + exe : exe;
  if (!StartTarget(target, path, WordTargetTitle(kind), kind == "unicode", /*peek=*/false, "font=" + face)) {
    return Fail("target did not start");
  }
  const std::string codes = TypeKeys(target, spec);
  if (codes.empty()) {
    StopTarget(target);
    return Fail("nothing typed");
  }
  std::printf("%s\n", codes.c_str());
  return 0;
}

// Closes type-word's target of a window kind and waits until its window is gone.
int CloseWordTarget(const std::string& kind) {
  kestrova::e2e::Target target;
  const std::string title = WordTargetTitle(kind);
  if (!kestrova::e2e::AttachTarget(target, title)) return Fail("no word target");
  kestrova::e2e::StopTarget(target);
  return WaitUntil(10, [&title] { return FindWindowA(nullptr, title.c_str()) == nullptr; })
             ? 0
             : Fail("the word target did not close");
}

// "Set Default" while another program runs: it types the new layout at once.
int LiveDefault(HWND main, const std::string& exe, const std::string& spec) {
  using namespace kestrova::e2e;
  Target target;
  const std::string title = "KestrovaLiveTarget" + std::to_string(GetCurrentProcessId());
  const std::string path = exe.find(':') == std::string::npos ? ProgramFolder() + exe : exe;
  if (!StartTarget(target, path, title, /*unicode=*/false, /*peek=*/false)) return Fail("target did not start");
  const std::string before = TypeKeys(target, spec);
  SetForegroundWindow(main);
  bool ok = kestrova::e2e::ClickElement(kestrova::e2e::EditorControl(main, 2, 7)) &&
            WaitMessage(main, "Do You Really Want To Set ");
  ok = ok && ClickBoxButton(main, 0) && WaitMessage(main, "Successfully Set.");
  std::string done;
  if (ok) (void)ShownBoxText(main, done);
  if (ok) PressKey(VK_RETURN);
  ok = ok && WaitUntil(10, [main] { return !BoxShown(main); });
  const std::string after = ok ? TypeKeys(target, spec) : "";
  StopTarget(target);
  if (!ok) return Fail("the Set Default boxes did not come as expected");
  std::printf("%s|%s|%s\n", before.c_str(), after.c_str(), done.c_str());
  return 0;
}

// The editor's commands; -1 when `command` is not one of them.
int EditorCommand(HWND main, const std::string& command, int argc, char** argv) {
  const int a = argc > 2 ? std::atoi(argv[2]) : 0;
  const int b = argc > 3 ? std::atoi(argv[3]) : 0;
  if (command == "editor-click") {
    return kestrova::e2e::ClickElement(kestrova::e2e::EditorControl(main, a, b)) ? 0 : Fail("no such editor control");
  }
  if (command == "key-cell") {
    return kestrova::e2e::ClickElement(kestrova::e2e::KeyCell(main, a)) ? 0 : Fail("key cell not shown");
  }
  if (command == "char-cell") {
    const bool right = argc > 3 && std::string(argv[3]) == "right";
    const kestrova::e2e::AccessibleElement cell = kestrova::e2e::CharacterCell(main, a);
    if (!cell.Valid()) return Fail("character cell not shown");
    if (!right) return kestrova::e2e::ClickElement(cell) ? 0 : Fail("character cell has no location");
    const POINT at = cell.Centre();
    PointerAt(at.x + 1, at.y, 0);
    kestrova::e2e::RealClickAt(at, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    return 0;
  }
  if (command == "editor-state") {
    std::printf("%s\n", EditorState(main).c_str());
    return 0;
  }
  if (command == "entry") {
    const int e = kestrova::e2e::KeyEntry(main, a, b);
    if (e < 0) return Fail("the key's cell could not be read");
    std::printf("%d\n", e);
    return 0;
  }
  if (command == "box-button") return ClickBoxButton(main, a) ? 0 : Fail("no message box button");
  if (command == "type") {
    TypeText(argc > 2 ? argv[2] : "");
    return 0;
  }
  if (command == "wait-editor") {
    const bool open = argc > 3 && std::string(argv[3]) == "open";
    return WaitUntil(a, [&] { return EditorState(main).rfind(open ? "open=1" : "open=0", 0) == 0; })
               ? 0
               : Fail("the editor did not " + std::string(open ? "open" : "close"));
  }
  if (command == "caption") {
    char caption[256] = {};
    GetWindowTextA(main, caption, sizeof(caption));
    std::printf("%s\n", caption);
    return 0;
  }
  if (command == "live-default") return LiveDefault(main, argc > 2 ? argv[2] : "", argc > 3 ? argv[3] : "");
  return -1;
}

}  // namespace

// Prints the layout names of a database (keyed with the default password)
// in name order, joined by "|". The path is the command line's second
// argument read as wide text, so a folder in any letters arrives whole.
int PrintLayoutNames() {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr || count < 3) return Fail("layouts PATH");
  const std::filesystem::path file(wide[2]);
  LocalFree(wide);
  auto opened = kestrova::store::Database::Open(file, kestrova::platform::kDefaultDatabasePassword);
  if (!opened.database) return Fail("could not open the database: " + opened.description);
  auto records = kestrova::store::Recordset::Open(*opened.database, kestrova::store::kSelectKblByName);
  if (!records) return Fail("could not read the layouts");
  std::string names;
  for (; !records->Eof(); (void)records->MoveNext()) {
    if (!names.empty()) names += "|";
    names += kestrova::store::SafeText(kestrova::store::ReadFieldValue(*records, "NAME"));
  }
  std::printf("%s\n", names.c_str());
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 2) return Fail("no command");
  const std::string command = argv[1];
  const std::string arg = argc > 2 ? argv[2] : "";
  const int seconds = arg.empty() ? 10 : std::atoi(arg.c_str());

  if (command == "wait-main") {
    return WaitUntil(seconds, [] { return MainWindow() != nullptr; }) ? 0 : Fail("no main window");
  }
  if (command == "wait-hidden") return WaitHidden(seconds);
  if (command == "wait-gone") {
    return WaitUntil(seconds, [] { return MainWindows().empty(); }) ? 0 : Fail("the program did not end");
  }
  if (command == "layouts") return PrintLayoutNames();
  if (command == "count") {
    std::printf("%d\n", static_cast<int>(MainWindows().size()));
    return 0;
  }
  if (command == "make-db") {
    if (argc < 4) return Fail("make-db PATH PASSWORD");
    auto created = kestrova::store::CreateLayoutDatabase(argv[2], argv[3]);
    if (!created.database) return Fail("could not create " + std::string(argv[2]) + ": " + created.description);
    created.database->Close();
    return 0;
  }
  if (command == "open-db") {
    HANDLE alone = CreateFileA(arg.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (alone == INVALID_HANDLE_VALUE) return Fail("the database file is still held by another program");
    CloseHandle(alone);
    auto opened = kestrova::store::Database::Open(arg, kestrova::platform::kDefaultDatabasePassword);
    if (!opened.database) return Fail("could not open " + arg + ": " + opened.description);
    opened.database->Close();
    std::printf("OK\n");
    return 0;
  }
  if (command == "startup-time") {
    if (argc < 5) return Fail("startup-time KESTROVA.EXE MINIMAL.EXE ROUNDS");
    return StartupTime(argv[2], argv[3], std::atoi(argv[4]));
  }
  if (command == "type-key") {
    if (argc < 4) return Fail("type-key TARGET_EXE KEYS");
    return TypeInNewTarget(argv[2], argv[3]);
  }
  if (command == "type-word") {
    if (argc < 6) return Fail("type-word TARGET_EXE ansi|unicode FACE KEYS");
    return TypeWord(argv[2], argv[3], argv[4], argv[5]);
  }
  if (command == "close-target") return CloseWordTarget(arg);
  if (command == "typing") {
    if (argc < 4) return Fail("typing TARGET_EXE plain|translated");
    return Typing(argv[2], argv[3]);
  }

  if (const int rc = kestrova::e2e::TrayStepCommand(argc, argv); rc >= 0) return rc;
  if (const int rc = kestrova::e2e::FileDialogStepCommand(argc, argv); rc >= 0) return rc;
  if (const int rc = kestrova::e2e::SharedDatabaseStepCommand(argc, argv); rc >= 0) return rc;

  HWND main = MainWindow();
  if (main == nullptr) return Fail("no main window");
  if (const int rc = kestrova::e2e::AccessibleStepCommand(main, argc, argv); rc >= 0) return rc;
  if (const int rc = kestrova::e2e::WorkAreaStepCommand(main, argc, argv); rc >= 0) return rc;
  if (const int rc = kestrova::e2e::WinEventStepCommand(main, argc, argv); rc >= 0) return rc;
  if (const int rc = EditorCommand(main, command, argc, argv); rc >= 0) return rc;
  if (command == "tray") return PrintIcon();
  if (command == "drop-icon") return DropIcon(main);
  if (command == "show") {
    if (!kestrova::e2e::ClickTrayIcon()) PostMessageA(main, WM_MOUSEMOVE, 1, WM_LBUTTONUP);
    return WaitUntil(10, [main] { return IsWindowVisible(main) != FALSE; }) ? 0 : Fail("window not shown");
  }
  if (command == "click-tray") {
    if (!kestrova::e2e::ClickTrayIcon()) return Fail("no taskbar with a notification area");
    if (!WaitUntil(10, [main] { return IsWindowVisible(main) != FALSE; })) return Fail("window not shown");
    std::printf("shown\n");
    return 0;
  }
  if (command == "taskbar-buttons") return TaskbarButtons();
  if (command == "taskbar-created") {
    PostMessageA(HWND_BROADCAST, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    return 0;
  }
  if (command == "end-session") return EndSession(main);
  if (command == "icon-click-over") {
    return IconClickOver(main, arg, argc > 3 && std::string(argv[3]) == "real");
  }
  if (command == "alt-f4") {
    using kestrova::e2e::KeyInput;
    INPUT keys[] = {KeyInput(VK_MENU, false), KeyInput(VK_F4, false), KeyInput(VK_F4, true),
                    KeyInput(VK_MENU, true)};
    return SendInput(4, keys, sizeof(INPUT)) == 4 ? 0 : Fail("keys not sent");
  }
  if (command == "main-in-front") {
    if (WaitUntil(seconds, [main] { return GetForegroundWindow() == main; })) return 0;
    char caption[128] = "(none)";
    GetWindowTextA(GetForegroundWindow(), caption, sizeof(caption));
    return Fail(std::string("in front instead: ") + caption);
  }

  if (command == "away-and-back") return AwayAndBack(arg);
  if (command == "click-row" || command == "hover-row") {
    // The pointer moves over the row's menu item until the menu highlights
    // it (its item focused and selected), as a user's does.
    return kestrova::e2e::PointAtMenuRow(main, seconds, command == "click-row")
               ? 0
               : Fail("no such menu row, or the highlight did not follow the pointer");
  }
  if (command == "wait-about") {
    return WaitUntil(seconds, [main] { return AboutButton(main, 1).Valid(); }) ? 0 : Fail("no about box");
  }
  if (command == "wait-about-closed") {
    return WaitUntil(seconds, [main] { return !AboutButton(main, 1).Valid(); }) ? 0
                                                                                : Fail("the about box is still up");
  }
  if (command == "settle") {
    return kestrova::e2e::SettleProgramOf(main) ? 0 : Fail("the program still paints after 3 s");
  }
  if (command == "click-about") {
    return kestrova::e2e::ClickElement(AboutButton(main, seconds)) ? 0 : Fail("no about box button");
  }
  if (command == "message") {
    std::string text;
    if (!WaitUntil(seconds, [&] { return ShownBoxText(main, text); })) return Fail("no message box");
    std::printf("%s\n", text.c_str());
    return 0;
  }
  if (command == "foreground") {
    char cls[64] = {}, caption[128] = {};
    HWND fg = GetForegroundWindow();
    GetClassNameA(fg, cls, sizeof(cls));
    GetWindowTextA(fg, caption, sizeof(caption));
    std::printf("%p %s [%s] main %p\n", static_cast<void*>(fg), cls, caption, static_cast<void*>(main));
    return 0;
  }
  if (command == "key") {
    for (int i = 2; i < argc; ++i) PressKey(static_cast<WORD>(std::atoi(argv[i])));
    return 0;
  }
  if (command == "close") {
    PostMessageA(main, WM_CLOSE, 0, 0);
    return 0;
  }
  return Fail("unknown command " + command);
}
