// kestrova-convert's entry point: wide arguments, so any file name arrives
// whole.
#include <filesystem>
#include <vector>

#include "tools/convert/convert_run.h"

int wmain(int argc, wchar_t** argv) {
  std::vector<std::filesystem::path> args(argv + 1, argv + argc);
  return kestrova::convert_tool::RunConvert(args);
}
