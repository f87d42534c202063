// MenuClass: the program's reusable menu engine. A caller describes a menu
// (common data, one call per field, the rows, optionally the row icons),
// calls GetMenu to build and show it on the engine's own template form, then
// forwards the keyboard and mouse events of that form to the engine. A
// selection leaves its outcome in the public result members; the engine
// never calls back into its caller.
//
// Units: geometry given by callers is in reference units (the 640 x 480
// reference screen); the controls hold pixels; mouse positions arrive in
// twips relative to the control that raised the event.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/menu/menu_ports.h"

namespace kestrova::menu {

// One field (column) of a menu, as SetMenuFldData stores it.
struct MenuFieldRecord {
  int rfFldWidth = 0;
  std::string rfFldTitle;
  int rfFldTextAlign = 0;
  std::string rfFldDataType;
  std::string rfFldName;
  std::uint8_t rfWantListButYN = 0;
  std::uint8_t rfWantAddButYN = 0;
  std::string rfFldRowFontName;
  int rfFldRowFontSize = 0;
  std::uint32_t rfFldRowForeColor = 0;
  std::uint32_t rfFldRowBackColor = 0;
  std::string rfFldRowBUI;
};

// The largest definition the engine holds: far beyond any list the program
// shows (the layout list is measured up to 64k layouts), and small enough
// that the cell matrix and the check grid always fit in memory. A larger
// definition is refused as a whole: it holds no fields and no records.
inline constexpr long kMaxMenuRecords = 1'000'000;
inline constexpr long long kMaxMenuFields = 1'000;  // field slots, the spare one included
inline constexpr long long kMaxMenuCells = 4'000'000;

// The definition a menu is built from (SetMenuCommonData and the calls after
// it).
struct MenuDefinition {
  std::string rfMenuOrPopu;
  int rfTotHorFld = 0;
  long rfTRec = 0;
  std::uint8_t rfTotHiddenFld = 0;
  std::uint32_t rfMenuForeColor = 0;
  std::uint32_t rfMenuBackColor = 0;
  std::uint32_t rfFldForeColor = 0;
  std::uint32_t rfFldBackColor = 0;
  std::uint32_t rfPromptForeColor = 0;
  std::uint32_t rfPromptBackColor = 0;
  std::string rfMenuFontName;
  int rfMenuFontSize = 0;
  std::string rfFldFontName;
  int rfFldFontSize = 0;
  std::string rfMenuTextBUI;
  std::string rfFldBUI;
  int rfVertiRowGap = 0;
  // Field records, slots 0 .. visible + hidden (the last slot is spare).
  std::vector<MenuFieldRecord> fields;
  // "MENU" cell texts: cells[field][record], records 0 .. record count.
  std::vector<std::vector<std::string>> cells;
  // Icon resource number per record (0 shows nothing).
  std::vector<std::uint8_t> rowIcons;
  int rfPromptIconLeft = 0;
  int rfPromptIconWidth = 0;
  long totalFieldWidth = 0;
};

// What every engine instance of the program shares besides the program's
// own values (screen scale and current tag, reached through MenuHost): the
// check grid and the current sub-menu level.
struct MenuShared {
  // checkGrid[record][field], 1 checked.
  std::vector<std::vector<std::uint8_t>> checkGrid;
  int curSubMenuLevel = 0;
};

class MenuClass {
 public:
  MenuClass(MenuShared& shared, MenuHost& host);
  ~MenuClass();
  MenuClass(const MenuClass&) = delete;
  MenuClass& operator=(const MenuClass&) = delete;

  // ----- public result members --------------------------------------------
  std::uint8_t MenuIsLoadedYN = 0;
  std::unique_ptr<MenuFormPort> moFrm;
  std::string MenuLastPrompt;
  int MenuLastKey = 0;
  int MenuLastFldNo = 0;
  MenuRecordset* glMenuRecset = nullptr;  // not owned; closed by its opener

