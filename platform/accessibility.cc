// Walking an accessible tree.
#include "platform/accessibility.h"

namespace kestrova::platform {

const AccessibleNode* FindAccessibleNode(const AccessibleNode& root, int id) {
  if (root.id == id) return &root;
  for (const AccessibleNode& child : root.children) {
    if (const AccessibleNode* found = FindAccessibleNode(child, id)) return found;
  }
  return nullptr;
}

AccessibleNode* FindAccessibleNode(AccessibleNode& root, int id) {
  return const_cast<AccessibleNode*>(FindAccessibleNode(static_cast<const AccessibleNode&>(root), id));
}

const AccessibleNode* FocusedAccessibleNode(const AccessibleNode& root) {
  if (root.Has(kStateFocused)) return &root;
  for (const AccessibleNode& child : root.children) {
    if (const AccessibleNode* found = FocusedAccessibleNode(child)) return found;
  }
  return nullptr;
}

const AccessibleNode* AccessibleParentOf(const AccessibleNode& root, int id) {
  for (const AccessibleNode& child : root.children) {
    if (child.id == id) return &root;
    if (const AccessibleNode* found = AccessibleParentOf(child, id)) return found;
  }
  return nullptr;
}

}  // namespace kestrova::platform
