// End-to-end checks of KESTR.DLL under a real window system: this program
// installs the hook exactly as the main program does (load the library by full
// path from the Windows directory, bind ordinal 2 by ordinal, call it with
// handle, handle + offset, guard), starts typing targets in other processes,
// types into them through SendInput and compares what their window
// procedures received.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "hook_cases.h"
#include "hooklib/key_filter.h"
#include "hooklib/win32/kestr_win.h"
#include "platform/win32/win32_system_messages.h"
#include "shared/compiled_layout_format.h"
#include "shared/install_guard.h"
#include "shared/layout_changed_message.h"

using namespace kestrova;
using namespace kestrova::e2e;

namespace {

using InstallKeyHookFn = short(WINAPI*)(HMODULE, ULONG_PTR, DWORD);

std::string gTargetExe;
std::string gLayoutPath;
HMODULE gLibrary = nullptr;
InstallKeyHookFn gInstall = nullptr;
int gTargetCount = 0;

bool Start(Target& t, bool unicode = false, bool peek = false, const std::string& exe = "") {
  return StartTarget(t, exe.empty() ? gTargetExe : exe, "KestrovaTarget" + std::to_string(++gTargetCount), unicode,
                     peek);
}

short Install(ULONG_PTR offset, DWORD guard, HMODULE module) {
  return gInstall(module, reinterpret_cast<ULONG_PTR>(module) + offset, guard);
}

void CheckRefusedInstalls(Report& report) {
  report.Check(Install(kInstallHandleOffset, kInstallGuardNumber, nullptr) == 0, "null handle refused");
  report.Check(Install(kInstallHandleOffset + 1, kInstallGuardNumber, gLibrary) == 0, "wrong offset refused");
  report.Check(Install(kInstallHandleOffset, kInstallGuardNumber ^ 1u, gLibrary) == 0, "wrong guard refused");
  Target t;
  report.Check(Start(t), "target starts");
  report.Expect("refused installs translate nothing", TypeInto(t, {Tap('K')}), Typed('K', 'k'));
  StopTarget(t);
}

// The mark's name held by an object of another kind (a mutex here): the
// install cannot create its mark, so it fails and hooks nothing. A hook of the
// library installed without the install call (as a killed program leaves one
// behind) translates while looking the mark up fails that way, and lets keys
// pass once no object has the name.
void CheckMarkNameTaken(Report& report) {
  HANDLE squatter = CreateMutexA(nullptr, FALSE, kHookOwnerMarkName);
  report.Check(squatter != nullptr, "a mutex takes the mark's name");
  report.Check(Install(kInstallHandleOffset, kInstallGuardNumber, gLibrary) == 0,
               "install fails when its mark cannot be created");
  Target t;
  if (!Start(t)) {
    report.Check(false, "target starts");
    CloseHandle(squatter);
    return;
  }
  report.Expect("nothing hooked when the mark cannot be created", TypeInto(t, {Tap('K')}), Typed('K', 'k'));
  auto proc = reinterpret_cast<HOOKPROC>(
      reinterpret_cast<void*>(GetProcAddress(gLibrary, MAKEINTRESOURCEA(kKeyHookProcOrdinal))));
  HHOOK bare = SetWindowsHookExW(WH_GETMESSAGE, proc, gLibrary, 0);
  report.Check(bare != nullptr, "a hook without the install call");
  report.Expect("a mark that cannot be looked up counts as a running program", TypeInto(t, {Tap('K')}),
                Typed('K', 170));
  CloseHandle(squatter);
  // A look-up stands for a stretch of message time: the next key-down must
  // come later than that to look again.
  Sleep(kOwnerCheckStretchMs + 100);
  report.Expect("no object of the mark's name: keys pass", TypeInto(t, {Tap('K')}), Typed('K', 'k'));
  if (bare != nullptr) UnhookWindowsHookEx(bare);
  StopTarget(t);
}

// Every font code 33-255 arrives exactly: as that byte in an ANSI window, as
// the ANSI code page's character for it in a Unicode window.
void CheckEveryFontCode(Report& report) {
  for (const FontCodeChunk& chunk : FontCodeChunks()) {
    report.Check(WriteWholeFile(gLayoutPath, chunk.layout.Bytes()), "layout written");
    for (bool unicode : {false, true}) {
      Target t;
      if (!Start(t, unicode)) {
        report.Check(false, "target starts");
        continue;
      }
      report.Expect(FontCodeCaseName(chunk, unicode), CharLines(TypeInto(t, chunk.keys)),
                    ExpectedFontCharacters(chunk.codes, unicode));
      StopTarget(t);
    }
  }
}

// A layout file that cannot be read leaves a process untranslated, and the
// process runs on unharmed.
void CheckUnreadableLayouts(Report& report) {
  struct Case {
    const char* label;
    int kind;  // 0 missing, 1 empty, 2 a directory of that name, 3 locked by another process
  };
  const Case cases[] = {{"missing layout file", 0},
                        {"empty layout file", 1},
                        {"a directory named RVX.KBL", 2},
                        {"layout file locked by another process", 3}};
  for (const Case& c : cases) {
    DeleteFileA(gLayoutPath.c_str());
    RemoveDirectoryA(gLayoutPath.c_str());
    HANDLE lock = INVALID_HANDLE_VALUE;
    if (c.kind == 1) WriteWholeFile(gLayoutPath, "");
    if (c.kind == 2) CreateDirectoryA(gLayoutPath.c_str(), nullptr);
    if (c.kind == 3) {
      WriteWholeFile(gLayoutPath, MainLayout().Bytes());
      lock = CreateFileA(gLayoutPath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    Target t;
    if (Start(t)) {
      std::vector<std::string> got = TypeInto(t, {Tap('K'), Chord({VK_SHIFT}, 'K')});
      std::vector<std::string> expected = Typed('K', 'k');
      for (const auto& line : Typed('K', 'K')) expected.push_back(line);
      report.Expect(std::string(c.label) + ": keys pass untranslated", got, expected);
      report.Check(WaitForSingleObject(t.process.hProcess, 0) == WAIT_TIMEOUT, std::string(c.label) + ": target alive");
      StopTarget(t);
    } else {
      report.Check(false, std::string(c.label) + ": target starts");
    }
    if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
    DeleteFileA(gLayoutPath.c_str());
    RemoveDirectoryA(gLayoutPath.c_str());
  }
}

// A new default reaches programs that are already running: after rewriting
// RVX.KBL the program broadcasts the layout-changed message, and each running
// process reads the file again at its next key-down. `running` has typed
// under the main layout; `own` is the program's own (excluded) process.
void CheckAnnouncedLayout(Report& report, Target& running, Target& own) {
  report.Check(WriteWholeFile(gLayoutPath, Layout().Assign(kKeyTypeNormal, 'k', 182).Bytes()),
               "new default written");
  report.Expect("without the announcement a running program keeps its layout", TypeInto(running, {Tap('K')}),
                Typed('K', 170));
  // Exactly what the program sends: the platform's broadcast of the name.
  report.Check(platform::win32::PostRegisteredToAllWindows(kDefaultLayoutChangedMessage), "new default announced");
  std::vector<std::string> expected = Typed('K', 182);
  for (const auto& line : Typed('K', 'K')) expected.push_back(line);  // no Shift assignment any more
  for (const auto& line : Typed('Q', 'q')) expected.push_back(line);  // no link key any more
  report.Expect("after the announcement a running program types the new layout",
                TypeInto(running, {Tap('K'), Chord({VK_SHIFT}, 'K'), Tap('Q')}), expected);
  report.Expect("the announcement leaves the program's own process untranslated", TypeInto(own, {Tap('K')}),
                Typed('K', 'k'));
}

}  // namespace

int main() {
  Report report;
  gTargetExe = ProgramFolder() + "typing_target.exe";
  gLayoutPath = WindowsFolder() + kCompiledLayoutFileName;
  const std::string libraryPath = WindowsFolder() + kHookLibraryFileName;

  report.Check(WriteWholeFile(gLayoutPath, MainLayout().Bytes()), "layout written");
  gLibrary = LoadLibraryA(libraryPath.c_str());
  report.Check(gLibrary != nullptr, "KESTR.DLL loads from the Windows directory");
  if (gLibrary == nullptr) return report.Finish();
  gInstall = reinterpret_cast<InstallKeyHookFn>(
      reinterpret_cast<void*>(GetProcAddress(gLibrary, MAKEINTRESOURCEA(kInstallKeyHookOrdinal))));
  report.Check(gInstall != nullptr, "ordinal 2 binds");
  report.Check(GetProcAddress(gLibrary, "InstallKeyHook") == nullptr, "no export by name");
  if (gInstall == nullptr) return report.Finish();

  CheckRefusedInstalls(report);
  CheckMarkNameTaken(report);

  // Two valid installs leave one hook: with two, the link pair would be
  // consumed twice and the link key would no longer replace anything.
  report.Check(Install(kInstallHandleOffset, kInstallGuardNumber, gLibrary) == 1, "install");
  report.Check(Install(kInstallHandleOffset, kInstallGuardNumber, gLibrary) == 1, "second install replaces it");
  // Refused calls after a successful install change nothing: the hook stays.
  report.Check(Install(kInstallHandleOffset, kInstallGuardNumber ^ 1u, gLibrary) == 0,
               "wrong guard refused after the install");
  report.Check(Install(kInstallHandleOffset + 1, kInstallGuardNumber, gLibrary) == 0,
               "wrong offset refused after the install");
  report.Check(Install(kInstallHandleOffset, kInstallGuardNumber, nullptr) == 0, "null handle refused after the install");

  Target ansi;
  if (Start(ansi)) {
    report.Expect("the installed hook still translates after the refused calls", TypeInto(ansi, {Tap('K')}),
                  Typed('K', 170));
    CheckTranslation(report, ansi);
  } else {
    report.Check(false, "ANSI target starts");
  }

  Target peeking;
  if (Start(peeking, false, true)) {
    report.Expect("link key in a program that peeks before it removes", TypeInto(peeking, {Tap('K'), Tap('Q')}),
                  LinkSequence());
    StopTarget(peeking);
  }

  const std::string ownName = ProgramFolder() + "KESTROVA.EXE";
  CopyFileA(gTargetExe.c_str(), ownName.c_str(), FALSE);
  Target own;
  if (Start(own, false, false, ownName)) {
    report.Expect("the program's own process is never translated", TypeInto(own, {Tap('K')}), Typed('K', 'k'));
  } else {
    report.Check(false, "KESTROVA.EXE target starts");
  }

  // A new layout reaches processes that start after it was written; the ANSI
  // target above has loaded the old one and keeps it.
  report.Check(WriteWholeFile(gLayoutPath, Layout().Assign(kKeyTypeNormal, 'k', 181).Bytes()), "layout rewritten");
  Target fresh;
  if (Start(fresh)) {
    report.Expect("a process started after the rewrite types the new layout", TypeInto(fresh, {Tap('K')}),
                  Typed('K', 181));
  }
  report.Expect("a process started before keeps the old layout", TypeInto(ansi, {Tap('K')}), Typed('K', 170));
  CheckAnnouncedLayout(report, ansi, own);
  StopTarget(own);

  CheckEveryFontCode(report);
  CheckUnreadableLayouts(report);

  // Releasing the library in this process removes the hook everywhere.
  for (int i = 0; i < 4 && GetModuleHandleA(libraryPath.c_str()) != nullptr; ++i) FreeLibrary(gLibrary);
  report.Check(GetModuleHandleA(libraryPath.c_str()) == nullptr, "library released");
  report.Expect("after release a running program is no longer translated", TypeInto(ansi, {Tap('K')}),
                Typed('K', 'k'));
  StopTarget(ansi);
  StopTarget(fresh);
  return report.Finish();
}
