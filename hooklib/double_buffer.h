// Two fixed buffers of a value that threads of one process read while one of
// them may replace it, without a lock and without the heap. Readers take the
// current buffer for the span of their work (Pin); a writer builds the next
// value in the other buffer and makes it current with one store (Publish). A
// reader thus sees the old value whole or the new value whole, never half of
// each. A writer never touches a buffer that a reader still holds: while the
// spare buffer is held (a reader that started two replacements ago) or
// another writer is at work, BeginWrite gives null and the caller tries again
// later.
#pragma once

#include <atomic>

namespace kestrova {

template <typename T>
class DoubleBuffer {
 public:
  // The index of the current buffer, held until Unpin: no writer rewrites it
  // meanwhile. The reader reads it through At(index).
  unsigned Pin() noexcept {
    for (;;) {
      const unsigned index = current_.load();
      readers_[index].fetch_add(1);
      // Still current after the count was raised: a writer that looks at this
      // buffer from now on sees the reader. Otherwise a writer may already be
      // rewriting it; take the new current buffer instead.
      if (current_.load() == index) return index;
      readers_[index].fetch_sub(1);
    }
  }
  void Unpin(unsigned index) noexcept { readers_[index].fetch_sub(1); }
  const T& At(unsigned index) const noexcept { return buffers_[index]; }
  // The current value, for a caller that knows no writer runs (setup, checks).
  const T& Current() const noexcept { return buffers_[current_.load()]; }

  // The spare buffer to build the next value in, or null when another writer
  // is at work or a reader still holds the spare. Its content is what it held
  // two replacements ago: build the whole value. Ends with Publish or Abandon.
  T* BeginWrite() noexcept {
    bool idle = false;
    if (!writing_.compare_exchange_strong(idle, true)) return nullptr;
    const unsigned spare = 1u - current_.load();
    if (readers_[spare].load() != 0) {
      writing_.store(false);
      return nullptr;
    }
    return &buffers_[spare];
  }
  // Makes the buffer BeginWrite gave the current one, in one store.
  void Publish() noexcept {
    current_.store(1u - current_.load());
    writing_.store(false);
  }
  // Leaves the current value as it was.
  void Abandon() noexcept { writing_.store(false); }

 private:
  T buffers_[2] = {};
  std::atomic<unsigned> current_{0};
  std::atomic<unsigned> readers_[2] = {0, 0};
  std::atomic<bool> writing_{false};
};

}  // namespace kestrova
