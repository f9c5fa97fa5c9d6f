// Concurrent hash table: readers look up while one writer inserts, removes
// and forces rebuilds. A reader sees either nothing or the right value for a
// key, never another key's value; keys are heap strings destroyed at removal,
// so a comparison against a destroyed key would show up under the sanitizers.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <random>

#include "stress-support.h"
#include "utils/conc-hash-table.h"

namespace {

constexpr int kKeys = 400;

void* value_for(int k) { return (void*)(uintptr_t)(k * 16 + 8); }

char* make_key(int k) {
  char* s = (char*)malloc(16);
  snprintf(s, 16, "key-%d", k);
  return s;
}

std::atomic<int> keys_destroyed;
void destroy_key(void* p) {
  keys_destroyed.fetch_add(1);
  free(p);
}

TEST(ConcHashTableStress, ReadersSeeConsistentPairsWhileOneWriterChurns) {
  constexpr int kReaders = 4;
  VexaConcurrentHashTable* ht = vexa_conc_hashtable_new_full(vexaeg_g_str_hash, vexaeg_g_str_equal, destroy_key, nullptr);
  keys_destroyed = 0;
  std::atomic<bool> writer_done{false};
  std::atomic<bool> consistent{true};
  std::atomic<long> hits{0};
  int inserts = 0, removes = 0;
  bool present[kKeys] = {};
  vexa_stress::run_threads(kReaders + 1, [&](int t) {
    if (t == 0) {  // the single writer
      std::mt19937 rng(99);
      vexa_stress::Budget budget(vexa_stress::kBudget, 20000);
      while (budget.more()) {
        int k = (int)(rng() % kKeys);
        char probe[16];
        snprintf(probe, sizeof probe, "key-%d", k);
        if (present[k]) {
          if (vexa_conc_hashtable_remove(ht, probe) != value_for(k)) consistent = false;
          ++removes;
        } else {
          char* key = make_key(k);
          if (vexa_conc_hashtable_insert(ht, key, value_for(k)) != nullptr) consistent = false;
          ++inserts;
        }
        present[k] = !present[k];
        if (rng() % 64 == 0) vexa_thread_hazardous_try_free_some();
      }
      writer_done = true;
      return;
    }
    std::mt19937 rng(t);
    char probe[16];
    while (!writer_done.load()) {
      int k = (int)(rng() % kKeys);
      snprintf(probe, sizeof probe, "key-%d", k);
      void* v = vexa_conc_hashtable_lookup(ht, probe);
      if (v != nullptr) {
        hits.fetch_add(1, std::memory_order_relaxed);
        if (v != value_for(k)) consistent = false;
      }
    }
  });
  EXPECT_TRUE(consistent.load());
  EXPECT_GT(hits.load(), 0);
  vexa_thread_info_register_small_id();
  for (int k = 0; k < kKeys; ++k) {
    char probe[16];
    snprintf(probe, sizeof probe, "key-%d", k);
    EXPECT_EQ(vexa_conc_hashtable_lookup(ht, probe), present[k] ? value_for(k) : nullptr) << k;
  }
  vexa_thread_hazardous_try_free_all();
  EXPECT_EQ(keys_destroyed.load(), removes);
  vexa_conc_hashtable_destroy(ht);
  EXPECT_EQ(keys_destroyed.load(), inserts);
}

}  // namespace
