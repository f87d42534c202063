// UTF-8, UTF-16 and single-byte code pages, streaming.
#include "app/convert/text_encoding.h"

#include <bit>
#include <cstring>

#include "app/layout_file/single_byte_text.h"

namespace kestrova::convert {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

constexpr Encoding kEncodings[] = {Encoding::kUtf8, Encoding::kUtf16LE, Encoding::kUtf16BE,
                                   Encoding::kCodePage};

// The length of the UTF-8 sequence a lead byte starts; 0 for a byte that
// cannot lead one.
std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The UTF-8 of the code points of one 64-wide block below U+10000: the bytes
// before the last (for ASCII, the block's bits), and the last byte's mark,
// place and the length: the bytes of cp are
// lead | ((cp & 0x3F) | lastMark) << lastShift.
struct Utf8Block {
  std::uint32_t lead = 0;
  std::uint8_t lastMark = 0, lastShift = 0, length = 0;
};

constexpr std::array<Utf8Block, 1024> MakeUtf8Blocks() {
  std::array<Utf8Block, 1024> blocks{};
  for (std::uint32_t n = 0; n < blocks.size(); ++n) {
    if (n < 2) {
      blocks[n] = {n << 6, 0, 0, 1};
    } else if (n < 32) {
      blocks[n] = {0xC0 | n, 0x80, 8, 2};
    } else {
      blocks[n] = {(0xE0 | n >> 6) | (0x80 | (n & 0x3F)) << 8, 0x80, 16, 3};
    }
  }
  return blocks;
}
constexpr std::array<Utf8Block, 1024> kUtf8Blocks = MakeUtf8Blocks();

// Eight bytes from `at`, the first the lowest.
inline std::uint64_t LoadEightBytes(const unsigned char* at) {
  std::uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, at, sizeof word);
  } else {
    for (int i = 7; i >= 0; --i) word = word << 8 | at[i];
  }
  return word;
}

// The character at the start of `word` (its bytes, the first the lowest)
// when it is ASCII or a well-formed three-byte sequence (most Indic text),
// read without a branch between the two: text that mixes them would
// mispredict such a branch at every change. Length 0 for anything else.
struct QuickChar {
  char32_t codePoint;
  std::uint32_t length;
};
inline QuickChar ReadQuickChar(std::uint32_t word) {
  const bool ascii = (word & 0x80) == 0;
  const char32_t three = (word & 0x0F) << 12 | (word & 0x3F00) >> 2 | (word >> 16 & 0x3F);
  const bool wellFormed = (word & 0xC0C0F0) == 0x8080E0 && three >= 0x800 && three - 0xD800 >= 0x800;
  return {ascii ? (word & 0x7F) : three, ascii ? 1u : wellFormed ? 3u : 0u};
}

// The bytes of `bytes` from its lowest, at `at` (four bytes there are free).
inline void StoreFourBytes(char* at, std::uint32_t bytes) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(at, &bytes, sizeof bytes);
  } else {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<char>(bytes >> (8 * i));
  }
}

void AppendUtf16(std::string& out, char16_t unit, bool bigEndian) {
  const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
  out.push_back(bigEndian ? high : low);
  out.push_back(bigEndian ? low : high);
}

}  // namespace

std::optional<Encoding> EncodingOfName(std::string_view name) {
  for (Encoding e : kEncodings) {
    if (EqualsIgnoringCase(name, EncodingName(e))) return e;
  }
  return std::nullopt;
}

std::string_view EncodingName(Encoding encoding) {
  switch (encoding) {
    case Encoding::kUtf8: return "utf8";
    case Encoding::kUtf16LE: return "utf16le";
    case Encoding::kUtf16BE: return "utf16be";
    case Encoding::kCodePage: break;
  }
  return "codepage";
}

std::optional<MarkedEncoding> DetectByteOrderMark(std::string_view head) {
  if (head.substr(0, 3) == "\xEF\xBB\xBF") return MarkedEncoding{Encoding::kUtf8, 3};
  if (head.substr(0, 2) == "\xFF\xFE") return MarkedEncoding{Encoding::kUtf16LE, 2};
  if (head.substr(0, 2) == "\xFE\xFF") return MarkedEncoding{Encoding::kUtf16BE, 2};
  return std::nullopt;
}

std::string_view ByteOrderMark(Encoding encoding) {
  switch (encoding) {
    case Encoding::kUtf8: return "\xEF\xBB\xBF";
    case Encoding::kUtf16LE: return "\xFF\xFE";
    case Encoding::kUtf16BE: return "\xFE\xFF";
    case Encoding::kCodePage: break;
  }
  return "";
}

CodePage CodePage::Western() {
  std::array<char32_t, 256> characters{};
  for (int b = 0; b < 256; ++b) {
    characters[b] = layout_file::SingleByteToUnicode(static_cast<std::uint8_t>(b));
  }
  return CodePage(characters);
}

CodePage::CodePage(const std::array<char32_t, 256>& characters) : characters_(characters) {
  for (int b = 255; b >= 0; --b) bytes_[characters_[b]] = static_cast<std::uint8_t>(b);
}

std::optional<std::uint8_t> CodePage::ByteOf(char32_t character) const {
  if (character < 0x80 && characters_[character] == character) {
    return static_cast<std::uint8_t>(character);
  }
  const auto found = bytes_.find(character);
  if (found == bytes_.end()) return std::nullopt;
  return found->second;
}

TextDecoder::TextDecoder(Encoding encoding, const CodePage& codePage)
    : encoding_(encoding), codePage_(codePage) {}

