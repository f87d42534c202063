// Layout files: exact round trips, hand-written files, refused files with
// their lines and messages, reading from disk, and the file names offered.
#include "app/layout_file/layout_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "app/layout_file/single_byte_text.h"

namespace kestrova::layout_file {
namespace {

namespace fs = std::filesystem;

// Texts made of bytes a user may type or a store may hold: quotes, %,
// backslash, #, letters beyond ASCII, control bytes; never blank.
std::string RandomText(std::mt19937& rng, std::size_t maxLength) {
  // The special bytes mix the characters the layout format gives meaning to (quotes, backslash, #,
  // brackets, spaces and tabs) with bytes beyond ASCII and control bytes, so every round trip
  // meets them often instead of by luck.
  static const std::string kSpecial = "\"'%\\#[] \t\xE9\xFC\x80\x81\x9D\xFF\x01\x7F";
  // Lengths start at 1, so a text is never empty; the upper bound is the caller's field limit,
  // which keeps each text within the length the reader accepts.
  std::uniform_int_distribution<std::size_t> length(1, maxLength);
  std::uniform_int_distribution<int> pick(0, 3), anyByte(0, 255), special(0, kSpecial.size() - 1);
  std::string out(length(rng), ' ');
  // pick gives 0 one time in four, so about a quarter of the bytes come from kSpecial and the rest
  // are spread evenly over all 256 byte values, 0 included.
  for (char& c : out) c = pick(rng) == 0 ? kSpecial[special(rng)] : static_cast<char>(anyByte(rng));
  // A text made only of spaces is refused by the reader as empty after trimming, so its first byte
  // is forced to a letter to keep the layout readable.
  if (out.find_first_not_of(' ') == std::string::npos) out[0] = 'x';
  return out;
}

LayoutRecord RandomLayout(std::mt19937& rng) {
  LayoutRecord r;
  r.name = RandomText(rng, kMaxNameLength);
  r.fontName = RandomText(rng, kMaxFontNameLength);
  // The link key takes any of the 256 codes, 0 included; the reader accepts 0 to 255, with 0
  // meaning no link key.
  r.linkKey = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 255)(rng));
  // assigned gives 0 one time in three, leaving about a third of the entries unassigned; the
  // others draw a code from kLowestCode to kHighestCode, which the refusal cases below show as 33
  // to 255.
  std::uniform_int_distribution<int> code(kLowestCode, kHighestCode), assigned(0, 2);
  // Every entry of the assignment table is drawn, across all key types, so each heading and each
  // key name the writer uses gets exercised.
  for (auto& entry : r.assignments) entry = assigned(rng) == 0 ? 0 : code(rng);
  return r;
}

// Writes the record as text and reads that text straight back, for tests that only look at the
// result of a round trip.
ReadResult ReadBack(const LayoutRecord& r) { return ReadLayoutText(WriteLayoutText(r)); }

// Takes the text by value and returns it with every occurrence of from replaced by to, left to
// right.
std::string Replace(std::string text, std::string_view from, std::string_view to) {
  // Resuming at the end of the inserted text means inserted text is never searched again; for
  // example, "\r\n" to "\n" turns "a\r\n\r\nb" into "a\n\nb".
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
  return text;
}

TEST(LayoutFileTest, RandomLayoutsComeBackExactly) {
  // A fixed seed gives the same 2000 layouts on every run, so a failing layout can be reproduced.
  std::mt19937 rng(19);
  for (int i = 0; i < 2000; ++i) {
    const LayoutRecord r = RandomLayout(rng);
    const std::string text = WriteLayoutText(r);
    // The written text must be valid UTF-8 even though names and font names hold arbitrary single
    // bytes, so the writer has to translate them.
    ASSERT_FALSE(FirstInvalidUtf8(text).has_value()) << text;
    // Each text is read as written, with CR-LF line ends, and again with bare LF ends, so the
    // reader must accept both.
    for (const std::string& variant : {text, Replace(text, "\r\n", "\n")}) {
      const ReadResult back = ReadLayoutText(variant);
      // On failure, the reader's error with its line is shown together with the text it refused.
      ASSERT_TRUE(std::holds_alternative<LayoutRecord>(back))
          << std::get<ReadError>(back).Describe() << "\n" << variant;
      // The comparison covers the whole record: name, font name, link key and every assignment.
      ASSERT_EQ(std::get<LayoutRecord>(back), r) << variant;
    }
  }
}

