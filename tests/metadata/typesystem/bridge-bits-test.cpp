// The collector's test bridge over real classes (a row of its own runs with
// "bridge=Peer" in VEXA_GC_DEBUG): vtables record the bridge kind in their
// collector bits — the named class and its children are bridge classes, a
// class without references is opaque — and the test callbacks' "__test"
// field is read and written through the class's field, also when a parent
// declares it.
#include <gtest/gtest.h>

#include "metadata/objects/object.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "object-fixture.h"
#include "sgen/sgen-public.h"
#include "typesystem-fixture.h"

namespace {

class BridgeBits : public obj_test::HandleScopeTest {
 protected:
  void SetUp() override {
    obj_test::HandleScopeTest::SetUp();
    if (!sgen_need_bridge_processing()) GTEST_SKIP() << "runs in the row with \"bridge=Peer\"";
  }
  static VexaClass* peer_class(const char* name) {
    return ts_test::find(ts_test::fixture("Toggleref.dll"), name);
  }
  static int gc_bits(const char* name) {
    VexaError error;
    VexaVTable* vt = vexa_class_vtable_checked(peer_class(name), &error);
    EXPECT_TRUE(is_ok(&error));
    return vexa_vtable_get_state(vt) >> VEXA_VTABLE_STATE_GC_BITS_SHIFT & 3;
  }
};

TEST_F(BridgeBits, BridgeKindsAreInTheCollectorBits) {
  EXPECT_EQ(gc_bits("R.Peer"), SGEN_GC_BIT_BRIDGE_OBJECT);
  EXPECT_EQ(gc_bits("R.DerivedPeer"), SGEN_GC_BIT_BRIDGE_OBJECT);
  EXPECT_EQ(gc_bits("R.Plain"), SGEN_GC_BIT_BRIDGE_OPAQUE_OBJECT);
}

TEST_F(BridgeBits, TestFieldIsTheClassField) {
  VexaError error;
  VexaClass* klass = peer_class("R.DerivedPeer");
  VexaObject* obj = vexa_object_new_checked(klass, &error);
  ASSERT_NE(obj, nullptr);
  int32_t* field = (int32_t*)((char*)obj + vexa_class_get_field_from_name(klass->parent, "__test")->offset);
  *field = 5;
  EXPECT_EQ(sgen_client_bridge_test_field_get((GCObject*)obj), 5);
  sgen_client_bridge_test_field_set((GCObject*)obj, -3);
  EXPECT_EQ(*field, -3);
}

}  // namespace
