// Win32 windows, their messages turned into window events, and the
// windowing services: modal loops, timers, the message loop.
#include "platform/win32/win32_window.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/win32_accessible.h"
#include "platform/win32/win32_gdi_cache.h"
#include "platform/win32/win32_canvas.h"

namespace kestrova::platform::win32 {

Win32Windowing* Win32Windowing::instance = nullptr;

namespace {

constexpr char kWindowClass[] = "KestrovaForm";

int ShiftState() {
  int shift = 0;
  if (GetKeyState(VK_SHIFT) < 0) shift |= kShiftMask;
  if (GetKeyState(VK_CONTROL) < 0) shift |= kCtrlMask;
  if (GetKeyState(VK_MENU) < 0) shift |= kAltMask;
  return shift;
}

int ButtonsOf(WPARAM keys) {
  int buttons = 0;
  if (keys & MK_LBUTTON) buttons |= kButtonLeft;
  if (keys & MK_RBUTTON) buttons |= kButtonRight;
  if (keys & MK_MBUTTON) buttons |= kButtonMiddle;
  return buttons;
}

// The button of a mouse message: `left` and `right` are the messages of its
// kind for those buttons, anything else is the middle button.
int ButtonOf(UINT msg, UINT left, UINT right) {
  return msg == left ? kButtonLeft : msg == right ? kButtonRight : kButtonMiddle;
}

ShowState ShowStateOfSize(WPARAM sizeKind) {
  return sizeKind == SIZE_MINIMIZED   ? ShowState::kMinimised
         : sizeKind == SIZE_MAXIMIZED ? ShowState::kMaximised
                                      : ShowState::kNormal;
}

class Win32Window final : public Window {
 public:
  Win32Window(const WindowOptions& options, WindowEvents& events, Window* parent)
      : options_(options), events_(events) {
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parentHwnd = parent ? reinterpret_cast<HWND>(parent->NativeHandle()) : nullptr;
    switch (options.kind) {
      case WindowKind::kChild:
        style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
        if (options.border) style |= WS_BORDER;
        break;
      case WindowKind::kModalDialog:
        style = WS_POPUP | WS_CLIPCHILDREN;
        if (options.captionBar) style |= WS_CAPTION;
        if (options.border) exStyle |= WS_EX_DLGMODALFRAME;
        if (options.controlBox) style |= WS_SYSMENU;
        break;
      case WindowKind::kTopLevel:
        if (!options.border && !options.captionBar) {
          style = WS_POPUP | WS_CLIPCHILDREN;
        } else {
          style = WS_OVERLAPPED | WS_CLIPCHILDREN | WS_THICKFRAME;
          if (options.captionBar) style |= WS_CAPTION;
          if (options.controlBox) style |= WS_SYSMENU;
          if (options.minButton) style |= WS_MINIMIZEBOX;
          if (options.maxButton) style |= WS_MAXIMIZEBOX;
        }
        break;
    }
    // A dialog is owned (by the main window, or by a hidden window when there
    // is none): an owned window has no taskbar button of its own.
    if (options.kind == WindowKind::kModalDialog && parentHwnd == nullptr && !options.showInTaskbar) {
      parentHwnd = HiddenOwner();
    }
    EnsureComOnThisThread();
    hwnd_ = CreateWindowExA(exStyle, kWindowClass, options.caption.c_str(), style, 0, 0, 320, 240,
                            parentHwnd, nullptr, ProgramInstance(), this);
    if (hwnd_ != nullptr && options.iconNumber != 0) (void)SetIcon(options.iconNumber);
  }

  ~Win32Window() override {
    if (hwnd_ != nullptr) {
      EnableOthersAfterModal();
      SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
      DestroyWindow(hwnd_);
    }
  }

