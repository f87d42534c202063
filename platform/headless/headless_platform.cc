// The in-memory platform: see headless_platform.h for the font metrics and
// the modal driver.
#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace kestrova::platform {

namespace {

// Splits text at CR LF, CR or LF into its lines.
std::vector<std::string_view> SplitLines(std::string_view text) {
  // Each CR, LF or CR LF pair ends one line, so "a\r\nb" gives "a" and "b", a trailing break gives
  // a final empty line, and empty text still gives one empty line.
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.push_back(text.substr(start, i - start));
      // A CR directly followed by LF counts as one break; skipping the LF here keeps it from
      // ending a second, empty line.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  // The text after the last break is always added, which is why the result is never empty.
  lines.push_back(text.substr(start));
  return lines;
}

// Points to pixels at 96 per inch: size 10 gives 13.33, size 12 gives 16.
double EmOf(const TextFont& font) { return font.size * 4.0 / 3.0; }

// The US-keyboard key and Shift state that type a character.
std::pair<int, int> KeyOfChar(int ch) {
  // Position in this string is the digit whose shifted key types the character: ')' at position 0
  // comes from Shift+'0', '(' at position 9 from Shift+'9'.
  static const std::string_view kShiftedDigits = ")!@#$%^&*(";
  // kPlain and kShifted are parallel to kOem: a character's position in either string picks its
  // key code, so ';' and ':' (both at position 0) share kOem[0], the second with Shift.
  static const std::string_view kPlain = ";=,-./`[\\]'";
  static const std::string_view kShifted = ":+<_>?~{|}\"";
  static const int kOem[] = {186, 187, 188, 189, 190, 191, 192, 219, 220, 221, 222};
  // Subtracting 32 maps a lower-case letter to its upper-case code, which is the letter's key
  // code: 'a' (97) gives key 65 without Shift.
  if (ch >= 'a' && ch <= 'z') return {ch - 32, 0};
  if (ch >= 'A' && ch <= 'Z') return {ch, kShiftMask};
  if (ch >= '0' && ch <= '9') return {ch, 0};
  if (ch == ' ') return {kVkSpace, 0};
  if (auto pos = kShiftedDigits.find(static_cast<char>(ch)); pos != std::string_view::npos) {
    return {'0' + static_cast<int>(pos), kShiftMask};
  }
  if (auto pos = kPlain.find(static_cast<char>(ch)); pos != std::string_view::npos) {
    return {kOem[pos], 0};
  }
  if (auto pos = kShifted.find(static_cast<char>(ch)); pos != std::string_view::npos) {
    return {kOem[pos], kShiftMask};
  }
  // No key types this character (for example any byte of 128 or more); callers then send the
  // character alone.
  return {0, 0};
}

}  // namespace

int HeadlessLineHeight(const TextFont& font) {
  // The small epsilon keeps a product that lands a rounding error above a whole number from going
  // up a pixel: size 10 gives 13.33 × 1.2 = 16, not 17.
  return static_cast<int>(std::ceil(EmOf(font) * 1.2 - 1e-9));
}

int HeadlessAdvance(const TextFont& font) {
  // Size 10: 13.33 / 2 = 6.67, rounded up to 7, or 8 when bold; size 12 gives exactly 8.
  return static_cast<int>(std::ceil(EmOf(font) / 2 - 1e-9)) + (font.bold ? 1 : 0);
}

void RecordingCanvas::FillRect(const PixelRect& rect, Color color) {
  DrawCall c;
  c.kind = DrawCall::Kind::kFill;
  c.rect = rect;
  c.color = color;
  // Every canvas call is appended in call order, so tests can check both what was drawn and the
  // order it was drawn in.
  calls.push_back(c);
}

void RecordingCanvas::DrawLine(int x1, int y1, int x2, int y2, Color color, int width) {
  DrawCall c;
  c.kind = DrawCall::Kind::kLine;
  // A line has no rectangle; its end points are packed into the rect fields, x1 and y1 in left and
  // top, x2 and y2 in width and height.
  c.rect = {x1, y1, x2, y2};
  c.color = color;
  c.width = width;
  calls.push_back(c);
}

