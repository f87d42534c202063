// Template forms: event names, filters, key rewriting and routing by tag,
// driven through the headless platform's input path.
#include <gtest/gtest.h>

#include "app/ui/controls/drawn_buttons.h"
#include "tests/app/ui/ui_test_support.h"

namespace kestrova {
namespace {

using testing::UiProgram;
namespace p = platform;

// A TForm tagged for the main menu, shown, with a text box focused.
struct TextBoxScreen {
  // Builds one of two screens: a TFormModal that focuses its own Text1(0), or a TForm given
  // Text1(1) holding "abc" at (10, 10, 200, 20). The form's tag names a handler that UiProgram
  // registered, so routed events land in program.events.
  explicit TextBoxScreen(UiProgram& program, bool modal) : program(program) {
    if (modal) {
      modalForm = std::make_unique<TFormModal>(program.ctx);
      form = modalForm.get();
      form->Tag = "ABOUTKESTRFORMPROC";
      text = &modalForm->Text1;
    } else {
      tform = std::make_unique<TForm>(program.ctx);
      form = tform.get();
      form->Tag = "GETMAINMENUPROC";
      text = &tform->Text1;
      // Only the TForm branch creates a box, which is why SetFocusTo below passes index 1 here and
      // index 0 for the modal form.
      RunControl(*form, 1, "TEXT", 10, 10, 200, 20, "abc", 0, p::kColorWhite, "ARIAL", 10, 0, "");
    }
    (void)form->Move(0, 0, 640 * 15, 480 * 15);
    (void)form->Show();
    // The Move above gives the form 640 × 480 pixels in twips at 15 per pixel, which is the whole
    // default screen. Focus is set after Show, and the events it raises are then cleared so that
    // each test counts only what its own input routes.
    EXPECT_TRUE(form->SetFocusTo(*text, modal ? 0 : 1));
    program.events.clear();
  }
  p::HeadlessWindow& Window() { return UiProgram::WindowOf(*form); }

  UiProgram& program;
  // Only one of tform and modalForm is set; form and text point into whichever one was made.
  std::unique_ptr<TForm> tform;
  std::unique_ptr<TFormModal> modalForm;
  Form* form = nullptr;
  ControlArray* text = nullptr;
};

// For the modal function keys the expected codes are the key code plus 500: F1 112 → 612, F5 116 →
// 616, F12 123 → 623. The same F5 on TForm is not routed at all.
TEST(TemplateFormKeys, KeyDownCodesAreRewrittenIntoOneKeySpace) {
  struct Case {
    const char* label;
    bool modal;
    int keyCode;
    int expectedKey;  // 0: not routed
  } cases[] = {
      {"Delete on TForm", false, p::kVkDelete, 346},
      {"Page up on TForm", false, p::kVkPrior, 333},
      {"Enter on TForm", false, p::kVkReturn, 13},
      {"Escape on TForm", false, p::kVkEscape, 27},
      {"F5 on TForm is not delivered", false, 116, 0},
      {"Shift on TForm is not delivered", false, p::kVkShift, 0},
      {"letter key-down on TForm is not delivered", false, 'A', 0},
      {"F5 on TFormModal", true, 116, 616},
      {"F12 on TFormModal", true, 123, 623},
      {"F1 on TFormModal", true, 112, 612},
      {"Ctrl on TFormModal", true, p::kVkControl, 17},
      {"Down on TFormModal", true, p::kVkDown, 340},
      {"Backspace on TFormModal is not delivered", true, p::kVkBack, 0},
  };
  // Each case gets a fresh program and screen, so no focus or event state carries over between
  // cases.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    UiProgram program;
    TextBoxScreen screen(program, c.modal);
    // Shift is held on every key-down, and the routed event must report that same mask.
    screen.Window().InjectKeyDown(c.keyCode, p::kShiftMask);
    if (c.expectedKey == 0) {
      EXPECT_TRUE(program.events.empty());
      continue;
    }
    // A routed key-down yields exactly one event, named Text1KeyDown on both form kinds, with
    // button 1.
    ASSERT_EQ(program.events.size(), 1u);
    EXPECT_EQ(program.events[0].name, "Text1KeyDown");
    EXPECT_EQ(program.events[0].key, c.expectedKey);
    EXPECT_EQ(program.events[0].shift, p::kShiftMask);
    EXPECT_EQ(program.events[0].button, 1);
  }
}

TEST(TemplateFormKeys, TypedCharactersArriveOnceWithShiftZero) {
  struct Case {
    const char* label;
    const char* typed;
    std::vector<int> keys;
    std::string textAfter;
  } cases[] = {
      {"a full stop is 46, not Delete", ".", {46}, ".abc"},
      {"an exclamation mark is 33, not page up", "!", {33}, "!abc"},
      {"a space is 32 and typed into the box", " ", {32}, " abc"},
      {"tilde at the top of the range", "~", {126}, "~abc"},
  };
  // As the labels say, these characters share codes with keys that the key-down path rewrites; on
  // the typed path they must keep their character codes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    UiProgram program;
    TextBoxScreen screen(program, false);
    screen.Window().InjectText(c.typed);
    // Each one-character case gives two events: the character as Text1KeyDown with shift 0, then
    // the box's Text1KeyChange. The character goes in front of "abc".
    ASSERT_EQ(program.events.size(), c.keys.size() + 1);  // plus the KeyChange
    EXPECT_EQ(program.events[0].name, "Text1KeyDown");
    EXPECT_EQ(program.events[0].key, c.keys[0]);
    EXPECT_EQ(program.events[0].shift, 0);
    EXPECT_EQ(program.events[1].name, "Text1KeyChange");
    EXPECT_EQ(screen.tform->Text1[1]->text, c.textAfter);
  }
}

