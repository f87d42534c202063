// Support for the Windows end-to-end programs: start a typing target and find
// its window, give it the foreground, type through the system's input
// synthesis, and read back what the target's window procedure logged.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace kestrova::e2e {

struct Target {
  PROCESS_INFORMATION process{};
  HWND window = nullptr;
  std::string title;
  std::string logPath;
  std::size_t consumed = 0;  // log lines already looked at
};

// The folder of the running program, with a trailing backslash.
std::string ProgramFolder();
// The Windows directory with a trailing backslash.
std::string WindowsFolder();

// Starts `exe` (a path) as a typing target and waits for its window;
// `extra` is added to its command line (such as "font=FACE").
bool StartTarget(Target& target, const std::string& exe, const std::string& title, bool unicode,
                 bool peek, const std::string& extra = "");
// Finds a running target by its title, started by an earlier program; what
// it logged so far counts as looked at. The target is not this program's to
// stop: StopTarget only closes its window then.
bool AttachTarget(Target& target, const std::string& title);
// Closes the target's window and waits for the process; ends it if it hangs.
void StopTarget(Target& target);

// Brings the target to the foreground and waits until it is there.
bool FocusTarget(const Target& target);

// A key press for SendInput: the virtual key with the modifiers held around it.
struct Key {
  WORD vk;
  std::vector<WORD> modifiers;
};
Key Tap(WORD vk);
Key Chord(std::initializer_list<WORD> modifiers, WORD vk);

// Types the keys into the foreground window, then a sentinel key (F9), and
// waits until the target has logged the sentinel. Returns the log lines that
// came before it, leaving out the modifier keys' own key messages.
bool TypeAndCollect(Target& target, const std::vector<Key>& keys, std::vector<std::string>& lines);

// Writes a whole file, replacing its content (used for RVX.KBL).
bool WriteWholeFile(const std::string& path, const std::string& bytes);

// Results: a line per check, and the closing line "N passed, N failed".
class Report {
 public:
  void Check(bool ok, const std::string& name, const std::string& detail = "");
  void Expect(const std::string& name, const std::vector<std::string>& got,
              const std::vector<std::string>& expected);
  int Finish();

 private:
  int passed_ = 0;
  int failed_ = 0;
};

std::string Join(const std::vector<std::string>& lines);

}  // namespace kestrova::e2e
