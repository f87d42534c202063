// Forms: lifecycle, hit testing, mouse capture, keyboard focus and the
// editing of text boxes. Painting is in form_paint.cc.
#include "app/ui/forms/form.h"

#include <algorithm>
#include <cmath>

namespace kestrova {

namespace {

bool IsFocusable(ControlType type) {
  return type == ControlType::kTextBox || type == ControlType::kCheckBox ||
         type == ControlType::kCommandButton || type == ControlType::kRichTextBox;
}

bool IsHitTestable(ControlType type) {
  return type != ControlType::kLine && type != ControlType::kShape &&
         type != ControlType::kTimer;
}

bool IsTextBox(ControlType type) {
  return type == ControlType::kTextBox || type == ControlType::kRichTextBox;
}

// Counts a running event of any form; when the outermost one ends, forms
// released meanwhile are deleted and a repaint is due.
class EventScope {
 public:
  // Each scope raises eventDepth and lowers it again before CollectReleasedForms runs, so only the
  // outermost scope's exit sees the count back at its starting value. Every exit, nested or not,
  // also marks a repaint as due.
  explicit EventScope(ProgramContext& ctx) : ctx_(ctx) { ++ctx_.eventDepth; }
  ~EventScope() {
    --ctx_.eventDepth;
    ctx_.repaintPending = true;
    ctx_.CollectReleasedForms();
  }
  // Copying is disabled because a copy would lower eventDepth twice for a single increment.
  EventScope(const EventScope&) = delete;
  EventScope& operator=(const EventScope&) = delete;

