// One window of the program on Win32 (the Window interface over an HWND of
// the program's one window class). Its code is split by concern:
//   win32_window.cc            creation, show state, caption and icon, the
//                              message dispatch, session and close messages
//   win32_window_placement.cc  position and size, the work area, the monitor's
//                              scale (DPI) and the screen-change messages
//   win32_window_input.cc      mouse, keys, activation, keyboard focus and the
//                              windows a modal box disables
//   win32_window_paint.cc      double-buffered painting and the pointer
//   win32_window_loops.cc      Win32Windowing: modal loops, timers, the
//                              program's message loop
// Nothing outside platform/win32 includes this header.
#pragma once

#include <windows.h>

#include <optional>
#include <vector>

#include "platform/window.h"

namespace kestrova::platform::win32 {

// The class name every window of the program is registered under.
inline constexpr char kWindowClass[] = "KestrovaForm";

class Win32Window final : public Window {
 public:
  Win32Window(const WindowOptions& options, WindowEvents& events, Window* parent);
  ~Win32Window() override;

  // Placement (win32_window_placement.cc).
  bool Move(const TwipsRect& rect) override;
  TwipsRect Position() const override { return position_; }
  PixelSize ClientSize() const override;
  PixelRect MaximisedClientArea() const override;

  // Show state, caption, icon (win32_window.cc).
  bool Show() override;
  bool Hide() override;
  bool Minimise() override { return Apply(SW_MINIMIZE); }
  bool Maximise() override { return Apply(SW_MAXIMIZE); }
  bool Restore() override { return Apply(SW_RESTORE); }
  ShowState State() const override;
  bool SetCaption(std::string_view caption) override;
  std::string Caption() const override { return options_.caption; }
  bool SetIcon(int iconNumber) override;
  bool SetEnabled(bool enabled) override;
  bool SetShutdownBlockReason(std::string_view reason) override;
  std::uintptr_t NativeHandle() const override { return reinterpret_cast<std::uintptr_t>(hwnd_); }
  void SetAccessibleSource(AccessibleSource* source) override { accessibleSource_ = source; }
  void NotifyAccessibleEvent(AccessibleEvent event, int childId) override;
  AccessibleSource* Accessible() const { return accessibleSource_; }

  // Focus and activation (win32_window_input.cc).
  bool Focus() override;
  bool BringToForeground() override;

  // Painting and pointer (win32_window_paint.cc).
  void Invalidate() override;
  void SetCursor(int cursorNumber) override;
  void ApplyCursor();

  // The window procedure of the program's window class.
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

  // Disables the thread's other visible, enabled windows while this window
  // runs modally, and notes them for EnableOthersAfterModal.
  void DisableOthersWhileModal();
  // Enables again the windows DisableOthersWhileModal disabled; once.
  void EnableOthersAfterModal();

 private:
  // The message's family handler; no value when the default handling is due.
  std::optional<LRESULT> Handle(UINT msg, WPARAM wp, LPARAM lp);
  std::optional<LRESULT> HandlePaint();
  std::optional<LRESULT> HandleMouse(UINT msg, WPARAM wp, LPARAM lp);
  std::optional<LRESULT> HandleKey(UINT msg, WPARAM wp);
  std::optional<LRESULT> HandleActivation(UINT msg, WPARAM wp, LPARAM lp);
  std::optional<LRESULT> HandleSession(UINT msg, WPARAM wp);
  std::optional<LRESULT> HandleFrame(UINT msg, WPARAM wp, LPARAM lp);
  // The work area, the resolution or the monitor's scale changed.
  std::optional<LRESULT> HandleScreenChange(UINT msg, WPARAM wp, LPARAM lp);

  // Takes the frame's place after the user moved or sized it, so Position()
  // tells where the window is (win32_window_placement.cc).
  void NotePlaceAfterUserMove();
  // Keeps the window that had the keyboard when the window stops being active.
  void NoteFocusOnLeaving();
  // True when the window has been active before and the window that loses
  // the activation is not the program's (another program, or none).
  bool ReturnsFromOtherProgram(HWND deactivated);
  // Gives the keyboard back to the window that had it when the user left.
  void RestoreFocus();

  // The hidden window that owns dialogs shown without a main window.
  static HWND HiddenOwner();
  bool Apply(int command);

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

// The work area of the monitor that holds most of `hwnd` (the primary
// monitor when `hwnd` is null), in screen pixels.
PixelRect MonitorWorkArea(HWND hwnd);

// The mouse buttons and modifier keys of a message, as events report them.
int ShiftState();

}  // namespace kestrova::platform::win32
