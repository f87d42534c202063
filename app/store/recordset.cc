// Dynaset-style recordsets over one table of the layout database.
#include "app/store/recordset.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "app/store/database.h"

namespace kestrova::store {

// The rows of one opened SQL text, shared by a recordset and its clones.
struct RowSet {
  struct Row {
    std::int64_t rowid = 0;
    std::vector<FieldValue> values;
    bool deleted = false;
  };
  std::string table;      // spelled as in the schema
  std::string orderField; // "" for table order
  bool descending = false;
  std::vector<std::string> names;
  std::vector<FieldType> types;
  std::vector<Row> rows;
  int liveCount = 0;
};

namespace {

// The position after the last row. A fixed value rather than the row count,
// so a cursor at EOF stays there when rows are added through a clone.
constexpr int kAfterLast = std::numeric_limits<int>::max();

// Letter-case-free comparison of ASCII words (SQL keywords, identifiers).
bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

// The words of an SQL text, split at white space; a final ";" is dropped.
std::vector<std::string_view> SplitWords(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const std::size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  if (!words.empty() && words.back() == ";") words.pop_back();
  return words;
}

// An identifier for SQL text: double-quoted with inner quotes doubled. Only
// names read from the schema itself are ever quoted this way.
std::string QuoteName(std::string_view name) {
  std::string out = "\"";
  for (const char c : name) {
    out.push_back(c);
    if (c == '"') out.push_back('"');
  }
  out.push_back('"');
  return out;
}

}  // namespace

// Maps a declared column type to the field types the program knows.
FieldType FieldTypeFromDeclared(std::string_view declared) {
  std::string upper;
  for (const char c : declared) {
    if (c == '(' ) break;
    if (!std::isspace(static_cast<unsigned char>(c)))
      upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  if (upper == "TEXT" || upper == "CHAR" || upper == "VARCHAR" || upper == "MEMO" ||
      upper == "STRING")
    return FieldType::kText;
  if (upper == "BYTE" || upper == "TINYINT") return FieldType::kByte;
  if (upper == "INTEGER" || upper == "INT" || upper == "SMALLINT") return FieldType::kInteger;
  if (upper == "LONG" || upper == "BIGINT") return FieldType::kLong;
  if (upper == "DOUBLE" || upper == "REAL" || upper == "FLOAT" || upper == "SINGLE")
    return FieldType::kDouble;
  if (upper == "DATE" || upper == "DATETIME") return FieldType::kDate;
  return FieldType::kOther;
}

namespace {

// A column of the current result row as a field value; texts come back as
// the program's single-byte characters.
FieldValue ColumnValue(sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
      return static_cast<std::int64_t>(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
      return sqlite3_column_double(stmt, column);
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      return EngineTextToBytes(std::string_view(text, sqlite3_column_bytes(stmt, column)));
    }
    case SQLITE_BLOB: {
      const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
      return std::string(data ? data : "", sqlite3_column_bytes(stmt, column));
    }
    default:
      return std::monostate{};
  }
}

// Binds a field value to a statement parameter; texts go in as engine text.
int BindValue(sqlite3_stmt* stmt, int index, const FieldValue& value) {
  if (const auto* i = std::get_if<std::int64_t>(&value)) return sqlite3_bind_int64(stmt, index, *i);
  if (const auto* d = std::get_if<double>(&value)) return sqlite3_bind_double(stmt, index, *d);
  if (const auto* s = std::get_if<std::string>(&value)) {
    const std::string text = BytesToEngineText(*s);
    return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT);
  }
  return sqlite3_bind_null(stmt, index);
}

// Equality as the find operation sees it: texts without regard to ASCII
// letter case, numbers by value, null equal to nothing.
bool SameValue(const FieldValue& stored, const FieldValue& wanted) {
  if (const auto* a = std::get_if<std::string>(&stored)) {
    const auto* b = std::get_if<std::string>(&wanted);
    return b && a->size() == b->size() &&
           std::equal(a->begin(), a->end(), b->begin(), [](char x, char y) {
             return std::tolower(static_cast<unsigned char>(x)) ==
                    std::tolower(static_cast<unsigned char>(y));
           });
  }
  auto number = [](const FieldValue& v, double& out) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) { out = static_cast<double>(*i); return true; }
    if (const auto* d = std::get_if<double>(&v)) { out = *d; return true; }
    return false;
  };
  double x = 0, y = 0;
  return number(stored, x) && number(wanted, y) && x == y;
}

