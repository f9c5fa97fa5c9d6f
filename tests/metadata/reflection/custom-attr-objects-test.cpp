// Attribute objects built from blobs: what the constructor and the setters
// are called with (the engine's invoke is the test's recorder), fields
// stored, the blob shapes that give no attribute or an error (an empty blob
// for a constructor with parameters among them), exceptions thrown by the
// constructor; then attribute arrays filtered by class (a generic definition
// takes its instances) and the first attribute of a class.
#include <string>

#include "attr-fixture.h"
#include "fake-engine-invoke.h"
#include "fake-engine.h"
#include "metadata/objects/field-access.h"
#include "metadata/objects/object.h"
#include "metadata/reflection/custom-attr-objects.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"

namespace {

using attr_test::hex;

// The calls the engine was asked to run: "name(arg, ...)" with int32 and
// string arguments shown as values.
class CustomAttrObjects : public obj_test::HandleScopeTest {
 protected:
  // The base class sets up first, and then the root domain is requested for its effect alone.
  void SetUp() override {
    HandleScopeTest::SetUp();
    obj_test::root_domain();
  }
  // Members are built in the order written and destroyed in reverse, so the engine and the state
  // used by the recorder exist before invoke_ and outlive it.
  fake_engine::FakeEngine engine_;
  std::string calls_;
  bool throw_ = false;
  // The recorder takes the place of running the method, so constructor and setter bodies have no
  // effect on the object. Whatever a test finds in a field was put there by the attribute code
  // itself.
  fake_engine::FakeInvoke invoke_{[this](VexaMethod* method, void*, void** params, VexaObject** exc) {
    VexaError error;
    VexaMethodSignature* sig = vexa_method_signature_checked(method, &error);
    calls_ += (calls_.empty() ? "" : " ") + std::string(method->name) + "(";
    // If the signature cannot be read the loop is skipped, and the call is recorded with empty
    // parentheses.
    for (uint16_t i = 0; sig && i < sig->param_count; i++) {
      if (i) calls_ += ", ";
      // An int32 argument arrives as a pointer to its value, while a string argument is the object
      // pointer itself, hence the two different casts.
      if (sig->params[i]->type == VEXA_TYPE_I4) calls_ += std::to_string(*static_cast<int32_t*>(params[i]));
      else if (sig->params[i]->type == VEXA_TYPE_STRING) calls_ += obj_test::text(static_cast<VexaObject*>(params[i]));
      else calls_ += "?";
    }
    calls_ += ")";
    // The call is already recorded when the exception is made. Without the flag *exc is left as
    // the caller set it.
    if (throw_)
      *exc = vexa_object_new_checked(vexa_class_load_from_name(vexa_defaults.corlib, "System",
                                                               "InvalidOperationException"),
                                     &error);
  }};