TEST(LayoutFileTest, WritesOnlyAssignedKeysUnderTheirHeadings) {
  LayoutRecord r;
  // The name holds a byte beyond ASCII, double quotes and a percent sign: the writer must
  // translate the first, escape the second and keep the third as is.
  r.name = "Caf\xE9 \"Tamil\" 100%";
  r.fontName = "Symbol";
  r.linkKey = 'M';
  r.assignments[AssignmentIndex(kKeyTypeNormal, 'a')] = 192;
  // Code 32 counts as unassigned, so this entry must not be written and reads back as 0.
  r.assignments[AssignmentIndex(kKeyTypeNormal, ' ')] = 32;  // a space is unassigned
  r.assignments[AssignmentIndex(kKeyTypeShift, '#')] = 163;
  r.assignments[AssignmentIndex(kKeyTypeLink, '[')] = 200;
  const std::string text = WriteLayoutText(r);
  // With no chart the first line names format version 1, and each line ends in CR-LF.
  EXPECT_TRUE(text.starts_with("Kestrova Layout 1\r\n"));
  // The single byte 0xE9 appears as its two-byte UTF-8 form, and each inner double quote gets a
  // backslash before it; the percent sign is not escaped.
  EXPECT_NE(text.find("Name \"Caf\xC3\xA9 \\\"Tamil\\\" 100%\"\r\n"), std::string::npos);
  // The link key is written as its decimal code, 77 for 'M', followed by a comment that shows the
  // character.
  EXPECT_NE(text.find("Link key 77  # M\r\n"), std::string::npos);
  // Under a heading each key line gives the key's name, its code and a comment showing the code's
  // character; a blank line ends the section, and '#' is written as the name Hash, since a bare #
  // starts a comment.
  EXPECT_NE(text.find("[Normal Keys]\r\na 192  # \xC3\x80\r\n\r\n[Shift Keys]\r\nHash 163"),
            std::string::npos);
  // The '[' key is written as itself; the reader tells such a key line from a heading, as the
  // hand-written file below also shows.
  EXPECT_NE(text.find("[Link Keys]\r\n[ 200"), std::string::npos);
  // Headings that have no assigned key are left out entirely, and so is the Space line whose code
  // 32 counts as unassigned.
  for (const char* absent : {"\nSpace", "[Ctrl Keys]", "[Alt Keys]", "[F2 Keys]"}) {
    EXPECT_EQ(text.find(absent), std::string::npos) << absent;
  }
  // Reading back changes just one thing: the code-32 entry becomes 0.
  LayoutRecord expected = r;
  expected.assignments[AssignmentIndex(kKeyTypeNormal, ' ')] = 0;
  EXPECT_EQ(std::get<LayoutRecord>(ReadBack(r)), expected);
}

TEST(LayoutFileTest, ReadsHandWrittenFiles) {
  // The text begins with a UTF-8 byte order mark and mixes letter case, extra spaces, tabs, one
  // CR-LF line end, comments after a bare #, and a hex escape; the Name line follows Font and Link
  // key, so header lines may come in any order.
  const std::string text =
      "\xEF\xBB\xBFkestrova layout 1   # written by hand\r"
      "\n"
      "  # a comment\n"
      "font \"Quillmarsh-K01\"\n"
      "LINK KEY 81#Q\n"
      "Name \"Hindi \\x41 \\\\ \xC3\xA9\"   # the name\n"
      "[ normal keys ]\n"
      "\ta\t170\n"
      "Space 33 # the space bar\n"
      "[ 34\n"
      "] 35#\n"
      "[Shift Keys]\n"
      "hash 200\n"
      "\" 201\n";
  const ReadResult result = ReadLayoutText(text);
  ASSERT_TRUE(std::holds_alternative<LayoutRecord>(result))
      << std::get<ReadError>(result).Describe();
  const LayoutRecord& r = std::get<LayoutRecord>(result);
  // The hex escape gives 'A', the doubled backslash gives one backslash, and the UTF-8 letter
  // comes back as its single Windows-1252 byte.
  EXPECT_EQ(r.name, "Hindi A \\ \xE9");
  EXPECT_EQ(r.fontName, "Quillmarsh-K01");
  // 81 is read as a decimal code, and the "#Q" after it is a comment even with no space before the
  // #.
  EXPECT_EQ(r.linkKey, 81);
  // Key types are given by number: 1 for the [Normal Keys] lines and 2 for the [Shift Keys] lines.
  struct Entry {
    int type, key, code;
  };
  const Entry entries[] = {{1, 'a', 170}, {1, ' ', 33}, {1, '[', 34}, {1, ']', 35},
                           {2, '#', 200}, {2, '"', 201}};
  // Counting the non-zero entries shows that nothing beyond the six listed lines was assigned.
  int assigned = 0;
  for (std::uint8_t code : r.assignments) assigned += code != 0;
  EXPECT_EQ(assigned, 6);
  for (const Entry& e : entries) EXPECT_EQ(r.assignments[AssignmentIndex(e.type, e.key)], e.code);
}

