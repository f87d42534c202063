// kestrova-convert's entry point.
#include <filesystem>
#include <vector>

#include "tools/convert/convert_run.h"

int main(int argc, char** argv) {
  // Skips argv[0], the program name; each remaining argument becomes a path for RunConvert to
  // parse.
  std::vector<std::filesystem::path> args(argv + 1, argv + argc);
  return kestrova::convert_tool::RunConvert(args);
}
