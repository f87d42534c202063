// Every screen inside the work area: the main menu, the editor with its font
// list, the viewer, the message box, the input box and the about box laid out
// on screens of three sizes at three scales, with the taskbar on each edge.
// Each control must lie wholly inside the work area, and no two controls may
// overlap that do not overlap when the same screen has no taskbar.
#include <algorithm>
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

// One control as the screen shows it, in screen pixels.
struct PlacedControl {
  std::string name;  // form tag or name, array and index
  PixelRect rect;
};

std::string ControlName(const Form& form, const ControlArray& array, std::int16_t index) {
  const std::string formName = form.Tag.empty() ? form.Name() : form.Tag;
  return formName + "." + array.Name() + "(" + std::to_string(index) + ")";
}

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

// The overlap of two rectangles counts when it is over a pixel each way
// (scaled edges that meet may round into each other by one pixel).
bool Overlap(const PixelRect& a, const PixelRect& b) {
  const int w = std::min(a.Right(), b.Right()) - std::max(a.left, b.left);
  const int h = std::min(a.Bottom(), b.Bottom()) - std::max(a.top, b.top);
  return w > 1 && h > 1;
}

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
          if (r.width <= 0 || r.height <= 0) continue;
          r.left += at.left;
          r.top += at.top;
          shown.push_back({ControlName(*form, *array, i), r});
        }
      }
    }
    return shown;
  }

  // The screens of one journey, each as a list of shown controls: the main
  // menu, the editor with its font list, the viewer, the message box, the
  // input box and the about box.
  std::map<std::string, std::vector<PlacedControl>> Journey() {
    std::map<std::string, std::vector<PlacedControl>> screens;
    Start();
    screens["main menu"] = ShownControls();
    Shell().screens.openLayoutEditor();
    OpenFontList(Editor());
    screens["editor with its font list"] = ShownControls();
    ClosePickList(Editor());
    Shell().screens.showViewer();
    screens["viewer"] = ShownControls();
    Shell().screens.unloadViewer();
    headless.PushModalDriver([&](HeadlessWindow&) { screens["message box"] = ShownControls(); });
    ShowSystemMessage(Shell().ui, "Record Not Found!");
    headless.PushModalDriver([&](HeadlessWindow&) { screens["input box"] = ShownControls(); });
    shell::ChangeSwitchKey(Shell());
    headless.PushModalDriver([&](HeadlessWindow&) { screens["about box"] = ShownControls(); });
    shell::ShowAboutBox(Shell());
    program.reset();
    return screens;
  }
};

// Names of the overlapping pairs of one screen's controls.
std::set<std::string> OverlappingPairs(const std::vector<PlacedControl>& controls) {
  std::set<std::string> pairs;
  for (size_t i = 0; i < controls.size(); ++i) {
    for (size_t j = i + 1; j < controls.size(); ++j) {
      if (Overlap(controls[i].rect, controls[j].rect)) {
        pairs.insert(std::min(controls[i].name, controls[j].name) + " & " +
                     std::max(controls[i].name, controls[j].name));
      }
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
      for (const auto& [screen, controls] : screens) {
        SCOPED_TRACE(screen);
        EXPECT_FALSE(controls.empty());
        for (const PlacedControl& c : controls) ExpectInside(c, work);
        const std::set<std::string> before = OverlappingPairs(whole.at(screen));
        for (const std::string& pair : OverlappingPairs(controls)) {
          EXPECT_TRUE(before.count(pair) == 1) << pair << " overlap only with the taskbar";
        }
      }
    }
  }
}

}  // namespace
}  // namespace kestrova::editor::testing
