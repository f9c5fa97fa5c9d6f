// Concurrent hash table, single writer: growth schedule, tombstone rebuild,
// duplicate keys across tombstones, destroy functions and their deferral.
#include <gtest/gtest.h>
#include <string.h>

#include <atomic>
#include <vector>

#include "memory-test-support.h"
#include "utils/conc-hash-table.h"

namespace {

// Runs the table through inserts, lookups and removals on one thread and checks sizes, returned
// values and destroy calls. Most keys and values are made-up pointers, multiples of 8 compared by
// address alone; n must not be 0, because a null key or value is refused. The destroy callbacks
// append to global vectors that the tests read back. The fixture attaches hazard pointers and
// flushes pending frees before it clears those vectors, so that a destroy deferred by an earlier
// test cannot show up in a later one.
void* key(uintptr_t n) { return (void*)(n * 8); }

// All keys land on the same probe start.
uint32_t constant_hash(const void*) { return 7; }
// Gives the same answers as the table's own pointer comparison, which is used when the function is
// null, so a test can run both ways and expect equal results.
bool same_key(const void* a, const void* b) { return a == b; }

std::vector<void*> destroyed_keys, destroyed_values;
void destroy_key(void* k) { destroyed_keys.push_back(k); }
void destroy_value(void* v) { destroyed_values.push_back(v); }

class ConcHashTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hp_ = vexa_test::attach_hazard_pointers();
    vexa_thread_hazardous_try_free_all();
    destroyed_keys.clear();
    destroyed_values.clear();
  }
  VexaHazardPointers* hp_;
};

TEST_F(ConcHashTableTest, GrowsFrom32To64AfterThe24thInsert) {
  for (GEqualFunc equal : {(GEqualFunc) nullptr, same_key}) {
    VexaConcurrentHashTable* ht = vexa_conc_hashtable_new(nullptr, equal);
    EXPECT_EQ(vexa_conc_hashtable_table_size(ht), 32);
    // 24 entries are three quarters of the 32 slots and still fit; only the next insert doubles
    // the table.
    for (uintptr_t i = 1; i <= 24; ++i) ASSERT_EQ(vexa_conc_hashtable_insert(ht, key(i), key(i + 100)), nullptr);
    EXPECT_EQ(vexa_conc_hashtable_table_size(ht), 32);
    ASSERT_EQ(vexa_conc_hashtable_insert(ht, key(25), key(125)), nullptr);
    EXPECT_EQ(vexa_conc_hashtable_table_size(ht), 64);
    // Looking up every key again shows that the move to the larger table lost none.
    for (uintptr_t i = 1; i <= 25; ++i) EXPECT_EQ(vexa_conc_hashtable_lookup(ht, key(i)), key(i + 100));
    EXPECT_EQ(vexa_conc_hashtable_lookup(ht, key(26)), nullptr);
    vexa_conc_hashtable_destroy(ht);
  }
}

TEST_F(ConcHashTableTest, MostlyTombstonesRebuildsAtTheSameSize) {
  VexaConcurrentHashTable* ht = vexa_conc_hashtable_new(nullptr, nullptr);
  // After 20 inserts and 15 removals, 5 live entries and 15 tombstones remain; four more inserts
  // bring the occupied slots to 24, the growth limit. Only 9 of them are live, so the next insert
  // clears out the tombstones at size 32 instead of doubling.
  for (uintptr_t i = 1; i <= 20; ++i) vexa_conc_hashtable_insert(ht, key(i), key(i));
  for (uintptr_t i = 1; i <= 15; ++i) EXPECT_EQ(vexa_conc_hashtable_remove(ht, key(i)), key(i));
  for (uintptr_t i = 100; i < 104; ++i) vexa_conc_hashtable_insert(ht, key(i), key(i));
  vexa_conc_hashtable_insert(ht, key(200), key(200));  // 24 occupied, 15 tombstones: rebuild
  EXPECT_EQ(vexa_conc_hashtable_table_size(ht), 32);
  for (uintptr_t i = 16; i <= 20; ++i) EXPECT_EQ(vexa_conc_hashtable_lookup(ht, key(i)), key(i));
  vexa_conc_hashtable_destroy(ht);
}

TEST_F(ConcHashTableTest, InsertOfAPresentKeyReturnsTheStoredValue) {
  VexaConcurrentHashTable* ht = vexa_conc_hashtable_new(nullptr, nullptr);
  EXPECT_EQ(vexa_conc_hashtable_insert(ht, key(1), key(10)), nullptr);
  // A non-null result means that nothing was stored: the old value 10 stays and the new value 20
  // is still the caller's.
  EXPECT_EQ(vexa_conc_hashtable_insert(ht, key(1), key(20)), key(10));
  EXPECT_EQ(vexa_conc_hashtable_lookup(ht, key(1)), key(10));
  vexa_conc_hashtable_destroy(ht);
}