// Reads the rows of a row set from the table, in its order.
bool LoadRows(sqlite3* db, RowSet& set, std::string& error) {
  std::string sql = "SELECT rowid, * FROM " + QuoteName(set.table);
  if (!set.orderField.empty()) {
    sql += " ORDER BY " + QuoteName(set.orderField) + (set.descending ? " DESC" : "") + ", rowid";
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    return false;
  }
  set.rows.clear();
  int rc;
  const int columns = static_cast<int>(set.names.size());
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    RowSet::Row row;
    row.rowid = sqlite3_column_int64(stmt, 0);
    row.values.reserve(columns);
    for (int c = 0; c < columns; ++c) row.values.push_back(ColumnValue(stmt, c + 1));
    set.rows.push_back(std::move(row));
  }
  if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  set.liveCount = static_cast<int>(set.rows.size());
  return rc == SQLITE_DONE;
}

// Reads one row again after it was written, so the recordset shows the
// values as the engine stored them.
bool ReloadRow(sqlite3* db, const RowSet& set, std::int64_t rowid, std::vector<FieldValue>& out) {
  const std::string sql = "SELECT * FROM " + QuoteName(set.table) + " WHERE rowid = ?1";
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return false;
  sqlite3_bind_int64(stmt, 1, rowid);
  bool found = false;
  if (sqlite3_step(stmt) == SQLITE_ROW) {
    out.clear();
    for (int c = 0; c < static_cast<int>(set.names.size()); ++c) out.push_back(ColumnValue(stmt, c));
    found = true;
  }
  sqlite3_finalize(stmt);
  return found;
}

// The column of a field named in any letter case, or -1.
int FieldIndex(const RowSet& set, std::string_view field) {
  for (std::size_t i = 0; i < set.names.size(); ++i) {
    if (SameWord(set.names[i], field)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

Recordset::~Recordset() = default;

// Records why an operation failed and returns false for it.
bool Recordset::Fail(std::string text) {
  lastError_ = std::move(text);
  return false;
}

std::unique_ptr<Recordset> Recordset::Open(Database& database, std::string_view sql,
                                           std::string* error) {
  auto refuse = [&](std::string text) -> std::unique_ptr<Recordset> {
    if (error) *error = std::move(text);
    return nullptr;
  };
  if (!database.IsOpen()) return refuse("Layout Database Is Not Open.");
  const auto words = SplitWords(sql);
  const bool shapeOk = (words.size() == 4 || words.size() == 7 || words.size() == 8) &&
                       SameWord(words[0], "SELECT") && words[1] == "*" &&
                       SameWord(words[2], "FROM") &&
                       (words.size() == 4 || (SameWord(words[4], "ORDER") && SameWord(words[5], "BY"))) &&
                       (words.size() != 8 || SameWord(words[7], "ASC") || SameWord(words[7], "DESC"));
  if (!shapeOk) return refuse("Unsupported Query: " + std::string(sql));

  sqlite3* db = database.Handle();
  auto set = std::make_shared<RowSet>();
  // The table must exist; its name is taken from the schema as spelled there.
  {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' AND name = ?1 COLLATE NOCASE",
                       -1, &stmt, nullptr);
    const std::string table(words[3]);
    sqlite3_bind_text(stmt, 1, table.data(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) set->table = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) {
      if (rc != SQLITE_DONE) return refuse(sqlite3_errmsg(db));
      return refuse("No Such Table: " + table);
    }
  }
  {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT name, type FROM pragma_table_info(?1) ORDER BY cid", -1, &stmt,
                       nullptr);
    sqlite3_bind_text(stmt, 1, set->table.data(), static_cast<int>(set->table.size()),
                      SQLITE_TRANSIENT);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      set->names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
      const auto* type = sqlite3_column_text(stmt, 1);
      set->types.push_back(
          FieldTypeFromDeclared(type ? reinterpret_cast<const char*>(type) : ""));
    }
    sqlite3_finalize(stmt);
  }
  if (words.size() >= 7) {
    const int field = FieldIndex(*set, words[6]);
    if (field < 0) return refuse("No Such Field: " + std::string(words[6]));
    set->orderField = set->names[field];
    set->descending = words.size() == 8 && SameWord(words[7], "DESC");
  }
  std::string loadError;
  if (!LoadRows(db, *set, loadError)) return refuse(loadError);

  std::unique_ptr<Recordset> rs(new Recordset());
  rs->connection_ = database.SharedConnection();
  rs->rows_ = std::move(set);
  rs->index_ = rs->NextLive(0, +1);
  if (rs->index_ == kAfterLast) rs->index_ = -1;  // empty: BOF (and EOF) too
  return rs;
}

