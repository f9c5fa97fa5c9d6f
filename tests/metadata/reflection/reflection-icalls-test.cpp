// The reflection internal calls over a fixture of members: member lists with
// binding flags and names, enum names and values, field writes with wrong
// values, member objects for handles of another type, generic arguments and
// the by-reference subclass rule, and an invoke without its target.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "metadata/loader/domain.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object.h"
#include "metadata/reflection/member-lists.h"
#include "metadata/reflection/reflection-icalls.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "metadata/typesystem/object-fixture.h"
#include "tests/support/fake-engine.h"

namespace {

// Calls the reflection internal calls straight from native code: each test finds a class of the
// fixture image, passes its embedded type (byval_arg, or this_arg for the by-reference form) or a
// handle made from it, and checks the native list, object or error that comes back. A test
// initialises one VexaError and shares it between its calls. error_text therefore has a second job
// besides reading: it cleans the error up, so that a refused call can be followed by another.
// Lists are handed to names_of, which copies the names out and frees the list, so a list must not
// be touched after that.
VexaImage* objects() { return ts_test::test_fixture("ReflectionObjects.dll"); }
VexaClass* members() { return ts_test::find(objects(), "Refl.Members"); }
VexaClass* derived() { return ts_test::find(objects(), "Refl.Derived"); }

// The values are those of System.Reflection.BindingFlags, since the calls take the raw bits. They
// combine with |: kInstance | kPublic is 4 + 0x10 = 0x14, and 0x7f sets all seven.
enum : uint32_t { kIgnoreCase = 1, kDeclaredOnly = 2, kInstance = 4, kStatic = 8, kPublic = 0x10, kNonPublic = 0x20,
                  kFlatten = 0x40 };

// The error's message without the names the long form appends, then
// cleaned up; "ok" for none.
std::string error_text(VexaError* error) {
  if (is_ok(error)) return "ok";
  // The text is copied before the cleanup, so the result does not depend on the error's storage. A
  // null message is replaced first, because a std::string cannot be built from a null pointer.
  std::string r = vexa_error_get_message(error) ? vexa_error_get_message(error) : "";
  vexa_error_cleanup(error);
  // Without the suffix, find gives npos and substr keeps the whole text; "X assembly:Y" becomes
  // "X".
  return r.substr(0, r.find(" assembly:"));
}

// The names of a list of fields, methods, properties or events, and the list freed.
template <typename T>
std::vector<std::string> names_of(GPtrArray* list) {
  std::vector<std::string> names;
  // A null list gives the same result as an empty one, so a test that must tell them apart has to
  // look at the list itself.
  if (!list) return names;
  // pdata holds untyped pointers and the cast is unchecked: T has to be the kind of member the
  // call lists.
  for (uint32_t i = 0; i < list->len; i++) names.push_back(static_cast<T*>(list->pdata[i])->name);
  ves_icall_Vexa_RuntimeGPtrArrayHandle_GPtrArrayFree(list);
  return names;
}

// gtest builds a new fixture object for each test, so engine_ is constructed before the body runs
// and destroyed after it.
class ReflectionIcalls : public obj_test::HandleScopeTest {
 protected:
  fake_engine::FakeEngine engine_;
};

// All rows query Derived, which inherits its fields from Members. The kind decides how a name is
// compared: 1 compares exactly unless kIgnoreCase is set, 2 ignores case by itself. So "COUNT"
// with flags 0x14 finds nothing under kind 1 but finds count under kind 2.
TEST_F(ReflectionIcalls, FieldListsFollowAccessStorageAndName) {
  VexaType* type = &derived()->byval_arg;
  VexaError error;
  error_init(&error);
  struct Case {
    const char* name;
    uint32_t flags, kind;
    std::vector<std::string> expected;
  } cases[] = {
      // A base class's private field is never listed; its static one needs FlattenHierarchy.
      {nullptr, kInstance | kPublic | kNonPublic, 0, {"count"}},
      {nullptr, kStatic | kPublic, 0, {}},
      {nullptr, kStatic | kPublic | kFlatten, 0, {"label"}},
      {nullptr, kInstance | kPublic | kDeclaredOnly, 0, {}},
      {"COUNT", kInstance | kPublic | kIgnoreCase, 1, {"count"}},
      {"COUNT", kInstance | kPublic, 1, {}},
      {"COUNT", kInstance | kPublic, 2, {"count"}},
      {"COUNT", kInstance | kPublic, 0, {"count"}},  // kind 0 ignores the name
  };
  for (const Case& c : cases) {
    // Flags are printed in decimal, so kInstance | kPublic shows as 20.
    SCOPED_TRACE(std::string(c.name ? c.name : "<all>") + " flags " + std::to_string(c.flags));
    GPtrArray* list = ves_icall_RuntimeType_GetFields_native(type, c.name, c.flags, c.kind, &error);
    EXPECT_EQ(names_of<VexaClassField>(list), c.expected);
    EXPECT_EQ(error_text(&error), "ok");
  }
  // The same private field that the first row of the table leaves out for Derived is listed when
  // its declaring class is asked. The public count is missing here because kPublic is not set.
  GPtrArray* own = ves_icall_RuntimeType_GetFields_native(&members()->byval_arg, nullptr, kInstance | kNonPublic, 0,
                                                          &error);
  EXPECT_EQ(names_of<VexaClassField>(own), std::vector<std::string>{"changed"});
  // A by-reference type has no members.
  GPtrArray* byref = ves_icall_RuntimeType_GetFields_native(&members()->this_arg, nullptr, 0x7f, 0, &error);
  // The call must give a real, empty list rather than null. names_of would hide that difference,
  // so the list is checked and freed by hand.
  ASSERT_NE(byref, nullptr);
  EXPECT_EQ(byref->len, 0u);
  ves_icall_Vexa_RuntimeGPtrArrayHandle_GPtrArrayFree(byref);
}

TEST_F(ReflectionIcalls, MethodPropertyAndEventLists) {
  VexaError error;
  error_init(&error);
  // The inherited get_Count is found by name from the derived class; constructors are not methods.
  GPtrArray* methods = vexa_class_get_methods_by_name(derived(), "GET_COUNT", kInstance | kPublic | kIgnoreCase, 1,
                                                      false, &error);
  EXPECT_EQ(names_of<VexaMethod>(methods), std::vector<std::string>{"get_Count"});
  methods = vexa_class_get_methods_by_name(derived(), ".ctor", kInstance | kPublic, 1, false, &error);
  EXPECT_TRUE(names_of<VexaMethod>(methods).empty());
  // The name is now spelled exactly, yet nothing is found: kDeclaredOnly keeps the search in
  // Derived, and get_Count belongs to Members.
  methods = vexa_class_get_methods_by_name(derived(), "get_Count", kInstance | kPublic | kDeclaredOnly, 1, false,
                                           &error);
  EXPECT_TRUE(names_of<VexaMethod>(methods).empty());
  // Object's virtual methods are listed once through the derived class.
  methods = vexa_class_get_methods_by_name(derived(), "ToString", kInstance | kPublic, 1, false, &error);
  // Counting is the point: a method reached through two levels of the hierarchy would give 2.
  EXPECT_EQ(names_of<VexaMethod>(methods).size(), 1u);
  EXPECT_EQ(error_text(&error), "ok");

  // Object has a public constructor too, so a single entry shows that constructors of base classes
  // are left out even without kDeclaredOnly.
  GPtrArray* ctors = ves_icall_RuntimeType_GetConstructors_native(&derived()->byval_arg, kInstance | kPublic, &error);
  EXPECT_EQ(names_of<VexaMethod>(ctors), std::vector<std::string>{".ctor"});
  GPtrArray* props = ves_icall_RuntimeType_GetPropertiesByName_native(&derived()->byval_arg, "count",
                                                                      kInstance | kPublic, 2, &error);
  EXPECT_EQ(names_of<VexaProperty>(props), std::vector<std::string>{"Count"});
  // Properties ignore IgnoreCase and rely on the list kind.
  props = ves_icall_RuntimeType_GetPropertiesByName_native(&derived()->byval_arg, "count",
                                                           kInstance | kPublic | kIgnoreCase, 1, &error);
  // For fields, the same pair of kind 1 and kIgnoreCase does match.
  EXPECT_TRUE(names_of<VexaProperty>(props).empty());
  // Flags of zero and a null name still list the inherited event: neither kInstance nor kPublic
  // has to be asked for.
  GPtrArray* events = ves_icall_RuntimeType_GetEvents_native(&derived()->byval_arg, nullptr, 0, &error);
  EXPECT_EQ(names_of<VexaEvent>(events), std::vector<std::string>{"Changed"});
  EXPECT_EQ(error_text(&error), "ok");
}

TEST_F(ReflectionIcalls, EnumNamesValuesAndBoxing) {
  VexaClass* color = ts_test::find(objects(), "Refl.Color");
  VexaError error;
  error_init(&error);
  VexaObject* values = nullptr;
  VexaObject* names = nullptr;
  ves_icall_System_Enum_GetEnumValuesAndNames(&color->byval_arg, &values, &names, &error);
  ASSERT_EQ(error_text(&error), "ok");
  auto* value_array = reinterpret_cast<VexaArray*>(values);
  ASSERT_EQ(vexa_array_length(value_array), 2u);
  // The values come as 8-byte elements although the enum itself is stored in 32 bits, as the
  // unboxing below shows; hence the element size 8. Index 1 is the second value.
  EXPECT_EQ(*reinterpret_cast<uint64_t*>(vexa_array_addr_with_size(value_array, 8, 1)), 4u);

  VexaObject* boxed = nullptr;
  // The raw value is 64 bits wide and is cut to the enum's size: of 0x100000004 the low 32 bits
  // are 0x00000004, so the box holds 4.
  ves_icall_System_Enum_InternalBoxEnum(&color->byval_arg, &boxed, 0x100000004, &error);
  ASSERT_NE(boxed, nullptr);
  EXPECT_EQ(boxed->vtable->klass, color);
  EXPECT_EQ(*static_cast<int32_t*>(vexa_object_unbox(boxed)), 4);

  // A class that is not an enum.
  values = names = nullptr;
  ves_icall_System_Enum_GetEnumValuesAndNames(&members()->byval_arg, &values, &names, &error);
  EXPECT_EQ(error_text(&error), "Type provided must be an Enum.");
  // The outputs were reset before this call, so a null here means that the refusal wrote nothing,
  // not even an empty array.
  EXPECT_EQ(values, nullptr);
}

TEST_F(ReflectionIcalls, FieldWritesRefuseWrongValues) {
  VexaError error;
  error_init(&error);
  VexaClassField* count = vexa_class_get_field_from_name(members(), "count");
  VexaObjectHandle field = vexa_field_get_object_handle(members(), count, &error);
  VexaObjectHandle target = vexa_object_new_handle(members(), &error);
  ASSERT_EQ(error_text(&error), "ok");
  // The field is set directly, past the call under test, so that the zero read later can only come
  // from a write. The offset counts from the start of the object, header included.
  reinterpret_cast<int32_t*>(reinterpret_cast<char*>(*target) + count->offset)[0] = 7;

  VexaObjectHandle text = vexa_string_new_handle("seven", &error);
  ves_icall_RuntimeFieldInfo_SetValueInternal(field, target, text, &error);
  EXPECT_EQ(error_text(&error), "Object of type 'String' cannot be converted to type 'Int32'.");
  // A null value stores zero.
  ves_icall_RuntimeFieldInfo_SetValueInternal(field, target, vexa_handle_new(nullptr, nullptr), &error);
  EXPECT_EQ(error_text(&error), "ok");
  EXPECT_EQ(reinterpret_cast<int32_t*>(reinterpret_cast<char*>(*target) + count->offset)[0], 0);
  // An instance field without a target is refused, not written through null.
  ves_icall_RuntimeFieldInfo_SetValueInternal(field, vexa_handle_new(nullptr, nullptr), text, &error);
  // Any error will do here; its text is not compared.
  EXPECT_NE(error_text(&error), "ok");
}

TEST_F(ReflectionIcalls, MemberObjectsOfAnotherTypeAreNull) {
  VexaError error;
  error_init(&error);
  VexaClassField* count = vexa_class_get_field_from_name(members(), "count");
  // Seen through the derived class: the field is inherited.
  VexaObjectHandle through_derived =
      ves_icall_System_Reflection_FieldInfo_internal_from_handle_type(count, &derived()->byval_arg, &error);
  ASSERT_FALSE(VEXA_HANDLE_IS_NULL(through_derived));
  // The object records the class it was asked through, not the class that declares the field.
  EXPECT_EQ(reinterpret_cast<VexaReflectionField*>(*through_derived)->klass, derived());
  // Seen through an unrelated class: no object.
  VexaObjectHandle through_string = ves_icall_System_Reflection_FieldInfo_internal_from_handle_type(
      count, &vexa_defaults.string_class->byval_arg, &error);
  // A class outside the field's hierarchy is an ordinary answer, a null handle, and leaves the
  // error unset.
  EXPECT_TRUE(VEXA_HANDLE_IS_NULL(through_string));
  EXPECT_EQ(error_text(&error), "ok");
}

TEST_F(ReflectionIcalls, GenericArgumentsAndByRefSubclassRule) {
  VexaError error;
  error_init(&error);
  VexaObject* res = nullptr;
  ves_icall_RuntimeType_GetGenericArgumentsInternal(&members()->byval_arg, &res, true, &error);
  // res started as null and stays so: a type without arguments gives no array, rather than an
  // empty one.
  EXPECT_EQ(res, nullptr);  // not generic
  VexaClass* box = ts_test::find(objects(), "Refl.Box`1");
  ves_icall_RuntimeType_GetGenericArgumentsInternal(&box->byval_arg, &res, false, &error);
  ASSERT_NE(res, nullptr);
  // The open definition counts its own single type parameter as an argument.
  EXPECT_EQ(vexa_array_length(reinterpret_cast<VexaArray*>(res)), 1u);
  EXPECT_EQ(error_text(&error), "ok");

  VexaType* object = &vexa_defaults.object_class->byval_arg;
  // A by-reference type counts as a subclass of Object alone. As the parent it matches nothing,
  // neither itself nor the by-reference form of a real base class. Between plain types the test is
  // strict: Derived is a subclass of Members, but Members is not one of itself.
  EXPECT_TRUE(ves_icall_RuntimeTypeHandle_is_subclass_of(&members()->this_arg, object, &error));
  EXPECT_FALSE(ves_icall_RuntimeTypeHandle_is_subclass_of(&members()->this_arg, &members()->this_arg, &error));
  EXPECT_FALSE(ves_icall_RuntimeTypeHandle_is_subclass_of(&derived()->byval_arg, &members()->this_arg, &error));
  EXPECT_TRUE(ves_icall_RuntimeTypeHandle_is_subclass_of(&derived()->byval_arg, &members()->byval_arg, &error));
  EXPECT_FALSE(ves_icall_RuntimeTypeHandle_is_subclass_of(&members()->byval_arg, &members()->byval_arg, &error));
  // The by-reference mark wins over the kind of the type behind it.
  EXPECT_EQ(ves_icall_RuntimeTypeHandle_GetCorElementType(&members()->this_arg), VEXA_TYPE_BYREF);
}

TEST_F(ReflectionIcalls, InvokeWithoutTargetGivesTargetException) {
  VexaError error;
  error_init(&error);
  VexaMethod* get_count = vexa_class_get_method_from_name(members(), "get_Count", 0);
  VexaObjectHandle method = vexa_method_get_object_handle(get_count, nullptr, &error);
  ASSERT_EQ(error_text(&error), "ok");
  VexaObject* exc = nullptr;
  VexaObjectHandle result =
      ves_icall_InternalInvoke(method, vexa_handle_new(nullptr, nullptr), nullptr, &exc, &error);
  // The failure travels through exc, as an exception for the managed caller, while the error stays
  // unset. Both have to be looked at to know how an invoke ended.
  EXPECT_EQ(error_text(&error), "ok");
  EXPECT_TRUE(VEXA_HANDLE_IS_NULL(result));
  ASSERT_NE(exc, nullptr);
  EXPECT_STREQ(exc->vtable->klass->name, "TargetException");
}

}  // namespace
