// Recordsets over the layout database: an updatable, scrollable set of rows
// opened from one of the program's SQL texts, in the manner of a dynaset.
//
// Supported SQL texts (case of the keywords does not matter):
//   "SELECT * From SYSTEM"
//   "SELECT * From KBL"
//   "SELECT * From KBL ORDER BY NAME"
// that is, SELECT * FROM <table> [ORDER BY <field> [ASC|DESC]] with a table
// and field that exist. Anything else is refused: no SQL is ever built from
// user data, values are always bound.
//
// Position model (as in DAO):
//   - The rows are numbered 0 .. RecordCount()-1 (AbsolutePosition).
//   - Before the first row is BOF, after the last row is EOF. An empty
//     recordset is at BOF and EOF at once.
//   - On open the first row is current (or BOF+EOF when empty).
//   - MoveNext from the last row gives EOF; MovePrevious from the first gives
//     BOF. Move(n) moves n rows from the current one (negative is backwards)
//     and lands on BOF or EOF when it runs past either end.
//   - RecordCount() is the full count of rows at any time (no MoveLast needed).
//   - A bookmark names a row for as long as the recordset (or a clone of it)
//     lives; GetBookmark on one and SetBookmark on a clone reach the same row.
//
// Editing (as in DAO):
//   - AddNew() starts a new row with every field null; SetField fills it;
//     Update() inserts it. The new row joins the end of this recordset (and its
//     clones) and the current row stays what it was; LastModified() names it.
//   - Edit() starts changing the current row; Update() writes it.
//   - CancelUpdate() drops a pending AddNew/Edit; so does any move.
//   - Delete() removes the current row from the table. No row is current
//     afterwards; MoveNext goes to the row that followed it, MovePrevious to
//     the one before. Deleted rows vanish from every clone's navigation.
//   - Requery() reads the rows again (new order, deleted rows gone) and
//     makes the first row current; clones keep the rows they had.
//   - Resync() reads the rows again but keeps the recordset's order and
//     position: rows still there keep their places (with the values now
//     stored, except the current row's, see below), rows gone leave the
//     navigation as deleted ones do, and rows new to it join its end.
//
// Sharing (other copies of the program, in other sessions, write the same
// file): every Update and Delete is one short write transaction that first
// compares the row, as this recordset read it, with the row the table holds.
// A row another copy changed or deleted meanwhile is not written: the call
// fails with Conflict() kChanged (the recordset then holds the row as the
// other copy stored it, so a second Update replaces it knowingly) or kGone
// (the row leaves this recordset). A database another copy holds past the
// busy wait fails the write with the in-use message and changes nothing.
//
// Finding: FindFirst(field, value) searches from the first row for the first
// row whose field equals the value (texts compare without regard to ASCII
// letter case, as the NAME column does), makes it current and clears
// NoMatch(); when no row matches NoMatch() is set and the position is kept.
//
// Lifetime: a recordset may outlive its database. Once the database is
// closed (CloseLayoutDatabase, also around a backup or restore) the rows
// already read can still be walked, but AddNew/Edit/Update/Delete/Requery
// fail; open a new recordset on the reopened database.
//
// Failures never throw: operations return false (or an empty value) and
// LastError() says why.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/store/field_value.h"

namespace kestrova::store {

class Database;
struct Connection;
struct RowSet;

// What a write found when it compared the row it was to change.
enum class WriteConflict {
  kNone,
  kChanged,  // another copy changed the row since this recordset read it
  kGone,     // another copy deleted it
};

// Names one row of a recordset and its clones.
using Bookmark = std::int64_t;

class Recordset {
 public:
  ~Recordset();
  Recordset(const Recordset&) = delete;
  Recordset& operator=(const Recordset&) = delete;

  // Opens a dynaset from one of the supported SQL texts. Returns null when the
  // text is not supported or the engine fails; *error (when given) says why.
  [[nodiscard]] static std::unique_ptr<Recordset> Open(Database& database, std::string_view sql,
                                                       std::string* error = nullptr);

