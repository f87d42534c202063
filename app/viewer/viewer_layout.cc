// The keyboard viewer's data: the layout read from the database (its own
// record set, open only while loading), the character of each key and the
// title.
#include <string>

#include "app/store/layout_database.h"
#include "app/viewer/kb_view_form.h"

namespace kestrova::viewer {

namespace {

constexpr const char* kKeyTypeCaptions[] = {"Normal Keys", "Shift Keys", "Ctrl Keys",
                                            "Alt Keys",    "F2 Keys",    "Link Keys"};

// True when the computer has a font family of this name (compared without
// regard to letter case, as Windows compares face names). When the platform
// lists no family at all it cannot tell, and the font counts as installed.
bool FontIsInstalled(const platform::Fonts& fonts, const std::string& fontName) {
  const std::vector<platform::FontFamily> families = fonts.EnumerateFontFamilies();
  if (families.empty()) return true;
  const std::string wanted = shell::UpperTrim(fontName);
  for (const platform::FontFamily& family : families) {
    if (shell::UpperTrim(family.faceName) == wanted) return true;
  }
  return false;
}

}  // namespace

std::string KeyTypeCaption(int keyType) {
  if (keyType < kFirstKeyType || keyType > kLastKeyType) return "";
  return kKeyTypeCaptions[keyType - 1];
}

bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// Step 4 of the Load event: the layouts by name, standing on the one named
// ViewerName. The name is a bound value, never part of SQL text, so names
// with quotes or letters beyond ASCII are found as they are.
void KBViewForm::OpenRecords() {
  records.reset();
  if (!shell_.store.database) return;
  records = store::Recordset::Open(*shell_.store.database, store::kSelectKblByName);
  if (!records || records->RecordCount() == 0) return;
  (void)records->MoveLast();
  (void)store::FindFirstMatch(*records, "NAME", store::FieldValue(ViewerName));
}

// Reads name, assignments and font of the record found, then closes the
// records. When the name matched no record nothing is read: the viewer shows
// the requested name with empty cells rather than another layout's keys.
void KBViewForm::LoadViewerLayout() {
  if (records && records->HasCurrent() && !records->NoMatch()) {
    ViewerName = store::SafeText(store::ReadFieldValue(*records, "NAME"));
    const std::string values = store::SafeText(store::ReadFieldValue(*records, "VALUES"));
    const std::string values1 = store::SafeText(store::ReadFieldValue(*records, "VALUES1"));
    ViewerFont = store::SafeText(store::ReadFieldValue(*records, "FONTNAME"));
    keyTables = store::ToKeyTables(store::DecodeAssignments(values, values1));
    fontMissing = !FontIsInstalled(shell_.Platform().fonts, ViewerFont);
  }
  if (records) records->Close();
  records.reset();
}

// The one-character text of the code assigned to the key in the table of
// ViewerKeyType (for Link keys the Link table alone). An unassigned entry
// gives the character of code 0, a stored space a space.
std::string KBViewForm::ViewerKeyText(std::int32_t keyCode) const {
  if (ViewerKeyType < kFirstKeyType || ViewerKeyType > kLastKeyType) return "";
  const auto& table = keyTables[ViewerKeyType - 1];
  if (keyCode < 0 || keyCode >= static_cast<std::int32_t>(table.size())) return "";
  return std::string(1, static_cast<char>(table[static_cast<size_t>(keyCode)]));
}

// "Layout Name : <name>, Font Name : <font>, KeyType : <key type>". With no
// name to show (no default layout set) the name's place says so; a font
// that is not installed is marked, since the cells then show another font.
std::string KBViewForm::ViewerTitle() const {
  const std::string name = IsBlank(ViewerName) ? kNoDefaultLayoutText : ViewerName;
  const std::string font = fontMissing ? ViewerFont + kFontMissingNote : ViewerFont;
  return "Layout Name : " + name + ", Font Name : " + font +
         ", KeyType : " + KeyTypeCaption(ViewerKeyType);
}

}  // namespace kestrova::viewer
