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

// The access list of a file or folder as text (its security descriptor's
// DACL in SDDL, with whether it inherits), for RestoreAccess.
bool ReadAccess(const std::filesystem::path& entry, std::string& saved, std::string& error);
bool RestoreAccess(const std::filesystem::path& entry, const std::string& saved, std::string& error);

// Gives the data folder an access list of its own, not inherited from its
// parent: SYSTEM and Administrators full control over it and everything in
// it; the Users group may list the folder, create files in it (not folders)
// and read and write the files in it, but delete nothing and change no
// rights; the owner of a file (the user whose program created it) has no
// more than that (the OWNER RIGHTS entry takes away an owner's implicit
// right to change the file's access list). Windows passes the entries on to
// what is in the folder now.
bool SetDataFolderAccess(const std::filesystem::path& folder, std::string& error);

// Removes every entry of its own from a file's access list, leaving what it
// inherits from its folder.
bool LeaveToInheritedAccess(const std::filesystem::path& file, std::string& error);

}  // namespace kestrova::provision
