// Page model and prompt painting: the current record, page top and prompt
// row kept consistent, pages drawn into the existing cells, the prompt
// painted on and off, the page counters and the vertical thumb.
#include <algorithm>

#include "app/ui/menu/menu_class.h"
#include "app/ui/menu/menu_text.h"

namespace kestrova::menu {

// Applies a move ("TOP", "BOT", "NEXT", "PREV" or "" for none) and then
// clamps the current record, page top and prompt row to the menu.
void MenuClass::SetMenuPosition(const std::string& what) {
  const long tRec = def_.rfTRec;
  if (what == "TOP") {
    curRec_ = 0;
    promptRow_ = 1;
    pageTop_ = 0;
  } else if (what == "BOT") {
    curRec_ = tRec - 1;
    promptRow_ = rowsPerPage_;
  } else if (what == "NEXT") {
    ++curRec_;
    ++promptRow_;
  } else if (what == "PREV") {
    --curRec_;
    --promptRow_;
  }
  if (curRec_ >= tRec - 1) {
    curRec_ = tRec - 1;
    pageTop_ = tRec - rowsPerPage_;
    if (pageTop_ <= 0) pageTop_ = 0;
  }
  if (curRec_ <= 0) {
    curRec_ = 0;
    pageTop_ = 0;
  }
  if (promptRow_ > rowsPerPage_) promptRow_ = rowsPerPage_;
  if (promptRow_ > tRec) promptRow_ = static_cast<int>(tRec);
  if (promptRow_ < 1) promptRow_ = 1;
}

// Draws the page that starts at the current record, row by row, then the
// page counters. Leaves the current record on the last row drawn.
void MenuClass::ShowMenuPage() {
  pageTop_ = curRec_;
  SetMenuPosition("");
  promptRow_ = 1;
  for (long drawn = 1; drawn <= rowsPerPage_ && drawn <= def_.rfTRec; ++drawn) {
    PaintMenuPrompt(0);
    if (drawn < rowsPerPage_ && drawn < def_.rfTRec) SetMenuPosition("NEXT");
  }
  ShowMenuUpDownCount();
}

// Puts the "POPU" recordset on the current record, moving relative to
// where it is.
void MenuClass::PositionRecordsetOnPrompt() {
  MenuRecordset* rs = glMenuRecset;
  long d = curRec_ - rs->AbsolutePosition();
  if (d < 1 && curRec_ == 0) {
    (void)rs->MoveFirst();
    d = 0;
  }
  if (d > def_.rfTRec - 1) {
    (void)rs->MoveFirst();
    d = def_.rfTRec - 1;
  }
  (void)rs->Move(d);
  if (rs->IsEOF()) (void)rs->MoveLast();
}

// Gives a cell new colours, touching it only when they change.
void MenuClass::SetCellColors(int cellIndex, std::uint32_t fore, std::uint32_t back) {
  MenuFormPort& form = Form();
  auto props = form.Get("Label1", cellIndex);
  if (!props) return;
  if (props->foreColor == fore && props->backColor == back) return;
  props->foreColor = fore;
  props->backColor = back;
  (void)form.Put("Label1", cellIndex, *props);
}

// Paints the prompt row on (prompt colours) or off (row colours), filling
// each visible cell of that row with the current record's text.
void MenuClass::PaintMenuPrompt(int on) {
  const int n = def_.rfTotHorFld;
  if (n <= 0 || rowsPerPage_ <= 0) return;
  int c = promptRow_ * n - n + 1;
  if (c < 1) return;
  if (IsPopu()) {
    if (glMenuRecset == nullptr || glMenuRecset->BOF()) return;
    PositionRecordsetOnPrompt();
  }
  MenuFormPort& form = Form();
  const bool single = promptOnSingleFld_ == 1;
  for (int f = 0; f < n;) {
    if (f > 0 && firstScrolledFld_ >= f) f = static_cast<int>(firstScrolledFld_);
    if (f >= n) break;
    const MenuFieldRecord* field = Field(f);
    if (field == nullptr) break;
    if (!HeaderRect(f)) {
      double left = 0;
      if (f > 0) {
        if (auto previous = HeaderRect(f - 1)) left = (previous->left + previous->width) / Scale().glScaleX;
      }
      CreateHeader(f, left);
      if (f > 0 && wantVertiLines_ == 1) CreateVerticalLine(f, left);
    }
    auto header = HeaderRect(f);
    if (header && header->left > menuLeft_ + menuWidth_) break;
    if (!form.Exists("Label1", c) && header) CreateCellUnderHeader(c, f, promptRow_, *header);
    if (auto props = form.Get("Label1", c)) {
      std::string text = GetMenuCellText(f);
      if (props->caption != text) {
        props->caption = text;
        (void)form.Put("Label1", c, *props);
      }
    }
    if (single) {
      if (on == 1 && f == curFld_) {
        SetCellColors(c, def_.rfPromptForeColor, def_.rfPromptBackColor);
        break;
      }
      SetCellColors(c, field->rfFldRowForeColor, field->rfFldRowBackColor);
    } else if (on == 1) {
      SetCellColors(c, def_.rfPromptForeColor, def_.rfPromptBackColor);
    } else {
      SetCellColors(c, field->rfFldRowForeColor, field->rfFldRowBackColor);
    }
    if (promptIconDataType_ != "NONE") ShowRowIcon(f, c);
    if (wantDataEntry_ == 1) {
      int listOffset = (field->rfWantAddButYN != 0 && field->rfWantListButYN != 0) ? 20 : 0;
      if (field->rfWantAddButYN != 0) ShowCellButton("ADD", 107, on, c, f, 0);
      if (field->rfWantListButYN != 0) {
        int icon = 104;
        if (field->rfWantListButYN == 2) icon = 108;
        if (field->rfWantListButYN == 3) icon = 111;
        if (field->rfWantListButYN == 5) icon = 106;
        ShowCellButton("LIST", icon, on, c, f, listOffset);
      }
    }
    ++f;
    ++c;
    if (c > rowsPerPage_ * n) break;
  }
  if (on == 1 && shared_.curSubMenuLevel != curSubMenuLevel_) shared_.curSubMenuLevel = curSubMenuLevel_;
  promptShown_ = static_cast<std::uint8_t>(on);
}

// The text field f shows for the current record: blank outside the records
// and for a field out of view (its header lies outside the menu, or was
// never made because the field lies beyond the menu's right edge); numbers
// formatted; padding by alignment.
std::string MenuClass::GetMenuCellText(int fieldNo) {
  if (curRec_ > def_.rfTRec - 1 || curRec_ < 0) return {};
  const MenuFieldRecord* field = Field(fieldNo);
  if (field == nullptr) return {};
  auto header = HeaderRect(fieldNo);
  if (!header) return {};
  if (header->left + header->width < menuLeft_ || header->left > menuLeft_ + menuWidth_) return {};
  std::string text;
  if (!IsPopu()) {
    text = GetDataOfRowWithGivenFldNo(fieldNo, curRec_);
    if (wantDataEntry_ == 1) text = TrimSpaces(text);
    if (field->rfFldDataType == "DOUBLE") text = FormatDoubleCell(text, true);
    if (field->rfFldTextAlign == 1) text += " ";
    return text;
  }
  if (glMenuRecset == nullptr) return {};
  auto value = glMenuRecset->FieldText(field->rfFldName);
  if (!value) return {};
  const std::string& type = field->rfFldDataType;
  if (type == "LONG" || type == "STRING" || type == "DATE") {
    text = *value;
  } else if (type == "DOUBLE") {
    text = FormatDoubleCell(*value, false);
  }
  if (field->rfFldTextAlign == 1) text += " ";
  if (field->rfFldTextAlign == 0) text.insert(text.begin(), ' ');
  return text;
}

// The counters above and below the rows: how many records lie above the
// page and below it.
void MenuClass::ShowMenuUpDownCount() {
  const long tRec = def_.rfTRec;
  long up = (promptRow_ == 1) ? curRec_ : curRec_ - rowsPerPage_;
  if (rowsPerPage_ > 1) up += 1;
  if (up <= 0 || curRec_ == 0) up = 0;
  long down = (promptRow_ == rowsPerPage_) ? tRec - curRec_ - 1 : tRec - curRec_ - rowsPerPage_ - 1;
  if (down > tRec - 1) down = tRec - 1;
  MenuFormPort& form = Form();
  auto setCaption = [&form](int index, const std::string& text) {
    auto props = form.Get("Label2", index);
    if (!props || props->caption == text) return;
    props->caption = text;
    (void)form.Put("Label2", index, *props);
  };
  auto counter = [](long count, const char* word) {
    std::string text;
    if (count <= 0) return text;
    text.push_back(' ');
    text += std::to_string(count);
    text += word;
    return text;
  };
  setCaption(1, counter(up, " ..Up"));
  setCaption(2, counter(down, " ..Down"));
}

// Moves the vertical thumb to where the current record lies in the list.
void MenuClass::SetMenuVertThumb() {
  MenuFormPort& form = Form();
  if (form.UpperBound("Label3") <= 0) return;
  if (!(rowsPerPage_ < def_.rfTRec)) return;
  if (!(promptRow_ == 1 || promptRow_ == rowsPerPage_)) return;
  auto topLine = form.GetLine("Line3", 1);
  auto bottomLine = form.GetLine("Line3", 2);
  auto thumb = form.Get("Label3", 2);
  if (!topLine || !bottomLine || !thumb) return;
  double top = topLine->y1;
  double bottom = bottomLine->y1;
  double height = thumb->rect.height;
  double step = (bottom - (top + height)) / static_cast<double>(def_.rfTRec - rowsPerPage_);
  double offset = (curRec_ >= lastThumbRec_) ? step * (curRec_ - rowsPerPage_ + 1) : step * curRec_;
  if (offset < 0) offset = 0;
  double newTop = std::min(std::max(top + offset, top), bottom - height);
  if (thumb->rect.top != newTop) {
    thumb->rect.top = newTop;
    (void)form.Put("Label3", 2, *thumb);
  }
  lastThumbRec_ = curRec_;
}

// Shows record n: in its own row on the first page, on the bottom row near
// the end of the list, otherwise as the top row of its page.
void MenuClass::MoveMenuToRec(long n) {
  const long tRec = def_.rfTRec;
  PaintMenuPrompt(0);
  curRec_ = n;
  pageTop_ = (n < rowsPerPage_ || n > tRec - rowsPerPage_) ? n - rowsPerPage_ + 1 : n;
  SetMenuPosition("");
  curRec_ = pageTop_;
  ShowMenuPage();
  curRec_ = n;
  if (n < rowsPerPage_) {
    promptRow_ = static_cast<int>(n + 1);
  } else if (n > tRec - rowsPerPage_) {
    promptRow_ = rowsPerPage_;
  } else {
    promptRow_ = 1;
    curRec_ = pageTop_;
  }
  PaintMenuPrompt(1);
  lastThumbRec_ = (promptRow_ == 1) ? tRec - 1 : 0;
  SetMenuVertThumb();
}

// Shows the page whose last row is the current record, then stands on that
// record again (the prompt stays on the page's last row).
void MenuClass::ShowPageEndingAtCurrent() {
  const long saved = curRec_;
  curRec_ = saved - rowsPerPage_ + 1;
  SetMenuPosition("");
  ShowMenuPage();
  curRec_ = saved;
  SetMenuPosition("");
}

// Down: the prompt moves one row; at the page's last row the page scrolls by one.
void MenuClass::MenuNextRow() {
  if (curRec_ >= def_.rfTRec - 1) return;
  PaintMenuPrompt(0);
  if (promptRow_ < rowsPerPage_) {
    SetMenuPosition("NEXT");
  } else {
    SetMenuPosition("NEXT");
    ShowPageEndingAtCurrent();
  }
  PaintMenuPrompt(1);
  SetMenuVertThumb();
}

// Up: the prompt moves one row; at the page's first row the page scrolls by one.
void MenuClass::MenuPrevRow() {
  if (curRec_ <= 0) return;
  PaintMenuPrompt(0);
  if (promptRow_ == 1) {
    SetMenuPosition("PREV");
    long saved = curRec_;
    ShowMenuPage();
    promptRow_ = 1;
    curRec_ = saved;
    SetMenuPosition("");
  } else {
    SetMenuPosition("PREV");
  }
  PaintMenuPrompt(1);
  SetMenuVertThumb();
}

// Page Down: the next page, with the prompt on its last row.
void MenuClass::MenuNextPage() {
  if (curRec_ >= def_.rfTRec - 1) return;
  if (promptRow_ < rowsPerPage_) PaintMenuPrompt(0);
  curRec_ += rowsPerPage_ - 1;
  SetMenuPosition("");
  ShowPageEndingAtCurrent();
  PaintMenuPrompt(1);
  SetMenuVertThumb();
}

// Page Up: the previous page, with the prompt on its first row.
void MenuClass::MenuPrevPage() {
  if (curRec_ <= 0) return;
  PaintMenuPrompt(0);
  curRec_ -= rowsPerPage_ - 1;
  SetMenuPosition("");
  long saved = curRec_;
  ShowMenuPage();
  curRec_ = saved;
  SetMenuPosition("");
  promptRow_ = 1;
  PaintMenuPrompt(1);
  SetMenuVertThumb();
}

// Home: the first record on the first page.
void MenuClass::MenuTopRow() {
  if (curRec_ <= 0) return;
  PaintMenuPrompt(0);
  SetMenuPosition("TOP");
  ShowMenuPage();
  SetMenuPosition("TOP");
  PaintMenuPrompt(1);
  SetMenuVertThumb();
}

// End: the last record on the bottom row of the last page.
void MenuClass::MenuBotRow() {
  if (curRec_ >= def_.rfTRec - 1) return;
  PaintMenuPrompt(0);
  SetMenuPosition("BOT");
  curRec_ += 1 - rowsPerPage_;
  SetMenuPosition("");
  ShowMenuPage();
  SetMenuPosition("BOT");
  PaintMenuPrompt(1);
  SetMenuVertThumb();
}

// Redraws the shown page in place, keeping the prompt where it is.
void MenuClass::RefreshCurrentMenuPage() {
  long savedRec = curRec_;
  int savedRow = promptRow_;
  curRec_ = pageTop_;
  ShowMenuPage();
  curRec_ = savedRec;
  promptRow_ = savedRow;
  SetMenuPosition("");
  PaintMenuPrompt(1);
}

// Returns a shown menu to its first page without rebuilding it.
void MenuClass::ShowMenuTOPPage() {
  PaintMenuPrompt(0);
  curRec_ = 0;
  promptRow_ = 0;
  curFld_ = 0;
  SetMenuPosition("");
  RefreshCurrentMenuPage();
}

// Paints the prompt on or off unless it already is; a data-entry box goes
// and comes with the prompt.
void MenuClass::SetMenuPromptOnOrOff(std::uint8_t rfOnOrOff) {
  if (promptShown_ == rfOnOrOff) return;
  PaintMenuPrompt(rfOnOrOff);
  if (wantDataEntry_ != 1) return;
  if (rfOnOrOff == 1) {
    PlaceDataEntryInput();
  } else if (auto box = Form().Get("Text1", 1)) {
    box->visible = false;
    (void)Form().Put("Text1", 1, *box);
  }
}

// Cell index of the prompt cell, kept within the cells that exist.
int MenuClass::GetCurIndexOfLabel1() const {
  int index = curFld_ + def_.rfTotHorFld * (promptRow_ - 1) + 1;
  if (index < 1) index = 1;
  int upper = moFrm ? moFrm->UpperBound("Label1") : 0;
  if (index > upper) index = upper;
  return index;
}

// Keeps the current field among the visible fields.
void MenuClass::ClampCurFldNo() {
  if (curFld_ > def_.rfTotHorFld - 1) curFld_ = def_.rfTotHorFld - 1;
  if (curFld_ < 0) curFld_ = 0;
}

// The icon or check value of the painted record in its row.
void MenuClass::ShowRowIcon(int fieldNo, int cellIndex) {
  (void)cellIndex;
  if (promptIconDataType_ == "ICON") {
    if (curRec_ < 0 || curRec_ >= static_cast<long>(def_.rowIcons.size())) return;
    int icon = def_.rowIcons[static_cast<std::size_t>(curRec_)];
    if (icon != 0) Form().SetPicture("Image1", promptRow_, icon);
  } else if (promptIconDataType_ == "CHECKBOX") {
    // The row's check box shows the check value of the prompt field.
    if (fieldNo != curFld_ || !CheckGridValid(curRec_, fieldNo)) return;
    auto box = Form().Get("Check1", promptRow_);
    if (!box) return;
    bool checked = CheckValue(curRec_, fieldNo) == 1;
    if (box->checked == checked) return;
    box->checked = checked;
    (void)Form().Put("Check1", promptRow_, *box);
  }
}

}  // namespace kestrova::menu
