// GetMenu: turns a defined menu into controls on the engine's form, draws
// the first page and shows it. Controls are made here once; paging and
// field scrolling later only change captions, colours and positions.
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
// when the menu shows no field headers.
void MenuClass::CreateHeader(int fieldNo, double left) {
  const MenuFieldRecord* field = Field(fieldNo);
  if (field == nullptr) return;
  MenuFormPort& form = Form();
  form.CreateButton(fieldNo + 1, "BUTTON1", left, 0, field->rfFldWidth, headerHeight_, field->rfFldTitle,
                    def_.rfFldForeColor, def_.rfFldBackColor, def_.rfFldFontName, def_.rfFldFontSize,
                    field->rfFldTextAlign, def_.rfFldBUI, 0, 0, 0);
  if (showFldOrTitle_ != 1 || treatFldAsTitle_ == 1) form.SetButtonVisible(fieldNo + 1, "BUTTON1", false);
}

// The vertical grid line left of field f, one pixel left of `leftPixels`,
// from the header's bottom to the top of the horizontal scroll bar.
void MenuClass::CreateVerticalLine(int fieldNo, double leftPixels) {
  double x = leftPixels / Scale().glScaleX - 1;
  Form().RunControl(fieldNo + 1, "LINE1", x, headerHeight_, x, refHeight_ - horBarHeight_, "", 0, borderColor_,
                    "", 10, 0, "");
}

// Top of page row `row` (from 1) in reference units.
double MenuClass::RowTopReference(int row) const {
  double first = showFldOrTitle_ == 1 ? headerHeight_ + 15 : 0;
  return first + (row - 1) * (rowHeight_ + def_.rfVertiRowGap);
}

