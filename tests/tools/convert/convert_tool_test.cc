// kestrova-convert run in-process on temporary folders: the sample sentence
// both ways in every encoding, charts from chart and layout files, bad files
// reported while the others convert, and command lines that are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

#include "app/convert/sample_chart.h"
#include "app/layout_file/layout_file.h"
#include "tools/convert/convert_run.h"
#include "tools/convert/convert_stream.h"

namespace kestrova::convert_tool {
namespace {

namespace fs = std::filesystem;

// kCodes is the sample font's byte form of kSentence; each conversion test expects one to become
// the other.
const std::string kCodes = "\x61\x53\x74\x4E\x83\x2C\x20\x54\x9C\x88\x20\x43\xA6\xC8\x21";
const std::string kSentence = "வணக்கம், தமிழ் இனிது!";

// UTF-8 text (BMP only) as UTF-16.
std::string Utf16(const std::string& utf8, bool big) {
  std::string out;
  // Decodes one UTF-8 sequence per pass. A lead byte of 0xE0 or more has two continuation bytes,
  // and 0xC0 or more has one. The lead's payload is masked with 0x3F >> extra, so é (C3 A9) gives
  // 0xC3 & 0x1F = 3, then 3 << 6 | 0x29 = 0xE9.
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = static_cast<unsigned char>(utf8[i]);
    const int extra = cp >= 0xE0 ? 2 : cp >= 0xC0 ? 1 : 0;
    if (extra) cp &= 0x3F >> extra;
    for (int k = 1; k <= extra; ++k) cp = cp << 6 | (utf8[i + k] & 0x3F);
    i += 1 + extra;
    // The code point is split into its high and low bytes; big decides which byte is written
    // first.
    const char hi = static_cast<char>(cp >> 8), lo = static_cast<char>(cp & 0xFF);
    out += big ? std::string{hi, lo} : std::string{lo, hi};
  }
  return out;
}

// Each test works in its own temporary folder, named with a random number, and TearDown removes it
// with everything written inside.
class ConvertToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    folder = fs::temp_directory_path() / ("kestrova-convert-test-" + std::to_string(random()));
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // Creates missing parent folders first, so nested inputs such as in/sub can be written in one
  // call.
  static void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Runs the tool in this process with the arguments as paths, returning its exit code.
  static int Run(const std::vector<std::string>& args) {
    return RunConvert(std::vector<fs::path>(args.begin(), args.end()));
  }
  std::string In(const char* name) const { return (folder / name).string(); }

  fs::path folder;
};

TEST_F(ConvertToolTest, TheSampleSentenceConvertsBothWaysInEveryEncoding) {
  Write(folder / "legacy.txt", kCodes);
  struct ToUnicode {
    const char* encoding;
    std::string expected;
  };
  // UTF-16 output starts with its byte order mark, while UTF-8 output is written with none.
  const ToUnicode outputs[] = {{"utf8", kSentence},
                               {"utf16le", "\xFF\xFE" + Utf16(kSentence, false)},
                               {"utf16be", "\xFE\xFF" + Utf16(kSentence, true)}};
  for (const auto& c : outputs) {
    SCOPED_TRACE(c.encoding);
    ASSERT_EQ(Run({"--to-unicode", "--sample-font", "--out-encoding", c.encoding, In("legacy.txt"),
                   "-o", In("unicode.txt")}), kExitConverted);
    EXPECT_EQ(Read(folder / "unicode.txt"), c.expected);
  }
  struct ToLegacy {
    const char* label;
    std::string input;
  };
  // Reading legacy text, the input encoding is taken from the mark when there is one, and UTF-8 is
  // assumed when there is none. Without -o the output goes beside the input, so in.txt becomes
  // in.legacy.txt.
  const ToLegacy inputs[] = {{"UTF-8 without a mark", kSentence},
                             {"UTF-8 with its mark", "\xEF\xBB\xBF" + kSentence},
                             {"UTF-16 LE by its mark", "\xFF\xFE" + Utf16(kSentence, false)},
                             {"UTF-16 BE by its mark", "\xFE\xFF" + Utf16(kSentence, true)}};
  for (const auto& c : inputs) {
    SCOPED_TRACE(c.label);
    Write(folder / "in.txt", c.input);
    ASSERT_EQ(Run({"--to-legacy", "--sample-font", In("in.txt")}), kExitConverted);
    EXPECT_EQ(Read(folder / "in.legacy.txt"), kCodes);  // beside its input
  }
  // Legacy text saved as Unicode holds the code page's characters of the codes.
  ASSERT_EQ(Run({"--to-legacy", "--sample-font", "--out-encoding", "utf8", In("in.txt")}), 0);
  const std::string western = Read(folder / "in.legacy.txt");
  EXPECT_EQ(western.substr(0, 4), "aStN");
  Write(folder / "western.txt", "\xEF\xBB\xBF" + western);
  ASSERT_EQ(Run({"--to-unicode", "--sample-font", In("western.txt")}), kExitConverted);
  EXPECT_EQ(Read(folder / "western.unicode.txt"), kSentence);
}

TEST_F(ConvertToolTest, TheChartComesFromAChartFileOrALayoutFile) {
  layout_file::LayoutRecord layout;
  layout.name = "Tamil";
  layout.fontName = "Kestrova Tamil";
  layout.chart = convert::SampleFontChart();
  Write(folder / "tamil.kestrova", layout_file::WriteLayoutText(layout));
  Write(folder / "tamil.chart", convert::WriteChartText(convert::SampleFontChart()));
  Write(folder / "legacy.txt", kCodes);
  for (const char* chart : {"tamil.kestrova", "tamil.chart"}) {
    SCOPED_TRACE(chart);
    // The output from the previous pass is deleted so that a stale file can't make this chart's
    // run pass.
    fs::remove(folder / "legacy.unicode.txt");
    ASSERT_EQ(Run({"--to-unicode", "--chart", In(chart), In("legacy.txt")}), kExitConverted);
    EXPECT_EQ(Read(folder / "legacy.unicode.txt"), kSentence);
  }
}

