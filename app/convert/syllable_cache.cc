// A direct-mapped table of converted syllables.
#include "app/convert/syllable_cache.h"

#include <algorithm>
#include <bit>

namespace kestrova::convert {
SyllableCache::SyllableCache(std::size_t slots) {
  if (slots == 0) return;
  // Rounding up to a power of two lets SlotOf pick a slot with mask_ (size minus one): 100 slots
  // become 128, mask 127.
  slots_.resize(std::bit_ceil(slots));
  mask_ = slots_.size() - 1;
}

void SyllableCache::Keep(std::uint64_t key, std::string_view codes) {
  // Codes longer than the sixteen-byte array are not kept, so a later Find for that key misses.
  if (!Enabled() || codes.size() > sizeof SyllableCodes::codes) return;
  SyllableCodes& slot = slots_[SlotOf(key)];
  // Whatever key held this slot before is overwritten.
  slot.key = key;
  slot.count = static_cast<std::uint8_t>(codes.size());
  std::copy(codes.begin(), codes.end(), slot.codes.begin());
}

}  // namespace kestrova::convert
