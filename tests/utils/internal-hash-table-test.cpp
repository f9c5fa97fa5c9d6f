// The intrusive hash table and the property store.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "eglib/glib.h"
#include "utils/internal-hash-table.h"
#include "utils/property-store.h"

namespace {

// These tests exercise a hash table that chains values through a link inside the values
// themselves, and a store that maps an object and a property number to a value. Item is the
// smallest value such a table can hold; the callbacks below give the table its key and the address
// of its link. The tests own the items, and the table only points at them.
struct Item {
  void* key;
  Item* next;
};
void* item_key(void* v) { return static_cast<Item*>(v)->key; }
// Returns the address of the link, not its content, so the table can write the chain through it.
void** item_next(void* v) { return reinterpret_cast<void**>(&static_cast<Item*>(v)->next); }
void* K(uintptr_t k) { return reinterpret_cast<void*>(k); }

class InternalHashTable : public ::testing::Test {
 protected:
  // The key's pointer value is its hash, which lets the tests choose keys that share a bucket.
  void SetUp() override { vexa_internal_hash_table_init(&table, vexaeg_g_direct_hash, item_key, item_next); }
  void TearDown() override { vexa_internal_hash_table_destroy(&table); }
  VexaInternalHashTable table;
};

TEST_F(InternalHashTable, GrowsAtThreeValuesPerBucket) {
  // Sized once up front: the table keeps pointers to the elements, so the vector must not
  // reallocate.
  std::vector<Item> items(200);
  for (uintptr_t i = 0; i < items.size(); i++) {
    items[i] = {K(i + 1), nullptr};
    vexa_internal_hash_table_insert(&table, K(i + 1), &items[i]);
    // With 11 buckets the limit is 3 * 11 = 33: at 32 values the size is still 11, and the 33rd
    // raises it to 37.
    if (i + 1 == 32) {
      EXPECT_EQ(table.size, 11);
    }
    if (i + 1 == 33) {
      EXPECT_EQ(table.size, 37);
    }
  }
  EXPECT_EQ(table.num_entries, 200);
  for (uintptr_t i = 0; i < items.size(); i++) ASSERT_EQ(vexa_internal_hash_table_lookup(&table, K(i + 1)), &items[i]);
  EXPECT_EQ(vexa_internal_hash_table_lookup(&table, K(999)), nullptr);

  std::set<void*> seen;
  vexa_internal_hash_table_apply(
      &table, [](void* v, void* out) { static_cast<std::set<void*>*>(out)->insert(v); }, &seen);
  EXPECT_EQ(seen.size(), 200u);
}

TEST_F(InternalHashTable, RemovedValuesCanBeInsertedAgain) {
  // 1 % 11 and 12 % 11 are both 1, so the two items form one chain.
  Item a{K(1), nullptr}, b{K(12), nullptr};  // same bucket of 11
  vexa_internal_hash_table_insert(&table, K(1), &a);
  vexa_internal_hash_table_insert(&table, K(12), &b);
  EXPECT_TRUE(vexa_internal_hash_table_remove(&table, K(12)));
  // Removal must clear the link, because insertion insists on a null one.
  EXPECT_EQ(b.next, nullptr);
  EXPECT_FALSE(vexa_internal_hash_table_remove(&table, K(12)));
  EXPECT_EQ(table.num_entries, 1);
  vexa_internal_hash_table_insert(&table, K(12), &b);
  EXPECT_EQ(vexa_internal_hash_table_lookup(&table, K(12)), &b);
  // Taking b out of the shared chain and putting it back must not lose a.
  EXPECT_EQ(vexa_internal_hash_table_lookup(&table, K(1)), &a);
}

using InternalHashTableDeathTest = InternalHashTable;

TEST_F(InternalHashTableDeathTest, BadInsertionsStopTheProcess) {
  // One item for each broken rule: linked already has a successor, and twin repeats the key of a.
  Item a{K(1), nullptr}, linked{K(2), &a}, twin{K(1), nullptr};
  EXPECT_DEATH(vexa_internal_hash_table_insert(&table, K(3), &a), "condition `table->key_extract\\(value\\) == key'");
  EXPECT_DEATH(vexa_internal_hash_table_insert(&table, K(2), &linked),
               "condition `\\*\\(table->next_value \\(value\\)\\) == NULL'");
  vexa_internal_hash_table_insert(&table, K(1), &a);
  EXPECT_DEATH(vexa_internal_hash_table_insert(&table, K(1), &twin),
               "condition `vexa_internal_hash_table_lookup \\(table, key\\) == NULL'");
  // Zeroed but not initialised, so it has no bucket array.
  VexaInternalHashTable empty{};
  EXPECT_DEATH(vexa_internal_hash_table_lookup(&empty, K(1)), "condition `table->table != NULL'");
}

TEST(PropertyStore, ValuesByObjectAndProperty) {
  VexaPropertyHash* store = vexa_property_hash_new();
  // Only the addresses serve as keys; the values are not read.
  int o1, o2;
  vexa_property_hash_insert(store, &o1, 1, K(11));
  vexa_property_hash_insert(store, &o1, 2, K(12));
  vexa_property_hash_insert(store, &o2, 1, K(21));
  vexa_property_hash_insert(store, &o1, 1, K(111));  // replaces
  EXPECT_EQ(vexa_property_hash_lookup(store, &o1, 1), K(111));
  EXPECT_EQ(vexa_property_hash_lookup(store, &o1, 2), K(12));
  EXPECT_EQ(vexa_property_hash_lookup(store, &o2, 1), K(21));
  // o1 has a property 2 but o2 does not, so object and property must both match.
  EXPECT_EQ(vexa_property_hash_lookup(store, &o2, 2), nullptr);
  EXPECT_EQ(vexa_property_hash_lookup(store, &o1, 3), nullptr);
  vexa_property_hash_remove_object(store, &o1);
  EXPECT_EQ(vexa_property_hash_lookup(store, &o1, 1), nullptr);
  EXPECT_EQ(vexa_property_hash_lookup(store, &o1, 2), nullptr);
  EXPECT_EQ(vexa_property_hash_lookup(store, &o2, 1), K(21));
  vexa_property_hash_destroy(store);
}

}  // namespace
