// The drivers' WinEvent listener.
#include "tests/e2e/common/win_events.h"

#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/common/accessible_client.h"
#include "tests/e2e/common/win_input.h"

namespace kestrova::e2e {

namespace {

struct Heard {
  DWORD event;
  HWND window;
  LONG child;
};
std::vector<Heard>* gHeard = nullptr;

// Only notes the event: the element is read once the keys are done, as a
// reader reads it after the event (a call back into the program from inside
// the callback would run while the program may still be raising events).
void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
  if (object == OBJID_CLIENT && gHeard != nullptr) gHeard->push_back({event, window, child});
}

const char* KindOf(DWORD event) {
  switch (event) {
    case EVENT_OBJECT_FOCUS: return "focus";
    case EVENT_OBJECT_SELECTION: return "selection";
    case EVENT_OBJECT_NAMECHANGE: return "name";
    case EVENT_OBJECT_VALUECHANGE: return "value";
    default: return nullptr;
  }
}

// Runs the thread's messages (the out-of-process callbacks come as messages)
// for `ms` milliseconds.
void Pump(int ms) {
  const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
  MSG msg;
  while (static_cast<LONG>(end - GetTickCount()) > 0) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    Sleep(10);
  }
}

// "kind|role|name" of one event, its element read from the event.
std::string Describe(const Heard& h) {
  std::string line = KindOf(h.event);
  IAccessible* object = nullptr;
  VARIANT child;
  VariantInit(&child);
  if (SUCCEEDED(AccessibleObjectFromEvent(h.window, OBJID_CLIENT, h.child, &object, &child)) && object != nullptr) {
    const AccessibleElement e(object, child.vt == VT_I4 ? child.lVal : CHILDID_SELF, 0, /*roleAndNameOnly=*/true);
    line += "|" + RoleText(e.role) + "|" + e.name;
    object->Release();
  } else {
    line += "|?|?";
  }
  VariantClear(&child);
  return line;
}

int RecordEvents(HWND programWindow, int argc, char** argv) {
  (void)CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  DWORD process = 0;
  GetWindowThreadProcessId(programWindow, &process);
  std::vector<Heard> heard;
  gHeard = &heard;
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_VALUECHANGE, nullptr, OnWinEvent, process, 0,
                                       WINEVENT_OUTOFCONTEXT);
  if (hook == nullptr) {
    std::fprintf(stderr, "driver: no WinEvent hook\n");
    return 1;
  }
  for (int i = 2; i < argc; ++i) {
    PressKey(static_cast<WORD>(std::atoi(argv[i])));
    Pump(400);
  }
  Pump(1000);
  UnhookWinEvent(hook);
  gHeard = nullptr;
  for (const Heard& h : heard) {
    if (KindOf(h.event) != nullptr) std::printf("%s\n", Describe(h).c_str());
  }
  return 0;
}

}  // namespace

int WinEventStepCommand(HWND programWindow, int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) != "a11y-events") return -1;
  return RecordEvents(programWindow, argc, argv);
}

}  // namespace kestrova::e2e