 private:
  ProgramContext& ctx_;
};

}  // namespace

// Load builds the window from caption_ rather than options_.caption, so a caption set while the
// form is unloaded is kept.
Form::Form(ProgramContext& ctx, std::string name, FormKind kind, platform::WindowOptions options)
    : ctx_(ctx), name_(std::move(name)), kind_(kind), options_(std::move(options)) {
  caption_ = options_.caption;
}

// The form is removed from liveForms only while loaded, because Unload has already removed an
// unloaded one. The accessible source is detached before the window and any windows parked by
// Unload are destroyed.
Form::~Form() {
  if (loaded_) {
    auto& live = ctx_.liveForms;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
  }
  if (window_) {
    (void)window_->Hide();
    window_->SetAccessibleSource(nullptr);
  }
  window_.reset();
  closedWindows_.clear();
}

// arrays_ is a deque, so emplace_back never moves earlier arrays. The pointers kept in arrayList_,
// focusArray_, captureArray_ and pressedButton_ therefore stay valid as arrays are added.
ControlArray& Form::AddArray(std::string name, ControlType type, Control design) {
  arrays_.emplace_back(*this, std::move(name), type, std::move(design));
  arrayList_.push_back(&arrays_.back());
  return arrays_.back();
}

// This is a linear search in the order the arrays were added, so with duplicate names the first
// array added wins.
ControlArray* Form::Array(std::string_view name) {
  for (ControlArray* a : arrayList_) {
    if (a->Name() == name) return a;
  }
  return nullptr;
}

void Form::Load() {
  if (loaded_) return;
  // Windows parked by an earlier Unload are destroyed here, since no event of theirs can still be
  // running once a new load begins.
  closedWindows_.clear();
  // Children live in the main window; a modal box is owned by it, so it
  // stays above it and has no taskbar button of its own.
  platform::Window* parent = nullptr;
  if (options_.kind != platform::WindowKind::kTopLevel) parent = ctx_.mainWindow;
  platform::WindowOptions opts = options_;
  // A child form with no main window to live in falls back to a top-level window. PlacedOnScreen
  // treats that case the same way.
  if (opts.kind == platform::WindowKind::kChild && parent == nullptr) {
    opts.kind = platform::WindowKind::kTopLevel;
  }
  opts.caption = caption_;
  window_ = ctx_.platform.windowing.MakeWindow(opts, *this, parent);
  if (window_) window_->SetAccessibleSource(this);
  // The accessible memory is cleared so the first comparison after loading starts from an empty
  // tree, with no focus remembered.
  accessibleMemory_.clear();
  accessibleFocus_ = 0;
  loaded_ = true;
  ctx_.liveForms.push_back(this);
  // The new window is parked off-screen at 4800 by 3600 twips until its builder moves it.
  if (window_) (void)window_->Move({kParkedLeftTwips, kParkedTopTwips, 4800, 3600});
  ctx_.repaintPending = true;
  // OnLoad runs last, after loaded_ is set and the form is in liveForms, so it may move, show or
  // fill the form.
  OnLoad();
}

void Form::Unload() {
  if (!loaded_) return;
  // OnUnload runs first, while the form is still loaded and its window still exists.
  OnUnload();
  loaded_ = false;
  auto& live = ctx_.liveForms;
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  if (window_) {
    (void)window_->Hide();
    window_->SetAccessibleSource(nullptr);
    // The window may be in the middle of reporting this very event: it is
    // destroyed at the next load or with the form, never here.
    closedWindows_.push_back(std::move(window_));
  }
  // Resetting the arrays removes run-time elements, so focus, capture and the pressed button are
  // cleared too. Otherwise they could keep naming elements that are gone.
  for (ControlArray* a : arrayList_) a->Reset();
  focusArray_ = nullptr;
  focusIndex_ = 0;
  captureActive_ = false;
  pressedButton_ = nullptr;
  ctx_.repaintPending = true;
}

bool Form::Show() {
  // Showing loads on demand. It returns false when no window could be made, and still refreshes
  // and activates when the window's own Show reports false.
  if (!loaded_) Load();
  if (!window_) return false;
  bool shown = window_->Show();
  Refresh();
  OnActivate();
  return shown;
}

void Form::ShowModal() {
  // The form may be released by its own events; it is deleted only after
  // this call has finished with it.
  EventScope scope(ctx_);
  if (!loaded_) Load();
  if (!window_) return;
  // The reference stays usable after an Unload inside the modal loop, because Unload parks the
  // window in closedWindows_ instead of destroying it.
  platform::Window& window = *window_;
  ctx_.repaintPending = true;
  // While the form is open, it alone takes input from outside.
  ProgramContext::BoxScope box(ctx_, this);
  // The loop runs for as long as the form stays loaded, so any Unload ends it, including the
  // default OnSystemClose.
  ctx_.platform.windowing.RunModal(window, [this] { return loaded_; });
  // The modal loop has finished with the window.
  if (!loaded_) closedWindows_.clear();
}

bool Form::Hide() {
  if (!window_) return false;
  return window_->Hide();
}

bool Form::Visible() const {
  return window_ && window_->State() != platform::ShowState::kHidden;
}

bool Form::PlacedOnScreen() const {
  // This is false only for a child form that actually has a main window. A child with no main
  // window was made top-level in Load.
  return options_.kind != platform::WindowKind::kChild || ctx_.mainWindow == nullptr;
}

// A window placed in screen terms is moved onto the screen area: the
// reference screen's origin is the area's top-left corner, not the screen's,
// so a taskbar at the top or left keeps nothing under it.
bool Form::Move(double left, double top, double width, double height) {
  if (!loaded_) Load();
  if (!window_) return false;
  ctx_.repaintPending = true;
  // For example, a screen area whose left edge is at 40 pixels with 15 twips per pixel turns a
  // left of 0 into 600 twips. Position subtracts the same amount, so Move and Position round-trip.
  if (PlacedOnScreen()) {
    left += ctx_.screenArea.left * ctx_.glTwipsPerPixelX;
    top += ctx_.screenArea.top * ctx_.glTwipsPerPixelY;
  }
  return window_->Move({left, top, width, height});
}

platform::TwipsRect Form::Position() const {
  // With no window this returns an all-default rect instead of a position.
  if (!window_) return {};
  platform::TwipsRect at = window_->Position();
  if (PlacedOnScreen()) {
    at.left -= ctx_.screenArea.left * ctx_.glTwipsPerPixelX;
    at.top -= ctx_.screenArea.top * ctx_.glTwipsPerPixelY;
  }
  return at;
}

platform::PixelSize Form::ClientSize() const {
  return window_ ? window_->ClientSize() : platform::PixelSize{};
}

void Form::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  if (window_) (void)window_->SetCaption(caption_);
}

