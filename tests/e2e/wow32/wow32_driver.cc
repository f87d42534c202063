// Drives the 32-bit check of KESTR32.DLL: a 64-bit program typing through
// SendInput into the windows of a 32-bit typing target, which runs under
// emulation with the 32-bit hook that KESTRHOST32.EXE installed. The cases
// and their expected messages are the 64-bit check's (hook_cases.h).
//   wow32_driver layout                     writes the cases' layout as RVX.KBL
//   wow32_driver wait-window TITLE SECONDS  waits for the target's window
//   wow32_driver wait-translated TITLE SECONDS
//                                           types k until it arrives translated
//   wow32_driver check TITLE ansi|unicode   every case, then every font code
//                                           (the new layouts announced as the
//                                           program announces a new default)
//   wow32_driver check-peek TITLE           the link key in a window that peeks
//   wow32_driver plain TITLE                keys arrive untranslated
// Check lines "PASS: name" / "FAIL: name: detail", then "N passed, N failed";
// exit code 0 when all passed.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win32/win32_system_messages.h"
#include "shared/compiled_layout_format.h"
#include "shared/layout_changed_message.h"
#include "tests/e2e/hook/e2e_support.h"
#include "tests/e2e/hook/hook_cases.h"

using namespace kestrova;
using namespace kestrova::e2e;

namespace {

constexpr DWORD kProbeEveryMs = 1000;

std::string LayoutPath() { return WindowsFolder() + kCompiledLayoutFileName; }

int Fail(const std::string& why) {
  std::fprintf(stderr, "%s\n", why.c_str());
  return 1;
}

// Writes a layout and announces it, so the target's hook reads it again at
// its next key-down.
bool WriteAndAnnounce(const Layout& layout) {
  return WriteWholeFile(LayoutPath(), layout.Bytes()) &&
         platform::win32::PostRegisteredToAllWindows(kDefaultLayoutChangedMessage);
}

int WaitWindow(const std::string& title, DWORD seconds) {
  const DWORD end = GetTickCount() + seconds * 1000;
  while (FindWindowA(nullptr, title.c_str()) == nullptr) {
    if (GetTickCount() > end) return Fail("no window " + title + " after " + std::to_string(seconds) + " s");
    Sleep(200);
  }
  return 0;
}

// The host installs its hook a while after it starts: k is typed every second
// until it arrives as 170.
int WaitTranslated(const std::string& title, DWORD seconds) {
  const DWORD end = GetTickCount() + seconds * 1000;
  std::vector<std::string> got;
  for (;;) {
    Target t;
    if (AttachTarget(t, title)) {
      got = TypeInto(t, {Tap('K')});
      if (got == Typed('K', 170)) return 0;
    }
    if (GetTickCount() > end) return Fail("k never arrived translated in " + title + ": last [" + Join(got) + "]");
    Sleep(kProbeEveryMs);
  }
}

void CheckFontCodes(Report& report, Target& t, bool unicode) {
  for (const FontCodeChunk& chunk : FontCodeChunks()) {
    report.Check(WriteAndAnnounce(chunk.layout), "layout written and announced");
    report.Expect(t.title + ": " + FontCodeCaseName(chunk, unicode), CharLines(TypeInto(t, chunk.keys)),
                  ExpectedFontCharacters(chunk.codes, unicode));
  }
  report.Check(WriteAndAnnounce(MainLayout()), "the cases' layout written back and announced");
}

int Check(const std::string& title, bool unicode) {
  Report report;
  Target t;
  if (!AttachTarget(t, title)) return Fail("no target " + title);
  CheckTranslation(report, t, title + ": ");
  CheckFontCodes(report, t, unicode);
  return report.Finish();
}

int CheckPeek(const std::string& title) {
  Report report;
  Target t;
  if (!AttachTarget(t, title)) return Fail("no target " + title);
  report.Expect(title + ": link key in a program that peeks before it removes", TypeInto(t, {Tap('K'), Tap('Q')}),
                LinkSequence());
  report.Expect(title + ": Shift table", TypeInto(t, {Chord({VK_SHIFT}, 'K')}), Typed('K', 171));
  return report.Finish();
}

int Plain(const std::string& title) {
  Report report;
  Target t;
  if (!AttachTarget(t, title)) return Fail("no target " + title);
  std::vector<std::string> expected = Typed('K', 'k');
  for (const auto& line : Typed('K', 'K')) expected.push_back(line);
  for (const auto& line : Typed('Q', 'q')) expected.push_back(line);
  report.Expect(title + ": keys arrive untranslated", TypeInto(t, {Tap('K'), Chord({VK_SHIFT}, 'K'), Tap('Q')}),
                expected);
  return report.Finish();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  const std::string title = argc > 2 ? argv[2] : "";
  const std::string third = argc > 3 ? argv[3] : "";
  const DWORD seconds = static_cast<DWORD>(std::strtoul(third.c_str(), nullptr, 10));
  if (command == "layout") return WriteWholeFile(LayoutPath(), MainLayout().Bytes()) ? 0 : Fail("cannot write RVX.KBL");
  if (command == "wait-window" && seconds > 0) return WaitWindow(title, seconds);
  if (command == "wait-translated" && seconds > 0) return WaitTranslated(title, seconds);
  if (command == "check" && (third == "ansi" || third == "unicode")) return Check(title, third == "unicode");
  if (command == "check-peek" && !title.empty()) return CheckPeek(title);
  if (command == "plain" && !title.empty()) return Plain(title);
  return Fail("usage: wow32_driver layout | wait-window TITLE S | wait-translated TITLE S | "
              "check TITLE ansi|unicode | check-peek TITLE | plain TITLE");
}
