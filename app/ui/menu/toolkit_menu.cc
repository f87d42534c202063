/*
 * Adapts the menu engine's form and host seams onto the control toolkit's TForm and the program
 * context. Each form call looks up a named control array and an index, narrows the engine's
 * doubles and ints to the toolkit's float and int16 types, and reads or writes that Control's
 * fields; creating controls and drawn buttons is handed to the control factory. Drawn buttons are
 * found through their base label array, named from the style's set number. SetAccessibleView
 * installs a decorator that asks the engine for its current view and rewrites the form's
 * accessibility tree: cell labels become one container of rows or cells, headers and the title bar
 * become read-only text, and the search field is named.
 */
#include "app/ui/menu/toolkit_menu.h"

#include <algorithm>
#include <cmath>

#include "app/ui/controls/control_factory.h"
#include "app/ui/controls/drawn_buttons.h"

namespace kestrova::menu {
namespace {

// The base label array of a drawn button style ("ButLabel1" for "BUTTON1").
std::string BaseLabelOf(const std::string& style) {
  // A set of 0 gives an empty name, which every button query below treats as no button at all.
  int set = ButtonSetOf(style);
  return set == 0 ? std::string() : "ButLabel" + std::to_string(set);
}

}  // namespace

// The TForm is made along with the adapter, so every port call can dereference form_ until the
// destructor hands it off.
ToolkitMenuForm::ToolkitMenuForm(ProgramContext& ctx) : ctx_(ctx), form_(std::make_unique<TForm>(ctx)) {}

// The form goes through the program context, so it is deleted only when no
// event of any form is running (an Escape unloads the menu from inside its
// own key event).
ToolkitMenuForm::~ToolkitMenuForm() {
  // form_ is null once it has been moved out, so the unload and release happen at most once.
  if (form_) {
    form_->Unload();
    ctx_.ReleaseForm(std::move(form_));
  }
}

// Counts every loaded element except index 0 of each array: arrays holding indices {0,1,2} and {0}
// give 2.
long ToolkitMenuForm::LoadedElements() const {
  long count = 0;
  for (ControlArray* array : form_->Arrays()) {
    for (std::int16_t index : array->Indices()) {
      if (index != 0) ++count;
    }
  }
  return count;
}

// Null both when the array name is unknown and when the index is not loaded; the index is narrowed
// to int16 first.
Control* ToolkitMenuForm::Element(std::string_view array, int index) const {
  ControlArray* controls = form_->Array(array);
  return controls == nullptr ? nullptr : controls->Get(static_cast<std::int16_t>(index));
}

void ToolkitMenuForm::SetTag(const std::string& tag) { form_->Tag = tag; }
void ToolkitMenuForm::SetBackColor(std::uint32_t color) { form_->SetBackColor(color); }

void ToolkitMenuForm::MoveTwips(double left, double top, double width, double height) {
  (void)form_->Move(left, top, width, height);
}

// Empty once the form is unloaded; otherwise the toolkit's twips position is copied field by
// field.
std::optional<MenuRect> ToolkitMenuForm::FormTwips() const {
  if (!form_->IsLoaded()) return std::nullopt;
  platform::TwipsRect rect = form_->Position();
  return MenuRect{rect.left, rect.top, rect.width, rect.height};
}

void ToolkitMenuForm::Show() { (void)form_->Show(); }
void ToolkitMenuForm::Unload() { form_->Unload(); }

// Without a window yet the call is silently dropped, as SetFocus below does.
void ToolkitMenuForm::SetEnabled(bool enabled) {
  if (form_->Window() != nullptr) (void)form_->Window()->SetEnabled(enabled);
}

void ToolkitMenuForm::SetFocus() {
  if (form_->Window() != nullptr) (void)form_->Window()->Focus();
}

double ToolkitMenuForm::MeasureTextHeight(const std::string& text, const std::string& fontName, int fontSize,
                                          const std::string& bui) {
  return kestrova::MeasureTextHeight(*form_, text, fontName, static_cast<std::int16_t>(fontSize), bui);
}

void ToolkitMenuForm::RunControl(int index, const std::string& kind, double left, double top, double width,
                                 double height, const std::string& text, std::uint32_t foreColor,
                                 std::uint32_t backColor, const std::string& fontName, int fontSize, int alignment,
                                 const std::string& bui) {
  kestrova::RunControl(*form_, static_cast<std::int16_t>(index), kind, static_cast<float>(left),
                       static_cast<float>(top), static_cast<float>(width), static_cast<float>(height),
                       std::string_view(text), foreColor, backColor, fontName, static_cast<std::int16_t>(fontSize),
                       static_cast<std::int16_t>(alignment), bui);
}

bool ToolkitMenuForm::Exists(std::string_view array, int index) const { return Element(array, index) != nullptr; }

// Returns the last index the array reports, or 0 when the array is unknown or empty, the same
// value an array holding only index 0 gives.
int ToolkitMenuForm::UpperBound(std::string_view array) const {
  ControlArray* controls = form_->Array(array);
  if (controls == nullptr) return 0;
  auto indices = controls->Indices();
  return indices.empty() ? 0 : indices.back();
}

std::optional<MenuControlProps> ToolkitMenuForm::Get(std::string_view array, int index) const {
  const Control* c = Element(array, index);
  if (c == nullptr) return std::nullopt;
  MenuControlProps p;
  p.rect = MenuRect{c->left, c->top, c->width, c->height};
  // Text boxes keep their content in text, every other control in caption; Put writes back to the
  // same field.
  p.caption = c->type == ControlType::kTextBox ? c->text : c->caption;
  p.foreColor = c->foreColor;
  p.backColor = c->backColor;
  p.fontName = c->font.name;
  p.fontSize = c->font.size;
  p.bold = c->font.bold;
  p.underline = c->font.underline;
  p.italic = c->font.italic;
  p.alignment = c->alignment;
  p.visible = c->visible;
  // Only a value of exactly 1 reads as checked; any other value reads as unchecked.
  p.checked = c->value == 1;
  return p;
}

// Writes the properties back; a text box's new text goes through the form so
// that its Change event is raised, as setting a text box's text does.
bool ToolkitMenuForm::Put(std::string_view array, int index, const MenuControlProps& p) {
  Control* c = Element(array, index);
  if (c == nullptr) return false;
  c->left = static_cast<float>(p.rect.left);
  c->top = static_cast<float>(p.rect.top);
  c->width = static_cast<float>(p.rect.width);
  c->height = static_cast<float>(p.rect.height);
  c->foreColor = p.foreColor;
  c->backColor = p.backColor;
  c->font.name = p.fontName;
  c->font.size = p.fontSize;
  c->font.bold = p.bold;
  c->font.underline = p.underline;
  c->font.italic = p.italic;
  c->alignment = p.alignment;
  c->visible = p.visible;
  c->value = p.checked ? 1 : 0;
  bool textChanged = false;
  if (c->type == ControlType::kTextBox) {
    textChanged = c->text != p.caption;
  } else {
    c->caption = p.caption;
  }
  ctx_.repaintPending = true;
  form_->Refresh();
  if (textChanged) {
    // Cannot be null here: Element found the control through this same array name.
    ControlArray* controls = form_->Array(array);
    form_->SetText(*controls, static_cast<std::int16_t>(index), p.caption);
  }
  return true;
}

std::optional<MenuLineEnds> ToolkitMenuForm::GetLine(std::string_view array, int index) const {
  const Control* c = Element(array, index);
  if (c == nullptr) return std::nullopt;
  return MenuLineEnds{c->x1, c->y1, c->x2, c->y2};
}

// Only the end points change; unlike Put this does not set the context's repaintPending flag.
bool ToolkitMenuForm::PutLine(std::string_view array, int index, const MenuLineEnds& ends) {
  Control* c = Element(array, index);
  if (c == nullptr) return false;
  c->x1 = static_cast<float>(ends.x1);
  c->y1 = static_cast<float>(ends.y1);
  c->x2 = static_cast<float>(ends.x2);
  c->y2 = static_cast<float>(ends.y2);
  form_->Refresh();
  return true;
}

void ToolkitMenuForm::BringToFront(std::string_view array, int index) {
  if (ControlArray* controls = form_->Array(array)) (void)controls->BringToFront(static_cast<std::int16_t>(index));
}

void ToolkitMenuForm::SetPicture(std::string_view array, int index, int iconNumber) {
  if (Control* c = Element(array, index)) {
    c->pictureNumber = iconNumber;
    // Only the picture forces a refresh; mnemonic, word wrap, border, pointer and length changes
    // below just set the field.
    form_->Refresh();
  }
}

void ToolkitMenuForm::SetMnemonic(std::string_view array, int index, bool useMnemonic) {
  if (Control* c = Element(array, index)) c->useMnemonic = useMnemonic;
}

void ToolkitMenuForm::SetWordWrap(std::string_view array, int index, bool wordWrap) {
  if (Control* c = Element(array, index)) c->wordWrap = wordWrap;
}

void ToolkitMenuForm::SetSingleBorder(std::string_view array, int index) {
  if (Control* c = Element(array, index)) c->borderStyle = 1;
}

void ToolkitMenuForm::SetHandPointer(std::string_view array, int index) {
  if (Control* c = Element(array, index)) c->cursorNumber = 103;
}

void ToolkitMenuForm::UnloadControl(std::string_view array, int index) {
  if (ControlArray* controls = form_->Array(array)) (void)controls->Unload(static_cast<std::int16_t>(index));
}

void ToolkitMenuForm::FocusControl(std::string_view array, int index) {
  if (ControlArray* controls = form_->Array(array)) (void)form_->SetFocusTo(*controls, static_cast<std::int16_t>(index));
}

void ToolkitMenuForm::SetMaxLength(std::string_view array, int index, int maxLength) {
  if (Control* c = Element(array, index)) c->maxLength = maxLength;
}

// Clamps the caret into 0..text length in bytes: with text "abc", 7 becomes 3 and -2 becomes 0.
void ToolkitMenuForm::SetSelStart(std::string_view array, int index, int caret) {
  if (Control* c = Element(array, index)) {
    int length = static_cast<int>(c->text.size());
    c->selStart = caret < 0 ? 0 : (caret > length ? length : caret);
  }
}

std::optional<int> ToolkitMenuForm::SelStart(std::string_view array, int index) const {
  const Control* c = Element(array, index);
  if (c == nullptr) return std::nullopt;
  return c->selStart;
}

void ToolkitMenuForm::CreateButton(int index, const std::string& style, double left, double top, double width,
                                   double height, const std::string& caption, std::uint32_t foreColor,
                                   std::uint32_t backColor, const std::string& fontName, int fontSize,
                                   int alignment, const std::string& bui, int pictureNumber, int pictureWidth,
                                   int pictureHeight) {
  kestrova::CreateButton(*form_, static_cast<std::int16_t>(index), style, static_cast<float>(left),
                         static_cast<float>(top), static_cast<float>(width), static_cast<float>(height), caption,
                         foreColor, backColor, fontName, static_cast<std::int16_t>(fontSize),
                         static_cast<std::int16_t>(alignment), bui, static_cast<std::int16_t>(pictureNumber),
                         static_cast<float>(pictureWidth), static_cast<float>(pictureHeight));
}

// A button counts as existing when its base label element at the same index is loaded.
bool ToolkitMenuForm::ButtonExists(int index, const std::string& style) const {
  std::string base = BaseLabelOf(style);
  return !base.empty() && Element(base, index) != nullptr;
}

std::optional<MenuRect> ToolkitMenuForm::ButtonRect(int index, const std::string& style) const {
  std::string base = BaseLabelOf(style);
  const Control* c = base.empty() ? nullptr : Element(base, index);
  if (c == nullptr) return std::nullopt;
  return MenuRect{c->left, c->top, c->width, c->height};
}

// Visibility is read from the base label alone, while changes go through the factory's
// SetButtonVisible.
bool ToolkitMenuForm::ButtonVisible(int index, const std::string& style) const {
  std::string base = BaseLabelOf(style);
  const Control* c = base.empty() ? nullptr : Element(base, index);
  return c != nullptr && c->visible;
}

void ToolkitMenuForm::SetButtonVisible(int index, const std::string& style, bool visible) {
  kestrova::SetButtonVisible(*form_, static_cast<std::int16_t>(index), style, visible);
}

void ToolkitMenuForm::MoveButtonLeft(int index, const std::string& style, double leftPixels) {
  kestrova::MoveButtonLeft(*form_, static_cast<std::int16_t>(index), style, static_cast<float>(leftPixels));
}

void ToolkitMenuForm::UnloadButton(int index, const std::string& style) {
  kestrova::UnloadButton(*form_, static_cast<std::int16_t>(index), style);
}

void ToolkitMenuForm::SetButtonCaption(int index, const std::string& style, const std::string& caption) {
  kestrova::SetButtonCaption(*form_, static_cast<std::int16_t>(index), style, caption);
}

// Scale and twips-per-pixel are read from the context on every call, so later changes to those
// globals show up at once.
MenuScreen ToolkitMenuHost::Screen() const {
  return MenuScreen{ctx_.glScaleX, ctx_.glScaleY, ctx_.glTwipsPerPixelX, ctx_.glTwipsPerPixelY};
}

std::unique_ptr<MenuFormPort> ToolkitMenuHost::NewForm() { return std::make_unique<ToolkitMenuForm>(ctx_); }

void ToolkitMenuHost::SleepMs(int milliseconds) { ctx_.platform.windowing.Pause(milliseconds); }

void ToolkitMenuHost::DoEvents() { ctx_.platform.windowing.DoEvents(); }

// Return is sent with the flag false and then true; both results are ignored.
void ToolkitMenuHost::SendEnter() {
  (void)ctx_.platform.input.SendKey(platform::kVkReturn, false);
  (void)ctx_.platform.input.SendKey(platform::kVkReturn, true);
}

namespace {

using platform::AccessibleNode;
using platform::AccessibleRole;

// The smallest rectangle holding both.
platform::PixelRect Union(const platform::PixelRect& a, const platform::PixelRect& b) {
  // An empty a yields b unchanged, so a default location can seed a running union. a={10,10,20,5},
  // b={0,12,15,10} give left 0, top 10, width 30-0=30, height 22-10=12.
  if (a.width <= 0 || a.height <= 0) return b;
  const int left = std::min(a.left, b.left);
  const int top = std::min(a.top, b.top);
  return {left, top, std::max(a.Right(), b.Right()) - left, std::max(a.Bottom(), b.Bottom()) - top};
}

platform::PixelRect PixelsOf(const Control& c) {
  // Each float coordinate is rounded to the nearest pixel with lround.
  return {static_cast<int>(std::lround(c.left)), static_cast<int>(std::lround(c.top)),
          static_cast<int>(std::lround(c.width)), static_cast<int>(std::lround(c.height))};
}

// Ids of containers the form adds: far above the controls' ids.
constexpr int kMenuContainerId = 0x40000001;

struct KindRoles {
  AccessibleRole container;
  AccessibleRole item;
  const char* action;
};

// Any kind other than menu or table, the search box included, gets list roles.
KindRoles RolesOf(MenuAccessibleKind kind) {
  switch (kind) {
    case MenuAccessibleKind::kMenu: return {AccessibleRole::kMenuPopup, AccessibleRole::kMenuItem, "Execute"};
    case MenuAccessibleKind::kTable: return {AccessibleRole::kTable, AccessibleRole::kCell, "Click"};
    default: return {AccessibleRole::kList, AccessibleRole::kListItem, "Click"};
  }
}

// One row or cell of the menu as an element over its cells' labels; the
// labels' ids go to `covered`.
AccessibleNode MenuItemNode(TForm& form, const MenuAccessibleItem& item, const KindRoles& roles,
                            std::vector<int>& covered) {
  // The item takes the id of its first cell's label, so item.cells must hold at least one cell:
  // front() is read unguarded.
  AccessibleNode node;
  node.id = form.AccessibleIdOf(form.Label1, static_cast<std::int16_t>(item.cells.front()));
  node.role = roles.item;
  node.name = item.name;
  node.value = item.value;
  node.shortcut = item.shortcut;
  node.defaultAction = roles.action;
  for (int cell : item.cells) {
    const auto index = static_cast<std::int16_t>(cell);
    // Cells whose label is not loaded add no area but are still listed as covered.
    if (const Control* label = form.Label1.Get(index)) node.location = Union(node.location, PixelsOf(*label));
    covered.push_back(form.AccessibleIdOf(form.Label1, index));
  }
  // Cells of the last column reach under the vertical scroll bar: the
  // element is the part the user sees.
  if (const Control* bar = form.Label3.Get(1); bar != nullptr && bar->visible) {
    const int barLeft = static_cast<int>(std::lround(bar->left));
    // Clips only an element that straddles the bar's left edge: left 100, width 300 and a bar at
    // 380 give width 280.
    if (node.location.left < barLeft && node.location.Right() > barLeft) node.location.width = barLeft - node.location.left;
  }
  node.states = platform::kStateFocusable | platform::kStateSelectable;
  if (item.selected) node.states |= platform::kStateSelected;
  if (item.focused) node.states |= platform::kStateFocused;
  return node;
}

// Field headers and the title bar only title the menu: no buttons to press.
void DescribeTitles(TForm& form, const MenuAccessibleView& view, AccessibleNode& root) {
  // Headers are ButLabel1 elements and the title bar a ButLabel3 element; a titleBar of 0 means
  // there is none.
  const AccessibleRole headerRole =
      view.kind == MenuAccessibleKind::kTable ? AccessibleRole::kColumnHeader : AccessibleRole::kStaticText;
  std::vector<std::pair<AccessibleNode*, AccessibleRole>> titles;
  for (int header : view.headers) {
    titles.push_back({platform::FindAccessibleNode(root, form.AccessibleIdOf(form.ButLabel1, static_cast<std::int16_t>(header))),
                      headerRole});
  }
  if (view.titleBar != 0) {
    titles.push_back({platform::FindAccessibleNode(root, form.AccessibleIdOf(form.ButLabel3, static_cast<std::int16_t>(view.titleBar))),
                      AccessibleRole::kStaticText});
  }
  // Read-only, as every other label of the program: nothing to press.
  for (auto& [node, role] : titles) {
    // Nodes not found in the tree are skipped. The pointers stay valid only because nothing is
    // added to or removed from the tree between the search and this loop.
    if (node == nullptr) continue;
    node->role = role;
    node->defaultAction.clear();
    // The pressed state is cleared and read-only added; every other state bit is kept.
    node->states = (node->states & ~platform::kStatePressed) | platform::kStateReadOnly;
  }
}

// Puts `container` where the first covered element was and drops the covered ones.
void ReplaceCovered(AccessibleNode& root, const std::vector<int>& covered, AccessibleNode container) {
  auto isCovered = [&](const AccessibleNode& n) { return std::find(covered.begin(), covered.end(), n.id) != covered.end(); };
  auto& children = root.children;
  // The slot is taken before erasing and clamped after. Children [A, L1, L2, B] with L1 and L2
  // covered become [A, container, B]; with nothing covered the container is appended at the end.
  // Only direct children of root are searched.
  const auto at = std::find_if(children.begin(), children.end(), isCovered) - children.begin();
  std::erase_if(children, isCovered);
  children.insert(children.begin() + std::min<std::ptrdiff_t>(at, static_cast<std::ptrdiff_t>(children.size())),
                  std::move(container));
}

// The menu's rows or cells in one container, in place of the cells' labels.
void DescribeMenu(TForm& form, const MenuAccessibleView& view, AccessibleNode& root) {
  const KindRoles roles = RolesOf(view.kind);
  AccessibleNode container;
  container.id = kMenuContainerId;
  container.role = roles.container;
  container.name = view.title;
  std::vector<int> covered;
  for (const MenuAccessibleItem& item : view.items) {
    AccessibleNode node = MenuItemNode(form, item, roles, covered);
    // The container's area is the union of its items' areas, after each item's clip at the scroll
    // bar.
    container.location = Union(container.location, node.location);
    container.children.push_back(std::move(node));
  }
  // Titles must be rewritten before ReplaceCovered changes root's children, or the node pointers
  // DescribeTitles takes could be left dangling.
  DescribeTitles(form, view, root);
  ReplaceCovered(root, covered, std::move(container));
}

// The search box: its one text box is the search field.
void DescribeSearchBox(TForm& form, AccessibleNode& root) {
  // Only the text box at index 1 is named; when it is absent the tree is left as it is.
  AccessibleNode* field = platform::FindAccessibleNode(root, form.AccessibleIdOf(form.Text1, 1));
  if (field != nullptr) field->name = "Search";
}

}  // namespace

void ToolkitMenuForm::SetAccessibleView(std::function<MenuAccessibleView()> view) {
  TForm& form = *form_;
  // The decorator holds the form by reference and is stored on that same form, so it cannot
  // outlive it; the view callback is captured by value.
  form.accessibleDecorator = [&form, view = std::move(view)](AccessibleNode& root) {
    // With no view callback the tree is passed through untouched.
    if (!view) return;
    const MenuAccessibleView shown = view();
    // The engine's screen name replaces the root's name only when it is non-empty.
    if (!shown.screenName.empty()) root.name = shown.screenName;
    if (shown.kind == MenuAccessibleKind::kSearchBox) {
      DescribeSearchBox(form, root);
    } else if (!shown.items.empty() || !shown.headers.empty()) {
      DescribeMenu(form, shown, root);
    }
  };
}

}  // namespace kestrova::menu
