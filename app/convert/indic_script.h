// What the converters need to know of the Indic scripts of Unicode (the
// blocks U+0900-U+0DFF): which code points are consonants, which are signs
// that attach to a consonant cluster, which virama joins the next consonant
// into one cluster, and which vowels are written in two parts.
//
// The ISCII-derived blocks (Devanagari to Malayalam) share one layout within
// their 128 code points, so one table of offsets serves them all; Sinhala has
// a layout of its own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

namespace kestrova::convert {

// The classes below as bits, for the converters' inner loops: one table
// read per code point of U+0900-U+0DFF, and the joiners.
enum IndicClassBits : std::uint8_t {
  kIndicConsonant = 1,
  kIndicVirama = 2,
  kIndicJoiningVirama = 4,
  kIndicNukta = 8,
  kIndicSign = 16,  // vowel sign or modifier
  kIndicJoiner = 32,
};
inline constexpr char32_t kIndicTableFirst = 0x0900, kIndicTableEnd = 0x0E00;
extern const std::array<std::uint8_t, kIndicTableEnd - kIndicTableFirst> kIndicClassTable;

inline std::uint8_t IndicClassOf(char32_t cp) noexcept {
  if (cp - kIndicTableFirst < kIndicTableEnd - kIndicTableFirst) {
    return kIndicClassTable[cp - kIndicTableFirst];
  }
  return cp == 0x200C || cp == 0x200D ? kIndicJoiner : 0;
}

// Inline, as the converters ask them of nearly every code point.

// A consonant (or an additional consonant such as Devanagari U+0958).
inline bool IsIndicConsonant(char32_t cp) noexcept { return IndicClassOf(cp) & kIndicConsonant; }
// A virama (Sinhala: al-lakuna).
inline bool IsIndicVirama(char32_t cp) noexcept { return IndicClassOf(cp) & kIndicVirama; }
// A nukta: part of the consonant it follows.
inline bool IsIndicNukta(char32_t cp) noexcept { return IndicClassOf(cp) & kIndicNukta; }
// A dependent vowel sign or a modifier (candrabindu, anusvara, visarga, length
// mark): written after its cluster in Unicode.
inline bool IsIndicVowelSignOrModifier(char32_t cp) noexcept {
  return IndicClassOf(cp) & kIndicSign;
}
// True when a virama followed by a consonant makes one cluster (a conjunct or
// a half form). Tamil's pulli never joins: க் and க stay two letters.
inline bool ViramaJoins(char32_t virama) noexcept { return virama != 0x0BCD; }  // Tamil pulli
// Zero-width joiner and non-joiner: they stay inside the cluster they follow.
inline bool IsJoinerControl(char32_t cp) noexcept { return cp == 0x200C || cp == 0x200D; }

// The two parts of a two-part vowel sign (Tamil ொ = ெ + ா, Bengali ো = ে + া,
// Sinhala ො = ෙ + ා ...), the first being the part written before the
// consonant; none for any other code point.
std::optional<std::pair<char32_t, char32_t>> TwoPartVowel(char32_t cp) noexcept;
// The two-part vowel sign a pre-base part and a following sign make, if any.
std::optional<char32_t> ComposeTwoPartVowel(char32_t first, char32_t second) noexcept;
// Every two-part vowel sign with its parts, for tables made ahead.
struct TwoPartVowelSign {
  char32_t whole, first, second;
};
std::span<const TwoPartVowelSign> TwoPartVowelSigns() noexcept;
// The vowel signs written before the consonant they follow in Unicode (Tamil
// ெ ே ை, Devanagari ि, Bengali ি ে ৈ, Sinhala ෙ ේ ෛ ...): what a font chart
// offers as the placement of such a sign.
bool IsPreBaseVowelSign(char32_t cp) noexcept;

}  // namespace kestrova::convert