  bool Move(const TwipsRect& rect) override {
    if (hwnd_ == nullptr) return false;
    const double tx = 1440.0 / ScreenDpiX();
    const double ty = 1440.0 / ScreenDpiY();
    position_ = rect;
    return SetWindowPos(hwnd_, nullptr, static_cast<int>(std::lround(rect.left / tx)),
                        static_cast<int>(std::lround(rect.top / ty)),
                        static_cast<int>(std::lround(rect.width / tx)),
                        static_cast<int>(std::lround(rect.height / ty)),
                        SWP_NOZORDER | SWP_NOACTIVATE) != 0;
  }
  TwipsRect Position() const override { return position_; }
  PixelSize ClientSize() const override {
    RECT rc{};
    if (hwnd_ == nullptr || !GetClientRect(hwnd_, &rc)) return {};
    return {rc.right - rc.left, rc.bottom - rc.top};
  }
  // Showing a child window also puts it in front of its siblings, so a
  // screen shown later covers the ones shown before it.
  bool Show() override {
    if (hwnd_ != nullptr && options_.kind == WindowKind::kChild) {
      SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    return Apply(SW_SHOW);
  }
  // A modal box gives its owner back its input before it hides: Windows
  // then activates the owner. Hidden with the owner still disabled, the box
  // would hand the activation to whatever window lies next, often another
  // program's.
  bool Hide() override {
    EnableOthersAfterModal();
    return Apply(SW_HIDE);
  }
  bool Minimise() override { return Apply(SW_MINIMIZE); }
  bool Maximise() override { return Apply(SW_MAXIMIZE); }
  bool Restore() override { return Apply(SW_RESTORE); }
  ShowState State() const override {
    if (hwnd_ == nullptr || !IsWindowVisible(hwnd_)) return ShowState::kHidden;
    if (IsIconic(hwnd_)) return ShowState::kMinimised;
    if (IsZoomed(hwnd_)) return ShowState::kMaximised;
    return ShowState::kNormal;
  }
  bool SetCaption(std::string_view caption) override {
    options_.caption = std::string(caption);
    return hwnd_ != nullptr && SetWindowTextA(hwnd_, options_.caption.c_str()) != 0;
  }
  std::string Caption() const override { return options_.caption; }
  bool SetIcon(int iconNumber) override {
    if (hwnd_ == nullptr) return false;
    HICON big = Cache().Icon(iconNumber, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    HICON small =
        Cache().Icon(iconNumber, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
    if (big == nullptr) return false;
    SendMessageA(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageA(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small ? small : big));
    return true;
  }
  bool SetEnabled(bool enabled) override {
    if (hwnd_ == nullptr) return false;
    EnableWindow(hwnd_, enabled ? TRUE : FALSE);
    return true;
  }
  bool Focus() override {
    if (hwnd_ == nullptr || !IsWindowVisible(hwnd_)) return false;
    if (GetFocus() == hwnd_) return true;
    SetFocus(hwnd_);
    return GetFocus() == hwnd_;
  }
  bool BringToForeground() override {
    if (hwnd_ == nullptr) return false;
    bool ok = SetForegroundWindow(hwnd_) != 0;
    SetActiveWindow(hwnd_);
    BringWindowToTop(hwnd_);
    return ok;
  }
  // ShutdownBlockReasonCreate takes the reason in UTF-16: the program's
  // single-byte text is widened through the ANSI code page it was typed in.
  bool SetShutdownBlockReason(std::string_view reason) override {
    if (hwnd_ == nullptr) return false;
    if (reason.empty()) return ShutdownBlockReasonDestroy(hwnd_) != 0;
    const int length = static_cast<int>(reason.size());
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    const int made = MultiByteToWideChar(CP_ACP, 0, reason.data(), length, wide.data(), length);
    wide.resize(static_cast<std::size_t>(std::max(0, made)));
    return ShutdownBlockReasonCreate(hwnd_, wide.c_str()) != 0;
  }
  void Invalidate() override {
    if (hwnd_ != nullptr) InvalidateRect(hwnd_, nullptr, FALSE);
  }
  void SetCursor(int cursorNumber) override {
    if (cursor_ == cursorNumber) return;
    cursor_ = cursorNumber;
    POINT pt{};
    if (hwnd_ != nullptr && GetCursorPos(&pt) && WindowFromPoint(pt) == hwnd_) ApplyCursor();
  }
  std::uintptr_t NativeHandle() const override { return reinterpret_cast<std::uintptr_t>(hwnd_); }
  void SetAccessibleSource(AccessibleSource* source) override { accessibleSource_ = source; }
  void NotifyAccessibleEvent(AccessibleEvent event, int childId) override {
    if (accessibleSource_ != nullptr) RaiseAccessibleWinEvent(hwnd_, event, childId);
  }
  AccessibleSource* Accessible() const { return accessibleSource_; }

  void ApplyCursor() {
    HCURSOR cursor = cursor_ != 0 ? Cache().Cursor(cursor_) : nullptr;
    ::SetCursor(cursor ? cursor : LoadCursor(nullptr, IDC_ARROW));
  }

  // Turns a window message into the window's events, one family of
  // messages per helper. After an event call the object may be gone (a form
  // released by its own event), so no helper touches `this` once it has
  // reported an event, and nothing here does after the helper returns.
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTA*>(lp);
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      return DefWindowProcA(hwnd, msg, wp, lp);
    }
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcA(hwnd, msg, wp, lp);
    if (msg != WM_GETOBJECT) NoteProgramActivity();
    const std::optional<LRESULT> handled = self->Handle(msg, wp, lp);
    return handled ? *handled : DefWindowProcA(hwnd, msg, wp, lp);
  }

  // Disables the thread's other visible, enabled windows while this window
  // runs modally, and notes them for EnableOthersAfterModal.
  void DisableOthersWhileModal();

  // Enables again the windows DisableOthersWhileModal disabled; once.
  void EnableOthersAfterModal() {
    for (HWND w : disabledWhileModal_) {
      if (IsWindow(w)) EnableWindow(w, TRUE);
    }
    disabledWhileModal_.clear();
  }

  // Keeps the window that had the keyboard when the window stops being active.
  void NoteFocusOnLeaving() {
    HWND focus = GetFocus();
    focusOnLeaving_ = focus != nullptr && (focus == hwnd_ || IsChild(hwnd_, focus)) ? focus : hwnd_;
  }

  // True when the window has been active before and the window that loses
  // the activation is not the program's (another program, or none).
  bool ReturnsFromOtherProgram(HWND deactivated) {
    const bool before = activatedBefore_;
    activatedBefore_ = true;
    if (!before) return false;
    return deactivated == nullptr ||
           GetWindowThreadProcessId(deactivated, nullptr) != GetCurrentThreadId();
  }

  // Gives the keyboard back to the window that had it when the user left.
  void RestoreFocus() {
    HWND target = focusOnLeaving_ != nullptr && IsWindow(focusOnLeaving_) ? focusOnLeaving_ : hwnd_;
    SetFocus(target);
  }

 private:
  // The message's family handler; no value when the default handling is due.
  std::optional<LRESULT> Handle(UINT msg, WPARAM wp, LPARAM lp) {
    static const UINT taskbarCreated = RegisterWindowMessageA("TaskbarCreated");
    if (msg == taskbarCreated && taskbarCreated != 0) {
      events_.OnTaskbarCreated();
      return 0;
    }
    if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) return HandleMouse(msg, wp, lp);
    if (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) return HandleKey(msg, wp);
    switch (msg) {
      case WM_ERASEBKGND:
        return 1;  // the paint covers the whole client area
      case WM_PAINT:
        return HandlePaint();
      case WM_ACTIVATE:
      case WM_SETFOCUS:
      case WM_MOUSEACTIVATE:
        return HandleActivation(msg, wp, lp);
      case WM_QUERYENDSESSION:
      case WM_ENDSESSION:
        return HandleSession(msg, wp);
      case WM_CLOSE:
      case WM_SIZE:
      case WM_SETCURSOR:
        return HandleFrame(msg, wp, lp);
      case WM_GETOBJECT: {
        LRESULT answer = 0;
        if (AnswerGetObject(hwnd_, wp, lp, answer)) return answer;
        return std::nullopt;
      }
      case kAccessibleDefaultActionMessage:
        // A client asked for an element's default action: the click runs
        // here, from the window's own message loop, unless the window was
        // disabled meanwhile (a modal box opened over it): the message loop
        // of a box dispatches this message to the windows under it too.
        if (accessibleSource_ != nullptr && IsWindowEnabled(hwnd_)) {
          (void)accessibleSource_->DoAccessibleDefaultAction(static_cast<int>(wp));
        }
        return 0;
      case WM_HOTKEY:
        events_.OnHotkey(static_cast<int>(wp));  // a system-wide combination the window registered
        return 0;
      default:
        return std::nullopt;
    }
  }

