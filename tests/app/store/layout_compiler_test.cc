// The compiled layout file writer: full and short mode, the 500-byte rule,
// in-place rewriting, and failures reported rather than passed off as success.
#include "app/store/layout_compiler.h"

#include "app/store/layout_codec.h"
#include "shared/compiled_layout_format.h"
#include "tests/app/store/faulty_files.h"
#include "tests/app/store/store_fixture.h"

namespace kestrova::store::testing {
namespace {

// Fixture with the store open. Each test lays down its own compiled file in the temporary folder
// and, where a layout is needed, a single KBL row.
class LayoutCompilerTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    OpenStore();
  }
  std::filesystem::path KblFile() const { return folder.Path() / kCompiledLayoutFileName; }
  // A compiled layout file of the given size with a recognisable pattern.
  std::string LayDownFile(std::size_t size) {
    std::string bytes(size, '\0');
    // The pattern (i*7+3) % 251 changes from byte to byte, so a byte written at the wrong offset
    // shows. For example, byte 10 holds 73.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + 3) % 251);
    WriteBytes(KblFile(), bytes);
    return bytes;
  }
  // A recordset standing on one stored layout.
  std::unique_ptr<Recordset> LayoutRecord(const FieldValue& values, const FieldValue& values1) {
    // Callers that add a second layout delete KBL first, so kSelectKbl stands on this row.
    AddLayouts({{"L", "Symbol", values, values1, int64_t{76}}});
    auto rs = Recordset::Open(*context.database, kSelectKbl);
    EXPECT_TRUE(rs && rs->HasCurrent());
    return rs;
  }
};

// Short mode needs no layout (nullptr) and changes only the byte at kMarkerOffset. At every size
// from 500 up, the file keeps its length and all other bytes; full mode instead grows a 500-byte
// file.
TEST_F(LayoutCompilerTest, ShortModeChangesOnlyTheMarkerByte) {
  for (std::size_t size : {500u, 539u, 800u}) {
    SCOPED_TRACE(size);
    std::string expected = LayDownFile(size);
    EXPECT_EQ(WriteCompiledLayout(context, kCompileShort, nullptr), 1);
    expected[kMarkerOffset] = static_cast<char>(kMarkerByteValue);
    EXPECT_EQ(ReadBytes(KblFile()), expected);
  }
  // Success sends no message.
  EXPECT_TRUE(messages.empty());
}

// Full mode writes the marker, context.LinkKeyCode at kLinkKeyOffset, and VALUES followed by
// VALUES1 at kBlocksOffset. The rest of the 600-byte file keeps the pattern.
TEST_F(LayoutCompilerTest, FullModeWritesLinkKeyAndBlocks) {
  Assignments a{};
  a[AssignmentIndex(kKeyTypeNormal, 'k')] = 200;
  a[AssignmentIndex(kKeyTypeLink, 'a')] = 255;
  a[AssignmentIndex(kKeyTypeShift, 'A')] = 33;
  const auto encoded = EncodeAssignments(a);
  auto rs = LayoutRecord(encoded.values, encoded.values1);
  context.LinkKeyCode = 76;
  std::string expected = LayDownFile(600);
  ASSERT_EQ(WriteCompiledLayout(context, kCompileFull, rs.get()), 1);
  expected[kMarkerOffset] = static_cast<char>(kMarkerByteValue);
  expected[kLinkKeyOffset] = 76;
  expected.replace(kBlocksOffset, kAssignmentCount, encoded.values + encoded.values1);
  const std::string written = ReadBytes(KblFile());
  EXPECT_EQ(written, expected);
  // Single keys checked through CompiledEntryOffset must hold the codes assigned above: 200 for k
  // in Normal and 255 for a in Link.
  EXPECT_EQ(static_cast<unsigned char>(written[CompiledEntryOffset(kKeyTypeNormal, 'k')]), 200);
  EXPECT_EQ(static_cast<unsigned char>(written[CompiledEntryOffset(kKeyTypeLink, 'a')]), 255);
}

