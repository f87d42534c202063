// kestrova-provision: writes the files an installation of Kestrova holds:
// the layout database KESTR.AMD (keyed with the default password, tables
// SYSTEM and KBL present) and the compiled layout file RVX.KBL (539 bytes).
//
//   kestrova-provision --database FILE --compiled FILE [--demo] [--force]
//
// Without --demo both tables are empty and RVX.KBL is all zeros. With --demo
// the database holds one sample layout for the font "Symbol" (which Wine and
// Windows ship), set as the default and compiled into RVX.KBL, so typing is
// translated as soon as the typing engine is loaded.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "app/store/layout_codec.h"
#include "app/store/layout_compiler.h"
#include "app/store/layout_database.h"
#include "app/store/layout_schema.h"
#include "platform/secret_setting.h"
#include "shared/compiled_layout_format.h"

namespace {

using namespace kestrova;
using namespace kestrova::store;

constexpr char kDemoLayoutName[] = "Symbol Demo";
constexpr char kDemoFontName[] = "Symbol";

// The sample layout: plain letters a-z give the codes 192-217 and shifted
// letters A-Z the codes 224-249 (accented letters in an ordinary font,
// mathematical signs in Symbol); every other key stays unassigned.
Assignments DemoAssignments() {
  KeyTables tables{};
  for (int i = 0; i < 26; ++i) {
    tables[kKeyTypeNormal - 1]['a' + i] = static_cast<std::uint8_t>(192 + i);
    tables[kKeyTypeShift - 1]['A' + i] = static_cast<std::uint8_t>(224 + i);
  }
  return FromKeyTables(tables);
}

int Usage() {
  std::fprintf(stderr,
               "usage: kestrova-provision --database FILE --compiled FILE [--demo] [--force]\n");
  return 2;
}

bool Fail(const std::string& text) {
  std::fprintf(stderr, "kestrova-provision: %s\n", text.c_str());
  return false;
}

// Adds the sample layout, makes it the default and compiles it.
bool AddDemo(StoreContext& context, const std::filesystem::path& compiled) {
  auto layouts = Recordset::Open(*context.database, kSelectKbl);
  if (!layouts) return Fail("cannot read table KBL");
  const auto encoded = EncodeAssignments(DemoAssignments());
  if (!layouts->AddNew() || !layouts->SetField("NAME", std::string(kDemoLayoutName)) ||
      !layouts->SetField("FONTNAME", std::string(kDemoFontName)) ||
      !layouts->SetField("VALUES", encoded.values) ||
      !layouts->SetField("VALUES1", encoded.values1) ||
      !layouts->SetField("LINKKEY", std::int64_t{0}) || !layouts->Update()) {
    return Fail("cannot add the sample layout: " + layouts->LastError());
  }
  auto system = Recordset::Open(*context.database, kSelectSystem);
  if (!system || !system->AddNew() ||
      !system->SetField("DEFKBLNAME", std::string(kDemoLayoutName)) ||
      !system->SetField("COMPAWITH", std::int64_t{1}) || !system->Update()) {
    return Fail("cannot set the default layout");
  }
  if (FindFirstMatch(*layouts, "NAME", std::string(kDemoLayoutName)) != 1) {
    return Fail("sample layout not found after adding it");
  }
  context.windowsDirectory = compiled.parent_path();
  context.LinkKeyCode = 0;
  std::string message;
  context.systemMessage = [&message](const std::string& text) { message = text; };
  if (compiled.filename() != kCompiledLayoutFileName) {
    return Fail("the compiled layout file must be named RVX.KBL");
  }
  if (WriteCompiledLayout(context, kCompileFull, layouts.get()) != 1) {
    return Fail("cannot compile the sample layout: " + message);
  }
  return true;
}

bool Provision(const std::filesystem::path& database, const std::filesystem::path& compiled,
               bool demo, bool force) {
  std::error_code ec;
  for (const auto& file : {database, compiled}) {
    if (std::filesystem::exists(file, ec)) {
      if (!force) return Fail(file.string() + " exists (use --force to replace it)");
      std::filesystem::remove(file, ec);
      if (ec) return Fail("cannot remove " + file.string());
    }
  }
  {
    auto created = CreateLayoutDatabase(database, kestrova::platform::kDefaultDatabasePassword);
    if (!created.database) return Fail(created.description);
  }
  {
    std::ofstream out(compiled, std::ios::binary);
    const std::string zeros(kCompiledLayoutFullSize, '\0');
    out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    if (!out.flush()) return Fail("cannot write " + compiled.string());
  }
  if (!demo) return true;

  StoreContext context;
  context.databaseDirectory = database.parent_path();
  context.databasePassword = kestrova::platform::kDefaultDatabasePassword;
  auto opened = Database::Open(database, context.databasePassword);
  if (!opened.database) return Fail(opened.description);
  context.database = std::move(opened.database);
  const bool ok = AddDemo(context, compiled);
  CloseLayoutDatabase(context);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path database, compiled;
  bool demo = false, force = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--database" && i + 1 < argc) {
      database = argv[++i];
    } else if (arg == "--compiled" && i + 1 < argc) {
      compiled = argv[++i];
    } else if (arg == "--demo") {
      demo = true;
    } else if (arg == "--empty") {
      demo = false;
    } else if (arg == "--force") {
      force = true;
    } else {
      return Usage();
    }
  }
  if (database.empty() || compiled.empty()) return Usage();
  if (database.filename() != kDatabaseFileName) {
    std::fprintf(stderr, "kestrova-provision: the database must be named %s\n", kDatabaseFileName);
    return 2;
  }
  return Provision(database, compiled, demo, force) ? 0 : 1;
}
