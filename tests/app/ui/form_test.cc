// Forms: which control takes a press (layers, z-order, hidden and disabled
// controls), the order of painting, capture of the pressed control and the
// text box's own editing.
#include <gtest/gtest.h>

#include "tests/app/ui/ui_test_support.h"

namespace kestrova {
namespace {

using testing::UiProgram;
namespace p = platform;

// HitTest(10,10) returns the array and index of the control that would take a press there. A null
// array means the form itself. Both labels cover 0..100 by 0..50, so by default the one made later
// lies on top.
TEST(FormHitTest, LayersZOrderHiddenAndDisabled) {
  struct Case {
    const char* label;
    std::function<void(TForm&)> arrange;
    const char* array;  // null: the form itself
    int index;
  } cases[] = {
      {"the later of two overlapping labels", [](TForm&) {}, "Label1", 2},
      {"a label brought to the front wins",
       [](TForm& f) { ASSERT_TRUE(f.Label1.BringToFront(1)); }, "Label1", 1},
      {"a text box lies above labels made after it",
       [](TForm& f) {
         // The text box is created first but still ends above label 3, which is made afterwards,
         // because text boxes sit in a layer above labels.
         RunControl(f, 1, "TEXT", 0, 0, 100, 50, "", 0, 0, "ARIAL", 10, 0, "");
         RunControl(f, 3, "LABEL1", 0, 0, 100, 50, "later", 0, 0, "ARIAL", 10, 0, "");
       },
       "Text1", 1},
      {"a disabled label passes the press to the one below",
       [](TForm& f) { f.Label1[2]->enabled = false; }, "Label1", 1},
      {"a hidden label takes no press", [](TForm& f) { f.Label1[2]->visible = false; }, "Label1", 1},
      {"nothing left: the form",
       [](TForm& f) {
         f.Label1[1]->visible = false;
         f.Label1[2]->visible = false;
       },
       nullptr, 0},
      {"a shape on top lets the press through",
       [](TForm& f) { RunControl(f, 1, "RECT", 0, 0, 100, 50, "", 0, 0, "", 1, 0, ""); }, "Label1",
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    UiProgram program;
    TForm form(program.ctx);
    RunControl(form, 1, "LABEL1", 0, 0, 100, 50, "one", 0, 0, "ARIAL", 10, 0, "");
    RunControl(form, 2, "LABEL1", 0, 0, 100, 50, "two", 0, 0, "ARIAL", 10, 0, "");
    // The arrangement runs after both labels exist, so it can hide, disable or reorder them.
    c.arrange(form);
    auto [array, index] = form.HitTest(10, 10);
    if (c.array == nullptr) {
      EXPECT_EQ(array, nullptr);
      continue;
    }
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->Name(), c.array);
    EXPECT_EQ(index, c.index);
  }
}

// Bringing label 1 to the front makes it paint after "second". The text box paints last even
// though it was created first, because the labels' layer is drawn before the windowed controls.
TEST(FormPaint, DrawingLayerFirstThenWindowedControlsEachInZOrder) {
  UiProgram program;
  TForm form(program.ctx);
  RunControl(form, 1, "TEXT", 0, 0, 100, 20, "box", 0, 0, "ARIAL", 10, 0, "");
  RunControl(form, 1, "LABEL1", 0, 0, 100, 20, "first", 0, 0, "ARIAL", 10, 0, "");
  RunControl(form, 2, "LABEL1", 0, 0, 100, 20, "second", 0, 0, "ARIAL", 10, 0, "");
  ASSERT_TRUE(form.Label1.BringToFront(1));
  (void)form.Show();
  auto canvas = UiProgram::WindowOf(form).Paint();
  std::vector<std::string> texts;
  for (const auto& call : canvas.calls) {
    if (call.kind == p::DrawCall::Kind::kText) texts.push_back(call.text);
  }
  std::vector<std::string> want = {"second", "first", "box"};
  EXPECT_EQ(texts, want);
  ASSERT_FALSE(canvas.calls.empty());
  EXPECT_EQ(canvas.calls[0].kind, p::DrawCall::Kind::kFill);  // the form's background first
  // The first draw call is the form's light grey background fill, before any control.
  EXPECT_EQ(canvas.calls[0].color, p::kColorLightGrey);
}

// Each label's text keeps its ampersand. Only a label with useMnemonic set is laid out with the
// mnemonic flag.
TEST(FormPaint, LabelsShowAmpersandsLiterallyUnlessTheyUseMnemonics) {
  UiProgram program;
  TForm form(program.ctx);
  RunControl(form, 1, "LABEL1", 0, 0, 100, 20, "&Help", 0, 0, "ARIAL", 10, 0, "");
  RunControl(form, 2, "LABEL1", 0, 30, 100, 20, "&About", 0, 0, "ARIAL", 10, 0, "");
  form.Label1[2]->useMnemonic = true;
  (void)form.Show();
  auto canvas = UiProgram::WindowOf(form).Paint();
  for (const auto& call : canvas.calls) {
    if (call.kind != p::DrawCall::Kind::kText) continue;
    EXPECT_EQ(call.layout.mnemonic, call.text == "&About") << call.text;
  }
}

// The label that took the press keeps every move and the release until the button is let go. Event
// x values are 15 units per pixel, relative to the receiving label. The press at pixel 10 lands in
// label 1, and events[0] is that press.
TEST(FormCapture, ThePressedControlGetsTheMovesAndTheRelease) {
  UiProgram program({1024, 768});
  TForm form(program.ctx);
  form.Tag = "GETMAINMENUPROC";
  RunControl(form, 1, "LABEL3", 0, 0, 20, 100, "", 0, 0, "ARIAL", 10, 0, "");
  RunControl(form, 2, "LABEL3", 100, 0, 20, 100, "", 0, 0, "ARIAL", 10, 0, "");
  (void)form.Show();
  // Events raised while the form was shown are cleared, so only the four injected inputs are
  // counted.
  program.events.clear();
  auto& window = UiProgram::WindowOf(form);
  window.InjectMouseDown(10, 10);
  window.InjectMouseMove(170, 20, p::kButtonLeft);  // over label 2, still label 1's drag
  window.InjectMouseUp(170, 20);
  window.InjectMouseMove(170, 20);  // released: label 2 now
  ASSERT_EQ(program.events.size(), 4u);
  EXPECT_EQ(program.events[1].name, "Label3MouseMove");
  EXPECT_EQ(program.events[1].index, 1);
  EXPECT_FLOAT_EQ(program.events[1].x, 170 * 15);
  EXPECT_EQ(program.events[2].name, "Label3MouseUp");
  EXPECT_EQ(program.events[2].index, 1);
  EXPECT_EQ(program.events[3].index, 2);
  // After the release, capture is over and a plain move goes to the control under the pointer.
  // Label 2's left edge is at pixel 160, so x = (170 - 160) × 15 = 150.
  EXPECT_FLOAT_EQ(program.events[3].x, (170 - 160) * 15);
}

// Each case sets the text and caret (selStart) and then acts. Every change to the text raises
// exactly one Text1KeyChange, while caret moves and refused keys raise none. A maxLength of 0 sets
// no limit.
TEST(FormTextBox, EditingAsThePlatformsTextBoxDoesIt) {
  struct Case {
    const char* label;
    const char* text;
    int caret;
    int maxLength;
    std::function<void(Form&, ControlArray&)> act;
    const char* want;
    int wantCaret;
    int changes;
  } cases[] = {
      {"typing inserts at the caret", "ac", 1, 0,
       [](Form& f, ControlArray& a) { f.TextBoxKeyPress(a, 1, 'b'); }, "abc", 2, 1},
      {"backspace deletes before the caret", "abc", 1, 0,
       [](Form& f, ControlArray& a) { f.TextBoxKeyPress(a, 1, 8); }, "bc", 0, 1},
      {"backspace at the start does nothing", "abc", 0, 0,
       [](Form& f, ControlArray& a) { f.TextBoxKeyPress(a, 1, 8); }, "abc", 0, 0},
      {"Delete removes the character after the caret", "abc", 1, 0,
       [](Form& f, ControlArray& a) { f.TextBoxKeyDown(a, 1, p::kVkDelete, 0); }, "ac", 1, 1},
      {"the maximum length stops typing", "abc", 3, 3,
       [](Form& f, ControlArray& a) { f.TextBoxKeyPress(a, 1, 'd'); }, "abc", 3, 0},
      {"Enter types nothing", "abc", 3, 0,
       [](Form& f, ControlArray& a) { f.TextBoxKeyPress(a, 1, 13); }, "abc", 3, 0},
      {"End and Home move the caret", "abc", 1, 0,
       [](Form& f, ControlArray& a) {
         // Caret 1 → End gives 3, and typing x yields "abcx" with caret 4. Home gives 0, and
         // typing y yields "yabcx" with caret 1. That makes two changes.
         f.TextBoxKeyDown(a, 1, p::kVkEnd, 0);
         f.TextBoxKeyPress(a, 1, 'x');
         f.TextBoxKeyDown(a, 1, p::kVkHome, 0);
         f.TextBoxKeyPress(a, 1, 'y');
       },
       "yabcx", 1, 2},
      {"setting the text raises Change and puts the caret at the start", "abc", 3, 0,
       [](Form& f, ControlArray& a) { f.SetText(a, 1, "new"); }, "new", 0, 1},
      {"setting the same text raises nothing", "abc", 3, 0,
       [](Form& f, ControlArray& a) { f.SetText(a, 1, "abc"); }, "abc", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    UiProgram program;
    TForm form(program.ctx);
    form.Tag = "GETMAINMENUPROC";
    RunControl(form, 1, "TEXT", 0, 0, 100, 20, c.text, 0, 0, "ARIAL", 10, 0, "");
    form.Text1[1]->selStart = c.caret;
    form.Text1[1]->maxLength = c.maxLength;
    // Events raised while the text box was created are dropped, so only the action's events are
    // counted.
    program.events.clear();
    c.act(form, form.Text1);
    EXPECT_EQ(form.Text1[1]->text, c.want);
    EXPECT_EQ(form.Text1[1]->selStart, c.wantCaret);
    EXPECT_EQ(static_cast<int>(program.events.size()), c.changes);
    for (const auto& e : program.events) EXPECT_EQ(e.name, "Text1KeyChange");
  }
}

}  // namespace
}  // namespace kestrova
