// Four readers look up addresses while a writer inserts and removes records,
// which makes the table rebuild, split and purge chunks and retire snapshots:
// a reader must always find the records that stay, and never a wrong record.
// A record a lookup returns may be freed at once by the writer's removal, so
// readers compare the pointers they get with the records made for each slot
// and never read through them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "../jit-info-support.h"
#include "utils/stress/stress-support.h"

namespace {

constexpr int kStable = 300;
constexpr int kTransient = 300;
constexpr uintptr_t kBase = 0x10000000;

// Stable record k at kBase + 0x200k; transient slot k at kBase + 0x200k + 0x100.
uintptr_t stable_at(int k) { return kBase + 0x200 * k; }
uintptr_t transient_at(int k) { return kBase + 0x200 * k + 0x100; }

TEST(JitInfoStress, ReadersSeeAConsistentTableWhileAWriterChangesIt) {
  jit_info_test::init_once();
  jit_info_test::PrivateTable t;
  std::vector<VexaJitInfo*> stable;
  for (int k = 0; k < kStable; k++) stable.push_back(t.add(stable_at(k), 0x80));
  std::atomic<bool> done{false};
  std::atomic<long> misses{0}, wrong{0};
  // Every transient record ever made for each slot, the latest one also
  // without the lock.
  std::mutex made_lock;
  std::vector<std::vector<VexaJitInfo*>> made(kTransient);
  std::vector<std::atomic<VexaJitInfo*>> latest(kTransient);
  auto made_for = [&](int k, VexaJitInfo* ji) {
    if (latest[(size_t)k].load() == ji) return true;
    std::lock_guard<std::mutex> guard(made_lock);
    return std::find(made[(size_t)k].begin(), made[(size_t)k].end(), ji) != made[(size_t)k].end();
  };

  vexa_stress::run_threads(5, [&](int index) {
    if (index == 0) {
      // Writer: transient records come and go in a pattern that leaves chunks
      // full of tombstones and then refills them.
      std::vector<VexaJitInfo*> present(kTransient, nullptr);
      vexa_stress::Budget budget(vexa_stress::kBudget, 2000);
      unsigned step = 0;
      while (budget.more()) {
        int k = (int)((step * 7919u) % kTransient);
        if (present[k]) {
          vexa_jit_info_table_remove_from(&t.ref, present[k]);
          present[k] = nullptr;
        } else {
          present[k] = jit_info_test::make_record(transient_at(k), 0x40);
          {
            std::lock_guard<std::mutex> guard(made_lock);
            made[(size_t)k].push_back(present[k]);
          }
          latest[(size_t)k].store(present[k]);
          vexa_jit_info_table_insert_into(&t.ref, present[k]);
        }
        step++;
      }
      for (VexaJitInfo* ji : present)
        if (ji) vexa_jit_info_table_remove_from(&t.ref, ji);
      done = true;
      return;
    }
    unsigned seed = (unsigned)index * 2654435761u;
    while (!done.load()) {
      seed = seed * 1103515245u + 12345u;
      int k = (int)((seed >> 8) % kStable);
      if (vexa_jit_info_table_lookup(&t.ref, reinterpret_cast<void*>(stable_at(k) + 0x10)) != stable[k]) misses++;
      VexaJitInfo* ji = vexa_jit_info_table_lookup(&t.ref, reinterpret_cast<void*>(transient_at(k) + 0x20));
      // Found or not, but never a record that does not contain the address.
      if (ji && !made_for(k, ji)) wrong++;
      if (vexa_jit_info_table_lookup(&t.ref, reinterpret_cast<void*>(stable_at(k) + 0xc0))) wrong++;
    }
  });
  vexa_thread_hazardous_try_free_all();
  EXPECT_EQ(misses.load(), 0);
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(t.table()->num_elements, kStable);
}

}  // namespace
