// The typing switch key: its text, its setting and its registration.
#include "app/shell/switch_key.h"

#include <cctype>
#include <vector>

#include "app/shell/typing_engine.h"
#include "app/shell/user_settings.h"
#include "app/store/system_settings.h"
#include "app/ui/dialogs/message_box.h"
#include "platform/hotkeys.h"

namespace kestrova::shell {

namespace {

// The three function-key codes frame VirtualKeyOf's F-key range: F1 is kVkF1, F24 is kVkF1 + 23,
// and F12 falls between them.
constexpr int kVkF1 = 0x70;
constexpr int kVkF12 = 0x7B;
constexpr int kVkF24 = 0x87;

// One modifier's spellings: `text` is written back by KeyCombinationText, and both it
// (upper-cased) and `alias` are read by ModifierBit.
struct ModifierName {
  const char* text;  // as the program writes it
  const char* alias;
  unsigned bit;
};
// In the order the program writes them.
constexpr ModifierName kModifiers[] = {
    {"Ctrl", "CONTROL", platform::kHotkeyControl},
    {"Alt", "ALT", platform::kHotkeyAlt},
    {"Shift", "SHIFT", platform::kHotkeyShift},
    {"Win", "WINDOWS", platform::kHotkeyWin},
};

// Upper-cases and drops every space, so "ctrl + shift + f11" becomes "CTRL+SHIFT+F11"; callers
// compare only such words.
std::string Upper(std::string_view text) {
  std::string upper;
  for (char c : text) {
    if (c != ' ') upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return upper;
}

// The modifier bit a word names, 0 for none.
unsigned ModifierBit(const std::string& word) {
  for (const ModifierName& m : kModifiers) {
    // A word matches either spelling, so "CTRL" and "CONTROL" both give the Control bit.
    if (word == Upper(m.text) || word == m.alias) return m.bit;
  }
  return 0;
}

// The virtual key a word names (A-Z, 0-9, F1-F24 but F12), 0 for none.
int VirtualKeyOf(const std::string& word) {
  if (word.size() == 1 && (std::isupper(static_cast<unsigned char>(word[0])) ||
                           std::isdigit(static_cast<unsigned char>(word[0])))) {
    // Letters and digits are their own key codes, so KeyCombinationText can write them back as the
    // same character.
    return word[0];
  }
  if (word.size() < 2 || word.size() > 3 || word[0] != 'F') return 0;
  int number = 0;
  for (std::size_t i = 1; i < word.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(word[i]))) return 0;
    number = number * 10 + (word[i] - '0');
  }
  // "F11" gives number 11 and key kVkF1 + 10; "F0" gives number 0, and "F25" passes kVkF24, so
  // both are refused.
  const int key = kVkF1 + number - 1;
  if (number < 1 || key > kVkF24 || key == kVkF12) return 0;
  return key;
}

std::vector<std::string> SplitOnPlus(const std::string& text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  // Using `<=` keeps empty words: "" gives one empty word, and "K+" gives "K" and "", which fails
  // VirtualKeyOf and so fails the parse.
  while (start <= text.size()) {
    // When no '+' remains, find gives npos, which min turns into the text's end.
    const auto end = std::min(text.find('+', start), text.size());
    words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// Registers `combination` for the main window; an "Off" one needs nothing.
bool RegisterCombination(ShellContext& shell, const KeyCombination& combination) {
  // "Off" has no key, so it counts as held without asking the system.
  if (combination.virtualKey == 0) return true;
  if (shell.mainWindow == nullptr) return false;
  return shell.Platform().hotkeys.Register(*shell.mainWindow, kSwitchKeyId, combination.modifiers,
                                           combination.virtualKey);
}

// Registers the text's combination and notes it; false when refused.
bool HoldSwitchKey(ShellContext& shell, const std::string& text) {
  // Whatever was held is given back first; on a failed parse or refusal nothing is held
  // afterwards.
  UnregisterSwitchKey(shell);
  const auto combination = ParseKeyCombination(text);
  if (!combination || !RegisterCombination(shell, *combination)) return false;
  // Off is noted as not registered, so UnregisterSwitchKey and OnSwitchKey skip it.
  shell.switchKey.registered = combination->virtualKey != 0;
  // The canonical text is noted, not the text as given.
  shell.switchKey.text = KeyCombinationText(*combination);
  return true;
}

void TellKeyTaken(ShellContext& shell, const std::string& text) {
  ShowSystemMessage(shell.ui, "The Switch Key " + text + " Is Used By Another Program.\r"
                              "Kestrova Runs On Without It: Choose Another With Switch Key.");
}

// The input box of "&Switch Key"; none when it was not closed with Enter.
std::optional<std::string> AskSwitchKey(ShellContext& shell, const std::string& present) {
  std::string answer = ShowInputBox(shell.ui, "Quillmarsh Kestrova (Switch Key)", 130, 270, 300,
                                    100, 200, "Typing Switch Key (Or Off) ", present, 40, 0,
                                    12632256, 16777215, 9181192, "ARIAL", 10, "1");
  if (shell.ui.glIBKey != 13) return std::nullopt;
  return answer;
}

}  // namespace

std::optional<KeyCombination> ParseKeyCombination(std::string_view text) {
  const std::string upper = Upper(text);
  // "off" in any case gives the empty combination, which means no switch key.
  if (upper == Upper(kSwitchKeyOff)) return KeyCombination{};
  KeyCombination combination;
  for (const std::string& word : SplitOnPlus(upper)) {
    const unsigned bit = ModifierBit(word);
    const int key = bit == 0 ? VirtualKeyOf(word) : 0;
    // A word that is not a modifier must be a key, and only one key is allowed, so "K+J" and
    // "Ctrl+Foo" are refused; a repeated modifier only sets its bit again.
    if (bit == 0 && (key == 0 || combination.virtualKey != 0)) return std::nullopt;
    combination.modifiers |= bit;
    if (key != 0) combination.virtualKey = key;
  }
  const unsigned needed = platform::kHotkeyControl | platform::kHotkeyAlt | platform::kHotkeyWin;
  // Shift alone is not enough: "Shift+K" is refused, while "Alt+Shift+K" is read.
  if (combination.virtualKey == 0 || (combination.modifiers & needed) == 0) return std::nullopt;
  return combination;
}

std::string KeyCombinationText(const KeyCombination& combination) {
  if (combination.virtualKey == 0) return kSwitchKeyOff;
  std::string text;
  for (const ModifierName& m : kModifiers) {
    // Modifiers come out in kModifiers' order whatever order they were typed in, so
    // "shift+ctrl+f11" becomes "Ctrl+Shift+F11".
    if ((combination.modifiers & m.bit) != 0) text += std::string(m.text) + "+";
  }
  const int key = combination.virtualKey;
  if (key >= kVkF1 && key <= kVkF24) return text + "F" + std::to_string(key - kVkF1 + 1);
  return text + static_cast<char>(key);
}

std::string StoredSwitchKey(ShellContext& shell) {
  const auto stored = UserSettingText(shell, platform::kUserSwitchKey);
  // An unset or blank setting gives the default; a stored text that does not parse gives the
  // default too.
  if (!stored || TrimmedLength(*stored) == 0) return kDefaultSwitchKey;
  const auto combination = ParseKeyCombination(*stored);
  return combination ? KeyCombinationText(*combination) : std::string(kDefaultSwitchKey);
}

void RegisterSwitchKey(ShellContext& shell) {
  const std::string text = StoredSwitchKey(shell);
  if (!HoldSwitchKey(shell, text)) TellKeyTaken(shell, text);
}

void UnregisterSwitchKey(ShellContext& shell) {
  if (shell.switchKey.registered && shell.mainWindow != nullptr) {
    shell.Platform().hotkeys.Unregister(*shell.mainWindow, kSwitchKeyId);
  }
  // The noted state is cleared even when nothing was registered.
  shell.switchKey = {};
}

void ChangeSwitchKey(ShellContext& shell) {
  const std::string present = StoredSwitchKey(shell);
  const auto answer = AskSwitchKey(shell, present);
  if (!answer) return;
  const auto combination = ParseKeyCombination(*answer);
  if (!combination) {
    ShowSystemMessage(shell.ui, "Unknown Key Combination!\rExample: Ctrl+Shift+F11, Or Off.");
    return;
  }
  const std::string text = KeyCombinationText(*combination);
  // HoldSwitchKey has already given back the old key, so a refusal leaves none held until the
  // present one is held again below.
  if (!HoldSwitchKey(shell, text)) {
    TellKeyTaken(shell, text);
    (void)HoldSwitchKey(shell, present);  // the old one stays, if it still can
    return;
  }
  // The new key is already held; if it cannot be stored, the present one is held again so the held
  // key matches the setting.
  if (!StoreUserSetting(shell, platform::kUserSwitchKey, text)) {
    ShowSystemMessage(shell.ui, std::string(kMsgSettingsNotWritten) + "\rCould Not Save Entry.");
    (void)HoldSwitchKey(shell, present);
    return;
  }
  ShowSystemMessage(shell.ui, combination->virtualKey == 0 ? std::string("Switch Key Off.")
                                                           : "Switch Key Set: " + text + ".");
}

void OnSwitchKey(ShellContext& shell, int id) {
  // Only this id counts, and only while the program runs with a registered key.
  if (id != kSwitchKeyId || shell.ended || !shell.switchKey.registered) return;
  SwitchTypingKeepingWindow(shell);
}

}  // namespace kestrova::shell