void RecordingCanvas::DrawFrame(const PixelRect& rect, Color color, int width) {
  DrawCall c;
  c.kind = DrawCall::Kind::kFrame;
  c.rect = rect;
  c.color = color;
  c.width = width;
  calls.push_back(c);
}

void RecordingCanvas::PaintText(const PixelRect& rect, std::string_view text,
                                const TextFont& font, Color color, const TextLayout& layout) {
  DrawCall c;
  c.kind = DrawCall::Kind::kText;
  c.rect = rect;
  c.text = std::string(text);
  c.font = font;
  c.color = color;
  c.layout = layout;
  calls.push_back(c);
}

bool RecordingCanvas::DrawIcon(const PixelRect& rect, int number) {
  DrawCall c;
  c.kind = DrawCall::Kind::kIcon;
  c.rect = rect;
  c.iconNumber = number;
  // The call is recorded even for an unknown icon number; only the return value tells the caller
  // the icon did not exist.
  calls.push_back(c);
  return number >= kFirstIcon && number <= kLastIcon;
}

void RecordingCanvas::DrawFocusRect(const PixelRect& rect) {
  DrawCall c;
  c.kind = DrawCall::Kind::kFocus;
  c.rect = rect;
  calls.push_back(c);
}

// Every service of the headless platform in one object.
class HeadlessPlatform::Impl final : public Windowing,
                                     public Screen,
                                     public Fonts,
                                     public Resources,
                                     public InputSynth,
                                     public LibraryLoader,
                                     public TrayIcon,
                                     public Shell,
                                     public SystemMessages,
                                     public Hotkeys,
                                     public FileDialogs,
                                     public Clipboard {
 public:
  explicit Impl(HeadlessPlatform& owner) : owner_(owner) {}

  // FileDialogs: the oldest queued answer, none (cancelled) when there is none.
  std::optional<std::filesystem::path> AskSavePath(const FileDialogRequest& request) override {
    // Save and open dialogs share one answer queue and are told apart only in the recorded
    // request.
    return NextFileDialogAnswer(true, request);
  }
  std::optional<std::filesystem::path> AskOpenPath(const FileDialogRequest& request) override {
    return NextFileDialogAnswer(false, request);
  }
  std::optional<std::filesystem::path> NextFileDialogAnswer(bool save,
                                                           const FileDialogRequest& request) {
    // The request is recorded before the hook runs, so a hook that inspects fileDialogRequests
    // sees this dialog.
    owner_.fileDialogRequests.push_back({save, request});
    // The hook runs before the queue is checked, so an answer the hook pushes is the one this
    // dialog takes.
    if (owner_.whileFileDialogOpen) owner_.whileFileDialogOpen();
    if (owner_.fileDialogAnswers.empty()) return std::nullopt;
    // A queued answer may itself be empty, which cancels this dialog just as an empty queue does.
    std::optional<std::filesystem::path> answer = std::move(owner_.fileDialogAnswers.front());
    owner_.fileDialogAnswers.pop_front();
    return answer;
  }

  // Windowing
  std::unique_ptr<Window> MakeWindow(const WindowOptions& options, WindowEvents& events,
                                     Window* parent) override {
    // Pre-increment makes the first native handle 1, so no window ever gets handle 0; the window
    // adds itself to the live list in its constructor.
    auto w = std::make_unique<HeadlessWindow>(owner_, options, events, parent, ++nextId_);
    return w;
  }
  void RunModal(Window& window, const std::function<bool()>& isOpen) override {
    // Counted before the open check, so ModalLoopsRun also counts loops for windows that were
    // already closed.
    ++owner_.modalLoops_;
    auto& hw = static_cast<HeadlessWindow&>(window);
    if (!isOpen()) return;
    (void)hw.Show();
    (void)hw.Focus();
    // Activation is raised before any driver runs, and the driver is taken only if the window is
    // still open afterwards; a window that closes itself on activation leaves the driver queued
    // for the next modal loop.
    hw.InjectActivate();
    if (!owner_.drivers_.empty() && isOpen()) {
      ModalDriver driver = std::move(owner_.drivers_.front());
      owner_.drivers_.pop_front();
      driver(hw);
    }
    // A modal window its driver left open is closed, so no test hangs.
    for (int attempt = 0; attempt < 3 && isOpen(); ++attempt) hw.InjectClose();
    if (onIdle_) onIdle_();
  }
  void DoEvents() override {
    if (onIdle_) onIdle_();
  }
  void Pause(int milliseconds) override { owner_.pauseMilliseconds += milliseconds; }
  int StartTimer(int milliseconds, std::function<void()> callback) override {
    // A zero or negative interval, or an empty callback, starts nothing and gives id 0; real ids
    // start at 1.
    if (milliseconds <= 0 || !callback) return 0;
    int id = ++nextTimer_;
    timers_[id] = TimerState{milliseconds, now_ + milliseconds, std::move(callback)};
    return id;
  }
  void StopTimer(int timerId) override { timers_.erase(timerId); }
  // There is no loop to run: it returns at once with the code of the last Quit, 0 if none.
  int RunMessageLoop() override { return quitCode_; }
  void Quit(int exitCode) override { quitCode_ = exitCode; }
  void SetIdleHandler(std::function<void()> onIdle) override { onIdle_ = std::move(onIdle); }
  ForegroundOwner Foreground() const override { return owner_.foreground; }

  // Virtual time only moves here; timers fire in time order, a tie going to the lower id because
  // the map is walked in id order and only a strictly earlier time replaces the choice.
  void Advance(int ms) {
    long end = now_ + ms;
    while (true) {
      int due = 0;
      // One past the end marks "nothing due yet", so any timer due by the end wins the first
      // comparison.
      long dueAt = end + 1;
      for (auto& [id, t] : timers_) {
        if (t.next <= end && t.next < dueAt) {
          due = id;
          dueAt = t.next;
        }
      }
      if (due == 0) break;
      // The clock is set to the firing time before the callback, so a timer started inside a
      // callback is scheduled from that moment and can fire later in the same advance.
      now_ = dueAt;
      auto& t = timers_[due];
      // Rescheduling before the call means one advance can fire a timer several times: an interval
      // of 100 advanced by 250 fires at 100 and 200, next due at 300.
      t.next += t.interval;
      // The callback is copied so a callback that stops its own timer, erasing this map entry,
      // does not destroy the function while it is running.
      auto callback = t.callback;
      callback();
    }
    // Whatever fired, the clock ends exactly at the requested time.
    now_ = end;
  }

  // Screen
  PixelSize Resolution() const override { return owner_.screen_; }
  PixelRect WorkArea(const Window*) const override { return owner_.WorkArea(); }
  double TwipsPerPixelX() const override { return owner_.twips_; }
  double TwipsPerPixelY() const override { return owner_.twips_; }

  // Fonts
  std::optional<PixelSize> MeasureText(const TextFont& font, std::string_view text) const override {
    // A face named "MISSING" or a size of zero or less fails, giving tests a measuring failure on
    // demand.
    if (font.name == "MISSING" || font.size <= 0) return std::nullopt;
    auto lines = SplitLines(text);
    int widest = 0;
    for (auto line : lines) widest = std::max<int>(widest, static_cast<int>(line.size()));
    // Width uses the widest line's byte count and height the line count: "ab\ncde" in a size 10
    // font is 3 × 7 = 21 wide and 2 × 16 = 32 high.
    return PixelSize{widest * HeadlessAdvance(font),
                     static_cast<int>(lines.size()) * HeadlessLineHeight(font)};
  }
  std::vector<FontFamily> EnumerateFontFamilies() const override { return owner_.families_; }

  // Resources
  std::optional<PixelSize> IconSize(int number) const override {
    if (number < kFirstIcon || number > kLastIcon) return std::nullopt;
    // The arrow icons are the only small ones; every other known icon is 32 square.
    if (number >= kIconArrowUp && number <= kIconArrowLeft) return PixelSize{16, 16};
    return PixelSize{32, 32};
  }
  bool HasCursor(int number) const override {
    return number >= kFirstCursor && number <= kLastCursor;
  }

  // InputSynth
  bool SendKey(int keyCode, bool keyUp) override {
    // Keys sent are only recorded; nothing reaches any window's events, and the send always
    // succeeds.
    owner_.sentKeys.emplace_back(keyCode, keyUp);
    return true;
  }
  bool IsKeyHeld(int keyCode) const override { return owner_.heldKeys.count(keyCode) != 0; }

  // LibraryLoader: handles are 1 + position of the path in loadableLibraries.
  std::optional<LibraryHandle> Load(const std::filesystem::path& path) override {
    // A handle is the path's position in the map's sorted order plus one, so adding a path that
    // sorts before an existing one changes which path that existing handle names.
    auto it = owner_.loadableLibraries.find(path.string());
    if (it == owner_.loadableLibraries.end()) return std::nullopt;
    // Each successful Load adds one reference on top of whatever count the test put in the map.
    ++it->second;
    return static_cast<LibraryHandle>(std::distance(owner_.loadableLibraries.begin(), it) + 1);
  }
  std::uintptr_t ProcByOrdinal(LibraryHandle library, int ordinal) override {
    if (!IsLoaded(library) || ordinal <= 0) return 0;
    auto path = owner_.loadableLibraries.begin();
    std::advance(path, library - 1);
    auto missing = owner_.missingExports.find(path->first);
    if (missing != owner_.missingExports.end() && missing->second.count(ordinal) > 0) return 0;
    // The address is made up but nonzero and distinct per library and ordinal: handle 2, ordinal 5
    // gives 0x2005.
    return library * 0x1000 + ordinal;
  }
  bool Release(LibraryHandle library) override {
    auto* count = CountOf(library);
    // Releasing a handle whose count is already zero fails and leaves the count at zero.
    if (count == nullptr || *count <= 0) return false;
    --*count;
    return true;
  }
  bool IsLoaded(LibraryHandle library) const override {
    // CountOf does not change the map, so removing const to share it here alters no state.
    auto* count = const_cast<Impl*>(this)->CountOf(library);
    return count != nullptr && *count > 0;
  }

  // TrayIcon
  bool Apply(TrayAction action, const TrayIconData& data) override {
    // Every tray call is recorded, even one that fails for want of an owner window.
    owner_.trayCalls.push_back({action, data.id, data.iconNumber, data.tip});
    return data.owner != nullptr;
  }
  int ShowMenu(Window& /*owner*/, const std::vector<TrayMenuItem>& items) override {
    owner_.trayMenus.push_back(items);
    if (owner_.trayMenuAnswers.empty()) return 0;
    TrayMenuAnswer answer = std::move(owner_.trayMenuAnswers.front());
    owner_.trayMenuAnswers.pop_front();
    // The answer sees the items as shown and returns the chosen command.
    return answer(items);
  }
  bool ReturnForeground() override {
    ++owner_.foregroundReturns;
    return owner_.foregroundReturnSucceeds;
  }
  // Clipboard: the owner's fields.
  std::optional<std::string> ReadText() override { return owner_.clipboardText; }
  bool WriteText(std::string_view utf8, std::string_view codePageBytes) override {
    // A refused write leaves both the text and the code-page bytes as they were.
    if (!owner_.clipboardWritable) return false;
    owner_.clipboardText = std::string(utf8);
    owner_.clipboardCodePageBytes = std::string(codePageBytes);
    return true;
  }
  std::array<char32_t, 256> CodePageCharacters() const override { return owner_.codePage; }
  bool ShowBalloon(const TrayIconData& data, const std::string& title,
                   const std::string& text) override {
    // A refused balloon is not recorded.
    if (!owner_.balloonsOffered || data.owner == nullptr) return false;
    owner_.balloons.push_back({data.id, title, text});
    return true;
  }

  // Hotkeys
  bool Register(Window& /*owner*/, int id, unsigned modifiers, int virtualKey) override {
    // One unsigned packs the modifiers above the key: modifiers 2 with key 65 gives 2 × 256 + 65 =
    // 577.
    const unsigned combination = modifiers * 256 + static_cast<unsigned>(virtualKey);
    if (owner_.hotkeysHeldElsewhere.count(combination) > 0) return false;
    for (const auto& [otherId, held] : owner_.hotkeys) {
      // A combination already registered under another id is refused; under the same id the check
      // below refuses it instead.
      if (held == combination && otherId != id) return false;
    }
    if (owner_.hotkeys.count(id) > 0) return false;  // as Windows: the id is in use
    owner_.hotkeys[id] = combination;
    return true;
  }
  void Unregister(Window& /*owner*/, int id) override { owner_.hotkeys.erase(id); }

  // Shell
  bool OpenFile(const std::filesystem::path& path) override {
    // Opening is only recorded and always succeeds.
    owner_.openedFiles.push_back(path.string());
    return true;
  }
  bool CopyFileTo(const std::filesystem::path& from, const std::filesystem::path& to) override {
    owner_.copiedFiles.emplace_back(from.string(), to.string());
    return owner_.copySucceeds;
  }
  std::filesystem::path WindowsDirectory() const override { return owner_.windowsDirectory; }
  std::filesystem::path ExecutablePath() const override { return owner_.executablePath; }
  std::filesystem::path CurrentDirectory() const override { return owner_.currentDirectory; }
  std::filesystem::path CommonDataDirectory() const override { return owner_.commonDataDirectory; }
  std::filesystem::path UserDataDirectory() const override { return owner_.userDataDirectory; }
  std::vector<std::string> DriveRoots() const override { return owner_.driveRoots; }

  // SystemMessages
  bool BroadcastRegistered(const std::string& name) override {
    owner_.broadcasts.push_back(name);
    return owner_.broadcastSucceeds;
  }

  std::vector<HeadlessWindow*> windows;
  HeadlessWindow* focused = nullptr;

 private:
  int* CountOf(LibraryHandle library) {
    // Handle 0 and handles past the map's size name no library.
    if (library == 0 || library > owner_.loadableLibraries.size()) return nullptr;
    auto it = owner_.loadableLibraries.begin();
    std::advance(it, library - 1);
    return &it->second;
  }

  struct TimerState {
    int interval;
    long next;
    std::function<void()> callback;
  };
  HeadlessPlatform& owner_;
  std::uintptr_t nextId_ = 0;
  int nextTimer_ = 0;
  long now_ = 0;
  std::map<int, TimerState> timers_;
  int quitCode_ = 0;
  std::function<void()> onIdle_;
};

