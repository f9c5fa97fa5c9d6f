// Moves recorded by collector worker threads while the collecting thread
// flushes them to the profiler: the two words of each pair stay together
// and nothing is lost. This build has no worker threads, so the test's
// threads answer "worker" through a link-time wrap of the worker query.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "metadata/gc-client/sgen-runtime.h"
#include "tests/support/fake-profiler-events.h"

namespace fpe = fake_profiler_events;

namespace {
thread_local bool acting_as_worker;
std::atomic<bool> pairs_intact{true};
std::atomic<uint64_t> pairs_seen{0};

// Each pair is (old, old + 8); old is a multiple of 16.
void check_moves(void* const* objects, uint64_t count) {
  if (count % 2) pairs_intact = false;
  for (uint64_t i = 0; i + 1 < count; i += 2) {
    auto old_address = (uintptr_t)objects[i];
    if (old_address % 16 || (uintptr_t)objects[i + 1] != old_address + 8) pairs_intact = false;
  }
  pairs_seen += count / 2;
}
}  // namespace

extern "C" bool __real_sgen_workers_is_worker_thread(void);
extern "C" bool __wrap_sgen_workers_is_worker_thread(void) {
  return acting_as_worker || __real_sgen_workers_is_worker_thread();
}

TEST(MovesStress, PairsFromWorkersStayTogetherWhileTheCollectorFlushes) {
  constexpr int kWorkers = 4;
  constexpr uintptr_t kPairsEach = 20000;
  fpe::gc_moves_listening = true;
  vexa_sgen_gc_event_moves();  // empties what earlier collections left
  pairs_intact = true;
  pairs_seen = 0;
  fpe::gc_moves_hook = check_moves;
  std::atomic<int> running{kWorkers};
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w)
    workers.emplace_back([w, &running] {
      acting_as_worker = true;
      for (uintptr_t i = 1; i <= kPairsEach; ++i) {
        uintptr_t old_address = (((uintptr_t)w << 40) | i) * 16;
        vexa_sgen_register_moved_object((void*)old_address, (void*)(old_address + 8));
      }
      running--;
    });
  while (running) vexa_sgen_gc_event_moves();
  for (auto& t : workers) t.join();
  vexa_sgen_gc_event_moves();
  fpe::gc_moves_hook = nullptr;
  fpe::gc_moves_listening = false;
  EXPECT_TRUE(pairs_intact.load());
  EXPECT_EQ(pairs_seen.load(), kWorkers * kPairsEach);
}
