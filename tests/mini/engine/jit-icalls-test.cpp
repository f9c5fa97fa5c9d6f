// The JIT helper internal calls: the float conversions bit for bit against
// the x86-64 truncating conversions (with the overflow-checked forms'
// exceptions), the cast caches, array creation from constructor arguments,
// the array-store check and the throw helpers' exceptions.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <string>

#include "engine-fixture.h"
#include "fake-engine-invoke.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/threads/monitor.h"
#include "metadata/threads/pending-exception.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "metadata/typesystem/attached-thread.h"
#include "metadata/services/jit-icall-ids.h"
#include "mini/engine/jit-icalls.h"

// The helpers are called directly as C functions, and a failure shows as a pending exception
// beside the return value. A check therefore reads the result first and then takes the exception
// by class name; taking it also clears it, which keeps one case from showing up in the next. The
// fixture prepares the runtime tables, drops a leftover exception and makes invocation do nothing.
// Bodies that touch objects or exceptions run on an attached thread that is joined before the test
// ends.
extern "C" VexaObject* fake_runtime_take_pending_exception(void);

namespace {

// The name of the pending exception's class ("" when none), taking it.
std::string take_pending() {
  // Taking empties the slot, so a second call straight after gives "".
  VexaObject* exc = fake_runtime_take_pending_exception();
  return exc ? exc->vtable->klass->name : "";
}

constexpr double kNaN = NAN;
constexpr double kInf = INFINITY;
constexpr double k2to63 = 9223372036854775808.0;
constexpr double k2to64 = 18446744073709551616.0;
// Doubles between 2^63 and 2^64 lie 2048 apart, so this is 2^64 - 2048; the next constant is
// -(2^63 + 2048) for the same reason.
constexpr double kBelow2to64 = 18446744073709549568.0;      // the largest double below 2^64
constexpr double kBelowMinus2to63 = -9223372036854777856.0;  // the largest double below -2^63
// What the x86-64 conversion to a signed 64-bit integer gives for NaN or an input out of range. It
// is also the bit pattern of 2^63, so in the table it can be a correct result too.
constexpr uint64_t kIndefinite = 0x8000000000000000ull;

struct DoubleRow {
  double in;
  // The values agree with this rule: from 2^63 up, subtract 2^63, truncate as signed and flip the
  // top bit. 2^64 leaves 2^63, which is out of range, and flipping the indefinite value gives 0.
  // Minus infinity is below the limit and converts directly, so it keeps the indefinite value.
  uint64_t u8;    // vexa_fconv_u8
  // The low 32 bits of the signed 64-bit truncation: 4294967296.5 becomes 2^32 and leaves 0, and
  // -1.0 leaves all ones. Out-of-range inputs give the indefinite value, whose low half is 0.
  uint32_t u4;    // vexa_fconv_u4
  // The range is lopsided: -2^63 is accepted, 2^63 is not.
  bool i8_ok;     // vexa_fconv_ovf_i8 accepts it
  int64_t i8;
  // Judged after truncation toward zero: -0.5 becomes 0 and passes, while -1.0 is refused. The top
  // end is 2^64, itself excluded.
  bool ou8_ok;    // vexa_fconv_ovf_u8 accepts it
  uint64_t ou8;
};

const DoubleRow kDoubleRows[] = {
    {kNaN, 0, 0, false, 0, false, 0},
    {kInf, 0, 0, false, 0, false, 0},
    {-kInf, kIndefinite, 0, false, 0, false, 0},
    {k2to63, kIndefinite, 0, false, 0, true, kIndefinite},
    {-k2to63, kIndefinite, 0, true, INT64_MIN, false, 0},
    {kBelowMinus2to63, kIndefinite, 0, false, 0, false, 0},
    {k2to64, 0, 0, false, 0, false, 0},
    {kBelow2to64, 0xFFFFFFFFFFFFF800ull, 0, false, 0, true, 0xFFFFFFFFFFFFF800ull},
    {-1.0, 0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFFu, true, -1, false, 0},
    {-0.5, 0, 0, true, 0, true, 0},
    {-0.0, 0, 0, true, 0, true, 0},
    {4294967296.5, 4294967296ull, 0, true, 4294967296ll, true, 4294967296ull},
    {4294967295.0, 4294967295ull, 0xFFFFFFFFu, true, 4294967295ll, true, 4294967295ull},
    {3e9, 3000000000ull, 3000000000u, true, 3000000000ll, true, 3000000000ull},
    {-2.75, 0xFFFFFFFFFFFFFFFEull, 0xFFFFFFFEu, true, -2, false, 0},
    {1e30, 0, 0, false, 0, false, 0},
};

// Exception constructors run through an invoke that does nothing.
struct JitIcalls : ::testing::Test {
  void SetUp() override {
    engine_test::runtime_tables();
    // Drops an exception left by an earlier test, which the first check would otherwise take as
    // its own.
    fake_runtime_take_pending_exception();
  }
  // As a member it is built before SetUp runs and stays until the fixture is destroyed.
  fake_engine::FakeInvoke quiet_constructors{[](VexaMethod*, void*, void**, VexaObject**) {}};
};

TEST_F(JitIcalls, DoubleConversionsMatchTheTruncatingInstructions) {
  ts_test::attached([] {
    for (const DoubleRow& row : kDoubleRows) {
      SCOPED_TRACE(testing::Message() << "input " << row.in);
      EXPECT_EQ(vexa_fconv_u8(row.in), row.u8);
      EXPECT_EQ(vexa_fconv_u4(row.in), row.u4);
      // The unchecked forms raise nothing, even for NaN or an infinity.
      EXPECT_EQ(take_pending(), "");
      // A refused conversion returns 0 and leaves the exception pending; the row's value is then
      // not used.
      EXPECT_EQ(vexa_fconv_ovf_i8(row.in), row.i8_ok ? row.i8 : 0);
      EXPECT_EQ(take_pending(), row.i8_ok ? "" : "OverflowException");
      EXPECT_EQ(vexa_fconv_ovf_u8(row.in), row.ou8_ok ? row.ou8 : 0);
      EXPECT_EQ(take_pending(), row.ou8_ok ? "" : "OverflowException");
    }
  }).join();
}

// A float widens to double exactly: the float forms give the double forms' results.
TEST_F(JitIcalls, FloatConversionsAgreeWithTheDoubleForms) {
  ts_test::attached([] {
    // These floats hit the same edges: 1.8446744e19f rounds to 2^64 exactly, because floats just
    // below 2^64 are 2^40 apart.
    const float inputs[] = {NAN, INFINITY, -INFINITY, 9223372036854775808.0f, -9223372036854775808.0f, 1.8446744e19f,
                            -1.0f, -0.5f, 4294967296.0f, 3e9f, 1e30f, -2.75f};
    for (float f : inputs) {
      SCOPED_TRACE(testing::Message() << "input " << f);
      EXPECT_EQ(vexa_rconv_u8(f), vexa_fconv_u8(f));
      EXPECT_EQ(vexa_rconv_u4(f), vexa_fconv_u4(f));
      int64_t i8 = vexa_rconv_ovf_i8(f);
      // Taken before the double form runs, so that each form's exception is seen separately and
      // the two can be compared.
      std::string i8_exc = take_pending();
      EXPECT_EQ(i8, vexa_fconv_ovf_i8(f));
      EXPECT_EQ(i8_exc, take_pending());
      uint64_t u8 = vexa_rconv_ovf_u8(f);
      std::string u8_exc = take_pending();
      EXPECT_EQ(u8, vexa_fconv_ovf_u8(f));
      EXPECT_EQ(u8_exc, take_pending());
    }
  }).join();
}

TEST_F(JitIcalls, OtherArithmeticHelpers) {
  ts_test::attached([] {
    // Read as unsigned; a signed reading would give -1.0.
    EXPECT_EQ(vexa_conv_to_r8_un(0xFFFFFFFFu), 4294967295.0);
    EXPECT_EQ(vexa_fmod(7.5, 2.0), 1.5);
    EXPECT_EQ(vexa_ckfinite(2.5), 2.5);
    EXPECT_EQ(take_pending(), "");
    // The value is returned even when the exception is raised. NaN is unequal to itself, so isnan
    // is needed here, while the infinity below can be compared directly.
    EXPECT_TRUE(isnan(vexa_ckfinite(kNaN)));
    EXPECT_EQ(take_pending(), "ArithmeticException");
    EXPECT_EQ(vexa_ckfinite(-kInf), -kInf);
    EXPECT_EQ(take_pending(), "ArithmeticException");
  }).join();
}

// Start-up registers these functions under their ids (and the emulations' names).
TEST_F(JitIcalls, HelpersByJitIcallId) {
  // Compared by address: the id must lead to this very function.
  EXPECT_EQ(mini_jit_helper_address(VEXA_JIT_ICALL___emul_fconv_to_u8), reinterpret_cast<const void*>(&vexa_fconv_u8));
  EXPECT_EQ(mini_jit_helper_address(VEXA_JIT_ICALL_vexa_object_isinst_with_cache),
            reinterpret_cast<const void*>(&vexa_object_isinst_with_cache));
  EXPECT_EQ(mini_jit_helper_address(VEXA_JIT_ICALL_vexa_ldvirtfn), nullptr) << "not built yet";
  // The monitor entries the JIT expands Monitor.Enter into, the checkpoints.
  const struct {
    int id;
    const void* function;
  } monitor[] = {
      {VEXA_JIT_ICALL_vexa_monitor_enter_fast, reinterpret_cast<const void*>(&vexa_monitor_enter_fast)},
      {VEXA_JIT_ICALL_vexa_monitor_enter_internal, reinterpret_cast<const void*>(&vexa_monitor_enter_internal)},
      {VEXA_JIT_ICALL_vexa_monitor_enter_v4_fast, reinterpret_cast<const void*>(&vexa_monitor_enter_v4_fast)},
      {VEXA_JIT_ICALL_vexa_monitor_enter_v4_internal, reinterpret_cast<const void*>(&vexa_monitor_enter_v4_internal)},
      {VEXA_JIT_ICALL_vexa_thread_interruption_checkpoint,
       reinterpret_cast<const void*>(&vexa_thread_interruption_checkpoint)},
      {VEXA_JIT_ICALL_vexa_thread_force_interruption_checkpoint_noraise,
       reinterpret_cast<const void*>(&vexa_thread_force_interruption_checkpoint_noraise)},
  };
  for (const auto& m : monitor) {
    SCOPED_TRACE(m.id);
    EXPECT_EQ(mini_jit_helper_address(m.id), m.function);
  }
}

VexaObject* boxed_int(int32_t value) { return vexa_value_box(vexa_defaults.int32_class, &value); }

TEST_F(JitIcalls, IsinstCacheAnswersRepeatedTestsOfOneClass) {
  ts_test::attached([] {
    VexaObject* str = reinterpret_cast<VexaObject*>(vexa_string_new("x"));
    VexaObject* box = boxed_int(3);
    // One word that remembers the last vtable tested, with 0 for empty. The class asked for is not
    // part of it, so one cache word can serve only one class.
    uintptr_t cache = 0;
    EXPECT_EQ(vexa_object_isinst_with_cache(str, vexa_defaults.string_class, &cache), str);
    EXPECT_EQ(cache, reinterpret_cast<uintptr_t>(str->vtable));
    EXPECT_EQ(vexa_object_isinst_with_cache(box, vexa_defaults.string_class, &cache), nullptr);
    // The low bit marks a "no" answer. Vtable addresses are aligned, so that bit is free, and the
    // rest still names the vtable.
    EXPECT_EQ(cache, reinterpret_cast<uintptr_t>(box->vtable) | 1);
    // Null is an instance of nothing, and it raises no exception here.
    EXPECT_EQ(vexa_object_isinst_with_cache(nullptr, vexa_defaults.string_class, &cache), nullptr);
    // A cache entry answers without a test: a string marked "not an instance" is rejected.
    cache = reinterpret_cast<uintptr_t>(str->vtable) | 1;
    EXPECT_EQ(vexa_object_isinst_with_cache(str, vexa_defaults.string_class, &cache), nullptr);
    EXPECT_EQ(take_pending(), "");
  }).join();
}

TEST_F(JitIcalls, CastclassCacheKeepsOnlySuccesses) {
  ts_test::attached([] {
    VexaObject* str = reinterpret_cast<VexaObject*>(vexa_string_new("x"));
    VexaObject* box = boxed_int(3);
    uintptr_t cache = 0;
    EXPECT_EQ(vexa_object_castclass_with_cache(str, vexa_defaults.object_class, &cache), str);
    EXPECT_EQ(cache, reinterpret_cast<uintptr_t>(str->vtable));
    EXPECT_EQ(vexa_object_castclass_with_cache(box, vexa_defaults.string_class, &cache), nullptr);
    EXPECT_EQ(take_pending(), "InvalidCastException");
    // The failed cast left the earlier success in place. A refusal is not cached, so the next such
    // cast is tested again and raises again.
    EXPECT_EQ(cache, reinterpret_cast<uintptr_t>(str->vtable));
    // Unlike a wrong object, null passes a cast: the result is null, with nothing pending.
    EXPECT_EQ(vexa_object_castclass_with_cache(nullptr, vexa_defaults.string_class, &cache), nullptr);
    EXPECT_EQ(take_pending(), "");
    // A hit passes at once, whatever the class asked for.
    EXPECT_EQ(vexa_object_castclass_with_cache(str, vexa_defaults.int32_class, &cache), str);
    EXPECT_EQ(take_pending(), "");
  }).join();
}

TEST_F(JitIcalls, UnboxCastAcceptsAnEnumAndItsUnderlyingType) {
  ts_test::attached([] {
    VexaClass* color = engine_test::fixture_class("E.Color");
    ASSERT_NE(color, nullptr);
    int32_t red = 1;
    VexaObject* boxed_color = vexa_value_box(color, &red);
    VexaObject* box = boxed_int(1);
    // Accepted both ways, int as enum and enum as int, and the same object comes back rather than
    // a converted copy.
    EXPECT_EQ(vexa_object_castclass_unbox(box, color), box);
    EXPECT_EQ(vexa_object_castclass_unbox(boxed_color, vexa_defaults.int32_class), boxed_color);
    EXPECT_EQ(vexa_object_castclass_unbox(box, vexa_defaults.int32_class), box);
    EXPECT_EQ(take_pending(), "");
    VexaObject* str = reinterpret_cast<VexaObject*>(vexa_string_new("x"));
    // A reference type fits neither the enum nor its underlying type, so this one fails.
    EXPECT_EQ(vexa_object_castclass_unbox(str, color), nullptr);
    EXPECT_EQ(take_pending(), "InvalidCastException");
  }).join();
}

VexaMethod* array_ctor(VexaClass* array_class, int params) {
  // The parameter count picks the constructor: for rank 2, two take lengths only, and four take
  // lower bounds as well.
  return vexa_class_get_method_from_name(array_class, ".ctor", params);
}

TEST_F(JitIcalls, ArrayConstructorArguments) {
  ts_test::attached([] {
    VexaClass* int_matrix = vexa_class_create_array(vexa_defaults.int32_class, 2);
    // Four values for a rank-2 array: the lower bounds, then the lengths.
    VexaMethod* ctor4 = array_ctor(int_matrix, 4);
    ASSERT_NE(ctor4, nullptr);
    // Indexes run 1 to 3 and -2 to 2, so the array holds 3 * 5 = 15 elements.
    intptr_t bounds_and_lengths[4] = {1, -2, 3, 5};
    VexaArray* a = vexa_array_new_n_icall(ctor4, 4, bounds_and_lengths);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->bounds, nullptr);
    EXPECT_EQ(a->bounds[0].lower_bound, 1);
    EXPECT_EQ(a->bounds[1].lower_bound, -2);
    EXPECT_EQ(a->bounds[0].length, 3u);
    EXPECT_EQ(a->bounds[1].length, 5u);
    EXPECT_EQ(vexa_array_length(a), 15u);
    // The fixed-arity form: zero lower bounds.
    VexaArray* b = vexa_array_new_2(array_ctor(int_matrix, 2), 4, 6);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->bounds[0].lower_bound, 0);
    EXPECT_EQ(b->bounds[1].length, 6u);
    // A jagged int[][] with two lengths: the outer array of inner arrays.
    VexaClass* jagged = vexa_class_create_array(vexa_class_create_array(vexa_defaults.int32_class, 1), 1);
    VexaMethod* jctor = array_ctor(jagged, 2);
    ASSERT_NE(jctor, nullptr);
    // Three inner arrays of seven elements each.
    intptr_t lengths[2] = {3, 7};
    VexaArray* outer = vexa_array_new_n_icall(jctor, 2, lengths);
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(vexa_array_length(outer), 3u);
    // The elements are references, so the element size is that of a pointer.
    auto** inner = reinterpret_cast<VexaArray**>(vexa_array_addr_with_size(outer, sizeof(void*), 0));
    // The last of the three, which shows that the filling went through to the end.
    ASSERT_NE(inner[2], nullptr);
    EXPECT_EQ(vexa_array_length(inner[2]), 7u);
    // A negative length is an overflow, pending.
    intptr_t negative[2] = {-1, 2};
    EXPECT_EQ(vexa_array_new_n_icall(array_ctor(int_matrix, 2), 2, negative), nullptr);
    EXPECT_EQ(take_pending(), "OverflowException");
  }).join();
}

