// The Indic script facts the converters use, from the Unicode code charts.
#include "app/convert/indic_script.h"

namespace kestrova::convert {
namespace {

// The ISCII-derived blocks run from Devanagari to Malayalam, and Sinhala follows as a block with
// its own layout.
constexpr char32_t kIsciiFirst = 0x0900, kIsciiLast = 0x0D7F;
constexpr char32_t kSinhalaFirst = 0x0D80, kSinhalaLast = 0x0DFF;
constexpr char32_t kTamilVirama = 0x0BCD;
// Its offset, 0x0B83 & 0x7F = 0x03, falls in the sign range 0x01-0x03, so Sign has to exclude it
// by name.
constexpr char32_t kTamilAytham = 0x0B83;  // a letter of its own, not a modifier

// The offset of a code point in its ISCII-derived block, or -1.
constexpr int IsciiOffset(char32_t cp) noexcept {
  // The offset is the low seven bits, which the ISCII-derived blocks share. Tamil's virama 0x0BCD
  // and Devanagari's 0x094D both give 0x4D.
  return cp >= kIsciiFirst && cp <= kIsciiLast ? static_cast<int>(cp & 0x7F) : -1;
}
constexpr bool IsSinhala(char32_t cp) noexcept { return cp >= kSinhalaFirst && cp <= kSinhalaLast; }
constexpr bool Between(char32_t cp, char32_t low, char32_t high) noexcept { return cp >= low && cp <= high; }

// Each row holds the whole sign, then its pre-base part, then its second part. Every pre-base part
// here is also in kPreBaseSigns.
constexpr TwoPartVowelSign kTwoPartVowels[] = {
    {0x09CB, 0x09C7, 0x09BE}, {0x09CC, 0x09C7, 0x09D7},  // Bengali ো ৌ
    {0x0B48, 0x0B47, 0x0B56}, {0x0B4B, 0x0B47, 0x0B3E},  // Oriya ୈ ୋ
    {0x0B4C, 0x0B47, 0x0B57},                            // Oriya ୌ
    {0x0BCA, 0x0BC6, 0x0BBE}, {0x0BCB, 0x0BC7, 0x0BBE},  // Tamil ொ ோ
    {0x0BCC, 0x0BC6, 0x0BD7},                            // Tamil ௌ
    {0x0D4A, 0x0D46, 0x0D3E}, {0x0D4B, 0x0D47, 0x0D3E},  // Malayalam ൊ ോ
    {0x0D4C, 0x0D46, 0x0D57},                            // Malayalam ൌ
    {0x0DDA, 0x0DD9, 0x0DCA}, {0x0DDC, 0x0DD9, 0x0DCF},  // Sinhala ේ ො
    {0x0DDE, 0x0DD9, 0x0DDF},                            // Sinhala ෞ
};

constexpr char32_t kPreBaseSigns[] = {
    0x093F,                  // Devanagari ि
    0x09BF, 0x09C7, 0x09C8,  // Bengali ি ে ৈ
    0x0A3F,                  // Gurmukhi ਿ
    0x0ABF,                  // Gujarati િ
    0x0B47,                  // Oriya େ
    0x0BC6, 0x0BC7, 0x0BC8,  // Tamil ெ ே ை
    0x0D46, 0x0D47, 0x0D48,  // Malayalam െ േ ൈ
    0x0DD9, 0x0DDB,          // Sinhala ෙ ෛ
};

// In the ISCII-derived blocks consonants are found by shared offset, with 0x58-0x5F for additional
// ones such as U+0958. Sinhala uses its own range.
constexpr bool Consonant(char32_t cp) {
  const int off = IsciiOffset(cp);
  if (off >= 0) return Between(off, 0x15, 0x39) || Between(off, 0x58, 0x5F);
  return Between(cp, 0x0D9A, 0x0DC6);
}

// The virama is offset 0x4D in any ISCII-derived block, or U+0DCA in Sinhala.
constexpr bool Virama(char32_t cp) { return IsciiOffset(cp) == 0x4D || cp == 0x0DCA; }

// Vowel signs and modifiers are found by offset ranges. Outside the ISCII-derived blocks, only
// Sinhala code points can be signs.
constexpr bool Sign(char32_t cp) {
  const int off = IsciiOffset(cp);
  if (off >= 0) {
    if (cp == kTamilAytham) return false;
    return Between(off, 0x01, 0x03) || (Between(off, 0x3E, 0x4C)) || Between(off, 0x55, 0x57) ||
           Between(off, 0x62, 0x63);
  }
  if (!IsSinhala(cp)) return false;
  return Between(cp, 0x0D81, 0x0D83) || Between(cp, 0x0DCF, 0x0DDF) || Between(cp, 0x0DF2, 0x0DF3);
}

// Each code point of U+0900-U+0DFF gets its bits once. Tamil's virama gets no joining bit, which
// matches ViramaJoins. The joiners lie outside the table, so IndicClassOf gives them their bit.
constexpr std::array<std::uint8_t, kIndicTableEnd - kIndicTableFirst> BuildClassTable() {
  std::array<std::uint8_t, kIndicTableEnd - kIndicTableFirst> table{};
  for (char32_t cp = kIndicTableFirst; cp < kIndicTableEnd; ++cp) {
    std::uint8_t bits = 0;
    if (Consonant(cp)) bits |= kIndicConsonant;
    if (Virama(cp)) bits |= cp == kTamilVirama ? kIndicVirama : kIndicVirama | kIndicJoiningVirama;
    if (IsciiOffset(cp) == 0x3C) bits |= kIndicNukta;
    if (Sign(cp)) bits |= kIndicSign;
    table[cp - kIndicTableFirst] = bits;
  }
  return table;
}

}  // namespace

// The constexpr BuildClassTable builds this table, so classing a code point at run time is one
// array read.
extern const std::array<std::uint8_t, kIndicTableEnd - kIndicTableFirst> kIndicClassTable =
    BuildClassTable();


std::optional<std::pair<char32_t, char32_t>> TwoPartVowel(char32_t cp) noexcept {
  // Every whole vowel in the table is a sign, so this class check skips the table scan for most
  // code points.
  if (!(IndicClassOf(cp) & kIndicSign)) return std::nullopt;
  for (const auto& v : kTwoPartVowels) {
    if (v.whole == cp) return std::pair{v.first, v.second};
  }
  return std::nullopt;
}

std::optional<char32_t> ComposeTwoPartVowel(char32_t first, char32_t second) noexcept {
  if (!(IndicClassOf(second) & kIndicSign)) return std::nullopt;
  for (const auto& v : kTwoPartVowels) {
    if (v.first == first && v.second == second) return v.whole;
  }
  return std::nullopt;
}

// This is a view over the static table and stays valid for the program's life.
std::span<const TwoPartVowelSign> TwoPartVowelSigns() noexcept { return kTwoPartVowels; }

bool IsPreBaseVowelSign(char32_t cp) noexcept {
  // This is a linear scan of a short list. Unlike the class table, the list is keyed by code
  // point.
  for (char32_t sign : kPreBaseSigns) {
    if (sign == cp) return true;
  }
  return false;
}

}  // namespace kestrova::convert