  // Paints the forms into a memory bitmap and copies it in one step, so the
  // window never shows a half-painted state.
  LRESULT HandlePaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    RECT rc{};
    GetClientRect(hwnd_, &rc);
    const int w = std::max<LONG>(1, rc.right);
    const int h = std::max<LONG>(1, rc.bottom);
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
    HGDIOBJ oldBitmap = SelectObject(mem, bitmap);
    {
      GdiCanvas canvas(mem);
      events_.OnPaint(canvas);
    }
    BitBlt(dc, 0, 0, w, h, mem, 0, 0, SRCCOPY);
    SelectObject(mem, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(mem);
    EndPaint(hwnd_, &ps);
    return 0;
  }

  // Presses, releases, double clicks and moves in client pixels. A press
  // captures the pointer and takes the focus; the last release frees it.
  std::optional<LRESULT> HandleMouse(UINT msg, WPARAM wp, LPARAM lp) {
    const int x = static_cast<short>(LOWORD(lp));
    const int y = static_cast<short>(HIWORD(lp));
    WindowEvents& ev = events_;
    switch (msg) {
      case WM_MOUSEMOVE:
        ev.OnMouseMove(ButtonsOf(wp), ShiftState(), x, y);
        return 0;
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
        SetCapture(hwnd_);
        if (GetFocus() != hwnd_) SetFocus(hwnd_);
        ev.OnMouseDown(ButtonOf(msg, WM_LBUTTONDOWN, WM_RBUTTONDOWN), ShiftState(), x, y);
        return 0;
      case WM_LBUTTONUP:
      case WM_RBUTTONUP:
      case WM_MBUTTONUP:
        if ((wp & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0) ReleaseCapture();
        ev.OnMouseUp(ButtonOf(msg, WM_LBUTTONUP, WM_RBUTTONUP), ShiftState(), x, y);
        return 0;
      case WM_LBUTTONDBLCLK:
      case WM_RBUTTONDBLCLK:
      case WM_MBUTTONDBLCLK:
        SetCapture(hwnd_);
        ev.OnDoubleClick(ButtonOf(msg, WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK), ShiftState(), x, y);
        return 0;
      default:
        return std::nullopt;
    }
  }

  // Key-downs, key-ups and characters. Alt+F4 is left to the system, which
  // turns it into the close command.
  std::optional<LRESULT> HandleKey(UINT msg, WPARAM wp) {
    switch (msg) {
      case WM_SYSKEYDOWN:
        if (wp == VK_F4) return std::nullopt;
        [[fallthrough]];
      case WM_KEYDOWN:
        events_.OnKeyDown(static_cast<int>(wp), ShiftState());
        return 0;
      case WM_KEYUP:
      case WM_SYSKEYUP:
        events_.OnKeyUp(static_cast<int>(wp), ShiftState());
        return 0;
      case WM_CHAR:
        events_.OnKeyPress(static_cast<int>(wp & 0xFF));
        return 0;
      default:
        return std::nullopt;
    }
  }

  // Activation and focus: the first activation, a return from another
  // program (the focus goes back where the user left it), and a child
  // window, which has no activation of its own, taking the focus.
  std::optional<LRESULT> HandleActivation(UINT msg, WPARAM wp, LPARAM lp) {
    const bool child = options_.kind == WindowKind::kChild;
    if (msg == WM_MOUSEACTIVATE) {
      if (!child) return std::nullopt;
      SetFocus(hwnd_);
      return MA_ACTIVATE;
    }
    if (msg == WM_SETFOCUS) {
      if (!child) return std::nullopt;
      events_.OnActivate();
      return 0;
    }
    if (LOWORD(wp) == WA_INACTIVE) {
      NoteFocusOnLeaving();
      return std::nullopt;
    }
    if (ReturnsFromOtherProgram(reinterpret_cast<HWND>(lp))) {
      RestoreFocus();
      events_.OnReturnFromOtherProgram();
      return 0;
    }
    events_.OnActivate();
    return 0;
  }

  // Sign-out and shutdown: the events decide whether the session may end
  // now; the end itself runs the program's exit.
  std::optional<LRESULT> HandleSession(UINT msg, WPARAM wp) {
    if (msg == WM_QUERYENDSESSION) return events_.OnQueryEndSession() ? TRUE : FALSE;
    if (wp != 0) events_.OnEndSession();
    return 0;
  }

  // The close command, size changes and the pointer shown over the client area.
  std::optional<LRESULT> HandleFrame(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
      case WM_CLOSE:
        events_.OnCloseRequest();
        return 0;
      case WM_SIZE:
        events_.OnResize(ShowStateOfSize(wp), static_cast<short>(LOWORD(lp)),
                         static_cast<short>(HIWORD(lp)));
        return 0;
      case WM_SETCURSOR:
        if (LOWORD(lp) != HTCLIENT) return std::nullopt;
        ApplyCursor();
        return TRUE;
      default:
        return std::nullopt;
    }
  }