  // ----- accessibility (menu_accessible.cc) --------------------------------
  // What the shown page says to a screen reader; an empty view while the
  // menu is not loaded.
  MenuAccessibleView AccessibleView() const;
  MenuAccessibleView SearchBoxAccessibleView() const;
  // The name of the screen the menu is (the main menu, the key list, ...).
  std::string accessibleScreenName;
  // A screen's own naming of an item (its name and value from the record
  // and the cell text); null keeps the cell's text as the name.
  std::function<void(MenuAccessibleItem& item)> accessibleNamer;

  // ----- definition --------------------------------------------------------
  void SetMenuCommonData(const std::string& rfMenuOrPopu, int rfTotHorFld, long& rfTRec,
                         std::uint8_t rfTotHiddenFld, std::uint32_t rfMenuForeColor,
                         std::uint32_t rfMenuBackColor, std::uint32_t rfFldForeColor,
                         std::uint32_t rfFldBackColor, std::uint32_t rfPromptForeColor,
                         std::uint32_t rfPromptBackColor, const std::string& rfMenuFontName,
                         int rfMenuFontSize, const std::string& rfFldFontName, int rfFldFontSize,
                         const std::string& rfMenuTextBUI, const std::string& rfFldBUI, int rfVertiRowGap);
  void SetMenuFldData(int rfFldNo, int rfFldWidth, const std::string& rfFldTitle, int rfFldTextAlign,
                      const std::string& rfFldDataType, const std::string& rfFldName,
                      std::uint8_t rfWantListButYN, std::uint8_t rfWantAddButYN,
                      const std::string& rfFldRowFontName, int rfFldRowFontSize,
                      std::uint32_t rfFldRowForeColor, std::uint32_t rfFldRowBackColor,
                      const std::string& rfFldRowBUI);
  // Elements 0 .. size-2 are the cells, row by row; the last element is not used.
  void SetMenuFldRowData(const std::vector<std::string>& rfRowData);
  void SetPromptIconDataArrayValues(int rfPromptIconLeft, int rfPromptIconWidth,
                                    const std::vector<long>& rfPromptIconArray);

  // ----- construction ------------------------------------------------------
  void GetMenu(const std::string& rfProcName, double rfMenuLeft, double rfMenuTop, double rfMenuWidth,
               double rfMenuHeight, std::uint8_t& rfWantUserGetInputYN, double rfUserGILeft,
               double rfUserGITop, double rfUserGIWidth, double rfUserGIHeight, std::uint8_t rfWantBorderYN,
               std::uint8_t rfShowFldOrTitleYN, std::uint32_t rfMenuBorderColor,
               std::uint32_t rfScrollBarColor, std::uint32_t rfScrollBarButColor,
               std::uint8_t& rfScrollBarSize, std::uint8_t rfWantVertiLinesYN, std::uint8_t rfUseMnemonicYN,
               std::uint8_t rfExitOnExitButYN, std::uint8_t rfWantHorLinesYN,
               std::uint8_t rfPromptOnSingleFldYN, std::uint8_t rfTreatFldAsTitleYN,
               const std::string& rfDefSearchStr, int rfSearchInFldNo, const std::string& rfReturnStrOfFldName,
               const std::string& rfPromptIconDataType, int rfCurSubMenuLevel,
               const std::string& rfPromptNoStrForSubMenu, std::uint8_t rfMoveMouseOnSingleFldYN,
               std::uint8_t rfWantDataEntryInputYN);

  // ----- keyboard ----------------------------------------------------------
  void GetMenu_KeyDown(int Index, int& KeyCode, int Shift);
  void GetMenu_KeyChange(int Index);
  // Incremental search; true when a row matched. fromDefault 1 never selects.
  bool SearchMenu(const std::string& text, int fromDefault);
  bool SearchMenuRows(const std::string& text, int fromDefault);
  bool SearchMenuRecset(const std::string& text, int fromDefault);
  long FindRecsetRecord(const std::string& pattern);
  std::string GetRecsetSearchText();

