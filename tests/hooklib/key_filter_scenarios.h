// The filter's table of key scenarios: each a sequence of messages with the
// held keys and what the application must receive, over one layout. The
// native filter's tests run it, and the exported copy (hook_filter_cases)
// feeds the 32-bit library's machine code run in a CPU emulator, so both
// builds are held to the same table, message for message.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace kestrova::testing {

// One message through the filter and what the application should receive.
struct Step {
  std::set<int> held;
  std::uint32_t message;
  std::uint32_t code;
  std::uint32_t expectMessage;
  std::uint32_t expectCode;
  bool removed = true;
  bool hasWindow = true;
};

struct Scenario {
  const char* label;
  std::vector<Step> steps;
};

// The layout of the typical keystroke road: k gives 170, the link key Q turns
// a k into 200, and a few assignments of every key type.
std::string ScenarioLayoutBytes();

// 'K' is VK 75, 'Q' VK 81; the first key-down of each scenario loads the layout.
const std::vector<Scenario>& KeyFilterScenarios();

}  // namespace kestrova::testing
