// Marshalling descriptors: blobs to specs (optional items, custom marshallers,
// truncated blobs) and the native type chosen for managed types with and
// without a spec, with one fatal combination.
#include <gtest/gtest.h>

#include "metadata/loader/marshal-descriptor.h"
#include "signature-fixture.h"

namespace {

using namespace sig_test;
using Bytes = imagewriter::Bytes;

// The blob's own length prefix is the only bound handed to the parser, so each test chooses how
// many of the bytes behind it count. A null result means the blob was rejected. Any other result
// belongs to the caller, who releases it with vexa_metadata_free_marshal_spec.
VexaMarshalSpec* parse(const Bytes& blob) {
  // A test buffer outside any image: parse against no image (its extent is the blob's).
  return vexa_metadata_parse_marshal_spec_full(nullptr, nullptr, reinterpret_cast<const char*>(blob.data()));
}

TEST(MarshalSpec, BlobsToSpecs) {
  // Length 1 covers just the native type byte 0x2A. Optional items that are absent read as -1,
  // which keeps them distinct from a stored 0.
  VexaMarshalSpec* s = parse({0x01, 0x2A});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->native, (uint32_t)VEXA_NATIVE_LPARRAY);
  EXPECT_EQ(s->data.array_data.param_num, -1);
  EXPECT_EQ(s->data.array_data.num_elem, -1);
  EXPECT_EQ(s->data.array_data.elem_mult, -1);
  vexa_metadata_free_marshal_spec(s);

  s = parse({0x03, 0x2A, 0x08, 0x01, 0x05});  // length 3: the num_elem byte is outside
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->data.array_data.elem_type, 8);
  EXPECT_EQ(s->data.array_data.param_num, 1);
  EXPECT_EQ(s->data.array_data.num_elem, -1);
  EXPECT_EQ(s->data.array_data.elem_mult, -1);
  vexa_metadata_free_marshal_spec(s);

  // Length 5 reaches every item: 0x2A, element type 8, parameter 2, 0x10 = 16 elements, and the
  // final 1 as the multiplier.
  s = parse({0x05, 0x2A, 0x08, 0x02, 0x10, 0x01});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->data.array_data.param_num, 2);
  EXPECT_EQ(s->data.array_data.num_elem, 16);
  EXPECT_EQ(s->data.array_data.elem_mult, 1);
  vexa_metadata_free_marshal_spec(s);

  // A fixed-size string keeps its length in the array part of the union: 0x20 gives num_elem 32.
  s = parse({0x02, 0x17, 0x20});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->native, (uint32_t)VEXA_NATIVE_BYVALTSTR);
  EXPECT_EQ(s->data.array_data.num_elem, 32);
  vexa_metadata_free_marshal_spec(s);

  // The element type is one signed byte, not a compressed integer: 0xFE is 254 - 256 = -2. The
  // 0x03 after it is still read as the count.
  s = parse({0x03, 0x1D, 0xFE, 0x03});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->data.safearray_data.elem_type, -2);
  EXPECT_EQ(s->data.safearray_data.num_elem, 3);
  vexa_metadata_free_marshal_spec(s);

  Bytes custom = imagewriter::MarshalBuilder().custom("{guid}", "native", "My.Marshaler", "cookie!").take();
  // The builder yields the body alone, so the compressed length has to go in front before the blob
  // can be parsed.
  Bytes with_len = imagewriter::compressed((uint32_t)custom.size());
  with_len.insert(with_len.end(), custom.begin(), custom.end());
  s = parse(with_len);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->native, (uint32_t)VEXA_NATIVE_CUSTOM);
  EXPECT_STREQ(s->data.custom_data.custom_name, "My.Marshaler");
  EXPECT_STREQ(s->data.custom_data.cookie, "cookie!");
  vexa_metadata_free_marshal_spec(s);

  // A custom blob that ends inside its strings is rejected, at every length.
  for (size_t len = 1; len < custom.size(); len++) {
    // The prefix is rebuilt for each cut and states exactly the bytes that remain, so a rejection
    // comes from the missing string data and not from a wrong length. Nothing is freed because
    // null is the expected result.
    Bytes cut = imagewriter::compressed((uint32_t)len);
    cut.insert(cut.end(), custom.begin(), custom.begin() + (long)len);
    EXPECT_EQ(parse(cut), nullptr) << len;
  }
  // A length of zero leaves no room even for the native type byte.
  EXPECT_EQ(parse({0x00}), nullptr);
}

TEST(MarshalSpec, FieldMarshalRowsAreFoundByParent) {
  // The fixture image has no FieldMarshal rows.
  EXPECT_EQ(vexa_metadata_get_marshal_info(env().image, 0, 0), nullptr);
  // Both values of the last argument are tried, and each must answer null when there is no row to
  // find.
  EXPECT_EQ(vexa_metadata_get_marshal_info(env().image, 0, 1), nullptr);
}