// Fields shorter than 240 and 48 bytes are padded with spaces, and a null VALUES1 counts as empty,
// so every block byte is written.
TEST_F(LayoutCompilerTest, BlankOrShortFieldsArePaddedWithSpaces) {
  struct Case {
    const char* label;
    FieldValue values;
    FieldValue values1;
  };
  const Case cases[] = {
      {"blank VALUES1", std::string(240, 'v'), std::string(48, ' ')},
      {"null VALUES1", std::string(240, 'v'), std::monostate{}},
      {"short VALUES", std::string(100, 'v'), std::string(10, 'w')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_TRUE(context.database->Execute("DELETE FROM KBL"));
    auto rs = LayoutRecord(c.values, c.values1);
    LayDownFile(539);
    // An earlier default layout's Link block must not survive.
    std::string earlier = ReadBytes(KblFile());
    // Bytes 491 to 539 are filled with 'X'. Since 491 + 48 = 539, this is exactly where VALUES1
    // goes, and any X left marks a Link byte that was not written.
    std::fill(earlier.begin() + 491, earlier.end(), 'X');
    WriteBytes(KblFile(), earlier);
    ASSERT_EQ(WriteCompiledLayout(context, kCompileFull, rs.get()), 1);
    const std::string written = ReadBytes(KblFile());
    ASSERT_EQ(written.size(), 539u);
    std::string values = std::get<std::string>(c.values);
    // The expected block is VALUES padded to 240. For example, "short VALUES" gives 100 'v'
    // followed by 140 spaces.
    values.resize(240, ' ');
    std::string values1 =
        std::holds_alternative<std::string>(c.values1) ? std::get<std::string>(c.values1) : "";
    values1.resize(48, ' ');
    EXPECT_EQ(written.substr(kBlocksOffset, 240), values);
    EXPECT_EQ(written.substr(491, 48), values1);
  }
}

// A file of exactly 500 bytes is too short for the full blocks and comes back at 539 bytes, with
// its bytes before the marker unchanged.
TEST_F(LayoutCompilerTest, FileOfExactly500BytesGrowsTo539) {
  auto rs = LayoutRecord(std::string(240, 'v'), std::string(48, 'w'));
  const std::string before = LayDownFile(500);
  ASSERT_EQ(WriteCompiledLayout(context, kCompileFull, rs.get()), 1);
  const std::string after = ReadBytes(KblFile());
  ASSERT_EQ(after.size(), 539u);
  EXPECT_EQ(after.substr(0, kMarkerOffset), before.substr(0, kMarkerOffset));
}

TEST_F(LayoutCompilerTest, RefusalsAndFailuresReturnZeroWithAMessage) {
  // One FaultyFiles object serves every case. Only failWrite is set, and it is reset on each pass.
  auto faulty = std::make_shared<FaultyFiles>();
  struct Case {
    const char* label;
    int fileSize;  // -1 = no file
    bool failWrite;
    const char* message;
  };
  const Case cases[] = {
      {"no file", -1, false, kMsgFileNotFound},
      {"499 bytes", 499, false, kMsgNotValidFile},
      {"empty file", 0, false, kMsgNotValidFile},
      {"write refused", 539, true, kMsgCompiledWriteFailed},
  };
  for (const int mode : {kCompileShort, kCompileFull}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.label) + (mode == kCompileFull ? " full" : " short"));
      // Removing the file first means the "no file" case really has none, whatever the previous
      // case left behind.
      std::filesystem::remove(KblFile());
      const std::string before = c.fileSize < 0 ? "" : LayDownFile(c.fileSize);
      faulty->failWrite = c.failWrite;
      context.files = faulty;
      messages.clear();
      // Each refusal or failure must give result 0 and exactly one message, and must neither
      // create a file that was missing nor change one that was there.
      EXPECT_EQ(WriteCompiledLayout(context, mode, nullptr), 0);
      EXPECT_EQ(messages, std::vector<std::string>{c.message});
      EXPECT_EQ(std::filesystem::exists(KblFile()), c.fileSize >= 0) << "file created";
      if (c.fileSize >= 0) {
        EXPECT_EQ(ReadBytes(KblFile()), before);
      }
    }
  }
}

