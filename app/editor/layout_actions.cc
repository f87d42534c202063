// The editor's actions on stored layouts: save, delete, step to the previous
// or next layout, set the default layout, and leave the editor.
//
// Records are always found by binding the name as a value (FindFirstMatch),
// never by criteria text, so a name holding quotes, %, backslashes or letters
// beyond ASCII is saved, found and set as default exactly as typed. A write
// the database refuses is reported and never followed by a success message.
#include "app/editor/layout_actions.h"

#include <cctype>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/editor/character_chooser.h"
#include "app/editor/editor_screen.h"
#include "app/shell/default_layout.h"
#include "app/shell/layout_announcement.h"
#include "app/shell/main_menu.h"
#include "app/shell/typing_engine.h"
#include "app/shell/user_settings.h"
#include "app/store/layout_codec.h"
#include "app/store/layout_compiler.h"
#include "app/store/font_charts.h"
#include "app/store/layout_database.h"
#include "app/ui/dialogs/message_box.h"

namespace kestrova::editor {

namespace {

// The default question around the layout's name, and the notices after it.
constexpr char kDefaultQuestionStart[] = "Do You Really Want To Set \r'";
constexpr char kDefaultQuestionEnd[] = "'\rAs a Default Keyboard Layout ?";

// Colours of the questions.
constexpr Color kSaveQuestionBack = 9151329;
constexpr Color kDeleteQuestionBack = 210;

// One message box of the editor's actions: all sit at top 240, width 250,
// in ARIAL 10 bold.
struct BoxText {
  const char* title;
  std::string text;
  std::int16_t buttonStyle;  // 0 "OK", 2 "Yes" and "No"
  std::int16_t defaultButton;
  Color foreColor;
  Color backColor;
};

// Shows the box and returns the message box's button number: 1 for the
// first button ("OK" or "Yes"), 0 for "No" or a box closed by the system.
std::uint8_t ShowBox(LayoutEditor& editor, const BoxText& box) {
  return ShowMessageBox(editor.Ui(), box.title, 240, 250, box.text, box.buttonStyle,
                        box.defaultButton, box.foreColor, box.backColor, "ARIAL", 10, "1");
}

// Asks a question; true when the user answered "Yes".
bool UserAnswersYes(LayoutEditor& editor, const BoxText& question) {
  return ShowBox(editor, question) == 1;
}

// Tells the user something; the box has only "OK".
void Tell(LayoutEditor& editor, const BoxText& notice) { (void)ShowBox(editor, notice); }

// A notice with a single "OK", black on light grey.
BoxText Notice(const char* title, std::string text) {
  return {title, std::move(text), 0, 0, kBlack, kLightGrey};
}

// A question with "Yes" and "No".
BoxText Question(const char* title, std::string text, std::int16_t defaultButton, Color fore,
                 Color back) {
  return {title, std::move(text), 2, defaultButton, fore, back};
}

// The notice for a write that failed: a layout another copy of the program
// (another user's) changed or deleted since it was read, or the database's
// reason. Nothing was written, and the editor keeps what it shows.
BoxText WriteFailure(const store::Recordset& records, const char* consequence) {
  switch (records.Conflict()) {
    case store::WriteConflict::kChanged:
      return Notice("System Message",
                    std::string("Layout Changed Meanwhile By Another User!\r") + consequence);
    case store::WriteConflict::kGone:
      return Notice("System Message", std::string("Record Not Found!\r") + consequence);
    case store::WriteConflict::kNone:
      break;
  }
  return Notice("System Message", FailureText(records.LastError(), consequence));
}

// `text` without leading and trailing spaces.
std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool SameName(const std::string& a, const std::string& b) {
  return shell::UpperTrim(a) == shell::UpperTrim(b);
}

// The name as it is stored: trimmed (names are compared trimmed) and with
// every word capitalised.
std::string TrimmedAndCapitalized(const std::string& name) { return CapitalizeWords(Trim(name)); }

// ----- save ------------------------------------------------------------------

// The name box; EditedName takes the answer. False when it was not closed
// with Enter or the answer is blank.
bool AskLayoutName(LayoutEditor& editor) {
  editor.EditedName = ShowInputBox(editor.Ui(), "Quillmarsh Kestrova (Save)", 130, 270, 300, 100,
                                   200, "Enter Keyboard Layout Name ", editor.EditedName, 30,
                                   kBlack, kLightGrey, kWhite, kDarkBlue, "ARIAL", 10, "1");
  return editor.Ui().glIBKey == 13 && shell::TrimmedLength(editor.EditedName) > 0;
}

// The checks before anything is written; each refusal shows its message.
bool NameAndFontAccepted(LayoutEditor& editor) {
  if (IsDuplicateLayoutName(editor)) {
    Tell(editor, Notice("Duplicate Layout Name",
                        "Duplicate Layout Name Not Allowed!\rCould Not Save Entry."));
    return false;
  }
  if (shell::TrimmedLength(editor.LayoutFont) == 0) {
    Tell(editor, Notice("Empty Font Name", "Empty Font Name Not Allowed!\rCould Not Save Entry."));
    return false;
  }
  return true;
}

// Fills the started record with the layout and stores it.
bool FillAndUpdate(LayoutEditor& editor, store::Recordset& records, const std::string& name) {
  const store::EncodedAssignments encoded =
      store::EncodeAssignments(store::FromKeyTables(editor.keyTables));
  return records.SetField("NAME", store::FieldValue(name)) &&
         records.SetField("VALUES", store::FieldValue(encoded.values)) &&
         records.SetField("VALUES1", store::FieldValue(encoded.values1)) &&
         records.SetField("FONTNAME", store::FieldValue(editor.LayoutFont)) &&
         records.SetField("LINKKEY", store::FieldValue(std::int64_t{editor.LinkKeyCode})) &&
         records.Update();
}

// Adds a record for a new layout, or rewrites the stored one found by its
// name, under `name`. A failure is shown (the record-gone message, or the
// database's reason) and nothing is left half-written.
bool WriteLayoutRecord(LayoutEditor& editor, const std::string& name) {
  store::Recordset* records = editor.LayoutRecords.get();
  if (records == nullptr) {
    Tell(editor, Notice("System Message", FailureText("", "Could Not Save Entry.")));
    return false;
  }
  if (!editor.IsNewLayout &&
      store::FindFirstMatch(*records, "NAME", store::FieldValue(editor.StoredName)) != 1) {
    Tell(editor, Notice("System Message", "Record Not Found!\rCould Not Save Entry."));
    return false;
  }
  const bool started = editor.IsNewLayout ? records->AddNew() : records->Edit();
  if (started && FillAndUpdate(editor, *records, name)) return true;
  const BoxText failure = WriteFailure(*records, "Could Not Save Entry.");
  records->CancelUpdate();
  Tell(editor, failure);
  return false;
}

// Stores the chart an imported file carried for the saved layout's font,
// unless the database already has one (a chart corrected here stays).
void KeepImportedChart(LayoutEditor& editor) {
  if (!editor.importedChart || !SameName(editor.importedChartFont, editor.LayoutFont)) return;
  store::StoreContext& store = editor.shell.store;
  std::string error;
  if (!store::ReadFontChart(store, editor.LayoutFont) &&
      !store::WriteFontChart(store, editor.LayoutFont, *editor.importedChart, error)) {
    Tell(editor, Notice("System Message", FailureText(error, "Could Not Save The Font's Chart.")));
  }
  editor.importedChart.reset();
}

// The save after the questions: checks, the record, the default, the notice.
SaveOutcome StoreEditedLayout(LayoutEditor& editor) {
  if (!NameAndFontAccepted(editor)) return SaveOutcome::kNotSaved;
  const bool wasStored = !editor.IsNewLayout;
  const std::string name = TrimmedAndCapitalized(editor.EditedName);
  if (!WriteLayoutRecord(editor, name)) return SaveOutcome::kNotSaved;
  KeepImportedChart(editor);
  if (wasStored && SameName(editor.StoredName, editor.shell.store.defaultLayoutName)) {
    SetDefaultLayout(editor, 0, "ALTER", name, editor.LayoutRecords.get());
  }
  if (wasStored) {
    Tell(editor, Notice("Data Altered", "Record Successfully Altered!"));
  } else {
    Tell(editor, Notice("Data Added", "Record Successfully Added!"));
  }
  StartNewLayout(editor);
  return SaveOutcome::kSaved;
}

// ----- delete ----------------------------------------------------------------

// Deletes the record named `name`; a failure is shown.
bool DeleteStoredRecord(LayoutEditor& editor, const std::string& name) {
  store::Recordset* records = editor.LayoutRecords.get();
  if (records == nullptr ||
      store::FindFirstMatch(*records, "NAME", store::FieldValue(name)) != 1) {
    Tell(editor, Notice("System Message", "Record Not Found!\rCould Not Delete Entry."));
    return false;
  }
  if (records->Delete()) return true;
  Tell(editor, WriteFailure(*records, "Could Not Delete Entry."));
  return false;
}

// ----- step ------------------------------------------------------------------

void StepBack(LayoutEditor& editor, store::Recordset& records) {
  if (editor.IsNewLayout) {
    if (!records.MoveLast()) return;
  } else {
    (void)records.MovePrevious();
    if (records.Bof()) {
      (void)records.MoveFirst();
      Tell(editor, Notice("System Message", "Top of File!"));
      return;
    }
  }
  LoadLayoutIntoEditor(editor);
}

void StepForward(LayoutEditor& editor, store::Recordset& records) {
  if (editor.IsNewLayout) return;
  (void)records.MoveNext();
  if (records.Eof()) {
    (void)records.MoveLast();
    StartNewLayout(editor);
    return;
  }
  LoadLayoutIntoEditor(editor);
}

// ----- set default -------------------------------------------------------------

// Puts the records on the layout named `name` (they normally stand on it
// already). False when no record has that name.
bool StandOnLayout(store::Recordset* records, const std::string& name) {
  if (records == nullptr) return false;
  if (records->HasCurrent() && store::SafeText(store::ReadFieldValue(*records, "NAME")) == name) {
    return true;
  }
  return store::FindFirstMatch(*records, "NAME", store::FieldValue(name)) == 1;
}

// Stores the default layout name as the user's own setting: the shared
// SYSTEM row, which other users start from, is left as it is.
bool WriteDefaultName(LayoutEditor& editor, const std::string& name) {
  return shell::StoreUserSetting(editor.shell, platform::kUserDefaultLayout, name);
}

// Compiles the layout the records stand on into RVX.KBL with that record's
// own link key (the compiler writes the store's LinkKeyCode), and tells the
// running programs to read the file again. How far that reached; no value
// when the file was not written.
std::optional<shell::LayoutReach> CompileDefaultLayout(LayoutEditor& editor,
                                                       store::Recordset& records) {
  shell::ShellContext& shell = editor.shell;
  shell.store.LinkKeyCode =
      static_cast<std::uint8_t>(store::SafeLong(store::ReadFieldValue(records, "LINKKEY")) & 0xFF);
  if (store::WriteCompiledLayout(shell.store, store::kCompileFull, &records) != 1) {
    return std::nullopt;
  }
  return shell::AnnounceNewDefaultLayout(shell);
}

}  // namespace

// ----- operations ------------------------------------------------------------

std::string FailureText(const std::string& reason, const char* consequence) {
  const std::string shown = reason.empty() ? "The Layout Database Could Not Be Written." : reason;
  return "Database Error!\r" + shown + "\r" + consequence;
}

SaveOutcome SaveLayoutWithOutcome(LayoutEditor& editor) {
  if (!UserAnswersYes(editor, Question("Save", "Do You Want To Save\rThis Layout ?", 0, kYellow,
                                       kSaveQuestionBack))) {
    return SaveOutcome::kDeclined;
  }
  if (!AskLayoutName(editor)) return SaveOutcome::kNotSaved;
  DefineLinkKey(editor);
  if (editor.Ui().glIBKey != 13) return SaveOutcome::kNotSaved;
  return StoreEditedLayout(editor);
}

void SaveLayout(LayoutEditor& editor) { (void)SaveLayoutWithOutcome(editor); }

// The names are read afresh, so a layout another copy of the program stored
// since the editor opened counts too; the editor's records keep standing on
// the layout shown.
bool IsDuplicateLayoutName(LayoutEditor& editor) {
  if (!editor.IsNewLayout && SameName(editor.EditedName, editor.StoredName)) return false;
  if (!editor.LayoutRecords) return false;
  std::unique_ptr<store::Recordset> others;
  if (editor.shell.store.database) {
    others = store::Recordset::Open(*editor.shell.store.database, store::kSelectKbl);
  }
  if (!others) others = editor.LayoutRecords->Clone();
  if (!others || !others->MoveFirst()) return false;
  for (; !others->Eof(); (void)others->MoveNext()) {
    if (SameName(store::SafeText(store::ReadFieldValue(*others, "NAME")), editor.EditedName)) {
      return true;
    }
  }
  return false;
}

std::string CapitalizeWords(const std::string& text) {
  std::string out = text;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const bool startsWord =
        i == 0 || std::string_view(" .,([-&").find(out[i - 1]) != std::string_view::npos;
    const unsigned char c = static_cast<unsigned char>(out[i]);
    // Only ASCII letters change: the store compares names by ASCII letter
    // case, so any other character must stay exactly as typed.
    if (startsWord && c < 128) out[i] = static_cast<char>(std::toupper(c));
  }
  return out;
}

