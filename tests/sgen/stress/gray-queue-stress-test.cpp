// The gray queue's owner against three thieves: every entry pushed is
// handled exactly once, by the owner's pops or through a stolen section.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "sgen/sgen-gray.h"
#include "sgen/sgen-internal.h"
#include "tests/support/fake-sgen-client.h"

namespace {

constexpr int kEntries = 200000;

TEST(SgenGrayQueueStress, OwnerAndThreeThieves) {
  fake_sgen::init_thread();
  sgen_register_fixed_internal_mem_type(INTERNAL_MEM_GRAY_QUEUE, sizeof(SgenGrayQueueSection));
  SgenGrayQueue queue;
  // As a collector does, the queue takes the sections a disposed one left.
  sgen_gray_object_queue_init(&queue, true);
  std::vector<std::atomic<uint8_t>> seen(kEntries);
  std::atomic<bool> done{false};
  std::vector<std::thread> thieves;
  for (int t = 0; t < 3; ++t)
    thieves.emplace_back([&] {
      fake_sgen::init_thread();
      while (!done.load()) {
        SgenGrayQueueSection* s = sgen_gray_object_steal_section(&queue);
        if (!s) continue;
        for (int i = 0; i < s->size; ++i) seen[s->entries[i].desc].fetch_add(1);
        sgen_free_internal(s, INTERNAL_MEM_GRAY_QUEUE);
      }
    });
  // The owner pushes in bursts and pops some back, as a draining collector does.
  for (int next = 0; next < kEntries;) {
    for (int i = 0; i < 1500 && next < kEntries; ++i, ++next)
      sgen_gray_object_enqueue(&queue, (GCObject*)(uintptr_t)(next * 8 + 8), (SgenDescriptor)next, true);
    for (int i = 0; i < 700; ++i) {
      SgenGrayQueueEntry e = sgen_gray_object_dequeue(&queue, true);
      if (!e.obj) break;
      seen[e.desc].fetch_add(1);
    }
  }
  for (SgenGrayQueueEntry e; (e = sgen_gray_object_dequeue(&queue, true)).obj;) seen[e.desc].fetch_add(1);
  done.store(true);
  for (auto& t : thieves) t.join();
  for (int i = 0; i < kEntries; ++i) ASSERT_EQ(seen[i].load(), 1) << i;
  sgen_gray_object_queue_dispose(&queue);
}

}  // namespace
