// Collections with the test bridge installed by "bridge=Finalizable" (the
// process's VEXA_GC_DEBUG): unreachable bridge objects survive the collection
// that hands them to the callback; the weak handles of a component declared
// dead read null right after it, and the next collection finalises its
// objects instead of offering them again, while live components are offered
// again.
#include <vector>

#include "sgen/sgen-bridge.h"
#include "sgen/sgen-finalization.h"
#include "tests/sgen/collect/collect-test-support.h"

namespace {

using namespace collect_test;

std::vector<uint32_t>* finalized_ids;
void record_finalizer(GCObject* obj) { finalized_ids->push_back(object_id(obj)); }

__attribute__((noinline)) SgenGCHandle make_bridge_object(uint32_t id) {
  GCObject* obj = alloc(kFinalizable, 0, id);
  sgen_object_register_for_finalization(obj, (void*)1);
  return sgen_gchandle_new_weakref(obj, false);
}

TEST(BridgeCollectTest, DeadComponentsAreFinalisedAtTheNextCollection) {
  start_collector("major=marksweep,no-concurrent-sweep", "bridge=Finalizable");
  ASSERT_TRUE(sgen_need_bridge_processing());
  // The runtime side marks bridge classes in the vtable's collector bits.
  fake_sgen::VTable* vt = vtable(kFinalizable);
  vt->bytes[SGEN_CLIENT_VTABLE_GC_BITS_OFFSET] |= SGEN_GC_BIT_BRIDGE_OBJECT << SGEN_CLIENT_VTABLE_GC_BITS_SHIFT;
  clear_roots();
  alloc(kLeaf, 0, 0);  // keeps the bridge objects off the nursery's first word
  std::vector<uint32_t> ids;
  finalized_ids = &ids;
  fake_sgen::world().finalizer = record_finalizer;
  // Ids of this run's own: the live component of an earlier run (repeated
  // in one process) may be finalised during this one.
  static uint32_t runs;
  const uint32_t first = 100 * ++runs + 10, second = first + 10;
  SgenGCHandle a = 0, b = 0;
  run_on_helper([&] {
    a = make_bridge_object(first);
    b = make_bridge_object(second);
  });
  collect_elsewhere(0);
  EXPECT_FALSE(sgen_bridge_processing_is_active());
  // The test callback keeps the component with the odd index alive.
  GCObject* ta = sgen_gchandle_get_target(a);
  GCObject* tb = sgen_gchandle_get_target(b);
  ASSERT_TRUE((ta == nullptr) != (tb == nullptr)) << "exactly one component is dead";
  uint32_t dead_id = ta ? second : first, live_id = ta ? first : second;
  EXPECT_EQ(object_id(ta ? ta : tb), live_id);
  ta = tb = nullptr;
  EXPECT_EQ(run_finalizers(), 0) << "objects handed to the bridge are not finalised in that collection";
  collect_elsewhere(1);  // the survivors were promoted: a major collection finds them
  run_finalizers();
  std::vector<uint32_t> ours;
  for (uint32_t id : ids)
    if (id == first || id == second) ours.push_back(id);
  EXPECT_EQ(ours, std::vector<uint32_t>{dead_id});
  fake_sgen::world().finalizer = nullptr;
  sgen_gchandle_free(a);
  sgen_gchandle_free(b);
}

}  // namespace
