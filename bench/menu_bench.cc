// The menu engine over the headless platform and the real forms toolkit:
// controls made by paging and field scrolling once a menu is built (the
// engine is meant to make none), the time to build the character chooser
// and a 750-font list, and a "POPU" search over 10,000 records, counted in
// record moves.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/ui/controls/control_factory.h"
#include "app/ui/forms/program_context.h"
#include "app/ui/menu/testing/memory_menu.h"
#include "app/ui/menu/menu_class.h"
#include "app/ui/menu/toolkit_menu.h"
#include "platform/headless/headless_platform.h"

namespace {

using kestrova::ProgramContext;
using kestrova::menu::MemoryRecordset;
using kestrova::menu::MenuClass;
using kestrova::menu::MenuShared;
using kestrova::menu::ToolkitMenuForm;
using kestrova::menu::ToolkitMenuHost;

// A fresh program on a 1024 x 768 headless screen.
struct Program {
  kestrova::platform::HeadlessPlatform headless{kestrova::platform::PixelSize{1024, 768}};
  ProgramContext ctx{headless.Get()};
  ToolkitMenuHost host{ctx};
  MenuShared shared;
  Program() { kestrova::MeasureScreen(ctx); }
};

long Loaded(MenuClass& menu) {
  auto* form = static_cast<ToolkitMenuForm*>(menu.moFrm.get());
  return form == nullptr ? 0 : form->LoadedElements();
}

struct Presentation {
  std::string procName;
  double left, top, width, height;
  std::uint8_t searchBox;
  double giLeft, giTop, giWidth;
  std::uint8_t verticalLines, horizontalLines, singleField, titleBar;
  std::string defSearch;
  std::string returnField = "0";
};

void Present(MenuClass& menu, const Presentation& p) {
  std::uint8_t searchBox = p.searchBox;
  std::uint8_t scrollBar = 20;
  menu.GetMenu(p.procName, p.left, p.top, p.width, p.height, searchBox, p.giLeft, p.giTop, p.giWidth, 20, 1, 1,
               9181192, 12695720, 9181192, scrollBar, p.verticalLines, 0, 0, p.horizontalLines, p.singleField,
               p.titleBar, p.defSearch, 0, p.returnField, "NONE", 0, "", 0, 0);
}

std::vector<std::string> FontNames(int count) {
  std::vector<std::string> names;
  char name[32];
  for (int i = 0; i < count; ++i) {
    std::snprintf(name, sizeof name, "Font %04d Regular", i);
    names.emplace_back(name);
  }
  return names;
}

// The font list of the layout editor with `count` fonts.
void BuildFontList(MenuClass& menu, int count) {
  std::vector<std::string> rows = FontNames(count);
  long records = count;
  menu.SetMenuCommonData("MENU", 1, records, 0, 9181192, 9819565, 9181192, 12632256, 16777215, 140, "ARIAL", 10,
                         "ARIAL", 8, "", "1", 3);
  menu.SetMenuFldData(0, 180, "Select Font", 0, "STRING", "", 0, 0, "ARIAL", 10, 9181192, 9819565, "");
  rows.emplace_back();
  menu.SetMenuFldRowData(rows);
  Present(menu, {"KBLFONTNAMESLOCALMENUCLASSPROC", 432, 53, 200, 381, 1, 442, 36, 174, 0, 0, 0, 1,
                 "Font 0400 Regular"});
}

// The character chooser: 224 characters, 21 to a row, single-field mode.
void BuildChooser(MenuClass& menu) {
  long records = 11;
  menu.SetMenuCommonData("MENU", 21, records, 0, 0, 10138823, 16777215, 6655145, 16777215, 140, "SYMBOL", 18,
                         "ARIAL", 8, "", "1", 2);
  for (int f = 0; f < 21; ++f) {
    menu.SetMenuFldData(f, 23, "Keyboard Layout For SYMBOL", 2, "STRING", "", 0, 0, "SYMBOL", 18, 0, 10138823, "");
  }
  std::vector<std::string> cells;
  for (int code = 32; code <= 255; ++code) cells.emplace_back(1, static_cast<char>(code));
  cells.emplace_back();
  menu.SetMenuFldRowData(cells);
  Present(menu, {"KBLMENUCLASS1PROC", 100, 57, 540, 350, 0, 0, 0, 0, 1, 1, 1, 1, ""});
}

void BM_BuildCharacterChooser(benchmark::State& state) {
  Program program;
  MenuClass menu(program.shared, program.host);
  for (auto _ : state) {
    BuildChooser(menu);
    state.PauseTiming();
    state.counters["controls"] = static_cast<double>(Loaded(menu));
    menu.UnLoadMenuClass();
    program.ctx.CollectReleasedForms();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildCharacterChooser)->Unit(benchmark::kMillisecond);

void BM_BuildFontList750(benchmark::State& state) {
  Program program;
  MenuClass menu(program.shared, program.host);
  for (auto _ : state) {
    BuildFontList(menu, 750);
    state.PauseTiming();
    state.counters["controls"] = static_cast<double>(Loaded(menu));
    menu.UnLoadMenuClass();
    program.ctx.CollectReleasedForms();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildFontList750)->Unit(benchmark::kMillisecond);

// Controls made per MenuNextPage on the built font list (expected 0).
void BM_NextPageControlsCreated(benchmark::State& state) {
  Program program;
  MenuClass menu(program.shared, program.host);
  BuildFontList(menu, 750);
  long before = Loaded(menu);
  long pages = 0;
  for (auto _ : state) {
    if (menu.GetMenuLastCi() >= 749) menu.ShowMenuTOPPage();
    menu.MenuNextPage();
    ++pages;
  }
  state.counters["controls_per_page"] = static_cast<double>(Loaded(menu) - before) / static_cast<double>(pages);
}
BENCHMARK(BM_NextPageControlsCreated);

// A menu of 20 fields of 100 in a 400-wide menu, 12 rows: after the first
// pass has brought every field into view, controls made per ScrollMenuFields
// (expected 0); the first pass's count is reported too.
void BM_ScrollFieldsControlsCreated(benchmark::State& state) {
  Program program;
  MenuClass menu(program.shared, program.host);
  long records = 12;
  menu.SetMenuCommonData("MENU", 20, records, 0, 0, 12632256, 65535, 9181192, 16777215, 140, "ARIAL", 10, "ARIAL",
                         8, "", "1", 3);
  std::vector<std::string> cells;
  for (int r = 0; r < 12; ++r) {
    for (int f = 0; f < 20; ++f) cells.push_back("r" + std::to_string(r) + "f" + std::to_string(f));
  }
  cells.emplace_back();
  for (int f = 0; f < 20; ++f) {
    menu.SetMenuFldData(f, 100, "Field " + std::to_string(f), 0, "STRING", "", 0, 0, "ARIAL", 10, 0, 12632256, "");
  }
  menu.SetMenuFldRowData(cells);
  Present(menu, {"KBLMENUCLASS2PROC", 0, 57, 400, 350, 0, 0, 0, 0, 1, 1, 0, 0, ""});
  long built = Loaded(menu);
  int fields = menu.GetMenuTotHorFld();
  for (int i = 0; i < fields; ++i) menu.ScrollMenuFields("RIGHT");
  for (int i = 0; i < fields; ++i) menu.ScrollMenuFields("LEFT");
  long afterFirstPass = Loaded(menu);
  long scrolls = 0;
  bool right = true;
  for (auto _ : state) {
    if (right && menu.FirstScrolledField() + 2 >= fields) right = false;
    if (!right && menu.FirstScrolledField() <= 1) right = true;
    menu.ScrollMenuFields(right ? "RIGHT" : "LEFT");
    ++scrolls;
  }
  state.counters["first_pass_controls"] = static_cast<double>(afterFirstPass - built);
  state.counters["controls_per_scroll"] =
      static_cast<double>(Loaded(menu) - afterFirstPass) / static_cast<double>(scrolls);
}
BENCHMARK(BM_ScrollFieldsControlsCreated);

// "POPU" search for names present in 10,000 records ordered by name:
// record moves per search (about log2(n) narrowing rounds plus the short
// linear check, not a scan).
void BM_PopuSearch10000(benchmark::State& state) {
  Program program;
  MenuClass menu(program.shared, program.host);
  std::vector<std::vector<std::string>> rows;
  char name[32];
  for (int i = 0; i < 10000; ++i) {
    std::snprintf(name, sizeof name, "LAYOUT%05d", i);
    rows.push_back({name, "ARIAL"});
  }
  MemoryRecordset recordset({"NAME", "FONTNAME"}, rows);
  menu.glMenuRecset = &recordset;
  long records = 0;
  menu.SetMenuCommonData("POPU", 2, records, 0, 0, 12567690, 9181192, 12632256, 16777215, 140, "ARIAL", 10,
                         "ARIAL", 10, "", "1", 3);
  menu.SetMenuFldData(0, 190, "Keyboard Layout Name", 0, "STRING", "NAME", 0, 0, "ARIAL", 10, 0, 12567690, "");
  menu.SetMenuFldData(1, 190, "Font Name", 1, "STRING", "FONTNAME", 0, 0, "ARIAL", 10, 0, 12567690, "");
  Present(menu, {"KBLKBLNAMESLOCALMENUCLASSPROC", 1, 107, 400, 311, 1, 3, 422, 175, 0, 0, 0, 0, "", "NAME"});
  std::mt19937 random(7);
  std::uniform_int_distribution<int> pick(0, 9999);
  recordset.logReads = true;
  long searches = 0;
  long moves = 0;
  long examined = 0;
  long found = 0;
  for (auto _ : state) {
    std::snprintf(name, sizeof name, "LAYOUT%05d", pick(random));
    state.PauseTiming();
    long movesBefore = recordset.moves;
    recordset.reads.clear();
    state.ResumeTiming();
    // Narrowing and check only: drawing the page of the match is apart.
    long record = menu.FindRecsetRecord(name);
    state.PauseTiming();
    moves += recordset.moves - movesBefore;
    examined += static_cast<long>(recordset.reads.size());
    found += record >= 0 ? 1 : 0;
    ++searches;
    state.ResumeTiming();
  }
  state.counters["move_calls_per_search"] = static_cast<double>(moves) / static_cast<double>(searches);
  state.counters["records_examined_per_search"] = static_cast<double>(examined) / static_cast<double>(searches);
  state.counters["found_share"] = static_cast<double>(found) / static_cast<double>(searches);
}
BENCHMARK(BM_PopuSearch10000)->Unit(benchmark::kMicrosecond);

}  // namespace
