/*
 * Tests how the compiled keyboard layout file is loaded into the process's tables, and the two
 * path builders the load relies on. Each fixture test resets the fake OS and clears the process
 * tables. It then puts a file's bytes where the fake's Windows directory leads, calls
 * LoadCompiledLayout, and checks the result code and the entries through ProcessLayout. The cases
 * cover how file bytes map to table entries, files of odd sizes, files that cannot be opened or
 * fail while being read, overlapping loads, folder names beyond ASCII, and the choice between the
 * user's file and the machine's.
 */
#include "hooklib/compiled_layout.h"

#include <gtest/gtest.h>

#include "tests/hooklib/fake_hook_os.h"
#include "tests/hooklib/layout_editing.h"
#include "tests/hooklib/layout_fixture.h"

namespace kestrova {
namespace {

using testing::CompiledLayoutBuilder;

// The machine file's path under the fake's default Windows directory; PutFile writes here.
constexpr char kLayoutPath[] = "C:\\WINDOWS\\RVX.KBL";

class CompiledLayoutTest : public ::testing::Test {
 protected:
  // Runs before every fixture test so that files, hooks and counters from an earlier test, and any
  // tables it loaded, do not leak into the next.
  void SetUp() override {
    fakeos::Reset();
    ClearProcessLayout();
  }
  // Writes the machine file only. A fresh fake has an empty user data folder, so loads fall back
  // to this file.
  void PutFile(const std::string& bytes) { fakeos::System().files[kLayoutPath].bytes = bytes; }
};

// A separator is added between the directory and the file name, except after a trailing backslash
// and after the bare drive D:, which gives a drive-relative name.
TEST(BuildCompiledLayoutPath, DriveRootAndDirectory) {
  struct Case {
    const char* label;
    const char16_t* directory;
    std::u16string expected;
  };
  const Case cases[] = {
      {"drive root", u"C:\\", u"C:\\RVX.KBL"},
      {"directory", u"C:\\WINDOWS", u"C:\\WINDOWS\\RVX.KBL"},
      {"short directory", u"D:", u"D:RVX.KBL"},
      {"four characters", u"C:\\W", u"C:\\W\\RVX.KBL"},
      {"letters beyond the ANSI code page", u"C:\\Wіndоws Ελληνικά",
       u"C:\\Wіndоws Ελληνικά\\RVX.KBL"},
  };
  for (const Case& c : cases) {
    char16_t out[64];
    ASSERT_TRUE(BuildCompiledLayoutPath(c.directory, out, 64)) << c.label;
    EXPECT_EQ(std::u16string(out), c.expected) << c.label;
  }
  // C:\WINDOWS\RVX.KBL is 18 units and needs 19 with its terminator, so a buffer of 12 must be
  // refused.
  char16_t tiny[12];
  EXPECT_FALSE(BuildCompiledLayoutPath(u"C:\\WINDOWS", tiny, 12)) << "does not fit";
}

// Values of 128 and above, such as 200 and 255, must come back as the same numbers, so the bytes
// are read as unsigned rather than sign-extended to negatives.
TEST_F(CompiledLayoutTest, ReadsEveryBlockUnsigned) {
  PutFile(CompiledLayoutBuilder()
              .LinkKey('Q')
              .Assign(kKeyTypeNormal, 'a', 200)
              .Assign(kKeyTypeNormal, ' ', 255)
              .Assign(kKeyTypeShift, ' ', 32)
              .Assign(kKeyTypeShift, 'A', 65)
              .Assign(kKeyTypeShift, '~', 126)
              .Assign(kKeyTypeCtrl, 'c', 130)
              .Assign(kKeyTypeAlt, '1', 131)
              .Assign(kKeyTypeF2, 'z', 132)
              .Assign(kKeyTypeLink, 'k', 133)
              .Bytes());
  ASSERT_EQ(LoadCompiledLayout(), LayoutLoad::kLoaded);
  const LayoutTables& layout = ProcessLayout();
  EXPECT_EQ(layout.linkKey, 'Q');
  EXPECT_EQ(layout.tables[kKeyTypeNormal]['a'], 200);
  EXPECT_EQ(layout.tables[kKeyTypeNormal][' '], 255);
  EXPECT_EQ(layout.tables[kKeyTypeShift][' '], 32);
  EXPECT_EQ(layout.tables[kKeyTypeShift]['A'], 65);
  EXPECT_EQ(layout.tables[kKeyTypeShift]['~'], 126);
  EXPECT_EQ(layout.tables[kKeyTypeCtrl]['c'], 130);
  EXPECT_EQ(layout.tables[kKeyTypeAlt]['1'], 131);
  EXPECT_EQ(layout.tables[kKeyTypeF2]['z'], 132);
  EXPECT_EQ(layout.tables[kKeyTypeLink]['k'], 133);
  // Only admitted entries are written: the Shift table has no lower-case a.
  EXPECT_EQ(layout.tables[kKeyTypeShift]['a'], 0);
}

// Fills the whole assignment window with each byte's own index modulo 256, so every admitted entry
// can be checked against the position it was read from.
TEST_F(CompiledLayoutTest, EveryByteValueOfTheWindowLandsInItsEntry) {
  std::string bytes(kCompiledLayoutFullSize, '\0');
  for (int i = 0; i < kAssignmentCount; ++i) bytes[kBlocksOffset + i] = static_cast<char>(i % 256);
  PutFile(bytes);
  ASSERT_EQ(LoadCompiledLayout(), LayoutLoad::kLoaded);
  for (int t = kFirstKeyType; t <= kLastKeyType; ++t) {
    for (int c = 0; c < 256; ++c) {
      const int index = AssignmentIndex(t, c);
      // Entries that AssignmentIndex does not admit stay zero. An admitted entry at index 300
      // expects 300 % 256 = 44.
      const int expected = index < 0 ? 0 : index % 256;
      EXPECT_EQ(ProcessLayout().tables[t][c], expected) << "type " << t << " code " << c;
    }
  }
}

// Files of odd sizes never crash the reader and always leave defined tables.
TEST_F(CompiledLayoutTest, FileSizes) {
  struct Case {
    const char* label;
    std::size_t size;
    bool loads;
    int lastEntryExpected;  // Link z, the 288th entry, at offset 538
  };
  // Offsets 250 and 538 hold the link key and the Link 'z' entry, so a file of 538 bytes ends one
  // byte before that entry. Only the empty file is refused; any shorter file loads with its
  // missing bytes as zeros, and the 7 survives only where no load happened.
  const Case cases[] = {
      {"empty", 0, false, 7},          {"one byte", 1, true, 0},
      {"up to the link key", 250, true, 0}, {"link key only", 251, true, 0},
      {"one entry short", 538, true, 0},    {"complete", 539, true, 0xEE},
      {"one mebibyte", 1 << 20, true, 0xEE},
  };
  for (const Case& c : cases) {
    ClearProcessLayout();
    // to see whether the reader touched it
    testing::EditProcessLayout([](LayoutTables& layout) { layout.tables[kKeyTypeLink]['z'] = 7; });
    // An all-zero file that gets its marks only where the size reaches them: 251 bytes gets the
    // 'Q' but not the 0xEE.
    std::string bytes(c.size, '\0');
    if (c.size > 538) bytes[538] = static_cast<char>(0xEE);
    if (c.size > 250) bytes[250] = 'Q';
    PutFile(bytes);
    EXPECT_EQ(LoadCompiledLayout(), c.loads ? LayoutLoad::kLoaded : LayoutLoad::kNoLayout) << c.label;
    EXPECT_EQ(ProcessLayout().tables[kKeyTypeLink]['z'], c.lastEntryExpected) << c.label;
    EXPECT_EQ(ProcessLayout().linkKey, c.size > 250 ? 'Q' : 0u) << c.label;
  }
}

// A missing file means no layout, while a file that exists but cannot be opened asks for another
// try. Neither may disturb the tables already loaded.
TEST_F(CompiledLayoutTest, UnreadableFilesLeaveTheTablesAlone) {
  struct Case {
    const char* label;
    bool exists;
    bool isDirectory;
    bool locked;
    LayoutLoad expected;
  };
  const Case cases[] = {
      {"missing", false, false, false, LayoutLoad::kNoLayout},
      {"a directory of that name", true, true, false, LayoutLoad::kTryAgain},
      {"locked by another process", true, false, true, LayoutLoad::kTryAgain},
  };
  for (const Case& c : cases) {
    fakeos::Reset();
    ClearProcessLayout();
    testing::EditProcessLayout([](LayoutTables& layout) {
      layout.tables[kKeyTypeNormal]['k'] = 170;
      layout.linkKey = 'Q';
    });
    if (c.exists) {
      auto& file = fakeos::System().files[kLayoutPath];
      // Full-size content of ones, so any load that went ahead would show as changed entries in
      // the checks below.
      file.bytes = std::string(kCompiledLayoutFullSize, '\x01');
      file.isDirectory = c.isDirectory;
      file.lockedAgainstReaders = c.locked;
    }
    EXPECT_EQ(LoadCompiledLayout(), c.expected) << c.label;
    EXPECT_EQ(ProcessLayout().tables[kKeyTypeNormal]['k'], 170) << c.label;
    EXPECT_EQ(ProcessLayout().linkKey, static_cast<std::uint32_t>('Q')) << c.label;
  }
}

// The file opens but a seek or a read fails part-way: the tables in force
// stay whole (not zeros taken for a layout), and the load asks to be tried
// again.
TEST_F(CompiledLayoutTest, AReadFailingAfterTheOpenKeepsTheTablesInForce) {
  struct Case {
    const char* label;
    bool seekFails;
    int readFailsAfter;
  };
  // Each readFailsAfter is the byte count from which the fake's reads return nothing, so the
  // failure falls at a different stage of the load; -1 leaves reads working.
  const Case cases[] = {
      {"the seek fails", true, -1},
      {"the link key's read fails", false, kMarkerOffset + 1},
      {"the window's first read fails", false, kMarkerOffset + 2},
      {"the window's read fails part-way", false, kMarkerOffset + 2 + 100},
      {"the window's last byte fails", false, kCompiledLayoutFullSize - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fakeos::Reset();
    ClearProcessLayout();
    PutFile(CompiledLayoutBuilder().LinkKey('Q').Assign(kKeyTypeNormal, 'k', 170).Bytes());
    // A first good load puts known tables in force. The file is then swapped for one with 'Z' and
    // 150 that fails while being read.
    ASSERT_EQ(LoadCompiledLayout(), LayoutLoad::kLoaded);
    auto& file = fakeos::System().files[kLayoutPath];
    file.bytes = CompiledLayoutBuilder().LinkKey('Z').Assign(kKeyTypeNormal, 'k', 150).Bytes();
    file.seekFails = c.seekFails;
    file.readFailsAfter = c.readFailsAfter;
    EXPECT_EQ(LoadCompiledLayout(), LayoutLoad::kTryAgain);
    EXPECT_EQ(ProcessLayout().tables[kKeyTypeNormal]['k'], 170);
    EXPECT_EQ(ProcessLayout().linkKey, static_cast<std::uint32_t>('Q'));
    // Clearing the faults shows that the failed load left nothing behind that blocks the next one.
    file.seekFails = false;
    file.readFailsAfter = -1;
    EXPECT_EQ(LoadCompiledLayout(), LayoutLoad::kLoaded) << "the next try reads it";
    EXPECT_EQ(ProcessLayout().tables[kKeyTypeNormal]['k'], 150);
  }
}

// Two loads overlap: the first reads the earlier file, and while it reads a
// second load (another thread, after the file changed) reads the new one and
// makes it current. The first, finishing later, leaves the newer tables.
TEST_F(CompiledLayoutTest, AnOlderLoadNeverReplacesANewerOne) {
  PutFile(CompiledLayoutBuilder().Assign(kKeyTypeNormal, 'k', 170).Bytes());
  const std::string newer = CompiledLayoutBuilder().Assign(kKeyTypeNormal, 'k', 150).Bytes();
  LayoutLoad second = LayoutLoad::kNoLayout;
  // The fake clears this hook before running it, so the nested load's own reads do not run it
  // again.
  fakeos::System().duringFileRead = [&] {
    // The first load has opened the earlier file; the file is replaced
    // (its reader keeps the bytes it opened) and the second load runs.
    fakeos::System().files[kLayoutPath].bytes = newer;
    second = LoadCompiledLayout();
  };
  // The outer load still reads the 170 content it copied at its open, yet the tables end with the
  // 150 from the load that began later.
  EXPECT_EQ(LoadCompiledLayout(), LayoutLoad::kLoaded);
  EXPECT_EQ(second, LayoutLoad::kLoaded);
  EXPECT_EQ(ProcessLayout().tables[kKeyTypeNormal]['k'], 150);
}

// The Windows folder is read through the wide calls: letters outside the
// ANSI code page reach the file whole.
TEST_F(CompiledLayoutTest, ReadsFromAWindowsFolderWithAnyLetters) {
  // The fake stores paths as UTF-8 and hands them to the library as UTF-16. The lookup therefore
  // matches only if the path is built from the wide directory name without loss.
  fakeos::System().windowsDirectory = "C:\\Wíndows Ελληνικά";
  fakeos::System().files["C:\\Wíndows Ελληνικά\\RVX.KBL"].bytes =
      CompiledLayoutBuilder().Assign(1, 'k', 170).Bytes();
  ASSERT_EQ(LoadCompiledLayout(), LayoutLoad::kLoaded);
  EXPECT_EQ(ProcessLayout().tables[kKeyTypeNormal]['k'], 170);
}

// A directory ending in a backslash gets no second one, so the path found is C:\RVX.KBL.
TEST_F(CompiledLayoutTest, ReadsFromTheRootOfADrive) {
  fakeos::System().windowsDirectory = "C:\\";
  fakeos::System().files["C:\\RVX.KBL"].bytes = CompiledLayoutBuilder().Assign(1, 'k', 170).Bytes();
  ASSERT_EQ(LoadCompiledLayout(), LayoutLoad::kLoaded);
  EXPECT_EQ(ProcessLayout().tables[kKeyTypeNormal]['k'], 170);
}

// Which file a load reads: the user's own %LOCALAPPDATA%\Kestrova\RVX.KBL
// when the process has that folder and the file reads whole, the machine's
// RVX.KBL in the Windows directory otherwise (a service or another user's
// process, a user who has no file yet, a file cut short, locked or failing),
// or neither. The link key tells the files apart: 'U' the user's, 'M' the
// machine's.
TEST_F(CompiledLayoutTest, ChoosesTheUsersFileThenTheMachineFile) {
  enum class UserFile { kNone, kWhole, kShort, kEmpty, kLocked, kDirectory, kReadFails };
  struct Case {
    const char* label;
    std::string userFolder;  // the process's LOCALAPPDATA, "" for none
    UserFile userFile;
    bool machineFile;
    LayoutLoad load;
    std::uint32_t linkKey;  // of the file read; 0 when neither was
  };
  const std::string folder = "C:\\Users\\ana\\AppData\\Local";
  const Case cases[] = {
      {"the user's whole file", folder, UserFile::kWhole, true, LayoutLoad::kLoaded, 'U'},
      {"the user's file, no machine file", folder, UserFile::kWhole, false, LayoutLoad::kLoaded, 'U'},
      {"a folder ending in a backslash", folder + "\\", UserFile::kWhole, true, LayoutLoad::kLoaded, 'U'},
      {"a process without the folder", "", UserFile::kWhole, true, LayoutLoad::kLoaded, 'M'},
      {"no file of the user's yet", folder, UserFile::kNone, true, LayoutLoad::kLoaded, 'M'},
      {"the user's file one byte short", folder, UserFile::kShort, true, LayoutLoad::kLoaded, 'M'},
      {"the user's file empty", folder, UserFile::kEmpty, true, LayoutLoad::kLoaded, 'M'},
      {"the user's file locked", folder, UserFile::kLocked, true, LayoutLoad::kLoaded, 'M'},
      {"a directory of that name", folder, UserFile::kDirectory, true, LayoutLoad::kLoaded, 'M'},
      {"the user's file failing part-way", folder, UserFile::kReadFails, true, LayoutLoad::kLoaded, 'M'},
      {"a folder too long for the path", "C:\\" + std::string(290, 'x'), UserFile::kWhole, true,
       LayoutLoad::kLoaded, 'M'},
      {"neither file", folder, UserFile::kNone, false, LayoutLoad::kNoLayout, 0},
      {"the user's file short, no machine file", folder, UserFile::kShort, false,
       LayoutLoad::kNoLayout, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fakeos::Reset();
    ClearProcessLayout();
    auto& system = fakeos::System();
    system.userDataDirectory = c.userFolder;
    // The two files are alike except for the link key, 'U' or 'M', so the link key that ends up
    // loaded tells which file was read.
    std::string userBytes(kCompiledLayoutFullSize, '\0');
    userBytes[kLinkKeyOffset] = 'U';
    // The user's file must be full size to be chosen, whereas a short machine file still loads, as
    // FileSizes shows.
    if (c.userFile == UserFile::kShort) userBytes.resize(kCompiledLayoutFullSize - 1);
    if (c.userFile == UserFile::kEmpty) userBytes.clear();
    if (c.userFile != UserFile::kNone) {
      std::string base = c.userFolder;
      // Mirrors the separator the path builder adds, so a folder given with or without a trailing
      // backslash leads to the same file. With no folder, the file sits where no load looks.
      if (base.empty() || base.back() != '\\') base += '\\';
      auto& file = system.files[base + "Kestrova\\RVX.KBL"];
      file.bytes = userBytes;
      file.lockedAgainstReaders = c.userFile == UserFile::kLocked;
      file.isDirectory = c.userFile == UserFile::kDirectory;
      // Reads fail after 100 bytes, part-way through the file, so the user's file must be rejected
      // and the machine's read instead.
      file.readFailsAfter = c.userFile == UserFile::kReadFails ? 100 : -1;
    }
    if (c.machineFile) {
      std::string machineBytes(kCompiledLayoutFullSize, '\0');
      machineBytes[kLinkKeyOffset] = 'M';
      PutFile(machineBytes);
    }
    EXPECT_EQ(LoadCompiledLayout(), c.load);
    EXPECT_EQ(ProcessLayout().linkKey, c.linkKey);
  }
}

// Capacity counts UTF-16 units including the terminator. C:\A plus the appended subfolder and file
// name comes to 21 units, so 22 just fits and one more folder letter fails. An empty folder is
// refused.
TEST(BuildUserLayoutPath, FolderAndRefusals) {
  struct Case {
    const char* label;
    std::u16string folder;
    unsigned capacity;
    bool built;
    std::u16string path;
  };
  const Case cases[] = {
      {"a folder", u"C:\\Users\\ana\\AppData\\Local", 300, true,
       u"C:\\Users\\ana\\AppData\\Local\\Kestrova\\RVX.KBL"},
      {"a folder ending in a backslash", u"D:\\Data\\", 300, true, u"D:\\Data\\Kestrova\\RVX.KBL"},
      {"letters beyond ASCII", u"C:\\Users\\\u0905\u0928\u093e", 300, true,
       u"C:\\Users\\\u0905\u0928\u093e\\Kestrova\\RVX.KBL"},
      {"no folder", u"", 300, false, u""},
      {"exactly fits", u"C:\\A", 22, true, u"C:\\A\\Kestrova\\RVX.KBL"},
      {"one unit too long", u"C:\\AB", 22, false, u""},
  };
  for (const Case& c : cases) {
    char16_t out[300] = {};
    // out starts zeroed and is compared only when a path was built.
    EXPECT_EQ(BuildUserLayoutPath(c.folder.c_str(), out, c.capacity), c.built) << c.label;
    if (c.built) {
      EXPECT_EQ(std::u16string(out), c.path) << c.label;
    }
  }
}

}  // namespace
}  // namespace kestrova
