// The layout editor's state: one LayoutEditor object that the running
// program owns for its whole life, the colours every editor window shares,
// and the key-type names the top bar and the key list show.
//
// The editor fills the main window with windows built at run time, one file
// each: the top bar (top_bar.h), the key list (key_list.h), the character
// chooser (character_chooser.h), the bottom bar (bottom_bar.h) and, on
// demand, a pick list of fonts or of stored layouts (pick_lists.h,
// font_names.h). editor_screen.h opens, closes and loads the screen;
// layout_actions.h holds the actions on stored layouts, layout_transfer.h
// export to and import from layout files; layout_editor.h is
// what the rest of the program reaches. Each header says which members of
// the state its file writes and which it only reads.
//
// Every operation attempts each step on its own and skips a failing one.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/shell_context.h"
#include "app/convert/font_chart.h"
#include "app/store/layout_codec.h"
#include "app/store/recordset.h"
#include "app/ui/controls/accessible_names.h"
#include "app/ui/forms/template_forms.h"
#include "app/ui/menu/store_menu_recordset.h"

namespace kestrova::editor {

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

// The editor's state, process-wide; the running program owns the one editor.
// The members are grouped by the file that writes them.
struct LayoutEditor {
  explicit LayoutEditor(shell::ShellContext& shell);
  ~LayoutEditor();
  LayoutEditor(const LayoutEditor&) = delete;
  LayoutEditor& operator=(const LayoutEditor&) = delete;

  shell::ShellContext& shell;
  ProgramContext& Ui() const { return shell.ui; }
  // The menu engine instances the editor draws its lists with.
  menu::MenuClass& KeyList() const { return shell.menus.KeyList(); }
  menu::MenuClass& Chooser() const { return shell.menus.CharacterChooser(); }
  menu::MenuClass& PickList() const { return shell.menus.PickList(); }

  // The entry of key table `keyType` (1..6) for base character `code`; 0
  // outside the tables.
  std::uint8_t Entry(int keyType, int code) const;

  // ----- the screen: written by editor_screen.cc --------------------------------
  // True from OpenLayoutEditor to CloseLayoutEditor.
  bool isOpen = false;
  std::uint8_t ShownKeyType = 1;  // 1..6
  std::array<std::string, kKeyTypeCount> KeyTypeTitles;
  // "SELECT * From KBL ORDER BY NAME", standing on the stored layout shown;
  // opened by editor_screen.cc, moved by layout_actions.cc and pick_lists.cc.
  std::unique_ptr<store::Recordset> LayoutRecords;

  // ----- the layout on screen ---------------------------------------------------
  // Read from a record or cleared by editor_screen.cc (load, new layout); the
  // name field's answer is written by layout_actions.cc (save), the font by
  // pick_lists.cc, the link key by character_chooser.cc (DefineLinkKey).
  std::string EditedName;          // shown in the name field
  std::string StoredName;          // the stored record it was loaded from; "" for a new layout
  std::string LayoutFont = kStartingFont;
  std::uint8_t LinkKeyCode = 0;    // character code of the link key, 0 = none
  bool IsNewLayout = true;
  // Per key type (index 0 = type 1), 128 entries by base character; 0 =
  // unassigned. Written by character_chooser.cc (AssignKey) and on load.
  store::KeyTables keyTables{};
  // An assignment since the last load or save: set by character_chooser.cc,
  // cleared by editor_screen.cc and layout_actions.cc.
  bool IsChanged = false;
  // The font chart an imported layout file carried, and its font: stored by
  // layout_actions.cc with the layout's first save when the database has no
  // chart for that font. Written by layout_transfer.cc.
  std::optional<convert::FontChart> importedChart;
  std::string importedChartFont;

  // ----- the bars: each written by its own file -----------------------------------
  std::unique_ptr<TForm> topBar;     // top_bar.cc
  std::unique_ptr<TForm> bottomBar;  // bottom_bar.cc

  // ----- the pick list: written by pick_lists.cc and font_names.cc ---------------
  bool PickListOpen = false;
  // The layout list's clone of LayoutRecords and the engine's view of it:
  // both live while the list is open (the engine keeps a plain pointer).
  std::unique_ptr<store::Recordset> layoutListRecords;
  std::unique_ptr<menu::StoreMenuRecordset> layoutListPort;
  // Installed font families, collected once there are more than 10.
  std::vector<std::string> FontNames;
  // The row the font list opened on when the layout's font has none of its
  // own (not installed), until the highlight moves; -1 otherwise. That row
  // is highlighted but is not the layout's font.
  long fontListStandInRow = -1;

  // ----- for screen readers: written by editor_accessibility.cc ------------------
  // Whether the layout's font is a text font, asked once per font and opening.
  TextFontMemo layoutFontMemo;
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

}  // namespace kestrova::editor
