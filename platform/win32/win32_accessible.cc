// A small COM object per element of a window's accessible tree. Every call
// takes a fresh snapshot of the tree from the window's source, so what a
// client reads is what the window shows at that moment; an object of a
// window that is gone answers E_FAIL (CO_E_OBJNOTCONNECTED).
#include "platform/win32/win32_accessible.h"

#include <oleacc.h>

#include <memory>
#include <unordered_map>
#include <string>

#include "platform/win32/win32_system_library.h"

namespace kestrova::platform::win32 {

namespace {

// The accessibility libraries are loaded when a client first asks for a
// window's object (WM_GETOBJECT), not with the program.
using LresultFromObjectFn = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
using AccessibleObjectFromWindowFn = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
using SysAllocStringLenFn = BSTR(WINAPI*)(const OLECHAR*, UINT);

// Each of these three wrappers resolves its export once, on the first call, through a
// function-local static. When the library or the export cannot be had, the wrapper returns the
// failure value its callers already handle (E_FAIL or null) instead of calling through a null
// pointer.
LRESULT LateLresultFromObject(REFIID iid, WPARAM wp, LPUNKNOWN object) {
  static LateFunction<LresultFromObjectFn> fn(L"oleacc.dll", "LresultFromObject");
  LresultFromObjectFn call = fn.Get();
  return call != nullptr ? call(iid, wp, object) : static_cast<LRESULT>(E_FAIL);
}

// Used only by get_accParent for the root element, so the system's own window object stands above
// the client object.
HRESULT LateAccessibleObjectFromWindow(HWND hwnd, DWORD objectId, REFIID iid, void** out) {
  static LateFunction<AccessibleObjectFromWindowFn> fn(L"oleacc.dll", "AccessibleObjectFromWindow");
  AccessibleObjectFromWindowFn call = fn.Get();
  return call != nullptr ? call(hwnd, objectId, iid, out) : E_FAIL;
}

// A null result here makes ToBstr return null, which TextResult reports as S_FALSE, the same as
// for empty text.
BSTR LateSysAllocStringLen(const OLECHAR* text, UINT length) {
  static LateFunction<SysAllocStringLenFn> fn(L"oleaut32.dll", "SysAllocStringLen");
  SysAllocStringLenFn call = fn.Get();
  return call != nullptr ? call(text, length) : nullptr;
}

// What VariantInit does: the variant holds nothing (VT_EMPTY).
void EmptyVariant(VARIANT* variant) { V_VT(variant) = VT_EMPTY; }

// The trees built since the program last ran a message or a timer, by
// window; the user interface thread alone reads and writes them. The bound
// on their age covers changes that reach no window procedure.
constexpr DWORD kSnapshotLifeMs = 250;
// All windows share one age: takenAt is set when the first tree goes into an empty map, so every
// cached tree expires at the same time.
struct Snapshots {
  std::unordered_map<HWND, std::shared_ptr<const AccessibleNode>> trees;
  DWORD takenAt = 0;
};
Snapshots gSnapshots;

// Shared rather than copied: a client's call reads a tree of hundreds of
// elements, and clearing the cache must not pull it from under that call.
std::shared_ptr<const AccessibleNode> CachedTree(HWND hwnd, AccessibleSource& source) {
  // DWORD subtraction wraps, so the age stays right when the tick counter rolls over. Example:
  // takenAt 1000 and now 1300 gives 300 > 250, so every tree is dropped and the next line restarts
  // the clock at 1300.
  if (GetTickCount() - gSnapshots.takenAt > kSnapshotLifeMs) NoteProgramActivity();
  if (gSnapshots.trees.empty()) gSnapshots.takenAt = GetTickCount();
  auto found = gSnapshots.trees.find(hwnd);
  // Only a miss asks the source to build a tree. Later calls within the same life reuse it, so
  // several property reads by one client see one consistent state.
  if (found == gSnapshots.trees.end()) found = gSnapshots.trees.emplace(hwnd, std::make_shared<const AccessibleNode>(source.AccessibleTree())).first;
  return found->second;
}

// Ids from 1 up to the number of children also name the n-th direct child,
// as plain MSAA clients count them; element ids start far above.
constexpr LONG kFirstElementId = 65536;

// Maps each portable role to its MSAA constant. A value outside the switch falls back to the
// client role rather than failing the call.
LONG RoleOf(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::kClient: return ROLE_SYSTEM_CLIENT;
    case AccessibleRole::kDialog: return ROLE_SYSTEM_DIALOG;
    case AccessibleRole::kPushButton: return ROLE_SYSTEM_PUSHBUTTON;
    case AccessibleRole::kCheckButton: return ROLE_SYSTEM_CHECKBUTTON;
    case AccessibleRole::kMenuPopup: return ROLE_SYSTEM_MENUPOPUP;
    case AccessibleRole::kMenuItem: return ROLE_SYSTEM_MENUITEM;
    case AccessibleRole::kList: return ROLE_SYSTEM_LIST;
    case AccessibleRole::kListItem: return ROLE_SYSTEM_LISTITEM;
    case AccessibleRole::kTable: return ROLE_SYSTEM_TABLE;
    case AccessibleRole::kRow: return ROLE_SYSTEM_ROW;
    case AccessibleRole::kColumnHeader: return ROLE_SYSTEM_COLUMNHEADER;
    case AccessibleRole::kCell: return ROLE_SYSTEM_CELL;
    case AccessibleRole::kStaticText: return ROLE_SYSTEM_STATICTEXT;
    case AccessibleRole::kEditableText: return ROLE_SYSTEM_TEXT;
    case AccessibleRole::kGraphic: return ROLE_SYSTEM_GRAPHIC;
    case AccessibleRole::kGrouping: return ROLE_SYSTEM_GROUPING;
  }
  return ROLE_SYSTEM_CLIENT;
}

// Copies each portable state bit that has a system counterpart, one table row at a time, and drops
// bits that have no row. Example: selected plus focused becomes STATE_SYSTEM_SELECTED |
// STATE_SYSTEM_FOCUSED.
LONG StatesOf(std::uint32_t states) {
  struct Bit { std::uint32_t portable; LONG system; };
  static constexpr Bit kBits[] = {
      {kStateUnavailable, STATE_SYSTEM_UNAVAILABLE}, {kStateSelected, STATE_SYSTEM_SELECTED},
      {kStateFocused, STATE_SYSTEM_FOCUSED},         {kStatePressed, STATE_SYSTEM_PRESSED},
      {kStateChecked, STATE_SYSTEM_CHECKED},         {kStateReadOnly, STATE_SYSTEM_READONLY},
      {kStateDefault, STATE_SYSTEM_DEFAULT},         {kStateInvisible, STATE_SYSTEM_INVISIBLE},
      {kStateFocusable, STATE_SYSTEM_FOCUSABLE},     {kStateSelectable, STATE_SYSTEM_SELECTABLE},
      {kStateOffscreen, STATE_SYSTEM_OFFSCREEN},
  };
  LONG out = 0;
  for (const Bit& bit : kBits) {
    if ((states & bit.portable) != 0) out |= bit.system;
  }
  return out;
}

// An event outside the switch falls back to a reorder.
DWORD WinEventOf(AccessibleEvent event) {
  switch (event) {
    case AccessibleEvent::kFocus: return EVENT_OBJECT_FOCUS;
    case AccessibleEvent::kSelection: return EVENT_OBJECT_SELECTION;
    case AccessibleEvent::kNameChange: return EVENT_OBJECT_NAMECHANGE;
    case AccessibleEvent::kValueChange: return EVENT_OBJECT_VALUECHANGE;
    case AccessibleEvent::kStateChange: return EVENT_OBJECT_STATECHANGE;
    case AccessibleEvent::kReorder: return EVENT_OBJECT_REORDER;
  }
  return EVENT_OBJECT_REORDER;
}

// The program's single-byte text (or UTF-8 text) as a BSTR (null for empty text).
BSTR ToBstr(const std::string& text, UINT codePage = CP_ACP) {
  // Empty text gives null without loading oleaut32, and TextResult turns that null into S_FALSE.
  if (text.empty()) return nullptr;
  // Two passes: this call only measures the wide length, the BSTR is allocated at that length, and
  // the second call fills it.
  const int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  BSTR out = LateSysAllocStringLen(nullptr, static_cast<UINT>(n));
  if (out != nullptr) {
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), out, n);
  }
  return out;
}

