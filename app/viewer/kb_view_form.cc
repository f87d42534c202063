// The keyboard viewer's form: its control arrays, its Load event and its
// event code, which calls the viewer's procedures directly.
#include "app/viewer/kb_view_form.h"

#include <utility>

#include "app/ui/controls/drawn_buttons.h"

namespace kestrova::viewer {

namespace {

// A top-level window with a caption, a close box and a minimise button but
// no maximise button, shown in the task bar with the keyboard icon.
platform::WindowOptions ViewerWindowOptions() {
  platform::WindowOptions o;
  o.kind = platform::WindowKind::kTopLevel;
  o.caption = kViewerCaption;
  o.border = true;
  o.captionBar = true;
  o.controlBox = true;
  o.minButton = true;
  o.maxButton = false;
  o.showInTaskbar = true;
  o.iconNumber = 115;
  return o;
}

// Design element 0 of an array: hidden, default font and colours.
Control DesignOf(ControlType type) {
  Control c;
  c.type = type;
  c.width = 100;
  c.height = 20;
  c.visible = false;
  if (type == ControlType::kLine || type == ControlType::kShape) c.borderStyle = 1;
  if (type == ControlType::kImage) c.stretch = true;
  return c;
}

// Labels of the grid and the title show "&" as it is (the key "&" and an
// assigned code 38 must be seen), not as an access-key mark.
Control LiteralLabel() {
  Control c = DesignOf(ControlType::kLabel);
  c.useMnemonic = false;
  return c;
}

}  // namespace

KBViewForm::KBViewForm(shell::ShellContext& shell, std::function<void()> discard)
    : Form(shell.ui, "KBViewForm", FormKind::kOther, ViewerWindowOptions()),
      Line1(AddArray("Line1", ControlType::kLine, DesignOf(ControlType::kLine))),
      Line2(AddArray("Line2", ControlType::kLine, DesignOf(ControlType::kLine))),
      Label1(AddArray("Label1", ControlType::kLabel, LiteralLabel())),
      Label2(AddArray("Label2", ControlType::kLabel, LiteralLabel())),
      Label3(AddArray("Label3", ControlType::kLabel, LiteralLabel())),
      ButLabel1(AddArray("ButLabel1", ControlType::kLabel, DesignOf(ControlType::kLabel))),
      ButTextLabel1(AddArray("ButTextLabel1", ControlType::kLabel, DesignOf(ControlType::kLabel))),
      ButImage1(AddArray("ButImage1", ControlType::kImage, DesignOf(ControlType::kImage))),
      ButShape1(AddArray("ButShape1", ControlType::kShape, DesignOf(ControlType::kShape))),
      ButLine1(AddArray("ButLine1", ControlType::kLine, DesignOf(ControlType::kLine))),
      shell_(shell),
      discard_(std::move(discard)) {
  SetBackColor(kViewerBackColor);
  accessibleDecorator = [this](platform::AccessibleNode& root) { DescribeForReaders(root); };
}

KBViewForm::~KBViewForm() = default;

// The Load event: the members the opener set, the layout from the database,
// the grid, the cells, the buttons, then the window placed and shown.
void KBViewForm::OnLoad() {
  TakeOpenersMembers();
  OpenRecords();
  keyTables = {};
  DrawGridAndTitle();
  LoadViewerLayout();
  DrawViewerKeys();
  KeepGridInFront();
  CreateViewerButtons();
  PlaceAndShow();
}

// Steps 1 to 3 of the Load event: the name and key type to show.
void KBViewForm::TakeOpenersMembers() {
  if (IsBlank(ViewerName)) ViewerName = shell_.store.defaultLayoutName;
  ViewerFont = kViewerStartingFont;
  fontMissing = false;
  ViewerKeyType = ShowKeysOfType >= 2 && ShowKeysOfType <= 6 ? ShowKeysOfType : 1;
  if (!IsBlank(ShowKeysOfKBLName)) ViewerName = ShowKeysOfKBLName;
}

// The key types' buttons switch what the grid shows; "Minimise" minimises
// the window. The button of the key type already shown does nothing.
void KBViewForm::ViewerButtonClick(std::int16_t index) {
  if (index >= 1 && index <= 6) {
    if (index == ViewerKeyType) return;
    ViewerKeyType = static_cast<std::uint8_t>(index);
    DrawViewerKeys();
    return;
  }
  if (index == kMinimiseButton && Window() != nullptr) (void)Window()->Minimise();
}

// Esc: the tables emptied, the editor's pick list closed, the window
// unloaded and the object discarded (the next opening starts afresh).
void KBViewForm::CloseViewer() {
  keyTables = {};
  if (shell_.screens.closeEditorPickList) shell_.screens.closeEditorPickList();
  Unload();
  // The owner lets this object go; nothing of it is touched afterwards.
  const std::function<void()> discard = discard_;
  if (discard) discard();
}

// Esc on the form closes the viewer; the parts of the seven buttons are
// pressed and released. Nothing else reacts.
void KBViewForm::HandleEvent(ControlArray* array, std::int16_t index, ControlEvent event,
                             EventArgs& args) {
  if (array == nullptr) {
    if (event == ControlEvent::kKeyDown && args.key == platform::kVkEscape) {
      args.key = 0;
      CloseViewer();
    }
    return;
  }
  if (array == &ButLabel1 || array == &ButTextLabel1 || array == &ButImage1) {
    ButtonEvent(*array, index, event, args);
  }
}

// A press draws the button sunken; a release draws it raised and, when it
// happened over the button, runs ViewerButtonClick.
void KBViewForm::ButtonEvent(ControlArray& array, std::int16_t index, ControlEvent event,
                             const EventArgs& args) {
  ButtonPart part = ButtonPart::kBaseLabel;
  if (&array == &ButTextLabel1) part = ButtonPart::kTextLabel;
  if (&array == &ButImage1) part = ButtonPart::kImage;
  if (event == ControlEvent::kMouseDown) {
    ButtonPress(*this, 1, index, part, args.button, args.shift, args.x, args.y);
    return;
  }
  if (event != ControlEvent::kMouseUp) return;
  ButtonRelease(*this, 1, index, part, args.button, args.shift, args.x, args.y);
  // The drawn buttons' click test: twips to pixels at a fixed 15, measured
  // against the base label, bounds included.
  const Control* base = ButLabel1.Get(index);
  if (base == nullptr) return;
  const float x = args.x / kEventTwipsPerPixel;
  const float y = args.y / kEventTwipsPerPixel;
  if (x >= 0 && x <= base->width && y >= 0 && y <= base->height) ViewerButtonClick(index);
}

}  // namespace kestrova::viewer
