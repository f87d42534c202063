// The layout the on-screen keyboard shows: the user's default layout as the
// database holds it, read with a record set of its own that is closed again
// at once.
#include "app/osk/onscreen_keyboard_form.h"
#include "app/store/layout_database.h"
#include "app/store/recordset.h"
#include "app/viewer/kb_view_form.h"

namespace kestrova::osk {

// The default layout's name, assignments, font and link key. A name that
// matches no record (or no database) shows that name with empty faces in
// the starting font, as the viewer does; the name is looked up as a bound
// value, never as SQL text.
void OnScreenKeyboardForm::ReadDefaultLayout() {
  layout_ = ShownLayout{};
  layout_.name = shell_.store.defaultLayoutName;
  layout_.font = viewer::kViewerStartingFont;
  if (!shell_.store.database || viewer::IsBlank(layout_.name)) return;
  auto records = store::Recordset::Open(*shell_.store.database, store::kSelectKblByName);
  if (!records) return;
  if (store::FindFirstMatch(*records, "NAME", store::FieldValue(layout_.name)) == 1) {
    layout_.name = store::SafeText(store::ReadFieldValue(*records, "NAME"));
    layout_.font = store::SafeText(store::ReadFieldValue(*records, "FONTNAME"));
    const std::string values = store::SafeText(store::ReadFieldValue(*records, "VALUES"));
    const std::string values1 = store::SafeText(store::ReadFieldValue(*records, "VALUES1"));
    layout_.tables = store::ToKeyTables(store::DecodeAssignments(values, values1));
    layout_.linkKey = static_cast<int>(store::SafeLong(store::ReadFieldValue(*records, "LINKKEY")) & 0xFF);
    layout_.found = true;
  }
  records->Close();
}

}  // namespace kestrova::osk
