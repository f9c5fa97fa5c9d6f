// Collections: binary trees (depth 18-20, one thread; 32-byte nodes of two
// references, the long-lived tree in a registered root, the tree under
// construction on the stack where the conservative scan pins it); the pause
// of minor collections of the 4 MB nursery when 0, 1, 5, 25 or 100 % of its
// objects survive (p50/p99/max over 256 nurseries, 64 from 25 %), timed
// after as many untimed nurseries and a major collection (the heap has grown
// to its working size once), with seven more registered threads parked in
// GC-safe waits (eight registered, their stacks scanned in every pause); and
// the pause and mark rate of a major collection over 16-256 MB of live
// trees. Beside them, when the build found it, the Boehm collector on the
// same shapes (GC_MALLOC of 32-byte nodes, GC_gcollect; run with
// GC_MARKERS=1). Pauses are timed from the stop of the world to its restart
// (the fake client's restart hook).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "sgen/sgen-alloc.h"
#include "sgen/sgen-cardtable.h"
#include "sgen/sgen-descriptor.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-nursery.h"
#include "sgen/sgen-roots.h"
#include "sgen/sgen-thread-info.h"
#include "tests/support/fake-sgen-client.h"
#include "utils/clocks.h"
#include "utils/suspend-policy.h"

#ifdef VEXA_BENCH_BOEHM
#define GC_THREADS
#include <gc/gc.h>
#endif

namespace {

const fake_sgen::Class kNodeClass = {"Bench", "Node", 32, 0, 0};
const fake_sgen::Class kArrayClass = {"Bench", "Object[]", 0, 8, 1};
fake_sgen::VTable* node_vt;
fake_sgen::VTable* array_vt;
GCObject* roots[4];

std::vector<int64_t>* pauses[2];  // 100 ns ticks per generation

void record_pause(int generation) {
  pauses[generation ? 1 : 0]->push_back(vexa_100ns_ticks() - fake_sgen::world().stop_ticks.load());
}

void start_collector() {
  static bool started;
  if (started) return;
  started = true;
  setenv("VEXA_GC_PARAMS", "major=marksweep", 0);
  fake_sgen::attach_thread();
  sgen_gc_init();
  uintptr_t refs = 0b1100;
  node_vt = fake_sgen::make_vtable(&kNodeClass, (uintptr_t)vexa_gc_make_descr_for_object(&refs, 4, 32));
  uintptr_t one = 1;
  array_vt = fake_sgen::make_vtable(&kArrayClass, (uintptr_t)vexa_gc_make_descr_for_array(1, &one, 1, 8));
  sgen_register_root((char*)roots, sizeof roots, (SgenDescriptor)vexa_gc_make_root_descr_all_refs(4),
                     ROOT_TYPE_NORMAL, 0, nullptr, "bench roots");
  pauses[0] = new std::vector<int64_t>;
  pauses[1] = new std::vector<int64_t>;
  pauses[0]->reserve(1 << 16);
  pauses[1]->reserve(1 << 12);
  fake_sgen::world().restart_hook = record_pause;
}

GCObject** child(GCObject* node, int i) { return (GCObject**)node + 2 + i; }

GCObject* new_node(GCObject* left, GCObject* right) {
  GCObject* node = sgen_alloc_obj(node_vt, 32);
  sgen_card_table_wbarrier_set_field(node, child(node, 0), left);
  sgen_card_table_wbarrier_set_field(node, child(node, 1), right);
  return node;
}

GCObject* bottom_up_tree(int depth) {
  if (depth <= 0) return new_node(nullptr, nullptr);
  GCObject* left = bottom_up_tree(depth - 1);
  GCObject* right = bottom_up_tree(depth - 1);
  return new_node(left, right);
}

long item_check(GCObject* node) {
  GCObject* left = *child(node, 0);
  return left ? 1 + item_check(left) + item_check(*child(node, 1)) : 1;
}

// The classic benchmark: a stretch tree, a long-lived tree, and 2^(max-d+4)
// short-lived trees of each even depth d from 4.
template <typename Tree, typename Check, typename Keep>
long binary_trees(int max_depth, Tree tree, Check check, Keep keep) {
  long total = check(tree(max_depth + 1));
  keep(tree(max_depth));
  for (int d = 4; d <= max_depth; d += 2) {
    long iterations = 1L << (max_depth - d + 4);
    for (long i = 0; i < iterations; ++i) total += check(tree(d));
  }
  keep(nullptr);
  return total;
}

void BM_SgenBinaryTrees(benchmark::State& state) {
  start_collector();
  int minors = sgen_gc_collection_count(0), majors = sgen_gc_collection_count(1);
  for (auto _ : state) {
    long total = binary_trees((int)state.range(0), bottom_up_tree, item_check,
                              [](GCObject* t) { roots[0] = t; });
    benchmark::DoNotOptimize(total);
  }
  state.counters["minor"] = sgen_gc_collection_count(0) - minors;
  state.counters["major"] = sgen_gc_collection_count(1) - majors;
}
BENCHMARK(BM_SgenBinaryTrees)->DenseRange(18, 20)->Unit(benchmark::kMillisecond)->Iterations(1);

struct Percentiles {
  double p50, p99, max;
};
Percentiles percentiles_us(std::vector<int64_t> ticks) {
  if (ticks.empty()) return {0, 0, 0};
  std::sort(ticks.begin(), ticks.end());
  auto at = [&](double q) { return ticks[std::min(ticks.size() - 1, (size_t)(q * (double)ticks.size()))] / 10.0; };
  return {at(0.5), at(0.99), ticks.back() / 10.0};
}

// Registered threads parked in a GC-safe wait until destroyed.
class ParkedThreads {
 public:
  explicit ParkedThreads(int count) {
    for (int i = 0; i < count; ++i) threads_.emplace_back([this] { park(); });
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return parked_ == threads_.size(); });
  }
  ~ParkedThreads() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      release_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

 private:
  void park() {
    fake_sgen::attach_thread();
    VEXA_ENTER_GC_SAFE;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      ++parked_;
      changed_.notify_all();
      changed_.wait(lock, [&] { return release_; });
    }
    VEXA_EXIT_GC_SAFE;
    fake_sgen::detach_thread();
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  size_t parked_ = 0;
  bool release_ = false;
  std::vector<std::thread> threads_;
};

