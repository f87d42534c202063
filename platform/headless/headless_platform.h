// An in-memory platform for tests: a configurable screen, deterministic font
// metrics, windows that record what they are asked to do and accept input by
// position through the same events real windows raise, and a modal driver
// that answers modal windows.
//
// Font metrics (every font face alike): with em = size in points × 4 / 3
// (the pixel size at 96 dots per inch),
//   line height          = ceil(em × 1.2)
//   character advance    = ceil(em / 2), plus 1 when bold
//   width of a line      = number of characters × advance
// A text's width is its widest line; its height is line height × lines.
// Examples: ARIAL 10 → 16 high, 7 per character (8 bold); size 8 → 13 high,
// 6 per character; size 16 → 26 high, 11 per character.
// A font whose face name is "MISSING" cannot be measured (tests of failure).
//
// Windows have no frame: client size = outer size / twips per pixel.
#pragma once

#include <array>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace kestrova::platform {

class HeadlessWindow;

// One recorded canvas call, for tests that look at what was drawn.
struct DrawCall {
  enum class Kind { kFill, kLine, kFrame, kText, kIcon, kFocus } kind = Kind::kFill;
  PixelRect rect;      // fill, frame, text, icon, focus; lines: x1,y1 in left/top, x2,y2 in width/height
  Color color = 0;
  int width = 0;
  std::string text;
  TextFont font;
  TextLayout layout;
  int iconNumber = 0;
};

class RecordingCanvas final : public Canvas {
 public:
  void FillRect(const PixelRect& rect, Color color) override;
  void DrawLine(int x1, int y1, int x2, int y2, Color color, int width) override;
  void DrawFrame(const PixelRect& rect, Color color, int width) override;
  void PaintText(const PixelRect& rect, std::string_view text, const TextFont& font, Color color,
                const TextLayout& layout) override;
  bool DrawIcon(const PixelRect& rect, int number) override;
  void DrawFocusRect(const PixelRect& rect) override;
  std::vector<DrawCall> calls;
};

// Line height and character advance of the headless metrics above.
int HeadlessLineHeight(const TextFont& font);
int HeadlessAdvance(const TextFont& font);

class HeadlessPlatform;

// The user settings of a headless platform: its `userSettings` map.
std::unique_ptr<UserSettings> MakeHeadlessUserSettings(HeadlessPlatform& owner);

class HeadlessPlatform {
 public:
  explicit HeadlessPlatform(PixelSize screen = {640, 480}, double twipsPerPixel = 15);
  ~HeadlessPlatform();
  HeadlessPlatform(const HeadlessPlatform&) = delete;
  HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

  Platform& Get() { return *platform_; }

  void SetScreen(PixelSize screen) { screen_ = screen; }
  // The work area of every monitor (one monitor here); the whole screen
  // until set. A window learns of a change through InjectScreenChanged.
  void SetWorkArea(PixelRect workArea) { workArea_ = workArea; }
  PixelRect WorkArea() const {
    return workArea_ ? *workArea_ : PixelRect{0, 0, screen_.width, screen_.height};
  }
  void SetTwipsPerPixel(double twips) { twips_ = twips; }
  void SetFontFamilies(std::vector<FontFamily> families) { families_ = std::move(families); }

  // Modal driver: when a modal loop starts, the oldest queued driver is called
  // with the modal window; it answers through the window's Inject* calls. A
  // modal window still open after its driver returns (or with no driver) is
  // sent the system close command so a test never hangs.
  using ModalDriver = std::function<void(HeadlessWindow&)>;
  void PushModalDriver(ModalDriver driver) { drivers_.push_back(std::move(driver)); }
  size_t PendingModalDrivers() const { return drivers_.size(); }
  int ModalLoopsRun() const { return modalLoops_; }

  // Every live window, oldest first.
  std::vector<HeadlessWindow*> Windows() const;
  // The live window with this caption, or null.
  HeadlessWindow* FindByCaption(std::string_view caption) const;

  // Timers: fires every started timer whose time has come after `ms` more
  // milliseconds of virtual time.
  void AdvanceTime(int ms);

