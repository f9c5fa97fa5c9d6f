// Eight allocating threads share a graph through the write barriers and each
// triggers collections (by filling the nursery and by request), polling at
// safepoints so that the others can stop them. Every thread keeps a linked
// list in its own root slot and stores its nodes into a shared vector; after
// every collection, with the world stopped, each list must still be a chain
// of that thread's nodes in allocation order and every shared slot must name
// a node. Bounded by iterations.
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

TEST(CollectStress, EightThreadsShareAGraphAndCollect) {
  start_collector();
  clear_roots();
  roots().precise[kSharedSlot] = alloc(kRefVector, kShared, 1, 2);
  fake_sgen::world().restart_hook = verify;
  long before = sgen_gc_collection_count(0) + sgen_gc_collection_count(1);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) threads.emplace_back(mutator, t);
  VEXA_ENTER_GC_SAFE;
  for (auto& th : threads) th.join();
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
