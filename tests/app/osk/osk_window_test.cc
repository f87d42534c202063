// The on-screen keyboard in a running program over the headless platform:
// opened from the main menu, the icon's menu and at start; clicks on its
// keys send the strokes of the shown key type and never take the keyboard
// focus; latches and locks; the shown type follows real modifiers held; a
// new default shows at once; its place is remembered and kept on the work
// area; every key a button for screen readers.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "app/osk/onscreen_keyboard.h"
#include "app/shell/default_layout.h"
#include "app/shell/main_menu.h"
#include "app/shell/tray_menu.h"
#include "app/shell/typing_engine.h"
#include "tests/app/viewer/viewer_fixture.h"

namespace kestrova::osk {
namespace {

using platform::HeadlessWindow;
using platform::KeyStroke;
using viewer::testing::StoredLayout;

// Fixture for the on-screen keyboard: it starts the program over the headless platform and drives
// the keyboard form through its window. Clicks land on key faces, and sent strokes are read from
// headless.sentKeys and cleared. Icon-menu choices are queued before a right-click is delivered.
class OskTest : public viewer::testing::ViewerTest {
 protected:
  // The program started with "Symbol Demo" (letters assigned, link key Q
  // turning k into 200) stored as the default.
  void StartWithLinkLayout() {
    Start();
    // Key types count from 1, so the table of type T sits at index T - 1. Link maps k to 200 and
    // Ctrl maps k to 150, and a later test reads 150 back from the face of k.
    store::KeyTables tables = viewer::testing::LetterTables();
    tables[kKeyTypeLink - 1]['k'] = 200;
    tables[kKeyTypeCtrl - 1]['k'] = 150;
    AddLinkLayout({"Symbol Demo", "Symbol", tables}, 'Q');
  }

  // Adds the layout, then finds its row in the kSelectKbl recordset by NAME and writes LINKKEY,
  // the stroke sent after a Link character. Because this is a helper, a failing ASSERT here only
  // leaves the helper; the calling test goes on.
  void AddLinkLayout(const StoredLayout& layout, int linkKey) {
    AddLayout(layout);
    auto rs = store::Recordset::Open(*Shell().store.database, store::kSelectKbl);
    ASSERT_TRUE(rs);
    // The lookup must report 1 before the row is edited, otherwise a different row could get the
    // link key.
    ASSERT_EQ(store::FindFirstMatch(*rs, "NAME", store::FieldValue(layout.name)), 1);
    ASSERT_TRUE(rs->Edit());
    ASSERT_TRUE(rs->SetField("LINKKEY", store::FieldValue(std::int64_t{linkKey})));
    ASSERT_TRUE(rs->Update());
    rs->Close();
  }

  OnScreenKeyboard& Keyboard() { return program->Keyboard(); }
  OnScreenKeyboardForm& Form() {
    EXPECT_NE(Keyboard().Form(), nullptr);
    return *Keyboard().Form();
  }
  // Looked up by caption on every call rather than stored.
  HeadlessWindow* Window() { return headless.FindByCaption(kOskCaption); }

  // The index (0-based) of the character key `c` or the named key `caption`.
  static std::size_t IndexOf(char c) {
    const auto& keys = KeyboardKeys();
    for (std::size_t k = 0; k < keys.size(); ++k) {
      if (keys[k].kind == KeyKind::kCharacter && keys[k].unshifted == c) return k;
    }
    return keys.size();
  }
  // Matches a named key by its exact caption. A miss returns keys.size(), as the character
  // overload does.
  static std::size_t IndexOf(const std::string& caption) {
    const auto& keys = KeyboardKeys();
    for (std::size_t k = 0; k < keys.size(); ++k) {
      if (keys[k].caption == caption) return k;
    }
    return keys.size();
  }

  // A real click on a key's face (double: the second press of a double click).
  void ClickKey(std::size_t index, bool doubleClick = false) {
    // Label2 faces are numbered from 1, so key index k is face k + 1.
    const Control* face = Form().Label2.Get(static_cast<std::int16_t>(index + 1));
    ASSERT_NE(face, nullptr);
    ASSERT_NE(Window(), nullptr);
    // The click goes three quarters across and down the face, not to its centre. For example, left
    // 100 and width 40 give x = lround(130) = 130.
    const int x = static_cast<int>(std::lround(face->left + face->width * 0.75));
    const int y = static_cast<int>(std::lround(face->top + face->height * 0.75));
    Window()->InjectClick(x, y);
    // With doubleClick set, the plain click is followed by a double-click press and a release.
    // That is two presses in all, which is why a double click on a character key types it twice.
    if (doubleClick) {
      Window()->InjectDoubleClick(x, y);
      Window()->InjectMouseUp(x, y);
    }
  }
  void ClickKey(char c) { ClickKey(IndexOf(c)); }
  void ClickKey(const std::string& caption, bool doubleClick = false) {
    ClickKey(IndexOf(caption), doubleClick);
  }