  // A second cursor over the same rows, at no row (BOF) until moved or set to
  // a bookmark, as DAO clones are.
  [[nodiscard]] std::unique_ptr<Recordset> Clone() const;

  // --- position -----------------------------------------------------------
  [[nodiscard]] bool Bof() const noexcept;
  [[nodiscard]] bool Eof() const noexcept;
  [[nodiscard]] int RecordCount() const noexcept;
  [[nodiscard]] bool HasCurrent() const noexcept;  // a row is current
  [[nodiscard]] bool MoveFirst() noexcept;     // false when empty
  [[nodiscard]] bool MoveLast() noexcept;      // false when empty
  [[nodiscard]] bool MoveNext() noexcept;      // false when already at EOF
  [[nodiscard]] bool MovePrevious() noexcept;  // false when already at BOF
  [[nodiscard]] bool Move(int rows) noexcept;  // false when empty
  // 0-based position of the current row, or -1 when none is current.
  [[nodiscard]] int AbsolutePosition() const noexcept;
  [[nodiscard]] bool SetAbsolutePosition(int position) noexcept;
  [[nodiscard]] std::optional<Bookmark> GetBookmark() const noexcept;
  [[nodiscard]] bool SetBookmark(Bookmark bookmark) noexcept;
  // The row added or changed last through this recordset.
  [[nodiscard]] std::optional<Bookmark> LastModified() const noexcept { return lastModified_; }

  // --- finding ------------------------------------------------------------
  // See the header comment. Returns true when a row was found.
  bool FindFirst(std::string_view field, const FieldValue& value);
  [[nodiscard]] bool NoMatch() const noexcept { return noMatch_; }

  // --- fields -------------------------------------------------------------
  [[nodiscard]] const std::vector<std::string>& FieldNames() const noexcept;
  // Declared type of a field (by name, any letter case), or none.
  [[nodiscard]] std::optional<FieldType> TypeOf(std::string_view field) const;
  // Value of a field of the current row (or of the pending new/edited row
  // during AddNew/Edit); none when there is no such field or no current row.
  [[nodiscard]] std::optional<FieldValue> Value(std::string_view field) const;

  // --- changing -----------------------------------------------------------
  [[nodiscard]] bool AddNew();
  [[nodiscard]] bool Edit();
  [[nodiscard]] bool SetField(std::string_view field, FieldValue value);
  [[nodiscard]] bool Update();
  void CancelUpdate() noexcept;
  [[nodiscard]] bool Delete();
  [[nodiscard]] bool Requery();
  [[nodiscard]] bool Resync();
  // What the last Update or Delete found; kNone after any other failure.
  [[nodiscard]] WriteConflict Conflict() const noexcept { return conflict_; }
  // Closes the recordset; every later operation fails.
  void Close() noexcept;
  [[nodiscard]] bool IsOpen() const noexcept { return rows_ != nullptr; }

  [[nodiscard]] const std::string& LastError() const noexcept { return lastError_; }

 private:
  Recordset() = default;
  int NextLive(int from, int step) const noexcept;
  bool Fail(std::string text);
  bool RowUnchanged();
  bool StepWrite(const std::vector<int>& columns, std::int64_t& rowid);
  void Publish(std::int64_t rowid, std::vector<FieldValue> stored);

  std::shared_ptr<Connection> connection_;  // null db once the database closed
  std::shared_ptr<RowSet> rows_;
  int index_ = -1;  // index into the rows; -1 = BOF, past the last row = EOF
  enum class EditMode { kNone, kAdd, kEdit } editMode_ = EditMode::kNone;
  std::vector<FieldValue> buffer_;  // pending AddNew/Edit values
  std::vector<bool> touched_;       // fields set since AddNew/Edit
  std::optional<Bookmark> lastModified_;
  bool noMatch_ = false;
  WriteConflict conflict_ = WriteConflict::kNone;
  std::string lastError_;
};

}  // namespace kestrova::store
