// Writes the hook filter's key cases as JSON for the 32-bit library's
// emulated test (tests/hooklib/emulated/): the scenario table of the native
// tests with its expectations, and seeded random message streams whose
// expectations come from running this native filter over the in-memory
// system. The emulated machine code must give the same, message for message.
//   hook_filter_cases [STREAMS [STEPS]]  > cases.json
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "hooklib/compiled_layout.h"
#include "hooklib/key_filter.h"
#include "hooklib/key_translation.h"
#include "shared/compiled_layout_format.h"
#include "tests/hooklib/fake_hook_os.h"
#include "tests/hooklib/key_filter_scenarios.h"

namespace kestrova::testing {
namespace {

// A step with the time and thread the glue reads from the message record.
struct TimedStep {
  Step step;
  std::uint32_t time = 0;
  std::uint32_t thread = 1;
};

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 15]);
  }
  return out;
}

void PrintStep(const TimedStep& t, bool last) {
  const Step& s = t.step;
  std::printf("      {\"held\": [");
  bool first = true;
  for (int key : s.held) {
    std::printf("%s%d", first ? "" : ", ", key);
    first = false;
  }
  std::printf("], \"message\": %u, \"code\": %u, \"expectMessage\": %u, \"expectCode\": %u, "
              "\"removed\": %s, \"hasWindow\": %s, \"time\": %u, \"thread\": %u}%s\n",
              s.message, s.code, s.expectMessage, s.expectCode, s.removed ? "true" : "false",
              s.hasWindow ? "true" : "false", t.time, t.thread, last ? "" : ",");
}

void PrintCase(const std::string& label, const std::string& layout, const std::vector<TimedStep>& steps,
               bool last) {
  std::printf("  {\"label\": \"%s\", \"layout\": \"%s\", \"steps\": [\n", label.c_str(), Hex(layout).c_str());
  for (std::size_t i = 0; i < steps.size(); ++i) PrintStep(steps[i], i + 1 == steps.size());
  std::printf("  ]}%s\n", last ? "" : ",");
}

// A layout with most entries assigned (some to codes of 32 and under, which
// the Ctrl and Alt gates treat as unassigned) and a link key.
std::string RandomLayout(std::mt19937& rng) {
  std::string bytes(kCompiledLayoutFullSize, '\0');
  for (int i = kBlocksOffset; i < kCompiledLayoutFullSize; ++i) {
    if (rng() % 10 < 6) bytes[i] = static_cast<char>(rng() % 256);
  }
  const char linkKeys[] = "QKJ5 ";
  bytes[kLinkKeyOffset] = rng() % 5 == 0 ? 0 : linkKeys[rng() % 5];
  return bytes;
}

// One message as typing produces them: key-downs of letters, digits, space,
// function keys, modifiers and others; their characters; key-ups; Alt
// key-downs; now and then peeked, or for no window.
Step RandomMessage(std::mt19937& rng) {
  static const int kKeys[] = {'A', 'K', 'Q', 'J', 'V', 'X', 'C', 'Z', '1', '5', '0', ' ', 8, 13, 9,
                              kVkShift, kVkControl, kVkMenu, kVkF1, kVkF2, 116, kVkF11, kVkF12,
                              kVkNumLock, kVkScrollLock, 37, 186, 222};
  static const std::uint32_t kMessages[] = {kMsgKeyDown, kMsgKeyDown, kMsgChar, kMsgChar, kMsgKeyUp,
                                            kMsgSysKeyDown};
  static const int kModifiers[] = {kVkShift, kVkControl, kVkMenu, kVkF2, kVkF11, kVkF12};
  Step s{};
  for (int m : kModifiers) {
    if (rng() % 6 == 0) s.held.insert(m);
  }
  s.message = kMessages[rng() % 6];
  s.code = s.message == kMsgChar ? static_cast<std::uint32_t>(rng() % 256)
                                 : static_cast<std::uint32_t>(kKeys[rng() % (sizeof kKeys / sizeof kKeys[0])]);
  if (s.message == kMsgChar && rng() % 2 == 0) s.code = 'a' + rng() % 26;
  s.removed = rng() % 5 != 0;
  s.hasWindow = rng() % 25 != 0;
  return s;
}

// Runs the stream through the native filter (one hook call per message, as
// the library makes it) and fills in what the application receives.
std::vector<TimedStep> RandomStream(std::mt19937& rng, const std::string& layout, int count) {
  fakeos::Reset();
  ClearProcessLayout();
  ResetProcessHookState();
  fakeos::System().files["C:\\WINDOWS\\RVX.KBL"].bytes = layout;
  std::vector<TimedStep> steps;
  std::uint32_t time = 1000;
  for (int i = 0; i < count; ++i) {
    TimedStep t{RandomMessage(rng), time, rng() % 4 == 0 ? 2u : 1u};
    if (rng() % 3 != 0) time += 1 + rng() % 20;  // a character often shares its key-down's time
    fakeos::System().heldKeys = t.step.held;
    HookMessage msg{t.step.hasWindow, t.step.message, t.step.code, t.time, 0};
    if (IsKeyboardMessageNumber(msg.message)) msg.thread = t.thread;
    { const HookCall call(&msg, msg, t.step.removed); }
    t.step.expectMessage = msg.message;
    t.step.expectCode = msg.code;
    steps.push_back(t);
  }
  return steps;
}

}  // namespace
}  // namespace kestrova::testing

int main(int argc, char** argv) {
  using namespace kestrova::testing;
  const int streams = argc > 1 ? std::atoi(argv[1]) : 8;
  const int stepsPerStream = argc > 2 ? std::atoi(argv[2]) : 150;
  std::printf("[\n");
  const auto& scenarios = KeyFilterScenarios();
  for (const Scenario& s : scenarios) {
    std::vector<TimedStep> steps;
    for (const Step& step : s.steps) steps.push_back({step, 0, 1});
    PrintCase(std::string("table: ") + s.label, ScenarioLayoutBytes(), steps, streams == 0 && &s == &scenarios.back());
  }
  for (int seed = 1; seed <= streams; ++seed) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    const std::string layout = RandomLayout(rng);
    PrintCase("stream of seed " + std::to_string(seed), layout, RandomStream(rng, layout, stepsPerStream),
              seed == streams);
  }
  std::printf("]\n");
  return 0;
}
