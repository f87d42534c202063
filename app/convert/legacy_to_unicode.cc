// Legacy codes to Unicode. The converter holds the syllable it is building
// (a consonant cluster and the signs after it) and the pre-base signs that
// wait for their cluster; everything before them is already written out.
#include "app/convert/conversion.h"
#include "app/convert/indic_script.h"

namespace kestrova::convert {
namespace {

// A syllable or a row of waiting signs longer than this is malformed text;
// it is written out as it stands, so memory stays bounded.
constexpr std::size_t kMaxHeld = 64;

// What the converter needs of one code, worked out once per chart.
struct CodeInfo {
  std::u32string text;
  Placement placement = Placement::kLogical;
  bool known = false;
  bool startsConsonant = false;   // begins a cluster
  bool startsInCluster = false;   // nukta, virama, joiner: stays in the cluster
  bool startsSign = false;        // a vowel sign or modifier: comes after the cluster
  bool endsJoiningVirama = false; // the next consonant joins its cluster
  bool plain = false;             // none of the above and logical: written as it is
};

CodeInfo InfoOf(const ChartEntry& entry) {
  CodeInfo info;
  info.known = entry.Known();
  if (!info.known) return info;
  info.text = std::u32string(entry.Text());
  info.placement = entry.placement;
  const char32_t first = info.text.front(), last = info.text.back();
  info.startsConsonant = IsIndicConsonant(first);
  info.startsInCluster = IsIndicNukta(first) || IsIndicVirama(first) || IsJoinerControl(first);
  info.startsSign = IsIndicVowelSignOrModifier(first);
  info.endsJoiningVirama = IsIndicVirama(last) && ViramaJoins(last);
  info.plain = info.placement == Placement::kLogical && !info.startsConsonant &&
               !info.startsInCluster && !info.startsSign;
  return info;
}

}  // namespace

struct LegacyToUnicode::State {
  std::array<CodeInfo, 256> codes;
  std::u32string syllable;  // the cluster and the signs after it, while buffering
  std::u32string pending;   // pre-base signs waiting for their cluster
  bool hasRepha = false;    // the chart has repha codes
  bool inSyllable = false;
  // A syllable is held only while something may still go before its end
  // (waiting pre-base signs) or before its start (a repha); otherwise its
  // text is written out at once.
  bool buffering = false;
  bool clusterJoins = false;
  ConversionMarks marks;
  std::uint64_t written = 0;  // code points appended before this chunk

  // Writes out the syllable, with signs still waiting after its cluster.
  void Flush(std::u32string& out) {
    out += syllable;
    out += pending;
    syllable.clear();
    pending.clear();
    clusterJoins = inSyllable = buffering = false;
  }

  void Put(std::u32string_view text, std::u32string& out) {
    if (buffering) {
      syllable += text;
    } else {
      out += text;
    }
  }

  void StartSyllable(std::u32string_view text, std::u32string& out) {
    inSyllable = true;
    buffering = hasRepha || !pending.empty();
    Put(text, out);
  }

  // Puts the waiting signs after the cluster, before `sign`; a waiting sign
  // and the second part of its two-part vowel become that vowel.
  void AppendSign(std::u32string_view sign, std::u32string& out) {
    if (!pending.empty()) {
      const auto whole =
          sign.empty() ? std::nullopt : ComposeTwoPartVowel(pending.back(), sign.front());
      if (whole) {
        pending.back() = *whole;
        sign.remove_prefix(1);
      }
      syllable += pending;
      pending.clear();
    }
    Put(sign, out);
  }

  void Mark(std::u32string& out, std::size_t startSize) {
    Flush(out);
    if (marks.positions.size() < kMaxListedMarks) {
      marks.positions.push_back(written + (out.size() - startSize));
    }
    ++marks.count;
    out.push_back(kUnknownCodeMark);
  }

  void Logical(const CodeInfo& info, std::u32string& out);
  void Repha(const CodeInfo& info, std::u32string& out);
  void Code(std::uint8_t code, std::u32string& out, std::size_t startSize);
};

void LegacyToUnicode::State::Logical(const CodeInfo& info, std::u32string& out) {
  const bool continues = inSyllable && (info.startsInCluster || info.startsSign ||
                                        (info.startsConsonant && clusterJoins));
  if (continues && info.startsSign) {
    AppendSign(info.text, out);
  } else if (continues) {
    Put(info.text, out);
  } else if (info.startsConsonant) {
    if (inSyllable) Flush(out);
    StartSyllable(info.text, out);
  } else {
    Flush(out);
    out += info.text;
    return;
  }
  clusterJoins = info.endsJoiningVirama;
  if (syllable.size() > kMaxHeld) Flush(out);
}

// A repha stored after its syllable goes before it.
void LegacyToUnicode::State::Repha(const CodeInfo& info, std::u32string& out) {
  if (!inSyllable) {
    Flush(out);
    out += info.text;
    return;
  }
  AppendSign(U"", out);
  syllable.insert(0, info.text);
  Flush(out);
}

void LegacyToUnicode::State::Code(std::uint8_t code, std::u32string& out, std::size_t startSize) {
  if (code < kChartFirstCode) {
    Flush(out);
    out.push_back(code);
    return;
  }
  const CodeInfo& info = codes[code];
  if (!info.known) return Mark(out, startSize);
  if (info.plain && !inSyllable && pending.empty()) {
    out += info.text;
    return;
  }
  switch (info.placement) {
    case Placement::kPreBase:
      if (inSyllable || pending.size() >= kMaxHeld) Flush(out);
      pending += info.text;
      return;
    case Placement::kRepha: return Repha(info, out);
    case Placement::kLogical: return Logical(info, out);
  }
}

LegacyToUnicode::LegacyToUnicode(const FontChart& chart) : state_(std::make_unique<State>()) {
  for (int code = 0; code < 256; ++code) {
    state_->codes[code] = InfoOf(chart.entries[code]);
    state_->hasRepha |= chart.entries[code].placement == Placement::kRepha;
  }
}

LegacyToUnicode::~LegacyToUnicode() = default;

void LegacyToUnicode::Feed(std::string_view codes, std::u32string& out) {
  const std::size_t startSize = out.size();
  for (char c : codes) state_->Code(static_cast<std::uint8_t>(c), out, startSize);
  state_->written += out.size() - startSize;
}

void LegacyToUnicode::Finish(std::u32string& out) {
  const std::size_t startSize = out.size();
  state_->Flush(out);
  state_->written += out.size() - startSize;
}

const ConversionMarks& LegacyToUnicode::Marks() const { return state_->marks; }

std::u32string ToUnicode(const FontChart& chart, std::string_view codes, ConversionMarks* marks) {
  LegacyToUnicode converter(chart);
  std::u32string out;
  out.reserve(codes.size() * 2);
  converter.Feed(codes, out);
  converter.Finish(out);
  if (marks) *marks = converter.Marks();
  return out;
}

}  // namespace kestrova::convert
