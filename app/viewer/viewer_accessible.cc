// The viewer as a screen reader reads it: a table "Keys" of cells, each a key
// with the character the layout gives it, and the shown key type's button
// pressed and selected.
#include <algorithm>

#include "app/ui/controls/accessible_names.h"
#include "app/viewer/kb_view_form.h"

namespace kestrova::viewer {

namespace {

// Ids of containers the form adds: far above the controls' ids.
constexpr int kKeysTableId = 0x40000001;

// A rectangle with no width or no height counts as no area, so the first cell's rectangle becomes
// the table's location; for example, a = {0, 0, 0, 0} with b = {10, 20, 30, 40} gives b.
platform::PixelRect Union(const platform::PixelRect& a, const platform::PixelRect& b) {
  if (a.width <= 0 || a.height <= 0) return b;
  const int left = std::min(a.left, b.left);
  const int top = std::min(a.top, b.top);
  return {left, top, std::max(a.Right(), b.Right()) - left, std::max(a.Bottom(), b.Bottom()) - top};
}

// Control coordinates are floats, and the casts truncate toward zero, so 10.9 becomes 10.
platform::PixelRect RectOf(const Control& c) {
  return {static_cast<int>(c.left), static_cast<int>(c.top), static_cast<int>(c.width),
          static_cast<int>(c.height)};
}

}  // namespace

void KBViewForm::DescribeForReaders(platform::AccessibleNode& root) {
  const bool textFont = viewerFontMemo.IsText(Context().platform.fonts, ViewerFont);
  platform::AccessibleNode table;
  table.id = kKeysTableId;
  table.role = platform::AccessibleRole::kTable;
  table.name = "Keys";
  std::vector<int> cellIds;
  // Design element 0, incomplete pairs, hidden keys and empty captions give no cell, and their
  // labels' nodes stay in the tree because their ids are never collected.
  for (std::int16_t i : Label1.Indices()) {
    const Control* key = Label1.Get(i);
    const Control* character = Label2.Get(i);
    if (i == 0 || key == nullptr || character == nullptr || !key->visible || key->caption.empty()) continue;
    platform::AccessibleNode cell;
    cell.id = AccessibleIdOf(Label1, i);
    cell.role = platform::AccessibleRole::kCell;
    cell.name = AccessibleKeyName(key->caption[0]);
    cell.value = AccessibleCharactersName(character->caption, textFont);
    cell.location = Union(RectOf(*key), RectOf(*character));
    cell.states = platform::kStateReadOnly;
    table.location = Union(table.location, cell.location);
    table.children.push_back(std::move(cell));
    // Both labels' ids are collected so that their separate nodes are replaced by the one cell.
    cellIds.push_back(AccessibleIdOf(Label1, i));
    cellIds.push_back(AccessibleIdOf(Label2, i));
  }
  auto& children = root.children;
  // The table takes the place of the first replaced node, which keeps the reading order; when none
  // matches, at is the list's end.
  auto first = std::find_if(children.begin(), children.end(), [&](const platform::AccessibleNode& n) {
    return std::find(cellIds.begin(), cellIds.end(), n.id) != cellIds.end();
  });
  const std::ptrdiff_t at = first - children.begin();
  std::erase_if(children, [&](const platform::AccessibleNode& n) {
    return std::find(cellIds.begin(), cellIds.end(), n.id) != cellIds.end();
  });
  if (!table.children.empty()) {
    // The clamp keeps the insertion point inside the list after erasing.
    children.insert(children.begin() + std::min<std::ptrdiff_t>(at, static_cast<std::ptrdiff_t>(children.size())),
                    std::move(table));
  }
  // The buttons are numbered like the key types, so the shown key type's button is marked.
  MarkButtonChosen(*this, root, static_cast<std::int16_t>(ViewerKeyType));
}

}  // namespace kestrova::viewer