  // The attribute made from `blob` by `ctor` of Args: its class and the
  // calls, "null" when none was made, or the error.
  std::string construct(const char* ctor, const std::string& blob) {
    // Each construction starts with an empty record, so calls from an earlier case cannot leak
    // into the next expectation.
    calls_.clear();
    VexaError error;
    // The length comes from the std::string because blobs contain zero bytes. An empty blob is
    // passed as length 0.
    VexaObjectHandle attr =
        create_custom_attr(attr_test::attrs(), attr_test::method("Attrs.Args", ctor),
                           reinterpret_cast<const unsigned char*>(blob.data()), (uint32_t)blob.size(), &error);
    if (!is_ok(&error)) {
      // A failure must not hand out an object as well. Only the error text is returned in that
      // case, so error cases do not show whether the constructor had already run.
      EXPECT_TRUE(VEXA_HANDLE_IS_NULL(attr));
      return attr_test::error_text(&error);
    }
    // No object and no error is an outcome of its own. The recorded calls are appended to prove
    // that nothing ran, which is why the expected text is "null " with a trailing space.
    if (VEXA_HANDLE_IS_NULL(attr)) return "null " + calls_;
    // Kept as a raw pointer so a test can read the fields afterwards. It is set only when an
    // attribute was made, so after a failure it still holds the earlier object.
    last_ = vexa_handle_get(attr);
    return std::string(vexa_object_get_class(last_)->name) + " " + calls_;
  }
  VexaObject* last_ = nullptr;
};

// A name as the blob stores it: 05 is the number of bytes that follow.
#define COUNT "05 43 6F 75 6E 74"
#define FORMAT_ERROR "error: System.Reflection.CustomAttributeFormatException: "

TEST_F(CustomAttrObjects, ConstructorAndSettersRunWithTheDecodedArguments) {
  ASSERT_NE(attr_test::attrs(), nullptr);
  // A blob starts with 01 00, followed by the constructor arguments in little-endian form, a
  // two-byte count of named arguments and then those arguments. In "01 00 2A 00 00 00 00 00" the
  // four bytes from 2A give 42 and the last two say that no named arguments follow. Cutting the
  // count to one byte is an error, while leaving it out entirely is accepted.
  struct Case {
    const char* ctor;
    const char* blob;
    // Named arguments are introduced by 54 for a property and 53 for a field. Properties appear
    // here as setter calls after the constructor, in the order they run.
    const char* expected;
  } cases[] = {
      {"Args:.ctor()", "", "Args .ctor()"},
      {"Args:.ctor(int)", "01 00 2A 00 00 00 00 00", "Args .ctor(42)"},
      // Ending right after the fixed arguments: no named arguments.
      {"Args:.ctor(int)", "01 00 2A 00 00 00", "Args .ctor(42)"},
      {"Args:.ctor(string)", "01 00 03 61 62 63 00 00", "Args .ctor(abc)"},
      {"Args:.ctor(int)", "01 00 01 00 00 00 01 00 54 08 04 50 72 6F 70 07 00 00 00", "Args .ctor(1) set_Prop(7)"},
      {"Args:.ctor()", "01 00 01 00 54 0E 09 57 72 69 74 65 4F 6E 6C 79 02 68 69", "Args .ctor() set_WriteOnly(hi)"},
      // No attribute: one byte, another prolog.
      {"Args:.ctor(int)", "01", "null "},
      {"Args:.ctor(int)", "00 01 2A 00 00 00 00 00", "null "},
      // An empty blob cannot give a constructor its arguments.
      {"Args:.ctor(int)", "", FORMAT_ERROR "Binary format of the specified custom attribute was invalid."},
      {"Args:.ctor(int)", "01 00 2A 00 00 00 01", FORMAT_ERROR "Binary format of the specified custom attribute was invalid."},
      {"Args:.ctor(int)", "01 00 2A 00 00", FORMAT_ERROR "Binary format of the specified custom attribute was invalid."},
      {"Args:.ctor()", "01 00 01 00 54 0E 08 52 65 61 64 4F 6E 6C 79 FF", FORMAT_ERROR "Could not find the setter for ReadOnly"},
      {"Args:.ctor()", "01 00 01 00 54 08 04 4E 6F 70 65 00 00 00 00", FORMAT_ERROR "Could not find a property with name Nope"},
      {"Args:.ctor()", "01 00 01 00 53 08 04 4E 6F 70 65 00 00 00 00", FORMAT_ERROR "Could not find a field with name Nope"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.blob);
    EXPECT_EQ(construct(c.ctor, hex(c.blob)), c.expected);
  }
}

TEST_F(CustomAttrObjects, NamedFieldsAreStored) {
  ASSERT_NE(attr_test::attrs(), nullptr);
  // The count of 2 is followed by two entries marked 53. Only the constructor is recorded, because
  // fields are stored directly and not through the engine. A failure has to stop the test, since
  // the checks below read last_.
  ASSERT_EQ(construct("Args:.ctor()",
                      hex("01 00 02 00 53 08 " COUNT " 05 00 00 00 53 0E 04 54 65 78 74 03 61 62 63")),
            "Args .ctor()");
  VexaClass* args = attr_test::klass("Attrs.Args");
  // Starts at a value other than the expected 5, so a read that does nothing is noticed.
  int32_t count = 0;
  vexa_field_get_value_internal(last_, vexa_class_get_field_from_name(args, "Count"), &count);
  EXPECT_EQ(count, 5);
  // For a field of reference type the value read is the object pointer, so the address of a
  // pointer is passed.
  VexaObject* text = nullptr;
  vexa_field_get_value_internal(last_, vexa_class_get_field_from_name(args, "Text"), &text);
  EXPECT_EQ(obj_test::text(text), "abc");
}

TEST_F(CustomAttrObjects, AnExceptionFromTheConstructorIsTheError) {
  ASSERT_NE(attr_test::attrs(), nullptr);
  // The test framework makes a new fixture object for each test, so the flag does not need to be
  // reset.
  throw_ = true;
  VexaError error;
  std::string blob = hex("01 00 2A 00 00 00 00 00");
  // Called directly instead of through construct, which would turn the error into text. This test
  // needs the error code.
  VexaObjectHandle attr = create_custom_attr(attr_test::attrs(), attr_test::method("Attrs.Args", "Args:.ctor(int)"),
                                             reinterpret_cast<const unsigned char*>(blob.data()),
                                             (uint32_t)blob.size(), &error);
  EXPECT_TRUE(VEXA_HANDLE_IS_NULL(attr));
  EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_EXCEPTION_INSTANCE);
  // The error holds an exception instance and is not passed on to anything here, so it is released
  // explicitly.
  vexa_error_cleanup(&error);
}

