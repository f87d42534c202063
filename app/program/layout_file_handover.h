// The portable half of a layout file handed from a second copy of the
// program to the running one: which path texts a running copy takes without
// touching the file system, and the second copy's tries and its message when
// no try got through. The Windows messages themselves are app/main's.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "app/program/program.h"

namespace kestrova::shell {

// How often, and how far apart, a second copy offers the file to the
// running copy: enough for a running copy that is still starting (its
// receiver not set up yet) or that answers late.
inline constexpr int kHandOverTries = 20;
inline constexpr int kHandOverRetryMs = 250;

// Whether a path text may name a layout file to open: not empty, at most
// 32767 characters, absolute in the Windows way (a drive letter, colon and
// separator, or \\server\share\...), no device path in any spelling
// (\\.\, \\?\, \??\, //./, //?/, mixed separators, a DOS device name such as
// NUL.kestrova in any folder) and the extension
// .kestrova in any letter case. Looks at the text only, so the running
// copy's window can answer at once; whether the file exists and reads is
// found out when it is opened.
bool IsLayoutFilePathText(std::wstring_view path);

// Offers `path` to the running copy through `tryOnce` (true when the running
// copy took it) up to kHandOverTries times, pausing kHandOverRetryMs between
// tries. When no try got through, the second copy tells the user in its own
// message box which file was not opened. True when the running copy took it.
bool HandOverLayoutFile(ShellProgram& program, const std::filesystem::path& path,
                        const std::function<bool()>& tryOnce);

// The message of a hand-over that did not get through, naming the file.
std::string HandOverFailedMessage(const std::filesystem::path& path);

}  // namespace kestrova::shell
