// The sample layouts a fresh installation holds: "Tamil Phonetic", the
// default, for the sample font "Kestrova Tamil" built with the program
// (tools/sample_font), and "Symbol Demo" for the Symbol font.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/store/layout_codec.h"

namespace kestrova::provision {

inline constexpr char kTamilLayoutName[] = "Tamil Phonetic";
inline constexpr char kTamilFontName[] = "Kestrova Tamil";
inline constexpr char kSymbolLayoutName[] = "Symbol Demo";

// One key of a sample layout: in key type keyType, the key whose base
// character is key types the font code code, which the sample font draws as
// text (UTF-8; the font's chart, docs/sample-font.md, lists every code).
struct SampleKey {
  int keyType;
  char key;
  std::uint8_t code;
  const char* text;
};

struct SampleLayout {
  std::string name;
  std::string fontName;
  std::uint8_t linkKey = 0;  // upper-case code of the link key; 0 = none
  store::Assignments assignments{};
};

// The phonetic Tamil layout's keys, for the layout itself and its tests.
std::span<const SampleKey> TamilPhoneticKeys();

// Both sample layouts, the default (Tamil Phonetic) first.
std::vector<SampleLayout> SampleLayouts();

}  // namespace kestrova::provision