TEST(LayoutFileTest, LinkKeyIsOptionalAndEmptyTablesAreFine) {
  // There is no Link key line and no heading, so the link key stays 0 and every assignment stays
  // 0.
  const ReadResult result = ReadLayoutText("Kestrova Layout 1\nName \"N\"\nFont \"F\"\n");
  ASSERT_TRUE(std::holds_alternative<LayoutRecord>(result));
  // Braced in field order: name, font name, link key, then value-initialised assignments.
  EXPECT_EQ(std::get<LayoutRecord>(result), (LayoutRecord{"N", "F", 0, {}}));
}

// A valid head that the cases below continue.
constexpr char kHead[] = "Kestrova Layout 1\nName \"My Layout\"\nFont \"Arial\"\nLink key 0\n";

TEST(LayoutFileTest, RefusesBadFilesNamingTheLine) {
  struct Case {
    const char* label;
    std::string text;
    int line;
    const char* message;  // the message, or a part of it
  };
  const std::string head = kHead;
  const Case cases[] = {
      {"empty file", "", 1, "Not A Kestrova Layout File: The First Line Must Be \"Kestrova Layout 1\"."},
      {"no format line", "Name \"x\"\n", 1, "Not A Kestrova Layout File"},
      {"unknown format", "Kestrova Keyboard 1\n", 1, "Not A Kestrova Layout File"},
      {"version zero", "Kestrova Layout 0\n", 1, "Not A Kestrova Layout File"},
      {"newer version", "Kestrova Layout 3\n", 1,
       "The File Is Kestrova Layout Version 3; This Program Reads Version 2. Please Use A Newer Kestrova."},
      {"binary garbage", std::string("\x7F" "ELF\x02\x01\x01\x00\x00", 9), 1,
       "Not A Text File: The Line Holds The Control Byte 0x7F."},
      {"nul byte later", head + std::string("[Normal Keys]\na 1\x00" "2\n", 20), 6,
       "Not A Text File: The Line Holds The Control Byte 0x00."},
      {"invalid utf-8", head + "Name \"Caf\xE9\"\n", 5,
       "The Text Is Not UTF-8 (Byte 0xE9). Please Save The File As UTF-8 Text."},
      {"unknown key name", head + "[Normal Keys]\nab 200\n", 6,
       "Unknown Key Name \"ab\". A Key Is Its Character On A US Keyboard, Space Or Hash."},
      {"key outside its key type", head + "[Normal Keys]\nA 200\n", 6,
       "The Key \"A\" Is Not One Of The [Normal Keys]."},
      {"unshifted key under shift", head + "[Shift Keys]\n1 200\n", 6,
       "The Key \"1\" Is Not One Of The [Shift Keys]."},
      {"key before a heading", head + "a 200\n", 5,
       "The Key \"a\" Comes Before Any Key Type Heading Such As [Normal Keys]."},
      {"code too high", head + "[Alt Keys]\nz 256\n", 6, "The Code 256 Of Key \"z\" Is Outside 33 To 255."},
      {"code 32 is unassigned", head + "[F2 Keys]\nz 32\n", 6,
       "The Code 32 Of Key \"z\" Is Outside 33 To 255."},
      {"code not decimal", head + "[Ctrl Keys]\nz 0xC0\n", 6,
       "The Code Of Key \"z\" Must Be A Decimal Number From 33 To 255."},
      {"negative code", head + "[Ctrl Keys]\nz -5\n", 6, "Must Be A Decimal Number From 33 To 255."},
      {"huge code", head + "[Ctrl Keys]\nz 99999999999\n", 6, "Must Be A Decimal Number"},
      {"text after the code", head + "[Ctrl Keys]\nz 200 201\n", 6, "Must Be A Decimal Number"},
      {"no code", head + "[Link Keys]\nz   # none\n", 6, "The Key \"z\" Has No Code."},
      {"heading given twice", head + "[Normal Keys]\na 200\n\n[Shift Keys]\nA 100\n[Normal Keys]\n",
       10, "The Heading [Normal Keys] Is Given Twice (First On Line 5)."},
      {"key given twice in one type", head + "[Normal Keys]\na 200\nb 201\na 202\n", 8,
       "The Key \"a\" Is Given Twice In [Normal Keys] (First On Line 6)."},
      {"unknown heading", head + "[Caps Keys]\n", 5,
       "Unknown Key Type Heading [Caps Keys]. The Headings Are [Normal Keys], [Shift Keys], "
       "[Ctrl Keys], [Alt Keys], [F2 Keys] And [Link Keys]."},
      {"unclosed heading", head + "[Normal Keys\n", 5, "A Key Type Heading Is Written In Square Brackets"},
      {"name empty after trimming", "Kestrova Layout 1\nName \"   \"\n", 2, "The Name Is Empty."},
      {"name too long", "Kestrova Layout 1\nName \"" + std::string(31, 'n') + "\"\n", 2,
       "The Name Is Longer Than 30 Characters."},
      {"font too long", "Kestrova Layout 1\nFont \"" + std::string(51, 'f') + "\"\n", 2,
       "The Font Name Is Longer Than 50 Characters."},
      {"font empty", "Kestrova Layout 1\nFont \"\"\n", 2, "The Font Name Is Empty."},
      {"name not quoted", "Kestrova Layout 1\nName My Layout\n", 2,
       "The Name Must Be In Double Quotes, Such As Name \"My Layout\"."},
      {"name unclosed", "Kestrova Layout 1\nName \"My Layout\n", 2,
       "The Closing Double Quote Of The Name Is Missing."},
      {"bad escape", "Kestrova Layout 1\nName \"a\\qb\"\n", 2, "Unknown Escape In The Name"},
      {"letter beyond the code page", "Kestrova Layout 1\nName \"\xE0\xAE\x85\"\n", 2,
       "The Letter \"\xE0\xAE\x85\" Of The Name Has No Place In The Program's Western (Windows-1252) Text."},
      {"text after the name", "Kestrova Layout 1\nName \"a\" b\n", 2, "Unexpected Text After The Name"},
      {"name twice", head + "Name \"Other\"\n", 5, "The Name Is Given Twice (First On Line 2)."},
      {"link key twice", head + "Link key 0\n", 5, "The Link Key Is Given Twice (First On Line 4)."},
      {"link key too high", "Kestrova Layout 1\nLink key 256\n", 2,
       "The Link Key Must Be A Code From 0 To 255 (0 For None)."},
      {"link key a letter", "Kestrova Layout 1\nLink key M\n", 2, "The Link Key Must Be A Code"},
      {"no name", "Kestrova Layout 1\nFont \"Arial\"\n", 0,
       "The File Gives No Layout Name (A Line Such As Name \"My Layout\")."},
      {"no font", "Kestrova Layout 1\nName \"x\"\n", 0,
       "The File Gives No Font (A Line Such As Font \"Arial\")."},
  };
  // In "heading given twice" the count runs [Normal Keys] at 5, a blank at 7, [Shift Keys] at 8,
  // and the repeated heading at 10.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const ReadResult result = ReadLayoutText(c.text);
    // ASSERT leaves the test before std::get could throw bad_variant_access when a bad text was
    // wrongly accepted.
    ASSERT_TRUE(std::holds_alternative<ReadError>(result));
    const ReadError& error = std::get<ReadError>(result);
    EXPECT_EQ(error.line, c.line);
    // The message only has to contain the case's text, so a case may give just the part that
    // matters.
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
  }
}