  // The strokes sent since the last call.
  std::vector<KeyStroke> Sent() {
    // Clearing sentKeys after the copy means each check sees only the strokes since the previous
    // call.
    std::vector<KeyStroke> out;
    for (const auto& [vk, up] : headless.sentKeys) out.push_back({vk, up});
    headless.sentKeys.clear();
    return out;
  }

  void RightClickChoosing(const std::string& text) {
    // The queued answer gets the items of the next icon menu and returns the command of the row
    // whose text matches. If no row matches it returns 0.
    headless.trayMenuAnswers.push_back([text](const std::vector<platform::TrayMenuItem>& items) {
      for (const platform::TrayMenuItem& item : items) {
        if (item.text == text) return item.command;
      }
      return 0;
    });
    // kIconRightButtonUp reaches the main window as the x of a mouse move. That opens the icon
    // menu, which the queued answer then picks from.
    MainWindow().InjectMouseMove(shell::kIconRightButtonUp, 0);
  }

  // Caption of the face of c, that is, the character shown for the current key type. The control
  // found is dereferenced without a check.
  std::string FaceOf(char c) { return Form().Label2.Get(static_cast<std::int16_t>(IndexOf(c) + 1))->caption; }
};

}  // namespace
}  // namespace kestrova::osk

namespace kestrova::platform {
// Strokes as a failing check prints them: "K down", "16 up".
void PrintTo(const KeyStroke& s, std::ostream* os) {
  // Codes A to Z print as the letter, so a failure shows "K down" instead of "75 down". Other
  // codes print as numbers. gtest finds PrintTo by argument-dependent lookup because it lives in
  // KeyStroke's namespace.
  if (s.keyCode >= 'A' && s.keyCode <= 'Z') {
    *os << static_cast<char>(s.keyCode);
  } else {
    *os << s.keyCode;
  }
  *os << (s.up ? " up" : " down");
}
}  // namespace kestrova::platform

