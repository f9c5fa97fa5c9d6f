// The indirect load and store of each type kind, enums and by-reference types included.
#include "marshal-fixture.h"
#include "metadata/marshal/marshal-vocabulary.h"

namespace {

using namespace marshal_test;

TEST(MarshalVocabulary, IndirectLoadAndStoreOfEachType) {
  // Must come before the table: its initialisers read the class pointers in vexa_defaults, and
  // this call loads the core library.
  object_class();
  // A narrow load widens its value on the stack, so it has signed and unsigned forms; a store only
  // truncates and has one form for both. So uint16 loads with ldind.u2 but stores with stind.i2,
  // and at eight bytes uint64 shares ldind.i8 with int64. The type handle is a struct, which is
  // copied whole with ldobj and stobj.
  struct Case {
    VexaClass* klass;
    bool byref;
    int load, store;
  } cases[] = {
      {vexa_defaults.boolean_class, false, CEE_LDIND_U1, CEE_STIND_I1},
      {vexa_defaults.sbyte_class, false, CEE_LDIND_I1, CEE_STIND_I1},
      {vexa_defaults.byte_class, false, CEE_LDIND_U1, CEE_STIND_I1},
      {vexa_defaults.char_class, false, CEE_LDIND_U2, CEE_STIND_I2},
      {vexa_defaults.uint16_class, false, CEE_LDIND_U2, CEE_STIND_I2},
      {vexa_defaults.int16_class, false, CEE_LDIND_I2, CEE_STIND_I2},
      {vexa_defaults.int32_class, false, CEE_LDIND_I4, CEE_STIND_I4},
      {vexa_defaults.uint32_class, false, CEE_LDIND_U4, CEE_STIND_I4},
      {vexa_defaults.int64_class, false, CEE_LDIND_I8, CEE_STIND_I8},
      {vexa_defaults.uint64_class, false, CEE_LDIND_I8, CEE_STIND_I8},
      {vexa_defaults.single_class, false, CEE_LDIND_R4, CEE_STIND_R4},
      {vexa_defaults.double_class, false, CEE_LDIND_R8, CEE_STIND_R8},
      {vexa_defaults.string_class, false, CEE_LDIND_REF, CEE_STIND_REF},
      {vexa_defaults.object_class, false, CEE_LDIND_REF, CEE_STIND_REF},
      {vexa_defaults.int_class, false, CEE_LDIND_I, CEE_STIND_I},
      {vexa_defaults.uint_class, false, CEE_LDIND_I, CEE_STIND_I},
      {vexa_defaults.typehandle_class, false, CEE_LDOBJ, CEE_STOBJ},
      // By reference: the address; stored as a reference when it refers to one.
      {vexa_defaults.object_class, true, CEE_LDIND_I, CEE_STIND_REF},
      {vexa_defaults.int32_class, true, CEE_LDIND_I, CEE_STIND_I},
  };
  for (const Case& c : cases) {
    VexaType* t = c.byref ? m_class_get_this_arg(c.klass) : m_class_get_byval_arg(c.klass);
    EXPECT_EQ(vexa_type_to_ldind(t), c.load) << c.klass->name << (c.byref ? "&" : "");
    EXPECT_EQ(vexa_type_to_stind(t), c.store) << c.klass->name << (c.byref ? "&" : "");
  }
}

// Small is expected to give ldind.u2 and stind.i2, the same pair as the char and uint16 rows
// above. An enum is itself a value type, so a choice made on that alone would end in ldobj and
// stobj, as for the type handle.
TEST(MarshalVocabulary, EnumsUseTheirUnderlyingType) {
  object_class();
  VexaClass* e = ts_test::find(fixture("Kinds.dll"), "Kinds.Small");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(vexa_type_to_ldind(m_class_get_byval_arg(e)), CEE_LDIND_U2);
  EXPECT_EQ(vexa_type_to_stind(m_class_get_byval_arg(e)), CEE_STIND_I2);
}

}  // namespace
