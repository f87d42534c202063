// The drivers' automation client: reads and drives another process's windows
// through Microsoft Active Accessibility, as a screen reader or a UI
// automation tool does. A window's tree is read from its OBJID_CLIENT object
// (AccessibleObjectFromWindow); every element keeps its IAccessible and child
// id, so a found control can be read again or have its default action done.
// Wine serves a program's own IAccessible across processes in full; its
// standard proxies for plain Win32 controls are thin (docs/ui.md,
// "Accessibility under Wine").
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <functional>
#include <string>
#include <vector>

namespace kestrova::e2e {

// One element of an accessible tree, read at one moment.
class AccessibleElement {
 public:
  AccessibleElement() = default;
  // Reads every property, or only the role and the name (a search's look;
  // Refresh reads the rest).
  AccessibleElement(IAccessible* object, long childId, int depth, bool roleAndNameOnly = false);
  AccessibleElement(const AccessibleElement& other);
  AccessibleElement& operator=(const AccessibleElement& other);
  ~AccessibleElement();

  bool Valid() const { return object_ != nullptr; }
  // Reads the element again (its state, name, location may have changed).
  void Refresh();
  // Does the element's default action; false when it refused.
  bool DoDefaultAction() const;
  // The screen point at the centre of the element's location.
  POINT Centre() const;

  // Read on demand: the default action's and the keyboard shortcut's text.
  std::string DefaultActionText() const;
  std::string ShortcutText() const;

  std::string name;
  std::string value;
  long role = 0;
  long state = 0;
  RECT location{};  // screen pixels; empty when it gave none
  int depth = 0;    // 0 for a window's own object

 private:
  void Read();
  void ReadRoleAndName();
  IAccessible* object_ = nullptr;
  long childId_ = CHILDID_SELF;
};

// The role's text as Windows names it ("push button", "menu item").
std::string RoleText(long role);
// "focused selected unavailable ...": the state bits a check cares about.
std::string StateText(long state);

// How much of a tree a walk reads. Every property of every element is a call
// into the program (about a millisecond under Wine, far more while the
// wineserver is traced), so a step reads only the part it looks at.
struct WalkOptions {
  // Only each element's role and name; a found element is read whole by Refresh.
  bool roleAndNameOnly = false;
  // Whether the walk goes into this (already read) element's children; into
  // every element's when empty.
  std::function<bool(const AccessibleElement&)> descend;
};

// A `descend` that reads past the client element only in the window whose
// client element is named `clientName` (each drawn screen is its own window).
std::function<bool(const AccessibleElement&)> OnlyIntoWindowNamed(const std::string& clientName);

// Every element of the window's tree, depth first, the window's own object
// first; empty when the window gives no accessible object.
std::vector<AccessibleElement> WalkTree(HWND window, const WalkOptions& options = {});

// The shown windows of the process that owns `anyWindow`: each top-level
// window followed by its shown child windows.
std::vector<HWND> ProcessWindows(HWND anyWindow);

// The first element of any shown window of the program owning `anyWindow`
// that has this role (0: any role) and this name, read whole; an invalid
// element when none has.
AccessibleElement FindElement(HWND anyWindow, long role, const std::string& name);
// The first element there that `pick` accepts; `pick` sees each element's
// role and name only (the search reads no more), the found one is read whole.
// `descend` (WalkOptions) limits where the search looks.
AccessibleElement FindElementIf(HWND anyWindow, const std::function<bool(const AccessibleElement&)>& pick,
                                const std::function<bool(const AccessibleElement&)>& descend = {});

// The element of the window's tree with the keyboard focus (state focused),
// the deepest such; invalid when none is.
AccessibleElement FocusedElement(HWND window);

// A real left click at the element's centre (SendInput); false when it has
// no location.
bool ClickElement(const AccessibleElement& element);

// "role|name|value|state|x,y,w,h" with two spaces of indent per depth: the
// whole tree of a window, one element a line.
std::string DescribeTree(HWND window);

}  // namespace kestrova::e2e
