// The headless platform: the documented font metrics, the modal driver,
// virtual-time timers, keyboard input and the recording services.
#include "platform/headless/headless_platform.h"

#include <gtest/gtest.h>

namespace kestrova::platform {
namespace {

// Records what a window reports.
struct LogEvents : WindowEvents {
  // Each callback appends one text entry to log, so a test can compare the whole order of events
  // with a single vector.
  void OnPaint(Canvas&) override { log.push_back("paint"); }
  void OnMouseDown(int b, int s, int x, int y) override { Add("down", b, s, x, y); }
  void OnMouseUp(int b, int s, int x, int y) override { Add("up", b, s, x, y); }
  void OnMouseMove(int b, int s, int x, int y) override { Add("move", b, s, x, y); }
  void OnDoubleClick(int b, int s, int x, int y) override { Add("dbl", b, s, x, y); }
  // Key events are written as "kd" or "ku", the key, a slash, then the shift value; typing "A"
  // logs kd65/1.
  void OnKeyDown(int k, int s) override { log.push_back("kd" + std::to_string(k) + "/" + std::to_string(s)); }
  void OnKeyUp(int k, int s) override { log.push_back("ku" + std::to_string(k) + "/" + std::to_string(s)); }
  void OnKeyPress(int c) override { log.push_back("kp" + std::to_string(c)); }
  void OnActivate() override { log.push_back("activate"); }
  // The close request is always logged, but open is cleared only when closes is set. RunModal's
  // predicate reads open, so a window with closes false keeps its modal loop asking to go on.
  void OnCloseRequest() override {
    log.push_back("close");
    if (closes) open = false;
  }
  // Formats the event name, button, shift value and position, so Add("down", 1, 0, 3, 4) gives
  // "down 1 0 3,4".
  void Add(const char* what, int b, int s, int x, int y) {
    log.push_back(std::string(what) + " " + std::to_string(b) + " " + std::to_string(s) + " " +
                  std::to_string(x) + "," + std::to_string(y));
  }
  std::vector<std::string> log;
  bool open = true;
  bool closes = true;
};

// Expected sizes are width then height. ARIAL 10 gives 7 per character (4 letters make 28) and is
// 16 high; bold gives 8 per character. Each line break adds a line, and CR LF counts as one break,
// so "ab\r\ncdef\rg\nh" makes four lines, 4 × 16 = 64 high. Its width is 28, that of the widest
// line, "cdef".
TEST(HeadlessFonts, MetricsFollowTheDocumentedFormula) {
  struct Case {
    const char* label;
    double size;
    bool bold;
    const char* text;
    PixelSize want;
  } cases[] = {
      {"ARIAL 10", 10, false, "abcd", {28, 16}},
      {"ARIAL 10 bold", 10, true, "abcd", {32, 16}},
      {"size 8", 8, false, "ab", {12, 13}},
      {"size 16 (10 scaled by 1.6)", 16, false, "a", {11, 26}},
      {"empty text is one line high", 10, false, "", {0, 16}},
      {"CR LF, CR and LF each break a line", 10, false, "ab\r\ncdef\rg\nh", {28, 64}},
  };
  HeadlessPlatform headless;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TextFont font{"ARIAL", c.size, c.bold, false, false};
    auto size = headless.Get().fonts.MeasureText(font, c.text);
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(*size, c.want);
  }
  // A font name the platform doesn't know yields an empty optional rather than a size.
  EXPECT_FALSE(headless.Get().fonts.MeasureText({"MISSING", 10}, "a").has_value());
}

// The pushed driver runs inside RunModal. It clicks, then clears open so the predicate ends the
// loop. The driver is used by that one call only, so the second RunModal has none.
TEST(HeadlessWindows, ModalDriverAnswersAndLeftoversAreClosed) {
  HeadlessPlatform headless;
  LogEvents events;
  auto window = headless.Get().windowing.MakeWindow({}, events, nullptr);
  headless.PushModalDriver([&](HeadlessWindow& w) {
    w.InjectClick(3, 4);
    events.open = false;
  });
  headless.Get().windowing.RunModal(*window, [&] { return events.open; });
  std::vector<std::string> want = {"activate", "down 1 0 3,4", "up 1 0 3,4"};
  EXPECT_EQ(events.log, want);

  // No driver: the window is sent the close command.
  events.log.clear();
  events.open = true;
  // With no driver the platform sends a close request, and because closes is true the handler
  // clears open and the loop ends after two log entries.
  headless.Get().windowing.RunModal(*window, [&] { return events.open; });
  want = {"activate", "close"};
  EXPECT_EQ(events.log, want);

  // A window that refuses to close does not hang the test.
  events.log.clear();
  events.open = true;
  events.closes = false;
  // With closes false the close request leaves open true, yet RunModal still returns. The log
  // holds four entries, and the count of modal loops covers all three RunModal calls made on this
  // platform.
  headless.Get().windowing.RunModal(*window, [&] { return events.open; });
  EXPECT_EQ(events.log.size(), 4u);
  EXPECT_EQ(headless.ModalLoopsRun(), 3);
}

// Each case builds its own platform and window, so the log starts with only that text's events.
// "!" is sent as key 49 with shift 1 and a key press of 33.
TEST(HeadlessWindows, TypedTextUsesTheKeysOfAUsKeyboard) {
  struct Case {
    const char* text;
    std::vector<std::string> log;
  } cases[] = {
      {"a", {"kd65/0", "kp97", "ku65/0"}},
      {"A", {"kd65/1", "kp65", "ku65/1"}},
      {".", {"kd190/0", "kp46", "ku190/0"}},
      {"!", {"kd49/1", "kp33", "ku49/1"}},
      {" ", {"kd32/0", "kp32", "ku32/0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    HeadlessPlatform headless;
    LogEvents events;
    auto window = headless.Get().windowing.MakeWindow({}, events, nullptr);
    // The cast holds because windows made by the headless platform are HeadlessWindow objects,
    // which have InjectText.
    static_cast<HeadlessWindow&>(*window).InjectText(c.text);
    EXPECT_EQ(events.log, c.log);
  }
}

// On this platform the moved window reports a client area of 100 by 50. A hidden window refuses
// focus until Show, and an icon id the platform doesn't know (99) is rejected.
TEST(HeadlessWindows, GeometryStateAndFocus) {
  HeadlessPlatform headless({800, 600}, 15);
  LogEvents events;
  auto window = headless.Get().windowing.MakeWindow({}, events, nullptr);
  ASSERT_TRUE(window->Move({150, 300, 1500, 750}));
  EXPECT_EQ(window->ClientSize(), (PixelSize{100, 50}));
  EXPECT_FALSE(window->Focus());  // hidden windows take no focus
  ASSERT_TRUE(window->Show());
  EXPECT_TRUE(window->Focus());
  ASSERT_TRUE(window->Maximise());
  EXPECT_EQ(window->State(), ShowState::kMaximised);
  EXPECT_FALSE(window->SetIcon(99));
  EXPECT_TRUE(window->SetIcon(kIconLogoDisabled));
}

TEST(HeadlessTimers, FireInVirtualTimeUntilStopped) {
  HeadlessPlatform headless;
  auto& windowing = headless.Get().windowing;
  int ticks = 0;
  // Timers fire only when AdvanceTime moves virtual time. With a 100 interval, advancing 250
  // passes 100 and 200 (two ticks), and 50 more reaches 300 (three). A nonzero id means the timer
  // started; an interval of 0 is refused with id 0.
  int id = windowing.StartTimer(100, [&] { ++ticks; });
  ASSERT_NE(id, 0);
  headless.AdvanceTime(250);
  EXPECT_EQ(ticks, 2);
  headless.AdvanceTime(50);
  EXPECT_EQ(ticks, 3);
  windowing.StopTimer(id);
  headless.AdvanceTime(1000);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(windowing.StartTimer(0, [] {}), 0);
}

TEST(HeadlessLibraries, ReleaseUntilUnloaded) {
  HeadlessPlatform headless;
  // Only paths listed in loadableLibraries load, which is why OTHER.DLL fails.
  headless.loadableLibraries["C:\\windows\\KESTR.DLL"] = 0;
  auto& libraries = headless.Get().libraries;
  EXPECT_FALSE(libraries.Load("C:\\windows\\OTHER.DLL").has_value());
  auto handle = libraries.Load("C:\\windows\\KESTR.DLL");
  ASSERT_TRUE(handle.has_value());
  ASSERT_TRUE(libraries.Load("C:\\windows\\KESTR.DLL").has_value());
  EXPECT_NE(libraries.ProcByOrdinal(*handle, 2), 0u);
  int releases = 0;
  // The library was loaded twice, so it stays loaded until the second release. The cap of 10 ends
  // the loop even if IsLoaded never turns false.
  while (libraries.IsLoaded(*handle) && releases < 10) {
    EXPECT_TRUE(libraries.Release(*handle));
    ++releases;
  }
  EXPECT_EQ(releases, 2);
  // Once unloaded, a further release fails and looking up an ordinal gives 0.
  EXPECT_FALSE(libraries.Release(*handle));
  EXPECT_EQ(libraries.ProcByOrdinal(*handle, 2), 0u);
}

}  // namespace
}  // namespace kestrova::platform