// S_FALSE with a null string reports an empty property. E_POINTER comes back only when the client
// passes no place for the result.
HRESULT TextResult(const std::string& text, BSTR* out, UINT codePage = CP_ACP) {
  if (out == nullptr) return E_POINTER;
  *out = ToBstr(text, codePage);
  return *out != nullptr ? S_OK : S_FALSE;
}

class TreeAccessible;
IDispatch* NewElementObject(HWND hwnd, int nodeId);

// The element `nodeId` of window `hwnd` as a COM object.
class TreeAccessible final : public IAccessible, public IEnumVARIANT {
 public:
  // refs_ starts at 1, so whoever calls new owns one reference and must Release it or hand it on.
  TreeAccessible(HWND hwnd, int nodeId) : hwnd_(hwnd), nodeId_(nodeId) {}

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    // IUnknown and IDispatch both resolve to the IAccessible base, so every query for either
    // returns the same pointer, as COM identity requires. IEnumVARIANT gets its own base pointer.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == __uuidof(IAccessible)) {
      *out = static_cast<IAccessible*>(this);
    } else if (riid == IID_IEnumVARIANT) {
      *out = static_cast<IEnumVARIANT*>(this);
    } else {
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&refs_);
    // The last Release frees the object. The returned count comes from the decrement rather than
    // from refs_, so nothing is read after delete.
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IDispatch: clients use the IAccessible methods directly.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override;
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override;
  // Each text property goes through Text with the field to read, so name, value, description,
  // shortcut and default action share one lookup path.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
    return Text(child, &AccessibleNode::name, out);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
    return Text(child, &AccessibleNode::value, out);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
    return Text(child, &AccessibleNode::description, out);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override;
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override;
  // No element has help text or a help topic: the out values are cleared and S_FALSE says there is
  // none.
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* out) override {
    if (out != nullptr) *out = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
    if (file != nullptr) *file = nullptr;
    if (topic != nullptr) *topic = 0;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
    return Text(child, &AccessibleNode::shortcut, out);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override;
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override;
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
    return Text(child, &AccessibleNode::defaultAction, out);
  }
  // This object offers no way to change the selection.
  HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* out) override;
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* out) override;
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

  // IEnumVARIANT: the element's direct children.
  HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* items, ULONG* fetched) override;
  // Advances even past the end. S_FALSE then tells the client that fewer than count children were
  // left, and Next will fetch nothing more.
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
    position_ += count;
    return position_ <= ChildCount() ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    position_ = 0;
    return S_OK;
  }
  // The copy names the same element and continues the enumeration at the same position, but counts
  // its references separately. The caller owns the copy's one reference.
  HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override {
    if (out == nullptr) return E_POINTER;
    auto* copy = new TreeAccessible(hwnd_, nodeId_);
    copy->position_ = position_;
    *out = copy;
    return S_OK;
  }

 private:
  // Private so that only the last Release can delete the object while references may still be
  // held.
  ~TreeAccessible() = default;

  HRESULT PutFound(VARIANT* out, const AccessibleNode* (*find)(const AccessibleNode&));
  // The window's tree as it is now; none when the window is gone.
  std::shared_ptr<const AccessibleNode> Snapshot() const {
    // A destroyed window, or one with no source, yields null. Every IAccessible method reports
    // that null as CO_E_OBJNOTCONNECTED.
    if (!IsWindow(hwnd_)) return nullptr;
    AccessibleSource* source = AccessibleSourceOfWindow(hwnd_);
    if (source == nullptr) return nullptr;
    return CachedTree(hwnd_, *source);
  }
  // The element this object stands for, in `tree`.
  const AccessibleNode* Self(const AccessibleNode& tree) const {
    // The element is looked up afresh in each snapshot, so a removed element gives null rather
    // than stale data.
    return FindAccessibleNode(tree, nodeId_);
  }
  // The element a child variant names: CHILDID_SELF this one, 1..n the n-th
  // direct child, else any element of this one's subtree by id.
  const AccessibleNode* Resolve(const AccessibleNode& tree, const VARIANT& child) const {
    const AccessibleNode* self = Self(tree);
    if (self == nullptr) return nullptr;
    // VT_EMPTY counts as this element, and any other type that is not VT_I4 names nothing.
    if (child.vt == VT_EMPTY) return self;
    if (child.vt != VT_I4) return nullptr;
    const LONG id = child.lVal;
    if (id == CHILDID_SELF) return self;
    // Example: with three direct children, id 2 gives children[1]. Id 4 is beyond the count, so it
    // is searched for as an element id instead, like any id from kFirstElementId up.
    if (id > 0 && id < kFirstElementId && static_cast<std::size_t>(id) <= self->children.size()) {
      return &self->children[static_cast<std::size_t>(id - 1)];
    }
    return FindAccessibleNode(*self, id);
  }
  // Takes its own snapshot. An element or window that is gone counts as having no children.
  std::size_t ChildCount() const {
    std::shared_ptr<const AccessibleNode> tree = Snapshot();
    const AccessibleNode* self = tree ? Self(*tree) : nullptr;
    return self != nullptr ? self->children.size() : 0;
  }
  // A child element as a client receives it: an object for a container,
  // else its id.
  void PutElement(const AccessibleNode& node, VARIANT* out) const {
    // Asked about itself, the object answers CHILDID_SELF. A child with children becomes a new
    // object whose reference the variant carries to the client. A leaf is named by its id, which
    // the client passes back to this object.
    if (node.id == nodeId_) {
      out->vt = VT_I4;
      out->lVal = CHILDID_SELF;
    } else if (!node.children.empty()) {
      out->vt = VT_DISPATCH;
      out->pdispVal = NewElementObject(hwnd_, node.id);
    } else {
      out->vt = VT_I4;
      out->lVal = node.id;
    }
  }
  HRESULT Text(const VARIANT& child, std::string AccessibleNode::*member, BSTR* out) const {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    std::shared_ptr<const AccessibleNode> tree = Snapshot();
    if (!tree) return CO_E_OBJNOTCONNECTED;
    const AccessibleNode* node = Resolve(*tree, child);
    if (node == nullptr) return E_INVALIDARG;
    // Only the value field can be UTF-8, and only where the element says so. Every other field
    // converts from the active code page.
    const bool utf8 = member == &AccessibleNode::value && node->valueIsUtf8;
    return TextResult(node->*member, out, utf8 ? CP_UTF8 : CP_ACP);
  }

  LONG refs_ = 1;
  // The object keeps only the window and an element id, never pointers into a tree, so it outlives
  // any rebuild of the tree.
  HWND hwnd_;
  int nodeId_;
  // Enumeration cursor over the direct children, shared by Next, Skip, Reset and Clone.
  ULONG position_ = 0;
};