namespace kestrova::osk {
namespace {

KeyStroke Down(int vk) { return {vk, false}; }
KeyStroke Up(int vk) { return {vk, true}; }

TEST_F(OskTest, TheMainMenuRowShowsAToolWindowThatNeverTakesTheFocus) {
  StartWithLinkLayout();
  ASSERT_TRUE(MainMenuWindow()->HasFocus());
  MainMenuWindow()->InjectKey('O');  // "&On-Screen Keyboard"
  ASSERT_NE(Window(), nullptr);
  EXPECT_TRUE(Window()->Options().noActivate);
  EXPECT_FALSE(Window()->Options().showInTaskbar);
  EXPECT_EQ(Window()->State(), platform::ShowState::kNormal);
  ClickKey('k');
  EXPECT_FALSE(Window()->HasFocus()) << "a click leaves the keyboard where it was";
  EXPECT_TRUE(MainMenuWindow()->HasFocus());
  MainMenuWindow()->InjectKey('O');
  EXPECT_FALSE(Keyboard().IsShown()) << "the row closes a shown keyboard";
}

// Traces a Shift latch wrapping one k in Shift down and up, then falling back to Normal. A Link
// click sends k and then Q, the link key. j has no Link entry, so only J is sent. F2 sends nothing
// of its own: the next check holds only Backspace.
TEST_F(OskTest, ClicksSendTheKeysOfTheShownKeyType) {
  StartWithLinkLayout();
  Keyboard().Open();
  ASSERT_TRUE(Keyboard().IsShown());
  ClickKey('k');
  EXPECT_EQ(Sent(), (std::vector<KeyStroke>{Down('K'), Up('K')})) << "normal";
  ClickKey("Shift");
  EXPECT_EQ(Form().ShownKeyType(), kKeyTypeShift);
  ClickKey('k');
  EXPECT_EQ(Sent(), (std::vector<KeyStroke>{Down(kVkShift), Down('K'), Up('K'), Up(kVkShift)}));
  EXPECT_EQ(Form().ShownKeyType(), kKeyTypeNormal) << "the latch lasted one key";
  ClickKey("Link");
  ClickKey('k');
  EXPECT_EQ(Sent(), (std::vector<KeyStroke>{Down('K'), Up('K'), Down('Q'), Up('Q')}))
      << "the key, then the layout's link key";
  ClickKey("Link");
  ClickKey('j');
  EXPECT_EQ(Sent(), (std::vector<KeyStroke>{Down('J'), Up('J')})) << "j has no Link character";
  ClickKey("F2");
  ClickKey("Backspace");
  EXPECT_EQ(Sent(), (std::vector<KeyStroke>{Down(kVkBack), Up(kVkBack)}));
  ClickKey(' ');
  ClickKey("Enter");
  ClickKey("Tab");
  EXPECT_EQ(Sent(), (std::vector<KeyStroke>{Down(kVkSpace), Up(kVkSpace), Down(kVkReturn), Up(kVkReturn),
                                            Down(kVkTab), Up(kVkTab)}));
}

// While Ctrl is locked, every k is wrapped in Control down and up, and the face shows the Ctrl
// table's 150. One further click unlocks it. The last check counts one single click plus the two
// presses of a double click, three K pairs in all.
TEST_F(OskTest, ADoubleClickLocksAModifierUntilClickedAgain) {
  StartWithLinkLayout();
  Keyboard().Open();
  ClickKey("Ctrl", true);
  EXPECT_EQ(Form().Modifiers().StateOf(kModCtrl), ModifierState::kLocked);
  ClickKey('k');
  ClickKey('k');
  EXPECT_EQ(Sent(), (std::vector<KeyStroke>{Down(kVkControl), Down('K'), Up('K'), Up(kVkControl),
                                            Down(kVkControl), Down('K'), Up('K'), Up(kVkControl)}));
  EXPECT_EQ(FaceOf('k'), std::string(1, static_cast<char>(150))) << "the Ctrl table shown";
  ClickKey("Ctrl");
  EXPECT_EQ(Form().ShownKeyType(), kKeyTypeNormal);
  ClickKey('k');
  ClickKey(IndexOf('k'), true);
  EXPECT_EQ(Sent(), (std::vector<KeyStroke>{Down('K'), Up('K'), Down('K'), Up('K'), Down('K'), Up('K')}))
      << "a double click on a character key types it twice";
}

TEST_F(OskTest, TheShownTypeFollowsRealModifiersHeldWhichAreNotSentAgain) {
  StartWithLinkLayout();
  Keyboard().Open();
  EXPECT_EQ(FaceOf('a'), std::string(1, static_cast<char>(192)));
  // The held keys are only seen after a poll interval passes, hence AdvanceTime(kHeldKeysPollMs)
  // after each change.
  headless.heldKeys = {kVkShift};
  headless.AdvanceTime(kHeldKeysPollMs);
  EXPECT_EQ(Form().ShownKeyType(), kKeyTypeShift);
  EXPECT_EQ(FaceOf('a'), std::string(1, static_cast<char>(224))) << "the Shift table's A";
  ClickKey('a');
  // The shown type follows the held Shift, but Shift is not sent again around the key.
  EXPECT_EQ(Sent(), (std::vector<KeyStroke>{Down('A'), Up('A')})) << "the user's Shift is held already";
  headless.heldKeys = {kVkF12};
  headless.AdvanceTime(kHeldKeysPollMs);
  EXPECT_EQ(Form().ShownKeyType(), kKeyTypeAlt) << "F12 is a second Alt";
  headless.heldKeys.clear();
  headless.AdvanceTime(kHeldKeysPollMs);
  EXPECT_EQ(Form().ShownKeyType(), kKeyTypeNormal);
}

TEST_F(OskTest, WithTypingUnloadedAClickTypesThePlainKey) {
  StartWithLinkLayout();
  // With the typing engine unloaded, the Link and F2 clicks change nothing sent. Only the plain K
  // pairs go out, with no link key Q.
  shell::UnloadTypingEngine(Shell(), shell::kTrayModify);
  Keyboard().Open();
  EXPECT_NE(Form().Label3.Get(1)->caption.find("Typing Is Off"), std::string::npos);
  ClickKey("Link");
  ClickKey('k');
  ClickKey("F2");
  ClickKey('k');
  EXPECT_EQ(Sent(), (std::vector<KeyStroke>{Down('K'), Up('K'), Down('K'), Up('K')}));
}

TEST_F(OskTest, ANewDefaultIsShownAtOnce) {
  StartWithLinkLayout();
  // Every table is zero-filled except Normal's a = 65, so the face shows a plain "A" once this
  // layout is the default.
  store::KeyTables other{};
  other[kKeyTypeNormal - 1]['a'] = 65;
  AddLayout({"Other Keys", "Arial", other});
  Keyboard().Open();
  EXPECT_EQ(FaceOf('a'), std::string(1, static_cast<char>(192)));
  ASSERT_TRUE(shell::MakeLayoutDefault(Shell(), "Other Keys"));
  EXPECT_EQ(FaceOf('a'), "A");
  EXPECT_EQ(Form().Layout().name, "Other Keys");
  EXPECT_EQ(Form().Label2.Get(static_cast<std::int16_t>(IndexOf('a') + 1))->font.name, "Arial");
  // rfind(prefix, 0) == 0 tests that the status caption starts with the layout and font names.
  EXPECT_EQ(Form().Label3.Get(1)->caption.rfind("Layout Name : Other Keys, Font Name : Arial", 0), 0u);
}

TEST_F(OskTest, TheIconMenuShowsItAndSetsItToOpenAtStart) {
  StartWithLinkLayout();
  RightClickChoosing("On-Screen &Keyboard");
  EXPECT_TRUE(Keyboard().IsShown());
  RightClickChoosing("Open Keyboard At &Start");
  // Choosing the row stores "1" under kUserKeyboardAtStart. The last icon menu built must show the
  // keyboard row checked.
  EXPECT_EQ(headless.userSettings[platform::kUserKeyboardAtStart], "1");
  ASSERT_FALSE(headless.trayMenus.empty());
  bool checkedShown = false;
  for (const auto& item : headless.trayMenus.back()) {
    if (item.text == "On-Screen &Keyboard") checkedShown = item.checked;
  }
  EXPECT_TRUE(checkedShown) << "the row is checked while the keyboard is shown";

  // A new start opens it.
  program.reset();
  // Resetting the program and calling Start again models a new run over the same headless
  // settings.
  Start();
  EXPECT_TRUE(program->Keyboard().IsShown());
  RightClickChoosing("Open Keyboard At &Start");
  EXPECT_EQ(headless.userSettings[platform::kUserKeyboardAtStart], "0");
  program.reset();
  Start();
  EXPECT_FALSE(program->Keyboard().IsShown());
}

TEST_F(OskTest, ItsPlaceIsRememberedAndKeptOnTheWorkArea) {
  // Worked placement in pixels, with t = 15 twips each. The default place is 600 × 200 at ((800 −
  // 600) / 2, 560 − 200) = (100, 360). A move to (700, 500) at 400 × 180 is pulled back to (800 −
  // 400, 560 − 180) = (400, 380). The stored place is kept in pixels.
  headless.SetWorkArea({0, 0, 800, 560});
  StartWithLinkLayout();
  Keyboard().Open();
  const double t = 15;
  EXPECT_EQ(Window()->Position(), (platform::TwipsRect{100 * t, 360 * t, 600 * t, 200 * t}))
      << "the default place: bottom centre of the work area";
  Window()->InjectUserMove({700 * t, 500 * t, 400 * t, 180 * t});
  EXPECT_EQ(Window()->Position(), (platform::TwipsRect{400 * t, 380 * t, 400 * t, 180 * t}))
      << "moved back inside the work area";
  EXPECT_EQ(headless.userSettings[platform::kUserKeyboardPlace], "400,380,400,180");
  Keyboard().Close();
  Keyboard().Open();
  EXPECT_EQ(Window()->Position(), (platform::TwipsRect{400 * t, 380 * t, 400 * t, 180 * t}));
  // Shrinking the work area to 640 × 400 moves the window to (640 − 400, 400 − 180) = (240, 220)
  // once the screen change arrives.
  headless.SetWorkArea({0, 0, 640, 400});
  Window()->InjectScreenChanged();
  EXPECT_EQ(Window()->Position(), (platform::TwipsRect{240 * t, 220 * t, 400 * t, 180 * t}))
      << "a smaller work area keeps the window inside it";
}

TEST_F(OskTest, EveryKeyIsAButtonNamedByKeyAndCharacterThatTypesWhenInvoked) {
  StartWithLinkLayout();
  Keyboard().Open();
  const platform::AccessibleNode tree = Window()->AccessibleTree();
  // Counts every push-button child and records the id of the one whose name starts "Key k, ".
  // There must be one button per key, each with the default action "Press".
  int buttons = 0;
  int kButton = 0;
  for (const platform::AccessibleNode& node : tree.children) {
    if (node.role != platform::AccessibleRole::kPushButton) continue;
    ++buttons;
    EXPECT_EQ(node.defaultAction, "Press");
    if (node.name.rfind("Key k, ", 0) == 0) kButton = node.id;
    if (node.name == "Key Space, Code 32") continue;
  }
  EXPECT_EQ(buttons, static_cast<int>(KeyboardKeys().size()));
  ASSERT_NE(kButton, 0);
  const std::string kName = Form().AccessibleKeyTitle(IndexOf('k'));
  EXPECT_EQ(kName.rfind("Key k, Code 202", 0), 0u) << kName;
  // Invoking the button's default action must type k exactly as a click on its face does. Named
  // keys such as Shift are titled by their caption alone.
  EXPECT_TRUE(Window()->DoAccessibleDefaultAction(kButton));
  EXPECT_EQ(Sent(), (std::vector<KeyStroke>{Down('K'), Up('K')}));
  EXPECT_EQ(Form().AccessibleKeyTitle(IndexOf("Shift")), "Shift");
}

}  // namespace
}  // namespace kestrova::osk
