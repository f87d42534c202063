// Unicode to legacy codes. Text is cut into syllables (an optional repha, a
// consonant cluster, the signs after it) and pieces outside syllables; a
// syllable's pre-base signs are written before its cluster and its repha
// after it, and every piece takes the code of the longest chart text that
// matches there. A syllable that reaches the end of a chunk waits for the
// next chunk, since more signs may follow.
#include <algorithm>
#include <optional>
#include <unordered_map>

#include "app/convert/conversion.h"
#include "app/convert/indic_script.h"

namespace kestrova::convert {
namespace {

// Held text beyond this is malformed (an endless row of signs); it is
// converted as it stands, so memory stays bounded.
constexpr std::size_t kMaxCarried = 256;

struct Unit {
  std::array<char32_t, kMaxChartCodePoints> text{};
  std::uint8_t length = 0;
  std::uint8_t code = 0;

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

// Where a syllable's parts end.
struct SyllableSpan {
  std::size_t rephaLength = 0;  // 0 or 2
  std::size_t clusterEnd = 0;
  std::size_t end = 0;
};

}  // namespace

struct UnicodeToLegacy::State {
  // The chart's texts by their first code point, longest first: a direct
  // index for the Basic Multilingual Plane, a map beyond it.
  std::vector<std::vector<Unit>> buckets;
  // Per bucket: a text of three or more cluster parts (such as க்ஷ), the only
  // kind that can reach past the cluster its viramas make.
  std::vector<bool> bucketHasLongCluster;
  std::vector<std::int32_t> bucketOfBmp = std::vector<std::int32_t>(0x10000, -1);
  std::unordered_map<char32_t, std::int32_t> bucketOfAstral;
  std::unordered_map<char32_t, std::uint8_t> preBaseCodes;
  std::unordered_map<char32_t, std::uint8_t> rephaCodes;  // by consonant (virama follows)
  std::u32string carry, pieces;
  ConversionMarks marks;
  std::uint64_t written = 0;
  std::size_t startSize = 0;

