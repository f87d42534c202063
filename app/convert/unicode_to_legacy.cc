// Unicode to legacy codes. Text is cut into syllables (an optional repha, a
// consonant cluster, the signs after it) and pieces outside syllables; a
// syllable's pre-base signs are written before its cluster and its repha
// after it, and every piece takes the code of the longest chart text that
// matches there. A syllable that reaches the end of a chunk waits for the
// next chunk, since more signs may follow.
//
// A syllable's codes depend only on its text and where its parts end, so
// the codes of syllables converted without a mark are kept in a bounded
// table (syllable_cache.h) and reused. Codes are written straight into the
// output, made long enough beforehand: no code point gives more than two
// codes (a two-part vowel), plus room for the sixteen bytes a kept
// syllable is copied with.
#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "app/convert/conversion.h"
#include "app/convert/indic_script.h"
#include "app/convert/syllable_cache.h"
#include "app/convert/text_encoding.h"

namespace kestrova::convert {
namespace {

// Held text beyond this is malformed (an endless row of signs); it is
// converted as it stands, so memory stays bounded.
constexpr std::size_t kMaxCarried = 256;
constexpr std::size_t kMaxCodesPerCodePoint = 2;
constexpr std::size_t kOutputSlack = sizeof SyllableCodes::codes;

struct Unit {
  std::array<char32_t, kMaxChartCodePoints> text{};
  std::uint8_t length = 0;
  std::uint8_t code = 0;
  // The UTF-8 of the second code point when it is three bytes (a cluster
  // part), the first byte the lowest.
  std::uint32_t secondUtf8 = 0;

  // True when the first `count` code points of the text are those at `at`.
  bool StartsLike(const char32_t* at, std::size_t count) const {
    for (std::size_t i = 0; i < count; ++i) {
      if (text[i] != at[i]) return false;
    }
    return true;
  }
};

bool IsClusterPart(char32_t c) {
  return IndicClassOf(c) & (kIndicConsonant | kIndicVirama | kIndicNukta | kIndicJoiner);
}

bool IsClusterUnit(const Unit& unit) {
  return std::all_of(unit.text.begin(), unit.text.begin() + unit.length, IsClusterPart);
}

// Where a syllable's parts end; `end` 0 for a syllable that must wait for
// the next chunk.
struct SyllableSpan {
  std::size_t rephaLength = 0;  // 0 or 2
  std::size_t clusterEnd = 0;
  std::size_t end = 0;
};

// The chart's texts that begin with one code point, longest first (among
// equal texts the lowest code), and those of them made of cluster parts only.
struct Bucket {
  std::vector<Unit> units;
  std::vector<Unit> clusterUnits;
  // A text of three or more cluster parts (such as க்ஷ), the only kind that
  // can reach past the cluster its viramas make.
  bool hasLongCluster = false;
};

// Bytes QuickUtf8 may read from where it stands: a syllable of six
// three-byte code points and four bytes more.
constexpr std::ptrdiff_t kQuickReach = 24;
constexpr std::uint32_t kNotIndic = ~0u;

// The four bytes at `at`, the first the lowest.
inline std::uint32_t LoadFourBytes(const unsigned char* at) {
  std::uint32_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, at, sizeof word);
  } else {
    for (int i = 3; i >= 0; --i) word = word << 8 | at[i];
  }
  return word;
}

// The three bytes of the UTF-8 of a code point of U+0800-U+FFFF, the first
// the lowest.
inline std::uint32_t ThreeByteUtf8(char32_t cp) {
  return (0xE0 | cp >> 12) | (0x80 | (cp >> 6 & 0x3F)) << 8 | (0x80 | (cp & 0x3F)) << 16;
}

// Per second and third byte of a three-byte UTF-8 sequence led by E0 (the
// second the lowest): for U+0900-U+0DFF, the place in those blocks + 1 in
// the low eleven bits and the class above them; 0 for anything else.
const std::vector<std::uint16_t>& IndicTails() {
  static const std::vector<std::uint16_t> tails = [] {
    std::vector<std::uint16_t> made(0x10000, 0);
    for (char32_t cp = kIndicTableFirst; cp < kIndicTableEnd; ++cp) {
      const std::uint32_t place = cp - kIndicTableFirst;
      made[(0x80 | (cp >> 6 & 0x3F)) | (0x80 | (cp & 0x3F)) << 8] =
          static_cast<std::uint16_t>((place + 1) | kIndicClassTable[place] << 11);
    }
    return made;
  }();
  return tails;
}

