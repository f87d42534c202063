// The on-screen keyboard's openers and its form's lifetime.
#include "app/osk/onscreen_keyboard.h"

#include "app/shell/tray_menu.h"

namespace kestrova::osk {

OnScreenKeyboard::OnScreenKeyboard(shell::ShellContext& shell) : shell_(shell) {}

OnScreenKeyboard::~OnScreenKeyboard() {
  if (form_) form_->Unload();
}

// Shown only once the program has started (the database is open and the
// screen measured); a shown keyboard is left where the user put it.
void OnScreenKeyboard::Open() {
  if (shell_.ended || shell_.activatedYN != 1) return;
  if (!form_) form_ = std::make_unique<OnScreenKeyboardForm>(shell_);
  if (!form_->IsLoaded()) (void)form_->Show();
}

void OnScreenKeyboard::Close() {
  if (form_) form_->Unload();
}

void OnScreenKeyboard::Toggle() {
  if (IsShown()) {
    Close();
  } else {
    Open();
  }
}

bool OnScreenKeyboard::IsShown() const { return form_ && form_->IsLoaded(); }

void OnScreenKeyboard::FollowDefaultLayout() {
  if (IsShown()) form_->FollowDefaultLayout();
}

void OnScreenKeyboard::OpenIfAskedAtStart() {
  if (shell::KeyboardOpensAtStart(shell_)) Open();
}

void OnScreenKeyboard::WireInto(shell::ShellScreens& screens) {
  screens.toggleOnScreenKeyboard = [this] { Toggle(); };
  screens.onScreenKeyboardShown = [this] { return IsShown(); };
  screens.openOnScreenKeyboardAtStart = [this] { OpenIfAskedAtStart(); };
  screens.defaultLayoutChanged = [this] { FollowDefaultLayout(); };
}

}  // namespace kestrova::osk
