// The program context of the user interface.
#include "app/ui/forms/program_context.h"

#include "app/ui/forms/form.h"

#include <algorithm>

namespace kestrova {

ProgramContext::ProgramContext(platform::Platform& platform) : platform(platform) {
  // Forms repaint whenever the event loop goes idle, so property changes made
  // by any code show without each caller asking for it.
  platform.windowing.SetIdleHandler([this] { OnIdle(); });
}

ProgramContext::~ProgramContext() {
  platform.windowing.SetIdleHandler(nullptr);
  released_.clear();
}

void ProgramContext::ReleaseForm(std::unique_ptr<Form> form) {
  if (!form) return;
  form->Unload();
  released_.push_back(std::move(form));
  CollectReleasedForms();
}

void ProgramContext::CollectReleasedForms() {
  if (eventDepth > 0) return;
  // Deleting a form can release further forms; take the list first.
  auto batch = std::move(released_);
  released_.clear();
  batch.clear();
}

bool ProgramContext::TakesInput(const Form* form) const {
  return openBoxes.empty() || (form != nullptr && openBoxes.back() == form);
}

bool ProgramContext::QuestionOpen() const {
  if (mbibForm != nullptr) return true;
  for (const Form* box : openBoxes) {
    if (box == nullptr) return true;  // a file dialog
  }
  return false;
}

void ProgramContext::RunOrHold(std::function<void()> action) {
  if (!action) return;
  if (BoxOpen()) {
    heldInput_.push_back(std::move(action));
    return;
  }
  action();
}

void ProgramContext::OnIdle() {
  RepaintAll();
  RunHeldInput();
}

// Runs what came while a box was open, oldest first. An action that opens a
// box of its own holds whatever comes after it until that box is answered;
// one that lets events run (DoEvents) does not start the next one inside it.
void ProgramContext::RunHeldInput() {
  if (runningHeldInput_) return;
  runningHeldInput_ = true;
  while (!heldInput_.empty() && !BoxOpen() && eventDepth == 0) {
    std::function<void()> action = std::move(heldInput_.front());
    heldInput_.pop_front();
    action();
  }
  runningHeldInput_ = false;
}

void ProgramContext::RepaintAll() {
  if (!repaintPending) return;
  repaintPending = false;
  for (Form* form : liveForms) {
    if (form->Window() != nullptr) form->Window()->Invalidate();
  }
  // What changed for a screen reader is told once the handlers are done.
  // A form's listeners may run code that unloads forms: walk a copy.
  const std::vector<Form*> forms = liveForms;
  for (Form* form : forms) {
    if (std::find(liveForms.begin(), liveForms.end(), form) != liveForms.end()) {
      form->RaiseAccessibleEvents();
    }
  }
}

}  // namespace kestrova
