// The layout editor's share of the end-to-end probe message (see
// shell_probe.h): where the editor's buttons and cells are, and what it
// holds. It changes nothing in the program.
//
// wParam:
//   20  centre of a bar control in screen pixels, MAKELONG(x, y); lParam =
//       part * 1000 + index, part 1 top-bar button, 2 bottom-bar button,
//       3 top-bar label, 4 bottom-bar label; 0 when missing
//   21  centre of the visible key-list cell showing the character lParam
//   22  centre of the visible chooser cell showing the character code lParam
//   23  the editor's state as WM_COPYDATA (dwData 23) to the window lParam:
//       "open=1 type=1 new=0 changed=0 pick=0 name=[..] font=[..] link=77
//        banner=[..] key=[..] char=[decimal codes]"; returns 1
//   24  key-table entry + 1 for lParam = key type * 256 + code; 0 when closed
//   25  centre of message box button lParam (0 first, 1 second); 0 when none
#pragma once

#include <windows.h>

#include "app/editor/layout_editor.h"
#include "app/editor/top_bar.h"

namespace kestrova::app {

// The editor the probe describes (the running program's one editor).
void SetProbedEditor(editor::LayoutEditor* editor);

// Answers the editor's probe questions; false for any other wParam.
bool AnswerEditorProbe(HWND mainWindow, WPARAM what, LPARAM arg, LRESULT& result);

}  // namespace kestrova::app
