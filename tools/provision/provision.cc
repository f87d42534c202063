// kestrova-provision: writes the files an installation of Kestrova holds:
// the layout database KESTR.AMD (keyed with the default password, tables
// SYSTEM and KBL present) and the compiled layout file RVX.KBL (539 bytes).
//
//   kestrova-provision --database FILE --compiled FILE [--empty|--demo]
//                      [--default NAME] [--force|--keep] [--undo-folder DIR]
//   kestrova-provision --database FILE --compiled FILE --set-access
//   kestrova-provision --undo DIR
//
// Without --demo both tables are empty and RVX.KBL is all zeros. With --demo
// the database holds the sample layouts (sample_layouts.h): "Tamil Phonetic"
// for the sample font "Kestrova Tamil", which the setup installs with the
// program, and "Symbol Demo" for the font "Symbol". The first, or the one
// named with --default, is the default and is compiled into RVX.KBL, so typing is
// translated as soon as the typing engine is loaded.
//
// Existing files are refused unless --force (replace both) or --keep (the
// installer's upgrade). With --keep an existing database that opens with the
// machine's password is kept byte for byte; one that does not open (empty,
// cut short, damaged) is set aside as KESTR.AMD.damaged-YYYYMMDD-HHMMSS in
// its folder, never deleted, and a fresh one takes its place. RVX.KBL is
// kept when it holds the database's default layout, and rebuilt from it
// otherwise. --default NAME with --keep on a database that opens makes the
// layout NAME (any layout it holds) the machine's default: the default of
// every user who has not picked one, compiled into the machine's RVX.KBL.
//
// Every file is built beside its final place (NAME.new) and moved in only
// when it is complete, so a run killed at any moment leaves either the
// earlier file or the new one, never half of one; a later run removes the
// leftovers.
//
// --undo-folder DIR records in DIR what the run changed (undo_record.h); a
// later --undo DIR puts it back, for a setup that fails after this step.
//
// --set-access (Windows build) gives the database's folder its own access
// list: the Users group may create files there and read and write the files
// in it, but delete nothing and change no rights; administrators and the
// system have full control. RVX.KBL keeps only what it inherits from its
// folder (an earlier setup's grant to the Users group goes). Both change or
// neither does.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/convert/sample_chart.h"
#include "app/store/font_charts.h"
#include "app/store/layout_codec.h"
#include "app/store/layout_compiler.h"
#include "app/store/layout_database.h"
#include "app/store/layout_schema.h"
#include "app/store/system_settings.h"
#include "platform/secret_setting.h"
#include "shared/compiled_layout_format.h"
#include "tools/provision/provision_os.h"
#include "tools/provision/sample_layouts.h"
#include "tools/provision/undo_record.h"