// Allocates 32-byte nodes; every k-th is kept in a ring of old references
// sized so that `percent` % of each nursery's objects survive it.
void BM_SgenMinorPause(benchmark::State& state) {
  start_collector();
  int percent = (int)state.range(0);
  const size_t per_nursery = sgen_nursery_size / 32;
  size_t every = percent ? 100 / (size_t)percent : 0;
  size_t ring_size = every ? per_nursery / every : 1;
  size_t ring_bytes = 32 + 8 * ring_size;
  roots[1] = ring_bytes > 8000 ? sgen_alloc_obj(array_vt, ring_bytes) : sgen_alloc_obj_mature(array_vt, ring_bytes);
  *(uint64_t*)((char*)roots[1] + 24) = ring_size;
  ParkedThreads parked(7);
  size_t next = 0;
  auto fill_nurseries = [&](size_t nurseries) {
    for (size_t i = 0; i < nurseries * per_nursery; ++i) {
      GCObject* node = sgen_alloc_obj(node_vt, 32);
      if (every && i % every == 0) {
        GCObject* ring = roots[1];
        sgen_card_table_wbarrier_set_field(ring, (GCObject**)((char*)ring + 32) + next, node);
        next = next + 1 == ring_size ? 0 : next + 1;
      }
    }
  };
  const size_t nurseries = percent >= 25 ? 64 : 256;  // enough pauses for a p99, in bounded time
  fill_nurseries(nurseries);
  sgen_gc_collect(1);
  pauses[0]->clear();
  long majors = sgen_gc_collection_count(1);
  for (auto _ : state) fill_nurseries(nurseries);
  state.SetItemsProcessed((int64_t)(nurseries * per_nursery) * state.iterations());
  Percentiles p = percentiles_us(*pauses[0]);
  state.counters["p50_us"] = p.p50;
  state.counters["p99_us"] = p.p99;
  state.counters["max_us"] = p.max;
  state.counters["minors"] = (double)pauses[0]->size();
  state.counters["majors"] = (double)(sgen_gc_collection_count(1) - majors);
  roots[1] = nullptr;
  sgen_gc_collect(1);
}
BENCHMARK(BM_SgenMinorPause)->Arg(0)->Arg(1)->Arg(5)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

