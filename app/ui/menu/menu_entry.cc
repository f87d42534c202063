// Data entry, check boxes and horizontal field scrolling of the menu engine.
#include <algorithm>
#include <cmath>

#include "app/ui/menu/menu_class.h"
#include "app/ui/menu/menu_text.h"

namespace kestrova::menu {

// ----- data entry ---------------------------------------------------------------

void MenuClass::MoveToSpecifyFldNoForDataEntryInput(int rfFldNo) {
  curFld_ = rfFldNo;
  ClampCurFldNo();
  PlaceDataEntryInput();
}

// A click on a cell of a data-entry menu moves the prompt cell there and
// puts the box on it.
void MenuClass::SetCurFldNoOnLabel1MouseDown(int Index, int Button, int Shift, double X, double Y,
                                             const std::string& rfOfWhichDataEntry) {
  const int n = def_.rfTotHorFld;
  if (n <= 0) return;
  long targetRow = 1;
  bool emptyCase = false;
  if (Index > n || def_.rfTRec != 0) {
    targetRow = RoundUpWhole(static_cast<double>(Index) / n);
    curFld_ = (Index % n) - 1;
    if (curFld_ < 0) curFld_ = n - 1;
  } else {
    curFld_ = Index - 1;
    targetRow = 1;
    emptyCase = true;
  }
  SetMenuPromptOnOrOff(0);
  promptRow_ = static_cast<int>(std::max(std::min<long>(targetRow, rowsPerPage_), 1L));
  ClampCurFldNo();
  curRec_ = emptyCase ? 0 : pageTop_ + promptRow_ - 1;
  SetMenuPosition("");
  SetMenuPromptOnOrOff(1);
  PlaceDataEntryInput();
}

// Sets the data-entry box's text.
void MenuClass::SetTextOfDataEntryInput(const std::string& rftxt) {
  auto box = Form().Get("Text1", 1);
  if (!box) return;
  box->caption = rftxt;
  (void)Form().Put("Text1", 1, *box);
}

// The data-entry box's text, "" without one.
std::string MenuClass::GetTextOfDataEntryInput() const {
  if (!moFrm) return {};
  auto box = moFrm->Get("Text1", 1);
  return box ? box->caption : std::string();
}

// The data-entry box's caret position, 0 when it cannot be read.
long MenuClass::GetSelStartOfText1OfDataEntryInput() const {
  if (!moFrm) return 0;
  return moFrm->SelStart("Text1", 1).value_or(0);
}

// Puts the data-entry box on the prompt cell, narrowed for the cell's
// buttons, holding the cell's trimmed text as a default the next typed
// character replaces.
void MenuClass::PlaceDataEntryInput() {
  if (wantDataEntry_ != 1) return;
  MenuFormPort& form = Form();
  int c = GetCurIndexOfLabel1();
  auto cell = form.Get("Label1", c);
  auto box = form.Get("Text1", 1);
  if (!cell || !box) return;
  box->rect.left = cell->rect.left;
  box->rect.top = cell->rect.top;
  box->rect.width = cell->rect.width - 2;
  if (const MenuFieldRecord* field = Field(curFld_)) {
    bool add = field->rfWantAddButYN != 0;
    bool list = field->rfWantListButYN != 0;
    if (add && list) {
      box->rect.width -= 39 * Scale().glScaleX;
    } else if (add || list) {
      box->rect.width -= 19 * Scale().glScaleX;
    }
  }
  box->rect.height = cell->rect.height;
  box->alignment = cell->alignment;
  box->caption = TrimSpaces(cell->caption);
  box->visible = true;
  (void)form.Put("Text1", 1, *box);
  replaceOnType_ = 1;
  form.FocusControl("Text1", 1);
  if (promptShown_ != 1) PaintMenuPrompt(1);
}

// Shows, or makes hidden, the Add ("BUTTON4", index c) or list ("BUTTON3",
// index c + 1: index 1 is the title bar) button of cell c at the cell's
// right end.
void MenuClass::ShowCellButton(const std::string& kind, int icon, int on, int cellIndex, int fieldNo, int offset) {
  MenuFormPort& form = Form();
  auto cell = form.Get("Label1", cellIndex);
  const MenuFieldRecord* field = Field(fieldNo);
  if (!cell || field == nullptr) return;
  double left = (cell->rect.left + cell->rect.width) / Scale().glScaleX - 21 - offset;
  double top = cell->rect.top / Scale().glScaleY;
  const bool add = kind == "ADD";
  const std::string style = add ? "BUTTON4" : "BUTTON3";
  const int index = add ? cellIndex : ListButtonIndex(cellIndex);
  auto make = [&] {
    form.CreateButton(index, style, left, top, 20, rowHeight_, "", def_.rfMenuForeColor, def_.rfMenuBackColor,
                      def_.rfMenuFontName, def_.rfMenuFontSize, field->rfFldTextAlign, def_.rfMenuTextBUI, icon, 16,
                      16);
  };
  bool exists = form.ButtonExists(index, style);
  if (on == 1) {
    if (exists) {
      form.SetButtonVisible(index, style, true);
    } else {
      make();
    }
  } else {
    if (!exists) make();
    form.SetButtonVisible(index, style, false);
  }
}

// ----- check boxes -------------------------------------------------------------

bool MenuClass::CheckGridValid(long record, int field) const {
  if (record < 0 || record >= static_cast<long>(shared_.checkGrid.size())) return false;
  const auto& row = shared_.checkGrid[static_cast<std::size_t>(record)];
  return field >= 0 && field < static_cast<int>(row.size());
}

// The check value of a record and field (CheckGridValid first).
std::uint8_t& MenuClass::CheckValue(long record, int field) {
  return shared_.checkGrid[static_cast<std::size_t>(record)][static_cast<std::size_t>(field)];
}

// Toggles the prompt cell's check value, or with Shift (rfShift 1) checks
// every cell from the anchor cell to the prompt cell in reading order.
void MenuClass::SetMenuCheckBoxValue(const std::string& rfFrom, int rfIndex, int rfShift,
                                     const std::string& rfFldName) {
  const long C = curRec_;
  bool firstOfRange = false;
  if (rangeLow_ < 0) {
    anchorRec_ = C;
    anchorFld_ = curFld_;
    rangeLow_ = C;
    firstOfRange = true;
  }
  const long A = anchorRec_;
  if (C >= rangeHigh_) rangeHigh_ = C;
  if (C < A) rangeLow_ = C;
  if (rfShift != 1) {
    if (CheckGridValid(C, curFld_)) {
      std::uint8_t& value = CheckValue(C, curFld_);
      value = (value == 0) ? 1 : 0;
    }
    PaintMenuPrompt(1);
    return;
  }
  if (firstOfRange) return;
  auto uncheck = [this, rfIndex] {
    auto box = Form().Get("Check1", rfIndex);
    if (!box) return;
    box->checked = false;
    (void)Form().Put("Check1", rfIndex, *box);
  };
  uncheck();
  const int fields = def_.rfTotHorFld;
  auto setRow = [&](long record, auto valueOf) {
    for (int k = 0; k < fields; ++k) {
      if (CheckGridValid(record, k)) CheckValue(record, k) = valueOf(k) ? 1 : 0;
    }
  };
  long low = std::min(rangeLow_, rangeHigh_);
  long high = std::max(rangeLow_, rangeHigh_);
  for (long j = low; j <= high; ++j) {
    bool inside = (A < C) ? (j >= A && j <= C) : (j >= C && j <= A);
    setRow(j, [inside](int) { return inside; });
  }
  const long curField = curFld_;
  const long anchorField = anchorFld_;
  if (A < C) {
    setRow(C, [curField](int k) { return k <= curField; });
    setRow(A, [anchorField](int k) { return k >= anchorField; });
  } else {
    setRow(C, [curField](int k) { return k >= curField; });
    setRow(A, [anchorField](int k) { return k <= anchorField; });
  }
  if (C == A) {
    long from = std::min(curField, anchorField);
    long to = std::max(curField, anchorField);
    setRow(C, [from, to](int k) { return k >= from && k <= to; });
  }
  RefreshCurrentMenuPage();
  uncheck();
}

// Checks every cell, or clears every cell when all are checked.
void MenuClass::SelectClearAllCheckBoxes() {
  const long tRec = def_.rfTRec;
  if (tRec <= 0) return;
  std::uint8_t value = allChecked_ == 1 ? 0 : 1;
  for (long r = 0; r <= tRec; ++r) {
    for (int f = 0; f < def_.rfTotHorFld; ++f) {
      if (CheckGridValid(r, f)) CheckValue(r, f) = value;
    }
  }
  RefreshCurrentMenuPage();
  if (allChecked_ == 1) {
    allChecked_ = 0;
    ResetCheckBoxAnchor();
  } else {
    allChecked_ = 1;
    rangeLow_ = 0;
    rangeHigh_ = tRec - 1;
  }
}

// Forgets the anchor: the next check-box call takes the prompt cell as anchor.
void MenuClass::ResetCheckBoxAnchor() {
  anchorRec_ = -1;
  anchorFld_ = 0;
  rangeLow_ = -1;
  rangeHigh_ = -1;
}

// ----- horizontal field scrolling ----------------------------------------------

// Scrolls the fields after field 0 one field left or right: hides what is
// shown, re-places the headers that now fit, and refills the cells of every
// page row. Far to the right (first scrolled field above 25) a left scroll
// destroys the headers instead of keeping them hidden.
void MenuClass::ScrollMenuFields(const std::string& direction) {
  const bool left = direction == "LEFT";
  const int n = def_.rfTotHorFld;
  if (left && firstScrolledFld_ == 1) return;
  if (!left && n == firstScrolledFld_ + 2) return;
  if (n <= 1) return;
  MenuFormPort& form = Form();
  const double rightEdge = menuLeft_ + menuWidth_;

  for (long l = std::max(firstScrolledFld_, 1L); l < n && HeaderRect(static_cast<int>(l)); ++l) {
    form.SetButtonVisible(static_cast<int>(l + 1), "BUTTON1", false);
    if (wantVertiLines_ == 1) {
      if (auto line = form.Get("Line1", static_cast<int>(l + 1))) {
        line->visible = false;
        (void)form.Put("Line1", static_cast<int>(l + 1), *line);
      }
    }
    auto next = HeaderRect(static_cast<int>(l + 1));
    if (!next || next->left > rightEdge) break;
  }

  if (left && firstScrolledFld_ > 25) {
    for (long j = firstScrolledFld_; j < n && HeaderRect(static_cast<int>(j)); ++j) {
      form.UnloadButton(static_cast<int>(j + 1), "BUTTON1");
      if (wantVertiLines_ == 1 && j > 0) form.UnloadControl("Line1", static_cast<int>(j + 1));
    }
  }

  firstScrolledFld_ += left ? -1 : 1;
  firstScrolledFld_ = std::min<long>(firstScrolledFld_, n - 1);
  firstScrolledFld_ = std::max<long>(firstScrolledFld_, 1);

  const bool headersShown = showFldOrTitle_ == 1 && treatFldAsTitle_ != 1;
  auto first = HeaderRect(0);
  double x = menuLeft_ + (first ? first->width : 0);
  long lastPlaced = firstScrolledFld_ - 1;
  for (long f = firstScrolledFld_; f < n; ++f) {
    int fieldNo = static_cast<int>(f);
    if (!HeaderRect(fieldNo)) {
      double createLeft = x / Scale().glScaleX;
      if (auto previous = HeaderRect(fieldNo - 1)) {
        createLeft = (previous->left + previous->width) / Scale().glScaleX;
      }
      CreateHeader(fieldNo, createLeft);
      if (wantVertiLines_ == 1 && fieldNo > 0) CreateVerticalLine(fieldNo, createLeft);
    }
    form.MoveButtonLeft(fieldNo + 1, "BUTTON1", x);
    // Moving shows the button; a menu without field headers keeps them hidden.
    if (!headersShown) form.SetButtonVisible(fieldNo + 1, "BUTTON1", false);
    if (wantVertiLines_ == 1 && fieldNo > 0) {
      if (auto line = form.GetLine("Line1", fieldNo + 1)) {
        line->x1 = x - 1;
        line->x2 = x - 1;
        (void)form.PutLine("Line1", fieldNo + 1, *line);
      }
      form.BringToFront("Line1", fieldNo + 1);
      if (auto props = form.Get("Line1", fieldNo + 1)) {
        props->visible = true;
        (void)form.Put("Line1", fieldNo + 1, *props);
      }
    }
    auto header = HeaderRect(fieldNo);
    x += header ? header->width : 0;
    lastPlaced = f;
    if (x > rightEdge) break;
  }

  const long savedRec = curRec_;
  curRec_ = pageTop_;
  for (int k = 1; k <= rowsPerPage_; ++k) {
    if (IsPopu()) {
      if (glMenuRecset == nullptr || glMenuRecset->BOF()) return;
      (void)glMenuRecset->MoveFirst();
      (void)glMenuRecset->Move(curRec_);
      if (glMenuRecset->IsEOF()) (void)glMenuRecset->MoveLast();
    }
    int e = (k - 1) * n + 2;
    for (long f = firstScrolledFld_; f <= lastPlaced; ++f, ++e) {
      int fieldNo = static_cast<int>(f);
      auto header = HeaderRect(fieldNo);
      if (!header) break;
      if (!form.Exists("Label1", e)) CreateCellUnderHeader(e, fieldNo, k, *header);
      auto cell = form.Get("Label1", e);
      if (!cell) continue;
      cell->rect.left = header->left;
      cell->rect.width = header->width;
      cell->caption = GetMenuCellText(fieldNo);
      if (k != promptRow_) {
        cell->foreColor = def_.rfMenuForeColor;
        cell->backColor = def_.rfMenuBackColor;
      }
      (void)form.Put("Label1", e, *cell);
    }
    ++curRec_;
  }
  curRec_ = savedRec;
  SetMenuPosition("");
}

// Moves the horizontal thumb one step in the given direction.
void MenuClass::SetMenuHorThumb(const std::string& direction) {
  MenuFormPort& form = Form();
  if (form.UpperBound("Label3") <= 0) return;
  auto leftLine = form.GetLine("Line3", 3);
  auto rightLine = form.GetLine("Line3", 4);
  auto thumb = form.Get("Label3", 4);
  if (!leftLine || !rightLine || !thumb) return;
  const double leftX = leftLine->x1;
  const double rightX = rightLine->x1;
  const double width = thumb->rect.width;
  if (direction == "RIGHT") {
    if (thumb->rect.left + width >= rightX) return;
  } else if (direction == "LEFT") {
    if (thumb->rect.left <= leftX) return;
  } else {
    return;
  }
  int denominator = def_.rfTotHorFld - horStepBase_;
  if (denominator == 0) return;
  double step = (rightX - (leftX + width)) / denominator;
  if (direction == "LEFT") {
    thumb->rect.left = std::max(leftX + step * (firstScrolledFld_ - horStepBase_ + 1), leftX);
  } else {
    thumb->rect.left = leftX + step * firstScrolledFld_;
    if (thumb->rect.left + width > rightX) thumb->rect.left = rightX - width;
  }
  (void)form.Put("Label3", 4, *thumb);
}

}  // namespace kestrova::menu