TEST_F(JitIcalls, ArrayStoreCheck) {
  ts_test::attached([] {
    VexaArray* strings = vexa_array_new(vexa_defaults.string_class, 2);
    // The helper gets the array and the value but no index: it judges whether the store is allowed
    // and does not store.
    vexa_helper_stelem_ref_check(strings, reinterpret_cast<VexaObject*>(vexa_string_new("x")));
    // Null can go into any array of references.
    vexa_helper_stelem_ref_check(strings, nullptr);
    EXPECT_EQ(take_pending(), "");
    vexa_helper_stelem_ref_check(strings, boxed_int(1));
    EXPECT_EQ(take_pending(), "ArrayTypeMismatchException");
    // A null array is reported before the value's type could matter.
    vexa_helper_stelem_ref_check(nullptr, boxed_int(1));
    EXPECT_EQ(take_pending(), "NullReferenceException");
  }).join();
}

TEST_F(JitIcalls, ThrowHelpersSetTheirExceptions) {
  ts_test::attached([] {
    struct Row {
      // A plain function pointer; the helper that needs a message is wrapped in a lambda without
      // captures, which converts to this type.
      void (*raise)();
      const char* name;
    };
    const Row rows[] = {
        {vexa_throw_ambiguous_implementation, "AmbiguousImplementationException"},
        {vexa_throw_bad_image, "BadImageFormatException"},
        {vexa_throw_not_supported, "NotSupportedException"},
        {vexa_throw_platform_not_supported, "PlatformNotSupportedException"},
        {[] { vexa_throw_invalid_program("x"); }, "InvalidProgramException"},
    };
    for (const Row& row : rows) {
      // Control comes back here, since the helper only leaves its exception pending.
      row.raise();
      EXPECT_EQ(take_pending(), row.name);
    }
  }).join();
}

