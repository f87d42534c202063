// Assembly of the running program.
#include "app/shell/program.h"

#include <utility>

#include "app/shell/about_box.h"
#include "app/shell/main_menu.h"

namespace kestrova::shell {

// Builds the contexts, wires the store's dialogs and registers the handlers.
ShellProgram::ShellProgram(platform::Platform& platform, ShellServices& services,
                           std::string databasePassword)
    : ui_(platform), shell_(ui_, services), main_(shell_) {
  shell_.store.databasePassword = std::move(databasePassword);
  WireStoreDialogs(shell_);
  RegisterMainMenu(shell_);
  RegisterAboutBox(shell_);
}

// Takes the handlers out of the routing table before the shell goes.
ShellProgram::~ShellProgram() {
  ui_.router.Unregister(kMainMenuProcTag);
  ui_.router.Unregister(kAboutProcTag);
}

// Loads the main window; false when the program is to end at once.
bool ShellProgram::Start() { return main_.Load(); }

// Start, then the event loop until shutdown ends it.
int ShellProgram::Run() {
  if (!Start()) return 0;
  if (shell_.ended) return 0;
  return ui_.platform.windowing.RunMessageLoop();
}

}  // namespace kestrova::shell
