// The conversion of one stream, chunk by chunk.
#include "tools/convert/convert_stream.h"

#include <memory>

namespace kestrova::convert_tool {
namespace {

using convert::Encoding;

constexpr const char* kHoldsAZero = "Not A Text File: It Holds A Zero Byte.";

// The stages of one conversion: decoder, converter, encoder.
class Pipeline {
 public:
  Pipeline(const StreamSettings& settings, Encoding inEncoding, const convert::FontChart& chart,
           const convert::CodePage& codePage)
      : settings_(settings), inEncoding_(inEncoding), codePage_(codePage),
        decoder_(inEncoding, codePage), encoder_(settings.outEncoding, codePage),
        toUnicode_(chart), toLegacy_(chart) {}

  // Converts one chunk into `out`; an error when the input is not text.
  std::string Feed(std::string_view bytes, std::string& out, bool last);
  std::uint64_t Marks() const {
    return toUnicode_.Marks().count + toLegacy_.Marks().count + encoder_.Faults();
  }

 private:
  void LegacyToUnicode(std::u32string_view text, bool last, std::string& out);
  void UnicodeToLegacy(std::u32string_view text, bool last, std::string& out);
  std::string FeedUtf8ToLegacy(std::string_view bytes, std::string& out, bool last);
  void WriteCodes(std::string& out);
  std::string NotOfItsEncoding() const;

  const StreamSettings& settings_;
  Encoding inEncoding_;
  const convert::CodePage& codePage_;
  convert::TextDecoder decoder_;
  convert::TextEncoder encoder_;
  convert::LegacyToUnicode toUnicode_;
  convert::UnicodeToLegacy toLegacy_;
  std::u32string decoded_, unicode_;
  std::string codes_;
};

std::string Pipeline::Feed(std::string_view bytes, std::string& out, bool last) {
  if (settings_.direction == Direction::kToLegacy && inEncoding_ == Encoding::kUtf8) {
    return FeedUtf8ToLegacy(bytes, out, last);
  }
  decoded_.clear();
  decoder_.Feed(bytes, decoded_);
  if (last) decoder_.Finish(decoded_);
  if (decoder_.Faults() > 0) return NotOfItsEncoding();
  if (decoded_.find(U'\0') != std::u32string::npos) return kHoldsAZero;
  if (settings_.direction == Direction::kToUnicode) {
    LegacyToUnicode(decoded_, last, out);
  } else {
    UnicodeToLegacy(decoded_, last, out);
  }
  return {};
}

std::string Pipeline::NotOfItsEncoding() const {
  return "The Text Is Not " + std::string(EncodingName(inEncoding_)) +
         " (A Byte Sequence Is Not Of That Encoding). Name Its Encoding With --in-encoding.";
}

// UTF-8 to legacy codes with the converter reading the bytes itself. The
// checks come after converting (the chunk's codes are dropped on a fault): a
// code 0 is a U+0000, which no chart text gives.
std::string Pipeline::FeedUtf8ToLegacy(std::string_view bytes, std::string& out, bool last) {
  codes_.clear();
  toLegacy_.FeedUtf8(bytes, decoder_, codes_);
  if (last) {
    decoded_.clear();
    decoder_.Finish(decoded_);
    toLegacy_.Feed(decoded_, codes_);
  }
  if (decoder_.Faults() > 0) return NotOfItsEncoding();
  if (codes_.find('\0') != std::string::npos) return kHoldsAZero;
  if (last) toLegacy_.Finish(codes_);
  WriteCodes(out);
  return {};
}

// Legacy text read through an encoding is the code page's characters of the
// font's codes; a character the code page lacks is Unicode already and
// passes as it is.
void Pipeline::LegacyToUnicode(std::u32string_view text, bool last, std::string& out) {
  unicode_.clear();
  codes_.clear();
  for (char32_t cp : text) {
    const auto code = codePage_.ByteOf(cp);
    if (code) {
      codes_.push_back(static_cast<char>(*code));
      continue;
    }
    toUnicode_.Feed(codes_, unicode_);
    toUnicode_.Finish(unicode_);
    codes_.clear();
    unicode_.push_back(cp);
  }
  toUnicode_.Feed(codes_, unicode_);
  if (last) toUnicode_.Finish(unicode_);
  encoder_.Feed(unicode_, out);
}

// The font's codes written as code-page bytes, or as the code page's
// characters in a Unicode encoding.
void Pipeline::UnicodeToLegacy(std::u32string_view text, bool last, std::string& out) {
  codes_.clear();
  toLegacy_.Feed(text, codes_);
  if (last) toLegacy_.Finish(codes_);
  WriteCodes(out);
}

void Pipeline::WriteCodes(std::string& out) {
  if (settings_.outEncoding == Encoding::kCodePage) {
    out += codes_;
    return;
  }
  unicode_.clear();
  for (char c : codes_) unicode_.push_back(codePage_.CharacterOf(static_cast<std::uint8_t>(c)));
  encoder_.Feed(unicode_, out);
}

Encoding DefaultInputEncoding(Direction direction) {
  return direction == Direction::kToUnicode ? Encoding::kCodePage : Encoding::kUtf8;
}

// Reads up to one chunk; its length (0 at the end of the stream).
std::size_t ReadChunk(std::istream& in, std::string& chunk) {
  chunk.resize(kChunkBytes);
  in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
  chunk.resize(static_cast<std::size_t>(in.gcount()));
  return chunk.size();
}

}  // namespace

Encoding UsualOutputEncoding(Direction direction) {
  return direction == Direction::kToUnicode ? Encoding::kUtf8 : Encoding::kCodePage;
}

StreamResult ConvertStream(std::istream& in, std::ostream& out, const StreamSettings& settings,
                           const convert::FontChart& chart, const convert::CodePage& codePage,
                           const std::function<void(std::uint64_t)>& progress) {
  StreamResult result;
  std::string chunk, converted;
  ReadChunk(in, chunk);
  const auto mark = convert::DetectByteOrderMark(chunk);
  const Encoding inEncoding =
      settings.inEncoding.value_or(mark ? mark->encoding : DefaultInputEncoding(settings.direction));
  std::size_t skip = mark && mark->encoding == inEncoding ? mark->markLength : 0;
  Pipeline pipeline(settings, inEncoding, chart, codePage);
  if (settings.outEncoding != Encoding::kUtf8 || settings.utf8Mark) {
    out << convert::ByteOrderMark(settings.outEncoding);
  }
  for (;;) {
    result.bytesRead += chunk.size();
    const bool last = in.eof() || chunk.size() < kChunkBytes;
    if (in.bad()) return {"The File Could Not Be Read.", 0, result.bytesRead};
    converted.clear();
    result.error = pipeline.Feed(std::string_view(chunk).substr(skip), converted, last);
    if (!result.error.empty()) return result;
    out.write(converted.data(), static_cast<std::streamsize>(converted.size()));
    if (progress) progress(result.bytesRead);
    skip = 0;
    if (last) break;
    ReadChunk(in, chunk);
  }
  result.marks = pipeline.Marks();
  return result;
}

}  // namespace kestrova::convert_tool
