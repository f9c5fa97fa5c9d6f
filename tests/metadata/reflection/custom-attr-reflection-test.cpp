// The custom attributes of reflection objects: every kind of owner's object
// (type, field, method, parameter, property, event, assembly, module) answers
// GetCustomAttributes with its own attributes, constructed and filtered by
// class; objects of no known kind are refused; CustomAttributeData needs a
// class the core library may lack and says so.
#include <string>

#include "attr-fixture.h"
#include "fake-engine-invoke.h"
#include "fake-engine.h"
#include "metadata/loader/assembly.h"
#include "metadata/objects/field-access.h"
#include "metadata/objects/object.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/reflection/custom-attr-reflection.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"

namespace {

// The constructors the engine was asked to run, with their int32 arguments.
class CustomAttrReflection : public obj_test::HandleScopeTest {
 protected:
  // The base fixture comes first, and the root domain is then requested before any reflection
  // object is made.
  void SetUp() override {
    HandleScopeTest::SetUp();
    obj_test::root_domain();
  }
  // Declared before invoke_, together with calls_, so both are alive for as long as the recorder
  // can be called.
  fake_engine::FakeEngine engine_;
  std::string calls_;
  // Records the class of the constructor and not the method name, since these tests ask which
  // attributes were built. The exception parameter is left unnamed because this recorder never
  // throws.
  fake_engine::FakeInvoke invoke_{[this](VexaMethod* method, void*, void** params, VexaObject**) {
    VexaError error;
    VexaMethodSignature* sig = vexa_method_signature_checked(method, &error);
    calls_ += (calls_.empty() ? "" : " ") + std::string(method->klass->name) + "(";
    // Only int32 arguments are shown by value, and other types become "?". An unreadable signature
    // leaves the parentheses empty.
    for (uint16_t i = 0; sig && i < sig->param_count; i++)
      calls_ += sig->params[i]->type == VEXA_TYPE_I4 ? std::to_string(*static_cast<int32_t*>(params[i])) : "?";
    calls_ += ")";
  }};

