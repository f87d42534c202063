// Layout files opened from Explorer. The setup registers ".kestrova" with
// the command line `KESTROVA.EXE "%1"`. The first copy imports the file once
// its main window is up; a second copy (the program runs once per session)
// hands the path to the running copy's main window with WM_COPYDATA and
// ends. The running copy accepts only a path, from a process of the same
// user, naming an existing .kestrova file, and imports it after the message
// has returned (never inside the sender's SendMessage).
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>

#include "app/program/program.h"

namespace kestrova::app {

// The layout file named on the program's command line, checked as a handed
// over path is; none when there is no argument or it is not acceptable.
std::optional<std::filesystem::path> LayoutFileFromCommandLine();

// True when the path is absolute, names an existing regular file with the
// extension .kestrova and is not a device path.
bool IsAcceptableLayoutFilePath(const std::filesystem::path& path);

// Hands the path to the running copy's main window, sent from `sender` (a
// window of this process, which the receiver checks). False when no running
// copy took it.
bool HandLayoutFileToRunningCopy(const std::filesystem::path& path, HWND sender);

// Makes the program's main window receive handed over paths, and imports
// `initial` (the command line's file) once the program has started.
void ReceiveLayoutFiles(shell::ShellProgram& program,
                        const std::optional<std::filesystem::path>& initial);

}  // namespace kestrova::app
