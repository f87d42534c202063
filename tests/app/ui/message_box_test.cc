// The message box and input box: layout, line breaking, buttons, keys,
// replace-on-type and results, answered through the headless modal driver.
#include <gtest/gtest.h>

#include "app/ui/dialogs/message_box.h"
#include "tests/app/ui/ui_test_support.h"

namespace kestrova {
namespace {

using testing::NoWindowEvents;
using testing::UiProgram;
namespace p = platform;

// Centre of a control, in client pixels.
std::pair<int, int> CentreOf(const Control& c) {
  // The centre is truncated to whole client pixels for the injected click.
  return {static_cast<int>(c.left + c.width / 2), static_cast<int>(c.top + c.height / 2)};
}

// Lines break only when a message is longer than 80 characters. It is then cut into lines of 75
// joined by "\r", and at most three lines are kept, so 300 characters show only the first 225. A
// message that already holds "\r" is left as it is, even with parts of 100 characters.
TEST(MessageLines, LongMessagesAreBrokenIntoLinesOf75) {
  // The letters cycle from a to z, so a line taken from the wrong offset does not compare equal.
  const std::string letters = [] {
    std::string s;
    for (int i = 0; i < 300; ++i) s += static_cast<char>('a' + i % 26);
    return s;
  }();
  struct Case {
    const char* label;
    std::string message;
    std::string want;
  } cases[] = {
      {"80 characters stay on one line", letters.substr(0, 80), letters.substr(0, 80)},
      {"81 characters break after 75", letters.substr(0, 81),
       letters.substr(0, 75) + "\r" + letters.substr(75, 6)},
      {"150 characters make two full lines", letters.substr(0, 150),
       letters.substr(0, 75) + "\r" + letters.substr(75, 75)},
      {"151 characters end with a line of one", letters.substr(0, 151),
       letters.substr(0, 75) + "\r" + letters.substr(75, 75) + "\r" + letters.substr(150, 1)},
      {"300 characters show only the first 225", letters,
       letters.substr(0, 75) + "\r" + letters.substr(75, 75) + "\r" + letters.substr(150, 75)},
      {"a message with its own carriage return is never re-broken",
       letters.substr(0, 100) + "\r" + letters.substr(0, 100),
       letters.substr(0, 100) + "\r" + letters.substr(0, 100)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(BreakMessageLines(c.message), c.want);
  }
}

// A one-button system message is 250 by 96 units at 195, 240, where the height is one 16-unit text
// line plus 80. OK is 65 by 25, at left 250 / 2 - 30 = 95 and top 96 - 55 = 41, and the label
// spans the full width.
TEST(MessageBox, LayoutOfASystemMessage) {
  UiProgram program;
  program.ctx.glCurProcName = "GETMAINMENUPROC";
  bool inspected = false;
  // The driver checks the layout while the box is up, then clicks OK, which closes the box.
  program.headless.PushModalDriver([&](p::HeadlessWindow& window) {
    MBIBFormModal& box = *program.ctx.mbibForm;
    EXPECT_EQ(window.Caption(), "System Message");
    // 250 units wide at left 195; the text height (16) + 80 high.
    EXPECT_EQ(window.Position(), (p::TwipsRect{195 * 15, 240 * 15, 250 * 15, 96 * 15}));
    const Control& ok = *box.Button1[0];
    EXPECT_EQ(ok.caption, "OK");
    EXPECT_FLOAT_EQ(ok.left, 95);
    EXPECT_FLOAT_EQ(ok.top, 96 - 55);
    EXPECT_FLOAT_EQ(ok.width, 65);
    EXPECT_FLOAT_EQ(ok.height, 25);
    EXPECT_TRUE(ok.font.bold);
    EXPECT_FALSE(box.Button1.Exists(1));
    const Control& label = *box.Label1[0];
    EXPECT_EQ(label.caption, "Saved.");
    EXPECT_EQ(label.alignment, 2);
    EXPECT_FLOAT_EQ(label.top, 5);
    EXPECT_FLOAT_EQ(label.width, 250);
    EXPECT_EQ(label.backColor, p::kColorLightGrey);
    // The only button holds the focus when the box opens.
    EXPECT_TRUE(box.HasFocus(box.Button1, 0));
    auto [x, y] = CentreOf(ok);
    window.InjectClick(x, y);
    // inspected shows that the driver really ran; without it, a box that never appeared would
    // still pass.
    inspected = true;
  });
  ShowSystemMessage(program.ctx, "Saved.");
  EXPECT_TRUE(inspected);
  EXPECT_EQ(program.ctx.glMBResult, 1);
  // On return the box has left the current procedure name alone, cleared mbibForm and closed its
  // window.
  EXPECT_EQ(program.ctx.glCurProcName, "GETMAINMENUPROC");  // left alone
  EXPECT_EQ(program.ctx.mbibForm, nullptr);
  EXPECT_TRUE(program.headless.Windows().empty());
}

// Styles 0 to 3 give OK, OK/Cancel, Yes/No and Retry/Cancel, and any other style counts as 0. The
// first button answers 1 and the second answers 0. Default button 1 focuses the second button,
// while 0 and 2 focus the first. With two buttons in a box 250 wide, the first sits at left 30.
TEST(MessageBox, ButtonStylesCaptionsAndResults) {
  struct Case {
    const char* label;
    std::int16_t style;
    std::int16_t defButton;
    const char* first;
    const char* second;  // null: a single button
    int pressed;         // element clicked
    bool secondFocused;
    std::uint8_t result;
  } cases[] = {
      {"OK", 0, 0, "OK", nullptr, 0, false, 1},
      {"OK/Cancel: Cancel", 1, 0, "OK", "Cancel", 1, false, 0},
      {"OK/Cancel: OK", 1, 0, "OK", "Cancel", 0, false, 1},
      {"Yes/No: No, No focused", 2, 1, "Yes", "No", 1, true, 0},
      {"Yes/No: Yes", 2, 1, "Yes", "No", 0, true, 1},
      {"Retry/Cancel: Retry", 3, 0, "Retry", "Cancel", 0, false, 1},
      {"Retry/Cancel: Cancel", 3, 0, "Retry", "Cancel", 1, false, 0},
      {"style 7 counts as 0", 7, 0, "OK", nullptr, 0, false, 1},
      {"style -1 counts as 0", -1, 1, "OK", nullptr, 0, false, 1},
      {"default button 2 focuses the first", 1, 2, "OK", "Cancel", 0, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    UiProgram program;
    // Each case gets a fresh program and its own driver.
    program.headless.PushModalDriver([&](p::HeadlessWindow& window) {
      MBIBFormModal& box = *program.ctx.mbibForm;
      EXPECT_EQ(box.Button1[0]->caption, c.first);
      if (c.second == nullptr) {
        EXPECT_FALSE(box.Button1.Exists(1));
      } else {
        ASSERT_TRUE(box.Button1.Exists(1));
        EXPECT_EQ(box.Button1[1]->caption, c.second);
        EXPECT_FLOAT_EQ(box.Button1[0]->left, 30);
      }
      EXPECT_EQ(box.HasFocus(box.Button1, 1), c.secondFocused);
      auto [x, y] = CentreOf(*box.Button1[static_cast<std::int16_t>(c.pressed)]);
      window.InjectClick(x, y);
    });
    EXPECT_EQ(ShowMessageBox(program.ctx, "Question", 200, 250, "Go on?", c.style, c.defButton, 0,
                             p::kColorLightGrey, "ARIAL", 10, "1"),
              c.result);
  }
}

// Enter and Space press the focused button. Escape answers as the last button: 1 with one button
// and 0 with two. Tab moves the focus from the first button to the second before Enter.
TEST(MessageBox, Keys) {
  struct Case {
    const char* label;
    std::int16_t style;
    std::int16_t defButton;
    int key;
    std::uint8_t result;
  } cases[] = {
      {"Enter on the only button", 0, 0, p::kVkReturn, 1},
      {"Space on the only button", 0, 0, p::kVkSpace, 1},
      {"Escape with one button answers as it", 0, 0, p::kVkEscape, 1},
      {"Escape with two buttons answers as the second", 2, 0, p::kVkEscape, 0},
      {"Enter on the focused second button", 2, 1, p::kVkReturn, 0},
      {"Tab then Enter reaches the second button", 1, 0, p::kVkTab, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    UiProgram program;
    program.headless.PushModalDriver([&](p::HeadlessWindow& window) {
      window.InjectKey(c.key);
      if (c.key == p::kVkTab) window.InjectKey(p::kVkReturn);
    });
    EXPECT_EQ(ShowMessageBox(program.ctx, "Keys", 200, 250, "Go on?", c.style, c.defButton, 0,
                             p::kColorLightGrey, "ARIAL", 10, "1"),
              c.result);
    // Each box runs exactly one modal loop, however it is answered.
    EXPECT_EQ(program.headless.ModalLoopsRun(), 1);
  }
}

// When the box is as wide as the 640-pixel screen, it starts at left 0, the label takes the full
// width and the second button sits at pixel 540.
TEST(MessageBox, WideBoxesKeepTheSecondButtonAtPixel540) {
  UiProgram program;
  program.headless.PushModalDriver([&](p::HeadlessWindow& window) {
    MBIBFormModal& box = *program.ctx.mbibForm;
    EXPECT_FLOAT_EQ(box.Label1[0]->width, 640);
    EXPECT_FLOAT_EQ(box.glLeft, 0);
    EXPECT_FLOAT_EQ(box.Button1[1]->left, 540);
    window.InjectKey(p::kVkEscape);
  });
  (void)ShowMessageBox(program.ctx, "Wide", 100, 640, "x", 1, 0, 0, p::kColorLightGrey, "ARIAL",
                       10, "1");
}

// At 1024 by 768 everything is scaled by 1.6. The 160 characters break into lines of 75, 75 and
// 10, three lines of 16, so the height is 48 + 80 = 128. A 600-wide line makes the box 620 wide,
// and glLeft 10 is (640 - 620) / 2. OK sits at (310 - 30) * 1.6 = 448, and the font size becomes
// 10 * 1.6 = 16.
TEST(MessageBox, ScaledLayoutAndLongMessages) {
  UiProgram program({1024, 768});
  program.headless.PushModalDriver([&](p::HeadlessWindow& window) {
    MBIBFormModal& box = *program.ctx.mbibForm;
    // 75 bold ARIAL 10 characters: 600 wide, three lines of 16.
    const float w = 620;
    const float h = 48 + 80;
    EXPECT_FLOAT_EQ(box.glLeft, 10);
    EXPECT_EQ(window.Position(),
              (p::TwipsRect{10 * 15 * 1.6, 100 * 15 * 1.6, w * 15 * 1.6, h * 15 * 1.6}));
    EXPECT_FLOAT_EQ(box.Label1[0]->height, 48 * 1.6f);
    EXPECT_DOUBLE_EQ(box.Label1[0]->font.size, 16);
    EXPECT_FLOAT_EQ(box.Button1[0]->left, (w / 2 - 30) * 1.6f);
    window.InjectKey(p::kVkReturn);
  });
  (void)ShowMessageBox(program.ctx, "Long", 100, 250, std::string(160, 'm'), 0, 0, 0, 0, "ARIAL",
                       10, "1");
}

// glMBResult is set to 1 first, so the check shows that the system close resets it to 0 as well as
// returning 0.
TEST(MessageBox, ClosedByTheSystemWithoutResults) {
  UiProgram program;
  program.ctx.glMBResult = 1;
  program.headless.PushModalDriver([](p::HeadlessWindow& window) { window.InjectClose(); });
  EXPECT_EQ(ShowMessageBox(program.ctx, "T", 200, 250, "m", 1, 0, 0, 0, "ARIAL", 10, ""), 0);
  EXPECT_EQ(program.ctx.glMBResult, 0);
}

// An input box 300 by 100 with a 200-pixel field and the default text "Layout1".
std::string AskName(UiProgram& program, std::function<void(p::HeadlessWindow&)> driver,
                    float width = 300) {
  // The driver must be pushed before ShowInputBox, which returns only once the box has closed. The
  // box is placed at 100, 150 with a 200-wide field that holds at most 20 characters.
  program.headless.PushModalDriver(std::move(driver));
  return ShowInputBox(program.ctx, "New Layout", 100, 150, width, 100, 200, "Layout name:",
                      "Layout1", 20, 0, p::kColorLightGrey, 0, p::kColorWhite, "ARIAL", 10, "");
}

// While replace-on-type is armed, the first letter typed, small or capital, replaces "Layout1",
// but a space is inserted before it. End moves to the end, so a letter is appended. Escape and the
// second button both answer with the default, key 27 and result 0, while the system close answers
// "" with key 0.
TEST(InputBox, AnswersAndReplaceOnType) {
  struct Case {
    const char* label;
    std::function<void(p::HeadlessWindow&)> input;
    std::string result;
    std::int16_t key;
    std::uint8_t mbResult;
  } cases[] = {
      {"Enter keeps the default", [](p::HeadlessWindow& w) { w.InjectKey(p::kVkReturn); },
       "Layout1", 13, 1},
      {"a letter typed first replaces the default",
       [](p::HeadlessWindow& w) {
         w.InjectText("x");
         w.InjectKey(p::kVkReturn);
       },
       "x", 13, 1},
      {"a capital letter typed first replaces it too",
       [](p::HeadlessWindow& w) {
         w.InjectText("Xy");
         w.InjectKey(p::kVkReturn);
       },
       "Xy", 13, 1},
      {"End then a letter appends",
       [](p::HeadlessWindow& w) {
         w.InjectKey(p::kVkEnd);
         w.InjectText("b");
         w.InjectKey(p::kVkReturn);
       },
       "Layout1b", 13, 1},
      {"a space first keeps the default for editing",
       [](p::HeadlessWindow& w) {
         w.InjectText(" ");
         w.InjectKey(p::kVkReturn);
       },
       " Layout1", 13, 1},
      {"Escape returns the default whatever was typed",
       [](p::HeadlessWindow& w) {
         w.InjectText("abc");
         w.InjectKey(p::kVkEscape);
       },
       "Layout1", 27, 0},
      {"the second button cancels",
       [](p::HeadlessWindow& w) { w.InjectClick(300 + 60 + 30, 100 - 35 - 16 + 12); },
       "Layout1", 27, 0},
      {"the system close command gives no result",
       [](p::HeadlessWindow& w) { w.InjectClose(); }, "", 0, 0},
  };
  // Each case checks the returned text, glIBResult, the closing key and glMBResult. The Cancel
  // click lands at x 390, 30 pixels past that button's left edge at 300 + 60.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    UiProgram program;
    EXPECT_EQ(AskName(program, c.input), c.result);
    EXPECT_EQ(program.ctx.glIBResult, c.result);
    EXPECT_EQ(program.ctx.glIBKey, c.key);
    EXPECT_EQ(program.ctx.glMBResult, c.mbResult);
  }
}

// The box opens with replace-on-type armed. A click in the field disarms it, so "z" is inserted
// and the result is "zLayout1" rather than "z".
TEST(InputBox, AClickInTheFieldKeepsTheDefaultForEditing) {
  UiProgram program;
  std::string result = AskName(program, [&](p::HeadlessWindow& w) {
    MBIBFormModal& box = *program.ctx.mbibForm;
    EXPECT_TRUE(box.ReplaceOnType());
    auto [x, y] = CentreOf(*box.Text1[0]);
    w.InjectClick(x, y);
    EXPECT_FALSE(box.ReplaceOnType());
    w.InjectText("z");
    w.InjectKey(p::kVkReturn);
  });
  EXPECT_EQ(result, "zLayout1");
}

// Switching to another program and back keeps what was typed and where the
// focus is; a box of the program shown over it and closed again (an
// activation from within the program) runs the focus steps as at first.
TEST(InputBox, ComingBackFromAnotherProgramKeepsTypedTextAndFocus) {
  // After "Lab" replaces the default, the two cases differ only at "c". After a return from
  // another program, "c" is appended to give "Labc"; after an activation from within the program,
  // "c" replaces the whole text.
  struct Case {
    const char* label;
    std::function<void(p::HeadlessWindow&)> away;
    std::string result;
  } cases[] = {
      {"back from another program: the next letter is appended",
       [](p::HeadlessWindow& w) { w.InjectReturnFromOtherProgram(); }, "Labc"},
      {"activated from the program: the focus steps re-arm replace-on-type",
       [](p::HeadlessWindow& w) { w.InjectActivate(); }, "c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    UiProgram program;
    const std::string result = AskName(program, [&](p::HeadlessWindow& w) {
      MBIBFormModal& box = *program.ctx.mbibForm;
      w.InjectText("Lab");
      c.away(w);
      // Either way, the typed text and the field's focus survive the switch.
      EXPECT_EQ(box.Text1[0]->text, "Lab");
      EXPECT_TRUE(box.HasFocus(box.Text1, 0));
      w.InjectText("c");
      w.InjectKey(p::kVkReturn);
    });
    EXPECT_EQ(result, c.result);
  }
}

// Tab moves the focus to "No", the second button. Enter after the return still answers it with 0.
TEST(MessageBox, ComingBackFromAnotherProgramKeepsTheFocusedButton) {
  UiProgram program;
  program.headless.PushModalDriver([&](p::HeadlessWindow& w) {
    MBIBFormModal& box = *program.ctx.mbibForm;
    w.InjectKey(p::kVkTab);  // to "No"
    ASSERT_TRUE(box.HasFocus(box.Button1, 1));
    w.InjectReturnFromOtherProgram();
    EXPECT_TRUE(box.HasFocus(box.Button1, 1));
    w.InjectKey(p::kVkReturn);
  });
  EXPECT_EQ(ShowMessageBox(program.ctx, "Question", 240, 250, "Sure?", 2, 0, 0, p::kColorLightGrey,
                           "ARIAL", 10, "1"),
            0);
}

// A box is owned by the main window, so it has no taskbar button of its own.
TEST(MessageBox, IsOwnedByTheMainWindow) {
  UiProgram program;
  p::WindowOptions mainOptions;
  NoWindowEvents mainEvents;
  auto mainWindow = program.headless.Get().windowing.MakeWindow(mainOptions, mainEvents, nullptr);
  program.ctx.mainWindow = mainWindow.get();
  p::Window* owner = nullptr;
  bool modalKind = false;
  bool inTaskbar = true;
  program.headless.PushModalDriver([&](p::HeadlessWindow& w) {
    owner = w.Parent();
    // These values are read inside the driver, while the box's window exists.
    modalKind = w.Options().kind == p::WindowKind::kModalDialog;
    inTaskbar = w.Options().showInTaskbar;
    w.InjectKey(p::kVkReturn);
  });
  ShowSystemMessage(program.ctx, "Saved.");
  EXPECT_EQ(owner, mainWindow.get());
  EXPECT_TRUE(modalKind);
  EXPECT_FALSE(inTaskbar);
  // mainWindow is destroyed before program, which is declared earlier, so the context must not be
  // left pointing at it.
  program.ctx.mainWindow = nullptr;
}

// A width of 100 is laid out as 150, and the window is the laid-out width plus 140. For a 16-pixel
// line, the field top is 100 - 55 - 16 = 29 and the label top is 100 - 72 - 16 = 12. For width 300
// the buttons sit at 290 and 360, and unlike the message box's OK they are not bold.
TEST(InputBox, Layout) {
  struct Case {
    const char* label;
    float width;
    float laidOutWidth;
  } cases[] = {{"300 wide", 300, 300}, {"100 wide is laid out as 150", 100, 150}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    UiProgram program;
    (void)AskName(
        program,
        [&](p::HeadlessWindow& window) {
          MBIBFormModal& box = *program.ctx.mbibForm;
          const float lineHeight = 16;
          EXPECT_EQ(window.Caption(), "New Layout");
          EXPECT_EQ(window.Position(),
                    (p::TwipsRect{100 * 15, 150 * 15, (c.laidOutWidth + 140) * 15, 100 * 15}));
          const Control& field = *box.Text1[0];
          EXPECT_TRUE(field.visible);
          EXPECT_EQ(field.text, "Layout1");
          EXPECT_FLOAT_EQ(field.top, 100 - 55 - lineHeight);
          EXPECT_FLOAT_EQ(field.width, 200);
          EXPECT_FLOAT_EQ(field.height, lineHeight);
          EXPECT_EQ(field.maxLength, 20);
          // The field, not a button, has the focus when the input box opens.
          EXPECT_TRUE(box.HasFocus(box.Text1, 0));
          EXPECT_FLOAT_EQ(box.Label1[0]->top, 100 - 72 - lineHeight);
          EXPECT_FLOAT_EQ(box.Label1[0]->width, c.laidOutWidth + 120);
          EXPECT_TRUE(box.Label1[0]->font.bold);
          EXPECT_FLOAT_EQ(box.Button1[0]->left, c.laidOutWidth - 10);
          EXPECT_FLOAT_EQ(box.Button1[1]->left, c.laidOutWidth + 60);
          EXPECT_EQ(box.Button1[1]->caption, "Cancel");
          EXPECT_FALSE(box.Button1[0]->font.bold);
          window.InjectKey(p::kVkEscape);
        },
        c.width);
  }
}

// The default is empty and the maximum length is 4, so only "abcd" of "abcdef" is taken.
TEST(InputBox, MaximumLengthLimitsTyping) {
  UiProgram program;
  program.headless.PushModalDriver([](p::HeadlessWindow& w) {
    w.InjectText("abcdef");
    w.InjectKey(p::kVkReturn);
  });
  EXPECT_EQ(ShowInputBox(program.ctx, "T", 0, 0, 300, 100, 200, "p", "", 4, 0, 0, 0, 0, "ARIAL",
                         10, ""),
            "abcd");
}

// A label on a form tagged GETMAINMENUPROC opens an input box from inside its mouse-down handler.
// When the box closes, the handler gets "k", which replaced the default "d", and the current
// procedure name ends as the form's tag.
TEST(InputBox, NestedInAHandlerTheCallerResumesAfterTheBoxCloses) {
  UiProgram program;
  TForm form(program.ctx);
  form.Tag = "GETMAINMENUPROC";
  RunControl(form, 1, "LABEL1", 10, 10, 100, 20, "row", 0, 0, "ARIAL", 10, 0, "");
  (void)form.Show();
  std::string answer;
  program.onEvent = [&](const std::string& name, std::int16_t&) {
    if (name != "Label1MouseDown") return;
    program.headless.PushModalDriver([](p::HeadlessWindow& w) {
      w.InjectText("k");
      w.InjectKey(p::kVkReturn);
    });
    answer = ShowInputBox(program.ctx, "T", 0, 0, 300, 100, 200, "p", "d", 10, 0, 0, 0, 0,
                          "ARIAL", 10, "");
  };
  // The point 20, 15 lies inside the label placed at 10, 10, 100 by 20.
  UiProgram::WindowOf(form).InjectMouseDown(20, 15);
  EXPECT_EQ(answer, "k");
  EXPECT_EQ(program.ctx.glCurProcName, "GETMAINMENUPROC");
}

}  // namespace
}  // namespace kestrova

namespace kestrova {
namespace {

TEST(InputBox, TheFieldIsOneLineOfItsScaledFontHigh) {
  // The field's font is scaled with the screen, so is its height: at
  // 1024 by 768 a field of ARIAL 10 (16 pixels unscaled) is 25.6 high.
  struct Case {
    p::PixelSize screen;
    float height;
  } cases[] = {{{640, 480}, 16}, {{1024, 768}, 25.6f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen.width);
    testing::UiProgram program(c.screen);
    program.headless.PushModalDriver([&](p::HeadlessWindow& w) {
      const Control& field = *program.ctx.mbibForm->Text1[0];
      EXPECT_FLOAT_EQ(field.height, c.height);
      // The font size is 10 times the context's horizontal scale, which is 16 at 1024 by 768.
      EXPECT_DOUBLE_EQ(field.font.size, 10 * program.ctx.glScaleX);
      w.InjectKey(p::kVkReturn);
    });
    (void)ShowInputBox(program.ctx, "T", 0, 0, 300, 100, 200, "p", "d", 10, 0, 0, 0, 0, "ARIAL",
                       10, "");
  }
}

}  // namespace
}  // namespace kestrova
