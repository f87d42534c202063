// Speed of the layout store: opening the database and reading the ordered
// list of 1,000 layouts (what the editor does at start), finding a layout by
// name, decoding 1,000 layouts into key tables (what the viewer and the
// editor do per layout), and what the password's key derivation costs each
// open (the program's start-up opens the database once).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/store/layout_codec.h"
#include "app/store/layout_database.h"
#include "app/store/layout_schema.h"

namespace {

using namespace kestrova;
using namespace kestrova::store;

constexpr char kPassword[] = "bench-pass1";
constexpr int kLayouts = 1000;

// Assignments of layout n: every entry assigned, varied by n.
Assignments LayoutAssignments(int n) {
  Assignments a{};
  for (int i = 0; i < kAssignmentCount; ++i) a[i] = static_cast<std::uint8_t>(33 + (i * 7 + n) % 223);
  return a;
}

// A database of 1,000 layouts in a temporary folder, built once.
const std::filesystem::path& BenchDatabaseFolder() {
  static const std::filesystem::path folder = [] {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("kestrova-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    auto created = CreateLayoutDatabase(dir / kDatabaseFileName, kPassword);
    auto rs = Recordset::Open(*created.database, kSelectKbl);
    (void)created.database->Execute("BEGIN");
    std::mt19937 shuffle(7);
    for (int n = 0; n < kLayouts; ++n) {
      const auto encoded = EncodeAssignments(LayoutAssignments(n));
      (void)rs->AddNew();
      (void)rs->SetField("NAME", "Layout " + std::to_string(shuffle() % 100000) + "-" + std::to_string(n));
      (void)rs->SetField("FONTNAME", std::string("Symbol"));
      (void)rs->SetField("VALUES", encoded.values);
      (void)rs->SetField("VALUES1", encoded.values1);
      (void)rs->SetField("LINKKEY", std::int64_t{75});
      (void)rs->Update();
    }
    (void)created.database->Execute("COMMIT");
    // Removed at exit; the path is kept apart from this static, which is
    // destroyed before the exit handler runs.
    static const auto* const kept = new std::filesystem::path(dir);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(*kept, ec);
    });
    return dir;
  }();
  return folder;
}

StoreContext BenchContext() {
  StoreContext context;
  context.databaseDirectory = BenchDatabaseFolder();
  context.databasePassword = kPassword;
  return context;
}

// Open (key derivation, integrity check, exclusive lock), read the list in
// name order with every NAME, close.
void BM_OpenAndReadOrderedList(benchmark::State& state) {
  StoreContext context = BenchContext();
  for (auto _ : state) {
    if (OpenLayoutDatabase(context) != "OK") state.SkipWithError("open failed");
    auto rs = Recordset::Open(*context.database, kSelectKblByName);
    std::size_t total = 0;
    for (; !rs->Eof(); (void)rs->MoveNext()) total += SafeText(ReadFieldValue(*rs, "NAME")).size();
    benchmark::DoNotOptimize(total);
    rs->Close();
    CloseLayoutDatabase(context);
  }
  state.SetItemsProcessed(state.iterations() * kLayouts);
}
BENCHMARK(BM_OpenAndReadOrderedList)->Unit(benchmark::kMillisecond);

// A database of one layout, keyed with `password`, in a folder of its own.
std::filesystem::path SmallDatabaseFolder(const std::string& tag, const std::string& password) {
  std::random_device rd;
  auto dir = std::filesystem::temp_directory_path() / ("kestrova-bench-" + tag + std::to_string(rd()));
  std::filesystem::create_directories(dir);
  auto created = CreateLayoutDatabase(dir / kDatabaseFileName, password);
  auto rs = Recordset::Open(*created.database, kSelectKbl);
  const auto encoded = EncodeAssignments(LayoutAssignments(1));
  (void)rs->AddNew();
  (void)rs->SetField("NAME", std::string("Layout 1"));
  (void)rs->SetField("VALUES", encoded.values);
  (void)rs->SetField("VALUES1", encoded.values1);
  (void)rs->Update();
  rs->Close();
  created.database->Close();
  return dir;
}

// The open of a database of one layout, as the start-up opens KESTR.AMD:
// with the password (arg 0: the key derived from it, as the program does) or
// with the derived key given directly (arg 1: "raw:" and the key in hex,
// which the cipher takes without derivation). The difference is the key
// derivation's cost; the rest is the file's check and lock.
void BM_OpenOneLayoutDatabase(benchmark::State& state) {
  const bool raw = state.range(0) == 1;
  const std::string password = raw ? "raw:" + std::string(64, 'a') : std::string(kPassword);
  const std::filesystem::path dir = SmallDatabaseFolder(raw ? "raw" : "derived", password);
  StoreContext context;
  context.databaseDirectory = dir;
  context.databasePassword = password;
  for (auto _ : state) {
    if (OpenLayoutDatabase(context) != "OK") state.SkipWithError("open failed");
    CloseLayoutDatabase(context);
  }
  state.SetLabel(raw ? "key given" : "key derived from the password");
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_OpenOneLayoutDatabase)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Reading the ordered list again on an open database (the editor's requery).
void BM_RequeryOrderedList(benchmark::State& state) {
  StoreContext context = BenchContext();
  if (OpenLayoutDatabase(context) != "OK") state.SkipWithError("open failed");
  auto rs = Recordset::Open(*context.database, kSelectKblByName);
  for (auto _ : state) {
    benchmark::DoNotOptimize(rs->Requery());
  }
  state.SetItemsProcessed(state.iterations() * kLayouts);
}
BENCHMARK(BM_RequeryOrderedList)->Unit(benchmark::kMicrosecond);

// Finding the last layout by name among 1,000.
void BM_FindFirstByName(benchmark::State& state) {
  StoreContext context = BenchContext();
  if (OpenLayoutDatabase(context) != "OK") state.SkipWithError("open failed");
  auto rs = Recordset::Open(*context.database, kSelectKblByName);
  (void)rs->MoveLast();
  const FieldValue wanted = SafeText(ReadFieldValue(*rs, "NAME"));
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindFirstMatch(*rs, "NAME", wanted));
  }
}
BENCHMARK(BM_FindFirstByName)->Unit(benchmark::kMicrosecond);

// Decoding 1,000 layouts' VALUES and VALUES1 into the six key tables.
void BM_Decode1000Layouts(benchmark::State& state) {
  std::vector<EncodedAssignments> stored;
  for (int n = 0; n < kLayouts; ++n) stored.push_back(EncodeAssignments(LayoutAssignments(n)));
  for (auto _ : state) {
    for (const auto& e : stored) {
      auto tables = ToKeyTables(DecodeAssignments(e.values, e.values1));
      benchmark::DoNotOptimize(tables);
    }
  }
  state.SetItemsProcessed(state.iterations() * kLayouts);
}
BENCHMARK(BM_Decode1000Layouts)->Unit(benchmark::kMicrosecond);

}  // namespace
