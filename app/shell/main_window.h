// The main window MDITForm and the program's start-up and shutdown: the
// single-instance rule, the check for the installed files, the opening of
// the layout database, the main menu and the typing engine at the first
// activation, the always-maximised rule, and the orderly shutdown.
#pragma once

#include <memory>
#include <string>

#include "app/shell/shell_context.h"
#include "platform/window.h"

namespace kestrova::shell {

class MDITForm final : public platform::WindowEvents {
 public:
  explicit MDITForm(ShellContext& shell);
  ~MDITForm() override;
  MDITForm(const MDITForm&) = delete;
  MDITForm& operator=(const MDITForm&) = delete;

  // Load: creates the window, sets the application title and the starting
  // values and maximises the window. False when another instance runs: the
  // window is unloaded at once and the program is to end silently.
  bool Load();
  // The first activation: measures the screen, checks the installed files,
  // opens the database, reads the settings, builds the main menu and loads
  // the typing engine. Later activations do nothing.
  void Activate();
  // Keeps the window maximised, minimised or hidden: a normal state is
  // maximised again.
  void Resize(platform::ShowState state);
  // Shutdown: closes the database, unloads the viewer, unloads the typing
  // engine (removing the icon), unloads every other window and ends the
  // program. Runs once.
  void Unload();

  platform::Window* Window() const { return window_.get(); }
  bool Unloaded() const { return unloaded_; }

  // platform::WindowEvents
  void OnPaint(platform::Canvas& canvas) override;
  void OnMouseDown(int, int, int, int) override {}
  void OnMouseUp(int, int, int, int) override {}
  void OnMouseMove(int button, int shift, int x, int y) override;
  void OnDoubleClick(int, int, int, int) override {}
  void OnKeyDown(int, int) override {}
  void OnKeyUp(int, int) override {}
  void OnKeyPress(int) override {}
  void OnActivate() override { Activate(); }
  void OnCloseRequest() override { RequestEnd(); }
  void OnResize(platform::ShowState state, int, int) override { Resize(state); }
  void OnTaskbarCreated() override;
  bool OnQueryEndSession() override;
  void OnEndSession() override;
  void OnHotkey(int id) override;
  // The work area, the resolution or the scale of the main window's monitor
  // changed: every screen is laid out anew inside the new work area.
  void OnScreenChanged() override;

  // The close command (the close box, Alt+F4, the setup's request to end):
  // while the editor holds unsaved assignments its exit question comes
  // first, and "No" keeps the program running with them; otherwise, or on
  // "Yes", the shutdown. A close that comes while a box is open waits for
  // its answer; one that comes while its own question is open is answered
  // by it.
  void RequestEnd();

 private:
  // Shows the system message, runs the shutdown and ends: the error paths
  // of the first activation.
  bool FindInstalledFiles();
  void EndWithMessage(const std::string& text);
  // Unloads every loaded form of the program other than the main window.
  void UnloadOtherForms();
  // True when no unsaved editor work stands in the way of the end: none is
  // held, or the editor's exit question was answered "Yes". While a box is
  // already open the answer is false (the request waits for that box).
  bool EditorLetsProgramEnd();
  // The question of a sign-out held up for unsaved work, asked once the
  // system has had its answer: "Yes" ends the program, "No" keeps it.
  void AskAboutHeldSignOut();
  // Stops holding the sign-out up: the reason withdrawn, the timer stopped.
  void ReleaseSignOut();
  // Keeps one close for the moment the open boxes are answered.
  void HoldClose();

  ShellContext& shell_;
  std::unique_ptr<platform::Window> window_;
  bool loaded_ = false;
  bool unloaded_ = false;
  // The editor's exit question is open on behalf of an end request.
  bool askingEditor_ = false;
  // A close waits for the open boxes to be answered.
  bool closeHeld_ = false;
  // The timer that asks about a held-up sign-out (0 = none held up).
  int heldSignOutTimer_ = 0;
};

// The reason shown by the system while a sign-out waits for the unsaved
// layout `name` ("" for a new layout not named yet).
std::string UnsavedLayoutReason(const std::string& name);

}  // namespace kestrova::shell