TEST_F(ConvertToolTest, BadFilesAreReportedAndTheOthersConvert) {
  const std::string bad = "good\xE0 text", zero = std::string("a\0b", 3);
  Write(folder / "in" / "a-good.txt", kSentence);
  Write(folder / "in" / "b-not-utf8.txt", bad);
  Write(folder / "in" / "sub" / "c-zero.txt", zero);
  Write(folder / "in" / "sub" / "d-good.txt", "\xFF\xFE" + Utf16(kSentence, false));
  fs::create_directories(folder / "out");
  // A folder input with -o is rebuilt under out/in, keeping its subfolders. The file with bad
  // UTF-8 and the one with a zero byte fail, so the run returns kExitSomeFailed while the two good
  // files still convert.
  EXPECT_EQ(Run({"--to-legacy", "--sample-font", In("in"), "-o", In("out")}), kExitSomeFailed);
  EXPECT_EQ(Read(folder / "out" / "in" / "a-good.txt"), kCodes);
  EXPECT_EQ(Read(folder / "out" / "in" / "sub" / "d-good.txt"), kCodes);
  // Failed files leave no output, whole or partial; inputs stay as they were.
  std::vector<std::string> written;
  // Only regular files are collected, so the folders made for the mirrored tree don't count as
  // output.
  for (const auto& entry : fs::recursive_directory_iterator(folder / "out")) {
    if (entry.is_regular_file()) written.push_back(entry.path().filename().string());
  }
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"a-good.txt", "d-good.txt"}));
  EXPECT_EQ(Read(folder / "in" / "b-not-utf8.txt"), bad);
  EXPECT_EQ(Read(folder / "in" / "sub" / "c-zero.txt"), zero);
}

// A file of several chunks (syllables and sequences cut where chunks end)
// converts as its lines do; a zero byte or a faulty sequence in a later
// chunk still fails the file and leaves no output.
TEST_F(ConvertToolTest, FilesOfManyChunksConvertWholeOrFail) {
  std::string text, codes;
  // Whole lines are added until the text spans at least three chunks, and codes grows line for
  // line, so the expected output matches at every chunk edge.
  while (text.size() < 3 * kChunkBytes) {
    text += kSentence + "\r\n";
    codes += kCodes + "\r\n";
  }
  struct Case {
    const char* label;
    std::string fault;
  };
  const Case cases[] = {{"good", ""}, {"zero", std::string(1, '\0')}, {"faulty", "\xE0\xAE"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::string input = text;
    // The fault goes in at 2 × kChunkBytes + 7, inside the third chunk, after two chunks would
    // already have converted. An empty fault leaves the text as it was.
    input.insert(2 * kChunkBytes + 7, c.fault);
    Write(folder / "many.txt", input);
    fs::remove(folder / "many.legacy.txt");
    // The output is deleted before each run, so the existence check reflects this run only.
    const int exit = Run({"--to-legacy", "--sample-font", In("many.txt")});
    if (c.fault.empty()) {
      EXPECT_EQ(exit, kExitConverted);
      EXPECT_EQ(Read(folder / "many.legacy.txt"), codes);
    } else {
      EXPECT_EQ(exit, kExitSomeFailed);
      EXPECT_FALSE(fs::exists(folder / "many.legacy.txt"));
    }
  }
}

TEST_F(ConvertToolTest, CommandLinesThatCannotWorkAreRefused) {
  Write(folder / "a.txt", kCodes);
  // bad.chart is the chart that fails to read in one case, and it also serves as the second input
  // in the last case.
  Write(folder / "bad.chart", "65 U+0041\n300 U+0042\n");
  fs::create_directories(folder / "dir");
  struct Case {
    const char* label;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"no direction", {"--sample-font", In("a.txt")}},
      {"no chart", {"--to-unicode", In("a.txt")}},
      {"two charts", {"--to-unicode", "--sample-font", "--chart", In("bad.chart"), In("a.txt")}},
      {"a chart that does not read", {"--to-unicode", "--chart", In("bad.chart"), In("a.txt")}},
      {"unknown option", {"--to-unicode", "--sample-font", "--fast", In("a.txt")}},
      {"unknown encoding", {"--to-unicode", "--sample-font", "--in-encoding", "ebcdic", In("a.txt")}},
      {"no input", {"--to-unicode", "--sample-font"}},
      {"missing input", {"--to-unicode", "--sample-font", In("none.txt")}},
      {"folder without -o", {"--to-unicode", "--sample-font", In("dir")}},
      {"output over its input", {"--to-unicode", "--sample-font", In("a.txt"), "-o", In("a.txt")}},
      {"two inputs, one output file",
       {"--to-unicode", "--sample-font", In("a.txt"), In("bad.chart"), "-o", In("one.txt")}},
  };
  // Every one of these command lines must return kExitUsage.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Run(c.args), kExitUsage);
  }
  // Even when named as the output, a.txt keeps its bytes, and the single output file of the
  // two-input case is never created.
  EXPECT_EQ(Read(folder / "a.txt"), kCodes);
  EXPECT_FALSE(fs::exists(folder / "one.txt"));
}

}  // namespace
}  // namespace kestrova::convert_tool
