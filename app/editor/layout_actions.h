// The editor's actions on stored layouts: save, delete, step to the previous
// or next layout, set the default layout, and leave the editor.
// Writes: EditedName (the name asked on saving), IsChanged, the records
// (LayoutRecords moved, added, rewritten, deleted), the database's SYSTEM
// table, RVX.KBL and the shell's default layout name. Reads: the layout on
// screen (keyTables, LayoutFont, LinkKeyCode, StoredName, IsNewLayout).
#pragma once

#include <cstdint>
#include <string>

#include "app/editor/editor_state.h"

namespace kestrova::editor {

// StepLayout's directions: the router's codes for page up and page down.
inline constexpr int kStepPrevious = 333;
inline constexpr int kStepNext = 334;

// What became of an offered save: the user answered No to the save question,
// the layout was stored, or the user wanted it saved and it was not (a
// cancelled or blank name, a cancelled link key, a refused name or font, or
// a database that could not be written; the reason was shown).
enum class SaveOutcome { kDeclined, kSaved, kNotSaved };
// SaveLayout with its outcome, for callers that must not go on and drop
// assignments the user wanted kept.
SaveOutcome SaveLayoutWithOutcome(LayoutEditor& editor);
void SaveLayout(LayoutEditor& editor);
// The message of a database step that failed: "Database Error!", the
// engine's reason (or that the database could not be written), and what was
// not done, one to a line.
std::string FailureText(const std::string& reason, const char* consequence);
bool IsDuplicateLayoutName(LayoutEditor& editor);
std::string CapitalizeWords(const std::string& text);
void DeleteLayout(LayoutEditor& editor);
void StepLayout(LayoutEditor& editor, int direction);
void SetDefaultLayout(LayoutEditor& editor, std::uint8_t ask, const std::string& mode,
                      const std::string& name, store::Recordset* records);
// "Exit": the exit question when a key was assigned since the last save,
// then CloseLayoutEditor on Yes or when nothing is unsaved.
void ExitLayoutEditor(LayoutEditor& editor);

}  // namespace kestrova::editor