// Where a piece of UTF-8 that QuickUtf8 left ends: after the next space or
// line end, where nothing is left waiting as a rule (else the chunk's end,
// so a syllable is never cut where the chunk does not cut it).
std::size_t PieceEnd(std::string_view bytes, std::size_t at) {
  for (std::size_t i = at; i < bytes.size(); ++i) {
    if (static_cast<unsigned char>(bytes[i]) <= 0x20) return i + 1;
  }
  return bytes.size();
}

}  // namespace

struct UnicodeToLegacy::State {
  std::vector<Bucket> buckets;
  // Per code point of the Basic Multilingual Plane: its bucket (index + 1,
  // 0 for none) in the low byte, and in the high byte the code when the
  // bucket's longest text is that code point alone (0 otherwise). Beyond the
  // plane, a map to the bucket's index.
  std::vector<std::uint16_t> bmpLookup = std::vector<std::uint16_t>(0x10000, 0);
  std::unordered_map<char32_t, std::size_t> bucketOfAstral;
  std::unordered_map<char32_t, std::uint8_t> preBaseCodes;
  std::unordered_map<char32_t, std::uint8_t> rephaCodes;  // by consonant (virama follows)
  bool hasRepha = false;
  // Per code point of U+0900-U+0DFF: its bucket has a long cluster text.
  std::array<bool, kIndicTableEnd - kIndicTableFirst> longClusterStarts{};
  const std::uint16_t* indicTails = IndicTails().data();
  SyllableCache cache;
  std::u32string carry, pieces, decoded;
  ConversionMarks marks;
  std::uint64_t written = 0;
  char* base = nullptr;  // where the output of this call starts
  char* put = nullptr;   // where the next code goes

  State(const FontChart& chart, std::size_t cacheSlots);
  void AddBucketUnit(const Unit& unit);
  std::size_t Convert(std::u32string_view text, bool final, std::string& out);
  std::size_t Process(std::u32string_view text, bool final);
  const Bucket* BucketOf(char32_t cp) const {
    if (cp < 0x10000) {
      const std::size_t index = bmpLookup[cp] & 0xFF;
      return index == 0 ? nullptr : &buckets[index - 1];
    }
    const auto found = bucketOfAstral.find(cp);
    return found == bucketOfAstral.end() ? nullptr : &buckets[found->second];
  }
  SyllableSpan ScanSyllable(std::u32string_view text, std::size_t start, bool final) const;
  std::size_t ScanCluster(std::u32string_view text, std::size_t j) const;
  std::size_t ClusterUnitLength(std::u32string_view text, std::size_t at) const;
  bool ClusterUnitLonger(std::u32string_view text, std::size_t at, std::size_t length) const;
  std::optional<std::uint8_t> RephaCode(std::u32string_view text, std::size_t at) const;
  void EncodeSyllable(std::u32string_view syllable, const SyllableSpan& span);
  void EncodeSyllableParts(std::u32string_view syllable, const SyllableSpan& span);
  std::size_t EncodeUnit(std::u32string_view text, std::size_t at, bool final);
  std::size_t KeptSyllable(std::u32string_view text, std::size_t start);
  void Take(std::u32string_view text);
  std::size_t QuickUtf8(const unsigned char* at, const unsigned char* end);
  std::size_t QuickSyllable(const unsigned char* at, const unsigned char* end,
                            std::uint32_t consonant);
  std::uint8_t QuickKind(const unsigned char* at, std::uint32_t& index) const;
  bool QuickClusterUnitLonger(const unsigned char* at, const unsigned char* end,
                              std::size_t length) const;
  void Put(std::uint8_t code) { *put++ = static_cast<char>(code); }
  void Mark();
};

void UnicodeToLegacy::State::AddBucketUnit(const Unit& unit) {
  const char32_t first = unit.text[0];
  std::size_t index = buckets.size();
  if (first < 0x10000) {
    if ((bmpLookup[first] & 0xFF) == 0) bmpLookup[first] = static_cast<std::uint16_t>(index + 1);
    index = (bmpLookup[first] & 0xFF) - 1u;
  } else {
    index = bucketOfAstral.try_emplace(first, index).first->second;
  }
  if (index == buckets.size()) buckets.emplace_back();
  buckets[index].units.push_back(unit);
}

