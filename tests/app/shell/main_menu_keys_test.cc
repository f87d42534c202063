// The main menu worked with the keyboard alone: the menu's window has the
// key focus once the program shows it; Up, Down, Home and End move the
// highlight, Enter runs the highlighted row, a row's access letter (alone or
// with Alt) runs that row, and the accessible focus follows the highlight.
#include <cctype>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/menu/toolkit_menu.h"
#include "tests/app/shell/shell_fixture.h"

namespace kestrova::shell::testing {
namespace {

namespace p = platform;
using p::HeadlessWindow;

// What the keys made the program do.
enum class Ran { kNothing, kHelp, kAboutBox, kSwitchKeyBox, kUnload, kEditor };

struct KeyStroke {
  int key;
  int shift = 0;
};

struct MenuKeysCase {
  const char* label;
  std::vector<KeyStroke> keys;
  long highlightedRow;  // the row highlighted afterwards
  Ran ran;
};

const MenuKeysCase kCases[] = {
    {"Down moves to the second row", {{p::kVkDown}}, 1, Ran::kNothing},
    {"Down twice, Up once", {{p::kVkDown}, {p::kVkDown}, {p::kVkUp}}, 1, Ran::kNothing},
    {"End moves to the last row", {{p::kVkEnd}}, 8, Ran::kNothing},
    {"Home after End moves back to the first row", {{p::kVkEnd}, {p::kVkHome}}, 0, Ran::kNothing},
    {"End then Up", {{p::kVkEnd}, {p::kVkUp}}, 7, Ran::kNothing},
    {"Enter on the third row runs Help", {{p::kVkDown}, {p::kVkDown}, {p::kVkReturn}}, 2, Ran::kHelp},
    {"H runs Help", {{'H'}}, 2, Ran::kHelp},
    {"Alt+H runs Help", {{'H', p::kAltMask}}, 2, Ran::kHelp},
    {"A opens the about box", {{'A'}}, 3, Ran::kAboutBox},
    {"U unloads the typing engine", {{'U'}}, 5, Ran::kUnload},
    {"S asks for the switch key", {{'S'}}, 6, Ran::kSwitchKeyBox},
    {"K opens the editor", {{'K'}}, 0, Ran::kEditor},
    {"A letter no row has does nothing", {{'Q'}}, 0, Ran::kNothing},
    {"Ctrl with an access letter does nothing", {{'H', p::kCtrlMask}}, 0, Ran::kNothing},
    {"Shift with Down does nothing", {{p::kVkDown, p::kShiftMask}}, 0, Ran::kNothing},
};

class MainMenuKeysTest : public ShellTest,
                         public ::testing::WithParamInterface<MenuKeysCase> {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    std::ofstream(folder / kHelpFileName) << "<html></html>";
  }
  TForm& MenuForm() {
    return static_cast<menu::ToolkitMenuForm*>(Shell().menus.MainMenu().moFrm.get())->Template();
  }
  HeadlessWindow& MenuWindow() { return *static_cast<HeadlessWindow*>(MenuForm().Window()); }

  // What ran, from the records the headless platform and the shell keep.
  Ran WhatRan(size_t trayCallsBefore) {
    if (!headless.openedFiles.empty()) return Ran::kHelp;
    if (!boxes.empty()) return boxes.front();
    if (Shell().screens.editorIsOpen && Shell().screens.editorIsOpen()) return Ran::kEditor;
    if (headless.trayCalls.size() > trayCallsBefore) return Ran::kUnload;
    return Ran::kNothing;
  }

  // Notes which box the next modal loop shows and leaves it to be closed.
  void NoteModalBox() {
    headless.PushModalDriver([this](HeadlessWindow&) {
      boxes.push_back(Shell().aboutBox != nullptr ? Ran::kAboutBox : Ran::kSwitchKeyBox);
    });
  }

  std::vector<Ran> boxes;
};

TEST_F(MainMenuKeysTest, TheMenuWindowHasTheKeyFocusOnceShown) {
  Start();
  EXPECT_TRUE(MenuWindow().HasFocus());
  EXPECT_FALSE(MainWindow().HasFocus());
}

TEST_P(MainMenuKeysTest, KeysMoveTheHighlightAndRunRows) {
  const MenuKeysCase& c = GetParam();
  Start();
  NoteModalBox();
  const size_t trayCalls = headless.trayCalls.size();
  for (const KeyStroke& k : c.keys) MenuWindow().InjectKey(k.key, k.shift);
  EXPECT_EQ(Shell().menus.MainMenu().GetMenuLastCi(), c.highlightedRow);
  EXPECT_EQ(WhatRan(trayCalls), c.ran);
}

// The accessible focus moves with the highlight: the row Down highlights is
// the focused element, and its focus event is raised.
TEST_F(MainMenuKeysTest, TheAccessibleFocusFollowsTheKeys) {
  Start();
  headless.Get().windowing.DoEvents();
  (void)MenuWindow().TakeAccessibleEvents();
  MenuWindow().InjectKey(p::kVkDown);
  headless.Get().windowing.DoEvents();
  const p::AccessibleNode tree = MenuWindow().AccessibleTree();
  std::vector<std::string> focused;
  int focusedId = 0;
  std::function<void(const p::AccessibleNode&)> walk = [&](const p::AccessibleNode& n) {
    if (n.Has(p::kStateFocused)) {
      focused.push_back(n.name);
      focusedId = n.id;
    }
    for (const p::AccessibleNode& child : n.children) walk(child);
  };
  walk(tree);
  ASSERT_EQ(focused.size(), 1u);
  EXPECT_EQ(focused[0].substr(0, 15), "Keyboard Viewer");
  bool raised = false;
  for (const auto& e : MenuWindow().AccessibleEvents()) {
    raised = raised || (e.event == p::AccessibleEvent::kFocus && e.childId == focusedId);
  }
  EXPECT_TRUE(raised);
}

// The about box opened and closed with the keyboard alone: its access
// letter, Tab to "Close" (after "BackUp" and "Restore" in reading order) and
// Enter.
TEST_F(MainMenuKeysTest, TheAboutBoxOpensAndClosesWithTheKeyboard) {
  Start();
  std::vector<std::string> stops;
  bool closedByEnter = false;
  headless.PushModalDriver([&](HeadlessWindow& box) {
    for (int i = 0; i < 3; ++i) {
      box.InjectKey(p::kVkTab);
      const p::AccessibleNode* focused = p::FocusedAccessibleNode(box.AccessibleTree());
      stops.push_back(focused != nullptr ? focused->name : "<none>");
    }
    box.InjectKey(p::kVkReturn);
    closedByEnter = Shell().aboutBox == nullptr;
  });
  MenuWindow().InjectKey('A');
  EXPECT_EQ(stops, (std::vector<std::string>{"BackUp", "Restore", "Close"}));
  EXPECT_TRUE(closedByEnter);
}

std::string CaseName(const ::testing::TestParamInfo<MenuKeysCase>& info) {
  std::string name;
  for (const char* c = info.param.label; *c != 0; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Keys, MainMenuKeysTest, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
}  // namespace kestrova::shell::testing
