// The keyboard viewer's share of the end-to-end probe message (see
// shell_probe.h): what its title says and where its buttons are. It changes
// nothing in the program.
//
// wParam:
//   30  the viewer's title as WM_COPYDATA (dwData 30) to the window lParam;
//       returns 1, or 0 when no viewer window is loaded
//   31  centre of viewer button lParam (1-7) in screen pixels, MAKELONG(x, y);
//       0 when missing
#pragma once

#include <windows.h>

#include "app/viewer/keyboard_viewer.h"

namespace kestrova::app {

// The viewer the probe describes (the running program's one viewer).
void SetProbedViewer(viewer::ViewerScreen* viewer);

// Answers the viewer's probe questions; false for any other wParam.
bool AnswerViewerProbe(HWND mainWindow, WPARAM what, LPARAM arg, LRESULT& result);

}  // namespace kestrova::app
