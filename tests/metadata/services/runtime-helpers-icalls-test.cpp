// Array.InternalCreate, RuntimeHelpers and ValueType internal calls over the
// real collector: arrays with lower bounds and their range check, objects
// allocated without constructors and the kinds refused, the stack check, and
// the partial hash and equality of boxed structs with the fields they hand
// back to managed code.
#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include <limits>
#include <string>

#include "fake-engine.h"
#include "icall-table-fixture.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/string-intern.h"
#include "metadata/services/icalls-runtime-helpers.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "object-fixture.h"
#include "typesystem-fixture.h"
#include "utils/thread-info.h"


namespace {

// Finds a class by its full name in the IcallData.dll fixture, whose types supply the field
// layouts and the refused kinds used below.
VexaClass* data_class(const char* name) { return ts_test::find(ts_test::fixture("IcallData.dll"), name); }

using icall_test::class_name;

// Adds nothing to the table fixture; it gives these tests their own suite name along with the
// handle scope, the started table and the empty pending-exception slot.
class RuntimeHelpersIcalls : public icall_test::TableTest {};

TEST_F(RuntimeHelpersIcalls, InternalCreateMakesBoundedArraysAndChecksTheRange) {
  VexaType* int_type = &vexa_defaults.int32_class->byval_arg;
  VexaArray* result = nullptr;
  const int32_t ten[] = {10}, five[] = {5};
  // Failures arrive as a pending exception, since this call has no error parameter. The result is
  // set to null first, so a non-null value proves that an array was stored.
  ves_icall_System_Array_InternalCreate(&result, int_type, 1, ten, five);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(fake_runtime_take_pending_exception(), nullptr);
  EXPECT_EQ(result->obj.vtable->klass->byval_arg.type, VEXA_TYPE_ARRAY);  // int[*], not a vector
  ASSERT_NE(result->bounds, nullptr);
  EXPECT_EQ(result->bounds[0].length, 10u);
  EXPECT_EQ(result->bounds[0].lower_bound, 5);

  const int32_t two_by_three[] = {2, 3};
  result = nullptr;
  // Null lower bounds are accepted. The total length is the product of the dimensions, 2 * 3 = 6.
  ves_icall_System_Array_InternalCreate(&result, int_type, 2, two_by_three, nullptr);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->max_length, 6u);

  // The first row has a valid length and a valid bound whose sum, 1 + INT32_MAX, no longer fits an
  // int. A negative length raises a different exception from that one.
  struct Case {
    const char* what;
    VexaType* type;
    int32_t length, lower_bound;
    const char* exception;
  } failures[] = {
      {"bound + length past int", int_type, 1, INT32_MAX, "System.ArgumentOutOfRangeException"},
      {"negative length", int_type, -1, 0, "System.OverflowException"},
      {"void elements", &vexa_defaults.void_class->byval_arg, 1, 0, "System.NotSupportedException"},
  };
  for (const Case& c : failures) {
    SCOPED_TRACE(c.what);
    // Reset on each pass so that an array from an earlier call cannot hide a store made by a
    // failing one.
    result = nullptr;
    ves_icall_System_Array_InternalCreate(&result, c.type, 1, &c.length, &c.lower_bound);
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(class_name(fake_runtime_take_pending_exception()), c.exception);
  }
}

TEST_F(RuntimeHelpersIcalls, UninitializedObjectsAndTheKindsRefused) {
  VexaError error;
  VexaClass* point = data_class("IcallData.Point");
  VexaObjectHandle p =
      ves_icall_System_Runtime_CompilerServices_RuntimeHelpers_GetUninitializedObjectInternal(&point->byval_arg, &error);
  ASSERT_TRUE(is_ok(&error));
  EXPECT_EQ((*p)->vtable->klass, point);
  struct Case {
    const char* what;
    VexaType* type;
    int code;
    // Null where the error code alone tells the refusal apart. The byref-like row carries the
    // generic code, so its exception name is checked as well.
    const char* exception;
  } refused[] = {
      {"string", &vexa_defaults.string_class->byval_arg, VEXA_ERROR_ARGUMENT, nullptr},
      {"void", &vexa_defaults.void_class->byval_arg, VEXA_ERROR_ARGUMENT, nullptr},
      {"abstract", &data_class("IcallData.Abstract")->byval_arg, VEXA_ERROR_MEMBER_ACCESS, nullptr},
      {"interface", &data_class("IcallData.IShape")->byval_arg, VEXA_ERROR_MEMBER_ACCESS, nullptr},
      {"generic definition", &data_class("IcallData.Generic`1")->byval_arg, VEXA_ERROR_MEMBER_ACCESS, nullptr},
      {"byref-like", &data_class("IcallData.RefLike")->byval_arg, VEXA_ERROR_GENERIC, "NotSupportedException"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    error_init(&error);
    VexaObjectHandle h =
        ves_icall_System_Runtime_CompilerServices_RuntimeHelpers_GetUninitializedObjectInternal(c.type, &error);
    // Either form of no object is accepted: a null handle, or a handle that refers to null.
    EXPECT_TRUE(h == nullptr || *h == nullptr);
    EXPECT_EQ(vexa_error_get_error_code(&error), c.code);
    if (c.exception) {
      EXPECT_STREQ(vexa_error_get_exception_name(&error), c.exception);
    }
    vexa_error_cleanup(&error);
  }
  error_init(&error);
  ves_icall_System_Runtime_CompilerServices_RuntimeHelpers_RunClassConstructor(nullptr, &error);
  EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_ARGUMENT_NULL);
  vexa_error_cleanup(&error);
  error_init(&error);  // a generic definition has nothing to run
  ves_icall_System_Runtime_CompilerServices_RuntimeHelpers_RunClassConstructor(
      &data_class("IcallData.Generic`1")->byval_arg, &error);
  EXPECT_TRUE(is_ok(&error));
}