  explicit State(const FontChart& chart);
  std::size_t Process(std::u32string_view text, bool final, std::string& out);
  const std::vector<Unit>* UnitsStartingWith(char32_t cp) const {
    if (cp < 0x10000) return bucketOfBmp[cp] < 0 ? nullptr : &buckets[bucketOfBmp[cp]];
    const auto found = bucketOfAstral.find(cp);
    return found == bucketOfAstral.end() ? nullptr : &buckets[found->second];
  }
  std::optional<SyllableSpan> ScanSyllable(std::u32string_view text, std::size_t start,
                                           bool final) const;
  std::size_t ScanCluster(std::u32string_view text, std::size_t j) const;
  std::size_t ClusterUnitLength(std::u32string_view text, std::size_t at) const;
  std::optional<std::uint8_t> RephaCode(std::u32string_view text, std::size_t at) const;
  void EncodeSyllable(std::u32string_view syllable, const SyllableSpan& span, std::string& out);
  std::size_t EncodeUnit(std::u32string_view text, std::size_t at, bool final, std::string& out);
  void Mark(std::string& out);
};

UnicodeToLegacy::State::State(const FontChart& chart) {
  for (int code = kChartFirstCode; code <= kChartLastCode; ++code) {
    const auto& entry = chart.entries[code];
    if (!entry.Known()) continue;
    Unit unit{entry.codePoints, entry.length, static_cast<std::uint8_t>(code)};
    const char32_t first = entry.codePoints[0];
    std::int32_t& bucket = first < 0x10000 ? bucketOfBmp[first] : bucketOfAstral.try_emplace(first, -1).first->second;
    if (bucket < 0) {
      bucket = static_cast<std::int32_t>(buckets.size());
      buckets.emplace_back();
    }
    buckets[bucket].push_back(unit);
    if (entry.placement == Placement::kPreBase) preBaseCodes.try_emplace(entry.codePoints[0], code);
    if (entry.placement == Placement::kRepha) rephaCodes.try_emplace(entry.codePoints[0], code);
  }
  // Longest text first; among equal texts the lowest code (stable sort).
  for (auto& units : buckets) {
    std::stable_sort(units.begin(), units.end(),
                     [](const Unit& a, const Unit& b) { return a.length > b.length; });
    bucketHasLongCluster.push_back(std::any_of(units.begin(), units.end(), [](const Unit& u) {
      return u.length >= 3 && std::all_of(u.text.begin(), u.text.begin() + u.length, IsClusterPart);
    }));
  }
}

void UnicodeToLegacy::State::Mark(std::string& out) {
  if (marks.positions.size() < kMaxListedMarks) {
    marks.positions.push_back(written + (out.size() - startSize));
  }
  ++marks.count;
  out.push_back(static_cast<char>(kUnknownCharacterMark));
}

// The repha code when a repha (consonant, virama) starts at `at`.
std::optional<std::uint8_t> UnicodeToLegacy::State::RephaCode(std::u32string_view text,
                                                              std::size_t at) const {
  if (rephaCodes.empty() || at + 1 >= text.size() || !IsIndicVirama(text[at + 1])) {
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


// The length of the longest chart text at `at` made of cluster parts only.
std::size_t UnicodeToLegacy::State::ClusterUnitLength(std::u32string_view text,
                                                      std::size_t at) const {
  const char32_t first = text[at];
  const std::int32_t bucket = first < 0x10000 ? bucketOfBmp[first] : -1;
  if (first < 0x10000 && (bucket < 0 || !bucketHasLongCluster[bucket])) return 0;
  const auto* units = UnitsStartingWith(first);
  if (units == nullptr) return 0;
  for (const Unit& unit : *units) {
    if (unit.length > text.size() - at) continue;
    if (!unit.StartsLike(text.data() + at, unit.length)) continue;
    if (std::all_of(unit.text.begin(), unit.text.begin() + unit.length, IsClusterPart)) {
      return unit.length;
    }
  }
  return 0;
}

// The syllable that starts with the consonant (or repha) at `start`; none
// when it reaches the end of a chunk that is not the last.
std::optional<SyllableSpan> UnicodeToLegacy::State::ScanSyllable(std::u32string_view text,
                                                                 std::size_t start,
                                                                 bool final) const {
  const std::size_t n = text.size();
  SyllableSpan span;
  if (!final && start + 2 >= n && !rephaCodes.empty()) return std::nullopt;
  if (RephaCode(text, start) && start + 2 < n && IsIndicConsonant(text[start + 2])) {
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
  if (j >= n && !final) return std::nullopt;
  span.end = j;
  return span;
}

// Pre-base signs, then the cluster and the other signs, then the repha.
void UnicodeToLegacy::State::EncodeSyllable(std::u32string_view syllable, const SyllableSpan& span,
                                            std::string& out) {
  pieces.assign(syllable.substr(span.rephaLength, span.clusterEnd - span.rephaLength));
  for (char32_t sign : syllable.substr(span.clusterEnd)) {
    const auto parts = TwoPartVowel(sign);
    if (parts && preBaseCodes.count(parts->first)) {
      out.push_back(static_cast<char>(preBaseCodes.at(parts->first)));
      pieces.push_back(parts->second);
    } else if (const auto found = preBaseCodes.find(sign); found != preBaseCodes.end()) {
      out.push_back(static_cast<char>(found->second));
    } else {
      pieces.push_back(sign);
    }
  }
  const std::u32string_view rest = pieces;
  for (std::size_t i = 0; i < rest.size();) i += EncodeUnit(rest, i, true, out);
  if (span.rephaLength) out.push_back(static_cast<char>(*RephaCode(syllable, 0)));
}

// The longest chart text at `at`: its code, and how many code points it
// took; 0 when a longer text might continue into the next chunk.
std::size_t UnicodeToLegacy::State::EncodeUnit(std::u32string_view text, std::size_t at,
                                               bool final, std::string& out) {
  const std::size_t left = text.size() - at;
  if (const auto* units = UnitsStartingWith(text[at])) {
    if (units->front().length == 1) {  // the only text starting so
      out.push_back(static_cast<char>(units->front().code));
      return 1;
    }
    for (const Unit& unit : *units) {
      const std::size_t compare = std::min<std::size_t>(unit.length, left);
      if (!unit.StartsLike(text.data() + at, compare)) continue;
      if (unit.length > left) {
        if (!final) return 0;
        continue;
      }
      out.push_back(static_cast<char>(unit.code));
      return unit.length;
    }
  }
  if (const auto parts = TwoPartVowel(text[at])) {
    const std::u32string split{parts->first, parts->second};
    for (std::size_t i = 0; i < split.size();) i += EncodeUnit(split, i, true, out);
    return 1;
  }
  Mark(out);
  return 1;
}

std::size_t UnicodeToLegacy::State::Process(std::u32string_view text, bool final,
                                            std::string& out) {
  std::size_t i = 0;
  while (i < text.size()) {
    const char32_t cp = text[i];
    if (cp < static_cast<char32_t>(kChartFirstCode)) {
      out.push_back(static_cast<char>(cp));
      ++i;
    } else if (IndicClassOf(cp) & kIndicConsonant) {
      const auto span = ScanSyllable(text, i, final);
      if (!span) break;
      const SyllableSpan relative{span->rephaLength, span->clusterEnd - i, span->end - i};
      EncodeSyllable(text.substr(i, relative.end), relative, out);
      i = span->end;
    } else {
      const std::size_t taken = EncodeUnit(text, i, final, out);
      if (taken == 0) break;
      i += taken;
    }
  }
  return i;
}

UnicodeToLegacy::UnicodeToLegacy(const FontChart& chart)
    : state_(std::make_unique<State>(chart)) {}

UnicodeToLegacy::~UnicodeToLegacy() = default;

void UnicodeToLegacy::Feed(std::u32string_view text, std::string& out) {
  State& s = *state_;
  s.startSize = out.size();
  if (s.carry.empty()) {
    const std::size_t used = s.Process(text, false, out);
    s.carry.assign(text.substr(used));
  } else {
    s.carry += text;
    const std::size_t used = s.Process(s.carry, s.carry.size() > kMaxCarried, out);
    s.carry.erase(0, used);
  }
  s.written += out.size() - s.startSize;
}

void UnicodeToLegacy::Finish(std::string& out) {
  State& s = *state_;
  s.startSize = out.size();
  (void)s.Process(s.carry, true, out);
  s.carry.clear();
  s.written += out.size() - s.startSize;
}

const ConversionMarks& UnicodeToLegacy::Marks() const { return state_->marks; }

std::string ToLegacy(const FontChart& chart, std::u32string_view text, ConversionMarks* marks) {
  UnicodeToLegacy converter(chart);
  std::string out;
  out.reserve(text.size());
  converter.Feed(text, out);
  converter.Finish(out);
  if (marks) *marks = converter.Marks();
  return out;
}

}  // namespace kestrova::convert
