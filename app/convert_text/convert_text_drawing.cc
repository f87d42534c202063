// What the "Convert Text" window shows and where: the side fields and their
// lists, the two boxes, the marks line and the buttons, on a window centred
// on the work area and scaled to the screen's text size.
#include <algorithm>
#include <cmath>

#include "app/convert_text/convert_text_form.h"
#include "app/ui/controls/unicode_font.h"

namespace kestrova::convert_text {

namespace {

constexpr Color kWindowColor = 10138823;  // the viewer's beige
constexpr Color kFieldColor = 16777215;
constexpr Color kListColor = 15263976;
constexpr Color kPickedColor = 9181192;
constexpr Color kPickedTextColor = 65535;
constexpr char kLabelFont[] = "ARIAL";
// The client area in units of a 96-dot screen.
constexpr int kClientWidth = 600;
constexpr int kClientHeight = 456;

struct Box {
  float left, top, width, height;
};

void PlaceAt(Control* c, const Box& b, float scale) {
  if (c == nullptr) return;
  c->left = b.left * scale;
  c->top = b.top * scale;
  c->width = b.width * scale;
  c->height = b.height * scale;
  c->visible = true;
}

// At most kMostShownCharacters of a text: its end, where typing happens.
SideText ShownPart(const SideText& text) {
  if (text.size() <= kMostShownCharacters) return text;
  return text.substr(text.size() - kMostShownCharacters);
}

}  // namespace

// Labels 1-5: "&From", "&To", the text's title, "Result", the marks line.
// Label2 1-4 and 5-8: the rows of the two side lists.
void ConvertTextForm::CreateControls() {
  for (std::int16_t i = 1; i <= 5; ++i) (void)Label1.Load(i);
  for (std::int16_t i = 1; i <= 2 * kSideListRows; ++i) (void)Label2.Load(i);
  for (std::int16_t i = 1; i <= 2; ++i) {
    (void)Text1.Load(i);
    (void)RTF1.Load(i);
  }
  const char* captions[] = {"&Open...", "&Paste", "C&lear", "S&wap", "&Copy", "&Save...", "E&xit"};
  for (std::int16_t i = 1; i <= kButtonExit; ++i) {
    (void)Command1.Load(i);
    Command1.Get(i)->caption = captions[i - 1];
    Command1.Get(i)->tabIndex = 10 + i;
  }
  Command1.Get(kButtonExit)->cancel = true;
  Label1.Get(1)->caption = "&From";
  Label1.Get(2)->caption = "&To";
  Label1.Get(3)->caption = "Text - type it, paste it (Ctrl+V) or open a file:";
  Label1.Get(4)->caption = "Result:";
  Text1.Get(kFromIndex)->tabIndex = 1;
  Text1.Get(kToIndex)->tabIndex = 2;
  RTF1.Get(kFromIndex)->tabIndex = 3;
  RTF1.Get(kToIndex)->tabIndex = 4;
  SetBackColor(kWindowColor);
}

// The window centred on the work area, as large as its controls need on
// this screen's text size; on a work area too small for that, everything is
// drawn smaller so every control stays inside it.
void ConvertTextForm::PlaceWindow() {
  if (Window() == nullptr) return;
  const ProgramContext& ctx = Context();
  const platform::PixelRect area = shell_.Platform().screen.WorkArea(Window());
  scale_ = std::min({15.0f / ctx.glTwipsPerPixelX, area.width / float{kClientWidth + 16},
                     area.height / float{kClientHeight + 40}});
  const int width = static_cast<int>(std::lround((kClientWidth + 16) * scale_));
  const int height = static_cast<int>(std::lround((kClientHeight + 40) * scale_));
  const int left = area.left + (area.width - width) / 2;
  const int top = area.top + (area.height - height) / 2;
  (void)Window()->Move({left * double{ctx.glTwipsPerPixelX}, top * double{ctx.glTwipsPerPixelY},
                        width * double{ctx.glTwipsPerPixelX}, height * double{ctx.glTwipsPerPixelY}});
}

void ConvertTextForm::PlaceControls() {
  const float s = scale_;
  PlaceAt(Label1.Get(1), {10, 10, 48, 22}, s);
  PlaceAt(Text1.Get(kFromIndex), {60, 8, 230, 24}, s);
  PlaceAt(Label1.Get(2), {310, 10, 38, 22}, s);
  PlaceAt(Text1.Get(kToIndex), {350, 8, 240, 24}, s);
  for (int r = 0; r < kSideListRows; ++r) {
    const float top = 34.0f + 20.0f * static_cast<float>(r);
    PlaceAt(Label2.Get(static_cast<std::int16_t>(r + 1)), {60, top, 230, 20}, s);
    PlaceAt(Label2.Get(static_cast<std::int16_t>(r + 1 + kSideListRows)), {350, top, 240, 20}, s);
  }
  PlaceAt(Label1.Get(3), {10, 120, 580, 20}, s);
  PlaceAt(RTF1.Get(kFromIndex), {10, 140, 580, 112}, s);
  PlaceAt(Label1.Get(4), {10, 294, 80, 20}, s);
  PlaceAt(Label1.Get(5), {90, 294, 500, 20}, s);
  PlaceAt(RTF1.Get(kToIndex), {10, 314, 580, 100}, s);
  const float buttonLeft[] = {10, 110, 210, 310, 10, 110, 500};
  for (std::int16_t i = 1; i <= kButtonExit; ++i) {
    PlaceAt(Command1.Get(i), {buttonLeft[i - 1], i <= kButtonSwap ? 258.0f : 420.0f, 90, 28}, s);
  }
  for (std::int16_t i = 1; i <= 5; ++i) {
    Control* c = Label1.Get(i);
    c->font.name = kLabelFont;
    c->font.size = 10 * scale_ * Context().glTwipsPerPixelX / 15.0f;
    c->font.bold = i <= 4;
    c->backOpaque = false;
    c->wordWrap = false;
    c->verticalCentre = true;
  }
  Label1.Get(5)->alignment = 1;
  Label1.Get(5)->utf8Text = true;
}

// The first row of side `which`'s list that shows: the list keeps the
// picked side in view.
int ConvertTextForm::FirstShownRow(std::int16_t which) const {
  const int count = static_cast<int>(sideNames_.size());
  const int picked = RowOf(which == kFromIndex ? from_ : to_);
  return std::max(0, std::min(picked, count - kSideListRows));
}

// The fields name the picked sides; each list shows its rows, the picked one
// highlighted.
void ConvertTextForm::ShowSides() {
  for (std::int16_t which : {kFromIndex, kToIndex}) {
    const TextSide& side = which == kFromIndex ? from_ : to_;
    Control* field = Text1.Get(which);
    field->text = side.Name();
    field->backColor = kFieldColor;
    field->font.name = kLabelFont;
    field->font.size = 10 * scale_ * Context().glTwipsPerPixelX / 15.0f;
    const int first = FirstShownRow(which);
    for (int r = 0; r < kSideListRows; ++r) {
      Control* row = Label2.Get(static_cast<std::int16_t>(r + 1 + (which == kToIndex ? kSideListRows : 0)));
      const int at = first + r;
      const bool exists = at < static_cast<int>(sideNames_.size());
      const bool picked = exists && sideNames_[static_cast<std::size_t>(at)] == side.Name();
      row->caption = exists ? " " + sideNames_[static_cast<std::size_t>(at)] : std::string();
      row->useMnemonic = false;
      row->wordWrap = false;
      row->verticalCentre = true;
      row->backColor = picked ? kPickedColor : kListColor;
      row->foreColor = picked ? kPickedTextColor : 0;
      row->font.name = kLabelFont;
      row->font.size = 10 * scale_ * Context().glTwipsPerPixelX / 15.0f;
    }
  }
}

// The text and the result, each in its side's font (Unicode in a font that
// shows it), and the marks line.
void ConvertTextForm::ShowTexts() {
  if (unicodeFont_.empty()) unicodeFont_ = UnicodeTextFont(Context().platform.fonts);
  const float s = scale_ * Context().glTwipsPerPixelX / 15.0f;
  for (std::int16_t which : {kFromIndex, kToIndex}) {
    const TextSide& side = which == kFromIndex ? from_ : to_;
    Control* box = RTF1.Get(which);
    box->text = ShownText(side, ShownPart(which == kFromIndex ? source_ : result_.text));
    box->utf8Text = side.IsUnicode();
    box->font.name = side.IsUnicode() ? unicodeFont_ : side.font;
    box->font.size = 14 * s;
    box->borderStyle = 1;
    box->backColor = kFieldColor;
  }
  Label1.Get(5)->caption = MarksText();
  Refresh();
}

std::string ConvertTextForm::MarksText() const {
  if (source_.empty()) return {};
  if (result_.marks == 0) return "Every Character Converted.";
  const std::string mark = to_.IsUnicode() ? "\xEF\xBF\xBD" : "?";  // the line is UTF-8
  return std::to_string(result_.marks) + " Marked As " + mark + ": No Character For Them In The Target.";
}

// The lists' rows are list items of two lists; the boxes are named by their
// titles and give their text as Unicode where it is Unicode.
void ConvertTextForm::DescribeForReaders(platform::AccessibleNode& root) {
  for (platform::AccessibleNode& node : root.children) {
    const auto [array, index] = ControlOfAccessibleId(node.id);
    if (array == &Text1) node.name = index == kFromIndex ? "From" : "To";
    if (array == &RTF1) {
      const TextSide& side = index == kFromIndex ? from_ : to_;
      node.name = index == kFromIndex ? "Text" : "Result";
      node.valueIsUtf8 = side.IsUnicode();
      if (index == kToIndex) node.states |= platform::kStateReadOnly;
    }
  }
}

}  // namespace kestrova::convert_text