void Form::SetBackColor(Color color) {
  backColor_ = color;
  Refresh();
}

void Form::Refresh() {
  ctx_.repaintPending = true;
  if (window_) window_->Invalidate();
}

bool Form::SetFocusTo(ControlArray& array, std::int16_t index) {
  Control* c = array.Get(index);
  // A hidden, disabled or unfocusable element, a missing element or an unloaded form leaves the
  // focus unchanged and returns false.
  if (c == nullptr || !c->visible || !c->enabled || !IsFocusable(c->type)) return false;
  if (!loaded_) return false;
  // Focusing the already focused element still refreshes and focuses the window, but raises no
  // GotFocus.
  bool changed = !HasFocus(array, index);
  // The focus is stored before GotFocus is raised, so the handler already sees the new focus.
  focusArray_ = &array;
  focusIndex_ = index;
  if (window_ && Visible()) (void)window_->Focus();
  Refresh();
  if (changed) {
    EventArgs args;
    Raise(&array, index, ControlEvent::kGotFocus, args);
  }
  return true;
}

// x and y are client pixels compared with each control's left, top, width and height. The
// rectangle is half-open: a control at left 10 with width 20 takes x from 10 through 29.
std::pair<ControlArray*, std::int16_t> Form::HitTest(int x, int y) {
  ControlArray* best = nullptr;
  std::int16_t bestIndex = 0;
  bool bestWindowed = false;
  int bestZ = 0;
  const float px = static_cast<float>(x);
  const float py = static_cast<float>(y);
  for (ControlArray* a : arrayList_) {
    if (!IsHitTestable(a->Type())) continue;
    const bool windowed = !IsGraphicalControl(a->Type());
    for (std::int16_t i : a->Indices()) {
      const Control* c = a->Get(i);
      if (!c->visible || !c->enabled) continue;
      if (px < c->left || py < c->top || px >= c->left + c->width || py >= c->top + c->height) {
        continue;
      }
      // Windowed controls lie above the drawing layer; within a layer the
      // highest z-order wins.
      bool better = best == nullptr || (windowed && !bestWindowed) ||
                    (windowed == bestWindowed && c->zOrder > bestZ);
      if (better) {
        best = a;
        bestIndex = i;
        bestWindowed = windowed;
        bestZ = c->zOrder;
      }
    }
  }
  // {nullptr, 0} means the point hit no control and belongs to the form itself.
  return {best, bestIndex};
}

void Form::Raise(ControlArray* array, std::int16_t index, ControlEvent event, EventArgs& args) {
  EventScope scope(ctx_);
  HandleEvent(array, index, event, args);
}

void Form::ReleaseCapture() {
  // captureIndex_ is left as it is; it is read only while captureActive_ is set.
  captureActive_ = false;
  captureArray_ = nullptr;
  captureIsForm_ = false;
}

