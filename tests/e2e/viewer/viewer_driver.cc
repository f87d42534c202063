// Drives the keyboard viewer of the running KESTROVA.EXE for the Wine suite,
// one step per call. It writes layouts into an installed database before the
// program starts, finds the program's main window and the viewer's window,
// reads what the viewer and the editor show and where their buttons are from
// the program's accessible tree, and clicks and types with SendInput.
//   viewer_driver add-layout DB NAME FONT every|letters   stores a layout
//   viewer_driver set-default DB NAME          makes NAME the default layout
//   viewer_driver wait-main SECONDS            the main window exists
//   viewer_driver wait-hidden SECONDS          ... and hides behind the icon
//   viewer_driver show                         the icon's click; waits until shown
//   viewer_driver click-row N                  clicks main menu row N (1-6)
//   viewer_driver wait-viewer SECONDS          the viewer's window is shown
//   viewer_driver wait-viewer-gone SECONDS     no viewer window is shown
//   viewer_driver title                        prints the viewer's title
//   viewer_driver click-viewer N               clicks viewer button N (1-7)
//   viewer_driver viewer-state                 prints shown, minimised or none
//   viewer_driver restore-viewer               restores the minimised viewer (as the task
//                                              bar does) and makes it the foreground window
//   viewer_driver viewer-fits                  the client area holds grid, title and buttons
//                                              (as far as the screen allows), window on screen
//   viewer_driver close-viewer                 the system close command to the viewer
//   viewer_driver key VK                       presses a key (decimal virtual-key code)
//   viewer_driver editor-state                 prints the editor's state line
//   viewer_driver click-editor PART INDEX      clicks an editor control (editor_screen_reader.h)
//   viewer_driver fonts                        prints the font families Windows lists
//   viewer_driver font-note NAME               prints what the viewer's title adds after
//                                              the font's name: nothing when Windows lists
//                                              the family, else " (Not Installed)"
//   viewer_driver settle                       the program has painted what it shows
//   viewer_driver close                        the system close command to the main window
//   viewer_driver a11y-...                     the steps over the accessible tree (accessible_steps.h)
// Exit code 0 on success, 1 on failure (with the reason on stderr).
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/store/database.h"
#include "app/store/layout_codec.h"
#include "app/store/layout_database.h"
#include "platform/secret_setting.h"
#include "tests/e2e/common/desktop_helpers.h"
#include "tests/e2e/common/accessible_client.h"
#include "tests/e2e/common/accessible_steps.h"
#include "tests/e2e/common/editor_screen_reader.h"
#include "tests/e2e/common/program_screens.h"
#include "tests/e2e/common/win_input.h"

