// The hook library's per-process copy of the default layout: six translation
// tables and the link key, read from RVX.KBL at the process's first removed
// key-down and again after each announced change. Plain statics, private to
// each process that maps the DLL; a reload builds the new tables beside the
// ones in force and makes them current in one step (double_buffer.h), so a
// message filtered meanwhile on another thread sees one layout whole.
#pragma once

#include <cstdint>

#include "shared/key_types.h"

namespace kestrova {

struct LayoutTables {
  // tables[t][c]: the font code that key type t (1-6) assigns to base
  // character c, 0 when unassigned. Index 0 is unused.
  std::int16_t tables[kLastKeyType + 1][256];
  std::uint32_t linkKey;
};

// The tables in force, held for the span of one message: a reload on another
// thread meanwhile builds into the other buffer and leaves these alone.
class LayoutInForce {
 public:
  LayoutInForce() noexcept;
  ~LayoutInForce() noexcept;
  LayoutInForce(const LayoutInForce&) = delete;
  LayoutInForce& operator=(const LayoutInForce&) = delete;

  const LayoutTables& Tables() const noexcept { return *tables_; }

 private:
  unsigned index_;
  const LayoutTables* tables_;
};

// This process's tables in force, all zero until a load fills them. For
// callers that run while no other thread reloads (tests, checks); a message
// holds them through LayoutInForce.
const LayoutTables& ProcessLayout() noexcept;

// Replacing the tables in force: BeginLayoutReplacement gives the spare
// tables, cleared, or null when another thread is replacing them or still
// reads the spare; CompleteLayoutReplacement(true) makes them current in one
// step, (false) leaves the tables in force as they were.
LayoutTables* BeginLayoutReplacement() noexcept;
void CompleteLayoutReplacement(bool publish) noexcept;

// Builds the path of RVX.KBL from the Windows directory: a backslash and the
// file name are appended, or the file name alone when the directory is three
// characters or shorter (a drive root such as C:\ ends in a backslash).
// Returns false when the result does not fit in `capacity`.
bool BuildCompiledLayoutPath(const char16_t* windowsDirectory, char16_t* out,
                             unsigned capacity) noexcept;

// Builds the path of the user's own RVX.KBL from the user's local application
// data folder: folder + \Kestrova\RVX.KBL. False when the folder is empty or
// the result does not fit in `capacity`.
bool BuildUserLayoutPath(const char16_t* userDataDirectory, char16_t* out,
                         unsigned capacity) noexcept;

enum class LayoutLoad {
  kLoaded,      // the file's layout is now the process's
  kNoLayout,    // no such file, or an empty one: the tables in force stay, nothing to try again
  kTryAgain,    // the file exists but could not be read now (locked, a failed seek or read):
                // the tables in force stay for now
  kTablesBusy,  // another thread is replacing the tables, or still reads the spare ones:
                // the tables in force stay, and the next key-down may load
};

// Reads the user's compiled layout into new tables and makes them the
// process's tables. The file is the user's own %LOCALAPPDATA%\Kestrova\RVX.KBL
// when the process has that folder and the file opens and reads whole (all
// 539 bytes); a user's file that is missing, short or unreadable means
// RVX.KBL in the Windows directory, the machine's default, read as always:
// bytes beyond the end of a short machine file count as 0, and a seek or read
// that fails keeps the tables in force (kTryAgain). The paths are worked out
// at each load, that is at the process's first key-down and after a change
// notice, never per key. Loads are ordered by their start: one that finds the
// tables of a later load in force already leaves them (kLoaded), so an older
// read never replaces a newer one.
LayoutLoad LoadCompiledLayout() noexcept;

// Resets the tables and the link key to their state at attach: all zero.
// Only while no other thread filters (tests).
void ClearProcessLayout() noexcept;

}  // namespace kestrova
