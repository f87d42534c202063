// The running program put together: the user interface's program context,
// the shell's context, the main window and the handlers of the main menu and
// the about box. KESTROVA.EXE makes one over the Win32 platform; tests make
// one over the headless platform.
#pragma once

#include <string>

#include "app/shell/main_window.h"
#include "app/shell/shell_context.h"
#include "app/ui/forms/program_context.h"

namespace kestrova::shell {

class ShellProgram {
 public:
  ShellProgram(platform::Platform& platform, ShellServices& services, std::string databasePassword);
  ~ShellProgram();
  ShellProgram(const ShellProgram&) = delete;
  ShellProgram& operator=(const ShellProgram&) = delete;

  // Loads the main window. False when the program is to end at once (another
  // instance runs).
  bool Start();
  // Start, then the event loop until the program ends; the exit code.
  int Run();

  ProgramContext& Ui() { return ui_; }
  ShellContext& Shell() { return shell_; }
  MDITForm& MainForm() { return main_; }

 private:
  ProgramContext ui_;
  ShellContext shell_;
  MDITForm main_;
};

}  // namespace kestrova::shell