UnicodeToLegacy::State::State(const FontChart& chart, std::size_t cacheSlots) : cache(cacheSlots) {
  for (int code = kChartFirstCode; code <= kChartLastCode; ++code) {
    const auto& entry = chart.entries[code];
    if (!entry.Known()) continue;
    AddBucketUnit(Unit{entry.codePoints, entry.length, static_cast<std::uint8_t>(code)});
    if (entry.placement == Placement::kPreBase) preBaseCodes.try_emplace(entry.codePoints[0], code);
    if (entry.placement == Placement::kRepha) rephaCodes.try_emplace(entry.codePoints[0], code);
  }
  // Longest text first; among equal texts the lowest code (stable sort).
  for (Bucket& bucket : buckets) {
    std::stable_sort(bucket.units.begin(), bucket.units.end(),
                     [](const Unit& a, const Unit& b) { return a.length > b.length; });
    std::copy_if(bucket.units.begin(), bucket.units.end(), std::back_inserter(bucket.clusterUnits),
                 IsClusterUnit);
    for (Unit& unit : bucket.clusterUnits) {
      if (unit.length >= 2) unit.secondUtf8 = ThreeByteUtf8(unit.text[1]);
    }
    bucket.hasLongCluster = std::any_of(bucket.clusterUnits.begin(), bucket.clusterUnits.end(),
                                        [](const Unit& u) { return u.length >= 3; });
    const Unit& longest = bucket.units.front();
    const char32_t first = longest.text[0];
    if (bucket.hasLongCluster && first - kIndicTableFirst < longClusterStarts.size()) {
      longClusterStarts[first - kIndicTableFirst] = true;
    }
    if (first < 0x10000 && longest.length == 1) {
      bmpLookup[first] |= static_cast<std::uint16_t>(longest.code << 8);
    }
  }
  hasRepha = !rephaCodes.empty();
}

void UnicodeToLegacy::State::Mark() {
  if (marks.positions.size() < kMaxListedMarks) {
    marks.positions.push_back(written + static_cast<std::uint64_t>(put - base));
  }
  ++marks.count;
  Put(kUnknownCharacterMark);
}

// The repha code when a repha (consonant, virama) starts at `at`.
std::optional<std::uint8_t> UnicodeToLegacy::State::RephaCode(std::u32string_view text,
                                                              std::size_t at) const {
  if (!hasRepha || at + 1 >= text.size() || !IsIndicVirama(text[at + 1])) {
    return std::nullopt;
  }
  const auto found = rephaCodes.find(text[at]);
  if (found == rephaCodes.end()) return std::nullopt;
  return found->second;
}

// The end of the cluster whose consonant ends before `j`: nuktas, joiners
// and viramas with the consonants they join.
std::size_t UnicodeToLegacy::State::ScanCluster(std::u32string_view text, std::size_t j) const {
  const std::size_t n = text.size();
  while (j < n) {
    const char32_t c = text[j];
    if (IsIndicNukta(c) || IsJoinerControl(c)) { ++j; continue; }
    if (!IsIndicVirama(c)) break;
    ++j;
    if (!ViramaJoins(c)) break;
    std::size_t k = j;
    while (k < n && IsJoinerControl(text[k])) ++k;
    if (k >= n) return n;  // the next chunk may bring the consonant
    if (!IsIndicConsonant(text[k])) break;
    j = k + 1;
  }
  return j;
}

// The length of the longest chart text at `at` made of cluster parts only,
// when the consonant there begins a text of three or more of them.
std::size_t UnicodeToLegacy::State::ClusterUnitLength(std::u32string_view text,
                                                      std::size_t at) const {
  const char32_t first = text[at];
  if (first - kIndicTableFirst < longClusterStarts.size() &&
      !longClusterStarts[first - kIndicTableFirst]) {
    return 0;
  }
  const Bucket* bucket = BucketOf(first);
  if (bucket == nullptr || (first < 0x10000 && !bucket->hasLongCluster)) return 0;
  for (const Unit& unit : bucket->clusterUnits) {
    if (unit.length <= text.size() - at && unit.StartsLike(text.data() + at, unit.length)) {
      return unit.length;
    }
  }
  return 0;
}

