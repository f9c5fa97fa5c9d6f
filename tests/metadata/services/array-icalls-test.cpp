// Array, Buffer and RuntimeHelpers internal calls over the real collector:
// the Array.SetValue conversion matrix, the primitive widening table, block
// copies (with negative and overflowing ranges refused), element moves
// through buffers, barrier moves of every element, and arrays filled from
// RVA data (64-bit sizes, data past its section).
#include <gtest/gtest.h>
#include <string.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "metadata/loader/domain.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/services/icalls-array.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "object-fixture.h"
#include "typesystem-fixture.h"

namespace {

VexaClass* data_class(const char* name) { return ts_test::find(ts_test::fixture("IcallData.dll"), name); }

// Looks up the generic instance for a single type argument and initializes the class before
// returning it, so that callers can create arrays of it and ask for its element size.
VexaClass* nullable_of(VexaClass* arg) {
  VexaType* argv[] = {&arg->byval_arg};
  VexaClass* klass = vexa_class_create_generic_inst(
      vexa_metadata_lookup_generic_class(vexa_defaults.generic_nullable_class, vexa_metadata_get_generic_inst(1, argv), 0));
  VexaError error;
  EXPECT_TRUE(vexa_class_init_checked(klass, &error));
  vexa_error_cleanup(&error);
  return klass;
}

VexaArray* new_array(VexaClass* element, uintptr_t length) {
  VexaError error;
  VexaArray* a = vexa_array_new_checked(element, length, &error);
  EXPECT_TRUE(is_ok(&error));
  return a;
}

// Boxing reads the value from the address of a 64-bit word. A narrower class therefore takes the
// low bytes, which relies on a little-endian machine, and a class wider than 8 bytes would read
// past bits.
VexaObjectHandle boxed(VexaClass* klass, uint64_t bits) {
  VexaError error;
  VexaObjectHandle h = vexa_value_box_handle(klass, &bits, &error);
  EXPECT_TRUE(is_ok(&error));
  return h;
}

VexaObjectHandle new_string(int32_t length) {
  VexaError error;
  VexaObjectHandle h = vexa_string_new_size_handle(length, &error);
  EXPECT_TRUE(is_ok(&error));
  return h;
}

// The expected result of one store. Argument is recognized by its error code and InvalidCast by
// the exception name; both also require the element to be unchanged.
enum Outcome { Stored, Argument, InvalidCast };

class ArrayIcalls : public obj_test::HandleScopeTest {};

// One element store per row: the element keeps its 0x5A filler on failure.
TEST_F(ArrayIcalls, SetValueConvertsByTheWideningMatrix) {
  const VexaDefaults& d = vexa_defaults;
  VexaClass* int_enum = data_class("IcallData.IntEnum");
  VexaClass* point = data_class("IcallData.Point");
  VexaClass* nint = nullable_of(d.int32_class);
  struct Case {
    const char* what;
    VexaClass* element;
    VexaClass* value_class;  // null: a null value
    // Raw bits, not a number: -2 as an int is 0xFFFFFFFE here, and a double goes in through
    // bit_cast.
    uint64_t value;
    // Passed for both flags of array_set_value_impl. The paired rows show its effect: uint into
    // int[], -1 into uint[] and int into IntEnum[] are refused when it is set and stored with the
    // same bits when it is not.
    bool strict;
    Outcome outcome;
    uint64_t stored;  // the element's bytes after a store
  } cases[] = {
      {"int into long[]", d.int64_class, d.int32_class, 5, true, Stored, 5},
      {"long into int[]", d.int32_class, d.int64_class, 5, true, Argument, 0},
      {"uint into int[] strict", d.int32_class, d.uint32_class, 0xFFFFFFFF, true, Argument, 0},
      {"uint into int[] relaxed", d.int32_class, d.uint32_class, 0xFFFFFFFF, false, Stored, 0xFFFFFFFF},
      {"uint into long[]", d.int64_class, d.uint32_class, 0xFFFFFFFF, true, Stored, 0xFFFFFFFF},
      {"-1 into uint[] strict", d.uint32_class, d.int32_class, 0xFFFFFFFF, true, Argument, 0},
      {"-1 into uint[] relaxed", d.uint32_class, d.int32_class, 0xFFFFFFFF, false, Stored, 0xFFFFFFFF},
      {"-2 into long[] sign-extends", d.int64_class, d.int32_class, 0xFFFFFFFE, true, Stored, 0xFFFFFFFFFFFFFFFE},
      {"char into int[]", d.int32_class, d.char_class, 'A', true, Stored, 'A'},
      {"char into short[]", d.int16_class, d.char_class, 'A', true, Argument, 0},
      {"byte into short[]", d.int16_class, d.byte_class, 0xFF, true, Stored, 0xFF},
      {"double into float[]", d.single_class, d.double_class, std::bit_cast<uint64_t>(1.5), true, Argument, 0},
      {"float into double[]", d.double_class, d.single_class, std::bit_cast<uint32_t>(1.5f), true, Stored,
       std::bit_cast<uint64_t>(1.5)},
      {"int into float[]", d.single_class, d.int32_class, 3, true, Stored, std::bit_cast<uint32_t>(3.0f)},
      {"ulong max into float[]", d.single_class, d.uint64_class, UINT64_MAX, true, Stored,
       std::bit_cast<uint32_t>(18446744073709551615.0f)},
      {"ulong max into double[]", d.double_class, d.uint64_class, UINT64_MAX, true, Stored,
       std::bit_cast<uint64_t>(18446744073709551615.0)},
      {"double into long[]", d.int64_class, d.double_class, std::bit_cast<uint64_t>(2.0), true, Argument, 0},
      {"int into bool[]", d.boolean_class, d.int32_class, 1, true, Argument, 0},
      {"bool into int[]", d.int32_class, d.boolean_class, 1, true, Argument, 0},
      {"bool into Point[]", point, d.boolean_class, 1, true, InvalidCast, 0},
      {"int into IntEnum[] strict", int_enum, d.int32_class, 9, true, InvalidCast, 0},
      {"int into IntEnum[] relaxed", int_enum, d.int32_class, 9, false, Stored, 9},
      {"IntEnum into int[]", d.int32_class, int_enum, 4, true, Stored, 4},
      {"IntEnum into long[]", d.int64_class, int_enum, 4, true, Stored, 4},
      {"null into Point[]", point, nullptr, 0, true, Stored, 0},
      {"null into int[]", d.int32_class, nullptr, 0, true, Stored, 0},
      {"short into int?[]", nint, d.int16_class, 1, true, InvalidCast, 0},
      {"int into int?[]", nint, d.int32_class, 7, true, Stored, 0x0000000700000001},  // hasValue, then value
      {"null into int?[]", nint, nullptr, 0, true, Stored, 0},
      {"Point into int?[]", nint, point, 1, true, InvalidCast, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VexaArray* array = new_array(c.element, 1);
    // The boxing below allocates, so the array is held by a handle from here on and its raw
    // pointer is not relied on across that call.
    VexaObjectHandle array_handle = vexa_handle_new(&array->obj, nullptr);
    const int32_t esize = vexa_array_element_size(array->obj.vtable->klass);
    // now and filler are 8 bytes wide, so a larger element would overrun both in the copies below.
    ASSERT_LE(esize, 8);
    memset(array->vector, 0x5A, (size_t)esize);
    // A null value is a handle that holds null, which is a different case from a boxed zero.
    VexaObjectHandle value = c.value_class ? boxed(c.value_class, c.value) : vexa_handle_new(nullptr, nullptr);
    VexaError error;
    error_init(&error);
    // Boxing may have triggered a collection, so the address is read again from the handle.
    array = reinterpret_cast<VexaArray*>(*array_handle);
    array_set_value_impl(array, value, 0, c.strict, c.strict, &error);
    array = reinterpret_cast<VexaArray*>(*array_handle);
    // Both start at zero, so the bytes above a narrow element compare as zero: an untouched int
    // element reads 0x5A5A5A5A in both.
    uint64_t now = 0, filler = 0;
    memcpy(&now, array->vector, (size_t)esize);
    memset(&filler, 0x5A, (size_t)esize);
    // For a nullable element the mask in the Stored case keeps byte 0 and bytes 4 to 7. An int 7
    // then reads 0x0000000700000001 whatever the padding holds, while other elements are compared
    // in full.
    switch (c.outcome) {
      case Stored:
        EXPECT_TRUE(is_ok(&error)) << vexa_error_get_message(&error);
        // A Nullable<int> is hasValue, three bytes of padding, value.
        EXPECT_EQ(now & (vexa_class_is_nullable(c.element) ? 0xFFFFFFFF000000FFull : ~0ull), c.stored);
        break;
      case Argument:
        EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_ARGUMENT);
        EXPECT_EQ(now, filler);
        break;
      case InvalidCast:
        EXPECT_STREQ(vexa_error_get_exception_name(&error), "InvalidCastException");
        EXPECT_EQ(now, filler);
        break;
    }
    vexa_error_cleanup(&error);
  }
  // References: a string into object[] is stored, an int into string[] is not.
  VexaArray* objects = new_array(d.object_class, 1);
  VexaObjectHandle objects_handle = vexa_handle_new(&objects->obj, nullptr);
  VexaObjectHandle text = new_string(3);
  ves_icall_System_Array_SetValueImpl_raw(objects_handle, text, 0);
  objects = reinterpret_cast<VexaArray*>(*objects_handle);
  // The element must be the very same object, so the pointers are compared and not the text.
  EXPECT_EQ(*reinterpret_cast<VexaObject**>(objects->vector), *text);
  VexaArray* strings = new_array(d.string_class, 1);
  VexaError error;
  error_init(&error);
  array_set_value_impl(strings, boxed(d.int32_class, 1), 0, true, true, &error);
  EXPECT_STREQ(vexa_error_get_exception_name(&error), "InvalidCastException");
  vexa_error_cleanup(&error);
}

// The icall receives only the address of the object header and has to find the type pointer right
// behind it, so the order of these two members matters.
struct FakeTypeObject {
  VexaObject object;
  VexaType* type;
};

TEST_F(ArrayIcalls, CanChangePrimitiveFollowsTheWideningTable) {
  auto code = [](int t) { return vexa_metadata_get_builtin_type(t, 0); };
  struct Case {
    int from, to;
    // Passed as the reliable argument. With it set, int to uint still passes because the width is
    // the same, but int to double is refused; with it clear, int to double is allowed.
    bool reliable, expected;
  } cases[] = {
      {VEXA_TYPE_U1, VEXA_TYPE_I4, false, true},    {VEXA_TYPE_I4, VEXA_TYPE_U4, true, true},
      {VEXA_TYPE_U4, VEXA_TYPE_I4, true, true},     {VEXA_TYPE_I4, VEXA_TYPE_I2, false, false},
      {VEXA_TYPE_I4, VEXA_TYPE_R8, true, false},    {VEXA_TYPE_I4, VEXA_TYPE_R8, false, true},
      {VEXA_TYPE_I4, VEXA_TYPE_I, false, false},    {VEXA_TYPE_I, VEXA_TYPE_U, true, true},
      {VEXA_TYPE_CHAR, VEXA_TYPE_U2, false, true},  {VEXA_TYPE_CHAR, VEXA_TYPE_I2, false, false},
      {VEXA_TYPE_BOOLEAN, VEXA_TYPE_I4, false, false}, {VEXA_TYPE_R8, VEXA_TYPE_R4, false, false},
      {VEXA_TYPE_R4, VEXA_TYPE_R8, false, true},    {VEXA_TYPE_U8, VEXA_TYPE_R4, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    FakeTypeObject from{{}, code(c.from)}, to{{}, code(c.to)};
    // A type code without a builtin type would give null here, and the icall would then be judged
    // on a missing type and not on the table.
    ASSERT_NE(from.type, nullptr);
    ASSERT_NE(to.type, nullptr);
    EXPECT_EQ(ves_icall_System_Array_CanChangePrimitive(&from.object, &to.object, c.reliable), c.expected);
  }
}

// A negative index or length is refused before any sum is formed: with a
// 32-bit sum, index -1 and length 2 would pass the range test and copy the
// word before the elements.
TEST_F(ArrayIcalls, FastCopyRefusesIncompatibleArraysAndRangesOutside) {
  const VexaDefaults& d = vexa_defaults;
  // String implements IComparable, so the elements would be assignable, yet the row for it expects
  // a refusal: the fast path does not take every copy that would be valid.
  VexaClass* icomparable = vexa_class_from_name(ts_test::corlib(), "System", "IComparable");
  ASSERT_NE(icomparable, nullptr);
  struct Case {
    const char* what;
    VexaClass *from, *to;
    // Counted in elements of arrays that are four long. 3 + 2 = 5 runs past the end and 4 + 0 = 4
    // just fits, while INT32_MAX + 2 would wrap to a negative number in 32 bits and slip under the
    // limit.
    int32_t source_idx, dest_idx, length;
    // Both the expected return value and the choice of check: false means the destination must
    // stay byte for byte as it was.
    bool copies;
  } cases[] = {
      {"string[] to object[]", d.string_class, d.object_class, 0, 0, 4, true},
      {"object[] to string[]", d.object_class, d.string_class, 0, 0, 4, false},
      {"string[] to IComparable[]", d.string_class, icomparable, 0, 0, 4, false},
      {"int[] to long[]", d.int32_class, d.int64_class, 0, 0, 4, false},
      {"object[] to int[]", d.object_class, d.int32_class, 0, 0, 1, false},
      {"int[] to int[] middle", d.int32_class, d.int32_class, 1, 2, 2, true},
      {"negative source index", d.int32_class, d.int32_class, -1, 0, 2, false},
      {"negative destination index", d.int32_class, d.int32_class, 0, -1, 2, false},
      {"negative length", d.int32_class, d.int32_class, 2, 2, -1, false},
      {"sum past the end", d.int32_class, d.int32_class, 3, 0, 2, false},
      {"sum past int range", d.int32_class, d.int32_class, INT32_MAX, 0, 2, false},
      {"empty at the end", d.int32_class, d.int32_class, 4, 4, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VexaArray* from = new_array(c.from, 4);
    // Both arrays get handles because filling the source allocates strings.
    VexaObjectHandle from_handle = vexa_handle_new(&from->obj, nullptr);
    VexaArray* to = new_array(c.to, 4);
    VexaObjectHandle to_handle = vexa_handle_new(&to->obj, nullptr);
    const bool refs = !vexa_class_is_valuetype(c.from);
    for (int i = 0; i < 4; i++) {
      from = reinterpret_cast<VexaArray*>(*from_handle);
      if (refs) {
        VexaObjectHandle s = new_string(i + 1);
        // The string allocation may have moved the array, so the pointer read at the top of the
        // loop is no longer relied on.
        from = reinterpret_cast<VexaArray*>(*from_handle);
        // A reference stored into a heap object goes through the write barrier, so that the
        // collector learns of it; a plain store could leave the new string unnoticed.
        vexa_gc_wbarrier_set_arrayref_internal(&from->obj, from->vector + i * sizeof(VexaObject*), *s);
      } else {
        // Gives the ints 0x01010101, 0x02020202 and so on, so an element copied from the wrong
        // index shows. The stride of 4 fits because int is the only value type used as a source in
        // the table.
        memset(from->vector + i * 4, i + 1, 4);
      }
    }
    from = reinterpret_cast<VexaArray*>(*from_handle);
    to = reinterpret_cast<VexaArray*>(*to_handle);
    // Taken after the last allocation, so only the copy itself can change the destination between
    // this snapshot and the comparison.
    std::vector<uint8_t> before(to->vector, to->vector + 4 * vexa_array_element_size(to->obj.vtable->klass));
    EXPECT_EQ(ves_icall_System_Array_FastCopy(from, c.source_idx, to, c.dest_idx, c.length), c.copies);
    const int32_t size = vexa_array_element_size(to->obj.vtable->klass);
    if (!c.copies) {
      EXPECT_EQ(memcmp(before.data(), to->vector, before.size()), 0);
      continue;
    }
    // For the middle row this compares source elements 1 and 2 with destination elements 2 and 3.
    // References are compared as pointers. An empty copy has nothing to compare, so its row rests
    // on the return value alone.
    for (int32_t i = 0; i < c.length; i++)
      EXPECT_EQ(memcmp(to->vector + (c.dest_idx + i) * size, from->vector + (c.source_idx + i) * size, (size_t)size), 0) << i;
  }
}

TEST_F(ArrayIcalls, ElementsMoveThroughBuffersAndBarriers) {
  const VexaDefaults& d = vexa_defaults;
  VexaArray* ints = new_array(d.int32_class, 3);
  int32_t seven = 7, out = 0;
  // The setter takes the address of the value, not the value, and the getter writes to an address
  // in the same way. For a reference array that is the address of a variable holding the
  // reference, as with s and got below.
  ves_icall_System_Array_SetGenericValue_icall(ints, 2, &seven);
  ves_icall_System_Array_GetGenericValue_icall(ints, 2, &out);
  EXPECT_EQ(out, 7);

  VexaArray* objects = new_array(d.object_class, 5);
  VexaObjectHandle objects_handle = vexa_handle_new(&objects->obj, nullptr);
  std::vector<VexaObjectHandle> texts;
  for (int i = 0; i < 5; i++) texts.push_back(new_string(i));
  for (int i = 0; i < 5; i++) {
    VexaObject* s = *texts[i];
    ves_icall_System_Array_SetGenericValue_icall(reinterpret_cast<VexaArray*>(*objects_handle), (uint32_t)i, &s);
  }
  VexaArray* copy = new_array(d.object_class, 5);
  VexaObjectHandle copy_handle = vexa_handle_new(&copy->obj, nullptr);
  // Allocating the second array may have moved the first, so both pointers are read from their
  // handles just before the move, which works on raw element addresses.
  objects = reinterpret_cast<VexaArray*>(*objects_handle);
  copy = reinterpret_cast<VexaArray*>(*copy_handle);
  // Chunks of two elements: every one of the five moves, none is dropped.
  vexa_buffer_bulk_move(copy->vector, objects->vector, 5, &d.object_class->byval_arg, 2);
  // Five elements in chunks of two go as 2, 2 and 1. The new array starts out null, so a lost
  // remainder would show at index 4.
  for (int i = 0; i < 5; i++) {
    VexaObject* got = nullptr;
    ves_icall_System_Array_GetGenericValue_icall(copy, (uint32_t)i, &got);
    EXPECT_EQ(got, *texts[i]) << i;
  }
  VexaArray* more = new_array(d.int32_class, 3);
  // Ints hold no references, yet the same entry point must copy them. The count is in elements, 3
  // of 4 bytes each, and the only nonzero value, 7, sits in the last one, so a short copy is
  // noticed.
  ves_icall_System_Buffer_BulkMoveWithWriteBarrier(more->vector, ints->vector, 3, &d.int32_class->byval_arg);
  EXPECT_EQ(memcmp(more->vector, ints->vector, 12), 0);

  uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // The destination starts one byte into the source. A plain forward byte copy would read bytes it
  // had already overwritten and spread the 1 over the whole range.
  ves_icall_System_Runtime_RuntimeImports_Memmove(bytes + 1, bytes, 4);  // overlapping
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 8), (std::vector<uint8_t>{1, 1, 2, 3, 4, 6, 7, 8}));
  // Clears exactly bytes 2 to 4; the neighbours 1 and 6 show that neither edge is overrun.
  ves_icall_System_Runtime_RuntimeImports_ZeroMemory(bytes + 2, 3);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 8), (std::vector<uint8_t>{1, 1, 0, 0, 0, 6, 7, 8}));
}

