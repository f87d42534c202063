// A fresh program for each UI test: a headless platform of a chosen screen,
// a program context measured on it, and a log of every routed event.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/controls/control_factory.h"
#include "app/ui/forms/program_context.h"
#include "app/ui/forms/template_forms.h"
#include "platform/headless/headless_platform.h"

namespace kestrova::testing {

// A window's events that do nothing (a main window the test only measures
// or places boxes over).
class NoWindowEvents final : public platform::WindowEvents {
 public:
  void OnPaint(platform::Canvas&) override {}
  void OnMouseDown(int, int, int, int) override {}
  void OnMouseUp(int, int, int, int) override {}
  void OnMouseMove(int, int, int, int) override {}
  void OnDoubleClick(int, int, int, int) override {}
  void OnKeyDown(int, int) override {}
  void OnKeyUp(int, int) override {}
  void OnKeyPress(int) override {}
  void OnActivate() override {}
  void OnCloseRequest() override {}
};

struct RoutedEvent {
  std::string tag;
  std::string name;
  int index = 0;
  int button = 0;
  int key = 0;
  int shift = 0;
  float x = 0;
  float y = 0;
};

class UiProgram {
 public:
  explicit UiProgram(platform::PixelSize screen = {640, 480})
      : headless(screen), ctx(headless.Get()) {
    MeasureScreen(ctx);
    for (const char* tag : {"GETMAINMENUPROC", "ABOUTKESTRFORMPROC", "KBLFORMTOPPROC"}) {
      std::string t = tag;
      bool ok = ctx.router.Register(t, [this, t](const std::string& name, std::int16_t& index,
                                                 std::int16_t button, std::int16_t& key,
                                                 std::int16_t& shift, float& x, float& y) {
        events.push_back({t, name, index, button, key, shift, x, y});
        if (onEvent) onEvent(name, key);
      });
      EXPECT_TRUE(ok);
    }
  }

  // The names of the routed events, in order.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.name);
    return out;
  }

  static platform::HeadlessWindow& WindowOf(Form& form) {
    return *static_cast<platform::HeadlessWindow*>(form.Window());
  }

  platform::HeadlessPlatform headless;
  ProgramContext ctx;
  std::vector<RoutedEvent> events;
  // Called for each routed event; may change the key argument.
  std::function<void(const std::string&, std::int16_t&)> onEvent;
};

}  // namespace kestrova::testing
