// kestrova-convert: converts text files and folders between a legacy font's
// codes and Unicode through the font's chart.
//
//   kestrova-convert --to-unicode|--to-legacy (--chart FILE | --sample-font)
//                    [--in-encoding E] [--out-encoding E] [--bom] [-o OUTPUT]
//                    INPUT...
//
// Each file is independent: a bad one is reported and skipped, the others
// convert. Inputs are only read. An output is written beside its place and
// moved there when whole, so it is complete or absent.
#pragma once

#include <filesystem>
#include <vector>

namespace kestrova::convert_tool {

// Exit codes: all converted, some files failed, the command itself is wrong.
inline constexpr int kExitConverted = 0;
inline constexpr int kExitSomeFailed = 1;
inline constexpr int kExitUsage = 2;

int RunConvert(const std::vector<std::filesystem::path>& args);

}  // namespace kestrova::convert_tool
