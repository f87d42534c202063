// The notification icon's menu and the typing switch key driven as a user
// does: a right click on the real icon, keys typed with SendInput, a typing
// target that logs what its window procedure receives.
#include "tests/e2e/shell/tray_steps.h"

#include <windows.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/store/database.h"
#include "app/store/layout_codec.h"
#include "app/store/layout_database.h"
#include "platform/secret_setting.h"
#include "shared/key_types.h"
#include "tests/e2e/common/desktop_helpers.h"
#include "tests/e2e/common/win_input.h"
#include "tests/e2e/hook/e2e_support.h"

namespace kestrova::e2e {

namespace {

int StepFail(const std::string& why) {
  std::fprintf(stderr, "shell_driver: %s\n", why.c_str());
  return 1;
}

// The shown context menu (the system's popup menu class), or null.
HWND ShownPopupMenu() {
  HWND menu = FindWindowA("#32768", nullptr);
  return menu != nullptr && IsWindowVisible(menu) ? menu : nullptr;
}

// Letters a-z of the Normal keys give first ... first + 25; nothing else.
int AddLayout(const std::string& path, const std::string& name, int first) {
  auto opened = store::Database::Open(path, platform::kDefaultDatabasePassword);
  if (!opened.database) return StepFail("could not open " + path + ": " + opened.description);
  store::KeyTables tables{};
  for (int i = 0; i < 26; ++i) tables[kKeyTypeNormal - 1]['a' + i] = static_cast<std::uint8_t>(first + i);
  const store::EncodedAssignments encoded = store::EncodeAssignments(store::FromKeyTables(tables));
  auto rs = store::Recordset::Open(*opened.database, store::kSelectKbl);
  const bool ok = rs && rs->AddNew() && rs->SetField("NAME", store::FieldValue(name)) &&
                  rs->SetField("FONTNAME", store::FieldValue(std::string("Symbol"))) &&
                  rs->SetField("VALUES", store::FieldValue(encoded.values)) &&
                  rs->SetField("VALUES1", store::FieldValue(encoded.values1)) &&
                  rs->SetField("LINKKEY", store::FieldValue(std::int64_t{0})) && rs->Update();
  if (rs) rs->Close();
  opened.database->Close();
  return ok ? 0 : StepFail("could not store the layout " + name);
}

// A real right click on the icon, then the menu on screen.
int OpenTrayMenu() {
  POINT at{};
  if (!TrayIconPoint(at)) return StepFail("no taskbar with a notification area");
  RealClickAt(at, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
  if (!WaitUntil(10, [] { return ShownPopupMenu() != nullptr; })) return StepFail("no context menu");
  RECT r{};
  GetWindowRect(ShownPopupMenu(), &r);
  std::printf("%ld,%ld,%ld,%ld\n", r.left, r.top, r.right, r.bottom);
  return 0;
}

// The pointer onto the shown menu's first item, as a user reaching for it:
// the icon's tip goes away (it would cover the last item) and the item lights
// up. Run by a new process after the click (see WINE-NOTES on tray clicks).
int PointAtMenu() {
  HWND menu = ShownPopupMenu();
  RECT r{};
  if (menu == nullptr || !GetWindowRect(menu, &r)) return StepFail("no context menu");
  const int x = (r.left + r.right) / 2;
  for (int dy = 0; dy < 3; ++dy) {
    INPUT move = PointerInput(x, r.top + 10 + dy, 0);
    SendInput(1, &move, sizeof move);
    Sleep(100);
  }
  return 0;
}

int StartRunningTarget(const std::string& exe, const std::string& title) {
  Target target;
  const std::string path = exe.find(':') == std::string::npos ? ProgramFolder() + exe : exe;
  if (!StartTarget(target, path, title, /*unicode=*/false, /*peek=*/false)) {
    return StepFail("target did not start");
  }
  CloseHandle(target.process.hProcess);  // it runs on after this program
  CloseHandle(target.process.hThread);
  return 0;
}

// The keys' messages as the running target logged them, ", " between them.
int TypeIntoRunningTarget(const std::string& title, const std::vector<Key>& keys, bool codesOnly) {
  Target target;
  if (!AttachTarget(target, title)) return StepFail("no target " + title);
  std::vector<std::string> lines;
  if (!TypeAndCollect(target, keys, lines)) return StepFail("the target did not answer");
  std::string out;
  for (const std::string& line : lines) {
    if (codesOnly && line.rfind("CHAR ", 0) != 0) continue;
    if (!out.empty()) out += ", ";
    out += codesOnly ? line.substr(5) : line;
  }
  std::printf("%s\n", out.empty() ? "-" : out.c_str());
  return 0;
}

std::vector<Key> LetterKeys(const std::string& letters) {
  std::vector<Key> keys;
  for (char c : letters) keys.push_back(Tap(static_cast<WORD>(std::toupper(static_cast<unsigned char>(c)))));
  return keys;
}

}  // namespace

int TrayStepCommand(int argc, char** argv) {
  const std::string command = argv[1];
  const std::string a = argc > 2 ? argv[2] : "";
  const std::string b = argc > 3 ? argv[3] : "";
  if (command == "add-layout") {
    if (argc < 5) return StepFail("add-layout PATH NAME FIRST");
    return AddLayout(a, b, std::atoi(argv[4]));
  }
  if (command == "tray-menu") return OpenTrayMenu();
  if (command == "point-at-menu") return PointAtMenu();
  if (command == "menu-gone") {
    const int seconds = a.empty() ? 10 : std::atoi(a.c_str());
    return WaitUntil(seconds, [] { return ShownPopupMenu() == nullptr; }) ? 0 : StepFail("the menu stays");
  }
  if (command == "start-target") return StartRunningTarget(a, b);
  if (command == "type-into") return TypeIntoRunningTarget(a, LetterKeys(b), /*codesOnly=*/true);
  if (command == "switch-key") {
    return TypeIntoRunningTarget(a, {Chord({VK_CONTROL, VK_SHIFT}, VK_F11)}, /*codesOnly=*/false);
  }
  if (command == "stop-target") {
    Target target;
    if (AttachTarget(target, a)) StopTarget(target);
    return 0;
  }
  return -1;
}

}  // namespace kestrova::e2e
