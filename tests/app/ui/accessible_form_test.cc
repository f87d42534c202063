// The accessible tree every form gives from its controls, its default
// actions (a click through the form's input), the events raised at idle,
// the message and input boxes' trees, and the names of 8-bit characters.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/ui/controls/accessible_names.h"
#include "app/ui/controls/drawn_buttons.h"
#include "app/ui/dialogs/message_box.h"
#include "tests/app/ui/ui_test_support.h"

namespace kestrova {
namespace {

using testing::UiProgram;
namespace p = platform;
using Recorded = p::HeadlessWindow::RecordedAccessibleEvent;

// A shown template form 400 x 300 pixels routed to the recording handler.
struct ShownForm {
  explicit ShownForm(UiProgram& program) : form(program.ctx) {
    form.Tag = "KBLFORMTOPPROC";
    EXPECT_TRUE(form.Move(0, 0, 400 * 15, 300 * 15));
    EXPECT_TRUE(form.Show());
  }
  p::HeadlessWindow& Window() { return UiProgram::WindowOf(form); }
  TForm form;
};

// A label, a blank label, a label outside the form, a drawn button, a drawn
// button with no caption and a text box.
void AddControls(TForm& form) {
  // At the default scale the reference coordinates come through as pixels unchanged, which is why
  // the wanted locations below equal these arguments.
  RunControl(form, 1, "LABEL1", 10, 5, 200, 20, "Banner text", 0, p::kColorWhite, "ARIAL", 10, 0, "");
  // A caption of only spaces counts as no name, so this label is left out of the tree.
  RunControl(form, 2, "LABEL1", 10, 30, 200, 20, "   ", 0, p::kColorWhite, "ARIAL", 10, 0, "");
  // At 900, 900 this label lies wholly outside the 400 x 300 form and is left out of the tree.
  RunControl(form, 3, "LABEL1", 900, 900, 200, 20, "Far away", 0, p::kColorWhite, "ARIAL", 10, 0, "");
  // The Open button spans 10 to 90 across and 60 to 85 down, so the point (50, 72) used by the
  // input tests falls inside it.
  CreateButton(form, 1, "BUTTON1", 10, 60, 80, 25, "Open", 0, p::kColorLightGrey, "ARIAL", 10, 2, "", 0, 0, 0);
  // With an empty caption this button has nothing to say and is left out of the tree.
  CreateButton(form, 2, "BUTTON1", 100, 60, 25, 25, "", 0, p::kColorLightGrey, "ARIAL", 10, 2, "", 0, 0, 0);
  // The text box ends up as the third child, after the kept label and the Open button.
  RunControl(form, 1, "TEXT", 10, 100, 100, 20, "abc", 0, p::kColorWhite, "ARIAL", 10, 0, "");
}

// Only three of the six controls from AddControls become children, and they appear in the order
// they were added.
TEST(AccessibleTree, EveryNamedControlOfAFormIsOneElement) {
  UiProgram program;
  ShownForm shown(program);
  TForm& form = shown.form;
  AddControls(form);
  const p::AccessibleNode tree = shown.Window().AccessibleTree();
  // The root is the form's client area with id 0, and ControlOfAccessibleId maps that id to no
  // control.
  EXPECT_EQ(tree.id, 0);
  EXPECT_EQ(tree.role, p::AccessibleRole::kClient);
  EXPECT_EQ(tree.location, (p::PixelRect{0, 0, 400, 300}));
  struct Want {
    const char* label;
    int id;
    p::AccessibleRole role;
    std::string name;
    std::string value;
    std::string action;
    p::PixelRect location;
  } wants[] = {
      {"a label is static text", form.AccessibleIdOf(form.Label1, 1), p::AccessibleRole::kStaticText,
       "Banner text", "", "", {10, 5, 200, 20}},
      {"a drawn button is one push button named by its text label",
       form.AccessibleIdOf(form.ButLabel1, 1), p::AccessibleRole::kPushButton, "Open", "", "Press",
       {10, 60, 80, 25}},
      {"a text box is editable text holding its text", form.AccessibleIdOf(form.Text1, 1),
       p::AccessibleRole::kEditableText, "Text", "abc", "", {10, 100, 100, 20}},
  };
  // The blank label, the label outside the form and the button without a
  // caption say nothing: they are not in the tree, nor are the lines.
  ASSERT_EQ(tree.children.size(), std::size(wants));
  // The children are compared by index, so their order is checked as well as each field.
  for (std::size_t i = 0; i < std::size(wants); ++i) {
    const Want& w = wants[i];
    const p::AccessibleNode& node = tree.children[i];
    SCOPED_TRACE(w.label);
    EXPECT_EQ(node.id, w.id);
    EXPECT_EQ(node.role, w.role);
    EXPECT_EQ(node.name, w.name);
    EXPECT_EQ(node.value, w.value);
    // Of the three kept controls, only the push button offers a default action, "Press"; the
    // static text and the editable text leave it empty.
    EXPECT_EQ(node.defaultAction, w.action);
    EXPECT_EQ(node.location, w.location);
  }
  // The text box, the third child, is the one marked focusable.
  EXPECT_TRUE(tree.children[2].Has(p::kStateFocusable));
  // Ids name the same controls as long as the form shows.
  EXPECT_EQ(form.ControlOfAccessibleId(wants[1].id), std::make_pair(&form.ButLabel1, std::int16_t{1}));
  EXPECT_EQ(form.ControlOfAccessibleId(0).first, nullptr);
}

// Two separate programs are used: one is clicked with the mouse and one is acted on through the
// tree, so their recorded events can be compared from a clean start.
TEST(AccessibleTree, DefaultActionIsTheSameAsAClick) {
  UiProgram clicked;
  ShownForm byMouse(clicked);
  AddControls(byMouse.form);
  // The move comes before the click, as real mouse input would, and both land inside the Open
  // button.
  byMouse.Window().InjectMouseMove(50, 72);
  byMouse.Window().InjectClick(50, 72);

  UiProgram acted;
  ShownForm byReader(acted);
  AddControls(byReader.form);
  const int button = byReader.form.AccessibleIdOf(byReader.form.ButLabel1, 1);
  EXPECT_TRUE(byReader.Window().DoAccessibleDefaultAction(button));
  // Equal name lists show that the default action raises the same events, in the same order, as
  // the mouse path.
  EXPECT_EQ(acted.Names(), clicked.Names());
  EXPECT_NE(std::find(acted.Names().begin(), acted.Names().end(), "Button1MouseClick"), acted.Names().end());

  struct Refused {
    const char* label;
    int id;
  } refused[] = {
      {"a static text has no default action", byReader.form.AccessibleIdOf(byReader.form.Label1, 1)},
      {"an unknown id", 12345678},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.label);
    // The recorded events are emptied before each attempt, so the check below covers only that one
    // refused call.
    acted.events.clear();
    // Both a control with no default action and an id that names nothing return false without
    // running any event.
    EXPECT_FALSE(byReader.Window().DoAccessibleDefaultAction(r.id));
    EXPECT_TRUE(acted.events.empty());
  }
}

TEST(AccessibleTree, AButtonIsPressedWhileHeldAndUnavailableWhenDisabled) {
  UiProgram program;
  ShownForm shown(program);
  AddControls(shown.form);
  const int id = shown.form.AccessibleIdOf(shown.form.ButLabel1, 1);
  // The idle pass and the Take that follows drain the events raised while the controls were built,
  // so the checks below see only the press.
  program.headless.Get().windowing.DoEvents();
  (void)shown.Window().TakeAccessibleEvents();

  // A mouse down with no release keeps the button pressed, and the next idle reports exactly one
  // state change for it.
  shown.Window().InjectMouseDown(50, 72);
  program.headless.Get().windowing.DoEvents();
  EXPECT_TRUE(p::FindAccessibleNode(shown.Window().AccessibleTree(), id)->Has(p::kStatePressed));
  EXPECT_EQ(shown.Window().TakeAccessibleEvents(),
            (std::vector<Recorded>{{p::AccessibleEvent::kStateChange, id}}));

  shown.Window().InjectMouseUp(50, 72);
  program.headless.Get().windowing.DoEvents();
  // Releasing the mouse clears the pressed state on the next tree read.
  EXPECT_FALSE(p::FindAccessibleNode(shown.Window().AccessibleTree(), id)->Has(p::kStatePressed));

  // The enabled flag is cleared directly on element 1, and the next tree marks the button
  // unavailable and refuses its default action.
  shown.form.ButLabel1[1]->enabled = false;
  const p::AccessibleNode tree = shown.Window().AccessibleTree();
  EXPECT_TRUE(p::FindAccessibleNode(tree, id)->Has(p::kStateUnavailable));
  EXPECT_FALSE(shown.Window().DoAccessibleDefaultAction(id));
}

TEST(AccessibleEvents, FocusAndValueFollowTheTextBoxes) {
  UiProgram program;
  ShownForm shown(program);
  TForm& form = shown.form;
  RunControl(form, 1, "TEXT", 10, 10, 100, 20, "one", 0, p::kColorWhite, "ARIAL", 10, 0, "");
  RunControl(form, 2, "TEXT", 10, 40, 100, 20, "two", 0, p::kColorWhite, "ARIAL", 10, 0, "");
  const int first = form.AccessibleIdOf(form.Text1, 1);
  const int second = form.AccessibleIdOf(form.Text1, 2);
  // Accessible events are only collected after an idle pass, so each step calls this before taking
  // them.
  auto idle = [&] { program.headless.Get().windowing.DoEvents(); };
  idle();
  (void)shown.Window().TakeAccessibleEvents();

  struct Step {
    const char* label;
    std::function<void()> act;
    std::vector<Recorded> events;
    int focused;
  } steps[] = {
      {"the focus comes to the first box", [&] { (void)form.SetFocusTo(form.Text1, 1); },
       {{p::AccessibleEvent::kFocus, first}}, first},
      {"it moves to the second", [&] { (void)form.SetFocusTo(form.Text1, 2); },
       {{p::AccessibleEvent::kFocus, second}}, second},
      {"typing changes the focused box's value", [&] { shown.Window().InjectKeyPress('x'); },
       {{p::AccessibleEvent::kValueChange, second}}, second},
      {"nothing changed, nothing is told", [] {}, {}, second},
  };
  // Each step acts, goes idle, then takes the queue; because Take empties it, each step's list
  // holds only what that step raised, and the empty last step shows an idle pass with no change
  // raises nothing.
  for (Step& step : steps) {
    SCOPED_TRACE(step.label);
    step.act();
    idle();
    EXPECT_EQ(shown.Window().TakeAccessibleEvents(), step.events);
    const p::AccessibleNode tree = shown.Window().AccessibleTree();
    const p::AccessibleNode* focused = p::FocusedAccessibleNode(tree);
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->id, step.focused);
  }
  // The typed x lands before the existing text of the second box, giving "xtwo".
  EXPECT_EQ(p::FindAccessibleNode(shown.Window().AccessibleTree(), second)->value, "xtwo");
}

