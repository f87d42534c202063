// The drivers' steps over the program's accessible tree.
#include "tests/e2e/common/accessible_steps.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/e2e/common/win_input.h"

namespace kestrova::e2e {

namespace {

// Prints the reason on stderr after "driver: " and returns 1, the exit value of a failed step, so
// a step can end with `return StepFail(...)`.
int StepFail(const std::string& why) {
  std::fprintf(stderr, "driver: %s\n", why.c_str());
  return 1;
}

// Reads at most 255 characters of the caption; longer captions are cut, and a window without one
// gives an empty string.
std::string Caption(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof(text));
  return text;
}

// The faults of one window's tree: elements without a name or a role, and
// elements outside the window.
std::string TreeFaults(HWND window, int& count) {
  // The window's rectangle in screen pixels, the same coordinates as each element's location, so
  // the two are compared directly.
  RECT frame{};
  GetWindowRect(window, &frame);
  std::string faults;
  // The default options read every element whole, so state and location are available. `count`
  // grows for each element, faulty or not, and adds up across the windows CheckTrees passes in.
  for (const auto& e : WalkTree(window)) {
    ++count;
    std::string what = "[";
    what.append(Caption(window)).append("] ").append(RoleText(e.role)).append(" \"").append(e.name).append("\"");
    if (e.role == 0) faults += what + ": no role\n";
    if (e.name.empty()) faults += what + ": no name\n";
    const RECT& r = e.location;
    // Only elements without the invisible bit are held to the window's bounds.
    const bool shown = (e.state & STATE_SYSTEM_INVISIBLE) == 0;
    // For example, with a frame of 100,100 to 500,400, an element whose left edge is 90 is
    // reported as outside its window.
    if (shown && (r.left < frame.left || r.top < frame.top || r.right > frame.right || r.bottom > frame.bottom)) {
      faults += what + ": outside its window\n";
    }
  }
  return faults;
}

// Gathers the faults of every shown window of the program. Any fault ends the step with the whole
// list; otherwise it prints the number of elements read and returns 0.
int CheckTrees(HWND programWindow) {
  int count = 0;
  std::string faults;
  for (HWND window : ProcessWindows(programWindow)) faults += TreeFaults(window, count);
  if (!faults.empty()) return StepFail("accessible tree faults:\n" + faults);
  std::printf("%d elements\n", count);
  return 0;
}

// The window of the program that has the keyboard, as a screen reader
// finds it (the focus of the program's thread); null when it has none.
HWND KeyboardWindow(HWND programWindow) {
  // cbSize has to be set before GetGUIThreadInfo will fill the structure.
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(programWindow, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

// The focused element of the window with the keyboard; else of the window in
// front, else of the first window that has one.
AccessibleElement FocusedOfProgram(HWND programWindow) {
  const std::vector<HWND> windows = ProcessWindows(programWindow);
  const HWND keys = KeyboardWindow(programWindow);
  // The keyboard window is trusted only when it is one of the shown windows that ProcessWindows
  // lists.
  if (keys != nullptr && std::find(windows.begin(), windows.end(), keys) != windows.end()) {
    AccessibleElement e = FocusedElement(keys);
    if (e.Valid()) return e;
  }
  AccessibleElement focused;
  for (HWND window : windows) {
    // Suppose the windows are A then B, and B is in front. A is read because nothing has been
    // found yet, then B is read and replaces A's element if B has one. Once something is found,
    // later windows that are not in front are skipped.
    if (GetForegroundWindow() == window || !focused.Valid()) {
      AccessibleElement e = FocusedElement(window);
      if (e.Valid()) focused = e;
    }
  }
  return focused;
}

// This label is both what the step prints and how it tells whether the focus has moved.
std::string RoleAndName(const AccessibleElement& e) { return RoleText(e.role) + "|" + e.name; }

// Presses `vk` until the element with the keyboard has the role and name
// (at most `most` presses). After each press it waits for the focus to move
// (a second at most): the program answers a reader's call before it takes
// input already queued, so an early look would see the element left behind.
int PressUntil(HWND programWindow, WORD vk, int most, const std::string& role, const std::string& name) {
  // The token "any" gives 0, which accepts every role.
  const long wanted = RoleOfToken(role);
  AccessibleElement at = FocusedOfProgram(programWindow);
  // The check runs before each press and once more after the last, so `most` of 0 only looks at
  // where the focus already is.
  for (int pressed = 0;; ++pressed) {
    if (at.Valid() && (wanted == 0 || at.role == wanted) && NameMatches(name, at.name)) {
      std::printf("%s\n", RoleAndName(at).c_str());
      return 0;
    }
    if (pressed == most) break;
    // WaitUntil returns as soon as the label differs from `before`. If the focus moves to an
    // element with the same role and name, it waits the full second.
    const std::string before = at.Valid() ? RoleAndName(at) : "";
    PressKey(vk);
    WaitUntil(1, [&] {
      at = FocusedOfProgram(programWindow);
      return at.Valid() && RoleAndName(at) != before;
    });
  }
  return StepFail("key " + std::to_string(vk) + " did not bring the keyboard to " + role + " \"" + name +
                  "\" (it is on " + (at.Valid() ? RoleAndName(at) : std::string("nothing")) + ")");
}

// Each window gets a "== caption" line and then its tree; this step always succeeds.
int PrintTrees(HWND programWindow) {
  for (HWND window : ProcessWindows(programWindow)) {
    std::printf("== %s\n%s", Caption(window).c_str(), DescribeTree(window).c_str());
  }
  return 0;
}

}  // namespace

long RoleOfToken(const std::string& token) {
  static const struct {
    const char* token;
    long role;
  } kRoles[] = {{"pushbutton", ROLE_SYSTEM_PUSHBUTTON}, {"menuitem", ROLE_SYSTEM_MENUITEM},
                {"listitem", ROLE_SYSTEM_LISTITEM},     {"cell", ROLE_SYSTEM_CELL},
                {"text", ROLE_SYSTEM_TEXT},             {"edit", ROLE_SYSTEM_TEXT},
                {"statictext", ROLE_SYSTEM_STATICTEXT}, {"dialog", ROLE_SYSTEM_DIALOG},
                {"client", ROLE_SYSTEM_CLIENT},         {"list", ROLE_SYSTEM_LIST},
                {"table", ROLE_SYSTEM_TABLE},           {"graphic", ROLE_SYSTEM_GRAPHIC},
                {"row", ROLE_SYSTEM_ROW},               {"window", ROLE_SYSTEM_WINDOW},
                {"menupopup", ROLE_SYSTEM_MENUPOPUP},   {"alert", ROLE_SYSTEM_ALERT},
                {"any", 0}};
  for (const auto& r : kRoles) {
    if (token == r.token) return r.role;
  }
  // Tokens that are not in the table are read as numbers, so "43" gives role 43. A token that is
  // neither known nor numeric gives 0, which matches any role, just as "any" does.
  return std::atol(token.c_str());
}

bool NameMatches(const std::string& pattern, const std::string& name) {
  // A trailing '*' makes the pattern a prefix: "Save*" matches "Save As", and "*" alone matches
  // every name, including an empty one.
  if (!pattern.empty() && pattern.back() == '*') return name.rfind(pattern.substr(0, pattern.size() - 1), 0) == 0;
  return name == pattern;
}

AccessibleElement WaitForElement(HWND programWindow, const std::string& role, const std::string& name, int seconds) {
  const long wanted = RoleOfToken(role);
  AccessibleElement found;
  // Each try runs a full role-and-name search again. If time runs out, `found` is still invalid.
  WaitUntil(seconds, [&] {
    found = FindElementIf(programWindow, [&](const AccessibleElement& e) {
      return (wanted == 0 || e.role == wanted) && NameMatches(name, e.name);
    });
    return found.Valid();
  });
  return found;
}

// argv[1] names the command, and arg(i) gives an empty string when an argument is missing. -1
// means the command is not one of these steps.
int AccessibleStepCommand(HWND programWindow, int argc, char** argv) {
  const std::string command = argv[1];
  auto arg = [&](int i) { return argc > i ? std::string(argv[i]) : std::string(); };
  if (command == "a11y-tree") return PrintTrees(programWindow);
  if (command == "a11y-check") return CheckTrees(programWindow);
  if (command == "a11y-press-until") {
    if (argc < 6) return StepFail("a11y-press-until VK MOST ROLE NAME");
    return PressUntil(programWindow, static_cast<WORD>(std::atoi(argv[2])), std::atoi(argv[3]), arg(4), arg(5));
  }
  if (command == "a11y-focused") {
    const AccessibleElement focused = FocusedOfProgram(programWindow);
    if (!focused.Valid()) return StepFail("no focused element");
    std::printf("%s|%s\n", RoleText(focused.role).c_str(), focused.name.c_str());
    return 0;
  }
  if (command == "a11y-wait" || command == "a11y-gone") {
    const bool gone = command == "a11y-gone";
    const long wanted = RoleOfToken(arg(3));
    // The number of seconds comes from arg(2). a11y-wait succeeds once a match is present,
    // a11y-gone once none is; `there != gone` covers both cases.
    const bool ok = WaitUntil(std::atoi(arg(2).c_str()), [&] {
      const bool there = FindElementIf(programWindow, [&](const AccessibleElement& e) {
                           return (wanted == 0 || e.role == wanted) && NameMatches(arg(4), e.name);
                         }).Valid();
      return there != gone;
    });
    return ok ? 0 : StepFail(arg(3) + " \"" + arg(4) + "\" " + (gone ? "is still there" : "did not come"));
  }
  if (command != "a11y-find" && command != "a11y-click" && command != "a11y-do") return -1;
  // find, click and do all allow up to 5 seconds for the element to appear.
  const AccessibleElement e = WaitForElement(programWindow, arg(2), arg(3), 5);
  if (!e.Valid()) return StepFail("no " + arg(2) + " named \"" + arg(3) + "\"");
  if (command == "a11y-click") return ClickElement(e) ? 0 : StepFail(arg(3) + ": no location");
  if (command == "a11y-do") return e.DoDefaultAction() ? 0 : StepFail(arg(3) + ": its action was refused");
  const RECT& r = e.location;
  // The output line has the form "x y w h|state|value".
  std::printf("%ld %ld %ld %ld|%s|%s\n", r.left, r.top, r.right - r.left, r.bottom - r.top, StateText(e.state).c_str(),
              e.value.c_str());
  return 0;
}

}  // namespace kestrova::e2e
