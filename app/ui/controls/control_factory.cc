// The control factory: one call creates or re-places an element of a
// template form's control array from reference-screen units.
#include "app/ui/controls/control_factory.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace kestrova {

namespace {

// The number at the start of a text, as the platform's Val reads it: leading
// spaces skipped, an optional sign, digits and one decimal point; 0 when none.
double LeadingNumber(std::string_view text) {
  // Example: " -1 2.5x" skips the leading space, keeps the sign, passes over the inner space and
  // stops at x, reading "-12.5".
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string digits;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) digits += text[i++];
  bool point = false;
  for (; i < text.size(); ++i) {
    const char ch = text[i];
    if (std::isdigit(static_cast<unsigned char>(ch))) {
      digits += ch;
    } else if (ch == '.' && !point) {
      point = true;
      digits += ch;
    } else if (ch != ' ') {
      break;
    }
  }
  // A lone sign or point has no digit to read, so it gives 0 without reaching strtod.
  if (digits.empty() || digits == "-" || digits == "+" || digits == ".") return 0;
  return std::strtod(digits.c_str(), nullptr);
}

// Border width of shapes and lines from the font-size argument: 0 or above 3 gives 1.
int BorderWidthOf(std::int16_t fontSize) {
  // fontSize 2 gives 2; 0, negative values and 4 give 1.
  return (fontSize <= 0 || fontSize > 3) ? 1 : fontSize;
}

enum class Kind {
  kNone, kLabel, kText, kGIText, kGIRtf, kButton2, kRect, kLine, kCheck, kPicture, kImage, kTimer
};

// The kind of a kind string and the array it fills.
std::pair<Kind, std::string_view> KindOf(std::string_view kind) {
  // Matching is exact and case-sensitive, so "label1" gives kNone and RunControl does nothing.
  // LINE1 to LINE3 and IMAGE1 to IMAGE3 share one kind but fill different arrays.
  if (kind == "LABEL1") return {Kind::kLabel, "Label1"};
  if (kind == "LABEL2") return {Kind::kLabel, "Label2"};
  if (kind == "LABEL3") return {Kind::kLabel, "Label3"};
  if (kind == "TEXT") return {Kind::kText, "Text1"};
  if (kind == "GITEXT1") return {Kind::kGIText, "GIText1"};
  if (kind == "GIRTF1") return {Kind::kGIRtf, "GIRTF1"};
  if (kind == "BUTTON2") return {Kind::kButton2, "Button2"};
  if (kind == "RECT") return {Kind::kRect, "Shape1"};
  if (kind == "LINE1") return {Kind::kLine, "Line1"};
  if (kind == "LINE2") return {Kind::kLine, "Line2"};
  if (kind == "LINE3") return {Kind::kLine, "Line3"};
  if (kind == "CHECK1") return {Kind::kCheck, "Check1"};
  if (kind == "PICTURE1") return {Kind::kPicture, "Picture1"};
  if (kind == "IMAGE1") return {Kind::kImage, "Image1"};
  if (kind == "IMAGE2") return {Kind::kImage, "Image2"};
  if (kind == "IMAGE3") return {Kind::kImage, "Image3"};
  if (kind == "TIMER1") return {Kind::kTimer, "Timer1"};
  return {Kind::kNone, ""};
}

// Sets only the three style flags; the font's name and size stay as they are.
void ApplyBUI(Control& c, std::string_view bui) {
  BuiStyle s = ParseBUI(bui);
  c.font.bold = s.bold;
  c.font.underline = s.underline;
  c.font.italic = s.italic;
}

}  // namespace

BuiStyle ParseBUI(std::string_view bui) {
  BuiStyle s;
  // "101" gives bold and italic; "1" gives bold only, because missing characters count as off.
  s.bold = bui.size() >= 1 && bui[0] == '1';
  s.underline = bui.size() >= 2 && bui[1] == '1';
  s.italic = bui.size() >= 3 && bui[2] == '1';
  return s;
}

TextFont FontFromBUI(std::string_view fontName, double size, std::string_view bui) {
  BuiStyle s = ParseBUI(bui);
  TextFont f;
  f.name = std::string(fontName);
  f.size = size;
  f.bold = s.bold;
  f.underline = s.underline;
  f.italic = s.italic;
  return f;
}

