// What a provisioning run changed, written down as it goes so that a setup
// that fails after the run can put every file back as it was.
//
// The record is a text file, undo.txt, in a folder of the setup's own, one
// change a line, fields separated by tabs, paths in UTF-8:
//   aside    <file> <name it was set aside as>
//   created  <file>
//   saved    <file> <copy of its earlier bytes, in the record's folder>
//   default  <database> <its machine default before the run>
//   access   <file or folder> <its access list before the run, in SDDL>
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace kestrova::provision {

class UndoRecord {
 public:
  // Records nothing when `folder` is empty.
  explicit UndoRecord(std::filesystem::path folder) : folder_(std::move(folder)) {}

  [[nodiscard]] bool Active() const { return !folder_.empty(); }
  // A file renamed aside (a damaged database).
  [[nodiscard]] bool NoteSetAside(const std::filesystem::path& file, const std::filesystem::path& aside);
  // A file made where there was none.
  [[nodiscard]] bool NoteCreated(const std::filesystem::path& file);
  // A copy of a file about to be replaced or rewritten; a missing file is
  // noted as created instead.
  [[nodiscard]] bool SaveBefore(const std::filesystem::path& file);
  // The access list of a file or folder before the run changed it.
  [[nodiscard]] bool NoteAccess(const std::filesystem::path& entry, const std::string& sddl);
  // The machine default a database held before the run changed it.
  [[nodiscard]] bool NoteDefault(const std::filesystem::path& database, const std::string& before);

 private:
  [[nodiscard]] bool Append(const std::string& line);
  std::filesystem::path folder_;
  int saved_ = 0;
};

// Puts back what the record in `folder` says, newest change first, going on
// after a step that fails; `restoreDefault` writes the earlier machine
// default of a database. A folder with no record has nothing to undo. False with the
// reasons in `errors` when any step failed.
[[nodiscard]] bool UndoRecorded(const std::filesystem::path& folder,
                                const std::function<bool(const std::filesystem::path&, const std::string&)>& restoreDefault,
                                std::string& errors);

}  // namespace kestrova::provision