// The question names the layout shown when it is asked; that layout is the
// one deleted, whatever the screen shows by the time of the answer.
void DeleteLayout(LayoutEditor& editor) {
  const std::string subject = editor.StoredName;
  if (!UserAnswersYes(editor, Question("Delete", "Really Want To Delete\rThis Layout ?", 1,
                                       kYellow, kDeleteQuestionBack))) {
    return;
  }
  if (!DeleteStoredRecord(editor, subject)) return;
  editor.EditedName.clear();
  if (SameName(subject, editor.shell.store.defaultLayoutName)) {
    SetDefaultLayout(editor, 0, "DELETE", "", editor.LayoutRecords.get());
  }
  StartNewLayout(editor);
}

// The unsaved mark stays set while the save question and its boxes are
// open, so a close or a sign-out arriving meanwhile still sees the unsaved
// work; it is cleared only by the user's answer: No drops the assignments,
// a save stores them (and starts a new layout), anything else keeps them.
// The records are read again first, so a step reaches the layouts other
// copies of the program stored meanwhile.
void StepLayout(LayoutEditor& editor, int direction) {
  if (editor.LayoutRecords) (void)editor.LayoutRecords->Resync();
  if (!editor.LayoutRecords || editor.LayoutRecords->RecordCount() == 0) return;
  if (editor.IsChanged) {
    const SaveOutcome outcome = SaveLayoutWithOutcome(editor);
    // The user wanted the assignments kept: stay on them.
    if (outcome == SaveOutcome::kNotSaved) return;
    if (outcome == SaveOutcome::kDeclined) editor.IsChanged = false;
  }
  store::Recordset& records = *editor.LayoutRecords;
  if (direction == kStepPrevious) StepBack(editor, records);
  if (direction == kStepNext) StepForward(editor, records);
}

