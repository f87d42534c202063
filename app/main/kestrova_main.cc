// KESTROVA.EXE: the program's entry point. It makes the Win32 platform, the
// shell's Windows services and the program, loads the main window and runs
// the event loop until the program ends.
#include <windows.h>

#include <memory>

#include "app/main/layout_file_handoff.h"
#include "app/main/win32_shell_services.h"
#include "app/main/win32_store_files.h"
#include "app/program/layout_file_handover.h"
#include "app/program/program.h"
#include "platform/secret_setting.h"
#include "platform/win32/win32_platform.h"

namespace {

// Libraries this process loads by name come from System32 and the program's
// own folder only, never from the current folder: the shortcuts start the
// program in the data folder, where every user may create files. KESTR.DLL
// is loaded by its full path from the Windows directory, which a full path
// reaches whatever the search order. Where the system refuses the order, the
// current folder is at least taken out of the search. False then.
bool UseSafeLibrarySearch() {
  if (SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32 | LOAD_LIBRARY_SEARCH_APPLICATION_DIR)) {
    return true;
  }
  (void)SetDllDirectoryW(L"");
  return false;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  (void)UseSafeLibrarySearch();  // first: before anything can load a library
  using namespace kestrova;
  platform::Win32Platform win32;
  platform::Platform& platform = win32.Get();
  auto secrets = platform::MakeSecretSetting();
  app::Win32ShellServices services;
  shell::ShellProgram program(platform, services, platform::DatabasePassword(*secrets));
  program.Shell().store.files = std::make_shared<app::Win32StoreFiles>();
  const auto layoutFile = app::LayoutFileFromCommandLine();
  if (!program.Start() || program.Shell().ended) {
    // Another copy runs: it takes the layout file double-clicked in Explorer,
    // once it is ready; a file it never took is named in this copy's message.
    platform::Window* own = program.Shell().mainWindow;
    if (layoutFile && own != nullptr) {
      const HWND sender = reinterpret_cast<HWND>(own->NativeHandle());
      (void)shell::HandOverLayoutFile(program, *layoutFile, [&] {
        return app::HandLayoutFileToRunningCopy(*layoutFile, sender);
      });
    }
    return 0;
  }
  app::ReceiveLayoutFiles(program, layoutFile);
  return platform.windowing.RunMessageLoop();
}
