// Text conversion as the rest of the program reaches it: the main menu's
// "Convert Text" row, the icon menu's clipboard rows, and the unloading at
// shutdown. It owns the one "Convert Text" form.
#pragma once

#include <memory>

#include "app/convert_text/convert_text_form.h"
#include "app/shell/shell_context.h"

namespace kestrova::convert_text {

class ConvertTextScreen {
 public:
  explicit ConvertTextScreen(shell::ShellContext& shell);
  ~ConvertTextScreen();
  ConvertTextScreen(const ConvertTextScreen&) = delete;
  ConvertTextScreen& operator=(const ConvertTextScreen&) = delete;

  // Shows the window, or brings a shown one to the front as it is.
  void Open();
  void Close();
  bool IsShown() const;
  // Gives the shell its entry points.
  void WireInto(shell::ShellScreens& screens);
  // The form, or null before the first opening.
  ConvertTextForm* Form() const { return form_.get(); }

 private:
  shell::ShellContext& shell_;
  std::unique_ptr<ConvertTextForm> form_;
};

}  // namespace kestrova::convert_text
