// Input and focus of the program's Win32 windows: mouse and key messages
// turned into window events, activation and the keyboard focus (given back
// where the user left it on a return from another program), and the other
// windows a modal box disables while it is open.
#include <vector>

#include "platform/win32/win32_window_object.h"

namespace kestrova::platform::win32 {

namespace {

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

int ShiftState() {
  int shift = 0;
  if (GetKeyState(VK_SHIFT) < 0) shift |= kShiftMask;
  if (GetKeyState(VK_CONTROL) < 0) shift |= kCtrlMask;
  if (GetKeyState(VK_MENU) < 0) shift |= kAltMask;
  return shift;
}

bool Win32Window::Focus() {
  if (hwnd_ == nullptr || !IsWindowVisible(hwnd_)) return false;
  if (GetFocus() == hwnd_) return true;
  SetFocus(hwnd_);
  return GetFocus() == hwnd_;
}

bool Win32Window::BringToForeground() {
  if (hwnd_ == nullptr) return false;
  bool ok = SetForegroundWindow(hwnd_) != 0;
  SetActiveWindow(hwnd_);
  BringWindowToTop(hwnd_);
  return ok;
}

// Presses, releases, double clicks and moves in client pixels. A press
// captures the pointer and takes the focus; the last release frees it.
std::optional<LRESULT> Win32Window::HandleMouse(UINT msg, WPARAM wp, LPARAM lp) {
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
      // Taking the focus would activate the window; one that never takes the
      // activation leaves the keyboard where it is.
      if (!options_.noActivate && GetFocus() != hwnd_) SetFocus(hwnd_);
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
std::optional<LRESULT> Win32Window::HandleKey(UINT msg, WPARAM wp) {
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
std::optional<LRESULT> Win32Window::HandleActivation(UINT msg, WPARAM wp, LPARAM lp) {
  const bool child = options_.kind == WindowKind::kChild;
  if (msg == WM_MOUSEACTIVATE) {
    // A click on a window that never takes the activation leaves the active
    // window (and its keyboard focus) as they are; the click still arrives.
    if (options_.noActivate) return MA_NOACTIVATE;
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
  const bool activatedBefore = activatedBefore_;
  if (ReturnsFromOtherProgram(reinterpret_cast<HWND>(lp))) {
    RestoreFocus();
    events_.OnReturnFromOtherProgram();
    return 0;
  }
  // Active again after a box or another window of the program closed: the
  // keyboard goes back to the child window that had it (the main menu, say),
  // as a dialog's owner gives it back, not to the frame, where no key acts.
  if (activatedBefore) RestoreFocus();
  events_.OnActivate();
  return 0;
}

void Win32Window::NoteFocusOnLeaving() {
  HWND focus = GetFocus();
  focusOnLeaving_ = focus != nullptr && (focus == hwnd_ || IsChild(hwnd_, focus)) ? focus : hwnd_;
}

bool Win32Window::ReturnsFromOtherProgram(HWND deactivated) {
  const bool before = activatedBefore_;
  activatedBefore_ = true;
  if (!before) return false;
  return deactivated == nullptr ||
         GetWindowThreadProcessId(deactivated, nullptr) != GetCurrentThreadId();
}

void Win32Window::RestoreFocus() {
  HWND target = focusOnLeaving_ != nullptr && IsWindow(focusOnLeaving_) ? focusOnLeaving_ : hwnd_;
  SetFocus(target);
}

void Win32Window::DisableOthersWhileModal() {
  ThreadWindows others{hwnd_, {}};
  EnumThreadWindows(GetCurrentThreadId(), DisableOthers, reinterpret_cast<LPARAM>(&others));
  disabledWhileModal_.insert(disabledWhileModal_.end(), others.disabled.begin(),
                             others.disabled.end());
}

void Win32Window::EnableOthersAfterModal() {
  for (HWND w : disabledWhileModal_) {
    if (IsWindow(w)) EnableWindow(w, TRUE);
  }
  disabledWhileModal_.clear();
}

}  // namespace kestrova::platform::win32