std::unique_ptr<Recordset> Recordset::Clone() const {
  if (!rows_) return nullptr;
  std::unique_ptr<Recordset> rs(new Recordset());
  rs->connection_ = connection_;
  rs->rows_ = rows_;
  rs->index_ = -1;
  return rs;
}

// The first live row at or after `from` walking by `step`; -1 or size at the ends.
int Recordset::NextLive(int from, int step) const noexcept {
  const int size = static_cast<int>(rows_->rows.size());
  for (int i = from; i >= 0 && i < size; i += step) {
    if (!rows_->rows[i].deleted) return i;
  }
  return step > 0 ? kAfterLast : -1;
}

bool Recordset::Bof() const noexcept {
  if (!rows_) return true;
  return index_ < 0 || rows_->liveCount == 0;
}

bool Recordset::Eof() const noexcept {
  if (!rows_) return true;
  return index_ >= static_cast<int>(rows_->rows.size()) || rows_->liveCount == 0;
}

int Recordset::RecordCount() const noexcept { return rows_ ? rows_->liveCount : 0; }

bool Recordset::HasCurrent() const noexcept {
  return rows_ && index_ >= 0 && index_ < static_cast<int>(rows_->rows.size()) &&
         !rows_->rows[index_].deleted;
}

bool Recordset::MoveFirst() noexcept {
  if (!rows_ || rows_->liveCount == 0) return Fail("No Current Record.");
  CancelUpdate();
  index_ = NextLive(0, +1);
  return true;
}

bool Recordset::MoveLast() noexcept {
  if (!rows_ || rows_->liveCount == 0) return Fail("No Current Record.");
  CancelUpdate();
  index_ = NextLive(static_cast<int>(rows_->rows.size()) - 1, -1);
  return true;
}

bool Recordset::MoveNext() noexcept {
  if (!rows_ || Eof()) return Fail("No Current Record.");
  CancelUpdate();
  // From a row deleted here the next live row is the one that followed it.
  index_ = NextLive(index_ + 1, +1);
  return true;
}

bool Recordset::MovePrevious() noexcept {
  if (!rows_ || Bof()) return Fail("No Current Record.");
  CancelUpdate();
  index_ = NextLive(std::min(index_, static_cast<int>(rows_->rows.size())) - 1, -1);
  return true;
}

bool Recordset::Move(int rows) noexcept {
  if (!rows_ || rows_->liveCount == 0) return Fail("No Current Record.");
  CancelUpdate();
  const int step = rows >= 0 ? +1 : -1;
  int remaining = rows >= 0 ? rows : -rows;
  // A deleted current row counts as a position of its own, as a live one.
  int i = std::min(index_, static_cast<int>(rows_->rows.size()));
  if (rows == 0) return HasCurrent() || Fail("No Current Record.");
  while (remaining > 0) {
    i = NextLive(i + step, step);
    if (i < 0 || i >= static_cast<int>(rows_->rows.size())) break;
    --remaining;
  }
  index_ = i;
  return true;
}

int Recordset::AbsolutePosition() const noexcept {
  if (!HasCurrent()) return -1;
  int position = 0;
  for (int i = 0; i < index_; ++i) position += rows_->rows[i].deleted ? 0 : 1;
  return position;
}

bool Recordset::SetAbsolutePosition(int position) noexcept {
  if (!rows_ || position < 0 || position >= rows_->liveCount) return Fail("No Such Record.");
  CancelUpdate();
  int i = NextLive(0, +1);
  for (int p = 0; p < position; ++p) i = NextLive(i + 1, +1);
  index_ = i;
  return true;
}

std::optional<Bookmark> Recordset::GetBookmark() const noexcept {
  if (!HasCurrent()) return std::nullopt;
  return rows_->rows[index_].rowid;
}

bool Recordset::SetBookmark(Bookmark bookmark) noexcept {
  if (!rows_) return Fail("Recordset Is Closed.");
  for (int i = 0; i < static_cast<int>(rows_->rows.size()); ++i) {
    if (rows_->rows[i].rowid == bookmark && !rows_->rows[i].deleted) {
      CancelUpdate();
      index_ = i;
      return true;
    }
  }
  return Fail("Not A Valid Bookmark.");
}

