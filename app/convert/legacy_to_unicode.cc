// Legacy codes to Unicode. The converter holds the syllable it is building
// (a consonant cluster and the signs after it) and the pre-base signs that
// wait for their cluster; everything before them is already written out.
//
// With a chart without repha and nothing waiting, every code but a pre-base
// sign or an unknown code is written as its text whatever its neighbours, so
// such runs go through a loop of one table read and one copy per code. The
// loop also takes the common pre-base syllable whole (the sign, a consonant
// code that cannot join the next, and a code that surely ends the cluster);
// the state machine takes any other code that ends the run.
#include <algorithm>
#include <cstring>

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

// A code as the run loop sees it: its text padded to four code points and
// its length; length 0 for a code the run loop leaves to the state machine,
// but for a one-sign pre-base code, which it may take with what follows.
// The flags say how a logical code meets a pre-base syllable.
enum RunFlags : std::uint8_t {
  kRunPreBase = 1,
  kRunClosedConsonant = 2,  // starts a cluster that the next code cannot join
  kRunInCluster = 4,        // starts with a nukta, virama or joiner
  kRunSign = 8,             // starts with a vowel sign or modifier
};
struct RunCode {
  std::array<char32_t, kMaxChartCodePoints> text{};
  std::uint8_t length = 0;
  std::uint8_t flags = 0;
};

RunCode RunCodeOf(int code, const ChartEntry& entry, const CodeInfo& info) {
  RunCode run;
  if (code < kChartFirstCode) {
    run.text[0] = static_cast<char32_t>(code);
    run.length = 1;
  } else if (entry.Known() && entry.placement == Placement::kLogical) {
    run.text = entry.codePoints;
    run.length = entry.length;
    if (info.startsConsonant && !info.endsJoiningVirama) run.flags |= kRunClosedConsonant;
    if (info.startsInCluster) run.flags |= kRunInCluster;
    if (info.startsSign) run.flags |= kRunSign;
  } else if (entry.placement == Placement::kPreBase && entry.length == 1) {
    run.text = entry.codePoints;
    run.flags = kRunPreBase;
  }
  return run;
}

// Codes per round of the run loop: four code points each at most fill the
// block; a pre-base syllable taken whole (three codes) may pass the round's
// end by two codes.
constexpr std::size_t kRunRound = 256;
constexpr std::size_t kRunBlock = (kRunRound + 2) * kMaxChartCodePoints;

// For a pre-base sign: the signs that make a two-part vowel with it, and
// that vowel (no sign has more than three; the rest stay zero).
struct SecondPart {
  char32_t sign = 0, whole = 0;
};
using SecondParts = std::array<SecondPart, 3>;

SecondParts SecondPartsOf(char32_t first) {
  SecondParts parts{};
  std::size_t count = 0;
  for (const TwoPartVowelSign& vowel : TwoPartVowelSigns()) {
    if (vowel.first == first && count < parts.size()) parts[count++] = {vowel.second, vowel.whole};
  }
  return parts;
}

}  // namespace

struct LegacyToUnicode::State {
  std::array<CodeInfo, 256> codes;
  std::array<RunCode, 256> runCodes;
  std::array<SecondParts, 256> secondParts;  // of the pre-base codes the run loop takes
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

  // Nothing held and nothing can be: the neighbours of a code change nothing
  // until a pre-base sign comes (which the state machine starts afresh).
  bool Idle() const { return !hasRepha && !buffering && pending.empty(); }

  void Logical(const CodeInfo& info, std::u32string& out);
  void Repha(const CodeInfo& info, std::u32string& out);
  void Code(std::uint8_t code, std::u32string& out, std::size_t startSize);
  std::size_t Run(std::string_view input, std::size_t at, std::u32string& out) const;
  std::size_t PreBaseSyllable(std::string_view input, std::size_t at, char32_t*& put) const;
};

// The pre-base sign at `at`, when the consonant code after it cannot join
// the next and the code after that ends the cluster or is a sign: the
// consonant's text, then the sign, made one with the second part of a
// two-part vowel that follows, as the state machine writes them; the number
// of codes taken, 0 to leave them to the state machine.
std::size_t LegacyToUnicode::State::PreBaseSyllable(std::string_view input, std::size_t at,
                                                    char32_t*& put) const {
  if (at + 2 >= input.size()) return 0;
  const RunCode& consonant = runCodes[static_cast<std::uint8_t>(input[at + 1])];
  const RunCode& next = runCodes[static_cast<std::uint8_t>(input[at + 2])];
  if (!(consonant.flags & kRunClosedConsonant) || (next.flags & kRunInCluster)) return 0;
  const char32_t sign = runCodes[static_cast<std::uint8_t>(input[at])].text[0];
  std::memcpy(put, consonant.text.data(), sizeof consonant.text);
  put += consonant.length;
  if (!(next.flags & kRunSign)) {
    *put++ = sign;
    return 2;
  }
  char32_t whole = 0;
  for (const SecondPart& part : secondParts[static_cast<std::uint8_t>(input[at])]) {
    if (part.sign == next.text[0]) whole = part.whole;
  }
  // The whole vowel takes the place of the sign and of the second part.
  if (whole == 0) *put++ = sign;
  std::memcpy(put, next.text.data(), sizeof next.text);
  if (whole != 0) *put = whole;
  put += next.length;
  return 3;
}

// Writes the codes from `at` that the run loop takes, a block at a time; the
// position of the first code it does not take.
std::size_t LegacyToUnicode::State::Run(std::string_view input, std::size_t at,
                                        std::u32string& out) const {
  char32_t block[kRunBlock];
  bool stopped = false;
  while (at < input.size() && !stopped) {
    const std::size_t end = std::min(input.size(), at + kRunRound);
    char32_t* put = block;
    while (at < end) {
      const RunCode& code = runCodes[static_cast<std::uint8_t>(input[at])];
      if (code.length != 0) {
        std::memcpy(put, code.text.data(), sizeof code.text);
        put += code.length;
        ++at;
        continue;
      }
      const std::size_t taken = (code.flags & kRunPreBase) ? PreBaseSyllable(input, at, put) : 0;
      if (taken == 0) {
        stopped = true;
        break;
      }
      at += taken;
    }
    out.append(block, static_cast<std::size_t>(put - block));
  }
  return at;
}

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
    const ChartEntry& entry = chart.entries[code];
    state_->codes[code] = InfoOf(entry);
    state_->hasRepha |= entry.placement == Placement::kRepha;
    state_->runCodes[code] = RunCodeOf(code, entry, state_->codes[code]);
    if (state_->runCodes[code].flags & kRunPreBase) {
      state_->secondParts[code] = SecondPartsOf(entry.codePoints[0]);
    }
  }
}

LegacyToUnicode::~LegacyToUnicode() = default;

void LegacyToUnicode::Feed(std::string_view codes, std::u32string& out) {
  State& s = *state_;
  const std::size_t startSize = out.size();
  for (std::size_t at = 0; at < codes.size();) {
    if (s.Idle()) at = s.Run(codes, at, out);
    if (at < codes.size()) s.Code(static_cast<std::uint8_t>(codes[at++]), out, startSize);
  }
  s.written += out.size() - startSize;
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