namespace {

using namespace kestrova;
using namespace kestrova::store;

int Usage() {
  std::fprintf(stderr,
               "usage: kestrova-provision --database FILE --compiled FILE [--empty|--demo]"
               " [--default NAME] [--force|--keep] [--undo-folder DIR]\n"
               "       kestrova-provision --database FILE --compiled FILE --set-access\n"
               "       kestrova-provision --undo DIR\n");
  return 2;
}

// What to do with files that exist already.
enum class Existing { kRefuse, kReplace, kKeep };

struct Options {
  std::filesystem::path database, compiled;
  bool demo = false;
  std::string defaultLayout = provision::kTamilLayoutName;
  bool defaultGiven = false;  // --default was given: with --keep, the machine's new default
  Existing existing = Existing::kRefuse;
  bool setAccess = false;
  std::filesystem::path undoFolder, undo;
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
  // The sample font comes with its chart, for conversion to and from Unicode.
  std::string error;
  if (!WriteFontChart(context, provision::kTamilFontName, convert::SampleFontChart(), error)) {
    return Fail("cannot store the sample font's chart: " + error);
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
// its own link key, into the bytes of the compiled layout file. No default
// layout leaves the bytes as they are.
bool CompileDefault(StoreContext& context, std::string& bytes) {
  ReadSystemSettings(context);
  if (context.defaultLayoutName.empty()) return true;
  auto layouts = Recordset::Open(*context.database, kSelectKbl);
  if (!layouts) return Fail("cannot read table KBL");
  if (FindFirstMatch(*layouts, "NAME", context.defaultLayoutName) != 1) {
    return Fail("the default layout \"" + context.defaultLayoutName + "\" is not in the database");
  }
  context.LinkKeyCode =
      static_cast<std::uint8_t>(SafeLong(ReadFieldValue(*layouts, "LINKKEY")) & 0xFF);
  const std::string data = CompiledLayoutData(context, kCompileFull, layouts.get());
  bytes.replace(kMarkerOffset, data.size(), data);
  return true;
}

// The database password: the machine's setting, or the default.
std::string Password() { return platform::DatabasePassword(*platform::MakeSecretSetting()); }

// Where a file is built before it is moved into place.
std::filesystem::path Beside(const std::filesystem::path& file) {
  auto part = file;
  part += ".new";
  return part;
}

bool FileExists(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::exists(file, ec);
}

// Moves a complete file into its place in one step, replacing what is there.
bool MoveIntoPlace(const std::filesystem::path& part, const std::filesystem::path& file) {
  std::string error;
  if (provision::MoveReplacing(part, file, error)) return true;
  return Fail("cannot move " + Shown(part) + " to " + Shown(file) + ": " + error);
}

// Removes what an interrupted run left beside the final places.
void RemoveLeftovers(const Options& options) {
  std::error_code ec;
  for (const auto& file : {options.database, options.compiled}) std::filesystem::remove(Beside(file), ec);
}

// Builds a new database at `part`: both tables, and the sample layouts with
// the one named as the default when asked.
bool BuildDatabase(const std::filesystem::path& part, bool addDemo, const std::string& defaultLayout) {
  auto created = CreateLayoutDatabase(part, Password());
  if (!created.database) return Fail(created.description);
  if (!addDemo) return true;
  StoreContext context;
  context.database = std::move(created.database);
  const bool ok = AddDemo(context, defaultLayout);
  CloseLayoutDatabase(context);
  return ok;
}

// The whole content of a file, "" when it cannot be read.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Builds at `part` the bytes RVX.KBL should hold for the database: 539 zeros,
// or with `fromExisting` the existing file when whole, with the database's
// default layout compiled in.
bool BuildCompiled(const Options& options, const std::filesystem::path& part, bool fromExisting) {
  std::string bytes = fromExisting ? ReadAll(options.compiled) : std::string();
  if (bytes.size() < kCompiledLayoutFullSize) bytes.assign(kCompiledLayoutFullSize, '\0');
  StoreContext context;
  auto opened = Database::Open(options.database, Password());
  if (!opened.database) return Fail(Shown(options.database) + ": " + opened.description);
  context.database = std::move(opened.database);
  const bool compiled = CompileDefault(context, bytes);
  CloseLayoutDatabase(context);
  if (!compiled) return false;
  std::ofstream out(part, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) return Fail("cannot write " + Shown(part));
  return true;
}

// RVX.KBL made to hold the database's default layout. With `keepSame` an
// existing file that already holds it (its marker byte aside) stays as it is.
bool PlaceCompiled(const Options& options, bool keepSame, provision::UndoRecord& undo) {
  const auto part = Beside(options.compiled);
  if (!BuildCompiled(options, part, keepSame)) return false;
  if (keepSame && FileExists(options.compiled)) {
    const std::string now = ReadAll(options.compiled), wanted = ReadAll(part);
    if (now.size() >= kCompiledLayoutFullSize &&
        now.compare(kMarkerOffset + 1, std::string::npos, wanted, kMarkerOffset + 1) == 0) {
      std::error_code ec;
      std::filesystem::remove(part, ec);
      return true;
    }
  }
  if (!undo.SaveBefore(options.compiled)) return Fail("cannot write the undo record");
  return MoveIntoPlace(part, options.compiled);
}

// What an existing database is to a --keep run.
enum class Found { kNone, kSound, kDamaged };

// Opens the database as the program would; a file that another program holds
// or that cannot be written is neither kept nor set aside: the run stops.
bool Inspect(const std::filesystem::path& database, Found& found) {
  found = Found::kNone;
  if (!FileExists(database)) return true;
  auto opened = Database::Open(database, Password());
  if (opened.database) {
    found = Found::kSound;
    return true;
  }
  if (opened.error == OpenError::kLocked || opened.error == OpenError::kReadOnly) {
    return Fail(Shown(database) + ": " + opened.description);
  }
  std::fprintf(stderr, "kestrova-provision: %s: %s\n", Shown(database).c_str(),
               opened.description.c_str());
  found = Found::kDamaged;
  return true;
}

// Renames a database that does not open to a name that says so and when,
// beside it; it is never deleted.
bool SetAside(const std::filesystem::path& database, provision::UndoRecord& undo) {
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::strftime(stamp, sizeof stamp, ".damaged-%Y%m%d-%H%M%S", std::localtime(&now));
  auto aside = database;
  aside += stamp;
  for (int n = 2; FileExists(aside); ++n) {
    aside = database;
    aside += std::string(stamp) + "-" + std::to_string(n);
  }
  std::string error;
  if (!provision::MoveReplacing(database, aside, error)) {
    return Fail("cannot set aside " + Shown(database) + ": " + error);
  }
  std::fprintf(stderr, "kestrova-provision: the damaged database was set aside as %s\n",
               Shown(aside).c_str());
  return undo.NoteSetAside(database, aside) || Fail("cannot write the undo record");
}

bool IsSampleLayout(const std::string& name) {
  for (const auto& sample : provision::SampleLayouts()) {
    if (sample.name == name) return true;
  }
  return false;
}

// Makes the layout named with --default the machine's default of a kept
// database: the default of every user with none of their own.
bool SetMachineDefault(const Options& options, provision::UndoRecord& undo) {
  StoreContext context;
  auto opened = Database::Open(options.database, Password());
  if (!opened.database) return Fail(Shown(options.database) + ": " + opened.description);
  context.database = std::move(opened.database);
  ReadSystemSettings(context);
  auto layouts = Recordset::Open(*context.database, kSelectKbl);
  std::string error;
  bool ok = layouts && FindFirstMatch(*layouts, "NAME", options.defaultLayout) == 1;
  if (layouts) layouts->Close();
  if (!ok) error = "the layout \"" + options.defaultLayout + "\" is not in the database";
  if (ok && !undo.NoteDefault(options.database, context.defaultLayoutName)) {
    ok = false;
    error = "cannot write the undo record";
  }
  if (ok && !WriteSystemText(context, "DEFKBLNAME", options.defaultLayout, error)) {
    ok = false;
    error = "cannot set the default layout: " + error;
  }
  CloseLayoutDatabase(context);
  return ok || Fail(error);
}

// Writes the machine default a database held before an undone run.
bool RestoreMachineDefault(const std::filesystem::path& database, const std::string& name) {
  StoreContext context;
  auto opened = Database::Open(database, Password());
  if (!opened.database) return Fail(Shown(database) + ": " + opened.description);
  context.database = std::move(opened.database);
  std::string error;
  const bool ok = WriteSystemText(context, "DEFKBLNAME", name, error);
  CloseLayoutDatabase(context);
  return ok || Fail("cannot write the default layout: " + error);
}

// A fresh database in place of none (or of one set aside).
bool PlaceNewDatabase(const Options& options, provision::UndoRecord& undo) {
  if (options.demo && !IsSampleLayout(options.defaultLayout)) {
    return Fail("only a sample layout can be the default of a new database");
  }
  const auto part = Beside(options.database);
  if (!BuildDatabase(part, options.demo, options.defaultLayout)) return false;
  if (!undo.NoteCreated(options.database)) return Fail("cannot write the undo record");
  return MoveIntoPlace(part, options.database);
}

// Lays the files down as the options say.
bool PlaceFiles(const Options& options) {
  RemoveLeftovers(options);
  if (options.existing == Existing::kRefuse) {
    for (const auto& file : {options.database, options.compiled}) {
      if (FileExists(file)) {
        return Fail(Shown(file) + " exists (use --force to replace it or --keep to keep it)");
      }
    }
  }
  provision::UndoRecord undo(options.undoFolder);
  Found found = Found::kNone;
  if (options.existing == Existing::kKeep && !Inspect(options.database, found)) return false;
  if (found == Found::kDamaged && !SetAside(options.database, undo)) return false;
  if (found != Found::kSound && !PlaceNewDatabase(options, undo)) return false;
  if (found == Found::kSound && options.defaultGiven && !SetMachineDefault(options, undo)) return false;
  return PlaceCompiled(options, /*keepSame=*/found == Found::kSound, undo);
}

// Notes the access list of a file or folder before it changes.
bool SaveAccess(const std::filesystem::path& entry, provision::UndoRecord& undo) {
  std::string error, before;
  if (!provision::ReadAccess(entry, before, error)) {
    return Fail("cannot read the access list of " + Shown(entry) + ": " + error);
  }
  return undo.NoteAccess(entry, before) || Fail("cannot write the undo record");
}

// Gives the database's folder its access list and leaves RVX.KBL to what it
// inherits; when the second step fails the first is put back.
bool SetAccess(const Options& options) {
  const auto folder = options.database.parent_path();
  std::string error, folderBefore;
  if (!provision::ReadAccess(folder, folderBefore, error)) {
    return Fail("cannot read the access list of " + Shown(folder) + ": " + error);
  }
  provision::UndoRecord undo(options.undoFolder);
  if (!undo.NoteAccess(folder, folderBefore)) return Fail("cannot write the undo record");
  if (!SaveAccess(options.compiled, undo)) return false;
  if (!provision::SetDataFolderAccess(folder, error)) {
    return Fail("cannot set the access list of " + Shown(folder) + ": " + error);
  }
  if (provision::LeaveToInheritedAccess(options.compiled, error)) return true;
  Fail("cannot set the access list of " + Shown(options.compiled) + ": " + error);
  std::string undoError;
  if (!provision::RestoreAccess(folder, folderBefore, undoError)) {
    Fail("cannot put back the access list of " + Shown(folder) + ": " + undoError);
  }
  return false;
}

bool Undo(const Options& options) {
  std::string errors;
  if (provision::UndoRecorded(options.undo, RestoreMachineDefault, errors)) return true;
  return Fail("could not put everything back: " + errors);
}

bool Provision(const Options& options) {
  if (!options.undo.empty()) return Undo(options);
  if (options.setAccess) return SetAccess(options);
  return PlaceFiles(options);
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
      options.defaultGiven = true;
    } else if (arg == "--force" || arg == "--keep") {
      options.existing = arg == "--force" ? Existing::kReplace : Existing::kKeep;
    } else if (arg == "--set-access") {
      options.setAccess = true;
    } else if (arg == "--undo-folder" && hasValue) {
      options.undoFolder = args[++i];
    } else if (arg == "--undo" && hasValue) {
      options.undo = args[++i];
    } else {
      return false;
    }
  }
  if (!options.undo.empty()) return args.size() == 2;
  return !options.database.empty() && !options.compiled.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(provision::CommandLineArguments(argc, argv), options)) return Usage();
  if (!options.undo.empty()) return Provision(options) ? 0 : 1;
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
