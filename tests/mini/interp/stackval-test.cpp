// Managed values into and out of stack slots: widening of small integers
// (the slot's upper half cleared), store widths on the way back, enums as
// their underlying type, value types inline with their size raised to 8, and
// typed references as three-word value types.
#include <gtest/gtest.h>

#include <string.h>

#include "metadata/loader/type-system.h"
#include "mini/interp/interp-records.h"
#include "support/test-types.h"

namespace {

struct ScalarRow {
  int element_type;
  uint64_t input;      // little-endian bytes read from memory
  uint64_t slot;       // the whole slot after stackval_from_data
  int stored_bytes;    // how many bytes stackval_to_data writes back
};

const ScalarRow kScalars[] = {
    {VEXA_TYPE_BOOLEAN, 0x01, 0x1, 1},
    {VEXA_TYPE_U1, 0xFF, 0xFF, 1},
    {VEXA_TYPE_I1, 0xFF, 0xFFFFFFFFull, 1},  // -1 as 32 bits, upper half clear
    {VEXA_TYPE_CHAR, 0xFFFF, 0xFFFF, 2},
    {VEXA_TYPE_U2, 0x8001, 0x8001, 2},
    {VEXA_TYPE_I2, 0x8001, 0xFFFF8001ull, 2},
    {VEXA_TYPE_I4, 0x80000000, 0x80000000, 4},
    {VEXA_TYPE_R4, 0x3F800000, 0x3F800000, 4},
    {VEXA_TYPE_I8, 0x8000000000000001ull, 0x8000000000000001ull, 8},
    {VEXA_TYPE_R8, 0x3FF0000000000000ull, 0x3FF0000000000000ull, 8},
    {VEXA_TYPE_I, 0x123456789Aull, 0x123456789Aull, 8},
    {VEXA_TYPE_PTR, 0x7000, 0x7000, 8},
    {VEXA_TYPE_FNPTR, 0x7008, 0x7008, 8},
};

TEST(Stackval, ScalarsWidenIntoSlotsAndStoreTheirOwnWidth) {
  for (const ScalarRow& row : kScalars) {
    SCOPED_TRACE(row.element_type);
    VexaType type{};
    type.type = static_cast<uint32_t>(row.element_type);
    stackval slot;
    // 32-bit values leave the upper half alone; start it clear for them.
    slot.l = row.stored_bytes == 4 ? 0 : static_cast<int64_t>(0x5555555555555555ull);
    stackval_from_data(&type, &slot, &row.input, false);
    EXPECT_EQ(static_cast<uint64_t>(slot.l), row.slot);

    uint8_t out[16];
    memset(out, 0xAA, sizeof out);
    EXPECT_EQ(stackval_to_data(&type, &slot, out, false), 8);
    EXPECT_EQ(memcmp(out, &row.input, static_cast<size_t>(row.stored_bytes)), 0);
    EXPECT_EQ(out[row.stored_bytes], 0xAA) << "wrote past the value";
  }
}

TEST(Stackval, ByReferenceCopiesThePointer) {
  VexaType type{};
  type.type = VEXA_TYPE_I1;
  type.byref__ = 1;
  int8_t target = -3;
  int8_t* pointer = &target;
  stackval slot{};
  stackval_from_data(&type, &slot, &pointer, false);
  EXPECT_EQ(slot.p, &target);
  void* back = nullptr;
  EXPECT_EQ(stackval_to_data(&type, &slot, &back, false), 8);
  EXPECT_EQ(back, &target);
}

TEST(Stackval, VoidStoresNothing) {
  VexaType type{};
  type.type = VEXA_TYPE_VOID;
  stackval slot;
  slot.l = 42;
  int64_t data = 7;
  stackval_from_data(&type, &slot, &data, false);
  EXPECT_EQ(slot.l, 42);
}

TEST(Stackval, EnumTravelsAsItsUnderlyingType) {
  VexaClass* klass = test_types::find("System.Runtime.InteropServices.GCHandleType", true);
  ASSERT_NE(klass, nullptr);
  int32_t value = -2;
  stackval slot;
  slot.l = 0;
  stackval_from_data(m_class_get_byval_arg(klass), &slot, &value, false);
  EXPECT_EQ(slot.i, -2);
  uint8_t out[8];
  memset(out, 0xAA, sizeof out);
  EXPECT_EQ(stackval_to_data(m_class_get_byval_arg(klass), &slot, out, false), 8);
  EXPECT_EQ(memcmp(out, &value, 4), 0);
  EXPECT_EQ(out[4], 0xAA);
}

struct ValueRow {
  const char* klass;
  bool in_corlib;
  int size;
  int written;
};

const ValueRow kValues[] = {
    {"T.S0", false, 4, 8},
    {"T.PlainPair", false, 16, 16},
    {"T.PairWithRef", false, 16, 16},
    {"System.TypedReference", true, 0, 0},  // size read from the class
};

TEST(Stackval, ValueTypesAreCopiedInline) {
  for (const ValueRow& row : kValues) {
    SCOPED_TRACE(row.klass);
    VexaClass* klass = test_types::find(row.klass, row.in_corlib);
    ASSERT_NE(klass, nullptr);
    VexaType* type = m_class_get_byval_arg(klass);
    if (row.in_corlib) {
      // A typed reference also converts by its own element type.
      static VexaType typed_reference{};
      typed_reference.type = VEXA_TYPE_TYPEDBYREF;
      type = &typed_reference;
    }
    uint32_t align = 0;
    int size = row.size ? row.size : vexa_class_value_size(klass, &align);
    int written = row.written ? row.written : (size + 7) & ~7;
    uint8_t value[32];
    for (int i = 0; i < 32; i++) value[i] = static_cast<uint8_t>(i + 1);
    if (klass == test_types::find("T.PairWithRef")) memset(value, 0, 8);  // a null reference field
    stackval slots[4];
    memset(slots, 0, sizeof slots);
    stackval_from_data(type, slots, value, false);
    EXPECT_EQ(memcmp(slots, value, static_cast<size_t>(size)), 0);
    uint8_t out[40];
    memset(out, 0xAA, sizeof out);
    EXPECT_EQ(stackval_to_data(type, slots, out, false), written);
    EXPECT_EQ(memcmp(out, value, static_cast<size_t>(size)), 0);
    EXPECT_EQ(out[size], 0xAA);
  }
}

TEST(StackvalDeathTest, TypeVariablesStopTheProcess) {
  VexaType type{};
  type.type = VEXA_TYPE_VAR;
  stackval slot{};
  int64_t data = 0;
  EXPECT_DEATH(stackval_from_data(&type, &slot, &data, false), "got type 0x13");
}

}  // namespace
