// Conversion speed for 100 MB of legacy text in the sample font, both ways,
// beside iconv converting the same bytes from Windows-1252 to UTF-8 in the
// same run: a pure table conversion, the practical limit. Each figure is MB/s
// of legacy text (bytes_per_second); the goal is at least half of iconv's.
// Text goes through in 64 KB chunks, as kestrova-convert reads files; UTF-8
// to legacy is read straight by the converter, as kestrova-convert does.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <string>

#include "app/convert/conversion.h"
#include "app/convert/sample_chart.h"
#include "app/convert/text_encoding.h"

namespace {

using namespace kestrova::convert;

constexpr std::size_t kLegacyBytes = 100u << 20;
constexpr std::size_t kChunk = 1 << 16;

// Running Tamil in the sample font: words with pre-base signs, two-part
// vowels, pulli forms, punctuation and line ends.
const std::string& LegacyText() {
  static const std::string text = [] {
    const std::string line =
        "\x61\x53\x74\x4E\x83\x2C\x20\x54\x9C\x88\x20\x43\xA6\xC8\x21\x20"  // the README's sentence
        "\x70\x56\x6B\x75\x4E\x86\x20\x72\x54\x20\x71\x54\x6B\x20\x70\x4E\x73\x2E\x0D\x0A";
    std::string out;
    out.reserve(kLegacyBytes + line.size());
    while (out.size() < kLegacyBytes) out += line;
    out.resize(kLegacyBytes);
    return out;
  }();
  return text;
}

// The same text in UTF-8, as a Unicode file holds it.
const std::string& UnicodeText() {
  static const std::string text = [] {
    const CodePage western = CodePage::Western();
    LegacyToUnicode converter(SampleFontChart());
    TextEncoder encoder(Encoding::kUtf8, western);
    std::u32string unicode;
    std::string out;
    const std::string& legacy = LegacyText();
    for (std::size_t at = 0; at < legacy.size(); at += kChunk) {
      unicode.clear();
      converter.Feed(std::string_view(legacy).substr(at, kChunk), unicode);
      encoder.Feed(unicode, out);
    }
    unicode.clear();
    converter.Finish(unicode);
    encoder.Feed(unicode, out);
    return out;
  }();
  return text;
}

void BM_LegacyToUnicodeUtf8(benchmark::State& state) {
  const std::string& legacy = LegacyText();
  const CodePage western = CodePage::Western();
  std::u32string unicode;
  std::string out;
  for (auto _ : state) {
    LegacyToUnicode converter(SampleFontChart());
    TextEncoder encoder(Encoding::kUtf8, western);
    for (std::size_t at = 0; at < legacy.size(); at += kChunk) {
      unicode.clear();
      out.clear();
      converter.Feed(std::string_view(legacy).substr(at, kChunk), unicode);
      encoder.Feed(unicode, out);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * legacy.size()));
}
BENCHMARK(BM_LegacyToUnicodeUtf8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnicodeUtf8ToLegacy(benchmark::State& state) {
  const std::string& utf8 = UnicodeText();
  const CodePage western = CodePage::Western();
  std::string out;
  for (auto _ : state) {
    TextDecoder decoder(Encoding::kUtf8, western);
    UnicodeToLegacy converter(SampleFontChart());
    for (std::size_t at = 0; at < utf8.size(); at += kChunk) {
      out.clear();
      converter.FeedUtf8(std::string_view(utf8).substr(at, kChunk), decoder, out);
      benchmark::DoNotOptimize(out.data());
    }
  }
  // Counted in legacy bytes, to compare with the other direction and iconv.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * LegacyText().size()));
}
BENCHMARK(BM_UnicodeUtf8ToLegacy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IconvCp1252ToUtf8(benchmark::State& state) {
  const std::string& legacy = LegacyText();
  std::string out(kChunk * 3, '\0');
  for (auto _ : state) {
    iconv_t cd = iconv_open("UTF-8", "CP1252");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
      state.SkipWithError("iconv has no CP1252");
      return;
    }
    for (std::size_t at = 0; at < legacy.size(); at += kChunk) {
      char* in = const_cast<char*>(legacy.data() + at);
      std::size_t inLeft = std::min(kChunk, legacy.size() - at);
      char* outAt = out.data();
      std::size_t outLeft = out.size();
      // iconv stops at the five bytes CP1252 leaves undefined; the text has none.
      if (iconv(cd, &in, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1)) {
        state.SkipWithError("iconv stopped");
        break;
      }
      benchmark::DoNotOptimize(out.data());
    }
    iconv_close(cd);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * legacy.size()));
}
BENCHMARK(BM_IconvCp1252ToUtf8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
