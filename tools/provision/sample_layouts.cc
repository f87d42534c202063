// The sample layouts. "Tamil Phonetic" types the sample font's Tamil by
// sound: a consonant's key gives the consonant (k: க), Shift the long vowels
// and the other consonants of a sound (N: ண, L: ள, R: ற, J: ஜ, S: ஸ),
// Ctrl the vowel signs typed after a consonant (Ctrl+a: ா) and the consonant
// forms with i (Ctrl+k: கி), Alt the long signs and the forms with uu
// (Alt+k: கூ), F2 the forms with u (F2+k: கு), and the link key f after a
// consonant makes it the consonant with pulli (k f: க்). So "தமிழ்" is
// t, Ctrl+m, z, f.
#include "tools/provision/sample_layouts.h"

#include "shared/key_types.h"

namespace kestrova::provision {
namespace {

constexpr std::uint8_t kTamilLinkKey = 'F';

constexpr SampleKey kTamilKeys[] = {
      {kKeyTypeNormal, 'a', 65, "அ"},
      {kKeyTypeNormal, 'i', 67, "இ"},
      {kKeyTypeNormal, 'u', 69, "உ"},
      {kKeyTypeNormal, 'e', 71, "எ"},
      {kKeyTypeNormal, 'o', 74, "ஒ"},
      {kKeyTypeNormal, 'k', 78, "க"},
      {kKeyTypeNormal, 'g', 79, "ங"},
      {kKeyTypeNormal, 's', 80, "ச"},
      {kKeyTypeNormal, 'j', 81, "ஞ"},
      {kKeyTypeNormal, 'd', 82, "ட"},
      {kKeyTypeNormal, 'b', 83, "ண"},
      {kKeyTypeNormal, 't', 84, "த"},
      {kKeyTypeNormal, 'w', 85, "ந"},
      {kKeyTypeNormal, 'p', 86, "ப"},
      {kKeyTypeNormal, 'm', 87, "ம"},
      {kKeyTypeNormal, 'y', 88, "ய"},
      {kKeyTypeNormal, 'r', 89, "ர"},
      {kKeyTypeNormal, 'l', 90, "ல"},
      {kKeyTypeNormal, 'v', 97, "வ"},
      {kKeyTypeNormal, 'z', 98, "ழ"},
      {kKeyTypeNormal, 'x', 99, "ள"},
      {kKeyTypeNormal, 'q', 100, "ற"},
      {kKeyTypeNormal, 'n', 101, "ன"},
      {kKeyTypeNormal, 'h', 105, "ஹ"},
      {kKeyTypeShift, 'A', 66, "ஆ"},
      {kKeyTypeShift, 'I', 68, "ஈ"},
      {kKeyTypeShift, 'U', 70, "ஊ"},
      {kKeyTypeShift, 'E', 72, "ஏ"},
      {kKeyTypeShift, 'O', 75, "ஓ"},
      {kKeyTypeShift, 'Y', 73, "ஐ"},
      {kKeyTypeShift, 'W', 76, "ஔ"},
      {kKeyTypeShift, 'N', 83, "ண"},
      {kKeyTypeShift, 'L', 99, "ள"},
      {kKeyTypeShift, 'R', 100, "ற"},
      {kKeyTypeShift, 'G', 79, "ங"},
      {kKeyTypeShift, 'J', 102, "ஜ"},
      {kKeyTypeShift, 'S', 104, "ஸ"},
      {kKeyTypeShift, 'X', 103, "ஷ"},
      {kKeyTypeShift, 'H', 77, "ஃ"},
      {kKeyTypeShift, 'K', 106, "க்ஷ"},
      {kKeyTypeCtrl, 'a', 107, "ா"},
      {kKeyTypeCtrl, 'i', 108, "ி"},
      {kKeyTypeCtrl, 'u', 110, "ு"},
      {kKeyTypeCtrl, 'e', 112, "ெ"},
      {kKeyTypeCtrl, 'k', 147, "கி"},
      {kKeyTypeCtrl, 'g', 148, "ஙி"},
      {kKeyTypeCtrl, 's', 149, "சி"},
      {kKeyTypeCtrl, 'j', 150, "ஞி"},
      {kKeyTypeCtrl, 'd', 151, "டி"},
      {kKeyTypeCtrl, 'b', 152, "ணி"},
      {kKeyTypeCtrl, 't', 153, "தி"},
      {kKeyTypeCtrl, 'w', 154, "நி"},
      {kKeyTypeCtrl, 'p', 155, "பி"},
      {kKeyTypeCtrl, 'm', 156, "மி"},
      {kKeyTypeCtrl, 'y', 158, "யி"},
      {kKeyTypeCtrl, 'r', 159, "ரி"},
      {kKeyTypeCtrl, 'l', 161, "லி"},
      {kKeyTypeCtrl, 'v', 162, "வி"},
      {kKeyTypeCtrl, 'z', 163, "ழி"},
      {kKeyTypeCtrl, 'x', 164, "ளி"},
      {kKeyTypeCtrl, 'q', 165, "றி"},
      {kKeyTypeCtrl, 'n', 166, "னி"},
      {kKeyTypeCtrl, 'h', 170, "ஹி"},
      {kKeyTypeAlt, 'a', 114, "ை"},
      {kKeyTypeAlt, 'i', 109, "ீ"},
      {kKeyTypeAlt, 'u', 111, "ூ"},
      {kKeyTypeAlt, 'e', 113, "ே"},
      {kKeyTypeAlt, 'o', 115, "ௗ"},
      {kKeyTypeAlt, 'k', 212, "கூ"},
      {kKeyTypeAlt, 'g', 213, "ஙூ"},
      {kKeyTypeAlt, 's', 214, "சூ"},
      {kKeyTypeAlt, 'j', 215, "ஞூ"},
      {kKeyTypeAlt, 'd', 216, "டூ"},
      {kKeyTypeAlt, 'b', 217, "ணூ"},
      {kKeyTypeAlt, 't', 218, "தூ"},
      {kKeyTypeAlt, 'w', 219, "நூ"},
      {kKeyTypeAlt, 'p', 220, "பூ"},
      {kKeyTypeAlt, 'm', 221, "மூ"},
      {kKeyTypeAlt, 'y', 222, "யூ"},
      {kKeyTypeAlt, 'r', 223, "ரூ"},
      {kKeyTypeAlt, 'l', 224, "லூ"},
      {kKeyTypeAlt, 'v', 225, "வூ"},
      {kKeyTypeAlt, 'z', 226, "ழூ"},
      {kKeyTypeAlt, 'x', 227, "ளூ"},
      {kKeyTypeAlt, 'q', 228, "றூ"},
      {kKeyTypeAlt, 'n', 229, "னூ"},
      {kKeyTypeF2, 'k', 194, "கு"},
      {kKeyTypeF2, 'g', 195, "ஙு"},
      {kKeyTypeF2, 's', 196, "சு"},
      {kKeyTypeF2, 'j', 197, "ஞு"},
      {kKeyTypeF2, 'd', 198, "டு"},
      {kKeyTypeF2, 'b', 199, "ணு"},
      {kKeyTypeF2, 't', 200, "து"},
      {kKeyTypeF2, 'w', 201, "நு"},
      {kKeyTypeF2, 'p', 202, "பு"},
      {kKeyTypeF2, 'm', 203, "மு"},
      {kKeyTypeF2, 'y', 204, "யு"},
      {kKeyTypeF2, 'r', 205, "ரு"},
      {kKeyTypeF2, 'l', 206, "லு"},
      {kKeyTypeF2, 'v', 207, "வு"},
      {kKeyTypeF2, 'z', 208, "ழு"},
      {kKeyTypeF2, 'x', 209, "ளு"},
      {kKeyTypeF2, 'q', 210, "று"},
      {kKeyTypeF2, 'n', 211, "னு"},
      {kKeyTypeLink, 'k', 116, "க்"},
      {kKeyTypeLink, 'g', 117, "ங்"},
      {kKeyTypeLink, 's', 118, "ச்"},
      {kKeyTypeLink, 'j', 119, "ஞ்"},
      {kKeyTypeLink, 'd', 120, "ட்"},
      {kKeyTypeLink, 'b', 121, "ண்"},
      {kKeyTypeLink, 't', 122, "த்"},
      {kKeyTypeLink, 'w', 128, "ந்"},
      {kKeyTypeLink, 'p', 130, "ப்"},
      {kKeyTypeLink, 'm', 131, "ம்"},
      {kKeyTypeLink, 'y', 132, "ய்"},
      {kKeyTypeLink, 'r', 133, "ர்"},
      {kKeyTypeLink, 'l', 134, "ல்"},
      {kKeyTypeLink, 'v', 135, "வ்"},
      {kKeyTypeLink, 'z', 136, "ழ்"},
      {kKeyTypeLink, 'x', 137, "ள்"},
      {kKeyTypeLink, 'q', 138, "ற்"},
      {kKeyTypeLink, 'n', 139, "ன்"},
      {kKeyTypeLink, 'h', 146, "ஹ்"},
};

// "Symbol Demo": plain letters a-z give the codes 192-217 and shifted
// letters A-Z the codes 224-249 (accented letters in an ordinary font,
// mathematical signs in Symbol); every other key stays unassigned.
SampleLayout SymbolDemo() {
  store::KeyTables tables{};
  for (int i = 0; i < 26; ++i) {
    tables[kKeyTypeNormal - 1]['a' + i] = static_cast<std::uint8_t>(192 + i);
    tables[kKeyTypeShift - 1]['A' + i] = static_cast<std::uint8_t>(224 + i);
  }
  return {kSymbolLayoutName, "Symbol", 0, store::FromKeyTables(tables)};
}

SampleLayout TamilPhonetic() {
  store::KeyTables tables{};
  for (const auto& key : kTamilKeys) {
    tables[key.keyType - 1][static_cast<unsigned char>(key.key)] = key.code;
  }
  return {kTamilLayoutName, kTamilFontName, kTamilLinkKey, store::FromKeyTables(tables)};
}

}  // namespace

std::span<const SampleKey> TamilPhoneticKeys() { return kTamilKeys; }

std::vector<SampleLayout> SampleLayouts() { return {TamilPhonetic(), SymbolDemo()}; }

}  // namespace kestrova::provision