// True when ClusterUnitLength(text, at) > `length`, for a consonant that
// begins a long cluster text: some chart text of cluster parts longer than
// `length` matches there (the longest match is then longer too).
bool UnicodeToLegacy::State::ClusterUnitLonger(std::u32string_view text, std::size_t at,
                                               std::size_t length) const {
  const Bucket* bucket = BucketOf(text[at]);
  if (bucket == nullptr) return false;
  for (const Unit& unit : bucket->clusterUnits) {
    if (unit.length <= length) break;  // longest first
    if (unit.length <= text.size() - at && unit.StartsLike(text.data() + at, unit.length)) {
      return true;
    }
  }
  return false;
}

// The syllable that starts with the consonant (or repha) at `start`; end 0
// when it reaches the end of a chunk that is not the last.
SyllableSpan UnicodeToLegacy::State::ScanSyllable(std::u32string_view text, std::size_t start,
                                                  bool final) const {
  const std::size_t n = text.size();
  SyllableSpan span;
  if (!final && start + 2 >= n && hasRepha) return span;
  if (hasRepha && RephaCode(text, start) && start + 2 < n && IsIndicConsonant(text[start + 2])) {
    span.rephaLength = 2;
  }
  const std::size_t base = start + span.rephaLength;
  std::size_t j = ScanCluster(text, base + 1);
  // A chart text may hold more of a cluster than its viramas join (Tamil க்ஷ).
  if (const std::size_t viaChart = base + ClusterUnitLength(text, base); viaChart > j) {
    j = ScanCluster(text, viaChart);
  }
  span.clusterEnd = j;
  while (j < n && IsIndicVowelSignOrModifier(text[j])) ++j;
  if (j < n || final) span.end = j;
  return span;
}

// The common syllable at `start` (a consonant, then nuktas, a virama that
// joins nothing, signs; no chart text reaching further) scanned and keyed in
// one pass, as ScanSyllable and KeyOf would; when the table has its codes,
// they are written and its length returned. 0 for any other syllable, one
// not kept, or one that reaches the end of the text (it may go on).
std::size_t UnicodeToLegacy::State::KeptSyllable(std::u32string_view text, std::size_t start) {
  const char32_t consonant = text[start];
  if (hasRepha || !cache.Enabled()) return 0;
  const std::size_t n = std::min(text.size(), start + SyllableCache::kMaxLength + 1);
  std::uint64_t bits = consonant - SyllableCache::kKeyFirst;
  std::size_t j = start + 1;
  for (; j < n; ++j) {
    const std::uint8_t kind = IndicClassOf(text[j]);
    if (kind & (kIndicJoiningVirama | kIndicJoiner)) return 0;
    if (!(kind & (kIndicNukta | kIndicVirama))) break;
    bits = bits << SyllableCache::kBitsPerCodePoint | (text[j] - SyllableCache::kKeyFirst);
    if (kind & kIndicVirama) {
      ++j;
      break;
    }
  }
  const std::size_t clusterEnd = j;
  // A chart text reaching past the cluster has a cluster part second, so a
  // sign after the consonant rules one out.
  if (longClusterStarts[consonant - kIndicTableFirst] && start + 1 < text.size() &&
      IsClusterPart(text[start + 1]) && ClusterUnitLonger(text, start, clusterEnd - start)) {
    return 0;
  }
  for (; j < n && IsIndicVowelSignOrModifier(text[j]); ++j) {
    bits = bits << SyllableCache::kBitsPerCodePoint | (text[j] - SyllableCache::kKeyFirst);
  }
  if (j == n) return 0;
  const std::uint64_t key = SyllableCache::EndKey(bits, j - start, 0, clusterEnd - start);
  const SyllableCodes* kept = cache.Find(key);
  if (kept == nullptr) return 0;
  std::memcpy(put, kept->codes.data(), kept->codes.size());
  put += kept->count;
  return j - start;
}