// A directory at the file's path is reported as not found, not as an invalid file.
TEST_F(LayoutCompilerTest, ADirectoryNamedLikeTheFileIsNotFound) {
  std::filesystem::create_directory(KblFile());
  EXPECT_EQ(WriteCompiledLayout(context, kCompileShort, nullptr), 0);
  EXPECT_EQ(messages, std::vector<std::string>{kMsgFileNotFound});
}

// The file is rewritten whole or not at all: its new bytes go into a new
// file beside it that replaces it in one step. A failure at any step leaves
// the earlier file byte for byte and nothing beside it; a folder that lets
// no new file be made gets the bytes written in place.
TEST_F(LayoutCompilerTest, ARewriteFailingAtAnyStepLeavesTheEarlierFileWhole) {
  struct Case {
    const char* label;
    void (*fault)(FaultyFiles&);
    std::int16_t result;
    bool rewritten;
  };
  // Only two faults still end in success: a Replace that fails twice and then works, and a folder
  // that refuses new files, where the bytes are written in place.
  const Case cases[] = {
      {"every step works", [](FaultyFiles&) {}, 1, true},
      {"the file cannot be read", [](FaultyFiles& f) { f.failRead = true; }, 0, false},
      {"the new file is cut short", [](FaultyFiles& f) { f.cutNewFileShort = true; }, 0, false},
      {"the replace fails", [](FaultyFiles& f) { f.failReplace = true; }, 0, false},
      {"a reader holds the file for two tries", [](FaultyFiles& f) { f.failReplaces = 2; }, 1, true},
      {"no new file may be made: in place", [](FaultyFiles& f) { f.refuseNewFile = true; }, 1, true},
      {"nothing may be written", [](FaultyFiles& f) { f.failWrite = true; }, 0, false},
  };
  auto rs = LayoutRecord(std::string(240, 'v'), std::string(48, 'w'));
  context.LinkKeyCode = 'Q';
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string before = LayDownFile(600);
    std::string expected = before;
    // The expected bytes put CompiledLayoutData for the same mode and row over the 290 bytes from
    // the marker on, and the tail of the 600-byte file stays as it was.
    expected.replace(kMarkerOffset, 290, CompiledLayoutData(context, kCompileFull, rs.get()));
    // A fresh FaultyFiles for each case, because failReplaces counts down and copies and replaces
    // count up across calls.
    auto faulty = std::make_shared<FaultyFiles>();
    c.fault(*faulty);
    context.files = faulty;
    messages.clear();
    EXPECT_EQ(WriteCompiledLayout(context, kCompileFull, rs.get()), c.result);
    EXPECT_EQ(ReadBytes(KblFile()), c.rewritten ? expected : before);
    EXPECT_EQ(messages, c.result == 1 ? std::vector<std::string>{}
                                      : std::vector<std::string>{kMsgCompiledWriteFailed});
    // On every path, failures included, the temporary new file must be gone afterwards.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "RVX.KBL.new")) << "nothing left beside";
  }
}

