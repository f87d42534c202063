// Text files to code points and back: UTF-8, UTF-16 (little or big endian)
// and a single-byte code page, as streams (a character may span two chunks).
// A file tells its encoding by a byte-order mark; without one the caller
// decides. Faults are counted, never dropped silently: a byte sequence that
// is not of the encoding reads as U+FFFD, a character the code page lacks
// writes as '?'.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kestrova::convert {

enum class Encoding { kUtf8, kUtf16LE, kUtf16BE, kCodePage };

// "utf8", "utf16le", "utf16be", "codepage" (any letter case), and back.
std::optional<Encoding> EncodingOfName(std::string_view name);
std::string_view EncodingName(Encoding encoding);

// The encoding a byte-order mark at the start of `head` names, and the
// mark's length; none without a mark.
struct MarkedEncoding {
  Encoding encoding;
  std::size_t markLength;
};
std::optional<MarkedEncoding> DetectByteOrderMark(std::string_view head);
// The byte-order mark written for an encoding ("" for a code page).
std::string_view ByteOrderMark(Encoding encoding);

// A single-byte code page: the character of each byte, and back.
class CodePage {
 public:
  // Windows-1252, the Western code page (the five bytes it leaves undefined
  // stand for the control characters Windows maps them to).
  static CodePage Western();
  explicit CodePage(const std::array<char32_t, 256>& characters);

  char32_t CharacterOf(std::uint8_t byte) const { return characters_[byte]; }
  std::optional<std::uint8_t> ByteOf(char32_t character) const;

 private:
  std::array<char32_t, 256> characters_;
  std::unordered_map<char32_t, std::uint8_t> bytes_;
};

// Bytes of an encoding to code points, chunk by chunk.
class TextDecoder {
 public:
  TextDecoder(Encoding encoding, const CodePage& codePage);
  void Feed(std::string_view bytes, std::u32string& out);
  // Ends the stream: an unfinished sequence counts as a fault.
  void Finish(std::u32string& out);
  std::uint64_t Faults() const { return faults_; }
  // True while the last chunk ended inside a sequence (or a surrogate pair).
  bool Partway() const { return !carry_.empty() || highSurrogate_ != 0; }

 private:
  void FeedUtf8(std::string_view bytes, std::u32string& out);
  void FeedUtf16(std::string_view bytes, std::u32string& out);
  void Fault(std::u32string& out);

  Encoding encoding_;
  const CodePage& codePage_;
  std::string carry_;           // bytes of a sequence the chunk cut
  char32_t highSurrogate_ = 0;  // UTF-16: a high surrogate waiting for its pair
  std::uint64_t faults_ = 0;
};

// Code points to bytes of an encoding.
class TextEncoder {
 public:
  TextEncoder(Encoding encoding, const CodePage& codePage);
  void Feed(std::u32string_view text, std::string& out);
  // Characters the code page could not hold (written as '?').
  std::uint64_t Faults() const { return faults_; }

 private:
  void EncodeUtf8(std::u32string_view text, std::string& out);

  Encoding encoding_;
  const CodePage& codePage_;
  std::uint64_t faults_ = 0;
};

}  // namespace kestrova::convert