  // ----- mouse (X, Y in twips relative to the control) ---------------------
  void GetMenuProc_Label1_MouseDown(int Index, int Button, int Shift, double X, double Y);
  void GetMenuProc_Label1_MouseMove(int Index, int Button, int Shift, double X, double Y);
  void GetMenuProc_LABEL2_MouseDown(int Index, int Button, int Shift, double X, double Y);
  void GetMenuProc_LABEL2_MouseUp(int Index, int Button, int Shift, double X, double Y);
  void GetMenuProc_Image3_MouseDown(int Index, int Button, int Shift, double X, double Y);
  void GetMenuProc_Image3_MouseUp(int Index, int Button, int Shift, double X, double Y);
  void GetMenuProc_Button1_MouseUp(int Index, int Button, int Shift, double X, double Y);
  void GetMenuProc_LABEL3_MouseDown(int Index, int Button, int Shift, double X, double Y);
  void GetMenuProc_LABEL3_MouseMove(int Index, int Button, int Shift, double X, double Y);
  void GetMenuProc_LABEL3_MouseUp(int Index, int Button, int Shift, double X, double Y);
  // Waits up to `milliseconds` for the held counter or arrow to be released,
  // letting events run; 1 when it was released.
  int WaitForMouseRelease(int milliseconds);

  // ----- data entry and check boxes ----------------------------------------
  void MoveToSpecifyFldNoForDataEntryInput(int rfFldNo);
  void SetCurFldNoOnLabel1MouseDown(int Index, int Button, int Shift, double X, double Y,
                                    const std::string& rfOfWhichDataEntry);
  void SetTextOfDataEntryInput(const std::string& rftxt);
  std::string GetTextOfDataEntryInput() const;
  long GetSelStartOfText1OfDataEntryInput() const;
  void PlaceDataEntryInput();
  void ShowCellButton(const std::string& kind, int icon, int on, int cellIndex, int fieldNo, int offset);
  // The index of cell c's list button among the "BUTTON3" buttons: c + 1,
  // since index 1 is the title bar. A click on it reaches the caller's
  // handler with this index.
  static int ListButtonIndex(int cellIndex) { return cellIndex + 1; }
  void SetMenuCheckBoxValue(const std::string& rfFrom, int rfIndex, int rfShift, const std::string& rfFldName);
  void SelectClearAllCheckBoxes();
  void ResetCheckBoxAnchor();

  // ----- results and accessors ---------------------------------------------
  void SetMenuReturnStr();
  long GetMenuLastCi() const { return curRec_; }
  int GetMenuTotHorFld() const { return def_.rfTotHorFld; }
  double GetMenuLeft() const;
  double GetMenuTop() const;
  bool IsRightArrowOnPrompt(int rfCi) const;
  std::string GetDataOfRowWithGivenFldNo(int rfFldNo, long rfCi) const;
  std::string GetDataOfRecsetWithGivenFldName(const std::string& rfFldName, long rfCi);
  void SetDataOfRowWithGivenFldNo(int rfFldNo, const std::string& rftxt);
  void SetDataOfRowWithGivenRowAndFldNo(int rfFldNo, long rfCi, const std::string& rftxt);
  void RedimMenuRows(long rfTotRec);
  void SetMenuTotRec(long rfTotRec);
  void SetMenuFldTitle(int rfFldNo, const std::string& rfTitleStr);
  void SetMenuClassTitle(const std::string& rfTitleStr);
  void SetCaptionOfCurLabel1(const std::string& rftxt);
  std::string GetCurLabel1TOPCaptionFldNo(const std::string& rfWhat) const;
  void ClearAllMenuLabel1();
  void SetMenuClassFldRowFont(int rfFldNo, const std::string& rfFontName, int rfFontSize,
                              std::uint32_t rfForeColor, std::uint32_t rfBackColor, const std::string& rfBUI);
  void SetMenuClassFldALLRowFont(const std::string& rfFontName, int rfFontSize, std::uint32_t rfForeColor,
                                 std::uint32_t rfBackColor, const std::string& rfBUI);
  void SetEnabled(int rfTrueOrFalse);
  void SetFocus();
  void UnLoadMenuClass();