// Each row is one call and its two results, the native type and the conversion. A spec is not
// simply echoed: int32 with a U4 spec still yields I4. Without a spec, unicode decides between
// LPWSTR and LPSTR for strings and between U2 and U1 for chars.
TEST(MarshalNativeType, WithAndWithoutSpecs) {
  Env& e = env();
  auto t = [](int et) { return vexa_metadata_get_builtin_type(et, 0); };
  struct {
    VexaType* type;
    int spec_native;  // -1: no spec
    int unicode;
    uint32_t native;
    int conv;
  } cases[] = {
      {t(VEXA_TYPE_BOOLEAN), -1, 0, VEXA_NATIVE_BOOLEAN, 2},
      {t(VEXA_TYPE_CHAR), -1, 1, VEXA_NATIVE_U2, 0},
      {t(VEXA_TYPE_CHAR), -1, 0, VEXA_NATIVE_U1, 0},
      {t(VEXA_TYPE_I4), -1, 0, VEXA_NATIVE_I4, 0},
      {t(VEXA_TYPE_R8), -1, 0, VEXA_NATIVE_R8, 0},
      {t(VEXA_TYPE_STRING), -1, 1, VEXA_NATIVE_LPWSTR, 7},
      {t(VEXA_TYPE_STRING), -1, 0, VEXA_NATIVE_LPSTR, 4},
      {t(VEXA_TYPE_I), -1, 0, VEXA_NATIVE_INT, 0},
      {t(VEXA_TYPE_U), -1, 0, VEXA_NATIVE_UINT, 0},
      {m_class_get_byval_arg(e.bar), -1, 0, VEXA_NATIVE_STRUCT, 0},
      {m_class_get_byval_arg(e.color), -1, 0, VEXA_NATIVE_U1, 0},
      {m_class_get_byval_arg(e.foo), -1, 0, VEXA_NATIVE_STRUCT, 28},
      {t(VEXA_TYPE_OBJECT), -1, 0, VEXA_NATIVE_STRUCT, 28},
      {vexa_metadata_get_builtin_type(VEXA_TYPE_I4, 1), VEXA_NATIVE_LPWSTR, 0, VEXA_NATIVE_UINT, 0},
      {t(VEXA_TYPE_BOOLEAN), VEXA_NATIVE_VARIANTBOOL, 0, VEXA_NATIVE_VARIANTBOOL, 1},
      {t(VEXA_TYPE_BOOLEAN), VEXA_NATIVE_U1, 0, VEXA_NATIVE_U1, 0},
      {t(VEXA_TYPE_STRING), VEXA_NATIVE_BYVALTSTR, 1, VEXA_NATIVE_BYVALTSTR, 13},
      {t(VEXA_TYPE_STRING), VEXA_NATIVE_BYVALTSTR, 0, VEXA_NATIVE_BYVALTSTR, 12},
      {t(VEXA_TYPE_STRING), VEXA_NATIVE_UTF8STR, 0, VEXA_NATIVE_UTF8STR, 35},
      {t(VEXA_TYPE_STRING), VEXA_NATIVE_BSTR, 0, VEXA_NATIVE_BSTR, 3},
      {m_class_get_byval_arg(e.foo), VEXA_NATIVE_IUNKNOWN, 0, VEXA_NATIVE_IUNKNOWN, 27},
      {t(VEXA_TYPE_OBJECT), VEXA_NATIVE_STRUCT, 0, VEXA_NATIVE_STRUCT, 0},
      {m_class_get_byval_arg(e.bar), VEXA_NATIVE_CUSTOM, 0, VEXA_NATIVE_CUSTOM, 0},
      {t(VEXA_TYPE_I4), VEXA_NATIVE_U4, 0, VEXA_NATIVE_I4, 0},
  };
  for (auto& c : cases) {
    VexaMarshalSpec spec{};
    // For -1 this stores a meaningless value, but the call below then passes a null spec and never
    // looks at it.
    spec.native = (uint32_t)c.spec_native;
    // No row expects -1, so a call that leaves conv unwritten fails here. Starting from 0 would
    // hide that in the many rows that expect 0.
    VexaMarshalConv conv = (VexaMarshalConv)-1;
    uint32_t native = vexa_type_to_unmanaged(c.type, c.spec_native < 0 ? nullptr : &spec, 0, c.unicode, &conv);
    EXPECT_EQ(native, c.native) << (int)c.type->type << " spec " << c.spec_native;
    EXPECT_EQ((int)conv, c.conv) << (int)c.type->type << " spec " << c.spec_native;
  }
  VexaError error;
  error_init(&error);
  // The signature bytes 0x1D 0x08 encode a one-dimensional int32 array, which needs an element
  // type and so cannot come from the builtin lookup used in the table.
  VexaType* arr = parse_type({0x1D, 0x08}, &error);
  VexaMarshalConv conv;
  EXPECT_EQ(vexa_type_to_unmanaged(arr, nullptr, 0, 0, &conv), (uint32_t)VEXA_NATIVE_LPARRAY);
  EXPECT_EQ(conv, VEXA_MARSHAL_CONV_ARRAY_LPARRAY);
  // The same array with a by-value spec must change both results. Since conv still holds the
  // LPARRAY conversion from the call before, a stale value would fail the last check.
  VexaMarshalSpec byval{};
  byval.native = VEXA_NATIVE_BYVALARRAY;
  EXPECT_EQ(vexa_type_to_unmanaged(arr, &byval, 0, 0, &conv), (uint32_t)VEXA_NATIVE_BYVALARRAY);
  EXPECT_EQ(conv, VEXA_MARSHAL_CONV_ARRAY_BYVALARRAY);
}

TEST(MarshalNativeTypeDeathTest, RejectedCombinationIsFatal) {
  VexaMarshalSpec spec{};
  spec.native = VEXA_NATIVE_LPSTR;
  // EXPECT_DEATH runs the call in a child process and matches the text against its stderr, so the
  // test process survives. The 14 in the message is LPSTR's value 0x14 in hexadecimal.
  EXPECT_DEATH(vexa_type_to_unmanaged(vexa_metadata_get_builtin_type(VEXA_TYPE_BOOLEAN, 0), &spec, 0, 0, nullptr),
               "cant marshal bool to native type 14");
}

}  // namespace
