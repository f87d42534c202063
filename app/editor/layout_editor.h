// The keyboard layout editor: where the user makes, alters, deletes and sets
// the default layout. It fills the main window with five windows built at run
// time: the top bar (key types, previews, font field), the key list (the
// on-screen keyboard), the character chooser (every character of the layout's
// font), the bottom bar (name field and the actions) and, on demand, a pick
// list of fonts or of stored layouts.
//
// The editor's state is one object, LayoutEditor, that the running program
// owns for its whole life; its operations take it as their first argument.
// Every operation attempts each step on its own and skips a failing one.
//
// Files: editor_screen.cc (open, close, key list, key types, banner, new
// layout, load), top_bar.cc, bottom_bar.cc, key_list.cc, character_chooser.cc
// (assignment, previews, link key), pick_lists.cc and font_names.cc (the font
// and layout lists), layout_actions.cc (save, delete, step, set default, exit).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/shell_context.h"
#include "app/store/layout_codec.h"
#include "app/store/recordset.h"
#include "app/ui/forms/template_forms.h"
#include "app/ui/menu/store_menu_recordset.h"

namespace kestrova::editor {

// Procedure-name tags of the editor's windows.
inline constexpr char kTopBarTag[] = "KBLFORMTOPPROC";
inline constexpr char kBottomBarTag[] = "KBLFORMBOTPROC";
inline constexpr char kKeyListTag[] = "KBLMENUCLASS2PROC";
inline constexpr char kChooserTag[] = "KBLMENUCLASS1PROC";
inline constexpr char kFontListTag[] = "KBLFONTNAMESLOCALMENUCLASSPROC";
inline constexpr char kLayoutListTag[] = "KBLKBLNAMESLOCALMENUCLASSPROC";

// The font a layout starts with until one is loaded or picked.
inline constexpr char kStartingFont[] = "Quillmarsh-K01";

// Colours of the editor.
inline constexpr Color kBarBackColor = 14071725;
inline constexpr Color kDarkBlue = 9181192;
inline constexpr Color kYellow = 65535;
inline constexpr Color kWhite = 16777215;
inline constexpr Color kBlack = 0;
inline constexpr Color kLightGrey = 12632256;
inline constexpr Color kBeige = 10138823;

// Top-bar controls: the font field (value label 3, its button 3), the banner
// (label 5), the two previews (drawn buttons 4 and 5) and the key-type
// buttons (drawn buttons 6 to 11, key type + 5).
inline constexpr std::int16_t kFontFieldIndex = 3;
inline constexpr std::int16_t kBannerIndex = 5;
inline constexpr std::int16_t kKeyPreviewIndex = 4;
inline constexpr std::int16_t kCharPreviewIndex = 5;
inline constexpr std::int16_t kFirstKeyTypeButton = 6;
inline constexpr std::int16_t kLastKeyTypeButton = 11;

// Bottom-bar controls: the name field (value label 1, its button 1) and the
// action buttons 2 to 9.
inline constexpr std::int16_t kNameFieldIndex = 1;
enum BottomBarButton : std::int16_t {
  kButtonPrev = 2,
  kButtonNext = 3,
  kButtonSave = 4,
  kButtonDelete = 5,
  kButtonNew = 6,
  kButtonSetDefault = 7,
  kButtonView = 8,
  kButtonExit = 9,
  kButtonExport = 10,
  kButtonImport = 11,
};

// StepLayout's directions: the router's codes for page up and page down.
inline constexpr int kStepPrevious = 333;
inline constexpr int kStepNext = 334;

// The editor's state, process-wide; the running program owns the one editor.
struct LayoutEditor {
  explicit LayoutEditor(shell::ShellContext& shell);
  ~LayoutEditor();
  LayoutEditor(const LayoutEditor&) = delete;
  LayoutEditor& operator=(const LayoutEditor&) = delete;

