// The two sides of a conversion inside the program, Unicode or a font with a
// chart, and text moving between them, the clipboard and files.
//
// A side's text is held as code points. On Unicode's side they are Unicode;
// on a font's side each value up to 255 is one of the font's codes, and a
// larger value is a character that came from outside (the clipboard, a file)
// in a form the code page has no byte for: it is Unicode already and passes
// through a conversion as it is, as kestrova-convert does.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/convert/font_chart.h"
#include "app/store/store_context.h"

namespace kestrova::convert_text {

// How Unicode is named in the lists of sides.
inline constexpr char kUnicodeSide[] = "Unicode";

using SideText = std::u32string;
using CodePageTable = std::array<char32_t, 256>;

// A side: Unicode (no font), or a font and its chart.
struct TextSide {
  std::string font;  // "" for Unicode
  std::optional<convert::FontChart> chart;
  bool IsUnicode() const { return font.empty(); }
  std::string Name() const { return IsUnicode() ? std::string(kUnicodeSide) : font; }
};

// The fonts text can be converted from and to: those with a chart in the
// database, then the sample font (whose chart the program carries) when the
// database has none for it.
std::vector<std::string> FontsWithCharts(store::StoreContext& store);
// The chart of `font`: the database's, else the sample font's own; none for
// a font without a chart.
std::optional<convert::FontChart> ChartOfFont(store::StoreContext& store, std::string_view font);
// The side named `name` (kUnicodeSide or a font): none for a font without a chart.
std::optional<TextSide> SideNamed(store::StoreContext& store, std::string_view name);

// A conversion's result and how many marks it holds (codes the source
// chart does not know, characters the target font has no code for).
struct Converted {
  SideText text;
  std::uint64_t marks = 0;
};
// Converts a side's text to another side (a font to a font through Unicode;
// Unicode to Unicode unchanged).
Converted ConvertBetween(const TextSide& from, const TextSide& to, const SideText& text);

// UTF-8 and back (a faulty sequence reads as U+FFFD).
std::string Utf8Of(std::u32string_view text);
std::u32string CodePointsOfUtf8(std::string_view utf8);

// What a label shows of a side's text: UTF-8 for Unicode, the font's codes
// for a font (a character passed through shows as '?').
std::string ShownText(const TextSide& side, const SideText& text);

// Text in Unicode (the clipboard's, a file's) as a side's text: itself for
// Unicode; for a font, each character's byte in the code page (a symbol
// font's private-use form U+F020-U+F0FF gives its low byte), others passed
// through.
SideText SideTextOfUnicode(const TextSide& side, std::u32string_view text, const CodePageTable& codePage);
// A side's text as the clipboard takes it: Unicode text, and for a font the
// codes as code-page bytes beside the code page's characters of them.
struct ClipboardText {
  std::string utf8;
  std::string codePageBytes;
};
ClipboardText ClipboardTextOf(const TextSide& side, const SideText& text, const CodePageTable& codePage);

// A text file's bytes as a side's text. The encoding is the file's mark's,
// else `unmarkedEncoding`; a code-page file on a font's side gives its bytes
// as the codes. None, with `error` in the program's words, for a file that
// is not text of that encoding.
enum class FileEncoding { kUtf8, kUtf16LE, kUtf16BE, kCodePage };
std::optional<FileEncoding> MarkedEncoding(std::string_view bytes);
// True when the bytes read the same in every encoding asked about without a
// mark (plain ASCII): no need to ask the user.
bool IsPlainAscii(std::string_view bytes);
std::optional<SideText> ReadTextFile(const TextSide& side, std::string_view bytes,
                                     FileEncoding unmarkedEncoding, const CodePageTable& codePage,
                                     std::string& error);
// A side's text as a file: UTF-8 with its mark for Unicode (as Windows'
// editors save it), the codes as bytes for a font.
std::string FileBytesOf(const TextSide& side, const SideText& text, const CodePageTable& codePage);

}  // namespace kestrova::convert_text
