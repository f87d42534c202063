// A form's accessible tree: every visible control with a name becomes an
// element (labels static text, text boxes editable text, drawn buttons and
// command buttons push buttons, check boxes check buttons); the screen's
// decorator adds what controls alone cannot say. Default actions click the
// element through the form's own mouse input; at each idle moment the form
// tells its window's listeners what changed.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/ui/forms/form.h"

namespace kestrova {

namespace {

using platform::AccessibleEvent;
using platform::AccessibleNode;
using platform::AccessibleRole;

constexpr int kIdArrayStride = 65536;

// "&Save" shows "Save" with S as its access key; "&&" is one "&".
std::string StripMnemonic(std::string_view caption, char* accessKey) {
  std::string out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) {
      ++i;
      if (caption[i] != '&' && accessKey != nullptr && *accessKey == 0) *accessKey = caption[i];
    }
    out += caption[i];
  }
  return out;
}

std::string Trimmed(std::string_view text) {
  std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

platform::PixelRect RectOf(const Control& c) {
  return {static_cast<int>(std::lround(c.left)), static_cast<int>(std::lround(c.top)),
          static_cast<int>(std::lround(c.width)), static_cast<int>(std::lround(c.height))};
}

bool Overlaps(const platform::PixelRect& r, platform::PixelSize client) {
  return r.width > 0 && r.height > 0 && r.Right() > 0 && r.Bottom() > 0 && r.left < client.width &&
         r.top < client.height;
}

// The digit of a drawn button part's array ("ButTextLabel3" → '3'), 0 for other arrays.
char ButtonSetDigit(std::string_view arrayName, std::string_view part) {
  if (arrayName.size() != part.size() + 1 || arrayName.substr(0, part.size()) != part) return 0;
  return arrayName.back();
}

bool IsButtonPartArray(std::string_view name) {
  for (std::string_view part : {"ButTextLabel", "ButImage", "ButLine", "ButShape"}) {
    if (ButtonSetDigit(name, part) != 0) return true;
  }
  return false;
}

void AddAccessKey(AccessibleNode& node, char key) {
  if (key == 0) return;
  node.shortcut = std::string("Alt+") + static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
}

// The button at the key stop is the focused element, and nothing else is.
void MarkKeyStop(AccessibleNode& node, int stop) {
  if (node.id == stop) {
    node.states |= platform::kStateFocused;
  } else {
    node.states &= ~platform::kStateFocused;
  }
  for (AccessibleNode& child : node.children) MarkKeyStop(child, stop);
}

// A minimised window shows none of its elements: each says it is invisible
// and off the screen (the system keeps the window far outside it).
void MarkNotShown(AccessibleNode& node) {
  node.states |= platform::kStateInvisible | platform::kStateOffscreen;
  for (AccessibleNode& child : node.children) MarkNotShown(child);
}

}  // namespace

int Form::AccessibleIdOf(const ControlArray& array, std::int16_t index) const {
  auto it = std::find(arrayList_.begin(), arrayList_.end(), &array);
  if (it == arrayList_.end() || index < 0) return -1;
  return static_cast<int>(it - arrayList_.begin() + 1) * kIdArrayStride + index;
}

std::pair<ControlArray*, std::int16_t> Form::ControlOfAccessibleId(int id) {
  const int ordinal = id / kIdArrayStride - 1;
  if (id <= 0 || ordinal < 0 || ordinal >= static_cast<int>(arrayList_.size())) return {nullptr, 0};
  auto index = static_cast<std::int16_t>(id % kIdArrayStride);
  ControlArray* array = arrayList_[static_cast<std::size_t>(ordinal)];
  return array->Exists(index) ? std::make_pair(array, index) : std::make_pair(nullptr, std::int16_t{0});
}

