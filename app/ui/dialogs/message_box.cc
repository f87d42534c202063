// The message box and input box form and the two calls that show it.
#include "app/ui/dialogs/message_box.h"

#include <algorithm>

#include "app/ui/controls/control_factory.h"

namespace kestrova {

namespace {

platform::WindowOptions BoxOptions() {
  platform::WindowOptions o;
  o.kind = platform::WindowKind::kModalDialog;
  o.caption = "System Message";
  o.border = true;
  o.captionBar = true;
  o.controlBox = false;
  o.minButton = false;
  o.maxButton = false;
  o.showInTaskbar = false;
  return o;
}

// The font the box's controls have at design time.
TextFont DesignFont() {
  TextFont f;
  f.name = "ARIAL";
  f.size = 8;
  return f;
}

Control MessageLabel() {
  Control c;
  c.type = ControlType::kLabel;
  c.backColor = platform::kColorLightGrey;
  c.font = DesignFont();
  c.visible = true;
  c.width = 200;
  c.height = 20;
  return c;
}

Control HiddenSecondLabel() {
  Control c = MessageLabel();
  c.visible = false;
  return c;
}

Control InputField() {
  Control c;
  c.type = ControlType::kTextBox;
  c.borderStyle = 0;
  c.backColor = platform::kColorLightGrey;
  c.font = DesignFont();
  c.visible = false;
  c.tabIndex = 0;
  return c;
}

Control FirstButton() {
  Control c;
  c.type = ControlType::kCommandButton;
  c.backColor = platform::kColorLightGrey;
  c.font = DesignFont();
  c.visible = true;
  c.width = 65;
  c.height = 25;
  c.cancel = false;  // Escape is answered by the box itself (one button or two)
  c.tabIndex = 1;
  return c;
}

// The box's own face, the light grey of its labels and buttons: the input box
// keeps it (it takes no back colour of its caller), the message box paints
// over it with the caller's colour.
constexpr platform::Color kWindowBackground = platform::kColorLightGrey;

}  // namespace

std::string BreakMessageLines(std::string_view message) {
  if (message.find('\r') != std::string_view::npos || message.size() <= 80) {
    return std::string(message);
  }
  std::string out(message.substr(0, 75));
  out += '\r';
  out += message.substr(75, 75);
  if (message.size() >= 151) {
    out += '\r';
    out += message.substr(150, 75);
  }
  return out;
}

MBIBFormModal::MBIBFormModal(ProgramContext& ctx)
    : Form(ctx, "MBIBFormModal", FormKind::kOther, BoxOptions()),
      Label1(AddArray("Label1", ControlType::kLabel, MessageLabel())),
      Label2(AddArray("Label2", ControlType::kLabel, HiddenSecondLabel())),
      Text1(AddArray("Text1", ControlType::kTextBox, InputField())),
      Button1(AddArray("Button1", ControlType::kCommandButton, FirstButton())) {
  SetBackColor(kWindowBackground);
  accessibleDecorator = [this](platform::AccessibleNode& root) { DescribeBox(root); };
}

// The input field is named by the prompt; the button Enter presses (the
// focused one, or OK while the input field has the focus) is the default.
void MBIBFormModal::DescribeBox(platform::AccessibleNode& root) {
  const bool inputBox = glOpenFormAs == "INPUTBOX";
  if (platform::AccessibleNode* field = platform::FindAccessibleNode(root, AccessibleIdOf(Text1, 0))) {
    std::string prompt = glMsgStr;
    while (!prompt.empty() && prompt.back() == ' ') prompt.pop_back();
    field->name = prompt.empty() ? "Input" : prompt;
  }
  if (inputBox && !glIBNote.utf8.empty()) {
    if (platform::AccessibleNode* note = platform::FindAccessibleNode(root, AccessibleIdOf(Label2, 0))) {
      note->name = glIBNote.spoken;
    }
  }
  std::int16_t defaultIndex = inputBox ? 0 : (glDefButton == 1 && Button1.Exists(1) ? 1 : 0);
  if (!inputBox && FocusedArray() == &Button1) defaultIndex = FocusedIndex();
  if (platform::AccessibleNode* button = platform::FindAccessibleNode(root, AccessibleIdOf(Button1, defaultIndex))) {
    button->states |= platform::kStateDefault;
  }
}

void MBIBFormModal::BuildBox() {
  if (glOpenFormAs == "MESSAGEBOX") {
    BuildMessageBox();
  } else if (glOpenFormAs == "INPUTBOX") {
    BuildInputBox();
  }
  ProgramContext& ctx = Context();
  ctx.glMBResult = 0;
  ctx.glIBResult.clear();
  ctx.glIBKey = 0;
}

void MBIBFormModal::BuildMessageBox() {
  ProgramContext& ctx = Context();
  const float sx = ctx.glScaleX;
  const float sy = ctx.glScaleY;
  // 1. Clamp the style and default button.
  if (glButtonStyle < 0 || glButtonStyle > 3) glButtonStyle = 0;
  if (glDefButton < 0 || glDefButton > 1) glDefButton = 0;
  Label2[0]->visible = false;
  SetCaption(glTitle);

  // 2. and 3. The message, centred.
  Control& label = *Label1[0];
  label.caption = BreakMessageLines(glMsgStr);
  label.alignment = 2;
  label.font = FontFromBUI(glFontName, glFontSize * sx, glBUI);
  label.left = 0;
  label.top = 5 * sy;

  // 4. and 5. Measure the text in the unscaled font; the width is at least 200.
  (void)MeasureTextWidth(*this, " ", glFontName, glFontSize, glBUI);
  auto measured = ctx.platform.fonts.MeasureText(font, label.caption);
  const float textWidth = measured ? static_cast<float>(measured->width) : 0;
  const float textHeight = measured ? static_cast<float>(measured->height) : 0;
  const float w = std::max({textWidth + 20, glWidth, 200.0f});
  label.width = w * sx;
  label.height = textHeight * sy;

  // 6. Colours.
  SetForeColor(glForeColor);
  SetBackColor(glBackColor);
  label.foreColor = glForeColor;
  label.backColor = glBackColor;

  // 7. Centred across the reference screen.
  glLeft = std::max(0.0f, 320 - w / 2);
  glTop = std::max(0.0f, glTop);
  const float h = textHeight + 80;
  (void)Move(glLeft * ctx.glTwipsPerPixelX * sx, glTop * ctx.glTwipsPerPixelY * sy,
             w * ctx.glTwipsPerPixelX * sx, h * ctx.glTwipsPerPixelY * sy);

  // 8. The first button.
  Control& first = *Button1[0];
  first.left = (w / 2 - 30) * sx;
  first.top = (h - 55) * sy;
  first.width = 65 * sx;
  first.height = 25 * sy;
  first.font = FontFromBUI("ARIAL", 10 * sx, "1");
  first.visible = true;
  first.caption = "OK";

  // 9. A second button for styles 1 to 3.
  if (glButtonStyle >= 1) {
    static constexpr std::string_view kFirst[] = {"OK", "OK", "Yes", "Retry"};
    static constexpr std::string_view kSecond[] = {"", "Cancel", "No", "Cancel"};
    first.left = 30 * sx;
    first.caption = std::string(kFirst[glButtonStyle]);
    (void)Button1.Load(1);
    if (Control* second = Button1[1]) {
      second->caption = std::string(kSecond[glButtonStyle]);
      second->left = std::min((w - 95) * sx, 540.0f);
      second->tabIndex = 2;
      second->visible = true;
    }
  }
}

void MBIBFormModal::BuildInputBox() {
  ProgramContext& ctx = Context();
  const float sx = ctx.glScaleX;
  const float sy = ctx.glScaleY;
  // 1. The default text is kept for Cancel; the box has a minimum size.
  defaultTextForCancel_ = glIBDefStr;
  if (glIBWidth <= 150) glIBWidth = 150;
  if (glIBHeight <= 100) glIBHeight = 100;
  SetCaption(glIBTitle);

  // 2. The prompt: left-aligned, bold, 10 points scaled, in the design face.
  Control& label = *Label1[0];
  label.caption = glMsgStr;
  label.alignment = 0;
  label.font.bold = true;
  label.font.size = 10 * sx;

  // 3. and 4. The field's font, and the height of one line of it.
  Control& field = *Text1[0];
  field.font = FontFromBUI(glFontName, glFontSize * sx, glBUI);
  const float lineHeight = MeasureTextHeight(*this, " ", glFontName, glFontSize, glBUI);

  // 5. The prompt above the field; tall enough for its lines.
  label.left = 5;
  label.top = (glIBHeight - 72 - lineHeight) * sy;
  label.width = glIBWidth + 120;
  float linesHeight = 0;
  if (auto promptSize = ctx.platform.fonts.MeasureText(label.font, label.caption)) {
    linesHeight = static_cast<float>(promptSize->height);
    label.height = std::max(label.height, linesHeight);
  }
  // Its lines end above the field: the prompt's type grows with the width
  // and the gap with the height, so on a screen area flatter than 4:3 (a
  // taskbar takes part of its height) they would run into the field.
  const float fieldTop = (glIBHeight - 55 - lineHeight) * sy;
  label.top = std::max(0.0f, std::min(label.top, fieldTop - linesHeight));

  // 6. The field.
  field.foreColor = glIBForeColor;
  field.backColor = glIBBackColor;
  field.left = 5;
  field.top = fieldTop;
  field.width = glIBGIWidth;
  // One line of the field's own (scaled) font: a field only lineHeight
  // pixels high would cut its text in half on screens above 640 by 480.
  field.height = lineHeight * sy;
  field.maxLength = glIBMaxLen;
  field.text = glIBDefStr;
  field.selStart = 0;
  field.visible = true;

  // 7. "OK" and "Cancel".
  Control& first = *Button1[0];
  first.left = (glIBWidth - 10) * sx;
  first.top = (glIBHeight - 35 - lineHeight) * sy;
  first.width = 65 * sx;
  first.height = 25 * sy;
  first.font = FontFromBUI("ARIAL", 10, "");
  first.caption = "OK";
  first.visible = true;
  (void)Button1.Load(1);
  if (Control* second = Button1[1]) {
    second->caption = "Cancel";
    second->left = (glIBWidth + 60) * sx;
    second->tabIndex = 2;
    second->visible = true;
  }
  BuildInputBoxNote();

  // 8. Place the box.
  (void)Move(glLeft * ctx.glTwipsPerPixelX * sx, glTop * ctx.glTwipsPerPixelY * sy,
             (glIBWidth + 140) * ctx.glTwipsPerPixelX * sx,
             glIBHeight * ctx.glTwipsPerPixelY * sy);
}

// The Unicode line above the prompt, in the prompt's type; hidden without one.
void MBIBFormModal::BuildInputBoxNote() {
  Control& note = *Label2[0];
  note.visible = !glIBNote.utf8.empty();
  if (!note.visible) return;
  ProgramContext& ctx = Context();
  const Control& prompt = *Label1[0];
  note.caption = glIBNote.utf8;
  note.utf8Text = true;
  note.alignment = 0;
  note.font = prompt.font;
  note.foreColor = prompt.foreColor;
  note.left = 5;
  note.top = 5 * ctx.glScaleY;
  // As wide as the box allows at the present scale: four code points and
  // their names make a long line.
  note.width = (glIBWidth + 120) * ctx.glScaleX;
  if (auto size = ctx.platform.fonts.MeasureText(note.font, note.caption)) {
    note.height = std::max(note.height, static_cast<float>(size->height));
  }
}

void MBIBFormModal::OnActivated() {
  if (glDefButton == 1 && glButtonStyle > 0 && Button1.Exists(1)) {
    (void)SetFocusTo(Button1, 1);
  } else {
    (void)SetFocusTo(Button1, 0);
  }
  if (glOpenFormAs == "INPUTBOX") (void)SetFocusTo(Text1, 0);
}

void MBIBFormModal::CloseBox(std::int16_t key) {
  ProgramContext& ctx = Context();
  ctx.glMBResult = key == 13 ? 1 : 0;
  if (glOpenFormAs == "INPUTBOX") {
    ctx.glIBKey = key;
    ctx.glIBResult = key == 13 ? Text1[0]->text : defaultTextForCancel_;
  }
  Unload();
}

void MBIBFormModal::OnSystemClose() {
  // Closed without an answer: the results stay as the load reset them.
  Unload();
}

void MBIBFormModal::HandleEvent(ControlArray* array, std::int16_t index, ControlEvent event,
                                EventArgs& a) {
  const bool twoButtons = Button1.Exists(1) && Button1[1]->visible;
  if (event == ControlEvent::kKeyDown && a.key == platform::kVkEscape && array != &Text1) {
    // Escape answers as the second button when there are two, else as the only one.
    a.key = 0;
    CloseBox(twoButtons ? 27 : 13);
    return;
  }
  if (array == &Button1 && event == ControlEvent::kClick) {
    CloseBox(index == 0 ? 13 : 27);
    return;
  }
  if (array != &Text1) return;
  switch (event) {
    case ControlEvent::kGotFocus:
      replaceOnType_ = true;
      break;
    case ControlEvent::kMouseDown:
      replaceOnType_ = false;
      break;
    case ControlEvent::kKeyDown:
      if (a.key == platform::kVkReturn || a.key == platform::kVkEscape) {
        const std::int16_t key = a.key;
        a.key = 0;
        CloseBox(key);
        return;
      }
      if (a.key >= platform::kVkShift && a.key <= platform::kVkMenu) {
        break;  // a modifier alone neither types nor moves the caret
      }
      if (a.key < 47 || a.key >= 128) {
        replaceOnType_ = false;
      } else if (replaceOnType_) {
        SetText(Text1, 0, "");
        replaceOnType_ = false;
      }
      break;
    default:
      break;
  }
}

namespace {

// Shows a prepared box modally and releases it when it has closed.
void ShowBoxModally(ProgramContext& ctx, std::unique_ptr<MBIBFormModal> box) {
  // Only one box at a time: a box still shown is closed without results.
  if (ctx.mbibForm != nullptr) ctx.mbibForm->Unload();
  MBIBFormModal* shown = box.get();
  ctx.mbibForm = shown;
  box->Load();
  box->BuildBox();
  box->ShowModal();
  if (ctx.mbibForm == shown) ctx.mbibForm = nullptr;
  ctx.ReleaseForm(std::move(box));
}

}  // namespace

std::uint8_t ShowMessageBox(ProgramContext& ctx, std::string_view title, float top, float width,
                            std::string_view message, std::int16_t buttonStyle,
                            std::int16_t defButton, Color foreColor, Color backColor,
                            std::string_view fontName, std::int16_t fontSize,
                            std::string_view bui) {
  auto box = std::make_unique<MBIBFormModal>(ctx);
  box->glTitle = std::string(title);
  box->glTop = top;
  box->glWidth = width;
  box->glMsgStr = std::string(message);
  box->glButtonStyle = buttonStyle;
  box->glDefButton = defButton;
  box->glForeColor = foreColor;
  box->glBackColor = backColor;
  box->glFontName = std::string(fontName);
  box->glFontSize = fontSize;
  box->glBUI = std::string(bui);
  box->glLeft = 0;
  box->glOpenFormAs = "MESSAGEBOX";
  ShowBoxModally(ctx, std::move(box));
  return ctx.glMBResult;
}

std::string ShowInputBox(ProgramContext& ctx, std::string_view title, float left, float top,
                         float width, float height, float fieldWidth, std::string_view prompt,
                         std::string_view defaultText, std::int16_t maxLength, Color foreColor,
                         Color backColor, Color fieldForeColor, Color fieldBackColor,
                         std::string_view fontName, std::int16_t fontSize, std::string_view bui,
                         const InputBoxNote& note) {
  auto box = std::make_unique<MBIBFormModal>(ctx);
  box->glIBNote = note;
  box->glIBTitle = std::string(title);
  box->glLeft = left;
  box->glTop = top;
  box->glIBWidth = width;
  box->glIBHeight = height;
  box->glIBGIWidth = fieldWidth;
  box->glMsgStr = std::string(prompt);
  box->glIBDefStr = std::string(defaultText);
  box->glIBMaxLen = maxLength;
  box->glForeColor = foreColor;
  box->glBackColor = backColor;
  box->glIBForeColor = fieldForeColor;
  box->glIBBackColor = fieldBackColor;
  box->glFontName = std::string(fontName);
  box->glFontSize = fontSize;
  box->glBUI = std::string(bui);
  box->glOpenFormAs = "INPUTBOX";
  ShowBoxModally(ctx, std::move(box));
  return ctx.glIBResult;
}

void ShowSystemMessage(ProgramContext& ctx, std::string_view text) {
  (void)ShowMessageBox(ctx, "System Message", 240, 250, text, 0, 0, 0, platform::kColorLightGrey,
                       "ARIAL", 10, "1");
}

}  // namespace kestrova