TEST(TemplateFormKeys, EnterIsDeliveredOnceFromTheKeyDown) {
  UiProgram program;
  TextBoxScreen screen(program, false);
  // Enter is sent as a key-down with Ctrl, then its key press 13, then its key-up. Only the
  // key-down is routed and it keeps Ctrl. The press adds no second event and leaves the text
  // unchanged.
  screen.Window().InjectKeyDown(p::kVkReturn, p::kCtrlMask);
  screen.Window().InjectKeyPress(13);
  screen.Window().InjectKeyUp(p::kVkReturn, p::kCtrlMask);
  ASSERT_EQ(program.events.size(), 1u);
  EXPECT_EQ(program.events[0].key, 13);
  EXPECT_EQ(program.events[0].shift, p::kCtrlMask);
  EXPECT_EQ(screen.tform->Text1[1]->text, "abc");
}

TEST(TemplateFormKeys, TheTextBoxNeverActsOnAKeyDownItself) {
  UiProgram program;
  TextBoxScreen screen(program, false);
  Control& box = *screen.tform->Text1[1];
  box.selStart = 1;
  // With the caret at 1, Right, End, Delete and Left arrive only as key-downs, and the box must
  // leave both its text and its caret as they were.
  for (int key : {p::kVkRight, p::kVkEnd, p::kVkDelete, p::kVkLeft}) {
    screen.Window().InjectKeyDown(key);
  }
  EXPECT_EQ(box.text, "abc");
  EXPECT_EQ(box.selStart, 1);
  // Backspace is a character: not routed, but the box deletes with it.
  screen.Window().InjectKey(p::kVkBack);
  // Backspace at caret 1 removes the "a" before it, so "abc" becomes "bc".
  EXPECT_EQ(box.text, "bc");
}

TEST(TemplateFormKeys, AHandlerCanSwallowATypedCharacter) {
  UiProgram program;
  TextBoxScreen screen(program, false);
  // UiProgram's router callback passes key to this handler by reference. Setting it to 0 for 'x'
  // drops that character, while 'y' still goes in front of "abc", giving "yabc".
  program.onEvent = [](const std::string& name, std::int16_t& key) {
    if (name == "Text1KeyDown" && key == 'x') key = 0;
  };
  screen.Window().InjectText("xy");
  EXPECT_EQ(screen.tform->Text1[1]->text, "yabc");
}