HeadlessPlatform::HeadlessPlatform(PixelSize screen, double twipsPerPixel)
    : screen_(screen), twips_(twipsPerPixel), impl_(std::make_unique<Impl>(*this)) {
  // Byte n maps to code point n, the identity table the header calls Latin-1.
  for (size_t byte = 0; byte < codePage.size(); ++byte) codePage[byte] = static_cast<char32_t>(byte);
  families_ = {{"Arial", 0, 4}, {"Times New Roman", 0, 4}, {"Symbol", 2, 4}};
  // The settings object is made with the platform, so it reads the userSettings map live rather
  // than a copy taken here.
  userSettings_ = MakeHeadlessUserSettings(*this);
  // The same Impl serves every service slot except user settings; impl_ is declared before
  // userSettings_ and platform_, so both are destroyed before it.
  platform_ = std::make_unique<Platform>(Platform{*impl_, *impl_, *impl_, *impl_, *impl_,
                                                  *impl_, *impl_, *impl_, *impl_, *impl_, *impl_,
                                                  *userSettings_, *impl_});
}

HeadlessPlatform::~HeadlessPlatform() = default;

// A copy of the live list, so windows destroyed afterwards do not change the returned vector.
std::vector<HeadlessWindow*> HeadlessPlatform::Windows() const { return impl_->windows; }

