// GC-aware hash tables: sizes and rebuilds, backward-shift removal, root
// registration of the managed arrays, and the concurrent table's growth,
// tombstones and lock-free readers.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "metadata/loader/gc-hash-table.h"
#include "support/fake-collector-services.h"
#include "utils/hazard-pointer.h"
#include "utils/thread-info.h"

namespace {

// Readers of the concurrent table use hazard pointers: the thread needs a small id.
void attach_thread() {
  // Runs in each concurrent test and again on the reader thread, so both calls can be repeated
  // within one process.
  vexa_thread_smr_init();
  vexa_thread_info_register_small_id();
}

// Small integers serve as keys and values, so slots can be worked out by hand: with ident, key 12
// in a table of 11 has home slot 1.
void* key(uintptr_t k) { return reinterpret_cast<void*>(k); }
// Every key hashes to its value modulo the table size.
uint32_t ident(const void* k) { return (uint32_t)reinterpret_cast<uintptr_t>(k); }

TEST(GCHashTable, GrowsAtTheLoadLimitAndKeepsManagedArraysRegistered) {
  size_t roots = fake_collector_services::live_roots();
  VexaGHashTable* h = vexa_g_hash_table_new_type_internal(ident, nullptr, VEXA_HASH_VALUE_GC, 9, nullptr, "test");
  EXPECT_EQ(h->table_size, 11);
  EXPECT_EQ(fake_collector_services::live_roots(), roots + 1);  // values only
  ASSERT_NE(fake_collector_services::find_root(h->values), nullptr);
  EXPECT_EQ(fake_collector_services::find_root(h->values)->size, 11 * sizeof(void*));
  EXPECT_STREQ(fake_collector_services::find_root(h->values)->msg, "test");
  for (uintptr_t i = 1; i <= 8; i++)
    vexa_g_hash_table_insert(h, key(i), key(i + 100));
  // The load check comes before the insert: the eighth insert saw 7 entries, below 11 * 0.7 = 7.7,
  // and left the size alone.
  EXPECT_EQ(h->table_size, 11);
  vexa_g_hash_table_insert(h, key(9), key(109));  // in_use 8 > 7.7
  EXPECT_EQ(h->table_size, 37);
  // Growing replaces the values array, so the new one must be registered and the old one dropped;
  // the count stays the same while the registered size follows the table.
  EXPECT_EQ(fake_collector_services::live_roots(), roots + 1);
  EXPECT_TRUE(fake_collector_services::is_root(h->values, 37 * sizeof(void*)));
  for (uintptr_t i = 1; i <= 9; i++)
    EXPECT_EQ(vexa_g_hash_table_lookup(h, key(i)), key(i + 100));
  // Shrinking when few entries remain.
  EXPECT_EQ(vexa_g_hash_table_foreach_remove(
                h, [](void* k, void*, void*) { return reinterpret_cast<uintptr_t>(k) != 5; }, nullptr),
            8u);
  EXPECT_EQ(h->table_size, 11);
  EXPECT_EQ(vexa_g_hash_table_lookup(h, key(5)), key(105));
  vexa_g_hash_table_destroy(h);
  EXPECT_EQ(fake_collector_services::live_roots(), roots);
}

TEST(GCHashTable, RemovalShiftsLaterEntriesOfTheRunBack) {
  VexaGHashTable* h = vexa_g_hash_table_new_type_internal(ident, nullptr, VEXA_HASH_CONSERVATIVE_GC, 9, nullptr, "t");
  // 1, 12 and 23 share home slot 1; 2 has home slot 2 and lands behind them.
  for (uintptr_t k : {1, 12, 23, 2})
    vexa_g_hash_table_insert(h, key(k), key(k));
  // Probing is linear: 1, 12 and 23 fill slots 1 to 3, so key 2 goes past its home to slot 4.
  EXPECT_EQ(h->keys[4], key(2));
  EXPECT_TRUE(vexa_g_hash_table_remove(h, key(12)));
  EXPECT_FALSE(vexa_g_hash_table_remove(h, key(12)));
  // The hole at slot 2 is closed by moving 23 down from slot 3 and then 2 from slot 4. Were it
  // left empty, a lookup of 23 would start at slot 1, meet the gap and stop too early.
  EXPECT_EQ(h->keys[2], key(23));
  EXPECT_EQ(h->keys[3], key(2));  // its home slot 2 is taken, so it moves only one step
  for (uintptr_t k : {1, 23, 2})
    EXPECT_EQ(vexa_g_hash_table_lookup(h, key(k)), key(k));
  EXPECT_EQ(h->in_use, 3);
  vexa_g_hash_table_destroy(h);
}

TEST(GCHashTable, InsertWithoutReplaceKeepsTheStoredKey) {
  VexaGHashTable* h = vexa_g_hash_table_new_type_internal(
      vexaeg_g_str_hash, vexaeg_g_str_equal, VEXA_HASH_CONSERVATIVE_GC, 9, nullptr, "t");
  // Equal text at two addresses: the hash and equality functions treat them as one key, while
  // comparing the pointers tells which was stored.
  char a1[] = "same", a2[] = "same";
  vexa_g_hash_table_insert(h, a1, key(1));
  vexa_g_hash_table_insert(h, a2, key(2));
  void* k = nullptr;
  void* v = nullptr;
  ASSERT_TRUE(vexa_g_hash_table_lookup_extended(h, "same", &k, &v));
  EXPECT_EQ(k, a1);
  EXPECT_EQ(v, key(2));
  vexa_g_hash_table_insert_replace(h, a2, key(3), true);
  ASSERT_TRUE(vexa_g_hash_table_lookup_extended(h, "same", &k, &v));
  EXPECT_EQ(k, a2);
  EXPECT_EQ(h->in_use, 1);
  vexa_g_hash_table_destroy(h);
  // Null tables are reported and ignored.
  EXPECT_EQ(vexa_g_hash_table_lookup(nullptr, "x"), nullptr);
  EXPECT_FALSE(vexa_g_hash_table_remove(nullptr, "x"));
}

TEST(GCHashTable, ManagedStoresGoThroughTheBarrier) {
  VexaGHashTable* h = vexa_g_hash_table_new_type_internal(ident, nullptr, VEXA_HASH_KEY_VALUE_GC, 9, nullptr, "t");
  // Reset after creation, so the count covers the insert alone: one store for the key and one for
  // the value.
  fake_collector_services::reset_counters();
  vexa_g_hash_table_insert(h, key(3), key(4));
  EXPECT_EQ(fake_collector_services::barrier_stores(), 2u);
  vexa_g_hash_table_destroy(h);
}

// gtest runs the call in a child process and matches its error output, so the abort does not end
// this run.
TEST(GCHashTableDeathTest, WrongGCTypeIsFatal) {
  EXPECT_DEATH(vexa_g_hash_table_new_type_internal(nullptr, nullptr, 4, 9, nullptr, "t"),
               "wrong type for gc hashtable");
}

TEST(ConcGCHashTable, GrowsAtTheOverflowCountAndDropsTombstones) {
  attach_thread();
  VexaConcGHashTable* h = vexa_conc_g_hash_table_new_type(ident, nullptr, VEXA_HASH_VALUE_GC, 9, nullptr, "c");
  EXPECT_EQ(h->table->size, 32);
  for (uintptr_t i = 1; i <= 24; i++)
    EXPECT_EQ(vexa_conc_g_hash_table_insert(h, key(i), key(i + 1000)), nullptr);
  EXPECT_EQ(h->table->size, 32);
  EXPECT_EQ(vexa_conc_g_hash_table_insert(h, key(3), key(7)), key(1003));  // present: unchanged
  vexa_conc_g_hash_table_insert(h, key(25), key(1025));
  // The limit is three quarters of the size: 24 keys fit in 32 slots, the 25th doubles the table,
  // and the new limit is 48 of 64.
  EXPECT_EQ(h->table->size, 64);
  EXPECT_EQ(h->overflow_count, 48);
  for (uintptr_t i = 1; i <= 25; i++)
    EXPECT_EQ(vexa_conc_g_hash_table_lookup(h, key(i)), key(i + 1000));
  // Mostly tombstones: the rebuild keeps the size.
  for (uintptr_t i = 1; i <= 25; i++)
    EXPECT_EQ(vexa_conc_g_hash_table_remove(h, key(i)), key(i + 1000));
  // The 25 removed keys and these 23 come to 48, the overflow count, but just 23 entries are live,
  // so the table has no need to double.
  for (uintptr_t i = 100; i < 123; i++)
    vexa_conc_g_hash_table_insert(h, key(i), key(i));
  EXPECT_EQ(h->table->size, 64);
  EXPECT_EQ(vexa_conc_g_hash_table_lookup(h, key(5)), nullptr);
  vexa_conc_g_hash_table_destroy(h);
  vexa_thread_hazardous_try_free_all();
}

TEST(ConcGCHashTable, ReadersRacingAWriterSeeOldOrNewValues) {
  attach_thread();
  VexaConcGHashTable* h = vexa_conc_g_hash_table_new_type(ident, nullptr, VEXA_HASH_CONSERVATIVE_GC, 9, nullptr, "c");
  std::atomic<bool> stop{false};
  std::atomic<int> torn{0};
  std::thread reader([&] {
    attach_thread();
    while (!stop.load()) {
      for (uintptr_t i = 1; i < 200; i++) {
        void* v = vexa_conc_g_hash_table_lookup(h, key(i));
        // Null is fine, since the key may not be in the table at that moment. Key i is only ever
        // stored with i * 2, so another value would be a mismatched pair.
        if (v && v != key(i * 2))
          torn++;
      }
    }
  });
  for (int round = 0; round < 20; round++) {
    for (uintptr_t i = 1; i < 200; i++)
      vexa_conc_g_hash_table_insert(h, key(i), key(i * 2));
    // Removing the odd keys makes the next round insert them anew, while the even ones stay. The
    // 199 keys also outgrow the first table, so the reader can run across rebuilds.
    for (uintptr_t i = 1; i < 200; i += 2)
      vexa_conc_g_hash_table_remove(h, key(i));
  }
  stop = true;
  // The reader has to be gone before the table is destroyed and before the final count is read.
  reader.join();
  EXPECT_EQ(torn.load(), 0);
  vexa_conc_g_hash_table_destroy(h);
  vexa_thread_hazardous_try_free_all();
}

}  // namespace
