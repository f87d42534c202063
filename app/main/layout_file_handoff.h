// Layout files opened from Explorer. The setup registers ".kestrova" with
// the command line `KESTROVA.EXE "%1"`. The first copy imports the file once
// its main window is up; a second copy (the program runs once per session)
// hands the path to the running copy's main window with WM_COPYDATA and
// ends. The running copy accepts only a path of a .kestrova file by its text
// (no device path), behind the token that only a process of the same user
// can read, answers at once, and opens the file after the message has
// returned (never inside the sender's SendMessage, and waiting for any box
// the user is answering); a file that cannot be read then says so.
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>

#include "app/program/program.h"

namespace kestrova::app {

// The layout file named on the program's command line, checked as a handed
// over path is; none when there is no argument or it is not acceptable.
std::optional<std::filesystem::path> LayoutFileFromCommandLine();

// True when the path's text is taken (shell::IsLayoutFilePathText) and it
// names an existing regular file. For this copy's own command line only.
bool IsAcceptableLayoutFilePath(const std::filesystem::path& path);

// Hands the path to the running copy's main window once, sent from `sender`
// (a window of this process). False when no running copy took it.
bool HandLayoutFileToRunningCopy(const std::filesystem::path& path, HWND sender);

// Makes the program's main window receive handed over paths, and imports
// `initial` (the command line's file) once the program has started.
void ReceiveLayoutFiles(shell::ShellProgram& program,
                        const std::optional<std::filesystem::path>& initial);

}  // namespace kestrova::app
