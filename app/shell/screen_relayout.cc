// Laying the program's screens out anew after the screen changed.
#include "app/shell/screen_relayout.h"

#include "app/shell/main_menu.h"
#include "app/ui/controls/control_factory.h"

namespace kestrova::shell {

namespace {

// True when the measured area or scale differs from the one the screens
// were laid out for.
bool ScreenMoved(const ProgramContext& ui, const platform::PixelRect& area, float scaleX,
                 float scaleY, float twipsX, float twipsY) {
  return ui.screenArea != area || ui.glScaleX != scaleX || ui.glScaleY != scaleY ||
         ui.glTwipsPerPixelX != twipsX || ui.glTwipsPerPixelY != twipsY;
}

}  // namespace

void RelayoutScreens(ShellContext& shell) {
  if (shell.activatedYN != 1 || shell.ended) return;
  ProgramContext& ui = shell.ui;
  const platform::PixelRect area = ui.screenArea;
  const float scaleX = ui.glScaleX;
  const float scaleY = ui.glScaleY;
  const float twipsX = ui.glTwipsPerPixelX;
  const float twipsY = ui.glTwipsPerPixelY;
  MeasureScreen(ui);
  if (!ScreenMoved(ui, area, scaleX, scaleY, twipsX, twipsY)) return;
  if (shell.menus.MainMenu().MenuIsLoadedYN == 1) BuildMainMenu(shell);
  if (shell.screens.relayoutEditor) shell.screens.relayoutEditor();
  if (shell.screens.relayoutViewer) shell.screens.relayoutViewer();
}

}  // namespace kestrova::shell
