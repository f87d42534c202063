// The running program put together: the user interface's program context,
// the shell's context, the main window, the layout editor, the keyboard
// viewer and the handlers of every screen. KESTROVA.EXE makes one over the
// Win32 platform; tests make one over the headless platform.
#pragma once

#include <filesystem>
#include <string>

#include "app/editor/layout_editor.h"
#include "app/convert_text/convert_text_screen.h"
#include "app/osk/onscreen_keyboard.h"
#include "app/shell/main_window.h"
#include "app/shell/shell_context.h"
#include "app/ui/forms/program_context.h"
#include "app/viewer/keyboard_viewer.h"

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

  // A layout file opened from Explorer (on this copy's command line or
  // handed over by a second copy): the main window comes back from the
  // notification area and the editor shows the file's layout as a new,
  // unsaved layout. False, doing nothing, before the first activation has
  // opened the database or after the program has ended.
  bool OpenLayoutFile(const std::filesystem::path& path);

  ProgramContext& Ui() { return ui_; }
  ShellContext& Shell() { return shell_; }
  MDITForm& MainForm() { return main_; }
  editor::LayoutEditor& Editor() { return editor_; }
  viewer::ViewerScreen& Viewer() { return viewer_; }
  osk::OnScreenKeyboard& Keyboard() { return keyboard_; }
  convert_text::ConvertTextScreen& ConvertText() { return convertText_; }

 private:
  // Gives the main menu and the shutdown the editor's and the viewer's entry points.
  void WireScreens();

  ProgramContext ui_;
  ShellContext shell_;
  editor::LayoutEditor editor_;
  viewer::ViewerScreen viewer_;
  osk::OnScreenKeyboard keyboard_;
  convert_text::ConvertTextScreen convertText_;
  MDITForm main_;
};

}  // namespace kestrova::shell
