// The event code of the two template forms: naming, filters, key rewriting
// and routing by Tag, as tabled for each control array.
#include "app/ui/forms/template_forms.h"

#include <string>


namespace kestrova {

namespace {

// A child window with no border, caption, control box, minimise or maximise button, kept out of
// the taskbar.
platform::WindowOptions TFormOptions() {
  platform::WindowOptions o;
  o.kind = platform::WindowKind::kChild;
  o.border = false;
  o.captionBar = false;
  o.controlBox = false;
  o.minButton = false;
  o.maxButton = false;
  o.showInTaskbar = false;
  return o;
}

// A modal dialog that keeps its border and caption bar but has no control box, no minimise or
// maximise button, and stays out of the taskbar.
platform::WindowOptions TFormModalOptions() {
  platform::WindowOptions o;
  o.kind = platform::WindowKind::kModalDialog;
  o.border = true;
  o.captionBar = true;
  o.controlBox = false;
  o.minButton = false;
  o.maxButton = false;
  o.showInTaskbar = false;
  return o;
}

// Design element 0 of each kind of array: hidden, default font and colours.
Control Design(ControlType type) {
  // Every template control starts 100 by 20 and hidden until a screen shows it; text and rich text
  // boxes get a white background and border style 1, lines and shapes border style 1, and images
  // stretch.
  Control c;
  c.type = type;
  c.width = 100;
  c.height = 20;
  c.visible = false;
  switch (type) {
    case ControlType::kTextBox:
    case ControlType::kRichTextBox:
      c.backColor = platform::kColorWhite;
      c.borderStyle = 1;
      break;
    case ControlType::kLine:
    case ControlType::kShape:
      c.borderStyle = 1;
      break;
    case ControlType::kImage:
      c.stretch = true;
      break;
    default:
      break;
  }
  return c;
}

// Mnemonic handling is off, so an ampersand in the caption is drawn as written instead of marking
// an access key.
Control LiteralLabel() {
  Control c = Design(ControlType::kLabel);
  c.useMnemonic = false;
  return c;
}

// Border style 0 on the text-box design; both forms' Text1 use it, while GIText1 keeps the
// bordered design.
Control BorderlessText() {
  Control c = Design(ControlType::kTextBox);
  c.borderStyle = 0;
  return c;
}

// TForm's Timer1 starts disabled; the modal form's Timer1 instead starts enabled with interval 0.
Control DisabledTimer() {
  Control c = Design(ControlType::kTimer);
  c.timerEnabled = false;
  return c;
}

// The drawn-button set of an array name ("ButLabel3" → 3), 0 for none.
int SetDigitOf(const std::string& name) { return name.empty() ? 0 : name.back() - '0'; }

// A string shorter than the prefix compares unequal, so the result is false.
bool StartsWith(const std::string& s, std::string_view prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// The ranges do not overlap. Page Down 34 gives 334 and F5 116 gives 616 on the modal form; on a
// TForm only the first two tests apply, so F5 and Shift give 0 and are not routed.
std::int16_t RoutedKeyDownCode(int keyCode, bool modalForm) {
  if (keyCode == platform::kVkReturn || keyCode == platform::kVkEscape) {
    return static_cast<std::int16_t>(keyCode);
  }
  if (keyCode >= platform::kVkPrior && keyCode <= platform::kVkDelete) {
    return static_cast<std::int16_t>(keyCode + 300);
  }
  if (modalForm && keyCode >= platform::kVkF1 && keyCode <= platform::kVkF12) {
    return static_cast<std::int16_t>(keyCode + 500);
  }
  if (modalForm && keyCode >= platform::kVkShift && keyCode <= platform::kVkMenu) {
    return static_cast<std::int16_t>(keyCode);
  }
  return 0;
}

namespace {

// Hands one event to the form's router with explicit arguments.
void Route(Form& form, const std::string& name, std::int16_t index, std::int16_t button,
           std::int16_t& key, std::int16_t shift, float x, float y) {
  // Index, shift, x and y are taken by value, so a handler's changes to them are discarded; only
  // key reaches the caller again.
  RunFormProc(form, name, index, button, key, shift, x, y);
}

// Routes a mouse event with the arguments the platform gave.
void RouteMouse(Form& form, const std::string& name, std::int16_t index, EventArgs& a) {
  // Mouse events carry no key: a local 0 is passed, so a handler's change to it goes nowhere.
  std::int16_t key = 0;
  Route(form, name, index, a.button, key, a.shift, a.x, a.y);
}

// Routes an event that carries fixed values only.
void RouteFixed(Form& form, const std::string& name, std::int16_t index, std::int16_t button) {
  // Key, shift, x and y are all 0; the caller picks the button (1 for text-box and check-box
  // events, 0 for timer, paint and double-click).
  std::int16_t key = 0;
  Route(form, name, index, button, key, 0, 0, 0);
}

// A key-down that no control has the focus for: the form's own, routed as
// "FormKeyDown" with Enter, Esc and the navigation keys in the routed key
// code space, letters, digits and the space bar as their codes, and the
// function keys as a modal form routes them (F1 612 ... F12 623), so a screen
// without a text box (the main menu, the editor's lists) can be worked with
// the keyboard.
void RouteFormKeyDown(Form& form, EventArgs& a) {
  // Worked cases: Home 36 gives 336 from the first test, 'Q' 81 stays 81, space keeps its code, F1
  // becomes 612 through the modal rule, and Tab or Shift alone give 0.
  std::int16_t code = RoutedKeyDownCode(a.key, false);
  const bool letterOrDigit = (a.key >= 'A' && a.key <= 'Z') || (a.key >= '0' && a.key <= '9');
  if (code == 0 && (letterOrDigit || a.key == platform::kVkSpace)) code = a.key;
  const bool functionKey = a.key >= platform::kVkF1 && a.key <= platform::kVkF12;
  if (code == 0 && functionKey) code = RoutedKeyDownCode(a.key, true);
  // An unlisted key routes nothing and a.key is left as it came.
  if (code == 0) return;
  // No mouse button: a screen that closes its pick list on a left-button
  // event (the editor's bars) leaves it open for a key.
  Route(form, "FormKeyDown", 0, 0, code, a.shift, 0, 0);
  // The handler gets code by reference; only a 0 written there clears a.key, and any other value
  // leaves a.key as it was.
  if (code == 0) a.key = 0;  // the handler took the key
}

// Hands the press or release of a drawn button's part to what the drawn
// buttons installed in the program context.
void ButtonPartEvent(Form& form, const std::string& arrayName, std::int16_t index,
                     ControlEvent event, EventArgs& a) {
  // The part defaults to the base label, which covers "ButLabel" names; "ButTextLabel" does not
  // start with "ButLabel", so at most one prefix matches. For example, "ButTextLabel3" gives the
  // text label of set 3.
  ButtonPart part = ButtonPart::kBaseLabel;
  if (StartsWith(arrayName, "ButTextLabel")) part = ButtonPart::kTextLabel;
  if (StartsWith(arrayName, "ButImage")) part = ButtonPart::kImage;
  const int set = SetDigitOf(arrayName);
  const ButtonPartEvents& events = form.Context().buttonParts;
  // Only mouse down and mouse up reach the drawn buttons, each only when its function is
  // installed; clicks, moves and other events on a part end here.
  if (event == ControlEvent::kMouseDown && events.press != nullptr) {
    events.press(form, set, index, part, a.button, a.shift, a.x, a.y);
  } else if (event == ControlEvent::kMouseUp && events.release != nullptr) {
    events.release(form, set, index, part, a.button, a.shift, a.x, a.y);
  }
}

}  // namespace

// The initialisers run after the Form base, in the order the references are declared in the
// header, so each AddArray adds its array after the ones before it; Load() runs last, once every
// array exists.
TForm::TForm(ProgramContext& ctx)
    : Form(ctx, "TForm", FormKind::kTForm, TFormOptions()),
      Text1(AddArray("Text1", ControlType::kTextBox, BorderlessText())),
      Picture1(AddArray("Picture1", ControlType::kPictureBox, Design(ControlType::kPictureBox))),
      Check1(AddArray("Check1", ControlType::kCheckBox, Design(ControlType::kCheckBox))),
      Timer1(AddArray("Timer1", ControlType::kTimer, DisabledTimer())),
      GIText1(AddArray("GIText1", ControlType::kTextBox, Design(ControlType::kTextBox))),
      Button2(AddArray("Button2", ControlType::kCommandButton,
                       Design(ControlType::kCommandButton))),
      GIRTF1(AddArray("GIRTF1", ControlType::kRichTextBox, Design(ControlType::kRichTextBox))),
      Label1(AddArray("Label1", ControlType::kLabel, LiteralLabel())),
      Label2(AddArray("Label2", ControlType::kLabel, LiteralLabel())),
      Label3(AddArray("Label3", ControlType::kLabel, LiteralLabel())),
      Line1(AddArray("Line1", ControlType::kLine, Design(ControlType::kLine))),
      Line2(AddArray("Line2", ControlType::kLine, Design(ControlType::kLine))),
      Line3(AddArray("Line3", ControlType::kLine, Design(ControlType::kLine))),
      Shape1(AddArray("Shape1", ControlType::kShape, Design(ControlType::kShape))),
      Image1(AddArray("Image1", ControlType::kImage, Design(ControlType::kImage))),
      Image2(AddArray("Image2", ControlType::kImage, Design(ControlType::kImage))),
      Image3(AddArray("Image3", ControlType::kImage, Design(ControlType::kImage))),
      ButLabel1(AddArray("ButLabel1", ControlType::kLabel, Design(ControlType::kLabel))),
      ButLabel2(AddArray("ButLabel2", ControlType::kLabel, Design(ControlType::kLabel))),
      ButLabel3(AddArray("ButLabel3", ControlType::kLabel, Design(ControlType::kLabel))),
      ButLabel4(AddArray("ButLabel4", ControlType::kLabel, Design(ControlType::kLabel))),
      ButTextLabel1(AddArray("ButTextLabel1", ControlType::kLabel, Design(ControlType::kLabel))),
      ButTextLabel2(AddArray("ButTextLabel2", ControlType::kLabel, Design(ControlType::kLabel))),
      ButTextLabel3(AddArray("ButTextLabel3", ControlType::kLabel, Design(ControlType::kLabel))),
      ButTextLabel4(AddArray("ButTextLabel4", ControlType::kLabel, Design(ControlType::kLabel))),
      ButImage1(AddArray("ButImage1", ControlType::kImage, Design(ControlType::kImage))),
      ButImage2(AddArray("ButImage2", ControlType::kImage, Design(ControlType::kImage))),
      ButImage3(AddArray("ButImage3", ControlType::kImage, Design(ControlType::kImage))),
      ButImage4(AddArray("ButImage4", ControlType::kImage, Design(ControlType::kImage))),
      ButShape1(AddArray("ButShape1", ControlType::kShape, Design(ControlType::kShape))),
      ButShape2(AddArray("ButShape2", ControlType::kShape, Design(ControlType::kShape))),
      ButShape3(AddArray("ButShape3", ControlType::kShape, Design(ControlType::kShape))),
      ButShape4(AddArray("ButShape4", ControlType::kShape, Design(ControlType::kShape))),
      ButLine1(AddArray("ButLine1", ControlType::kLine, Design(ControlType::kLine))),
      ButLine2(AddArray("ButLine2", ControlType::kLine, Design(ControlType::kLine))),
      ButLine3(AddArray("ButLine3", ControlType::kLine, Design(ControlType::kLine))),
      ButLine4(AddArray("ButLine4", ControlType::kLine, Design(ControlType::kLine))) {
  // The light grey is set here and again in OnLoad.
  SetBackColor(platform::kColorLightGrey);
  Load();
}

// Reapplies the light grey each time the load hook runs.
void TForm::OnLoad() {
  SetBackColor(platform::kColorLightGrey);
}

// Activation alone makes this form's tag the current procedure name, without routing any event.
void TForm::OnActivated() { Context().glCurProcName = Tag; }

// Only Image1 takes double-clicks on a TForm; HandleEvent routes them as "Image1DblClick".
bool TForm::WantsDoubleClick(const ControlArray& array) const { return &array == &Image1; }

// Dispatch compares the array's address with each member, so events of arrays not handled below
// (GIText1, GIRTF1, Image2, the plain lines and shapes, ButShape, ButLine) are dropped.
void TForm::HandleEvent(ControlArray* array, std::int16_t index, ControlEvent event,
                        EventArgs& a) {
  using E = ControlEvent;
  // A null array means the form itself: only its mouse down and key down are routed.
  if (array == nullptr) {
    if (event == E::kMouseDown) RouteMouse(*this, "FormMouseDown", 0, a);
    if (event == E::kKeyDown) RouteFormKeyDown(*this, a);
    return;
  }
  const std::string& name = array->Name();
  if (array == &Text1) {
    // A change is routed as "Text1KeyChange" with button 1 and no key.
    if (event == E::kChange) {
      RouteFixed(*this, "Text1KeyChange", index, 1);
    } else if (event == E::kKeyDown) {
      // Key down goes through the TForm rules (Page Down 34 gives 334, function keys give 0), and
      // a.key is cleared whether or not the key was routed.
      std::int16_t code = RoutedKeyDownCode(a.key, false);
      if (code != 0) Route(*this, "Text1KeyDown", index, 1, code, a.shift, 0, 0);
      a.key = 0;  // the text box never acts on a key down itself
    } else if (event == E::kKeyPress) {
      // Printable characters 32..127 go under the same "Text1KeyDown" name with shift 0, so a
      // handler tells them from key-down codes by range: 'a' arrives as 97, Home as 336. Here
      // a.key itself is passed, so a handler's change lands in a.key.
      if (a.key >= 32 && a.key <= 127) Route(*this, "Text1KeyDown", index, 1, a.key, 0, 0, 0);
      // Enter and Esc were already routed on key down as 13 and 27, so their characters are
      // cleared here.
      if (a.key == 13 || a.key == 27) a.key = 0;
    }
    return;
  }
  if (array == &Picture1) {
    if (event == E::kMouseDown) RouteMouse(*this, "Picture1MouseDown", index, a);
    return;
  }
  if (array == &Check1) {
    if (event == E::kClick) RouteFixed(*this, "Check1MouseClick", index, 1);
    if (event == E::kMouseMove) RouteMouse(*this, "Check1MouseMove", index, a);
    return;
  }
  if (array == &Timer1) {
    if (event == E::kTimer) RouteFixed(*this, "Timer1Timer", index, 0);
    return;
  }
  if (array == &Button2) {
    if (event == E::kMouseDown) {
      RouteMouse(*this, "Button2MouseDown", index, a);
    } else if (event == E::kMouseUp) {
      const Control* c = Button2.Get(index);
      // The release point is divided by a fixed 15 and checked against the control's size: with
      // width 100, x 1200 gives 80 and routes "Button2MouseClick", while x 1600 gives about 107
      // and routes "Button2MouseUp". An index with no control always routes "Button2MouseUp".
      const float x = a.x / 15;
      const float y = a.y / 15;
      const bool on = c != nullptr && x >= 0 && x <= c->width && y >= 0 && y <= c->height;
      RouteMouse(*this, on ? "Button2MouseClick" : "Button2MouseUp", index, a);
      (void)SetFocusTo(Text1, 0);
    }
    return;
  }
  if (array == &Label1) {
    if (event == E::kMouseDown) RouteMouse(*this, "Label1MouseDown", index, a);
    if (event == E::kMouseMove) RouteMouse(*this, "Label1MouseMove", index, a);
    return;
  }
  if (array == &Label2 || array == &Label3) {
    // Only the left button counts for down and up on Label2 and Label3, whose event names are
    // built from the array name; Label3 also routes every move, whatever the button.
    const bool left = a.button == platform::kButtonLeft;
    if (event == E::kMouseDown && left) RouteMouse(*this, name + "MouseDown", index, a);
    if (event == E::kMouseUp && left) RouteMouse(*this, name + "MouseUp", index, a);
    if (event == E::kMouseMove && array == &Label3) RouteMouse(*this, "Label3MouseMove", index, a);
    return;
  }
  if (array == &Image1) {
    // The double-click reaches here because WantsDoubleClick names Image1.
    if (event == E::kDblClick) RouteFixed(*this, "Image1DblClick", index, 0);
    if (event == E::kMouseDown) RouteMouse(*this, "Image1MouseDown", index, a);
    if (event == E::kMouseMove) RouteMouse(*this, "Image1MouseMove", index, a);
    if (event == E::kMouseUp) RouteMouse(*this, "Image1MouseUp", index, a);
    return;
  }
  if (array == &Image3) {
    // Image3 routes only down and up; its moves are dropped.
    if (event == E::kMouseDown) RouteMouse(*this, "Image3MouseDown", index, a);
    if (event == E::kMouseUp) RouteMouse(*this, "Image3MouseUp", index, a);
    return;
  }
  // Drawn buttons: base labels and images of sets 1, 3, 4; text labels of sets 1, 3.
  const int set = SetDigitOf(name);
  // For example, "ButImage2" gives set 2 and is dropped, "ButTextLabel4" is dropped and
  // "ButLabel4" is routed.
  const bool partOfButton =
      ((StartsWith(name, "ButLabel") || StartsWith(name, "ButImage")) &&
       (set == 1 || set == 3 || set == 4)) ||
      (StartsWith(name, "ButTextLabel") && (set == 1 || set == 3));
  if (partOfButton) ButtonPartEvent(*this, name, index, event, a);
}

// As in TForm, the initialisers follow the header's declaration order and Load() runs once every
// array exists; this form sets no back colour.
TFormModal::TFormModal(ProgramContext& ctx)
    : Form(ctx, "TFormModal", FormKind::kTFormModal, TFormModalOptions()),
      Timer1(AddArray("Timer1", ControlType::kTimer,
                      [] {
                        Control c = Design(ControlType::kTimer);
                        c.timerEnabled = true;
                        // Enabled with interval 0, unlike TForm's Timer1, which starts disabled.
                        c.interval = 0;
                        return c;
                      }())),
      Picture1(AddArray("Picture1", ControlType::kPictureBox, Design(ControlType::kPictureBox))),
      Text1(AddArray("Text1", ControlType::kTextBox,
                     [] {
                       // Visible, but far outside the form: it holds the focus unseen.
                       Control c = BorderlessText();
                       c.visible = true;
                       c.left = -20000;
                       c.top = -20000;
                       // The unseen box holds at most one character.
                       c.maxLength = 1;
                       return c;
                     }())),
      GIText1(AddArray("GIText1", ControlType::kTextBox, Design(ControlType::kTextBox))),
      RTF1(AddArray("RTF1", ControlType::kRichTextBox, Design(ControlType::kRichTextBox))),
      ButLine1(AddArray("ButLine1", ControlType::kLine, Design(ControlType::kLine))),
      ButLine2(AddArray("ButLine2", ControlType::kLine, Design(ControlType::kLine))),
      ButLine3(AddArray("ButLine3", ControlType::kLine, Design(ControlType::kLine))),
      ButLine4(AddArray("ButLine4", ControlType::kLine, Design(ControlType::kLine))),
      ButLabel1(AddArray("ButLabel1", ControlType::kLabel, Design(ControlType::kLabel))),
      ButTextLabel1(AddArray("ButTextLabel1", ControlType::kLabel, Design(ControlType::kLabel))),
      ButImage1(AddArray("ButImage1", ControlType::kImage, Design(ControlType::kImage))),
      ButShape1(AddArray("ButShape1", ControlType::kShape, Design(ControlType::kShape))),
      Line1(AddArray("Line1", ControlType::kLine, Design(ControlType::kLine))),
      Line2(AddArray("Line2", ControlType::kLine, Design(ControlType::kLine))),
      Line3(AddArray("Line3", ControlType::kLine, Design(ControlType::kLine))),
      Line4(AddArray("Line4", ControlType::kLine, Design(ControlType::kLine))),
      Image1(AddArray("Image1", ControlType::kImage, Design(ControlType::kImage))),
      Image2(AddArray("Image2", ControlType::kImage, Design(ControlType::kImage))),
      Label1(AddArray("Label1", ControlType::kLabel, LiteralLabel())),
      Label2(AddArray("Label2", ControlType::kLabel, LiteralLabel())),
      Shape1(AddArray("Shape1", ControlType::kShape, Design(ControlType::kShape))) {
  Load();
}

// Each load forgets the last move, so a first move at (0, 0) after loading is dropped and any
// other first move passes.
void TFormModal::OnLoad() {
  lastMouseX = 0;
  lastMouseY = 0;
}

// As on TForm, activation makes this form's tag the current procedure name.
void TFormModal::OnActivated() { Context().glCurProcName = Tag; }

// These double-clicks are routed as "Image1DblClick" and "Label1DblClick".
bool TFormModal::WantsDoubleClick(const ControlArray& array) const {
  return &array == &Image1 || &array == &Label1;
}

// Drops a move whose x and y exactly equal the stored pair and stores any other, so (30, 45) then
// (30, 45) drops the second while (30, 46) passes. The pair is shared by the form, Image1 and
// Label1, so a move with the same numbers as the last routed move of another sender is dropped
// too.
bool TFormModal::PassesMoveFilter(float x, float y) {
  if (x == lastMouseX && y == lastMouseY) return false;
  lastMouseX = x;
  lastMouseY = y;
  return true;
}

void TFormModal::HandleEvent(ControlArray* array, std::int16_t index, ControlEvent event,
                             EventArgs& a) {
  using E = ControlEvent;
  // The form's own events are down, up, the filtered move, and paint, which is routed with
  // all-zero arguments.
  if (array == nullptr) {
    if (event == E::kMouseDown) RouteMouse(*this, "FormMouseDown", 0, a);
    if (event == E::kMouseUp) RouteMouse(*this, "FormMouseUp", 0, a);
    if (event == E::kMouseMove && PassesMoveFilter(a.x, a.y)) {
      RouteMouse(*this, "FormMouseMove", 0, a);
    }
    if (event == E::kPaint) RouteFixed(*this, "FormPaint", 0, 0);
    return;
  }
  const std::string& name = array->Name();
  if (array == &Timer1) {
    if (event == E::kTimer) RouteFixed(*this, "Timer1Timer", index, 0);
    return;
  }
  if (array == &Picture1) {
    if (event == E::kMouseDown) RouteMouse(*this, "Picture1MouseDown", index, a);
    return;
  }
  // Both text boxes share this branch; event names are built from the array name, giving
  // "Text1KeyDown", "GIText1KeyChange" and so on.
  if (array == &Text1 || array == &GIText1) {
    const bool gi = array == &GIText1;
    const std::string down = name + "KeyDown";
    if (event == E::kChange) {
      RouteFixed(*this, name + "KeyChange", index, 1);
    } else if (event == E::kKeyDown) {
      // GIText1 routes every key down with its own code and never clears a.key, so F1 arrives as
      // 112. Text1 rewrites by the modal rules (F1 gives 612, Shift 16 stays 16) and always clears
      // a.key.
      if (gi) {
        Route(*this, down, index, 1, a.key, a.shift, 0, 0);  // every key; the code stays
      } else {
        std::int16_t code = RoutedKeyDownCode(a.key, true);
        if (code != 0) Route(*this, down, index, 1, code, a.shift, 0, 0);
        a.key = 0;
      }
    } else if (event == E::kKeyPress) {
      // Printable characters are routed under the key-down name with shift 0, as on TForm, and
      // Enter and Esc characters are cleared.
      if (a.key >= 32 && a.key <= 127) Route(*this, down, index, 1, a.key, 0, 0, 0);
      if (a.key == 13 || a.key == 27) a.key = 0;
    } else if (event == E::kKeyUp) {
      // Key up is routed only for Shift, Ctrl and Alt (16..18), with the code unchanged.
      if (a.key >= platform::kVkShift && a.key <= platform::kVkMenu) {
        Route(*this, name + "KeyUp", index, 1, a.key, a.shift, 0, 0);
      }
    } else if (gi && event == E::kGotFocus) {
      RouteFixed(*this, "GIText1GotFocus", index, 1);
    } else if (gi && event == E::kMouseDown) {
      RouteFixed(*this, "GIText1MouseDown", index, 1);
    }
    return;
  }
  if (array == &Image1) {
    if (event == E::kDblClick) RouteFixed(*this, "Image1DblClick", index, 0);
    if (event == E::kMouseDown) RouteMouse(*this, "Image1MouseDown", index, a);
    if (event == E::kMouseUp) RouteMouse(*this, "Image1MouseUp", index, a);
    if (event == E::kMouseMove && PassesMoveFilter(a.x, a.y)) {
      RouteMouse(*this, "Image1MouseMove", index, a);
    }
    return;
  }
  if (array == &Label1) {
    if (event == E::kDblClick) RouteFixed(*this, "Label1DblClick", index, 0);
    // Label1 routes a down only for the left button, and its moves pass through the shared filter.
    if (event == E::kMouseDown && a.button == platform::kButtonLeft) {
      RouteMouse(*this, "Label1MouseDown", index, a);
    }
    if (event == E::kMouseMove && PassesMoveFilter(a.x, a.y)) {
      RouteMouse(*this, "Label1MouseMove", index, a);
    }
    return;
  }
  // Label2 routes only left-button down and up; its moves are dropped.
  if (array == &Label2) {
    const bool left = a.button == platform::kButtonLeft;
    if (event == E::kMouseDown && left) RouteMouse(*this, "Label2MouseDown", index, a);
    if (event == E::kMouseUp && left) RouteMouse(*this, "Label2MouseUp", index, a);
    return;
  }
  // Only drawn-button parts of set 1 exist here; ButShape1 and the ButLine arrays route nothing.
  if (array == &ButLabel1 || array == &ButImage1 || array == &ButTextLabel1) {
    ButtonPartEvent(*this, name, index, event, a);
  }
}

}  // namespace kestrova
