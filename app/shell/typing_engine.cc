// Loading and unloading the typing engine, and the notification-area icon.
#include "app/shell/typing_engine.h"

#include <functional>
#include <utility>
#include <vector>

#include "app/shell/default_layout.h"
#include "app/shell/main_menu.h"
#include "app/shell/tray_menu.h"
#include "app/store/layout_compiler.h"
#include "app/ui/dialogs/message_box.h"
#include "platform/platform_types.h"
#include "shared/install_guard.h"

namespace kestrova::shell {

namespace {

constexpr int kMaxReleases = 4;

// The platform's notification action for the program's action number.
platform::TrayAction ToTrayAction(std::uint8_t action) {
  switch (action) {
    case kTrayAdd:
      return platform::TrayAction::kAdd;
    case kTrayDelete:
      return platform::TrayAction::kDelete;
    default:
      return platform::TrayAction::kModify;
  }
}

// Sets ChkMouseMoveYN and hides the main window behind the icon.
void HideBehindIcon(ShellContext& shell) {
  shell.ChkMouseMoveYN = 1;
  if (shell.mainWindow != nullptr) (void)shell.mainWindow->Hide();
}

// What waited for the 32-bit side's answer runs now, oldest first; what it
// adds meanwhile waits for the next answer.
void RunWhenThirtyTwoBitSideKnown(ShellContext& shell) {
  std::vector<std::function<void()>> waiting;
  waiting.swap(shell.whenThirtyTwoBitSideKnown);
  for (auto& action : waiting) action();
}

// The host's answer: a host that runs gives the full tip (until then the tip
// said 32-bit programs are not reached, which was true meanwhile); one that
// failed leaves that tip as it is. An answer that comes before the load has
// shown its icon changes none: the load shows the right tip.
void ThirtyTwoBitSideAnswered(ShellContext& shell, bool started) {
  if (!shell.thirtyTwoBitSideStarting) return;
  shell.thirtyTwoBitSideStarting = false;
  shell.thirtyTwoBitSideStarted = started && shell.libraryHandle != 0;
  const std::string tip = EnabledTip(shell);
  if (!shell.ended && shell.trayIcon.iconNumber == kIconEnabled && shell.trayIcon.tip != tip) {
    SetTrayIcon(shell, kTrayModify, tip, kIconEnabled);
  }
  RunWhenThirtyTwoBitSideKnown(shell);
}

// Asks for KESTRHOST32.EXE from the program's folder, which installs
// KESTR32.DLL from the Windows directory; the start goes on while the
// program does, and its answer sets the tip.
void StartThirtyTwoBitSide(ShellContext& shell) {
  const platform::Shell& system = shell.Platform().shell;
  shell.thirtyTwoBitSideStarted = false;
  shell.thirtyTwoBitSideStarting = true;
  shell.services.StartHookHost(JoinPath(system.ExecutablePath().parent_path(), kHookHost32FileName),
                               JoinPath(system.WindowsDirectory(), kHookLibrary32FileName),
                               [&shell](bool started) { ThirtyTwoBitSideAnswered(shell, started); });
}

// The Left-arrow keystroke the icon's click sends so the program may take
// the foreground. It goes to whatever window is active, so it is sent only
// while that window is the program's own or there is none: another program
// in front would receive it (once its key-up was seen to go astray, leaving
// the key held down there). Nothing is lost by leaving it out: the shell
// lets the owner of a clicked notification icon take the foreground.
void SendLeftArrowWhereHarmless(ShellContext& shell) {
  if (shell.Platform().windowing.Foreground() == platform::ForegroundOwner::kAnotherProgram) {
    return;
  }
  auto& input = shell.Platform().input;
  (void)input.SendKey(platform::kVkLeft, false);
  (void)input.SendKey(platform::kVkLeft, true);
}

}  // namespace

// The 64-character tip field of the notification record: text, NUL, spaces.
std::string TrayTipField(const std::string& tip) {
  std::string field = tip;
  field.push_back('\0');
  if (field.size() < kTipFieldLength) field.append(kTipFieldLength - field.size(), ' ');
  field.resize(kTipFieldLength);
  return field;
}

// The caption the main window shows once the default layout is known.
std::string MainWindowCaption(const ShellContext& shell) {
  return std::string(kTitlePrefix) + shell.store.defaultLayoutName;
}

// The caption names the new default; the icon's tip too while the engine is
// loaded (an unloaded engine keeps its "Disabled" tip).
void DefaultLayoutChanged(ShellContext& shell) {
  const std::string& name = shell.store.defaultLayoutName;
  if (shell.mainWindow != nullptr) {
    (void)shell.mainWindow->SetCaption(kDefaultChangedCaptionPrefix + name);
  }
  if (shell.libraryHandle != 0) {
    SetTrayIcon(shell, kTrayModify, EnabledTip(shell), kIconEnabled);
  }
  if (shell.screens.defaultLayoutChanged) shell.screens.defaultLayoutChanged();
}

// The tip of the loaded engine: the default layout's name, after a note when
// the 32-bit side did not start with it.
std::string EnabledTip(const ShellContext& shell) {
  const char* prefix = shell.thirtyTwoBitSideStarted ? kEnabledTipPrefix : kEnabled64OnlyTipPrefix;
  return prefix + shell.store.defaultLayoutName;
}

// Frees the library until it has left this process (its detach removes the
// hook), at most four times; a failed release ends the loop.
void ReleaseHookLibrary(ShellContext& shell) {
  shell.services.StopHookHost();
  auto& libraries = shell.Platform().libraries;
  const platform::LibraryHandle handle = shell.libraryHandle;
  if (handle != 0) {
    for (int i = 0; i < kMaxReleases && libraries.IsLoaded(handle); ++i) {
      if (!libraries.Release(handle)) break;  // errors are ignored; nothing more to release
    }
  }
  shell.libraryHandle = 0;
  shell.thirtyTwoBitSideStarted = false;
  // A start called off is answered here: the 32-bit side does not run.
  if (shell.thirtyTwoBitSideStarting) {
    shell.thirtyTwoBitSideStarting = false;
    RunWhenThirtyTwoBitSideKnown(shell);
  }
}

void WhenThirtyTwoBitSideKnown(ShellContext& shell, std::function<void()> action) {
  if (!action) return;
  if (!shell.thirtyTwoBitSideStarting) {
    action();
    return;
  }
  shell.whenThirtyTwoBitSideKnown.push_back(std::move(action));
}

namespace {

// Release (the hook goes with the library), then the disabled icon or none.
void ReleaseAndShowDisabled(ShellContext& shell, std::uint8_t action) {
  ReleaseHookLibrary(shell);
  SetTrayIcon(shell, action, kDisabledTip, kIconDisabled);
}

// Release, caption, marker byte, load by full path, install by ordinal,
// enabled icon: the engine's load in the order the program runs it. A
// library that cannot be loaded or lacks the install call gives the
// disabled icon. True when the hook was installed.
bool LoadHookAndIcon(ShellContext& shell, std::uint8_t action) {
  ReleaseHookLibrary(shell);
  if (shell.mainWindow != nullptr) (void)shell.mainWindow->SetCaption(MainWindowCaption(shell));
  // The default layout as stored now (another user may have altered it), or
  // else the marker byte; their messages show when the file is missing or
  // short, and the load goes on regardless.
  if (!RefreshDefaultLayoutFile(shell)) {
    (void)store::WriteCompiledLayout(shell.store, store::kCompileShort, nullptr);
  }

  // At start-up no icon exists yet: after a failed load it is added
  // (disabled) rather than modified, so the user can still reach the program.
  const std::uint8_t failedAction = action == kTrayAdd ? kTrayAdd : kTrayModify;
  const std::filesystem::path path =
      JoinPath(shell.Platform().shell.WindowsDirectory(), kHookLibraryFileName);
  auto loaded = shell.Platform().libraries.Load(path);
  if (!loaded) {
    ReleaseAndShowDisabled(shell, failedAction);
    return false;
  }
  shell.libraryHandle = *loaded;
  const std::uintptr_t install =
      shell.Platform().libraries.ProcByOrdinal(*loaded, kInstallKeyHookOrdinal);
  if (install == 0) {
    // A library without the install call is not the hook library: no hook
    // can be installed, so the engine is shown unloaded as after a failed load.
    ReleaseAndShowDisabled(shell, failedAction);
    return false;
  }
  const std::int16_t installed =
      shell.services.CallInstallKeyHook(install, *loaded, *loaded + kInstallHandleOffset, kInstallGuardNumber);
  if (installed == 0) {
    // The library refused (it could not create the mark that tells every
    // process the program runs) or the system refused the hook: nothing is
    // hooked. Shown unloaded, and the user is told typing is off.
    ReleaseAndShowDisabled(shell, failedAction);
    ShowSystemMessage(shell.ui, kMsgHookNotInstalled);
    return false;
  }
  // The start of the host may take long (under emulation, a minute): the
  // icon does not wait for it, and says the 32-bit side is not reached until
  // the answer comes.
  StartThirtyTwoBitSide(shell);
  SetTrayIcon(shell, action, EnabledTip(shell), kIconEnabled);
  return true;
}

}  // namespace

void LoadTypingEngine(ShellContext& shell, std::uint8_t action) {
  (void)LoadHookAndIcon(shell, action);
  HideBehindIcon(shell);
}

void UnloadTypingEngine(ShellContext& shell, std::uint8_t action) {
  ReleaseAndShowDisabled(shell, action);
  HideBehindIcon(shell);
}

// Unload or load as the menu rows do, but the main window stays as it is:
// the switch is used while the user works elsewhere, or in the editor.
void SwitchTypingKeepingWindow(ShellContext& shell) {
  if (shell.libraryHandle != 0) {
    ReleaseAndShowDisabled(shell, kTrayModify);
  } else {
    (void)LoadHookAndIcon(shell, kTrayModify);
  }
  if (shell.mainWindow == nullptr || shell.trayIcon.iconNumber == 0) return;
  platform::TrayIconData data;
  data.owner = shell.mainWindow;
  data.id = 1;
  const std::string text = shell.libraryHandle != 0
                               ? "Typing On - " + shell.store.defaultLayoutName
                               : std::string("Typing Off");
  (void)shell.Platform().tray.ShowBalloon(data, kApplicationTitle, text);
}

// The window icon and the notification record for one state of the engine.
void SetTrayIcon(ShellContext& shell, std::uint8_t action, const std::string& tip, int iconNumber) {
  if (shell.mainWindow != nullptr) (void)shell.mainWindow->SetIcon(iconNumber);
  platform::TrayIconData data;
  data.owner = shell.mainWindow;
  data.id = 1;
  data.iconNumber = iconNumber;
  data.tip = TrayTipField(tip);
  data.callbackMessage = 512;
  (void)shell.Platform().tray.Apply(ToTrayAction(action), data);
  shell.trayIcon = action == kTrayDelete ? ShellContext::TrayIconShown{}
                                         : ShellContext::TrayIconShown{iconNumber, tip};
}

// A new taskbar knows no icon: the last one shown is added to it.
void AddTrayIconAgain(ShellContext& shell) {
  if (shell.trayIcon.iconNumber == 0) return;
  const ShellContext::TrayIconShown shown = shell.trayIcon;
  SetTrayIcon(shell, kTrayAdd, shown.tip, shown.iconNumber);
}

// The icon's callback: a left release or double click brings the window
// back while it hides; a right release opens the icon's menu. Anything else,
// or a left click on a shown window, is ignored. The window's own pointer
// moves land here too: a tray message has no y, so a move with a y of its own
// never opens the menu while the window is shown.
void MainWindowMouseMove(ShellContext& shell, int button, int shift, float x, float y) {
  const float twips = shell.ui.glTwipsPerPixelX > 0 ? shell.ui.glTwipsPerPixelX : 15;
  const int message = static_cast<int>(x / twips + 0.5f);
  if (message == kIconRightButtonUp) {
    if (shell.ChkMouseMoveYN == 1 || y == 0) ShowTrayMenu(shell);
    return;
  }
  if (message != kIconLeftButtonUp && message != kIconLeftDoubleClick) return;
  if (shell.ChkMouseMoveYN != 1) return;
  // While a box is open the click waits for its answer: its keystroke would
  // reach the box, which is in front.
  shell.ui.RunOrHold([&shell] {
    if (!shell.ended) ShowMainWindowFromIcon(shell);
  });
}

// What a click on the icon does while the window hides: one Left-arrow
// keystroke where it reaches no other program, then the maximised window in
// front with the focus. A shown
// window only comes to the front.
void ShowMainWindowFromIcon(ShellContext& shell) {
  platform::Window* w = shell.mainWindow;
  if (shell.ChkMouseMoveYN != 1) {
    if (w != nullptr) {
      (void)w->BringToForeground();
      (void)w->Focus();
      FocusFrontScreen(shell);
    }
    return;
  }
  SendLeftArrowWhereHarmless(shell);
  shell.ChkMouseMoveYN = 0;
  if (w == nullptr) return;
  (void)w->BringToForeground();
  (void)w->Maximise();
  (void)w->Show();
  (void)w->Focus();
  FocusFrontScreen(shell);
  ReleaseMainMenuPress(shell);
}

void ShowMainWindowAgain(ShellContext& shell) {
  shell.ChkMouseMoveYN = 0;
  platform::Window* w = shell.mainWindow;
  if (w == nullptr) return;
  (void)w->BringToForeground();
  (void)w->Maximise();
  (void)w->Show();
  (void)w->Focus();
  FocusFrontScreen(shell);
}

}  // namespace kestrova::shell
