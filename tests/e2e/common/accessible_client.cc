// The drivers' automation client over Microsoft Active Accessibility.
#include "tests/e2e/common/accessible_client.h"

#include "tests/e2e/common/desktop_helpers.h"
#include "tests/e2e/common/win_input.h"

#include <atomic>
#include <cstdio>

namespace kestrova::e2e {

namespace {

// IID_IAccessible. The mingw import library holds it as a data import of
// oleacc.dll, which a static reference binds to the import thunk's bytes.
constexpr GUID kIidAccessible = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// A call into another process waits as long as that process takes to
// answer; a driver whose walk takes longer than this has met a program that
// does not answer its accessibility interface, and ends with that reason
// rather than holding its step up.
constexpr long long kWalkBoundMs = 60000;

// Milliseconds of the monotonic performance counter. The tick count is not
// used: under Wine a driver thread read a tick count more than 60 s apart
// from another thread's within the driver's first second (and a backward
// step wraps an unsigned difference), which ended healthy steps.
long long NowMs() {
  LARGE_INTEGER count{}, frequency{};
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart >= 1000 ? count.QuadPart / (frequency.QuadPart / 1000) : 0;
}

std::atomic<long long> gWalkStartedAt{0};  // NowMs() at the walk's start, 0 when none runs

DWORD WINAPI Watchdog(void*) {
  for (;;) {
    Sleep(500);
    const long long started = gWalkStartedAt.load();
    if (started != 0 && NowMs() - started > kWalkBoundMs) {
      std::fprintf(stderr, "driver: the program did not answer its accessibility interface within %lld s\n",
                   kWalkBoundMs / 1000);
      std::fflush(stderr);
      ExitProcess(1);
    }
  }
}

// COM is started once per driver process, as an apartment of its own, with
// the watchdog beside it.
void EnsureCom() {
  static const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  static const HANDLE watchdog = CreateThread(nullptr, 0, Watchdog, nullptr, 0, nullptr);
  (void)started;
  (void)watchdog;
}

// Marks a walk as running for the watchdog while it lives.
struct WalkTimer {
  WalkTimer() { gWalkStartedAt.store(NowMs() | 1); }
  ~WalkTimer() { gWalkStartedAt.store(0); }
  WalkTimer(const WalkTimer&) = delete;
  WalkTimer& operator=(const WalkTimer&) = delete;
};

std::string Utf8(BSTR text) {
  if (text == nullptr) return "";
  const int wide = static_cast<int>(SysStringLen(text));
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, wide, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, wide, out.data(), size, nullptr, nullptr);
  return out;
}

VARIANT ChildVariant(long childId) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = childId;
  return v;
}

// Reads one text property through `get` and frees the string.
template <typename Get>
std::string ReadText(Get get) {
  BSTR text = nullptr;
  if (FAILED(get(&text))) return "";
  std::string out = Utf8(text);
  SysFreeString(text);
  return out;
}

long ReadLong(IAccessible* object, long childId, bool role) {
  VARIANT out;
  VariantInit(&out);
  const HRESULT hr = role ? object->get_accRole(ChildVariant(childId), &out)
                          : object->get_accState(ChildVariant(childId), &out);
  const long value = SUCCEEDED(hr) && out.vt == VT_I4 ? out.lVal : 0;
  VariantClear(&out);
  return value;
}

// One walk of a tree: what it reads, and what it does with each element
// (false from `visit` ends the walk).
struct Walk {
  const WalkOptions& options;
  std::function<bool(const AccessibleElement&)> visit;
  bool stopped = false;

  // Reads one element, hands it on, and goes into its children if asked.
  void Element(IAccessible* object, long childId, int depth, bool container) {
    if (stopped) return;
    const AccessibleElement element(object, childId, depth, options.roleAndNameOnly);
    if (!visit(element)) {
      stopped = true;
      return;
    }
    if (container && (!options.descend || options.descend(element))) Children(object, depth + 1);
  }

  // Adds one child that AccessibleChildren gave (an object or a child id).
  void Child(IAccessible* parent, VARIANT& child, int depth) {
    if (child.vt == VT_I4) {
      Element(parent, child.lVal, depth, false);
      return;
    }
    if (child.vt != VT_DISPATCH || child.pdispVal == nullptr) return;
    IAccessible* object = nullptr;
    if (FAILED(child.pdispVal->QueryInterface(kIidAccessible, reinterpret_cast<void**>(&object)))) return;
    // A child window shows as the system's window object, which Wine does
    // not implement (every property E_NOTIMPL): its own tree is read from
    // the window itself (ProcessWindows lists child windows).
    VARIANT role;
    VariantInit(&role);
    if (SUCCEEDED(object->get_accRole(ChildVariant(CHILDID_SELF), &role))) Element(object, CHILDID_SELF, depth, true);
    VariantClear(&role);
    object->Release();
  }

