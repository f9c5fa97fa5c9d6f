// Collections: binary trees (depth 18-21, one thread; 32-byte nodes of two
// references, the long-lived tree in a registered root, the tree under
// construction on the stack where the conservative scan pins it); the pause
// of minor collections of the 4 MB nursery when 0, 1, 5, 25 or 100 % of its
// objects survive (p50/p99/max over 256 nurseries, 64 from 25 %), timed
// after as many untimed nurseries and a major collection (the heap has grown
// to its working size once), with seven more registered threads parked in
// GC-safe waits (eight registered, their stacks scanned in every pause); and
// the pause and mark rate of a major collection over 16-256 MB of live
// trees. With the concurrent major collector ("major=marksweep-conc"), a
// major collection over the same live trees started as an allocation would
// start it: its starting pause, the background marking (the mutator idle, or
// allocating short-lived trees and replacing subtrees of the live ones) and
// its final pause. The copy rate of minor collections whose whole nursery
// survives, serial or on 1-8 parallel workers ("minor=simple-par"). Beside
// them, when the build found it, the Boehm collector on the same shapes
// (GC_MALLOC of 32-byte nodes, GC_gcollect; run with GC_MARKERS=1). Pauses
// are timed from the stop of the world to its restart (the fake client's
// restart hook), which names the generation the world restarts for: the
// starting pause of a concurrent major restarts for the nursery.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "sgen/sgen-alloc.h"
#include "sgen/sgen-cardtable.h"
#include "sgen/sgen-descriptor.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-minor-collector.h"
#include "sgen/sgen-nursery.h"
#include "sgen/sgen-public.h"
#include "sgen/sgen-roots.h"
#include "sgen/sgen-workers.h"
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
  pauses[0]->clear();
  pauses[1]->clear();
  for (auto _ : state) {
    long total = binary_trees((int)state.range(0), bottom_up_tree, item_check,
                              [](GCObject* t) { roots[0] = t; });
    benchmark::DoNotOptimize(total);
  }
  state.counters["minor"] = sgen_gc_collection_count(0) - minors;
  state.counters["major"] = sgen_gc_collection_count(1) - majors;
  // The longest pauses: of the world restarted for the nursery (minor
  // collections and concurrent starts) and for the old generation.
  for (int g = 0; g < 2; ++g) {
    auto longest = std::max_element(pauses[g]->begin(), pauses[g]->end());
    state.counters[g ? "major_max_ms" : "minor_max_ms"] = longest == pauses[g]->end() ? 0 : *longest / 1e4;
  }
}
BENCHMARK(BM_SgenBinaryTrees)->DenseRange(18, 21)->Unit(benchmark::kMillisecond)->Iterations(1);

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

GCObject** array_slot(GCObject* array, size_t i) { return (GCObject**)((char*)array + 32) + i; }

// An old array of `count` references in roots[slot].
void new_root_array(int slot, size_t count) {
  roots[slot] = sgen_alloc_obj_mature(array_vt, 32 + 8 * count);
  *(uint64_t*)((char*)roots[slot] + 24) = count;
}

// `mb` trees of 1 MB in an old array in roots[2], all promoted.
void make_live_trees(int mb) {
  new_root_array(2, (size_t)mb);
  for (int i = 0; i < mb; ++i) {
    GCObject* tree = bottom_up_tree(kTreeDepth);
    sgen_card_table_wbarrier_set_field(roots[2], array_slot(roots[2], (size_t)i), tree);
  }
  sgen_gc_collect(1);
}

// The background sweep of the last major collection is waited for before
// the next starts, as it is between collections some time apart: otherwise
// the next starting pause would wait for it.
void wait_for_sweep() {
  while (!sgen_major_collector.have_swept()) std::this_thread::sleep_for(std::chrono::microseconds(100));
}

// Live trees of `mb` MB in an old array, then timed major collections.
void BM_SgenMajorPause(benchmark::State& state) {
  start_collector();
  int mb = (int)state.range(0);
  make_live_trees(mb);
  pauses[1]->clear();
  for (auto _ : state) {
    wait_for_sweep();
    sgen_gc_collect(1);
  }
  Percentiles p = percentiles_us(*pauses[1]);
  state.counters["pause_ms"] = p.p50 / 1000;
  state.counters["mark_MB_per_s"] = (double)mb / (p.p50 / 1e6);
  roots[2] = nullptr;
  sgen_gc_collect(1);
}
BENCHMARK(BM_SgenMajorPause)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(5);

constexpr int kReplacedDepth = 5;  // the replaced subtrees: depth 9, 32 KB

// Replaces a random subtree five levels down one live tree by a new one of
// the same shape: the old subtree becomes garbage, the stores dirty cards of
// the old generation that the final pause of a concurrent mark rescans.
size_t replace_live_subtree(std::mt19937& random, int mb) {
  GCObject* node = *array_slot(roots[2], random() % (size_t)mb);
  unsigned path = random();
  for (int level = 1; level < kReplacedDepth; ++level, path >>= 1) node = *child(node, path & 1);
  GCObject* subtree = bottom_up_tree(kTreeDepth - kReplacedDepth);
  sgen_card_table_wbarrier_set_field(node, child(node, path & 1), subtree);
  return (size_t)32 << (kTreeDepth - kReplacedDepth + 1);
}

