// A form: a window of the program whose contents are control arrays. The
// form paints its controls in z-order, hit-tests raw input against them,
// keeps the keyboard focus and the text boxes' editing, and hands each
// control event to its own event code (HandleEvent), which template forms
// turn into event names for their router.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/ui/forms/control.h"
#include "app/ui/forms/program_context.h"
#include "app/ui/forms/routing.h"
#include "platform/window.h"

namespace kestrova {

// Control events as the toolkit raises them, before naming.
enum class ControlEvent {
  kMouseDown,
  kMouseUp,
  kMouseMove,
  kDblClick,
  kClick,     // command buttons (release inside, Enter/Space, Escape on the cancel button); check boxes
  kChange,    // text boxes: the text changed
  kKeyDown,
  kKeyPress,
  kKeyUp,
  kGotFocus,
  kPaint,     // the form itself, after it painted
  kTimer,
};

// The arguments of one event. x and y are twips relative to the control
// (15 twips to a pixel). key is a key code (KeyDown, KeyUp) or a character
// code (KeyPress); after the event code returns, a key of 0 means the control
// does not act on the key.
struct EventArgs {
  std::int16_t button = 0;
  std::int16_t shift = 0;
  std::int16_t key = 0;
  float x = 0;
  float y = 0;
};

// Twips per pixel used for mouse positions in events.
inline constexpr float kEventTwipsPerPixel = 15;

// Position of a new form: far outside the visible area until its builder places it.
inline constexpr double kParkedLeftTwips = 10000;
inline constexpr double kParkedTopTwips = 75000;

// What a form's accessible tree remembers of an element between two idle
// moments, to tell listeners what changed.
struct AccessibleMemory {
  std::string name;
  std::string value;
  std::uint32_t states = 0;
};

class Form : public platform::WindowEvents, public platform::AccessibleSource {
 public:
  Form(ProgramContext& ctx, std::string name, FormKind kind, platform::WindowOptions options);
  ~Form() override;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  ProgramContext& Context() const { return ctx_; }
  const std::string& Name() const { return name_; }
  FormKind Kind() const { return kind_; }

  // The procedure-name tag of this instance.
  std::string Tag;

  // Loading creates the (hidden) window parked off-screen and runs OnLoad.
  // Template forms and the message box load themselves when constructed; an
  // unloaded form may be loaded again. Loading a loaded form does nothing.
  void Load();
  // Hides and closes the window, removes every run-time control element and
  // runs OnUnload. Safe inside the form's own events.
  void Unload();
  bool IsLoaded() const { return loaded_; }
  // True when the window is placed in screen terms (a top-level window or a
  // dialog), false for a child of the main window, placed in its client area.
  bool PlacedOnScreen() const;

  // Shows the form without blocking.
  [[nodiscard]] bool Show();
  // Shows the form modally: returns when the form has been unloaded.
  void ShowModal();
  [[nodiscard]] bool Hide();
  bool Visible() const;
  // Moves the form's outer frame, in twips on the reference screen (from the
  // top-left corner of the context's screenArea, not of the whole screen).
  [[nodiscard]] bool Move(double left, double top, double width, double height);
  platform::TwipsRect Position() const;
  // Size of the client area in pixels.
  platform::PixelSize ClientSize() const;

  void SetCaption(std::string caption);
  const std::string& Caption() const { return caption_; }
  void SetBackColor(Color color);
  Color BackColor() const { return backColor_; }
  void SetForeColor(Color color) { foreColor_ = color; }
  Color ForeColor() const { return foreColor_; }
  // The form's own font, used to measure text.
  TextFont font;

  // The window, or null while unloaded.
  platform::Window* Window() const { return window_.get(); }

  // Keyboard focus: a visible, enabled text box, check box or command button.
  [[nodiscard]] bool SetFocusTo(ControlArray& array, std::int16_t index);
  ControlArray* FocusedArray() const { return focusArray_; }
  std::int16_t FocusedIndex() const { return focusIndex_; }
  bool HasFocus(const ControlArray& array, std::int16_t index) const {
    return focusArray_ == &array && focusIndex_ == index;
  }

  // The control array named `name`, or null when this form has none.
  ControlArray* Array(std::string_view name);
  const std::vector<ControlArray*>& Arrays() const { return arrayList_; }
  // The next z-order value (controls brought to the front take it).
  int NextZOrder() { return ++zCounter_; }

  // The control under a client pixel, in hit-test order; {null, 0} for the form.
  std::pair<ControlArray*, std::int16_t> HitTest(int x, int y);
  // Paints the whole form.
  void PaintTo(platform::Canvas& canvas);
  // Asks for a repaint.
  void Refresh();

  // Text box editing as the platform's text box does it, for element `index`:
  // typing a character (KeyPress) and acting on a key (KeyDown). Raise Change
  // when the text changes.
  void TextBoxKeyPress(ControlArray& array, std::int16_t index, int charCode);
  void TextBoxKeyDown(ControlArray& array, std::int16_t index, int keyCode, int shift);
  // Sets a text box's text (caret to the start, as the platform's text box
  // does) and raises Change when the text differs.
  void SetText(ControlArray& array, std::int16_t index, std::string text);

