// Shared set-up of the menu engine tests: a fresh host, shared state and
// engine per test, definitions of typical menus, and GetMenu with named
// options.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/ui/menu/testing/memory_menu.h"
#include "app/ui/menu/menu_class.h"

namespace kestrova::menu::testing {

// Colours chosen apart so tests can tell which style a cell has.
inline constexpr std::uint32_t kMenuFore = 1;
inline constexpr std::uint32_t kMenuBack = 2;
inline constexpr std::uint32_t kFldFore = 3;
inline constexpr std::uint32_t kFldBack = 4;
inline constexpr std::uint32_t kPromptFore = 5;
inline constexpr std::uint32_t kPromptBack = 6;
inline constexpr std::uint32_t kRowFore = 7;
inline constexpr std::uint32_t kRowBack = 8;

// The 30 GetMenu options, named, with plain defaults.
struct MenuOptions {
  std::string procName = "TESTMENUPROC";
  double left = 0, top = 0, width = 300, height = 220;
  std::uint8_t wantInput = 0;
  double giLeft = 0, giTop = 0, giWidth = 174, giHeight = 20;
  std::uint8_t border = 1, showHeader = 1;
  std::uint32_t borderColor = 9, scrollBarColor = 10, scrollBarButColor = 11;
  std::uint8_t scrollBarSize = 20;
  std::uint8_t verticalLines = 0, mnemonic = 0, exitOnExitBut = 0, horizontalLines = 0;
  std::uint8_t singleField = 0, titleBar = 0;
  std::string defSearch;
  int searchField = 0;
  std::string returnField = "0";
  std::string iconType = "NONE";
  int subMenuLevel = 0;
  std::string subMenuRows;
  std::uint8_t moveMouseOnSingle = 0, dataEntry = 0;
};

inline void Show(MenuClass& menu, MenuOptions& o) {
  menu.GetMenu(o.procName, o.left, o.top, o.width, o.height, o.wantInput, o.giLeft, o.giTop, o.giWidth,
               o.giHeight, o.border, o.showHeader, o.borderColor, o.scrollBarColor, o.scrollBarButColor,
               o.scrollBarSize, o.verticalLines, o.mnemonic, o.exitOnExitBut, o.horizontalLines, o.singleField,
               o.titleBar, o.defSearch, o.searchField, o.returnField, o.iconType, o.subMenuLevel, o.subMenuRows,
               o.moveMouseOnSingle, o.dataEntry);
}

// Names "R00", "R01", ... for row tests.
inline std::vector<std::string> RowNames(long count) {
  std::vector<std::string> rows;
  for (long i = 0; i < count; ++i) rows.push_back((i < 10 ? "R0" : "R") + std::to_string(i));
  return rows;
}

class MenuFixture : public ::testing::Test {
 protected:
  MemoryMenuHost host;
  MenuShared shared;
  MenuClass menu{shared, host};

  // A "MENU" menu of `fields` equal fields, cells given row by row.
  void Define(int fields, long records, int width, std::vector<std::string> cells, int align = 0,
              const std::string& type = "STRING", int gap = 7) {
    long count = records;
    menu.SetMenuCommonData("MENU", fields, count, 0, kMenuFore, kMenuBack, kFldFore, kFldBack, kPromptFore,
                           kPromptBack, "TIMES NEW ROMAN", 16, "ARIAL", 10, "", "1", gap);
    for (int f = 0; f < fields; ++f) {
      menu.SetMenuFldData(f, width, "Field " + std::to_string(f), align, type, "", 0, 0, "TIMES NEW ROMAN", 16,
                          kRowFore, kRowBack, "");
    }
    cells.emplace_back();  // the array's last element is not used
    menu.SetMenuFldRowData(cells);
  }

  MemoryMenuForm& Form() { return *static_cast<MemoryMenuForm*>(menu.moFrm.get()); }
  MemoryMenuForm* SearchForm() { return static_cast<MemoryMenuForm*>(menu.SearchForm()); }

  std::string Caption(std::string_view array, int index) {
    auto props = Form().Get(array, index);
    return props ? props->caption : "<missing>";
  }
  std::uint32_t Back(int cell) {
    auto props = Form().Get("Label1", cell);
    return props ? props->backColor : 0xFFFFFFFF;
  }
  std::string SearchText() {
    auto props = SearchForm()->Get("Text1", 1);
    return props ? props->caption : "<missing>";
  }
  // Page rows whose first cell shows the prompt colours.
  int PaintedRows() {
    int painted = 0;
    int n = menu.GetMenuTotHorFld();
    for (int row = 1; row <= menu.RowsPerPage(); ++row) {
      if (Back((row - 1) * n + 1) == kPromptBack) ++painted;
    }
    return painted;
  }
  void Key(int code, int shift = 0) {
    int key = code;
    menu.GetMenu_KeyDown(0, key, shift);
  }
  // A character typed into the search box: the key event, the text box
  // taking the character, then its change event.
  void Type(char c) {
    int key = static_cast<unsigned char>(c);
    menu.GetMenu_KeyDown(0, key, 0);
    auto props = SearchForm()->Get("Text1", 1);
    ASSERT_TRUE(props.has_value());
    props->caption.push_back(c);
    ASSERT_TRUE(SearchForm()->Put("Text1", 1, *props));
    menu.GetMenu_KeyChange(0);
  }
};

}  // namespace kestrova::menu::testing
