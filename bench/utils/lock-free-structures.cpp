// Lock-free structures against mutex-guarded standard containers, 1-8 threads:
// the FIFO queue against std::deque, the linked-list set against std::set,
// and the concurrent hash table's lookups against std::unordered_map under a
// shared_mutex while one writer churns.
#include <benchmark/benchmark.h>

#include <deque>
#include <mutex>
#include <random>
#include <set>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

#include "utils/conc-hash-table.h"
#include "utils/critical-region.h"
#include "utils/hazard-pointer.h"
#include "utils/linked-list-set.h"
#include "utils/lock-free-array-queue.h"
#include "utils/lock-free-queue.h"

namespace {

VexaHazardPointers* attach() {
  vexa_thread_smr_init();
  vexa_thread_info_register_small_id();
  return vexa_hazard_pointer_get();
}

// ---- FIFO queue: each iteration enqueues one node and dequeues one. Dequeued
// nodes are recycled through hazardous free, as the runtime's users do.
struct QNode {
  VexaLockFreeQueueNode node;
  long payload;
};

// A fresh queue per run: dummies of an earlier run's queue may still wait in
// the delayed-free queue, so an old queue is never reinitialised (or freed).
VexaLockFreeQueue* lf_queue;
VexaLockFreeArrayQueue free_qnodes = VEXA_LOCK_FREE_ARRAY_QUEUE_INIT(sizeof(QNode*), VEXA_MEM_ACCOUNT_OTHER);

void recycle_qnode(void* p) {
  auto* n = static_cast<QNode*>(p);
  vexa_lock_free_queue_node_unpoison(&n->node);
  vexa_lock_free_array_queue_push(&free_qnodes, &n);
}

QNode* take_qnode() {
  QNode* n;
  if (vexa_lock_free_array_queue_pop(&free_qnodes, &n)) return n;
  n = new QNode{};
  vexa_lock_free_queue_node_init(&n->node, false);
  return n;
}

void BM_LockFreeQueue(benchmark::State& state) {
  attach();
  if (state.thread_index() == 0) {
    lf_queue = new VexaLockFreeQueue;
    vexa_lock_free_queue_init(lf_queue);
    for (int i = 0; i < 32; ++i) vexa_lock_free_queue_enqueue(lf_queue, &take_qnode()->node);
  }
  for (auto _ : state) {
    vexa_lock_free_queue_enqueue(lf_queue, &take_qnode()->node);
    if (auto* got = (QNode*)vexa_lock_free_queue_dequeue(lf_queue)) vexa_thread_hazardous_try_free(got, recycle_qnode);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_LockFreeQueue)->ThreadRange(1, 8)->UseRealTime();

std::mutex deque_mutex;
std::deque<long> locked_deque;

void BM_MutexDeque(benchmark::State& state) {
  long v = 0;
  if (state.thread_index() == 0) locked_deque.assign(32, 0);
  for (auto _ : state) {
    {
      std::lock_guard<std::mutex> g(deque_mutex);
      locked_deque.push_back(++v);
    }
    std::lock_guard<std::mutex> g(deque_mutex);
    if (!locked_deque.empty()) locked_deque.pop_front();
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_MutexDeque)->ThreadRange(1, 8)->UseRealTime();

// ---- Ordered set: 90 % finds, 10 % insert-or-remove over 128 keys (the
// registry keeps one node per thread: sets stay small).
constexpr int kSetKeys = 128;
VexaLinkedListSet lls;
struct SetNode {
  VexaLinkedListSetNode node;
};
void free_set_node(void* p) { delete static_cast<SetNode*>(p); }

void BM_LinkedListSet(benchmark::State& state) {
  VexaHazardPointers* hp = attach();
  if (state.thread_index() == 0) {
    vexa_lls_init(&lls, free_set_node);
    for (int k = 1; k <= kSetKeys; k += 2) {
      auto* n = new SetNode{};
      n->node.key = (uintptr_t)k;
      vexa_lls_insert(&lls, hp, &n->node);
    }
  }
  std::mt19937 rng(state.thread_index());
  for (auto _ : state) {
    for (int i = 0; i < HAZARD_POINTER_COUNT; ++i) vexa_hazard_pointer_clear(hp, i);
    uintptr_t key = rng() % kSetKeys + 1;
    if (rng() % 10) {
      benchmark::DoNotOptimize(vexa_lls_find(&lls, hp, key));
      continue;
    }
    // A node is removed by the thread that owns its key: each thread updates its own keys.
    key = key - key % (uintptr_t)state.threads() + (uintptr_t)state.thread_index();
    if (key == 0 || key > kSetKeys) continue;
    if (vexa_lls_find(&lls, hp, key)) {
      vexa_lls_remove(&lls, hp, (VexaLinkedListSetNode*)hp->hazard_pointers[1].load());
    } else {
      auto* n = new SetNode{};
      n->node.key = key;
      if (!vexa_lls_insert(&lls, hp, &n->node)) delete n;
    }
  }
  for (int i = 0; i < HAZARD_POINTER_COUNT; ++i) vexa_hazard_pointer_clear(hp, i);
  vexa_thread_hazardous_try_free_all();
}
BENCHMARK(BM_LinkedListSet)->ThreadRange(1, 8)->UseRealTime();

std::mutex set_mutex;
std::set<uintptr_t> locked_set;

void BM_MutexStdSet(benchmark::State& state) {
  if (state.thread_index() == 0) {
    locked_set.clear();
    for (int k = 1; k <= kSetKeys; k += 2) locked_set.insert((uintptr_t)k);
  }
  std::mt19937 rng(state.thread_index());
  for (auto _ : state) {
    uintptr_t key = rng() % kSetKeys + 1;
    std::lock_guard<std::mutex> g(set_mutex);
    if (rng() % 10) {
      benchmark::DoNotOptimize(locked_set.count(key));
    } else if (!locked_set.erase(key)) {
      locked_set.insert(key);
    }
  }
}
BENCHMARK(BM_MutexStdSet)->ThreadRange(1, 8)->UseRealTime();

// ---- Hash table lookups: thread 0 writes (insert/remove under its lock), the others read.
constexpr int kMapKeys = 4096;
VexaConcurrentHashTable* conc;
std::mutex conc_writer_lock;

void* key_of(int k) { return (void*)(uintptr_t)((k + 1) * 8); }

void BM_ConcHashTableLookup(benchmark::State& state) {
  attach();
  if (state.thread_index() == 0) {
    conc = vexa_conc_hashtable_new(nullptr, nullptr);
    for (int k = 0; k < kMapKeys; k += 2) vexa_conc_hashtable_insert(conc, key_of(k), key_of(k));
  }
  std::mt19937 rng(state.thread_index());
  bool writer = state.thread_index() == 0 && state.threads() > 1;
  for (auto _ : state) {
    int k = (int)(rng() % kMapKeys);
    if (writer) {
      std::lock_guard<std::mutex> g(conc_writer_lock);
      if (!vexa_conc_hashtable_remove(conc, key_of(k))) vexa_conc_hashtable_insert(conc, key_of(k), key_of(k));
    } else {
      benchmark::DoNotOptimize(vexa_conc_hashtable_lookup(conc, key_of(k)));
    }
  }
  if (!writer) state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConcHashTableLookup)->ThreadRange(1, 8)->UseRealTime();

std::shared_mutex map_mutex;
std::unordered_map<void*, void*> locked_map;

void BM_SharedMutexUnorderedMapLookup(benchmark::State& state) {
  if (state.thread_index() == 0) {
    locked_map.clear();
    for (int k = 0; k < kMapKeys; k += 2) locked_map[key_of(k)] = key_of(k);
  }
  std::mt19937 rng(state.thread_index());
  bool writer = state.thread_index() == 0 && state.threads() > 1;
  for (auto _ : state) {
    int k = (int)(rng() % kMapKeys);
    if (writer) {
      std::unique_lock<std::shared_mutex> g(map_mutex);
      if (!locked_map.erase(key_of(k))) locked_map[key_of(k)] = key_of(k);
    } else {
      std::shared_lock<std::shared_mutex> g(map_mutex);
      auto it = locked_map.find(key_of(k));
      benchmark::DoNotOptimize(it == locked_map.end() ? nullptr : it->second);
    }
  }
  if (!writer) state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SharedMutexUnorderedMapLookup)->ThreadRange(1, 8)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
