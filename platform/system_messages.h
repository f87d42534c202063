// Messages the program sends to the other programs of the desktop.
#pragma once

#include <string>

namespace kestrova::platform {

class SystemMessages {
 public:
  virtual ~SystemMessages() = default;
  // Posts the message registered under `name` to every top-level window of
  // the desktop. Posting never waits for a receiver, so a program that has
  // stopped reading its messages cannot hold the caller up. False when the
  // name cannot be registered or the post fails.
  [[nodiscard]] virtual bool BroadcastRegistered(const std::string& name) = 0;
};

}  // namespace kestrova::platform
