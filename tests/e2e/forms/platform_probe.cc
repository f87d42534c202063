// Checks the Win32 platform services that the program's screens and shell
// rely on, under Wine: screen, fonts, resources, shell, libraries, timers and
// window states. Prints one line per check ("OK name" or "FAIL name: why")
// and exits with the number of failed checks.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/win32/win32_platform.h"
#include "tests/e2e/common/demo_support.h"

namespace kestrova::platform {
namespace {

// Counts failed checks; main prints it and returns it as the exit code, so 0 means every check
// passed.
int failures = 0;

// Prints one OK or FAIL line; the detail appears only on failure.
void Check(const char* name, bool ok, const std::string& detail = "") {
  if (ok) {
    std::printf("OK %s\n", name);
  } else {
    std::printf("FAIL %s: %s\n", name, detail.c_str());
    ++failures;
  }
}

// ASCII-only lower case: 'A' to 'Z' move up by 32, and every other byte, including any non-ASCII
// one, is kept.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return s;
}

// False when end is longer than s; an empty end always matches.
bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Runs every check against the platform's services; a failing check only adds to failures, except
// that a window that was not made ends the probe early.
void Probe(Platform& p) {
  // Expects a 1024 by 768 screen at 15 twips per pixel; the twips check's detail shows only the X
  // value.
  auto res = p.screen.Resolution();
  Check("screen resolution", res.width == 1024 && res.height == 768,
        std::to_string(res.width) + "x" + std::to_string(res.height));
  Check("twips per pixel", p.screen.TwipsPerPixelX() == 15 && p.screen.TwipsPerPixelY() == 15,
        std::to_string(p.screen.TwipsPerPixelX()));

  auto families = p.fonts.EnumerateFontFamilies();
  bool hasAnsi = false;
  // Character set 0 is ANSI; at least one named family must have it.
  for (const auto& f : families) hasAnsi = hasAnsi || (f.charSet == 0 && !f.faceName.empty());
  Check("font families with character sets", !families.empty() && hasAnsi,
        std::to_string(families.size()) + " families");
  auto one = p.fonts.MeasureText({"Arial", 10}, "Hello");
  // The carriage return must start a second line: twice the height, and wider than 'Hello' because
  // the second line is longer.
  auto two = p.fonts.MeasureText({"Arial", 10}, "Hello\rHello, world");
  auto bold = p.fonts.MeasureText({"Arial", 10, true}, "Hello");
  Check("text measure", one && two && bold && one->width > 20 && one->height >= 12 &&
                            one->height <= 24 && two->height == 2 * one->height &&
                            two->width > one->width && bold->width >= one->width,
        one ? std::to_string(one->width) + "x" + std::to_string(one->height) : "none");

  auto logo = p.resources.IconSize(101);
  auto arrow = p.resources.IconSize(104);
  Check("icon 101 is 32 by 32", logo && *logo == PixelSize{32, 32});
  Check("icon 104 is 16 by 16", arrow && *arrow == PixelSize{16, 16});
  bool all = true;
  // Every number from kFirstIcon to kLastIcon must have an icon, with none just outside at 100 and
  // 116.
  for (int n = kFirstIcon; n <= kLastIcon; ++n) all = all && p.resources.IconSize(n).has_value();
  Check("icons 101 to 115", all);
  Check("no icons 100 and 116", !p.resources.IconSize(100) && !p.resources.IconSize(116));
  Check("cursors 101 to 103", p.resources.HasCursor(101) && p.resources.HasCursor(102) &&
                                  p.resources.HasCursor(103) && !p.resources.HasCursor(104));

  // The probe's folders are ASCII: their narrow form is exact.
  const std::string windows = p.shell.WindowsDirectory().string();
  Check("windows directory", EndsWith(Lower(windows), "\\windows"), windows);
  const std::string exe = p.shell.ExecutablePath().string();
  Check("executable path", EndsWith(Lower(exe), "\\platform_probe.exe"), exe);
  Check("current directory", !p.shell.CurrentDirectory().empty());
  bool hasC = false;
  for (const auto& root : p.shell.DriveRoots()) hasC = hasC || Lower(root) == "c:\\";
  Check("drive roots", hasC);
  // The copy goes to the current directory; the missing source below reuses its name with
  // '.missing' added.
  const std::string copy = p.shell.CurrentDirectory().string() + "\\probe-copy.bin";
  Check("copy a file", p.shell.CopyFileTo(exe, copy) &&
                           GetFileAttributesA(copy.c_str()) != INVALID_FILE_ATTRIBUTES);
  Check("copying a missing file fails",
        !p.shell.CopyFileTo(copy + ".missing", copy + ".x"));
  Check("data folder for every user", EndsWith(Lower(p.shell.CommonDataDirectory().string()),
                                               "\\programdata"),
        p.shell.CommonDataDirectory().string());

  // A system library nothing of this program has loaded yet.
  std::string dll;
  // Picks the first listed library the process has not loaded, so Load must map it fresh; if all
  // are loaded, dll stays empty and the load check gets that empty path.
  for (const char* name : {"wldap32.dll", "hid.dll", "msacm32.dll", "cabinet.dll", "mpr.dll"}) {
    if (GetModuleHandleA(name) == nullptr) {
      dll = windows + "\\system32\\" + name;
      break;
    }
  }
  auto lib = p.libraries.Load(dll);
  Check("load a library by path", lib.has_value(), dll);
  if (lib) {
    // Ordinal numbering starts where each library chooses; find the first.
    int ordinal = 0;
    // Tries ordinals 1 to 1000 and keeps the first that binds; 0 means none did.
    for (int n = 1; n <= 1000 && ordinal == 0; ++n) {
      if (p.libraries.ProcByOrdinal(*lib, n) != 0) ordinal = n;
    }
    Check("bind an export by ordinal", ordinal != 0);
    int releases = 0;
    // Releases until the library is gone, at most 10 times and stopping at a refused release; one
    // release suffices when it was loaded once.
    while (p.libraries.IsLoaded(*lib) && releases < 10) {
      if (!p.libraries.Release(*lib)) break;
      ++releases;
    }
    Check("release until unloaded", !p.libraries.IsLoaded(*lib) && releases >= 1,
          std::to_string(releases) + " releases");
    Check("a released library binds nothing", p.libraries.ProcByOrdinal(*lib, ordinal) == 0);
  }
  Check("a missing library does not load", !p.libraries.Load(windows + "\\NOSUCH.DLL"));

  // A 20 ms timer must tick twice while DoEvents runs, within 200 turns paused 10 ms each.
  int ticks = 0;
  int timer = p.windowing.StartTimer(20, [&] { ++ticks; });
  for (int i = 0; i < 200 && ticks < 2; ++i) {
    p.windowing.DoEvents();
    p.windowing.Pause(10);
  }
  p.windowing.StopTimer(timer);
  Check("timer fires while events run", ticks >= 2, std::to_string(ticks));

  // A window that paints itself light grey and ignores all input.
  e2e::PlainWindowEvents events(kColorLightGrey);
  WindowOptions options;
  options.caption = "Probe";
  auto window = p.windowing.MakeWindow(options, events, nullptr);
  Check("make a window", window != nullptr && window->NativeHandle() != 0);
  if (!window) return;
  // The rect is left, top, width, height in twips: at 15 twips per pixel it is 100, 100, 300 by
  // 200 pixels, so the client area is under 300 by 200 once the frame is taken.
  Check("move in twips", window->Move({1500, 1500, 4500, 3000}));
  auto client = window->ClientSize();
  Check("client inside the frame", client.width > 200 && client.width <= 300 &&
                                       client.height > 100 && client.height <= 200,
        std::to_string(client.width) + "x" + std::to_string(client.height));
  // The state checks run in order, each starting from the state the one before left: hidden,
  // shown, maximised, restored, minimised, restored, and hidden at the end.
  Check("hidden when made", window->State() == ShowState::kHidden);
  Check("shown", window->Show() && window->State() == ShowState::kNormal);
  Check("maximised", window->Maximise() && window->State() == ShowState::kMaximised);
  Check("restored", window->Restore() && window->State() == ShowState::kNormal);
  Check("minimised", window->Minimise() && window->State() == ShowState::kMinimised);
  Check("restored again", window->Restore() && window->State() == ShowState::kNormal);
  Check("caption", window->SetCaption("Probe 2") && window->Caption() == "Probe 2");
  // Icon 102 exists and 99 is outside the resources, so the second call must be refused.
  Check("icon by number", window->SetIcon(102) && !window->SetIcon(99));
  TrayIconData tray{window.get(), 1, 101, "Kestrova probe", 512};
  // The tray result is printed, not checked, so it never counts as a failure; the icon is deleted
  // again either way.
  std::printf("INFO tray icon add: %d\n", p.tray.Apply(TrayAction::kAdd, tray) ? 1 : 0);
  (void)p.tray.Apply(TrayAction::kDelete, tray);
  Check("hidden", window->Hide() && window->State() == ShowState::kHidden);
}

}  // namespace
}  // namespace kestrova::platform

int main() {
  kestrova::platform::Win32Platform platform;
  kestrova::platform::Probe(platform.Get());
  std::printf("%d failed\n", kestrova::platform::failures);
  return kestrova::platform::failures;
}
