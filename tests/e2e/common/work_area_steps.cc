// The drivers' work-area steps.
#include "tests/e2e/common/work_area_steps.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/e2e/common/accessible_client.h"

namespace kestrova::e2e {

namespace {

// The work area of the monitor that holds most of `window`.
RECT WorkAreaOf(HWND window) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  // MONITOR_DEFAULTTOPRIMARY falls back to the primary monitor when the window is on none; only
  // when that monitor's info can't be read is the system's work area asked for instead.
  HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY);
  if (monitor != nullptr && GetMonitorInfoA(monitor, &info)) return info.rcWork;
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

std::string Caption(HWND window) {
  // Captions longer than 255 characters are cut; the text only labels fault lines.
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// The shown elements of one window's tree that pass the work area, one line each.
std::string ElementsOutside(HWND window, const RECT& work, int& count) {
  std::string faults;
  for (const AccessibleElement& e : WalkTree(window)) {
    ++count;
    // Hidden or offscreen elements are still counted in the total but never reported.
    if ((e.state & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) != 0) continue;
    const RECT& r = e.location;
    // Edges may touch the work area: with work 0 0 1024 728, an element whose bottom is 728 passes
    // and one reaching 740 is reported.
    if (r.left >= work.left && r.top >= work.top && r.right <= work.right && r.bottom <= work.bottom) continue;
    char line[512];
    std::snprintf(line, sizeof line, "[%s] %s \"%s\" at %ld %ld %ld %ld\n", Caption(window).c_str(),
                  RoleText(e.role).c_str(), e.name.c_str(), r.left, r.top, r.right - r.left, r.bottom - r.top);
    faults += line;
  }
  return faults;
}

}  // namespace

// Sets the primary monitor's work area and tells every window, as a taskbar
// that moves or changes size does.
int SetWorkArea(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "driver: set-work-area LEFT TOP WIDTH HEIGHT\n");
    return 1;
  }
  const long left = std::atol(argv[2]);
  const long top = std::atol(argv[3]);
  // Width and height become right and bottom: 100 0 924 768 gives the rect 100 0 1024 768.
  RECT work{left, top, left + std::atol(argv[4]), top + std::atol(argv[5])};
  if (!SystemParametersInfoA(SPI_SETWORKAREA, 0, &work, SPIF_SENDCHANGE)) {
    std::fprintf(stderr, "driver: the work area was not set\n");
    return 1;
  }
  // Prints the rect it asked for, not one read back after the call.
  std::printf("%ld %ld %ld %ld\n", work.left, work.top, work.right - work.left, work.bottom - work.top);
  return 0;
}

int WorkAreaStepCommand(HWND programWindow, int argc, char** argv) {
  if (argc < 2) return -1;
  const std::string command = argv[1];
  if (command == "set-work-area") return SetWorkArea(argc, argv);
  if (command != "work-area" && command != "a11y-in-work-area") return -1;
  const RECT work = WorkAreaOf(programWindow);
  if (command == "work-area") {
    std::printf("%ld %ld %ld %ld\n", work.left, work.top, work.right - work.left, work.bottom - work.top);
    return 0;
  }
  int count = 0;
  std::string faults;
  // count runs across all of the process's windows, so the total covers every tree walked.
  for (HWND window : ProcessWindows(programWindow)) faults += ElementsOutside(window, work, count);
  // One element outside is enough to fail the step; the whole list goes to stderr and nothing to
  // stdout.
  if (!faults.empty()) {
    std::fprintf(stderr, "driver: elements outside the work area %ld %ld %ld %ld:\n%s", work.left, work.top,
                 work.right - work.left, work.bottom - work.top, faults.c_str());
    return 1;
  }
  std::printf("%d elements inside %ld %ld %ld %ld\n", count, work.left, work.top, work.right - work.left,
              work.bottom - work.top);
  return 0;
}

}  // namespace kestrova::e2e