// The codes of a syllable: kept ones when the table has them, else worked
// out and kept when they needed no mark.
void UnicodeToLegacy::State::EncodeSyllable(std::u32string_view syllable, const SyllableSpan& span) {
  const std::uint64_t key =
      cache.Enabled() ? SyllableCache::KeyOf(syllable, span.rephaLength, span.clusterEnd) : 0;
  if (key == 0) return EncodeSyllableParts(syllable, span);
  if (const SyllableCodes* kept = cache.Find(key)) {
    std::memcpy(put, kept->codes.data(), kept->codes.size());
    put += kept->count;
    return;
  }
  char* const start = put;
  const std::uint64_t marksBefore = marks.count;
  EncodeSyllableParts(syllable, span);
  if (marks.count == marksBefore) {
    cache.Keep(key, std::string_view(start, static_cast<std::size_t>(put - start)));
  }
}

// Pre-base signs, then the cluster and the other signs, then the repha.
void UnicodeToLegacy::State::EncodeSyllableParts(std::u32string_view syllable,
                                                 const SyllableSpan& span) {
  pieces.assign(syllable.substr(span.rephaLength, span.clusterEnd - span.rephaLength));
  for (char32_t sign : syllable.substr(span.clusterEnd)) {
    const auto parts = TwoPartVowel(sign);
    if (parts && preBaseCodes.count(parts->first)) {
      Put(preBaseCodes.at(parts->first));
      pieces.push_back(parts->second);
    } else if (const auto found = preBaseCodes.find(sign); found != preBaseCodes.end()) {
      Put(found->second);
    } else {
      pieces.push_back(sign);
    }
  }
  const std::u32string_view rest = pieces;
  for (std::size_t i = 0; i < rest.size();) i += EncodeUnit(rest, i, true);
  if (span.rephaLength) Put(*RephaCode(syllable, 0));
}

// The longest chart text at `at`: its code, and how many code points it
// took; 0 when a longer text might continue into the next chunk.
std::size_t UnicodeToLegacy::State::EncodeUnit(std::u32string_view text, std::size_t at,
                                               bool final) {
  const std::size_t left = text.size() - at;
  if (const Bucket* bucket = BucketOf(text[at])) {
    const std::vector<Unit>& units = bucket->units;
    if (units.front().length == 1) {  // the only text starting so
      Put(units.front().code);
      return 1;
    }
    for (const Unit& unit : units) {
      const std::size_t compare = std::min<std::size_t>(unit.length, left);
      if (!unit.StartsLike(text.data() + at, compare)) continue;
      if (unit.length > left) {
        if (!final) return 0;
        continue;
      }
      Put(unit.code);
      return unit.length;
    }
  }
  if (const auto parts = TwoPartVowel(text[at])) {
    const char32_t split[] = {parts->first, parts->second};
    const std::u32string_view whole(split, 2);
    for (std::size_t i = 0; i < whole.size();) i += EncodeUnit(whole, i, true);
    return 1;
  }
  Mark();
  return 1;
}

std::size_t UnicodeToLegacy::State::Process(std::u32string_view text, bool final) {
  std::size_t i = 0;
  while (i < text.size()) {
    const char32_t cp = text[i];
    if (cp < static_cast<char32_t>(kChartFirstCode)) {
      Put(static_cast<std::uint8_t>(cp));
      ++i;
    } else if (IndicClassOf(cp) & kIndicConsonant) {
      if (const std::size_t taken = KeptSyllable(text, i)) {
        i += taken;
        continue;
      }
      const SyllableSpan span = ScanSyllable(text, i, final);
      if (span.end == 0) break;
      const SyllableSpan relative{span.rephaLength, span.clusterEnd - i, span.end - i};
      EncodeSyllable(text.substr(i, relative.end), relative);
      i = span.end;
    } else if (cp < 0x10000 && (bmpLookup[cp] >> 8) != 0) {
      Put(static_cast<std::uint8_t>(bmpLookup[cp] >> 8));
      ++i;
    } else {
      const std::size_t taken = EncodeUnit(text, i, final);
      if (taken == 0) break;
      i += taken;
    }
  }
  return i;
}

// Converts what it can of `text` into the end of `out`; the number of code
// points used.
std::size_t UnicodeToLegacy::State::Convert(std::u32string_view text, bool final,
                                            std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + text.size() * kMaxCodesPerCodePoint + kOutputSlack);
  base = put = out.data() + start;
  const std::size_t used = Process(text, final);
  const auto made = static_cast<std::size_t>(put - base);
  out.resize(start + made);
  written += made;
  return used;
}