// The dialog's elements as (role, name, value, states of interest).
struct BoxElement {
  p::AccessibleRole role;
  std::string name;
  std::string value;
  bool focused;
  bool isDefault;
  // The defaulted equality lets whole vectors of elements be compared with EXPECT_EQ.
  bool operator==(const BoxElement&) const = default;
};

// Only the direct children are read, one level deep, in tree order.
std::vector<BoxElement> ElementsOf(const p::AccessibleNode& tree) {
  std::vector<BoxElement> out;
  for (const p::AccessibleNode& n : tree.children) {
    out.push_back({n.role, n.name, n.value, n.Has(p::kStateFocused), n.Has(p::kStateDefault)});
  }
  return out;
}

TEST(AccessibleTree, MessageBoxAndInputBox) {
  using R = p::AccessibleRole;
  UiProgram program;
  p::AccessibleNode seen;
  // The driver runs while the box is modal, so the tree is captured from inside the open box.
  program.headless.PushModalDriver([&](p::HeadlessWindow& w) { seen = w.AccessibleTree(); });
  (void)ShowMessageBox(program.ctx, "Question", 200, 300, "Save the layout?", 2, 1, 0,
                       p::kColorLightGrey, "ARIAL", 10, "1");
  EXPECT_EQ(seen.role, R::kDialog);
  EXPECT_EQ(seen.name, "Question");
  // The prompt is static text, and of the two buttons only No carries both focus and the default
  // state with these arguments.
  EXPECT_EQ(ElementsOf(seen), (std::vector<BoxElement>{{R::kStaticText, "Save the layout?", "", false, false},
                                                       {R::kPushButton, "Yes", "", false, false},
                                                       {R::kPushButton, "No", "", true, true}}));

  program.headless.PushModalDriver([&](p::HeadlessWindow& w) {
    seen = w.AccessibleTree();
    // The Z is typed after the snapshot, so the value captured in seen is still the initial "M".
    w.InjectText("Z");
  });
  (void)ShowInputBox(program.ctx, "Quillmarsh Kestrova (Save)", 130, 270, 300, 100, 30, "Define Link Key ", "M",
                     1, 0, p::kColorLightGrey, p::kColorWhite, 0, "ARIAL", 10, "1");
  EXPECT_EQ(seen.name, "Quillmarsh Kestrova (Save)");
  // The prompt was passed with a trailing space but shows without it, both as static text and as
  // the edit's name; the edit holds "M" and has focus, and OK is the default button.
  EXPECT_EQ(ElementsOf(seen), (std::vector<BoxElement>{{R::kStaticText, "Define Link Key", "", false, false},
                                                       {R::kEditableText, "Define Link Key", "M", true, false},
                                                       {R::kPushButton, "OK", "", false, true},
                                                       {R::kPushButton, "Cancel", "", false, false}}));
}

