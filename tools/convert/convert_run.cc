// A kestrova-convert run: the plan, then each file on its own.
#include "tools/convert/convert_run.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "tools/convert/convert_os.h"
#include "tools/convert/convert_plan.h"

namespace kestrova::convert_tool {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string Shown(const fs::path& path) {
  const auto text = path.u8string();
  return std::string(text.begin(), text.end());
}

// The progress line of a long run: shown once a file has taken a second,
// then redrawn twice a second (in place on a terminal, a line each few
// seconds otherwise).
class ProgressLine {
 public:
  ProgressLine(const fs::path& file, std::uintmax_t size)
      : name_(Shown(file.filename())), size_(size), terminal_(ErrorStreamIsTerminal()) {}
  ~ProgressLine() {
    if (shown_ && terminal_) std::fprintf(stderr, "\r%*s\r", 79, "");
  }
  void Update(std::uint64_t done) {
    const auto now = Clock::now();
    const auto wait = terminal_ ? std::chrono::milliseconds(500) : std::chrono::seconds(5);
    if (now - start_ < std::chrono::seconds(1) || now - last_ < wait) return;
    last_ = now;
    shown_ = true;
    const int percent = size_ ? static_cast<int>(done * 100 / size_) : 100;
    std::fprintf(stderr, terminal_ ? "\r%.50s: %3d%% (%llu of %llu MB)" : "%.50s: %3d%% (%llu of %llu MB)\n",
                 name_.c_str(), percent, static_cast<unsigned long long>(done >> 20),
                 static_cast<unsigned long long>(size_ >> 20));
    std::fflush(stderr);
  }

 private:
  std::string name_;
  std::uintmax_t size_;
  bool terminal_;
  bool shown_ = false;
  Clock::time_point start_ = Clock::now(), last_{};
};

// Converts one file into a new file beside its output, then moves it in;
// on any failure the new file is removed and the error returned.
std::string ConvertFile(const Job& job, const Options& options, const convert::FontChart& chart,
                        const convert::CodePage& codePage, std::uint64_t& marks) {
  std::error_code error;
  if (!job.output.parent_path().empty()) fs::create_directories(job.output.parent_path(), error);
  if (error) return "the output folder cannot be made.";
  std::ifstream in(job.input, std::ios::binary);
  if (!in) return "the file cannot be read.";
  fs::path partial = job.output;
  partial += ".partial";
  std::ofstream out(partial, std::ios::binary | std::ios::trunc);
  if (!out) return "the output cannot be written.";
  ProgressLine progress(job.input, fs::file_size(job.input, error));
  const StreamResult result = ConvertStream(in, out, options.stream, chart, codePage,
                                            [&progress](std::uint64_t done) { progress.Update(done); });
  out.close();
  std::string failure = result.error;
  if (failure.empty() && !out) failure = "the output cannot be written (disk full?).";
  if (failure.empty() && !ReplaceWith(partial, job.output)) failure = "the output cannot be put in place.";
  if (!failure.empty()) {
    fs::remove(partial, error);
    return failure;
  }
  marks = result.marks;
  return {};
}

// A command that cannot run: its fault, with the usage when the command line is wrong.
int Refuse(const std::string& message, bool withUsage) {
  std::fprintf(stderr, "kestrova-convert: %s\n%s", message.c_str(), withUsage ? UsageText().c_str() : "");
  return kExitUsage;
}

}  // namespace

int RunConvert(const std::vector<fs::path>& args) {
  const auto parsed = ParseOptions(args);
  if (const auto* message = std::get_if<std::string>(&parsed)) return Refuse(*message, true);
  const Options& options = std::get<Options>(parsed);
  const auto chart = LoadChart(options);
  if (const auto* message = std::get_if<std::string>(&chart)) return Refuse(*message, false);
  const auto plan = PlanJobs(options);
  if (const auto* message = std::get_if<std::string>(&plan)) return Refuse(*message, false);
  const convert::CodePage codePage = SystemCodePage();
  int failed = 0;
  for (const Job& job : std::get<std::vector<Job>>(plan)) {
    std::uint64_t marks = 0;
    const std::string error =
        ConvertFile(job, options, std::get<convert::FontChart>(chart), codePage, marks);
    if (!error.empty()) {
      ++failed;
      std::fprintf(stderr, "kestrova-convert: %s: %s\n", Shown(job.input).c_str(), error.c_str());
      continue;
    }
    std::printf("%s -> %s", Shown(job.input).c_str(), Shown(job.output).c_str());
    if (marks) std::printf(" (%llu unknown marked)", static_cast<unsigned long long>(marks));
    std::printf("\n");
  }
  const auto total = std::get<std::vector<Job>>(plan).size();
  std::printf("%zu converted, %d failed.\n", total - failed, failed);
  return failed ? kExitSomeFailed : kExitConverted;
}

}  // namespace kestrova::convert_tool