// Routes one mouse event to the control it belongs to: the control that took
// the press while a button is held, else the control under the pointer.
void Form::MouseEvent(ControlEvent event, int button, int shift, int x, int y) {
  if (!loaded_) return;
  ControlArray* array = nullptr;
  std::int16_t index = 0;
  // A capture taken on the form keeps array null, so moves and the release go to the form and not
  // to whatever lies under the pointer.
  if (captureActive_ && event != ControlEvent::kMouseDown) {
    if (!captureIsForm_) {
      array = captureArray_;
      index = captureIndex_;
      if (array->Get(index) == nullptr) array = nullptr;
      if (array == nullptr) return;  // the pressed control went away
    }
  } else {
    auto hit = HitTest(x, y);
    array = hit.first;
    index = hit.second;
  }
  EventArgs args;
  args.button = static_cast<std::int16_t>(button);
  args.shift = static_cast<std::int16_t>(shift);
  // Coordinates are made relative to the control and then scaled. For example, x 25 over a control
  // at left 10 gives relX 15 and args.x 225 twips.
  float relX = static_cast<float>(x);
  float relY = static_cast<float>(y);
  if (array != nullptr) {
    const Control* c = array->Get(index);
    relX -= c->left;
    relY -= c->top;
    if (event == ControlEvent::kMouseMove && window_) window_->SetCursor(c->cursorNumber);
  } else if (event == ControlEvent::kMouseMove && window_) {
    window_->SetCursor(0);
  }
  args.x = relX * kEventTwipsPerPixel;
  args.y = relY * kEventTwipsPerPixel;

  if (event == ControlEvent::kMouseDown) {
    // Every press takes the capture, even one on the form, so later moves and the release follow
    // the press.
    captureActive_ = true;
    captureArray_ = array;
    captureIndex_ = index;
    captureIsForm_ = array == nullptr;
    if (array != nullptr) {
      const ControlType type = array->Type();
      // SetFocusTo can raise GotFocus, and its handler may unload the form, hence the loaded_
      // check before MouseDown is raised.
      if (IsFocusable(type)) (void)SetFocusTo(*array, index);
      // Only a left press on a command button marks it as pressed. That mark is what lets the
      // matching release raise Click.
      if (type == ControlType::kCommandButton && button == platform::kButtonLeft) {
        pressedButton_ = array;
        pressedIndex_ = index;
      }
    }
    if (!loaded_) return;
    Raise(array, index, event, args);
    return;
  }
  if (event == ControlEvent::kMouseUp) {
    // The capture is released and wasPressed is read before MouseUp is raised, so the handler can
    // start a fresh press without stale state.
    ReleaseCapture();
    const bool wasPressed = pressedButton_ != nullptr && pressedButton_ == array &&
                            pressedIndex_ == index;
    pressedButton_ = nullptr;
    Raise(array, index, event, args);
    // The MouseUp handler may unload the form or remove the element, so both are checked again
    // before any Click.
    if (!loaded_ || array == nullptr || button != platform::kButtonLeft) return;
    Control* c = array->Get(index);
    if (c == nullptr) return;
    // While captured, array is the control that took the press, so Click needs the pointer to be
    // back inside that same control at release.
    const bool inside = relX >= 0 && relY >= 0 && relX < c->width && relY < c->height;
    if (!inside || !c->enabled) return;
    if (c->type == ControlType::kCommandButton && wasPressed) {
      EventArgs click;
      Raise(array, index, ControlEvent::kClick, click);
    } else if (c->type == ControlType::kCheckBox) {
      // The check box value flips before Click is raised, so the handler reads the new value.
      c->value = c->value == 0 ? 1 : 0;
      EventArgs click;
      Raise(array, index, ControlEvent::kClick, click);
    }
    return;
  }
  Raise(array, index, event, args);
}

void Form::OnMouseDown(int button, int shift, int x, int y) {
  EventScope scope(ctx_);
  // A press removes the key stop, and the form is repainted only when there was a stop rectangle
  // to erase.
  if (keyStop_ != 0) Refresh();
  keyStop_ = 0;
  MouseEvent(ControlEvent::kMouseDown, button, shift, x, y);
}

void Form::OnMouseUp(int button, int shift, int x, int y) {
  EventScope scope(ctx_);
  MouseEvent(ControlEvent::kMouseUp, button, shift, x, y);
}

void Form::OnMouseMove(int button, int shift, int x, int y) {
  EventScope scope(ctx_);
  MouseEvent(ControlEvent::kMouseMove, button, shift, x, y);
}

void Form::OnDoubleClick(int button, int shift, int x, int y) {
  EventScope scope(ctx_);
  if (!loaded_) return;
  auto hit = HitTest(x, y);
  // An array that does not want DblClick gets the second press as an ordinary press, with focus
  // and pressed-button handling. A DblClick only takes the capture.
  if (hit.first != nullptr && WantsDoubleClick(*hit.first)) {
    // The second press raises DblClick; its release still reaches the control.
    captureActive_ = true;
    captureArray_ = hit.first;
    captureIndex_ = hit.second;
    captureIsForm_ = false;
    EventArgs args;
    Raise(hit.first, hit.second, ControlEvent::kDblClick, args);
    return;
  }
  OnMouseDown(button, shift, x, y);
}

