// What a menu's page says to a screen reader: the rows of a list or of a
// menu of commands, or the cells of a grid, with the highlighted one.
#include <cctype>

#include "app/ui/menu/menu_class.h"

namespace kestrova::menu {

namespace {

// "       &Keyboard Layout" reads "Keyboard Layout" with the access letter K.
std::string MenuCaptionName(const std::string& caption, std::string* letter) {
  std::string out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) {
      ++i;
      if (caption[i] != '&' && letter != nullptr && letter->empty()) {
        *letter = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i]))));
      }
    }
    out += caption[i];
  }
  const std::size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

std::string TrimmedSpaces(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

MenuAccessibleView MenuClass::AccessibleView() const {
  MenuAccessibleView view;
  view.screenName = accessibleScreenName;
  if (MenuIsLoadedYN != 1 || !moFrm) return view;
  const int fieldCount = def_.rfTotHorFld;
  const bool commands = def_.rfMenuOrPopu == "MENU" && useMnemonic_ == 1;
  const bool grid = promptOnSingleFld_ == 1 && fieldCount > 1;
  view.kind = commands ? MenuAccessibleKind::kMenu : grid ? MenuAccessibleKind::kTable : MenuAccessibleKind::kList;
  if (!def_.fields.empty()) view.title = def_.fields.front().rfFldTitle;
  // A menu whose field is its title shows it in a title bar, which a
  // screen may have renamed since.
  if (treatFldAsTitle_ == 1 && showFldOrTitle_ == 1) {
    if (auto bar = moFrm->Get("ButTextLabel3", 1); bar && bar->visible) view.title = TrimmedSpaces(bar->caption);
    view.titleBar = 1;
  }
  for (int f = 0; f < fieldCount; ++f) view.headers.push_back(f + 1);
  for (int k = 0; k < rowsPerPage_; ++k) AddAccessibleRow(view, k);
  return view;
}

// The shown cell of page row `pageRow` and field `field`, named as its kind
// of menu reads it: menu rows without their access marks, a grid's cell as
// it is (a single space is a key), a list's row trimmed.
std::optional<MenuAccessibleItem> MenuClass::AccessibleCell(int pageRow, int field, MenuAccessibleKind kind) const {
  const int cell = pageRow * def_.rfTotHorFld + field + 1;
  std::optional<MenuControlProps> props = moFrm->Get("Label1", cell);
  if (!props || !props->visible || props->caption.empty()) return std::nullopt;
  MenuAccessibleItem item;
  item.cells = {cell};
  item.record = pageTop_ + pageRow;
  item.field = field;
  item.name = kind == MenuAccessibleKind::kMenu    ? MenuCaptionName(props->caption, &item.shortcut)
              : kind == MenuAccessibleKind::kTable ? props->caption
                                                   : TrimmedSpaces(props->caption);
  item.focused = item.selected = promptShown_ == 1 && cell == GetCurIndexOfLabel1();
  return item;
}

// Page row `pageRow` as items: one per cell in a grid, else one for the
// row, named by its first cell and valued by the others.
void MenuClass::AddAccessibleRow(MenuAccessibleView& view, int pageRow) const {
  MenuAccessibleItem row;
  row.record = pageTop_ + pageRow;
  for (int f = 0; f < def_.rfTotHorFld; ++f) {
    std::optional<MenuAccessibleItem> item = AccessibleCell(pageRow, f, view.kind);
    if (!item) continue;
    if (view.kind == MenuAccessibleKind::kTable) {
      if (accessibleNamer) accessibleNamer(*item);
      view.items.push_back(std::move(*item));
      continue;
    }
    row.cells.push_back(item->cells.front());
    if (row.cells.size() == 1) {
      row.name = item->name;
      row.shortcut = item->shortcut;
    } else {
      row.value += (row.value.empty() ? "" : ", ") + item->name;
    }
  }
  if (view.kind == MenuAccessibleKind::kTable || row.cells.empty()) return;
  row.focused = row.selected = promptShown_ == 1 && promptRow_ == pageRow + 1;
  if (accessibleNamer) accessibleNamer(row);
  view.items.push_back(std::move(row));
}

MenuAccessibleView MenuClass::SearchBoxAccessibleView() const {
  MenuAccessibleView view;
  view.kind = MenuAccessibleKind::kSearchBox;
  view.screenName = "Search";
  view.title = "Search";
  return view;
}

}  // namespace kestrova::menu