bool Recordset::FindFirst(std::string_view field, const FieldValue& value) {
  noMatch_ = true;
  if (!rows_) return Fail("Recordset Is Closed.");
  const int column = FieldIndex(*rows_, field);
  if (column < 0) return Fail("No Such Field: " + std::string(field));
  for (int i = 0; i < static_cast<int>(rows_->rows.size()); ++i) {
    const auto& row = rows_->rows[i];
    if (!row.deleted && SameValue(row.values[column], value)) {
      CancelUpdate();
      index_ = i;
      noMatch_ = false;
      return true;
    }
  }
  return false;
}

const std::vector<std::string>& Recordset::FieldNames() const noexcept {
  static const std::vector<std::string> kNone;
  return rows_ ? rows_->names : kNone;
}

std::optional<FieldType> Recordset::TypeOf(std::string_view field) const {
  if (!rows_) return std::nullopt;
  const int column = FieldIndex(*rows_, field);
  if (column < 0) return std::nullopt;
  return rows_->types[column];
}

std::optional<FieldValue> Recordset::Value(std::string_view field) const {
  if (!rows_) return std::nullopt;
  const int column = FieldIndex(*rows_, field);
  if (column < 0) return std::nullopt;
  if (editMode_ != EditMode::kNone) return buffer_[column];
  if (!HasCurrent()) return std::nullopt;
  return rows_->rows[index_].values[column];
}

bool Recordset::AddNew() {
  if (!rows_) return Fail("Recordset Is Closed.");
  if (!connection_ || !connection_->db) return Fail("Layout Database Is Not Open.");
  editMode_ = EditMode::kAdd;
  buffer_.assign(rows_->names.size(), std::monostate{});
  touched_.assign(rows_->names.size(), false);
  return true;
}

bool Recordset::Edit() {
  if (!HasCurrent()) return Fail("No Current Record.");
  if (!connection_ || !connection_->db) return Fail("Layout Database Is Not Open.");
  editMode_ = EditMode::kEdit;
  buffer_ = rows_->rows[index_].values;
  touched_.assign(rows_->names.size(), false);
  return true;
}

bool Recordset::SetField(std::string_view field, FieldValue value) {
  if (!rows_) return Fail("Recordset Is Closed.");
  if (editMode_ == EditMode::kNone) return Fail("Update Without AddNew Or Edit.");
  const int column = FieldIndex(*rows_, field);
  if (column < 0) return Fail("No Such Field: " + std::string(field));
  buffer_[column] = std::move(value);
  touched_[column] = true;
  return true;
}

namespace {

// The SQL text of a write of the touched columns: an insert, or an update
// of one row named by its rowid as the last parameter. Only names read from
// the schema go into the text; every value is bound.
std::string WriteSql(const RowSet& set, bool adding, const std::vector<int>& columns) {
  if (adding && columns.empty()) return "INSERT INTO " + QuoteName(set.table) + " DEFAULT VALUES";
  std::string names, marks, sets;
  for (std::size_t k = 0; k < columns.size(); ++k) {
    const std::string name = QuoteName(set.names[columns[k]]);
    const std::string mark = "?" + std::to_string(k + 1);
    names += (k ? ", " : "") + name;
    marks += (k ? ", " : "") + mark;
    sets += (k ? ", " : "") + name + " = " + mark;
  }
  if (adding) return "INSERT INTO " + QuoteName(set.table) + " (" + names + ") VALUES (" + marks + ")";
  return "UPDATE " + QuoteName(set.table) + " SET " + sets + " WHERE rowid = ?" +
         std::to_string(columns.size() + 1);
}

// The engine's reason for a failed step in the user's words: a database
// another copy held past the busy wait is in use.
std::string EngineReason(sqlite3* db, int rc) {
  if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) return kInUseText;
  return sqlite3_errmsg(db);
}

