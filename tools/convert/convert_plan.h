// What kestrova-convert was asked: the options of its command line, the
// chart, and each input file with the output it becomes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/convert/font_chart.h"
#include "tools/convert/convert_stream.h"

namespace kestrova::convert_tool {

struct Options {
  StreamSettings stream;
  std::filesystem::path chartFile;  // empty with --sample-font
  bool sampleFont = false;
  std::optional<std::filesystem::path> output;
  std::vector<std::filesystem::path> inputs;
};

// The options, or what is wrong with the command line.
std::variant<Options, std::string> ParseOptions(const std::vector<std::filesystem::path>& args);

// The usage text.
std::string UsageText();

// The chart the options name: a chart file, a layout file carrying one, or
// the sample font's; or why it cannot be read.
std::variant<convert::FontChart, std::string> LoadChart(const Options& options);

// One file to convert.
struct Job {
  std::filesystem::path input, output;
};

// Every input file (folders walked, in name order) with its output: under
// -o (a folder, or a file for a single input file), else beside the input
// as NAME.unicode.EXT or NAME.legacy.EXT. Refuses a plan whose output would
// be one of the inputs, or folders without -o.
std::variant<std::vector<Job>, std::string> PlanJobs(const Options& options);

}  // namespace kestrova::convert_tool