  shell::ShellContext& shell;
  ProgramContext& Ui() const { return shell.ui; }
  menu::MenuClass& KeyList() const { return shell.menus.KeyList(); }
  menu::MenuClass& Chooser() const { return shell.menus.CharacterChooser(); }
  menu::MenuClass& PickList() const { return shell.menus.PickList(); }

  // True from OpenLayoutEditor to CloseLayoutEditor.
  bool isOpen = false;

  std::string EditedName;          // shown in the name field
  std::string StoredName;          // the stored record it was loaded from; "" for a new layout
  std::string LayoutFont = kStartingFont;
  std::uint8_t LinkKeyCode = 0;    // character code of the link key, 0 = none
  std::uint8_t ShownKeyType = 1;   // 1..6
  bool IsNewLayout = true;
  bool IsChanged = false;
  bool PickListOpen = false;
  // "SELECT * From KBL ORDER BY NAME", standing on the stored layout shown.
  std::unique_ptr<store::Recordset> LayoutRecords;
  // Per key type (index 0 = type 1), 128 entries by base character; 0 = unassigned.
  store::KeyTables keyTables{};
  std::array<std::string, kKeyTypeCount> KeyTypeTitles;

  // The two bars while the editor is open.
  std::unique_ptr<TForm> topBar;
  std::unique_ptr<TForm> bottomBar;

  // The layout list's clone of LayoutRecords and the engine's view of it:
  // both live while the list is open (the engine keeps a plain pointer).
  std::unique_ptr<store::Recordset> layoutListRecords;
  std::unique_ptr<menu::StoreMenuRecordset> layoutListPort;

  // Installed font families, collected once there are more than 10.
  std::vector<std::string> FontNames;

