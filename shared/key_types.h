// Key types and the character set of each key type.
//
// A layout assigns one font code to each key of each key type. Keys are named
// by their base character: what the key gives on a plain US keyboard. Every key
// type covers exactly 48 base characters; the compiled layout file, the KBL
// record and the editor all list them in ascending code order. This header is
// the one definition used by the hook library and by the program, and it must
// stay free of anything that needs the C++ runtime (the hook library has none).
#pragma once

#include <cstdint>

namespace kestrova {

enum KeyType : int {
  kKeyTypeNormal = 1,
  kKeyTypeShift = 2,
  kKeyTypeCtrl = 3,
  kKeyTypeAlt = 4,
  kKeyTypeF2 = 5,
  kKeyTypeLink = 6,
};

inline constexpr int kFirstKeyType = 1;
inline constexpr int kLastKeyType = 6;
inline constexpr int kKeyTypeCount = 6;
// Base characters per key type, and the whole assignment string of a layout.
inline constexpr int kKeysPerType = 48;
inline constexpr int kAssignmentCount = kKeyTypeCount * kKeysPerType;  // 288
// The first five key types are stored in VALUES, the Link type in VALUES1.
inline constexpr int kValuesLength = 5 * kKeysPerType;  // 240
inline constexpr int kValues1Length = kKeysPerType;     // 48
// Lowest and highest base character code of any key type.
inline constexpr int kFirstBaseCode = 32;
inline constexpr int kLastBaseCode = 126;

// True when the character code belongs to the key type's character set:
// Shift covers the space and the 47 shifted characters of a US keyboard,
// every other type the space and the 47 unshifted characters.
constexpr bool KeyTypeAdmits(int keyType, int code) noexcept {
  if (keyType == kKeyTypeShift) {
    return (code >= 32 && code <= 38) || (code >= 40 && code <= 43) || code == 58 ||
           code == 60 || (code >= 62 && code <= 90) || code == 94 || code == 95 ||
           (code >= 123 && code <= 126);
  }
  return code == 32 || code == 39 || (code >= 44 && code <= 57) || code == 59 || code == 61 ||
         (code >= 91 && code <= 93) || (code >= 96 && code <= 122);
}

// The 48 base characters of a key type in ascending order, built once at
// compile time from KeyTypeAdmits so the order can never disagree with it.
struct BaseCharacterOrder {
  std::uint8_t codes[kKeysPerType];
};

constexpr BaseCharacterOrder MakeBaseCharacterOrder(int keyType) noexcept {
  BaseCharacterOrder order{};
  int n = 0;
  for (int c = kFirstBaseCode; c <= kLastBaseCode && n < kKeysPerType; ++c) {
    if (KeyTypeAdmits(keyType, c)) order.codes[n++] = static_cast<std::uint8_t>(c);
  }
  return order;
}

inline constexpr BaseCharacterOrder kShiftedOrder = MakeBaseCharacterOrder(kKeyTypeShift);
inline constexpr BaseCharacterOrder kUnshiftedOrder = MakeBaseCharacterOrder(kKeyTypeNormal);

// The base characters of a key type in ascending order.
constexpr const BaseCharacterOrder& BaseCharactersOf(int keyType) noexcept {
  return keyType == kKeyTypeShift ? kShiftedOrder : kUnshiftedOrder;
}

// Position (0-47) of a base character within its key type's block, or -1 when
// the key type does not admit the code.
constexpr int KeyIndexInType(int keyType, int code) noexcept {
  if (!KeyTypeAdmits(keyType, code)) return -1;
  int index = 0;
  for (int c = kFirstBaseCode; c < code; ++c) {
    if (KeyTypeAdmits(keyType, c)) ++index;
  }
  return index;
}

// Position (0-287) of the entry for a key type and base character in the
// assignment string and in the compiled file's blocks, or -1.
constexpr int AssignmentIndex(int keyType, int code) noexcept {
  if (keyType < kFirstKeyType || keyType > kLastKeyType) return -1;
  const int inType = KeyIndexInType(keyType, code);
  return inType < 0 ? -1 : (keyType - 1) * kKeysPerType + inType;
}

static_assert(MakeBaseCharacterOrder(kKeyTypeShift).codes[kKeysPerType - 1] == 126);
static_assert(MakeBaseCharacterOrder(kKeyTypeNormal).codes[kKeysPerType - 1] == 122);

}  // namespace kestrova
