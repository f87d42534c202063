// The control factory: scaling on the reference screen, the kinds' own
// settings, measurement and the small helpers.
#include <gtest/gtest.h>

#include <memory>

#include "tests/app/ui/ui_test_support.h"

namespace kestrova {
namespace {

using testing::UiProgram;
namespace p = platform;


// The scales are the screen size over the 640 by 480 reference, for example 1024 / 640 = 1.6, and
// for the wide screen 1280 / 640 = 2.0 across and 720 / 480 = 1.5 down.
TEST(MeasureScreen, ScaleFactorsFollowTheResolution) {
  struct Case {
    const char* label;
    p::PixelSize screen;
    double twips;
    float scaleX;
    float scaleY;
  } cases[] = {
      {"640 by 480", {640, 480}, 15, 1.0f, 1.0f},
      {"800 by 600", {800, 600}, 15, 1.25f, 1.25f},
      {"1024 by 768", {1024, 768}, 15, 1.6f, 1.6f},
      {"wide screen at 120 dpi", {1280, 720}, 12, 2.0f, 1.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The second argument sets the platform's twips per pixel, which MeasureScreen copies
    // unchanged into both axes.
    p::HeadlessPlatform headless(c.screen, c.twips);
    ProgramContext ctx(headless.Get());
    EXPECT_EQ(ctx.glScaleX, 1.0f);  // 1 until measured
    MeasureScreen(ctx);
    EXPECT_FLOAT_EQ(ctx.glScaleX, c.scaleX);
    EXPECT_FLOAT_EQ(ctx.glScaleY, c.scaleY);
    EXPECT_FLOAT_EQ(ctx.glTwipsPerPixelX, static_cast<float>(c.twips));
    EXPECT_FLOAT_EQ(ctx.glTwipsPerPixelY, static_cast<float>(c.twips));
  }
}

// The reference screen maps onto the work area less the main window's title
// bar, wherever the taskbar sits; with no main window, onto the work area.
TEST(MeasureScreen, TheScreenAreaIsTheWorkAreaLessTheMainWindowsTitleBar) {
  // Rectangles are left, top, width, height; with a main window the top moves down by the title
  // bar and the height shrinks by it, so a work area at top 72 and 1008 high with a 34-pixel bar
  // gives top 106 and height 974.
  struct Case {
    const char* label;
    p::PixelSize screen;
    p::PixelRect workArea;
    int titleBar;
    bool mainWindow;
    p::PixelRect area;
    float scaleX;
    float scaleY;
  } cases[] = {
      {"no taskbar", {1024, 768}, {0, 0, 1024, 768}, 23, true, {0, 23, 1024, 745}, 1.6f, 745 / 480.0f},
      {"taskbar at the bottom", {1024, 768}, {0, 0, 1024, 720}, 23, true, {0, 23, 1024, 697}, 1.6f, 697 / 480.0f},
      {"taskbar at the left", {1024, 768}, {62, 0, 962, 768}, 23, true, {62, 23, 962, 745}, 962 / 640.0f, 745 / 480.0f},
      {"taskbar at the top, 150 %", {1920, 1080}, {0, 72, 1920, 1008}, 34, true, {0, 106, 1920, 974}, 3.0f, 974 / 480.0f},
      {"no main window: the work area", {1024, 768}, {0, 40, 1024, 728}, 23, false, {0, 40, 1024, 728}, 1.6f, 728 / 480.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    p::HeadlessPlatform headless(c.screen);
    headless.SetWorkArea(c.workArea);
    headless.titleBarHeight = c.titleBar;
    ProgramContext ctx(headless.Get());
    testing::NoWindowEvents events;
    // A window is made in every case, but it is attached as the main window only when the case
    // asks; otherwise MeasureScreen uses the bare work area.
    std::unique_ptr<p::Window> main = headless.Get().windowing.MakeWindow({}, events, nullptr);
    if (c.mainWindow) ctx.mainWindow = main.get();
    MeasureScreen(ctx);
    EXPECT_EQ(ctx.screenArea, c.area);
    EXPECT_FLOAT_EQ(ctx.glScaleX, c.scaleX);
    EXPECT_FLOAT_EQ(ctx.glScaleY, c.scaleY);
  }
}

TEST(RunControl, LabelsScaleWithTheScreen) {
  struct Case {
    const char* label;
    p::PixelSize screen;
    float left, top, width, height;
    double fontSize;
  } cases[] = {
      {"640 by 480", {640, 480}, 0, 0, 640, 16, 10},
      {"800 by 600", {800, 600}, 0, 0, 800, 20, 12.5},
      {"1024 by 768: full width, 25.6 high, 16-point type", {1024, 768}, 0, 0, 1024, 25.6f, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    UiProgram program(c.screen);
    TForm form(program.ctx);
    // Given in reference units, the arguments 640 and 16 and the 10-point type become 1024, 25.6
    // and 16 at a scale of 1.6; "101" turns on bold and italic but not underline.
    RunControl(form, 1, "LABEL1", 0, 0, 640, 16, "Title", 255, 65535, "ARIAL", 10, 0, "101");
    const Control& label = *form.Label1[1];
    EXPECT_FLOAT_EQ(label.left, c.left);
    EXPECT_FLOAT_EQ(label.width, c.width);
    EXPECT_FLOAT_EQ(label.height, c.height);
    EXPECT_DOUBLE_EQ(label.font.size, c.fontSize);
    EXPECT_TRUE(label.font.bold);
    EXPECT_FALSE(label.font.underline);
    EXPECT_TRUE(label.font.italic);
    EXPECT_EQ(label.caption, "Title");
    EXPECT_EQ(label.foreColor, 255u);
    EXPECT_EQ(label.backColor, 65535u);
    EXPECT_TRUE(label.visible);
  }
}

// One unit is taken off before scaling, so at 1.6 the result is (100 - 1) * 1.6 = 158.4 rather
// than 160 - 1.
TEST(RunControl, RightAlignedLabelsLoseOneUnitOfWidth) {
  struct Case {
    const char* label;
    p::PixelSize screen;
    int alignment;
    float width;
  } cases[] = {
      {"right at scale 1", {640, 480}, 1, 99},
      {"right at scale 1.6", {1024, 768}, 1, 158.4f},
      {"centred keeps its width", {640, 480}, 2, 100},
      {"left keeps its width", {640, 480}, 0, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    UiProgram program(c.screen);
    TForm form(program.ctx);
    RunControl(form, 1, "LABEL2", 10, 10, 100, 16, "x", 0, 0, "ARIAL", 10, c.alignment, "");
    EXPECT_FLOAT_EQ(form.Label2[1]->width, c.width);
    EXPECT_EQ(form.Label2[1]->alignment, c.alignment);
  }
}

// Font sizes 2 and 3 become the border width, and every other size in these cases, including 0, 4
// and -1, gives 1.
TEST(RunControl, ShapeAndLineBorderWidthComesFromTheFontSize) {
  struct Case {
    const char* kind;
    std::int16_t fontSize;
    int width;
  } cases[] = {
      {"RECT", 10, 1}, {"RECT", 2, 2}, {"RECT", 0, 1}, {"RECT", 3, 3}, {"RECT", 4, 1},
      {"RECT", -1, 1}, {"LINE1", 10, 1}, {"LINE2", 2, 2}, {"LINE3", 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " size " + std::to_string(c.fontSize));
    UiProgram program;
    TForm form(program.ctx);
    RunControl(form, 1, c.kind, 1, 2, 3, 4, "", 0, 255, "", c.fontSize, 0, "");
    // RECT fills the Shape1 array, and LINEn fills "Line" followed by the kind's fifth character.
    std::string array = std::string(c.kind) == "RECT" ? "Shape1" : "Line" + std::string(1, c.kind[4]);
    const Control& ctl = *form.Array(array)->Get(1);
    EXPECT_EQ(ctl.borderWidth, c.width);
    EXPECT_EQ(ctl.borderColor, 255u);  // the back colour argument
    EXPECT_EQ(ctl.borderStyle, 1);
  }
}

TEST(RunControl, LineEndPointsAreScaledPerAxis) {
  UiProgram program({1024, 768});
  TForm form(program.ctx);
  // Each coordinate is scaled on its own axis: 61 * 1.6 = 97.6 down and 640 * 1.6 = 1024 across.
  RunControl(form, 1, "LINE1", 0, 61, 640, 61, "", 0, 0, "", 10, 0, "");
  const Control& line = *form.Line1[1];
  EXPECT_FLOAT_EQ(line.x1, 0);
  EXPECT_FLOAT_EQ(line.y1, 97.6f);
  EXPECT_FLOAT_EQ(line.x2, 1024);
  EXPECT_FLOAT_EQ(line.y2, 97.6f);
  // Painted as one line across the form.
  (void)form.Show();
  auto canvas = UiProgram::WindowOf(form).Paint();
  bool found = false;
  for (const auto& call : canvas.calls) {
    // When painted, 97.6 comes out as pixel row 98, and the line is drawn with equal top and
    // bottom.
    if (call.kind == p::DrawCall::Kind::kLine && call.rect == p::PixelRect{0, 98, 1024, 98}) {
      found = true;
    }
  }
  EXPECT_TRUE(found);
}

TEST(RunControl, FixedSizeKindsIgnoreTheScale) {
  for (p::PixelSize screen : {p::PixelSize{640, 480}, p::PixelSize{800, 600},
                              p::PixelSize{1024, 768}}) {
    SCOPED_TRACE(screen.width);
    UiProgram program(screen);
    TForm form(program.ctx);
    // The image's 16 by 16 size stays fixed while its position still follows the scale.
    RunControl(form, 1, "IMAGE3", 100, 100, 16, 16, "", 0, 0, "", 0, 0, "");
    RunControl(form, 1, "CHECK1", 100, 100, 300, 20, "", 1, 2, "", 0, 0, "");
    EXPECT_FLOAT_EQ(form.Image3[1]->width, 16);
    EXPECT_FLOAT_EQ(form.Image3[1]->height, 16);
    EXPECT_FLOAT_EQ(form.Image3[1]->left, 100 * program.ctx.glScaleX);
    EXPECT_EQ(form.Image3[1]->pictureNumber, 0);
    // The check box ignores the 300 by 20 passed in, keeping a width of 15 and a height of 20 at
    // every screen size.
    EXPECT_FLOAT_EQ(form.Check1[1]->width, 15);
    EXPECT_FLOAT_EQ(form.Check1[1]->height, 20);
    EXPECT_EQ(form.Check1[1]->value, 0);
  }
}

// A number above 100 at the start of the text, after leading spaces, becomes the picture number
// and empties both the caption and the caller's text; 100 itself stays as a caption.
TEST(RunControl, Button2ShowsAnIconForANumberAboveOneHundred) {
  struct Case {
    const char* text;
    int picture;
    const char* caption;
    const char* textAfter;
  } cases[] = {
      {"104", 104, "", ""},
      {"Save", 0, "Save", "Save"},
      {"100", 0, "100", "100"},
      {" 107 icons", 107, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    UiProgram program;
    TForm form(program.ctx);
    std::string text = c.text;
    RunControl(form, 1, "BUTTON2", 10, 10, 40, 20, text, 0, 0, "ARIAL", 10, 0, "");
    EXPECT_EQ(form.Button2[1]->pictureNumber, c.picture);
    EXPECT_EQ(form.Button2[1]->caption, c.caption);
    EXPECT_EQ(text, c.textAfter);
  }
}

TEST(RunControl, TextKindsTakeTheirHeightFromTheirRules) {
  // At 800 by 600 (scale 1.25); ARIAL 10 measures 16 pixels high.
  UiProgram program({800, 600});
  TForm form(program.ctx);
  RunControl(form, 1, "TEXT", 10, 10, 100, 20, "abc", 0, 0, "ARIAL", 10, 0, "");
  EXPECT_FLOAT_EQ(form.Text1[1]->height, 16);  // height argument / glScaleY
  EXPECT_EQ(form.Text1[1]->text, "abc");
  // For this kind the height argument, 12, becomes the maximum length, and the height is one
  // 16-pixel line.
  RunControl(form, 1, "GITEXT1", 10, 10, 100, 12, "abc", 0, 0, "ARIAL", 10, 0, "");
  EXPECT_FLOAT_EQ(form.GIText1[1]->height, 16);  // one line
  EXPECT_EQ(form.GIText1[1]->maxLength, 12);
  RunControl(form, 1, "GIRTF1", 10, 10, 100, 99, "abc", 0, 0, "ARIAL", 10, 0, "");
  // This kind's height is scaled twice: 16 * 1.25 * 1.25 = 25, and the text passed in is not kept.
  EXPECT_FLOAT_EQ(form.GIRTF1[1]->height, 16 * 1.25f * 1.25f);
  EXPECT_EQ(form.GIRTF1[1]->text, "");
}

TEST(RunControl, RepeatedCallsReplaceTheSameElement) {
  UiProgram program;
  TForm form(program.ctx);
  RunControl(form, 2, "LABEL1", 10, 10, 100, 16, "one", 0, 0, "ARIAL", 10, 0, "");
  RunControl(form, 2, "LABEL1", 50, 60, 70, 16, "two", 0, 0, "ARIAL", 10, 0, "");
  // Loading element 2 a second time replaces it, so the array holds only the design element 0 and
  // element 2.
  EXPECT_EQ(form.Label1.Indices().size(), 2u);  // element 0 and 2
  EXPECT_FLOAT_EQ(form.Label1[2]->left, 50);
  EXPECT_EQ(form.Label1[2]->caption, "two");
}

TEST(RunControl, UnknownKindsAndMissingArraysChangeNothing) {
  UiProgram program;
  TForm form(program.ctx);
  // Kind names must match exactly, so lower case and a missing number create nothing.
  RunControl(form, 1, "label1", 10, 10, 100, 16, "x", 0, 0, "ARIAL", 10, 0, "");
  RunControl(form, 1, "LABEL", 10, 10, 100, 16, "x", 0, 0, "ARIAL", 10, 0, "");
  EXPECT_FALSE(form.Label1.Exists(1));
  TFormModal modal(program.ctx);
  // TFormModal has no Label3 array, so the call adds nothing to it.
  RunControl(modal, 1, "LABEL3", 10, 10, 100, 16, "x", 0, 0, "ARIAL", 10, 0, "");
  EXPECT_EQ(modal.Array("Label3"), nullptr);
  // A timer is created hidden and not running.
  RunControl(form, 1, "TIMER1", 10, 10, 100, 16, "x", 0, 0, "ARIAL", 10, 0, "");
  EXPECT_FALSE(form.Timer1[1]->visible);
  EXPECT_FALSE(form.Timer1[1]->timerEnabled);
}

TEST(Measure, TextWidthAndHeightUseTheUnscaledFontAndKeepIt) {
  struct Case {
    const char* label;
    const char* text;
    const char* font;
    std::int16_t size;
    const char* bui;
    float width;
    float height;
  } cases[] = {
      {"ARIAL 10", "Hello", "ARIAL", 10, "", 35, 16},
      {"bold adds a pixel a character", "Hello", "ARIAL", 10, "1", 40, 16},
      {"two lines", "ab\rcdef", "ARIAL", 8, "", 24, 26},
      {"a font that cannot be measured", "Hello", "MISSING", 10, "", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    UiProgram program({1024, 768});
    TForm form(program.ctx);
    // Bold adds one pixel per character, so "Hello" goes from 35 to 40 pixels; the text is split
    // at "\r", giving two lines at size 8 that are 26 high; a font that cannot be measured gives
    // 0.
    EXPECT_FLOAT_EQ(MeasureTextWidth(form, c.text, c.font, c.size, c.bui), c.width);
    EXPECT_FLOAT_EQ(MeasureTextHeight(form, c.text, c.font, c.size, c.bui), c.height);
    // The form keeps the font set for measuring, at its unscaled size even on a 1024 by 768
    // screen.
    EXPECT_EQ(form.font.name, c.font);
    EXPECT_DOUBLE_EQ(form.font.size, c.size);
  }
}

TEST(Helpers, RoundUpIsTheSmallestWholeNumberNotBelow) {
  struct Case {
    double x;
    std::int32_t want;
  } cases[] = {{2.5, 3}, {3.5, 4}, {3.0, 3}, {-2.5, -2}, {0.1, 1}, {-0.1, 0}, {7.0000001, 8},
               {1e12, 2147483647}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(RoundUp(c.x), c.want);
  }
}

TEST(Helpers, ControlExistsFollowsLoadAndUnload) {
  UiProgram program;
  TForm form(program.ctx);
  // Element 0 exists before any RunControl call, but other indices exist only after loading.
  EXPECT_TRUE(ControlExists(form.Label1, 0));
  EXPECT_FALSE(ControlExists(form.Label1, 3));
  RunControl(form, 3, "LABEL1", 0, 0, 10, 10, "", 0, 0, "ARIAL", 10, 0, "");
  EXPECT_TRUE(ControlExists(form.Label1, 3));
  EXPECT_TRUE(form.Label1.Unload(3));
  EXPECT_FALSE(ControlExists(form.Label1, 3));
  // Unload refuses the design element and returns false.
  EXPECT_FALSE(form.Label1.Unload(0));  // the design element stays
}

TEST(Helpers, BuiStrings) {
  struct Case {
    const char* bui;
    bool bold, underline, italic;
  } cases[] = {{"", false, false, false}, {"1", true, false, false}, {"011", false, true, true},
               {"1x1", true, false, true}, {"0", false, false, false}, {"111", true, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bui);
    BuiStyle s = ParseBUI(c.bui);
    EXPECT_EQ(s.bold, c.bold);
    EXPECT_EQ(s.underline, c.underline);
    EXPECT_EQ(s.italic, c.italic);
  }
}

}  // namespace
}  // namespace kestrova