  // The element class and length of the attribute array of `owner`, then the
  // constructors run; or the error.
  std::string attributes(VexaObjectHandle owner, VexaClass* filter) {
    // Emptied for each owner, so the text returned covers only the constructors run for this
    // request.
    calls_.clear();
    VexaError error;
    VexaObjectHandle arr = vexa_reflection_get_custom_attrs_by_type_handle(owner, filter, &error);
    if (!is_ok(&error)) return attr_test::error_text(&error);
    // Dereferencing the handle gives the object, which is then viewed as an array to read its
    // length.
    auto* a = reinterpret_cast<VexaArray*>(*arr);
    // The length comes from the array and the calls come from the recorder, so the two check each
    // other: "Attribute[2] Args(3) Derived()" needs two elements and two constructor runs. With no
    // calls the text ends in a space, as in "Attribute[0] ".
    return std::string(vexa_object_get_class(&a->obj)->element_class->name) + "[" + std::to_string(a->max_length) +
           "] " + calls_;
  }
};

// Passes the handle through, so a lookup can be written inside a case table and still have its
// error checked there. The check is not fatal, and a bad handle would travel on into the case.
VexaObjectHandle ok(VexaObjectHandle h, VexaError* error) {
  EXPECT_TRUE(is_ok(error));
  return h;
}

TEST_F(CustomAttrReflection, EveryOwnerAnswersItsOwnAttributes) {
  ASSERT_NE(attr_test::attrs(), nullptr);
  VexaClass* owners = attr_test::klass("Attrs.Owners`1");
  VexaClass* args = attr_test::klass("Attrs.Args");
  VexaClass* derived = attr_test::klass("Attrs.Derived");
  ASSERT_TRUE(owners && args && derived);
  VexaError error;
  VexaMethod* m = attr_test::method("Attrs.Owners`1", "Owners`1:M(int,int)");
  ASSERT_NE(m, nullptr);
  // Shared by the parameter objects below, which store this method as their member.
  VexaObjectHandle method_obj = ok(vexa_method_get_object_handle(m, nullptr, &error), &error);
  // A parameter object as its managed constructor fills it: member and
  // position (-1 for the return value).
  auto param = [&](int32_t position) {
    // Parameter objects have no lookup function here, so one is allocated and its two fields are
    // filled by hand. The attribute code has only these to find the method and the parameter by.
    VexaClass* pclass = vexa_class_load_from_name(vexa_defaults.corlib, "System.Reflection", "RuntimeParameterInfo");
    VexaObject* p = vexa_object_new_checked(pclass, &error);
    VexaObject* member = *method_obj;
    // A reference is stored by passing the object pointer itself, while the int32 position on the
    // next line is passed by address. Mixing the two up would store the wrong bits.
    vexa_field_set_value_internal(p, vexa_class_get_field_from_name(pclass, "MemberImpl"), member);
    vexa_field_set_value_internal(p, vexa_class_get_field_from_name(pclass, "PositionImpl"), &position);
    return vexa_handle_new(p, nullptr);
  };
  void* iter = nullptr;
  VexaProperty* prop = vexa_class_get_properties(owners, &iter);
  // The iterator belongs to the property walk and must be null again before the event walk starts.
  // Both walks take the first member only.
  iter = nullptr;
  VexaEvent* event = vexa_class_get_events(owners, &iter);
  ASSERT_TRUE(prop && event);
  // Positions of parameter objects are one below the indexes used in metadata: -1 is the return
  // value with 100, 0 is the first parameter without attributes and 1 is the second with 102. An
  // owner without attributes gives an empty array, and a String object gives an error, so the two
  // cannot be confused.
  struct Case {
    const char* owner;
    VexaObjectHandle obj;
    // A null filter asks for all attributes. Otherwise the class itself and whatever derives from
    // it are taken.
    VexaClass* filter;
    const char* expected;
  } cases[] = {
      {"type, Args and what derives from it", ok(vexa_type_get_object_handle(&owners->byval_arg, &error), &error), args,
       "Attribute[2] Args(3) Derived()"},
      {"type, Derived only", ok(vexa_type_get_object_handle(&owners->byval_arg, &error), &error), derived,
       "Attribute[1] Derived()"},
      {"type, unfiltered", ok(vexa_type_get_object_handle(&owners->byval_arg, &error), &error), nullptr,
       "Attribute[2] Args(3) Derived()"},
      {"field", ok(vexa_field_get_object_handle(owners, vexa_class_get_field_from_name(owners, "f"), &error), &error),
       args, "Attribute[1] Args(1)"},
      {"method", ok(vexa_method_get_object_handle(m, nullptr, &error), &error), args, "Attribute[1] Args(0)"},
      {"parameter without attributes", param(0), args, "Attribute[0] "},
      {"second parameter", param(1), args, "Attribute[1] Args(102)"},
      {"return value", param(-1), args, "Attribute[1] Args(100)"},
      {"property", ok(vexa_property_get_object_handle(owners, prop, &error), &error), args, "Attribute[1] Args(9)"},
      {"event", ok(vexa_event_get_object_handle(owners, event, &error), &error), args, "Attribute[1] Args(10)"},
      {"assembly", ok(vexa_assembly_get_object_handle(attr_test::attrs()->assembly, &error), &error), args,
       "Attribute[1] Args(46)"},
      {"module", ok(vexa_module_get_object_handle(attr_test::attrs(), &error), &error), args, "Attribute[1] Args(39)"},
      {"type without attributes",
       ok(vexa_type_get_object_handle(&attr_test::klass("Attrs.Plain")->byval_arg, &error), &error), nullptr,
       "Attribute[0] "},
      {"an object that owns no attributes", vexa_handle_new(&vexa_string_new_checked("x", &error)->object, nullptr),
       nullptr, "error: System.NotSupportedException: Custom attributes of String objects are not supported"},
  };
  // The owner text is printed on a mismatch, and the loop goes on to the remaining owners.
  for (const Case& c : cases) EXPECT_EQ(attributes(c.obj, c.filter), c.expected) << c.owner;
}

// RuntimeCustomAttributeData objects are made by a class of the core
// library; without it the request fails with an error naming it, and
// nothing of the owner's list is lost.
TEST_F(CustomAttrReflection, CustomAttributeDataNeedsItsClass) {
  ASSERT_NE(attr_test::attrs(), nullptr);
  // The expectations below hold only while the class is absent. A core library that has it makes
  // the test inapplicable, so it is skipped and not failed.
  if (vexa_class_try_load_from_name(vexa_defaults.corlib, "System.Reflection", "RuntimeCustomAttributeData"))
    GTEST_SKIP() << "the core library has RuntimeCustomAttributeData";
  VexaError error;
  VexaObjectHandle type = vexa_type_get_object_handle(&attr_test::klass("Attrs.Owners`1")->byval_arg, &error);
  ASSERT_TRUE(is_ok(&error));
  VexaObjectHandle data = vexa_reflection_get_custom_attrs_data_checked(type, &error);
  // The failure must show in both places, as a null handle and as an error.
  EXPECT_TRUE(VEXA_HANDLE_IS_NULL(data));
  EXPECT_EQ(attr_test::error_text(&error),
            "error: System.ExecutionEngineException: Class System.Reflection.RuntimeCustomAttributeData not found, "
            "probably removed by the linker");

  // Resolving one attribute's arguments: an empty blob gives nothing; a
  // decoded one needs the argument classes, and without them the outputs
  // stay as they were.
  VexaObjectHandle ctor =
      vexa_method_get_object_handle(attr_test::method("Attrs.Args", "Args:.ctor(int)"), nullptr, &error);
  VexaObjectHandle assembly = vexa_assembly_get_object_handle(attr_test::attrs()->assembly, &error);
  ASSERT_TRUE(is_ok(&error));
  // The arguments for Args(int) with the value 42 and no named arguments, a blob that decodes
  // without trouble. Any error therefore comes from the later step that wraps the values in
  // objects.
  std::string blob = attr_test::hex("01 00 2A 00 00 00 00 00");
  // Both cases pass the same bytes and differ only in the length. With length 0 the blob counts as
  // empty even though the pointer leads to data.
  struct Case {
    uint32_t len;
    const char* expected;
  } cases[] = {
      {0, ""},
      {(uint32_t)blob.size(),
       "error: System.ExecutionEngineException: The core library has no CustomAttributeTypedArgument or "
       "CustomAttributeNamedArgument"},
  };
  for (const Case& c : cases) {
    // Reset to null for each case, so that the checks after the call can tell whether anything was
    // written.
    VexaArray* ctor_args = nullptr;
    VexaArray* named_args = nullptr;
    ves_icall_System_Reflection_RuntimeCustomAttributeData_ResolveArgumentsInternal(ctor, assembly, blob.data(), c.len,
                                                                                    &ctor_args, &named_args, &error);
    // Success is turned into an empty string, which lets one column of the table cover both
    // outcomes.
    EXPECT_EQ(is_ok(&error) ? std::string() : attr_test::error_text(&error), c.expected) << c.len;
    // The outputs stay null in both cases, so a caller cannot receive one array filled and the
    // other missing when the call fails.
    EXPECT_EQ(ctor_args, nullptr);
    EXPECT_EQ(named_args, nullptr);
  }
}

// The internal calls managed code reaches: the filter comes as a type object
// (none for all attributes), a null owner is an argument error rather than a
// crash, and an empty blob resolves to no arguments.
TEST_F(CustomAttrReflection, InternalCallsTakeTypeObjectsAndRefuseNullOwners) {
  ASSERT_NE(attr_test::attrs(), nullptr);
  VexaClass* owners = attr_test::klass("Attrs.Owners`1");
  VexaClass* derived = attr_test::klass("Attrs.Derived");
  ASSERT_TRUE(owners && derived);
  VexaError error;
  VexaObjectHandle owner = ok(vexa_type_get_object_handle(&owners->byval_arg, &error), &error);
  VexaObjectHandle derived_type = ok(vexa_type_get_object_handle(&derived->byval_arg, &error), &error);
  // A handle around a null object is how a managed null is passed. It serves as the absent filter
  // in one case and as the absent owner in another.
  VexaObjectHandle none = vexa_handle_new(nullptr, nullptr);
  // Differs from attributes() in that the filter is a type object, as managed code passes it, and
  // the internal call has to find the class behind it.
  auto through_icall = [&](VexaObjectHandle obj, VexaObjectHandle filter) {
    calls_.clear();
    // A separate error for each call keeps the outcome of one case away from the next and from the
    // error used by the rest of the test.
    VexaError e;
    VexaObjectHandle arr = ves_icall_VexaCustomAttrs_GetCustomAttributesInternal(obj, filter, &e);
    if (!is_ok(&e)) return attr_test::error_text(&e);
    auto* a = reinterpret_cast<VexaArray*>(*arr);
    return std::string(vexa_object_get_class(&a->obj)->element_class->name) + "[" + std::to_string(a->max_length) +
           "] " + calls_;
  };
  struct Case {
    const char* what;
    VexaObjectHandle obj, filter;
    const char* expected;
  } cases[] = {
      {"filtered by a type object", owner, derived_type, "Attribute[1] Derived()"},
      {"unfiltered", owner, none, "Attribute[2] Args(3) Derived()"},
      {"no owner", none, derived_type, "error: No reflection object to take attributes from"},
  };
  for (const Case& c : cases) {
    std::string got = through_icall(c.obj, c.filter);
    // Only the start of the text has to match, so anything after the expected part is accepted.
    // The full text is printed on failure.
    EXPECT_EQ(got.rfind(c.expected, 0), 0u) << c.what << ": " << got;
  }
  // The owner is checked before anything else matters: the expected error is about the owner,
  // whether or not the core library has RuntimeCustomAttributeData.
  VexaObjectHandle data = ves_icall_VexaCustomAttrs_GetCustomAttributesDataInternal(none, &error);
  EXPECT_TRUE(VEXA_HANDLE_IS_NULL(data));
  EXPECT_EQ(attr_test::error_text(&error), "error: No reflection object to take attributes from");

  VexaObjectHandle ctor =
      vexa_method_get_object_handle(attr_test::method("Attrs.Args", "Args:.ctor(int)"), nullptr, &error);
  VexaObjectHandle assembly = vexa_assembly_get_object_handle(attr_test::attrs()->assembly, &error);
  ASSERT_TRUE(is_ok(&error));
  VexaArray* ctor_args = nullptr;
  VexaArray* named_args = nullptr;
  // With length 0 the call succeeds without needing the argument classes, which the nonempty blob
  // in the previous test does need.
  ves_icall_System_Reflection_RuntimeCustomAttributeData_ResolveArgumentsInternal(ctor, assembly, "", 0, &ctor_args,
                                                                                  &named_args, &error);
  EXPECT_TRUE(is_ok(&error));
  // Managed callers see null and not empty arrays for a blob without content, so they have to be
  // ready for null.
  EXPECT_EQ(ctor_args, nullptr);
  EXPECT_EQ(named_args, nullptr);
}

}  // namespace
