// Opening, creating and closing the encrypted layout database.
#include "app/store/database.h"

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <vector>

namespace kestrova::store {
namespace {

constexpr std::string_view kPlainSqliteHeader{"SQLite format 3\0", 16};

// The description shown for each kind of open failure.
std::string DescribeOpenError(OpenError error, const std::filesystem::path& file,
                              const char* engineText) {
  switch (error) {
    case OpenError::kNone:
      return "";
    case OpenError::kMissingFile:
      return "Layout Database Not Found: " + DisplayPath(file);
    case OpenError::kWrongPassword:
      return "Layout Database Could Not Be Read: Wrong Password Or Not A Kestrova Database.";
    case OpenError::kNotLayoutDatabase:
      return "Not A Kestrova Layout Database: The Tables SYSTEM And KBL Are Missing.";
    case OpenError::kDamaged:
      return "Layout Database Is Damaged Or Incomplete.";
    case OpenError::kLocked:
      return kInUseText;
    case OpenError::kReadOnly:
      return "Layout Database Is Read-Only: Changes Could Not Be Saved.";
    case OpenError::kOther:
      break;
  }
  return std::string("Layout Database Could Not Be Opened: ") + (engineText ? engineText : "");
}

// Sorts an engine result code into the kinds of failure the user is told.
OpenError ClassifyEngineError(int code) {
  switch (code & 0xFF) {
    case SQLITE_NOTADB:
      return OpenError::kWrongPassword;
    case SQLITE_CORRUPT:
    case SQLITE_IOERR:
    case SQLITE_FORMAT:
      return OpenError::kDamaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return OpenError::kLocked;
    case SQLITE_CANTOPEN:
      return OpenError::kMissingFile;
    default:
      return OpenError::kOther;
  }
}

// Runs one statement and collects the first column of every row.
int Query(sqlite3* db, const char* sql, std::vector<std::string>* rows) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (rows) {
      const auto* text = sqlite3_column_text(stmt, 0);
      rows->emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Reads the first bytes of a file and its size, without opening it for writing.
bool PeekFile(const std::filesystem::path& file, std::string& head, std::uintmax_t& size) {
  std::error_code ec;
  size = std::filesystem::file_size(file, ec);
  if (ec) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  head.assign(16, '\0');
  in.read(head.data(), 16);
  head.resize(static_cast<std::size_t>(in.gcount()));
  return true;
}

// A path as the engine takes it: UTF-8 bytes.
std::string PathToUtf8(const std::filesystem::path& file) {
  const std::u8string text = file.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

Database::~Database() { Close(); }

void Database::Close() noexcept {
  if (connection_->db != nullptr) {
    sqlite3_close_v2(connection_->db);
    connection_->db = nullptr;
  }
}

OpenResult Database::Open(const std::filesystem::path& file, const std::string& password,
                          bool exclusive, bool checkTables, int busyTimeoutMs) {
  return OpenChecked(file, password, exclusive, checkTables, /*readOnly=*/false, busyTimeoutMs);
}

OpenResult Database::OpenToRead(const std::filesystem::path& file, const std::string& password) {
  return OpenChecked(file, password, /*exclusive=*/false, /*checkTables=*/true, /*readOnly=*/true,
                     kBusyTimeoutMs);
}

namespace {

// Refuses, before the engine sees it, a file that cannot be a keyed
// database: missing, unreadable, not a whole number of pages (the engine
// would take an empty file for a new database), or a database in clear.
OpenError CheckFileBeforeOpening(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return OpenError::kMissingFile;
  std::string head;
  std::uintmax_t size = 0;
  // The file is there but refuses to be read: on Windows that is another
  // program holding it open without sharing (a backup or virus scanner), the
  // same situation for the user as a file locked by another opener.
  if (!PeekFile(file, head, size)) return OpenError::kLocked;
  if (size < 512 || size % 512 != 0) return OpenError::kDamaged;
  if (head == kPlainSqliteHeader) return OpenError::kWrongPassword;
  return OpenError::kNone;
}

// True when the tables SYSTEM and KBL are among the names.
bool HasLayoutTables(const std::vector<std::string>& tables) {
  bool hasSystem = false, hasKbl = false;
  for (const auto& t : tables) {
    if (sqlite3_stricmp(t.c_str(), "SYSTEM") == 0) hasSystem = true;
    if (sqlite3_stricmp(t.c_str(), "KBL") == 0) hasKbl = true;
  }
  return hasSystem && hasKbl;
}

}  // namespace

OpenResult Database::OpenChecked(const std::filesystem::path& file, const std::string& password,
                                 bool exclusive, bool checkTables, bool readOnly,
                                 int busyTimeoutMs) {
  OpenResult result;
  auto fail = [&](OpenError error, const char* engineText = nullptr) {
    result.database.reset();
    result.error = error;
    result.description = DescribeOpenError(error, file, engineText);
    return std::move(result);
  };
  if (const OpenError early = CheckFileBeforeOpening(file); early != OpenError::kNone) {
    return fail(early);
  }

  sqlite3* raw = nullptr;
  const std::string name = PathToUtf8(file);
  const int mode = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  int rc = sqlite3_open_v2(name.c_str(), &raw, mode | SQLITE_OPEN_FULLMUTEX, nullptr);
  std::unique_ptr<Database> db(new Database(raw, file));
  if (rc != SQLITE_OK) return fail(ClassifyEngineError(rc), sqlite3_errstr(rc));

  // A copy in another session may be in the middle of a write: wait for it
  // a little; past the wait the database counts as in use.
  sqlite3_busy_timeout(raw, busyTimeoutMs);
  sqlite3_extended_result_codes(raw, 0);
  rc = sqlite3_key(raw, password.data(), static_cast<int>(password.size()));
  if (rc != SQLITE_OK) return fail(OpenError::kOther, sqlite3_errmsg(raw));

  // Reading the schema proves the password and takes the shared lock.
  if (exclusive) {
    rc = Query(raw, "PRAGMA locking_mode=EXCLUSIVE", nullptr);
    if (rc != SQLITE_OK) return fail(ClassifyEngineError(rc), sqlite3_errmsg(raw));
  }
  std::vector<std::string> tables;
  rc = Query(raw, "SELECT name FROM sqlite_master WHERE type='table'", &tables);
  if (rc != SQLITE_OK) return fail(ClassifyEngineError(rc), sqlite3_errmsg(raw));

  // The journal is emptied at each commit, never deleted: in the shared data
  // folder a standard user may write the files there but delete none, and a
  // journal another user's copy left behind must still be rolled back and
  // emptied. A read-only open writes no journal.
  if (!readOnly) {
    rc = Query(raw, "PRAGMA journal_mode=TRUNCATE", nullptr);
    if (rc != SQLITE_OK) return fail(ClassifyEngineError(rc), sqlite3_errmsg(raw));
  }

  // The engine falls back to reading only when the file cannot be written;
  // every later save would then fail, so such a file is refused now.
  if (!readOnly && sqlite3_db_readonly(raw, "main") == 1) return fail(OpenError::kReadOnly);

  // The whole file must be sound: a truncated or damaged file is refused now
  // rather than failing half-way through the user's work.
  std::vector<std::string> check;
  rc = Query(raw, "PRAGMA quick_check", &check);
  if (rc != SQLITE_OK) return fail(ClassifyEngineError(rc), sqlite3_errmsg(raw));
  if (check.size() != 1 || check[0] != "ok") return fail(OpenError::kDamaged);
  if (checkTables && !HasLayoutTables(tables)) return fail(OpenError::kNotLayoutDatabase);

  // Take the exclusive lock now and keep it: in exclusive locking mode the
  // engine never gives a lock back, so every other opener is refused until
  // Close. An empty transaction writes nothing to the file.
  if (exclusive) {
    rc = Query(raw, "BEGIN EXCLUSIVE", nullptr);
    if (rc != SQLITE_OK) return fail(ClassifyEngineError(rc), sqlite3_errmsg(raw));
    rc = Query(raw, "COMMIT", nullptr);
    if (rc != SQLITE_OK) return fail(ClassifyEngineError(rc), sqlite3_errmsg(raw));
  }

  result.database = std::move(db);
  return result;
}

OpenResult Database::Create(const std::filesystem::path& file, const std::string& password) {
  OpenResult result;
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    result.error = OpenError::kOther;
    result.description = "File Already Exists: " + DisplayPath(file);
    return result;
  }
  sqlite3* raw = nullptr;
  const std::string name = PathToUtf8(file);
  int rc = sqlite3_open_v2(name.c_str(), &raw,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                           nullptr);
  std::unique_ptr<Database> db(new Database(raw, file));
  if (rc == SQLITE_OK) rc = sqlite3_key(raw, password.data(), static_cast<int>(password.size()));
  if (rc != SQLITE_OK) {
    result.error = OpenError::kOther;
    result.description = DescribeOpenError(OpenError::kOther, file, sqlite3_errstr(rc));
    db.reset();
    std::filesystem::remove(file, ec);
    return result;
  }
  result.database = std::move(db);
  return result;
}

bool Database::Execute(std::string_view sql) {
  if (connection_->db == nullptr) {
    lastError_ = "Layout Database Is Not Open.";
    return false;
  }
  const std::string text(sql);
  char* message = nullptr;
  const int rc = sqlite3_exec(connection_->db, text.c_str(), nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    lastError_ = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return false;
  }
  return true;
}

namespace {

// The page size of a connection's main database, 0 when it cannot be read.
int PageSize(sqlite3* db) {
  std::vector<std::string> rows;
  if (Query(db, "PRAGMA page_size", &rows) != SQLITE_OK || rows.size() != 1) return 0;
  return std::atoi(rows[0].c_str());
}

}  // namespace

CopyResult Database::CopyContentFrom(const Database& source) {
  CopyResult result;
  sqlite3* target = connection_->db;
  if (target == nullptr || source.Handle() == nullptr) {
    result.error = CopyError::kFailed;
    result.description = "Layout Database Is Not Open.";
    return result;
  }
  // Page by page needs pages of one size and the same encryption: the
  // engine refuses anything else at the start, before a byte is written.
  const int sourcePageSize = PageSize(source.Handle());
  if (sourcePageSize == 0 || sourcePageSize != PageSize(target)) {
    result.error = CopyError::kIncompatible;
    result.description = "page size " + std::to_string(sourcePageSize) + " against " +
                         std::to_string(PageSize(target));
    return result;
  }
  sqlite3_backup* backup = sqlite3_backup_init(target, "main", source.Handle(), "main");
  if (backup == nullptr) {
    result.error = CopyError::kIncompatible;
    result.description = sqlite3_errmsg(target);
    return result;
  }
  // All pages in one step: one write transaction, committed only when whole.
  const int stepped = sqlite3_backup_step(backup, -1);
  const int finished = sqlite3_backup_finish(backup);
  if (stepped != SQLITE_DONE || finished != SQLITE_OK) {
    result.error = CopyError::kFailed;
    result.description = sqlite3_errstr(stepped != SQLITE_DONE ? stepped : finished);
  }
  return result;
}

std::string DisplayPath(const std::filesystem::path& path) {
  std::string text;
  for (const char32_t letter : path.u32string()) {
    text.push_back(letter <= 0xFF ? static_cast<char>(letter) : '?');
  }
  return text;
}

std::string BytesToEngineText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
    } else {
      out.push_back(static_cast<char>(0xC0 | (b >> 6)));
      out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
  return out;
}

std::string EngineTextToBytes(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    // Two-byte sequences up to U+00FF are the system's characters 128-255;
    // any other character has no single-byte form and reads as '?'.
    int length = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
    if (i + length > utf8.size()) length = 1;
    if (length == 2 && (b == 0xC2 || b == 0xC3) &&
        (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
      out.push_back(static_cast<char>(((b & 0x03) << 6) |
                                      (static_cast<unsigned char>(utf8[i + 1]) & 0x3F)));
    } else {
      out.push_back('?');
    }
    i += length;
  }
  return out;
}

}  // namespace kestrova::store