  // The children of `object`, each at `depth`.
  void Children(IAccessible* object, int depth) {
    long count = 0;
    if (depth > 13 || FAILED(object->get_accChildCount(&count)) || count <= 0) return;
    std::vector<VARIANT> children(static_cast<size_t>(count));
    long got = 0;
    if (FAILED(AccessibleChildren(object, 0, count, children.data(), &got))) return;
    for (long i = 0; i < got; ++i) {
      Child(object, children[static_cast<size_t>(i)], depth);
      VariantClear(&children[static_cast<size_t>(i)]);
    }
  }
};

// Walks the window's tree from its client object.
void WalkWindow(HWND window, Walk& walk) {
  EnsureCom();
  const WalkTimer timer;
  IAccessible* root = nullptr;
  if (window == nullptr || FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                                            kIidAccessible, reinterpret_cast<void**>(&root)))) {
    return;
  }
  walk.Element(root, CHILDID_SELF, 0, true);
  root->Release();
}

struct ProcessWindowList {
  DWORD process = 0;
  std::vector<HWND> windows;
};

BOOL CALLBACK CollectChildWindow(HWND hwnd, LPARAM lp) {
  if (IsWindowVisible(hwnd)) reinterpret_cast<ProcessWindowList*>(lp)->windows.push_back(hwnd);
  return TRUE;
}

// A shown top-level window of the process, then its shown child windows
// (each drawn screen of the program is a window of its own).
BOOL CALLBACK CollectProcessWindow(HWND hwnd, LPARAM lp) {
  auto* list = reinterpret_cast<ProcessWindowList*>(lp);
  DWORD process = 0;
  GetWindowThreadProcessId(hwnd, &process);
  if (process != list->process || !IsWindowVisible(hwnd)) return TRUE;
  list->windows.push_back(hwnd);
  EnumChildWindows(hwnd, CollectChildWindow, lp);
  return TRUE;
}

}  // namespace

AccessibleElement::AccessibleElement(IAccessible* object, long childId, int depth, bool roleAndNameOnly)
    : depth(depth), object_(object), childId_(childId) {
  if (object_ != nullptr) object_->AddRef();
  if (roleAndNameOnly) {
    ReadRoleAndName();
  } else {
    Read();
  }
}

AccessibleElement::AccessibleElement(const AccessibleElement& other) { *this = other; }

AccessibleElement& AccessibleElement::operator=(const AccessibleElement& other) {
  if (this == &other) return *this;
  if (other.object_ != nullptr) other.object_->AddRef();
  if (object_ != nullptr) object_->Release();
  name = other.name;
  value = other.value;
  role = other.role;
  state = other.state;
  location = other.location;
  depth = other.depth;
  object_ = other.object_;
  childId_ = other.childId_;
  return *this;
}

AccessibleElement::~AccessibleElement() {
  if (object_ != nullptr) object_->Release();
}

void AccessibleElement::ReadRoleAndName() {
  if (object_ == nullptr) return;
  const VARIANT child = ChildVariant(childId_);
  name = ReadText([&](BSTR* t) { return object_->get_accName(child, t); });
  role = ReadLong(object_, childId_, true);
}

void AccessibleElement::Read() {
  if (object_ == nullptr) return;
  ReadRoleAndName();
  const VARIANT child = ChildVariant(childId_);
  value = ReadText([&](BSTR* t) { return object_->get_accValue(child, t); });
  state = ReadLong(object_, childId_, false);
  long x = 0, y = 0, w = 0, h = 0;
  if (SUCCEEDED(object_->accLocation(&x, &y, &w, &h, child))) {
    location = RECT{x, y, x + w, y + h};
  } else {
    location = RECT{};
  }
}

void AccessibleElement::Refresh() { Read(); }

std::string AccessibleElement::DefaultActionText() const {
  if (object_ == nullptr) return "";
  return ReadText([&](BSTR* t) { return object_->get_accDefaultAction(ChildVariant(childId_), t); });
}

