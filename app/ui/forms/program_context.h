// The program-wide values of the user interface, held in one object that
// every module receives instead of scattered globals, so each test starts
// from a fresh program.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/forms/button_parts.h"
#include "app/ui/forms/routing.h"
#include "platform/platform.h"

namespace kestrova {

class Form;
class MBIBFormModal;

struct ProgramContext {
  explicit ProgramContext(platform::Platform& platform);
  ~ProgramContext();
  ProgramContext(const ProgramContext&) = delete;
  ProgramContext& operator=(const ProgramContext&) = delete;

  platform::Platform& platform;

  // Screen scale (MeasureScreen): pixels per reference unit, and twips per pixel.
  float glScaleX = 1;
  float glScaleY = 1;
  float glTwipsPerPixelX = 15;
  float glTwipsPerPixelY = 15;
  // Where the reference screen lies, in screen pixels (MeasureScreen): the
  // part of the work area that the main window's screens can show in. Child
  // windows of the main window are placed from its top-left corner (their
  // parent's client area); every other window is moved onto it by Form.
  platform::PixelRect screenArea{0, 0, 640, 480};

  // The tag of the form whose event was routed (or which was activated) last.
  std::string glCurProcName;

  // Handlers by procedure-name tag.
  EventRouter router;

  // What a press and a release of a drawn button's part do (installed by the
  // drawn buttons when they make a button).
  ButtonPartEvents buttonParts;

  // The main window; TForm instances are its children. Null in tests and
  // small programs: TForm instances are then borderless top-level windows.
  platform::Window* mainWindow = nullptr;

  // Results of the message box and input box.
  std::uint8_t glMBResult = 0;
  std::string glIBResult;
  std::int16_t glIBKey = 0;
  // The message box / input box while one is shown (owned by the call that shows it).
  MBIBFormModal* mbibForm = nullptr;

  // Forms that are loaded, oldest first (maintained by Form).
  std::vector<Form*> liveForms;

  // Releases a form instance once no event of any form is running, so a
  // handler may drop the form whose event it is handling.
  void ReleaseForm(std::unique_ptr<Form> form);
  // Deletes released forms when no event is running (called by forms).
  void CollectReleasedForms();
  // Asks every loaded form to repaint.
  void RepaintAll();
  int eventDepth = 0;
  // Set when anything may have changed what a form shows; the idle repaint clears it.
  bool repaintPending = true;

 private:
  std::vector<std::unique_ptr<Form>> released_;
};

}  // namespace kestrova
