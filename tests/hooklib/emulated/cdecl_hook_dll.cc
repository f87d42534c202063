// KESTR32.DLL with its hook procedure declared without CALLBACK: the
// compiler makes it a C-convention function that leaves its arguments for
// the caller to remove, while Windows calls a hook as __stdcall and expects
// the callee to remove them. Built only to show that the emulated test
// notices the unbalanced stack.
#include <windows.h>
#undef CALLBACK
#define CALLBACK
#include "hooklib/win32/kestr_dll.cc"
