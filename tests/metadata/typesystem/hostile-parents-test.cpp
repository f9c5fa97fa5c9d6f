// Classes whose parents they may not have: each fails to load with a
// type-load error naming what is wrong, while classes over the same parents
// used the way they may be (a sealed delegate, an enum, a struct, a generic
// instance) and the core library's own bases keep loading.
#include <string>

#include "expected-failures.h"
#include "tests/support/class-walk.h"
#include "typesystem-fixture.h"

namespace {

using namespace ts_test;

TEST(HostileParents, ClassesOverParentsTheyMayNotHaveFail) {
  ASSERT_NE(corlib(), nullptr);
  VexaImage* image = fresh_fixture("HostileParents.dll");
  ASSERT_NE(image, nullptr);
  class_walk::Outcome outcome = class_walk::load_every_class(image);
  const ExpectedFailure expected[] = {
      {"Bad.OverIntArray", "Parent type is sealed"},
      {"Bad.OverObjectArray", "Parent type is sealed"},
      {"Bad.OverPointer", "Parent type is a pointer type"},
      {"Bad.OverSealed", "Parent type is sealed"},
      {"Bad.OverSealedInstance", "Parent type is sealed"},
      {"Bad.OverStruct", "Parent type is sealed"},
      {"Bad.OverOpenStruct", "Parent type is a value type"},
      {"Bad.OverInt32", "Parent type is sealed"},
      {"Bad.OverEnum", "Parent type is sealed"},
      {"Bad.OverString", "Parent type is sealed"},
      {"Bad.OverArray", "Only array types may derive from System.Array"},
      {"Bad.OverDelegate", "Only System.MulticastDelegate may derive from System.Delegate"},
      {"Bad.UnsealedDelegate", "A delegate type must be sealed"},
      {"Bad.OverHandler", "Parent type is sealed"},
      {"Bad.IWithField", "Interface has an instance field"},
  };
  expect_failures(outcome, expected);
  for (auto& [name, message] : outcome.failed) EXPECT_EQ(name.rfind("Bad.", 0), 0u) << name << ": " << message;
}

// The classes the runtime derives from its own bases keep their parents and
// the flags their parents give them.
TEST(HostileParents, TheCoreLibraryBasesAndTheirProperUsesKeepLoading) {
  VexaImage* core = corlib();
  ASSERT_NE(core, nullptr);
  VexaImage* image = fresh_fixture("HostileParents.dll");
  ASSERT_NE(image, nullptr);
  VexaClass* int32_array = vexa_class_create_array(vexa_defaults.int32_class, 1);
  struct Case {
    VexaClass* klass;
    const char* parent;  // "Namespace.Name"
    bool valuetype, enumtype, delegate;
  } cases[] = {
      {find(core, "System.ValueType"), "System.Object", false, false, false},
      {find(core, "System.Enum"), "System.ValueType", false, false, false},
      {find(core, "System.Delegate"), "System.Object", false, false, true},
      {find(core, "System.MulticastDelegate"), "System.Delegate", false, false, true},
      {find(core, "System.Int32"), "System.ValueType", true, false, false},
      {int32_array, "System.Array", false, false, false},
      {find(image, "Ok.Struct"), "System.ValueType", true, false, false},
      {find(image, "Ok.OpenStruct"), "System.ValueType", true, false, false},
      {find(image, "Ok.Color"), "System.Enum", true, true, false},
      {find(image, "Ok.Handler"), "System.MulticastDelegate", false, false, true},
      {find(image, "Ok.Derived"), "Ok.Open", false, false, false},
      {find(image, "Ok.OverBox"), "Ok.Box`1", false, false, false},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.klass, nullptr);
    SCOPED_TRACE(std::string(c.klass->name_space) + "." + c.klass->name);
    EXPECT_FALSE(vexa_class_has_failure(c.klass));
    ASSERT_NE(c.klass->parent, nullptr);
    EXPECT_EQ(std::string(c.klass->parent->name_space) + "." + c.klass->parent->name, c.parent);
    EXPECT_EQ(vexa_class_test_flag(c.klass, VEXA_CLASS_VALUETYPE), c.valuetype);
    EXPECT_EQ(vexa_class_test_flag(c.klass, VEXA_CLASS_ENUMTYPE), c.enumtype);
    EXPECT_EQ(vexa_class_test_flag2(c.klass, VEXA_CLASS_DELEGATE), c.delegate);
  }
}

// No class of the core library is refused its parent.
TEST(HostileParents, EveryCoreLibraryClassLoads) {
  ASSERT_NE(corlib(), nullptr);
  class_walk::Outcome outcome = class_walk::load_every_class(corlib());
  for (auto& [name, message] : outcome.failed) ADD_FAILURE() << name << ": " << message;
}

}  // namespace
