// Assembly of the running program.
#include "app/program/program.h"

#include <optional>
#include <string>
#include <utility>

#include "app/editor/editor_screen.h"
#include "app/editor/layout_actions.h"
#include "app/editor/layout_transfer.h"
#include "app/editor/pick_lists.h"
#include "app/shell/about_box.h"
#include "app/shell/main_menu.h"
#include "app/shell/typing_engine.h"

namespace kestrova::shell {

// Builds the contexts, wires the store's dialogs, registers the handlers and
// hands the shell the entry points of the editor and the viewer.
ShellProgram::ShellProgram(platform::Platform& platform, ShellServices& services,
                           std::string databasePassword)
    : ui_(platform), shell_(ui_, services), editor_(shell_), viewer_(shell_), keyboard_(shell_),
      convertText_(shell_), main_(shell_) {
  shell_.store.databasePassword = std::move(databasePassword);
  WireStoreDialogs(shell_);
  RegisterMainMenu(shell_);
  RegisterAboutBox(shell_);
  editor::RegisterLayoutEditor(editor_);
  WireScreens();
}

// Takes the handlers out of the routing table before the shell goes.
ShellProgram::~ShellProgram() {
  ui_.router.Unregister(kMainMenuProcTag);
  ui_.router.Unregister(kAboutProcTag);
  editor::UnregisterLayoutEditor(editor_);
}

void ShellProgram::WireScreens() {
  shell_.screens.openLayoutEditor = [this] { editor::OpenLayoutEditor(editor_); };
  shell_.screens.viewerIsLoaded = [this] { return viewer_.IsLoaded(); };
  shell_.screens.unloadViewer = [this] { viewer_.UnloadWindow(); };
  shell_.screens.showViewer = [this] { viewer_.OpenFromMainMenu(); };
  shell_.screens.showViewerFor = [this](int keyType, const std::string& name) {
    viewer_.OpenFor(keyType, name);
  };
  shell_.screens.closeEditorPickList = [this] { editor::ClosePickList(editor_); };
  shell_.screens.unsavedEditorLayout = [this]() -> std::optional<std::string> {
    if (!editor_.isOpen || !editor_.IsChanged) return std::nullopt;
    return editor_.IsNewLayout ? editor_.EditedName : editor_.StoredName;
  };
  // "Exit"'s own question; "Yes" closes the editor.
  shell_.screens.askEditorToLetGo = [this] {
    editor::ExitLayoutEditor(editor_);
    return !editor_.isOpen;
  };
  shell_.screens.relayoutEditor = [this] { editor::RelayoutLayoutEditor(editor_); };
  shell_.screens.editorIsOpen = [this] { return editor_.isOpen; };
  shell_.screens.relayoutViewer = [this] {
    if (viewer_.IsLoaded()) viewer_.OpenFromMainMenu();
  };
  shell_.screens.openLayoutList = [this] {
    if (!editor_.isOpen) editor::OpenLayoutEditor(editor_);
    if (editor_.isOpen) editor::OpenLayoutList(editor_);
  };
  keyboard_.WireInto(shell_.screens);
  convertText_.WireInto(shell_.screens);
}

// Loads the main window; false when the program is to end at once.
bool ShellProgram::Start() { return main_.Load(); }

bool ShellProgram::OpenLayoutFile(const std::filesystem::path& path) {
  if (shell_.ended || shell_.activatedYN != 1 || !shell_.store.database) return false;
  if (ui_.BoxOpen()) {
    // The file waits for the open box's answer, then opens over what is shown.
    ui_.RunOrHold([this, path] { (void)OpenLayoutFile(path); });
    return true;
  }
  ShowMainWindowAgain(shell_);
  editor::ImportLayoutFile(editor_, path);
  return true;
}

// Start, then the event loop until shutdown ends it.
int ShellProgram::Run() {
  if (!Start()) return 0;
  if (shell_.ended) return 0;
  return ui_.platform.windowing.RunMessageLoop();
}

}  // namespace kestrova::shell
