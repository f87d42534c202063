// Copying the whole layout database to the root of a drive and back.
#pragma once

#include <filesystem>
#include <optional>

#include "app/store/store_context.h"

namespace kestrova::store {

// Texts shown by backup and restore, trailing spaces kept.
inline constexpr char kMsgBadDriveBackup[] =
    "Not a Valid Drive Or No Disk Found!     \rCould Not Take Backup.";
inline constexpr char kMsgBadDriveRestore[] =
    "Not a Valid Drive Or No Disk Found!     \rCould Not Restore Data.";
inline constexpr char kMsgFilesNotFound[] = "Files Not Found!  ";
inline constexpr char kMsgOverwrite[] = "Want To OverWrite All Files ?    ";
inline constexpr char kMsgBackupDone[] = "Backup Successfully Taken!";
inline constexpr char kMsgRestoreDone[] = "Restored Data Successfully!";
inline constexpr char kMsgBackupCopyFailed[] =
    "Could Not Copy The Data To The Drive.     \rCould Not Take Backup.";
inline constexpr char kMsgRestoreCopyFailed[] =
    "Could Not Copy The Data From The Drive.     \rCould Not Restore Data.";
inline constexpr char kMsgRestoreUnusable[] =
    "The Data On The Drive Cannot Be Opened.     \rCould Not Restore Data.";
inline constexpr char kMsgRestoreIncompatible[] =
    "The Data On The Drive Was Saved In Another Format (Page Size Or Encryption).     \r"
    "Could Not Restore Data.";
inline constexpr char kMsgReopenFailed[] =
    "The Layout Database Could Not Be Opened Again.     \rPlease ReStart Kestrova.";

// How a backup or restore ended (the about box ignores it; tests read it).
enum class TransferOutcome {
  kNotAsked,      // box cancelled, blank answer, not a letter, restore not confirmed
  kRefused,       // bad drive, or no file to copy
  kCopyFailed,    // nothing replaced; the program's database is open as before
  kReopenFailed,  // copied, but the database could not be opened again
  kDone,
};

// Asks for a drive, closes the database, copies database directory +
// KESTR.AMD to the drive root's Kestr.Amd (through a temporary file beside it,
// replacing an earlier copy only when the new one is whole), reopens the
// database and reports the outcome as a system message.
TransferOutcome BackupData(StoreContext& context);

// Asks for a drive and for confirmation, opens the drive root's Kestr.Amd
// for reading with the program's password, and writes it into the open
// KESTR.AMD with the engine's online backup, all pages in one transaction:
// the file keeps its identity and access rights, and nothing is created,
// renamed or deleted beside it except the engine's rollback journal. Then
// the database is opened afresh and the outcome reported. A copy that does
// not open, one of another page size or encryption, or a copy that fails
// part-way leaves the previous layouts in place and open.
TransferOutcome RestoreData(StoreContext& context);

}  // namespace kestrova::store
