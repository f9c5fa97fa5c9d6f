// The hashes AOT images index methods by, checked against values worked out
// by hand from lookup3 and the metadata string hash, and the helper names of
// array-interface wrappers.
#include "mini/engine/aot/aot-helpers.h"

#include <gtest/gtest.h>

#include <string>

#include "metadata/loader/generic-instances.h"
#include "metadata/loader/type-identity.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "mini/engine/engine-fixture.h"
#include "utils/lookup3-hash.h"

namespace {

VexaClass* calc() { return ts_test::find(ts_test::fixture("AotFixture.dll"), "AotFixture.Calc"); }

// The n-th method named `name` of Calc, in declaration order.
VexaMethod* calc_method(const char* name, int nth = 0) {
  VexaClass* klass = calc();
  vexa_class_setup_methods(klass);
  VexaMethod** methods = vexa_class_get_methods(klass);
  for (uint32_t i = 0; methods && i < vexa_class_get_method_count(klass); ++i)
    if (std::string(methods[i]->name) == name && nth-- == 0) return methods[i];
  return nullptr;
}

TEST(AotHashes, LookupThreeOverWords) {
  // lookup3's word form gives the values of its byte form over the
  // little-endian bytes ("Four score and seven years ago.."), whose start
  // vectors are published; lengths cover one, three (the final mix only),
  // four, five and eight words, with two start values.
  const uint32_t words[] = {0x72756f46, 0x6f637320, 0x61206572, 0x7320646e,
                            0x6e657665, 0x61657920, 0x61207372, 0x2e2e6f67};
  struct Case {
    uint32_t length;
    uint32_t initval;
    uint32_t hash;
  } cases[] = {
      {0, 0, 0xdeadbeef}, {0, 0xdeadbeef, 0xbd5b7dde}, {1, 0, 0xf0dbeea6}, {1, 7, 0xa9c60c81},
      {3, 0, 0xccda323b}, {3, 7, 0x69f279f1},          {4, 0, 0x17bd0180}, {4, 7, 0x1c6c02f6},
      {5, 0, 0xaf53f65a}, {5, 7, 0x12d35c7b},          {8, 0, 0x64481bd6}, {8, 7, 0xa10a9061},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vexa_lookup3_hashword(words, c.length, c.initval), c.hash) << c.length << " words, start " << c.initval;
}

TEST(AotHashes, TypeHashes) {
  engine_test::runtime_tables();
  VexaClass* klass = calc();
  ASSERT_NE(klass, nullptr);
  VexaMethod* echo = calc_method("Echo");
  ASSERT_NE(echo, nullptr);
  VexaMethodSignature* sig = vexa_method_signature(echo);
  struct Case {
    VexaType* type;
    uint32_t hash;
  } cases[] = {
      {sig->ret, 0x1c},              // object: its element kind
      {sig->params[0], 0x1fec5b},    // class: 0x12 * 31 ^ hash("Calc")
      {sig->params[1], 0x49b677f},   // value type: 0x11 * 31 ^ hash("Point")
      {sig->params[2], 0x4386ded},   // int32[]: 0x1d * 31 ^ hash("Int32")
      {sig->params[3], 0x0e},        // string
      {&klass->this_arg, 0x1fe79b},  // Calc&: (0x12 + 0x40) * 31 ^ hash("Calc")
  };
  for (const Case& c : cases) EXPECT_EQ(vexa_aot_type_hash(c.type), c.hash) << std::hex << c.hash;
}

TEST(AotHashes, MethodHashes) {
  engine_test::runtime_tables();
  VexaMethod* id = calc_method("Id");
  ASSERT_NE(id, nullptr);
  VexaType* int32 = &vexa_defaults.int32_class->byval_arg;
  VexaGenericContext context = {nullptr, vexa_metadata_get_generic_inst(1, &int32)};
  VexaError error;
  error_init(&error);
  VexaMethod* id_int = vexa_class_inflate_generic_method_checked(id, &context, &error);
  ASSERT_TRUE(is_ok(&error));
  struct Case {
    const char* what;
    VexaMethod* method;
    uint32_t hash;
  } cases[] = {
      // Five words: class full name, 0, method name, no wrapper, return type.
      {"Answer()", calc_method("Answer"), 0xd39f599a},
      // By reference and by value differ in one parameter word (0x48 against 0x08).
      {"Take(int32&)", calc_method("Take", 0), 0x209d34ba},
      {"Take(int32)", calc_method("Take", 1), 0x759e6493},
      {"Echo(Calc, Point, int32[], string)", calc_method("Echo"), 0x9b37afe6},
      // Inflated: the method type argument adds a word after the parameters.
      {"Id<int32>(int32)", id_int, 0x4c4636b9},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.method, nullptr) << c.what;
    EXPECT_EQ(vexa_aot_method_hash(c.method), c.hash) << c.what;
  }
}

TEST(AotHashes, ArrayHelperNames) {
  struct Case {
    const char* wrapper;
    const char* helper;
  } cases[] = {
      {"System.Collections.Generic.IList`1.get_Item", "InternalArray__get_Item"},
      {"System.Collections.Generic.ICollection`1.get_Count", "InternalArray__ICollection_get_Count"},
      {"System.Collections.Generic.IEnumerable`1.GetEnumerator", "InternalArray__IEnumerable_GetEnumerator"},
      {"System.Collections.Generic.IList`2.get_Item", nullptr},  // no "`1."
      {"Short", nullptr},
  };
  for (const Case& c : cases) {
    char* name = vexa_aot_array_helper_name(c.wrapper);
    if (c.helper)
      EXPECT_STREQ(name, c.helper) << c.wrapper;
    else
      EXPECT_EQ(name, nullptr) << c.wrapper;
    vexaeg_g_free(name);
  }
}

}  // namespace
