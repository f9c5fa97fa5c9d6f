// IMT slots built with the engine's thunk builder installed as the runtime
// callback: a class whose 60 interface methods share the 19 slots gets a thunk
// in every colliding slot, and a call through each slot with an interface
// method in R10 lands on that method's vtable entry; a covariant interface's
// slot gets a thunk with a fail target that takes every other method.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine-fixture.h"
#include "metadata/objects/imt.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/runtime-callbacks.h"
#include "mini/engine/imt-trampolines.h"
#include "tests/support/imt-call-harness.h"

namespace {

constexpr int kFailId = 9999;

// The runtime callbacks with the real thunk builder and a fail target of our
// own, restored afterwards.
struct ThunkCallbacks {
  VexaRuntimeCallbacks saved = *vexa_get_runtime_callbacks();
  static inline void* fail_target = nullptr;
  explicit ThunkCallbacks(void* fail) {
    fail_target = fail;
    VexaRuntimeCallbacks cbs = saved;
    cbs.build_imt_trampoline = vexa_arch_build_imt_trampoline;
    cbs.imt_entry_inited = nullptr;
    cbs.get_imt_trampoline = [](VexaVTable*, int) { return fail_target; };
    vexa_install_callbacks(&cbs);
  }
  ~ThunkCallbacks() { vexa_install_callbacks(&saved); }
};

VexaVTable* vtable_of(VexaClass* k) {
  VexaError error;
  VexaVTable* vt = vexa_class_vtable_checked(k, &error);
  vexa_error_cleanup(&error);
  return vt;
}

// A fresh IMT fixture, code memory for targets and the calling harness, and
// the thunk builder installed with a fail target returning kFailId.
struct ImtThunkSlots : ::testing::Test {
  imt_harness::CodeRegion region;
  imt_harness::Call call = nullptr;
  std::unique_ptr<ThunkCallbacks> callbacks;
  VexaImage* image = nullptr;
  void SetUp() override {
    engine_test::runtime_tables();
    ASSERT_NE(region.base, nullptr);
    call = imt_harness::make_caller(region);
    callbacks = std::make_unique<ThunkCallbacks>(imt_harness::make_target(region, kFailId));
    image = ts_test::test_fixture("Imt.dll");
  }
};

TEST_F(ImtThunkSlots, CollidingSlotsResolveThroughTheThunk) {
  VexaClass* klass = ts_test::find(image, "I.Many");
  VexaClass* iface = ts_test::find(image, "I.IMany");
  ASSERT_NE(klass, nullptr);
  VexaVTable* vt = vtable_of(klass);
  ASSERT_NE(vt, nullptr);

  // Every implementation's vtable entry returns its interface method's number.
  vexa_class_setup_methods(iface);
  VexaMethod** methods = vexa_class_get_methods(iface);
  const int count = (int)vexa_class_get_method_count(iface);
  const int offset = vexa_class_interface_offset(klass, iface);
  std::vector<std::vector<int>> by_slot(VEXA_IMT_SIZE);
  for (int i = 0; i < count; i++) {
    vt->vtable[offset + i] = imt_harness::make_target(region, i);
    by_slot[vexa_method_get_imt_slot(methods[i])].push_back(i);
  }
  int colliding = 0;
  for (int s = 0; s < VEXA_IMT_SIZE; s++) {
    SCOPED_TRACE("slot " + std::to_string(s));
    vexa_vtable_build_imt_slot(vt, s);
    if (by_slot[s].size() < 2) continue;
    colliding++;
    EXPECT_TRUE((vt->imt_collisions_bitmap >> s) & 1);
    void* thunk = *vexa_vtable_imt_slot(vt, s);
    ASSERT_NE(thunk, nullptr);
    for (int i : by_slot[s]) EXPECT_EQ(call(thunk, (uint64_t)(uintptr_t)methods[i]), i) << methods[i]->name;
  }
  EXPECT_GE(colliding, 2);
}

TEST_F(ImtThunkSlots, VariantSlotFallsToTheFailTarget) {
  VexaClass* variant = ts_test::find(image, "I.Variant");
  VexaVTable* vt = vtable_of(variant);
  ASSERT_NE(vt, nullptr);
  VexaClass* iface = variant->interfaces[0];
  vexa_class_setup_methods(iface);
  VexaMethod* get = vexa_class_get_methods(iface)[0];
  const int offset = vexa_class_interface_offset(variant, iface);
  vt->vtable[offset] = imt_harness::make_target(region, 7);
  const int s = vexa_method_get_imt_slot(get);
  vexa_vtable_build_imt_slot(vt, s);
  void* thunk = *vexa_vtable_imt_slot(vt, s);
  ASSERT_NE(thunk, ThunkCallbacks::fail_target);
  EXPECT_EQ(call(thunk, (uint64_t)(uintptr_t)get), 7);
  EXPECT_EQ(call(thunk, (uint64_t)(uintptr_t)get + 8), kFailId);
}

}  // namespace
