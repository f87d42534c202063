// Backup and restore of the layout database.
#include "app/store/backup_restore.h"

#include <string>

#include "app/store/layout_database.h"

namespace kestrova::store {
namespace {

// Asks for the drive letter and gives the drive's root folder; none when the
// user cancelled or answered with something that is not a letter A-Z. A
// letter whose drive does not exist gives an empty path (no valid drive).
std::optional<std::filesystem::path> AskForDrive(StoreContext& context, bool backup) {
  if (!context.inputBox) return std::nullopt;
  InputBoxRequest request;
  if (backup) {
    request.title = "Data Backup";
    request.prompt = "BackUp Data To Which Drive ?";
  } else {
    request.title = "Data Restore";
    request.prompt = "Restore Data From Which Drive ?";
  }
  request.left = 130;
  request.top = 270;
  request.width = 300;
  request.height = 100;
  request.fieldWidth = 20;
  request.defaultText = "C";
  request.maxLength = 1;
  request.foreColour = 0;
  request.backColour = 12632256;
  request.fieldForeColour = 16777215;
  request.fieldBackColour = 9181192;
  request.fontName = "ARIAL";
  request.fontSize = 10;
  request.BUI = "1";
  const auto answer = context.inputBox(request);
  if (!answer) return std::nullopt;
  const auto first = answer->find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  char letter = (*answer)[first];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return std::nullopt;
  std::optional<std::filesystem::path> root;
  if (context.driveRoot) root = context.driveRoot(letter);
  return root.value_or(std::filesystem::path());
}

// Reopens the database after a copy; false (and the database closed) when it
// could not be opened.
bool Reopen(StoreContext& context) { return OpenLayoutDatabase(context) == "OK"; }

// Reports a restore that changed nothing, and whether the database is still
// (or again) open.
TransferOutcome RestoreRefused(StoreContext& context, const std::string& message) {
  context.SystemMessage(message);
  if (context.database) return TransferOutcome::kCopyFailed;
  const bool reopened = Reopen(context);
  if (!reopened) context.SystemMessage(kMsgReopenFailed);
  return TransferOutcome::kCopyFailed;
}

// Writes the drive's copy into the open KESTR.AMD, page by page in one
// transaction, then opens it afresh so every screen reads the restored
// layouts. The file is never replaced: it keeps its identity and the access
// rights the setup gave it, and nothing is created beside it but the
// engine's rollback journal. Any failure leaves the previous layouts.
TransferOutcome CopyIntoDatabase(StoreContext& context, const std::filesystem::path& source) {
  auto copy = Database::OpenToRead(source, context.databasePassword);
  if (!copy.database) {
    return RestoreRefused(context, std::string(kMsgRestoreUnusable) + "\r" + copy.description);
  }
  if (!context.database && !Reopen(context)) {
    context.SystemMessage(kMsgReopenFailed);
    return TransferOutcome::kReopenFailed;
  }
  const CopyResult copied = context.database->CopyContentFrom(*copy.database);
  copy.database->Close();
  if (copied.error == CopyError::kIncompatible) {
    return RestoreRefused(context, kMsgRestoreIncompatible);
  }
  if (copied.error != CopyError::kNone) return RestoreRefused(context, kMsgRestoreCopyFailed);
  if (!Reopen(context)) {
    context.SystemMessage(kMsgReopenFailed);
    return TransferOutcome::kReopenFailed;
  }
  context.SystemMessage(kMsgRestoreDone);
  return TransferOutcome::kDone;
}

}  // namespace

TransferOutcome BackupData(StoreContext& context) {
  const auto root = AskForDrive(context, /*backup=*/true);
  if (!root) return TransferOutcome::kNotAsked;
  auto& files = context.Files();
  const auto source = context.databaseDirectory / kDatabaseFileName;
  if (root->empty() || !files.DirectoryExists(*root) || !files.FileExists(source)) {
    context.SystemMessage(kMsgBadDriveBackup);
    return TransferOutcome::kRefused;
  }

  CloseLayoutDatabase(context);
  const auto target = *root / kBackupFileName;
  auto temporary = target;
  temporary += ".tmp";
  files.Remove(temporary);
  // The earlier copy on the drive is replaced only by a whole new one.
  bool copied = files.CopyToNew(source, temporary);
  if (copied && !files.Replace(temporary, target)) copied = false;
  if (!copied) files.Remove(temporary);

  const bool reopened = Reopen(context);
  if (!copied) {
    context.SystemMessage(kMsgBackupCopyFailed);
    if (!reopened) context.SystemMessage(kMsgReopenFailed);
    return TransferOutcome::kCopyFailed;
  }
  if (!reopened) {
    context.SystemMessage(kMsgReopenFailed);
    return TransferOutcome::kReopenFailed;
  }
  context.SystemMessage(kMsgBackupDone);
  return TransferOutcome::kDone;
}

TransferOutcome RestoreData(StoreContext& context) {
  const auto root = AskForDrive(context, /*backup=*/false);
  if (!root) return TransferOutcome::kNotAsked;
  auto& files = context.Files();
  if (root->empty() || !files.DirectoryExists(*root)) {
    context.SystemMessage(kMsgBadDriveRestore);
    return TransferOutcome::kRefused;
  }
  const auto source = *root / kBackupFileName;
  if (!files.FileExists(source)) {
    context.SystemMessage(kMsgFilesNotFound);
    return TransferOutcome::kRefused;
  }
  MessageBoxRequest question;
  question.title = "System Message";
  question.top = 240;
  question.width = 250;
  question.message = kMsgOverwrite;
  question.buttonStyle = 2;
  question.defaultButton = 0;
  question.foreColour = 65535;
  question.backColour = 9151329;
  question.fontName = "ARIAL";
  question.fontSize = 10;
  question.BUI = "1";
  if (!context.messageBox || context.messageBox(question) != 1) return TransferOutcome::kNotAsked;

  return CopyIntoDatabase(context, source);
}

}  // namespace kestrova::store