// Live trees of `mb` MB, then concurrent major collections started the way
// an allocation starts one (not forced). While the workers mark, the mutator
// waits (mutate 0) or replaces live subtrees and allocates as fast as it can
// (mutate 1), and its allocations collect the nursery; once marking has run
// out the final pause completes it, from the allocation path or from here.
void BM_SgenConcurrentMajor(benchmark::State& state) {
  start_collector();
  if (!sgen_major_collector.is_concurrent) {
    state.SkipWithError("needs major=marksweep-conc");
    return;
  }
  int mb = (int)state.range(0);
  bool mutate = state.range(1) != 0;
  make_live_trees(mb);
  std::mt19937 random(42);
  std::vector<int64_t> starts, finals, marking, minor_max;
  size_t replaced = 0;
  for (auto _ : state) {
    wait_for_sweep();
    pauses[0]->clear();
    pauses[1]->clear();
    sgen_gc_lock();
    sgen_perform_collection(0, GENERATION_OLD, "bench concurrent start", false, true);
    sgen_gc_unlock();
    int64_t marking_start = vexa_100ns_ticks();
    while (sgen_concurrent_collection_in_progress()) {
      if (!sgen_workers_all_done()) {
        if (mutate)
          replaced += replace_live_subtree(random, mb);
        else
          std::this_thread::sleep_for(std::chrono::microseconds(50));
        continue;
      }
      sgen_gc_lock();
      if (sgen_concurrent_collection_in_progress())
        sgen_perform_collection(0, GENERATION_OLD, "bench concurrent finish", false, true);
      sgen_gc_unlock();
    }
    if (pauses[0]->empty() || pauses[1]->size() != 1) {
      state.SkipWithError("a concurrent major had no starting or not one final pause");
      break;
    }
    starts.push_back(pauses[0]->front());
    finals.push_back(pauses[1]->front());
    marking.push_back(fake_sgen::world().stop_ticks.load() - marking_start);
    // The minor collections the mutator's allocations made while marking ran.
    minor_max.push_back(pauses[0]->size() > 1 ? *std::max_element(pauses[0]->begin() + 1, pauses[0]->end()) : 0);
  }
  if (!finals.empty()) {
    Percentiles f = percentiles_us(finals);
    state.counters["start_ms"] = percentiles_us(starts).p50 / 1000;
    state.counters["final_ms"] = f.p50 / 1000;
    state.counters["final_max_ms"] = f.max / 1000;
    state.counters["marking_ms"] = percentiles_us(marking).p50 / 1000;
    state.counters["minor_max_ms"] = percentiles_us(minor_max).max / 1000;
    state.counters["replaced_MB"] = (double)replaced / (1 << 20) / (double)finals.size();
  }
  roots[2] = nullptr;
  sgen_gc_collect(1);
}
BENCHMARK(BM_SgenConcurrentMajor)
    ->ArgsProduct({{64, 256}, {0, 1}})
    ->ArgNames({"live_MB", "mutate"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Minor collections of a nursery three quarters full of 1 MB trees that all
// survive, held from an old array: the copy rate of the serial minor
// collector (workers 1) or of "minor=simple-par" with that many active
// workers. The trees die at the next major collection.
void BM_SgenMinorMarkRate(benchmark::State& state) {
  start_collector();
  int workers = (int)state.range(0);
  if (sgen_minor_collector.is_parallel) {
    sgen_workers_set_num_active_workers(GENERATION_NURSERY, workers);
  } else if (workers != 1) {
    state.SkipWithError("needs minor=simple-par");
    return;
  }
  const size_t trees = sgen_nursery_size / (1 << 20) * 3 / 4;
  new_root_array(3, trees);
  std::vector<int64_t> ticks;
  auto fill_and_collect = [&] {
    sgen_gc_collect(0);  // an empty nursery: the trees are all that survives
    for (size_t i = 0; i < trees; ++i) {
      GCObject* tree = bottom_up_tree(kTreeDepth);
      sgen_card_table_wbarrier_set_field(roots[3], array_slot(roots[3], i), tree);
    }
    size_t before = pauses[0]->size();
    sgen_gc_collect(0);
    if (pauses[0]->size() > before) ticks.push_back(pauses[0]->back());
  };
  fill_and_collect();  // the old generation has room for the copies
  ticks.clear();
  for (auto _ : state) fill_and_collect();
  Percentiles p = percentiles_us(ticks);
  state.counters["pause_ms"] = p.p50 / 1000;
  state.counters["copy_MB_per_s"] = (double)trees / (p.p50 / 1e6);
  roots[3] = nullptr;
  if (sgen_minor_collector.is_parallel) sgen_workers_set_num_active_workers(GENERATION_NURSERY, 0);
  sgen_gc_collect(1);
}
BENCHMARK(BM_SgenMinorMarkRate)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(20);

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
BENCHMARK(BM_BoehmBinaryTrees)->DenseRange(18, 21)->Unit(benchmark::kMillisecond)->Iterations(1);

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
