// The weak GC-aware table over the real collector: values held only by the
// table survive minor and major collections (and moves) while the holder's
// owner lives, and vanish with it. The table's managed arrays are the
// collector tests' reference vectors, its holder handle a real weak handle.
#include <gtest/gtest.h>

#include "metadata/objects/object.h"
#include "metadata/objects/weak-hash-table.h"
#include "tests/sgen/collect/collect-test-support.h"

using namespace collect_test;

// The object model of this program: object arrays are the test's reference
// vectors, and the table's GC handles are the collector's own.
extern "C" {
VexaClass* vexa_get_object_class(void) { return nullptr; }
VexaArray* vexa_array_new_checked(VexaClass*, uintptr_t n, VexaError*) {
  return reinterpret_cast<VexaArray*>(alloc(kRefVector, (uint32_t)n, 1));
}
VexaObject* __wrap_vexa_gchandle_get_target_internal(VexaGCHandle handle) {
  return (VexaObject*)sgen_gchandle_get_target((SgenGCHandle)(uintptr_t)handle);
}
}

namespace {

void* key(uintptr_t k) { return reinterpret_cast<void*>(k); }
uint32_t ident(const void* k) { return (uint32_t)reinterpret_cast<uintptr_t>(k); }

constexpr uint32_t kKeys = 40;  // grows the table twice (11 → 37 → 163)
constexpr uint32_t kValueId = 1000;

class WeakHashTableTest : public testing::Test {
 protected:
  void SetUp() override {
    start_collector("major=marksweep", kHeapChecks);
    clear_roots();
    sgen_gc_collect(1);
  }
  void TearDown() override { release(); }
  void release() {
    if (table)
      vexa_weak_hash_table_destroy(table);
    for (SgenGCHandle h : {weak, value_weak})
      if (h)
        sgen_gchandle_free(h);
    table = nullptr;
    weak = value_weak = 0;
    clear_roots();
  }
  // On a helper thread, so that no stale stack word keeps anything alive: the
  // holder (held by the owner, precise root 0) and kKeys values held only by
  // the table, plus a weak handle on the first value.
  void fill() {
    run_on_helper([&] {
      GCObject* holder = alloc(kRefVector, 2, 1);
      roots().precise[0] = holder;
      weak = sgen_gchandle_new_weakref(holder, false);
      table = vexa_weak_hash_table_new(ident, nullptr, VEXA_HASH_VALUE_GC, (VexaGCHandle)(uintptr_t)weak);
      for (uint32_t k = 1; k <= kKeys; k++)
        vexa_weak_hash_table_insert(table, key(k), alloc(kLeaf, 0, kValueId + k));
      value_weak = sgen_gchandle_new_weakref((GCObject*)vexa_weak_hash_table_lookup(table, key(1)), false);
    });
  }
  // Reads every key's value id on a helper (0 when not found).
  std::vector<uint32_t> ids() {
    std::vector<uint32_t> out;
    run_on_helper([&] {
      for (uint32_t k = 1; k <= kKeys; k++) {
        auto* v = (GCObject*)vexa_weak_hash_table_lookup(table, key(k));
        out.push_back(v ? object_id(v) : 0);
      }
    });
    return out;
  }
  bool value_alive() {
    bool alive = false;
    run_on_helper([&] { alive = sgen_gchandle_get_target(value_weak) != nullptr; });
    return alive;
  }
  VexaWeakHashTable* table = nullptr;
  SgenGCHandle weak = 0, value_weak = 0;
};

TEST_F(WeakHashTableTest, ValuesLiveAsLongAsTheOwnerThroughMinorAndMajorCollections) {
  std::vector<uint32_t> expected;
  for (uint32_t k = 1; k <= kKeys; k++)
    expected.push_back(kValueId + k);
  for (int generation : {0, 1}) {
    SCOPED_TRACE(generation);
    fill();
    EXPECT_EQ(table->table_size, 163);
    EXPECT_EQ(table->in_use, (int32_t)kKeys);
    // The owner lives: the values survive (and move) with it.
    collect_elsewhere(generation);
    collect_elsewhere(generation);
    EXPECT_EQ(ids(), expected);
    EXPECT_TRUE(value_alive());
    // Replacing a value after the moves writes through the barrier.
    run_on_helper([&] { vexa_weak_hash_table_insert(table, key(7), alloc(kLeaf, 0, 77)); });
    collect_elsewhere(generation);
    std::vector<uint32_t> replaced = expected;
    replaced[6] = 77;
    EXPECT_EQ(ids(), replaced);
    EXPECT_EQ(table->in_use, (int32_t)kKeys);
    // The owner dies: the holder, its arrays and the values go with it.
    roots().precise[0] = nullptr;
    collect_elsewhere(1);
    EXPECT_EQ(ids(), std::vector<uint32_t>(kKeys, 0));
    EXPECT_FALSE(value_alive());
    release();
  }
}

TEST(WeakHashTableDeath, RefusesUnsupportedKindsAndDeadHolders) {
  start_collector("major=marksweep", kHeapChecks);
  GCObject* holder = alloc(kRefVector, 2, 1);
  roots().precise[1] = holder;
  auto handle = (VexaGCHandle)(uintptr_t)sgen_gchandle_new_weakref(holder, false);
  EXPECT_DEATH(vexa_weak_hash_table_new(ident, nullptr, 4, handle), "type <= VEXA_HASH_KEY_VALUE_GC");
  EXPECT_DEATH(vexa_weak_hash_table_lookup(vexa_weak_hash_table_new(ident, nullptr, VEXA_HASH_KEY_GC, handle), key(1)),
               "VEXA_HASH_VALUE_GC");
  auto dead = (VexaGCHandle)(uintptr_t)sgen_gchandle_new_weakref(nullptr, false);
  EXPECT_DEATH(vexa_weak_hash_table_new(ident, nullptr, VEXA_HASH_VALUE_GC, dead), "holder");
  sgen_gchandle_free((SgenGCHandle)(uintptr_t)handle);
  sgen_gchandle_free((SgenGCHandle)(uintptr_t)dead);
  roots().precise[1] = nullptr;
}

}  // namespace
