// Custom-attribute blobs decoded against the fixture's constructors: every
// kind of fixed argument, every OBJECT tag, arrays (null, empty, short,
// huge counts, nesting), named fields and properties, and the bounds and
// format errors, first into native records, then into managed objects.
#include <string>

#include "attr-fixture.h"
#include "metadata/objects/object.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"

namespace {

using attr_test::hex;
using attr_test::method;
using attr_test::render;
// The managed decoder's empty string is the root domain's.
class CustomAttrDecode : public obj_test::HandleScopeTest {
 protected:
  void SetUp() override {
    obj_test::HandleScopeTest::SetUp();
    // The return value is dropped because the call is wanted for its effect: a root domain has to
    // exist before a test decodes an empty string such as the blob "01 00 00" into a managed
    // object.
    obj_test::root_domain();
  }
};

// Spelled the way attr_test::error_text joins its pieces: "error: ", then namespace, dot and
// exception name for a VEXA_ERROR_GENERIC, then ": " and the plain message. It stays a string
// literal so that it can also fill Case::expected, as the last managed row does.
#define FORMAT_ERROR \
  "error: System.Reflection.CustomAttributeFormatException: Binary format of the specified custom attribute was invalid."

// Fixed arguments, then "; name=value" per named argument, or "error: ...".
std::string decode_native(const char* ctor, const std::string& blob) {
  VexaMethod* m = method("Attrs.Args", ctor);
  // A description that matches no constructor becomes text that no row expects, so the row fails
  // with the constructor's name in the message and the decoder is not called with a null method.
  if (!m) return std::string("no constructor ") + ctor;
  VexaError error;
  VexaDecodeCustomAttr* d =
      vexa_reflection_create_custom_attr_data_args_noalloc(attr_test::attrs(), m, blob.data(), (uint32_t)blob.size(),
                                                           &error);
  // A null result is the failure signal, and error is read on this path alone. error_text also
  // cleans the error up, so it must be called once per failure.
  if (!d) {
    return attr_test::error_text(&error);
  }
  std::string out;
  // A null record renders as "null", which is how a null string argument appears. Two arguments
  // give "18:..., 19:...", and a constructor without parameters adds nothing, so the output then
  // starts at the "; " of the first named argument.
  for (int32_t i = 0; i < d->typed_args_num; i++) out += (i ? ", " : "") + render(d->typed_args[i]);
  for (int32_t j = 0; j < d->named_args_num; j++) {
    // named_args_info and named_args run in parallel: entry j of one describes the value in entry
    // j of the other.
    const VexaCattrNamedArg& info = d->named_args_info[j];
    // An entry with neither field nor property is one the decoder skipped. It prints as "?", and
    // its missing value as "null", which gives "; ?=null".
    const char* name = info.field ? info.field->name : info.prop ? info.prop->name : "?";
    out += std::string("; ") + name + "=" + render(d->named_args[j]);
  }
  // The records belong to this function. By now out holds rendered copies of everything, so
  // nothing returned refers to them or to the blob.
  vexa_reflection_free_custom_attr_data_args_noalloc(d);
  return out;
}

// Text pieces of the blobs below.
#define ABC "03 61 62 63"
// The first byte is the length of the text after it: 0D is 13, and 13 bytes follow. Changing a
// name means changing this byte too, or the decoder reads the rest of the blob from the wrong
// place.
#define SYSTEM_STRING "0D 53 79 73 74 65 6D 2E 53 74 72 69 6E 67"
#define ATTRS_COLOR "0B 41 74 74 72 73 2E 43 6F 6C 6F 72"
#define COUNT "05 43 6F 75 6E 74"
// A two-byte count of zero named arguments. Rows paste it straight after a digit, so "2A 00 00 00"
// NO_NAMED becomes "2A 00 00 0000 00". hex() still reads that correctly because it takes two
// digits at a time and skips spaces between pairs.
#define NO_NAMED "00 00"

// One table row. blob is hex text for hex() and doubles as the trace label of a failure. expected
// is null in the tables where every row must give the same format error, which the loop compares
// against instead.
struct Case {
  const char* ctor;
  const char* blob;
  const char* expected;
};

TEST_F(CustomAttrDecode, FixedArgumentsOfEveryKindDecodeNatively) {
  ASSERT_NE(attr_test::attrs(), nullptr);
  // Raw values are printed as the bytes lie in memory, so int 42 is "08:2a000000", low byte first.
  // Codes 18 and 19 reach the default of raw_bytes and print 8 bytes. Nulls differ by place: a
  // null Type argument is a record with a null value, "type(null)", while inside a Type array
  // render_array prints plain "null". An OBJECT element keeps its tag, as in "obj0e(null)".
  const Case cases[] = {
      {"Args:.ctor(int)", "01 00 2A 00 00 00" NO_NAMED, "08:2a000000"},
      {"Args:.ctor(bool,char,sbyte,byte,int16,uint16,int,uint,long,ulong,single,double)",
       "01 00 01 41 00 FF 02 FE FF 03 00 04 00 00 00 05 00 00 00 06 00 00 00 00 00 00 00 07 00 00 00 00 00 00 80"
       " 00 00 80 3F 00 00 00 00 00 00 F0 3F" NO_NAMED,
       "02:01, 03:4100, 04:ff, 05:02, 06:feff, 07:0300, 08:04000000, 09:05000000, 0a:0600000000000000, "
       "0b:0700000000000080, 0c:0000803f, 0d:000000000000f03f"},
      {"Args:.ctor(intptr,uintptr)", "01 00 01 00 00 00 00 00 00 00 02 00 00 00 00 00 00 00" NO_NAMED,
       "18:0100000000000000, 19:0200000000000000"},
      {"Args:.ctor(string)", "01 00 " ABC NO_NAMED, "\"abc\""},
      {"Args:.ctor(string)", "01 00 00" NO_NAMED, "\"\""},
      {"Args:.ctor(string)", "01 00 FF" NO_NAMED, "null"},
      {"Args:.ctor(Type)", "01 00 " SYSTEM_STRING NO_NAMED, "type(System.String)"},
      {"Args:.ctor(Type)", "01 00 " ATTRS_COLOR NO_NAMED, "type(Attrs.Color)"},
      {"Args:.ctor(Type)", "01 00 FF" NO_NAMED, "type(null)"},
      {"Args:.ctor(Color)", "01 00 01 00" NO_NAMED, "11:0100"},
      {"Args:.ctor(Color[])", "01 00 02 00 00 00 01 00 02 00" NO_NAMED, "[11:0100, 11:0200]"},
      {"Args:.ctor(int[])", "01 00 02 00 00 00 01 00 00 00 02 00 00 00" NO_NAMED, "[08:01000000, 08:02000000]"},
      {"Args:.ctor(int[])", "01 00 00 00 00 00" NO_NAMED, "[]"},
      {"Args:.ctor(int[])", "01 00 FF FF FF FF" NO_NAMED, "null"},
      {"Args:.ctor(string[])", "01 00 03 00 00 00 " ABC " FF 00" NO_NAMED, "[\"abc\", null, \"\"]"},
      // OBJECT: every tag.
      {"Args:.ctor(object)", "01 00 08 2A 00 00 00" NO_NAMED, "obj08(08:2a000000)"},
      {"Args:.ctor(object)", "01 00 02 01" NO_NAMED, "obj02(02:01)"},
      {"Args:.ctor(object)", "01 00 0E " ABC NO_NAMED, "obj0e(\"abc\")"},
      {"Args:.ctor(object)", "01 00 0E FF" NO_NAMED, "obj0e(null)"},
      {"Args:.ctor(object)", "01 00 50 " SYSTEM_STRING NO_NAMED, "obj50(System.String)"},
      {"Args:.ctor(object)", "01 00 55 " ATTRS_COLOR " 01 00" NO_NAMED, "obj55(11:0100)"},
      {"Args:.ctor(object)", "01 00 1D 08 01 00 00 00 07 00 00 00" NO_NAMED, "obj1d([08:07000000])"},
      {"Args:.ctor(object)", "01 00 1D 55 " ATTRS_COLOR " 01 00 00 00 02 00" NO_NAMED, "obj1d([11:0200])"},
      {"Args:.ctor(object)", "01 00 1D 50 02 00 00 00 " SYSTEM_STRING " FF" NO_NAMED,
       "obj1d([type(System.String), null])"},
      {"Args:.ctor(object)", "01 00 1D 51 02 00 00 00 08 01 00 00 00 0E " ABC NO_NAMED,
       "obj1d([obj08(08:01000000), obj0e(\"abc\")])"},
      {"Args:.ctor(object)", "01 00 1D 0E FF FF FF FF" NO_NAMED, "obj1d(null)"},
      {"Args:.ctor(object[])", "01 00 02 00 00 00 0E FF 1D 08 00 00 00 00" NO_NAMED, "[obj0e(null), obj1d([])]"},
  };
  for (const Case& c : cases) {
    // The constructor is often the same from row to row, so the blob is what identifies a failing
    // one. EXPECT_EQ lets the remaining rows run after a failure.
    SCOPED_TRACE(c.blob);
    EXPECT_EQ(decode_native(c.ctor, hex(c.blob)), c.expected);
  }
}

TEST_F(CustomAttrDecode, NamedFieldsAndPropertiesDecodeByTheMembersType) {
  ASSERT_NE(attr_test::attrs(), nullptr);
  // After the fixed arguments comes a two-byte count, then for each named argument a kind byte (53
  // field, 54 property), a type, a length-prefixed name and the value. In the first row the count
  // is 1, the kind 53, the type 08, the name COUNT and the value 07 00 00 00, giving ";
  // Count=08:07000000".
  const Case cases[] = {
      {"Args:.ctor()", "01 00 01 00 53 08 " COUNT " 07 00 00 00", "; Count=08:07000000"},
      // The blob's type byte is not used: the field's declared type is.
      {"Args:.ctor()", "01 00 01 00 53 0E " COUNT " 07 00 00 00", "; Count=08:07000000"},
      {"Args:.ctor()", "01 00 01 00 54 08 04 50 72 6F 70 09 00 00 00", "; Prop=08:09000000"},
      // A setter-only property's value has the setter's parameter type.
      {"Args:.ctor()", "01 00 01 00 54 0E 09 57 72 69 74 65 4F 6E 6C 79 " ABC, "; WriteOnly=\"abc\""},
      // Array and enumeration type bytes carry an element byte and a name.
      {"Args:.ctor()", "01 00 01 00 53 1D 55 " ATTRS_COLOR " " COUNT " 05 00 00 00", "; Count=08:05000000"},
      {"Args:.ctor(int)", "01 00 01 00 00 00 02 00 53 08 " COUNT " 02 00 00 00 53 0E 04 54 65 78 74 FF",
       "08:01000000; Count=08:02000000; Text=null"},
      // Another kind byte: skipped after its name, its value left unread.
      {"Args:.ctor()", "01 00 01 00 99 08 " COUNT, "; ?=null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blob);
    EXPECT_EQ(decode_native(c.ctor, hex(c.blob)), c.expected);
  }
}

TEST_F(CustomAttrDecode, DamagedBlobsAreFormatErrors) {
  ASSERT_NE(attr_test::attrs(), nullptr);
  const std::string format = std::string(FORMAT_ERROR);
  // Some rows fail later than they seem to. With "2A 00 00" the int borrows a byte from NO_NAMED,
  // leaving one byte where the named count needs two; the string of length 3 with two letters does
  // the same. The int[] count of 3 needs 12 bytes and 10 remain. FF FF FF 7F is 2147483647
  // elements, whose size in bytes overflows 32 bits, and FE FF FF FF is one below the count that
  // means null.
  const Case cases[] = {
      {"Args:.ctor()", "", nullptr},
      {"Args:.ctor()", "01", nullptr},
      {"Args:.ctor()", "02 00 00 00", nullptr},
      // Ends right after the fixed arguments: no named count.
      {"Args:.ctor(int)", "01 00 2A 00 00 00", nullptr},
      {"Args:.ctor(int)", "01 00 2A 00 00" NO_NAMED, nullptr},
      {"Args:.ctor(string)", "01 00 03 61 62" NO_NAMED, nullptr},
      {"Args:.ctor(string)", "01 00 80", nullptr},
      // 0xFF starts a four-byte length in a type name without a null marker.
      {"Args:.ctor(object)", "01 00 50 FF" NO_NAMED, nullptr},
      {"Args:.ctor(object)", "01 00 51 00" NO_NAMED, nullptr},
      {"Args:.ctor(object)", "01 00 18 00 00 00 00 00 00 00 00" NO_NAMED, nullptr},
      {"Args:.ctor(object)", "01 00 1D 18 00 00 00 00" NO_NAMED, nullptr},
      {"Args:.ctor(object)", "01 00", nullptr},
      // Counts the remaining bytes cannot hold fail before anything is made.
      {"Args:.ctor(int[])", "01 00 03 00 00 00 01 00 00 00 02 00 00 00" NO_NAMED, nullptr},
      {"Args:.ctor(int[])", "01 00 FF FF FF 7F" NO_NAMED, nullptr},
      {"Args:.ctor(string[])", "01 00 FE FF FF FF 00" NO_NAMED, nullptr},
      {"Args:.ctor(object[])", "01 00 00 00 00 10 0E FF" NO_NAMED, nullptr},
      // An enumeration tag must name an enumeration.
      {"Args:.ctor(object)", "01 00 55 " SYSTEM_STRING " 00" NO_NAMED, nullptr},
      // Pointers are not attribute arguments.
      {"Args:.ctor(int*)", "01 00 00 00 00 00 00 00 00 00" NO_NAMED, nullptr},
      // Named arguments: missing member, getter-only property, truncation.
      {"Args:.ctor()", "01 00 01 00 53 08 04 4E 6F 70 65 00 00 00 00", nullptr},
      {"Args:.ctor()", "01 00 01 00 54 0E 08 52 65 61 64 4F 6E 6C 79 FF", nullptr},
      {"Args:.ctor()", "01 00 01 00 53", nullptr},
      {"Args:.ctor()", "01 00 01 00 53 08 " COUNT " 07 00", nullptr},
      {"Args:.ctor()", "01 00 02 00 53 08 " COUNT " 07 00 00 00", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blob);
    EXPECT_EQ(decode_native(c.ctor, hex(c.blob)), format);
  }
}

TEST_F(CustomAttrDecode, TypeNamesThatResolveToNothingNameTheText) {
  ASSERT_NE(attr_test::attrs(), nullptr);
  std::string got = decode_native("Args:.ctor(Type)", hex("01 00 04 4E 6F 70 65" NO_NAMED));
  // rfind with position 0 can match only at the start, so this is a prefix test and leaves the
  // loader's own wording after the colon open. No exception name follows "error: ", so this
  // error's code is not VEXA_ERROR_GENERIC.
  EXPECT_EQ(got.rfind("error: Could not load type Nope while decoding custom attribute: ", 0), 0u) << got;
  // Tag 55 with an unknown name has its own message. A name that resolves to a type that is not an
  // enumeration is a format error instead, as in DamagedBlobsAreFormatErrors.
  got = decode_native("Args:.ctor(object)", hex("01 00 55 04 4E 6F 70 65 01 00" NO_NAMED));
  EXPECT_EQ(got.rfind("error: Could not load enum type Nope while decoding custom attribute: ", 0), 0u) << got;
}

// OBJECT arrays of OBJECT arrays: the blob decides the depth, which is
// bounded.
TEST_F(CustomAttrDecode, NestingThroughObjectArraysIsBounded) {
  ASSERT_NE(attr_test::attrs(), nullptr);
  auto nested = [](int depth) {
    std::string blob = hex("01 00");
    // Each level adds six bytes: tag 1D for an array, element type 51 for OBJECT, and a count of
    // 1. The single element then starts with its own tag, which is either the next level's 1D or
    // the final 08 of the int. Depth 1 renders as "obj1d([obj08(08:2a000000)])".
    for (int i = 0; i < depth; i++) blob += hex("1D 51 01 00 00 00");
    return blob + hex("08 2A 00 00 00" NO_NAMED);
  };
  EXPECT_NE(decode_native("Args:.ctor(object)", nested(8)).find("obj08(08:2a000000)"), std::string::npos);
  // This blob is well formed at about 30,000 bytes and each count of 1 fits the bytes left, so
  // nothing but the depth can be refused. The two checks allow any limit that accepts 8 levels and
  // rejects 5000.
  EXPECT_EQ(decode_native("Args:.ctor(object)", nested(5000)), std::string(FORMAT_ERROR));
}

// ---- Managed values --------------------------------------------------------

std::string render_object(VexaObject* obj) {
  if (!obj) return "null";
  VexaClass* k = vexa_object_get_class(obj);
  if (k == vexa_defaults.string_class) return "\"" + obj_test::text(obj) + "\"";
  // A Type object is recognised by its exact class. Its VexaType pointer is read from the first
  // slot after the object header, so this line depends on that field staying first in the layout.
  if (k == vexa_defaults.runtimetype_class)
    return "type(" + attr_test::type_name(*reinterpret_cast<VexaType**>(obj + 1)) + ")";
  // A non-zero rank marks an array. This must come before the unboxing at the end, which would
  // take the array's header fields for a value.
  if (k->rank) {
    auto* arr = reinterpret_cast<VexaArray*>(obj);
    VexaClass* e = k->element_class;
    std::string out = std::string(e->name) + "[](";
    int32_t size = vexa_array_element_size(k);
    for (uint32_t i = 0; i < arr->max_length; i++) {
      if (i) out += ", ";
      char* slot = vexa_array_addr_with_size(arr, size, i);
      // Value elements lie inline in the slot and print as hex, so a Color[] gives "Color[](0100,
      // 0200)" with size 2. For reference elements the slot holds an object pointer, which is
      // rendered recursively and may be null.
      out += m_class_is_valuetype(e) ? attr_test::bytes_hex(slot, (size_t)size)
                                     : render_object(*reinterpret_cast<VexaObject**>(slot));
    }
    return out + ")";
  }
  // Whatever is left is taken to be a boxed value type: the class name, then the payload without
  // the object header, as in "Int32(2a000000)". Another reference class would need a branch of its
  // own above.
  int32_t size = vexa_class_value_size(k, nullptr);
  return std::string(k->name) + "(" + attr_test::bytes_hex(vexa_object_unbox(obj), (size_t)size) + ")";
}

std::string decode_managed(const char* ctor, const std::string& blob) {
  VexaMethod* m = method("Attrs.Args", ctor);
  if (!m) return std::string("no constructor ") + ctor;
  // Both handles start out null and the decoder stores its arrays through them, so a null *typed
  // afterwards means that it produced no arguments.
  VexaObjectHandle typed = vexa_handle_new(nullptr, nullptr);
  VexaObjectHandle named = vexa_handle_new(nullptr, nullptr);
  VexaCattrNamedArg* info = nullptr;
  VexaError error;
  vexa_reflection_create_custom_attr_data_args(attr_test::attrs(), m,
                                               reinterpret_cast<const unsigned char*>(blob.data()),
                                               (uint32_t)blob.size(), typed, named, &info, &error);
  if (!is_ok(&error)) {
    // On failure the decoder must leave info null, because this path returns without freeing it.
    // The check runs for every failing blob that any test passes through here.
    EXPECT_EQ(info, nullptr);
    return attr_test::error_text(&error);
  }
  // No error and no array: the managed decoder quietly ignores a blob without the 01 00 prolog,
  // whereas the native one reports "01" as a format error.
  if (!*typed) return "nothing";
  std::string out = render_object(*typed);
  if (*named) out += " " + render_object(*named);
  // The info array passes to the caller. The output shows named values without their names, so it
  // is released unread.
  vexaeg_g_free(info);
  return out;
}

TEST_F(CustomAttrDecode, ManagedDecodingMakesStringsBoxesArraysAndTypes) {
  ASSERT_NE(attr_test::attrs(), nullptr);
  // The first array holds the fixed arguments and the second the named values in blob order,
  // fields and properties together. Single values are boxed into Object[], but arrays keep their
  // element type: Color[] holds bare two-byte values, element code 50 makes a Type[], and 51 an
  // Object[] whose int is boxed.
  const Case cases[] = {
      {"Args:.ctor(int)", "01 00 2A 00 00 00" NO_NAMED, "Object[](Int32(2a000000)) Object[]()"},
      {"Args:.ctor(intptr,uintptr)", "01 00 01 00 00 00 00 00 00 00 02 00 00 00 00 00 00 00" NO_NAMED,
       "Object[](IntPtr(0100000000000000), UIntPtr(0200000000000000)) Object[]()"},
      {"Args:.ctor(string)", "01 00 " ABC NO_NAMED, "Object[](\"abc\") Object[]()"},
      {"Args:.ctor(string)", "01 00 00" NO_NAMED, "Object[](\"\") Object[]()"},
      {"Args:.ctor(string)", "01 00 FF" NO_NAMED, "Object[](null) Object[]()"},
      {"Args:.ctor(Type)", "01 00 " SYSTEM_STRING NO_NAMED, "Object[](type(System.String)) Object[]()"},
      {"Args:.ctor(Color)", "01 00 01 00" NO_NAMED, "Object[](Color(0100)) Object[]()"},
      {"Args:.ctor(Color[])", "01 00 02 00 00 00 01 00 02 00" NO_NAMED, "Object[](Color[](0100, 0200)) Object[]()"},
      {"Args:.ctor(int[])", "01 00 FF FF FF FF" NO_NAMED, "Object[](null) Object[]()"},
      {"Args:.ctor(string[])", "01 00 02 00 00 00 " ABC " FF" NO_NAMED,
       "Object[](String[](\"abc\", null)) Object[]()"},
      {"Args:.ctor(object)", "01 00 55 " ATTRS_COLOR " 02 00" NO_NAMED, "Object[](Color(0200)) Object[]()"},
      {"Args:.ctor(object)", "01 00 50 " SYSTEM_STRING NO_NAMED, "Object[](type(System.String)) Object[]()"},
      {"Args:.ctor(object)", "01 00 1D 51 02 00 00 00 08 01 00 00 00 0E " ABC NO_NAMED,
       "Object[](Object[](Int32(01000000), \"abc\")) Object[]()"},
      {"Args:.ctor(object)", "01 00 1D 50 01 00 00 00 " SYSTEM_STRING NO_NAMED,
       "Object[](Type[](type(System.String))) Object[]()"},
      {"Args:.ctor()", "01 00 02 00 53 08 " COUNT " 02 00 00 00 54 08 04 50 72 6F 70 03 00 00 00",
       "Object[]() Object[](Int32(02000000), Int32(03000000))"},
      // Too short or another prolog: no arguments and no error.
      {"Args:.ctor(int)", "01", "nothing"},
      {"Args:.ctor(int)", "00 01 2A 00 00 00" NO_NAMED, "nothing"},
      {"Args:.ctor(int)", "01 00 2A 00 00 00", FORMAT_ERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blob);
    EXPECT_EQ(decode_managed(c.ctor, hex(c.blob)), c.expected);
  }
}

TEST_F(CustomAttrDecode, ManagedDecodingRejectsWhatTheNativeOneRejects) {
  ASSERT_NE(attr_test::attrs(), nullptr);
  const std::string format = std::string(FORMAT_ERROR);
  // Each row starts with a valid 01 00 prolog, since without it the managed decoder returns
  // "nothing" and not an error. The rows cover oversized counts, a getter-only property, a missing
  // field and a truncated type name.
  const Case cases[] = {
      {"Args:.ctor(int[])", "01 00 FF FF FF 7F" NO_NAMED, nullptr},
      {"Args:.ctor(object[])", "01 00 00 00 00 10 0E FF" NO_NAMED, nullptr},
      {"Args:.ctor()", "01 00 01 00 54 0E 08 52 65 61 64 4F 6E 6C 79 FF", nullptr},
      {"Args:.ctor()", "01 00 01 00 53 08 04 4E 6F 70 65 00 00 00 00", nullptr},
      {"Args:.ctor(object)", "01 00 50 FF" NO_NAMED, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blob);
    EXPECT_EQ(decode_managed(c.ctor, hex(c.blob)), format);
  }
}

}  // namespace
