// The layout editor with many stored layouts (and 750 installed fonts):
// opening it, switching through the six key types, stepping Next through
// every layout, and finding a layout by typing its name into the layout
// list's search box, key by key, through the toolkit and the editor's
// handler, over the store's recordset of an encrypted database. Reported:
// the control elements each step creates (stepping and switching should
// create none once the editor is shown), and the records the search examined
// per typed key and per narrowing, against log2 of the number of layouts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/editor/layout_actions.h"
#include "app/editor/layout_editor.h"
#include "app/store/layout_database.h"
#include "app/store/layout_schema.h"
#include "app/ui/controls/control_factory.h"
#include "app/ui/menu/toolkit_menu.h"
#include "platform/headless/headless_platform.h"

namespace {

using namespace kestrova;

constexpr char kPassword[] = "bench-pass1";

// The name of stored layout n: "Layout " and a number that does not follow
// the order of storing.
std::string LayoutName(int n) {
  char name[32];
  std::snprintf(name, sizeof name, "Layout %06d", (n * 7919) % 1000003);
  return name;
}

// A database of `count` layouts in a temporary folder, built once per count
// and removed at exit.
std::filesystem::path DatabaseFolder(int count) {
  static std::map<int, std::filesystem::path> folders;
  if (auto it = folders.find(count); it != folders.end()) return it->second;
  std::random_device rd;
  auto dir = std::filesystem::temp_directory_path() /
             ("kestrova-editor-bench-" + std::to_string(rd()) + "-" + std::to_string(count));
  std::filesystem::create_directories(dir);
  auto created = store::CreateLayoutDatabase(dir / store::kDatabaseFileName, kPassword);
  auto rs = store::Recordset::Open(*created.database, store::kSelectKbl);
  (void)created.database->Execute("BEGIN");
  for (int n = 0; n < count; ++n) {
    (void)rs->AddNew();
    (void)rs->SetField("NAME", LayoutName(n));
    (void)rs->SetField("FONTNAME", std::string("Symbol"));
    (void)rs->SetField("VALUES", std::string(240, ' '));
    (void)rs->SetField("VALUES1", std::string(48, ' '));
    (void)rs->SetField("LINKKEY", std::int64_t{0});
    (void)rs->Update();
  }
  (void)created.database->Execute("COMMIT");
  folders[count] = dir;
  if (folders.size() == 1) {
    std::atexit([] {
      std::error_code ec;
      for (const auto& [n, folder] : folders) std::filesystem::remove_all(folder, ec);
    });
  }
  return dir;
}

class NoServices final : public shell::ShellServices {
 public:
  bool AnotherInstanceRunning() override { return false; }
  std::int16_t CallInstallKeyHook(std::uintptr_t, std::uintptr_t, std::uintptr_t, std::uint32_t) override {
    return 1;
  }
};

// Counts what the list reads from its recordset, by field: drawing a page
// reads both fields of every row it shows, the search reads only the name,
// so the name reads less the font reads are the records the search examined.
class CountingRecordset final : public menu::MenuRecordset {
 public:
  explicit CountingRecordset(menu::MenuRecordset& inner) : inner_(inner) {}
  bool MoveFirst() override { return inner_.MoveFirst(); }
  bool MoveLast() override { return inner_.MoveLast(); }
  bool MoveNext() override { return inner_.MoveNext(); }
  bool MovePrevious() override { return inner_.MovePrevious(); }
  bool Move(long rows) override { return inner_.Move(rows); }
  bool BOF() const override { return inner_.BOF(); }
  bool IsEOF() const override { return inner_.IsEOF(); }
  long RecordCount() const override { return inner_.RecordCount(); }
  long AbsolutePosition() const override { return inner_.AbsolutePosition(); }
  std::optional<std::string> FieldText(const std::string& name) const override {
    ++(name == "NAME" ? nameReads : otherReads);
    return inner_.FieldText(name);
  }
  mutable long nameReads = 0;
  mutable long otherReads = 0;

 private:
  menu::MenuRecordset& inner_;
};

// 750 installed families: ANSI faces with a few symbol ones among them.
std::vector<platform::FontFamily> InstalledFonts() {
  std::vector<platform::FontFamily> fonts;
  for (int n = 0; n < 750; ++n) {
    fonts.push_back({"Font " + std::to_string((n * 389) % 1000), n % 10 == 0 ? 2 : 0, 4});
  }
  return fonts;
}

// The running editor's context over the database (the editor not yet open).
struct EditorProgram {
  platform::HeadlessPlatform headless{platform::PixelSize{1024, 768}};
  ProgramContext ui{headless.Get()};
  NoServices services;
  shell::ShellContext shell{ui, services};
  editor::LayoutEditor editor{shell};

