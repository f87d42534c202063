// Layouts that travel: "Export" writes the shown stored layout to a layout
// file (.kestrova) through the system's save dialog; "Import" (and a layout
// file opened from Explorer) reads one through the open dialog and shows it
// as a new, unsaved layout, so the usual save, with its name and link-key
// questions and its duplicate check, decides where it goes. Nothing is
// written to the database before the user saves, and a file that is refused
// changes nothing.
#include "app/editor/layout_transfer.h"

#include <string>
#include <variant>

#include "app/editor/character_chooser.h"
#include "app/editor/editor_screen.h"
#include "app/editor/layout_actions.h"
#include "app/editor/pick_lists.h"
#include "app/layout_file/layout_file.h"
#include "app/layout_file/single_byte_text.h"
#include "app/store/font_charts.h"
#include "app/store/layout_database.h"
#include "app/ui/dialogs/message_box.h"

namespace kestrova::editor {

namespace {

constexpr char kFileTypeName[] = "Kestrova layout";
constexpr char kFileExtension[] = "kestrova";

// A notice of this file's actions, placed and drawn like the editor's others.
void Notify(LayoutEditor& editor, const char* title, const std::string& text) {
  (void)ShowMessageBox(editor.Ui(), title, 240, 250, text, 0, 0, kBlack, kLightGrey, "ARIAL", 10,
                       "1");
}

platform::FileDialogRequest DialogRequest(LayoutEditor& editor, const char* title) {
  platform::FileDialogRequest request;
  request.title = title;
  request.fileTypeName = kFileTypeName;
  request.extension = kFileExtension;
  request.owner = editor.shell.mainWindow;
  return request;
}

// Asks a path through the system's save or open dialog. The dialog runs a
// loop of its own; while it is open it owns the program as the program's
// own boxes do, so nothing from outside acts under it.
std::optional<std::filesystem::path> AskPath(LayoutEditor& editor, bool save,
                                             const platform::FileDialogRequest& request) {
  ProgramContext::BoxScope box(editor.Ui(), nullptr);
  platform::FileDialogs& dialogs = editor.Ui().platform.fileDialogs;
  return save ? dialogs.AskSavePath(request) : dialogs.AskOpenPath(request);
}

// The stored record named StoredName, read through a clone so the editor's
// records keep standing where they are; none when it is gone.
std::optional<layout_file::LayoutRecord> ReadStoredLayout(LayoutEditor& editor) {
  if (!editor.LayoutRecords) return std::nullopt;
  std::unique_ptr<store::Recordset> records = editor.LayoutRecords->Clone();
  if (!records ||
      store::FindFirstMatch(*records, "NAME", store::FieldValue(editor.StoredName)) != 1) {
    return std::nullopt;
  }
  layout_file::LayoutRecord layout;
  layout.name = store::SafeText(store::ReadFieldValue(*records, "NAME"));
  layout.fontName = store::SafeText(store::ReadFieldValue(*records, "FONTNAME"));
  layout.linkKey =
      static_cast<std::uint8_t>(store::SafeLong(store::ReadFieldValue(*records, "LINKKEY")) & 0xFF);
  layout.assignments =
      store::DecodeAssignments(store::SafeText(store::ReadFieldValue(*records, "VALUES")),
                               store::SafeText(store::ReadFieldValue(*records, "VALUES1")));
  // The font's chart travels with the layout.
  layout.chart = store::ReadFontChart(editor.shell.store, layout.fontName);
  return layout;
}

// A reader's message in the program's single-byte text: letters of the file
// that the code page lacks show as '?'.
std::string ShownText(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const layout_file::Utf8Char c = layout_file::DecodeUtf8At(utf8, i);
    const auto byte = layout_file::UnicodeToSingleByte(c.codePoint);
    out.push_back(c.length > 0 && byte ? static_cast<char>(*byte) : '?');
    i += c.length > 0 ? c.length : 1;
  }
  return out;
}

// Shows a read layout in the editor as a new layout with unsaved assignments.
void ShowImportedLayout(LayoutEditor& editor, const layout_file::LayoutRecord& layout) {
  editor.EditedName = layout.name;
  editor.StoredName.clear();
  editor.IsNewLayout = true;
  editor.LayoutFont = layout.fontName;
  editor.LinkKeyCode = layout.linkKey;
  editor.keyTables = store::ToKeyTables(layout.assignments);
  editor.IsChanged = true;
  editor.importedChart = layout.chart;
  editor.importedChartFont = layout.fontName;
  ShowLayoutFont(editor);
  ShowEditedName(editor);
  ShowPreview(editor, "", "");
  ShowEditorBanner(editor);
}

}  // namespace

void ExportLayout(LayoutEditor& editor) {
  if (editor.IsNewLayout) {
    Notify(editor, "Export", "Only A Stored Layout Can Be Exported.\rPlease Save It First.");
    return;
  }
  const std::optional<layout_file::LayoutRecord> layout = ReadStoredLayout(editor);
  if (!layout) {
    Notify(editor, "System Message", "Record Not Found!\rCould Not Export Layout.");
    return;
  }
  platform::FileDialogRequest request = DialogRequest(editor, "Export Keyboard Layout");
  request.suggestedName = layout_file::DefaultLayoutFileName(layout->name);
  const auto path = AskPath(editor, true, request);
  if (!path) return;
  if (!layout_file::WriteLayoutFile(*path, *layout)) {
    Notify(editor, "System Message", "The Layout File Could Not Be Written.\rCould Not Export Layout.");
    return;
  }
  Notify(editor, "Export", "Layout Successfully Exported.");
}

void ImportLayout(LayoutEditor& editor) {
  const auto path = AskPath(editor, false, DialogRequest(editor, "Import Keyboard Layout"));
  if (path) ImportLayoutFile(editor, *path);
}

// Reads the whole file first, so a refused file changes nothing; then offers
// to save unsaved assignments, as loading another layout does.
void ImportLayoutFile(LayoutEditor& editor, const std::filesystem::path& path) {
  const layout_file::ReadResult result = layout_file::ReadLayoutFile(path);
  if (const auto* error = std::get_if<layout_file::ReadError>(&result)) {
    Notify(editor, "Import", "Could Not Import The Layout File.\r" + ShownText(error->Describe()));
    return;
  }
  if (!editor.isOpen) OpenLayoutEditor(editor);
  ClosePickList(editor);
  if (editor.IsChanged && SaveLayoutWithOutcome(editor) == SaveOutcome::kNotSaved) return;
  ShowImportedLayout(editor, std::get<layout_file::LayoutRecord>(result));
}

}  // namespace kestrova::editor
