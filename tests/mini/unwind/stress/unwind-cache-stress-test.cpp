// The unwind program cache under concurrent writers and lock-free readers:
// threads cache programs (some shared by all, some their own) while reading
// back entries others made, across several growths of the entry array.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "mini/unwind/unwind.h"

namespace {

std::vector<uint8_t> program(uint32_t owner, uint32_t n) {
  return {0x0C, 0x07, 0x08, 0x41, 0x0E, 0x10, (uint8_t)owner, (uint8_t)n, (uint8_t)(n >> 8), 0xEE};
}

TEST(UnwindCacheStress, ConcurrentWritersAndReaders) {
  constexpr int kThreads = 6, kPrograms = 300;
  std::vector<std::vector<uint32_t>> shared(kThreads, std::vector<uint32_t>(kPrograms));
  std::atomic<int> bad{0};
  std::atomic<uint32_t> published{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; t++) {
    threads.emplace_back([&, t] {
      for (uint32_t n = 0; n < kPrograms; n++) {
        std::vector<uint8_t> common = program(0xFF, n), own = program((uint32_t)t, n);
        shared[(size_t)t][n] = vexa_cache_unwind_info(common.data(), (uint32_t)common.size());
        uint32_t mine = vexa_cache_unwind_info(own.data(), (uint32_t)own.size());
        uint32_t len = 0;
        const uint8_t* bytes = vexa_get_cached_unwind_info(mine, &len);
        if (std::vector<uint8_t>(bytes, bytes + len) != own)
          bad++;
        published.store(mine, std::memory_order_release);
        uint32_t other = published.load(std::memory_order_acquire);
        bytes = vexa_get_cached_unwind_info(other, &len);
        if (len != own.size() || bytes[0] != 0x0C)
          bad++;
      }
    });
  }
  for (auto& th : threads)
    th.join();
  EXPECT_EQ(bad.load(), 0);
  for (int t = 1; t < kThreads; t++)
    EXPECT_EQ(shared[(size_t)t], shared[0]);  // equal programs share one entry
}

}  // namespace
