// What the provisioning tool needs from the operating system.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kestrova::provision {

// The command line after the program's name. On Windows it is read as wide
// text, so folder names outside the ANSI code page arrive whole.
std::vector<std::filesystem::path> CommandLineArguments(int argc, char** argv);

// Moves a complete file into its place in one step, replacing the file there
// (same folder, so the move is a rename). False with a reason on failure.
bool MoveReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                   std::string& error);

// Adds to the access list of a file or folder an entry that gives the
// built-in Users group modify rights (read, write, execute, delete; what
// icacls calls (M)). With `inherited` (a folder) the entry passes to every
// file and folder in it, those there now and those made later ((OI)(CI));
// otherwise it is for this entry only. Entries already there stay. False
// with a reason when the list cannot be read or written, or on a system
// without access lists.
bool GrantUsersModify(const std::filesystem::path& entry, bool inherited, std::string& error);

}  // namespace kestrova::provision
