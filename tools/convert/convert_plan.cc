// The command line, the chart and the files of a kestrova-convert run.
#include "tools/convert/convert_plan.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "app/convert/sample_chart.h"
#include "app/layout_file/layout_file.h"

namespace kestrova::convert_tool {
namespace {

namespace fs = std::filesystem;

// The size is checked before reading, so a chart file of at most 1 MiB is read into memory whole.
constexpr std::uintmax_t kMaxChartFileBytes = 1024 * 1024;

std::string Shown(const fs::path& path) {
  // Copying through iterators works whether u8string yields std::string or std::u8string, giving
  // UTF-8 text for messages and option comparison.
  const auto text = path.u8string();
  return std::string(text.begin(), text.end());
}

// One option with its value; an error text when the value is missing or wrong.
std::string ReadValueOption(const std::string& name, const std::string& value, Options& options) {
  // Only names TakesValue accepts reach here, so the final branch handles --in-encoding and
  // --out-encoding; u8path reads the value as UTF-8, as Shown wrote it.
  if (name == "--chart") {
    options.chartFile = fs::u8path(value);
  } else if (name == "-o" || name == "--output") {
    options.output = fs::u8path(value);
  } else {
    const auto encoding = convert::EncodingOfName(value);
    // Returns before storing anything, so options keep their earlier encoding.
    if (!encoding) return "Unknown encoding \"" + value + "\": use utf8, utf16le, utf16be or codepage.";
    if (name == "--in-encoding") {
      options.stream.inEncoding = *encoding;
    } else {
      options.stream.outEncoding = *encoding;
    }
  }
  return {};
}

bool TakesValue(const std::string& arg) {
  // Must name exactly the options ReadValueOption handles; any other name listed here would fall
  // into its encoding branch.
  return arg == "--chart" || arg == "-o" || arg == "--output" || arg == "--in-encoding" ||
         arg == "--out-encoding";
}

}  // namespace

std::string UsageText() {
  return "Usage: kestrova-convert --to-unicode|--to-legacy --chart FILE|--sample-font\n"
         "                        [--in-encoding E] [--out-encoding E] [--bom] [-o OUTPUT] INPUT...\n"
         "  --chart FILE     a font chart, or a Kestrova layout file carrying one\n"
         "  --sample-font    the chart of the sample font Kestrova Tamil\n"
         "  E                utf8, utf16le, utf16be or codepage (the system code page)\n"
         "  -o OUTPUT        a folder (a file for one input file); without it each output\n"
         "                   goes beside its input as NAME.unicode.EXT or NAME.legacy.EXT\n"
         "  --bom            start UTF-8 output with a byte-order mark\n"
         "Input encoding: its byte-order mark, else --in-encoding, else codepage for\n"
         "--to-unicode and utf8 for --to-legacy. Folders are converted with all their files.\n";
}

std::variant<Options, std::string> ParseOptions(const std::vector<fs::path>& args) {
  Options options;
  std::optional<Direction> direction;
  std::optional<convert::Encoding> outEncoding;
  // A later occurrence of an option overwrites an earlier one; anything not starting with '-' is
  // an input.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string arg = Shown(args[i]);
    if (arg == "--to-unicode" || arg == "--to-legacy") {
      direction = arg == "--to-unicode" ? Direction::kToUnicode : Direction::kToLegacy;
    } else if (arg == "--sample-font") {
      options.sampleFont = true;
    } else if (arg == "--bom") {
      options.stream.utf8Mark = true;
    } else if (TakesValue(arg)) {
      if (i + 1 >= args.size()) return "The option " + arg + " needs a value.";
      // ++i consumes the value so it is not read again as an option or input; a value starting
      // with '-' is still taken as the value.
      if (auto error = ReadValueOption(arg, Shown(args[++i]), options); !error.empty()) return error;
      // Kept apart because the default output encoding depends on the direction, which may come
      // later on the line, and outEncoding is overwritten below.
      if (arg == "--out-encoding") outEncoding = options.stream.outEncoding;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return "Unknown option " + arg + ".";
    } else {
      options.inputs.push_back(args[i]);
    }
  }
  if (!direction) return "Say which way: --to-unicode or --to-legacy.";
  // Exactly one chart source: both given (true == true) or neither (false == false) is refused.
  if (options.sampleFont == !options.chartFile.empty()) return "Name the chart: --chart FILE or --sample-font.";
  if (options.inputs.empty()) return "Name the files or folders to convert.";
  options.stream.direction = *direction;
  // For example, --to-legacy without --out-encoding writes the code page.
  options.stream.outEncoding = outEncoding.value_or(UsualOutputEncoding(*direction));
  return options;
}

