// KESTROVA.EXE: the program's entry point. It makes the Win32 platform, the
// shell's Windows services and the program, loads the main window and runs
// the event loop until the program ends.
#include <windows.h>

#include "app/main/editor_probe.h"
#include "app/main/shell_probe.h"
#include "app/main/viewer_probe.h"
#include "app/main/win32_shell_services.h"
#include "app/program/program.h"
#include "platform/secret_setting.h"
#include "platform/win32/win32_platform.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  using namespace kestrova;
  platform::Win32Platform win32;
  platform::Platform& base = win32.Get();
  // The notification icon goes through a recorder the end-to-end probe reads.
  app::RecordingTray tray(base.tray);
  platform::Platform platform{base.windowing, base.screen,     base.fonts, base.resources,
                              base.input,     base.libraries, tray,       base.shell,
                              base.messages,  base.hotkeys};
  auto secrets = platform::MakeSecretSetting();
  app::Win32ShellServices services;
  shell::ShellProgram program(platform, services, platform::DatabasePassword(*secrets));
  program.Shell().onMainWindowMade = [&program, &tray] { app::InstallShellProbe(program.Shell(), tray); };
  app::SetProbedEditor(&program.Editor());
  app::SetProbedViewer(&program.Viewer());
  if (!program.Start() || program.Shell().ended) return 0;
  return platform.windowing.RunMessageLoop();
}
