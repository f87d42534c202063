// Win32 windows, their messages turned into window events, and the
// windowing services: modal loops, timers, the message loop.
#include "platform/win32/win32_window.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/win32/gdi_cache.h"
#include "platform/win32/gdi_canvas.h"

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
    hwnd_ = CreateWindowExA(exStyle, kWindowClass, options.caption.c_str(), style, 0, 0, 320, 240,
                            parentHwnd, nullptr, ProgramInstance(), this);
    if (hwnd_ != nullptr && options.iconNumber != 0) (void)SetIcon(options.iconNumber);
  }

  ~Win32Window() override {
    if (hwnd_ != nullptr) {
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
  bool Hide() override { return Apply(SW_HIDE); }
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

  void ApplyCursor() {
    HCURSOR cursor = cursor_ != 0 ? Cache().Cursor(cursor_) : nullptr;
    ::SetCursor(cursor ? cursor : LoadCursor(nullptr, IDC_ARROW));
  }

  // Turns a window message into the window's events. After an event call
  // the object may be gone (a form released by its own event), so nothing
  // here touches `this` once an event has been reported.
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    static const UINT taskbarCreated = RegisterWindowMessageA("TaskbarCreated");
    if (msg == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTA*>(lp);
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      return DefWindowProcA(hwnd, msg, wp, lp);
    }
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcA(hwnd, msg, wp, lp);
    WindowEvents& ev = self->events_;
    if (msg == taskbarCreated && taskbarCreated != 0) {
      ev.OnTaskbarCreated();
      return 0;
    }
    const int x = static_cast<short>(LOWORD(lp));
    const int y = static_cast<short>(HIWORD(lp));
    switch (msg) {
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT rc{};
        GetClientRect(hwnd, &rc);
        const int w = std::max<LONG>(1, rc.right);
        const int h = std::max<LONG>(1, rc.bottom);
        HDC mem = CreateCompatibleDC(dc);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
        HGDIOBJ oldBitmap = SelectObject(mem, bitmap);
        {
          GdiCanvas canvas(mem);
          ev.OnPaint(canvas);
        }
        BitBlt(dc, 0, 0, w, h, mem, 0, 0, SRCCOPY);
        SelectObject(mem, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(mem);
        EndPaint(hwnd, &ps);
        return 0;
      }
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN: {
        SetCapture(hwnd);
        if (GetFocus() != hwnd) SetFocus(hwnd);
        const int button = msg == WM_LBUTTONDOWN ? kButtonLeft
                           : msg == WM_RBUTTONDOWN ? kButtonRight : kButtonMiddle;
        ev.OnMouseDown(button, ShiftState(), x, y);
        return 0;
      }
      case WM_LBUTTONUP:
      case WM_RBUTTONUP:
      case WM_MBUTTONUP: {
        if ((wp & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0) ReleaseCapture();
        const int button = msg == WM_LBUTTONUP ? kButtonLeft
                           : msg == WM_RBUTTONUP ? kButtonRight : kButtonMiddle;
        ev.OnMouseUp(button, ShiftState(), x, y);
        return 0;
      }
      case WM_LBUTTONDBLCLK:
      case WM_RBUTTONDBLCLK:
      case WM_MBUTTONDBLCLK: {
        SetCapture(hwnd);
        const int button = msg == WM_LBUTTONDBLCLK ? kButtonLeft
                           : msg == WM_RBUTTONDBLCLK ? kButtonRight : kButtonMiddle;
        ev.OnDoubleClick(button, ShiftState(), x, y);
        return 0;
      }
      case WM_MOUSEMOVE:
        ev.OnMouseMove(ButtonsOf(wp), ShiftState(), x, y);
        return 0;
      case WM_KEYDOWN:
        ev.OnKeyDown(static_cast<int>(wp), ShiftState());
        return 0;
      case WM_SYSKEYDOWN:
        if (wp == VK_F4) return DefWindowProcA(hwnd, msg, wp, lp);  // Alt+F4: the close command
        ev.OnKeyDown(static_cast<int>(wp), ShiftState());
        return 0;
      case WM_KEYUP:
      case WM_SYSKEYUP:
        ev.OnKeyUp(static_cast<int>(wp), ShiftState());
        return 0;
      case WM_CHAR:
        ev.OnKeyPress(static_cast<int>(wp & 0xFF));
        return 0;
      case WM_ACTIVATE:
        if (LOWORD(wp) == WA_INACTIVE) {
          self->NoteFocusOnLeaving();
          break;
        }
        if (self->ReturnsFromOtherProgram(reinterpret_cast<HWND>(lp))) {
          self->RestoreFocus();
          ev.OnReturnFromOtherProgram();
          return 0;
        }
        ev.OnActivate();
        return 0;
      case WM_QUERYENDSESSION:
        return TRUE;  // the program never holds a sign-out up
      case WM_ENDSESSION:
        if (wp != 0) ev.OnEndSession();
        return 0;
      case WM_SETFOCUS:
        // A child window has no activation of its own: taking the focus is it.
        if (self->options_.kind == WindowKind::kChild) {
          ev.OnActivate();
          return 0;
        }
        break;
      case WM_CLOSE:
        ev.OnCloseRequest();
        return 0;
      case WM_HOTKEY:
        ev.OnHotkey(static_cast<int>(wp));
        return 0;
      case WM_SIZE: {
        ShowState state = wp == SIZE_MINIMIZED   ? ShowState::kMinimised
                          : wp == SIZE_MAXIMIZED ? ShowState::kMaximised
                                                 : ShowState::kNormal;
        ev.OnResize(state, x, y);
        return 0;
      }
      case WM_SETCURSOR:
        if (LOWORD(lp) == HTCLIENT) {
          self->ApplyCursor();
          return TRUE;
        }
        break;
      case WM_MOUSEACTIVATE:
        if (self->options_.kind == WindowKind::kChild) {
          SetFocus(hwnd);
          return MA_ACTIVATE;
        }
        break;
      default:
        break;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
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
  TwipsRect position_;
  int cursor_ = 0;
  bool activatedBefore_ = false;
  HWND focusOnLeaving_ = nullptr;
};

void CALLBACK TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  auto* platform = Win32Windowing::instance;
  if (platform == nullptr) return;
  auto it = platform->timers.find(id);
  if (it == platform->timers.end()) return;
  auto callback = it->second;  // the callback may stop its own timer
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

void Win32Windowing::RunModal(Window& window, const std::function<bool()>& isOpen) {
  HWND hwnd = reinterpret_cast<HWND>(window.NativeHandle());
  // The window that had the keyboard gets it back when the box closes, as a
  // dialog's owner does; otherwise keys would reach no window until a click.
  HWND previous = GetActiveWindow();
  ThreadWindows others{hwnd, {}};
  EnumThreadWindows(GetCurrentThreadId(), DisableOthers, reinterpret_cast<LPARAM>(&others));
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
  for (HWND w : others.disabled) EnableWindow(w, TRUE);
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

void Win32Windowing::Pause(int milliseconds) { Sleep(static_cast<DWORD>(std::max(0, milliseconds))); }

}  // namespace kestrova::platform::win32