std::variant<convert::FontChart, std::string> LoadChart(const Options& options) {
  if (options.sampleFont) return convert::SampleFontChart();
  const std::string shown = Shown(options.chartFile);
  std::error_code error;
  // A missing or unreadable file fails here, before any read.
  const auto size = fs::file_size(options.chartFile, error);
  if (error) return shown + ": the chart cannot be read.";
  if (size > kMaxChartFileBytes) return shown + ": too large for a chart.";
  std::ifstream file(options.chartFile, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  const std::string bytes = text.str();
  // The marker must start within the first four bytes, leaving room for a byte-order mark before
  // it; npos fails the test.
  if (bytes.find("Kestrova Layout") < 4) {
    auto layout = layout_file::ReadLayoutText(bytes);
    if (auto* failed = std::get_if<layout_file::ReadError>(&layout)) return shown + ": " + failed->Describe();
    auto& record = std::get<layout_file::LayoutRecord>(layout);
    if (!record.chart) return shown + ": the layout file carries no font chart.";
    return *record.chart;
  }
  auto chart = convert::ReadChartText(bytes);
  if (auto* failed = std::get_if<convert::ChartReadError>(&chart)) return shown + ": " + failed->Describe();
  return std::get<convert::FontChart>(chart);
}

namespace {

// NAME.unicode.EXT or NAME.legacy.EXT beside the input.
fs::path BesideOutput(const fs::path& input, Direction direction) {
  // For example, in/notes.txt gives in/notes.unicode.txt, and README gives README.legacy.
  fs::path name = input.stem();
  name += direction == Direction::kToUnicode ? ".unicode" : ".legacy";
  name += input.extension();
  return input.parent_path() / name;
}

// The files under a folder, in name order, each with its path below it.
std::vector<fs::path> FilesUnder(const fs::path& folder, std::error_code& error) {
  std::vector<fs::path> files;
  // The loop stops at the first error, which stays in `error` for the caller.
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    // Only regular files become jobs; a failed check also ends the walk.
    if (it->is_regular_file(error)) files.push_back(it->path());
  }
  // Sorting the full paths fixes the order across the whole tree, so runs list and convert files
  // in the same order.
  std::sort(files.begin(), files.end());
  return files;
}

// Adds the jobs of one input (a file or a folder); an error text on failure.
std::string AddJobs(const Options& options, const fs::path& input, std::vector<Job>& jobs) {
  std::error_code error;
  const bool folder = fs::is_directory(input, error);
  if (!folder) {
    if (!fs::is_regular_file(input, error)) return Shown(input) + ": no such file or folder.";
    fs::path output = BesideOutput(input, options.stream.direction);
    if (options.output) {
      // An existing folder receives the file under its own name; anything else is taken as the
      // output file itself, and PlanJobs refuses that for several files.
      output = fs::is_directory(*options.output) ? *options.output / input.filename() : *options.output;
    }
    jobs.push_back({input, output});
    return {};
  }
  if (!options.output) return Shown(input) + ": a folder needs an output folder (-o).";
  for (const fs::path& file : FilesUnder(input, error)) {
    // For example, input docs with -o out turns docs/a/b.txt into out/docs/a/b.txt, keeping the
    // folder's name.
    jobs.push_back({file, *options.output / input.filename() / file.lexically_relative(input)});
  }
  // Jobs already added stay, but PlanJobs returns the error and drops them.
  if (error) return Shown(input) + ": the folder cannot be read.";
  return {};
}

}  // namespace

std::variant<std::vector<Job>, std::string> PlanJobs(const Options& options) {
  std::vector<Job> jobs;
  for (const fs::path& input : options.inputs) {
    if (auto error = AddJobs(options, input, jobs); !error.empty()) return error;
  }
  // A folder holding a single file still counts as several, so it needs an existing output folder.
  const bool oneFile = jobs.size() == 1 && !fs::is_directory(options.inputs.front());
  if (options.output && !oneFile && !fs::is_directory(*options.output)) {
    return Shown(*options.output) + ": several files need an output folder that exists.";
  }
  std::set<fs::path> inputs, outputs;
  // weakly_canonical resolves the existing part of each path, so different spellings of one file
  // compare equal even when the output does not exist yet.
  for (const Job& job : jobs) inputs.insert(fs::weakly_canonical(job.input));
  for (const Job& job : jobs) {
    const fs::path output = fs::weakly_canonical(job.output);
    if (inputs.count(output)) return Shown(job.output) + ": the output would replace an input.";
    // For example, a/x.txt and b/x.txt with -o out both map to out/x.txt.
    if (!outputs.insert(output).second) return Shown(job.output) + ": two inputs would give this output.";
  }
  return jobs;
}

}  // namespace kestrova::convert_tool