namespace {

// One element of the generic tree for control `c`; false when the control
// shows nothing a reader could name.
bool DescribeControl(Form& form, const ControlArray& array, std::int16_t index, const Control& c,
                     AccessibleNode& node) {
  char key = 0;
  node.id = form.AccessibleIdOf(array, index);
  node.location = RectOf(c);
  if (!c.enabled) node.states |= platform::kStateUnavailable;
  const bool focusable = c.type == ControlType::kTextBox || c.type == ControlType::kCheckBox ||
                         c.type == ControlType::kCommandButton;
  if (focusable) node.states |= platform::kStateFocusable;
  if (form.HasFocus(array, index)) node.states |= platform::kStateFocused;
  switch (c.type) {
    case ControlType::kLabel:
      node.role = AccessibleRole::kStaticText;
      node.name = Trimmed(c.useMnemonic ? StripMnemonic(c.caption, &key) : c.caption);
      node.states |= platform::kStateReadOnly;
      break;
    case ControlType::kTextBox:
    case ControlType::kRichTextBox:
      node.role = AccessibleRole::kEditableText;
      node.name = "Text";
      node.value = c.text;
      break;
    case ControlType::kCheckBox:
      node.role = AccessibleRole::kCheckButton;
      node.name = Trimmed(StripMnemonic(c.caption, &key));
      if (c.value == 1) node.states |= platform::kStateChecked;
      node.defaultAction = c.value == 1 ? "Uncheck" : "Check";
      break;
    case ControlType::kCommandButton:
      node.role = AccessibleRole::kPushButton;
      node.name = Trimmed(StripMnemonic(c.caption, &key));
      node.defaultAction = "Press";
      break;
    default:
      return false;
  }
  AddAccessKey(node, key);
  return !node.name.empty();
}

// A drawn button (base label `index` of set `digit`) as one push button
// named by its text label.
bool DescribeDrawnButton(Form& form, const ControlArray& base, std::int16_t index, char digit,
                         AccessibleNode& node) {
  const Control* c = base.Get(index);
  ControlArray* text = form.Array(std::string("ButTextLabel") + digit);
  ControlArray* lines = form.Array(std::string("ButLine") + digit);
  const Control* caption = text != nullptr ? text->Get(index) : nullptr;
  node.id = form.AccessibleIdOf(base, index);
  node.role = AccessibleRole::kPushButton;
  node.location = RectOf(*c);
  char key = 0;
  if (caption != nullptr && caption->visible) {
    node.name = Trimmed(caption->useMnemonic ? StripMnemonic(caption->caption, &key) : caption->caption);
  }
  AddAccessKey(node, key);
  node.defaultAction = "Press";
  if (!c->enabled) node.states |= platform::kStateUnavailable;
  // Drawn "DOWN", the top edge of the bevel is black.
  const int topLine = index <= 1 ? 2 : 4 * index - 2;
  const Control* edge = lines != nullptr ? lines->Get(static_cast<std::int16_t>(topLine)) : nullptr;
  if (edge != nullptr && edge->visible && edge->borderColor == platform::kColorBlack) {
    node.states |= platform::kStatePressed;
  }
  return true;
}

// Every element inside the window: a control reaching past the client
// area's edge shows only its inside part.
void ClipToClient(AccessibleNode& node, const platform::PixelRect& client) {
  for (AccessibleNode& child : node.children) {
    platform::PixelRect& r = child.location;
    const int left = std::max(r.left, client.left);
    const int top = std::max(r.top, client.top);
    const int right = std::min(r.Right(), client.Right());
    const int bottom = std::min(r.Bottom(), client.Bottom());
    r = {left, top, std::max(0, right - left), std::max(0, bottom - top)};
    ClipToClient(child, client);
  }
}

// Every element under `node`: a box of the program is open over the window,
// so none of them can be used until it is answered.
void MarkUnavailable(AccessibleNode& node) {
  for (AccessibleNode& child : node.children) {
    child.states |= platform::kStateUnavailable;
    MarkUnavailable(child);
  }
}

}  // namespace

AccessibleNode Form::AccessibleTree() {
  AccessibleNode root;
  root.id = 0;
  root.role = kind_ == FormKind::kTFormModal || options_.kind == platform::WindowKind::kModalDialog
                  ? AccessibleRole::kDialog
                  : AccessibleRole::kClient;
  root.name = caption_;
  const platform::PixelSize client = ClientSize();
  root.location = {0, 0, client.width, client.height};
  for (ControlArray* array : arrayList_) {
    if (IsButtonPartArray(array->Name())) continue;
    const char digit = ButtonSetDigit(array->Name(), "ButLabel");
    for (std::int16_t index : array->Indices()) {
      const Control* c = array->Get(index);
      if (c == nullptr || !c->visible || !Overlaps(RectOf(*c), client)) continue;
      AccessibleNode node;
      const bool described = digit != 0 ? DescribeDrawnButton(*this, *array, index, digit, node)
                                        : DescribeControl(*this, *array, index, *c, node);
      if (described && (!node.name.empty() || digit != 0)) root.children.push_back(std::move(node));
    }
  }
  // Reading order: top to bottom, then left to right.
  std::stable_sort(root.children.begin(), root.children.end(),
                   [](const AccessibleNode& a, const AccessibleNode& b) {
                     if (a.location.top != b.location.top) return a.location.top < b.location.top;
                     return a.location.left < b.location.left;
                   });
  if (accessibleDecorator) accessibleDecorator(root);
  if (!ctx_.TakesInput(this)) MarkUnavailable(root);
  ClipToClient(root, root.location);
  // A drawn button nothing named (a bare picture) says nothing to a reader.
  std::erase_if(root.children, [](const AccessibleNode& n) { return n.name.empty(); });
  if (keyStop_ != 0) MarkKeyStop(root, keyStop_);
  if (window_ && window_->State() == platform::ShowState::kMinimised) MarkNotShown(root);
  return root;
}

namespace {

// Whether a press at a point that lands on `hit` is a press on the element
// of control `target`: the control itself, or a part of the same drawn button.
bool IsPartOf(std::pair<ControlArray*, std::int16_t> hit, std::pair<ControlArray*, std::int16_t> target) {
  if (hit.first == nullptr || target.first == nullptr || hit.second != target.second) return false;
  if (hit.first == target.first) return true;
  const char digit = ButtonSetDigit(target.first->Name(), "ButLabel");
  return digit != 0 && (hit.first->Name() == std::string("ButTextLabel") + digit ||
                        hit.first->Name() == std::string("ButImage") + digit);
}

}  // namespace

