// Eight allocating threads share a graph through the write barriers and each
// triggers collections (by filling the nursery and by request), polling at
// safepoints so that the others can stop them. Every thread keeps a linked
// list in its own root slot and stores its nodes into a shared vector; after
// every collection, with the world stopped, each list must still be a chain
// of that thread's nodes in allocation order and every shared slot must name
// a node; the collector's heap checks run in every collection. Beside them run threads parked in GC-safe waits that hold a node
// only in r12-r15 (it must be pinned, never freed), a thread attaching and
// detaching over and over, and a no-GC thread the collections never stop.
// Bounded by iterations. CTest runs it under each suspend policy
// (cooperative, hybrid, preemptive by signals).
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/sgen/collect/collect-test-support.h"
#include "utils/suspend-policy.h"

namespace {

using namespace collect_test;

constexpr int kThreads = 8;
constexpr int kShared = 256;
constexpr int kIterations = 6000;
constexpr int kSharedSlot = kRootSlots - 1;

std::atomic<long> broken;
std::atomic<long> checks;

GCObject** next_field(GCObject* node) { return (GCObject**)node + 3; }
GCObject** shared_slot(int i) {
  return (GCObject**)((char*)roots().precise[kSharedSlot] + SGEN_CLIENT_ARRAY_DATA_OFFSET) + i;
}

bool is_node(GCObject* obj) { return sgen_object_vtable(obj) == (GCVTable)vtable(kPair); }

void verify(int) {
  checks.fetch_add(1);
  for (int t = 0; t < kThreads; ++t) {
    uint32_t expected = 0;
    for (GCObject* node = roots().precise[t]; node; node = *next_field(node)) {
      if (!is_node(node) || object_id(node) >> 24 != (uint32_t)t + 1 ||
          (expected && object_id(node) != expected - 1)) {
        broken.fetch_add(1);
        break;
      }
      expected = object_id(node);
    }
  }
  for (int i = 0; i < kShared; ++i)
    if (GCObject* node = *shared_slot(i); node && !is_node(node)) broken.fetch_add(1);
}

void mutator(int t) {
  fake_sgen::attach_thread();
  uint32_t seq = 1;
  uint32_t rng = 12345u * (uint32_t)(t + 1);
  for (int i = 0; i < kIterations; ++i) {
    fake_sgen::safepoint();
    GCObject* node = alloc(kPair, 0, ((uint32_t)t + 1) << 24 | seq++);
    sgen_get_remset()->wbarrier_set_field(node, next_field(node), roots().precise[t]);
    roots().precise[t] = node;
    if (seq % 200 == 0) {
      roots().precise[t] = nullptr;
      seq = (seq & ~0xFFFu) + 0x1000;  // a new list starts a new run of ids
    }
    rng = rng * 1103515245u + 12345u;
    if (i % 4 == 0) {
      GCObject* shared = roots().precise[kSharedSlot];
      sgen_get_remset()->wbarrier_set_field(shared, shared_slot((int)(rng >> 8) % kShared), node);
    }
    if (i % 4 == 0) alloc(kBytes, (rng >> 4) % 3000, 0);  // garbage, to fill the nursery
    if (i % 1000 == 999) sgen_gc_collect(t % 2);
  }
  fake_sgen::detach_thread();
}

std::atomic<bool> mutators_done;

// Waits in a GC-safe region until a collection has run (or the mutators end).
void wait_for_a_collection(void*) {
  long seen = checks.load();
  VEXA_ENTER_GC_SAFE;
  while (checks.load() == seen && !mutators_done) usleep(50);
  VEXA_EXIT_GC_SAFE;
}

__attribute__((noinline)) uintptr_t masked_node(uint32_t id) { return (uintptr_t)alloc(kPair, 0, id) ^ kMask; }

void parked(int t) {
  fake_sgen::attach_thread();
  for (uint32_t seq = 1; !mutators_done; ++seq) {
    uint32_t id = 0xF0000000u | (uint32_t)t << 20 | seq;
    uintptr_t masked = masked_node(id);
    scrub_stack();
    auto* node = (GCObject*)park_in_registers(masked, kMask, wait_for_a_collection, nullptr);
    if (object_id(node) != id || !is_node(node)) broken.fetch_add(1);
  }
  fake_sgen::detach_thread();
}

void churn() {
  while (!mutators_done) {
    fake_sgen::attach_thread();
    for (int i = 0; i < 20; ++i) {
      fake_sgen::safepoint();
      alloc(kLeaf, 0, 0);
    }
    fake_sgen::detach_thread();
  }
}

void no_gc() {
  fake_sgen::attach_thread();
  vexa_thread_info_set_flags(VEXA_THREAD_INFO_FLAGS_NO_GC);
  volatile long spins = 0;
  while (!mutators_done) spins = spins + 1;
  vexa_thread_info_set_flags(0);
  fake_sgen::detach_thread();
}

TEST(CollectStress, EightThreadsShareAGraphAndCollect) {
  start_collector("major=marksweep", kHeapChecks);
  clear_roots();
  roots().precise[kSharedSlot] = alloc(kRefVector, kShared, 1, 2);
  fake_sgen::world().restart_hook = verify;
  long before = sgen_gc_collection_count(0) + sgen_gc_collection_count(1);
  mutators_done = false;
  std::vector<std::thread> threads, others;
  for (int t = 0; t < kThreads; ++t) threads.emplace_back(mutator, t);
  for (int t = 0; t < 2; ++t) others.emplace_back(parked, t);
  others.emplace_back(churn);
  others.emplace_back(no_gc);
  VEXA_ENTER_GC_SAFE;
  for (auto& th : threads) th.join();
  mutators_done = true;
  for (auto& th : others) th.join();
  VEXA_EXIT_GC_SAFE;
  sgen_gc_collect(1);
  fake_sgen::world().restart_hook = nullptr;
  long collections = sgen_gc_collection_count(0) + sgen_gc_collection_count(1) - before;
  printf("%ld collections, %ld verified\n", collections, checks.load());
  EXPECT_EQ(broken.load(), 0);
  EXPECT_GT(collections, kThreads);
  clear_roots();
}

}  // namespace
