// An in-memory stand-in for the hook library's OS services: a keyboard whose
// held keys the test sets, files kept as byte strings, and a Windows
// directory and executable path of the test's choosing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "hooklib/hook_os.h"

namespace kestrova::fakeos {

struct FakeFile {
  std::string bytes;
  bool isDirectory = false;
  bool lockedAgainstReaders = false;
  // Faults after a successful open: the seek fails, or reads fail once this
  // many bytes of the file have been read (-1: never).
  bool seekFails = false;
  int readFailsAfter = -1;
};

struct FakeSystem {
  std::set<int> heldKeys;
  std::string windowsDirectory = "C:\\WINDOWS";
  // The process's LOCALAPPDATA; "" for a process that has none.
  std::string userDataDirectory;
  std::string executablePath = "C:\\Program Files\\Writer\\WRITER.EXE";
  std::map<std::string, FakeFile> files;
  int opens = 0;          // how many times a file was opened
  int openAttempts = 0;   // how many times the library tried, opened or not
  int keyStateReads = 0;  // how many times the keyboard state was queried
  // Registered message names and their numbers, given from 0xC000 up as the
  // window system does; refuseRegistration makes every registration fail.
  std::map<std::string, unsigned> registeredMessages;
  int registrations = 0;  // how many times a name was registered
  bool refuseRegistration = false;
  // What a look-up of the installing program's mark finds, and how often the
  // library looked.
  hookos::OwnerMarkLookup ownerMark = hookos::OwnerMarkLookup::kFound;
  int ownerChecks = 0;
  // The installing process's side: whether the mark can be created and is
  // held, whether the system refuses hooks, and the hooks it holds for this
  // process (with the module of the last one installed).
  bool markCreatable = true;
  bool markHeld = false;
  bool refuseHook = false;
  int hooksHeld = 0;
  std::uintptr_t hookModule = 0;
  // Windows of other processes, and how often the library asked whose a
  // window is.
  std::set<std::uintptr_t> otherProcessWindows;
  int windowOwnerQueries = 0;
  // Run once, inside the next keyboard-state query or executable-path query:
  // what another thread of the process does while this one waits there.
  std::function<void()> duringKeyStateRead;
  std::function<void()> duringExecutablePath;
  // Run once, inside the next read of a file: what another thread of the
  // process does while this one reads.
  std::function<void()> duringFileRead;
};

// The number the fake window system gave `name`, registering it if need be
// (as the program's side does, without counting as the library's call).
unsigned MessageNumber(const std::string& name);

// The one fake system the hook library's services read; reset per test.
FakeSystem& System();
void Reset();

}  // namespace kestrova::fakeos