std::string AccessibleElement::ShortcutText() const {
  if (object_ == nullptr) return "";
  return ReadText([&](BSTR* t) { return object_->get_accKeyboardShortcut(ChildVariant(childId_), t); });
}

bool AccessibleElement::DoDefaultAction() const {
  return object_ != nullptr && SUCCEEDED(object_->accDoDefaultAction(ChildVariant(childId_)));
}

POINT AccessibleElement::Centre() const {
  return POINT{(location.left + location.right) / 2, (location.top + location.bottom) / 2};
}

std::string RoleText(long role) {
  char text[80] = {};
  if (GetRoleTextA(static_cast<DWORD>(role), text, sizeof(text)) == 0) return "role " + std::to_string(role);
  return text;
}

std::string StateText(long state) {
  static const struct {
    long bit;
    const char* text;
  } kStates[] = {{STATE_SYSTEM_FOCUSED, "focused"},     {STATE_SYSTEM_SELECTED, "selected"},
                 {STATE_SYSTEM_UNAVAILABLE, "unavailable"}, {STATE_SYSTEM_PRESSED, "pressed"},
                 {STATE_SYSTEM_CHECKED, "checked"},     {STATE_SYSTEM_INVISIBLE, "invisible"},
                 {STATE_SYSTEM_DEFAULT, "default"},     {STATE_SYSTEM_READONLY, "readonly"},
                 {STATE_SYSTEM_HOTTRACKED, "hot"}};
  std::string out;
  for (const auto& s : kStates) {
    if ((state & s.bit) == 0) continue;
    if (!out.empty()) out += ' ';
    out += s.text;
  }
  return out;
}

std::function<bool(const AccessibleElement&)> OnlyIntoWindowNamed(const std::string& clientName) {
  return [clientName](const AccessibleElement& e) { return e.depth > 0 || e.name == clientName; };
}

std::vector<AccessibleElement> WalkTree(HWND window, const WalkOptions& options) {
  std::vector<AccessibleElement> out;
  Walk walk{options, [&out](const AccessibleElement& e) {
              out.push_back(e);
              return true;
            }};
  WalkWindow(window, walk);
  return out;
}

std::vector<HWND> ProcessWindows(HWND anyWindow) {
  ProcessWindowList list;
  GetWindowThreadProcessId(anyWindow, &list.process);
  if (list.process != 0) EnumWindows(CollectProcessWindow, reinterpret_cast<LPARAM>(&list));
  return list.windows;
}

AccessibleElement FindElementIf(HWND anyWindow, const std::function<bool(const AccessibleElement&)>& pick,
                                const std::function<bool(const AccessibleElement&)>& descend) {
  WalkOptions options;
  options.roleAndNameOnly = true;
  options.descend = descend;
  AccessibleElement found;
  Walk walk{options, [&](const AccessibleElement& e) {
              if (!pick(e)) return true;
              found = e;
              return false;
            }};
  for (HWND window : ProcessWindows(anyWindow)) {
    WalkWindow(window, walk);
    if (walk.stopped) break;
  }
  if (found.Valid()) found.Refresh();
  return found;
}

AccessibleElement FindElement(HWND anyWindow, long role, const std::string& name) {
  return FindElementIf(anyWindow, [&](const AccessibleElement& e) {
    return (role == 0 || e.role == role) && e.name == name;
  });
}

AccessibleElement FocusedElement(HWND window) {
  AccessibleElement found;
  for (const auto& element : WalkTree(window)) {
    if ((element.state & STATE_SYSTEM_FOCUSED) != 0) found = element;
  }
  return found;
}

bool ClickElement(const AccessibleElement& element) {
  if (!element.Valid() || element.location.right <= element.location.left) return false;
  // The pointer comes to rest on the element first: a drawn button or a row
  // reacts to a press only once a move over it has armed it.
  const POINT at = element.Centre();
  INPUT in = PointerInput(at.x + 1, at.y, 0);
  SendInput(1, &in, sizeof(in));
  Sleep(60);
  RealClickAt(at);
  return true;
}

std::string DescribeTree(HWND window) {
  std::string out;
  for (const auto& e : WalkTree(window)) {
    const RECT& r = e.location;
    out += std::string(static_cast<size_t>(e.depth) * 2, ' ') + RoleText(e.role) + "|" + e.name + "|" + e.value + "|" +
           StateText(e.state) + "|" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right - r.left) + "," + std::to_string(r.bottom - r.top) + "\n";
  }
  return out;
}

}  // namespace kestrova::e2e
