// What the keyboard viewer draws: the grid lines, the title, the 48 key and
// character cells, the seven buttons, and the window's place and size. All
// positions are reference units, scaled by the control factory.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "app/ui/controls/control_factory.h"
#include "app/ui/controls/drawn_buttons.h"
#include "app/viewer/kb_view_form.h"
#include "shared/key_types.h"

namespace kestrova::viewer {

namespace {

constexpr std::array<const char*, kViewerButtonCount> kButtonCaptions = {
    "Normal", "Shift", "Ctrl", "Alt", "F2", "Link Key", "Minimise"};
constexpr float kButtonTop = 209;
constexpr float kButtonWidth = 71;
constexpr float kButtonHeight = 25;
constexpr float kFirstButtonLeft = 70;
constexpr char kKeyFontName[] = "TIMES NEW ROMAN";

// A label shows its caption up to the first character of code 0, as the
// platform's labels do: a cell of code 0 is empty.
std::string CellCaption(const std::string& text) { return text.substr(0, text.find('\0')); }

// One vertical grid line pair: black at x, light at x + 1.
void DrawColumnLines(Form& form, int k) {
  const float x = kGridLeft + kCellWidth * static_cast<float>(k);
  const auto first = static_cast<std::int16_t>(2 * k + 1);
  RunControl(form, first, "LINE1", x, kGridTop, x, kGridBottom, "", 0, 0, "", 1, 0, "");
  RunControl(form, static_cast<std::int16_t>(first + 1), "LINE1", x + 1, kGridTop, x + 1,
             kGridBottom, "", 0, kGridShadeColor, "", 1, 0, "");
}

// One horizontal grid line pair: black at y − 1, light at y.
void DrawRowLines(Form& form, int r) {
  const float y = kGridTop + kCellHeight * static_cast<float>(r);
  const auto first = static_cast<std::int16_t>(2 * r + 1);
  RunControl(form, first, "LINE2", kGridLeft, y - 1, kGridRight, y - 1, "", 0, 0, "", 1, 0, "");
  RunControl(form, static_cast<std::int16_t>(first + 1), "LINE2", kGridLeft, y, kGridRight, y, "",
             0, kGridShadeColor, "", 1, 0, "");
}

// The pixel edge a control reaches to the right and at the bottom.
struct Extent {
  float right = 0;
  float bottom = 0;
};

Extent ExtentOf(const Control& c) {
  if (c.type == ControlType::kLine) {
    return {std::max(c.x1, c.x2) + 1, std::max(c.y1, c.y2) + 1};
  }
  return {c.left + c.width, c.top + c.height};
}

}  // namespace

double CellFontSize(const platform::Fonts& fonts, const std::string& fontName, float scaleX,
                    float scaleY) {
  const double budget = kCellTextHeight * scaleY;
  const double described = kCellFontSize * scaleX;
  TextFont font;
  font.name = fontName;
  auto fits = [&](double size) {
    font.size = size;
    const auto measured = fonts.MeasureText(font, "Wg");
    return !measured || measured->height <= budget;
  };
  if (fits(described)) return described;
  // Line heights grow about in proportion to the size: one proportional step
  // to a quarter point, then quarter points up or down to the largest size
  // whose line fits.
  font.size = described;
  const int tall = fonts.MeasureText(font, "Wg")->height;
  double size = std::max(1.0, std::floor(described * budget / tall * 4) / 4);
  while (size + 0.25 < described && fits(size + 0.25)) size += 0.25;
  while (size > 1 && !fits(size)) size -= 0.25;
  return size;
}

CellOrigin CellOriginOf(int cell) {
  const int column = (cell - 1) % kGridColumns;
  const int row = (cell - 1) / kGridColumns;
  return {kGridLeft + kCellWidth * static_cast<float>(column),
          kGridTop + kCellHeight * static_cast<float>(row)};
}

// Step 6 of the Load event: ten vertical and seven horizontal line pairs,
// and the title label.
void KBViewForm::DrawGridAndTitle() {
  for (int k = 0; k <= 9; ++k) DrawColumnLines(*this, k);
  for (int r = 0; r <= 6; ++r) DrawRowLines(*this, r);
  RunControl(*this, 1, "LABEL3", 1, 1, 637, 18, "", kViewerYellow, kViewerDarkBlue, "ARIAL", 8, 2,
             "11");
}

// The cells reach over the grid lines (a key label starts on its cell's light
// line, a character label ends past the next cell's black one): the lines are
// brought in front of them so the grid stays whole.
void KBViewForm::KeepGridInFront() {
  for (ControlArray* lines : {&Line1, &Line2}) {
    for (std::int16_t i : lines->Indices()) {
      if (i != 0) (void)lines->BringToFront(i);
    }
  }
}

// Creates the cells that do not exist yet (all 48 at the first drawing after
// the window was built). Each cell has a key label and a character label, 35
// units wide and as high as the cell between its grid lines, their text
// centred both ways; the keys are in TIMES NEW ROMAN.
void KBViewForm::CreateMissingCells() {
  const ProgramContext& ctx = Context();
  double keySize = 0;  // measured once, when the first missing cell is made
  for (std::int16_t i = 1; i <= kViewerCells; ++i) {
    if (Label1.Exists(i) && Label2.Exists(i)) continue;
    if (keySize == 0) {
      keySize = CellFontSize(ctx.platform.fonts, kKeyFontName, ctx.glScaleX, ctx.glScaleY);
    }
    const CellOrigin o = CellOriginOf(i);
    RunControl(*this, i, "LABEL1", o.x + 1, o.y + 1, 35, kCellLabelHeight, "", kViewerDarkBlue,
               kViewerBackColor, kKeyFontName, 20, 2, "");
    RunControl(*this, i, "LABEL2", o.x + 36, o.y + 1, 35, kCellLabelHeight, "", kViewerYellow,
               kViewerBackColor, ViewerFont, 20, 2, "");
    Label1.Get(i)->font.size = keySize;
    Label1.Get(i)->verticalCentre = true;
    Label2.Get(i)->verticalCentre = true;
  }
}

// The 48 cells over the key type's base characters in ascending order, then
// the title. Later drawings change only the cells' captions and fonts.
void KBViewForm::DrawViewerKeys() {
  CreateMissingCells();
  const BaseCharacterOrder& order = BaseCharactersOf(ViewerKeyType);
  const ProgramContext& ctx = Context();
  const double size = CellFontSize(ctx.platform.fonts, ViewerFont, ctx.glScaleX, ctx.glScaleY);
  for (std::int16_t i = 1; i <= kViewerCells; ++i) {
    const int code = order.codes[i - 1];
    Label1.Get(i)->caption = std::string(1, static_cast<char>(code));
    Control& character = *Label2.Get(i);
    character.font.name = ViewerFont;
    character.font.size = size;
    character.caption = CellCaption(ViewerKeyText(code));
  }
  if (Control* title = Label3.Get(1)) {
    title->caption = ViewerTitle();
    title->font.underline = true;
  }
  Refresh();
}

// Step 8 of the Load event: "Normal" to "Link Key" and "Minimise" in a row
// below the grid.
void KBViewForm::CreateViewerButtons() {
  for (int i = 1; i <= kViewerButtonCount; ++i) {
    const float left = kFirstButtonLeft + kButtonWidth * static_cast<float>(i - 1);
    CreateButton(*this, static_cast<std::int16_t>(i), "BUTTON1", left, kButtonTop, kButtonWidth,
                 kButtonHeight, kButtonCaptions[i - 1], 0, kViewerBackColor, "ARIAL", 10, 2,
                 i == kMinimiseButton ? "1" : "", 0, 0, 0);
  }
}

// Step 9 of the Load event: back colour, the window at the left edge below
// the middle of the screen, shown, in front and with the keyboard focus.
void KBViewForm::PlaceAndShow() {
  SetBackColor(kViewerBackColor);
  const ProgramContext& ctx = Context();
  (void)Move(0, ScreenTwipsY(ctx, 2200 * ctx.glScaleY), ScreenTwipsX(ctx, 9600 * ctx.glScaleX),
             ScreenTwipsY(ctx, 3900 * ctx.glScaleY));
  FitClientToContents();
  (void)Show();
  if (Window() != nullptr) {
    (void)Window()->BringToForeground();
    (void)Window()->Focus();
  }
}

// The window's size is given for its outer frame, and frames differ between
// systems: where the client area comes out smaller than the grid, title and
// buttons, the window grows by the difference so nothing is cut off. It
// stays on the screen area (the work area less the main window's title bar,
// so never under the taskbar): it grows at most to the area's size and moves
// back left or up where it would pass the area's edge (a frame a few pixels
// wider than a screen the grid fills may then cover the grid's last pixels).
void KBViewForm::FitClientToContents() {
  Extent need;
  for (ControlArray* array : Arrays()) {
    for (std::int16_t i : array->Indices()) {
      const Control* c = array->Get(i);
      if (i == 0 || c == nullptr || !c->visible) continue;
      const Extent e = ExtentOf(*c);
      need.right = std::max(need.right, e.right);
      need.bottom = std::max(need.bottom, e.bottom);
    }
  }
  const platform::PixelSize client = ClientSize();
  const double growX = std::max(0.0, std::ceil(double{need.right}) - client.width);
  const double growY = std::max(0.0, std::ceil(double{need.bottom}) - client.height);
  if (client.width <= 0 || (growX == 0 && growY == 0)) return;
  const ProgramContext& ctx = Context();
  const platform::TwipsRect at = Position();
  const platform::PixelRect screen = ctx.screenArea;
  // A screen that reports no size does not limit the window.
  constexpr double kUnlimited = 1e12;
  const double screenWidth = screen.width > 0 ? screen.width * ctx.glTwipsPerPixelX : kUnlimited;
  const double screenHeight = screen.height > 0 ? screen.height * ctx.glTwipsPerPixelY : kUnlimited;
  const double width = std::min(at.width + growX * ctx.glTwipsPerPixelX, screenWidth);
  const double height = std::min(at.height + growY * ctx.glTwipsPerPixelY, screenHeight);
  (void)Move(std::clamp(at.left, 0.0, screenWidth - width),
             std::clamp(at.top, 0.0, screenHeight - height), width, height);
}

}  // namespace kestrova::viewer
