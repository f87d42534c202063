// The windowing services on Win32: the program's window class, modal loops,
// timers, letting pending events run and the program's message loop with
// its idle repaint.
#include <algorithm>

#include "platform/win32/win32_accessible.h"
#include "platform/win32/win32_gdi_cache.h"
#include "platform/win32/win32_window.h"
#include "platform/win32/win32_window_object.h"

namespace kestrova::platform::win32 {

Win32Windowing* Win32Windowing::instance = nullptr;

namespace {

// Runs the callback of a timer the program started.
void CALLBACK TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  auto* platform = Win32Windowing::instance;
  if (platform == nullptr) return;
  auto it = platform->timers.find(id);
  if (it == platform->timers.end()) return;
  auto callback = it->second;  // the callback may stop its own timer
  NoteProgramActivity();
  callback();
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