TEST(TemplateFormKeys, GIText1PassesEveryKeyAndKeepsTheCode) {
  UiProgram program;
  TFormModal form(program.ctx);
  form.Tag = "ABOUTKESTRFORMPROC";
  // GIText1 has no element 1 until Load(1), so the test loads it, then shows, places and fills it
  // by hand.
  ASSERT_TRUE(form.GIText1.Load(1));
  Control& box = *form.GIText1[1];
  box.visible = true;
  box.text = "abc";
  box.left = 10;
  box.top = 10;
  (void)form.Show();
  ASSERT_TRUE(form.SetFocusTo(form.GIText1, 1));
  auto& window = UiProgram::WindowOf(form);
  // Unlike Text1, GIText1 acts on End itself and still routes the key-down. F5 (116) arrives
  // unchanged, where the modal Text1 gives 616. Of the two key-ups only Shift's is routed; 'A'
  // routes nothing.
  window.InjectKeyDown(p::kVkEnd);
  window.InjectKeyDown(116);
  window.InjectKeyUp(p::kVkShift, p::kShiftMask);
  window.InjectKeyUp('A');
  EXPECT_EQ(box.selStart, 3);  // the box acted on End
  // GotFocus comes first because events were not cleared after SetFocusTo.
  std::vector<std::string> want = {"GIText1GotFocus", "GIText1KeyDown", "GIText1KeyDown",
                                   "GIText1KeyUp"};
  EXPECT_EQ(program.Names(), want);
  EXPECT_EQ(program.events[1].key, p::kVkEnd);
  EXPECT_EQ(program.events[2].key, 116);
  EXPECT_EQ(program.events[3].key, p::kVkShift);
}