TEST_F(JitIcalls, StaticFieldAddressRunsTheTypeInitialiser) {
  int cctors = 0;
  // Takes over from the fixture's quiet invoke, to count type initialisers; other methods still do
  // nothing.
  fake_engine::FakeInvoke invoke([&](VexaMethod* method, void*, void**, VexaObject**) {
    if (!strcmp(method->name, ".cctor"))
      cctors++;
  });
  ts_test::attached([&] {
    // A fresh image, because a class already initialised by another test would not run its
    // initialiser again and the count would stay 0.
    VexaImage* image = ts_test::fresh_fixture("EngineFixture.dll");
    VexaClass* counted = ts_test::find(image, "E.Counted");
    ASSERT_NE(counted, nullptr);
    VexaClassField* field = vexa_class_get_field_from_name(counted, "value");
    ASSERT_NE(field, nullptr);
    void* addr = vexa_class_static_field_address(field);
    ASSERT_NE(addr, nullptr);
    EXPECT_EQ(cctors, 1);
    // The second request gives the same address and the count stays at 1, so the initialiser ran
    // for the first request only.
    EXPECT_EQ(vexa_class_static_field_address(field), addr);
    EXPECT_EQ(cctors, 1);
    EXPECT_EQ(take_pending(), "");
  }).join();
}

}  // namespace