// The button is found by name, not by position, and its default action is invoked from inside the
// modal driver.
TEST(AccessibleTree, TheFirstButtonsDefaultActionAnswersTheBox) {
  UiProgram program;
  program.headless.PushModalDriver([&](p::HeadlessWindow& w) {
    const p::AccessibleNode tree = w.AccessibleTree();
    auto yes = std::find_if(tree.children.begin(), tree.children.end(),
                            [](const p::AccessibleNode& n) { return n.name == "Yes"; });
    ASSERT_NE(yes, tree.children.end());
    EXPECT_TRUE(w.DoAccessibleDefaultAction(yes->id));
  });
  // Taking Yes through its default action makes the box return 1.
  EXPECT_EQ(ShowMessageBox(program.ctx, "Question", 200, 300, "Save?", 2, 1, 0, p::kColorLightGrey,
                           "ARIAL", 10, "1"),
            1);
}

// While a box is open over a form (the message box, or a file dialog counted
// as a box with no form), the form's elements say they are unavailable and
// refuse their default action; the box's own do not. Once it is answered
// the form takes its actions again.
TEST(AccessibleTree, AFormUnderAnOpenBoxIsUnavailable) {
  struct Case {
    const char* label;
    bool fileDialog;
  };
  const Case cases[] = {{"under the message box", false}, {"under a file dialog", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    UiProgram program;
    ShownForm shown(program);
    AddControls(shown.form);
    const int button = shown.form.AccessibleIdOf(shown.form.ButLabel1, 1);
    bool checked = false;
    // The checks sit in one lambda so both cases run them while the box is open, and checked
    // records that they actually ran.
    auto underTheBox = [&] {
      const p::AccessibleNode tree = shown.Window().AccessibleTree();
      ASSERT_FALSE(tree.children.empty());
      for (const p::AccessibleNode& node : tree.children) {
        EXPECT_TRUE(node.Has(p::kStateUnavailable)) << node.name;
      }
      EXPECT_FALSE(shown.Window().DoAccessibleDefaultAction(button));
      EXPECT_TRUE(program.events.empty()) << "no event reached the form";
      checked = true;
    };
    if (c.fileDialog) {
      // While this scope lives the context counts a box as open even though no form is attached to
      // it; leaving the block ends it.
      ProgramContext::BoxScope dialog(program.ctx, nullptr);
      underTheBox();
    } else {
      program.headless.PushModalDriver([&](p::HeadlessWindow& box) {
        underTheBox();
        for (const p::AccessibleNode& node : box.AccessibleTree().children) {
          EXPECT_FALSE(node.Has(p::kStateUnavailable)) << "the box's own " << node.name;
        }
        // Return answers the box, so ShowMessageBox returns and the form can be checked
        // afterwards.
        box.InjectKey(p::kVkReturn);
      });
      (void)ShowMessageBox(program.ctx, "Delete", 240, 250, "Really?", 2, 1, 0, p::kColorLightGrey,
                           "ARIAL", 10, "1");
    }
    // This fails if the driver or the scoped block never reached the checks.
    EXPECT_TRUE(checked);
    EXPECT_FALSE(program.ctx.BoxOpen());
    // Once no box is open, the button is available again and its default action succeeds.
    EXPECT_FALSE(p::FindAccessibleNode(shown.Window().AccessibleTree(), button)->Has(p::kStateUnavailable));
    EXPECT_TRUE(shown.Window().DoAccessibleDefaultAction(button));
  }
}

// Input from outside goes through RunOrHold: at once with no box open; held
// while one is, and run in order at the first idle moment after it. A held
// action that lets events run does not start the next one inside it.
TEST(HeldInput, WaitsForTheBoxThenRunsInOrderOneAtATime) {
  UiProgram program;
  std::vector<std::string> ran;
  // With no box open, the action runs at once, inside the RunOrHold call.
  program.ctx.RunOrHold([&] { ran.push_back("no box: at once"); });
  EXPECT_EQ(ran, std::vector<std::string>{"no box: at once"});
  ran.clear();
  {
    ProgramContext::BoxScope box(program.ctx, nullptr);
    program.ctx.RunOrHold([&] {
      ran.push_back("first begins");
      // The first held action lets events run itself; "first ends" coming straight after "first
      // begins" shows the second did not start inside it.
      program.ctx.platform.windowing.DoEvents();
      ran.push_back("first ends");
    });
    program.ctx.RunOrHold([&] { ran.push_back("second"); });
    // An idle pass while the box is still open runs none of the held actions.
    program.ctx.platform.windowing.DoEvents();
    EXPECT_TRUE(ran.empty()) << "nothing runs while the box is open";
  }
  // The scope has ended, so one idle pass runs both held actions in the order they were given.
  program.ctx.platform.windowing.DoEvents();
  EXPECT_EQ(ran, (std::vector<std::string>{"first begins", "first ends", "second"}));
  // A further idle pass runs nothing more, because each held action is dropped once it has run.
  program.ctx.platform.windowing.DoEvents();
  EXPECT_EQ(ran.size(), 3u) << "each ran once";
}

TEST(AccessibleNames, CharactersOfALayoutFontByCode) {
  struct Case {
    const char* label;
    std::string text;
    bool textFont;
    std::string want;
  } cases[] = {
      {"a letter of a text font", "A", true, "Code 65 A"},
      {"a symbol font's code has no letter", "A", false, "Code 65"},
      {"a code above 127 in a text font", "\xE9", true, "Code 233 \xE9"},
      {"codes the code page leaves undefined and the no-break space have no letter", "\x81\x9D\xA0", true,
       "Code 129, Code 157, Code 160"},
      {"the code page's characters from 128 up", "\x80\x9C", true, "Code 128 \x80, Code 156 \x9C"},
      {"two characters of a link key, the space between skipped", "a b", true, "Code 97 a, Code 98 b"},
      {"nothing assigned", "", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each character becomes "Code n", followed by the character itself only for a text font;
    // entries are joined by ", ", spaces are skipped, and empty text gives an empty name.
    EXPECT_EQ(AccessibleCharactersName(c.text, c.textFont), c.want);
  }
}

TEST(AccessibleNames, ASymbolOnlyFaceIsNoTextFont) {
  UiProgram program;
  // Arial is listed twice, once with the same middle value as Wingdings, yet it counts as a text
  // font below.
  program.headless.SetFontFamilies({{"Wingdings", 2, 4}, {"Arial", 0, 4}, {"Arial", 2, 4}, {"Terminal", 255, 1}});
  struct Case {
    const char* face;
    bool text;
  } cases[] = {{"Wingdings", false}, {"WINGDINGS", false}, {"Arial", true}, {"Terminal", false},
               {"Not Installed", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    EXPECT_EQ(IsTextFont(program.ctx.platform.fonts, c.face), c.text);
  }
}

}  // namespace
}  // namespace kestrova
