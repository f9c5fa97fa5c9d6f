// Vtables over malformed metadata: an interface's own MethodImpl rows are
// checked as a class's are, so a vtable never holds a method of a type the
// receiver does not belong to; a virtual method that cannot be loaded fails
// its class instead of being left without a slot; well-formed
// default-interface overrides, plain and generic, still fill their slots.
#include <string.h>

#include <set>

#include "expected-failures.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method.h"
#include "tests/support/class-walk.h"
#include "typesystem-fixture.h"

namespace {

using namespace ts_test;

TEST(HostileLoading, MalformedOverridesAndUnloadableMethodsFailTheirClasses) {
  ASSERT_NE(corlib(), nullptr);
  VexaImage* image = test_fixture("HostileLoading.dll");
  ASSERT_NE(image, nullptr);
  const class_walk::Outcome outcome = class_walk::load_every_class(image);
  const ExpectedFailure expected[] = {
      {"Bad.ForeignBody", "Method belongs to a different class than the declared one (Good.Unrelated:Y ()"},
      {"Bad.ImplementerBody", "Method belongs to a different class than the declared one (Bad.ImplementerBody:X ()"},
      {"Bad.StaticBody", "Static method can't override a non-static method and vice versa."},
      {"Bad.NotVirtual", "Cannot override a non virtual method in a base type"},
      {"Bad.NotExtended", "not extended or implemented by this type (Bad.INotExtended:Good.IOther.O () overrides "
                          "Good.IOther:O () in interface Bad.INotExtended)"},
      {"Bad.OverridesReabstraction", "overrides Good.IReabstracts:Good.IBase.M (), which has no slot in type "
                                     "Bad.OverridesReabstraction"},
      {"Bad.MissingConstraint", "Could not load method 0 due to Could not load file or assembly 'Gone"},
      {"Bad.OverridesPastMissing", "caused by Bad.MissingConstraint: Could not load method 0"},
      {"Bad.OverridesPastMissingByName", "caused by Bad.MissingConstraint: Could not load method 0"},
      {"Bad.IMissingConstraint", "Could not load method 0 due to Could not load file or assembly 'Gone"},
      {"Bad.ImplementsMissing", "Error getting the interfaces of Bad.ImplementsMissing"},
  };
  expect_failures(outcome, expected);
  std::set<std::string> failing;
  for (const ExpectedFailure& c : expected) failing.insert(c.klass);
  // Every class the table does not name loads, the interfaces with malformed overrides among them.
  for (const auto& [name, message] : outcome.failed) EXPECT_TRUE(failing.count(name)) << name << ": " << message;
}

TEST(HostileLoading, WellFormedDefaultOverridesFillTheBaseInterfaceSlot) {
  ASSERT_NE(corlib(), nullptr);
  VexaImage* image = test_fixture("HostileLoading.dll");
  ASSERT_NE(image, nullptr);
  struct Case {
    const char* klass;
    const char* base;     // the interface whose method is overridden, as the class implements it
    const char* body;     // the class of the method in its slot
  } cases[] = {
      {"Good.UsesDefault", "Good.IBase", "Good.IDerived"},
      {"Good.UsesGenericDefault", "Good.IGenBase`1[System.String]", "Good.IGenDerived`1[System.String]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.klass);
    VexaClass* k = find(image, c.klass);
    ASSERT_NE(k, nullptr);
    vexa_class_init_internal(k);
    vexa_class_setup_vtable(k);
    ASSERT_EQ(failure(k), "");
    VexaMethod** vtable = vexa_class_get_vtable(k);
    ASSERT_NE(vtable, nullptr);
    VexaClass* base = nullptr;
    for (uint16_t i = 0; i < k->interface_offsets_count; i++)
      if (text(vexa_type_get_full_name(k->interfaces_packed[i])) == c.base) base = k->interfaces_packed[i];
    ASSERT_NE(base, nullptr);
    const int slot = vexa_class_interface_offset(k, base);
    ASSERT_GE(slot, 0);
    ASSERT_LT(slot, k->vtable_size);
    ASSERT_NE(vtable[slot], nullptr);
    EXPECT_EQ(text(vexa_type_get_full_name(vtable[slot]->klass)), c.body);
  }
}

}  // namespace
