// The clipboard's text (CF_UNICODETEXT, with CF_TEXT beside it when the
// program gives code-page bytes) and the ANSI code page.
#pragma once

#include "platform/clipboard.h"

namespace kestrova::platform::win32 {

class Win32Clipboard final : public Clipboard {
 public:
  std::optional<std::string> ReadText() override;
  bool WriteText(std::string_view utf8, std::string_view codePageBytes) override;
  std::array<char32_t, 256> CodePageCharacters() const override;
};

}  // namespace kestrova::platform::win32
