/*
 * Stands in for the toolkit form, the host and the program's recordset so the engine can run with
 * no real form. MemoryMenuForm keeps control elements in arrays keyed by name and then index, and
 * drawn buttons keyed by style and index. RunControl and CreateButton make the entries, the
 * getters and setters read and change them, and Unload drops them all. Each form reads the host's
 * screen scale and text height through callbacks at the moment a control is made. MemoryRecordset
 * walks rows of strings by index, counting every move and, when asked, every field read.
 */
#include "app/ui/menu/testing/memory_menu.h"

#include <algorithm>
#include <cmath>

#include "app/ui/menu/menu_text.h"

namespace kestrova::menu {
namespace {

// The control array a factory kind makes, "" for an unknown kind.
std::string ArrayOfKind(const std::string& kind) {
  // Kinds outside this list map to "", which makes RunControl do nothing; "RECT" elements land in
  // "Shape1".
  if (kind == "LABEL1") return "Label1";
  if (kind == "LABEL2") return "Label2";
  if (kind == "LABEL3") return "Label3";
  if (kind == "TEXT") return "Text1";
  if (kind == "RECT") return "Shape1";
  if (kind == "LINE1") return "Line1";
  if (kind == "LINE2") return "Line2";
  if (kind == "LINE3") return "Line3";
  if (kind == "CHECK1") return "Check1";
  if (kind == "IMAGE1") return "Image1";
  if (kind == "IMAGE2") return "Image2";
  if (kind == "IMAGE3") return "Image3";
  return {};
}

}  // namespace

// The product is raised to the next whole number, and the tiny subtraction keeps a product that is
// already whole from going up by a rounding error: size 10 gives 16, size 9 gives 14.4 and so 15.
double MemoryTextHeight(int fontSize) { return std::ceil(fontSize * 4.0 / 3.0 * 1.2 - 1e-9); }

MemoryMenuForm::MemoryMenuForm(std::function<MenuScreen()> screen, std::function<double(int)> textHeight)
    : screen_(std::move(screen)), textHeight_(std::move(textHeight)) {}

// Gives nullptr when either the array or the index within it is absent.
const MemoryMenuForm::Element* MemoryMenuForm::Find(std::string_view array, int index) const {
  auto it = arrays_.find(array);
  if (it == arrays_.end()) return nullptr;
  auto element = it->second.find(index);
  return element == it->second.end() ? nullptr : &element->second;
}

// The const_cast is sound only because it is called on a non-const form.
MemoryMenuForm::Element* MemoryMenuForm::Mutable(std::string_view array, int index) {
  return const_cast<Element*>(Find(array, index));
}

const MemoryMenuForm::Button* MemoryMenuForm::FindButton(int index, const std::string& style) const {
  auto it = buttons_.find({style, index});
  return it == buttons_.end() ? nullptr : &it->second;
}

// The rectangle is stored even while the form is not loaded, but FormTwips reports nothing until
// loaded_ is set.
void MemoryMenuForm::MoveTwips(double left, double top, double width, double height) {
  twips_ = MenuRect{left, top, width, height};
}

std::optional<MenuRect> MemoryMenuForm::FormTwips() const {
  if (!loaded_) return std::nullopt;
  return twips_;
}

// Afterwards Exists and ButtonExists are false for every element; created_ and zCounter_ keep
// their counts.
void MemoryMenuForm::Unload() {
  arrays_.clear();
  buttons_.clear();
  loaded_ = false;
  shown_ = false;
}

double MemoryMenuForm::MeasureTextHeight(const std::string& text, const std::string& fontName, int fontSize,
                                         const std::string& bui) {
  // A font named "MISSING" measures as 0; otherwise it is one text height per line, so "a\nb" at
  // size 10 gives 32. bui is not read.
  if (fontName == "MISSING") return 0;
  long lines = 1 + static_cast<long>(std::count(text.begin(), text.end(), '\n'));
  return textHeight_(fontSize) * static_cast<double>(lines);
}

// Makes or re-places an element the way the control factory does: labels,
// text boxes and rectangles scaled in both directions, lines by their end
// points, check boxes 15 pixels wide, images at their own pixel size.
void MemoryMenuForm::RunControl(int index, const std::string& kind, double left, double top, double width,
                                double height, const std::string& text, std::uint32_t foreColor,
                                std::uint32_t backColor, const std::string& fontName, int fontSize,
                                int alignment, const std::string& bui) {
  // An unknown kind makes nothing and is not counted in created_.
  std::string array = ArrayOfKind(kind);
  if (array.empty()) return;
  MenuScreen s = screen_();
  auto& elements = arrays_[array];
  // try_emplace keeps an existing element, so re-placing it keeps any properties this kind's
  // branch does not set.
  auto [it, isNew] = elements.try_emplace(index);
  if (isNew) ++created_;
  Element& e = it->second;
  // Every make or re-place brings the element in front of all others.
  e.zOrder = ++zCounter_;
  MenuBui style = ParseBui(bui);
  MenuControlProps& p = e.props;
  // For lines, width and height carry the second end point; both ends are scaled and rect is left
  // as it was.
  if (kind.rfind("LINE", 0) == 0) {
    e.line = MenuLineEnds{left * s.glScaleX, top * s.glScaleY, width * s.glScaleX, height * s.glScaleY};
    p.backColor = backColor;
  } else if (kind == "CHECK1") {
    // The width is fixed at 15 and the height is not scaled.
    p.rect = MenuRect{left * s.glScaleX, top * s.glScaleY, 15, height};
    p.foreColor = foreColor;
    p.backColor = backColor;
    p.checked = false;
  } else if (kind.rfind("IMAGE", 0) == 0) {
    // Only the position is scaled; width and height stay as given.
    p.rect = MenuRect{left * s.glScaleX, top * s.glScaleY, width, height};
  } else if (kind == "RECT") {
    p.rect = MenuRect{left * s.glScaleX, top * s.glScaleY, width * s.glScaleX, height * s.glScaleY};
    p.backColor = backColor;
  } else {
    p.rect = MenuRect{left * s.glScaleX, top * s.glScaleY, width * s.glScaleX, height * s.glScaleY};
    p.foreColor = foreColor;
    p.backColor = backColor;
    p.fontName = fontName;
    // The font size follows the horizontal scale.
    p.fontSize = fontSize * s.glScaleX;
    p.bold = style.bold;
    p.underline = style.underline;
    p.italic = style.italic;
    p.alignment = alignment;
    p.caption = text;
    // Labels with alignment 1 lose one scaled unit of width: a width of 100 at scale 1.5 becomes
    // 150 - 1.5 = 148.5.
    if (alignment == 1 && kind.rfind("LABEL", 0) == 0) p.rect.width -= 1 * s.glScaleX;
  }
  p.visible = true;
}

bool MemoryMenuForm::Exists(std::string_view array, int index) const { return Find(array, index) != nullptr; }

// Gives 0 both for an absent array and for one whose highest index is 0; Exists tells these apart.
int MemoryMenuForm::UpperBound(std::string_view array) const {
  auto it = arrays_.find(array);
  if (it == arrays_.end() || it->second.empty()) return 0;
  return it->second.rbegin()->first;
}

std::optional<MenuControlProps> MemoryMenuForm::Get(std::string_view array, int index) const {
  const Element* e = Find(array, index);
  if (e == nullptr) return std::nullopt;
  return e->props;
}

// Replaces every property at once and never makes a missing element.
bool MemoryMenuForm::Put(std::string_view array, int index, const MenuControlProps& props) {
  Element* e = Mutable(array, index);
  if (e == nullptr) return false;
  e->props = props;
  return true;
}

std::optional<MenuLineEnds> MemoryMenuForm::GetLine(std::string_view array, int index) const {
  const Element* e = Find(array, index);
  if (e == nullptr) return std::nullopt;
  return e->line;
}

bool MemoryMenuForm::PutLine(std::string_view array, int index, const MenuLineEnds& ends) {
  Element* e = Mutable(array, index);
  if (e == nullptr) return false;
  e->line = ends;
  return true;
}

void MemoryMenuForm::BringToFront(std::string_view array, int index) {
  if (Element* e = Mutable(array, index)) e->zOrder = ++zCounter_;
}

void MemoryMenuForm::SetPicture(std::string_view array, int index, int iconNumber) {
  if (Element* e = Mutable(array, index)) e->picture = iconNumber;
}

void MemoryMenuForm::SetMnemonic(std::string_view array, int index, bool useMnemonic) {
  if (Element* e = Mutable(array, index)) e->mnemonic = useMnemonic;
}

void MemoryMenuForm::SetWordWrap(std::string_view array, int index, bool wordWrap) {
  if (Element* e = Mutable(array, index)) e->wordWrap = wordWrap;
}

void MemoryMenuForm::SetSingleBorder(std::string_view array, int index) {
  if (Element* e = Mutable(array, index)) e->singleBorder = true;
}

void MemoryMenuForm::SetHandPointer(std::string_view array, int index) {
  if (Element* e = Mutable(array, index)) e->handPointer = true;
}

void MemoryMenuForm::UnloadControl(std::string_view array, int index) {
  auto it = arrays_.find(array);
  if (it != arrays_.end()) it->second.erase(index);
}

// A missing or hidden element leaves the earlier focus in place.
void MemoryMenuForm::FocusControl(std::string_view array, int index) {
  const Element* e = Find(array, index);
  if (e == nullptr || !e->props.visible) return;
  focusArray_ = std::string(array);
  focusIndex_ = index;
}

void MemoryMenuForm::SetMaxLength(std::string_view array, int index, int maxLength) {
  if (Element* e = Mutable(array, index)) e->maxLength = maxLength;
}

void MemoryMenuForm::SetSelStart(std::string_view array, int index, int caret) {
  if (Element* e = Mutable(array, index)) {
    // The caret is clamped to the caption: 10 on "abc" gives 3, and -2 gives 0.
    e->selStart = std::clamp(caret, 0, static_cast<int>(e->props.caption.size()));
  }
}

std::optional<int> MemoryMenuForm::SelStart(std::string_view array, int index) const {
  const Element* e = Find(array, index);
  if (e == nullptr) return std::nullopt;
  return e->selStart;
}

void MemoryMenuForm::CreateButton(int index, const std::string& style, double left, double top, double width,
                                  double height, const std::string& caption, std::uint32_t foreColor,
                                  std::uint32_t backColor, const std::string& fontName, int fontSize,
                                  int alignment, const std::string& bui, int pictureNumber, int pictureWidth,
                                  int pictureHeight) {
  // Any other style is ignored.
  if (style != "BUTTON1" && style != "BUTTON3" && style != "BUTTON4") return;
  MenuScreen s = screen_();
  auto [it, isNew] = buttons_.try_emplace({style, index});
  if (isNew) ++created_;
  Button& b = it->second;
  // A side of 3 or less is raised to 3 before scaling.
  double h = height <= 3 ? 3 : height;
  double w = width <= 3 ? 3 : width;
  b.rect = MenuRect{left * s.glScaleX, top * s.glScaleY, w * s.glScaleX, h * s.glScaleY};
  b.caption = caption;
  b.visible = true;
  // Picture numbers below 101 are stored as 0.
  b.picture = pictureNumber >= 101 ? pictureNumber : 0;
}

bool MemoryMenuForm::ButtonExists(int index, const std::string& style) const {
  return FindButton(index, style) != nullptr;
}

std::optional<MenuRect> MemoryMenuForm::ButtonRect(int index, const std::string& style) const {
  const Button* b = FindButton(index, style);
  if (b == nullptr) return std::nullopt;
  return b->rect;
}

bool MemoryMenuForm::ButtonVisible(int index, const std::string& style) const {
  const Button* b = FindButton(index, style);
  return b != nullptr && b->visible;
}

void MemoryMenuForm::SetButtonVisible(int index, const std::string& style, bool visible) {
  auto it = buttons_.find({style, index});
  if (it != buttons_.end()) it->second.visible = visible;
}

// Only "BUTTON1" moves; the new left is taken as pixels, is not scaled, and shows the button
// again.
void MemoryMenuForm::MoveButtonLeft(int index, const std::string& style, double leftPixels) {
  if (style != "BUTTON1") return;
  auto it = buttons_.find({style, index});
  if (it == buttons_.end()) return;
  it->second.rect.left = leftPixels;
  it->second.visible = true;
}

void MemoryMenuForm::UnloadButton(int index, const std::string& style) { buttons_.erase({style, index}); }

void MemoryMenuForm::SetButtonCaption(int index, const std::string& style, const std::string& caption) {
  auto it = buttons_.find({style, index});
  if (it != buttons_.end()) it->second.caption = caption;
}

// The callbacks capture the host, so the host must outlive its forms; they read screen and
// textHeight at each call. forms keeps raw pointers, which stay valid only while the returned
// pointer owns the form.
std::unique_ptr<MenuFormPort> MemoryMenuHost::NewForm() {
  auto form = std::make_unique<MemoryMenuForm>([this] { return screen; },
                                               [this](int size) { return textHeight(size); });
  forms.push_back(form.get());
  return form;
}

// ----- recordset ------------------------------------------------------------------

MemoryRecordset::MemoryRecordset(std::vector<std::string> fieldNames, std::vector<std::vector<std::string>> rows)
    : fieldNames_(std::move(fieldNames)), rows_(std::move(rows)) {}

// Every call counts in moves, failed ones too.
bool MemoryRecordset::MoveFirst() {
  ++moves;
  if (rows_.empty()) return false;
  index_ = 0;
  return true;
}

bool MemoryRecordset::MoveLast() {
  ++moves;
  if (rows_.empty()) return false;
  index_ = static_cast<long>(rows_.size()) - 1;
  return true;
}

bool MemoryRecordset::MoveNext() {
  ++moves;
  // From the last row this steps to index rows_.size(), the end past the last row.
  if (IsEOF()) return false;
  ++index_;
  return true;
}

bool MemoryRecordset::MovePrevious() {
  ++moves;
  if (BOF()) return false;
  --index_;
  return true;
}

// Moves relative to the current row, landing on BOF or EOF past either end.
bool MemoryRecordset::Move(long rows) {
  ++moves;
  if (rows_.empty()) return false;
  long target = index_ + rows;
  long size = static_cast<long>(rows_.size());
  // Past either end the index stops at -1 or at the row count: with 3 rows at index 1, Move(5)
  // gives 3 and Move(-5) gives -1.
  index_ = std::clamp(target, -1L, size);
  return true;
}

// Either end reads as -1, as the recordset interface asks.
long MemoryRecordset::AbsolutePosition() const {
  if (BOF() || IsEOF()) return -1;
  return index_;
}

std::optional<std::string> MemoryRecordset::FieldText(const std::string& name) const {
  if (BOF() || IsEOF()) return std::nullopt;
  // A read is logged for the current row even when the name then matches no field.
  if (logReads) reads.push_back(index_);
  for (std::size_t f = 0; f < fieldNames_.size(); ++f) {
    // Names match with letter case ignored, and the first match wins.
    if (UpperAscii(fieldNames_[f]) == UpperAscii(name)) {
      const auto& row = rows_[static_cast<std::size_t>(index_)];
      // A row shorter than the field list reads "" for its missing trailing fields.
      return f < row.size() ? row[f] : std::string();
    }
  }
  // An unknown field name gives nothing rather than "".
  return std::nullopt;
}

}  // namespace kestrova::menu
