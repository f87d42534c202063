/*
 * Writes the undo record as a provisioning run changes things, and later plays it back. Each Note
 * and Save method appends one tab-separated line through Append, and returns true without writing
 * when the record is inactive. SaveBefore also copies the file's current bytes into the record
 * folder. UndoRecorded reads the lines, splits each into fields and hands them, newest first, to
 * UndoLine, which picks the action from the first field and the field count.
 */
#include "tools/provision/undo_record.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "tools/provision/provision_os.h"

namespace kestrova::provision {
namespace {

constexpr const char* kRecordName = "undo.txt";

// u8string yields char8_t, so the bytes are copied across to keep the UTF-8 path in a plain
// std::string; FromUtf8 does the reverse.
std::string Utf8(const std::filesystem::path& path) {
  const auto text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::filesystem::path FromUtf8(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// getline drops an empty last field, so "default\tdb\t" reads back as two fields, not three.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

// Copies `from` beside `to` and moves the copy in: `to` is whole or unchanged.
bool CopyBack(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
  // The copy goes to the target name plus ".new", for example layouts.db.new, so that a failed
  // copy never touches the target.
  auto part = to;
  part += ".new";
  std::error_code ec;
  std::filesystem::copy_file(from, part, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  if (MoveReplacing(part, to, error)) return true;
  // Only the leftover copy is removed here; `error` keeps the reason given by MoveReplacing.
  std::filesystem::remove(part, ec);
  return false;
}

// Undoes one recorded change; false with the reason.
bool UndoLine(const std::vector<std::string>& f,
              const std::function<bool(const std::filesystem::path&, const std::string&)>& restoreDefault, std::string& error) {
  std::error_code ec;
  if (f.size() == 3 && f[0] == "aside") {
    return MoveReplacing(FromUtf8(f[2]), FromUtf8(f[1]), error);
  }
  if (f.size() == 2 && f[0] == "created") {
    // remove of a path that is already gone reports no error, so it counts as undone.
    std::filesystem::remove(FromUtf8(f[1]), ec);
    if (ec) error = ec.message();
    return !ec;
  }
  if (f.size() == 3 && f[0] == "saved") return CopyBack(FromUtf8(f[2]), FromUtf8(f[1]), error);
  // Two fields arise when the earlier default was empty, since the line then ends in a tab; it is
  // restored as an empty string.
  if ((f.size() == 2 || f.size() == 3) && f[0] == "default") {
    if (restoreDefault(FromUtf8(f[1]), f.size() == 3 ? f[2] : std::string())) return true;
    error = "cannot write the earlier default layout";
    return false;
  }
  if (f.size() == 3 && f[0] == "access") return RestoreAccess(FromUtf8(f[1]), f[2], error);
  error = "unknown line in the record";
  return false;
}

}  // namespace

bool UndoRecord::Append(const std::string& line) {
  std::error_code ec;
  // A failure here is not checked directly; it shows up as a failed flush below.
  std::filesystem::create_directories(folder_, ec);
  std::ofstream out(folder_ / kRecordName, std::ios::binary | std::ios::app);
  out << line << '\n';
  return static_cast<bool>(out.flush());
}

bool UndoRecord::NoteSetAside(const std::filesystem::path& file, const std::filesystem::path& aside) {
  return !Active() || Append("aside\t" + Utf8(file) + "\t" + Utf8(aside));
}

bool UndoRecord::NoteCreated(const std::filesystem::path& file) {
  return !Active() || Append("created\t" + Utf8(file));
}

bool UndoRecord::SaveBefore(const std::filesystem::path& file) {
  if (!Active()) return true;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return NoteCreated(file);
  std::filesystem::create_directories(folder_, ec);
  // The counter is incremented first, so the copies are named saved-1, saved-2 and so on.
  const auto copy = folder_ / ("saved-" + std::to_string(++saved_));
  std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing, ec);
  return !ec && Append("saved\t" + Utf8(file) + "\t" + Utf8(copy));
}

bool UndoRecord::NoteAccess(const std::filesystem::path& entry, const std::string& sddl) {
  return !Active() || Append("access\t" + Utf8(entry) + "\t" + sddl);
}

bool UndoRecord::NoteDefault(const std::filesystem::path& database, const std::string& before) {
  return !Active() || Append("default\t" + Utf8(database) + "\t" + before);
}

bool UndoRecorded(const std::filesystem::path& folder,
                  const std::function<bool(const std::filesystem::path&, const std::string&)>& restoreDefault, std::string& errors) {
  // When there is no record, the stream fails, no lines are read and the result is true.
  std::ifstream in(folder / kRecordName, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  bool ok = true;
  // Later changes are undone before earlier ones.
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    std::string error;
    if (UndoLine(Fields(*line), restoreDefault, error)) continue;
    ok = false;
    errors += (errors.empty() ? "" : "; ") + *line + ": " + error;
  }
  return ok;
}

}  // namespace kestrova::provision
