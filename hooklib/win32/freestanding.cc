// The library links no C runtime, yet the compiler may emit calls to these
// for block copies and clears. Plain byte loops; the sizes involved are tiny.
#include <stddef.h>

extern "C" {

void* memset(void* dest, int value, size_t count) {
  auto* d = static_cast<unsigned char*>(dest);
  while (count-- > 0) *d++ = static_cast<unsigned char>(value);
  return dest;
}

void* memcpy(void* dest, const void* src, size_t count) {
  auto* d = static_cast<unsigned char*>(dest);
  const auto* s = static_cast<const unsigned char*>(src);
  while (count-- > 0) *d++ = *s++;
  return dest;
}

}
