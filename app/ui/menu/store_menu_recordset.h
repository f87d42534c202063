// A "POPU" menu over one of the store's recordsets: the engine's recordset
// interface satisfied by the program's dynaset, with field values read by
// the store's null-safe field reader.
#pragma once

#include "app/store/recordset.h"
#include "app/ui/menu/menu_ports.h"

namespace kestrova::menu {

class StoreMenuRecordset final : public MenuRecordset {
 public:
  // The recordset stays owned by the code that opened it.
  explicit StoreMenuRecordset(store::Recordset& recordset) : rs_(recordset) {}

  bool MoveFirst() override { return rs_.MoveFirst(); }
  bool MoveLast() override { return rs_.MoveLast(); }
  bool MoveNext() override { return rs_.MoveNext(); }
  bool MovePrevious() override { return rs_.MovePrevious(); }
  bool Move(long rows) override { return rs_.Move(static_cast<int>(rows)); }
  bool BOF() const override { return rs_.Bof(); }
  bool IsEOF() const override { return rs_.Eof(); }
  long RecordCount() const override { return rs_.RecordCount(); }
  long AbsolutePosition() const override { return rs_.AbsolutePosition(); }
  std::optional<std::string> FieldText(const std::string& name) const override;

 private:
  store::Recordset& rs_;
};

}  // namespace kestrova::menu
