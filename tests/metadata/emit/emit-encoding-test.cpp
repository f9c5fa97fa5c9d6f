// The emit encoders: attribute blobs byte for byte and back through the
// attribute decoder, values that do not fit their declared type as errors,
// constants in the blob heap, and SignatureHelper local and field signatures.
#include <random>
#include <string>
#include <vector>

#include "emit-fixture.h"
#include "metadata/reflection/builder-tokens.h"
#include "metadata/reflection/custom-attr-decode.h"
#include "metadata/reflection/emit-encoding.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method.h"

namespace {

using emit_test::EmitTest;
using emit_test::hex;

// Members of Emit.Args are passed to the encoder as reflection objects, found by ctor(), field()
// and property(). blob() joins them with boxed values and gives back one string, either the bytes
// in hex or the error text, so a test needs a single comparison for success and failure alike.
class EmitEncoding : public EmitTest {
 protected:
  // The parameter list in desc picks the overload, as in "Args:.ctor(int)" against
  // "Args:.ctor(int[])".
  VexaObject* ctor(const char* desc) {
    VexaError error;
    VexaMethod* m = emit_test::method("Emit.Args", desc);
    EXPECT_NE(m, nullptr) << desc;
    return *vexa_method_get_object_handle(m, nullptr, &error);
  }
  VexaObject* field(const char* name) {
    VexaError error;
    VexaClass* k = emit_test::klass("Emit.Args");
    return *vexa_field_get_object_handle(k, vexa_class_get_field_from_name_full(k, name, nullptr), &error);
  }
  VexaObject* property(const char* name) {
    VexaError error;
    VexaClass* k = emit_test::klass("Emit.Args");
    return *vexa_property_get_object_handle(k, vexa_class_get_property_from_name_internal(k, name), &error);
  }
  // The blob as hex, or the error.
  std::string blob(const char* desc, std::initializer_list<VexaObject*> args, VexaArray* props = nullptr,
                   VexaArray* prop_values = nullptr, VexaArray* fields = nullptr, VexaArray* field_values = nullptr) {
    VexaError error;
    VexaArray* result = vexa_reflection_get_custom_attrs_blob_checked(
        nullptr, ctor(desc), array_of(vexa_defaults.object_class, args), props, prop_values, fields, field_values,
        &error);
    // A failed encoding must also return no array. The "error: " prefix keeps this text from being
    // mistaken for hex.
    if (!is_ok(&error)) {
      EXPECT_EQ(result, nullptr);
      return emit_test::error_text(&error);
    }
    last_ = result;
    return hex(&result->obj);
  }
  // The parameter is int16_t because the enumeration's values are two bytes wide, and box() takes
  // its value's type from the argument.
  VexaObject* color(int16_t v) { return box(emit_test::klass("Emit.Color"), v); }
  // The assembly-qualified name is asked for at run time, so the expected blobs need not spell out
  // the fixture's assembly identity.
  std::string color_name() {
    VexaClass* k = emit_test::klass("Emit.Color");
    return ts_test::text(vexa_type_get_name_full(&k->byval_arg, VEXA_TYPE_NAME_FORMAT_ASSEMBLY_QUALIFIED));
  }
  VexaArray* last_ = nullptr;
};

TEST_F(EmitEncoding, AttributeBlobsByteForByte) {
  VexaObject* point = box(emit_test::klass("Emit.Point"), int64_t{0});
  // A blob is 01 00, the constructor arguments, then a two-byte count of named members, here 00
  // 00. So "abc" is 01 00, 03 61 62 63, 00 00. A null string is ff while an empty one is 00. A
  // null array has the count ff ff ff ff while an empty one has 00 00 00 00. A value for an object
  // parameter carries its type first: 7 becomes 08, then 07 00 00 00. The expected text may also
  // be an error.
  struct Case {
    const char* ctor;
    std::vector<VexaObject*> args;
    const char* expected;
  } cases[] = {
      {"Args:.ctor()", {}, "01 00 00 00"},
      {"Args:.ctor(int)", {i4(0x2A)}, "01 00 2a 00 00 00 00 00"},
      {"Args:.ctor(long)", {box(vexa_defaults.int64_class, int64_t{-2})}, "01 00 fe ff ff ff ff ff ff ff 00 00"},
      {"Args:.ctor(string)", {str("abc")}, "01 00 03 61 62 63 00 00"},
      {"Args:.ctor(string)", {nullptr}, "01 00 ff 00 00"},
      {"Args:.ctor(object)", {nullptr}, "01 00 0e ff 00 00"},
      {"Args:.ctor(object)", {str("a")}, "01 00 0e 01 61 00 00"},
      {"Args:.ctor(object)", {i4(7)}, "01 00 08 07 00 00 00 00 00"},
      {"Args:.ctor(object)", {box(vexa_defaults.boolean_class, uint8_t{1})}, "01 00 02 01 00 00"},
      {"Args:.ctor(object)", {&int_array({5})->obj}, "01 00 1d 08 01 00 00 00 05 00 00 00 00 00"},
      {"Args:.ctor(int[])", {&int_array({1, 2})->obj}, "01 00 02 00 00 00 01 00 00 00 02 00 00 00 00 00"},
      {"Args:.ctor(int[])", {nullptr}, "01 00 ff ff ff ff 00 00"},
      {"Args:.ctor(int[])", {&int_array({})->obj}, "01 00 00 00 00 00 00 00"},
      {"Args:.ctor(object[])",
       {&array_of(vexa_defaults.object_class, {i4(1), str("x"), nullptr})->obj},
       "01 00 03 00 00 00 08 01 00 00 00 0e 01 78 0e ff 00 00"},
      {"Args:.ctor(Color)", {color(3)}, "01 00 03 00 00 00"},
      {"Args:.ctor(string,int)", {str(""), i4(-1)}, "01 00 00 ff ff ff ff 00 00"},
      {"Args:.ctor(Type)", {nullptr}, "01 00 ff 00 00"},
      // Values that do not fit their declared types are errors, not blobs.
      {"Args:.ctor(Point)", {point}, "error: generic valuetype Point not handled in custom attr value decoding"},
      {"Args:.ctor(long)", {i4(1)}, "error: An attribute value does not match its parameter's type"},
      {"Args:.ctor(int)", {nullptr}, "error: An attribute value does not match its parameter's type"},
      {"Args:.ctor(string)", {i4(1)}, "error: A string attribute value must be a string"},
      {"Args:.ctor(Type)", {str("T")}, "error: A type argument must be a System.Type"},
      {"Args:.ctor(object)", {point}, "error: unhandled type in custom attr"},
      {"Args:.ctor(int)", {}, "error: The constructor arguments do not match its parameters"},
      {"Args:.ctor(int[])", {&array_of(vexa_defaults.object_class, {i4(1)})->obj},
       "error: An attribute array's elements do not match its element type"},
  };
  for (const Case& c : cases) {
    VexaError error;
    // The array is built by hand because array_of() takes an initializer list, and the arguments
    // here are in a vector whose size varies by case.
    VexaArray* args = vexa_array_new_checked(vexa_defaults.object_class, c.args.size(), &error);
    for (size_t i = 0; i < c.args.size(); i++) reinterpret_cast<VexaObject**>(args->vector)[i] = c.args[i];
    VexaArray* result = vexa_reflection_get_custom_attrs_blob_checked(nullptr, ctor(c.ctor), args, nullptr, nullptr,
                                                                      nullptr, nullptr, &error);
    std::string got = is_ok(&error) ? hex(&result->obj) : emit_test::error_text(&error);
    EXPECT_EQ(got, c.expected) << c.ctor;
  }
}

TEST_F(EmitEncoding, TypesAndEnumerationsAreWrittenByName) {
  std::string name = color_name();
  // The name with its length in front. One length byte is enough only while the name is shorter
  // than 128 bytes; from there on the compressed form takes two.
  std::string counted = hex(std::string(1, (char)name.size()).data(), 1) + " " + hex(name.data(), name.size());
  // An enumeration as an object: 0x55, its name, its underlying value.
  EXPECT_EQ(blob("Args:.ctor(object)", {color(1)}), "01 00 55 " + counted + " 01 00 00 00");
  // An array of an enumeration as an object: 0x1D 0x55, the name, count, values.
  VexaError error;
  VexaArray* colors = vexa_array_new_checked(emit_test::klass("Emit.Color"), 2, &error);
  // Elements are written as int16_t, the width of the enumeration's underlying type, which is why
  // 1 and 2 show up as 01 00 02 00 in the blob.
  reinterpret_cast<int16_t*>(colors->vector)[0] = 1;
  reinterpret_cast<int16_t*>(colors->vector)[1] = 2;
  EXPECT_EQ(blob("Args:.ctor(object)", {&colors->obj}),
            "01 00 1d 55 " + counted + " 02 00 00 00 01 00 02 00 00 00");
  // A type argument: its assembly-qualified name (the fixture is not dynamic).
  EXPECT_EQ(blob("Args:.ctor(Type)", {*type_object(emit_test::klass("Emit.Color"))}), "01 00 " + counted + " 00 00");
  EXPECT_EQ(blob("Args:.ctor(object)", {*type_object(emit_test::klass("Emit.Color"))}),
            "01 00 50 " + counted + " 00 00");
  // A named property of the enumeration: 54 55, the name, the member, the value.
  VexaArray* props = array_of(vexa_defaults.object_class, {property("Shade")});
  VexaArray* values = array_of(vexa_defaults.object_class, {color(2)});
  // With no constructor arguments the member count 01 00 comes right after 01 00. The member's
  // name is 05 for its length, then the letters of "Shade", and the value 2 takes two bytes.
  EXPECT_EQ(blob("Args:.ctor()", {}, props, values),
            "01 00 01 00 54 55 " + counted + " 05 53 68 61 64 65 02 00");
  // Fields follow properties; the count covers both.
  VexaArray* fields = array_of(vexa_defaults.object_class, {field("Count"), field("Any")});
  VexaArray* field_values = array_of(vexa_defaults.object_class, {i4(9), nullptr});
  // The count is 03 00 for one property and two fields. Count is 53 08, its name, then 09 00 00
  // 00. Any is declared as object, so it is 53 51 and its name, and its null value is written as a
  // null string, 0e ff.
  EXPECT_EQ(blob("Args:.ctor()", {}, props, values, fields, field_values),
            "01 00 03 00 54 55 " + counted + " 05 53 68 61 64 65 02 00 53 08 05 43 6f 75 6e 74 09 00 00 00 53 51 03 41 "
            "6e 79 0e ff");
  // One property against an empty value array: the lengths must agree.
  EXPECT_EQ(blob("Args:.ctor()", {}, props, array_of(vexa_defaults.object_class, {})),
            "error: Each named member needs one value");
}

// Random arguments encoded and decoded again give the same values.
TEST_F(EmitEncoding, BlobsDecodeToTheValuesTheyWereMadeFrom) {
  VexaClass* args_class = emit_test::klass("Emit.Args");
  // Fixed seeds give std::mt19937 the same sequence on every run, so a failure can be repeated.
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    std::mt19937 rng(seed);
    int32_t n = (int32_t)rng();
    std::string text;
    // Lengths run from 0 to 199, a range that takes in the empty string and lengths of 128 and
    // more, where the length prefix grows to two bytes.
    for (uint32_t i = rng() % 200; i; i--) text.push_back((char)('a' + rng() % 26));
    // From 0 to 39 elements, so an empty array is a possible input too.
    std::vector<int32_t> ints(rng() % 40);
    for (int32_t& v : ints) v = (int32_t)rng();
    int32_t count = (int32_t)rng(), prop = (int32_t)rng();

    VexaError error;
    VexaArray* int_arg = vexa_array_new_checked(vexa_defaults.int32_class, ints.size(), &error);
    for (size_t i = 0; i < ints.size(); i++) reinterpret_cast<int32_t*>(int_arg->vector)[i] = ints[i];

    // The object constructor is given the string as well, so its blob differs from the string
    // constructor's by the type written before the value.
    struct Shape {
      const char* ctor;
      VexaObject* arg;
    } shapes[] = {{"Args:.ctor(int)", i4(n)}, {"Args:.ctor(string)", str(text.c_str())},
                  {"Args:.ctor(int[])", &int_arg->obj}, {"Args:.ctor(object)", str(text.c_str())}};
    for (const Shape& shape : shapes) {
      VexaArray* fields = array_of(vexa_defaults.object_class, {field("Count")});
      VexaArray* fvalues = array_of(vexa_defaults.object_class, {i4(count)});
      VexaArray* props = array_of(vexa_defaults.object_class, {property("Prop")});
      VexaArray* pvalues = array_of(vexa_defaults.object_class, {i4(prop)});
      // Every shape is encoded with one property and one field, so the decoder must end the
      // constructor argument at the right byte to find the named members after it.
      VexaArray* bytes = vexa_reflection_get_custom_attrs_blob_checked(
          nullptr, ctor(shape.ctor), array_of(vexa_defaults.object_class, {shape.arg}), props, pvalues, fields,
          fvalues, &error);
      ASSERT_TRUE(is_ok(&error)) << emit_test::error_text(&error);
      VexaMethod* m = emit_test::method("Emit.Args", shape.ctor);
      VexaDecodeCustomAttr* decoded = vexa_reflection_create_custom_attr_data_args_noalloc(
          args_class->image, m, reinterpret_cast<const char*>(bytes->vector), (uint32_t)bytes->max_length, &error);
      // Fatal, since the checks that follow read through the decoded record.
      ASSERT_TRUE(decoded) << shape.ctor << " " << emit_test::error_text(&error);
      ASSERT_EQ(decoded->typed_args_num, 1);
      ASSERT_EQ(decoded->named_args_num, 2);
      VexaCustomAttrValue* v = decoded->typed_args[0];
      ASSERT_NE(v, nullptr);
      // The form of the decoded value depends on the parameter: a pointer to the int, an array
      // record whose elements each hold a pointer, or, for both string cases, a pointer to the
      // length-prefixed characters.
      if (strcmp(shape.ctor, "Args:.ctor(int)") == 0) {
        EXPECT_EQ(*static_cast<int32_t*>(v->value), n);
      } else if (strcmp(shape.ctor, "Args:.ctor(int[])") == 0) {
        auto* a = static_cast<VexaCustomAttrValueArray*>(v->value);
        ASSERT_EQ(a->len, (int32_t)ints.size());
        for (int32_t i = 0; i < a->len; i++) EXPECT_EQ(*static_cast<int32_t*>(a->values[i].value), ints[i]);
      } else {
        const char* p = static_cast<const char*>(v->value);
        const char* chars;
        // Decoding the length moves chars past the prefix. The text has no terminator of its own,
        // so the string is built from the pointer and len.
        uint32_t len = vexa_metadata_decode_value(p, &chars);
        EXPECT_EQ(std::string(chars, len), text) << shape.ctor;
      }
      // Properties are written before fields, so index 0 is Prop and index 1 is Count. The prop
      // and field pointers confirm that each name was matched to the right kind of member.
      EXPECT_EQ(*static_cast<int32_t*>(decoded->named_args[0]->value), prop);
      EXPECT_NE(decoded->named_args_info[0].prop, nullptr);
      EXPECT_EQ(*static_cast<int32_t*>(decoded->named_args[1]->value), count);
      EXPECT_NE(decoded->named_args_info[1].field, nullptr);
      // The decoded record belongs to the caller and is released once for each shape, after the
      // last read of its values.
      vexa_reflection_free_custom_attr_data_args_noalloc(decoded);
    }
  }
}

