// The syllables a Unicode-to-legacy converter has already worked out, with
// the codes each gave. Real text has few distinct syllables, and looking one
// up costs less than cutting it into chart texts again. The table is direct
// mapped and its size is fixed when it is made: a syllable whose slot is
// taken replaces what was there, so memory stays the same for any text, and
// what a syllable gives never depends on what the table holds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kestrova::convert {

// The codes kept for a syllable. Sixteen bytes may always be read at
// `codes`, so a caller with room can copy them whole.
struct SyllableCodes {
  std::uint64_t key = 0;  // 0: nothing kept
  std::array<char, 16> codes{};
  std::uint8_t count = 0;
};

class SyllableCache {
 public:
  // Longest syllable kept, in code points.
  static constexpr std::size_t kMaxLength = 5;
  static constexpr char32_t kKeyFirst = 0x0900, kKeyEnd = 0x0E00;
  static constexpr unsigned kBitsPerCodePoint = 11;
  static_assert(kKeyEnd - kKeyFirst + 2 <= 1u << kBitsPerCodePoint);

  // `slots` is rounded up to a power of two; 0 keeps nothing.
  explicit SyllableCache(std::size_t slots);

  bool Enabled() const { return !slots_.empty(); }
  // A syllable and where its parts end (offsets within it), everything its
  // codes depend on, in one number: eleven bits per code point (U+0900 to
  // U+0DFF and the two joiners, all a syllable holds), then the length, the
  // repha's length and the cluster's end. 0 when the syllable is longer than
  // kMaxLength or holds anything else (no key is 0).
  static std::uint64_t KeyOf(std::u32string_view syllable, std::size_t rephaLength,
                             std::size_t clusterEnd) {
    if (syllable.empty() || syllable.size() > kMaxLength) return 0;
    std::uint64_t key = 0;
    for (char32_t cp : syllable) {
      std::uint64_t bits = cp - kKeyFirst;
      if (bits >= kKeyEnd - kKeyFirst) {
        if (cp != 0x200C && cp != 0x200D) return 0;
        bits = (kKeyEnd - kKeyFirst) + (cp - 0x200C);
      }
      key = key << kBitsPerCodePoint | bits;
    }
    return EndKey(key, syllable.size(), rephaLength, clusterEnd);
  }
  // The last step of KeyOf, for a caller that has put the code points'
  // bits together itself.
  static std::uint64_t EndKey(std::uint64_t codePointBits, std::size_t length,
                              std::size_t rephaLength, std::size_t clusterEnd) {
    // 55 bits of code points at most, then 3 + 1 + 3 bits.
    return codePointBits << 7 | length << 4 | (rephaLength != 0) << 3 | clusterEnd;
  }
  // What was kept for `key`, or null; the table must be enabled.
  const SyllableCodes* Find(std::uint64_t key) const {
    const SyllableCodes& slot = slots_[SlotOf(key)];
    return slot.key == key ? &slot : nullptr;
  }
  // Keeps the codes of a syllable; more than sixteen codes are not kept.
  void Keep(std::uint64_t key, std::string_view codes);

 private:
  std::size_t SlotOf(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 32) & mask_;
  }

  std::vector<SyllableCodes> slots_;
  std::size_t mask_ = 0;
};

}  // namespace kestrova::convert
