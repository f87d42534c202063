// The layout editor as the drivers read and work it through its accessible
// tree (docs/ui.md, "The accessible tree"), with real input:
// - EditorStateLine: "open=1 type=N new=0|1 pick=0|1 name=[..] font=[..]
//   banner=[..] key=[..] char=[codes]" from what the editor shows: the
//   pressed key-type button, the banner ("New Keyboard Layout Creation" for a
//   new layout), a shown pick list, the name and font fields, the key and
//   character previews (the character's codes, comma-separated); "open=0"
//   when the editor is closed;
// - the editor's buttons by their part and index in the bars, found by name.
#pragma once

#include <windows.h>

#include <string>

#include "tests/e2e/common/accessible_client.h"

namespace kestrova::e2e {

std::string EditorStateLine(HWND main);

// The element a bar control of the editor is: PART 1 top-bar button, 2
// bottom-bar button, 4 bottom-bar field's list button (INDEX 1), with the
// bars' indices; invalid when it is not shown.
AccessibleElement EditorControl(HWND main, int part, int index);

// The key list's cell of the key showing character `code`, or the chooser's
// cell of character `code`; invalid when not shown.
AccessibleElement KeyCell(HWND main, int code);
AccessibleElement CharacterCell(HWND main, int code);

// The code the key showing `code` has in key type `type` (1 Normal ... 6
// Link), read from its key-list cell with that key type shown (the key-type
// button is pressed for it, and the shown type pressed again after); -1
// when the cell could not be read, 0 for no assignment.
int KeyEntry(HWND main, int type, int code);

}  // namespace kestrova::e2e