TEST(LayoutFileTest, DescribeNamesTheLine) {
  EXPECT_EQ((ReadError{12, "The Key \"a\" Has No Code."}).Describe(),
            "Line 12: The Key \"a\" Has No Code.");
  EXPECT_EQ((ReadError{0, "Whole."}).Describe(), "Whole.");
}

class LayoutFileOnDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the run's random seed and the test's name, so each test has a folder
    // of its own.
    dir_ = fs::temp_directory_path() /
           ("kestrova_layout_file_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clearing first removes any leftovers, so each test starts from an empty folder.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // Removes the folder and every file in it, whatever the test left.
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(LayoutFileOnDiskTest, WritesAndReadsAFile) {
  std::mt19937 rng(7);
  const LayoutRecord r = RandomLayout(rng);
  // The file name holds a letter beyond ASCII, given as UTF-8, so paths outside ASCII are covered.
  const fs::path path = dir_ / fs::path(u8"Caf\u00e9 layout.kestrova");
  ASSERT_TRUE(WriteLayoutFile(path, r));
  EXPECT_EQ(std::get<LayoutRecord>(ReadLayoutFile(path)), r);
  // Writing into a folder that does not exist returns false; the folder is not created.
  EXPECT_FALSE(WriteLayoutFile(dir_ / "missing folder" / "x.kestrova", r));
}

TEST_F(LayoutFileOnDiskTest, RefusesFilesItCannotTake) {
  const fs::path big = dir_ / "big.kestrova";
  // big holds kHead plus kMaxFileBytes more bytes, so it is over the limit by the length of the
  // head.
  std::ofstream(big, std::ios::binary) << kHead << std::string(kMaxFileBytes, '#');
  const fs::path exact = dir_ / "exact.kestrova";
  // The '#' turns the padding that follows on the same line into a comment, so the padded file is
  // still a valid layout.
  std::string padded = std::string(kHead) + "#";
  // Padding with kMaxFileBytes minus the current size brings the file to exactly kMaxFileBytes,
  // and the limit is inclusive, so this file must be read.
  padded += std::string(kMaxFileBytes - padded.size(), ' ');
  std::ofstream(exact, std::ios::binary) << padded;
  struct Case {
    const char* label;
    fs::path path;
    const char* message;  // "" when the file is read
  };
  const Case cases[] = {
      {"missing file", dir_ / "gone.kestrova", "The File Could Not Be Read"},
      {"a folder", dir_, "The File Could Not Be Read"},
      {"over 1 MiB", big, "The File Is Larger Than 1 MB: It Is Not A Kestrova Layout File."},
      {"exactly 1 MiB", exact, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const ReadResult result = ReadLayoutFile(c.path);
    // An empty message marks a case that must be read successfully.
    if (*c.message == '\0') {
      EXPECT_TRUE(std::holds_alternative<LayoutRecord>(result));
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<ReadError>(result));
    // These faults stop the read before any line is parsed, so line is 0.
    EXPECT_EQ(std::get<ReadError>(result).line, 0);
    EXPECT_TRUE(std::get<ReadError>(result).message.starts_with(c.message));
  }
}

// File steps that fail on request: the new file cannot be made, runs out of
// space half-way (leaving that half), or cannot be moved over the target.
class FaultySteps : public FileWriteSteps {
 public:
  // The fault to inject; kNone leaves every step to the base class.
  enum Fault { kNone, kCannotCreate, kCutShort, kCannotReplace } fault = kNone;

  // kCannotCreate fails with nothing written, and kCutShort writes the first half of the bytes to
  // path and then reports failure, leaving a partial file behind for the writer to deal with.
  bool WriteNew(const fs::path& path, std::string_view bytes) override {
    if (fault == kCannotCreate) return false;
    if (fault == kCutShort) {
      std::ofstream(path, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
      return false;
    }
    return FileWriteSteps::WriteNew(path, bytes);
  }
  bool Replace(const fs::path& from, const fs::path& to) override {
    // Under kCannotReplace the && short-circuits, so the base Replace is never called and both
    // files stay where they are.
    return fault != kCannotReplace && FileWriteSteps::Replace(from, to);
  }
};

// An export over an existing file writes a new file beside it and moves it
// in: a failure at any step leaves the earlier file whole and nothing beside
// it; only a write that got through replaces it.
TEST_F(LayoutFileOnDiskTest, AWriteFailingAtAnyStepLeavesTheEarlierFileWhole) {
  struct Case {
    const char* label;
    FaultySteps::Fault fault;
  };
  const Case cases[] = {
      {"every step works", FaultySteps::kNone},
      {"the new file cannot be made", FaultySteps::kCannotCreate},
      {"the new file is cut short", FaultySteps::kCutShort},
      {"the new file cannot replace the old", FaultySteps::kCannotReplace},
  };
  std::mt19937 rng(11);
  const LayoutRecord earlier = RandomLayout(rng);
  const LayoutRecord later = RandomLayout(rng);
  const fs::path path = dir_ / "Layout.kestrova";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Every case begins with a fresh, successful export of earlier, which also overwrites whatever
    // the previous case left.
    ASSERT_TRUE(WriteLayoutFile(path, earlier));
    FaultySteps steps;
    steps.fault = c.fault;
    // This overload of WriteLayoutFile runs its file steps through the given FaultySteps.
    const bool written = WriteLayoutFile(path, later, steps);
    // Only the fault-free case may report success.
    EXPECT_EQ(written, c.fault == FaultySteps::kNone);
    EXPECT_EQ(std::get<LayoutRecord>(ReadLayoutFile(path)), written ? later : earlier);
    // NewFileBeside gives the path of the file written next to path before the move; it must be
    // gone after success and after every failure, the half-written file included.
    EXPECT_FALSE(fs::exists(NewFileBeside(path))) << "nothing left beside";
  }
}

TEST(LayoutFileTest, OffersFileNamesWindowsTakes) {
  struct Case {
    const char* label;
    std::string name;
    std::string fileName;
  };
  // Characters Windows refuses in file names and control bytes become '_'; leading spaces and
  // trailing dots and spaces are dropped; reserved device names get a '_' whatever their case; and
  // a name that trims to nothing becomes "Layout".
  const Case cases[] = {
      {"plain", "Hindi Phonetic", "Hindi Phonetic.kestrova"},
      {"refused characters", "a<b>c:d\"e/f\\g|h?i*j", "a_b_c_d_e_f_g_h_i_j.kestrova"},
      {"quotes and percent kept", "It's 100%", "It's 100%.kestrova"},
      {"control bytes", "tab\there\x01", "tab_here_.kestrova"},
      {"letters beyond ascii", "Caf\xE9 \x80", "Caf\xC3\xA9 \xE2\x82\xAC.kestrova"},
      {"trailing dots and spaces", "  Layout. . ", "Layout.kestrova"},
      {"device name", "con", "con_.kestrova"},
      {"numbered device name", "LPT1", "LPT1_.kestrova"},
      {"not a device", "COM10", "COM10.kestrova"},
      {"nothing left", " . ", "Layout.kestrova"},
      {"only refused characters", "???", "___.kestrova"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Bytes beyond ASCII come out as UTF-8 translated from Windows-1252, so 0x80 becomes the euro
    // sign's three bytes.
    EXPECT_EQ(DefaultLayoutFileName(c.name), c.fileName);
  }
}

TEST(LayoutFileTest, KeyNames) {
  // Every base character of every key type must have a name that maps back to that same code.
  for (int type = kFirstKeyType; type <= kLastKeyType; ++type) {
    for (std::uint8_t code : BaseCharactersOf(type).codes) {
      EXPECT_EQ(KeyCodeOfName(KeyName(code)), code);
    }
  }
  // "#" names no key, because it starts a comment; that key is named Hash.
  EXPECT_FALSE(KeyCodeOfName("#").has_value());
  EXPECT_FALSE(KeyCodeOfName("").has_value());
  // A letter beyond ASCII names no key.
  EXPECT_FALSE(KeyCodeOfName("\xC3\xA9").has_value());
}

}  // namespace
}  // namespace kestrova::layout_file

namespace kestrova::layout_file {
namespace {

// A layout with its font's chart: written as version 2 (which a version-1
// program refuses by its version), read back whole; without a chart the file
// stays version 1.
TEST(LayoutFileChartTest, AChartComesBackAndMakesTheFileVersionTwo) {
  LayoutRecord layout;
  layout.name = "Tamil";
  layout.fontName = "Kestrova Tamil";
  // Entry 0 gets code 78, which the chart below gives a character.
  layout.assignments[0] = 78;
  EXPECT_EQ(WriteLayoutText(layout).substr(0, 19), "Kestrova Layout 1\r\n");
  layout.chart.emplace();
  // The ASSERT_FALSE checks that SetChartEntry returns nothing false-valued, in other words no
  // error, for each of the three placements.
  ASSERT_FALSE(convert::SetChartEntry(*layout.chart, 78, U"\u0B95", convert::Placement::kLogical));
  ASSERT_FALSE(convert::SetChartEntry(*layout.chart, 112, U"\u0BC6", convert::Placement::kPreBase));
  ASSERT_FALSE(convert::SetChartEntry(*layout.chart, 200, U"\u0930\u094D", convert::Placement::kRepha));
  const std::string text = WriteLayoutText(layout);
  EXPECT_EQ(text.substr(0, 19), "Kestrova Layout 2\r\n");
  EXPECT_NE(text.find("[Font Chart]\r\n"), std::string::npos);
  // A chart line is the code, the code point in U+ hex, the placement name and a comment showing
  // the text.
  EXPECT_NE(text.find("112 U+0BC6 pre-base  # \u0BC6\r\n"), std::string::npos);
  const ReadResult back = ReadLayoutText(text);
  ASSERT_TRUE(std::holds_alternative<LayoutRecord>(back)) << std::get<ReadError>(back).Describe();
  EXPECT_EQ(std::get<LayoutRecord>(back), layout);
  // An empty chart is still a chart.
  layout.chart.emplace();
  // After a round trip the chart is still present though empty, so the reader tells an empty chart
  // from no chart at all.
  EXPECT_EQ(std::get<LayoutRecord>(ReadLayoutText(WriteLayoutText(layout))), layout);
}

TEST(LayoutFileChartTest, ChartFaultsAreRefusedWithTheirLine) {
  const std::string head = "Kestrova Layout 2\nName \"T\"\nFont \"F\"\n";
  struct Case {
    const char* label;
    std::string text;
    int line;
    std::string message;
  };
  const Case cases[] = {
      {"chart in a version-1 file", "Kestrova Layout 1\nName \"T\"\nFont \"F\"\n[Font Chart]\n", 4,
       "Unknown Key Type Heading [Font Chart]. The Headings Are [Normal Keys], [Shift Keys], "
       "[Ctrl Keys], [Alt Keys], [F2 Keys] And [Link Keys]."},
      {"chart given twice", head + "[Font Chart]\n65 U+0041\n[font chart]\n", 6,
       "The Heading [Font Chart] Is Given Twice (First On Line 4)."},
      {"bad chart line", head + "[Font Chart]\n65 U+0041\n300 U+0041\n", 6,
       "A Chart Line Starts With A Code From 33 To 255."},
      {"key line under the chart", head + "[Font Chart]\na 65\n", 5,
       "The Key \"a\" Comes Before Any Key Type Heading Such As [Normal Keys]."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const ReadResult read = ReadLayoutText(c.text);
    ASSERT_TRUE(std::holds_alternative<ReadError>(read));
    EXPECT_EQ(std::get<ReadError>(read).line, c.line);
    // Here the whole message must match, not just a part of it.
    EXPECT_EQ(std::get<ReadError>(read).message, c.message);
  }
  // Keys may follow the chart under their own heading.
  const ReadResult read = ReadLayoutText(head + "[Font Chart]\n65 U+0041\n[Normal Keys]\na 65\n");
  ASSERT_TRUE(std::holds_alternative<LayoutRecord>(read)) << std::get<ReadError>(read).Describe();
  EXPECT_TRUE(std::get<LayoutRecord>(read).chart->At(65).Known());
}

}  // namespace
}  // namespace kestrova::layout_file