TEST_F(EmitEncoding, ConstantsGoToTheBlobHeapOncePerValue) {
  // The expected blob includes its length prefix: 42 is 04, then 2a 00 00 00. Strings are stored
  // as UTF-16, so "ab" takes four bytes. A null reference gets the type CLASS and four zero bytes,
  // and an enumeration value gets its underlying type, I2 here.
  struct Case {
    VexaObject* value;
    uint32_t type;
    const char* blob;
  } cases[] = {
      {box(vexa_defaults.boolean_class, uint8_t{1}), VEXA_TYPE_BOOLEAN, "01 01"},
      {nullptr, VEXA_TYPE_CLASS, "04 00 00 00 00"},
      {i4(42), VEXA_TYPE_I4, "04 2a 00 00 00"},
      {box(vexa_defaults.double_class, 1.0), VEXA_TYPE_R8, "08 00 00 00 00 00 00 f0 3f"},
      {box(vexa_defaults.char_class, uint16_t{'z'}), VEXA_TYPE_CHAR, "02 7a 00"},
      {str("ab"), VEXA_TYPE_STRING, "04 61 00 62 00"},
      {str(""), VEXA_TYPE_STRING, "00"},
      {box(emit_test::klass("Emit.Color"), int16_t{1}), VEXA_TYPE_I2, "02 01 00"},
  };
  for (const Case& c : cases) {
    VexaError error;
    uint32_t type = 0;
    uint32_t offset = vexa_dynimage_encode_constant(image_, c.value, &type, &error);
    ASSERT_TRUE(is_ok(&error));
    EXPECT_EQ(type, c.type) << c.blob;
    // The address is worked out anew after each encoding, from the heap's current data pointer,
    // since the call before it can add to the heap.
    const char* p = image_->blob.data + offset;
    const char* payload;
    uint32_t len = vexa_metadata_decode_value(p, &payload);
    // The dump starts at the prefix, not at the payload: for 42 that is 1 prefix byte plus 4
    // payload bytes.
    EXPECT_EQ(hex(p, (size_t)(payload - p) + len), c.blob);
  }
  VexaError error;
  uint32_t type;
  uint32_t first = vexa_dynimage_encode_constant(image_, str("same"), &type, &error);
  // The heap's fill level after the first copy. An equal constant must return the same offset and
  // leave this level where it was.
  uint32_t used = image_->blob.index;
  EXPECT_EQ(vexa_dynimage_encode_constant(image_, str("same"), &type, &error), first);
  EXPECT_EQ(image_->blob.index, used);
  // A struct has no constant form: an error, not an abort.
  EXPECT_EQ(vexa_dynimage_encode_constant(image_, box(emit_test::klass("Emit.Point"), int64_t{0}), &type, &error), 0u);
  EXPECT_EQ(emit_test::error_text(&error), "error: A constant cannot be a value of type Point");
}

