#include "hooklib/double_buffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace kestrova {
namespace {

// A value large enough that a write in place would be seen half done.
struct Numbered {
  int version;
  int copies[1024];
};

void Fill(Numbered& value, int version) {
  value.version = version;
  for (int& copy : value.copies) copy = version;
}

TEST(DoubleBuffer, AReaderKeepsTheValueItPinnedAcrossAReplacement) {
  DoubleBuffer<Numbered> buffers;
  const unsigned held = buffers.Pin();
  Numbered* next = buffers.BeginWrite();
  ASSERT_NE(next, nullptr);
  Fill(*next, 1);
  buffers.Publish();
  EXPECT_EQ(buffers.Current().version, 1);
  EXPECT_EQ(buffers.At(held).version, 0) << "the reader's value is untouched";
  buffers.Unpin(held);
}

TEST(DoubleBuffer, AWriterNeverTakesABufferThatAReaderHolds) {
  struct Case {
    const char* label;
    bool readerHoldsOld;  // pinned before the first replacement, not let go
    bool writerAtWork;    // another write begun and not ended
    bool expectBuffer;
  };
  const Case cases[] = {
      {"nobody reads the spare", false, false, true},
      {"a reader from two replacements ago", true, false, false},
      {"another writer at work", false, true, false},
  };
  for (const Case& c : cases) {
    DoubleBuffer<Numbered> buffers;
    unsigned held = 0;
    if (c.readerHoldsOld) held = buffers.Pin();
    Fill(*buffers.BeginWrite(), 1);
    buffers.Publish();
    if (c.writerAtWork) {
      ASSERT_NE(buffers.BeginWrite(), nullptr);
    }
    EXPECT_EQ(buffers.BeginWrite() != nullptr, c.expectBuffer) << c.label;
    if (c.readerHoldsOld) {
      EXPECT_EQ(buffers.At(held).version, 0) << c.label;
      buffers.Unpin(held);
      EXPECT_NE(buffers.BeginWrite(), nullptr) << c.label << ": free once the reader let go";
    }
  }
}

TEST(DoubleBuffer, AbandonLeavesTheCurrentValue) {
  DoubleBuffer<Numbered> buffers;
  Fill(*buffers.BeginWrite(), 1);
  buffers.Publish();
  Fill(*buffers.BeginWrite(), 2);
  buffers.Abandon();
  EXPECT_EQ(buffers.Current().version, 1);
  EXPECT_NE(buffers.BeginWrite(), nullptr);
}

// Real threads: two readers check every value they pin is one version whole
// while a writer replaces it as fast as it can. Versions never go back for a
// reader either.
TEST(DoubleBuffer, ConcurrentReadersNeverSeeHalfAValue) {
  static DoubleBuffer<Numbered> buffers;  // 8 KiB: not on the stack
  std::atomic<bool> done{false};
  std::atomic<int> torn{0}, backwards{0}, pins{0};
  auto reader = [&] {
    int lastVersion = 0;
    while (!done.load()) {
      const unsigned index = buffers.Pin();
      const Numbered& value = buffers.At(index);
      for (int copy : value.copies) {
        if (copy != value.version) {
          ++torn;
          break;
        }
      }
      if (value.version < lastVersion) ++backwards;
      lastVersion = value.version;
      buffers.Unpin(index);
      ++pins;
    }
  };
  std::vector<std::thread> readers;
  for (int i = 0; i < 2; ++i) readers.emplace_back(reader);
  int published = 0;
  for (int version = 1; version <= 5000 || pins.load() < 2000; ++version) {
    Numbered* next = buffers.BeginWrite();
    if (next == nullptr) continue;  // a reader still holds the spare: as the library, try later
    Fill(*next, version);
    buffers.Publish();
    ++published;
    if (version > 1000000) break;
  }
  done = true;
  for (auto& t : readers) t.join();
  EXPECT_EQ(torn.load(), 0);
  EXPECT_EQ(backwards.load(), 0);
  EXPECT_GT(published, 0);
}

}  // namespace
}  // namespace kestrova
