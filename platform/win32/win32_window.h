// Windows and their events on Win32: one window class whose whole client
// area the forms paint (double buffered), modal loops, timers and the
// program's message loop with its idle repaint.
#pragma once

#include <windows.h>

#include <functional>
#include <map>

#include "platform/window.h"

namespace kestrova::platform::win32 {

class Win32Windowing final : public Windowing {
 public:
  Win32Windowing();
  ~Win32Windowing() override;
  Win32Windowing(const Win32Windowing&) = delete;
  Win32Windowing& operator=(const Win32Windowing&) = delete;

  std::unique_ptr<Window> MakeWindow(const WindowOptions& options, WindowEvents& events,
                                     Window* parent) override;
  void RunModal(Window& window, const std::function<bool()>& isOpen) override;
  void DoEvents() override;
  void Pause(int milliseconds) override;
  int StartTimer(int milliseconds, std::function<void()> callback) override;
  void StopTimer(int timerId) override;
  int RunMessageLoop() override;
  void Quit(int exitCode) override { PostQuitMessage(exitCode); }
  void SetIdleHandler(std::function<void()> onIdle) override { onIdle_ = std::move(onIdle); }
  ForegroundOwner Foreground() const override;

  // Runs the idle handler (the forms' repaint) before the loop waits.
  void Idle() {
    if (onIdle_) onIdle_();
  }

  // The one windowing of the program, for the timer procedure.
  static Win32Windowing* instance;
  std::map<UINT_PTR, std::function<void()>> timers;

 private:
  std::function<void()> onIdle_;
};

}  // namespace kestrova::platform::win32
