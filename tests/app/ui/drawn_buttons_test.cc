// Drawn buttons: geometry, bevel colours, line elements, captions, press and
// release through the forms' input path.
#include <gtest/gtest.h>

#include "app/ui/controls/drawn_buttons.h"
#include "tests/app/ui/ui_test_support.h"

namespace kestrova {
namespace {

using testing::UiProgram;
namespace p = platform;

struct LineWant {
  float x1, y1, x2, y2;
  Color color;
};

// Uses ASSERT_NE so that a missing element ends only this helper before any field is read, while
// the calling test goes on. The visible check also confirms that the line is drawn and not just
// loaded.
void ExpectLine(const Control* line, const LineWant& want) {
  ASSERT_NE(line, nullptr);
  EXPECT_FLOAT_EQ(line->x1, want.x1);
  EXPECT_FLOAT_EQ(line->y1, want.y1);
  EXPECT_FLOAT_EQ(line->x2, want.x2);
  EXPECT_FLOAT_EQ(line->y2, want.y2);
  EXPECT_EQ(line->borderColor, want.color);
  EXPECT_TRUE(line->visible);
}

// The about box's "BackUp" button at scale 1.
void MakeBackUp(Form& form, std::int16_t index = 3) {
  // Style "BUTTON1", index 3, rectangle 214,285 sized 60 by 25, caption "BackUp", alignment 2 and
  // bold string "1". Other tests show that alignment 2 leaves the caption unpadded and that "1"
  // makes the caption bold.
  CreateButton(form, index, "BUTTON1", 214, 285, 60, 25, "BackUp", 0, 10138823, "ARIAL", 10, 2,
               "1", 0, 0, 0);
}

// The base label keeps the given rectangle exactly. The caption label is inset by 2 on each side,
// so left is 214 + 2 = 216 and width is 60 - 4 = 56.
TEST(CreateButton, GeometryAndRaisedBevel) {
  UiProgram program;
  TFormModal form(program.ctx);
  MakeBackUp(form, 3);
  const Control& base = *form.ButLabel1[3];
  EXPECT_FLOAT_EQ(base.left, 214);
  EXPECT_FLOAT_EQ(base.top, 285);
  EXPECT_FLOAT_EQ(base.width, 60);
  EXPECT_FLOAT_EQ(base.height, 25);
  EXPECT_EQ(base.borderStyle, 1);
  EXPECT_EQ(base.appearance, 0);
  EXPECT_EQ(base.caption, "");
  const Control& text = *form.ButTextLabel1[3];
  EXPECT_FLOAT_EQ(text.left, 216);
  EXPECT_FLOAT_EQ(text.width, 56);
  EXPECT_TRUE(text.font.bold);
  EXPECT_EQ(text.caption, "BackUp");
  EXPECT_FLOAT_EQ(text.height, 16);
  // The caption is 16 high in a 25-high button, so its top is 285 + 25/2 - 16/2 = 289.5.
  EXPECT_FLOAT_EQ(text.top, 285 + 12.5f - 8);  // centred
  EXPECT_FALSE(form.ButImage1[3]->visible);
  // Lines 9 to 12: left, top, right, bottom.
  ExpectLine(form.ButLine1[9], {215, 286, 215, 310, p::kColorWhite});
  // Index 3 owns line elements 9 to 12 (4 × (3 - 1) + 1 = 9). The right edge lies at 214 + 60 - 1
  // = 273, the bottom at 285 + 25 - 1 = 309, and the left and top lines are inset by one pixel to
  // 215 and 286. A raised button draws white on the left and top and black on the right and
  // bottom.
  ExpectLine(form.ButLine1[10], {215, 286, 274, 286, p::kColorWhite});
  ExpectLine(form.ButLine1[11], {273, 285, 273, 310, p::kColorBlack});
  ExpectLine(form.ButLine1[12], {215, 309, 274, 309, p::kColorBlack});
}

TEST(CreateButton, StateColoursOfTheBevel) {
  struct Case {
    const char* state;
    Color leftTop;
    Color rightBottom;
  } cases[] = {{"DOWN", p::kColorBlack, p::kColorWhite},
               {"UP", p::kColorWhite, p::kColorBlack},
               {"down", p::kColorWhite, p::kColorBlack}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    UiProgram program;
    TForm form(program.ctx);
    MakeBackUp(form, 1);
    const float captionTop = form.ButTextLabel1[1]->top;
    // Redrawing the state recolours the lines only. The caption's top is captured beforehand to
    // show that the caption is not shifted.
    DrawButtonState(form, 1, "BUTTON1", c.state, 214, 285, 60, 25);
    EXPECT_EQ(form.ButLine1[1]->borderColor, c.leftTop);
    EXPECT_EQ(form.ButLine1[2]->borderColor, c.leftTop);
    EXPECT_EQ(form.ButLine1[3]->borderColor, c.rightBottom);
    EXPECT_EQ(form.ButLine1[4]->borderColor, c.rightBottom);
    EXPECT_FLOAT_EQ(form.ButTextLabel1[1]->top, captionTop);  // the caption does not move
  }
}

// Alignment 0 appends one space and alignment 1 prepends one. Alignment 2 adds none.
// SetButtonCaption then stores "Load" unpadded whatever the alignment was at creation.
TEST(CreateButton, CaptionPaddingFollowsTheAlignment) {
  struct Case {
    int alignment;
    const char* caption;
  } cases[] = {{0, "Save "}, {1, " Save"}, {2, "Save"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alignment);
    UiProgram program;
    TForm form(program.ctx);
    CreateButton(form, 2, "BUTTON3", 10, 10, 60, 25, "Save", 0, 0, "ARIAL", 10, c.alignment, "",
                 0, 0, 0);
    EXPECT_EQ(form.ButTextLabel3[2]->caption, c.caption);
    SetButtonCaption(form, 2, "BUTTON3", "Load");
    EXPECT_EQ(form.ButTextLabel3[2]->caption, "Load");
  }
}

// A height of 2 is raised to 3 for both labels. Otherwise the caption label is 16 high, limited to
// the button's height: 10 gives 10 and 40 gives 16. In every case the caption never starts above
// the base label.
TEST(CreateButton, HeightRules) {
  struct Case {
    const char* label;
    float height;
    float baseHeight;
    float textHeight;
  } cases[] = {
      {"a height of 2 becomes 3", 2, 3, 3},
      {"a text taller than the button is cut to its height", 10, 10, 10},
      {"a tall button keeps the text height", 40, 40, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    UiProgram program;
    TForm form(program.ctx);
    CreateButton(form, 1, "BUTTON1", 10, 10, 60, c.height, "X", 0, 0, "ARIAL", 10, 2, "", 0, 0,
                 0);
    EXPECT_FLOAT_EQ(form.ButLabel1[1]->height, c.baseHeight);
    EXPECT_FLOAT_EQ(form.ButTextLabel1[1]->height, c.textHeight);
    EXPECT_GE(form.ButTextLabel1[1]->top, form.ButLabel1[1]->top);
  }
}

// A 20 by 20 button at 100,100 with a 16 by 16 icon. Left is 100 + (20 - 16)/2 = 102. Top is 106,
// which is 4 above the button's middle at 110.
TEST(CreateButton, PicturePlacement) {
  struct Case {
    const char* label;
    std::int16_t picture;
    bool visible;
    float left, top;
  } cases[] = {
      {"below 101 shows no image", 100, false, 0, 0},
      {"icon 104 centred across, a quarter above the middle", 104, true, 102, 106},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    UiProgram program;
    TForm form(program.ctx);
    CreateButton(form, 1, "BUTTON1", 100, 100, 20, 20, "", 0, 0, "ARIAL", 10, 2, "", c.picture,
                 16, 16);
    const Control& image = *form.ButImage1[1];
    EXPECT_EQ(image.visible, c.visible);
    // A hidden image has no position worth checking, so only its visibility is compared.
    if (!c.visible) continue;
    EXPECT_FLOAT_EQ(image.left, c.left);
    EXPECT_FLOAT_EQ(image.top, c.top);
    EXPECT_FLOAT_EQ(image.width, 16);
    EXPECT_EQ(image.pictureNumber, c.picture);
  }
}

TEST(ButtonLines, ElementsOfEachIndex) {
  struct Case {
    std::int16_t index;
    std::int16_t first;
  } cases[] = {{0, 1}, {1, 1}, {2, 5}, {5, 17}, {10, 37}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    for (int line = 1; line <= 4; ++line) {
      EXPECT_EQ(ButtonLineElement(c.index, line), c.first + line - 1);
    }
  }
  UiProgram program;
  TForm form(program.ctx);
  RunButtonLines(form, "BUTTON4", 5, "LOAD", true);
  for (std::int16_t e : {17, 18, 19, 20}) EXPECT_TRUE(form.ButLine4.Exists(e));
  RunButtonLines(form, "BUTTON4", 5, "SETVISIBLE", true);
  EXPECT_TRUE(form.ButLine4[18]->visible);
  RunButtonLines(form, "BUTTON4", 5, "UNLOAD", true);
  EXPECT_FALSE(form.ButLine4.Exists(17));
  // UNLOAD on elements that are already gone must neither throw nor create anything.
  RunButtonLines(form, "BUTTON4", 5, "UNLOAD", true);  // removing again changes nothing
}

// The style must match "BUTTON1", "BUTTON3" or "BUTTON4" exactly. A lowercase name, an empty name
// or an unsupported number leaves both sets 1 and 2 without an element at index 1.
TEST(DrawnButtons, UnknownStylesDoNothing) {
  UiProgram program;
  TForm form(program.ctx);
  for (const char* style : {"BUTTON2", "button1", "", "BUTTON5"}) {
    SCOPED_TRACE(style);
    CreateButton(form, 1, style, 10, 10, 60, 25, "X", 0, 0, "ARIAL", 10, 2, "", 0, 0, 0);
    RunButtonLines(form, style, 1, "LOAD", true);
    EXPECT_FALSE(form.ButLabel1.Exists(1));
    EXPECT_FALSE(form.ButLabel2.Exists(1));
    EXPECT_FALSE(form.ButLine1.Exists(1));
    EXPECT_FALSE(form.ButLine2.Exists(1));
  }
}

TEST(DrawnButtons, HighlightColoursTheSelectedTextLabel) {
  UiProgram program;
  TForm form(program.ctx);
  for (std::int16_t i = 1; i <= 4; ++i) {
    CreateButton(form, i, "BUTTON1", 10 + 60 * i, 10, 60, 25, "F", 0, 0, "ARIAL", 10, 2, "", 0,
                 0, 0);
  }
  // Indexes 1 to 4 are recoloured, and index 2 gets the second colour (200) while the others get
  // the first (100).
  HighlightButton(form, "BUTTON1", 1, 4, 2, 100, 200);
  EXPECT_EQ(form.ButTextLabel1[1]->foreColor, 100u);
  EXPECT_EQ(form.ButTextLabel1[2]->foreColor, 200u);
  EXPECT_EQ(form.ButTextLabel1[3]->foreColor, 100u);
  EXPECT_EQ(form.ButTextLabel1[4]->foreColor, 100u);
}

// Button 2 is made in both styles "BUTTON1" and "BUTTON3", so each call's style argument decides
// which set it touches.
TEST(DrawnButtons, UnloadMoveVisibleAndFont) {
  UiProgram program;
  TForm form(program.ctx);
  CreateButton(form, 2, "BUTTON1", 10, 10, 60, 25, "A", 0, 0, "ARIAL", 10, 2, "", 104, 16, 16);
  CreateButton(form, 2, "BUTTON3", 10, 50, 60, 25, "B", 0, 0, "ARIAL", 10, 2, "", 0, 0, 0);
  SetButtonVisible(form, 2, "BUTTON1", false);
  EXPECT_FALSE(form.ButLabel1[2]->visible);
  EXPECT_FALSE(form.ButLine1[5]->visible);
  MoveButtonLeft(form, 2, "BUTTON1", 300);
  // MoveButtonLeft also shows the button again. The image is placed at the new left, 300, and the
  // left bevel line at 300 + 1.
  EXPECT_TRUE(form.ButLabel1[2]->visible);
  EXPECT_FLOAT_EQ(form.ButImage1[2]->left, 300);
  EXPECT_FLOAT_EQ(form.ButLine1[5]->x1, 301);
  MoveButtonLeft(form, 2, "BUTTON3", 300);  // only style "BUTTON1" moves
  EXPECT_FLOAT_EQ(form.ButLabel3[2]->left, 10);
  SetButtonFont(form, 2, "BUTTON3", "TIMES NEW ROMAN");
  EXPECT_EQ(form.ButTextLabel3[2]->font.name, "TIMES NEW ROMAN");
  UnloadButton(form, 2, "BUTTON1");
  EXPECT_FALSE(form.ButLabel1.Exists(2));
  EXPECT_FALSE(form.ButImage1.Exists(2));
  EXPECT_FALSE(form.ButLine1.Exists(5));
  // For "BUTTON3" the unload removes only the line elements. The base label stays, unlike with
  // "BUTTON1".
  UnloadButton(form, 2, "BUTTON3");  // lines only
  EXPECT_FALSE(form.ButLine3.Exists(5));
  EXPECT_TRUE(form.ButLabel3.Exists(2));
}

// From one field at index 4 (100,100 sized 200 by 20) this builds three parts. The value label is
// inset to left 102 and width 197. A framing shape gets border width 1. A bold size-8 title sits
// at index 5 with top 100 - 15 = 85. The drawn button lies at the right end, left 100 + 200 - 20 =
// 280, with width 20, height 20 - 1 = 19 and picture 109.
TEST(DrawnButtons, TitledFieldMakesValueFrameTitleAndButton) {
  UiProgram program;
  TForm form(program.ctx);
  RunTitledField(form, 4, 100, 100, 200, 20, "Arial", "Font", 0, 16777215, 128, 0, "ARIAL", 10,
                 0, "", 109, 16, 16);
  EXPECT_EQ(form.Label1[4]->caption, "Arial");
  EXPECT_FLOAT_EQ(form.Label1[4]->left, 102);
  EXPECT_FLOAT_EQ(form.Label1[4]->width, 197);
  EXPECT_EQ(form.Shape1[4]->borderWidth, 1);
  EXPECT_EQ(form.Label1[5]->caption, "Font");
  EXPECT_FLOAT_EQ(form.Label1[5]->top, 85);
  EXPECT_TRUE(form.Label1[5]->font.bold);
  EXPECT_DOUBLE_EQ(form.Label1[5]->font.size, 8);
  EXPECT_FLOAT_EQ(form.ButLabel1[4]->left, 280);
  EXPECT_FLOAT_EQ(form.ButLabel1[4]->width, 20);
  EXPECT_FLOAT_EQ(form.ButLabel1[4]->height, 19);
  EXPECT_EQ(form.ButImage1[4]->pictureNumber, 109);
}

// Press at one client point and release at another, on a shown form.
struct PressCase {
  // Each case gives the press and release points in client pixels, and whether the base label is
  // enabled when the form is shown.
  const char* label;
  bool modal;
  const char* style;
  int pressX, pressY;
  int releaseX, releaseY;
  bool baseEnabled;
  // Every event name expected in order. An empty list means the press is not routed to the button
  // at all.
  std::vector<std::string> names;
};

TEST(ButtonPressRelease, RoutesAndRedraws) {
  // The button spans pixels 100..159 across and 100..124 down; its caption
  // label 102..157; the text label of a "BUTTON4" raises nothing on TForm.
  PressCase cases[] = {
      {"click on the caption", false, "BUTTON1", 130, 112, 130, 112, true,
       {"Button1MouseDown", "Button1MouseClick"}},
      {"released off the button", false, "BUTTON1", 130, 112, 200, 112, true,
       {"Button1MouseDown", "Button1MouseUp"}},
      {"released on the right edge of the base label", false, "BUTTON3", 101, 101, 160, 101,
       true, {"Button3MouseDown", "Button3MouseClick"}},
      {"released past the right edge", false, "BUTTON3", 101, 101, 161, 101, true,
       {"Button3MouseDown", "Button3MouseUp"}},
      {"base label pressed", false, "BUTTON4", 101, 101, 101, 101, true,
       {"Button4MouseDown", "Button4MouseClick"}},
      {"text label of a BUTTON4 raises nothing", false, "BUTTON4", 130, 112, 130, 112, true, {}},
      {"TForm: text of a disabled button changes nothing", false, "BUTTON1", 130, 112, 130, 112,
       false, {}},
      {"TFormModal: text of a disabled button is pressed", true, "BUTTON1", 130, 112, 130, 112,
       false, {"Button1MouseDown", "Button1MouseClick"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    UiProgram program;
    std::unique_ptr<Form> form;
    // The modal case covers the form kind that still presses a disabled button's caption.
    if (c.modal) {
      form = std::make_unique<TFormModal>(program.ctx);
      form->Tag = "ABOUTKESTRFORMPROC";
    } else {
      form = std::make_unique<TForm>(program.ctx);
      form->Tag = "GETMAINMENUPROC";
    }
    CreateButton(*form, 2, c.style, 100, 100, 60, 25, "Press", 0, 12632256, "ARIAL", 10, 2, "1",
                 0, 0, 0);
    // The style's set number picks the arrays: "BUTTON3" reads ButLabel3 and ButLine3.
    const int set = ButtonSetOf(c.style);
    ControlArray& base = *form->Array("ButLabel" + std::to_string(set));
    ControlArray& lines = *form->Array("ButLine" + std::to_string(set));
    // Set before Show, so the hit test sees the state already in place.
    base[2]->enabled = c.baseEnabled;
    (void)form->Show();
    auto& window = UiProgram::WindowOf(*form);
    window.InjectMouseDown(c.pressX, c.pressY);
    const bool routedDown = !c.names.empty();
    // While held: drawn "DOWN" when the press counted.
    EXPECT_EQ(lines[5]->borderColor, routedDown ? p::kColorBlack : p::kColorWhite);
    window.InjectMouseUp(c.releaseX, c.releaseY);
    // Release redraws the button raised wherever it happens, even off the button, where MouseUp
    // replaces MouseClick.
    EXPECT_EQ(lines[5]->borderColor, p::kColorWhite);  // "UP" again
    EXPECT_EQ(program.Names(), c.names);
    // Every event recorded must come from button index 2.
    for (const auto& e : program.events) EXPECT_EQ(e.index, 2);
  }
}

}  // namespace
}  // namespace kestrova