  // Records of the services that touch the outside world.
  struct TrayRecord { TrayAction action; int id; int iconNumber; std::string tip; };
  std::vector<TrayRecord> trayCalls;
  std::vector<std::string> openedFiles;
  std::vector<std::pair<std::string, std::string>> copiedFiles;
  std::vector<std::pair<int, bool>> sentKeys;
  // The virtual keys the user holds down now (InputSynth::IsKeyHeld).
  std::set<int> heldKeys;
  std::string windowsDirectory = "C:\\windows";
  std::string executablePath = "C:\\Program Files\\Kestrova\\KESTROVA.EXE";
  std::string currentDirectory = "C:\\Program Files\\Kestrova";
  // The machine's shared data folder (ProgramData); "" for none.
  std::string commonDataDirectory = "C:\\ProgramData";
  // The user's local application data folder (LOCALAPPDATA); "" for none.
  std::filesystem::path userDataDirectory;
  std::vector<std::string> driveRoots = {"A:\\", "C:\\"};
  bool copySucceeds = true;
  // Names of the registered messages broadcast to every top-level window.
  std::vector<std::string> broadcasts;
  bool broadcastSucceeds = true;
  // Libraries that Load accepts, by path; the handle counts references.
  std::map<std::string, int> loadableLibraries;
  // Export ordinals that a loadable library lacks, by path (a wrong or
  // damaged library): ProcByOrdinal gives 0 for them.
  std::map<std::string, std::set<int>> missingExports;
  int pauseMilliseconds = 0;  // total of every Pause call
  // The frame of a top-level window or dialog with a border, in pixels on
  // each side: its client area is that much smaller than its outer size.
  int frameThickness = 0;
  // The title bar of a top-level window with a caption, in pixels: a
  // maximised window's client area begins that far below the work area's top
  // (its frame lies outside the work area, as on Windows).
  int titleBarHeight = 0;
  // Whose window Windowing::Foreground reports in front.
  ForegroundOwner foreground = ForegroundOwner::kNobody;
  // File dialogs: each asks the oldest queued answer (none = cancelled; an
  // empty queue cancels) and is recorded with its kind (save or open).
  std::deque<std::optional<std::filesystem::path>> fileDialogAnswers;
  struct FileDialogRecord { bool save; FileDialogRequest request; };
  // Called while a file dialog is open, before it takes its answer: what
  // reaches the program while the user looks at the dialog.
  std::function<void()> whileFileDialogOpen;
  std::vector<FileDialogRecord> fileDialogRequests;

  // The notification icon's context menus as shown, and how each is answered:
  // the oldest queued answer gets the items and returns the chosen command
  // (none queued: the menu is left without a choice, 0).
  using TrayMenuAnswer = std::function<int(const std::vector<TrayMenuItem>&)>;
  std::deque<TrayMenuAnswer> trayMenuAnswers;
  std::vector<std::vector<TrayMenuItem>> trayMenus;
  struct BalloonRecord { int id; std::string title; std::string text; };
  std::vector<BalloonRecord> balloons;
  bool balloonsOffered = true;
  // TrayIcon::ReturnForeground: calls so far, and what they answer.
  int foregroundReturns = 0;
  bool foregroundReturnSucceeds = true;

  // The clipboard: its Unicode text (none: no text on it), the code-page
  // bytes written beside it, whether a write succeeds, and the system code
  // page (Latin-1 until a test sets another).
  std::optional<std::string> clipboardText;
  std::string clipboardCodePageBytes;
  bool clipboardWritable = true;
  std::array<char32_t, 256> codePage{};

  // System-wide combinations: registered ones by id, and the ones another
  // program holds (Register refuses them), as modifiers * 256 + virtual key.
  std::map<int, unsigned> hotkeys;
  std::set<unsigned> hotkeysHeldElsewhere;

  // The signed-in user's own settings (UserSettings), by name. A test that
  // plays a second user of the machine gives the platform that user's map.
  std::map<std::string, std::string> userSettings;
  bool userSettingsWritable = true;

 private:
  class Impl;
  friend class HeadlessWindow;
  friend class Impl;
  PixelSize screen_;
  std::optional<PixelRect> workArea_;
  double twips_;
  std::vector<FontFamily> families_;
  std::deque<ModalDriver> drivers_;
  int modalLoops_ = 0;
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<UserSettings> userSettings_;
  std::unique_ptr<Platform> platform_;
};

// A window of the headless platform.
class HeadlessWindow final : public Window {
 public:
  HeadlessWindow(HeadlessPlatform& owner, const WindowOptions& options, WindowEvents& events,
                 Window* parent, std::uintptr_t id);
  ~HeadlessWindow() override;