// One short write transaction. BEGIN IMMEDIATE takes the write lock at once
// (waiting for another copy's transaction up to the busy wait), so a row
// compared inside it cannot change before the write; anything but a
// successful Commit rolls back. Inside a transaction someone else began
// (a restore's copy, a test's), it adds none of its own.
class WriteTransaction {
 public:
  explicit WriteTransaction(sqlite3* db) : db_(db), owned_(sqlite3_get_autocommit(db) != 0) {
    if (owned_) began_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  }
  ~WriteTransaction() {
    if (owned_ && began_ == SQLITE_OK && !committed_) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
  }
  WriteTransaction(const WriteTransaction&) = delete;
  WriteTransaction& operator=(const WriteTransaction&) = delete;
  [[nodiscard]] int Began() const noexcept { return began_; }
  [[nodiscard]] int Commit() {
    if (!owned_) return SQLITE_OK;
    const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    committed_ = rc == SQLITE_OK;
    return rc;
  }

 private:
  sqlite3* db_;
  bool owned_;
  int began_ = SQLITE_OK;
  bool committed_ = false;
};

}  // namespace

// Compares the current row as this recordset read it with the row the table
// holds now. On a difference the recordset takes the table's row (or drops
// a row that is gone), the pending edit is dropped and the call fails.
bool Recordset::RowUnchanged() {
  std::vector<FieldValue> now;
  auto& row = rows_->rows[index_];
  if (!ReloadRow(connection_->db, *rows_, row.rowid, now)) {
    conflict_ = WriteConflict::kGone;
    row.deleted = true;
    --rows_->liveCount;
    CancelUpdate();
    return Fail("Record Not Found!");
  }
  if (now == row.values) return true;
  conflict_ = WriteConflict::kChanged;
  row.values = std::move(now);
  CancelUpdate();
  return Fail("Record Changed Meanwhile By Another User!");
}

// Runs the insert or update of the touched columns; rowid is the row written.
bool Recordset::StepWrite(const std::vector<int>& columns, std::int64_t& rowid) {
  sqlite3* db = connection_->db;
  const bool adding = editMode_ == EditMode::kAdd;
  const std::string sql = WriteSql(*rows_, adding, columns);
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return Fail(EngineReason(db, rc));
  for (std::size_t k = 0; k < columns.size(); ++k) {
    BindValue(stmt, static_cast<int>(k + 1), buffer_[columns[k]]);
  }
  if (!adding) {
    sqlite3_bind_int64(stmt, static_cast<int>(columns.size() + 1), rows_->rows[index_].rowid);
  }
  rc = sqlite3_step(stmt);
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return Fail(EngineReason(db, rc));
  rowid = adding ? sqlite3_last_insert_rowid(db) : rows_->rows[index_].rowid;
  return true;
}

// Puts a written row into the recordset's rows and ends the edit.
void Recordset::Publish(std::int64_t rowid, std::vector<FieldValue> stored) {
  if (editMode_ == EditMode::kAdd) {
    rows_->rows.push_back(RowSet::Row{rowid, std::move(stored), false});
    ++rows_->liveCount;
  } else {
    rows_->rows[index_].values = std::move(stored);
  }
  lastModified_ = rowid;
  editMode_ = EditMode::kNone;
  buffer_.clear();
}

// Writes the pending AddNew or Edit in one short transaction; an edit first
// checks that no other copy changed the row. On a failure of the write
// itself the edit stays pending.
bool Recordset::Update() {
  conflict_ = WriteConflict::kNone;
  if (!rows_) return Fail("Recordset Is Closed.");
  if (editMode_ == EditMode::kNone) return Fail("Update Without AddNew Or Edit.");
  if (!connection_ || !connection_->db) return Fail("Layout Database Is Not Open.");
  if (editMode_ == EditMode::kEdit && !HasCurrent()) {
    CancelUpdate();
    return Fail("No Current Record.");
  }
  std::vector<int> columns;
  for (int c = 0; c < static_cast<int>(touched_.size()); ++c) {
    if (touched_[c]) columns.push_back(c);
  }
  if (editMode_ == EditMode::kEdit && columns.empty()) {
    Publish(rows_->rows[index_].rowid, rows_->rows[index_].values);
    return true;
  }
  sqlite3* db = connection_->db;
  WriteTransaction transaction(db);
  if (transaction.Began() != SQLITE_OK) return Fail(EngineReason(db, transaction.Began()));
  if (editMode_ == EditMode::kEdit && !RowUnchanged()) return false;
  std::int64_t rowid = 0;
  if (!StepWrite(columns, rowid)) return false;
  std::vector<FieldValue> stored;
  if (!ReloadRow(db, *rows_, rowid, stored)) stored = buffer_;
  if (const int rc = transaction.Commit(); rc != SQLITE_OK) return Fail(EngineReason(db, rc));
  Publish(rowid, std::move(stored));
  return true;
}

