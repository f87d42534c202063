// Drives the on-screen keyboard of the running KESTROVA.EXE for the Wine
// suite, one step per call: stores the layouts it types with, finds the
// keyboard's window and its keys in the program's accessible tree, clicks
// them with real pointer input while a typing target has the focus, and
// reads back what the target received.
//   osk_driver add-layout DB NAME FONT keys|other   stores a layout (below)
//   osk_driver osk-wait SECONDS                     the keyboard's window is shown
//   osk_driver osk-wait-gone SECONDS                no keyboard window is shown
//   osk_driver osk-title                            prints the keyboard's title
//   osk_driver osk-key-name KEY                     prints the name of key KEY's button
//   osk_driver osk-style                            prints the window's extended styles that
//                                                   matter: noactivate topmost toolwindow
//   osk_driver start-target TITLE                   starts a typing target and leaves it running
//   osk_driver stop-target TITLE                    closes it
//   osk_driver osk-type TITLE KEY...                the target brought in front, each KEY
//                                                   clicked on the keyboard (KEY*2 a double
//                                                   click): prints "<codes> | focus kept" or
//                                                   "| focus lost at KEY"
//   osk_driver real-type TITLE KEY...               the same keys typed on the keyboard itself
//                                                   (SendInput), for comparison: prints the codes
// KEY is a character key's base character (k, a, space) or a named key
// (Shift, Ctrl, Alt, F2, Link, Backspace, Tab, Enter).
// Exit code 0 on success, 1 on failure (with the reason on stderr).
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
#include "tests/e2e/common/accessible_client.h"
#include "tests/e2e/common/win_input.h"
#include "tests/e2e/hook/e2e_support.h"

