// A layout file handed from a second copy to the running one: the path
// texts a running copy takes without touching the file system, and the
// second copy's tries and its message when none got through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program/layout_file_handover.h"
#include "tests/app/shell/shell_fixture.h"

namespace kestrova::shell::testing {
namespace {

// Each case's label is streamed into the failure message, so a failing row names itself. The table
// pins the rule: a path is taken only if it is absolute, with a drive or a share, and ends in the
// extension in any case. Device and long-path prefixes are refused in any mix of slashes, and so
// are DOS device names, even in small letters, with trailing spaces or with a superscript digit.
// CONSOLE and COM0 are taken, so a device name is matched as a whole name and only for ports
// numbered from 1.
TEST(IsLayoutFilePathText, TakesAbsolutePathsOfLayoutFilesAndNoDevicePaths) {
  struct Case {
    const char* label;
    std::wstring path;
    bool taken;
  };
  const Case cases[] = {
      {"a drive path", L"C:\\layouts\\Tamil.kestrova", true},
      {"forward slashes", L"C:/layouts/Tamil.kestrova", true},
      {"the extension in capitals", L"d:\\x\\A.KESTROVA", true},
      {"a share", L"\\\\server\\share\\Tamil.kestrova", true},
      {"a share with slashes", L"//server/share/Tamil.kestrova", true},
      {"letters beyond ASCII", L"C:\\Ελληνικά\\தமிழ்.kestrova", true},
      {"a device path", L"\\\\.\\C:\\x.kestrova", false},
      {"a device path with slashes", L"//./C:/x.kestrova", false},
      {"a device path, mixed", L"\\/.\\C:\\x.kestrova", false},
      {"a device path, mixed the other way", L"/\\./pipe/x.kestrova", false},
      {"a long path prefix", L"\\\\?\\C:\\x.kestrova", false},
      {"a long path prefix with slashes", L"//?/C:/x.kestrova", false},
      {"the object manager's prefix", L"\\??\\C:\\x.kestrova", false},
      {"a DOS device name", L"C:\\layouts\\NUL.kestrova", false},
      {"a DOS device name in small letters", L"C:\\layouts\\con.kestrova", false},
      {"a port with spaces", L"C:\\layouts\\COM1 .kestrova", false},
      {"a printer port with a superscript", L"C:\\layouts\\LPT\u00B2.kestrova", false},
      {"a name that only starts like one", L"C:\\layouts\\CONSOLE.kestrova", true},
      {"COM0 is no port", L"C:\\layouts\\COM0.kestrova", true},
      {"a relative path", L"layouts\\x.kestrova", false},
      {"relative to the drive's folder", L"C:x.kestrova", false},
      {"rooted without a drive", L"\\layouts\\x.kestrova", false},
      {"another extension", L"C:\\x.kestrova.exe", false},
      {"a stream", L"C:\\x.kestrova:secret", false},
      {"the extension alone", L"C:\\.kestrova", false},
      {"empty", L"", false},
      {"a NUL inside", std::wstring(L"C:\\a\0b.kestrova", 15), false},
      {"too long", L"C:\\" + std::wstring(32760, L'a') + L".kestrova", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsLayoutFilePathText(c.path), c.taken) << c.label;
  }
}

// No members of its own; each test runs on ShellTest's setup and its `program`, `headless`,
// `services` and `messages`.
class HandOverTest : public ShellTest {};

// A second copy (its main window made, another copy running) whose running
// copy takes the file at the n-th try (0: never): the second copy's pauses,
// and its message naming the file when none got through.
TEST_F(HandOverTest, TriesThenTellsWhichFileWasNotOpened) {
  struct Case {
    const char* label;
    // The try whose callback returns true; 0 keeps every try false, so all kHandOverTries are
    // spent.
    int takenAtTry;
  };
  const Case cases[] = {
      {"taken at once", 1},
      {"the receiver not ready yet, then taken", 5},
      {"taken at the last try", kHandOverTries},
      {"never taken", 0},
  };
  const std::filesystem::path path = "C:\\layouts\\Tamil Phonetic.kestrova";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // One TEST_F runs every case, so the shell is torn down and set up again to start each case
    // fresh.
    TearDown();
    SetUp();
    messages.clear();
    // The pause counter adds up across tries, so it starts from zero for the comparison below.
    headless.pauseMilliseconds = 0;
    // With another instance reported, Load fails, which makes this the second copy that hands the
    // file over.
    services.anotherInstance = true;
    EXPECT_FALSE(Load()) << "a second copy";
    int tries = 0;
    // Only the never-taken case shows a box, so only it gets an answer queued; an extra answer
    // would leave a pending driver for the last check.
    if (c.takenAtTry == 0) AnswerMessages(1);
    // The callback counts each try and reports the file taken exactly at try number takenAtTry.
    const bool taken = HandOverLayoutFile(*program, path, [&] { return ++tries == c.takenAtTry; });
    EXPECT_EQ(taken, c.takenAtTry != 0);
    const int expectedTries = c.takenAtTry != 0 ? c.takenAtTry : kHandOverTries;
    EXPECT_EQ(tries, expectedTries);
    // Pauses come only between tries: taken at try 5 gives 4 pauses of kHandOverRetryMs, and taken
    // at once gives none.
    EXPECT_EQ(headless.pauseMilliseconds, (expectedTries - 1) * kHandOverRetryMs);
    EXPECT_EQ(messages, c.takenAtTry != 0
                            ? std::vector<std::string>{}
                            : std::vector<std::string>{"The Running Kestrova Did Not Take The Layout "
                                                       "File\rC:\\layouts\\Tamil Phonetic.kestrova\r"
                                                       "Please Open It Again."});
    // The one queued answer was consumed by the message box.
    EXPECT_EQ(headless.PendingModalDrivers(), 0u);
  }
}

}  // namespace
}  // namespace kestrova::shell::testing