// The cast goes through the IAccessible base, which gives the same IDispatch pointer
// QueryInterface returns. The caller receives the object's initial reference.
IDispatch* NewElementObject(HWND hwnd, int nodeId) {
  return static_cast<IAccessible*>(new TreeAccessible(hwnd, nodeId));
}

HRESULT TreeAccessible::get_accParent(IDispatch** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  // Id 0 is the root element, the object AnswerGetObject creates for the client area.
  if (nodeId_ == 0) {
    // The client's parent is the window itself, as the system describes it.
    return LateAccessibleObjectFromWindow(hwnd_, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                      reinterpret_cast<void**>(out));
  }
  std::shared_ptr<const AccessibleNode> tree = Snapshot();
  if (!tree) return CO_E_OBJNOTCONNECTED;
  const AccessibleNode* parent = AccessibleParentOf(*tree, nodeId_);
  // An element with no parent in the current tree gives S_FALSE and no object.
  if (parent == nullptr) return S_FALSE;
  *out = NewElementObject(hwnd_, parent->id);
  return S_OK;
}

HRESULT TreeAccessible::get_accChildCount(long* count) {
  if (count == nullptr) return E_POINTER;
  std::shared_ptr<const AccessibleNode> tree = Snapshot();
  if (!tree) return CO_E_OBJNOTCONNECTED;
  const AccessibleNode* self = Self(*tree);
  *count = self != nullptr ? static_cast<long>(self->children.size()) : 0;
  return S_OK;
}

