// kestrova-provision: writes the files an installation of Kestrova holds:
// the layout database KESTR.AMD (keyed with the default password, tables
// SYSTEM and KBL present) and the compiled layout file RVX.KBL (539 bytes).
//
//   kestrova-provision --database FILE --compiled FILE [--empty|--demo]
//                      [--default NAME] [--force|--keep] [--grant-users]
//
// Without --demo both tables are empty and RVX.KBL is all zeros. With --demo
// the database holds the sample layouts (sample_layouts.h): "Tamil Phonetic"
// for the sample font "Kestrova Tamil", which the setup installs with the
// program, and "Symbol Demo" for the font "Symbol". The first, or the one
// named with --default, is the default and is compiled into RVX.KBL, so
// typing is translated as soon as the typing engine is loaded.
//
// Existing files are refused unless --force (replace both) or --keep (the
// installer's upgrade: an existing database is kept byte for byte; a missing
// RVX.KBL beside it is written afresh with the database's default layout).
// --grant-users (Windows build) gives the Users group modify rights on
// exactly the two files, so a program run by a user who is not an
// administrator can open the database read-write and rewrite RVX.KBL.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/store/layout_codec.h"
#include "app/store/layout_compiler.h"
#include "app/store/layout_database.h"
#include "app/store/layout_schema.h"
#include "platform/secret_setting.h"
#include "shared/compiled_layout_format.h"
#include "tools/provision/provision_os.h"
#include "tools/provision/sample_layouts.h"

