// The main menu and the about box as a screen reader reads them: the rows as
// menu items with their access letters, the highlighted row focused and
// selected, the events as the highlight moves, a row's default action
// doing what a click does.
#include <algorithm>
#include <string>
#include <vector>

#include "app/shell/about_box.h"
#include "app/ui/menu/toolkit_menu.h"
#include "tests/app/shell/shell_fixture.h"

namespace kestrova::shell::testing {
namespace {

namespace p = platform;
using p::HeadlessWindow;
using R = p::AccessibleRole;
using Recorded = HeadlessWindow::RecordedAccessibleEvent;

class MainMenuReaderTest : public ShellTest {
 protected:
  TForm& MenuForm() {
    // Assumes the main menu's form is a ToolkitMenuForm; the rows live in its template.
    return static_cast<menu::ToolkitMenuForm*>(Shell().menus.MainMenu().moFrm.get())->Template();
  }
  HeadlessWindow& MenuWindow() { return *static_cast<HeadlessWindow*>(MenuForm().Window()); }
  // The menu of commands of the tree.
  p::AccessibleNode Menu() {
    const p::AccessibleNode tree = MenuWindow().AccessibleTree();
    EXPECT_EQ(tree.name, "Main menu");
    for (const p::AccessibleNode& child : tree.children) {
      if (child.role == R::kMenuPopup) return child;
    }
    ADD_FAILURE() << "no menu";
    return {};
  }
  // Runs pending window events so the highlight and reader events are up to date.
  void Idle() { headless.Get().windowing.DoEvents(); }
};

TEST_F(MainMenuReaderTest, RowsAreMenuItemsWithTheirAccessLetters) {
  Start();
  const p::AccessibleNode menu = Menu();
  EXPECT_EQ(menu.name, "Quillmarsh Kestrova Menu");
  struct Want {
    std::string name;
    std::string shortcut;
  } wants[] = {{"Keyboard Layout", "K"}, {"Keyboard Viewer", "V"}, {"Help", "H"}, {"About", "A"},
               {"Load", "L"},            {"UnLoad", "U"},          {"Switch Key", "S"}};
  ASSERT_GE(menu.children.size(), std::size(wants));
  for (std::size_t i = 0; i < std::size(wants); ++i) {
    const p::AccessibleNode& item = menu.children[i];
    SCOPED_TRACE(wants[i].name);
    EXPECT_EQ(item.role, R::kMenuItem);
    // Only the start of the name is compared, so a row's name may go on past its text.
    EXPECT_EQ(item.name.substr(0, wants[i].name.size()), wants[i].name);
    EXPECT_EQ(item.shortcut, wants[i].shortcut);
    EXPECT_EQ(item.defaultAction, "Execute");
    // Inside the menu's window, where the row's cell is.
    const auto [array, index] = MenuForm().ControlOfAccessibleId(item.id);
    ASSERT_EQ(array, &MenuForm().Label1);
    EXPECT_EQ(item.location.top, static_cast<int>(std::lround(array->Get(index)->top)));
    EXPECT_GE(item.location.left, 0);
    EXPECT_LE(item.location.Right(), MenuForm().ClientSize().width);
  }
}

TEST_F(MainMenuReaderTest, TheHighlightedRowIsFocusedAndSelectedAndTheReaderFollowsIt) {
  Start();
  Idle();
  (void)MenuWindow().TakeAccessibleEvents();
  auto highlighted = [&] {
    const p::AccessibleNode menu = Menu();
    std::vector<std::string> out;
    for (const p::AccessibleNode& item : menu.children) {
      if (item.Has(p::kStateSelected)) out.push_back(item.name);
      // Every row must be selected exactly when it is focused.
      EXPECT_EQ(item.Has(p::kStateSelected), item.Has(p::kStateFocused)) << item.name;
    }
    return out;
  };
  const long first = Shell().menus.MainMenu().GetMenuLastCi();
  const p::AccessibleNode before = Menu();
  // The highlighted row needs a row after it for the pointer to move onto.
  ASSERT_GT(before.children.size(), static_cast<std::size_t>(first + 1));
  EXPECT_EQ(highlighted(), std::vector<std::string>{before.children[first].name});

  // The pointer passes over the next row.
  const p::PixelRect target = before.children[first + 1].location;
  // Three small moves over the next row, as ClickRow does, so the highlight follows the pointer.
  for (int dx = 0; dx < 3; ++dx) {
    MenuWindow().InjectMouseMove(target.left + target.width / 2 + dx, target.top + target.height / 2);
  }
  Idle();
  const int next = before.children[first + 1].id;
  EXPECT_EQ(highlighted(), std::vector<std::string>{before.children[first + 1].name});
  // Exactly one selection event and then one focus event, both for the new row.
  EXPECT_EQ(MenuWindow().TakeAccessibleEvents(),
            (std::vector<Recorded>{{p::AccessibleEvent::kSelection, next}, {p::AccessibleEvent::kFocus, next}}));
}

TEST_F(MainMenuReaderTest, ARowsDefaultActionRunsItAsAClickDoesAndTheAboutBoxReads) {
  Start();
  p::AccessibleNode about;
  // The driver reads the about box's tree while it is modal, then closes it with Esc.
  headless.PushModalDriver([&](HeadlessWindow& w) {
    about = w.AccessibleTree();
    w.InjectKey(27);
  });
  const p::AccessibleNode menu = Menu();
  auto row = std::find_if(menu.children.begin(), menu.children.end(),
                          [](const p::AccessibleNode& n) { return n.name == "About"; });
  ASSERT_NE(row, menu.children.end());
  // Invoking the About row's default action must open the box as a click does. Otherwise the
  // driver never runs and the role check fails.
  EXPECT_TRUE(MenuWindow().DoAccessibleDefaultAction(row->id));
  EXPECT_EQ(about.role, R::kDialog);
  EXPECT_EQ(about.name, "About Quillmarsh Kestrova");  // it shows no caption, yet is named
  std::vector<std::string> buttons;
  for (const p::AccessibleNode& child : about.children) {
    EXPECT_FALSE(child.name.empty());
    if (child.role == R::kPushButton) buttons.push_back(child.name);
  }
  // Every child of the box must have a name, and exactly three of them are push buttons.
  EXPECT_EQ(buttons.size(), 3u);
}

}  // namespace
}  // namespace kestrova::shell::testing