HeadlessWindow* HeadlessPlatform::FindByCaption(std::string_view caption) const {
  for (auto* w : impl_->windows) {
    // The first match in creation order wins when captions repeat.
    if (w->Caption() == caption) return w;
  }
  return nullptr;
}

void HeadlessPlatform::AdvanceTime(int ms) { impl_->Advance(ms); }

HeadlessWindow::HeadlessWindow(HeadlessPlatform& owner, const WindowOptions& options,
                               WindowEvents& events, Window* parent, std::uintptr_t id)
    : owner_(owner), options_(options), events_(events), parent_(parent), id_(id) {
  icon_ = options.iconNumber;
  owner_.impl_->windows.push_back(this);
}

HeadlessWindow::~HeadlessWindow() {
  auto& ws = owner_.impl_->windows;
  // Leaving the list and dropping focus on destruction keeps Windows, FindByCaption and HasFocus
  // from reaching a destroyed window.
  ws.erase(std::remove(ws.begin(), ws.end(), this), ws.end());
  if (owner_.impl_->focused == this) owner_.impl_->focused = nullptr;
}

bool HeadlessWindow::Move(const TwipsRect& rect) {
  position_ = rect;
  return true;
}

PixelSize HeadlessWindow::ClientSize() const {
  // Child windows never have a frame; other windows have one only with a border or caption bar.
  const bool framed = options_.kind != WindowKind::kChild && (options_.border || options_.captionBar);
  const int frame = framed ? 2 * owner_.frameThickness : 0;
  // Outer twips divided by twips per pixel, less a frame on each side, never below zero: 9600
  // twips at 15 is 640 pixels, 632 with a frame thickness of 4.
  return {std::max(0, static_cast<int>(position_.width / owner_.twips_) - frame),
          std::max(0, static_cast<int>(position_.height / owner_.twips_) - frame)};
}

