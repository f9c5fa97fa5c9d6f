// The per-class cache of virtual calls: each class's entry for a slot is
// filled once, with the override tagged as the slot's single target, and
// tiering rewrites it to the optimised copy with the tag kept.
#include <gtest/gtest.h>

#include <stdint.h>

#include "calls-run.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-queries.h"
#include "mini/interp/tiering.h"

namespace {

VexaClass* klass(const char* name) {
  host_runtime::ManagedScope scope;
  VexaError error;
  VexaClass* found = vexa_class_from_name_checked(calls_run::image(), "C", name, &error);
  vexa_error_cleanup(&error);
  return found;
}

// The class's cache entry for the vtable slot, or null.
void* entry(const char* class_name, int slot) {
  host_runtime::ManagedScope scope;
  VexaError error;
  VexaVTable* vtable = vexa_class_vtable_checked(klass(class_name), &error);
  vexa_error_cleanup(&error);
  if (!vtable || !vtable->interp_vtable) return nullptr;
  auto** table = *static_cast<void***>(vtable->interp_vtable);
  return table ? table[slot] : nullptr;
}

void* tagged(InterpMethod* imethod) { return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(imethod) | 1); }

TEST(InterpDispatch, EachClassFillsItsEntryOnceWithItsOverride) {
  host_runtime::ManagedScope scope;
  int slot = vexa_method_get_vtable_slot(calls_run::find("Compiled", "Kind"));
  for (int run = 0; run < 2; run++) {
    calls_run::Outcome out = calls_run::run("Virtual", {});
    ASSERT_EQ(out.fault, INTERP_FAULT_NONE) << out.error;
    EXPECT_EQ(out.result.i, 12);
    EXPECT_EQ(entry("Compiled", slot), tagged(vexa_interp_get_imethod(calls_run::find("Compiled", "Kind"))));
    EXPECT_EQ(entry("Derived", slot), tagged(vexa_interp_get_imethod(calls_run::find("Derived", "Kind"))));
  }
}

TEST(InterpDispatch, TieringRewritesAnEntryAndKeepsItsTag) {
  host_runtime::ManagedScope scope;
  int slot = vexa_method_get_vtable_slot(calls_run::find("Shape", "Scale"));
  calls_run::Outcome first = calls_run::run(calls_run::find("Dispatch", "ScaleOnDoubling"), {});
  ASSERT_EQ(first.fault, INTERP_FAULT_NONE) << first.error;
  EXPECT_EQ(first.result.i, 14);
  ASSERT_NE(entry("Doubling", slot), nullptr);
  // Hot through direct calls: the entry made before follows the method.
  calls_run::Outcome hot = calls_run::run(calls_run::find("Dispatch", "DirectScale"),
                                          {calls_run::i4(INTERP_TIER_UP_THRESHOLD + 1)});
  ASSERT_EQ(hot.fault, INTERP_FAULT_NONE) << hot.error;
  EXPECT_EQ(hot.result.i, INTERP_TIER_UP_THRESHOLD * (INTERP_TIER_UP_THRESHOLD + 1));
  InterpMethod* current = vexa_interp_get_imethod(calls_run::find("Doubling", "Scale"));
  ASSERT_TRUE(current->optimized);
  EXPECT_EQ(entry("Doubling", slot), tagged(current));
  calls_run::Outcome again = calls_run::run(calls_run::find("Dispatch", "ScaleOnDoubling"), {});
  EXPECT_EQ(again.result.i, 14);
}

}  // namespace