  // ----- page model and prompt painting ------------------------------------
  void RefreshCurrentMenuPage();
  void ShowMenuTOPPage();
  void SetMenuPromptOnOrOff(std::uint8_t rfOnOrOff);
  int GetCurIndexOfLabel1() const;
  void SetMenuPosition(const std::string& what);
  void ShowMenuPage();
  void ShowPageEndingAtCurrent();
  void PaintMenuPrompt(int on);
  std::string GetMenuCellText(int fieldNo);
  void ShowMenuUpDownCount();
  void SetMenuVertThumb();
  void MoveMenuToRec(long n);
  void MenuNextRow();
  void MenuPrevRow();
  void MenuNextPage();
  void MenuPrevPage();
  void MenuTopRow();
  void MenuBotRow();
  void ClampCurFldNo();
  void ShowRowIcon(int fieldNo, int cellIndex);

  // ----- horizontal field scrolling ----------------------------------------
  void ScrollMenuFields(const std::string& direction);
  void SetMenuHorThumb(const std::string& direction);

  // ----- state, for callers and tests --------------------------------------
  const MenuDefinition& Definition() const { return def_; }
  long PageTop() const { return pageTop_; }
  int PromptRow() const { return promptRow_; }
  int CurFld() const { return curFld_; }
  int RowsPerPage() const { return rowsPerPage_; }
  int HeaderHeight() const { return headerHeight_; }
  int RowHeight() const { return rowHeight_; }
  long VertBarWidth() const { return vertBarWidth_; }
  long HorBarHeight() const { return horBarHeight_; }
  long FirstScrolledField() const { return firstScrolledFld_; }
  std::uint8_t PromptShown() const { return promptShown_; }
  std::uint8_t HoverArmed() const { return hoverArmed_; }
  std::uint8_t MouseHeld() const { return mouseHeld_; }
  std::uint8_t ReplaceOnType() const { return replaceOnType_; }
  const std::string& TypedText() const { return typedText_; }
  MenuFormPort* SearchForm() const { return searchFrm_.get(); }
  bool SearchBoxMode() const { return wantUserGetInput_ == 1; }
  bool DataEntryMode() const { return wantDataEntry_ == 1; }
  bool SingleFieldMode() const { return promptOnSingleFld_ == 1; }

 private:
  MenuFormPort& Form();
  // The accessible view's steps (menu_accessible.cc).
  std::optional<MenuAccessibleItem> AccessibleCell(int pageRow, int field, MenuAccessibleKind kind) const;
  void AddAccessibleRow(MenuAccessibleView& view, int pageRow) const;
  MenuScreen Scale() const { return host_.Screen(); }
  bool IsPopu() const { return def_.rfMenuOrPopu == "POPU"; }
  const MenuFieldRecord* Field(int fieldNo) const;
  // Header button of field f (index f + 1) in pixels, if it exists.
  std::optional<MenuRect> HeaderRect(int fieldNo) const;
  // Makes the header button of field f, at `left` (reference units).
  void CreateHeader(int fieldNo, double left);
  // Makes the grid line left of field f, at `left` (reference units).
  void CreateVerticalLine(int fieldNo, double left);
  // Makes one cell at a place and width in reference units.
  void CreateCell(int cellIndex, const MenuFieldRecord& field, double left, double top, double width);
  // Makes cell `cellIndex` under the header of field f on page row `row`.
  void CreateCellUnderHeader(int cellIndex, int fieldNo, int row, const MenuRect& header);
  double RowTopReference(int row) const;

  // The sizes GetMenu builds with, in reference units.
  struct MenuFrame {
    double W = 0, H = 0;  // menu width and height
    long S = 0;           // scroll bar size
    long Vb = 0, Hb = 0;  // vertical bar width, horizontal bar height
    std::uint32_t scrollBarColor = 0, scrollBarButColor = 0;
  };
  // The construction steps of GetMenu, in the order it runs them.
  void MeasureMenu(MenuFrame& frame);
  bool FitRowsPerPage(const MenuFrame& frame);
  void SizeScrollBars(MenuFrame& frame);
  void CreateHeaders(const MenuFrame& frame);
  void CreateTitleBar(const MenuFrame& frame);
  void AddPseudoField(const MenuFrame& frame);
  void SizeCheckGrid();
  void CreatePageRow(const MenuFrame& frame, int k);
  void RaiseVerticalLines();
  void CreateHorizontalLines(const MenuFrame& frame);
  void CreatePageCounters(const MenuFrame& frame);
  void CreateVerticalScrollBar(const MenuFrame& frame);
  void CreateHorizontalScrollBar(const MenuFrame& frame);
  void CreateBorder(const MenuFrame& frame);
  void CreateDataEntryBox(const MenuFrame& frame);
  void CreateSearchBox(const std::string& tag, double left, double top, double width);
  void ShowFirstPage(const MenuFrame& frame);
  void ApplyDefaultSearch(const std::string& rfDefSearchStr);
  void PlaceMenuForm(double left, double top);
  void StartDataEntry();
  void SetCellColors(int cellIndex, std::uint32_t fore, std::uint32_t back);
  void FocusSearchBox();
  std::string SearchBoxText() const;
  void SetSearchBoxText(const std::string& text);
  void PositionRecordsetOnPrompt();
  // What a selection on the prompt returns (see SetMenuReturnStr).
  std::optional<std::string> PromptedText();
  void RepeatKey(int code);
  void AfterVerticalMove();
  bool CheckGridValid(long record, int field) const;
  std::uint8_t& CheckValue(long record, int field);

