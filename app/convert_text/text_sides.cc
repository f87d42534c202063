// Sides of a conversion and their text.
#include "app/convert_text/text_sides.h"

#include <algorithm>

#include "app/convert/conversion.h"
#include "app/convert/sample_chart.h"
#include "app/convert/text_encoding.h"
#include "app/shell/shell_context.h"
#include "app/store/font_charts.h"

namespace kestrova::convert_text {

namespace {

// Font names compare as layout names do: trimmed, without regard to case.
bool SameFontName(std::string_view a, std::string_view b) {
  // Both names are copied, since UpperTrim takes a std::string. " arial " and "ARIAL" compare
  // equal.
  return shell::UpperTrim(std::string(a)) == shell::UpperTrim(std::string(b));
}

// The system's table as a code page; a byte it leaves undefined stands for
// the control character of the same number, as Windows maps it.
convert::CodePage CodePageOf(const CodePageTable& table) {
  // Byte 0 keeps its table value; only bytes 1 to 255 are filled in.
  std::array<char32_t, 256> characters = table;
  for (std::size_t byte = 1; byte < characters.size(); ++byte) {
    // A table with 0 at 0x81 gives U+0081 for that byte.
    if (characters[byte] == 0) characters[byte] = static_cast<char32_t>(byte);
  }
  return convert::CodePage(characters);
}

// A font's text to Unicode: runs of codes through the chart, characters
// passed through as they are.
Converted FontToUnicode(const convert::FontChart& chart, const SideText& text) {
  // Codes up to 0xFF are gathered into runs for the chart. A larger value flushes the run, and the
  // converter is finished before the value is appended, so no pending state spans it. For {0x41,
  // 0x42, U+263A, 0x43}, "AB" is converted, U+263A is appended as it is, then "C" is converted.
  Converted out;
  convert::LegacyToUnicode toUnicode(chart);
  std::string codes;
  for (char32_t c : text) {
    if (c <= 0xFF) {
      codes.push_back(static_cast<char>(c));
      continue;
    }
    toUnicode.Feed(codes, out.text);
    toUnicode.Finish(out.text);
    codes.clear();
    out.text.push_back(c);
  }
  toUnicode.Feed(codes, out.text);
  toUnicode.Finish(out.text);
  // The marks are read once, at the end, from the single converter used for every run.
  out.marks = toUnicode.Marks().count;
  return out;
}

Converted UnicodeToFont(const convert::FontChart& chart, const SideText& text) {
  Converted out;
  convert::ConversionMarks marks;
  const std::string codes = convert::ToLegacy(chart, text, &marks);
  out.text.reserve(codes.size());
  // Each byte goes through unsigned char, so codes 0x80 to 0xFF become code points 128 to 255, not
  // negative values.
  for (char code : codes) out.text.push_back(static_cast<unsigned char>(code));
  out.marks = marks.count;
  return out;
}

}  // namespace

std::vector<std::string> FontsWithCharts(store::StoreContext& store) {
  // The sample font is appended last, and only when no name matches it trimmed and
  // case-insensitively, so it never appears twice.
  std::vector<std::string> fonts = store::FontsWithCharts(store);
  const bool hasSample = std::any_of(fonts.begin(), fonts.end(), [](const std::string& f) {
    return SameFontName(f, convert::kSampleFontName);
  });
  if (!hasSample) fonts.emplace_back(convert::kSampleFontName);
  return fonts;
}

std::optional<convert::FontChart> ChartOfFont(store::StoreContext& store, std::string_view font) {
  if (font.empty()) return std::nullopt;
  // A chart in the database takes precedence over the sample font's built-in chart.
  if (auto chart = store::ReadFontChart(store, font)) return chart;
  if (SameFontName(font, convert::kSampleFontName)) return convert::SampleFontChart();
  return std::nullopt;
}

std::optional<TextSide> SideNamed(store::StoreContext& store, std::string_view name) {
  // Only the exact spelling kUnicodeSide names Unicode; a default TextSide has an empty font,
  // which makes it Unicode.
  if (name == kUnicodeSide) return TextSide{};
  auto chart = ChartOfFont(store, name);
  if (!chart) return std::nullopt;
  return TextSide{std::string(name), std::move(chart)};
}

Converted ConvertBetween(const TextSide& from, const TextSide& to, const SideText& text) {
  // Unicode to Unicode returns the text unchanged with no marks.
  if (from.IsUnicode() && to.IsUnicode()) return {text, 0};
  if (to.IsUnicode()) return FontToUnicode(*from.chart, text);
  if (from.IsUnicode()) return UnicodeToFont(*to.chart, text);
  // Font to font goes through Unicode, and the marks of both steps are added together.
  Converted unicode = FontToUnicode(*from.chart, text);
  Converted result = UnicodeToFont(*to.chart, unicode.text);
  result.marks += unicode.marks;
  return result;
}

std::string Utf8Of(std::u32string_view text) {
  std::string out;
  // UTF-8 needs no code page; an empty table gives one in which each byte from 1 to 255 stands for
  // its own number.
  convert::TextEncoder encoder(convert::Encoding::kUtf8, CodePageOf({}));
  encoder.Feed(text, out);
  return out;
}

std::u32string CodePointsOfUtf8(std::string_view utf8) {
  std::u32string out;
  const convert::CodePage page = CodePageOf({});
  convert::TextDecoder decoder(convert::Encoding::kUtf8, page);
  decoder.Feed(utf8, out);
  decoder.Finish(out);
  return out;
}

std::string ShownText(const TextSide& side, const SideText& text) {
  if (side.IsUnicode()) return Utf8Of(text);
  std::string shown;
  shown.reserve(text.size());
  // Codes keep their byte; a passed-through character shows as '?'.
  for (char32_t c : text) shown.push_back(c <= 0xFF ? static_cast<char>(c) : '?');
  return shown;
}

SideText SideTextOfUnicode(const TextSide& side, std::u32string_view text, const CodePageTable& codePage) {
  if (side.IsUnicode()) return SideText(text);
  const convert::CodePage page = CodePageOf(codePage);
  SideText out;
  out.reserve(text.size());
  // The code page's byte is tried first, then the private-use range, then the character is passed
  // through as it is. U+F041 without a code-page byte gives 0x41; U+263A without one stays U+263A.
  for (char32_t c : text) {
    if (auto byte = page.ByteOf(c)) {
      out.push_back(*byte);
    } else if (c >= 0xF020 && c <= 0xF0FF) {
      out.push_back(c - 0xF000);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

ClipboardText ClipboardTextOf(const TextSide& side, const SideText& text, const CodePageTable& codePage) {
  if (side.IsUnicode()) return {Utf8Of(text), {}};
  const convert::CodePage page = CodePageOf(codePage);
  ClipboardText out;
  std::u32string unicode;
  unicode.reserve(text.size());
  for (char32_t c : text) {
    // The two outputs are built in step. A code becomes its byte plus the code page's character
    // for it; a passed-through character becomes '?' among the bytes but stays itself in the
    // UTF-8.
    if (c <= 0xFF) {
      out.codePageBytes.push_back(static_cast<char>(c));
      unicode.push_back(page.CharacterOf(static_cast<std::uint8_t>(c)));
    } else {
      out.codePageBytes.push_back('?');
      unicode.push_back(c);
    }
  }
  out.utf8 = Utf8Of(unicode);
  return out;
}

std::optional<FileEncoding> MarkedEncoding(std::string_view bytes) {
  const auto mark = convert::DetectByteOrderMark(bytes);
  if (!mark) return std::nullopt;
  switch (mark->encoding) {
    case convert::Encoding::kUtf8: return FileEncoding::kUtf8;
    case convert::Encoding::kUtf16LE: return FileEncoding::kUtf16LE;
    case convert::Encoding::kUtf16BE: return FileEncoding::kUtf16BE;
    // Any other mark the detector reports is treated as no mark.
    default: return std::nullopt;
  }
}

bool IsPlainAscii(std::string_view bytes) {
  // An empty file counts as plain ASCII.
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

namespace {

convert::Encoding EncodingOf(FileEncoding encoding) {
  switch (encoding) {
    case FileEncoding::kUtf8: return convert::Encoding::kUtf8;
    case FileEncoding::kUtf16LE: return convert::Encoding::kUtf16LE;
    case FileEncoding::kUtf16BE: return convert::Encoding::kUtf16BE;
    // kCodePage, and any other value, decodes through the code page.
    default: return convert::Encoding::kCodePage;
  }
}

std::string_view EncodingWords(FileEncoding encoding) {
  switch (encoding) {
    case FileEncoding::kUtf8: return "UTF-8";
    case FileEncoding::kUtf16LE:
    // Both byte orders share one wording in the error message.
    case FileEncoding::kUtf16BE: return "UTF-16";
    default: return "Code Page";
  }
}

}  // namespace

std::optional<SideText> ReadTextFile(const TextSide& side, std::string_view bytes,
                                     FileEncoding unmarkedEncoding, const CodePageTable& codePage,
                                     std::string& error) {
  const auto mark = convert::DetectByteOrderMark(bytes);
  const FileEncoding encoding = MarkedEncoding(bytes).value_or(unmarkedEncoding);
  // The mark is removed only when MarkedEncoding recognised it; any other leading bytes stay in
  // the text.
  if (mark && MarkedEncoding(bytes)) bytes.remove_prefix(mark->markLength);
  // A code-page file on a font's side is not decoded: each byte becomes the code of the same
  // number. A zero byte rejects the file.
  if (encoding == FileEncoding::kCodePage && !side.IsUnicode()) {
    if (bytes.find('\0') != std::string_view::npos) {
      error = "The File Is Not A Text File: It Holds A Zero Byte.";
      return std::nullopt;
    }
    SideText codes;
    codes.reserve(bytes.size());
    for (char b : bytes) codes.push_back(static_cast<unsigned char>(b));
    return codes;
  }
  const convert::CodePage page = CodePageOf(codePage);
  convert::TextDecoder decoder(EncodingOf(encoding), page);
  std::u32string text;
  decoder.Feed(bytes, text);
  decoder.Finish(text);
  // Any decoding fault rejects the whole file; an unmarked UTF-8 file with a bad sequence gives
  // "The File Is Not UTF-8 Text.".
  if (decoder.Faults() > 0) {
    error = "The File Is Not " + std::string(EncodingWords(encoding)) + " Text.";
    return std::nullopt;
  }
  if (text.find(U'\0') != std::u32string::npos) {
    error = "The File Is Not A Text File: It Holds A Zero Character.";
    return std::nullopt;
  }
  // The decoded Unicode is mapped to the side as pasted text is.
  return SideTextOfUnicode(side, text, codePage);
}

std::string FileBytesOf(const TextSide& side, const SideText& text, const CodePageTable& codePage) {
  // "\xEF\xBB\xBF" is the UTF-8 byte order mark.
  if (side.IsUnicode()) return "\xEF\xBB\xBF" + Utf8Of(text);
  // A font's file is its codes as bytes, with '?' for any passed-through character.
  return ClipboardTextOf(side, text, codePage).codePageBytes;
}

}  // namespace kestrova::convert_text