void SetDefaultLayout(LayoutEditor& editor, std::uint8_t ask, const std::string& mode,
                      const std::string& name, store::Recordset* records) {
  if (ask == 1 &&
      !UserAnswersYes(editor, Question("Set", kDefaultQuestionStart + name + kDefaultQuestionEnd,
                                       1, kBlack, kLightGrey))) {
    return;
  }
  const bool compile = mode != "DELETE";
  if (compile && !StandOnLayout(records, name)) {
    Tell(editor, Notice("System Message", "Record Not Found!\rCould Not Set Default."));
    return;
  }
  if (!WriteDefaultName(editor, name)) {
    Tell(editor, Notice("System Message",
                        std::string(shell::kMsgSettingsNotWritten) + "\rCould Not Set Default."));
    return;
  }
  editor.shell.store.defaultLayoutName = name;
  // The icon's menu lists the layouts made default most recently first.
  if (mode == "SET") shell::NoteRecentLayout(editor.shell, name);
  const std::optional<shell::LayoutReach> reach =
      compile ? CompileDefaultLayout(editor, *records) : std::nullopt;
  // How far the layout reached depends on the 32-bit side: while its start
  // waits for an answer, so does the notice.
  if (ask == 1) {
    shell::WhenThirtyTwoBitSideKnown(editor.shell, [&editor, reach] {
      std::optional<shell::LayoutReach> known = reach;
      if (known) known = shell::ReachOnceKnown(editor.shell, *known);
      editor.shell.ui.RunOrHold([&editor, known] { Tell(editor, Notice("Set", shell::SetDefaultNotice(known))); });
    });
  }
  shell::DefaultLayoutChanged(editor.shell);
}

void ExitLayoutEditor(LayoutEditor& editor) {
  if (editor.IsChanged &&
      !UserAnswersYes(editor, Question("System Message", "Really Want To Exit ?", 1, kBlack,
                                       kLightGrey))) {
    return;
  }
  CloseLayoutEditor(editor);
  // The main menu is in front again, and takes the keys again.
  shell::FocusMainMenu(editor.shell);
}

}  // namespace kestrova::editor
