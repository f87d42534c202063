// The keyboard viewer's share of the end-to-end probe message.
#include "app/main/viewer_probe.h"

#include <cmath>
#include <string>

#include "app/main/probe_reply.h"

namespace kestrova::app {

namespace {

viewer::ViewerScreen* gViewer = nullptr;

// The viewer's form while its window is loaded, else null.
viewer::KBViewForm* LoadedViewer() {
  if (gViewer == nullptr || !gViewer->IsLoaded()) return nullptr;
  return gViewer->Viewer();
}

LRESULT ButtonCentre(LPARAM index) {
  viewer::KBViewForm* form = LoadedViewer();
  if (form == nullptr || form->Window() == nullptr) return 0;
  const Control* c = form->ButLabel1.Get(static_cast<std::int16_t>(index));
  if (c == nullptr) return 0;
  POINT p{static_cast<LONG>(std::lround(c->left + c->width / 2)),
          static_cast<LONG>(std::lround(c->top + c->height / 2))};
  ClientToScreen(reinterpret_cast<HWND>(form->Window()->NativeHandle()), &p);
  return MAKELONG(p.x, p.y);
}

LRESULT SendTitle(HWND from, LPARAM to) {
  viewer::KBViewForm* form = LoadedViewer();
  const Control* title = form == nullptr ? nullptr : form->Label3.Get(1);
  if (title == nullptr) return 0;
  return ReplyToProbe(reinterpret_cast<HWND>(to), from, 30, title->caption) ? 1 : 0;
}

}  // namespace

void SetProbedViewer(viewer::ViewerScreen* viewer) { gViewer = viewer; }

bool AnswerViewerProbe(HWND mainWindow, WPARAM what, LPARAM arg, LRESULT& result) {
  switch (what) {
    case 30:
      result = SendTitle(mainWindow, arg);
      return true;
    case 31:
      result = ButtonCentre(arg);
      return true;
    default:
      return false;
  }
}

}  // namespace kestrova::app