HRESULT TreeAccessible::get_accChild(VARIANT child, IDispatch** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  std::shared_ptr<const AccessibleNode> tree = Snapshot();
  if (!tree) return CO_E_OBJNOTCONNECTED;
  const AccessibleNode* node = Resolve(*tree, child);
  if (node == nullptr) return E_INVALIDARG;
  // Only containers become objects: asking for this element itself or for a leaf gives S_FALSE,
  // and the client then reads the leaf through this object by its child id.
  if (node->id == nodeId_ || node->children.empty()) return S_FALSE;
  *out = NewElementObject(hwnd_, node->id);
  return S_OK;
}

HRESULT TreeAccessible::get_accRole(VARIANT child, VARIANT* out) {
  if (out == nullptr) return E_POINTER;
  // Cleared first, so every failure leaves a VT_EMPTY variant behind.
  EmptyVariant(out);
  std::shared_ptr<const AccessibleNode> tree = Snapshot();
  if (!tree) return CO_E_OBJNOTCONNECTED;
  const AccessibleNode* node = Resolve(*tree, child);
  if (node == nullptr) return E_INVALIDARG;
  out->vt = VT_I4;
  out->lVal = RoleOf(node->role);
  return S_OK;
}

HRESULT TreeAccessible::get_accState(VARIANT child, VARIANT* out) {
  if (out == nullptr) return E_POINTER;
  EmptyVariant(out);
  std::shared_ptr<const AccessibleNode> tree = Snapshot();
  if (!tree) return CO_E_OBJNOTCONNECTED;
  const AccessibleNode* node = Resolve(*tree, child);
  if (node == nullptr) return E_INVALIDARG;
  LONG states = StatesOf(node->states);
  // Window states are ORed over the element's own, so every element of a hidden window reads as
  // invisible.
  if (!IsWindowVisible(hwnd_)) states |= STATE_SYSTEM_INVISIBLE;
  // Nothing in a disabled window (under a modal box) can be used now.
  if (!IsWindowEnabled(hwnd_)) states |= STATE_SYSTEM_UNAVAILABLE;
  out->vt = VT_I4;
  out->lVal = states;
  return S_OK;
}