void Recordset::CancelUpdate() noexcept {
  editMode_ = EditMode::kNone;
  buffer_.clear();
  touched_.clear();
}

// Deletes the current row in one short transaction, after checking that no
// other copy changed or deleted it meanwhile.
bool Recordset::Delete() {
  conflict_ = WriteConflict::kNone;
  if (!HasCurrent()) return Fail("No Current Record.");
  if (!connection_ || !connection_->db) return Fail("Layout Database Is Not Open.");
  CancelUpdate();
  sqlite3* db = connection_->db;
  WriteTransaction transaction(db);
  if (transaction.Began() != SQLITE_OK) return Fail(EngineReason(db, transaction.Began()));
  if (!RowUnchanged()) return false;
  const std::string sql = "DELETE FROM " + QuoteName(rows_->table) + " WHERE rowid = ?1";
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return Fail(EngineReason(db, rc));
  sqlite3_bind_int64(stmt, 1, rows_->rows[index_].rowid);
  rc = sqlite3_step(stmt);
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return Fail(EngineReason(db, rc));
  if (rc = transaction.Commit(); rc != SQLITE_OK) return Fail(EngineReason(db, rc));
  rows_->rows[index_].deleted = true;
  --rows_->liveCount;
  return true;
}

bool Recordset::Requery() {
  if (!rows_) return Fail("Recordset Is Closed.");
  if (!connection_ || !connection_->db) return Fail("Layout Database Is Not Open.");
  CancelUpdate();
  auto set = std::make_shared<RowSet>();
  set->table = rows_->table;
  set->orderField = rows_->orderField;
  set->descending = rows_->descending;
  set->names = rows_->names;
  set->types = rows_->types;
  std::string error;
  if (!LoadRows(connection_->db, *set, error)) return Fail(error);
  rows_ = std::move(set);  // clones keep the rows they had, as DAO clones do
  index_ = rows_->liveCount ? NextLive(0, +1) : -1;
  return true;
}

namespace {

// Merges the rows the table holds now into a copy of a row set: rows kept in
// their places with the stored values (the one at `keep` with the values it
// has), rows gone marked deleted, rows new to it added at its end in the
// table's order, as rows added through a recordset join it.
void MergeRows(RowSet& set, RowSet&& fresh, int keep) {
  std::unordered_map<std::int64_t, std::size_t> freshAt;
  for (std::size_t i = 0; i < fresh.rows.size(); ++i) freshAt[fresh.rows[i].rowid] = i;
  for (int i = 0; i < static_cast<int>(set.rows.size()); ++i) {
    RowSet::Row& row = set.rows[i];
    if (row.deleted) continue;
    const auto found = freshAt.find(row.rowid);
    if (found == freshAt.end()) {
      row.deleted = true;
      --set.liveCount;
      continue;
    }
    if (i != keep) row.values = std::move(fresh.rows[found->second].values);
    fresh.rows[found->second].deleted = true;  // taken
  }
  for (RowSet::Row& row : fresh.rows) {
    if (row.deleted) continue;
    set.rows.push_back(std::move(row));
    ++set.liveCount;
  }
}

}  // namespace

// Reads the rows again, as another copy may have added, changed or deleted
// some, keeping this recordset's order and position: rows still there keep
// their places with the values now stored, rows gone leave the navigation,
// and rows new to it join its end (as rows it added itself do), so stepping
// goes on from where it stood. The current row keeps the values this
// recordset read, so an Edit of it still finds a change another copy made
// meanwhile. Clones keep the rows they had.
bool Recordset::Resync() {
  if (!rows_) return Fail("Recordset Is Closed.");
  if (!connection_ || !connection_->db) return Fail("Layout Database Is Not Open.");
  CancelUpdate();
  RowSet fresh;
  fresh.table = rows_->table;
  fresh.orderField = rows_->orderField;
  fresh.descending = rows_->descending;
  fresh.names = rows_->names;
  fresh.types = rows_->types;
  std::string error;
  if (!LoadRows(connection_->db, fresh, error)) return Fail(error);
  auto merged = std::make_shared<RowSet>(*rows_);
  MergeRows(*merged, std::move(fresh), HasCurrent() ? index_ : -1);
  rows_ = std::move(merged);
  return true;
}

void Recordset::Close() noexcept {
  CancelUpdate();
  rows_.reset();
  connection_.reset();
  index_ = -1;
}

}  // namespace kestrova::store