  MenuShared& shared_;
  MenuHost& host_;
  MenuDefinition def_;
  std::unique_ptr<MenuFormPort> searchFrm_;

  // Options of GetMenu.
  std::uint8_t wantVertiLines_ = 0;
  std::uint8_t wantHorLines_ = 0;
  std::uint8_t promptOnSingleFld_ = 0;
  std::uint32_t borderColor_ = 0;
  std::uint8_t treatFldAsTitle_ = 0;
  std::uint8_t wantUserGetInput_ = 0;
  int searchInFldNo_ = 0;
  std::string returnStrOfFldName_;
  std::uint8_t showFldOrTitle_ = 0;
  std::string promptIconDataType_ = "NONE";
  int curSubMenuLevel_ = 0;
  std::string promptNoStrForSubMenu_;
  std::uint8_t moveMouseOnSingleFld_ = 0;
  std::uint8_t wantDataEntry_ = 0;
  std::uint8_t useMnemonic_ = 0;

  // Construction values.
  int headerHeight_ = 0;
  int rowHeight_ = 0;
  int rowsPerPage_ = 0;
  long vertBarWidth_ = 0;
  long horBarHeight_ = 0;
  double menuLeft_ = 0;
  double menuTop_ = 0;
  double menuWidth_ = 0;
  double menuHeight_ = 0;
  double refWidth_ = 0;   // W and H in reference units
  double refHeight_ = 0;
  int horStepBase_ = 2;
  long firstScrolledFld_ = 1;

  // Page model.
  long curRec_ = 0;
  long pageTop_ = 0;
  int promptRow_ = 1;
  int curFld_ = 0;
  std::uint8_t promptShown_ = 0;
  long lastThumbRec_ = 0;

  // Keyboard and mouse.
  std::string typedText_;
  std::uint8_t replaceOnType_ = 0;
  std::uint8_t hoverArmed_ = 0;
  std::uint8_t mouseHeld_ = 0;
  std::uint8_t thumbDrag_ = 0;
  long dragY_ = 0;
  long dragX_ = 0;

  // Check boxes (a new instance anchors at record 0, field 0).
  long anchorRec_ = 0;
  long anchorFld_ = 0;
  long rangeLow_ = 0;
  long rangeHigh_ = 0;
  std::uint8_t allChecked_ = 0;
};

// The four long-lived engine instances of the program, each made on first use.
class MenuInstances {
 public:
  MenuInstances(MenuShared& shared, MenuHost& host) : shared_(shared), host_(host) {}
  MenuClass& MainMenu() { return Get(main_); }
  MenuClass& PickList() { return Get(pickList_); }
  MenuClass& CharacterChooser() { return Get(chooser_); }
  MenuClass& KeyList() { return Get(keyList_); }

 private:
  MenuClass& Get(std::unique_ptr<MenuClass>& slot) {
    if (!slot) slot = std::make_unique<MenuClass>(shared_, host_);
    return *slot;
  }
  MenuShared& shared_;
  MenuHost& host_;
  std::unique_ptr<MenuClass> main_, pickList_, chooser_, keyList_;
};

}  // namespace kestrova::menu