TEST_F(RuntimeHelpersIcalls, SufficientStackLooksAtTheLimit) {
  VexaThreadInfo* info = vexa_thread_info_current();
  ASSERT_NE(info, nullptr);
  // The limit belongs to the thread, not to this test, so it is saved here and put back at the end
  // for whatever runs next on the thread.
  void* limit = info->stack_start_limit;
  EXPECT_TRUE(ves_icall_System_Runtime_CompilerServices_RuntimeHelpers_SufficientExecutionStack());
  char here;
  // Leaves 0x1000, or 4096, bytes between this local and the limit, which is too little to count
  // as sufficient.
  info->stack_start_limit = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(&here) - 0x1000);  // as if the stack ended just below this frame
  EXPECT_FALSE(ves_icall_System_Runtime_CompilerServices_RuntimeHelpers_SufficientExecutionStack());
  info->stack_start_limit = nullptr;  // unknown: enough
  EXPECT_TRUE(ves_icall_System_Runtime_CompilerServices_RuntimeHelpers_SufficientExecutionStack());
  info->stack_start_limit = limit;
}

VexaObjectHandle new_boxed(VexaClass* klass) {
  VexaError error;
  VexaObjectHandle h = vexa_object_new_handle(klass, &error);
  EXPECT_TRUE(is_ok(&error));
  return h;
}

// The offset is added to the start of the object, so for a boxed struct it already includes the
// object's header. T must have the field's exact width, because sizeof(T) bytes are copied. A
// missing field ends only this helper, not the test that called it.
template <typename T>
void put(VexaObjectHandle obj, VexaClass* klass, const char* field, T value) {
  VexaClassField* f = vexa_class_get_field_from_name(klass, field);
  ASSERT_NE(f, nullptr) << field;
  memcpy(reinterpret_cast<char*>(*obj) + f->offset, &value, sizeof(T));
}

