// System-wide key combinations of the program: a combination registered for
// a window reaches it wherever the keyboard focus is (the window's
// OnHotkey), and the system keeps its key from the focused program.
#pragma once

namespace kestrova::platform {

class Window;

// Modifier bits of a combination (the values Windows uses).
inline constexpr unsigned kHotkeyAlt = 1;
inline constexpr unsigned kHotkeyControl = 2;
inline constexpr unsigned kHotkeyShift = 4;
inline constexpr unsigned kHotkeyWin = 8;

class Hotkeys {
 public:
  virtual ~Hotkeys() = default;
  // Registers modifiers + virtual key under `id` for `owner`. False when the
  // system refuses, typically because another program holds the combination.
  [[nodiscard]] virtual bool Register(Window& owner, int id, unsigned modifiers,
                                      int virtualKey) = 0;
  // Gives the combination registered under `id` back; nothing when none is.
  virtual void Unregister(Window& owner, int id) = 0;
};

}  // namespace kestrova::platform