void Form::OnKeyDown(int keyCode, int shift) {
  EventScope scope(ctx_);
  if (!loaded_) return;
  // Keys used by the drawn-button key stops never reach a control's KeyDown.
  if (KeyStopKeyDown(keyCode, shift)) return;
  ControlArray* array = focusArray_;
  std::int16_t index = focusIndex_;
  // If the focused element no longer exists, the key goes to the form itself (array null).
  if (array != nullptr && array->Get(index) == nullptr) array = nullptr;
  EventArgs args;
  args.button = 0;
  args.key = static_cast<std::int16_t>(keyCode);
  args.shift = static_cast<std::int16_t>(shift);
  Raise(array, index, ControlEvent::kKeyDown, args);
  // The handler may set args.key to 0 to cancel the default action below, or change it to another
  // key.
  if (!loaded_ || args.key == 0) return;
  const int key = args.key;
  // What the platform's controls do with a key nobody consumed.
  if (key == platform::kVkEscape) {
    // Escape clicks the first visible, enabled cancel button in array order. It does so whatever
    // has the focus, even when nothing does.
    for (ControlArray* a : arrayList_) {
      if (a->Type() != ControlType::kCommandButton) continue;
      for (std::int16_t i : a->Indices()) {
        const Control* c = a->Get(i);
        if (c->cancel && c->visible && c->enabled) {
          EventArgs click;
          Raise(a, i, ControlEvent::kClick, click);
          return;
        }
      }
    }
    return;
  }
  if (array == nullptr) return;
  Control* c = array->Get(index);
  if (c == nullptr) return;
  // Tab is acted on only when a control has the focus, because a null array returned above.
  if (key == platform::kVkTab) {
    // Next focusable control in tab order.
    struct Candidate {
      int tab;
      int z;
      ControlArray* array;
      std::int16_t index;
    };
    std::vector<Candidate> all;
    for (ControlArray* a : arrayList_) {
      if (!IsFocusable(a->Type())) continue;
      for (std::int16_t i : a->Indices()) {
        const Control* x = a->Get(i);
        if (x->visible && x->enabled) all.push_back({x->tabIndex, x->zOrder, a, i});
      }
    }
    // The order is tabIndex first, with z-order breaking ties.
    std::sort(all.begin(), all.end(), [](const Candidate& l, const Candidate& r) {
      return l.tab != r.tab ? l.tab < r.tab : l.z < r.z;
    });
    if (all.empty()) return;
    size_t pos = 0;
    for (size_t i = 0; i < all.size(); ++i) {
      // If the focused element is not a candidate, for example because it became hidden, pos stays
      // 0. Shift+Tab over 3 candidates then gives (0 + 3 - 1) % 3 = 2, the last one.
      if (all[i].array == array && all[i].index == index) pos = i;
    }
    const bool back = (shift & platform::kShiftMask) != 0;
    size_t next = back ? (pos + all.size() - 1) % all.size() : (pos + 1) % all.size();
    (void)SetFocusTo(*all[next].array, all[next].index);
    return;
  }
  switch (c->type) {
    case ControlType::kTextBox:
    case ControlType::kRichTextBox:
      TextBoxKeyDown(*array, index, key, shift);
      break;
    case ControlType::kCommandButton:
      if (key == platform::kVkReturn || key == platform::kVkSpace) {
        EventArgs click;
        Raise(array, index, ControlEvent::kClick, click);
      }
      break;
    case ControlType::kCheckBox:
      if (key == platform::kVkSpace && c->enabled) {
        c->value = c->value == 0 ? 1 : 0;
        EventArgs click;
        Raise(array, index, ControlEvent::kClick, click);
      }
      break;
    default:
      break;
  }
}

void Form::OnKeyUp(int keyCode, int shift) {
  EventScope scope(ctx_);
  if (!loaded_) return;
  // KeyUp has no default action, so a key changed by the handler is ignored.
  ControlArray* array = focusArray_;
  if (array != nullptr && array->Get(focusIndex_) == nullptr) array = nullptr;
  EventArgs args;
  args.key = static_cast<std::int16_t>(keyCode);
  args.shift = static_cast<std::int16_t>(shift);
  Raise(array, focusIndex_, ControlEvent::kKeyUp, args);
}

