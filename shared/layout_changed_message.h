// The window message by which the program tells every running process that
// RVX.KBL holds a new default layout. Both deliverables register this name
// with the window system and so agree on the message number without fixing
// one: the program posts the message to every top-level window after it has
// rewritten the file; the hook library sees it pass through each process's
// message queue and reads the file again at that process's next removed
// key-down.
#pragma once

namespace kestrova {

inline constexpr char kDefaultLayoutChangedMessage[] = "Kestrova.DefaultLayoutChanged";

}  // namespace kestrova
