// The "Convert Text" form: its control arrays, its Load event, its events
// and keys, and the conversion it keeps up to date.
#include "app/convert_text/convert_text_form.h"

#include <algorithm>

#include "app/ui/dialogs/message_box.h"
#include "platform/platform_types.h"

namespace kestrova::convert_text {

namespace {

platform::WindowOptions ConvertWindowOptions() {
  platform::WindowOptions o;
  o.kind = platform::WindowKind::kTopLevel;
  o.caption = kConvertTextCaption;
  o.border = true;
  o.captionBar = true;
  o.controlBox = true;
  o.minButton = true;
  o.maxButton = false;
  o.showInTaskbar = true;
  o.iconNumber = 114;
  return o;
}

Control DesignOf(ControlType type) {
  Control c;
  c.type = type;
  c.width = 10;
  c.height = 10;
  c.visible = false;
  return c;
}

// The access letters of the buttons, in ConvertButton order.
constexpr char kButtonLetters[] = "OPLWCSX";
// The access letters of the two side fields ("&From", "&To").
constexpr char kFromLetter = 'F';
constexpr char kToLetter = 'T';
// The character the Ctrl+V key types.
constexpr int kCtrlV = 22;

}  // namespace

ConvertTextForm::ConvertTextForm(shell::ShellContext& shell)
    : Form(shell.ui, "ConvertTextForm", FormKind::kOther, ConvertWindowOptions()),
      Label1(AddArray("Label1", ControlType::kLabel, DesignOf(ControlType::kLabel))),
      Label2(AddArray("Label2", ControlType::kLabel, DesignOf(ControlType::kLabel))),
      Text1(AddArray("Text1", ControlType::kTextBox, DesignOf(ControlType::kTextBox))),
      RTF1(AddArray("RTF1", ControlType::kRichTextBox, DesignOf(ControlType::kRichTextBox))),
      Command1(AddArray("Command1", ControlType::kCommandButton, DesignOf(ControlType::kCommandButton))),
      shell_(shell) {
  Tag = "CONVERTDATAFORMPROC";
  SetCaption(kConvertTextCaption);
  accessibleDecorator = [this](platform::AccessibleNode& root) { DescribeForReaders(root); };
}

// The Load event: the sides offered (the default layout's font first as the
// source when it has a chart, Unicode the target), the controls and the
// window on the work area.
void ConvertTextForm::OnLoad() {
  sideNames_ = {kUnicodeSide};
  for (const std::string& font : FontsWithCharts(shell_.store)) sideNames_.push_back(font);
  from_ = TextSide{};
  to_ = TextSide{};
  const std::string defaultFont =
      shell_.screens.defaultFontWithChart ? shell_.screens.defaultFontWithChart() : std::string();
  const std::string firstFont = !defaultFont.empty() ? defaultFont : sideNames_.size() > 1 ? sideNames_[1] : "";
  if (auto side = SideNamed(shell_.store, firstFont)) from_ = *side;
  CreateControls();
  PlaceWindow();
  PlaceControls();
  Convert();
  (void)Show();
  (void)SetFocusTo(RTF1, kFromIndex);
}

void ConvertTextForm::PickSide(std::int16_t which, int row) {
  if (row < 0 || row >= static_cast<int>(sideNames_.size())) return;
  std::optional<TextSide> side = SideNamed(shell_.store, sideNames_[static_cast<std::size_t>(row)]);
  if (!side) return;
  if (which == kFromIndex) {
    // The text stays what it says: it is carried over to the new side.
    const Converted carried = ConvertBetween(from_, *side, source_);
    from_ = std::move(*side);
    source_ = carried.text;
  } else {
    to_ = std::move(*side);
  }
  Convert();
}

int ConvertTextForm::RowOf(const TextSide& side) const {
  const auto at = std::find(sideNames_.begin(), sideNames_.end(), side.Name());
  return at == sideNames_.end() ? 0 : static_cast<int>(at - sideNames_.begin());
}

void ConvertTextForm::SetSource(SideText text) {
  source_ = std::move(text);
  Convert();
}

void ConvertTextForm::Convert() {
  result_ = ConvertBetween(from_, to_, source_);
  ShowSides();
  ShowTexts();
}

// Typing adds at the end of the text (the box shows its end as it grows).
void ConvertTextForm::TypeCharacter(int code) {
  code &= 0xFF;
  if (code == platform::kVkBack) {
    if (!source_.empty()) source_.pop_back();
    if (!source_.empty() && source_.back() == U'\r') source_.pop_back();
  } else if (code == platform::kVkReturn) {
    source_ += U"\r\n";
  } else if (code >= 32) {
    const CodePageTable page = shell_.Platform().clipboard.CodePageCharacters();
    source_.push_back(from_.IsUnicode() && page[static_cast<std::size_t>(code)] != 0
                          ? page[static_cast<std::size_t>(code)]
                          : static_cast<char32_t>(code));
  } else {
    return;
  }
  Convert();
}

void ConvertTextForm::SwapSides() {
  std::swap(from_, to_);
  source_ = result_.text;
  Convert();
}

void ConvertTextForm::Tell(const std::string& message) { ShowSystemMessage(Context(), message); }

// The side fields: Up and Down step through the sides, Home and End go to
// the first and last, a letter to the next side starting with it.
void ConvertTextForm::KeyOnSideField(std::int16_t which, EventArgs& args) {
  const int count = static_cast<int>(sideNames_.size());
  const int now = RowOf(which == kFromIndex ? from_ : to_);
  int row = -1;
  switch (args.key) {
    case platform::kVkUp: row = std::max(0, now - 1); break;
    case platform::kVkDown: row = std::min(count - 1, now + 1); break;
    case platform::kVkHome: row = 0; break;
    case platform::kVkEnd: row = count - 1; break;
    default:
      if (args.key >= 'A' && args.key <= 'Z' && args.shift == 0) {
        for (int step = 1; step <= count && row < 0; ++step) {
          const std::string& name = sideNames_[static_cast<std::size_t>((now + step) % count)];
          if (!name.empty() && (name[0] & ~0x20) == args.key) row = (now + step) % count;
        }
      }
      break;
  }
  if (row < 0) return;
  args.key = 0;
  if (row != now) PickSide(which, row);
}

// Alt with a button's or field's letter (or the letter alone where no text
// is typed) acts as a click on it.
bool ConvertTextForm::AccessKey(int key) {
  if (key == kFromLetter || key == kToLetter) {
    (void)SetFocusTo(Text1, key == kFromLetter ? kFromIndex : kToIndex);
    return true;
  }
  const char* at = std::find(std::begin(kButtonLetters), std::end(kButtonLetters) - 1, key);
  if (at == std::end(kButtonLetters) - 1) return false;
  RunButton(static_cast<std::int16_t>(at - kButtonLetters + 1));
  return true;
}

void ConvertTextForm::RunButton(std::int16_t button) {
  switch (button) {
    case kButtonOpen: OpenFile(); break;
    case kButtonPaste: PasteText(); break;
    case kButtonClear: SetSource({}); break;
    case kButtonSwap: SwapSides(); break;
    case kButtonCopy: CopyResult(); break;
    case kButtonSave: SaveResult(); break;
    case kButtonExit: Unload(); break;
    default: break;
  }
}

void ConvertTextForm::HandleEvent(ControlArray* array, std::int16_t index, ControlEvent event,
                                  EventArgs& args) {
  if (event == ControlEvent::kClick && array == &Command1) {
    RunButton(index);
  } else if (event == ControlEvent::kMouseDown && array == &Label2) {
    const std::int16_t which = index <= kSideListRows ? kFromIndex : kToIndex;
    PickSide(which, FirstShownRow(which) + (index - 1) % kSideListRows);
  } else if (event == ControlEvent::kKeyDown) {
    if (args.key == platform::kVkEscape) {
      args.key = 0;
      Unload();
    } else if (args.shift == platform::kAltMask && AccessKey(args.key)) {
      args.key = 0;
    } else if (array == &Text1) {
      KeyOnSideField(index, args);
    } else if (array == &RTF1 && args.key != platform::kVkTab) {
      args.key = 0;  // the boxes are not edited in place: typing adds at the end
    }
  } else if (event == ControlEvent::kKeyPress) {
    if (array == &Text1 || array == &RTF1) {
      // The result is read-only; the text takes what is typed.
      if (array == &RTF1 && index == kFromIndex) {
        if (args.key == kCtrlV) {
          PasteText();
        } else {
          TypeCharacter(args.key);
        }
      }
      args.key = 0;
    }
  }
}

}  // namespace kestrova::convert_text
