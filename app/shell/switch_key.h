// The typing switch key: a system-wide key combination that unloads the
// typing engine when it is loaded and loads it when it is not (the main
// menu's "&UnLoad" and "&Load"), wherever the keyboard focus is. The system
// keeps the combination's key from the focused program, so the switch never
// types anything. The combination is the user's own setting (SwitchKey; a
// user who has none starts from SYSTEM's SWITCHKEY): unset means the
// default, "Off" means none; the main menu's "&Switch Key" row
// changes it. A combination another program holds is refused with a message
// and the program runs on without it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/shell/shell_context.h"

namespace kestrova::shell {

// The id the combination is registered under on the main window.
inline constexpr int kSwitchKeyId = 1;

// The default: Ctrl, Shift and F11 together (see docs/shell.md for why).
inline constexpr char kDefaultSwitchKey[] = "Ctrl+Shift+F11";
// The stored and typed text for "no switch key".
inline constexpr char kSwitchKeyOff[] = "Off";

// A key combination: modifier bits of platform/hotkeys.h and a virtual key
// (0 for none: the switch is off).
struct KeyCombination {
  unsigned modifiers = 0;
  int virtualKey = 0;
  bool operator==(const KeyCombination&) const = default;
};

// Reads a combination as users write it: modifiers and one key joined by
// "+", in any letter case and order, spaces allowed ("ctrl + shift + f11",
// "Alt+Shift+K"), or "Off". Keys: A-Z, 0-9, F1-F24 except F12 (the system
// keeps it for debuggers). At least one of Ctrl, Alt or Win is needed, so the
// combination cannot be typing. None when the text is not such a combination.
std::optional<KeyCombination> ParseKeyCombination(std::string_view text);

// The combination as the program writes it: "Ctrl+Shift+F11", or "Off".
std::string KeyCombinationText(const KeyCombination& combination);

// The stored combination's text; the default when unset or unreadable.
std::string StoredSwitchKey(ShellContext& shell);

// Registers the stored combination for the main window (giving back one it
// held before). When the system refuses it, says so in a system message and
// the program runs on without a switch key.
void RegisterSwitchKey(ShellContext& shell);

// Gives the combination back to the system (at shutdown).
void UnregisterSwitchKey(ShellContext& shell);

// The main menu's "&Switch Key": asks for a new combination in an input box
// (the present one as its text), stores and registers it. A text that is no
// combination is refused with a message and nothing changes.
void ChangeSwitchKey(ShellContext& shell);

// The main window's hotkey event: the switch key was pressed.
void OnSwitchKey(ShellContext& shell, int id);

}  // namespace kestrova::shell
