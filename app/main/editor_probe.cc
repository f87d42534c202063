// The layout editor's share of the end-to-end probe message.
#include "app/main/editor_probe.h"

#include <cmath>
#include <string>

#include "app/main/probe_reply.h"
#include "app/ui/dialogs/message_box.h"
#include "app/ui/menu/toolkit_menu.h"

namespace kestrova::app {

namespace {

// This is set by SetProbedEditor. AnswerEditorProbe refuses every question while it is null, so
// the helpers below use it without checking.
editor::LayoutEditor* gEditor = nullptr;

LRESULT ScreenCentre(Form* form, const Control* c) {
  // A missing form or control, or a form not yet loaded, answers 0, the same as "not found".
  if (form == nullptr || c == nullptr || !form->IsLoaded() || form->Window() == nullptr) return 0;
  POINT p{static_cast<LONG>(std::lround(c->left + c->width / 2)),
          static_cast<LONG>(std::lround(c->top + c->height / 2))};
  ClientToScreen(reinterpret_cast<HWND>(form->Window()->NativeHandle()), &p);
  return MAKELONG(p.x, p.y);
}

LRESULT BarControl(LPARAM arg) {
  // For example, 3007 gives part 3 and index 7, the top bar's label 7. Parts other than 1 and 3
  // use the bottom bar, and parts above 2 use labels.
  const int part = static_cast<int>(arg / 1000);
  const auto index = static_cast<std::int16_t>(arg % 1000);
  TForm* bar = (part == 1 || part == 3) ? gEditor->topBar.get() : gEditor->bottomBar.get();
  if (bar == nullptr) return 0;
  ControlArray& array = part <= 2 ? bar->ButLabel1 : bar->Label1;
  return ScreenCentre(bar, array.Get(index));
}

// The visible cell of a menu whose text is the one character `code`.
LRESULT CellShowing(menu::MenuClass& menu, int code) {
  // Only menus drawn by a ToolkitMenuForm can be searched; any other menu answers 0.
  auto* port = dynamic_cast<menu::ToolkitMenuForm*>(menu.moFrm.get());
  if (port == nullptr) return 0;
  TForm& form = port->Template();
  const std::string text(1, static_cast<char>(code));
  // The first visible cell whose caption is exactly the one character wins, and hidden cells with
  // the same character are passed over.
  for (std::int16_t i : form.Label1.Indices()) {
    const Control* c = form.Label1.Get(i);
    if (c != nullptr && c->visible && c->caption == text) return ScreenCentre(&form, c);
  }
  return 0;
}

std::string Codes(const std::string& text) {
  std::string out;
  // Each byte is written as an unsigned decimal, so "A\xE9" becomes "65,233" whatever code page
  // drew it.
  for (unsigned char c : text) out += (out.empty() ? "" : ",") + std::to_string(c);
  return out;
}

std::string LabelOf(TForm* bar, ControlArray& array, std::int16_t index) {
  // A missing bar or control gives an empty caption rather than failing.
  const Control* c = bar ? array.Get(index) : nullptr;
  return c ? c->caption : "";
}

std::string Describe() {
  editor::LayoutEditor& e = *gEditor;
  TForm* top = e.topBar.get();
  std::string s = "open=" + std::to_string(e.isOpen ? 1 : 0);
  s += " type=" + std::to_string(e.ShownKeyType);
  s += " new=" + std::to_string(e.IsNewLayout ? 1 : 0);
  s += " changed=" + std::to_string(e.IsChanged ? 1 : 0);
  s += " pick=" + std::to_string(e.PickListOpen ? 1 : 0);
  s += " name=[" + e.EditedName + "] font=[" + e.LayoutFont + "]";
  s += " link=" + std::to_string(e.LinkKeyCode);
  // The banner and the previews are added only while the top bar exists.
  if (top != nullptr) {
    s += " banner=[" + LabelOf(top, top->Label1, editor::kBannerIndex) + "]";
    s += " key=[" + LabelOf(top, top->ButTextLabel1, editor::kKeyPreviewIndex) + "]";
    s += " char=[" + Codes(LabelOf(top, top->ButTextLabel1, editor::kCharPreviewIndex)) + "]";
  }
  return s;
}

LRESULT MessageBoxButton(LPARAM index) {
  MBIBFormModal* box = gEditor->Ui().mbibForm;
  // With no message box up, the answer is 0.
  if (box == nullptr) return 0;
  return ScreenCentre(box, box->Button1.Get(static_cast<std::int16_t>(index)));
}

}  // namespace

void SetProbedEditor(editor::LayoutEditor* editor) { gEditor = editor; }

bool AnswerEditorProbe(HWND mainWindow, WPARAM what, LPARAM arg, LRESULT& result) {
  // Answers outside 20-25 are left to other probe handlers, so the default branch below is reached
  // only by 25.
  if (gEditor == nullptr || what < 20 || what > 25) return false;
  switch (what) {
    case 20:
      result = BarControl(arg);
      break;
    case 21:
      result = CellShowing(gEditor->KeyList(), static_cast<int>(arg));
      break;
    case 22:
      result = CellShowing(gEditor->Chooser(), static_cast<int>(arg));
      break;
    case 23:
      // The description goes to the window named by arg, and the answer is 1 only when
      // ReplyToProbe reports success.
      result = ReplyToProbe(reinterpret_cast<HWND>(arg), mainWindow, 23, Describe()) ? 1 : 0;
      break;
    case 24:
      // For example, 321 is 1*256+65, which asks for key type 1 and code 65. The +1 keeps 0 for a
      // closed editor.
      result = gEditor->isOpen ? gEditor->Entry(static_cast<int>(arg / 256), static_cast<int>(arg % 256)) + 1 : 0;
      break;
    default:
      result = MessageBoxButton(arg);
      break;
  }
  return true;
}

}  // namespace kestrova::app