  // ----- keyboard stops of drawn buttons (form_key_stops.cc) ------------------
  // Drawn buttons take no keyboard focus of the platform's own: on a form
  // that has them, Tab and Shift+Tab move a key stop among its pressable
  // push buttons in reading order (top to bottom, then left to right), the
  // stop is drawn with a focus rectangle and read as the focused element,
  // and Space or Enter press the button at the stop as a click does. A press
  // of the mouse takes the stop away. True when the key was the stops'.
  bool KeyStopKeyDown(int keyCode, int shift);
  // The accessible id of the button at the key stop; 0 for none.
  int KeyStop() const { return keyStop_; }
  // Gives the form's window the keyboard, with the key stop on the form's
  // first pressable button (its last when `atEnd`) when it has buttons.
  bool EnterKeyStops(bool atEnd);
  // Called when Tab passes the form's last stop (Shift+Tab its first, with
  // `backwards` true), or at once on a form without buttons: a screen of
  // several windows moves the keyboard on to its next window there. Unset,
  // the stop wraps around within the form.
  std::function<void(bool backwards)> tabOutOfForm;

  // ----- accessibility (form_accessible.cc) ---------------------------------
  // The stable id of a control element in the form's accessible tree:
  // (position of its array + 1) * 65536 + index. Ids stay the same while
  // the form shows; 0 is the form's client area.
  int AccessibleIdOf(const ControlArray& array, std::int16_t index) const;
  // The control element an id names, {null, 0} when none.
  std::pair<ControlArray*, std::int16_t> ControlOfAccessibleId(int id);
  // Screen semantics: called with the generic tree the form builds from its
  // controls (labels as static text, drawn buttons as push buttons, ...);
  // a screen names, re-roles, groups or replaces elements here.
  std::function<void(platform::AccessibleNode& root)> accessibleDecorator;
  // platform::AccessibleSource
  platform::AccessibleNode AccessibleTree() override;
  // Clicks the element's centre through the form's own mouse input.
  bool DoAccessibleDefaultAction(int id) override;
  // Where a click reaches element `id` (its centre unless covered there).
  std::pair<int, int> ClickPointOf(int id, const platform::PixelRect& location);
  // Compares the tree with the one seen at the last idle moment and tells
  // the window's listeners: focus, selection, name, value and state changes.
  void RaiseAccessibleEvents();

  // platform::WindowEvents
  void OnPaint(platform::Canvas& canvas) override;
  void OnMouseDown(int button, int shift, int x, int y) override;
  void OnMouseUp(int button, int shift, int x, int y) override;
  void OnMouseMove(int button, int shift, int x, int y) override;
  void OnDoubleClick(int button, int shift, int x, int y) override;
  void OnKeyDown(int keyCode, int shift) override;
  void OnKeyUp(int keyCode, int shift) override;
  void OnKeyPress(int charCode) override;
  void OnActivate() override;
  // Coming back from another program keeps the focused control, the typed
  // text and its replace-on-type state: the form's activation steps do not
  // run again, the form is only repainted.
  void OnReturnFromOtherProgram() override { Refresh(); }
  void OnCloseRequest() override;

 protected:
  // Adds a control array; element 0 is created from `design`.
  ControlArray& AddArray(std::string name, ControlType type, Control design);
  // The form's event code: every event of a control (array non-null) or of
  // the form itself (array null, index 0).
  virtual void HandleEvent(ControlArray* array, std::int16_t index, ControlEvent event,
                           EventArgs& args) = 0;
  // Whether a double click on this array raises DblClick (else it counts as a press).
  virtual bool WantsDoubleClick(const ControlArray& array) const { return false; }
  virtual void OnLoad() {}
  virtual void OnUnload() {}
  // The system close command; the default unloads the form.
  virtual void OnSystemClose() { Unload(); }
  // The form became active (after the toolkit's own handling).
  virtual void OnActivated() {}

  // Raises an event through HandleEvent, counting event depth so released
  // forms are deleted only when no event runs.
  void Raise(ControlArray* array, std::int16_t index, ControlEvent event, EventArgs& args);

 private:
  void MouseEvent(ControlEvent event, int button, int shift, int x, int y);
  void ReleaseCapture();

  ProgramContext& ctx_;
  std::string name_;
  FormKind kind_;
  platform::WindowOptions options_;
  std::unique_ptr<platform::Window> window_;
  std::vector<std::unique_ptr<platform::Window>> closedWindows_;
  std::deque<ControlArray> arrays_;
  std::vector<ControlArray*> arrayList_;
  bool loaded_ = false;
  std::string caption_;
  Color backColor_ = platform::kColorLightGrey;
  Color foreColor_ = 0;
  int zCounter_ = 0;
  ControlArray* focusArray_ = nullptr;
  std::int16_t focusIndex_ = 0;
  // The control that took the last press; it receives moves and the release.
  ControlArray* captureArray_ = nullptr;
  std::int16_t captureIndex_ = 0;
  bool captureActive_ = false;
  bool captureIsForm_ = false;
  // The accessible tree as the last idle moment saw it, and its focus.
  std::map<int, AccessibleMemory> accessibleMemory_;
  int accessibleFocus_ = 0;
  // The push button at the key stop (its accessible id), 0 for none.
  int keyStop_ = 0;
  // The pressable push buttons of a form with drawn buttons, in reading order.
  std::vector<int> KeyStops();
  // Moves the key stop one on (back: one back); false when the form has none.
  bool TabToNextKeyStop(bool back);
  // Draws the focus rectangle of the key stop.
  void PaintKeyStop(platform::Canvas& canvas);
  // Command button pressed with the mouse (drawn sunken while held).
  ControlArray* pressedButton_ = nullptr;
  std::int16_t pressedIndex_ = 0;
};

}  // namespace kestrova
