// UTF-8, the program's Unicode text, to the UTF-16 of the wide calls and back.
#pragma once

#include <string>
#include <string_view>

namespace kestrova::platform::win32 {

// A faulty sequence becomes U+FFFD.
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace kestrova::platform::win32