void Form::OnKeyPress(int charCode) {
  EventScope scope(ctx_);
  if (!loaded_) return;
  ControlArray* array = focusArray_;
  std::int16_t index = focusIndex_;
  if (array != nullptr && array->Get(index) == nullptr) array = nullptr;
  EventArgs args;
  args.key = static_cast<std::int16_t>(charCode);
  Raise(array, index, ControlEvent::kKeyPress, args);
  if (!loaded_ || args.key == 0 || array == nullptr) return;
  const Control* c = array->Get(index);
  // The character typed is args.key as the handler left it, so KeyPress code can replace the
  // character as well as cancel it.
  if (c != nullptr && IsTextBox(c->type)) TextBoxKeyPress(*array, index, args.key);
}

// The window took the keyboard (a child window its focus, a top-level window
// the activation): its focused element is announced again at the next idle
// moment, after the system's own focus event for the window, as a list box
// announces its current item when it takes the focus.
void Form::OnActivate() {
  EventScope scope(ctx_);
  if (!loaded_) return;
  // Clearing the remembered focus makes the next idle comparison announce the focused element
  // again.
  accessibleFocus_ = 0;
  OnActivated();
}

void Form::OnCloseRequest() {
  EventScope scope(ctx_);
  // OnSystemClose runs inside an event scope, so a form released there is deleted only after this
  // call has finished.
  if (!loaded_) return;
  OnSystemClose();
}

void Form::TextBoxKeyPress(ControlArray& array, std::int16_t index, int charCode) {
  Control* c = array.Get(index);
  if (c == nullptr || !c->enabled) return;
  // Only the low byte is typed; for example, 0x141 becomes 0x41.
  const int code = charCode & 0xFF;
  // A selStart beyond the text is clamped to its end: a selStart of 10 on text of length 4 gives a
  // caret of 4.
  int caret = std::clamp(c->selStart, 0, static_cast<int>(c->text.size()));
  if (code == platform::kVkBack) {
    if (caret == 0) return;
    c->text.erase(static_cast<size_t>(caret - 1), 1);
    c->selStart = caret - 1;
  } else if (code < 32) {
    return;  // Enter, Escape and other control characters type nothing
  } else {
    // A maxLength of 0 or less means no limit. A full box drops the character silently, with no
    // Change.
    if (c->maxLength > 0 && static_cast<int>(c->text.size()) >= c->maxLength) return;
    c->text.insert(static_cast<size_t>(caret), 1, static_cast<char>(code));
    c->selStart = caret + 1;
  }
  Refresh();
  EventArgs args;
  // Every Change raised by editing or by SetText carries button 1.
  args.button = 1;
  Raise(&array, index, ControlEvent::kChange, args);
}

void Form::TextBoxKeyDown(ControlArray& array, std::int16_t index, int keyCode, int shift) {
  Control* c = array.Get(index);
  if (c == nullptr || !c->enabled) return;
  const int length = static_cast<int>(c->text.size());
  // The caret is clamped as in TextBoxKeyPress, so Left at 0 and Right at the end leave it where
  // it is.
  int caret = std::clamp(c->selStart, 0, length);
  switch (keyCode) {
    case platform::kVkLeft:
      c->selStart = std::max(0, caret - 1);
      break;
    case platform::kVkRight:
      c->selStart = std::min(length, caret + 1);
      break;
    case platform::kVkHome:
      c->selStart = 0;
      break;
    case platform::kVkEnd:
      c->selStart = length;
      break;
    case platform::kVkDelete: {
      // Delete removes the character after the caret and leaves the caret in place. At the end of
      // the text it does nothing.
      if (caret >= length) return;
      c->text.erase(static_cast<size_t>(caret), 1);
      Refresh();
      EventArgs args;
      args.button = 1;
      Raise(&array, index, ControlEvent::kChange, args);
      return;
    }
    default:
      // Other keys return without a repaint. Caret moves repaint below but raise no Change.
      return;
  }
  Refresh();
}

void Form::SetText(ControlArray& array, std::int16_t index, std::string text) {
  Control* c = array.Get(index);
  if (c == nullptr) return;
  const bool changed = c->text != text;
  c->text = std::move(text);
  // The caret goes back to the start even when the text is unchanged, but Change is raised only
  // when the text differs.
  c->selStart = 0;
  Refresh();
  if (changed) {
    EventArgs args;
    args.button = 1;
    Raise(&array, index, ControlEvent::kChange, args);
  }
}

}  // namespace kestrova
