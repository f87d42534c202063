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

  CloseLayoutDatabase(context);
  const auto target = context.databaseDirectory / kDatabaseFileName;
  auto incoming = target;
  incoming += ".restore";
  auto previous = target;
  previous += ".previous";
  files.Remove(incoming);
  files.Remove(previous);

  // 1. Bring the copy beside the database and make sure it opens with the
  //    program's password before anything is replaced.
  if (!files.CopyToNew(source, incoming)) {
    files.Remove(incoming);
    const bool reopened = Reopen(context);
    context.SystemMessage(kMsgRestoreCopyFailed);
    if (!reopened) context.SystemMessage(kMsgReopenFailed);
    return TransferOutcome::kCopyFailed;
  }
  {
    auto probe = Database::Open(incoming, context.databasePassword, /*exclusive=*/true);
    if (!probe.database) {
      files.Remove(incoming);
      const bool reopened = Reopen(context);
      context.SystemMessage(std::string(kMsgRestoreUnusable) + "\r" + probe.description);
      if (!reopened) context.SystemMessage(kMsgReopenFailed);
      return TransferOutcome::kCopyFailed;
    }
  }
  // 2. Keep the current database until the restored one is open.
  const bool havePrevious = files.FileExists(target) && files.CopyToNew(target, previous);
  if (!havePrevious || !files.Replace(incoming, target)) {
    files.Remove(incoming);
    files.Remove(previous);
    const bool reopened = Reopen(context);
    context.SystemMessage(kMsgRestoreCopyFailed);
    if (!reopened) context.SystemMessage(kMsgReopenFailed);
    return TransferOutcome::kCopyFailed;
  }
  // 3. Open the restored database; put the previous one back if it fails.
  if (!Reopen(context)) {
    const bool putBack = files.Replace(previous, target);
    const bool reopened = putBack && Reopen(context);
    context.SystemMessage(kMsgRestoreCopyFailed);
    if (!reopened) context.SystemMessage(kMsgReopenFailed);
    return reopened ? TransferOutcome::kCopyFailed : TransferOutcome::kReopenFailed;
  }
  files.Remove(previous);
  context.SystemMessage(kMsgRestoreDone);
  return TransferOutcome::kDone;
}

}  // namespace kestrova::store
