// GHashTable against std::unordered_map: insertion, successful lookup and
// removal, with pointer keys (direct hash) and text keys (the runtime's string
// hash), from 10^2 to 10^6 entries. Each figure is per whole pass over all
// keys; items/s gives the per-entry rate.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "eglib/glib.h"

namespace {

// Each benchmark builds its keys once, then on every iteration creates a table, fills it first
// unless insertion is measured, times one pass over the keys and destroys it. Setup and teardown
// run with the clock paused. Both containers get the same keys in the same order, so their figures
// can be compared pairwise. The operation is a template argument, which leaves no test of it
// inside the timed loop.
std::vector<void*> pointer_keys(size_t n) {
  // Distinct addresses spaced like small heap objects, in shuffled order.
  std::vector<void*> keys(n);
  // These addresses are never dereferenced; they serve only as values to hash and compare. All are
  // multiples of 16, so their low four bits are zero, which a hash must cope with: i = 2 gives
  // 0x7f3a00000060.
  for (size_t i = 0; i < n; i++) keys[i] = reinterpret_cast<void*>((uintptr_t)0x7f3a00000000 + i * 48);
  // The fixed seed repeats the same order for both containers and on each run with the same
  // library.
  std::shuffle(keys.begin(), keys.end(), std::mt19937_64(42));
  return keys;
}

std::vector<std::string> text_keys(size_t n) {
  // Names as the runtime hashes them: namespaces and type names.
  std::vector<std::string> keys(n);
  // The first keys end in Item0, Item7919 and Item15838. All share a 31-character prefix, so
  // comparing two different keys has to read past it.
  for (size_t i = 0; i < n; i++) keys[i] = "System.Collections.Generic.Item" + std::to_string(i * 7919);
  return keys;
}

struct TextHash {
  // std::hash on a const char* would hash the address; going through string_view hashes the
  // characters, in line with TextEqual, and includes a length scan.
  size_t operator()(const char* s) const { return std::hash<std::string_view>()(s); }
};
struct TextEqual {
  bool operator()(const char* a, const char* b) const { return strcmp(a, b) == 0; }
};

enum Op { kInsert, kLookup, kRemove };

template <Op op>
void BM_GHashTable_Pointer(benchmark::State& state) {
  auto keys = pointer_keys((size_t)state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    // Null functions select GLib's direct hashing and comparison of the pointer value itself.
    GHashTable* hash = vexaeg_g_hash_table_new(nullptr, nullptr);
    if (op != kInsert)
      for (void* k : keys) vexaeg_g_hash_table_insert(hash, k, k);
    state.ResumeTiming();
    // No size is given in advance, so insertion includes the table's growth. Removal leaves the
    // table empty at the end of the pass.
    for (void* k : keys) {
      if constexpr (op == kInsert) vexaeg_g_hash_table_insert(hash, k, k);
      if constexpr (op == kLookup) benchmark::DoNotOptimize(vexaeg_g_hash_table_lookup(hash, k));
      if constexpr (op == kRemove) vexaeg_g_hash_table_remove(hash, k);
    }
    state.PauseTiming();
    vexaeg_g_hash_table_destroy(hash);
    state.ResumeTiming();
  }
  // Items count single keys: 10 iterations over 1000 keys report 10000.
  state.SetItemsProcessed(state.iterations() * (int64_t)keys.size());
}

template <Op op>
void BM_UnorderedMap_Pointer(benchmark::State& state) {
  auto keys = pointer_keys((size_t)state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    // Held by pointer so that delete can run while the clock is paused; a local map would be
    // destroyed at the end of the scope, after timing resumes.
    auto* map = new std::unordered_map<void*, void*>();
    if (op != kInsert)
      for (void* k : keys) map->emplace(k, k);
    state.ResumeTiming();
    for (void* k : keys) {
      if constexpr (op == kInsert) map->emplace(k, k);
      if constexpr (op == kLookup) benchmark::DoNotOptimize(map->find(k));
      if constexpr (op == kRemove) map->erase(k);
    }
    state.PauseTiming();
    delete map;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * (int64_t)keys.size());
}

template <Op op>
void BM_GHashTable_Text(benchmark::State& state) {
  // The tables hold pointers into these strings, not copies, so keys must stay unchanged and
  // outlive every table built in the loop.
  auto keys = text_keys((size_t)state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    GHashTable* hash = vexaeg_g_hash_table_new(vexaeg_g_str_hash, vexaeg_g_str_equal);
    if (op != kInsert)
      for (auto& k : keys) vexaeg_g_hash_table_insert(hash, k.data(), k.data());
    state.ResumeTiming();
    for (auto& k : keys) {
      if constexpr (op == kInsert) vexaeg_g_hash_table_insert(hash, k.data(), k.data());
      if constexpr (op == kLookup) benchmark::DoNotOptimize(vexaeg_g_hash_table_lookup(hash, k.c_str()));
      if constexpr (op == kRemove) vexaeg_g_hash_table_remove(hash, k.c_str());
    }
    state.PauseTiming();
    vexaeg_g_hash_table_destroy(hash);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * (int64_t)keys.size());
}

template <Op op>
void BM_UnorderedMap_Text(benchmark::State& state) {
  auto keys = text_keys((size_t)state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    // Without the two functors the map would compare addresses rather than text, and would not do
    // the work of the string-keyed GHashTable.
    auto* map = new std::unordered_map<const char*, const char*, TextHash, TextEqual>();
    if (op != kInsert)
      for (auto& k : keys) map->emplace(k.c_str(), k.c_str());
    state.ResumeTiming();
    for (auto& k : keys) {
      if constexpr (op == kInsert) map->emplace(k.c_str(), k.c_str());
      if constexpr (op == kLookup) benchmark::DoNotOptimize(map->find(k.c_str()));
      if constexpr (op == kRemove) map->erase(k.c_str());
    }
    state.PauseTiming();
    delete map;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * (int64_t)keys.size());
}

// Expands to five sizes, 100, 1000, 10000, 100000 and 1000000, for each registration below.
#define SIZES RangeMultiplier(10)->Range(100, 1000000)->Unit(benchmark::kMicrosecond)

BENCHMARK(BM_GHashTable_Pointer<kInsert>)->SIZES;
BENCHMARK(BM_UnorderedMap_Pointer<kInsert>)->SIZES;
BENCHMARK(BM_GHashTable_Pointer<kLookup>)->SIZES;
BENCHMARK(BM_UnorderedMap_Pointer<kLookup>)->SIZES;
BENCHMARK(BM_GHashTable_Pointer<kRemove>)->SIZES;
BENCHMARK(BM_UnorderedMap_Pointer<kRemove>)->SIZES;
BENCHMARK(BM_GHashTable_Text<kInsert>)->SIZES;
BENCHMARK(BM_UnorderedMap_Text<kInsert>)->SIZES;
BENCHMARK(BM_GHashTable_Text<kLookup>)->SIZES;
BENCHMARK(BM_UnorderedMap_Text<kLookup>)->SIZES;
BENCHMARK(BM_GHashTable_Text<kRemove>)->SIZES;
BENCHMARK(BM_UnorderedMap_Text<kRemove>)->SIZES;

}  // namespace

BENCHMARK_MAIN();
