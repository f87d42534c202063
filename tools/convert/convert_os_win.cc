// kestrova-convert's system services on Windows.
#include <windows.h>
#include <io.h>

#include "tools/convert/convert_os.h"

namespace kestrova::convert_tool {

bool ReplaceWith(const std::filesystem::path& from, const std::filesystem::path& to) {
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// The ANSI code page's character for every byte; a byte it does not define
// keeps the Western code page's.
convert::CodePage SystemCodePage() {
  const convert::CodePage western = convert::CodePage::Western();
  std::array<char32_t, 256> characters{};
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    wchar_t wide = 0;
    const int made = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &byte, 1, &wide, 1);
    characters[b] = made == 1 ? static_cast<char32_t>(wide) : western.CharacterOf(static_cast<std::uint8_t>(b));
  }
  return convert::CodePage(characters);
}

bool ErrorStreamIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

}  // namespace kestrova::convert_tool
