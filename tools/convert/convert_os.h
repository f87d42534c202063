// What kestrova-convert asks of the operating system: moving a finished
// output over its place in one step, the system's code page, and whether
// the error stream is a terminal (for a progress line redrawn in place).
#pragma once

#include <filesystem>

#include "app/convert/text_encoding.h"

namespace kestrova::convert_tool {

// Moves `from` over `to` in one step, replacing a file there. False on failure.
[[nodiscard]] bool ReplaceWith(const std::filesystem::path& from, const std::filesystem::path& to);

// The system's single-byte code page (Windows: the ANSI code page; elsewhere
// Windows-1252, the code page legacy font text is kept in).
convert::CodePage SystemCodePage();

bool ErrorStreamIsTerminal();

}  // namespace kestrova::convert_tool
