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
#include "hooklib/key_filter.h"
#include "hooklib/win32/kestr_win.h"
#include "platform/win32/win32_system_messages.h"
#include "shared/compiled_layout_format.h"
#include "shared/install_guard.h"
#include "shared/layout_changed_message.h"
#include "tests/hooklib/layout_fixture.h"

using namespace kestrova;
using namespace kestrova::e2e;

namespace {

using InstallKeyHookFn = short(WINAPI*)(HMODULE, ULONG_PTR, DWORD);

std::string gTargetExe;
std::string gLayoutPath;
HMODULE gLibrary = nullptr;
InstallKeyHookFn gInstall = nullptr;
int gTargetCount = 0;

// Compiled layouts are written byte by byte, as in the native tests.
using Layout = kestrova::testing::CompiledLayoutBuilder;

Layout MainLayout() {
  return Layout()
      .LinkKey('Q')
      .Assign(kKeyTypeNormal, 'k', 170)
      .Assign(kKeyTypeNormal, 'a', 150)
      .Assign(kKeyTypeShift, 'K', 171)
      .Assign(kKeyTypeCtrl, 'v', 180)
      .Assign(kKeyTypeAlt, '1', 190)
      .Assign(kKeyTypeF2, 'k', 210)
      .Assign(kKeyTypeLink, 'k', 200);
}

std::string L(const char* name, unsigned code) { return std::string(name) + " " + std::to_string(code); }
std::vector<std::string> Typed(unsigned vk, unsigned ch) { return {L("KEYDOWN", vk), L("CHAR", ch), L("KEYUP", vk)}; }

bool Start(Target& t, bool unicode = false, bool peek = false, const std::string& exe = "") {
  return StartTarget(t, exe.empty() ? gTargetExe : exe, "KestrovaTarget" + std::to_string(++gTargetCount), unicode,
                     peek);
}

// Types keys and returns what arrived (empty with a marker line on failure).
std::vector<std::string> TypeInto(Target& t, const std::vector<Key>& keys) {
  std::vector<std::string> lines;
  if (!TypeAndCollect(t, keys, lines)) lines.push_back("<no sentinel: typing failed>");
  return lines;
}

short Install(ULONG_PTR offset, DWORD guard, HMODULE module) {
  return gInstall(module, reinterpret_cast<ULONG_PTR>(module) + offset, guard);
}

// Keys giving every unshifted and shifted base character but the space.
struct KeyForCharacter {
  int keyType;
  int character;
  Key key;
};

std::vector<KeyForCharacter> AllCharacterKeys() {
  struct Punct {
    WORD vk;
    char plain, shifted;
  };
  const Punct punct[] = {{VK_OEM_1, ';', ':'},      {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'},
                         {VK_OEM_MINUS, '-', '_'},  {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},
                         {VK_OEM_3, '`', '~'},      {VK_OEM_4, '[', '{'},    {VK_OEM_5, '\\', '|'},
                         {VK_OEM_6, ']', '}'},      {VK_OEM_7, '\'', '"'}};
  const char shiftedDigits[] = ")!@#$%^&*(";
  std::vector<KeyForCharacter> keys;
  for (char c = 'a'; c <= 'z'; ++c) keys.push_back({kKeyTypeNormal, c, Tap(static_cast<WORD>(c - 32))});
  for (char c = '0'; c <= '9'; ++c) keys.push_back({kKeyTypeNormal, c, Tap(static_cast<WORD>(c))});
  for (const Punct& p : punct) keys.push_back({kKeyTypeNormal, p.plain, Tap(p.vk)});
  for (char c = 'A'; c <= 'Z'; ++c) keys.push_back({kKeyTypeShift, c, Chord({VK_SHIFT}, static_cast<WORD>(c))});
  for (int d = 0; d < 10; ++d) {
    keys.push_back({kKeyTypeShift, shiftedDigits[d], Chord({VK_SHIFT}, static_cast<WORD>('0' + d))});
  }
  for (const Punct& p : punct) keys.push_back({kKeyTypeShift, p.shifted, Chord({VK_SHIFT}, p.vk)});
  return keys;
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

void CheckTranslation(Report& report, Target& t) {
  report.Expect("plain translation", TypeInto(t, {Tap('K')}), Typed('K', 170));
  report.Expect("Shift table", TypeInto(t, {Chord({VK_SHIFT}, 'K')}), Typed('K', 171));
  report.Expect("unassigned key passes", TypeInto(t, {Tap('J')}), Typed('J', 'j'));
  report.Expect("space passes", TypeInto(t, {Tap(VK_SPACE)}), Typed(VK_SPACE, ' '));
  report.Expect("Ctrl+C without a Ctrl assignment stays the application's", TypeInto(t, {Chord({VK_CONTROL}, 'C')}),
                Typed('C', 3));
  report.Expect("Ctrl+V with a Ctrl assignment", TypeInto(t, {Chord({VK_CONTROL}, 'V')}),
                {L("CHAR", 180), L("KEYUP", 'V')});
  report.Expect("Alt+1 with an Alt assignment", TypeInto(t, {Chord({VK_MENU}, '1')}),
                {L("CHAR", 190), L("SYSKEYUP", '1')});
  report.Expect("Alt+2 without one", TypeInto(t, {Chord({VK_MENU}, '2')}), {L("CHAR", '2'), L("SYSKEYUP", '2')});
  report.Expect("F2 reaches the application as 0", TypeInto(t, {Tap(VK_F2)}), {L("KEYDOWN", 0), L("KEYUP", VK_F2)});
  report.Expect("F11 and F12 reach it as 0", TypeInto(t, {Tap(VK_F11), Tap(VK_F12)}),
                {L("KEYDOWN", 0), L("KEYUP", VK_F11), L("KEYDOWN", 0), L("KEYUP", VK_F12)});
  report.Expect("F2 held selects the F2 table", TypeInto(t, {Chord({VK_F2}, 'K')}),
                {L("KEYDOWN", 0), L("KEYDOWN", 'K'), L("CHAR", 210), L("KEYUP", 'K'), L("KEYUP", VK_F2)});
  std::vector<std::string> link = Typed('K', 170);
  for (const auto& line : {L("KEYDOWN", 8), L("CHAR", 8), L("CHAR", 200)}) link.push_back(line);
  report.Expect("link key sequence", TypeInto(t, {Tap('K'), Tap('Q')}), link);
  std::vector<std::string> twice = link;
  for (const auto& line : Typed('Q', 'q')) twice.push_back(line);
  report.Expect("link key pressed twice", TypeInto(t, {Tap('K'), Tap('Q'), Tap('Q')}), twice);
}

// Every font code 33-255 arrives exactly: as that byte in an ANSI window, as
// the ANSI code page's character for it in a Unicode window.
void CheckEveryFontCode(Report& report) {
  const std::vector<KeyForCharacter> keys = AllCharacterKeys();
  int next = 33;
  while (next <= 255) {
    Layout layout;
    std::vector<Key> typed;
    std::vector<int> codes;
    for (const KeyForCharacter& k : keys) {
      if (next > 255) break;
      layout.Assign(k.keyType, k.character, next);
      typed.push_back(k.key);
      codes.push_back(next++);
    }
    report.Check(WriteWholeFile(gLayoutPath, layout.Bytes()), "layout written");
    for (bool unicode : {false, true}) {
      Target t;
      if (!Start(t, unicode)) {
        report.Check(false, "target starts");
        continue;
      }
      std::vector<std::string> chars;
      for (const std::string& line : TypeInto(t, typed)) {
        if (line.rfind("CHAR ", 0) == 0) chars.push_back(line);
      }
      std::vector<std::string> expected;
      for (int code : codes) {
        unsigned value = static_cast<unsigned>(code);
        if (unicode) {
          char byte = static_cast<char>(code);
          wchar_t wide = 0;
          MultiByteToWideChar(CP_ACP, 0, &byte, 1, &wide, 1);
          value = wide;
        }
        expected.push_back(L("CHAR", value));
      }
      report.Expect(std::string("font codes ") + std::to_string(codes.front()) + "-" +
                        std::to_string(codes.back()) + (unicode ? " in a Unicode window" : " in an ANSI window"),
                    chars, expected);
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
    std::vector<std::string> link = Typed('K', 170);
    for (const auto& line : {L("KEYDOWN", 8), L("CHAR", 8), L("CHAR", 200)}) link.push_back(line);
    report.Expect("link key in a program that peeks before it removes", TypeInto(peeking, {Tap('K'), Tap('Q')}),
                  link);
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
