// The layout database: one encrypted single-file database (SQLite with the
// SQLite3 Multiple Ciphers extension), keyed with the database password. The
// program shares it with the copies other users run on the same machine:
// it takes the file's lock only for one short transaction at a time and
// waits a little (kBusyTimeoutMs) for a copy that holds it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace kestrova::store {

// How long an opener or a write waits for another copy's transaction to end
// before the database counts as in use. Another copy's write takes
// milliseconds; a restore of the whole file a little longer.
inline constexpr int kBusyTimeoutMs = 3000;

// Why an open failed; the description text says it in the user's words.
enum class OpenError {
  kNone,
  kMissingFile,       // no such file
  kWrongPassword,     // encrypted with another password, or not a database at all
  kNotLayoutDatabase, // a readable database that lacks the SYSTEM or KBL table
  kDamaged,           // truncated or corrupted file
  kLocked,            // another program holds the file
  kReadOnly,          // the file or its folder cannot be written
  kOther,             // anything else the engine reports
};

class Database;

// Why a copy of one database into another failed.
enum class CopyError {
  kNone,
  kIncompatible,  // another page size or encryption: the engine cannot take it page by page
  kFailed,        // the copy stopped part-way and was rolled back
};

struct CopyResult {
  CopyError error = CopyError::kNone;
  std::string description;  // the engine's words; "" on success
};

// The engine connection of a database, shared with the recordsets opened on
// it: when the database closes, `db` becomes null and those recordsets fail
// cleanly instead of reaching a closed connection.
struct Connection {
  sqlite3* db = nullptr;
};

// The outcome of opening a database: the open database, or why not.
struct OpenResult {
  std::unique_ptr<Database> database;
  OpenError error = OpenError::kNone;
  std::string description;  // "" on success; never contains the password
};

// An open database connection. Move-only; closing happens on destruction too.
class Database {
 public:
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Opens an existing database file for reading and writing with the given
  // password. With exclusive set, the file lock is taken at once and kept
  // until Close, so any other opener is refused while this one lives (tools
  // and tests that must have the file to themselves). Without it, the lock is
  // taken per statement or transaction, and an opener or a write that meets
  // another's transaction waits up to busyTimeoutMs. The file is never
  // created, and a failed open writes nothing to it. When checkTables is set,
  // the file must hold the tables SYSTEM and KBL.
  [[nodiscard]] static OpenResult Open(const std::filesystem::path& file,
                                       const std::string& password, bool exclusive = true,
                                       bool checkTables = true,
                                       int busyTimeoutMs = kBusyTimeoutMs);

  // Opens an existing database read-only, shared with other readers, with
  // the same checks as Open: the copy on a backup drive, which may lie on
  // a medium that cannot be written. Nothing is ever written to it.
  [[nodiscard]] static OpenResult OpenToRead(const std::filesystem::path& file,
                                             const std::string& password);

  // Creates a new, empty database file keyed with the password (used only by
  // provisioning and tests: the program itself never creates the database).
  // Fails when the file already exists.
  [[nodiscard]] static OpenResult Create(const std::filesystem::path& file,
                                         const std::string& password);

  // Runs one of the program's own fixed statements (never built from user
  // data). Returns false and sets LastError on failure.
  [[nodiscard]] bool Execute(std::string_view sql);

  // Replaces the whole content of this database with the content of
  // `source` through the engine's online backup, in one write transaction of
  // this connection: the file stays the same file (its identity and access
  // rights), and a failure at any point rolls back to the previous content
  // through the rollback journal.
  [[nodiscard]] CopyResult CopyContentFrom(const Database& source);

  // Closes the connection; later calls are no-ops.
  void Close() noexcept;

  [[nodiscard]] bool IsOpen() const noexcept { return connection_->db != nullptr; }
  [[nodiscard]] sqlite3* Handle() const noexcept { return connection_->db; }
  // The connection as recordsets keep it.
  [[nodiscard]] std::shared_ptr<Connection> SharedConnection() const noexcept { return connection_; }
  [[nodiscard]] const std::filesystem::path& File() const noexcept { return file_; }
  // The engine's description of the last failure, in the user's words.
  [[nodiscard]] const std::string& LastError() const noexcept { return lastError_; }
  void SetLastError(std::string text) { lastError_ = std::move(text); }

 private:
  static OpenResult OpenChecked(const std::filesystem::path& file, const std::string& password,
                                bool exclusive, bool checkTables, bool readOnly,
                                int busyTimeoutMs);
  Database(sqlite3* db, std::filesystem::path file)
      : connection_(std::make_shared<Connection>(Connection{db})), file_(std::move(file)) {}
  std::shared_ptr<Connection> connection_;
  std::filesystem::path file_;
  std::string lastError_;
};

// The message for a write the engine refused because another copy held the
// file past the busy wait: the same words as for an open.
inline constexpr char kInUseText[] = "Layout Database Is In Use By Another Program.";

// A path as the program's single-byte text, for messages: letters beyond
// the single-byte set show as '?'.
std::string DisplayPath(const std::filesystem::path& path);

// Texts are single-byte in the program and UTF-8 in the engine: each byte
// 0-255 is the character U+0000-U+00FF. These two keep every byte exact.
std::string BytesToEngineText(std::string_view bytes);
std::string EngineTextToBytes(std::string_view utf8);

}  // namespace kestrova::store
