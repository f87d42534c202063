// The on-screen keyboard's form: its control arrays, its Load event, its
// events, and what a press on a key does.
#include "app/osk/onscreen_keyboard_form.h"

#include "shared/key_types.h"

namespace kestrova::osk {

namespace {

// A tool window with a small caption and a close box, sized with its frame,
// in front of every window and never activated.
platform::WindowOptions OskWindowOptions() {
  platform::WindowOptions o;
  o.kind = platform::WindowKind::kTopLevel;
  o.caption = kOskCaption;
  o.border = true;
  o.captionBar = true;
  o.controlBox = true;
  o.minButton = false;
  o.maxButton = false;
  o.showInTaskbar = false;
  o.iconNumber = 115;
  o.noActivate = true;
  return o;
}

Control DesignOf(ControlType type) {
  Control c;
  c.type = type;
  c.width = 10;
  c.height = 10;
  c.visible = false;
  if (type == ControlType::kShape) c.borderStyle = 1;
  if (type == ControlType::kLabel) c.useMnemonic = false;  // "&" is a key, not an access mark
  return c;
}

}  // namespace

OnScreenKeyboardForm::OnScreenKeyboardForm(shell::ShellContext& shell)
    : Form(shell.ui, "OnScreenKeyboardForm", FormKind::kOther, OskWindowOptions()),
      Label1(AddArray("Label1", ControlType::kLabel, DesignOf(ControlType::kLabel))),
      Label2(AddArray("Label2", ControlType::kLabel, DesignOf(ControlType::kLabel))),
      Label3(AddArray("Label3", ControlType::kLabel, DesignOf(ControlType::kLabel))),
      Shape1(AddArray("Shape1", ControlType::kShape, DesignOf(ControlType::kShape))),
      shell_(shell) {
  SetCaption(kOskCaption);
  accessibleDecorator = [this](platform::AccessibleNode& root) { DescribeForReaders(root); };
}

OnScreenKeyboardForm::~OnScreenKeyboardForm() {
  if (timer_ != 0) shell_.Platform().windowing.StopTimer(timer_);
}

// The Load event: the default layout, the keys, the window placed on the
// work area and shown without being activated, and the watch on the real
// modifier keys.
void OnScreenKeyboardForm::OnLoad() {
  modifiers_.Clear();
  held_ = HeldNow();
  typingOn_ = TypingOn();
  shownType_ = modifiers_.ShownKeyType(held_);
  ReadDefaultLayout();
  CreateKeys();
  PlaceWindow(RememberedPlace());
  PlaceKeys();
  DrawKeys();
  (void)Show();
  if (timer_ == 0) {
    timer_ = shell_.Platform().windowing.StartTimer(kHeldKeysPollMs, [this] { FollowHeldKeys(); });
  }
}

void OnScreenKeyboardForm::OnUnload() {
  if (timer_ != 0) shell_.Platform().windowing.StopTimer(timer_);
  timer_ = 0;
  modifiers_.Clear();
}

void OnScreenKeyboardForm::FollowDefaultLayout() {
  if (!IsLoaded()) return;
  ReadDefaultLayout();
  DrawKeys();
}

void OnScreenKeyboardForm::FollowHeldKeys() {
  if (!IsLoaded()) return;
  const unsigned held = HeldNow();
  const bool typingOn = TypingOn();
  if (held == held_ && typingOn == typingOn_) return;
  held_ = held;
  typingOn_ = typingOn;
  DrawKeys();
}

// Presses of the keys' faces and base characters; a double click locks a
// modifier and counts as a second press on any other key.
void OnScreenKeyboardForm::HandleEvent(ControlArray* array, std::int16_t index, ControlEvent event,
                                       EventArgs& args) {
  (void)args;
  if (array != &Label1 && array != &Label2) return;
  if (index < 1 || static_cast<std::size_t>(index) > KeyboardKeys().size()) return;
  if (event == ControlEvent::kMouseDown) PressKey(static_cast<std::size_t>(index - 1), false);
  if (event == ControlEvent::kDblClick) PressKey(static_cast<std::size_t>(index - 1), true);
}

bool OnScreenKeyboardForm::WantsDoubleClick(const ControlArray& array) const {
  return &array == &Label1 || &array == &Label2;
}

void OnScreenKeyboardForm::PressKey(std::size_t keyIndex, bool second) {
  const std::vector<OskKey>& keys = KeyboardKeys();
  if (keyIndex >= keys.size() || !IsLoaded()) return;
  const OskKey& key = keys[keyIndex];
  if (key.kind == KeyKind::kModifier) {
    if (second) {
      modifiers_.DoubleClick(key.modifier);
    } else {
      modifiers_.Click(key.modifier);
    }
  } else {
    TypeKey(key);
    modifiers_.KeyTyped();
  }
  held_ = HeldNow();
  DrawKeys();
}

// The key with the shown key type's modifiers, and the link key after it
// when the layout's Link table replaces the key's character.
void OnScreenKeyboardForm::TypeKey(const OskKey& key) {
  SendContext context;
  context.held = HeldNow();
  context.keyType = modifiers_.ShownKeyType(context.held);
  context.typingOn = TypingOn();
  context.linkKey = layout_.linkKey;
  const int code = static_cast<unsigned char>(key.unshifted);
  const int linkEntry = code < 128 ? layout_.tables[kKeyTypeLink - 1][static_cast<std::size_t>(code)] : 0;
  context.linkReplaces = LinkReplaces(code, linkEntry, layout_.linkKey);
  (void)shell_.Platform().input.SendKeys(StrokesForClick(key, context));
}

unsigned OnScreenKeyboardForm::HeldNow() const {
  const platform::InputSynth& input = shell_.Platform().input;
  return HeldModifiers([&input](int vk) { return input.IsKeyHeld(vk); });
}

bool OnScreenKeyboardForm::TypingOn() const { return shell_.libraryHandle != 0; }

// The size may change while the window is shown (its frame dragged): the
// keys are laid out again over the new client area.
void OnScreenKeyboardForm::OnResize(platform::ShowState state, int clientWidth, int clientHeight) {
  (void)clientWidth;
  (void)clientHeight;
  if (!IsLoaded() || state == platform::ShowState::kMinimised) return;
  PlaceKeys();
  Refresh();
}

// The work area changed (the taskbar moved): the window is brought back
// inside it.
void OnScreenKeyboardForm::OnScreenChanged() {
  if (!IsLoaded()) return;
  PlaceWindow(CurrentPlace());
  PlaceKeys();
  Refresh();
}

// The user moved or sized the window: kept inside the work area and
// remembered for the next opening.
void OnScreenKeyboardForm::OnMovedByUser() {
  const std::optional<platform::PixelRect> moved = CurrentPlace();
  if (!IsLoaded() || !moved) return;
  const platform::PixelRect place = WindowPlaceOnWorkArea(WorkArea(), moved);
  PlaceWindow(place);
  SavePlace(place);
  PlaceKeys();
  Refresh();
}

}  // namespace kestrova::osk
