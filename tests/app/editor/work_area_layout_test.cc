// Every screen inside the work area: the main menu, the editor with its font
// list, the viewer, the message box, the input box and the about box laid out
// on screens of three sizes at three scales, with the taskbar on each edge.
// Each control must lie wholly inside the work area, and no two controls may
// overlap that do not overlap when the same screen has no taskbar.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/editor/pick_lists.h"
#include "app/shell/about_box.h"
#include "app/shell/switch_key.h"
#include "tests/app/editor/editor_fixture.h"

namespace kestrova::editor::testing {
namespace {

using platform::PixelRect;

enum class Edge { kNone, kBottom, kTop, kLeft, kRight };

struct ScreenCase {
  const char* label;
  int width;
  int height;
  int percent;  // the monitor's scale
};

// Screens as Windows reports them to a per-monitor aware program: real
// pixels, the scale in the twips per pixel.
constexpr ScreenCase kScreens[] = {
    {"1024x768 at 100%", 1024, 768, 100},   {"1024x768 at 125%", 1024, 768, 125},
    {"1024x768 at 150%", 1024, 768, 150},   {"1366x768 at 100%", 1366, 768, 100},
    {"1366x768 at 125%", 1366, 768, 125},   {"1366x768 at 150%", 1366, 768, 150},
    {"1920x1080 at 100%", 1920, 1080, 100}, {"1920x1080 at 125%", 1920, 1080, 125},
    {"1920x1080 at 150%", 1920, 1080, 150},
};

struct EdgeCase {
  const char* label;
  Edge edge;
};

constexpr EdgeCase kEdges[] = {
    {"taskbar at the bottom", Edge::kBottom},
    {"taskbar at the top", Edge::kTop},
    {"taskbar at the left", Edge::kLeft},
    {"taskbar at the right", Edge::kRight},
};

// The work area of a screen with a Windows 11 taskbar (48 pixels high at
// 100 %) or a vertical one (62 pixels wide at 100 %), grown with the scale.
PixelRect WorkAreaOf(const ScreenCase& s, Edge edge) {
  const int across = 48 * s.percent / 100;
  const int side = 62 * s.percent / 100;
  switch (edge) {
    case Edge::kBottom: return {0, 0, s.width, s.height - across};
    case Edge::kTop: return {0, across, s.width, s.height - across};
    case Edge::kLeft: return {side, 0, s.width - side, s.height};
    case Edge::kRight: return {0, 0, s.width - side, s.height};
    case Edge::kNone: break;
  }
  return {0, 0, s.width, s.height};
}

// One control as the screen shows it, in screen pixels: the part of it its
// form shows (a scroll bar or a line may reach past the form's edge).
struct PlacedControl {
  std::string form;  // form tag or name
  std::string name;  // form, array and index
  PixelRect rect;
};

// The part of `a` inside `b` (empty when they do not meet).
PixelRect Clipped(const PixelRect& a, const PixelRect& b) {
  const int left = std::max(a.left, b.left);
  const int top = std::max(a.top, b.top);
  return {left, top, std::max(0, std::min(a.Right(), b.Right()) - left),
          std::max(0, std::min(a.Bottom(), b.Bottom()) - top)};
}

std::string FormName(const Form& form) { return form.Tag.empty() ? form.Name() : form.Tag; }

// A control's rectangle in its form's pixels (a line's from its end points).
PixelRect ControlRect(const Control& c) {
  if (c.type == ControlType::kLine) {
    const float left = std::min(c.x1, c.x2);
    const float top = std::min(c.y1, c.y2);
    return {static_cast<int>(left), static_cast<int>(top),
            static_cast<int>(std::max(c.x1, c.x2) - left) + 1,
            static_cast<int>(std::max(c.y1, c.y2) - top) + 1};
  }
  return {static_cast<int>(c.left), static_cast<int>(c.top), static_cast<int>(c.width),
          static_cast<int>(c.height)};
}

// The overlap of two rectangles counts when it is more than `slack` pixels
// each way: edges one reference unit apart by design (a scroll bar sharing
// its top line with a title bar) round into each other by up to a unit.
bool Overlap(const PixelRect& a, const PixelRect& b, int slack) {
  const int w = std::min(a.Right(), b.Right()) - std::max(a.left, b.left);
  const int h = std::min(a.Bottom(), b.Bottom()) - std::max(a.top, b.top);
  return w > slack && h > slack;
}

std::string Describe(const PixelRect& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ") " + std::to_string(r.width) +
         " x " + std::to_string(r.height);
}

// One screen as a journey saw it: its shown controls and the pixels of one
// reference unit.
struct ShownScreen {
  std::vector<PlacedControl> controls;
  int unit = 1;
};

class WorkAreaLayoutTest : public EditorTest {
 protected:
  // Sets the screen, its scale and work area before the program starts.
  void UseScreen(const ScreenCase& s, Edge edge) {
    headless.SetScreen({s.width, s.height});
    headless.SetTwipsPerPixel(1440.0 * 100 / (96.0 * s.percent));
    headless.SetWorkArea(WorkAreaOf(s, edge));
    headless.titleBarHeight = 23 * s.percent / 100;
  }

