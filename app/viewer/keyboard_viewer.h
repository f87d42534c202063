// The keyboard viewer as the rest of the program reaches it: the openers of
// the main menu and of the layout editor, and the shutdown's unloading. It
// owns the one viewer object (KBViewForm), made on first use; a window
// closed by the system or by an opener leaves the object and its members in
// place, Esc (CloseViewer) discards it.
#pragma once

#include <memory>
#include <string>

#include "app/shell/shell_context.h"
#include "app/viewer/kb_view_form.h"

namespace kestrova::viewer {

class ViewerScreen {
 public:
  explicit ViewerScreen(shell::ShellContext& shell);
  ~ViewerScreen();
  ViewerScreen(const ViewerScreen&) = delete;
  ViewerScreen& operator=(const ViewerScreen&) = delete;

  // The main menu's opener: closes an open viewer window and shows the
  // viewer with the members it kept.
  void OpenFromMainMenu();
  // The editor's opener: sets the key type to show first and the layout's
  // name, closes an open viewer window and shows the viewer.
  void OpenFor(int keyType, const std::string& layoutName);
  // The viewer's window is loaded.
  bool IsLoaded() const;
  // Closes the window only; the viewer keeps its members. The viewer puts
  // nothing into the routing table: its form calls its own procedures.
  void UnloadWindow();

  // The viewer object, or null before the first opening and after Esc.
  KBViewForm* Viewer() const { return form_.get(); }

 private:
  // The viewer object, made when missing.
  KBViewForm& ViewerMadeIfMissing();
  // Closes an open window, then shows the viewer (its Load event builds it).
  void Show();
  // Lets the object go once no event of it is running (CloseViewer).
  void Discard();

  shell::ShellContext& shell_;
  std::unique_ptr<KBViewForm> form_;
};

}  // namespace kestrova::viewer
