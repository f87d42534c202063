// The program-wide values of the user interface, held in one object that
// every module receives instead of scattered globals, so each test starts
// from a fresh program.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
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

  // The boxes open now, innermost last: a modal form of the program, or
  // null for a standard file dialog. While one is open it owns the program:
  // nothing from outside acts on the windows under it.
  std::vector<const Form*> openBoxes;
  bool BoxOpen() const { return !openBoxes.empty(); }
  // Whether a question waits for the user's answer: the message box, the
  // input box or a standard file dialog. A close or a sign-out waits for
  // its answer; under any other box (the about box) they end the program.
  bool QuestionOpen() const;
  // Whether input aimed at `form` may act now: no box is open, or `form` is
  // the innermost box.
  bool TakesInput(const Form* form) const;
  // Outside input (a pick in the icon's menu, the switch key, a handed-over
  // file, a close): run now when no box is open, else held and run, in the
  // order it came, at the first idle moment after the boxes are answered,
  // so it acts on what the user then sees.
  void RunOrHold(std::function<void()> action);

  // Counts a box as open for as long as the scope lives.
  class BoxScope {
   public:
    BoxScope(ProgramContext& ctx, const Form* box) : ctx_(ctx) { ctx_.openBoxes.push_back(box); }
    ~BoxScope() { ctx_.openBoxes.pop_back(); }
    BoxScope(const BoxScope&) = delete;
    BoxScope& operator=(const BoxScope&) = delete;

   private:
    ProgramContext& ctx_;
  };

  // Releases a form instance once no event of any form is running, so a
  // handler may drop the form whose event it is handling.
  void ReleaseForm(std::unique_ptr<Form> form);
  // Deletes released forms when no event is running (called by forms).
  void CollectReleasedForms();
  // Asks every loaded form to repaint.
  void RepaintAll();
  // The idle moment: repaints, then runs held input once no box is open and
  // no event runs.
  void OnIdle();
  int eventDepth = 0;
  // Set when anything may have changed what a form shows; the idle repaint clears it.
  bool repaintPending = true;

 private:
  void RunHeldInput();

  std::vector<std::unique_ptr<Form>> released_;
  std::deque<std::function<void()>> heldInput_;
  bool runningHeldInput_ = false;
};

}  // namespace kestrova