// Where a click reaches the element: its centre, or when another control
// covers the centre, the first point of the element (3-pixel steps) where
// the element itself takes the press.
std::pair<int, int> Form::ClickPointOf(int id, const platform::PixelRect& location) {
  const int cx = location.left + location.width / 2;
  const int cy = location.top + location.height / 2;
  const auto target = ControlOfAccessibleId(id);
  if (target.first == nullptr || IsPartOf(HitTest(cx, cy), target)) return {cx, cy};
  for (int y = location.top + 1; y < location.Bottom(); y += 3) {
    for (int x = location.left + 1; x < location.Right(); x += 3) {
      if (IsPartOf(HitTest(x, y), target)) return {x, y};
    }
  }
  return {cx, cy};
}

// Refused while a box of the program is open over this form: a client's
// action is input from outside and must not act under an open question.
bool Form::DoAccessibleDefaultAction(int id) {
  if (!ctx_.TakesInput(this)) return false;
  AccessibleNode tree = AccessibleTree();
  const AccessibleNode* node = platform::FindAccessibleNode(tree, id);
  if (node == nullptr || node->defaultAction.empty() || !loaded_) return false;
  if (node->Has(platform::kStateUnavailable)) return false;
  const auto [x, y] = ClickPointOf(id, node->location);
  // The pointer comes to the element as a hand moves it (a few moves: the
  // menus arm their pointer highlight on the first), presses and lets go.
  for (int step = 2; step >= 0 && loaded_; --step) OnMouseMove(0, 0, x - step, y);
  OnMouseDown(platform::kButtonLeft, 0, x, y);
  if (loaded_) OnMouseUp(platform::kButtonLeft, 0, x, y);
  return true;
}

namespace {

void Remember(const AccessibleNode& node, std::map<int, AccessibleMemory>& memory) {
  memory[node.id] = AccessibleMemory{node.name, node.value, node.states};
  for (const AccessibleNode& child : node.children) Remember(child, memory);
}

constexpr std::uint32_t kShownStates = platform::kStatePressed | platform::kStateChecked |
                                       platform::kStateUnavailable;
// More changes than this at once are a new page: one reorder event says it.
constexpr int kMostSingleChanges = 16;

}  // namespace

namespace {

struct AccessibleChanges {
  std::vector<std::pair<AccessibleEvent, int>> events;  // name, value and state changes
  int newSelection = 0;                                  // an element that became selected
};

// What changed between two looks at a tree.
AccessibleChanges CompareAccessible(const std::map<int, AccessibleMemory>& before,
                                    const std::map<int, AccessibleMemory>& now) {
  AccessibleChanges changes;
  for (const auto& [id, seen] : now) {
    auto was = before.find(id);
    const bool selected = (seen.states & platform::kStateSelected) != 0;
    const bool wasSelected = was != before.end() && (was->second.states & platform::kStateSelected) != 0;
    if (selected && !wasSelected) changes.newSelection = id;
    if (was == before.end()) continue;
    if (seen.name != was->second.name) changes.events.push_back({AccessibleEvent::kNameChange, id});
    if (seen.value != was->second.value) changes.events.push_back({AccessibleEvent::kValueChange, id});
    if ((seen.states & kShownStates) != (was->second.states & kShownStates)) {
      changes.events.push_back({AccessibleEvent::kStateChange, id});
    }
  }
  return changes;
}

}  // namespace

void Form::RaiseAccessibleEvents() {
  if (!window_ || !Visible()) {
    accessibleMemory_.clear();
    accessibleFocus_ = 0;
    return;
  }
  AccessibleNode tree = AccessibleTree();
  std::map<int, AccessibleMemory> now;
  Remember(tree, now);
  const AccessibleChanges changes = CompareAccessible(accessibleMemory_, now);
  const platform::AccessibleNode* focused = platform::FocusedAccessibleNode(tree);
  const int focusId = focused != nullptr ? focused->id : 0;
  const bool firstLook = accessibleMemory_.empty();
  accessibleMemory_ = std::move(now);
  platform::Window& window = *window_;
  if (!firstLook && static_cast<int>(changes.events.size()) > kMostSingleChanges) {
    window.NotifyAccessibleEvent(AccessibleEvent::kReorder, 0);
  } else if (!firstLook) {
    for (const auto& [event, id] : changes.events) window.NotifyAccessibleEvent(event, id);
  }
  if (changes.newSelection != 0) window.NotifyAccessibleEvent(AccessibleEvent::kSelection, changes.newSelection);
  if (focusId != 0 && (focusId != accessibleFocus_ || firstLook)) {
    window.NotifyAccessibleEvent(AccessibleEvent::kFocus, focusId);
  }
  accessibleFocus_ = focusId;
}

}  // namespace kestrova
