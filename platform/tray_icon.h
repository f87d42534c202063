// The notification-area icon of a window.
#pragma once

#include <string>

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

class TrayIcon {
 public:
  virtual ~TrayIcon() = default;
  [[nodiscard]] virtual bool Apply(TrayAction action, const TrayIconData& data) = 0;
};

}  // namespace kestrova::platform
