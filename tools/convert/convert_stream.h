// One text stream converted: the input's encoding found (its byte-order
// mark, or the one asked, or the direction's usual one), the text converted
// through the chart chunk by chunk, and the result written in the output's
// encoding. Memory stays constant whatever the stream's length.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "app/convert/conversion.h"
#include "app/convert/text_encoding.h"

namespace kestrova::convert_tool {

enum class Direction { kToUnicode, kToLegacy };

struct StreamSettings {
  Direction direction = Direction::kToUnicode;
  // Without a mark or an encoding asked, legacy text is code-page bytes
  // (the font's codes) and Unicode text is UTF-8.
  std::optional<convert::Encoding> inEncoding;
  convert::Encoding outEncoding = convert::Encoding::kUtf8;
  bool utf8Mark = false;  // write a byte-order mark before UTF-8 (UTF-16 always has one)
};

// The usual output encoding of a direction: UTF-8 for Unicode, the code
// page (the font's codes as bytes) for legacy text.
convert::Encoding UsualOutputEncoding(Direction direction);

struct StreamResult {
  std::string error;            // empty when the stream converted
  std::uint64_t marks = 0;      // unknown codes or characters marked in the result
  std::uint64_t bytesRead = 0;
};

inline constexpr std::size_t kChunkBytes = 1 << 16;

// Converts `in` into `out`; `progress` hears the bytes read so far after each
// chunk. Stops at the first fault of the input (not text, not its encoding).
StreamResult ConvertStream(std::istream& in, std::ostream& out, const StreamSettings& settings,
                           const convert::FontChart& chart, const convert::CodePage& codePage,
                           const std::function<void(std::uint64_t)>& progress = {});

}  // namespace kestrova::convert_tool
