// UTF-8, UTF-16 and single-byte code pages, streaming.
#include "app/convert/text_encoding.h"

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

void TextDecoder::FeedUtf8(std::string_view bytes, std::u32string& out) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    const std::size_t length = Utf8Length(lead);
    if (length != 0 && i + length > bytes.size()) {
      // Possibly cut by the chunk: keep it if what is there is well begun.
      carry_.assign(bytes.substr(i));
      return;
    }
    if (length == 3) {  // most Indic text: checked here without a call
      const auto b1 = static_cast<unsigned char>(bytes[i + 1]), b2 = static_cast<unsigned char>(bytes[i + 2]);
      const char32_t cp = (lead & 0x0F) << 12 | (b1 & 0x3F) << 6 | (b2 & 0x3F);
      if ((b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80 && cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
        out.push_back(cp);
        i += 3;
        continue;
      }
    }
    const auto c = layout_file::DecodeUtf8At(bytes, i);
    if (c.length == 0) {
      Fault(out);
      ++i;
    } else {
      out.push_back(c.codePoint);
      i += c.length;
    }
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

// UTF-8 made in a block on the stack and appended a block at a time.
void TextEncoder::EncodeUtf8(std::u32string_view text, std::string& out) {
  char block[1024];
  std::size_t at = 0;
  for (char32_t cp : text) {
    if (at > sizeof block - 4) {
      out.append(block, at);
      at = 0;
    }
    if (cp < 0x80) {
      block[at++] = static_cast<char>(cp);
    } else if (cp < 0x800) {
      block[at++] = static_cast<char>(0xC0 | (cp >> 6));
      block[at++] = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      block[at++] = static_cast<char>(0xE0 | (cp >> 12));
      block[at++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      block[at++] = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      block[at++] = static_cast<char>(0xF0 | (cp >> 18));
      block[at++] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      block[at++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      block[at++] = static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  out.append(block, at);
}

}  // namespace kestrova::convert