bool HeadlessWindow::Show() {
  // Showing only lifts a hidden window to normal; a minimised or maximised window keeps its state.
  if (state_ == ShowState::kHidden) state_ = ShowState::kNormal;
  return true;
}

bool HeadlessWindow::Hide() {
  state_ = ShowState::kHidden;
  // A hidden window cannot keep the keyboard, so focus goes to no window.
  if (owner_.impl_->focused == this) owner_.impl_->focused = nullptr;
  return true;
}

bool HeadlessWindow::Minimise() {
  state_ = ShowState::kMinimised;
  // A minimised window reports a client size of zero by zero.
  events_.OnResize(state_, 0, 0);
  return true;
}

bool HeadlessWindow::Maximise() {
  state_ = ShowState::kMaximised;
  const PixelRect area = MaximisedClientArea();
  events_.OnResize(state_, area.width, area.height);
  return true;
}

// The work area, less the title bar of a top-level window that has one.
PixelRect HeadlessWindow::MaximisedClientArea() const {
  PixelRect area = owner_.WorkArea();
  if (options_.kind == WindowKind::kTopLevel && options_.captionBar) {
    // The bar is clamped to the area's height, so the remaining height never goes below zero.
    const int bar = std::min(owner_.titleBarHeight, area.height);
    area.top += bar;
    area.height -= bar;
  }
  return area;
}

