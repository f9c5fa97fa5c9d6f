// GC handles under contention: 8 threads creating, reading, retargeting and
// freeing handles of every type; every handle reads back its own target.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "sgen/sgen-gchandles.h"
#include "tests/support/fake-sgen-client.h"

namespace {

alignas(8) char objects[8][4][16];

TEST(SgenGCHandlesStress, EightThreadsEveryType) {
  std::vector<std::thread> threads;
  std::atomic<long> mismatches{0};
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([t, &mismatches] {
      fake_sgen::init_thread();
      auto* a = (GCObject*)objects[t][0];
      auto* b = (GCObject*)objects[t][1];
      for (int round = 0; round < 3000; ++round) {
        int type = round % 4;
        SgenGCHandle h = type < 2 ? sgen_gchandle_new_weakref(a, type == 1) : sgen_gchandle_new(a, type == 3);
        if (sgen_gchandle_get_target(h) != a) mismatches.fetch_add(1);
        sgen_gchandle_set_target(h, b);
        if (sgen_gchandle_get_target(h) != b) mismatches.fetch_add(1);
        if ((h & 7) != (uint32_t)type + 1) mismatches.fetch_add(1);
        sgen_gchandle_free(h);
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(mismatches.load(), 0);
  // Every slot is free again.
  for (int type = 0; type < 4; ++type) {
    SgenArrayList* list = sgen_gchandle_entries(type);
    for (uint32_t i = 0; i < list->next_slot.load(); ++i)
      ASSERT_EQ(std::atomic_ref<void*>(*sgen_array_list_get_slot(list, i)).load(), nullptr) << type << " " << i;
  }
}

}  // namespace