void RunControl(Form& form, std::int16_t index, std::string_view kind, float left, float top,
                float width, float height, std::string& text, Color foreColor, Color backColor,
                std::string_view fontName, std::int16_t fontSize, std::int16_t alignment,
                std::string_view bui) {
  // An unknown kind, or a form without the named array, returns before anything is loaded.
  auto [k, arrayName] = KindOf(kind);
  if (k == Kind::kNone) return;
  ControlArray* array = form.Array(arrayName);
  if (array == nullptr) return;
  const ProgramContext& ctx = form.Context();
  const float sx = ctx.glScaleX;
  const float sy = ctx.glScaleY;

  // 1. Create the element (an existing one is taken as it is) and hide it.
  (void)array->Load(index);
  // Load's result is ignored; whether the element is new or old, only Get's answer decides whether
  // the call goes on. A reused element keeps any settings its kind does not overwrite.
  Control* c = array->Get(index);
  if (c == nullptr) return;
  // The element stays hidden while its properties change, so it appears only once every setting is
  // in place.
  c->visible = false;

  // 2. The kind's own settings, then the common part.
  float workingHeight = height;
  switch (k) {
    case Kind::kLabel:
      ApplyBUI(*c, bui);
      break;
    case Kind::kText:
      c->text.clear();
      ApplyBUI(*c, bui);
      break;
    case Kind::kGIText:
      c->text.clear();
      ApplyBUI(*c, bui);
      // For this kind, the height argument is the text's maximum length. The box height comes from
      // measuring a single space in the chosen font.
      c->maxLength = static_cast<int>(height);
      workingHeight = MeasureTextHeight(form, " ", fontName, fontSize, bui) * sy;
      break;
    case Kind::kGIRtf:
      c->text.clear();
      workingHeight = MeasureTextHeight(form, " ", fontName, fontSize, bui) * sy;
      break;
    case Kind::kButton2:
      // A leading number above 100 names an icon: "150" sets pictureNumber 150 and empties the
      // caller's text, while "50" or "OK" stays as the caption.
      if (LeadingNumber(text) > 100) {
        c->pictureNumber = static_cast<int>(LeadingNumber(text));
        text.clear();
      }
      c->caption = text;
      break;
    case Kind::kRect:
      c->left = left * sx;
      c->top = top * sy;
      c->width = width * sx;
      c->height = height * sy;
      // Shapes take their border colour from backColor and their border width from the font-size
      // argument.
      c->borderColor = backColor;
      c->borderStyle = 1;
      c->borderWidth = BorderWidthOf(fontSize);
      break;
    case Kind::kLine:
      // For a line, the width and height arguments are the end point's coordinates, not a size.
      c->x1 = left * sx;
      c->y1 = top * sy;
      c->x2 = width * sx;
      c->y2 = height * sy;
      c->borderColor = backColor;
      c->borderStyle = 1;
      c->borderWidth = BorderWidthOf(fontSize);
      break;
    // A check box gets a scaled position, both colours, and starts unchecked with value 0.
    case Kind::kCheck:
      c->left = left * sx;
      c->top = top * sy;
      c->foreColor = foreColor;
      c->backColor = backColor;
      c->width = 15;
      c->height = height;
      c->value = 0;
      break;
    case Kind::kPicture:
      c->left = left * sx;
      c->top = top * sy;
      c->width = width * sx;
      c->height = height * sy;
      break;
    case Kind::kImage:
      c->left = left * sx;
      c->top = top * sy;
      c->width = width;
      c->height = height;
      break;
    case Kind::kTimer:
      // A timer is left disabled with interval 0, and the return skips step 3, so it stays hidden.
      c->timerEnabled = false;
      c->interval = 0;
      return;  // a timer is never shown
    case Kind::kNone:
      return;
  }

  // The five text kinds share position, size, background and font. Only labels and text boxes take
  // foreground colour and alignment, so BUTTON2 and GIRTF1 keep their own.
  const bool common = k == Kind::kLabel || k == Kind::kText || k == Kind::kGIText ||
                      k == Kind::kGIRtf || k == Kind::kButton2;
  if (common) {
    c->left = left * sx;
    c->top = top * sy;
    c->width = width * sx;
    c->height = workingHeight * sy;
    c->backColor = backColor;
    c->font.name = std::string(fontName);
    // The font size scales with the horizontal factor: 10 points at glScaleX 2 becomes 20.
    c->font.size = fontSize * sx;
    if (k == Kind::kLabel || k == Kind::kText || k == Kind::kGIText) {
      c->foreColor = foreColor;
      c->alignment = alignment;
    }
    switch (k) {
      case Kind::kLabel:
        c->caption = text;
        // A label with alignment 1 is made one reference unit narrower.
        if (alignment == 1) c->width -= 1 * sx;
        break;
      case Kind::kText:
        c->text = text;
        c->selStart = 0;
        c->height = height / sy;
        break;
      case Kind::kGIText:
        c->text = text;
        c->selStart = 0;
        c->height = workingHeight / sy;
        break;
      default:
        break;
    }
  }

  // 3. Show it.
  c->visible = true;
  // The form is refreshed after the element is shown, so it is drawn.
  form.Refresh();
}

