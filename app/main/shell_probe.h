// A small window message that the running program answers, so the Wine
// end-to-end suite can ask what the user would see: the notification icon's
// last record (the suite's Wine has no visible notification area), where the
// rows of the main menu and the buttons of the about box are, and the text of
// a message box that is shown. It changes nothing in the program, and its
// text answers are sent with a bound and only inside the session
// (probe_reply.h), so an asker that hangs cannot stall the program.
//
// Message: RegisterWindowMessage("Kestrova.ShellProbe") sent to the main
// window with wParam:
//   1  notification icon: lParam = the asking window; the answer comes back as
//      WM_COPYDATA (dwData 1) "<action> <icon> <tip>"; returns 1
//   2  centre of main menu row lParam (1-6) in screen pixels, MAKELONG(x, y)
//   3  centre of about box button lParam (1-3) in screen pixels, 0 when no box
//   4  message box text: lParam = the asking window, WM_COPYDATA (dwData 4);
//      returns 0 when no message box is shown
//   5  state bits: 1 hook library held, 2 ChkMouseMoveYN, 4 main window visible
//   6  the main menu's highlighted row (1-6)
//   7  the screen's twips per pixel as measured, MAKELONG(x, y), rounded
//   20-25 the layout editor (editor_probe.h), 30-31 the keyboard viewer
//      (viewer_probe.h)
#pragma once

#include <windows.h>

#include <string>

#include "app/shell/shell_context.h"
#include "platform/tray_icon.h"

namespace kestrova::app {

inline constexpr char kShellProbeMessage[] = "Kestrova.ShellProbe";

// The platform's notification icon with a record of the last call.
class RecordingTray final : public platform::TrayIcon {
 public:
  explicit RecordingTray(platform::TrayIcon& inner) : inner_(inner) {}
  bool Apply(platform::TrayAction action, const platform::TrayIconData& data) override;
  int ShowMenu(platform::Window& owner, const std::vector<platform::TrayMenuItem>& items) override {
    return inner_.ShowMenu(owner, items);
  }
  bool ShowBalloon(const platform::TrayIconData& data, const std::string& title,
                   const std::string& text) override {
    return inner_.ShowBalloon(data, title, text);
  }
  std::string Describe() const;

 private:
  platform::TrayIcon& inner_;
  bool any_ = false;
  platform::TrayAction action_ = platform::TrayAction::kAdd;
  int icon_ = 0;
  std::string tip_;
};

// Answers the probe message on the main window (by subclassing it).
void InstallShellProbe(shell::ShellContext& shell, RecordingTray& tray);

}  // namespace kestrova::app
