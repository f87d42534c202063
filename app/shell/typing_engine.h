// The typing engine and the notification-area icon: loading the hook
// library and installing its system-wide hook, releasing it, the icon with
// its tip in both states, and the icon's mouse messages that bring the main
// window back.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/shell/shell_context.h"

namespace kestrova::shell {

// Width of the notification icon's tip field, NUL included.
inline constexpr std::size_t kTipFieldLength = 64;

// The icon's mouse messages that bring the main window back.
inline constexpr int kIconLeftButtonUp = 514;
inline constexpr int kIconLeftDoubleClick = 515;
inline constexpr int kIconRightButtonUp = 517;

// The tip as the notification record holds it: the text, one NUL, then
// spaces, cut to 64 characters in all.
std::string TrayTipField(const std::string& tip);

// Ends the 32-bit side and releases the hook library until it has left the
// program's process (at most four times), so an earlier load and its hooks
// are undone. Errors are ignored.
void ReleaseHookLibrary(ShellContext& shell);

// Loads KESTR.DLL from the Windows directory, installs the hook, starts the
// 32-bit side (KESTRHOST32.EXE, which installs KESTR32.DLL for 32-bit
// programs) and shows the enabled icon with the default layout's name in its
// tip; hides the main window behind the icon. The host's start does not hold
// the program up: until it is answered the tip says 32-bit programs are not
// reached, and a host that runs then gives the full tip. A library that cannot be
// loaded, or that lacks the install call (export ordinal 2), is released and
// gives the disabled icon instead. A 32-bit side that cannot be started is no
// failure: the tip then says 32-bit programs are not reached.
void LoadTypingEngine(ShellContext& shell, std::uint8_t action);

// Runs `action` once the 32-bit side's start has been answered (at once when
// no start waits for its answer): the notice after Set Default says how far
// the new layout reached only when that is known. A release of the engine
// answers a waiting start with "not started".
void WhenThirtyTwoBitSideKnown(ShellContext& shell, std::function<void()> action);

// Releases the hook library (which removes the hook) and shows the disabled
// icon, or removes the icon with the action delete; hides the main window.
void UnloadTypingEngine(ShellContext& shell, std::uint8_t action);


// Loads the typing engine if it is unloaded, or unloads it if it is loaded,
// with the icon and tip of the new state and a balloon saying it; the main
// window stays shown or hidden as it was. The icon menu's "Typing in ..."
// and the typing switch key.
void SwitchTypingKeepingWindow(ShellContext& shell);

// The icon's left click: while the window hides, one Left-arrow keystroke and
// the maximised main window in front with the focus; a shown window only
// comes to the front. Also the icon menu's "Open Kestrova".
void ShowMainWindowFromIcon(ShellContext& shell);

// Makes icon resource `iconNumber` the main window's icon and passes the
// notification record to the shell with the action.
void SetTrayIcon(ShellContext& shell, std::uint8_t action, const std::string& tip, int iconNumber);

// Adds the notification icon again with the icon and tip it last had, after
// the taskbar was made anew (Explorer restarted); nothing while there is none.
void AddTrayIconAgain(ShellContext& shell);

// The main window's mouse-move handler, which also receives the icon's mouse
// messages (the message number as x / twips per pixel). A left release or
// double click on the icon while the window hides brings the maximised window
// back; a right release opens the icon's menu.
void MainWindowMouseMove(ShellContext& shell, int button, int shift, float x, float y);

// The loaded engine's tip: "Quillmarsh Kestrova - Default Keyboard - " and
// the default layout's name, or the note that 32-bit programs are not
// reached in place of "Default Keyboard" when the 32-bit side did not start.
std::string EnabledTip(const ShellContext& shell);

// The main window's caption: the title prefix and the default layout name.
std::string MainWindowCaption(const ShellContext& shell);

// The default layout changed (shell.store.defaultLayoutName holds the new
// name, possibly empty): the main window's caption becomes
// "Quillmarsh Kestrova 2005 - Default Keyboard - " + the name and, while the
// engine is loaded, the icon's tip names it too. Every place that changes
// the default calls this once the name is stored.
void DefaultLayoutChanged(ShellContext& shell);

// Brings the main window back from behind the notification icon, maximised
// and in front, as a click on the icon does (for a layout file opened from
// Explorer).
void ShowMainWindowAgain(ShellContext& shell);

}  // namespace kestrova::shell