namespace {

using namespace kestrova;
using e2e::PointerAt;
using e2e::WaitUntil;

constexpr char kOskCaption[] = "On-Screen Keyboard - Quillmarsh Kestrova";

int Fail(const std::string& why) {
  std::fprintf(stderr, "osk_driver: %s\n", why.c_str());
  return 1;
}

// "keys": a types 98, b 193, k 170; Shift K 216; Ctrl k 150, Alt k 151,
// F2 k 152; the link key Q turns a k into 200. "other": k types 171 only.
store::KeyTables LayoutTables(const std::string& mode) {
  store::KeyTables t{};
  if (mode == "other") {
    t[kKeyTypeNormal - 1]['k'] = 171;
    return t;
  }
  t[kKeyTypeNormal - 1]['a'] = 98;
  t[kKeyTypeNormal - 1]['b'] = 193;
  t[kKeyTypeNormal - 1]['k'] = 170;
  t[kKeyTypeShift - 1]['K'] = 216;
  t[kKeyTypeCtrl - 1]['k'] = 150;
  t[kKeyTypeAlt - 1]['k'] = 151;
  t[kKeyTypeF2 - 1]['k'] = 152;
  t[kKeyTypeLink - 1]['k'] = 200;
  return t;
}

int AddLayout(const std::string& db, const std::string& name, const std::string& font,
              const std::string& mode) {
  auto opened = store::Database::Open(db, platform::kDefaultDatabasePassword);
  if (!opened.database) return Fail("cannot open " + db + ": " + opened.description);
  auto rs = store::Recordset::Open(*opened.database, store::kSelectKbl);
  const auto encoded = store::EncodeAssignments(store::FromKeyTables(LayoutTables(mode)));
  const std::int64_t linkKey = mode == "other" ? 0 : 'Q';
  const bool ok = rs && rs->AddNew() && rs->SetField("NAME", name) && rs->SetField("FONTNAME", font) &&
                  rs->SetField("VALUES", encoded.values) && rs->SetField("VALUES1", encoded.values1) &&
                  rs->SetField("LINKKEY", linkKey) && rs->Update();
  if (!ok) return Fail("cannot add " + name + (rs ? ": " + rs->LastError() : ""));
  rs->Close();
  opened.database->Close();
  return 0;
}

HWND KeyboardWindow() {
  HWND w = FindWindowA("KestrovaForm", kOskCaption);
  return w != nullptr && IsWindowVisible(w) ? w : nullptr;
}

// The button of KEY: "Key k, ..." for a character key, the name itself for
// a named key.
e2e::AccessibleElement KeyButton(const std::string& key) {
  HWND keyboard = KeyboardWindow();
  if (keyboard == nullptr) return {};
  // A letter key is named by its capital while Shift is shown.
  const std::string prefix = key == "space" ? "Key Space, " : "Key " + key + ", ";
  const std::string capital =
      key.size() == 1 ? "Key " + std::string(1, static_cast<char>(std::toupper(key[0]))) + ", " : prefix;
  const bool character = key.size() == 1 || key == "space";
  for (const auto& e : e2e::WalkTree(keyboard)) {
    if (e.role != ROLE_SYSTEM_PUSHBUTTON) continue;
    if (!character && e.name == key) return e;
    if (character && (e.name.rfind(prefix, 0) == 0 || e.name.rfind(capital, 0) == 0)) return e;
  }
  return {};
}

// A click (two for a double click) of the left button on KEY's button, with
// the pointer moved there first as a hand does.
bool ClickKey(const std::string& spec) {
  const bool twice = spec.size() > 2 && spec.compare(spec.size() - 2, 2, "*2") == 0;
  const std::string key = twice ? spec.substr(0, spec.size() - 2) : spec;
  const e2e::AccessibleElement button = KeyButton(key);
  if (!button.Valid()) return false;
  const POINT at = button.Centre();
  PointerAt(at.x, at.y, 0);
  for (int n = twice ? 2 : 1; n > 0; --n) {
    PointerAt(at.x, at.y, MOUSEEVENTF_LEFTDOWN);
    PointerAt(at.x, at.y, MOUSEEVENTF_LEFTUP);
  }
  Sleep(150);
  return true;
}

std::string Codes(const std::vector<std::string>& lines) {
  std::string codes;
  for (const std::string& line : lines) {
    if (line.rfind("CHAR ", 0) != 0) continue;
    codes += (codes.empty() ? "" : ", ") + line.substr(5);
  }
  return codes.empty() ? "-" : codes;
}

int OskType(const std::string& title, const std::vector<std::string>& keys) {
  e2e::Target target;
  if (!e2e::AttachTarget(target, title)) return Fail("no target " + title);
  if (!e2e::FocusTarget(target)) return Fail("the target would not come in front");
  std::string focus = "focus kept";
  for (const std::string& key : keys) {
    if (!ClickKey(key)) return Fail("no key " + key + " on the keyboard");
    if (GetForegroundWindow() != target.window && focus == "focus kept") focus = "focus lost at " + key;
  }
  std::vector<std::string> lines;
  if (!e2e::TypeAndCollect(target, {}, lines)) return Fail("the target did not answer");
  std::printf("%s | %s\n", Codes(lines).c_str(), focus.c_str());
  return 0;
}

// The keys a user types for the same characters on the real keyboard: a
// modifier held around the next key; after "Link" the next key and then the
// layout's link key Q.
int RealType(const std::string& title, const std::vector<std::string>& keys) {
  e2e::Target target;
  if (!e2e::AttachTarget(target, title)) return Fail("no target " + title);
  std::vector<e2e::Key> taps;
  WORD held = 0;
  bool linkNext = false;
  for (const std::string& key : keys) {
    const WORD modifier = key == "Shift" ? VK_SHIFT : key == "Ctrl" ? VK_CONTROL
                          : key == "Alt" ? VK_MENU : key == "F2" ? VK_F2 : 0;
    if (modifier != 0) {
      held = modifier;
      continue;
    }
    if (key == "Link") {
      linkNext = true;
      continue;
    }
    const WORD vk = key == "space" ? VK_SPACE : static_cast<WORD>(std::toupper(key[0]));
    taps.push_back(held != 0 ? e2e::Chord({held}, vk) : e2e::Tap(vk));
    if (linkNext) taps.push_back(e2e::Tap('Q'));
    held = 0;
    linkNext = false;
  }
  std::vector<std::string> lines;
  if (!e2e::TypeAndCollect(target, taps, lines)) return Fail("typing into " + title + " failed");
  std::printf("%s\n", Codes(lines).c_str());
  return 0;
}

int Title() {
  HWND keyboard = KeyboardWindow();
  if (keyboard == nullptr) return Fail("no keyboard");
  for (const auto& e : e2e::WalkTree(keyboard)) {
    if (e.role == ROLE_SYSTEM_STATICTEXT) {
      std::printf("%s\n", e.name.c_str());
      return 0;
    }
  }
  return Fail("no title");
}

int Style() {
  HWND keyboard = KeyboardWindow();
  if (keyboard == nullptr) return Fail("no keyboard");
  const auto ex = static_cast<DWORD>(GetWindowLongPtrA(keyboard, GWL_EXSTYLE));
  std::printf("%s%s%s\n", (ex & WS_EX_NOACTIVATE) ? "noactivate " : "", (ex & WS_EX_TOPMOST) ? "topmost " : "",
              (ex & WS_EX_TOOLWINDOW) ? "toolwindow" : "");
  return 0;
}

int Targets(const std::string& command, const std::string& title) {
  e2e::Target target;
  if (command == "start-target") {
    if (!e2e::StartTarget(target, e2e::ProgramFolder() + "typing_target.exe", title, false, false)) {
      return Fail("target " + title + " did not start");
    }
    CloseHandle(target.process.hProcess);
    CloseHandle(target.process.hThread);
    return 0;
  }
  if (e2e::AttachTarget(target, title)) e2e::StopTarget(target);
  return WaitUntil(5, [&] { return FindWindowA(nullptr, title.c_str()) == nullptr; }) ? 0
                                                                                    : Fail("target stays");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  const std::string arg = argc > 2 ? argv[2] : "";
  std::vector<std::string> rest;
  for (int i = 3; i < argc; ++i) rest.emplace_back(argv[i]);
  if (command == "add-layout" && argc > 5) return AddLayout(argv[2], argv[3], argv[4], argv[5]);
  if (command == "osk-wait" || command == "osk-wait-gone") {
    const bool shown = command == "osk-wait";
    const bool ok = WaitUntil(std::atoi(arg.c_str()), [shown] { return (KeyboardWindow() != nullptr) == shown; });
    return ok ? 0 : Fail(shown ? "no keyboard window" : "the keyboard stays");
  }
  if (command == "osk-title") return Title();
  if (command == "osk-style") return Style();
  if (command == "osk-key-name") {
    const e2e::AccessibleElement button = KeyButton(arg);
    if (!button.Valid()) return Fail("no key " + arg);
    std::printf("%s\n", button.name.c_str());
    return 0;
  }
  if (command == "start-target" || command == "stop-target") return Targets(command, arg);
  if (command == "osk-type") return OskType(arg, rest);
  if (command == "real-type") return RealType(arg, rest);
  return Fail("unknown step " + command);
}