  // The hidden window that owns dialogs shown without a main window.
  static HWND HiddenOwner() {
    static HWND owner = CreateWindowExA(0, kWindowClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                        ProgramInstance(), nullptr);
    return owner;
  }

  bool Apply(int command) {
    if (hwnd_ == nullptr) return false;
    ShowWindow(hwnd_, command);
    if (command != SW_HIDE) UpdateWindow(hwnd_);
    return true;
  }

  WindowOptions options_;
  WindowEvents& events_;
  HWND hwnd_ = nullptr;
  AccessibleSource* accessibleSource_ = nullptr;
  TwipsRect position_;
  int cursor_ = 0;
  bool activatedBefore_ = false;
  HWND focusOnLeaving_ = nullptr;
  std::vector<HWND> disabledWhileModal_;
};

void CALLBACK TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  auto* platform = Win32Windowing::instance;
  if (platform == nullptr) return;
  auto it = platform->timers.find(id);
  if (it == platform->timers.end()) return;
  auto callback = it->second;  // the callback may stop its own timer
  NoteProgramActivity();
  callback();
}

struct ThreadWindows {
  HWND except;
  std::vector<HWND> disabled;
};

BOOL CALLBACK DisableOthers(HWND hwnd, LPARAM lp) {
  auto* state = reinterpret_cast<ThreadWindows*>(lp);
  if (hwnd != state->except && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) {
    EnableWindow(hwnd, FALSE);
    state->disabled.push_back(hwnd);
  }
  return TRUE;
}

}  // namespace