void RunControl(Form& form, std::int16_t index, std::string_view kind, float left, float top,
                float width, float height, std::string_view text, Color foreColor,
                Color backColor, std::string_view fontName, std::int16_t fontSize,
                std::int16_t alignment, std::string_view bui) {
  // The copy absorbs BUTTON2's emptying of the text, leaving the caller's text untouched.
  std::string copy(text);
  RunControl(form, index, kind, left, top, width, height, copy, foreColor, backColor, fontName,
             fontSize, alignment, bui);
}

platform::PixelRect ScreenAreaOf(const ProgramContext& ctx) {
  const auto& screen = ctx.platform.screen;
  platform::PixelRect area =
      ctx.mainWindow != nullptr ? ctx.mainWindow->MaximisedClientArea() : screen.WorkArea(nullptr);
  // If either source gives an empty area, the whole resolution at the origin is used instead.
  if (area.width <= 0 || area.height <= 0) {
    const platform::PixelSize size = screen.Resolution();
    area = {0, 0, size.width, size.height};
  }
  return area;
}

void MeasureScreen(ProgramContext& ctx) {
  const auto& screen = ctx.platform.screen;
  // The twips per pixel are stored even when the area check below fails.
  ctx.glTwipsPerPixelX = static_cast<float>(screen.TwipsPerPixelX());
  ctx.glTwipsPerPixelY = static_cast<float>(screen.TwipsPerPixelY());
  const platform::PixelRect area = ScreenAreaOf(ctx);
  // If even the fallback area is empty, screenArea and both scale factors keep their previous
  // values.
  if (area.width <= 0 || area.height <= 0) return;
  ctx.screenArea = area;
  // A 1280 by 960 area gives glScaleX 2 and glScaleY 2; a 1366 by 728 area gives about 2.13 and
  // 1.52.
  ctx.glScaleX = static_cast<float>(area.width) / kReferenceWidth;
  ctx.glScaleY = static_cast<float>(area.height) / kReferenceHeight;
}

float ScreenTwipsX(const ProgramContext& ctx, float referenceTwips) {
  // 150 reference twips are 10 pixels, so on a screen of 12 twips per pixel this returns 120.
  return referenceTwips / kReferenceTwipsPerPixel * ctx.glTwipsPerPixelX;
}

float ScreenTwipsY(const ProgramContext& ctx, float referenceTwips) {
  return referenceTwips / kReferenceTwipsPerPixel * ctx.glTwipsPerPixelY;
}

namespace {

std::optional<platform::PixelSize> MeasureOnForm(Form& form, std::string_view text,
                                                 std::string_view fontName,
                                                 std::int16_t fontSize, std::string_view bui) {
  // The form's font is replaced and kept afterwards; the size given is the unscaled point size.
  form.font = FontFromBUI(fontName, fontSize, bui);
  return form.Context().platform.fonts.MeasureText(form.font, text);
}

}  // namespace

float MeasureTextWidth(Form& form, std::string_view text, std::string_view fontName,
                       std::int16_t fontSize, std::string_view bui) {
  auto size = MeasureOnForm(form, text, fontName, fontSize, bui);
  // An empty result from MeasureText gives 0, here and in the height below.
  return size ? static_cast<float>(size->width) : 0.0f;
}

float MeasureTextHeight(Form& form, std::string_view text, std::string_view fontName,
                        std::int16_t fontSize, std::string_view bui) {
  auto size = MeasureOnForm(form, text, fontName, fontSize, bui);
  return size ? static_cast<float>(size->height) : 0.0f;
}

bool ControlExists(const ControlArray& array, std::int16_t index) { return array.Exists(index); }

std::int32_t RoundUp(double x) {
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  // NaN gives 0. Values at or beyond int32's range clamp to its ends instead of overflowing the
  // cast.
  if (std::isnan(x)) return 0;
  if (x >= kMax) return std::numeric_limits<std::int32_t>::max();
  if (x <= kMin) return std::numeric_limits<std::int32_t>::min();
  // Nearest whole number, ties to even, as the platform converts; then up
  // by one when x lies above it.
  const double nearest = std::nearbyint(x);
  // Examples: 2.3 rounds to 2 and goes up to 3; 2.5 rounds to 2 (the even neighbour) and goes up
  // to 3; 3.5 rounds to 4 and stays; -2.3 rounds to -2 and stays.
  auto n = static_cast<std::int32_t>(nearest);
  // The bound check keeps the increment from overflowing.
  if (x > nearest && n < std::numeric_limits<std::int32_t>::max()) ++n;
  return n;
}

}  // namespace kestrova
