// What the Windows demo programs of the end-to-end suite have in common: a
// log file the test script reads line by line, a plain black main window
// standing in for the program's own, and the main() that ties them to the
// Win32 platform.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "app/ui/forms/program_context.h"
#include "platform/platform_types.h"
#include "platform/win32/win32_platform.h"
#include "platform/window.h"

namespace kestrova::e2e {

// A log file written one flushed line at a time, so the script polling it
// sees each line as soon as it is written.
class DemoLog {
 public:
  explicit DemoLog(const char* path);
  ~DemoLog();
  DemoLog(const DemoLog&) = delete;
  DemoLog& operator=(const DemoLog&) = delete;
  void Line(const std::string& text);

 private:
  std::FILE* file_;
};

// Window events that fill the client area with one colour and ignore all
// input; the system close command calls `onClose` when one is given.
class PlainWindowEvents : public platform::WindowEvents {
 public:
  explicit PlainWindowEvents(platform::Color fill = 0, std::function<void()> onClose = {});
  void OnPaint(platform::Canvas& canvas) override;
  void OnMouseDown(int, int, int, int) override {}
  void OnMouseUp(int, int, int, int) override {}
  void OnMouseMove(int, int, int, int) override {}
  void OnDoubleClick(int, int, int, int) override {}
  void OnKeyDown(int, int) override {}
  void OnKeyUp(int, int) override {}
  void OnKeyPress(int) override {}
  void OnActivate() override {}
  void OnCloseRequest() override;

 private:
  platform::Color fill_;
  std::function<void()> onClose_;
};

// Measures the screen, then opens and shows the demo's 1024 x 768 main window
// at the origin with the program icon, and makes it the context's main window.
std::unique_ptr<platform::Window> OpenMainWindow(ProgramContext& ctx, const std::string& caption,
                                                 platform::WindowEvents& events);

// The demo program's main(): opens the log named by the first argument (or
// `defaultLogPath`), builds a `Demo` on the Win32 platform and runs it.
template <typename Demo>
int RunDemo(int argc, char** argv, const char* defaultLogPath) {
  DemoLog log(argc > 1 ? argv[1] : defaultLogPath);
  platform::Win32Platform platform;
  Demo demo(platform.Get(), log);
  return demo.Run();
}

}  // namespace kestrova::e2e
