// Interface method tables over the generated IMT fixture with the fake
// engine: every slot of a class whose 60 interface methods collide is built
// and compared with the slot's methods found by hashing (single method: the
// vtable entry; several: a thunk whose copied plan tests them by address, with
// a comparison on the middle method from four on; collision bits), the
// always-build flag, a covariant interface's fallback, and generic virtual
// instantiations reaching the call threshold through method and IMT slots.
#include <algorithm>
#include <string>
#include <vector>

#include "metadata/types/class-queries.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/objects/imt.h"
#include "tests/support/fake-engine.h"
#include "typesystem-fixture.h"

namespace {

using namespace ts_test;
using fake_engine::FakeEngine;
using fake_engine::tagged;

VexaImage* imt() { return test_fixture("Imt.dll"); }

VexaVTable* vtable_of(VexaClass* k) {
  VexaError error;
  VexaVTable* vt = vexa_class_vtable_checked(k, &error);
  vexa_error_cleanup(&error);
  return vt;
}

struct Expected {
  VexaMethod* method;
  int vtable_slot;
};

// The interface methods of each slot, found by hashing, with their vtable slots.
std::vector<std::vector<Expected>> slots_by_hash(VexaClass* klass, VexaClass* iface) {
  std::vector<std::vector<Expected>> out(VEXA_IMT_SIZE);
  vexa_class_setup_methods(iface);
  VexaMethod** methods = vexa_class_get_methods(iface);
  const int offset = vexa_class_interface_offset(klass, iface);
  for (uint32_t i = 0; i < vexa_class_get_method_count(iface); i++)
    out[vexa_method_get_imt_slot(methods[i])].push_back({methods[i], offset + (int)i});
  return out;
}

// Checks a thunk's plan: a thunk walking it finds each method's vtable slot;
// from four methods on it begins with a comparison on the middle one by address.
void check_plan(const std::vector<VexaImtCheckItem>& items, std::vector<Expected> expected) {
  std::sort(expected.begin(), expected.end(), [](const Expected& a, const Expected& b) {
    return reinterpret_cast<uintptr_t>(a.method) < reinterpret_cast<uintptr_t>(b.method);
  });
  // Walk the plan as a thunk would, for each expected method.
  for (const Expected& e : expected) {
    uint32_t i = 0;
    int steps = 0;
    while (steps++ < 64) {
      const VexaImtCheckItem& item = items[i];
      if (!item.is_equals) {
        i = reinterpret_cast<uintptr_t>(e.method) < reinterpret_cast<uintptr_t>(item.key) ? i + 1 : item.check_target_idx;
        continue;
      }
      if (item.key == e.method) {
        EXPECT_EQ(item.value.vtable_slot, e.vtable_slot);
        break;
      }
      ASSERT_NE(item.check_target_idx, 0u) << e.method->name << " not found";
      i = item.check_target_idx;
    }
  }
  size_t equals = 0;
  for (const VexaImtCheckItem& item : items) equals += item.is_equals;
  EXPECT_EQ(equals, expected.size());
  if (expected.size() >= 4) {
    EXPECT_FALSE(items[0].is_equals);
    EXPECT_EQ(items[0].key, expected[expected.size() / 2].method);
  } else {
    EXPECT_TRUE(items[0].is_equals);
  }
}

TEST(Imt, SlotsOfCollidingMethods) {
  FakeEngine engine;
  VexaClass* many = find(imt(), "I.Many");
  VexaClass* iface = find(imt(), "I.IMany");
  ASSERT_NE(many, nullptr);
  VexaVTable* vt = vtable_of(many);
  ASSERT_NE(vt, nullptr);
  auto expected = slots_by_hash(many, iface);
  size_t largest = 0;
  for (int s = 0; s < VEXA_IMT_SIZE; s++) {
    SCOPED_TRACE("slot " + std::to_string(s) + " with " + std::to_string(expected[s].size()) + " methods");
    const size_t plans = engine.plans.size();
    vexa_vtable_build_imt_slot(vt, s);
    void* content = *vexa_vtable_imt_slot(vt, s);
    const bool collides = (vt->imt_collisions_bitmap >> s) & 1;
    largest = std::max(largest, expected[s].size());
    if (expected[s].empty()) {
      EXPECT_EQ(content, nullptr);
    } else if (expected[s].size() == 1) {
      EXPECT_EQ(content, vt->vtable[expected[s][0].vtable_slot]);
      EXPECT_FALSE(collides);
    } else {
      ASSERT_EQ(engine.plans.size(), plans + 1);
      EXPECT_EQ(content, tagged(fake_engine::kThunk, plans));
      EXPECT_EQ(engine.plans.back().fallback, nullptr);
      check_plan(engine.plans.back().items, expected[s]);
      EXPECT_TRUE(collides);
    }
    // Built once: a second request leaves the slot alone.
    vexa_vtable_build_imt_slot(vt, s);
    EXPECT_EQ(*vexa_vtable_imt_slot(vt, s), content);
  }
  EXPECT_GE(largest, 5u) << "the generator's method count must make a slot of five or more";
}

TEST(Imt, AlwaysBuildFlagMakesThunksOfSingleMethods) {
  FakeEngine engine;
  VexaClass* klass = find(imt(), "I.ManyAlways");
  VexaVTable* vt = vtable_of(klass);
  ASSERT_NE(vt, nullptr);
  auto expected = slots_by_hash(klass, find(imt(), "I.IMany"));
  int slot = -1;
  for (int s = 0; s < VEXA_IMT_SIZE && slot < 0; s++)
    if (expected[s].size() == 1) slot = s;
  if (slot < 0) GTEST_SKIP() << "no slot holds a single method";
  vexa_set_always_build_imt_trampolines(1);
  vexa_vtable_build_imt_slot(vt, slot);
  vexa_set_always_build_imt_trampolines(0);
  ASSERT_EQ(engine.plans.size(), 1u);
  EXPECT_EQ(*vexa_vtable_imt_slot(vt, slot), tagged(fake_engine::kThunk, 0));
  check_plan(engine.plans[0].items, expected[slot]);
}

TEST(Imt, VariantInterfaceFallsBackToTheTrampoline) {
  FakeEngine engine;
  VexaClass* variant = find(imt(), "I.Variant");
  VexaVTable* vt = vtable_of(variant);
  ASSERT_NE(vt, nullptr);
  VexaClass* gtd = find(imt(), "I.IVariant`1");
  vexa_class_setup_methods(gtd);
  VexaMethod* get = vexa_class_get_methods(gtd)[0];
  const int s = vexa_method_get_imt_slot(get);
  // The slot of an instance's method is its definition's.
  VexaClass* iface = variant->interfaces[0];
  vexa_class_setup_methods(iface);
  EXPECT_EQ(vexa_method_get_imt_slot(vexa_class_get_methods(iface)[0]), s);
  vexa_vtable_build_imt_slot(vt, s);
  ASSERT_EQ(engine.plans.size(), 1u);
  EXPECT_EQ(engine.plans[0].fallback, tagged(fake_engine::kImtTrampoline, (uintptr_t)s));
  EXPECT_EQ(engine.plans[0].items.size(), 1u);
  EXPECT_TRUE((vt->imt_collisions_bitmap >> s) & 1);
  // A slot without methods holds the fallback itself, and its bit is set too.
  const int other = (s + 1) % VEXA_IMT_SIZE;
  vexa_vtable_build_imt_slot(vt, other);
  EXPECT_EQ(*vexa_vtable_imt_slot(vt, other), tagged(fake_engine::kImtTrampoline, (uintptr_t)other));
  EXPECT_TRUE((vt->imt_collisions_bitmap >> other) & 1);
}

TEST(Imt, GenericVirtualCallsReachTheThreshold) {
  FakeEngine engine;
  VexaClass* klass = find(imt(), "I.GenericImpl");
  VexaVTable* vt = vtable_of(klass);
  ASSERT_NE(vt, nullptr);
  VexaMethod* pick = nullptr;
  vexa_class_setup_methods(klass);
  for (uint32_t i = 0; i < vexa_class_get_method_count(klass); i++)
    if (std::string(vexa_class_get_methods(klass)[i]->name) == "Pick") pick = vexa_class_get_methods(klass)[i];
  ASSERT_NE(pick, nullptr);
  VexaGenericContext context{};
  context.method_inst = vexa_metadata_get_generic_inst(1, std::vector<VexaType*>{&vexa_defaults.string_class->byval_arg}.data());
  VexaError error;
  VexaMethod* inst = vexa_class_inflate_generic_method_checked(pick, &context, &error);
  ASSERT_NE(inst, nullptr);
  void* code = tagged(fake_engine::kCompiled, 0x1234);

  // Through a method slot: the 10th call installs a thunk, the 9th does not.
  const int index = vexa_method_get_vtable_slot(pick);
  ASSERT_GE(index, 0);
  void** slot = &vt->vtable[index];
  void* before = *slot;
  for (int call = 1; call < VEXA_GENERIC_VIRTUAL_THRESHOLD; call++) vexa_method_add_generic_virtual_invocation(vt, slot, inst, code);
  EXPECT_EQ(*slot, before);
  EXPECT_TRUE(engine.plans.empty());
  vexa_method_add_generic_virtual_invocation(vt, slot, inst, code);
  ASSERT_EQ(engine.plans.size(), 1u);
  EXPECT_EQ(*slot, tagged(fake_engine::kThunk, 0));
  EXPECT_EQ(engine.plans[0].fallback, tagged(fake_engine::kVtableTrampoline, (uintptr_t)index));
  ASSERT_EQ(engine.plans[0].items.size(), 1u);
  EXPECT_EQ(engine.plans[0].items[0].key, inst);
  EXPECT_TRUE(engine.plans[0].items[0].has_target_code);
  EXPECT_EQ(engine.plans[0].items[0].value.target_code, code);

  // Through an IMT slot: the 10th call resets it to the trampoline; the rebuild puts the case first.
  VexaMethod* ipick = nullptr;
  VexaClass* iface = find(imt(), "I.IGeneric");
  vexa_class_setup_methods(iface);
  ipick = vexa_class_get_methods(iface)[0];
  const int s = vexa_method_get_imt_slot(ipick);
  void** islot = vexa_vtable_imt_slot(vt, s);
  *islot = nullptr;
  for (int call = 1; call <= VEXA_GENERIC_VIRTUAL_THRESHOLD; call++) vexa_method_add_generic_virtual_invocation(vt, islot, inst, code);
  EXPECT_EQ(*islot, tagged(fake_engine::kImtTrampoline, (uintptr_t)s));
  vexa_vtable_build_imt_slot(vt, s);
  ASSERT_EQ(engine.plans.size(), 2u);
  EXPECT_EQ(engine.plans[1].fallback, tagged(fake_engine::kImtTrampoline, (uintptr_t)s));
  ASSERT_EQ(engine.plans[1].items.size(), 1u);
  EXPECT_EQ(engine.plans[1].items[0].key, inst);
}

}  // namespace
