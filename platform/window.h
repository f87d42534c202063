// Windows of the program: top-level windows, children of the main window,
// modal dialogs. A window knows nothing about controls: it reports raw input
// in client pixels to its WindowEvents and asks them to paint on a Canvas.
// Forms (app/ui/forms) own everything a window shows.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/accessibility.h"
#include "platform/canvas.h"
#include "platform/platform_types.h"

namespace kestrova::platform {

enum class WindowKind {
  kTopLevel,     // an ordinary top-level window (the main window, the viewer)
  kChild,        // a child window inside the main window's client area
  kModalDialog,  // a dialog shown modally over the program's other windows
};

struct WindowOptions {
  WindowKind kind = WindowKind::kTopLevel;
  std::string caption;
  bool border = true;        // a frame (fixed for dialogs)
  bool captionBar = true;    // a title bar with the caption
  bool controlBox = true;    // the system menu and close button
  bool minButton = true;
  bool maxButton = true;
  bool showInTaskbar = true;
  int iconNumber = 0;        // icon resource of the window, 0 for none
  // A small-captioned tool window in front of every other window that never
  // becomes the active window: a click on it leaves the keyboard focus where
  // it was, in whatever program the user types in (the on-screen keyboard).
  bool noActivate = false;
};

enum class ShowState { kHidden, kNormal, kMinimised, kMaximised };

// Whose window the user has in front (the foreground window).
enum class ForegroundOwner { kNobody, kThisProgram, kAnotherProgram };

// What a window reports. Mouse positions are client pixels; button and shift
// use kButton*/k*Mask; keys are virtual-key codes, characters single-byte codes.
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  virtual void OnPaint(Canvas& canvas) = 0;
  virtual void OnMouseDown(int button, int shift, int x, int y) = 0;
  virtual void OnMouseUp(int button, int shift, int x, int y) = 0;
  virtual void OnMouseMove(int button, int shift, int x, int y) = 0;
  // The second press of a double click (it replaces that press's mouse-down).
  virtual void OnDoubleClick(int button, int shift, int x, int y) = 0;
  virtual void OnKeyDown(int keyCode, int shift) = 0;
  virtual void OnKeyUp(int keyCode, int shift) = 0;
  virtual void OnKeyPress(int charCode) = 0;
  // The window became the active window: at its first activation, or coming
  // from another window of the program.
  virtual void OnActivate() = 0;
  // The window became active again coming back from another program (Alt+Tab,
  // a click): what the user left in it stays as it was, so nothing of a first
  // activation runs again.
  virtual void OnReturnFromOtherProgram() {}
  // The desktop's taskbar was made again (Explorer restarted): notification
  // icons of the program have to be added again to be seen.
  virtual void OnTaskbarCreated() {}
  // The user is about to sign out or the system to shut down: true lets the
  // session end, false holds it up (a window doing so names its reason with
  // Window::SetShutdownBlockReason, so the system can tell the user why).
  virtual bool OnQueryEndSession() { return true; }
  // The user signs out or the system shuts down: the program does what its
  // exit does, at once and asking nothing; the process may end right after.
  virtual void OnEndSession() {}
  // A combination registered for this window (Hotkeys) was pressed.
  virtual void OnHotkey(int id) {}
  // The system close command (close button, Alt+F4, WM_CLOSE).
  virtual void OnCloseRequest() = 0;
  // The client area changed size or the window changed show state.
  virtual void OnResize(ShowState state, int clientWidth, int clientHeight) {}
  // What the window's screen offers changed: its work area (the taskbar
  // moved, changed size or hides), its resolution, or its scale (the window
  // moved to a monitor of another DPI, or the user changed the scale).
  virtual void OnScreenChanged() {}
  // The user finished moving or sizing the window with its frame; Position()
  // now gives where it is.
  virtual void OnMovedByUser() {}
};