// Feed's steps for code points read from UTF-8, written where `put` is.
void UnicodeToLegacy::State::Take(std::u32string_view text) {
  if (carry.empty()) {
    carry.assign(text.substr(Process(text, false)));
  } else {
    carry += text;
    carry.erase(0, Process(carry, false));
  }
  if (carry.size() > kMaxCarried) {
    (void)Process(carry, true);
    carry.clear();
  }
}

// From the UTF-8 at `at`, what needs no code points: ASCII and Indic
// characters with a code of their own, and kept syllables (as Process would
// give them, with nothing waiting). Stops at anything else, or where fewer
// than kQuickReach bytes are left; the bytes taken.
std::size_t UnicodeToLegacy::State::QuickUtf8(const unsigned char* const at,
                                              const unsigned char* const end) {
  const unsigned char* p = at;
  while (end - p >= kQuickReach) {
    if (*p < 0x80) {
      const std::uint8_t code = *p < kChartFirstCode ? *p : bmpLookup[*p] >> 8;
      if (code == 0 && *p != 0) break;
      Put(code);
      ++p;
      continue;
    }
    std::uint32_t index = 0;
    const std::uint8_t kind = QuickKind(p, index);
    if (kind & kIndicConsonant) {
      const std::size_t taken = QuickSyllable(p, end, index);
      if (taken == 0) break;
      p += taken;
      continue;
    }
    if (index >= kIndicTableEnd - kIndicTableFirst) break;
    const std::uint8_t code = bmpLookup[kIndicTableFirst + index] >> 8;
    if (code == 0) break;
    Put(code);
    p += 3;
  }
  return static_cast<std::size_t>(p - at);
}

// The class of the character whose UTF-8 starts at `at` (four bytes there
// may be read), and in `index` its place in U+0900-U+0DFF: the well-formed
// three-byte sequences E0 A4..B7 80..BF (kNotIndic for anything else). A
// sequence led by E2 counts as a joiner (U+200C and U+200D are E2 80 8C and
// E2 80 8D), which ends a syllable's signs as any such character would.
// Anything else, faulty bytes (U+FFFD) too, has no class.
std::uint8_t UnicodeToLegacy::State::QuickKind(const unsigned char* at,
                                               std::uint32_t& index) const {
  const std::uint32_t word = LoadFourBytes(at);
  const std::uint32_t tail = (word & 0xFF) == 0xE0 ? indicTails[word >> 8 & 0xFFFF] : 0;
  if (tail != 0) {
    index = (tail & 0x7FF) - 1;
    return static_cast<std::uint8_t>(tail >> 11);
  }
  index = kNotIndic;
  return (word & 0xFF) == 0xE2 ? kIndicJoiner : 0;
}

// ClusterUnitLonger read from the UTF-8 at `at` (a consonant there): the
// parts of such a text are all three-byte sequences. True also when the
// bytes left are too few to tell, which sends the syllable the long way.
bool UnicodeToLegacy::State::QuickClusterUnitLonger(const unsigned char* at,
                                                    const unsigned char* end,
                                                    std::size_t length) const {
  std::uint32_t first = 0;
  (void)QuickKind(at, first);
  const std::uint32_t second = LoadFourBytes(at + 3) & 0xFFFFFF;
  for (const Unit& unit : buckets[(bmpLookup[kIndicTableFirst + first] & 0xFF) - 1u].clusterUnits) {
    if (unit.length <= length) break;  // longest first
    if (unit.secondUtf8 != second) continue;
    if (end - at <= static_cast<std::ptrdiff_t>(3 * unit.length)) return true;
    bool same = true;
    for (std::size_t i = 0; i < unit.length && same; ++i) {
      same = ThreeByteUtf8(unit.text[i]) == (LoadFourBytes(at + 3 * i) & 0xFFFFFF);
    }
    if (same) return true;
  }
  return false;
}