// signature() puts the argument types into a fresh SignatureHelper, bound to the test's module or
// to none, and returns the encoded bytes in hex or the error text. The image lives for the whole
// test, so rows added to its tables by one call are seen by the next.
class EmitSignatures : public EmitTest {
 protected:
  std::string signature(bool local, VexaArray* args, bool with_module = true) {
    VexaObjectHandle helper = emit_object("SignatureHelper");
    auto* rec = reinterpret_cast<VexaReflectionSigHelper*>(*helper);
    // Without a module there is no dynamic image to encode types against; the tests use this to
    // compare the local and the field encoder.
    rec->module = with_module ? reinterpret_cast<VexaReflectionModuleBuilder*>(*module_) : nullptr;
    rec->arguments = args;
    VexaError error;
    VexaObjectHandle bytes = local ? ves_icall_SignatureHelper_get_signature_local(helper, &error)
                                   : ves_icall_SignatureHelper_get_signature_field(helper, &error);
    if (!is_ok(&error)) return emit_test::error_text(&error);
    return hex(*bytes);
  }
  VexaObject* t(VexaClass* k) { return *type_object(k); }
  // Needed beside the class overload because a byref type and a bound generic instance are held
  // here as types, not as classes.
  VexaObject* t(VexaType* type) { return *type_object(type); }
};