void TextDecoder::Fault(std::u32string& out) {
  ++faults_;
  out.push_back(kReplacement);
}

void TextDecoder::Feed(std::string_view bytes, std::u32string& out) {
  if (encoding_ == Encoding::kCodePage) {
    for (char c : bytes) out.push_back(codePage_.CharacterOf(static_cast<std::uint8_t>(c)));
    return;
  }
  if (!carry_.empty()) {
    // A sequence the last chunk cut: read it with this chunk.
    std::string joined = std::move(carry_);
    carry_.clear();
    joined.append(bytes);
    encoding_ == Encoding::kUtf8 ? FeedUtf8(joined, out) : FeedUtf16(joined, out);
    return;
  }
  encoding_ == Encoding::kUtf8 ? FeedUtf8(bytes, out) : FeedUtf16(bytes, out);
}

// Code points go to a block on the stack, appended a block at a time. While
// eight bytes can be read, two characters at a time are read from them the
// quick way (QuickChar); anything else goes through the full check, a fault
// for each byte that begins no character.
void TextDecoder::FeedUtf8(std::string_view bytes, std::u32string& out) {
  constexpr std::size_t kRound = 1024;  // bytes per block, a code point each at most
  char32_t block[kRound + 8];           // a round may end up to five bytes late
  const auto* const data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t end = std::min(bytes.size(), i + kRound);
    const std::size_t quickEnd = bytes.size() > 7 ? bytes.size() - 7 : 0;
    std::size_t put = 0;
    while (i < end) {
      if (i < quickEnd) {
        const std::uint64_t word = LoadEightBytes(data + i);
        const QuickChar first = ReadQuickChar(static_cast<std::uint32_t>(word));
        if (first.length != 0) {
          block[put++] = first.codePoint;
          const QuickChar second = ReadQuickChar(static_cast<std::uint32_t>(word >> (8 * first.length)));
          block[put] = second.codePoint;
          put += second.length != 0;
          i += first.length + second.length;
          continue;
        }
      }
      const std::size_t length = Utf8Length(data[i]);
      if (length != 0 && i + length > bytes.size()) {
        // Possibly cut by the chunk: keep it if what is there is well begun.
        carry_.assign(bytes.substr(i));
        out.append(block, put);
        return;
      }
      const auto c = layout_file::DecodeUtf8At(bytes, i);
      if (c.length == 0) ++faults_;
      block[put++] = c.length == 0 ? kReplacement : c.codePoint;
      i += c.length == 0 ? 1 : c.length;
    }
    out.append(block, put);
  }
}

void TextDecoder::FeedUtf16(std::string_view bytes, std::u32string& out) {
  const bool big = encoding_ == Encoding::kUtf16BE;
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    const auto b0 = static_cast<unsigned char>(bytes[i]), b1 = static_cast<unsigned char>(bytes[i + 1]);
    const char32_t unit = big ? (b0 << 8 | b1) : (b1 << 8 | b0);
    if (highSurrogate_ != 0) {
      const char32_t high = highSurrogate_;
      highSurrogate_ = 0;
      if (unit >= 0xDC00 && unit <= 0xDFFF) {
        out.push_back(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
        continue;
      }
      Fault(out);
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      highSurrogate_ = unit;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      Fault(out);
    } else {
      out.push_back(unit);
    }
  }
  carry_.assign(bytes.substr(i));
}

void TextDecoder::Finish(std::u32string& out) {
  if (!carry_.empty() || highSurrogate_ != 0) Fault(out);
  carry_.clear();
  highSurrogate_ = 0;
}

TextEncoder::TextEncoder(Encoding encoding, const CodePage& codePage)
    : encoding_(encoding), codePage_(codePage) {}

void TextEncoder::Feed(std::u32string_view text, std::string& out) {
  if (encoding_ == Encoding::kUtf8) return EncodeUtf8(text, out);
  if (encoding_ == Encoding::kCodePage) {
    for (char32_t cp : text) {
      const auto byte = codePage_.ByteOf(cp);
      if (!byte) ++faults_;
      out.push_back(static_cast<char>(byte ? *byte : '?'));
    }
    return;
  }
  const bool big = encoding_ == Encoding::kUtf16BE;
  for (char32_t cp : text) {
    if (cp < 0x10000) {
      AppendUtf16(out, static_cast<char16_t>(cp), big);
    } else {
      AppendUtf16(out, static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)), big);
      AppendUtf16(out, static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)), big);
    }
  }
}

// UTF-8 made in a block on the stack and appended a block at a time. Below
// U+10000 the bytes come from a table by the code point's 64-wide block
// (kUtf8Blocks), without a branch on the length: text that mixes ASCII with
// a script would mispredict such a branch at every change.
void TextEncoder::EncodeUtf8(std::u32string_view text, std::string& out) {
  constexpr std::size_t kRound = 1024;  // code points per block, four bytes each at most
  char block[kRound * 4];
  for (std::size_t start = 0; start < text.size(); start += kRound) {
    char* put = block;
    for (char32_t cp : text.substr(start, kRound)) {
      if (cp < 0x10000) {
        const Utf8Block& form = kUtf8Blocks[cp >> 6];
        const std::uint32_t bytes = form.lead | ((cp & 0x3F) | form.lastMark) << form.lastShift;
        StoreFourBytes(put, bytes);
        put += form.length;
      } else {
        put[0] = static_cast<char>(0xF0 | (cp >> 18));
        put[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        put[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        put[3] = static_cast<char>(0x80 | (cp & 0x3F));
        put += 4;
      }
    }
    out.append(block, static_cast<std::size_t>(put - block));
  }
}

}  // namespace kestrova::convert