namespace {

using namespace kestrova;
using namespace kestrova::store;

int Usage() {
  std::fprintf(stderr,
               "usage: kestrova-provision --database FILE --compiled FILE [--empty|--demo]"
               " [--default NAME] [--force|--keep] [--grant-users]\n");
  return 2;
}

// What to do with files that exist already.
enum class Existing { kRefuse, kReplace, kKeep };

struct Options {
  std::filesystem::path database, compiled;
  bool demo = false;
  std::string defaultLayout = provision::kTamilLayoutName;
  Existing existing = Existing::kRefuse;
  bool grantUsers = false;
};

// A path as UTF-8 text, for messages and for comparing options.
std::string Shown(const std::filesystem::path& path) {
  const auto text = path.u8string();
  return std::string(text.begin(), text.end());
}

bool Fail(const std::string& text) {
  std::fprintf(stderr, "kestrova-provision: %s\n", text.c_str());
  return false;
}

// Adds one sample layout to table KBL.
bool AddSampleLayout(Recordset& layouts, const provision::SampleLayout& sample) {
  const auto encoded = EncodeAssignments(sample.assignments);
  if (!layouts.AddNew() || !layouts.SetField("NAME", sample.name) ||
      !layouts.SetField("FONTNAME", sample.fontName) ||
      !layouts.SetField("VALUES", encoded.values) ||
      !layouts.SetField("VALUES1", encoded.values1) ||
      !layouts.SetField("LINKKEY", std::int64_t{sample.linkKey}) || !layouts.Update()) {
    return Fail("cannot add the sample layout " + sample.name + ": " + layouts.LastError());
  }
  return true;
}

// Adds the sample layouts and makes the one named the default.
bool AddDemo(StoreContext& context, const std::string& defaultLayout) {
  auto layouts = Recordset::Open(*context.database, kSelectKbl);
  if (!layouts) return Fail("cannot read table KBL");
  for (const auto& sample : provision::SampleLayouts()) {
    if (!AddSampleLayout(*layouts, sample)) return false;
  }
  auto system = Recordset::Open(*context.database, kSelectSystem);
  if (!system || !system->AddNew() || !system->SetField("DEFKBLNAME", defaultLayout) ||
      !system->SetField("COMPAWITH", std::int64_t{1}) || !system->Update()) {
    return Fail("cannot set the default layout");
  }
  layouts->Close();
  system->Close();
  return true;
}

// Compiles the database's default layout (DEFKBLNAME of table SYSTEM), with
// its own link key, into the compiled layout file. No default layout leaves
// the file as it is.
bool CompileDefault(StoreContext& context, const std::filesystem::path& compiled) {
  ReadSystemSettings(context);
  if (context.defaultLayoutName.empty()) return true;
  auto layouts = Recordset::Open(*context.database, kSelectKbl);
  if (!layouts) return Fail("cannot read table KBL");
  if (FindFirstMatch(*layouts, "NAME", context.defaultLayoutName) != 1) {
    return Fail("the default layout \"" + context.defaultLayoutName + "\" is not in the database");
  }
  context.windowsDirectory = compiled.parent_path();
  context.LinkKeyCode =
      static_cast<std::uint8_t>(SafeLong(ReadFieldValue(*layouts, "LINKKEY")) & 0xFF);
  std::string message;
  context.systemMessage = [&message](const std::string& text) { message = text; };
  if (WriteCompiledLayout(context, kCompileFull, layouts.get()) != 1) {
    return Fail("cannot compile the default layout: " + message);
  }
  return true;
}

// Opens the database just written or kept, adds the sample layout when asked,
// and compiles the default layout into RVX.KBL.
bool FillCompiled(const std::filesystem::path& database, const std::filesystem::path& compiled,
                  bool addDemo, const std::string& defaultLayout = {}) {
  StoreContext context;
  context.databaseDirectory = database.parent_path();
  context.databasePassword = kestrova::platform::kDefaultDatabasePassword;
  auto opened = Database::Open(database, context.databasePassword);
  if (!opened.database) return Fail(Shown(database) + ": " + opened.description);
  context.database = std::move(opened.database);
  const bool ok = (!addDemo || AddDemo(context, defaultLayout)) && CompileDefault(context, compiled);
  CloseLayoutDatabase(context);
  return ok;
}

bool WriteZeros(const std::filesystem::path& compiled) {
  std::ofstream out(compiled, std::ios::binary | std::ios::trunc);
  const std::string zeros(kCompiledLayoutFullSize, '\0');
  out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
  if (!out.flush()) return Fail("cannot write " + Shown(compiled));
  return true;
}

bool FileExists(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::exists(file, ec);
}

// Keeps an existing database: only a missing RVX.KBL is written, from the
// database's default layout. A database that cannot be read is still kept;
// the program says what is wrong with it when it starts.
bool KeepExisting(const Options& options) {
  if (FileExists(options.compiled)) return true;
  if (!WriteZeros(options.compiled)) return false;
  if (!FillCompiled(options.database, options.compiled, false)) {
    std::fprintf(stderr, "kestrova-provision: %s kept; %s holds no layout\n",
                 Shown(options.database).c_str(), Shown(options.compiled).c_str());
  }
  return true;
}

bool WriteFresh(const Options& options) {
  std::error_code ec;
  for (const auto& file : {options.database, options.compiled}) {
    if (!std::filesystem::exists(file, ec)) continue;
    if (options.existing == Existing::kRefuse) {
      return Fail(Shown(file) + " exists (use --force to replace it or --keep to keep it)");
    }
    std::filesystem::remove(file, ec);
    if (ec) return Fail("cannot remove " + Shown(file));
  }
  {
    auto created =
        CreateLayoutDatabase(options.database, kestrova::platform::kDefaultDatabasePassword);
    if (!created.database) return Fail(created.description);
  }
  if (!WriteZeros(options.compiled)) return false;
  return !options.demo ||
         FillCompiled(options.database, options.compiled, true, options.defaultLayout);
}

bool Provision(const Options& options) {
  const bool keep = options.existing == Existing::kKeep && FileExists(options.database);
  if (!(keep ? KeepExisting(options) : WriteFresh(options))) return false;
  if (!options.grantUsers) return true;
  for (const auto& file : {options.database, options.compiled}) {
    std::string error;
    if (!provision::GrantUsersModify(file, error)) {
      return Fail("cannot grant the Users group access to " + Shown(file) + ": " + error);
    }
  }
  return true;
}

bool IsSampleLayout(const std::string& name) {
  for (const auto& sample : provision::SampleLayouts()) {
    if (sample.name == name) return true;
  }
  return false;
}

// Reads the options; false on anything it does not know.
bool ParseOptions(const std::vector<std::filesystem::path>& args, Options& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string arg = Shown(args[i]);
    const bool hasValue = i + 1 < args.size();
    if (arg == "--database" && hasValue) {
      options.database = args[++i];
    } else if (arg == "--compiled" && hasValue) {
      options.compiled = args[++i];
    } else if (arg == "--demo" || arg == "--empty") {
      options.demo = arg == "--demo";
    } else if (arg == "--default" && hasValue) {
      options.defaultLayout = Shown(args[++i]);
    } else if (arg == "--force" || arg == "--keep") {
      options.existing = arg == "--force" ? Existing::kReplace : Existing::kKeep;
    } else if (arg == "--grant-users") {
      options.grantUsers = true;
    } else {
      return false;
    }
  }
  return !options.database.empty() && !options.compiled.empty() &&
         IsSampleLayout(options.defaultLayout);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(provision::CommandLineArguments(argc, argv), options)) return Usage();
  if (options.database.filename() != kDatabaseFileName) {
    std::fprintf(stderr, "kestrova-provision: the database must be named %s\n", kDatabaseFileName);
    return 2;
  }
  if (options.compiled.filename() != kCompiledLayoutFileName) {
    std::fprintf(stderr, "kestrova-provision: the compiled layout file must be named %s\n",
                 kCompiledLayoutFileName);
    return 2;
  }
  return Provision(options) ? 0 : 1;
}