TEST_F(EmitSignatures, LocalAndFieldSignatures) {
  VexaError error;
  VexaClass* box_def = emit_test::klass("Emit.Box`1");
  VexaType* int_type = &vexa_defaults.int32_class->byval_arg;
  // Binds the single parameter of Box`1 to int; int_type is passed by address as an array of one
  // type.
  VexaType* box_of_int = vexa_reflection_bind_generic_parameters(type_object(box_def), 1, &int_type, &error);
  ASSERT_TRUE(box_of_int);
  VexaType* byref_int = vexa_class_get_byref_type(vexa_defaults.int32_class);
  VexaClass* int_array_class = vexa_class_create_array(vexa_defaults.int32_class, 1);
  VexaClass* matrix_class = vexa_class_create_array(vexa_defaults.string_class, 2);
  // 07 marks a local signature and 02 is the count; then come 08 for int and 01, void, for the
  // null entry.
  EXPECT_EQ(signature(true, types({t(vexa_defaults.int32_class), nullptr})), "07 02 08 01");
  // With no module the header and the count are still written, but no types follow.
  EXPECT_EQ(signature(true, types({t(vexa_defaults.int32_class), nullptr}), false), "07 02");
  EXPECT_EQ(signature(true, nullptr), "07 00");
  // After 07 and the count 04: 10 08 is a byref int, 1d 08 an int[], 14 0e 02 00 00 a string array
  // of rank 2 with no sizes and no lower bounds, and 1c is object.
  EXPECT_EQ(signature(true, types({t(byref_int), t(int_array_class), t(matrix_class), t(vexa_defaults.object_class)})),
            "07 04 10 08 1d 08 14 0e 02 00 00 1c");
  // A generic instance of another assembly's class: its definition through a
  // TypeRef (the image's first, coded 0x05); a plain class through a TypeSpec.
  EXPECT_EQ(signature(false, types({t(box_of_int)})), "06 15 12 05 01 08");
  // The coded 06 is (1 << 2) | 2, row 1 of the TypeSpec table. The next line repeats the request
  // and must get the same row, not a new one.
  EXPECT_EQ(signature(false, types({t(emit_test::klass("Emit.Outer"))})), "06 12 06");
  EXPECT_EQ(signature(false, types({t(emit_test::klass("Emit.Outer"))})), "06 12 06");
  // A value type is introduced by 11 instead of 12, and 0a is (2 << 2) | 2, the second TypeSpec
  // row. These codes are row numbers, so reordering the expectations changes them.
  EXPECT_EQ(signature(false, types({t(emit_test::klass("Emit.Point"))})), "06 11 0a");
  // The local encoder accepts a missing module, while the field encoder reports an error.
  EXPECT_EQ(signature(false, types({t(vexa_defaults.string_class)}), false),
            "error: A field signature needs the module it belongs to");
}