  explicit EditorProgram(const std::filesystem::path& folder) {
    headless.SetFontFamilies(InstalledFonts());
    MeasureScreen(ui);
    shell.store.databaseDirectory = folder;
    shell.store.databasePassword = kPassword;
    (void)store::OpenLayoutDatabase(shell.store);
    editor::RegisterLayoutEditor(editor);
  }
  ~EditorProgram() {
    if (editor.isOpen) editor::CloseLayoutEditor(editor);
    editor::UnregisterLayoutEditor(editor);
    store::CloseLayoutDatabase(shell.store);
  }
};

// Control elements created while `step` runs.
template <typename Step>
long ElementsCreatedBy(Step step) {
  const long before = ControlArray::CreatedSoFar();
  step();
  return ControlArray::CreatedSoFar() - before;
}

// Opening the editor on the last stored layout, and closing it again.
void BM_OpenEditor(benchmark::State& state) {
  EditorProgram program(DatabaseFolder(static_cast<int>(state.range(0))));
  long created = 0, opens = 0;
  for (auto _ : state) {
    created += ElementsCreatedBy([&] { editor::OpenLayoutEditor(program.editor); });
    ++opens;
    state.PauseTiming();
    editor::CloseLayoutEditor(program.editor);
    state.ResumeTiming();
  }
  state.counters["controls_created_per_open"] = static_cast<double>(created) / static_cast<double>(opens);
}
BENCHMARK(BM_OpenEditor)->Arg(1000)->Unit(benchmark::kMillisecond);

// Switching through the six key types (twice to and from Shift) on the open editor.
void BM_SwitchKeyTypes(benchmark::State& state) {
  EditorProgram program(DatabaseFolder(static_cast<int>(state.range(0))));
  editor::OpenLayoutEditor(program.editor);
  long created = 0, switches = 0;
  for (auto _ : state) {
    created += ElementsCreatedBy([&] {
      for (std::int16_t type = 1; type <= 6; ++type) editor::SelectKeyType(program.editor, type);
    });
    switches += 6;
  }
  state.counters["controls_created_per_switch"] = static_cast<double>(created) / static_cast<double>(switches);
}
BENCHMARK(BM_SwitchKeyTypes)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Stepping Next through every stored layout, from the first to a new layout.
void BM_StepThroughAllLayouts(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  EditorProgram program(DatabaseFolder(count));
  editor::OpenLayoutEditor(program.editor);
  long created = 0, steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    (void)program.editor.LayoutRecords->MoveFirst();
    editor::LoadLayoutIntoEditor(program.editor);
    state.ResumeTiming();
    created += ElementsCreatedBy([&] {
      while (!program.editor.IsNewLayout) editor::StepLayout(program.editor, editor::kStepNext);
    });
    steps += count;
  }
  state.counters["controls_created_per_step"] = static_cast<double>(created) / static_cast<double>(steps);
  state.counters["steps"] = static_cast<double>(count);
}
BENCHMARK(BM_StepThroughAllLayouts)->Arg(1000)->Unit(benchmark::kMillisecond);

// The running editor over the database, its layout list open.
struct EditorWithLayoutList : EditorProgram {
  explicit EditorWithLayoutList(const std::filesystem::path& folder) : EditorProgram(folder) {
    editor::OpenLayoutEditor(editor);
    editor::OpenLayoutList(editor);
  }
  platform::HeadlessWindow& SearchBoxWindow() {
    auto* box = static_cast<menu::ToolkitMenuForm*>(editor.PickList().SearchForm());
    return *static_cast<platform::HeadlessWindow*>(box->Template().Window());
  }
};

// Types a whole name into the search box, key by key, starting each name
// from the top of the list with an empty box (Home). A key whose text the
// prompted record still starts with costs one record; any other key narrows
// the list anew (about log2(n) records plus a check of up to ten).
void BM_FindLayoutByTypingItsName(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  EditorWithLayoutList program(DatabaseFolder(count));
  if (!program.editor.layoutListPort || program.editor.PickList().Definition().rfTRec != count) {
    state.SkipWithError("the layout list did not open with every layout");
    return;
  }
  CountingRecordset counting(*program.editor.layoutListPort);
  program.editor.PickList().glMenuRecset = &counting;
  platform::HeadlessWindow& box = program.SearchBoxWindow();
  std::mt19937 random(7);
  std::uniform_int_distribution<int> pick(0, count - 1);
  auto searchReads = [&counting] { return counting.nameReads - counting.otherReads; };
  long names = 0, keys = 0, found = 0, examined = 0, narrowings = 0, examinedNarrowing = 0;
  std::vector<long> readsAfterKey;
  for (auto _ : state) {
    const std::string name = LayoutName(pick(random));
    state.PauseTiming();
    box.InjectKey(platform::kVkHome);
    readsAfterKey.assign(1, searchReads());
    state.ResumeTiming();
    for (char c : name) {
      box.InjectKeyPress(static_cast<unsigned char>(c));
      readsAfterKey.push_back(searchReads());
    }
    state.PauseTiming();
    for (std::size_t k = 1; k < readsAfterKey.size(); ++k) {
      const long reads = readsAfterKey[k] - readsAfterKey[k - 1];
      examined += reads;
      if (reads > 1) {  // the prompted record no longer matched: a narrowing
        ++narrowings;
        examinedNarrowing += reads;
      }
    }
    menu::MenuClass& list = program.editor.PickList();
    found += list.GetDataOfRecsetWithGivenFldName("NAME", list.GetMenuLastCi()) == name ? 1 : 0;
    ++names;
    keys += static_cast<long>(name.size());
    state.ResumeTiming();
  }
  auto per = [](long a, long b) { return b == 0 ? 0.0 : static_cast<double>(a) / static_cast<double>(b); };
  state.counters["keys_per_name"] = per(keys, names);
  state.counters["records_examined_per_search"] = per(examined, keys);
  state.counters["narrowings_per_name"] = per(narrowings, names);
  state.counters["records_examined_per_narrowing"] = per(examinedNarrowing, narrowings);
  state.counters["log2_layouts"] = std::log2(static_cast<double>(count));
  state.counters["found_share"] = per(found, names);
}
BENCHMARK(BM_FindLayoutByTypingItsName)
    ->Arg(1 << 10)
    ->Arg(1 << 12)
    ->Arg(1 << 14)
    ->Arg(1 << 16)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
