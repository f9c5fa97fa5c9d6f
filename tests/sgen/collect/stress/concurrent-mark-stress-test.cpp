// Mutator threads rewire an old-generation graph while the concurrent
// collector's worker marks it, then the finishing pause runs; no object the
// graph still reaches may have been freed. Each round starts a concurrent
// collection, lets the threads run, joins them and finishes it; the heap is
// then walked from the roots (after the sweep has finished and fresh objects
// have reused freed slots) and must equal the test's own model of the graph,
// whose closure from the roots is a serial marking of the same heap.
//
// The mutators run from before the starting pause until the worker is done;
// the worker marks in short stretches between which they run alone.
// Every thread owns a table (a precise root) of holders, each a vector of
// slots naming chains of pairs. Its operations are the ones that hide an
// object from a marker that does not watch stores: swapping two chains,
// hanging a chain under the head of another (a pair the worker may have
// scanned already) and taking it back into a holder slot. Addresses
// are read from the heap at each step, never kept across a safepoint. With
// VEXA_TEST_YOUNG=1 one thread also pushes nursery pairs onto chains and
// fills the nursery, so that minor collections run while the worker marks.
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "tests/sgen/collect/collect-test-support.h"
#include "sgen/sgen-marksweep.h"
#include "sgen/sgen-thread-pool.h"
#include "sgen/sgen-workers.h"
#include "utils/suspend-policy.h"

