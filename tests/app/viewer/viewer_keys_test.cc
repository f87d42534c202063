// The viewer worked with the keyboard: Tab and Shift+Tab move the key stop
// among its seven buttons in reading order, Space and Enter press the button
// at the stop, the stop is drawn and read as the focused element, and a
// press of the mouse takes it away.
#include <string>
#include <vector>

#include "tests/app/viewer/viewer_fixture.h"

namespace kestrova::viewer::testing {
namespace {

namespace p = platform;

struct StopCase {
  const char* label;
  std::vector<int> shifts;  // one Tab per entry, with these modifiers
  std::string focused;      // the button read as focused afterwards
};

const StopCase kStops[] = {
    {"the first Tab stops at the first button", {0}, "Normal"},
    {"a second Tab at the next", {0, 0}, "Shift"},
    {"Shift+Tab first stops at the last button", {p::kShiftMask}, "Minimise"},
    {"Tab after the last wraps to the first", {0, 0, 0, 0, 0, 0, 0, 0}, "Normal"},
    {"Shift+Tab goes back", {0, 0, 0, p::kShiftMask}, "Shift"},
};

// The name of the one focused element of the viewer's tree.
std::vector<std::string> FocusedNames(const p::AccessibleNode& node) {
  std::vector<std::string> names;
  if (node.Has(p::kStateFocused)) names.push_back(node.name);
  for (const p::AccessibleNode& child : node.children) {
    for (std::string& name : FocusedNames(child)) names.push_back(std::move(name));
  }
  return names;
}

TEST_F(ViewerTest, TabMovesTheKeyStopAmongTheButtonsInReadingOrder) {
  for (const StopCase& c : kStops) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    StartWithDemo();
    ClickViewerRow();
    ASSERT_NE(ViewerWindow(), nullptr);
    for (int shift : c.shifts) ViewerWindow()->InjectKey(p::kVkTab, shift);
    EXPECT_EQ(FocusedNames(ViewerWindow()->AccessibleTree()), std::vector<std::string>{c.focused});
  }
}

TEST_F(ViewerTest, SpaceAndEnterPressTheButtonAtTheKeyStop) {
  StartWithDemo();
  ClickViewerRow();
  ViewerWindow()->InjectKey(p::kVkTab);
  ViewerWindow()->InjectKey(p::kVkTab);
  ViewerWindow()->InjectKey(p::kVkSpace);
  EXPECT_EQ(View().ViewerKeyType, 2);
  ViewerWindow()->InjectKey(p::kVkTab);
  ViewerWindow()->InjectKey(p::kVkReturn);
  EXPECT_EQ(View().ViewerKeyType, 3);
  // The stop stays where it was pressed, drawn as the focus.
  EXPECT_EQ(FocusedNames(ViewerWindow()->AccessibleTree()), std::vector<std::string>{"Ctrl"});
  bool drawn = false;
  for (const p::DrawCall& call : ViewerWindow()->Paint().calls) drawn = drawn || call.kind == p::DrawCall::Kind::kFocus;
  EXPECT_TRUE(drawn);
}

TEST_F(ViewerTest, AMousePressTakesTheKeyStopAway) {
  StartWithDemo();
  ClickViewerRow();
  ViewerWindow()->InjectKey(p::kVkTab);
  ClickButton(4);
  EXPECT_EQ(View().ViewerKeyType, 4);
  EXPECT_EQ(View().KeyStop(), 0);
  ViewerWindow()->InjectKey(p::kVkSpace);
  EXPECT_EQ(View().ViewerKeyType, 4);
  for (const p::DrawCall& call : ViewerWindow()->Paint().calls) EXPECT_NE(call.kind, p::DrawCall::Kind::kFocus);
}

}  // namespace
}  // namespace kestrova::viewer::testing