// InitializeArray: the byte count in 64 bits (a long[] of 2^29 elements is
// 2^32 bytes, 0 in 32 bits) and RVA data that must lie inside its section.
TEST_F(ArrayIcalls, InitializeArrayChecksSizesAndSections) {
  const VexaDefaults& d = vexa_defaults;
  VexaClass* rva = data_class("IcallData.Rva");
  ASSERT_NE(rva, nullptr);
  VexaClassField* sixteen = vexa_class_get_field_from_name(rva, "sixteen");
  VexaClassField* plain = vexa_class_get_field_from_name(rva, "plain");
  VexaClassField* huge = vexa_class_get_field_from_name(rva, "huge");
  ASSERT_TRUE(sixteen && plain && huge);
  // Answers whether the call succeeded and requires an argument error whenever it did not. The
  // message is written only on failure, so after a success it still holds its earlier text.
  auto initialize = [](VexaArray* array, VexaClassField* field, std::string* message) {
    VexaError error;
    error_init(&error);
    ves_icall_System_Runtime_CompilerServices_RuntimeHelpers_InitializeArray(vexa_handle_new(&array->obj, nullptr), field,
                                                                            &error);
    bool ok = is_ok(&error);
    if (!ok) {
      EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_ARGUMENT);
      *message = vexa_error_get_message(&error);
    }
    vexa_error_cleanup(&error);
    return ok;
  };
  std::string message;
  VexaArray* bytes = new_array(d.byte_class, 16);
  ASSERT_TRUE(initialize(bytes, sixteen, &message)) << message;
  for (int i = 0; i < 16; i++) EXPECT_EQ(bytes->vector[i], i + 1);
  VexaArray* ints = new_array(d.int32_class, 3);
  ASSERT_TRUE(initialize(ints, sixteen, &message)) << message;
  // The third int is made of data bytes 9 to 12, lowest first, hence 0x0C0B0A09. The array takes
  // 12 of the 16 bytes: a field may be larger than the array it fills.
  EXPECT_EQ(reinterpret_cast<int32_t*>(ints->vector)[2], 0x0C0B0A09);

  // Each row breaks one rule. The first needs 5 * 4 = 20 bytes from a field of 16; a field whose
  // data leaves its section is reported just like one that has no RVA.
  struct Case {
    const char* what;
    VexaArray* array;
    VexaClassField* field;
    const char* message;
  } failures[] = {
      {"too short", new_array(d.int32_class, 5), sixteen, "Field not large enough to fill array"},
      {"no RVA", new_array(d.byte_class, 1), plain, "Field 'plain' doesn't have an RVA"},
      {"data past its section", new_array(d.byte_class, 4), huge, "Field 'huge' doesn't have an RVA"},
      {"references", new_array(d.string_class, 1), sixteen, "Cannot initialize array of non-primitive type"},
  };
  for (const Case& c : failures) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(initialize(c.array, c.field, &message));
    // rfind from position 0 tests for a prefix, so the message may go on after the expected text.
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
  }
  // The same data as a span of ints, and the span's refusals.
  int32_t count = 0;
  VexaError error;
  error_init(&error);
  // The count comes back in elements of the target type: 16 bytes of data are 4 ints.
  const char* span = ves_icall_System_Runtime_CompilerServices_RuntimeHelpers_GetSpanDataFrom(
      sixteen, &d.int32_class->byval_arg, &count, &error);
  ASSERT_TRUE(is_ok(&error));
  EXPECT_EQ(count, 4);
  ASSERT_NE(span, nullptr);
  // The last data byte is 16, so the span covers the whole field.
  EXPECT_EQ(span[15], 0x10);
  // Each round has one fault: an int target with the field that has no RVA, then a string target
  // with good data.
  for (VexaType* target : {&d.int32_class->byval_arg, &d.string_class->byval_arg}) {
    VexaClassField* field = target == &d.int32_class->byval_arg ? plain : sixteen;
    EXPECT_EQ(ves_icall_System_Runtime_CompilerServices_RuntimeHelpers_GetSpanDataFrom(field, target, &count, &error),
              nullptr);
    EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_ARGUMENT);
    vexa_error_cleanup(&error);
    // The same error object serves the next round, so it is set up again after the cleanup.
    error_init(&error);
  }
  // 2^29 longs: only the header is read, so a fake one will do.
  VexaArray* longs = new_array(d.int64_class, 1);
  // Room for the header and one element, all zero, so that a write into the elements can be seen
  // afterwards.
  alignas(8) uint8_t storage[sizeof(VexaArray) + 8] = {};
  auto* fake = reinterpret_cast<VexaArray*>(storage);
  fake->obj.vtable = longs->obj.vtable;
  // A byte count cut to 32 bits would be 0, which any field is large enough for, and the call
  // would wrongly succeed.
  fake->max_length = 1u << 29;
  EXPECT_FALSE(initialize(fake, sixteen, &message));
  EXPECT_EQ(message.rfind("Field not large enough to fill array", 0), 0u) << message;
  uint64_t element = 0;
  memcpy(&element, storage + sizeof(VexaArray), 8);
  // The field's data begins with 1, so a zero here shows that the refused call copied nothing into
  // the element.
  EXPECT_EQ(element, 0u);
}

}  // namespace
