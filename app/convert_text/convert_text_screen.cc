// The "Convert Text" window's opener and its form's lifetime.
#include "app/convert_text/convert_text_screen.h"

#include "app/convert_text/clipboard_conversion.h"

namespace kestrova::convert_text {

ConvertTextScreen::ConvertTextScreen(shell::ShellContext& shell) : shell_(shell) {}

// A loaded form is unloaded before the unique_ptr frees it.
ConvertTextScreen::~ConvertTextScreen() {
  if (form_) form_->Unload();
}

// Shown only once the program has started (the database is open).
void ConvertTextScreen::Open() {
  // Nothing is shown once ended is set, or while activatedYN is anything but 1.
  if (shell_.ended || shell_.activatedYN != 1) return;
  // The form is made once and kept; later openings load or raise that same object.
  if (!form_) form_ = std::make_unique<ConvertTextForm>(shell_);
  // A form that was never loaded, or was unloaded since, is loaded afresh; this runs OnLoad, which
  // shows it.
  if (!form_->IsLoaded()) {
    form_->Load();
    return;
  }
  if (platform::Window* window = form_->Window()) {
    (void)window->Restore();
    (void)window->BringToForeground();
  }
}

void ConvertTextScreen::Close() {
  if (form_) form_->Unload();
}

bool ConvertTextScreen::IsShown() const { return form_ && form_->IsLoaded(); }

void ConvertTextScreen::WireInto(shell::ShellScreens& screens) {
  // Each entry captures this, so the screen must outlive every call made through screens.
  screens.openConvertText = [this] { Open(); };
  screens.defaultFontWithChart = [this] { return DefaultFontWithChart(shell_); };
  screens.copyClipboardAsUnicode = [this] { CopyClipboardAsUnicode(shell_); };
  screens.pasteClipboardAsFont = [this] { PasteClipboardAsFont(shell_); };
}

}  // namespace kestrova::convert_text