  // Where a form's client area lies on the screen, in pixels.
  PixelRect FormOnScreen(const Form& form) {
    const platform::TwipsRect at = form.Window()->Position();
    const double twips = Shell().ui.glTwipsPerPixelX;
    PixelRect r{static_cast<int>(at.left / twips + 0.5), static_cast<int>(at.top / twips + 0.5),
                form.ClientSize().width, form.ClientSize().height};
    if (!form.PlacedOnScreen()) {
      const PixelRect parent = MainWindow().MaximisedClientArea();
      r.left += parent.left;
      r.top += parent.top;
    }
    return r;
  }

  // Every shown control of every shown form, and the pixels of one unit.
  ShownScreen Shown() {
    const ProgramContext& ui = Shell().ui;
    return {ShownControls(), static_cast<int>(std::ceil(std::max(ui.glScaleX, ui.glScaleY)))};
  }

  // Every shown control of every shown form, in screen pixels.
  std::vector<PlacedControl> ShownControls() {
    std::vector<PlacedControl> shown;
    for (Form* form : Shell().ui.liveForms) {
      if (!form->Visible() || form->Window() == nullptr) continue;
      const PixelRect at = FormOnScreen(*form);
      for (ControlArray* array : form->Arrays()) {
        for (std::int16_t i : array->Indices()) {
          const Control* c = array->Get(i);
          if (c == nullptr || !c->visible || c->type == ControlType::kTimer) continue;
          PixelRect r = ControlRect(*c);
          r.left += at.left;
          r.top += at.top;
          r = Clipped(r, at);
          if (r.width <= 0 || r.height <= 0) continue;
          const std::string formName = FormName(*form);
          shown.push_back({formName, formName + "." + array->Name() + "(" + std::to_string(i) + ")", r});
        }
      }
    }
    return shown;
  }

