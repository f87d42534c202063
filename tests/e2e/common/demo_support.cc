/*
 * Implements the demo helpers declared alongside. DemoLog opens its file for binary writing and
 * writes each line with a newline, flushing at once. PlainWindowEvents paints its one colour and
 * passes the close request on. OpenMainWindow measures the screen before making the window,
 * records the window in the context, then sizes and shows it.
 */
#include "demo_support.h"

#include <utility>

#include "app/ui/controls/control_factory.h"

namespace kestrova::e2e {

DemoLog::DemoLog(const char* path) : file_(std::fopen(path, "wb")) {}

DemoLog::~DemoLog() {
  if (file_) std::fclose(file_);
}

void DemoLog::Line(const std::string& text) {
  // A failed fopen leaves file_ null, so every Line is then dropped and the destructor closes
  // nothing.
  if (!file_) return;
  std::fprintf(file_, "%s\n", text.c_str());
  std::fflush(file_);
}

PlainWindowEvents::PlainWindowEvents(platform::Color fill, std::function<void()> onClose)
    : fill_(fill), onClose_(std::move(onClose)) {}

// Fills a fixed 4000 x 4000 rectangle from the origin, not the client size.
void PlainWindowEvents::OnPaint(platform::Canvas& canvas) { canvas.FillRect({0, 0, 4000, 4000}, fill_); }

void PlainWindowEvents::OnCloseRequest() {
  if (onClose_) onClose_();
}

std::unique_ptr<platform::Window> OpenMainWindow(ProgramContext& ctx, const std::string& caption,
                                                 platform::WindowEvents& events) {
  MeasureScreen(ctx);
  platform::WindowOptions options;
  options.caption = caption;
  options.iconNumber = 101;
  std::unique_ptr<platform::Window> window = ctx.platform.windowing.MakeWindow(options, events, nullptr);
  // The move below gives 1024 x 768 pixels in twips; at 15 twips per pixel the width is 1024 * 15
  // = 15360.
  ctx.mainWindow = window.get();
  (void)window->Move({0, 0, 1024 * ctx.glTwipsPerPixelX, 768 * ctx.glTwipsPerPixelY});
  (void)window->Show();
  return window;
}

}  // namespace kestrova::e2e
