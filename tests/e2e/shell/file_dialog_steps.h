// The driver's steps for the system's file dialogs (the editor's Export and
// Import), through real windows and real input only:
//   shell_driver wait-dialog TITLE SECONDS    waits for a shown top-level window titled TITLE
//   shell_driver fill-dialog TITLE PATH       brings it to the front, empties the file name box
//                                             (End, Shift+Home, Delete), types PATH and presses Enter
//   shell_driver dialog-gone TITLE SECONDS    waits until no window titled TITLE is shown
//   shell_driver open-verb PATH               performs the shell's "open" on a file, as a
//                                             double-click in Explorer does
#pragma once

namespace kestrova::e2e {

// Runs one of the steps above; -1 when `command` is none of them.
int FileDialogStepCommand(int argc, char** argv);

}  // namespace kestrova::e2e