  // The screens of one journey, each as a list of shown controls: the main
  // menu, the editor with its font list, the viewer, the message box, the
  // input box and the about box.
  std::map<std::string, ShownScreen> Journey() {
    std::map<std::string, ShownScreen> screens;
    Start();
    screens["main menu"] = Shown();
    Shell().screens.openLayoutEditor();
    OpenFontList(Editor());
    screens["editor with its font list"] = Shown();
    ClosePickList(Editor());
    Shell().screens.showViewer();
    screens["viewer"] = Shown();
    Shell().screens.unloadViewer();
    headless.PushModalDriver([&](HeadlessWindow&) { screens["message box"] = Shown(); });
    ShowSystemMessage(Shell().ui, "Record Not Found!");
    headless.PushModalDriver([&](HeadlessWindow&) { screens["input box"] = Shown(); });
    shell::ChangeSwitchKey(Shell());
    headless.PushModalDriver([&](HeadlessWindow&) { screens["about box"] = Shown(); });
    shell::ShowAboutBox(Shell());
    program.reset();
    return screens;
  }
};

// The overlapping pairs of controls of one form (a form shown over another
// covers it by design), by name, with where they lie.
std::map<std::string, std::string> OverlappingPairs(const ShownScreen& screen) {
  std::map<std::string, std::string> pairs;
  const std::vector<PlacedControl>& controls = screen.controls;
  for (size_t i = 0; i < controls.size(); ++i) {
    for (size_t j = i + 1; j < controls.size(); ++j) {
      const PlacedControl& a = controls[i];
      const PlacedControl& b = controls[j];
      if (a.form != b.form || !Overlap(a.rect, b.rect, screen.unit)) continue;
      pairs[std::min(a.name, b.name) + " & " + std::max(a.name, b.name)] =
          a.name + " at " + Describe(a.rect) + ", " + b.name + " at " + Describe(b.rect);
    }
  }
  return pairs;
}

void ExpectInside(const PlacedControl& c, const PixelRect& work) {
  EXPECT_TRUE(c.rect.left >= work.left && c.rect.top >= work.top &&
              c.rect.Right() <= work.Right() && c.rect.Bottom() <= work.Bottom())
      << c.name << " at (" << c.rect.left << ", " << c.rect.top << ") " << c.rect.width << " x "
      << c.rect.height << " passes the work area (" << work.left << ", " << work.top << ") "
      << work.width << " x " << work.height;
}

TEST_F(WorkAreaLayoutTest, EveryScreenLiesInsideTheWorkAreaWithTheTaskbarOnAnyEdge) {
  StoreLayouts({{"Tamil Phonetic", "Symbol", {{1, 'a', 170}}}});
  for (const ScreenCase& s : kScreens) {
    UseScreen(s, Edge::kNone);
    const auto whole = Journey();
    for (const EdgeCase& e : kEdges) {
      SCOPED_TRACE(std::string(s.label) + ", " + e.label);
      UseScreen(s, e.edge);
      const PixelRect work = WorkAreaOf(s, e.edge);
      const auto screens = Journey();
      ASSERT_EQ(screens.size(), whole.size());
      for (const auto& [screen, shown] : screens) {
        SCOPED_TRACE(screen);
        EXPECT_FALSE(shown.controls.empty());
        for (const PlacedControl& c : shown.controls) ExpectInside(c, work);
        const auto before = OverlappingPairs(whole.at(screen));
        for (const auto& [pair, where] : OverlappingPairs(shown)) {
          EXPECT_TRUE(before.count(pair) == 1) << where << ": they overlap only with the taskbar";
        }
      }
    }
  }
}

struct ScreenChangeCase {
  const char* label;
  ScreenCase before;
  Edge edgeBefore;
  ScreenCase after;
  Edge edgeAfter;
};

const ScreenChangeCase kScreenChanges[] = {
    {"the taskbar moves from the bottom to the top", kScreens[0], Edge::kBottom, kScreens[0], Edge::kTop},
    {"the taskbar moves to the left", kScreens[6], Edge::kBottom, kScreens[6], Edge::kLeft},
    {"the resolution grows", kScreens[0], Edge::kBottom, kScreens[6], Edge::kBottom},
    {"the scale grows to 150 %", kScreens[6], Edge::kBottom, kScreens[8], Edge::kBottom},
};

// A change of the work area, the resolution or the scale with the editor
// open: every screen is laid out again inside the new work area, and the
// editor keeps its unsaved assignment, its key type and its layout.
TEST_F(WorkAreaLayoutTest, AChangedScreenLaysTheScreensOutAgainKeepingTheEditorsWork) {
  for (const ScreenChangeCase& c : kScreenChanges) {
    SCOPED_TRACE(c.label);
    UseScreen(c.before, c.edgeBefore);
    OpenEditor();
    ClickKey('a');
    ClickCharacter(200);
    ClickTop(kFirstKeyTypeButton + 1);  // Shift Keys
    Shell().screens.showViewer();
    UseScreen(c.after, c.edgeAfter);
    MainWindow().InjectScreenChanged();
    const PixelRect work = WorkAreaOf(c.after, c.edgeAfter);
    EXPECT_EQ(Shell().ui.screenArea.Bottom(), work.Bottom());
    const auto controls = ShownControls();
    EXPECT_GT(controls.size(), 100u);
    for (const PlacedControl& placed : controls) ExpectInside(placed, work);
    LayoutEditor& e = Editor();
    EXPECT_TRUE(e.isOpen);
    EXPECT_TRUE(e.IsChanged);
    EXPECT_EQ(e.Entry(1, 'a'), 200);
    EXPECT_EQ(e.ShownKeyType, 2);
    EXPECT_EQ(MenuTitle(e.KeyList()), "With Shift Key");
    EXPECT_TRUE(Shell().screens.viewerIsLoaded());
    program.reset();
  }
}

// Windows resizes a maximised window when its work area changes, often
// before its settings message arrives: the new size alone lays the screens
// out again.
TEST_F(WorkAreaLayoutTest, AMaximisedWindowResizedByWindowsLaysTheScreensOutAgain) {
  UseScreen(kScreens[0], Edge::kNone);
  OpenEditor();
  UseScreen(kScreens[0], Edge::kBottom);
  ASSERT_TRUE(MainWindow().Maximise());
  const PixelRect work = WorkAreaOf(kScreens[0], Edge::kBottom);
  EXPECT_EQ(Shell().ui.screenArea.Bottom(), work.Bottom());
  for (const PlacedControl& placed : ShownControls()) ExpectInside(placed, work);
}

// Nothing changed: nothing is built again.
TEST_F(WorkAreaLayoutTest, AScreenChangeThatChangesNothingKeepsTheScreens) {
  UseScreen(kScreens[0], Edge::kBottom);
  OpenEditor();
  TForm* topBar = Editor().topBar.get();
  MainWindow().InjectScreenChanged();
  EXPECT_EQ(Editor().topBar.get(), topBar);
}

}  // namespace
}  // namespace kestrova::editor::testing