bool HeadlessWindow::Restore() {
  state_ = ShowState::kNormal;
  auto size = ClientSize();
  // The restored size comes from the window's last position, not from any size it had before
  // minimising.
  events_.OnResize(state_, size.width, size.height);
  return true;
}

bool HeadlessWindow::SetCaption(std::string_view caption) {
  options_.caption = std::string(caption);
  return true;
}

bool HeadlessWindow::SetIcon(int iconNumber) {
  // Icon 0 always clears the icon; any other number must be an icon the Resources service knows.
  if (iconNumber != 0 && !owner_.impl_->IconSize(iconNumber)) return false;
  icon_ = iconNumber;
  return true;
}

bool HeadlessWindow::SetEnabled(bool enabled) {
  enabled_ = enabled;
  return true;
}

bool HeadlessWindow::Focus() {
  // A window that never takes the activation never takes the keyboard.
  if (state_ == ShowState::kHidden || !enabled_ || options_.noActivate) return false;
  // Focus is one pointer for the whole platform, so focusing this window takes it from any other.
  owner_.impl_->focused = this;
  return true;
}

// Bringing to the front is the same as focusing here, with the same refusals.
bool HeadlessWindow::BringToForeground() { return Focus(); }

bool HeadlessWindow::HasFocus() const { return owner_.impl_->focused == this; }