TEST_F(RuntimeHelpersIcalls, ValueTypeHashHandsBackTheFieldsItSkips) {
  // The hash starts from the low 32 bits of the int32 class's address, so it differs between runs
  // and the expected value has to be worked out here.
  const uint32_t start = (uint32_t)(uintptr_t)vexa_defaults.int32_class;
  VexaError error;
  VexaClass* one_int = data_class("IcallData.OneInt");
  VexaObjectHandle a = new_boxed(one_int);
  put<int32_t>(a, one_int, "i", 0x1234);
  // The pointer value 1 is only a marker and is never dereferenced. Finding null afterwards proves
  // that the call wrote to the slot, which a null start could not show.
  VexaObject* fields = reinterpret_cast<VexaObject*>(1);
  EXPECT_EQ((uint32_t)ves_icall_System_ValueType_InternalGetHashCode(a, &fields, &error), start ^ 0x1234u);
  EXPECT_EQ(fields, nullptr);

  VexaClass* mixed = data_class("IcallData.Mixed");
  VexaObjectHandle m = new_boxed(mixed);
  put<int64_t>(m, mixed, "l", 5);
  put<double>(m, mixed, "d", 2.5);
  VexaObjectHandle text = vexa_string_new_utf16_handle(reinterpret_cast<const uint16_t*>(u"ab"), 2, &error);
  VexaClassField* s = vexa_class_get_field_from_name(mixed, "s");
  // A reference is stored through the collector's write barrier instead of the plain memcpy in
  // put, so the collector learns of it.
  vexa_gc_wbarrier_set_field_internal(*m, reinterpret_cast<char*>(*m) + s->offset, *text);
  fields = nullptr;
  VexaObjectHandle fields_handle = vexa_handle_new(nullptr, nullptr);
  const uint32_t hash = (uint32_t)ves_icall_System_ValueType_InternalGetHashCode(m, fields_handle, &error);
  ASSERT_TRUE(is_ok(&error));
  // Only the string is folded into the hash natively. The long and the double were set too, but
  // they are handed back for managed code to hash.
  EXPECT_EQ(hash, start ^ vexa_string_hash_internal(reinterpret_cast<VexaString*>(*text)));
  auto* out = reinterpret_cast<VexaArray*>(*fields_handle);
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(out->max_length, 3u);  // the long, the double and the object
  // The entries come boxed, in the order long, double, object. The third is null because the
  // object field was never set.
  auto* entries = reinterpret_cast<VexaObject**>(out->vector);
  EXPECT_EQ(entries[0]->vtable->klass, vexa_defaults.int64_class);
  EXPECT_EQ(*static_cast<int64_t*>(vexa_object_unbox(entries[0])), 5);
  EXPECT_EQ(entries[1]->vtable->klass, vexa_defaults.double_class);
  EXPECT_EQ(entries[2], nullptr);

  VexaObjectHandle empty = new_boxed(data_class("IcallData.Empty"));
  fields = reinterpret_cast<VexaObject*>(1);  // left untouched
  // With no fields the hash is the bare starting value, and the call returns before it writes to
  // the slot, so the marker survives.
  EXPECT_EQ((uint32_t)ves_icall_System_ValueType_InternalGetHashCode(empty, &fields, &error), start);
  EXPECT_EQ(fields, reinterpret_cast<VexaObject*>(1));
}

TEST_F(RuntimeHelpersIcalls, ValueTypeEqualsComparesFieldsAndPairsTheRest) {
  VexaError error;
  VexaClass* one_int = data_class("IcallData.OneInt");
  VexaObjectHandle a = new_boxed(one_int), b = new_boxed(one_int);
  put<int32_t>(a, one_int, "i", 3);
  put<int32_t>(b, one_int, "i", 3);
  VexaObject* fields = reinterpret_cast<VexaObject*>(1);
  // A true answer with a null slot is final: the int was compared natively and nothing is left for
  // managed code.
  EXPECT_TRUE(ves_icall_System_ValueType_Equals(a, b, &fields, &error));
  EXPECT_EQ(fields, nullptr);
  put<int32_t>(b, one_int, "i", 4);
  EXPECT_FALSE(ves_icall_System_ValueType_Equals(a, b, &fields, &error));
  // Values of different classes are unequal whatever their fields hold.
  EXPECT_FALSE(ves_icall_System_ValueType_Equals(a, new_boxed(data_class("IcallData.Point")), &fields, &error));

  // NaN equals NaN; the object field is handed back as a pair.
  VexaClass* mixed = data_class("IcallData.Mixed");
  VexaObjectHandle m = new_boxed(mixed), n = new_boxed(mixed);
  put<double>(m, mixed, "d", std::numeric_limits<double>::quiet_NaN());
  put<double>(n, mixed, "d", std::numeric_limits<double>::quiet_NaN());
  put<int64_t>(m, mixed, "l", 8);
  put<int64_t>(n, mixed, "l", 8);
  VexaObjectHandle fields_handle = vexa_handle_new(nullptr, nullptr);
  // False together with an array means undecided, not unequal: the long and the double match, but
  // the object field needs a managed comparison.
  EXPECT_FALSE(ves_icall_System_ValueType_Equals(m, n, fields_handle, &error));
  ASSERT_TRUE(is_ok(&error));
  auto* out = reinterpret_cast<VexaArray*>(*fields_handle);
  ASSERT_NE(out, nullptr);
  // One pair, the object field of each side. The other fields were settled natively and add no
  // entries.
  EXPECT_EQ(out->max_length, 2u);
  put<double>(n, mixed, "d", 1.0);  // a real difference answers at once, with no pairs
  EXPECT_FALSE(ves_icall_System_ValueType_Equals(m, n, fields_handle, &error));
  // The slot still held the array from the call before, so null here shows that it was cleared. A
  // caller can then take the false answer as final.
  EXPECT_EQ(*fields_handle, nullptr);

  error_init(&error);
  // The handle itself is valid but refers to null, and that is reported as a null argument.
  EXPECT_FALSE(ves_icall_System_ValueType_Equals(a, vexa_handle_new(nullptr, nullptr), &fields, &error));
  EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_ARGUMENT_NULL);
  vexa_error_cleanup(&error);
}

}  // namespace
