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
  for (int f = 0; f < fieldCount; ++f) view.headers.push_back(f + 1);
  const int selectedCell = GetCurIndexOfLabel1();
  for (int k = 0; k < rowsPerPage_; ++k) {
    MenuAccessibleItem row;
    row.record = pageTop_ + k;
    for (int f = 0; f < fieldCount; ++f) {
      const int cell = k * fieldCount + f + 1;
      std::optional<MenuControlProps> props = moFrm->Get("Label1", cell);
      if (!props || !props->visible || props->caption.empty()) continue;
      MenuAccessibleItem item;
      item.cells = {cell};
      item.record = row.record;
      item.field = f;
      item.name = MenuCaptionName(props->caption, commands ? &item.shortcut : nullptr);
      if (grid) {
        item.selected = promptShown_ == 1 && cell == selectedCell;
        if (accessibleNamer) accessibleNamer(item);
        view.items.push_back(std::move(item));
        continue;
      }
      row.cells.push_back(cell);
      if (row.cells.size() == 1) {
        row.name = item.name;
        row.shortcut = item.shortcut;
      } else {
        row.value += (row.value.empty() ? "" : ", ") + item.name;
      }
    }
    if (grid || row.cells.empty()) continue;
    row.selected = promptShown_ == 1 && promptRow_ == k + 1;
    if (accessibleNamer) accessibleNamer(row);
    view.items.push_back(std::move(row));
  }
  return view;
}

MenuAccessibleView MenuClass::SearchBoxAccessibleView() const {
  MenuAccessibleView view;
  view.kind = MenuAccessibleKind::kSearchBox;
  view.screenName = "Search";
  view.title = "Search";
  return view;
}

}  // namespace kestrova::menu
