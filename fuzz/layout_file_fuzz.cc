// libFuzzer target for the layout file reader. Whatever the bytes, the reader
// must not crash or read outside its input; a text it accepts must be a
// layout it writes back to a text that reads as the same layout; a text it
// refuses names a line within the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "app/layout_file/layout_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrova::layout_file;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ReadResult result = ReadLayoutText(text);
  if (const auto* error = std::get_if<ReadError>(&result)) {
    if (error->message.empty() || error->line < 0) std::abort();
    if (static_cast<std::size_t>(error->line) > size + 1) std::abort();
    return 0;
  }
  const LayoutRecord& record = std::get<LayoutRecord>(result);
  const ReadResult again = ReadLayoutText(WriteLayoutText(record));
  const auto* reread = std::get_if<LayoutRecord>(&again);
  if (reread == nullptr || !(*reread == record)) std::abort();
  (void)DefaultLayoutFileName(record.name);
  return 0;
}
