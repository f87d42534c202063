// Keyboard, incremental search and mouse of the menu engine.
#include <algorithm>
#include <cmath>

#include "app/ui/menu/menu_class.h"
#include "app/ui/menu/menu_text.h"

namespace kestrova::menu {
namespace {

constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeyPageUp = 333;
constexpr int kKeyPageDown = 334;
constexpr int kKeyEnd = 335;
constexpr int kKeyHome = 336;
constexpr int kKeyLeft = 337;
constexpr int kKeyUp = 338;
constexpr int kKeyRight = 339;
constexpr int kKeyDown = 340;
constexpr int kKeyDelete = 346;
constexpr int kShiftCtrl = 2;

bool IsPrintable(int code) { return code >= 32 && code <= 127; }
// The characters a replace-on-type default gives way to.
bool ReplacesDefault(int code) { return code == 32 || (code >= 47 && code <= 122); }

}  // namespace

// ----- keyboard ---------------------------------------------------------------

// One key of the menu's text box (search box or data-entry box), in the
// router's key code space.
void MenuClass::GetMenu_KeyDown(int Index, int& KeyCode, int Shift) {
  (void)Index;
  if (KeyCode == kKeyEnter && Shift == kShiftCtrl) {
    SetMenuReturnStr();
    const bool picked = MenuLastKey == kKeyEnter;
    UnLoadMenuClass();
    if (picked) MenuLastKey = 15;  // with nothing to pick it stays a plain close (27)
    return;
  }
  if (KeyCode == kKeyEscape) {
    UnLoadMenuClass();
    return;
  }
  const bool searchBox = wantUserGetInput_ == 1;
  const bool dataEntry = wantDataEntry_ == 1;
  if (searchBox) {
    if (ReplacesDefault(KeyCode)) {
      if (replaceOnType_ == 1) {
        SetSearchBoxText("");
        replaceOnType_ = 0;
      }
    } else {
      replaceOnType_ = 0;
    }
    if (KeyCode >= kKeyPageUp && KeyCode <= kKeyDown && !SearchBoxText().empty()) SetSearchBoxText("");
  }
  if (promptOnSingleFld_ != 1 && IsPrintable(KeyCode)) {
    if (dataEntry) {
      if (ReplacesDefault(KeyCode)) {
        if (replaceOnType_ == 1) {
          SetTextOfDataEntryInput("");
          replaceOnType_ = 0;
        }
      } else {
        replaceOnType_ = 0;
      }
      return;  // the data-entry box takes the character itself
    }
    std::string character(1, static_cast<char>(KeyCode));
    if (searchBox) {
      std::string boxText = SearchBoxText();
      typedText_ = boxText;
      (void)SearchMenu(boxText + character, 0);
    } else {
      (void)SearchMenu(character, 0);
    }
    return;
  }
  if (KeyCode > 26 && !IsPrintable(KeyCode)) replaceOnType_ = 0;

  if (dataEntry) {
    bool handBack = KeyCode == kKeyLeft || KeyCode == kKeyRight || KeyCode == kKeyDelete ||
                    ((KeyCode == kKeyHome || KeyCode == kKeyEnd) && Shift != kShiftCtrl);
    if (handBack) {
      KeyCode -= 300;
      return;
    }
  }
  switch (KeyCode) {
    case kKeyDown:
      MenuNextRow();
      AfterVerticalMove();
      break;
    case kKeyUp:
      MenuPrevRow();
      AfterVerticalMove();
      break;
    case kKeyPageDown:
      MenuNextPage();
      AfterVerticalMove();
      break;
    case kKeyPageUp:
      MenuPrevPage();
      AfterVerticalMove();
      break;
    case kKeyEnd:
      MenuBotRow();
      AfterVerticalMove();
      break;
    case kKeyHome:
      MenuTopRow();
      AfterVerticalMove();
      break;
    case kKeyRight:
    case kKeyLeft:
      if (promptOnSingleFld_ == 1) {
        SetMenuPromptOnOrOff(0);
        curFld_ += (KeyCode == kKeyRight) ? 1 : -1;
        ClampCurFldNo();
        SetMenuPromptOnOrOff(1);
      } else {
        const char* direction = (KeyCode == kKeyRight) ? "RIGHT" : "LEFT";
        ScrollMenuFields(direction);
        SetMenuHorThumb(direction);
      }
      break;
    case kKeyEnter:
      if (Shift == 0) SetMenuReturnStr();
      break;
    default:
      break;
  }
}

// After a vertical move a data-entry box follows the prompt.
void MenuClass::AfterVerticalMove() {
  if (wantDataEntry_ == 1) PlaceDataEntryInput();
}

// The search box shows what the last key's search settled on.
void MenuClass::GetMenu_KeyChange(int Index) {
  (void)Index;
  if (wantUserGetInput_ != 1 || !searchFrm_) return;
  std::string text = typedText_;
  SetSearchBoxText(text);
  searchFrm_->SetSelStart("Text1", 1, static_cast<int>(text.size()));
  typedText_.clear();
}

// Searches the rows ("MENU") or the recordset ("POPU") for typed text.
bool MenuClass::SearchMenu(const std::string& text, int fromDefault) {
  return IsPopu() ? SearchMenuRecset(text, fromDefault) : SearchMenuRows(text, fromDefault);
}

// "MENU" search: mnemonic ("&" + letter) when the rows carry access keys and
// there is no search box, otherwise by prefix; a trailing space completes
// the word of the current row instead.
bool MenuClass::SearchMenuRows(const std::string& text, int fromDefault) {
  const long tRec = def_.rfTRec;
  if (searchInFldNo_ < 0 || searchInFldNo_ >= static_cast<int>(def_.cells.size())) return false;
  const bool searchBox = wantUserGetInput_ == 1;
  const bool mnemonic = GetDataOfRowWithGivenFldNo(searchInFldNo_, 0).find('&') != std::string::npos && !searchBox;
  std::string pattern = UpperAscii(text);
  if (mnemonic) pattern.insert(pattern.begin(), '&');
  if (!pattern.empty() && pattern.back() == ' ') {
    auto completed = CompleteWord(GetDataOfRowWithGivenFldNo(searchInFldNo_, curRec_), pattern.size(), 2);
    if (!completed) return false;
    typedText_ = *completed;
    return true;
  }
  auto matches = [&](long record) {
    std::string cell = GetDataOfRowWithGivenFldNo(searchInFldNo_, record);
    if (mnemonic) return UpperAscii(cell).find(pattern) != std::string::npos;
    return PrefixMatches(cell, pattern, true);
  };
  long found = -1;
  // A typed text that the prompted row already matches keeps the prompt
  // there, so typing more letters of the same entry does not hop onwards.
  if (fromDefault == 0 && curRec_ >= 0 && curRec_ < tRec && matches(curRec_)) found = curRec_;
  for (long r = curRec_ + 1; found < 0 && r < tRec; ++r) {
    if (matches(r)) found = r;
  }
  for (long r = 0; found < 0 && r <= curRec_ && r < tRec; ++r) {
    if (matches(r)) found = r;
  }
  if (found < 0) return false;
  typedText_ = text;
  MoveMenuToRec(found);
  if (fromDefault == 0 && !searchBox) host_.SendEnter();
  return true;
}

// "POPU" search over a recordset ordered by the search field: binary
// narrowing to the neighbourhood of the text, then a short linear check.
bool MenuClass::SearchMenuRecset(const std::string& text, int fromDefault) {
  MenuRecordset* rs = glMenuRecset;
  if (rs == nullptr) return false;
  const std::string pattern = UpperAscii(text);
  if (!pattern.empty() && pattern.back() == ' ') {
    if (auto completed = CompleteWord(GetRecsetSearchText(), pattern.size(), 2)) typedText_ = *completed;
    return true;
  }
  if (fromDefault == 0 && PrefixMatches(GetRecsetSearchText(), pattern, false)) {
    typedText_ = text;
    return true;
  }
  long i = FindRecsetRecord(pattern);
  bool found = i >= 0;
  if (found) {
    typedText_ = text;
    MoveMenuToRec(i);
    return true;
  }
  (void)rs->MoveFirst();
  (void)rs->Move(curRec_);
  return false;
}

// Binary narrowing to the neighbourhood of `pattern` (upper case) in a
// recordset ordered by the search field, then a linear check of up to ten
// records around it. Returns the record that starts with the pattern, or -1.
// The recordset is left where the search stopped.
long MenuClass::FindRecsetRecord(const std::string& pattern) {
  MenuRecordset* rs = glMenuRecset;
  if (rs == nullptr) return -1;
  const long tRec = def_.rfTRec;
  long h = RoundEven(static_cast<double>(tRec) / 2);
  long p = std::max(h, 0L);
  for (int round = 0; round < 30; ++round) {
    if (!rs->MoveFirst() || !rs->Move(p) || rs->IsEOF()) break;
    bool less = PrefixLess(GetRecsetSearchText(), pattern);
    long d = RoundEven(static_cast<double>(h) / 2);
    if (less) {
      p = std::min(p + d, tRec - 1);
    } else {
      p = std::max(p - d, 0L);
    }
    if (d <= 1) break;
    h = d;
  }
  long i = std::max(p - 5, 0L);
  bool found = false;
  if (rs->MoveFirst() && rs->Move(i)) {
    while (i < p + 5) {
      if (rs->IsEOF()) break;
      if (PrefixMatches(GetRecsetSearchText(), pattern, false)) {
        found = true;
        break;
      }
      ++i;
      if (i >= tRec) break;
      (void)rs->MoveNext();
    }
  }
  return found ? i : -1;
}

// Text of the search field in the recordset's current record.
std::string MenuClass::GetRecsetSearchText() {
  const MenuFieldRecord* field = Field(searchInFldNo_);
  if (field == nullptr || glMenuRecset == nullptr) return {};
  const std::string& type = field->rfFldDataType;
  if (type != "LONG" && type != "DOUBLE" && type != "STRING" && type != "DATE") return {};
  return glMenuRecset->FieldText(field->rfFldName).value_or("");
}

// ----- mouse ------------------------------------------------------------------

// A press on a cell selects: in single-field mode the pressed cell, else
// the row that hovering has put the prompt on.
void MenuClass::GetMenuProc_Label1_MouseDown(int Index, int Button, int Shift, double X, double Y) {
  if (wantUserGetInput_ == 1) FocusSearchBox();
  double px = X / 15;
  double py = Y / 15;
  if (!(px >= menuLeft_ && px <= menuWidth_ && py >= menuTop_ && py <= menuHeight_)) return;
  if (promptOnSingleFld_ == 1) {
    const int n = def_.rfTotHorFld;
    if (n <= 0) return;
    SetMenuPromptOnOrOff(0);
    long row = RoundUpWhole(static_cast<double>(Index) / n);
    curFld_ = static_cast<int>(Index - n * (row - 1) - 1);
    ClampCurFldNo();
    row = std::max(std::min<long>(row, rowsPerPage_), 1L);
    promptRow_ = static_cast<int>(row);
    curRec_ = pageTop_ + promptRow_ - 1;
    SetMenuPosition("");
    SetMenuPromptOnOrOff(1);
  }
  SetMenuReturnStr();
}

// Hover: the pointer moves the prompt to the row (or, in a one-row menu of
// several fields, the field) under it; the first move after the menu is
// shown or after a selection only arms hovering.
void MenuClass::GetMenuProc_Label1_MouseMove(int Index, int Button, int Shift, double X, double Y) {
  if (hoverArmed_ == 0) {
    hoverArmed_ = 1;
    return;
  }
  if (promptOnSingleFld_ == 1 && moveMouseOnSingleFld_ != 1) return;
  if (wantDataEntry_ == 1) return;
  const int n = def_.rfTotHorFld;
  if (n <= 0) return;
  const bool oneRow = def_.rfTRec == 1 && def_.rfTRec < n;
  long target = oneRow ? Index - 1 : RoundUpWhole(static_cast<double>(Index) / n);
  if (target == promptRow_ && target == curFld_) return;
  if (oneRow ? target == curFld_ : target == promptRow_) return;
  SetMenuPromptOnOrOff(0);
  if (oneRow) {
    curFld_ = static_cast<int>(target);
    ClampCurFldNo();
  } else {
    promptRow_ = static_cast<int>(target);
  }
  promptRow_ = std::max(std::min(promptRow_, rowsPerPage_), 1);
  curRec_ = pageTop_ + promptRow_ - 1;
  SetMenuPosition("");
  SetMenuPromptOnOrOff(1);
}

// Up to ms/5 rounds of a 5 ms pause and pending events; 1 once the button is up.
int MenuClass::WaitForMouseRelease(int milliseconds) {
  for (int round = 0; round < milliseconds / 5; ++round) {
    host_.SleepMs(5);
    host_.DoEvents();
    if (mouseHeld_ == 0) return 1;
  }
  return 0;
}

// Auto-repeat of a counter or arrow: one step for a click, then one step
// every 40 ms while the button stays down. Events run between steps so the
// mouse-up that ends the repeat is seen.
void MenuClass::RepeatKey(int code) {
  if (wantUserGetInput_ == 1) FocusSearchBox();
  mouseHeld_ = 1;
  if (WaitForMouseRelease(175) == 1) {
    int key = code;
    GetMenu_KeyDown(0, key, 0);
  }
  while (mouseHeld_ == 1) {
    int key = code;
    GetMenu_KeyDown(0, key, 0);
    host_.DoEvents();
    host_.SleepMs(40);
  }
  mouseHeld_ = 0;
}

// A press on page counter 1 (up) or 2 (down) repeats that move until release.
void MenuClass::GetMenuProc_LABEL2_MouseDown(int Index, int Button, int Shift, double X, double Y) {
  if (Index == 1) RepeatKey(kKeyUp);
  if (Index == 2) RepeatKey(kKeyDown);
}

// The release that ends a counter's auto-repeat.
void MenuClass::GetMenuProc_LABEL2_MouseUp(int Index, int Button, int Shift, double X, double Y) { mouseHeld_ = 0; }

// A press on arrow 3 (left) or 4 (right) repeats that field scroll until release.
void MenuClass::GetMenuProc_Image3_MouseDown(int Index, int Button, int Shift, double X, double Y) {
  if (Index == 3) RepeatKey(kKeyLeft);
  if (Index == 4) RepeatKey(kKeyRight);
}

// The release that ends an arrow's auto-repeat.
void MenuClass::GetMenuProc_Image3_MouseUp(int Index, int Button, int Shift, double X, double Y) { mouseHeld_ = 0; }

// A header button released: the search box takes the focus back.
void MenuClass::GetMenuProc_Button1_MouseUp(int Index, int Button, int Shift, double X, double Y) {
  if (wantUserGetInput_ == 1) FocusSearchBox();
}

// A press on a scroll bar element starts a drag; a press on the vertical
// track drags the thumb to the press.
void MenuClass::GetMenuProc_LABEL3_MouseDown(int Index, int Button, int Shift, double X, double Y) {
  thumbDrag_ = 1;
  dragY_ = RoundEven(Y);
  dragX_ = RoundEven(X);
  if (wantUserGetInput_ == 1) FocusSearchBox();
  if (Index != 1) return;
  MenuFormPort& form = Form();
  auto track = form.Get("Label3", 1);
  auto thumb = form.Get("Label3", 2);
  if (!track || !thumb) return;
  const double tppY = Scale().glTwipsPerPixelY;
  if (!(Y >= track->rect.top * tppY && Y <= (track->rect.top + track->rect.height - headerHeight_) * tppY)) return;
  if (Y >= thumb->rect.top * tppY) {
    dragY_ = RoundEven((thumb->rect.top + thumb->rect.height) * tppY);
  } else {
    dragY_ = RoundEven(thumb->rect.top * tppY);
  }
  GetMenuProc_LABEL3_MouseMove(2, 1, 0, 0, Y + 325);
}

// Dragging a thumb: the vertical thumb pages the list to the record its
// position stands for; the horizontal thumb scrolls one field per step.
void MenuClass::GetMenuProc_LABEL3_MouseMove(int Index, int Button, int Shift, double X, double Y) {
  if (thumbDrag_ != 1) return;
  MenuFormPort& form = Form();
  const long tRec = def_.rfTRec;
  if (Index == 2) {
    double dy = Y - dragY_;
    auto topLine = form.GetLine("Line3", 1);
    auto bottomLine = form.GetLine("Line3", 2);
    auto thumb = form.Get("Label3", 2);
    if (!topLine || !bottomLine || !thumb) return;
    double top = topLine->y1;
    double bottom = bottomLine->y1;
    double height = thumb->rect.height;
    if (dy > 0 && thumb->rect.top + height >= bottom) return;
    if (dy < 0 && thumb->rect.top <= top) return;
    thumb->rect.top = std::min(std::max(thumb->rect.top + dy / 15, top), bottom - height);
    (void)form.Put("Label3", 2, *thumb);
    double b = thumb->rect.top - top;
    double span = bottom - (top + height);
    if (span <= 0) return;
    double share = static_cast<double>(tRec - rowsPerPage_) * b / span;
    long a = 0;
    if (dy > 0) a = RoundEven(share) + rowsPerPage_ + 1;
    if (dy < 0) a = RoundEven(share);
    if (a < 1) a = 0;
    if (a >= tRec) a = tRec;
    if (a == curRec_) return;
    if (dy > 0) {
      curRec_ = a - rowsPerPage_;
      promptRow_ = 0;
      SetMenuPosition("");
      ShowMenuPage();
      promptRow_ = rowsPerPage_;
      SetMenuPromptOnOrOff(1);
    } else if (dy < 0) {
      curRec_ = a;
      promptRow_ = 1;
      SetMenuPosition("");
      ShowMenuPage();
      curRec_ = a;
      promptRow_ = 1;
      SetMenuPromptOnOrOff(1);
    }
    return;
  }
  if (Index == 4) {
    double dx = X - dragX_;
    auto leftLine = form.GetLine("Line3", 3);
    auto rightLine = form.GetLine("Line3", 4);
    auto thumb = form.Get("Label3", 4);
    if (!leftLine || !rightLine || !thumb) return;
    int denominator = def_.rfTotHorFld - horStepBase_;
    if (denominator == 0) return;
    double step = (rightLine->x1 - (leftLine->x1 + thumb->rect.width)) / denominator;
    if (dx > 0 && std::fabs(dx) / 15 >= step) {
      ScrollMenuFields("RIGHT");
      SetMenuHorThumb("RIGHT");
    } else if (dx < 0 && std::fabs(dx) / 15 >= step) {
      ScrollMenuFields("LEFT");
      SetMenuHorThumb("LEFT");
    }
  }
}

// End of a thumb drag; the vertical thumb settles where the current record says.
void MenuClass::GetMenuProc_LABEL3_MouseUp(int Index, int Button, int Shift, double X, double Y) {
  thumbDrag_ = 0;
  if (Index == 2) SetMenuVertThumb();
}

}  // namespace kestrova::menu
