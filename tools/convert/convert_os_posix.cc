// kestrova-convert's system services on Linux.
#include <stdio.h>
#include <unistd.h>

#include "tools/convert/convert_os.h"

namespace kestrova::convert_tool {

bool ReplaceWith(const std::filesystem::path& from, const std::filesystem::path& to) {
  // rename replaces an existing target in one step, so the output is either the earlier file or
  // the whole new one.
  return ::rename(from.c_str(), to.c_str()) == 0;
}

convert::CodePage SystemCodePage() { return convert::CodePage::Western(); }

// isatty gives 1 only when standard error is a terminal.
bool ErrorStreamIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace kestrova::convert_tool