AccessibleSource* AccessibleSourceOfWindow(HWND hwnd) {
  if (hwnd == nullptr || !IsWindow(hwnd)) return nullptr;
  char className[32] = {};
  if (GetClassNameA(hwnd, className, sizeof className) == 0 || std::string(className) != kWindowClass) {
    return nullptr;
  }
  auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  return window != nullptr ? window->Accessible() : nullptr;
}

namespace {

void Win32Window::DisableOthersWhileModal() {
  ThreadWindows others{hwnd_, {}};
  EnumThreadWindows(GetCurrentThreadId(), DisableOthers, reinterpret_cast<LPARAM>(&others));
  disabledWhileModal_.insert(disabledWhileModal_.end(), others.disabled.begin(),
                             others.disabled.end());
}

}  // namespace

Win32Windowing::Win32Windowing() {
  instance = this;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = &Win32Window::Proc;
  wc.hInstance = ProgramInstance();
  wc.hCursor = nullptr;
  wc.hIcon = static_cast<HICON>(LoadImageA(ProgramInstance(), MAKEINTRESOURCEA(101), IMAGE_ICON,
                                           0, 0, LR_DEFAULTSIZE | LR_SHARED));
  wc.lpszClassName = kWindowClass;
  RegisterClassExA(&wc);
}