// Two colliding keys; the first is removed, leaving a tombstone before the
// second. Inserting the second again must find it beyond the tombstone.
TEST_F(ConcHashTableTest, KeyBeyondATombstoneIsNotStoredTwice) {
  for (GEqualFunc equal : {(GEqualFunc) nullptr, same_key}) {
    VexaConcurrentHashTable* ht = vexa_conc_hashtable_new(constant_hash, equal);
    vexa_conc_hashtable_insert(ht, key(1), key(10));
    vexa_conc_hashtable_insert(ht, key(2), key(20));
    vexa_conc_hashtable_remove(ht, key(1));
    // An insert that stopped at the tombstone would store key(2) twice. The removal below would
    // then take one copy, and the lookup after it would find the other.
    EXPECT_EQ(vexa_conc_hashtable_insert(ht, key(2), key(99)), key(20));
    EXPECT_EQ(vexa_conc_hashtable_remove(ht, key(2)), key(20));
    EXPECT_EQ(vexa_conc_hashtable_lookup(ht, key(2)), nullptr);  // no stale copy comes back
    // A new key reuses the tombstone.
    EXPECT_EQ(vexa_conc_hashtable_insert(ht, key(3), key(30)), nullptr);
    EXPECT_EQ(vexa_conc_hashtable_lookup(ht, key(3)), key(30));
    vexa_conc_hashtable_destroy(ht);
  }
}

TEST_F(ConcHashTableTest, RemoveDestroysOnlyWhatWasThere) {
  VexaConcurrentHashTable* ht = vexa_conc_hashtable_new_full(nullptr, same_key, destroy_key, destroy_value);
  vexa_conc_hashtable_insert(ht, key(1), key(10));
  vexa_conc_hashtable_insert(ht, key(2), key(20));
  // An absent key must not reach the destroy functions, because the caller's key was never owned
  // by the table.
  EXPECT_EQ(vexa_conc_hashtable_remove(ht, key(3)), nullptr);
  EXPECT_TRUE(destroyed_keys.empty());
  // No hazard slot holds this key, so both destroy functions have run by the time the removal
  // returns.
  EXPECT_EQ(vexa_conc_hashtable_remove(ht, key(1)), key(10));
  EXPECT_EQ(destroyed_keys, std::vector<void*>{key(1)});
  EXPECT_EQ(destroyed_values, std::vector<void*>{key(10)});
  vexa_conc_hashtable_destroy(ht);  // the live pair
  // key(1) appears once: destroying the table handles only the pair still stored.
  EXPECT_EQ(destroyed_keys, (std::vector<void*>{key(1), key(2)}));
  EXPECT_EQ(destroyed_values, (std::vector<void*>{key(10), key(20)}));
}

// A key some reader is comparing (published in a hazard slot) outlives its removal.
TEST_F(ConcHashTableTest, KeyHeldByAReaderIsDestroyedOnlyAfterwards) {
  VexaConcurrentHashTable* ht = vexa_conc_hashtable_new_full(nullptr, same_key, destroy_key, nullptr);
  vexa_conc_hashtable_insert(ht, key(1), key(10));
  vexa_hazard_pointer_set(hp_, 1, key(1));  // as a lookup does while comparing
  vexa_conc_hashtable_remove(ht, key(1));
  EXPECT_TRUE(destroyed_keys.empty());
  // The slot must be cleared before the pass below, which skips whatever is still published.
  // Clearing alone destroys nothing.
  vexa_hazard_pointer_clear(hp_, 1);
  vexa_thread_hazardous_try_free_all();
  EXPECT_EQ(destroyed_keys, std::vector<void*>{key(1)});
  vexa_conc_hashtable_destroy(ht);
}

TEST_F(ConcHashTableTest, StringKeysUseTheEqualityFunction) {
  VexaConcurrentHashTable* ht = vexa_conc_hashtable_new(vexaeg_g_str_hash, vexaeg_g_str_equal);
  char a[] = "alpha", b[] = "beta";
  vexa_conc_hashtable_insert(ht, a, key(1));
  vexa_conc_hashtable_insert(ht, b, key(2));
  // Same text as b at a different address, so only the hash and equality functions can match it;
  // comparing pointers would miss.
  char probe[] = "beta";
  EXPECT_EQ(vexa_conc_hashtable_lookup(ht, probe), key(2));
  EXPECT_EQ(vexa_conc_hashtable_remove(ht, probe), key(2));
  EXPECT_EQ(vexa_conc_hashtable_lookup(ht, b), nullptr);
  vexa_conc_hashtable_destroy(ht);
}

// Lookup returns null for an absent key, so a stored null value could not be told apart from a
// missing one. The refused calls die in child processes, which leaves this table empty and fit to
// destroy.
TEST_F(ConcHashTableTest, NullAndTombstoneKeysAndNullValuesAreRefused) {
  VexaConcurrentHashTable* ht = vexa_conc_hashtable_new(nullptr, nullptr);
  EXPECT_DEATH(vexa_conc_hashtable_insert(ht, nullptr, key(1)), "key != NULL && key != TOMBSTONE");
  EXPECT_DEATH(vexa_conc_hashtable_insert(ht, (void*)-1, key(1)), "key != NULL && key != TOMBSTONE");
  EXPECT_DEATH(vexa_conc_hashtable_insert(ht, key(1), nullptr), "condition `value != NULL' not met");
  EXPECT_DEATH(vexa_conc_hashtable_remove(ht, nullptr), "key != NULL && key != TOMBSTONE");
  vexa_conc_hashtable_destroy(ht);
}

}  // namespace