namespace {

using namespace collect_test;

constexpr int kThreads = 2;
constexpr int kHolders = 64;
constexpr int kSlots = 16;
constexpr int kRounds = 4;
constexpr int kSteps = 20000;
constexpr int kStretches = 12;
constexpr uint32_t kGarbageId = 0xFFFFFFu;

struct Node {
  uint32_t next = 0;   // first reference: the chain
  uint32_t other = 0;  // second reference: chains hung here
};

// One thread's part of the graph, by object id.
struct Part {
  std::vector<uint32_t> holder_ids;
  std::vector<uint32_t> heads;  // kHolders * kSlots
  std::unordered_map<uint32_t, Node> nodes;
  uint32_t seq = 1;
  uint32_t rng;
};

Part parts[kThreads];
std::atomic<long> mismatches;

uint32_t random(Part& p) {
  p.rng = p.rng * 1103515245u + 12345u;
  return p.rng >> 8;
}

uint32_t new_id(int t) { return (uint32_t)(t + 1) << 24 | parts[t].seq++; }

GCObject* table(int t) { return roots().precise[t]; }
GCObject** ref_slot(GCObject* vector, uint32_t i) {
  return (GCObject**)((char*)vector + SGEN_CLIENT_ARRAY_DATA_OFFSET) + i;
}
GCObject** pair_slot(GCObject* pair, int k) { return (GCObject**)pair + 3 + k; }
GCObject* load(GCObject** slot) { return std::atomic_ref<GCObject*>(*slot).load(std::memory_order_acquire); }
void store(GCObject* holder, GCObject** slot, GCObject* value) {
  sgen_get_remset()->wbarrier_set_field(holder, slot, value);
}

GCObject* holder(int t, uint32_t h) { return load(ref_slot(table(t), h)); }
GCObject** head_slot(int t, uint32_t s) { return ref_slot(holder(t, s / kSlots), s % kSlots); }

// Gives every empty head slot a fresh chain of old pairs.
void seed(int t) {
  Part& p = parts[t];
  for (uint32_t s = 0; s < (uint32_t)p.heads.size(); ++s) {
    if (p.heads[s]) continue;
    uint32_t length = random(p) % 48;
    uint32_t head = 0;
    for (uint32_t i = 0; i < length; ++i) {
      uint32_t id = new_id(t);
      GCObject* pair = alloc(kPair, 0, id, 2);
      ASSERT_NE(pair, nullptr);
      store(pair, pair_slot(pair, 0), load(head_slot(t, s)));
      store(holder(t, s / kSlots), head_slot(t, s), pair);
      p.nodes[id] = Node{head, 0};
      head = id;
    }
    p.heads[s] = head;
  }
}

void make_part(int t) {
  Part& p = parts[t];
  p = Part{};
  p.rng = 7919u * (uint32_t)(t + 1);
  p.heads.assign(kHolders * kSlots, 0);
  uint32_t table_id = new_id(t);
  roots().precise[t] = alloc(kRefVector, kHolders, table_id, 2);
  for (uint32_t h = 0; h < kHolders; ++h) {
    uint32_t id = new_id(t);
    store(table(t), ref_slot(table(t), h), alloc(kRefVector, kSlots, id, 2));
    p.holder_ids.push_back(id);
  }
}

void step(int t, bool young) {
  Part& p = parts[t];
  uint32_t a = random(p) % p.heads.size(), b = random(p) % p.heads.size();
  uint32_t op = random(p) % 16;
  if (a == b) return;
  GCObject* holder_a = holder(t, a / kSlots);
  GCObject* holder_b = holder(t, b / kSlots);
  if (young && op < 3) {
    // A nursery pair pushed onto a chain, and garbage to fill the nursery.
    uint32_t id = new_id(t);
    GCObject* pair = alloc(kPair, 0, id);
    store(pair, pair_slot(pair, 0), load(head_slot(t, a)));
    store(holder_a, head_slot(t, a), pair);
    p.nodes[id] = Node{p.heads[a], 0};
    p.heads[a] = id;
    alloc(kBytes, random(p) % 4000, 0);
  } else if (op < 8) {
    // Swap two chains.
    GCObject* x = load(head_slot(t, a));
    store(holder_a, head_slot(t, a), load(head_slot(t, b)));
    store(holder_b, head_slot(t, b), x);
    std::swap(p.heads[a], p.heads[b]);
  } else if (op < 11) {
    // Hang chain a under the head of chain b.
    GCObject* under = load(head_slot(t, b));
    if (!under || !p.heads[a] || p.nodes[p.heads[b]].other) return;
    store(under, pair_slot(under, 1), load(head_slot(t, a)));
    store(holder_a, head_slot(t, a), nullptr);
    p.nodes[p.heads[b]].other = p.heads[a];
    p.heads[a] = 0;
  } else if (op < 15) {
    // Take back a chain hung under the head of chain b into empty slot a.
    GCObject* under = load(head_slot(t, b));
    if (!under || p.heads[a] || !p.nodes[p.heads[b]].other) return;
    store(holder_a, head_slot(t, a), load(pair_slot(under, 1)));
    store(under, pair_slot(under, 1), nullptr);
    p.heads[a] = p.nodes[p.heads[b]].other;
    p.nodes[p.heads[b]].other = 0;
  } else {
    // Drop a chain: garbage for the sweep.
    store(holder_a, head_slot(t, a), nullptr);
    p.heads[a] = 0;
  }
}

std::atomic<bool> stop_mutators;
std::atomic<int> attached_mutators;

// Runs until told to stop, and at least kSteps steps.
void mutate(int t, bool young) {
  fake_sgen::attach_thread();
  attached_mutators.fetch_add(1);
  for (int i = 0; i < kSteps || !stop_mutators.load(); ++i) {
    fake_sgen::safepoint();
    step(t, young);
  }
  fake_sgen::detach_thread();
}

bool is(GCObject* obj, Type type, uint32_t id) {
  return sgen_object_vtable(obj) == (GCVTable)vtable(type) && object_id(obj) == id;
}

// Walks thread t's graph from its root and compares it with the model.
void check_part(int t) {
  Part& p = parts[t];
  std::unordered_set<uint32_t> seen;
  std::vector<std::pair<GCObject*, uint32_t>> work;
  for (uint32_t s = 0; s < (uint32_t)p.heads.size(); ++s) {
    GCObject* h = holder(t, s / kSlots);
    if (!is(h, kRefVector, p.holder_ids[s / kSlots])) {
      mismatches.fetch_add(1);
      return;
    }
    GCObject* head = load(head_slot(t, s));
    if (!p.heads[s] != !head) mismatches.fetch_add(1);
    if (head && p.heads[s]) work.emplace_back(head, p.heads[s]);
  }
  while (!work.empty()) {
    auto [obj, id] = work.back();
    work.pop_back();
    if (!seen.insert(id).second) continue;
    if (!is(obj, kPair, id)) {
      mismatches.fetch_add(1);
      continue;
    }
    const Node& n = p.nodes[id];
    uint32_t expected[2] = {n.next, n.other};
    for (int k = 0; k < 2; ++k) {
      GCObject* target = load(pair_slot(obj, k));
      if (!expected[k] != !target) {
        mismatches.fetch_add(1);
      } else if (target) {
        work.emplace_back(target, expected[k]);
      }
    }
  }
}

void check_graph() {
  for (int t = 0; t < kThreads; ++t) check_part(t);
}

// Sweeps every block that is still waiting for its lazy sweep: a freed slot
// then holds a free-list link instead of its old contents.
void sweep_now() {
  sgen_gc_lock();
  sgen_major_collector.iterate_objects(ITERATE_OBJECTS_SWEEP | ITERATE_OBJECTS_NON_PINNED | ITERATE_OBJECTS_PINNED,
                                       [](GCObject*, size_t, void*) {}, nullptr);
  sgen_gc_unlock();
}

// The pool thread serves the sweep context before the marking worker's, so
// a job waiting in the sweep context holds marking between two batches: the
// test lets marking run in short stretches with the mutators in between.
struct GateJob {
  SgenThreadPoolJob job;
  int epoch;
};
std::atomic<int> gate_epoch;

void close_gate() {
  auto* job = (GateJob*)sgen_thread_pool_job_alloc("test gate", [](void*, SgenThreadPoolJob* j) {
    while (gate_epoch.load() == ((GateJob*)j)->epoch) sched_yield();
  }, sizeof(GateJob));
  job->epoch = gate_epoch.load();
  sgen_thread_pool_job_enqueue(sgen::ms::sweep_pool_context, &job->job);
}

void open_gate() { gate_epoch.fetch_add(1); }

// A sleep would overshoot on a loaded machine and let marking run through.
void spin_for_us(int us) {
  auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(us);
  while (std::chrono::steady_clock::now() < end) {
  }
}

TEST(ConcurrentMarkStress, MutatorsRewireTheGraphWhileTheWorkerMarks) {
  start_collector("major=marksweep-conc", kHeapChecks);
  ASSERT_TRUE(sgen_major_collector.is_concurrent);
  const char* young_env = getenv("VEXA_TEST_YOUNG");
  bool young = young_env && *young_env == '1';
  clear_roots();
  mismatches = 0;
  for (int t = 0; t < kThreads; ++t) make_part(t);
  long concurrent_rounds = 0;
  for (int round = 0; round < kRounds; ++round) {
    for (int t = 0; t < kThreads; ++t) seed(t);
    // The mutators are already running when the starting pause stops them,
    // so they run on at once beside the marking worker.
    stop_mutators = false;
    attached_mutators = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) threads.emplace_back(mutate, t, young && t == 0);
    VEXA_ENTER_GC_SAFE;
    while (attached_mutators.load() < kThreads) usleep(10);
    VEXA_EXIT_GC_SAFE;
    // Allocations may have started or finished a collection meanwhile: a few
    // requests end with one running.
    for (int tries = 0; tries < 3 && !sgen_concurrent_collection_in_progress(); ++tries)
      request_old_generation();
    if (sgen_concurrent_collection_in_progress()) ++concurrent_rounds;
    // The gate is closed only while this thread is in a GC-safe region and
    // about to open it again: a pause that waits for the worker or for a
    // sweep behind the gate goes on once it opens.
    VEXA_ENTER_GC_SAFE;
    for (int stretch = 0; stretch < kStretches; ++stretch) {
      close_gate();
      usleep(500);
      open_gate();
      spin_for_us(10 + stretch * 20);
    }
    while (!sgen_workers_all_done()) usleep(100);
    stop_mutators = true;
    for (auto& th : threads) th.join();
    VEXA_EXIT_GC_SAFE;
    // Finishes the running collection (a minor collection may have finished
    // it already and started none).
    if (sgen_concurrent_collection_in_progress()) request_old_generation();
    ASSERT_FALSE(sgen_concurrent_collection_in_progress());
    sweep_now();
    for (int i = 0; i < 20000; ++i) alloc(kPair, 0, kGarbageId, 2);  // reuses freed slots
    check_graph();
    ASSERT_EQ(mismatches.load(), 0) << "round " << round;
  }
  // A serial collection keeps the same graph.
  sgen_gc_collect(1);
  check_graph();
  EXPECT_EQ(mismatches.load(), 0);
  // Without nursery allocations nothing else starts or finishes one.
  if (young)
    EXPECT_GT(concurrent_rounds, 0);
  else
    EXPECT_EQ(concurrent_rounds, kRounds);
  clear_roots();
}

}  // namespace