// Puts the element `find` picks in this one's subtree into `out`; S_FALSE
// (and VT_EMPTY) when it picks none.
HRESULT TreeAccessible::PutFound(VARIANT* out, const AccessibleNode* (*find)(const AccessibleNode&)) {
  if (out == nullptr) return E_POINTER;
  EmptyVariant(out);
  std::shared_ptr<const AccessibleNode> tree = Snapshot();
  if (!tree) return CO_E_OBJNOTCONNECTED;
  const AccessibleNode* self = Self(*tree);
  // find searches only this element's subtree. A root object therefore reports across the whole
  // tree, and a deeper object only within itself.
  const AccessibleNode* found = self != nullptr ? find(*self) : nullptr;
  if (found == nullptr) return S_FALSE;
  PutElement(*found, out);
  return S_OK;
}

HRESULT TreeAccessible::get_accFocus(VARIANT* out) { return PutFound(out, &FocusedAccessibleNode); }

// The first selected element of this one's subtree.
const AccessibleNode* FirstSelected(const AccessibleNode& node) {
  // Pre-order and depth first: the element itself wins before any child, and earlier children win
  // before later ones.
  if (node.Has(kStateSelected)) return &node;
  for (const AccessibleNode& child : node.children) {
    if (const AccessibleNode* found = FirstSelected(child)) return found;
  }
  return nullptr;
}