constexpr int kTreeDepth = 14;  // 32767 nodes of 32 bytes: 1 MB

// Live trees of `mb` MB in an old array, then timed major collections.
void BM_SgenMajorPause(benchmark::State& state) {
  start_collector();
  int mb = (int)state.range(0);
  roots[2] = sgen_alloc_obj_mature(array_vt, 32 + 8 * (size_t)mb);
  *(uint64_t*)((char*)roots[2] + 24) = (uint64_t)mb;
  for (int i = 0; i < mb; ++i) {
    GCObject* tree = bottom_up_tree(kTreeDepth);
    sgen_card_table_wbarrier_set_field(roots[2], (GCObject**)((char*)roots[2] + 32) + i, tree);
  }
  sgen_gc_collect(1);
  pauses[1]->clear();
  for (auto _ : state) sgen_gc_collect(1);
  Percentiles p = percentiles_us(*pauses[1]);
  state.counters["pause_ms"] = p.p50 / 1000;
  state.counters["mark_MB_per_s"] = (double)mb / (p.p50 / 1e6);
  roots[2] = nullptr;
  sgen_gc_collect(1);
}
BENCHMARK(BM_SgenMajorPause)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(5);

#ifdef VEXA_BENCH_BOEHM
struct BNode {
  void* header[2];
  BNode* left;
  BNode* right;
};
static_assert(sizeof(BNode) == 32);

BNode* boehm_tree(int depth) {
  auto* node = (BNode*)GC_MALLOC(sizeof(BNode));
  if (depth > 0) {
    node->left = boehm_tree(depth - 1);
    node->right = boehm_tree(depth - 1);
  }
  return node;
}
long boehm_check(BNode* node) { return node->left ? 1 + boehm_check(node->left) + boehm_check(node->right) : 1; }
BNode** boehm_root;

void BM_BoehmBinaryTrees(benchmark::State& state) {
  for (auto _ : state) {
    long total = binary_trees((int)state.range(0), boehm_tree, boehm_check, [](BNode* t) { *boehm_root = t; });
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_BoehmBinaryTrees)->DenseRange(18, 20)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BoehmFullCollection(benchmark::State& state) {
  int mb = (int)state.range(0);
  auto** trees = (BNode**)GC_MALLOC(sizeof(BNode*) * (size_t)mb);
  for (int i = 0; i < mb; ++i) trees[i] = boehm_tree(kTreeDepth);
  *boehm_root = (BNode*)trees;
  GC_gcollect();
  std::vector<int64_t> ticks;
  for (auto _ : state) {
    int64_t start = vexa_100ns_ticks();
    GC_gcollect();
    ticks.push_back(vexa_100ns_ticks() - start);
  }
  Percentiles p = percentiles_us(ticks);
  state.counters["pause_ms"] = p.p50 / 1000;
  state.counters["mark_MB_per_s"] = (double)mb / (p.p50 / 1e6);
  *boehm_root = nullptr;
}
BENCHMARK(BM_BoehmFullCollection)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(5);
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef VEXA_BENCH_BOEHM
  setenv("GC_MARKERS", "1", 0);
  GC_INIT();
  boehm_root = (BNode**)GC_MALLOC_UNCOLLECTABLE(sizeof(BNode*));
#endif
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
