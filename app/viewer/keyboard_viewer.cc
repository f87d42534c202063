// The keyboard viewer's openers and the lifetime of the viewer object.
#include "app/viewer/keyboard_viewer.h"

#include <utility>

namespace kestrova::viewer {

ViewerScreen::ViewerScreen(shell::ShellContext& shell) : shell_(shell) {}

ViewerScreen::~ViewerScreen() = default;

// The main menu sets no member: the viewer shows what its members say (the
// default layout and normal keys for a new object).
void ViewerScreen::OpenFromMainMenu() { Show(); }

// The editor's "View": the key type it shows and the name it edits.
void ViewerScreen::OpenFor(int keyType, const std::string& layoutName) {
  KBViewForm& form = ViewerMadeIfMissing();
  // A byte member: anything outside 1 to 6 ends up meaning normal keys.
  form.ShowKeysOfType = keyType >= kFirstKeyType && keyType <= kLastKeyType
                            ? static_cast<std::uint8_t>(keyType)
                            : std::uint8_t{1};
  form.ShowKeysOfKBLName = layoutName;
  Show();
}

bool ViewerScreen::IsLoaded() const { return form_ && form_->IsLoaded(); }

void ViewerScreen::UnloadWindow() {
  if (form_) form_->Unload();
}

KBViewForm& ViewerScreen::ViewerMadeIfMissing() {
  if (!form_) form_ = std::make_unique<KBViewForm>(shell_, [this] { Discard(); });
  return *form_;
}

// Each showing rebuilds the window and reads the layout afresh.
void ViewerScreen::Show() {
  KBViewForm& form = ViewerMadeIfMissing();
  if (form.IsLoaded()) form.Unload();
  (void)form.Show();
}

void ViewerScreen::Discard() {
  if (form_) shell_.ui.ReleaseForm(std::move(form_));
  form_.reset();
}

}  // namespace kestrova::viewer