// The classes of an attribute array, "error: ..." on failure.
std::string array_of(VexaCustomAttrInfo* list, VexaClass* filter) {
  VexaError error;
  // The list is only read and stays with the caller, so several cases can share one.
  VexaObjectHandle arr = vexa_custom_attrs_construct_by_type(list, filter, &error);
  if (!is_ok(&error)) return attr_test::error_text(&error);
  auto* a = reinterpret_cast<VexaArray*>(vexa_handle_get(arr));
  // The element class is printed because it stays Attribute even when the filter is narrower, as
  // in "Attribute[Derived]".
  std::string out = std::string(vexa_object_get_class(&a->obj)->element_class->name) + "[";
  for (uint32_t i = 0; i < a->max_length; i++) {
    // Array slots hold references, so the address of the slot is dereferenced once to reach the
    // object.
    VexaObject* e = *reinterpret_cast<VexaObject**>(vexa_array_addr_with_size(a, sizeof(void*), i));
    out += (i ? " " : "") + std::string(e ? vexa_object_get_class(e)->name : "null");
  }
  return out + "]";
}

VexaCustomAttrInfo* list_of(const char* klass, bool ignore_missing) {
  VexaError error;
  VexaClass* k = attr_test::klass(klass);
  // Looks the list up by index and not by class, because this call lets the caller choose whether
  // missing constructors are tolerated. The caller owns the list and must free it.
  VexaCustomAttrInfo* list = vexa_custom_attrs_from_index_checked(
      attr_test::attrs(), ((k->type_token & 0xFFFFFF) << 5) | VEXA_CUSTOM_ATTR_TYPEDEF, ignore_missing, &error);
  EXPECT_TRUE(is_ok(&error));
  return list;
}

TEST_F(CustomAttrObjects, ArraysHoldTheAttributesOfTheFilterClass) {
  ASSERT_NE(attr_test::attrs(), nullptr);
  VexaCustomAttrInfo* owners = list_of("Attrs.Owners`1", false);  // Args(3), Derived
  VexaCustomAttrInfo* generic = list_of("Attrs.GenericMarked", false);  // Args(1), GenAttr<int>
  VexaCustomAttrInfo* broken = list_of("Attrs.Broken", true);  // a missing constructor, Other
  // list_of only notes a failure and still returns its result, so null lists are stopped here
  // before the cases use them.
  ASSERT_TRUE(owners && generic && broken);
  // A null filter takes all entries. Args also takes Derived, which inherits from it, and Other
  // gives an empty array instead of null. The open GenAttr`1 matches the entry for GenAttr<int>
  // and leaves out the Args entry. Unfiltered, the broken list has to build its null constructor,
  // and that fails the whole array.
  struct Case {
    VexaCustomAttrInfo* list;
    VexaClass* filter;
    const char* expected;
  } cases[] = {
      {owners, nullptr, "Attribute[Args Derived]"},
      {owners, attr_test::klass("Attrs.Args"), "Attribute[Args Derived]"},
      {owners, attr_test::klass("Attrs.Derived"), "Attribute[Derived]"},
      {owners, attr_test::klass("Attrs.IMarker"), "Attribute[Args Derived]"},
      {owners, attr_test::klass("Attrs.Other"), "Attribute[]"},
      {generic, attr_test::klass("Attrs.GenAttr`1"), "Attribute[GenAttr`1]"},
      {broken, nullptr,
       "error: Custom attribute constructor is null because the custom attribute type is not finished yet."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(array_of(c.list, c.filter), c.expected);
  }
  VexaError error;
  // Returns the first entry that fits the filter. The Args entry comes earlier in the list but is
  // no Derived, so it is skipped.
  VexaObject* first = vexa_custom_attrs_get_attr_checked(owners, attr_test::klass("Attrs.Derived"), &error);
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(vexa_object_get_class(first)->name, "Derived");
  // No match is reported as null and not as an error.
  EXPECT_EQ(vexa_custom_attrs_get_attr_checked(owners, attr_test::klass("Attrs.Other"), &error), nullptr);
  // Entries without a constructor are passed over.
  VexaObject* other = vexa_custom_attrs_get_attr_checked(broken, attr_test::klass("Attrs.Other"), &error);
  ASSERT_NE(other, nullptr);
  // The same list fails as an unfiltered array above. Here the entry without a constructor comes
  // first and must not stop the search.
  EXPECT_STREQ(vexa_object_get_class(other)->name, "Other");
  vexa_custom_attrs_free(owners);
  vexa_custom_attrs_free(generic);
  vexa_custom_attrs_free(broken);
}

}  // namespace
