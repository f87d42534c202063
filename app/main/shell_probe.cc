// The probe message of the end-to-end suite.
#include "app/main/shell_probe.h"

#include "app/main/editor_probe.h"
#include "app/main/probe_reply.h"
#include "app/main/viewer_probe.h"

#include <cmath>

#include "app/ui/dialogs/message_box.h"
#include "app/ui/forms/form.h"
#include "app/ui/forms/template_forms.h"
#include "app/ui/menu/toolkit_menu.h"

namespace kestrova::app {

namespace {

shell::ShellContext* gShell = nullptr;
RecordingTray* gTray = nullptr;
WNDPROC gPreviousProc = nullptr;
UINT gProbeMessage = 0;


// The screen centre of a control of a form, packed as MAKELONG(x, y); 0 when
// the form or the control is missing.
LRESULT CentreOf(Form* form, const char* array, int index) {
  if (form == nullptr || !form->IsLoaded() || form->Window() == nullptr) return 0;
  ControlArray* controls = form->Array(array);
  const Control* c = controls == nullptr ? nullptr : controls->Get(static_cast<std::int16_t>(index));
  if (c == nullptr) return 0;
  POINT p{static_cast<LONG>(std::lround(c->left + c->width / 2)),
          static_cast<LONG>(std::lround(c->top + c->height / 2))};
  ClientToScreen(reinterpret_cast<HWND>(form->Window()->NativeHandle()), &p);
  return MAKELONG(p.x, p.y);
}

// Answers the probe message; every other message goes to the window's own procedure.
LRESULT CALLBACK ProbeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == gProbeMessage && gProbeMessage != 0 && gShell != nullptr) {
    switch (wp) {
      case 1:
        return ReplyToProbe(reinterpret_cast<HWND>(lp), hwnd, 1,
                            gTray != nullptr ? gTray->Describe() : "") ? 1 : 0;
      case 2: {
        auto* port = dynamic_cast<menu::ToolkitMenuForm*>(gShell->menus.MainMenu().moFrm.get());
        return port == nullptr ? 0 : CentreOf(&port->Template(), "Label1", static_cast<int>(lp));
      }
      case 3:
        return CentreOf(gShell->aboutBox.get(), "ButLabel1", static_cast<int>(lp));
      case 4:
        if (gShell->ui.mbibForm == nullptr) return 0;
        return ReplyToProbe(reinterpret_cast<HWND>(lp), hwnd, 4, gShell->ui.mbibForm->glMsgStr) ? 1 : 0;
      case 6:
        return gShell->menus.MainMenu().GetMenuLastCi() + 1;
      case 7:
        return MAKELONG(std::lround(gShell->ui.glTwipsPerPixelX), std::lround(gShell->ui.glTwipsPerPixelY));
      case 5:
        return (gShell->libraryHandle != 0 ? 1 : 0) | (gShell->ChkMouseMoveYN == 1 ? 2 : 0) |
               (IsWindowVisible(hwnd) ? 4 : 0);
      default: {
        LRESULT answer = 0;
        if (AnswerEditorProbe(hwnd, wp, lp, answer)) return answer;
        return AnswerViewerProbe(hwnd, wp, lp, answer) ? answer : 0;
      }
    }
  }
  return CallWindowProcA(gPreviousProc, hwnd, msg, wp, lp);
}

}  // namespace

// Keeps the record's action, icon and tip (up to its NUL), then passes it on.
bool RecordingTray::Apply(platform::TrayAction action, const platform::TrayIconData& data) {
  any_ = true;
  action_ = action;
  icon_ = data.iconNumber;
  tip_ = std::string(data.tip.c_str());  // the tip up to its NUL, as the record carries it
  if (tip_.size() > 63) tip_.resize(63);
  return inner_.Apply(action, data);
}

// "<action> <icon> <tip>" of the last record, or "none".
std::string RecordingTray::Describe() const {
  if (!any_) return "none";
  return std::to_string(static_cast<int>(action_)) + " " + std::to_string(icon_) + " " + tip_;
}

// Subclasses the main window so it answers the probe message.
void InstallShellProbe(shell::ShellContext& shell, RecordingTray& tray) {
  if (shell.mainWindow == nullptr) return;
  HWND hwnd = reinterpret_cast<HWND>(shell.mainWindow->NativeHandle());
  if (hwnd == nullptr) return;
  gShell = &shell;
  gTray = &tray;
  gProbeMessage = RegisterWindowMessageA(kShellProbeMessage);
  gPreviousProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ProbeProc)));
}

}  // namespace kestrova::app
