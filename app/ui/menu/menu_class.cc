// Definition calls, results, accessors and unloading of the menu engine.
#include "app/ui/menu/menu_class.h"

#include <cstdio>
#include <cstdlib>

#include "app/ui/menu/menu_text.h"

namespace kestrova::menu {
namespace {

// Stands in for a form that does not exist (before GetMenu, after
// UnLoadMenuClass): every operation does nothing and every read fails, so
// the engine's steps are skipped as the program's failure rule asks.
class AbsentForm final : public MenuFormPort {
 public:
  void SetTag(const std::string&) override {}
  void SetBackColor(std::uint32_t) override {}
  void MoveTwips(double, double, double, double) override {}
  std::optional<MenuRect> FormTwips() const override { return std::nullopt; }
  void Show() override {}
  void Unload() override {}
  void SetEnabled(bool) override {}
  void SetFocus() override {}
  double MeasureTextHeight(const std::string&, const std::string&, int, const std::string&) override { return 0; }
  void RunControl(int, const std::string&, double, double, double, double, const std::string&, std::uint32_t,
                  std::uint32_t, const std::string&, int, int, const std::string&) override {}
  bool Exists(std::string_view, int) const override { return false; }
  int UpperBound(std::string_view) const override { return 0; }
  std::optional<MenuControlProps> Get(std::string_view, int) const override { return std::nullopt; }
  bool Put(std::string_view, int, const MenuControlProps&) override { return false; }
  std::optional<MenuLineEnds> GetLine(std::string_view, int) const override { return std::nullopt; }
  bool PutLine(std::string_view, int, const MenuLineEnds&) override { return false; }
  void BringToFront(std::string_view, int) override {}
  void SetPicture(std::string_view, int, int) override {}
  void SetMnemonic(std::string_view, int, bool) override {}
  void SetWordWrap(std::string_view, int, bool) override {}
  void SetSingleBorder(std::string_view, int) override {}
  void SetHandPointer(std::string_view, int) override {}
  void UnloadControl(std::string_view, int) override {}
  void FocusControl(std::string_view, int) override {}
  void SetMaxLength(std::string_view, int, int) override {}
  void SetSelStart(std::string_view, int, int) override {}
  std::optional<int> SelStart(std::string_view, int) const override { return std::nullopt; }
  void CreateButton(int, const std::string&, double, double, double, double, const std::string&, std::uint32_t,
                    std::uint32_t, const std::string&, int, int, const std::string&, int, int, int) override {}
  bool ButtonExists(int, const std::string&) const override { return false; }
  std::optional<MenuRect> ButtonRect(int, const std::string&) const override { return std::nullopt; }
  bool ButtonVisible(int, const std::string&) const override { return false; }
  void SetButtonVisible(int, const std::string&, bool) override {}
  void MoveButtonLeft(int, const std::string&, double) override {}
  void UnloadButton(int, const std::string&) override {}
  void SetButtonCaption(int, const std::string&, const std::string&) override {}
};

AbsentForm& Absent() {
  static AbsentForm form;
  return form;
}

// A single as the program writes it: whole numbers without decimals.
std::string SingleText(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

}  // namespace

// A new engine instance: no forms yet; check-box anchor at record 0, field 0.
MenuClass::MenuClass(MenuShared& shared, MenuHost& host) : shared_(shared), host_(host) {}

// Dropping the instance releases its forms (the toolkit defers their deletion).
MenuClass::~MenuClass() = default;

// The menu form, or a stand-in that ignores everything when there is none.
MenuFormPort& MenuClass::Form() { return moFrm ? *moFrm : Absent(); }

// The field record of slot f, or null outside the sized slots.
const MenuFieldRecord* MenuClass::Field(int fieldNo) const {
  if (fieldNo < 0 || fieldNo >= static_cast<int>(def_.fields.size())) return nullptr;
  return &def_.fields[static_cast<std::size_t>(fieldNo)];
}

namespace {

// Whether a definition of this many field slots and records stays within the
// engine's limits (the cell matrix and the check grid hold one entry per
// slot and record).
bool DefinitionFits(long long slots, long records) {
  if (slots > kMaxMenuFields || records > kMaxMenuRecords) return false;
  return slots * (static_cast<long long>(records) + 1) <= kMaxMenuCells;
}

}  // namespace

// Starts a new definition: stores the common values, sizes the field
// records and (for "MENU") the cell matrix. In "POPU" mode the record count
// comes from the recordset and is written back to the caller's rfTRec. A
// definition beyond the engine's limits is refused: it keeps no fields and
// no records, 0 is written back to rfTRec, and the menu shows empty.
void MenuClass::SetMenuCommonData(const std::string& rfMenuOrPopu, int rfTotHorFld, long& rfTRec,
                                  std::uint8_t rfTotHiddenFld, std::uint32_t rfMenuForeColor,
                                  std::uint32_t rfMenuBackColor, std::uint32_t rfFldForeColor,
                                  std::uint32_t rfFldBackColor, std::uint32_t rfPromptForeColor,
                                  std::uint32_t rfPromptBackColor, const std::string& rfMenuFontName,
                                  int rfMenuFontSize, const std::string& rfFldFontName, int rfFldFontSize,
                                  const std::string& rfMenuTextBUI, const std::string& rfFldBUI,
                                  int rfVertiRowGap) {
  MenuIsLoadedYN = 1;
  if (rfMenuOrPopu == "POPU" && glMenuRecset != nullptr) {
    if (glMenuRecset->IsEOF()) {
      rfTRec = 0;
    } else {
      (void)glMenuRecset->MoveLast();
      rfTRec = glMenuRecset->RecordCount();
      (void)glMenuRecset->MoveFirst();
    }
  }
  long long slots = static_cast<long long>(rfTotHorFld) + rfTotHiddenFld + 1;
  if (slots < 1) slots = 1;
  if (!DefinitionFits(slots, rfTRec)) {
    rfTotHorFld = 0;
    rfTotHiddenFld = 0;
    rfTRec = 0;
    slots = 1;
  }
  def_ = MenuDefinition{};
  def_.rfMenuOrPopu = rfMenuOrPopu;
  def_.rfTotHorFld = rfTotHorFld;
  def_.rfTRec = rfTRec < 0 ? 0 : rfTRec;
  def_.rfTotHiddenFld = rfTotHiddenFld;
  def_.rfMenuForeColor = rfMenuForeColor;
  def_.rfMenuBackColor = rfMenuBackColor;
  def_.rfFldForeColor = rfFldForeColor;
  def_.rfFldBackColor = rfFldBackColor;
  def_.rfPromptForeColor = rfPromptForeColor;
  def_.rfPromptBackColor = rfPromptBackColor;
  def_.rfMenuFontName = rfMenuFontName;
  def_.rfMenuFontSize = rfMenuFontSize;
  def_.rfFldFontName = rfFldFontName;
  def_.rfFldFontSize = rfFldFontSize;
  def_.rfMenuTextBUI = rfMenuTextBUI;
  def_.rfFldBUI = rfFldBUI;
  def_.rfVertiRowGap = rfVertiRowGap;
  def_.fields.assign(static_cast<std::size_t>(slots), MenuFieldRecord{});
  if (rfMenuOrPopu == "MENU") {
    def_.cells.assign(static_cast<std::size_t>(slots),
                      std::vector<std::string>(static_cast<std::size_t>(def_.rfTRec + 1)));
  }
  def_.totalFieldWidth = 0;
  mouseHeld_ = 0;
  curFld_ = 0;
}

// Overwrites one field record; a field number above the visible count (or
// negative) is ignored. Each call adds its width to the total field width.
void MenuClass::SetMenuFldData(int rfFldNo, int rfFldWidth, const std::string& rfFldTitle, int rfFldTextAlign,
                               const std::string& rfFldDataType, const std::string& rfFldName,
                               std::uint8_t rfWantListButYN, std::uint8_t rfWantAddButYN,
                               const std::string& rfFldRowFontName, int rfFldRowFontSize,
                               std::uint32_t rfFldRowForeColor, std::uint32_t rfFldRowBackColor,
                               const std::string& rfFldRowBUI) {
  if (rfFldNo > def_.rfTotHorFld || rfFldNo < 0) return;
  if (rfFldNo >= static_cast<int>(def_.fields.size())) return;
  MenuFieldRecord& field = def_.fields[static_cast<std::size_t>(rfFldNo)];
  field = MenuFieldRecord{rfFldWidth,         rfFldTitle,       rfFldTextAlign,   rfFldDataType,
                          rfFldName,          rfWantListButYN,  rfWantAddButYN,   rfFldRowFontName,
                          rfFldRowFontSize,   rfFldRowForeColor, rfFldRowBackColor, rfFldRowBUI};
  def_.totalFieldWidth += rfFldWidth;
}

// Distributes the row data over the visible fields, row by row. The last
// element of the array is not used; rows past the spare row are dropped.
void MenuClass::SetMenuFldRowData(const std::vector<std::string>& rfRowData) {
  if (def_.rfMenuOrPopu == "POPU") return;
  int fieldCount = def_.rfTotHorFld;
  if (fieldCount <= 0 || rfRowData.empty()) return;
  for (std::size_t j = 0; j + 1 < rfRowData.size(); ++j) {
    std::size_t field = j % static_cast<std::size_t>(fieldCount);
    std::size_t row = j / static_cast<std::size_t>(fieldCount);
    if (field >= def_.cells.size() || row >= def_.cells[field].size()) continue;
    def_.cells[field][row] = rfRowData[j];
  }
}

// Stores the icon column and one icon number per record; a value that does
// not fit in a byte leaves its row without an icon.
void MenuClass::SetPromptIconDataArrayValues(int rfPromptIconLeft, int rfPromptIconWidth,
                                             const std::vector<long>& rfPromptIconArray) {
  def_.rfPromptIconLeft = rfPromptIconLeft;
  def_.rfPromptIconWidth = rfPromptIconWidth;
  def_.rowIcons.assign(static_cast<std::size_t>(def_.rfTRec + 1), 0);
  for (std::size_t i = 0; i < rfPromptIconArray.size() && i < def_.rowIcons.size(); ++i) {
    long value = rfPromptIconArray[i];
    if (value < 0 || value > 255) continue;
    def_.rowIcons[i] = static_cast<std::uint8_t>(value);
  }
}

// ----- results ---------------------------------------------------------------

// The selection: fills MenuLastPrompt (and MenuLastFldNo in single-field
// mode) from the prompt, and MenuLastKey = 13. The prompt stays where it is.
// A menu without rows, or a "POPU" menu whose recordset has no readable
// current record, gives no pick: MenuLastPrompt empty and MenuLastKey 0, so
// a caller never acts on an empty list or on the text of an earlier pick.
void MenuClass::SetMenuReturnStr() {
  hoverArmed_ = 0;
  std::optional<std::string> picked = PromptedText();
  if (!picked) {
    MenuLastPrompt.clear();
    MenuLastKey = 0;
    return;
  }
  MenuLastPrompt = TrimSpaces(*picked);
  if (promptOnSingleFld_ == 1) MenuLastFldNo = curFld_;
  MenuLastKey = 13;
}

// The text a selection returns, untrimmed; nothing when there is no record
// to pick. A "MENU" return field that is not a number returns "".
std::optional<std::string> MenuClass::PromptedText() {
  if (def_.rfTRec <= 0 || curRec_ < 0 || curRec_ >= def_.rfTRec) return std::nullopt;
  if (promptOnSingleFld_ == 1) return GetMenuCellText(curFld_);
  if (IsPopu()) {
    if (glMenuRecset == nullptr || glMenuRecset->BOF() || glMenuRecset->IsEOF()) return std::nullopt;
    return glMenuRecset->FieldText(returnStrOfFldName_);
  }
  std::string number = TrimSpaces(returnStrOfFldName_);
  char* end = nullptr;
  double value = std::strtod(number.c_str(), &end);
  if (number.empty() || end == nullptr || *end != '\0') return std::string();
  return GetMenuCellText(static_cast<int>(RoundEven(value)));
}

// The menu form's left edge in twips divided by 15; 0 when it cannot be read.
double MenuClass::GetMenuLeft() const {
  if (!moFrm) return 0;
  auto rect = moFrm->FormTwips();
  return rect ? rect->left / 15 : 0;
}

// The menu form's top edge in twips divided by 15; 0 when it cannot be read.
double MenuClass::GetMenuTop() const {
  if (!moFrm) return 0;
  auto rect = moFrm->FormTwips();
  return rect ? rect->top / 15 : 0;
}

// Whether page row rfCi (from 0) shows a sub-menu arrow.
bool MenuClass::IsRightArrowOnPrompt(int rfCi) const { return IsSubMenuRow(promptNoStrForSubMenu_, rfCi); }

// The stored cell text of a field and record; "" when there is none.
std::string MenuClass::GetDataOfRowWithGivenFldNo(int rfFldNo, long rfCi) const {
  if (rfFldNo < 0 || rfFldNo >= static_cast<int>(def_.cells.size())) return {};
  const auto& column = def_.cells[static_cast<std::size_t>(rfFldNo)];
  if (rfCi < 0 || rfCi >= static_cast<long>(column.size())) return {};
  return column[static_cast<std::size_t>(rfCi)];
}

// Moves the recordset to record rfCi and reads the named field there; the
// recordset stays on that record.
std::string MenuClass::GetDataOfRecsetWithGivenFldName(const std::string& rfFldName, long rfCi) {
  if (glMenuRecset == nullptr) return {};
  (void)glMenuRecset->MoveFirst();
  (void)glMenuRecset->Move(rfCi);
  if (glMenuRecset->IsEOF()) return {};
  return glMenuRecset->FieldText(rfFldName).value_or("");
}

// Stores a cell text for the current record; the shown cell is not repainted.
void MenuClass::SetDataOfRowWithGivenFldNo(int rfFldNo, const std::string& rftxt) {
  SetDataOfRowWithGivenRowAndFldNo(rfFldNo, curRec_, rftxt);
}

// Stores a cell text for record rfCi; outside the matrix nothing changes.
void MenuClass::SetDataOfRowWithGivenRowAndFldNo(int rfFldNo, long rfCi, const std::string& rftxt) {
  if (rfFldNo < 0 || rfFldNo >= static_cast<int>(def_.cells.size())) return;
  auto& column = def_.cells[static_cast<std::size_t>(rfFldNo)];
  if (rfCi < 0 || rfCi >= static_cast<long>(column.size())) return;
  column[static_cast<std::size_t>(rfCi)] = rftxt;
}

// Resizes every field slot to records 0 .. rfTotRec, all empty; a count
// beyond the engine's limits is refused and nothing changes.
void MenuClass::RedimMenuRows(long rfTotRec) {
  if (rfTotRec < 0 || !DefinitionFits(static_cast<long long>(def_.fields.size()), rfTotRec)) return;
  for (auto& column : def_.cells) column.assign(static_cast<std::size_t>(rfTotRec + 1), std::string());
  def_.rfTRec = rfTotRec;
}

// Changes the record count without resizing the cell matrix; a count beyond
// the engine's limits is refused and the count stays.
void MenuClass::SetMenuTotRec(long rfTotRec) {
  if (!DefinitionFits(static_cast<long long>(def_.fields.size()), rfTotRec)) return;
  def_.rfTRec = rfTotRec;
}

// Stores a new field title; the header shows it only when made again.
void MenuClass::SetMenuFldTitle(int rfFldNo, const std::string& rfTitleStr) {
  if (rfFldNo < 0 || rfFldNo >= static_cast<int>(def_.fields.size())) return;
  def_.fields[static_cast<std::size_t>(rfFldNo)].rfFldTitle = rfTitleStr;
}

// Changes the caption of the title bar, when the menu has one.
void MenuClass::SetMenuClassTitle(const std::string& rfTitleStr) {
  if (treatFldAsTitle_ != 1 || showFldOrTitle_ != 1) return;
  Form().SetButtonCaption(1, "BUTTON3", rfTitleStr);
}

void MenuClass::SetCaptionOfCurLabel1(const std::string& rftxt) {
  int cell = GetCurIndexOfLabel1();
  auto props = Form().Get("Label1", cell);
  if (!props) return;
  props->caption = rftxt;
  (void)Form().Put("Label1", cell, *props);
}

std::string MenuClass::GetCurLabel1TOPCaptionFldNo(const std::string& rfWhat) const {
  if (rfWhat == "FLDNO") return std::to_string(curFld_);
  if (rfWhat != "TOP" && rfWhat != "CAPTION") return {};
  if (!moFrm) return {};
  auto props = moFrm->Get("Label1", GetCurIndexOfLabel1());
  if (!props) return {};
  if (rfWhat == "TOP") return SingleText(props->rect.top / Scale().glScaleY);
  return props->caption;
}

void MenuClass::ClearAllMenuLabel1() {
  MenuFormPort& form = Form();
  int upper = form.UpperBound("Label1");
  for (int i = 1; i <= upper; ++i) {
    if (auto props = form.Get("Label1", i)) {
      props->caption.clear();
      (void)form.Put("Label1", i, *props);
    }
  }
  for (int i = 1; i <= 2; ++i) {
    if (auto props = form.Get("Label2", i)) {
      props->caption.clear();
      (void)form.Put("Label2", i, *props);
    }
  }
}

// Restyles the cells of one field on every page row and stores the new row
// style in its field record.
void MenuClass::SetMenuClassFldRowFont(int rfFldNo, const std::string& rfFontName, int rfFontSize,
                                       std::uint32_t rfForeColor, std::uint32_t rfBackColor,
                                       const std::string& rfBUI) {
  if (rfFldNo >= 0 && rfFldNo < static_cast<int>(def_.fields.size())) {
    MenuFieldRecord& field = def_.fields[static_cast<std::size_t>(rfFldNo)];
    field.rfFldRowFontName = rfFontName;
    field.rfFldRowFontSize = rfFontSize;
    field.rfFldRowForeColor = rfForeColor;
    field.rfFldRowBackColor = rfBackColor;
    field.rfFldRowBUI = rfBUI;
  }
  MenuBui style = ParseBui(rfBUI);
  MenuFormPort& form = Form();
  int cell = 1;
  for (int row = 1; row <= rowsPerPage_; ++row) {
    for (int f = 0; f < def_.rfTotHorFld; ++f, ++cell) {
      if (f != rfFldNo) continue;
      auto props = form.Get("Label1", cell);
      if (!props) continue;
      props->fontName = rfFontName;
      // Cells are made with the font size scaled like every other control.
      props->fontSize = rfFontSize * Scale().glScaleX;
      props->foreColor = rfForeColor;
      props->backColor = rfBackColor;
      props->bold = style.bold;
      props->underline = style.underline;
      props->italic = style.italic;
      (void)form.Put("Label1", cell, *props);
    }
  }
}

// Gives every field the new row style and redraws the page in place.
void MenuClass::SetMenuClassFldALLRowFont(const std::string& rfFontName, int rfFontSize,
                                          std::uint32_t rfForeColor, std::uint32_t rfBackColor,
                                          const std::string& rfBUI) {
  for (int f = 0; f < def_.rfTotHorFld; ++f) {
    SetMenuClassFldRowFont(f, rfFontName, rfFontSize, rfForeColor, rfBackColor, rfBUI);
  }
  SetMenuPromptOnOrOff(0);
  long savedRec = curRec_;
  int savedRow = promptRow_;
  curRec_ = pageTop_;
  SetMenuPosition("");
  ShowMenuPage();
  curRec_ = savedRec;
  SetMenuPosition("");
  promptRow_ = savedRow;
  SetMenuPromptOnOrOff(1);
}

// Enables or disables the menu form (and the search box form with it).
void MenuClass::SetEnabled(int rfTrueOrFalse) {
  Form().SetEnabled(rfTrueOrFalse != 0);
  if (wantUserGetInput_ == 1 && searchFrm_) searchFrm_->SetEnabled(rfTrueOrFalse != 0);
}

// Gives the menu the focus; with a search box the box takes it.
void MenuClass::SetFocus() {
  Form().SetFocus();
  if (wantUserGetInput_ == 1) FocusSearchBox();
}

// Ends the menu: both forms and all their controls go; the definition and
// the cell matrix stay for the next GetMenu.
void MenuClass::UnLoadMenuClass() {
  mouseHeld_ = 0;
  MenuIsLoadedYN = 0;
  MenuLastKey = 27;
  if (searchFrm_) {
    searchFrm_->Unload();
    searchFrm_.reset();
  }
  if (moFrm) {
    moFrm->Unload();
    moFrm.reset();
  }
}

// Puts the keyboard focus in the search box.
void MenuClass::FocusSearchBox() {
  if (!searchFrm_) return;
  searchFrm_->FocusControl("Text1", 1);
}

// The text the search box shows, "" without a search box.
std::string MenuClass::SearchBoxText() const {
  if (!searchFrm_) return {};
  auto props = searchFrm_->Get("Text1", 1);
  return props ? props->caption : std::string();
}

// Sets the search box's text (which raises the box's change event).
void MenuClass::SetSearchBoxText(const std::string& text) {
  if (!searchFrm_) return;
  auto props = searchFrm_->Get("Text1", 1);
  if (!props) return;
  props->caption = text;
  (void)searchFrm_->Put("Text1", 1, *props);
}

}  // namespace kestrova::menu