AccessibleNode HeadlessWindow::AccessibleTree() const {
  if (accessibleSource_ == nullptr) {
    AccessibleNode client;
    client.role = AccessibleRole::kClient;
    // With no source, clients see a single client element with no children.
    return client;
  }
  return accessibleSource_->AccessibleTree();
}

bool HeadlessWindow::DoAccessibleDefaultAction(int id) const {
  return accessibleSource_ != nullptr && accessibleSource_->DoAccessibleDefaultAction(id);
}

void HeadlessWindow::InjectMouseDown(int x, int y, int button, int shift) {
  events_.OnMouseDown(button, shift, x, y);
}
void HeadlessWindow::InjectMouseUp(int x, int y, int button, int shift) {
  events_.OnMouseUp(button, shift, x, y);
}
void HeadlessWindow::InjectMouseMove(int x, int y, int button, int shift) {
  events_.OnMouseMove(button, shift, x, y);
}
void HeadlessWindow::InjectDoubleClick(int x, int y, int button, int shift) {
  events_.OnDoubleClick(button, shift, x, y);
}
void HeadlessWindow::InjectClick(int x, int y, int button, int shift) {
  // The press comes first, then the release, at the same point with the same button and Shift
  // state.
  InjectMouseDown(x, y, button, shift);
  InjectMouseUp(x, y, button, shift);
}
void HeadlessWindow::InjectKeyDown(int keyCode, int shift) { events_.OnKeyDown(keyCode, shift); }
void HeadlessWindow::InjectKeyUp(int keyCode, int shift) { events_.OnKeyUp(keyCode, shift); }
void HeadlessWindow::InjectKeyPress(int charCode) { events_.OnKeyPress(charCode); }

void HeadlessWindow::InjectKey(int keyCode, int shift) {
  InjectKeyDown(keyCode, shift);
  // The keys that give a character when typed.
  if (keyCode == kVkReturn || keyCode == kVkEscape || keyCode == kVkBack || keyCode == kVkSpace) {
    // These four keys also raise a key press whose character code is the key code itself; other
    // keys raise only down and up.
    InjectKeyPress(keyCode);
  }
  InjectKeyUp(keyCode, shift);
}

void HeadlessWindow::InjectText(std::string_view text) {
  // Text is sent byte by byte, so a multi-byte UTF-8 character gives one key press per byte.
  for (char ch : text) {
    int code = static_cast<unsigned char>(ch);
    auto [key, shift] = KeyOfChar(code);
    // A character without a key still gets its key press, but with no key-down or key-up around
    // it.
    if (key != 0) InjectKeyDown(key, shift);
    InjectKeyPress(code);
    if (key != 0) InjectKeyUp(key, shift);
  }
}

void HeadlessWindow::InjectActivate() { events_.OnActivate(); }
void HeadlessWindow::InjectReturnFromOtherProgram() { events_.OnReturnFromOtherProgram(); }
void HeadlessWindow::InjectTaskbarCreated() { events_.OnTaskbarCreated(); }
bool HeadlessWindow::InjectQueryEndSession() { return events_.OnQueryEndSession(); }
void HeadlessWindow::InjectEndSession() { events_.OnEndSession(); }
void HeadlessWindow::InjectClose() { events_.OnCloseRequest(); }
void HeadlessWindow::InjectHotkey(int id) { events_.OnHotkey(id); }

void HeadlessWindow::InjectScreenChanged() { events_.OnScreenChanged(); }
void HeadlessWindow::InjectUserMove(const TwipsRect& rect) {
  // The position changes before the event, so a handler reading Position sees the new rectangle.
  position_ = rect;
  events_.OnMovedByUser();
}

RecordingCanvas HeadlessWindow::Paint() {
  // Every call paints into a new canvas, so calls recorded by earlier paints are not included.
  RecordingCanvas canvas;
  events_.OnPaint(canvas);
  return canvas;
}

}  // namespace kestrova::platform