class Window {
 public:
  virtual ~Window() = default;
  // Moves and sizes the window's outer frame, in twips; children are placed
  // relative to their parent's client area.
  [[nodiscard]] virtual bool Move(const TwipsRect& rect) = 0;
  virtual TwipsRect Position() const = 0;
  virtual PixelSize ClientSize() const = 0;
  // The client area the window has when maximised on the monitor it is on, in
  // screen pixels: that monitor's work area less the window's title bar (and
  // frame). Child windows show only inside it.
  virtual PixelRect MaximisedClientArea() const = 0;
  [[nodiscard]] virtual bool Show() = 0;
  [[nodiscard]] virtual bool Hide() = 0;
  [[nodiscard]] virtual bool Minimise() = 0;
  [[nodiscard]] virtual bool Maximise() = 0;
  [[nodiscard]] virtual bool Restore() = 0;
  virtual ShowState State() const = 0;
  [[nodiscard]] virtual bool SetCaption(std::string_view caption) = 0;
  virtual std::string Caption() const = 0;
  [[nodiscard]] virtual bool SetIcon(int iconNumber) = 0;
  [[nodiscard]] virtual bool SetEnabled(bool enabled) = 0;
  // Gives the window the keyboard focus.
  [[nodiscard]] virtual bool Focus() = 0;
  // Makes the window the foreground and active window and brings it to the top.
  [[nodiscard]] virtual bool BringToForeground() = 0;
  // Names, in the user's words, why this window holds a sign-out or shutdown
  // up while it answers OnQueryEndSession with false; the system shows it to
  // the user beside the program. An empty reason withdraws it.
  [[nodiscard]] virtual bool SetShutdownBlockReason(std::string_view reason) = 0;
  // Asks for a repaint; cheap, repeated calls are merged.
  virtual void Invalidate() = 0;
  // The pointer shown over the client area: 0 the arrow, else a cursor resource.
  virtual void SetCursor(int cursorNumber) = 0;
  // The native handle (HWND on Windows, an id in the headless platform).
  virtual std::uintptr_t NativeHandle() const = 0;
  // Where the window's accessible tree comes from (null: none, the system's
  // default answer). The source must outlive the window or be reset first.
  virtual void SetAccessibleSource(AccessibleSource* source) = 0;
  // Tells listeners (screen readers, automation tools) that element
  // `childId` of the tree (0 the client area) had `event`.
  virtual void NotifyAccessibleEvent(AccessibleEvent event, int childId) = 0;
};

// Creates windows and runs their events.
class Windowing {
 public:
  virtual ~Windowing() = default;
  // Creates a hidden window. `parent` is the main window for kChild and the
  // owner for dialogs, may be null; a dialog never has a taskbar button of its
  // own. The events object must outlive the window.
  virtual std::unique_ptr<Window> MakeWindow(const WindowOptions& options, WindowEvents& events,
                                               Window* parent) = 0;
  // Shows `window` modally and runs a nested event loop while `isOpen` returns
  // true; the program's other windows take no input meanwhile.
  virtual void RunModal(Window& window, const std::function<bool()>& isOpen) = 0;
  // Lets every pending event run, then returns.
  virtual void DoEvents() = 0;
  // Waits `milliseconds` (events are not processed).
  virtual void Pause(int milliseconds) = 0;
  // Calls `callback` every `milliseconds` until StopTimer; returns the timer id (0 on failure).
  virtual int StartTimer(int milliseconds, std::function<void()> callback) = 0;
  virtual void StopTimer(int timerId) = 0;
  // Runs the program's main event loop until Quit; returns the exit code.
  virtual int RunMessageLoop() = 0;
  virtual void Quit(int exitCode) = 0;
  // Whose window is in front now.
  virtual ForegroundOwner Foreground() const = 0;
  // Called by the event loop before it waits for input; forms use it to repaint.
  virtual void SetIdleHandler(std::function<void()> onIdle) = 0;
};

}  // namespace kestrova::platform
