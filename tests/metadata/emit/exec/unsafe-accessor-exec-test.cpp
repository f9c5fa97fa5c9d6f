// Unsafe-accessor wrappers over the fixture's Secret class, compiled by the
// real JIT and run: each kind reaches its private member (constructor,
// instance and static method, instance and static field), and each bad
// declaration gets a wrapper that throws the exception describing it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host-runtime-tests.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/unsafe-accessor-wrapper.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/field-access.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/reflection/unsafe-accessor.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"

namespace {

using host_runtime::ManagedScope;

VexaImage* fixture_image;

const auto* const runtime =
    host_runtime::open_before_tests(VEXA_CORLIB_DIR, EMIT_FIXTURE_DIR "/EmitFixture.dll", &fixture_image);

VexaClass* fixture_class(const char* name) {
  VexaError error;
  VexaClass* k = vexa_class_from_name_checked(fixture_image, "Emit", name, &error);
  EXPECT_NE(k, nullptr) << name;
  return k;
}

// The wrapper of the fixture's accessor `name`, from the accessor's
// attribute as the compile driver reads it.
VexaMethod* wrapper_of(const char* name) {
  VexaMethod* accessor = vexa_class_get_method_from_name(fixture_class("Accessors"), name, -1);
  EXPECT_NE(accessor, nullptr) << name;
  if (!accessor) return nullptr;
  int32_t kind = -1;
  const char* member = nullptr;
  VexaError error;
  EXPECT_TRUE(vexa_method_get_unsafe_accessor_attr_data(accessor, &kind, &member, &error)) << name;
  VexaMethod* wrapper = vexa_marshal_get_unsafe_accessor_wrapper(accessor, kind, member);
  EXPECT_NE(wrapper, nullptr) << name;
  return wrapper;
}

std::string text(VexaString* s) {
  std::string out;
  for (int32_t i = 0; s && i < s->length; i++) out += (char)s->chars[i];
  return out;
}

// What a call of the wrapper gives: "value N", "object", "null", or the
// exception's class and message.
std::string call(VexaMethod* wrapper, std::vector<void*> args) {
  VexaObject* exc = nullptr;
  VexaObject* result = vexa_runtime_invoke(wrapper, nullptr, args.data(), &exc);
  if (exc) return std::string(vexa_object_get_class(exc)->name) + ": " + text(vexa_exception_get_message(exc));
  if (!result) return "null";
  VexaClass* k = vexa_object_get_class(result);
  if (k == vexa_defaults.int32_class) return "value " + std::to_string(*static_cast<int32_t*>(vexa_object_unbox(result)));
  if (k == vexa_defaults.string_class) return "string " + text(reinterpret_cast<VexaString*>(result));
  return std::string("object ") + k->name;
}

TEST(UnsafeAccessorExec, EachKindReachesItsPrivateMember) {
  ManagedScope scope;
  int32_t seven = 7;
  VexaObject* exc = nullptr;
  VexaObject* secret = vexa_runtime_invoke(wrapper_of("Make"), nullptr, std::vector<void*>{&seven}.data(), &exc);
  ASSERT_EQ(exc, nullptr);
  ASSERT_NE(secret, nullptr);
  EXPECT_EQ(vexa_object_get_class(secret), fixture_class("Secret"));
  int32_t five = 5;
  struct Case {
    const char* accessor;
    std::vector<void*> args;
    const char* expected;
  } cases[] = {
      {"CallAdd", {secret, &five}, "value 12"},
      {"Twice", {nullptr, &five}, "value 10"},  // the first argument only names the type
      {"Count", {secret}, "value 7"},
      {"Label", {nullptr}, "string hidden"},
  };
  for (const Case& c : cases) EXPECT_EQ(call(wrapper_of(c.accessor), c.args), c.expected) << c.accessor;

  // The field accessor's reference is the field itself: a store through the
  // field shows in what the accessor reads.
  int32_t forty = 40;
  vexa_field_set_value_internal(secret, vexa_class_get_field_from_name(fixture_class("Secret"), "count"), &forty);
  EXPECT_EQ(call(wrapper_of("Count"), {secret}), "value 40");
}

TEST(UnsafeAccessorExec, BadDeclarationsThrowWhenCalled) {
  ManagedScope scope;
  int32_t one = 1;
  VexaObject* exc = nullptr;
  VexaObject* secret = vexa_runtime_invoke(wrapper_of("Make"), nullptr, std::vector<void*>{&one}.data(), &exc);
  ASSERT_NE(secret, nullptr);
  VexaError error;
  VexaString* s = vexa_string_new_checked("x", &error);
  struct Case {
    const char* accessor;
    std::vector<void*> args;
    const char* expected;
  } cases[] = {
      {"Missing", {secret}, "MissingMethodException: Could not find Nope"},
      {"WrongType", {secret}, "MissingFieldException: No 'count' in 'Secret'. Or the type of 'count' doesn't match"},
      {"StaticMismatch", {secret},
       "MissingFieldException: UnsafeAccessorKind does not match expected static modifier on field 'count' in 'Secret'"},
      {"BadCtorName", {&one}, "BadImageFormatException: Invalid UnsafeAccessorAttribute for constructor."},
      {"NoTarget", {}, "BadImageFormatException: Invalid usage of UnsafeAccessorAttribute."},
      {"BadKind", {secret}, "BadImageFormatException: UnsafeAccessor_InvalidKindValue"},
      {"NoCtor", {s}, "MissingMethodException: Could not find constructor"},
  };
  for (const Case& c : cases) {
    VexaMethod* wrapper = wrapper_of(c.accessor);
    if (!wrapper) continue;
    EXPECT_EQ(call(wrapper, c.args), c.expected) << c.accessor;
  }

  // A generic accessor is compiled as an instance of it.
  VexaMethod* generic = vexa_class_get_method_from_name(fixture_class("Accessors"), "Generic", 1);
  ASSERT_NE(generic, nullptr);
  VexaType* i4 = &vexa_defaults.int32_class->byval_arg;
  VexaGenericContext ctx{nullptr, vexa_metadata_get_generic_inst(1, &i4)};
  VexaMethod* instance = vexa_class_inflate_generic_method_checked(generic, &ctx, &error);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(call(vexa_marshal_get_unsafe_accessor_wrapper(instance, VEXA_UNSAFE_ACCESSOR_METHOD, "Add"), {secret}),
            "BadImageFormatException: UnsafeAccessor_Generics");
}

// An instance method cannot be an accessor: its wrapper throws before it
// looks at anything else.
TEST(UnsafeAccessorExec, AnInstanceAccessorThrows) {
  ManagedScope scope;
  VexaMethod* wrapper = wrapper_of("NonStatic");
  ASSERT_NE(wrapper, nullptr);
  VexaError error;
  VexaObject* accessors = vexa_object_new_checked(fixture_class("Accessors"), &error);
  VexaObject* exc = nullptr;
  std::vector<void*> args = {nullptr};
  vexa_runtime_invoke(wrapper, accessors, args.data(), &exc);
  ASSERT_NE(exc, nullptr);
  EXPECT_EQ(text(vexa_exception_get_message(exc)), "UnsafeAccessor_NonStatic");
}

TEST(UnsafeAccessorExec, WrappersAreMadeOncePerAccessor) {
  ManagedScope scope;
  VexaMethod* first = wrapper_of("Twice");
  EXPECT_EQ(wrapper_of("Twice"), first);
  VexaWrapperInfo* info = vexa_marshal_get_wrapper_info(first);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->subtype, WRAPPER_SUBTYPE_UNSAFE_ACCESSOR);
  EXPECT_EQ(info->d.unsafe_accessor.kind, VEXA_UNSAFE_ACCESSOR_STATIC_METHOD);
  EXPECT_STREQ(info->d.unsafe_accessor.member_name, "Twice");
}

}  // namespace
