// System libraries that few screens need (the file dialogs, accessibility),
// loaded at their first use rather than with the program: each one loaded
// drags in more (the file dialogs bring the common controls and the print
// spooler) and costs the start-up time. They are loaded by their full path
// in the system folder, so no other folder is ever searched for them.
#pragma once

#include <windows.h>

namespace kestrova::platform::win32 {

// The system library `name` (e.g. L"comdlg32.dll"), loaded from the system
// folder at the first call and kept for the program's life; null when it
// cannot be loaded.
HMODULE SystemLibrary(const wchar_t* name);

// The exported function `function` of the system library `library`, of the
// type `Fn`; null when the library or the function is missing. Found once per
// place of use (a static LateFunction) and kept.
template <typename Fn>
class LateFunction {
 public:
  LateFunction(const wchar_t* library, const char* function) : library_(library), function_(function) {}

  Fn Get() {
    if (!looked_) {
      looked_ = true;
      HMODULE module = SystemLibrary(library_);
      if (module != nullptr) fn_ = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, function_)));
    }
    return fn_;
  }

 private:
  const wchar_t* library_;
  const char* function_;
  bool looked_ = false;
  Fn fn_ = nullptr;
};

}  // namespace kestrova::platform::win32