// KeptSyllable read from the UTF-8 at `at` (the consonant at `consonant`
// in U+0900-U+0DFF there): the bytes
// of the syllable when the table had its codes (written), else 0. Every
// code point of such a syllable is a three-byte sequence; so is the one
// that ends it, or it has no class (a joiner sends the syllable the long way
// when in its cluster).
std::size_t UnicodeToLegacy::State::QuickSyllable(const unsigned char* at,
                                                  const unsigned char* end,
                                                  std::uint32_t consonant) {
  if (hasRepha || !cache.Enabled()) return 0;
  constexpr std::size_t n = SyllableCache::kMaxLength + 1;
  std::uint32_t index = 0;
  std::uint64_t bits = consonant;
  std::size_t j = 1;
  for (; j < n; ++j) {
    const std::uint8_t kind = QuickKind(at + 3 * j, index);
    if (kind & (kIndicJoiningVirama | kIndicJoiner)) return 0;
    if (!(kind & (kIndicNukta | kIndicVirama))) break;
    bits = bits << SyllableCache::kBitsPerCodePoint | index;
    if (kind & kIndicVirama) {
      ++j;
      break;
    }
  }
  if (j == n) return 0;
  const std::size_t clusterEnd = j;
  std::uint8_t kind = QuickKind(at + 3 * j, index);
  // As KeptSyllable: a longer chart text of cluster parts needs one next.
  if (longClusterStarts[consonant] &&
      (kind & (kIndicConsonant | kIndicVirama | kIndicNukta | kIndicJoiner)) &&
      QuickClusterUnitLonger(at, end, clusterEnd)) {
    return 0;
  }
  while (kind & kIndicSign) {
    bits = bits << SyllableCache::kBitsPerCodePoint | index;
    if (++j == n) return 0;
    kind = QuickKind(at + 3 * j, index);
  }
  const SyllableCodes* kept = cache.Find(SyllableCache::EndKey(bits, j, 0, clusterEnd));
  if (kept == nullptr) return 0;
  std::memcpy(put, kept->codes.data(), kept->codes.size());
  put += kept->count;
  return 3 * j;
}

UnicodeToLegacy::UnicodeToLegacy(const FontChart& chart, std::size_t syllableCacheSlots)
    : state_(std::make_unique<State>(chart, syllableCacheSlots)) {}

UnicodeToLegacy::~UnicodeToLegacy() = default;

// What waits is one syllable (or chart text) that reaches the end of the
// text; one longer than kMaxCarried is malformed and converted as it stands.
void UnicodeToLegacy::Feed(std::u32string_view text, std::string& out) {
  State& s = *state_;
  if (s.carry.empty()) {
    const std::size_t used = s.Convert(text, false, out);
    s.carry.assign(text.substr(used));
  } else {
    s.carry += text;
    const std::size_t used = s.Convert(s.carry, false, out);
    s.carry.erase(0, used);
  }
  if (s.carry.size() > kMaxCarried) {
    (void)s.Convert(s.carry, true, out);
    s.carry.clear();
  }
}

void UnicodeToLegacy::FeedUtf8(std::string_view bytes, TextDecoder& decoder, std::string& out) {
  State& s = *state_;
  const std::size_t start = out.size();
  // A byte gives a code point at most, and so do the bytes the decoder holds.
  out.resize(start + (s.carry.size() + bytes.size() + 4) * kMaxCodesPerCodePoint + kOutputSlack);
  s.base = s.put = out.data() + start;
  const auto* const data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (s.carry.empty() && !decoder.Partway()) {
      at += s.QuickUtf8(data + at, data + bytes.size());
      if (at == bytes.size()) break;
    }
    const std::size_t to = PieceEnd(bytes, at);
    s.decoded.clear();
    decoder.Feed(bytes.substr(at, to - at), s.decoded);
    s.Take(s.decoded);
    at = to;
  }
  const auto made = static_cast<std::size_t>(s.put - s.base);
  out.resize(start + made);
  s.written += made;
}

void UnicodeToLegacy::Finish(std::string& out) {
  State& s = *state_;
  (void)s.Convert(s.carry, true, out);
  s.carry.clear();
}

const ConversionMarks& UnicodeToLegacy::Marks() const { return state_->marks; }

std::string ToLegacy(const FontChart& chart, std::u32string_view text, ConversionMarks* marks) {
  // A short text has few syllables to keep.
  UnicodeToLegacy converter(chart, std::min(kSyllableCacheSlots, text.size() / 4));
  std::string out;
  out.reserve(text.size());
  converter.Feed(text, out);
  converter.Finish(out);
  if (marks) *marks = converter.Marks();
  return out;
}

}  // namespace kestrova::convert
