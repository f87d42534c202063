// KBViewForm: the keyboard viewer's window and the viewer object behind it.
// The window shows one stored layout for one key type as a grid of 48 cells
// (a key's base character beside the character the layout assigns to it, in
// the layout's font), a title and seven buttons that switch the key type or
// minimise the window.
//
// The form is not a template form and routes nothing: its event code calls
// the viewer's own procedures directly. The object outlives its window: a
// window closed by the system keeps the members below, so the next showing
// starts from them; CloseViewer (Esc) discards the whole object.
//
// Files: kb_view_form.cc (the form, its events, the Load event),
// viewer_drawing.cc (grid, title, cells, buttons, placing the window),
// viewer_layout.cc (reading the layout, the texts of the cells and title).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/shell/shell_context.h"
#include "app/store/layout_codec.h"
#include "app/store/recordset.h"
#include "app/ui/controls/accessible_names.h"
#include "app/ui/forms/form.h"

namespace kestrova::viewer {

inline constexpr char kViewerCaption[] = "Quillmarsh Kestrova Keyboard Viewer";
// The font a viewer shows until it has read a layout record.
inline constexpr char kViewerStartingFont[] = "Quillmarsh-K01";
// Said after the font's name in the title when the layout's font is not
// installed on this computer, so substituted glyphs are not taken for the
// layout's own.
inline constexpr char kFontMissingNote[] = " (Not Installed)";
// Shown for the layout's name when there is none to show: no layout was
// asked for and no default layout is set.
inline constexpr char kNoDefaultLayoutText[] = "(No Default Layout Set)";

// Colours of the viewer.
inline constexpr Color kViewerBackColor = 10138823;  // beige
inline constexpr Color kViewerDarkBlue = 9181192;
inline constexpr Color kViewerYellow = 65535;
inline constexpr Color kGridShadeColor = 14606046;  // the light line beside each black one

// The grid: 9 columns of 70 and 6 rows of 30 reference units; 48 cells.
inline constexpr int kViewerCells = 48;
inline constexpr int kGridColumns = 9;
inline constexpr float kCellWidth = 70;
inline constexpr float kCellHeight = 30;
inline constexpr float kGridLeft = 1;
inline constexpr float kGridTop = 21;
// Vertical lines run from y 21 to 200; horizontal lines from x 1 to 632.
inline constexpr float kGridBottom = 200;
inline constexpr float kGridRight = 632;
// A cell's labels fill the 28 units between its grid lines; the text's line
// stays 25 units high at most, centred, so marks that reach past a font's
// ascent or descent stay inside the cell.
inline constexpr float kCellLabelHeight = 28;
inline constexpr float kCellTextHeight = 25;
// The cells' type size before fitting, in points (scaled by glScaleX).
inline constexpr double kCellFontSize = 20;

// The seven buttons: six key types, then "Minimise".
inline constexpr std::int16_t kViewerButtonCount = 7;
inline constexpr std::int16_t kMinimiseButton = 7;

// Where a cell starts: column (i − 1) mod 9, row (i − 1) div 9.
struct CellOrigin {
  float x = 0;
  float y = 0;
};
CellOrigin CellOriginOf(int cell);

// The size, in points, for a cell's text in `fontName`: 20 × scaleX, or less
// where the font's line would be taller than kCellTextHeight × scaleY pixels.
// A font that cannot be measured keeps 20 × scaleX.
double CellFontSize(const platform::Fonts& fonts, const std::string& fontName, float scaleX,
                    float scaleY);

// "Normal Keys" ... "Link Keys" for key types 1 to 6; "" for any other.
std::string KeyTypeCaption(int keyType);
// A text is blank when nothing but spaces is left after trimming.
bool IsBlank(const std::string& text);

class KBViewForm final : public Form {
 public:
  // `discard` is called by CloseViewer to let the object go; the form must
  // not be used after it returns.
  KBViewForm(shell::ShellContext& shell, std::function<void()> discard);
  ~KBViewForm() override;

  // --- members an opener sets before showing the viewer ---------------------
  // Key type to show first: 2 to 6 are taken, anything else means 1.
  std::uint8_t ShowKeysOfType = 0;
  // Layout to show; blank keeps the name the viewer had.
  std::string ShowKeysOfKBLName;

  // --- viewer state -----------------------------------------------------------
  std::string ViewerName;                       // layout shown; "" when new
  std::string ViewerFont = kViewerStartingFont;  // its font
  std::uint8_t ViewerKeyType = 1;               // key type shown
  store::KeyTables keyTables{};                 // the shown layout's assignments
  // The records, open only while the Load event reads the layout.
  std::unique_ptr<store::Recordset> records;
  // The layout's font, read from its record, is not among the computer's
  // font families.
  bool fontMissing = false;

  ControlArray& Line1;
  ControlArray& Line2;
  ControlArray& Label1;  // key labels
  ControlArray& Label2;  // character labels
  ControlArray& Label3;  // title
  ControlArray& ButLabel1;
  ControlArray& ButTextLabel1;
  ControlArray& ButImage1;
  ControlArray& ButShape1;
  ControlArray& ButLine1;

  // The cells as one table of keys with their characters, the shown key
  // type's button pressed (viewer_accessible.cc).
  void DescribeForReaders(platform::AccessibleNode& root);
  // Whether ViewerFont is a text font, asked once per font.
  TextFontMemo viewerFontMemo;
  // Reads the found record into the viewer state and closes the records.
  void LoadViewerLayout();
  // Fills the 48 cells and the title for ViewerKeyType.
  void DrawViewerKeys();
  // The character assigned to the key `keyCode` in ViewerKeyType's table.
  std::string ViewerKeyText(std::int32_t keyCode) const;
  // The title for the current state.
  std::string ViewerTitle() const;
  // Buttons 1 to 6 switch the key type, 7 minimises the window.
  void ViewerButtonClick(std::int16_t index);
  // Esc: empties the tables, closes the editor's pick list, unloads the
  // window and discards the viewer object.
  void CloseViewer();

 protected:
  // The Load event: builds and shows the viewer.
  void OnLoad() override;
  void HandleEvent(ControlArray* array, std::int16_t index, ControlEvent event,
                   EventArgs& args) override;

 private:
  // Steps of the Load event.
  void TakeOpenersMembers();
  void OpenRecords();
  void DrawGridAndTitle();
  void KeepGridInFront();
  void CreateMissingCells();
  void CreateViewerButtons();
  void PlaceAndShow();
  // The window's client area grows until it holds every control.
  void FitClientToContents();
  // Press and release of a button's parts.
  void ButtonEvent(ControlArray& array, std::int16_t index, ControlEvent event,
                   const EventArgs& args);

  shell::ShellContext& shell_;
  std::function<void()> discard_;
};

}  // namespace kestrova::viewer
