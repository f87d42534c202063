// The on-screen keyboard as the rest of the program reaches it: shown and
// closed from the icon's menu and the main menu, opened at start when the
// user asked for it, told of a new default layout, and unloaded at
// shutdown with the other forms. It owns the one keyboard form.
#pragma once

#include <memory>

#include "app/osk/onscreen_keyboard_form.h"
#include "app/shell/shell_context.h"

namespace kestrova::osk {

class OnScreenKeyboard {
 public:
  explicit OnScreenKeyboard(shell::ShellContext& shell);
  ~OnScreenKeyboard();
  OnScreenKeyboard(const OnScreenKeyboard&) = delete;
  OnScreenKeyboard& operator=(const OnScreenKeyboard&) = delete;

  // Shows the keyboard; a shown one stays as it is.
  void Open();
  // Closes the keyboard's window.
  void Close();
  // Shown: closes it; else shows it.
  void Toggle();
  bool IsShown() const;
  // A new default layout: a shown keyboard shows it at once.
  void FollowDefaultLayout();
  // At start: shows the keyboard when the user's setting asks for it.
  void OpenIfAskedAtStart();
  // Gives the shell its entry points (the icon's menu, the main menu, the
  // start-up and the change notice of a new default).
  void WireInto(shell::ShellScreens& screens);

  // The keyboard's form, or null before the first opening.
  OnScreenKeyboardForm* Form() const { return form_.get(); }

 private:
  shell::ShellContext& shell_;
  std::unique_ptr<OnScreenKeyboardForm> form_;
};

}  // namespace kestrova::osk