namespace {

using namespace kestrova;
using e2e::PointerAt;
using e2e::PressKey;
using e2e::WaitUntil;

constexpr char kViewerCaption[] = "Quillmarsh Kestrova Keyboard Viewer";

int Fail(const std::string& why) {
  std::fprintf(stderr, "viewer_driver: %s\n", why.c_str());
  return 1;
}

// --- layouts in the installed database ------------------------------------------

// Every key of every type assigned: entry n of the 288 gives 33 + n mod 223,
// so each cell of each key type shows a glyph. "letters": a-z give 192-217
// and A-Z 224-249.
store::Assignments LayoutCodes(const std::string& mode) {
  store::Assignments a{};
  if (mode == "every") {
    for (int n = 0; n < kAssignmentCount; ++n) a[n] = static_cast<std::uint8_t>(33 + n % 223);
    return a;
  }
  store::KeyTables t{};
  for (int i = 0; i < 26; ++i) {
    t[kKeyTypeNormal - 1]['a' + i] = static_cast<std::uint8_t>(192 + i);
    t[kKeyTypeShift - 1]['A' + i] = static_cast<std::uint8_t>(224 + i);
  }
  return store::FromKeyTables(t);
}

std::unique_ptr<store::Database> OpenDatabase(const std::string& path, std::string& error) {
  auto opened = store::Database::Open(path, platform::kDefaultDatabasePassword);
  error = opened.description;
  return std::move(opened.database);
}

int AddLayout(const std::string& db, const std::string& name, const std::string& font,
              const std::string& mode) {
  std::string error;
  auto database = OpenDatabase(db, error);
  if (!database) return Fail("cannot open " + db + ": " + error);
  auto rs = store::Recordset::Open(*database, store::kSelectKbl);
  const auto encoded = store::EncodeAssignments(LayoutCodes(mode));
  const bool ok = rs && rs->AddNew() && rs->SetField("NAME", name) &&
                  rs->SetField("FONTNAME", font) && rs->SetField("VALUES", encoded.values) &&
                  rs->SetField("VALUES1", encoded.values1) &&
                  rs->SetField("LINKKEY", std::int64_t{0}) && rs->Update();
  if (!ok) return Fail("cannot add " + name + (rs ? ": " + rs->LastError() : ""));
  rs->Close();
  database->Close();
  return 0;
}

int SetDefault(const std::string& db, const std::string& name) {
  std::string error;
  auto database = OpenDatabase(db, error);
  if (!database) return Fail("cannot open " + db + ": " + error);
  auto rs = store::Recordset::Open(*database, store::kSelectSystem);
  const bool ok = rs && rs->MoveFirst() && rs->Edit() && rs->SetField("DEFKBLNAME", name) &&
                  rs->Update();
  if (!ok) return Fail("cannot set the default layout");
  rs->Close();
  database->Close();
  return 0;
}

// --- fonts -------------------------------------------------------------------------

int CALLBACK CollectFamily(const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM lp) {
  reinterpret_cast<std::vector<std::string>*>(lp)->push_back(lf->lfFaceName);
  return 1;
}

// The families as the program's platform enumerates them (every character set).
std::vector<std::string> FontFamilies() {
  std::vector<std::string> names;
  HDC dc = GetDC(nullptr);
  LOGFONTA lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExA(dc, &lf, reinterpret_cast<FONTENUMPROCA>(CollectFamily),
                      reinterpret_cast<LPARAM>(&names), 0);
  ReleaseDC(nullptr, dc);
  return names;
}

int Fonts() {
  for (const std::string& name : FontFamilies()) std::printf("%s\n", name.c_str());
  return 0;
}

int FontNote(const std::string& wanted) {
  const std::vector<std::string> names = FontFamilies();
  bool listed = names.empty();
  for (const std::string& name : names) listed = listed || lstrcmpiA(name.c_str(), wanted.c_str()) == 0;
  std::printf("%s\n", listed ? "" : " (Not Installed)");
  return 0;
}

// --- windows and the accessible tree ------------------------------------------------

struct Found {
  std::vector<HWND> windows;
};

// Main windows: the program's class, a caption starting with its name, and
// not the viewer (whose caption starts alike).
BOOL CALLBACK CollectMain(HWND hwnd, LPARAM lp) {
  char cls[64] = {};
  char caption[256] = {};
  GetClassNameA(hwnd, cls, sizeof(cls));
  GetWindowTextA(hwnd, caption, sizeof(caption));
  const std::string text = caption;
  if (std::string(cls) == "KestrovaForm" && text.rfind("Quillmarsh Kestrova", 0) == 0 &&
      text != kViewerCaption) {
    reinterpret_cast<Found*>(lp)->windows.push_back(hwnd);
  }
  return TRUE;
}

HWND MainWindow() {
  Found found;
  EnumWindows(CollectMain, reinterpret_cast<LPARAM>(&found));
  return found.windows.empty() ? nullptr : found.windows.front();
}

// The viewer's window while it is shown (minimised counts as shown).
HWND ViewerWindow() {
  HWND w = FindWindowA("KestrovaForm", kViewerCaption);
  return w != nullptr && IsWindowVisible(w) ? w : nullptr;
}

// The main menu's row, pointed at until the menu highlights it, then clicked.
int ClickRow(HWND main, int row) {
  return e2e::PointAtMenuRow(main, row, true) ? 0 : Fail("no such menu row, or the highlight did not follow");
}

// The viewer's title: the first static text of its window's accessible tree.
bool ViewerTitle(std::string& title) {
  HWND viewer = ViewerWindow();
  if (viewer == nullptr) return false;
  for (const auto& e : e2e::WalkTree(viewer)) {
    if (e.role != ROLE_SYSTEM_STATICTEXT) continue;
    title = e.name;
    return true;
  }
  return false;
}

// The viewer's button N (1 Normal ... 6 Link Key, 7 Minimise), by its name.
e2e::AccessibleElement ViewerButton(int n) {
  static const char* const kCaptions[] = {"Normal", "Shift", "Ctrl", "Alt", "F2", "Link Key", "Minimise"};
  HWND viewer = ViewerWindow();
  if (viewer == nullptr || n < 1 || n > 7) return {};
  for (const auto& e : e2e::WalkTree(viewer)) {
    if (e.role == ROLE_SYSTEM_PUSHBUTTON && e.name == kCaptions[n - 1]) return e;
  }
  return {};
}

// The viewer's contents reach 638 reference units across (the title) and
// 234 down (the buttons); the client area must hold them at the screen's scale.
int ViewerFits() {
  HWND viewer = ViewerWindow();
  if (viewer == nullptr) return Fail("no viewer");
  RECT client{}, frame{};
  GetClientRect(viewer, &client);
  GetWindowRect(viewer, &frame);
  const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  const double sx = screenW / 640.0;
  const double sy = screenH / 480.0;
  // The window grows to hold its contents, but never beyond the screen: where
  // the screen is too small for both, the client is as large as the screen allows.
  const int borderW = (frame.right - frame.left) - client.right;
  const int borderH = (frame.bottom - frame.top) - client.bottom;
  const int needW = std::min(static_cast<int>(std::ceil(638 * sx)), screenW - borderW);
  const int needH = std::min(static_cast<int>(std::ceil(234 * sy)), screenH - borderH);
  const bool onScreen = frame.left >= 0 && frame.top >= 0 && frame.right <= screenW && frame.bottom <= screenH;
  std::printf("client %ldx%ld, contents %dx%d, window %ld,%ld-%ld,%ld\n", client.right, client.bottom, needW,
              needH, frame.left, frame.top, frame.right, frame.bottom);
  return client.right >= needW && client.bottom >= needH && onScreen ? 0 : 1;
}

int Waits(const std::string& command, int seconds) {
  if (command == "wait-main") {
    return WaitUntil(seconds, [] { return MainWindow() != nullptr; }) ? 0 : Fail("no main window");
  }
  if (command == "wait-viewer") {
    return WaitUntil(seconds, [] { return ViewerWindow() != nullptr; }) ? 0 : Fail("no viewer");
  }
  if (command == "wait-viewer-gone") {
    return WaitUntil(seconds, [] { return ViewerWindow() == nullptr; })
               ? 0
               : Fail("the viewer is still shown");
  }
  return -1;
}

int ViewerCommands(const std::string& command) {
  if (command == "viewer-state") {
    HWND viewer = ViewerWindow();
    std::printf("%s\n", viewer == nullptr ? "none" : IsIconic(viewer) ? "minimised" : "shown");
    return 0;
  }
  if (command == "restore-viewer") {
    HWND viewer = ViewerWindow();
    if (viewer == nullptr) return Fail("no viewer");
    ShowWindow(viewer, SW_RESTORE);
    SetForegroundWindow(viewer);
    return WaitUntil(5, [viewer] { return !IsIconic(viewer) && GetForegroundWindow() == viewer; })
               ? 0
               : Fail("the viewer did not come back");
  }
  if (command == "viewer-fits") return ViewerFits();
  if (command == "close-viewer") {
    HWND viewer = ViewerWindow();
    if (viewer == nullptr) return Fail("no viewer");
    PostMessageA(viewer, WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
  }
  return -1;
}

int TreeCommands(HWND main, const std::string& command, int argc, char** argv) {
  const int n = argc > 2 ? std::atoi(argv[2]) : 0;
  if (command == "title") {
    std::string text;
    if (!ViewerTitle(text)) return Fail("no viewer title");
    std::printf("%s\n", text.c_str());
    return 0;
  }
  if (command == "click-viewer") {
    return e2e::ClickElement(ViewerButton(n)) ? 0 : Fail("no such viewer button");
  }
  if (command == "editor-state") {
    std::printf("%s\n", e2e::EditorStateLine(main).c_str());
    return 0;
  }
  if (command == "click-editor") {
    if (argc < 4) return Fail("click-editor PART INDEX");
    return e2e::ClickElement(e2e::EditorControl(main, std::atoi(argv[2]), std::atoi(argv[3])))
               ? 0
               : Fail("no such editor control");
  }
  if (command == "click-row") return ClickRow(main, n);
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Fail("no command");
  const std::string command = argv[1];
  if (command == "add-layout") {
    if (argc < 6) return Fail("add-layout DB NAME FONT every|letters");
    return AddLayout(argv[2], argv[3], argv[4], argv[5]);
  }
  if (command == "set-default") {
    if (argc < 4) return Fail("set-default DB NAME");
    return SetDefault(argv[2], argv[3]);
  }
  if (command == "fonts") return Fonts();
  if (command == "font-note" && argc > 2) return FontNote(argv[2]);
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
  if (int rc = Waits(command, seconds); rc >= 0) return rc;
  if (int rc = ViewerCommands(command); rc >= 0) return rc;
  if (command == "key") {
    PressKey(static_cast<WORD>(seconds));
    return 0;
  }

  HWND main = MainWindow();
  if (main == nullptr) return Fail("no main window");
  if (command == "wait-hidden") {
    // Hidden behind the icon, and waiting for input.
    return WaitUntil(seconds, [main] { return IsWindowVisible(main) == FALSE && e2e::SettleProgramOf(main, 1000); })
               ? 0
               : Fail("the main window did not hide behind the icon");
  }
  if (command == "show") {
    // The notification icon in the taskbar, clicked as a user does.
    if (!kestrova::e2e::ClickTrayIcon()) PostMessageA(main, WM_MOUSEMOVE, 1, WM_LBUTTONUP);
    return WaitUntil(10, [main] { return IsWindowVisible(main) != FALSE; })
               ? 0
               : Fail("window not shown");
  }
  if (command == "settle") {
    // Nothing is redrawn for the screenshot: it shows what a user sees.
    return kestrova::e2e::SettleProgramOf(main) ? 0 : Fail("the program still paints after 3 s");
  }
  if (command == "close") {
    PostMessageA(main, WM_CLOSE, 0, 0);
    return 0;
  }
  if (int rc = TreeCommands(main, command, argc, argv); rc >= 0) return rc;
  if (int rc = e2e::AccessibleStepCommand(main, argc, argv); rc >= 0) return rc;
  return Fail("unknown command " + command);
}
