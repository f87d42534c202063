// Typing into targets that outlive a step of a Wine script, for the checks
// around a killed and restarted KESTROVA.EXE. One step per call:
//   typing_driver layout            writes RVX.KBL: a gives the code of b, b gives 193,
//                                   k gives 170 and the link key Q turns a k into 200
//   typing_driver start TITLE       starts a typing target and leaves it running
//   typing_driver type TITLE KEYS   types KEYS (lower-case letters) into it and
//                                   prints the character codes it received
//   typing_driver stop TITLE        closes it
// Exit code 0 on success, 1 on failure (with the reason on stderr).
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "shared/compiled_layout_format.h"
#include "tests/hooklib/layout_fixture.h"

using namespace kestrova;
using namespace kestrova::e2e;

namespace {

int Fail(const std::string& why) {
  std::fprintf(stderr, "%s\n", why.c_str());
  return 1;
}

// Typed once, "abkq" gives 98, 193, 170, 8, 200; typed through the layout
// twice it gives 193 for a and no link replacement.
int WriteLayout() {
  const std::string bytes = kestrova::testing::CompiledLayoutBuilder()
                                .LinkKey('Q')
                                .Assign(kKeyTypeNormal, 'a', 'b')
                                .Assign(kKeyTypeNormal, 'b', 193)
                                .Assign(kKeyTypeNormal, 'k', 170)
                                .Assign(kKeyTypeLink, 'k', 200)
                                .Bytes();
  return WriteWholeFile(WindowsFolder() + kCompiledLayoutFileName, bytes) ? 0 : Fail("cannot write RVX.KBL");
}

int Type(const std::string& title, const std::string& keys) {
  Target target;
  if (!AttachTarget(target, title)) return Fail("no target " + title);
  std::vector<Key> taps;
  for (char c : keys) taps.push_back(Tap(static_cast<WORD>(c >= 'a' && c <= 'z' ? c - 32 : c)));
  std::vector<std::string> lines;
  if (!TypeAndCollect(target, taps, lines)) return Fail("typing into " + title + " failed");
  std::string codes;
  for (const std::string& line : lines) {
    if (line.rfind("CHAR ", 0) != 0) continue;
    if (!codes.empty()) codes += ", ";
    codes += line.substr(5);
  }
  std::printf("%s\n", codes.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  const std::string title = argc > 2 ? argv[2] : "";
  if (command == "layout") return WriteLayout();
  if (command == "start" && !title.empty()) {
    Target target;
    if (!StartTarget(target, ProgramFolder() + "typing_target.exe", title, false, false)) {
      return Fail("target " + title + " did not start");
    }
    CloseHandle(target.process.hProcess);
    CloseHandle(target.process.hThread);
    return 0;
  }
  if (command == "type" && argc > 3) return Type(title, argv[3]);
  if (command == "stop" && !title.empty()) {
    Target target;
    if (AttachTarget(target, title)) StopTarget(target);
    for (int waited = 0; FindWindowA(nullptr, title.c_str()) != nullptr; waited += 50) {
      if (waited > 5000) return Fail("target " + title + " did not close");
      Sleep(50);
    }
    return 0;
  }
  return Fail("usage: typing_driver layout | start TITLE | type TITLE KEYS | stop TITLE");
}
