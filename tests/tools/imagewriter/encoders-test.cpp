// Encoders checked against byte sequences worked out by hand from ECMA-335
// II.23 (blobs) and II.25.4 (method bodies).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "tools/imagewriter/blob-encoders.h"

namespace iw = imagewriter;
using iw::Bytes;

namespace {

// Compares the output of the blob, signature, method-body, user-string and runtime-config encoders
// with expected bytes written as hex text. H turns that text into Bytes, ignoring the spaces,
// which only group the digits for the reader, and cat joins pieces such as a header and its code.
// Most tests are tables of an input beside its hex, and inputs that have no encoding must throw
// iw::Error.
Bytes H(const char* hex) {
  Bytes out;
  unsigned v;
  int n;
  // The count from %n is not part of sscanf's result, so a parsed byte gives 1 and n says how far
  // to advance. At the end of the text nothing is parsed and the loop stops.
  while (sscanf(hex, " %2x%n", &v, &n) == 1) {
    out.push_back(static_cast<uint8_t>(v));
    hex += n;
  }
  return out;
}

Bytes cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A TypeDefOrRef index is the row shifted left by two plus a tag: 0 for TypeDef, 1 for TypeRef, 2
// for TypeSpec. TypeRef row 1 gives 1 * 4 + 1 = 5.
constexpr uint32_t kTypeRef1 = 0x01000001;   // coded TypeDefOrRef 0x05
constexpr uint32_t kTypeRef2 = 0x01000002;   // 0x09
// Row 0x40 is chosen because its index passes 0x7F, the largest value that fits one compressed
// byte.
constexpr uint32_t kTypeRef64 = 0x01000040;  // 0x101 -> 81 01
constexpr uint32_t kTypeDef2 = 0x02000002;   // 0x08

TEST(Compressed, UnsignedAndSignedFormsMatchEcmaExamples) {
  // The values sit on both sides of each size change: one byte up to 0x7F, two up to 0x3FFF with
  // the top bits 10, four up to 0x1FFFFFFF with the top bits 110. So 0x2E57 becomes 0x8000 +
  // 0x2E57 = AE 57.
  const struct { uint32_t v; const char* hex; } unsigned_cases[] = {
      {0x03, "03"}, {0x7F, "7F"}, {0x80, "80 80"}, {0x2E57, "AE 57"}, {0x3FFF, "BF FF"},
      {0x4000, "C0 00 40 00"}, {0x1FFFFFFF, "DF FF FF FF"}};
  for (const auto& c : unsigned_cases) EXPECT_EQ(iw::compressed(c.v), H(c.hex)) << c.v;
  EXPECT_THROW(iw::compressed(0x20000000), iw::Error);

  // The signed form rotates the value left by one within 7, 14 or 29 bits, which moves the sign
  // into bit 0. For -3 the seven bits 1111101 become 1111011, or 7B; 64 no longer fits seven
  // signed bits and takes two bytes.
  const struct { int32_t v; const char* hex; } signed_cases[] = {
      {3, "06"}, {-3, "7B"}, {64, "80 80"}, {-64, "01"}, {63, "7E"}, {8192, "C0 00 40 00"},
      {-8192, "80 01"}, {268435455, "DF FF FF FE"}, {-268435456, "C0 00 00 01"}};
  for (const auto& c : signed_cases) EXPECT_EQ(iw::compressed_signed(c.v), H(c.hex)) << c.v;
  EXPECT_THROW(iw::compressed_signed(1 << 28), iw::Error);
}

// The tag width depends on the kind of index: two bits for TypeDefOrRef and ResolutionScope, three
// for CustomAttributeType and MemberRefParent, five for HasCustomAttribute.
TEST(CodedIndex, TagsAndRejectedTables) {
  EXPECT_EQ(iw::encode_coded_index(iw::Coded::TypeDefOrRef, 0x01000003), (3u << 2) | 1);
  EXPECT_EQ(iw::encode_coded_index(iw::Coded::TypeDefOrRef, 0x1B000001), (1u << 2) | 2);
  EXPECT_EQ(iw::encode_coded_index(iw::Coded::CustomAttributeType, 0x0A000002), (2u << 3) | 3);
  EXPECT_EQ(iw::encode_coded_index(iw::Coded::HasCustomAttribute, 0x2B000001), (1u << 5) | 21);
  EXPECT_EQ(iw::encode_coded_index(iw::Coded::ResolutionScope, 0x23000001), (1u << 2) | 2);
  EXPECT_EQ(iw::encode_coded_index(iw::Coded::MemberRefParent, 0x1B000004), (4u << 3) | 4);
  // A nil token is valid here and encodes as 0, as for a type that extends nothing.
  EXPECT_EQ(iw::encode_coded_index(iw::Coded::TypeDefOrRef, 0), 0u);
  // Table 0x0C is CustomAttribute itself, which cannot carry attributes, and 0x06 below is
  // MethodDef, which is not a type.
  EXPECT_THROW(iw::encode_coded_index(iw::Coded::HasCustomAttribute, 0x0C000001), iw::Error);
  EXPECT_THROW(iw::encode_coded_index(iw::Coded::TypeDefOrRef, 0x06000001), iw::Error);
}

TEST(Signature, EveryShapeEncodesAsWorkedOut) {
  using S = iw::SigBuilder;
  // The builder appends in call order, so an array is written in two calls with its element type
  // between them. In float64[-1...2, 5], 02 is the rank, 02 04 05 the two sizes (-1 to 2 is four
  // elements) and 02 7F 00 the two lower bounds, -1 being 7F in signed form. The vararg count of 2
  // leaves out the sentinel 41.
  const struct { const char* what; std::function<void(S&)> build; const char* hex; } cases[] = {
      {"instance void (int32, string)",
       [](S& s) { s.method(iw::CC_HASTHIS, 2).type(iw::ET_VOID).type(iw::ET_I4).type(iw::ET_STRING); },
       "20 02 01 08 0E"},
      {"!!0 M<T>(class List`1<!!0>)",
       [](S& s) { s.method(iw::CC_DEFAULT, 1, 1).mvar(0).generic_inst(false, kTypeRef1, 1).mvar(0); },
       "10 01 01 1E 00 15 12 05 01 1E 00"},
      {"valuetype Pair<int32, !1>",
       [](S& s) { s.generic_inst(true, kTypeDef2, 2).type(iw::ET_I4).var(1); }, "15 11 08 02 08 13 01"},
      {"field int32 modreq(IsVolatile)", [](S& s) { s.field().modreq(kTypeRef2).type(iw::ET_I4); }, "06 1F 09 08"},
      {"field int32 modopt(TD2) modreq(TR64)",
       [](S& s) { s.field().modopt(kTypeDef2).modreq(kTypeRef64).type(iw::ET_I4); }, "06 20 08 1F 81 01 08"},
      {"field int32[0...,0...]",
       [](S& s) { s.field().array().type(iw::ET_I4).array_shape(2, {}, {0, 0}); }, "06 14 08 02 00 02 00 00"},
      {"float64[-1...2, 5]",
       [](S& s) { s.array().type(iw::ET_R8).array_shape(2, {4, 5}, {-1, 0}); }, "14 0D 02 02 04 05 02 7F 00"},
      {"locals (int32& pinned, string[])",
       [](S& s) { s.locals(2).pinned().byref().type(iw::ET_I4).szarray().type(iw::ET_STRING); },
       "07 02 45 10 08 1D 0E"},
      {"vararg void (int32, ..., float64)",
       [](S& s) { s.method(iw::CC_VARARG, 2).type(iw::ET_VOID).type(iw::ET_I4).sentinel().type(iw::ET_R8); },
       "05 02 01 08 41 0D"},
      {"field method void *()", [](S& s) { s.field().fnptr().method(iw::CC_DEFAULT, 0).type(iw::ET_VOID); },
       "06 1B 00 00 01"},
      {"unmanaged modopt(CallConv) void ()",
       [](S& s) { s.method(iw::CC_UNMANAGED, 0).modopt(kTypeRef1).type(iw::ET_VOID); }, "09 00 20 05 01"},
      {"instance property int32 (int32)",
       [](S& s) { s.property(true, 1).type(iw::ET_I4).type(iw::ET_I4); }, "28 01 08 08"},
      {"method spec <int32, class TR1>", [](S& s) { s.method_spec(2).type(iw::ET_I4).class_(kTypeRef1); },
       "0A 02 08 12 05"},
      {"field void*, typedref, native int",
       [](S& s) { s.field().ptr().type(iw::ET_VOID).typedbyref().type(iw::ET_I); }, "06 0F 01 16 18"},
  };
  for (const auto& c : cases) {
    S s;
    c.build(s);
    EXPECT_EQ(s.bytes, H(c.hex)) << c.what;
  }
  // Unlike the bare coded index, a class element must name a type, so the nil token is refused.
  EXPECT_THROW(S().class_(0), iw::Error);
}

TEST(CustomAttributeBlob, FixedNamedNullAndBoxedArguments) {
  using CA = iw::CustomAttributeBuilder;
  // After the prolog 01 00 come the fixed arguments, then a two-byte count of named ones. 54 marks
  // a property (53 a field), 02 its bool type, 01 50 the name P, and the last 01 is true.
  EXPECT_EQ(CA().string("ab").u32(5).num_named(1).named(true).elem_type(iw::ET_BOOLEAN).name("P").boolean(true).bytes,
            H("01 00 02 61 62 05 00 00 00 01 00 54 02 01 50 01"));
  // A null string is the single byte FF, which cannot be mistaken for a length.
  EXPECT_EQ(CA().string(std::nullopt).num_named(0).bytes, H("01 00 FF 00 00"));
  EXPECT_EQ(CA(false).named(false).enum_type("E").name("F").u32(3).bytes, H("53 55 01 45 01 46 03 00 00 00"));
  // CA(false) leaves out the prolog. A boxed value states its real type, 08 for int32, before the
  // value.
  EXPECT_EQ(CA(false).elem_type(iw::ET_CA_BOXED).elem_type(iw::ET_I4).u32(7).bytes, H("51 08 07 00 00 00"));
  EXPECT_EQ(CA(false).array_length(2).u8(1).u8(2).array_length(std::nullopt).bytes,
            H("02 00 00 00 01 02 FF FF FF FF"));
  EXPECT_EQ(CA(false).r8(1.0).r4(-2.0f).bytes, H("00 00 00 00 00 00 F0 3F 00 00 00 C0"));
}

TEST(MarshalBlob, OptionalItemsAndCustomMarshaler) {
  using M = iw::MarshalBuilder;
  EXPECT_EQ(M().lparray(iw::NATIVE_I4).bytes, H("2A 07"));
  // The optional items follow the element type in fixed order: parameter index 2, element count
  // 0x80 compressed to 80 80, and flags 1. Omitted ones leave no bytes.
  EXPECT_EQ(M().lparray(iw::NATIVE_I4, 2, 0x80, 1).bytes, H("2A 07 02 80 80 01"));
  EXPECT_EQ(M().fixed_array(16, iw::NATIVE_U1).bytes, H("1E 10 04"));
  EXPECT_EQ(M().safe_array(3).bytes, H("1D 03"));
  EXPECT_EQ(M().custom("", "", "My.M", "ck").bytes, H("2C 00 00 04 4D 79 2E 4D 02 63 6B"));
}

Bytes nops(size_t n) { return Bytes(n, 0x00); }

TEST(MethodBody, HeaderAndSectionChoice) {
  iw::MethodBody b;
  b.il = {0x2A};
  // A tiny header holds the code size above the two format bits: size 1 gives 06, and 63, the
  // largest size, gives FE. One byte more forces the 12-byte fat header.
  EXPECT_EQ(iw::encode_method_body(b, 0), H("06 2A"));
  b.il = nops(63);
  EXPECT_EQ(iw::encode_method_body(b, 0), cat(H("FE"), nops(63)));
  b.il = nops(64);
  EXPECT_EQ(iw::encode_method_body(b, 0), cat(H("03 30 08 00 40 00 00 00 00 00 00 00"), nops(64)));

  iw::MethodBody m;
  m.il = {0x2A};
  m.max_stack = 9;
  EXPECT_EQ(iw::encode_method_body(m, 0), H("03 30 09 00 01 00 00 00 00 00 00 00 2A"));
  // Back at 8, a stack depth that tiny can express, so it is init_locals that now calls for the
  // fat header and adds 0x10 to its flags.
  m.max_stack = 8;
  m.init_locals = true;
  EXPECT_EQ(iw::encode_method_body(m, 0x11000001), H("13 30 08 00 01 00 00 00 01 00 00 11 2A"));
  m.init_locals = false;
  // The number goes into the top four bits of the header's flags word, turning 30 into 40, while
  // the header written still has 12 bytes.
  m.fat_header_size = 4;
  EXPECT_EQ(iw::encode_method_body(m, 0), H("03 40 08 00 01 00 00 00 00 00 00 00 2A"));

  // One finally clause: small section after the code, padded to 4.
  iw::MethodBody e;
  e.il = nops(5);
  // The 12-byte header and 5 bytes of code end at 17, so three bytes of padding follow. The
  // section size 10 is 4 + 12 for one small clause, and 0B in the header is fat format plus the
  // flag for further sections.
  e.clauses.push_back({iw::CLAUSE_FINALLY, 0, 2, 2, 3, 0});
  EXPECT_EQ(iw::encode_method_body(e, 0),
            cat(cat(H("0B 30 08 00 05 00 00 00 00 00 00 00"), nops(5)),
                H("00 00 00  01 10 00 00  02 00 00 00 02 02 00 03 00 00 00 00")));
  // A handler of 256 bytes does not fit the small layout.
  e.il = nops(300);
  e.clauses[0] = {iw::CLAUSE_CATCH, 0, 2, 2, 256, 0x01000001};
  Bytes fat = iw::encode_method_body(e, 0);
  // 12 + 300 is already a multiple of 4, so the section starts at 312 without padding: 4 bytes of
  // header and 24 for one fat clause.
  ASSERT_EQ(fat.size(), 12u + 300 + 28);
  EXPECT_EQ(Bytes(fat.begin() + 312, fat.end()),
            H("41 1C 00 00  00 00 00 00 00 00 00 00 02 00 00 00 02 00 00 00 00 01 00 00 01 00 00 01"));
  // 21 small clauses make a 256-byte section: fat.
  e.clauses.assign(21, {iw::CLAUSE_FAULT, 0, 1, 1, 1, 0});
  EXPECT_EQ(iw::encode_method_body(e, 0)[312], 0x41);
  e.clauses.resize(20);
  EXPECT_EQ(iw::encode_method_body(e, 0)[312], 0x01);
  // 4 + 12 * 20 = 244 still fits the one-byte size of a small section.
  EXPECT_EQ(iw::encode_method_body(e, 0)[313], 4 + 12 * 20);
}

TEST(UserString, LengthTextAndFinalByte) {
  // The length counts the UTF-16 bytes and the final byte, so "A" has 3. The final byte is 1 when
  // a character has a nonzero high byte or is one of certain low ones, such as the apostrophe and
  // 7F but not tab.
  const struct { std::u16string s; const char* hex; } cases[] = {
      {u"A", "03 41 00 00"}, {u"'", "03 27 00 01"}, {u"\u00E9", "03 E9 00 00"},
      {u"\u0100", "03 00 01 01"}, {u"", "01 00"}, {u"a\tb", "07 61 00 09 00 62 00 00"}, {u"a\x7F", "05 61 00 7F 00 01"}};
  for (const auto& c : cases) {
    Bytes out;
    iw::put_us_entry(out, c.s);
    EXPECT_EQ(out, H(c.hex)) << c.hex;
  }
  EXPECT_EQ(iw::utf8_to_utf16("h\xC3\xA9\xF0\x9F\x98\x80"), u"h\u00E9\U0001F600");
  // In turn a lead byte without its continuation, an overlong form of NUL, an encoded surrogate,
  // and a byte that UTF-8 never uses.
  for (const char* bad : {"\xC3", "\xC0\x80", "\xED\xA0\x80", "\xFF"})
    EXPECT_THROW(iw::utf8_to_utf16(bad), iw::Error) << bad;
}

TEST(RuntimeConfig, CountKeysAndValues) {
  EXPECT_EQ(iw::write_runtime_config({{"abc", "x"}}), H("01 03 61 62 63 01 78"));
  EXPECT_EQ(iw::write_runtime_config({}), H("00"));
  // A key of 200 bytes needs the two-byte compressed length 80 C8, after the count of one pair.
  Bytes long_key = iw::write_runtime_config({{std::string(200, 'k'), ""}});
  ASSERT_EQ(long_key.size(), 1u + 2 + 200 + 1);
  EXPECT_EQ(Bytes(long_key.begin(), long_key.begin() + 3), H("01 80 C8"));
}

}  // namespace
