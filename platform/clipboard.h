// The system clipboard's text, and the system's single-byte code page that
// programs without Unicode read and write it in.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kestrova::platform {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // The clipboard's text as UTF-8 (its Unicode form, which the system also
  // makes from a program's code-page text); none when it holds no text or
  // cannot be opened.
  [[nodiscard]] virtual std::optional<std::string> ReadText() = 0;
  // Replaces the clipboard's contents with `utf8` as Unicode text and, when
  // `codePageBytes` is not empty, those bytes as the code-page text of the
  // same words (what programs that read bytes paste). False when the
  // clipboard cannot be opened or written; its contents then stay.
  [[nodiscard]] virtual bool WriteText(std::string_view utf8, std::string_view codePageBytes) = 0;
  // The system's single-byte code page: the character of each byte, 0 for a
  // byte the page leaves undefined.
  virtual std::array<char32_t, 256> CodePageCharacters() const = 0;
};

}  // namespace kestrova::platform