// The definition alone must not be written as a plain class: it has the shape of Box of int, with
// 13 00 in place of 08. The reference is 05 again because each test starts with a fresh image.
TEST_F(EmitSignatures, AGenericDefinitionIsWrittenAsItsOpenInstance) {
  // Box`1 over its own parameter: 15 12, the definition's TypeRef, 1 argument, VAR 0.
  EXPECT_EQ(signature(false, types({t(emit_test::klass("Emit.Box`1"))})), "06 15 12 05 01 13 00");
}

TEST_F(EmitSignatures, ANestedClassReferencesItsEnclosingClassFirst) {
  VexaClass* inner = emit_test::klass("Emit.Outer/Inner");
  ASSERT_NE(inner, nullptr);
  // Inner is asked for first and still gets row 2, (2 << 2) | 1 = 9, because the row of its
  // enclosing class has to exist for its own row to refer to.
  EXPECT_EQ(vexa_dynimage_encode_typedef_or_ref_full(image_, &inner->byval_arg, false), (2u << 2) | 1);
  // Outer already has row 1, (1 << 2) | 1 = 5, from the call above, so this finds it and adds
  // nothing.
  EXPECT_EQ(vexa_dynimage_encode_typedef_or_ref_full(image_, &inner->nested_in->byval_arg, false), (1u << 2) | 1);
  EXPECT_EQ(vexa_dynimage_encode_typedef_or_ref_full(image_, &inner->byval_arg, false), (2u << 2) | 1);
  // Row numbers start at 1, so a next index of 3 means exactly two rows after three calls.
  EXPECT_EQ(image_->tables[0x01].next_idx, 3u);
}

}  // namespace
