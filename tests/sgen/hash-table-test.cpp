// The collector's hash table: growth, replace, set-key, remove, removal
// during a walk, clean, clear, and entries from slabs.
#include <vector>

#include "sgen/sgen-hash-table.h"
#include "sgen/sgen-internal.h"
#include "tests/sgen/sgen-test-support.h"

namespace {

using SgenHashTableTest = SgenTest;

uint32_t identity_hash(const void* key) { return (uint32_t)(uintptr_t)key; }

SgenHashTable make_table() {
  return SgenHashTable SGEN_HASH_TABLE_INIT(INTERNAL_MEM_STATISTICS, INTERNAL_MEM_STAT_PINNED_CLASS, sizeof(long),
                                            identity_hash, nullptr);
}

void* key(long i) { return (void*)(uintptr_t)(i * 8 + 8); }

TEST_F(SgenHashTableTest, GrowsTo13ThenToTheNextSpacedPrime) {
  SgenHashTable t = make_table();
  long v = 0;
  EXPECT_EQ(sgen_hash_table_lookup(&t, key(0)), nullptr);
  EXPECT_TRUE(sgen_hash_table_replace(&t, key(0), &v, nullptr));
  EXPECT_EQ(t.size, 13u);
  for (long i = 1; i < 26; ++i) ASSERT_TRUE(sgen_hash_table_replace(&t, key(i), &i, nullptr));
  EXPECT_EQ(t.size, 13u);  // 26 entries: grows on the next insertion
  long i = 26;
  sgen_hash_table_replace(&t, key(i), &i, nullptr);
  EXPECT_EQ(t.size, 37u);
  for (long j = 0; j <= 26; ++j) EXPECT_EQ(*(long*)sgen_hash_table_lookup(&t, key(j)), j) << j;
  sgen_hash_table_clean(&t);
}

TEST_F(SgenHashTableTest, ReplaceSetKeyRemoveClean) {
  SgenHashTable t = make_table();
  long a = 1, b = 2, old = 0;
  EXPECT_TRUE(sgen_hash_table_replace(&t, key(1), &a, nullptr));
  EXPECT_FALSE(sgen_hash_table_replace(&t, key(1), &b, &old));
  EXPECT_EQ(old, 1);
  EXPECT_EQ(t.num_entries, 1u);
  EXPECT_EQ(*(long*)sgen_hash_table_lookup(&t, key(1)), 2);

  // A key change that keeps the chain (here: the same hash modulo 13).
  EXPECT_TRUE(sgen_hash_table_set_key(&t, key(1), key(1 + 13)));
  EXPECT_EQ(sgen_hash_table_lookup(&t, key(1)), nullptr);
  EXPECT_NE(sgen_hash_table_lookup(&t, key(14)), nullptr);
  EXPECT_FALSE(sgen_hash_table_set_key(&t, key(2), key(3)));

  EXPECT_FALSE(sgen_hash_table_remove(&t, key(2), nullptr));
  long out = 0;
  EXPECT_TRUE(sgen_hash_table_remove(&t, key(14), &out));
  EXPECT_EQ(out, 2);
  EXPECT_EQ(t.num_entries, 0u);

  sgen_hash_table_clean(&t);
  EXPECT_EQ(t.table, nullptr);
  sgen_hash_table_clean(&t);  // twice is allowed

  // Removing from an empty table first creates its chains.
  SgenHashTable empty = make_table();
  EXPECT_FALSE(sgen_hash_table_remove(&empty, key(1), nullptr));
  EXPECT_EQ(empty.size, 13u);
  sgen_hash_table_clean(&empty);
}

TEST_F(SgenHashTableTest, WalkRemovesTheEntriesItIsAskedTo) {
  // Chains of several entries (40 keys over 37 chains after growth), so that
  // heads, middles and tails of chains are removed.
  SgenHashTable t = make_table();
  for (long i = 0; i < 40; ++i) ASSERT_TRUE(sgen_hash_table_replace(&t, key(i), &i, nullptr));
  sgen_hash_table_foreach_remove(&t, [](void* k, void* data) {
    EXPECT_EQ(k, key(*(long*)data));
    return *(long*)data % 3 != 0;
  });
  EXPECT_EQ(t.num_entries, 14u);
  for (long i = 0; i < 40; ++i) EXPECT_EQ(sgen_hash_table_lookup(&t, key(i)) != nullptr, i % 3 == 0) << i;
  sgen_hash_table_foreach_remove(&t, [](void*, void*) { return true; });
  EXPECT_EQ(t.num_entries, 0u);
  for (long i = 0; i < 40; ++i) EXPECT_EQ(sgen_hash_table_lookup(&t, key(i)), nullptr) << i;
  sgen_hash_table_clean(&t);
}

// Clearing empties the table and keeps its chains, in both entry modes;
// lookup-or-add answers an existing entry's data and adds a zero-filled one.
// Slab entries are laid in the order they are added and, once cleared,
// handed out again from the first slab.
TEST_F(SgenHashTableTest, ClearKeepsTheChainsAndSlabEntriesAreReused) {
  for (bool slabs : {false, true}) {
    SgenHashTable t = make_table();
    t.entries_in_slabs = slabs;
    std::vector<long*> first;
    for (long i = 0; i < 3000; ++i) {
      auto* data = (long*)sgen_hash_table_lookup_or_add(&t, key(i));
      ASSERT_EQ(*data, 0) << i;
      *data = i + 1;
      first.push_back(data);
    }
    EXPECT_EQ(*(long*)sgen_hash_table_lookup_or_add(&t, key(7)), 8);
    EXPECT_EQ(t.num_entries, 3000u);
    if (slabs) {
      // 24-byte entries one after the other, across more than one slab.
      EXPECT_EQ((char*)first[1] - (char*)first[0], 24);
      EXPECT_NE(t.current_slab, t.slabs);
    }
    // A removal during a walk, then the clear.
    sgen_hash_table_foreach_remove(&t, [](void* k, void*) { return k == key(5); });
    EXPECT_EQ(t.num_entries, 2999u);
    SgenHashTableEntry** chains = t.table;
    uint32_t size = t.size;
    sgen_hash_table_clear(&t);
    EXPECT_EQ(t.num_entries, 0u);
    EXPECT_EQ(t.table, chains);
    EXPECT_EQ(t.size, size);
    int walked = 0;
    sgen_hash_table_foreach(&t, [&](void*, void*) { ++walked; });
    EXPECT_EQ(walked, 0);
    EXPECT_EQ(sgen_hash_table_lookup(&t, key(1)), nullptr);
    // Filled again without growing; slab entries from the same memory,
    // zero-filled.
    for (long i = 0; i < 3000; ++i) {
      auto* data = (long*)sgen_hash_table_lookup_or_add(&t, key(i + 5000));
      ASSERT_EQ(*data, 0) << i;
      if (slabs) {
        ASSERT_EQ(data, first[i]) << i;
      }
    }
    EXPECT_EQ(t.table, chains);
    EXPECT_EQ(*(long*)sgen_hash_table_lookup(&t, key(7999)), 0);
    sgen_hash_table_clean(&t);
    EXPECT_EQ(t.table, nullptr);
    EXPECT_EQ(t.slabs, nullptr);
  }
}

}  // namespace
