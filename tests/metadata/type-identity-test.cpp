// Type identity: the equality matrix (strict, signature-only, ignoring
// modifiers) over a set of types with hash consistency, signature equality,
// sizes and stack sizes, predicates, GUID texts and the string hash.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "metadata/loader/generic-instances.h"
#include "metadata/loader/type-identity.h"
#include "signature-fixture.h"

namespace {

using namespace sig_test;
using namespace imagewriter;

// Parses signature blobs into types and method signatures, then checks the functions that compare,
// hash, measure and classify them. Classes, generic containers and tokens come from the shared
// environment, and the container passed to the parser decides which owner a type variable belongs
// to. Expected equalities are listed as pairs of names, so a pair left off the lists must compare
// unequal. A failed parse is reported here but still returns null, and the error is cleaned up on
// both paths.
VexaType* must_parse(const Bytes& b, VexaGenericContainer* container = nullptr) {
  VexaError error;
  error_init(&error);
  VexaType* t = parse_type(b, &error, false, 0, container);
  EXPECT_NE(t, nullptr) << (is_ok(&error) ? "" : vexa_error_get_message(&error));
  vexa_error_cleanup(&error);
  return t;
}

TEST(TypeIdentity, EqualityMatrixAndHashConsistency) {
  Env& e = env();
  VexaGenericContainer* list = vexa_class_get_generic_container(e.list);
  VexaGenericContainer* dict = vexa_class_get_generic_container(e.dict);
  struct Named {
    const char* name;
    VexaType* type;
  };
  // List.T and Dict.T come from the same blob and differ by container alone. The two-dimensional
  // arrays differ in sizes and lower bounds, and int32[0...] is a one-dimensional general array
  // that must stay distinct from the vector int32[].
  std::vector<Named> types = {
      {"int32", must_parse({0x08})},
      {"int32&", must_parse({0x10, 0x08})},
      {"string", must_parse({0x0E})},
      {"int32[]", must_parse({0x1D, 0x08})},
      {"int32[0...]", must_parse(SigBuilder().array().type(ET_I4).array_shape(1, {}, {0}).take())},
      {"int32[,] lo 0", must_parse(SigBuilder().array().type(ET_I4).array_shape(2, {}, {0, 0}).take())},
      {"int32[,] lo -5", must_parse(SigBuilder().array().type(ET_I4).array_shape(2, {3}, {-5, 2}).take())},
      {"List.T", must_parse({0x13, 0x00}, list)},
      {"Dict.T", must_parse({0x13, 0x00}, dict)},
      {"Dict.U", must_parse({0x13, 0x01}, dict)},
      {"modopt(A) int32", must_parse(SigBuilder().modopt(kModA).type(ET_I4).take())},
      {"modopt(B) int32", must_parse(SigBuilder().modopt(kModB).type(ET_I4).take())},
      {"Foo", must_parse(SigBuilder().class_(kFooClass).take())},
      {"Bar", must_parse(SigBuilder().value_type(kBarStruct).take())},
      {"int32*", must_parse({0x0F, 0x08})},
      {"fnptr default", must_parse(SigBuilder().fnptr().method(CC_DEFAULT, 0).type(ET_VOID).take())},
      {"fnptr C", must_parse(SigBuilder().fnptr().method(CC_C, 0).type(ET_VOID).take())},
      {"fnptr stdcall", must_parse(SigBuilder().fnptr().method(CC_STDCALL, 0).type(ET_VOID).take())},
      {"List<int32>", must_parse(SigBuilder().generic_inst(false, kListGtd, 1).type(ET_I4).take())},
      {"List<string>", must_parse(SigBuilder().generic_inst(false, kListGtd, 1).type(ET_STRING).take())},
  };
  // Pairs that are equal beyond identity, by strength.
  auto key = [](const char* a, const char* b) { return std::string(a) + "|" + b; };
  // Without owners, type variables compare by index, so List.T matches Dict.T but not Dict.U.
  std::set<std::string> sig_only = {key("List.T", "Dict.T")};
  // Besides the modifier pairs, this comparison also accepts the two unmanaged function pointers
  // as equal; the default convention stays different from both.
  std::set<std::string> ignore_mods = {key("int32", "modopt(A) int32"), key("int32", "modopt(B) int32"),
                                       key("modopt(A) int32", "modopt(B) int32"), key("fnptr C", "fnptr stdcall")};
  // Rank and element type decide array equality; bounds do not count in any of the three modes.
  std::set<std::string> always = {key("int32[,] lo 0", "int32[,] lo -5")};
  // Each pair is listed in one direction, so both orders are looked up.
  auto has = [&](const std::set<std::string>& s, const char* a, const char* b) {
    return s.count(key(a, b)) || s.count(key(b, a));
  };
  // Visits each pair in both orders and each type against itself, so symmetry and reflexivity are
  // tested as well.
  for (auto& a : types) {
    for (auto& b : types) {
      bool same = a.type == b.type || !strcmp(a.name, b.name);
      bool eq_always = same || has(always, a.name, b.name);
      EXPECT_EQ(do_vexa_metadata_type_equal(a.type, b.type, 0) != 0, eq_always) << a.name << " vs " << b.name;
      EXPECT_EQ(do_vexa_metadata_type_equal(a.type, b.type, VEXA_TYPE_EQ_FLAGS_SIG_ONLY) != 0,
                eq_always || has(sig_only, a.name, b.name))
          << a.name << " vs " << b.name << " (signature only)";
      bool ignore = eq_always || has(ignore_mods, a.name, b.name);
      EXPECT_EQ(do_vexa_metadata_type_equal(a.type, b.type, VEXA_TYPE_EQ_FLAG_IGNORE_CMODS) != 0, ignore)
          << a.name << " vs " << b.name << " (ignoring modifiers)";
      // Checked in one direction: equal types must hash alike, but unequal ones may collide. The
      // two int32[,] entries are equal, so the hash must not depend on their bounds.
      if (do_vexa_metadata_type_equal(a.type, b.type, 0)) {
        EXPECT_EQ(vexa_metadata_type_hash(a.type), vexa_metadata_type_hash(b.type)) << a.name << " vs " << b.name;
      }
    }
  }
}

TEST(TypeIdentity, MethodSignatureEquality) {
  VexaError error;
  error_init(&error);
  VexaGenericContainer* list = vexa_class_get_generic_container(env().list);
  VexaGenericContainer* dict = vexa_class_get_generic_container(env().dict);
  // One blob parsed under two containers gives s1 and s2. Each later signature changes a single
  // thing against s1: s3 the hasthis flag, s4 the return type, s5 a modifier on the return type.
  Bytes b1 = SigBuilder().method(CC_HASTHIS, 1).type(ET_VOID).var(0).take();
  VexaMethodSignature* s1 = parse_sig(b1, &error, 0, list);
  VexaMethodSignature* s2 = parse_sig(b1, &error, 0, dict);
  VexaMethodSignature* s3 = parse_sig(SigBuilder().method(CC_DEFAULT, 1).type(ET_VOID).var(0).take(), &error, 0, list);
  VexaMethodSignature* s4 = parse_sig(SigBuilder().method(CC_HASTHIS, 1).type(ET_I4).var(0).take(), &error, 0, list);
  VexaMethodSignature* s5 = parse_sig(SigBuilder().method(CC_HASTHIS, 1).modopt(kModA).type(ET_VOID).var(0).take(),
                                      &error, 0, list);
  ASSERT_TRUE(s1 && s2 && s3 && s4 && s5);
  EXPECT_TRUE(vexa_metadata_signature_equal(s1, s2));  // parameters of different owners
  EXPECT_FALSE(vexa_metadata_signature_equal(s1, s3));  // hasthis differs
  EXPECT_FALSE(vexa_metadata_signature_equal(s1, s4));
  EXPECT_TRUE(vexa_metadata_signature_equal_no_ret(s1, s4));
  EXPECT_FALSE(vexa_metadata_signature_equal(s1, s5));
  EXPECT_TRUE(vexa_metadata_signature_equal_ignore_custom_modifier(s1, s5));
  // Signatures that compare equal must share a hash, so the owner of a type variable must not
  // enter it.
  EXPECT_EQ(vexa_signature_hash(s1), vexa_signature_hash(s2));

  VexaMethodSignature* v1 = parse_sig(
      SigBuilder().method(CC_VARARG, 2).type(ET_VOID).type(ET_I4).sentinel().type(ET_R8).take(), &error);
  VexaMethodSignature* v2 = parse_sig(
      SigBuilder().method(CC_VARARG, 2).type(ET_VOID).type(ET_I4).sentinel().type(ET_STRING).take(), &error);
  ASSERT_TRUE(v1 && v2);
  // The two differ after the sentinel, in the arguments supplied by the call site. The vararg
  // comparison stops there, while the plain one looks at all parameters.
  EXPECT_TRUE(vexa_metadata_signature_equal_vararg(v1, v2));
  EXPECT_FALSE(vexa_metadata_signature_equal(v1, v2));
  vexa_error_cleanup(&error);
}

TEST(TypeIdentity, SizesAndStackSizes) {
  Env& e = env();
  // Stack sizes are rounded up to whole 8-byte slots: the struct of 12 bytes takes 16, and the
  // enum of 1 byte takes 8. The 0x0C row is the exception and keeps size and alignment 4. The
  // generic value type holds a 4-byte and an 8-byte argument and, with padding, takes 16, while
  // the generic class is a reference of 8.
  struct {
    Bytes blob;
    int size, align, stack, stack_align;
  } cases[] = {
      {{0x02}, 1, 1, 8, 8},   {{0x03}, 2, 2, 8, 8},   {{0x04}, 1, 1, 8, 8},  {{0x06}, 2, 2, 8, 8},
      {{0x08}, 4, 4, 8, 8},   {{0x09}, 4, 4, 8, 8},   {{0x0A}, 8, 8, 8, 8},  {{0x0C}, 4, 4, 4, 4},
      {{0x0D}, 8, 8, 8, 8},   {{0x0E}, 8, 8, 8, 8},   {{0x18}, 8, 8, 8, 8},  {{0x1C}, 8, 8, 8, 8},
      {{0x16}, 24, 8, 24, 8}, {{0x10, 0x04}, 8, 8, 8, 8}, {{0x0F, 0x01}, 8, 8, 8, 8},
      {SigBuilder().value_type(kBarStruct).take(), 12, 4, 16, 8},
      {SigBuilder().value_type(kColorEnum).take(), 1, 1, 8, 8},
      {SigBuilder().generic_inst(true, kPairGtd, 2).type(ET_I4).type(ET_I8).take(), 16, 8, 16, 8},
      {SigBuilder().generic_inst(false, kListGtd, 1).type(ET_I4).take(), 8, 8, 8, 8},
  };
  for (auto& c : cases) {
    VexaError error;
    error_init(&error);
    VexaType* t = parse_type(c.blob, &error);
    ASSERT_NE(t, nullptr);
    int align = 0;
    // The alignment comes back through the same variable for both calls, so it has to be checked
    // before the stack size call overwrites it.
    EXPECT_EQ(vexa_type_size(t, &align), c.size) << (int)c.blob[0];
    EXPECT_EQ(align, c.align) << (int)c.blob[0];
    EXPECT_EQ(vexa_type_stack_size(t, &align), c.stack) << (int)c.blob[0];
    EXPECT_EQ(align, c.stack_align) << (int)c.blob[0];
  }
  int align = 0;
  // Void has no size, but its alignment is 1 rather than 0.
  EXPECT_EQ(vexa_type_size(vexa_metadata_get_builtin_type(VEXA_TYPE_VOID, 0), &align), 0);
  EXPECT_EQ(align, 1);
  (void)e;
}

TEST(TypeIdentity, Predicates) {
  VexaType* i4 = vexa_metadata_get_builtin_type(VEXA_TYPE_I4, 0);
  // The second argument asks for the by-reference form of the type.
  VexaType* i4ref = vexa_metadata_get_builtin_type(VEXA_TYPE_I4, 1);
  VexaType* str = vexa_metadata_get_builtin_type(VEXA_TYPE_STRING, 0);
  VexaType* voidt = vexa_metadata_get_builtin_type(VEXA_TYPE_VOID, 0);
  VexaType* bar = m_class_get_byval_arg(env().bar);
  VexaType* color = m_class_get_byval_arg(env().color);
  EXPECT_TRUE(vexa_type_is_struct(bar));
  // An enum is a value type but does not count as a struct.
  EXPECT_FALSE(vexa_type_is_struct(color));
  // The this argument of a value type is by reference, so it is not a struct even though its class
  // is one.
  EXPECT_FALSE(vexa_type_is_struct(m_class_get_this_arg(env().bar)));
  EXPECT_TRUE(vexa_type_is_void(voidt));
  EXPECT_FALSE(vexa_type_is_void(nullptr));
  EXPECT_TRUE(vexa_type_is_pointer(i4ref));
  // A string is a pointer for this predicate as well as a reference for the one below, so the two
  // are not exclusive.
  EXPECT_TRUE(vexa_type_is_pointer(str));
  EXPECT_FALSE(vexa_type_is_pointer(i4));
  EXPECT_TRUE(vexa_type_is_reference(str));
  EXPECT_FALSE(vexa_type_is_reference(bar));
  EXPECT_TRUE(vexa_type_is_byref(i4ref));

  VexaError error;
  error_init(&error);
  VexaMethodSignature* sig = parse_sig(SigBuilder().method(CC_DEFAULT, 2).type(ET_VOID).type(ET_I4).type(ET_R8).take(), &error);
  ASSERT_NE(sig, nullptr);
  // The iterator must start as null; each call advances it, and a null result marks the end of the
  // parameters.
  void* iter = nullptr;
  EXPECT_EQ(vexa_signature_get_params(sig, &iter)->type, VEXA_TYPE_I4);
  EXPECT_EQ(vexa_signature_get_params(sig, &iter)->type, VEXA_TYPE_R8);
  EXPECT_EQ(vexa_signature_get_params(sig, &iter), nullptr);
  // Compared by address: the parsed return type is the shared built-in void type, not a copy.
  EXPECT_EQ(vexa_signature_get_return_type(sig), voidt);
}

TEST(TypeIdentity, GuidTextsAndStringHash) {
  uint8_t guid[16];
  for (int i = 0; i < 16; i++) guid[i] = (uint8_t)i;
  char* s = vexa_guid_to_string(guid);
  // The first three groups are stored low byte first, so bytes 0 to 3 print as 03020100; from byte
  // 8 on they print in storage order.
  EXPECT_STREQ(s, "03020100-0504-0706-0809-0A0B0C0D0E0F");
  vexaeg_g_free(s);
  s = vexa_guid_to_string_minimal(guid);
  // The same byte order as above, but in lower case and without dashes.
  EXPECT_STREQ(s, "030201000504070608090a0b0c0d0e0f");
  vexaeg_g_free(s);
  // Each step multiplies the hash by 31 and adds the next character: 97 * 31 + 98 = 3105.
  EXPECT_EQ(vexa_metadata_str_hash("ab"), 3105u);
  EXPECT_EQ(vexa_metadata_str_hash(""), 0u);
  EXPECT_FALSE(vexa_loader_get_strict_assembly_name_check());
  vexa_loader_set_strict_assembly_name_check(1);
  EXPECT_TRUE(vexa_loader_get_strict_assembly_name_check());
  // Put back to the value found at the start, because the setting outlives this test.
  vexa_loader_set_strict_assembly_name_check(0);
}

}  // namespace