HRESULT TreeAccessible::get_accSelection(VARIANT* out) { return PutFound(out, &FirstSelected); }

HRESULT TreeAccessible::accLocation(long* left, long* top, long* width, long* height,
                                    VARIANT child) {
  if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_POINTER;
  std::shared_ptr<const AccessibleNode> tree = Snapshot();
  if (!tree) return CO_E_OBJNOTCONNECTED;
  const AccessibleNode* node = Resolve(*tree, child);
  if (node == nullptr) return E_INVALIDARG;
  // Element locations are kept in client pixels. Only the origin moves to screen coordinates;
  // width and height stay as they are.
  POINT origin{node->location.left, node->location.top};
  ClientToScreen(hwnd_, &origin);
  *left = origin.x;
  *top = origin.y;
  *width = node->location.width;
  *height = node->location.height;
  return S_OK;
}

// The deepest element of `node` under client point (x, y).
const AccessibleNode* DeepestAt(const AccessibleNode& node, int x, int y) {
  // Children are tried last first, so where siblings overlap the later one wins, and descent stops
  // at the first element that has no child under the point. Example: the point lies in child 3 but
  // in none of its children, so child 3 is returned.
  for (auto it = node.children.rbegin(); it != node.children.rend(); ++it) {
    if (it->location.Contains(x, y)) return DeepestAt(*it, x, y);
  }
  return &node;
}

HRESULT TreeAccessible::accHitTest(long x, long y, VARIANT* out) {
  if (out == nullptr) return E_POINTER;
  EmptyVariant(out);
  std::shared_ptr<const AccessibleNode> tree = Snapshot();
  if (!tree) return CO_E_OBJNOTCONNECTED;
  const AccessibleNode* self = Self(*tree);
  POINT p{x, y};
  // Clients hit-test in screen coordinates, while the tree is kept in client coordinates.
  ScreenToClient(hwnd_, &p);
  // The root (id 0) skips its own location check and relies on the client-rectangle test below.
  // Any other element must contain the point itself.
  if (self == nullptr || (nodeId_ != 0 && !self->location.Contains(p.x, p.y))) return S_FALSE;
  RECT client{};
  GetClientRect(hwnd_, &client);
  // A point outside the client area names nothing, even for the root.
  if (!PtInRect(&client, p)) return S_FALSE;
  PutElement(*DeepestAt(*self, p.x, p.y), out);
  return S_OK;
}

HRESULT TreeAccessible::accNavigate(long direction, VARIANT start, VARIANT* out) {
  if (out == nullptr) return E_POINTER;
  EmptyVariant(out);
  std::shared_ptr<const AccessibleNode> tree = Snapshot();
  if (!tree) return CO_E_OBJNOTCONNECTED;
  const AccessibleNode* from = Resolve(*tree, start);
  if (from == nullptr) return E_INVALIDARG;
  // First and last child need no parent. An element without children gives S_FALSE.
  if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) {
    if (from->children.empty()) return S_FALSE;
    PutElement(direction == NAVDIR_FIRSTCHILD ? from->children.front() : from->children.back(), out);
    return S_OK;
  }
  const AccessibleNode* parent = AccessibleParentOf(*tree, from->id);
  // Moves between siblings are answered only for elements named through this object. Starting from
  // this object itself, or from the root, which has no parent, there is nowhere to go.
  if (parent == nullptr || from->id == nodeId_) return S_FALSE;
  const auto& siblings = parent->children;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].id != from->id) continue;
    // Spatial directions map to list order. Example: with siblings a, b, c and start b,
    // NAVDIR_RIGHT gives c and NAVDIR_UP gives a. From c, NAVDIR_NEXT puts nothing and returns
    // S_FALSE.
    const bool forward = direction == NAVDIR_NEXT || direction == NAVDIR_DOWN || direction == NAVDIR_RIGHT;
    const bool backward = direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP || direction == NAVDIR_LEFT;
    if (forward && i + 1 < siblings.size()) PutElement(siblings[i + 1], out);
    if (backward && i > 0) PutElement(siblings[i - 1], out);
    return out->vt == VT_EMPTY ? S_FALSE : S_OK;
  }
  return S_FALSE;
}