// One mouse action on one control and the names it routes.
TEST(TemplateFormMouse, EventNamesAndButtonFilters) {
  struct Case {
    const char* label;
    bool modal;
    const char* kind;  // control kind made at index 3, (100, 100, 40, 20)
    enum { kDown, kUp, kMove, kDouble } action;
    int button;
    std::vector<std::string> names;
  } cases[] = {
      {"Label1 right press is routed on TForm", false, "LABEL1", Case::kDown, 2, {"Label1MouseDown"}},
      {"Label2 right press is not routed", false, "LABEL2", Case::kDown, 2, {}},
      {"Label3 right press is not routed", false, "LABEL3", Case::kDown, 2, {}},
      {"Label2 left press", false, "LABEL2", Case::kDown, 1, {"Label2MouseDown"}},
      {"Label3 move is always routed", false, "LABEL3", Case::kMove, 2, {"Label3MouseMove"}},
      {"Label1 right press is not routed on TFormModal", true, "LABEL1", Case::kDown, 2, {}},
      {"Label1 double click on TFormModal", true, "LABEL1", Case::kDouble, 1, {"Label1DblClick"}},
      {"Image1 double click on TForm", false, "IMAGE1", Case::kDouble, 1, {"Image1DblClick"}},
      {"Image3 press on TForm", false, "IMAGE3", Case::kDown, 1, {"Image3MouseDown"}},
      {"Image2 raises nothing", false, "IMAGE2", Case::kDown, 1, {}},
      {"Check1 click", false, "CHECK1", Case::kUp, 1, {"Check1MouseClick"}},
      {"a shape lets the press through to the form", false, "RECT", Case::kDown, 1,
       {"FormMouseDown"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    UiProgram program;
    std::unique_ptr<Form> form;
    if (c.modal) {
      form = std::make_unique<TFormModal>(program.ctx);
      form->Tag = "ABOUTKESTRFORMPROC";
    } else {
      form = std::make_unique<TForm>(program.ctx);
      form->Tag = "GETMAINMENUPROC";
    }
    // Every control is made at index 3 at (100, 100, 40, 20), and each action hits (105, 105),
    // inside it. The control kind, form kind and button decide the names: for example, a right
    // press is routed for Label1 on TForm but not on TFormModal, nor for Label2 or Label3.
    RunControl(*form, 3, c.kind, 100, 100, 40, 20, "x", 0, p::kColorWhite, "ARIAL", 10, 0, "");
    (void)form->Show();
    // Events raised by Show are cleared, so only the injected action is compared.
    program.events.clear();
    auto& window = UiProgram::WindowOf(*form);
    switch (c.action) {
      case Case::kDown:
        window.InjectMouseDown(105, 105, c.button);
        break;
      case Case::kUp:
        window.InjectClick(105, 105, c.button);
        break;
      case Case::kMove:
        window.InjectMouseMove(105, 105, c.button);
        break;
      case Case::kDouble:
        window.InjectDoubleClick(105, 105, c.button);
        break;
    }
    // A click on a check box also routes nothing for its press and release.
    EXPECT_EQ(program.Names(), c.names);
  }
}

TEST(TemplateFormMouse, PositionsAreTwipsRelativeToTheControl) {
  UiProgram program({1024, 768});
  TForm form(program.ctx);
  form.Tag = "GETMAINMENUPROC";
  // The label's (100, 50) appears at the pixel point (160, 80) given below, which equals 100 ×
  // 1024 / 640 and 50 × 768 / 480.
  RunControl(form, 1, "LABEL1", 100, 50, 100, 20, "row", 0, p::kColorWhite, "ARIAL", 10, 0, "");
  (void)form.Show();
  program.events.clear();
  // The label is at (160, 80) pixels on this screen.
  UiProgram::WindowOf(form).InjectMouseDown(170, 83, p::kButtonLeft, p::kShiftMask);
  // The press at (170, 83) is 10 and 3 pixels inside the label. At 15 twips per pixel the event
  // reports x = 150 and y = 45, and the Shift mask passes through.
  ASSERT_EQ(program.events.size(), 1u);
  EXPECT_EQ(program.events[0].name, "Label1MouseDown");
  EXPECT_EQ(program.events[0].index, 1);
  EXPECT_FLOAT_EQ(program.events[0].x, 150);
  EXPECT_FLOAT_EQ(program.events[0].y, 45);
  EXPECT_EQ(program.events[0].shift, p::kShiftMask);
}

TEST(TemplateFormMouse, ModalMouseMoveFilter) {
  UiProgram program;
  TFormModal form(program.ctx);
  form.Tag = "ABOUTKESTRFORMPROC";
  RunControl(form, 1, "LABEL1", 100, 100, 50, 20, "a", 0, 0, "ARIAL", 10, 0, "");
  RunControl(form, 2, "LABEL1", 200, 100, 50, 20, "b", 0, 0, "ARIAL", 10, 0, "");
  (void)form.Show();
  program.events.clear();
  auto& window = UiProgram::WindowOf(form);
  window.InjectMouseMove(0, 0);      // first move at (0, 0): dropped
  window.InjectMouseMove(105, 102);  // label 1 at (5, 2) px
  window.InjectMouseMove(105, 102);  // same again: dropped
  window.InjectMouseMove(205, 102);  // label 2 at the same relative point: dropped
  window.InjectMouseMove(206, 102);
  // Only the second and fifth moves are routed. The fourth is dropped even though it falls on
  // another label, because it repeats the relative point (5, 2); the filter compares the relative
  // point, not which control is hit.
  std::vector<std::string> want = {"Label1MouseMove", "Label1MouseMove"};
  EXPECT_EQ(program.Names(), want);
  EXPECT_EQ(program.events[1].index, 2);
  // The last routed move at (206, 102) is 6 pixels into label 2, so lastMouseX holds 6 × 15 = 90
  // twips.
  EXPECT_FLOAT_EQ(form.lastMouseX, 90);
}

TEST(TemplateFormMouse, TFormRoutesEveryMove) {
  UiProgram program;
  TForm form(program.ctx);
  form.Tag = "GETMAINMENUPROC";
  RunControl(form, 1, "LABEL1", 100, 100, 50, 20, "a", 0, 0, "ARIAL", 10, 0, "");
  (void)form.Show();
  program.events.clear();
  // TForm has no such filter: the same point twice gives two events.
  UiProgram::WindowOf(form).InjectMouseMove(105, 102);
  UiProgram::WindowOf(form).InjectMouseMove(105, 102);
  EXPECT_EQ(program.events.size(), 2u);
}

TEST(TemplateFormMouse, Button2ClickTestUsesAFixed15AndIncludesTheEdges) {
  struct Case {
    const char* label;
    int releaseX;  // client pixels; the button spans 100..139
    int releaseY;
    const char* name;
  } cases[] = {
      {"inside", 110, 105, "Button2MouseClick"},
      {"on the right edge", 140, 105, "Button2MouseClick"},
      {"on the bottom edge", 110, 120, "Button2MouseClick"},
      {"one pixel right of it", 141, 105, "Button2MouseUp"},
      {"above it", 110, 99, "Button2MouseUp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    UiProgram program;
    TForm form(program.ctx);
    form.Tag = "GETMAINMENUPROC";
    RunControl(form, 1, "BUTTON2", 100, 100, 40, 20, "Save", 0, p::kColorLightGrey, "ARIAL", 10,
               0, "");
    (void)form.Show();
    program.events.clear();
    auto& window = UiProgram::WindowOf(form);
    // The press at (110, 105) is always inside the button, so only the release point decides the
    // second name.
    window.InjectMouseDown(110, 105);
    // A release at x 140 or y 120, one pixel past the last covered pixel (100 + 40, 100 + 20),
    // still counts as a click. Releases at x 141 or y 99 are outside and give Button2MouseUp
    // instead.
    window.InjectMouseUp(c.releaseX, c.releaseY);
    std::vector<std::string> want = {"Button2MouseDown", c.name};
    EXPECT_EQ(program.Names(), want);
    EXPECT_EQ(form.FocusedArray(), &form.Button2);  // Text1(0) is hidden: focus stays
  }
}

TEST(TemplateFormRouting, TagsAreComparedExactly) {
  struct Case {
    const char* label;
    bool modal;
    const char* tag;
    bool routed;
  } cases[] = {
      {"main menu tag on TForm", false, "GETMAINMENUPROC", true},
      {"lower case does not match", false, "getmainmenuproc", false},
      {"trailing space does not match", false, "GETMAINMENUPROC ", false},
      {"recognised tag without handler", false, "CLFORMTOPPROC", false},
      {"empty tag", false, "", false},
      {"about box on TForm", false, "ABOUTKESTRFORMPROC", true},
      {"about box on TFormModal", true, "ABOUTKESTRFORMPROC", true},
      {"TFormModal knows only the about box", true, "GETMAINMENUPROC", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    UiProgram program;
    std::unique_ptr<Form> form;
    if (c.modal) {
      form = std::make_unique<TFormModal>(program.ctx);
    } else {
      form = std::make_unique<TForm>(program.ctx);
    }
    form->Tag = c.tag;
    // "BEFORE" is set so that the check below also shows the tag overwriting it, including the
    // empty tag and the tags that route nothing.
    program.ctx.glCurProcName = "BEFORE";
    (void)form->Move(0, 0, 3000, 3000);
    // The form is 3000 twips, or 200 pixels, on each side, so the press at (5, 5) lands on the
    // form. One event is routed only when the exact tag has a registered handler and the form kind
    // knows it; CLFORMTOPPROC is recognised but has no handler.
    UiProgram::WindowOf(*form).InjectMouseDown(5, 5);
    EXPECT_EQ(program.events.size(), c.routed ? 1u : 0u);
    // The router stores the tag whether or not a handler is found.
    EXPECT_EQ(program.ctx.glCurProcName, c.tag);
  }
}

TEST(TemplateFormRouting, RegistrationAcceptsOnlyTagsWithAHandlerRow) {
  struct Case {
    const char* tag;
    bool accepted;
  } cases[] = {
      {"GETMAINMENUPROC", true},
      {"KBLKBTYPELOCALMENUCLASSPROC", true},
      {"KBLFONTNAMESLOCALMENUCLASSPROC", true},
      {"ABOUTKESTRFORMPROC", true},
      {"CLFORMTOPPROC", false},
      {"ConvertDataCLNAMESLOCALMENUCLASSPROC", false},
      {"SOMETHINGPROC", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    EventRouter router;
    // Register returns whether the tag has a handler row. A recognised tag without one, such as
    // CLFORMTOPPROC, and a mixed-case tag are both refused. Each case uses a new router.
    EXPECT_EQ(router.Register(c.tag, [](auto&&...) {}), c.accepted);
  }
  // Recognition depends on the form kind: CONVERTDATAFORMPROC is known to TForm only.
  EXPECT_TRUE(EventRouter::IsRecognised("CONVERTDATAFORMPROC", FormKind::kTForm));
  EXPECT_FALSE(EventRouter::IsRecognised("CONVERTDATAFORMPROC", FormKind::kTFormModal));
}

TEST(TemplateFormRouting, ActivationStoresTheTag) {
  UiProgram program;
  TForm form(program.ctx);
  form.Tag = "KBLFORMTOPPROC";
  (void)form.Show();
  // Show stores the tag. After it is cleared, activating the window stores it again.
  EXPECT_EQ(program.ctx.glCurProcName, "KBLFORMTOPPROC");
  program.ctx.glCurProcName = "";
  UiProgram::WindowOf(form).InjectActivate();
  EXPECT_EQ(program.ctx.glCurProcName, "KBLFORMTOPPROC");
}

TEST(TemplateFormLifecycle, NewElementsAreHiddenCopiesAndUnloadRemovesThem) {
  UiProgram program;
  TForm form(program.ctx);
  EXPECT_FALSE(form.Label1[0]->visible);
  EXPECT_FALSE(form.Label1[0]->useMnemonic);
  form.Label1[0]->foreColor = 255;
  // Load(4) copies element 0, including the foreColor 255 set just before, but leaves the copy
  // hidden. Loading an index that already exists returns false.
  ASSERT_TRUE(form.Label1.Load(4));
  EXPECT_FALSE(form.Label1[4]->visible);
  EXPECT_EQ(form.Label1[4]->foreColor, 255u);
  EXPECT_FALSE(form.Label1.Load(4));
  EXPECT_TRUE(form.Image1[0]->stretch);
  EXPECT_FALSE(form.Timer1[0]->timerEnabled);
  // Parked far outside the visible area until placed.
  EXPECT_EQ(form.Position().left, kParkedLeftTwips);
  EXPECT_EQ(form.Position().top, kParkedTopTwips);
  // Unload drops loaded elements but keeps element 0. The later Load rebuilds element 0, so the
  // 255 set above is gone.
  form.Unload();
  EXPECT_FALSE(form.Label1.Exists(4));
  EXPECT_TRUE(form.Label1.Exists(0));
  form.Load();
  EXPECT_EQ(form.Label1[0]->foreColor, 0u);
}

TEST(TemplateFormLifecycle, ModalText1HoldsTheFocusOutsideTheForm) {
  UiProgram program;
  TFormModal form(program.ctx);
  EXPECT_TRUE(form.Text1[0]->visible);
  // The modal Text1(0) is visible but placed at a negative left, and it accepts focus, so focus
  // can rest there while the box lies outside the form. It takes at most one character.
  EXPECT_LT(form.Text1[0]->left, 0);
  EXPECT_EQ(form.Text1[0]->maxLength, 1);
  EXPECT_TRUE(form.SetFocusTo(form.Text1, 0));
  // The modal Timer1(0) starts enabled but with interval 0.
  EXPECT_TRUE(form.Timer1[0]->timerEnabled);
  EXPECT_EQ(form.Timer1[0]->interval, 0);
}

TEST(TemplateFormLifecycle, AHandlerMayReleaseItsOwnFormWhileHandlingItsEvent) {
  UiProgram program;
  auto form = std::make_unique<TFormModal>(program.ctx);
  form->Tag = "ABOUTKESTRFORMPROC";
  CreateButton(*form, 1, "BUTTON1", 10, 10, 60, 25, "Close", 0, p::kColorLightGrey, "ARIAL", 10,
               2, "1", 0, 0, 0);
  // raw is kept because owner is moved into ReleaseForm from inside the handler while ShowModal is
  // still running on this form.
  TFormModal* raw = form.get();
  std::unique_ptr<Form> owner = std::move(form);
  program.onEvent = [&](const std::string& name, std::int16_t&) {
    if (name == "Button1MouseClick") program.ctx.ReleaseForm(std::move(owner));
  };
  // The pushed driver clicks at (20, 20), inside Button1 at (10, 10, 60, 25), which routes
  // Button1MouseClick and releases the form.
  program.headless.PushModalDriver([](p::HeadlessWindow& w) { w.InjectClick(20, 20); });
  raw->ShowModal();
  // After ShowModal returns, owner is empty, the click is the last routed event, and no headless
  // window remains.
  EXPECT_EQ(owner, nullptr);
  EXPECT_EQ(program.Names().back(), "Button1MouseClick");
  EXPECT_EQ(program.headless.Windows().size(), 0u);
}

}  // namespace
}  // namespace kestrova