// Each user's default goes into the user's own RVX.KBL in their local
// application data folder, made from the machine file's bytes the first time
// and written whole; the machine's RVX.KBL in the Windows directory is left
// as it is (written only for a user with no folder at all, as before).
TEST_F(LayoutCompilerTest, TheUsersDefaultGoesIntoTheUsersOwnFile) {
  // kMachineBased means the user's file is the machine file with the layout laid over it.
  // kOwnBased means the user's earlier file with it laid over. kNone means no user's file was
  // made.
  enum class Result { kNone, kMachineBased, kOwnBased };  // what the user's file holds after
  struct Case {
    const char* label;
    bool userFolder;
    std::size_t ownSize;      // the user's file before; 0 for none
    std::size_t machineSize;  // the machine file; 0 for none
    int mode;
    void (*fault)(FaultyFiles&);
    std::int16_t result;
    Result own;
    bool machineRewritten;
    std::vector<std::string> messages;
  };
  auto works = [](FaultyFiles&) {};
  // A user's file under 500 bytes is not rewritten but made again from the machine file. Short
  // mode touches only a user's file that already exists.
  const Case cases[] = {
      {"first default: made from the machine file", true, 0, 600, kCompileFull, works, 1,
       Result::kMachineBased, false, {}},
      {"a later default: the user's file rewritten", true, 700, 600, kCompileFull, works, 1,
       Result::kOwnBased, false, {}},
      {"a user's file cut short: made anew", true, 300, 600, kCompileFull, works, 1,
       Result::kMachineBased, false, {}},
      {"engine load: the user's file's marker", true, 700, 600, kCompileShort, works, 1,
       Result::kOwnBased, false, {}},
      {"engine load, no user's file: nothing written", true, 0, 600, kCompileShort, works, 1,
       Result::kNone, false, {}},
      {"no user folder: the machine file", false, 0, 600, kCompileFull, works, 1, Result::kNone,
       true, {}},
      {"no machine file to start from", true, 0, 0, kCompileFull, works, 0, Result::kNone, false,
       {kMsgFileNotFound}},
      {"a machine file under 500 bytes", true, 0, 499, kCompileFull, works, 0, Result::kNone, false,
       {kMsgNotValidFile}},
      {"the new file cut short: nothing made", true, 0, 600, kCompileFull,
       [](FaultyFiles& f) { f.cutNewFileShort = true; }, 0, Result::kNone, false,
       {kMsgCompiledWriteFailed}},
      {"the move into place fails: nothing made", true, 0, 600, kCompileFull,
       [](FaultyFiles& f) { f.failReplace = true; }, 0, Result::kNone, false,
       {kMsgCompiledWriteFailed}},
  };
  auto rs = LayoutRecord(std::string(240, 'v'), std::string(48, 'w'));
  context.LinkKeyCode = 'Q';
  const auto ownFolder = folder.Path() / "Local" / "Kestrova";
  const auto ownFile = ownFolder / kCompiledLayoutFileName;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::error_code ec;
    // Both places are cleared first, so each case starts from exactly its ownSize and machineSize.
    std::filesystem::remove_all(folder.Path() / "Local", ec);
    std::filesystem::remove(KblFile(), ec);
    const std::string machine = c.machineSize ? LayDownFile(c.machineSize) : std::string();
    const std::string own(c.ownSize, 'o');
    if (c.ownSize) {
      std::filesystem::create_directories(ownFolder);
      WriteBytes(ownFile, own);
    }
    // An empty path stands for a user with no folder, which sends the write to the machine file.
    context.userLayoutDirectory = c.userFolder ? ownFolder : std::filesystem::path();
    auto faulty = std::make_shared<FaultyFiles>();
    c.fault(*faulty);
    context.files = faulty;
    messages.clear();
    EXPECT_EQ(WriteCompiledLayout(context, c.mode, rs.get()), c.result);
    const std::string data = CompiledLayoutData(context, c.mode, rs.get());
    // with() lays data over a copy from kMarkerOffset. A copy shorter than kMarkerOffset +
    // data.size() is first zero-filled to that length.
    auto with = [&data](std::string bytes) {
      if (bytes.size() < kMarkerOffset + data.size()) bytes.resize(kMarkerOffset + data.size(), '\0');
      return bytes.replace(kMarkerOffset, data.size(), data);
    };
    // A user's file that existed before must still be there when nothing was made; when there was
    // none before, none may appear.
    const bool ownKept = c.own == Result::kNone && c.ownSize > 0;
    if (c.own == Result::kMachineBased) {
      EXPECT_EQ(ReadBytes(ownFile), with(machine));
    }
    if (c.own == Result::kOwnBased) {
      EXPECT_EQ(ReadBytes(ownFile), with(own));
    }
    if (c.own == Result::kNone) {
      EXPECT_EQ(std::filesystem::exists(ownFile), ownKept);
    }
    // The machine file keeps its bytes unless the user has no folder, the one case expecting it
    // rewritten.
    if (c.machineSize) {
      EXPECT_EQ(ReadBytes(KblFile()), c.machineRewritten ? with(machine) : machine);
    }
    EXPECT_EQ(messages, c.messages);
    EXPECT_FALSE(std::filesystem::exists(ownFolder / "RVX.KBL.new")) << "nothing left beside";
  }
}

}  // namespace
}  // namespace kestrova::store::testing
