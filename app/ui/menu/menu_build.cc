// GetMenu: turns a defined menu into controls on the engine's form, draws
// the first page and shows it. Controls are made here once; paging and
// field scrolling later only change captions, colours and positions. Each
// step of the construction is one function below, in the order GetMenu runs
// them; the header, grid line and cell makers are shared with the page
// model and the field scrolling, which make the same controls later.
#include <algorithm>
#include <cmath>

#include "app/ui/menu/menu_class.h"
#include "app/ui/menu/menu_text.h"

namespace kestrova::menu {

// Header button of field f (button index f + 1, style "BUTTON1") in pixels.
std::optional<MenuRect> MenuClass::HeaderRect(int fieldNo) const {
  if (!moFrm) return std::nullopt;
  return moFrm->ButtonRect(fieldNo + 1, "BUTTON1");
}

// Makes the header button of field f at `left` (reference units), hidden
// when the menu shows no field headers or shows a title bar instead.
void MenuClass::CreateHeader(int fieldNo, double left) {
  const MenuFieldRecord* field = Field(fieldNo);
  if (field == nullptr) return;
  MenuFormPort& form = Form();
  form.CreateButton(fieldNo + 1, "BUTTON1", left, 0, field->rfFldWidth, headerHeight_, field->rfFldTitle,
                    def_.rfFldForeColor, def_.rfFldBackColor, def_.rfFldFontName, def_.rfFldFontSize,
                    field->rfFldTextAlign, def_.rfFldBUI, 0, 0, 0);
  if (showFldOrTitle_ != 1 || treatFldAsTitle_ == 1) form.SetButtonVisible(fieldNo + 1, "BUTTON1", false);
}

// The vertical grid line left of field f, one unit left of `left`
// (reference units), from the header's bottom to the top of the horizontal
// scroll bar.
void MenuClass::CreateVerticalLine(int fieldNo, double left) {
  double x = left - 1;
  Form().RunControl(fieldNo + 1, "LINE1", x, headerHeight_, x, refHeight_ - horBarHeight_, "", 0, borderColor_,
                    "", 10, 0, "");
}

// Top of page row `row` (from 1) in reference units.
double MenuClass::RowTopReference(int row) const {
  double first = showFldOrTitle_ == 1 ? headerHeight_ + 15 : 0;
  return first + (row - 1) * (rowHeight_ + def_.rfVertiRowGap);
}

// Makes cell `cellIndex` at `left`, `top` (reference units), `width` wide
// and one row high, in the row style of `field`. A cell holds one line: a
// text wider than its column is cut at the column, since a break (at the
// leading space of a left-aligned cell, for a single long word) would put
// the text on a line below the cell and leave the cell empty.
void MenuClass::CreateCell(int cellIndex, const MenuFieldRecord& field, double left, double top, double width) {
  MenuFormPort& form = Form();
  form.RunControl(cellIndex, "LABEL1", left, top, width, rowHeight_, "", field.rfFldRowForeColor,
                  field.rfFldRowBackColor, field.rfFldRowFontName, field.rfFldRowFontSize, field.rfFldTextAlign,
                  field.rfFldRowBUI);
  form.SetWordWrap("Label1", cellIndex, false);
  if (useMnemonic_ == 1) form.SetMnemonic("Label1", cellIndex, true);
}

// Makes cell `cellIndex` of page row `row` under the given header, in the
// row style of field f.
void MenuClass::CreateCellUnderHeader(int cellIndex, int fieldNo, int row, const MenuRect& header) {
  const MenuFieldRecord* field = Field(fieldNo);
  if (field == nullptr) return;
  CreateCell(cellIndex, *field, header.left / Scale().glScaleX, RowTopReference(row),
             header.width / Scale().glScaleX);
}

// Builds the defined menu on the engine's form and shows it: measured header
// and row heights, rows per page, scroll bars, headers or title bar, cells,
// icons or check boxes, sub-menu arrows, grid lines, page counters, border,
// the search box form, the first page and the default search.
void MenuClass::GetMenu(const std::string& rfProcName, double rfMenuLeft, double rfMenuTop, double rfMenuWidth,
                        double rfMenuHeight, std::uint8_t& rfWantUserGetInputYN, double rfUserGILeft,
                        double rfUserGITop, double rfUserGIWidth, double rfUserGIHeight,
                        std::uint8_t rfWantBorderYN, std::uint8_t rfShowFldOrTitleYN,
                        std::uint32_t rfMenuBorderColor, std::uint32_t rfScrollBarColor,
                        std::uint32_t rfScrollBarButColor, std::uint8_t& rfScrollBarSize,
                        std::uint8_t rfWantVertiLinesYN, std::uint8_t rfUseMnemonicYN,
                        std::uint8_t rfExitOnExitButYN, std::uint8_t rfWantHorLinesYN,
                        std::uint8_t rfPromptOnSingleFldYN, std::uint8_t rfTreatFldAsTitleYN,
                        const std::string& rfDefSearchStr, int rfSearchInFldNo,
                        const std::string& rfReturnStrOfFldName, const std::string& rfPromptIconDataType,
                        int rfCurSubMenuLevel, const std::string& rfPromptNoStrForSubMenu,
                        std::uint8_t rfMoveMouseOnSingleFldYN, std::uint8_t rfWantDataEntryInputYN) {
  // 1. The tag of the menu form (made on first use) and of the program.
  host_.SetCurProcName(rfProcName);
  if (!moFrm) moFrm = host_.NewForm();
  moFrm->SetAccessibleView([this] { return AccessibleView(); });
  Form().SetTag(rfProcName);

  // 2-3. Options; forced values are written back to the caller.
  if (rfPromptOnSingleFldYN == 1) rfWantUserGetInputYN = 0;
  wantVertiLines_ = rfWantVertiLinesYN;
  wantHorLines_ = rfWantHorLinesYN;
  promptOnSingleFld_ = rfPromptOnSingleFldYN;
  borderColor_ = rfMenuBorderColor;
  treatFldAsTitle_ = rfTreatFldAsTitleYN;
  wantUserGetInput_ = rfWantUserGetInputYN;
  searchInFldNo_ = rfSearchInFldNo;
  returnStrOfFldName_ = rfReturnStrOfFldName;
  showFldOrTitle_ = rfShowFldOrTitleYN;
  promptIconDataType_ = rfPromptIconDataType;
  curSubMenuLevel_ = rfCurSubMenuLevel;
  promptNoStrForSubMenu_ = rfPromptNoStrForSubMenu;
  moveMouseOnSingleFld_ = rfMoveMouseOnSingleFldYN;
  wantDataEntry_ = rfWantDataEntryInputYN;
  useMnemonic_ = rfUseMnemonicYN;
  firstScrolledFld_ = 1;
  hoverArmed_ = 0;
  allChecked_ = 0;
  if (wantDataEntry_ == 1) rfScrollBarSize = 0;

  MenuFrame frame{rfMenuWidth, rfMenuHeight, rfScrollBarSize, 0, 0, rfScrollBarColor, rfScrollBarButColor};
  MeasureMenu(frame);
  if (!FitRowsPerPage(frame)) return;
  SizeScrollBars(frame);
  CreateHeaders(frame);
  CreateTitleBar(frame);
  AddPseudoField(frame);
  SizeCheckGrid();
  for (int k = 0; k < rowsPerPage_; ++k) CreatePageRow(frame, k);
  RaiseVerticalLines();
  CreateHorizontalLines(frame);
  CreatePageCounters(frame);
  CreateVerticalScrollBar(frame);
  CreateHorizontalScrollBar(frame);
  if (rfWantBorderYN == 1) CreateBorder(frame);
  if (wantDataEntry_ == 1) CreateDataEntryBox(frame);
  if (wantUserGetInput_ == 1) CreateSearchBox(rfProcName, rfUserGILeft, rfUserGITop, rfUserGIWidth);
  ShowFirstPage(frame);
  ApplyDefaultSearch(rfDefSearchStr);
  PlaceMenuForm(rfMenuLeft, rfMenuTop);
  if (wantDataEntry_ == 1) StartDataEntry();
  (void)rfUserGIHeight;
  (void)rfExitOnExitButYN;
}

// 4-6. Measures the header and row heights and fixes the menu's size; the
// menu is drawn from its form's top left corner.
void MenuClass::MeasureMenu(MenuFrame& frame) {
  MenuFormPort& form = Form();
  const bool showHeader = showFldOrTitle_ == 1;
  menuLeft_ = 0;
  menuTop_ = 0;
  headerHeight_ = 0;
  if (showHeader) {
    headerHeight_ = static_cast<int>(
        RoundEven(form.MeasureTextHeight(" ", def_.rfFldFontName, def_.rfFldFontSize, def_.rfFldBUI) + 3));
  }
  rowHeight_ = static_cast<int>(
      RoundEven(form.MeasureTextHeight(" ", def_.rfMenuFontName, def_.rfMenuFontSize, def_.rfMenuTextBUI)));
  if (showHeader && frame.H <= 70) frame.H = 70;
  refWidth_ = frame.W;
  refHeight_ = frame.H;
  menuWidth_ = frame.W;
  menuHeight_ = frame.H;
}

// 7-8. Rows per page, at most the record count outside data entry; false
// (the menu left tagged and off-screen) when not even one row fits.
bool MenuClass::FitRowsPerPage(const MenuFrame& frame) {
  const bool showHeader = showFldOrTitle_ == 1;
  const long Hb = (frame.W >= def_.totalFieldWidth + frame.S) ? 0 : frame.S;
  horBarHeight_ = Hb;
  const long rowPitch = rowHeight_ + def_.rfVertiRowGap;
  long rows = 0;
  if (rowPitch > 0) {
    rows = showHeader ? RoundEven(frame.H - headerHeight_ - 30 - Hb) / rowPitch : RoundEven(frame.H) / rowPitch;
  }
  rowsPerPage_ = static_cast<int>(rows);
  if (rowsPerPage_ < 1) {
    rowsPerPage_ = 0;
    return false;
  }
  if (rowsPerPage_ >= def_.rfTRec && wantDataEntry_ != 1) rowsPerPage_ = static_cast<int>(def_.rfTRec);
  return true;
}

// 10. Scroll bar sizes: a vertical bar only when the records do not fit on
// one page, a horizontal one only when the fields do not fit across.
void MenuClass::SizeScrollBars(MenuFrame& frame) {
  const bool dataEntry = wantDataEntry_ == 1;
  frame.Vb = frame.S;
  frame.Hb = frame.S;
  if (rowsPerPage_ >= def_.rfTRec || dataEntry) frame.Vb = 0;
  def_.totalFieldWidth += frame.Vb;
  if (frame.W >= def_.totalFieldWidth || dataEntry) frame.Hb = 0;
  vertBarWidth_ = frame.Vb;
  horBarHeight_ = frame.Hb;
}

// 11. Header buttons with their grid lines, left to right, until past the
// menu's right edge; with headers shown, the last field fills the width.
void MenuClass::CreateHeaders(const MenuFrame& frame) {
  const int fieldCount = def_.rfTotHorFld;
  double x = 0;
  for (int j = 0; j < fieldCount; ++j) {
    MenuFieldRecord& field = def_.fields[static_cast<std::size_t>(j)];
    if (j == fieldCount - 1 && frame.W >= def_.totalFieldWidth && showFldOrTitle_ == 1) {
      field.rfFldWidth = static_cast<int>(frame.W - x - frame.Vb);
    }
    if (x > frame.W) break;
    CreateHeader(j, x);
    if (wantVertiLines_ == 1 && j > 0) CreateVerticalLine(j, x);
    x += field.rfFldWidth;
  }
}

// 12. The title bar: field 0's title across the whole width.
void MenuClass::CreateTitleBar(const MenuFrame& frame) {
  if (treatFldAsTitle_ != 1 || showFldOrTitle_ != 1 || def_.fields.empty()) return;
  Form().CreateButton(1, "BUTTON3", 0, 0, frame.W, headerHeight_, def_.fields[0].rfFldTitle, def_.rfFldForeColor,
                      def_.rfFldBackColor, def_.rfFldFontName, def_.rfFldFontSize, 2, def_.rfFldBUI, 100, 0, 0);
}

// 13. The "No More Fields" pseudo-field closes a menu wider than its form.
void MenuClass::AddPseudoField(const MenuFrame& frame) {
  int fieldCount = def_.rfTotHorFld;
  if (def_.totalFieldWidth <= frame.W || wantDataEntry_ == 1 || fieldCount < 1 ||
      fieldCount >= static_cast<int>(def_.fields.size())) {
    return;
  }
  const MenuFieldRecord last = def_.fields[static_cast<std::size_t>(fieldCount - 1)];
  def_.fields[static_cast<std::size_t>(fieldCount)] =
      MenuFieldRecord{650, "No More Fields", 0, "STRING", "", 0, 0, last.rfFldRowFontName,
                      last.rfFldRowFontSize, last.rfFldRowForeColor, last.rfFldRowBackColor, last.rfFldRowBUI};
  def_.totalFieldWidth += 650;
  def_.rfTotHorFld = fieldCount + 1;
}

// 14. The shared check grid, all unchecked, for a check-box menu.
void MenuClass::SizeCheckGrid() {
  if (promptIconDataType_ != "CHECKBOX") return;
  shared_.checkGrid.assign(static_cast<std::size_t>(def_.rfTRec + 1),
                           std::vector<std::uint8_t>(static_cast<std::size_t>(std::max(def_.rfTotHorFld, 0)), 0));
}

// 15. Page row k (from 0): its cells left to right up to the menu's right
// edge, its icon or check box, and its sub-menu arrow.
void MenuClass::CreatePageRow(const MenuFrame& frame, int k) {
  MenuFormPort& form = Form();
  const int fieldCount = def_.rfTotHorFld;
  const double y = RowTopReference(k + 1);
  double cx = 1;
  int t = k * fieldCount + 1;
  for (int l = 0; l < fieldCount && cx <= frame.W; ++l) {
    const MenuFieldRecord& field = def_.fields[static_cast<std::size_t>(l)];
    CreateCell(t, field, cx, y, field.rfFldWidth);
    cx += field.rfFldWidth;
    ++t;
  }
  if (promptIconDataType_ == "CHECKBOX") {
    form.RunControl(k + 1, "CHECK1", 3, y + 1, 15, rowHeight_ - 2, "", def_.rfMenuForeColor, def_.rfMenuBackColor,
                    def_.rfMenuFontName, def_.rfMenuFontSize, 0, "");
    form.BringToFront("Check1", k + 1);
  } else if (promptIconDataType_ == "ICON" || promptIconDataType_ == "FILE") {
    form.RunControl(k + 1, "IMAGE1", def_.rfPromptIconLeft, y, def_.rfPromptIconWidth, rowHeight_, "", 0, 0, "", 0,
                    0, "");
    form.BringToFront("Image1", k + 1);
  }
  if (!TrimSpaces(promptNoStrForSubMenu_).empty() && showFldOrTitle_ == 1) {
    double cellLeft = 0;
    if (auto cell = form.Get("Label1", k + 1)) cellLeft = cell->rect.left;
    // Shown 16 x 16 screen pixels at the right end of the row.
    form.RunControl(k + 1, "IMAGE2", cellLeft + frame.W - 16 * Scale().glScaleX, y + 2 * Scale().glScaleY, 16, 16,
                    "", 0, 0, "", 0, 0, "");
    form.BringToFront("Image2", k + 1);
    if (IsSubMenuRow(promptNoStrForSubMenu_, k)) form.SetPicture("Image2", k + 1, 105);
  }
}

// 15b. The vertical grid lines were made with the headers, before the
// cells, whose backgrounds would cover them everywhere but in the strips
// between the rows: they come in front of the cells (the counters and the
// scroll bars, made later, still lie over them).
void MenuClass::RaiseVerticalLines() {
  if (wantVertiLines_ != 1) return;
  MenuFormPort& form = Form();
  for (int fieldNo = 1; fieldNo < def_.rfTotHorFld; ++fieldNo) {
    if (form.Exists("Line1", fieldNo + 1)) form.BringToFront("Line1", fieldNo + 1);
  }
}

// 16. Horizontal grid lines, two units above each row and below the last.
void MenuClass::CreateHorizontalLines(const MenuFrame& frame) {
  if (wantHorLines_ != 1) return;
  MenuFormPort& form = Form();
  double ly = headerHeight_ + 13;
  for (int i = 1; i <= rowsPerPage_ + 1; ++i) {
    form.RunControl(i, "LINE2", 0, ly, frame.W - frame.Vb, ly, "", 0, borderColor_, "", 10, 0, "");
    form.BringToFront("Line2", i);
    ly += rowHeight_ + def_.rfVertiRowGap;
  }
}

// 17. The counters above and below the rows, hidden when every record fits.
void MenuClass::CreatePageCounters(const MenuFrame& frame) {
  MenuFormPort& form = Form();
  const int Hd = headerHeight_;
  form.RunControl(1, "LABEL2", 1, Hd, frame.W - frame.Vb - 1, 12, "", def_.rfMenuForeColor, def_.rfMenuBackColor,
                  "ARIAL", 8, 0, "1");
  form.RunControl(2, "LABEL2", 1, frame.H - 15 - frame.Hb, frame.W - frame.Vb - 1, 12, "", def_.rfMenuForeColor,
                  def_.rfMenuBackColor, "ARIAL", 8, 0, "1");
  for (int i = 1; i <= 2; ++i) {
    form.SetHandPointer("Label2", i);
    if (rowsPerPage_ >= def_.rfTRec && wantDataEntry_ != 1) {
      if (auto props = form.Get("Label2", i)) {
        props->visible = false;
        (void)form.Put("Label2", i, *props);
      }
    }
  }
}

// 18. The vertical scroll bar: track, end lines, arrows and thumb.
void MenuClass::CreateVerticalScrollBar(const MenuFrame& frame) {
  const long tRec = def_.rfTRec;
  if (rowsPerPage_ >= tRec || wantDataEntry_ == 1) return;
  MenuFormPort& form = Form();
  const double W = frame.W, H = frame.H;
  const long S = frame.S;
  const int Hd = headerHeight_;
  form.RunControl(1, "LABEL3", W - S + 1, Hd - 1, S, H + 1 - Hd, "", 0, frame.scrollBarColor, "", 8, 0, "");
  form.SetSingleBorder("Label3", 1);
  form.RunControl(1, "LINE3", W - S + 1, Hd + 15, W - 1, Hd + 15, "", 0, borderColor_, "", 10, 0, "");
  form.BringToFront("Line3", 1);
  form.RunControl(2, "LINE3", W - S + 1, H - 15, W - 1, H - 15, "", 0, borderColor_, "", 10, 0, "");
  form.BringToFront("Line3", 2);
  form.RunControl(1, "IMAGE3", W - S + S / 2.0 - 4, Hd + 4, 16, 16, "", 0, 0, "", 0, 0, "");
  form.SetPicture("Image3", 1, 103);
  form.BringToFront("Image3", 1);
  form.RunControl(2, "IMAGE3", W - S + S / 2.0 - 4, H - 12, 16, 16, "", 0, 0, "", 0, 0, "");
  form.SetPicture("Image3", 2, 104);
  form.BringToFront("Image3", 2);
  double thumbHeight = std::fabs((Hd + 15) - (H - 15)) - 5.0 * (tRec - rowsPerPage_);
  if (thumbHeight < 20) thumbHeight = 20;
  form.RunControl(2, "LABEL3", W - S + 2, Hd + 15, S - 1, thumbHeight, "", frame.scrollBarColor,
                  frame.scrollBarButColor, "", 8, 0, "");
  form.BringToFront("Label3", 2);
}

// 19. The horizontal scroll bar: track, end lines, arrows and thumb.
void MenuClass::CreateHorizontalScrollBar(const MenuFrame& frame) {
  if (def_.totalFieldWidth <= frame.W || wantDataEntry_ == 1) return;
  MenuFormPort& form = Form();
  const double W = frame.W, H = frame.H;
  const long S = frame.S, Hb = frame.Hb;
  form.RunControl(3, "LABEL3", 0, H - Hb, W - frame.Vb + 1, Hb, "", 0, frame.scrollBarColor, "", 8, 0, "");
  form.SetSingleBorder("Label3", 3);
  form.RunControl(3, "LINE3", 15, H - Hb, 15, H, "", 0, borderColor_, "", 10, 0, "");
  form.RunControl(4, "LINE3", W - S + 1, H - Hb, W - S + 1, H, "", 0, borderColor_, "", 10, 0, "");
  form.RunControl(3, "IMAGE3", 4, H - 15, 16, 16, "", 0, 0, "", 0, 0, "");
  form.SetPicture("Image3", 3, 106);
  form.RunControl(4, "IMAGE3", W - 13, H - 15, 16, 16, "", 0, 0, "", 0, 0, "");
  form.SetPicture("Image3", 4, 105);
  double thumbWidth = W - 2.0 * S - (5.0 * def_.rfTotHorFld + 5);
  thumbWidth = std::min(std::max(thumbWidth, 20.0), W - 2.0 * S);
  form.RunControl(4, "LABEL3", 15, H - Hb, thumbWidth, Hb, "", frame.scrollBarColor, frame.scrollBarButColor, "", 8,
                  0, "");
  form.BringToFront("Label3", 4);
  horStepBase_ = static_cast<int>(firstScrolledFld_ + 1);
}

// 20. The border around the whole menu.
void MenuClass::CreateBorder(const MenuFrame& frame) {
  MenuFormPort& form = Form();
  form.RunControl(1, "RECT", 0, 0, frame.W, frame.H, "", 0, borderColor_, "", 1, 0, "");
  form.BringToFront("Shape1", 1);
}

// 21. The data-entry box on the menu form: white on red, bold, one row high;
// a data-entry menu has no search box and no scroll bars.
void MenuClass::CreateDataEntryBox(const MenuFrame& frame) {
  MenuFormPort& form = Form();
  form.RunControl(1, "TEXT", 0, 0, frame.W, rowHeight_, "", 16777215, 210, def_.rfMenuFontName, def_.rfMenuFontSize,
                  0, "1");
  if (auto props = form.Get("Text1", 1)) {
    props->rect.height = rowHeight_ * Scale().glScaleY;
    props->fontSize = def_.rfMenuFontSize * Scale().glScaleX;
    props->bold = true;
    props->caption.clear();
    props->visible = true;
    (void)form.Put("Text1", 1, *props);
  }
  form.SetMaxLength("Text1", 1, 40);
  form.FocusControl("Text1", 1);
  wantUserGetInput_ = 0;
  vertBarWidth_ = 0;
  horBarHeight_ = 0;
}

// 22. The search box, on a form of its own at the given place, tagged like
// the menu so its events reach the same handler.
void MenuClass::CreateSearchBox(const std::string& tag, double left, double top, double width) {
  if (!searchFrm_) {
    searchFrm_ = host_.NewForm();
    searchFrm_->SetAccessibleView([this] { return SearchBoxAccessibleView(); });
  }
  MenuFormPort& box = *searchFrm_;
  const MenuScreen scale = Scale();
  box.RunControl(1, "TEXT", 0, 0, width, rowHeight_, "", def_.rfPromptForeColor, def_.rfPromptBackColor,
                 def_.rfMenuFontName, def_.rfMenuFontSize, 0, "1");
  if (auto props = box.Get("Text1", 1)) {
    props->rect.left = 0;
    props->rect.top = 0;
    props->rect.width = width * scale.glScaleX;
    props->rect.height = rowHeight_ * scale.glScaleY;
    props->fontSize = def_.rfMenuFontSize * scale.glScaleX;
    props->bold = true;
    props->visible = true;
    (void)box.Put("Text1", 1, *props);
  }
  box.SetMaxLength("Text1", 1, 40);
  box.SetTag(tag);
  box.SetBackColor(def_.rfMenuBackColor);
  box.MoveTwips(left * scale.glScaleX * scale.glTwipsPerPixelX, top * scale.glScaleY * scale.glTwipsPerPixelY,
                width * scale.glScaleX * scale.glTwipsPerPixelX, rowHeight_ * scale.glScaleY * scale.glTwipsPerPixelY);
  box.Show();
  box.FocusControl("Text1", 1);
}

// 23-24. From here on the menu's size is in pixels; draws the first page
// with the prompt on its first row.
void MenuClass::ShowFirstPage(const MenuFrame& frame) {
  menuWidth_ = frame.W * Scale().glScaleX;
  menuHeight_ = frame.H * Scale().glScaleY;
  lastThumbRec_ = 0;
  SetMenuPosition("TOP");
  ShowMenuPage();
  SetMenuPosition("TOP");
  PaintMenuPrompt(1);
}

// 25-26. The default search; the search box shows what it matched, and a
// default of more than one character is replaced by the first typed one.
void MenuClass::ApplyDefaultSearch(const std::string& rfDefSearchStr) {
  typedText_.clear();
  if (!TrimSpaces(rfDefSearchStr).empty()) (void)SearchMenu(rfDefSearchStr, 1);
  if (wantUserGetInput_ != 1 || !searchFrm_) return;
  // Setting the text raises the box's change event, which may already have
  // consumed the typed text: decide on what the box shows.
  SetSearchBoxText(typedText_);
  std::string shown = SearchBoxText();
  searchFrm_->SetSelStart("Text1", 1, 0);
  if (TrimSpaces(shown).size() > 1) {
    replaceOnType_ = 1;
  } else {
    replaceOnType_ = 0;
    searchFrm_->SetSelStart("Text1", 1, 1);
  }
}

// 27. Colours, places (in twips of the scaled screen) and shows the menu form.
void MenuClass::PlaceMenuForm(double left, double top) {
  MenuFormPort& form = Form();
  const MenuScreen scale = Scale();
  form.SetBackColor(def_.rfMenuBackColor);
  form.MoveTwips(left * scale.glScaleX * scale.glTwipsPerPixelX, top * scale.glScaleY * scale.glTwipsPerPixelY,
                 menuWidth_ * scale.glTwipsPerPixelX, menuHeight_ * scale.glTwipsPerPixelY);
  form.Show();
}

// 28. Data entry starts on the first cell of the first row.
void MenuClass::StartDataEntry() {
  promptRow_ = 1;
  curFld_ = 0;
  PlaceDataEntryInput();
}

}  // namespace kestrova::menu