  bool Move(const TwipsRect& rect) override;
  TwipsRect Position() const override { return position_; }
  PixelSize ClientSize() const override;
  PixelRect MaximisedClientArea() const override;
  bool Show() override;
  bool Hide() override;
  bool Minimise() override;
  bool Maximise() override;
  bool Restore() override;
  ShowState State() const override { return state_; }
  bool SetCaption(std::string_view caption) override;
  std::string Caption() const override { return options_.caption; }
  bool SetIcon(int iconNumber) override;
  bool SetEnabled(bool enabled) override;
  bool Focus() override;
  bool BringToForeground() override;
  bool SetShutdownBlockReason(std::string_view reason) override {
    shutdownBlockReason_ = std::string(reason);
    return true;
  }
  void Invalidate() override { ++invalidations_; }
  void SetCursor(int cursorNumber) override { cursor_ = cursorNumber; }
  std::uintptr_t NativeHandle() const override { return id_; }
  void SetAccessibleSource(AccessibleSource* source) override { accessibleSource_ = source; }
  void NotifyAccessibleEvent(AccessibleEvent event, int childId) override {
    accessibleEvents_.push_back({event, childId});
  }

  // The accessible tree as a client of the window reads it; a bare client
  // element when the window has no source.
  AccessibleNode AccessibleTree() const;
  // Does element `id`'s default action, as a client of the window asks for it.
  bool DoAccessibleDefaultAction(int id) const;
  // The events the window raised so far, oldest first; Take empties the record.
  struct RecordedAccessibleEvent {
    AccessibleEvent event;
    int childId;
    bool operator==(const RecordedAccessibleEvent&) const = default;
  };
  const std::vector<RecordedAccessibleEvent>& AccessibleEvents() const { return accessibleEvents_; }
  std::vector<RecordedAccessibleEvent> TakeAccessibleEvents() {
    std::vector<RecordedAccessibleEvent> taken;
    taken.swap(accessibleEvents_);
    return taken;
  }

  // Input by position, in client pixels, through the window's events.
  void InjectMouseDown(int x, int y, int button = kButtonLeft, int shift = 0);
  void InjectMouseUp(int x, int y, int button = kButtonLeft, int shift = 0);
  void InjectMouseMove(int x, int y, int button = 0, int shift = 0);
  void InjectDoubleClick(int x, int y, int button = kButtonLeft, int shift = 0);
  // A press and release at one point.
  void InjectClick(int x, int y, int button = kButtonLeft, int shift = 0);
  void InjectKeyDown(int keyCode, int shift = 0);
  void InjectKeyUp(int keyCode, int shift = 0);
  void InjectKeyPress(int charCode);
  // A key as typing gives it: key-down, the character (when it has one), key-up.
  void InjectKey(int keyCode, int shift = 0);
  // Each character of `text` as key-down (its upper-case key), key press, key-up.
  void InjectText(std::string_view text);
  void InjectActivate();
  // The window becomes active again after another program was active.
  void InjectReturnFromOtherProgram();
  // The taskbar was made again (Explorer restarted).
  void InjectTaskbarCreated();
  // The system asks whether the session may end (sign-out, shutdown): the
  // window's answer, true to let it end.
  bool InjectQueryEndSession();
  // The user signs out or the system shuts down.
  void InjectEndSession();
  // The system close command.
  void InjectClose();
  // A combination registered for the window was pressed.
  void InjectHotkey(int id);
  // The work area, the resolution or the scale of the window's screen changed.
  void InjectScreenChanged();
  // The user moved or sized the window with its frame to `rect`.
  void InjectUserMove(const TwipsRect& rect);

  // Paints the window into a fresh recording canvas and returns it.
  RecordingCanvas Paint();

  const WindowOptions& Options() const { return options_; }
  Window* Parent() const { return parent_; }
  bool Enabled() const { return enabled_; }
  int Cursor() const { return cursor_; }
  int IconNumber() const { return icon_; }
  int Invalidations() const { return invalidations_; }
  bool HasFocus() const;
  // The reason the window gives for holding a sign-out up; empty for none.
  const std::string& ShutdownBlockReason() const { return shutdownBlockReason_; }

 private:
  HeadlessPlatform& owner_;
  WindowOptions options_;
  WindowEvents& events_;
  Window* parent_;
  std::uintptr_t id_;
  TwipsRect position_;
  ShowState state_ = ShowState::kHidden;
  bool enabled_ = true;
  int cursor_ = 0;
  int icon_ = 0;
  int invalidations_ = 0;
  std::string shutdownBlockReason_;
  AccessibleSource* accessibleSource_ = nullptr;
  std::vector<RecordedAccessibleEvent> accessibleEvents_;
};

}  // namespace kestrova::platform