Win32Windowing::~Win32Windowing() {
  for (auto& [id, callback] : timers) KillTimer(nullptr, id);
  if (instance == this) instance = nullptr;
}

std::unique_ptr<Window> Win32Windowing::MakeWindow(const WindowOptions& options,
                                                        WindowEvents& events, Window* parent) {
  return std::make_unique<Win32Window>(options, events, parent);
}

// The program's other windows are disabled while the box is open and enabled
// again by the box itself as it hides or goes (before, not after: see
// Win32Window::Hide), so the activation returns to the program.
void Win32Windowing::RunModal(Window& window, const std::function<bool()>& isOpen) {
  auto& box = static_cast<Win32Window&>(window);
  HWND hwnd = reinterpret_cast<HWND>(window.NativeHandle());
  // The window that had the keyboard gets it back when the box closes, as a
  // dialog's owner does; otherwise keys would reach no window until a click.
  HWND previous = GetActiveWindow();
  box.DisableOthersWhileModal();
  if (hwnd != nullptr) {
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    SetActiveWindow(hwnd);
  }
  MSG msg;
  bool quit = false;
  int quitCode = 0;
  while (isOpen()) {
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      Idle();
      if (!isOpen()) break;
      WaitMessage();
      continue;
    }
    if (msg.message == WM_QUIT) {
      quit = true;
      quitCode = static_cast<int>(msg.wParam);
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // A box still shown (the loop ended by a quit) enables them here.
  box.EnableOthersAfterModal();
  if (previous != nullptr && previous != hwnd && IsWindow(previous) && IsWindowVisible(previous)) {
    SetForegroundWindow(previous);
    SetActiveWindow(previous);
  }
  if (quit) PostQuitMessage(quitCode);
}

void Win32Windowing::DoEvents() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  Idle();
}

int Win32Windowing::StartTimer(int milliseconds, std::function<void()> callback) {
  if (milliseconds <= 0 || !callback) return 0;
  UINT_PTR id = SetTimer(nullptr, 0, static_cast<UINT>(milliseconds), TimerProc);
  if (id == 0) return 0;
  timers[id] = std::move(callback);
  return static_cast<int>(id);
}

void Win32Windowing::StopTimer(int timerId) {
  auto id = static_cast<UINT_PTR>(timerId);
  if (timers.erase(id) != 0) KillTimer(nullptr, id);
}

int Win32Windowing::RunMessageLoop() {
  MSG msg;
  while (true) {
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      Idle();
      WaitMessage();
      continue;
    }
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) break;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return static_cast<int>(msg.wParam);
}

// The foreground window's process tells the program's own windows apart
// from every other program's.
ForegroundOwner Win32Windowing::Foreground() const {
  HWND front = GetForegroundWindow();
  if (front == nullptr) return ForegroundOwner::kNobody;
  DWORD process = 0;
  GetWindowThreadProcessId(front, &process);
  return process == GetCurrentProcessId() ? ForegroundOwner::kThisProgram
                                          : ForegroundOwner::kAnotherProgram;
}

void Win32Windowing::Pause(int milliseconds) { Sleep(static_cast<DWORD>(std::max(0, milliseconds))); }

}  // namespace kestrova::platform::win32
