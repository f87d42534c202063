// What a window shows, as assistive technology and automation tools read it:
// a tree of accessible elements (role, name, value, states, location) that
// the program's portable code builds from its forms, and the events that tell
// a listener the focus or the selection moved. The Windows platform answers
// the system's accessibility interface (MSAA IAccessible) from this tree and
// raises the matching WinEvents; the headless platform records the events
// and lets tests read the tree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform_types.h"

namespace kestrova::platform {

// What an element is (each maps to one MSAA role).
enum class AccessibleRole {
  kClient,        // a window's client area: the root of every tree
  kDialog,        // the client area of a modal box
  kPushButton,
  kCheckButton,
  kMenuPopup,     // a list of menu items (the main menu)
  kMenuItem,
  kList,
  kListItem,
  kTable,
  kRow,
  kColumnHeader,
  kCell,
  kStaticText,
  kEditableText,
  kGraphic,
  kGrouping,      // a titled field: its title names the group
};

// State bits of an element.
enum AccessibleState : std::uint32_t {
  kStateNone = 0,
  kStateUnavailable = 1u << 0,  // disabled
  kStateSelected = 1u << 1,
  kStateFocused = 1u << 2,      // the element with the window's keyboard focus
  kStatePressed = 1u << 3,      // a button drawn down, or the one switched on
  kStateChecked = 1u << 4,
  kStateReadOnly = 1u << 5,
  kStateDefault = 1u << 6,      // the button Enter presses
  kStateInvisible = 1u << 7,
  kStateFocusable = 1u << 8,
  kStateSelectable = 1u << 9,
  kStateOffscreen = 1u << 10,
};

// One element. Ids are stable while a screen shows: 0 is the window's client
// area (the root), every other element has a positive id unique in its tree.
struct AccessibleNode {
  int id = 0;
  AccessibleRole role = AccessibleRole::kStaticText;
  std::string name;           // text in the program's single-byte (ANSI) code page
  std::string value;          // an edit field's text, a field's or a preview's value
  bool valueIsUtf8 = false;   // the value is UTF-8 Unicode, not the code page's text
  std::string shortcut;       // the access key, e.g. "Alt+S" or the menu item's letter "E"
  std::string defaultAction;  // "Press", "Click", "Execute"; empty when there is none
  std::string description;
  std::uint32_t states = kStateNone;
  PixelRect location;         // the window's client pixels
  std::vector<AccessibleNode> children;

  bool Has(std::uint32_t state) const noexcept { return (states & state) != 0; }
};

// What a window tells its listeners (each maps to one WinEvent).
enum class AccessibleEvent {
  kFocus,        // the keyboard focus moved to the element
  kSelection,    // the element became the selection of its container
  kNameChange,
  kValueChange,
  kStateChange,
  kReorder,      // many children changed at once (a new page of a list)
};

// The portable side a window asks for its tree and for default actions.
class AccessibleSource {
 public:
  virtual ~AccessibleSource() = default;
  // A fresh snapshot of the window's tree.
  virtual AccessibleNode AccessibleTree() = 0;
  // Does what a click on element `id` does (through the same input path);
  // false when there is no such element or it has no default action.
  [[nodiscard]] virtual bool DoAccessibleDefaultAction(int id) = 0;
};

// Walks a tree: the element with `id`, or null.
const AccessibleNode* FindAccessibleNode(const AccessibleNode& root, int id);
AccessibleNode* FindAccessibleNode(AccessibleNode& root, int id);
// The element that has the keyboard focus (state kStateFocused), or null.
const AccessibleNode* FocusedAccessibleNode(const AccessibleNode& root);
// The parent of element `id`, or null for the root and missing ids.
const AccessibleNode* AccessibleParentOf(const AccessibleNode& root, int id);

}  // namespace kestrova::platform