// Makes cell `cellIndex` of page row `row` under the given header, in the
// row style of field f.
void MenuClass::CreateCellUnderHeader(int cellIndex, int fieldNo, int row, const MenuRect& header) {
  const MenuFieldRecord* field = Field(fieldNo);
  if (field == nullptr) return;
  MenuFormPort& form = Form();
  form.RunControl(cellIndex, "LABEL1", header.left / Scale().glScaleX, RowTopReference(row),
                  header.width / Scale().glScaleX, rowHeight_, "", field->rfFldRowForeColor,
                  field->rfFldRowBackColor, field->rfFldRowFontName, field->rfFldRowFontSize,
                  field->rfFldTextAlign, field->rfFldRowBUI);
  if (useMnemonic_ == 1) form.SetMnemonic("Label1", cellIndex, true);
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
  MenuFormPort& form = Form();
  form.SetTag(rfProcName);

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
  bool dataEntry = wantDataEntry_ == 1;
  bool showHeader = showFldOrTitle_ == 1;

  // 4-6. Geometry and measured heights.
  double W = rfMenuWidth;
  double H = rfMenuHeight;
  menuLeft_ = 0;
  menuTop_ = 0;
  long S = rfScrollBarSize;
  headerHeight_ = 0;
  if (showHeader) {
    headerHeight_ = static_cast<int>(
        RoundEven(form.MeasureTextHeight(" ", def_.rfFldFontName, def_.rfFldFontSize, def_.rfFldBUI) + 3));
  }
  rowHeight_ = static_cast<int>(
      RoundEven(form.MeasureTextHeight(" ", def_.rfMenuFontName, def_.rfMenuFontSize, def_.rfMenuTextBUI)));
  if (H <= 70) H = 70;
  if (!showHeader) H = rfMenuHeight;
  refWidth_ = W;
  refHeight_ = H;
  menuWidth_ = W;
  menuHeight_ = H;
  const long tRec = def_.rfTRec;
  const int Hd = headerHeight_;
  const int Rh = rowHeight_;
  const int G = def_.rfVertiRowGap;

  // 7-8. Rows per page; a menu too low for one row is left tagged and off-screen.
  long Hb = (W >= def_.totalFieldWidth + S) ? 0 : S;
  horBarHeight_ = Hb;
  long rowPitch = Rh + G;
  long rows = 0;
  if (rowPitch > 0) {
    rows = showHeader ? RoundEven(H - Hd - 30 - Hb) / rowPitch : RoundEven(H) / rowPitch;
  }
  rowsPerPage_ = static_cast<int>(rows);
  if (rowsPerPage_ < 1) {
    rowsPerPage_ = 0;
    return;
  }
  if (rowsPerPage_ >= tRec && !dataEntry) rowsPerPage_ = static_cast<int>(tRec);

  // 10. Scroll bar sizes.
  long Vb = S;
  Hb = S;
  if (rowsPerPage_ >= tRec || dataEntry) Vb = 0;
  def_.totalFieldWidth += Vb;
  if (W >= def_.totalFieldWidth || dataEntry) Hb = 0;
  vertBarWidth_ = Vb;
  horBarHeight_ = Hb;

  // 11. Header buttons, left to right, until past the menu's right edge.
  int fieldCount = def_.rfTotHorFld;
  double x = 0;
  for (int j = 0; j < fieldCount; ++j) {
    MenuFieldRecord& field = def_.fields[static_cast<std::size_t>(j)];
    if (j == fieldCount - 1 && W >= def_.totalFieldWidth && showHeader) {
      field.rfFldWidth = static_cast<int>(W - x - Vb);
    }
    if (x > W) break;
    form.CreateButton(j + 1, "BUTTON1", x, 0, field.rfFldWidth, Hd, field.rfFldTitle, def_.rfFldForeColor,
                      def_.rfFldBackColor, def_.rfFldFontName, def_.rfFldFontSize, field.rfFldTextAlign,
                      def_.rfFldBUI, 0, 0, 0);
    if (!showHeader || treatFldAsTitle_ == 1) form.SetButtonVisible(j + 1, "BUTTON1", false);
    if (wantVertiLines_ == 1 && j > 0) {
      form.RunControl(j + 1, "LINE1", x - 1, Hd, x - 1, H - Hb, "", 0, borderColor_, "", 10, 0, "");
    }
    x += field.rfFldWidth;
  }

  // 12. Title bar.
  if (treatFldAsTitle_ == 1 && showHeader && !def_.fields.empty()) {
    form.CreateButton(1, "BUTTON3", 0, 0, W, Hd, def_.fields[0].rfFldTitle, def_.rfFldForeColor,
                      def_.rfFldBackColor, def_.rfFldFontName, def_.rfFldFontSize, 2, def_.rfFldBUI, 100, 0, 0);
  }

  // 13. The "No More Fields" pseudo-field closes a menu wider than its form.
  if (def_.totalFieldWidth > W && !dataEntry && fieldCount >= 1 &&
      fieldCount < static_cast<int>(def_.fields.size())) {
    const MenuFieldRecord last = def_.fields[static_cast<std::size_t>(fieldCount - 1)];
    MenuFieldRecord& pseudo = def_.fields[static_cast<std::size_t>(fieldCount)];
    pseudo = MenuFieldRecord{650, "No More Fields", 0, "STRING", "", 0, 0, last.rfFldRowFontName,
                             last.rfFldRowFontSize, last.rfFldRowForeColor, last.rfFldRowBackColor,
                             last.rfFldRowBUI};
    def_.totalFieldWidth += 650;
    def_.rfTotHorFld = ++fieldCount;
  }

  // 14. The shared check grid.
  if (promptIconDataType_ == "CHECKBOX") {
    shared_.checkGrid.assign(static_cast<std::size_t>(tRec + 1),
                             std::vector<std::uint8_t>(static_cast<std::size_t>(std::max(fieldCount, 0)), 0));
  }

  // 15. Page rows: cells, icon or check box, sub-menu arrow.
  double y = showHeader ? Hd + 15 : 0;
  for (int k = 0; k < rowsPerPage_; ++k) {
    double cx = 1;
    int t = k * fieldCount + 1;
    for (int l = 0; l < fieldCount && cx <= W; ++l) {
      const MenuFieldRecord& field = def_.fields[static_cast<std::size_t>(l)];
      form.RunControl(t, "LABEL1", cx, y, field.rfFldWidth, Rh, "", field.rfFldRowForeColor,
                      field.rfFldRowBackColor, field.rfFldRowFontName, field.rfFldRowFontSize,
                      field.rfFldTextAlign, field.rfFldRowBUI);
      if (useMnemonic_ == 1) form.SetMnemonic("Label1", t, true);
      cx += field.rfFldWidth;
      ++t;
    }
    if (promptIconDataType_ == "CHECKBOX") {
      form.RunControl(k + 1, "CHECK1", 3, y + 1, 15, Rh - 2, "", def_.rfMenuForeColor, def_.rfMenuBackColor,
                      def_.rfMenuFontName, def_.rfMenuFontSize, 0, "");
      form.BringToFront("Check1", k + 1);
    } else if (promptIconDataType_ == "ICON" || promptIconDataType_ == "FILE") {
      form.RunControl(k + 1, "IMAGE1", def_.rfPromptIconLeft, y, def_.rfPromptIconWidth, Rh, "", 0, 0, "", 0, 0,
                      "");
      form.BringToFront("Image1", k + 1);
    }
    if (!TrimSpaces(promptNoStrForSubMenu_).empty() && showHeader) {
      double cellLeft = 0;
      if (auto cell = form.Get("Label1", k + 1)) cellLeft = cell->rect.left;
      // Shown 16 x 16 screen pixels at the right end of the row.
      form.RunControl(k + 1, "IMAGE2", cellLeft + W - 16 * Scale().glScaleX, y + 2 * Scale().glScaleY, 16, 16, "",
                      0, 0, "", 0, 0, "");
      form.BringToFront("Image2", k + 1);
      if (IsSubMenuRow(promptNoStrForSubMenu_, k)) form.SetPicture("Image2", k + 1, 105);
    }
    y += Rh + G;
  }

  // 16. Horizontal lines, two pixels above each row.
  if (wantHorLines_ == 1) {
    double ly = Hd + 13;
    for (int i = 1; i <= rowsPerPage_ + 1; ++i) {
      form.RunControl(i, "LINE2", 0, ly, W - Vb, ly, "", 0, borderColor_, "", 10, 0, "");
      form.BringToFront("Line2", i);
      ly += Rh + G;
    }
  }

  // 17. Page counters.
  form.RunControl(1, "LABEL2", 1, Hd, W - Vb - 1, 12, "", def_.rfMenuForeColor, def_.rfMenuBackColor, "ARIAL", 8,
                  0, "1");
  form.RunControl(2, "LABEL2", 1, H - 15 - Hb, W - Vb - 1, 12, "", def_.rfMenuForeColor, def_.rfMenuBackColor,
                  "ARIAL", 8, 0, "1");
  for (int i = 1; i <= 2; ++i) {
    form.SetHandPointer("Label2", i);
    if (rowsPerPage_ >= tRec && !dataEntry) {
      if (auto props = form.Get("Label2", i)) {
        props->visible = false;
        (void)form.Put("Label2", i, *props);
      }
    }
  }

  // 18. Vertical scroll bar.
  if (rowsPerPage_ < tRec && !dataEntry) {
    form.RunControl(1, "LABEL3", W - S + 1, Hd - 1, S, H + 1 - Hd, "", 0, rfScrollBarColor, "", 8, 0, "");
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
    form.RunControl(2, "LABEL3", W - S + 2, Hd + 15, S - 1, thumbHeight, "", rfScrollBarColor, rfScrollBarButColor,
                    "", 8, 0, "");
    form.BringToFront("Label3", 2);
  }

  // 19. Horizontal scroll bar.
  if (def_.totalFieldWidth > W && !dataEntry) {
    form.RunControl(3, "LABEL3", 0, H - Hb, W - Vb + 1, Hb, "", 0, rfScrollBarColor, "", 8, 0, "");
    form.SetSingleBorder("Label3", 3);
    form.RunControl(3, "LINE3", 15, H - Hb, 15, H, "", 0, borderColor_, "", 10, 0, "");
    form.RunControl(4, "LINE3", W - S + 1, H - Hb, W - S + 1, H, "", 0, borderColor_, "", 10, 0, "");
    form.RunControl(3, "IMAGE3", 4, H - 15, 16, 16, "", 0, 0, "", 0, 0, "");
    form.SetPicture("Image3", 3, 106);
    form.RunControl(4, "IMAGE3", W - 13, H - 15, 16, 16, "", 0, 0, "", 0, 0, "");
    form.SetPicture("Image3", 4, 105);
    double thumbWidth = W - 2.0 * S - (5.0 * fieldCount + 5);
    thumbWidth = std::min(std::max(thumbWidth, 20.0), W - 2.0 * S);
    form.RunControl(4, "LABEL3", 15, H - Hb, thumbWidth, Hb, "", rfScrollBarColor, rfScrollBarButColor, "", 8, 0,
                    "");
    form.BringToFront("Label3", 4);
    horStepBase_ = static_cast<int>(firstScrolledFld_ + 1);
  }

  // 20. Border.
  if (rfWantBorderYN == 1) {
    form.RunControl(1, "RECT", 0, 0, W, H, "", 0, borderColor_, "", 1, 0, "");
    form.BringToFront("Shape1", 1);
  }

  // 21. Data-entry box on the menu form: white on red, bold, one row high.
  if (dataEntry) {
    form.RunControl(1, "TEXT", 0, 0, W, Rh, "", 16777215, 210, def_.rfMenuFontName, def_.rfMenuFontSize, 0, "1");
    if (auto props = form.Get("Text1", 1)) {
      props->rect.height = Rh * Scale().glScaleY;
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

  // 22. Search box on its own form.
  if (wantUserGetInput_ == 1) {
    if (!searchFrm_) searchFrm_ = host_.NewForm();
    MenuFormPort& box = *searchFrm_;
    box.RunControl(1, "TEXT", 0, 0, rfUserGIWidth, Rh, "", def_.rfPromptForeColor, def_.rfPromptBackColor,
                   def_.rfMenuFontName, def_.rfMenuFontSize, 0, "1");
    if (auto props = box.Get("Text1", 1)) {
      props->rect.left = 0;
      props->rect.top = 0;
      props->rect.width = rfUserGIWidth * Scale().glScaleX;
      props->rect.height = Rh * Scale().glScaleY;
      props->fontSize = def_.rfMenuFontSize * Scale().glScaleX;
      props->bold = true;
      props->visible = true;
      (void)box.Put("Text1", 1, *props);
    }
    box.SetMaxLength("Text1", 1, 40);
    box.SetTag(rfProcName);
    box.SetBackColor(def_.rfMenuBackColor);
    box.MoveTwips(rfUserGILeft * Scale().glScaleX * Scale().glTwipsPerPixelX,
                  rfUserGITop * Scale().glScaleY * Scale().glTwipsPerPixelY,
                  rfUserGIWidth * Scale().glScaleX * Scale().glTwipsPerPixelX,
                  Rh * Scale().glScaleY * Scale().glTwipsPerPixelY);
    box.Show();
    box.FocusControl("Text1", 1);
  }

  // 23-24. From here on the menu's size is in pixels; draw the first page.
  menuWidth_ = W * Scale().glScaleX;
  menuHeight_ = H * Scale().glScaleY;
  lastThumbRec_ = 0;
  SetMenuPosition("TOP");
  ShowMenuPage();
  SetMenuPosition("TOP");
  PaintMenuPrompt(1);

  // 25-26. Default search; the search box shows what it matched.
  typedText_.clear();
  if (!TrimSpaces(rfDefSearchStr).empty()) (void)SearchMenu(rfDefSearchStr, 1);
  if (wantUserGetInput_ == 1 && searchFrm_) {
    // Setting the text raises the box's change event, which may already
    // have consumed the typed text: decide on what the box shows.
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

  // 27. Colour, place and show the menu form.
  form.SetBackColor(def_.rfMenuBackColor);
  form.MoveTwips(rfMenuLeft * Scale().glScaleX * Scale().glTwipsPerPixelX,
                 rfMenuTop * Scale().glScaleY * Scale().glTwipsPerPixelY, menuWidth_ * Scale().glTwipsPerPixelX,
                 menuHeight_ * Scale().glTwipsPerPixelY);
  form.Show();

  // 28. Data entry starts on the first cell.
  if (dataEntry) {
    promptRow_ = 1;
    curFld_ = 0;
    PlaceDataEntryInput();
  }
  (void)rfUserGIHeight;
  (void)rfExitOnExitButYN;
}

}  // namespace kestrova::menu
