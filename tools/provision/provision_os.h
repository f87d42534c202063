// What the provisioning tool needs from the operating system.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kestrova::provision {

// The command line after the program's name. On Windows it is read as wide
// text, so folder names outside the ANSI code page arrive whole.
std::vector<std::filesystem::path> CommandLineArguments(int argc, char** argv);

// Adds to the file's access list an entry that gives the built-in Users group
// modify rights (read, write, execute, delete; what icacls calls (M)), for
// this file only. Entries already there stay. False with a reason when the
// list cannot be read or written, or on a system without access lists.
bool GrantUsersModify(const std::filesystem::path& file, std::string& error);

}  // namespace kestrova::provision