HRESULT TreeAccessible::accDoDefaultAction(VARIANT child) {
  std::shared_ptr<const AccessibleNode> tree = Snapshot();
  if (!tree) return CO_E_OBJNOTCONNECTED;
  const AccessibleNode* node = Resolve(*tree, child);
  if (node == nullptr) return E_INVALIDARG;
  // An element whose default action text is empty has no action to run.
  if (node->defaultAction.empty()) return DISP_E_MEMBERNOTFOUND;
  if (!IsWindowEnabled(hwnd_)) return E_FAIL;  // under a modal box: refused
  // The action is posted with the element id and runs later in the window procedure. S_OK
  // therefore means only that the message was queued, not that the action succeeded.
  return PostMessageA(hwnd_, kAccessibleDefaultActionMessage, static_cast<WPARAM>(node->id), 0)
             ? S_OK
             : E_FAIL;
}

HRESULT TreeAccessible::Next(ULONG count, VARIANT* items, ULONG* fetched) {
  if (items == nullptr) return E_POINTER;
  ULONG done = 0;
  std::shared_ptr<const AccessibleNode> tree = Snapshot();
  const AccessibleNode* self = tree ? Self(*tree) : nullptr;
  // Stops at count items, at the last child, or at once when the window or element is gone.
  // Example: with three children, position_ 2 and count 2, one item is filled, fetched is 1, and
  // S_FALSE is returned.
  while (self != nullptr && done < count && position_ < self->children.size()) {
    EmptyVariant(&items[done]);
    PutElement(self->children[position_], &items[done]);
    ++done;
    ++position_;
  }
  if (fetched != nullptr) *fetched = done;
  return done == count ? S_OK : S_FALSE;
}

}  // namespace

bool AnswerGetObject(HWND hwnd, WPARAM wp, LPARAM lp, LRESULT& result) {
  // Only the client area is answered, and only for a window with a source. False tells the caller
  // this function gave no answer.
  if (static_cast<LONG>(lp) != OBJID_CLIENT || AccessibleSourceOfWindow(hwnd) == nullptr) return false;
  // COM is set up on this thread before the object is handed to LresultFromObject.
  EnsureComOnThisThread();
  IAccessible* client = new TreeAccessible(hwnd, 0);
  // LresultFromObject takes its own reference, so the creator's reference is released right after.
  // result carries the system's answer, or E_FAIL when oleacc cannot be loaded.
  result = LateLresultFromObject(__uuidof(IAccessible), wp, client);
  client->Release();
  return true;
}

void RaiseAccessibleWinEvent(HWND hwnd, AccessibleEvent event, int childId) {
  if (hwnd == nullptr) return;
  // Events name the window's client object, and child id 0, the root, is sent as CHILDID_SELF.
  NotifyWinEvent(WinEventOf(event), hwnd, OBJID_CLIENT, childId == 0 ? CHILDID_SELF : childId);
}

void EnsureComOnThisThread() {
  // A per-thread flag, so each thread initialises COM at most once successfully.
  static thread_local bool ready = false;
  if (ready) return;
  // S_FALSE: already set up on this thread; either way it stays up for the
  // thread's life, which is the program's.
  const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // RPC_E_CHANGED_MODE means COM is already running on this thread in the other mode, and that
  // counts as ready. Any other failure leaves ready false, so the next call tries again.
  ready = SUCCEEDED(hr) || hr == RPC_E_CHANGED_MODE;
}

// Drops every cached tree so the next client call rebuilds it. A tree that a running call still
// holds stays alive through its shared_ptr.
void NoteProgramActivity() { gSnapshots.trees.clear(); }

}  // namespace kestrova::platform::win32
