// The notification-area icon of a window.
#pragma once

#include <string>
#include <vector>

namespace kestrova::platform {

class Window;

enum class TrayAction { kAdd = 0, kModify = 1, kDelete = 2 };

struct TrayIconData {
  Window* owner = nullptr;  // the window that receives the callback
  int id = 1;
  int iconNumber = 0;       // icon resource shown
  std::string tip;          // at most 63 characters are shown
  int callbackMessage = 512;  // the owner's mouse-move message: the icon's mouse
                              // message number arrives as the move's x coordinate
};

// One entry of the icon's context menu. An ampersand marks the access key
// ("&&" shows one ampersand); a separator has no text and no command.
struct TrayMenuItem {
  int command = 0;  // reported when chosen; 0 for a separator
  std::string text;
  bool checked = false;
  bool isDefault = false;  // shown bold: what a left click on the icon does
  bool separator = false;
};

class TrayIcon {
 public:
  virtual ~TrayIcon() = default;
  [[nodiscard]] virtual bool Apply(TrayAction action, const TrayIconData& data) = 0;
  // Shows the icon's context menu at the pointer, as tray programs do: the
  // owner comes to the foreground first, so the menu closes when the user
  // clicks elsewhere, and works with the keyboard (arrows, access keys,
  // Enter, Esc). Returns the chosen item's command, 0 when the menu was left
  // without a choice. Returns only when the menu has closed.
  [[nodiscard]] virtual int ShowMenu(Window& owner, const std::vector<TrayMenuItem>& items) = 0;
  // Gives the foreground back to the window that had it when the menu last
  // opened (the program the user was working in). False when that window is
  // gone or the system refuses.
  [[nodiscard]] virtual bool ReturnForeground() = 0;
  // A short notification from the icon (a balloon) with a title and a text,
  // where the system offers one. False when it cannot be shown; the icon's
  // own change is then the only sign.
  [[nodiscard]] virtual bool ShowBalloon(const TrayIconData& data, const std::string& title,
                                         const std::string& text) = 0;
};

}  // namespace kestrova::platform