  // The entry of key table `keyType` (1..6) for base character `code`; 0
  // outside the tables.
  std::uint8_t Entry(int keyType, int code) const;
};

// The key-type titles ("Normal Keys", "With Shift Key", ...), by key type 1..6.
const std::string& KeyTypeTitle(int keyType);
// The top-bar button captions ("Normal Keys", "Shift Keys", ...), by key type 1..6.
const std::string& KeyTypeButtonCaption(int keyType);

// Hands the menu engine the events every editor list passes on unchanged:
// hover, the scroll buttons and bar, and the exit button. False for any
// other event (the caller's own).
bool PassListEvent(menu::MenuClass& list, const std::string& eventName, std::int16_t index,
                   std::int16_t button, std::int16_t shift, float x, float y);

// ----- editor_screen.cc ------------------------------------------------------
void OpenLayoutEditor(LayoutEditor& editor);
void CloseLayoutEditor(LayoutEditor& editor);
void BuildKeyList(LayoutEditor& editor);
void SelectKeyType(LayoutEditor& editor, std::int16_t keyType);
void ShowEditorBanner(LayoutEditor& editor);
void StartNewLayout(LayoutEditor& editor);
void LoadLayoutIntoEditor(LayoutEditor& editor);
// Closes an open pick list when the event came with the left mouse button
// (every editor window but the pick list does this before it acts).
void AutoClosePickList(LayoutEditor& editor, std::int16_t button);
// Shows a text in value label 1 of the bottom bar (the name field).
void ShowEditedName(LayoutEditor& editor);
// Puts the editor's handlers into the routing table (and takes them out).
void RegisterLayoutEditor(LayoutEditor& editor);
void UnregisterLayoutEditor(LayoutEditor& editor);

// ----- top_bar.cc / bottom_bar.cc / key_list.cc --------------------------
// A bar of the editor: a template form with the tag, its controls, the bar
// colour, placed full width at `top` (reference units) and shown.
std::unique_ptr<TForm> BuildBar(LayoutEditor& editor, const char* tag,
                                void (*addControls)(LayoutEditor&, TForm&), float top, float height);
void BuildTopBar(LayoutEditor& editor);
void BuildBottomBar(LayoutEditor& editor);
void KBLFormTopProc(LayoutEditor& editor, const std::string& eventName, std::int16_t& index,
                    std::int16_t button, std::int16_t& key, std::int16_t& shift, float& x, float& y);
void KBLFormBotProc(LayoutEditor& editor, const std::string& eventName, std::int16_t& index,
                    std::int16_t button, std::int16_t& key, std::int16_t& shift, float& x, float& y);
void KBLMenuClass2Proc(LayoutEditor& editor, const std::string& eventName, std::int16_t& index,
                       std::int16_t button, std::int16_t& key, std::int16_t& shift, float& x, float& y);

// ----- character_chooser.cc ----------------------------------------------
void BuildCharacterChooser(LayoutEditor& editor);
void KBLMenuClass1Proc(LayoutEditor& editor, const std::string& eventName, std::int16_t& index,
                       std::int16_t button, std::int16_t& key, std::int16_t& shift, float& x, float& y);
void AssignKey(LayoutEditor& editor);
// mode "SHOWTARGET" (what the selected key gives) or "SHOWSOURCE" (which key
// gives the chosen character).
void ShowCounterpart(LayoutEditor& editor, const std::string& mode);
void ShowPreview(LayoutEditor& editor, const std::string& keyText, const std::string& charText);
void DefineLinkKey(LayoutEditor& editor);
// The selected key (key list) and the chosen character (chooser), trimmed.
std::string SelectedKey(const LayoutEditor& editor);
std::string ChosenCharacter(const LayoutEditor& editor);
// Shows LayoutFont everywhere it is drawn: the font field, the character
// preview, and the chooser's cells and title.
void ShowLayoutFont(LayoutEditor& editor);

// ----- pick_lists.cc / font_names.cc ---------------------------------------
void OpenFontList(LayoutEditor& editor);
void OpenLayoutList(LayoutEditor& editor);
void KBLLocalMenuClassProc(LayoutEditor& editor, const std::string& eventName, std::int16_t& index,
                           std::int16_t button, std::int16_t& key, std::int16_t& shift, float& x,
                           float& y);
void FinishLocalList(LayoutEditor& editor);
void ApplyPickedFont(LayoutEditor& editor);
void ApplyPickedLayout(LayoutEditor& editor);
// Closes the pick list (either role) and lets its clone of the records go.
void ClosePickList(LayoutEditor& editor);
void EnumerateFonts(LayoutEditor& editor);
void SortStrings(std::vector<std::string>& a, long lo, long hi);
void SwapStrings(std::vector<std::string>& a, long i, long j);

// ----- layout_actions.cc -----------------------------------------------------
// What became of an offered save: the user answered No to the save question,
// the layout was stored, or the user wanted it saved and it was not (a
// cancelled or blank name, a cancelled link key, a refused name or font, or
// a database that could not be written; the reason was shown).
enum class SaveOutcome { kDeclined, kSaved, kNotSaved };
// SaveLayout with its outcome, for callers that must not go on and drop
// assignments the user wanted kept.
SaveOutcome SaveLayoutWithOutcome(LayoutEditor& editor);
void SaveLayout(LayoutEditor& editor);
bool IsDuplicateLayoutName(LayoutEditor& editor);
std::string CapitalizeWords(const std::string& text);
void DeleteLayout(LayoutEditor& editor);
void StepLayout(LayoutEditor& editor, int direction);
void SetDefaultLayout(LayoutEditor& editor, std::uint8_t ask, const std::string& mode,
                      const std::string& name, store::Recordset* records);
// "Exit": the exit question when a key was assigned since the last save,
// then CloseLayoutEditor on Yes or when nothing is unsaved.
void ExitLayoutEditor(LayoutEditor& editor);

// ----- layout_transfer.cc ----------------------------------------------------
// "Export": the shown stored layout to a layout file chosen in the save dialog.
void ExportLayout(LayoutEditor& editor);
// "Import": a layout file chosen in the open dialog, shown as a new layout.
void ImportLayout(LayoutEditor& editor);
// Shows a layout file's layout as a new, unsaved layout (opening the editor
// when it is closed), or says why the file is refused and changes nothing.
void ImportLayoutFile(LayoutEditor& editor, const std::filesystem::path& path);

}  // namespace kestrova::editor
