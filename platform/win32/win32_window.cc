// Win32 windows of the program: creation and styles, show state, caption and
// icon, and the window procedure that hands each family of messages to its
// handler (the handlers live beside it, one file per concern: see
// win32_window_object.h).
#include "platform/win32/win32_window.h"

#include <algorithm>
#include <string>

#include "platform/win32/win32_accessible.h"
#include "platform/win32/win32_gdi_cache.h"
#include "platform/win32/win32_window_object.h"

namespace kestrova::platform::win32 {

namespace {

ShowState ShowStateOfSize(WPARAM sizeKind) {
  return sizeKind == SIZE_MINIMIZED   ? ShowState::kMinimised
         : sizeKind == SIZE_MAXIMIZED ? ShowState::kMaximised
                                      : ShowState::kNormal;
}

// The window styles of a kind of window with the options' frame and buttons.
void StylesOf(const WindowOptions& options, DWORD& style, DWORD& exStyle) {
  style = 0;
  exStyle = 0;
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
        break;
      }
      style = WS_OVERLAPPED | WS_CLIPCHILDREN | WS_THICKFRAME;
      if (options.captionBar) style |= WS_CAPTION;
      if (options.controlBox) style |= WS_SYSMENU;
      if (options.minButton) style |= WS_MINIMIZEBOX;
      if (options.maxButton) style |= WS_MAXIMIZEBOX;
      break;
  }
  // Never activated, in front of every other window, no taskbar button.
  if (options.noActivate) exStyle |= WS_EX_NOACTIVATE | WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
}

}  // namespace

Win32Window::Win32Window(const WindowOptions& options, WindowEvents& events, Window* parent)
    : options_(options), events_(events) {
  DWORD style = 0;
  DWORD exStyle = 0;
  StylesOf(options, style, exStyle);
  HWND parentHwnd = parent ? reinterpret_cast<HWND>(parent->NativeHandle()) : nullptr;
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

Win32Window::~Win32Window() {
  if (hwnd_ == nullptr) return;
  EnableOthersAfterModal();
  SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
  DestroyWindow(hwnd_);
}

// Showing a child window also puts it in front of its siblings, so a
// screen shown later covers the ones shown before it.
bool Win32Window::Show() {
  if (hwnd_ != nullptr && options_.kind == WindowKind::kChild) {
    SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  // A window that never takes the activation is shown where it is, in front.
  if (options_.noActivate) return Apply(SW_SHOWNOACTIVATE);
  return Apply(SW_SHOW);
}

// A modal box gives its owner back its input before it hides: Windows
// then activates the owner. Hidden with the owner still disabled, the box
// would hand the activation to whatever window lies next, often another
// program's.
bool Win32Window::Hide() {
  EnableOthersAfterModal();
  return Apply(SW_HIDE);
}

ShowState Win32Window::State() const {
  if (hwnd_ == nullptr || !IsWindowVisible(hwnd_)) return ShowState::kHidden;
  if (IsIconic(hwnd_)) return ShowState::kMinimised;
  if (IsZoomed(hwnd_)) return ShowState::kMaximised;
  return ShowState::kNormal;
}

bool Win32Window::SetCaption(std::string_view caption) {
  options_.caption = std::string(caption);
  return hwnd_ != nullptr && SetWindowTextA(hwnd_, options_.caption.c_str()) != 0;
}

bool Win32Window::SetIcon(int iconNumber) {
  if (hwnd_ == nullptr) return false;
  HICON big = Cache().Icon(iconNumber, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
  HICON small =
      Cache().Icon(iconNumber, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
  if (big == nullptr) return false;
  SendMessageA(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  SendMessageA(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small ? small : big));
  return true;
}

bool Win32Window::SetEnabled(bool enabled) {
  if (hwnd_ == nullptr) return false;
  EnableWindow(hwnd_, enabled ? TRUE : FALSE);
  return true;
}

// ShutdownBlockReasonCreate takes the reason in UTF-16: the program's
// single-byte text is widened through the ANSI code page it was typed in.
bool Win32Window::SetShutdownBlockReason(std::string_view reason) {
  if (hwnd_ == nullptr) return false;
  if (reason.empty()) return ShutdownBlockReasonDestroy(hwnd_) != 0;
  const int length = static_cast<int>(reason.size());
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  const int made = MultiByteToWideChar(CP_ACP, 0, reason.data(), length, wide.data(), length);
  wide.resize(static_cast<std::size_t>(std::max(0, made)));
  return ShutdownBlockReasonCreate(hwnd_, wide.c_str()) != 0;
}

void Win32Window::NotifyAccessibleEvent(AccessibleEvent event, int childId) {
  if (accessibleSource_ != nullptr) RaiseAccessibleWinEvent(hwnd_, event, childId);
}

// Turns a window message into the window's events, one family of messages
// per handler. After an event call the object may be gone (a form released
// by its own event), so no handler touches `this` once it has reported an
// event, and nothing here does after the handler returns.
LRESULT CALLBACK Win32Window::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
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

// The message's family handler; no value when the default handling is due.
std::optional<LRESULT> Win32Window::Handle(UINT msg, WPARAM wp, LPARAM lp) {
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
    case WM_EXITSIZEMOVE:
      return HandleFrame(msg, wp, lp);
    case WM_SETTINGCHANGE:
    case WM_DISPLAYCHANGE:
    case WM_DPICHANGED:
      return HandleScreenChange(msg, wp, lp);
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

// Sign-out and shutdown: the events decide whether the session may end
// now; the end itself runs the program's exit.
std::optional<LRESULT> Win32Window::HandleSession(UINT msg, WPARAM wp) {
  if (msg == WM_QUERYENDSESSION) return events_.OnQueryEndSession() ? TRUE : FALSE;
  if (wp != 0) events_.OnEndSession();
  return 0;
}

// The close command, size changes and the pointer shown over the client area.
std::optional<LRESULT> Win32Window::HandleFrame(UINT msg, WPARAM wp, LPARAM lp) {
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
    case WM_EXITSIZEMOVE:
      NotePlaceAfterUserMove();
      events_.OnMovedByUser();
      return 0;
    default:
      return std::nullopt;
  }
}

// The hidden window that owns dialogs shown without a main window.
HWND Win32Window::HiddenOwner() {
  static HWND owner = CreateWindowExA(0, kWindowClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                      ProgramInstance(), nullptr);
  return owner;
}

bool Win32Window::Apply(int command) {
  if (hwnd_ == nullptr) return false;
  ShowWindow(hwnd_, command);
  if (command != SW_HIDE) UpdateWindow(hwnd_);
  return true;
}

AccessibleSource* AccessibleSourceOfWindow(HWND hwnd) {
  if (hwnd == nullptr || !IsWindow(hwnd)) return nullptr;
  char className[32] = {};
  if (GetClassNameA(hwnd, className, sizeof className) == 0 || std::string(className) != kWindowClass) {
    return nullptr;
  }
  auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  return window != nullptr ? window->Accessible() : nullptr;
}

}  // namespace kestrova::platform::win32
