// Value-type arguments and results in compiled code. Each row is one value
// type (1 to 32 bytes, integer and floating-point fields mixed): the fixture's
// Run builds values, returns them from calls (in RAX, or through a result
// buffer, also after `this`, from direct and virtual calls), passes them in registers and, behind five
// integer arguments, partly or wholly on the stack, and copies them into and
// out of an object's field. The same computation compiled by g++ over the
// same struct is the reference; doubles are compared exactly. Tail calls run
// a million deep in constant stack, with stack arguments, through a vtable
// slot, through a function pointer (`tail. calli`) and handing on a result buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <type_traits>

#include "fake-engine-seams.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"
#include "metadata/typesystem/typesystem-fixture.h"
#include "mini/engine/seams/compile-entry.h"
#include "mini/engine/seams/jit-icall.h"
#include "mini/engine/seams/trampoline-creation.h"
#include "mini/engine/seams/trampolines.h"
#include "trampoline-callers.h"

namespace {

// The digits in each name give the size in bytes, and field order and types must match the
// fixture's struct, because the reference computes over this layout.
struct B1 { uint8_t f0; };
struct H2 { int16_t f0; };
struct B3 { uint8_t f0, f1, f2; };
struct F4 { float f0; };
struct H6 { int16_t f0, f1, f2; };
// An integer and a float share one eightbyte here, which the System V convention passes in an
// integer register; a struct of floats alone goes in vector registers.
struct IF8 { int32_t f0; float f1; };
struct D8 { double f0; };
struct IFI12 { int32_t f0; float f1; int32_t f2; };
struct DL16 { double f0; int64_t f1; };
struct IID16 { int32_t f0, f1; double f2; };
struct FF16 { float f0, f1, f2, f3; };
struct FIIFI20 { float f0; int32_t f1, f2; float f3; int32_t f4; };
// Four bytes of padding follow f1 to align f2, which brings the size to 24.
struct DIL24 { double f0; int32_t f1; int64_t f2; };
struct LDLD32 { int64_t f0; double f1; int64_t f2; double f3; };

// The fixture's methods for a struct whose fields are M..., in order.
template <class S, auto... M>
struct Reference {
  // Field k gets seed * (k + 2) + k + 1, narrowed to its type. Seed 1 gives 3, 5, 7; seed 77 gives
  // 311 for the third field, which a uint8_t stores as 55. The noinline attributes keep these as
  // real calls, so the struct does cross a call boundary.
  [[gnu::noinline]] static S make(int32_t seed) {
    S v{};
    int32_t k = 0;
    ((v.*M = (std::remove_reference_t<decltype(v.*M)>)(seed * (k + 2) + k + 1), k++), ...);
    return v;
  }
  [[gnu::noinline]] static S pass(S v) { return v; }
  [[gnu::noinline]] static S get(const S& field) { return field; }
  // Weights each field by its position, so swapped or misplaced fields change the total, and adds
  // w * 1000 to tell the call sites apart. For B3 made from seed 1 with w = 3: 3 * 1 + 5 * 2 + 7 *
  // 3 + 3000 = 3034.
  [[gnu::noinline]] static double sum(S v, int32_t w) {
    double acc = 0;
    int k = 0;
    ((acc = k == 0 ? (double)(v.*M) * 1.0 : acc + (double)(v.*M) * (double)(k + 1), k++), ...);
    return acc + (double)w * 1000.0;
  }
  // The five integers use up five of the six System V integer argument registers, so x and y
  // compete for the last one and the rest goes on the stack.
  [[gnu::noinline]] static double spill(int64_t a, int64_t b, int64_t c, int64_t d, int64_t e, S x, S y, double z) {
    double r = sum(x, 1) + sum(y, 2) + z;
    for (int64_t i : {a, b, c, d, e})
      r = r + (double)i;
    return r;
  }
  // Adds up one term per way of moving the value, in a fixed order because the doubles are
  // compared exactly. For B1 and seed 0 the terms are 3001, 3019.5, 4005, 6005 and 5007, together
  // 21037.5.
  static double run(int32_t seed) {
    double r = sum(pass(make(seed)), 3);
    r = r + spill(1, 2, 3, 4, 5, make(seed), make(seed + 1), 0.5);
    // Two pointers ahead of the struct place it as a field behind an object header.
    struct Holder {
      void* header[2];
      S s;
    };
    auto* h = new Holder{};
    h->s = make(seed + 2);
    r = r + sum(h->s, 4);
    r = r + sum(get(h->s), 6);
    delete h;
    S v = make(seed + 3);
    S self = v;
    return r + sum(self, 5);
  }
};

struct Row {
  const char* name;
  size_t size;
  double (*reference)(int32_t);
};

// The member pointers must list every field in declaration order: position sets both the value and
// the weight, and a field left out would drop from the reference sum.
const Row kRows[] = {
    {"B1", sizeof(B1), Reference<B1, &B1::f0>::run},
    {"H2", sizeof(H2), Reference<H2, &H2::f0>::run},
    {"B3", sizeof(B3), Reference<B3, &B3::f0, &B3::f1, &B3::f2>::run},
    {"F4", sizeof(F4), Reference<F4, &F4::f0>::run},
    {"H6", sizeof(H6), Reference<H6, &H6::f0, &H6::f1, &H6::f2>::run},
    {"IF8", sizeof(IF8), Reference<IF8, &IF8::f0, &IF8::f1>::run},
    {"D8", sizeof(D8), Reference<D8, &D8::f0>::run},
    {"IFI12", sizeof(IFI12), Reference<IFI12, &IFI12::f0, &IFI12::f1, &IFI12::f2>::run},
    {"DL16", sizeof(DL16), Reference<DL16, &DL16::f0, &DL16::f1>::run},
    {"IID16", sizeof(IID16), Reference<IID16, &IID16::f0, &IID16::f1, &IID16::f2>::run},
    {"FF16", sizeof(FF16), Reference<FF16, &FF16::f0, &FF16::f1, &FF16::f2, &FF16::f3>::run},
    {"FIIFI20", sizeof(FIIFI20), Reference<FIIFI20, &FIIFI20::f0, &FIIFI20::f1, &FIIFI20::f2, &FIIFI20::f3, &FIIFI20::f4>::run},
    {"DIL24", sizeof(DIL24), Reference<DIL24, &DIL24::f0, &DIL24::f1, &DIL24::f2>::run},
    {"LDLD32", sizeof(LDLD32), Reference<LDLD32, &LDLD32::f0, &LDLD32::f1, &LDLD32::f2, &LDLD32::f3>::run},
};

using callers::HelperWrapper;

// The two wrappers are members, so they are constructed before SetUp runs and destroyed after each
// test.
struct ValueTypeCalls : ::testing::Test {
  void SetUp() override { callers::engine_once(); }
  HelperWrapper poll{VEXA_JIT_ICALL_vexa_threads_state_poll, (const void*)&vexa_threads_state_poll};
  HelperWrapper newobj{VEXA_JIT_ICALL_ves_icall_object_new_specific, (const void*)&ves_icall_object_new_specific};
};

TEST_F(ValueTypeCalls, CompiledCodeMatchesTheNativeComputationForEveryShape) {
  callers::on_managed_thread([] {
    VexaImage* image = ts_test::fresh_fixture("VtFixture.dll");
    VexaClass* calls = ts_test::find(image, "V.Calls");
    // The signatures are process-wide, so a set ret means an earlier test already created them.
    if (!vexa_icall_sig_object_ptr->ret)
      vexa_create_icall_signatures();  // once the core library's classes exist
    for (const Row& row : kRows) {
      std::string name = std::string("Run") + row.name;
      VexaMethod* run = vexa_class_get_method_from_name(calls, name.c_str(), 1);
      ASSERT_NE(run, nullptr) << name;
      VexaError error;
      auto code = reinterpret_cast<double (*)(int32_t)>(vexa_create_jit_trampoline(run, &error));
      ASSERT_NE(code, nullptr) << name;
      // Seed 0 gives small positive fields, -3 gives negative ones that wrap in unsigned bytes (-5
      // becomes 251), and 77 overflows narrow fields.
      for (int32_t seed : {0, 1, -3, 77})
        EXPECT_EQ(code(seed), row.reference(seed)) << row.name << " (" << row.size << " bytes), seed " << seed;
    }
  });
}

// Each step moves the last integer to the front and adds 0.5 to x; at the end the integers are
// read as decimal digits, the first being the units. With 1 to 7 and x = 0.25, n = 0 gives
// 7654321.25 and n = 1 gives 6543217.75.
double ping_reference(int64_t n, std::array<int64_t, 7> v, double x) {
  for (; n > 0; n--) {
    std::rotate(v.rbegin(), v.rbegin() + 1, v.rend());
    x += 0.5;
  }
  int64_t r = 0, scale = 1;
  for (int64_t e : v) {
    r += e * scale;
    scale *= 10;
  }
  return (double)r + x;
}

TEST_F(ValueTypeCalls, TailCallsRunInConstantStack) {
  callers::on_managed_thread([] {
    VexaImage* image = ts_test::fresh_fixture("TailFixture.dll");
    VexaClass* tails = ts_test::find(image, "T.Tails");
    if (!vexa_icall_sig_object_ptr->ret)
      vexa_create_icall_signatures();
    auto code_of = [&](const char* name) {
      VexaMethod* m = vexa_class_get_method_from_name(tails, name, -1);
      // EXPECT is needed here because ASSERT can't be used in a lambda that returns a value.
      EXPECT_NE(m, nullptr) << name;
      VexaError error;
      return vexa_create_jit_trampoline(m, &error);
    };
    // Deeper than any thread's stack could hold as ordinary calls.
    constexpr int64_t kDepth = 3'000'000;
    // Adds n down to 1 onto the starting 5. The result, 4500001500005, doesn't fit in 32 bits, so
    // a truncated argument or result shows.
    EXPECT_EQ(reinterpret_cast<int64_t (*)(int64_t, int64_t)>(code_of("CountDown"))(kDepth, 5),
              kDepth * (kDepth + 1) / 2 + 5);
    EXPECT_EQ(reinterpret_cast<int64_t (*)(int64_t)>(code_of("Virtual"))(kDepth), kDepth * (kDepth + 1) / 2);
    // With n there are eight integer arguments, two more than the registers hold, so every step
    // has to rewrite stack arguments.
    auto ping = reinterpret_cast<double (*)(int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t,
                                            double)>(code_of("Ping"));
    // The seven values return to their starting order after seven steps, so these depths cover no
    // step, one step, the last before a full turn, and a full turn.
    for (int64_t n : {int64_t{0}, int64_t{1}, int64_t{6}, int64_t{7}, kDepth})
      EXPECT_EQ(ping(n, 1, 2, 3, 4, 5, 6, 7, 0.25), ping_reference(n, {1, 2, 3, 4, 5, 6, 7}, 0.25)) << n;
    // The weights 1, 10 and 100 keep the three parts apart: 7 + 17.5 + 2100 = 2124.5.
    EXPECT_EQ(reinterpret_cast<double (*)(int64_t)>(code_of("BigSum"))(7), 7 + 10 * 1.75 + 100 * 21);
    {  // the pointer is the compiled code itself: every step is a jump through a register
      VexaError error;
      void* code = vexa_jit_compile_method(vexa_class_get_method_from_name(tails, "CalliDown", 3), &error);
      ASSERT_NE(code, nullptr);
      // The method's own code is also its first argument, the target it keeps calling.
      EXPECT_EQ(reinterpret_cast<int64_t (*)(void*, int64_t, int64_t)>(code)(code, kDepth, 5),
                kDepth * (kDepth + 1) / 2 + 5);
    }
    EXPECT_EQ(reinterpret_cast<int64_t (*)(int64_t)>(code_of("Refused"))(21), 42);
    auto jump_down = reinterpret_cast<int64_t (*)(int64_t, int64_t)>(code_of("JumpDown"));
    // The expected results for the short runs are 5, 6 and 8; the long run has an odd depth,
    // unlike the even kDepth above.
    for (int64_t n : {int64_t{0}, int64_t{1}, int64_t{2}, kDepth + 1})
      EXPECT_EQ(jump_down(n, 5), n * (n + 1) / 2 + 5) << n;
    EXPECT_EQ(reinterpret_cast<double (*)(int64_t)>(code_of("JumpBigSum"))(7), 7 + 10 * 1.75 + 100 * 21);
  });
}

TEST_F(ValueTypeCalls, VarargCallsStoreTheCookieBeforeTheVariableArguments) {
  callers::on_managed_thread([] {
    VexaImage* image = ts_test::fresh_fixture("VarFixture.dll");
    VexaClass* var = ts_test::find(image, "A.Var");
    auto code_of = [&](const char* name) {
      VexaMethod* m = vexa_class_get_method_from_name(var, name, -1);
      EXPECT_NE(m, nullptr) << name;
      VexaError error;
      return vexa_create_jit_trampoline(m, &error);
    };
    // The three terms fill different decimal places, so a lost or misread argument can be told
    // from the total, 3021.
    EXPECT_EQ(reinterpret_cast<int64_t (*)()>(code_of("CallSumAfter"))(), 1 + 20 + 3000);
    auto* two = reinterpret_cast<VexaMethodSignature* (*)()>(code_of("CookieOfTwo"))();
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->param_count, 2);
    // The cookie describes only the variable arguments, here an int64 and a double, so the
    // variable part starts at index 0.
    EXPECT_EQ(two->sentinelpos, 0);
    EXPECT_EQ(two->params[0]->type, VEXA_TYPE_I8);
    EXPECT_EQ(two->params[1]->type, VEXA_TYPE_R8);
    auto* none = reinterpret_cast<VexaMethodSignature* (*)()>(code_of("CookieOfNone"))();
    ASSERT_NE(none, nullptr) << "the cookie is stored with no variable arguments too";
    EXPECT_EQ(none->param_count, 0);
  });
}

TEST_F(ValueTypeCalls, TheValueTypePassBoxesEnumsAndCopiesFieldHandles) {
  callers::on_managed_thread([] {
    VexaImage* image = ts_test::fresh_fixture("BoxFixture.dll");
    VexaClass* boxes = ts_test::find(image, "B.Boxes");
    VexaClass* color = ts_test::find(image, "B.Color");
    if (!vexa_icall_sig_object_ptr->ret)
      vexa_create_icall_signatures();
    auto code_of = [&](const char* name) {
      VexaError error;
      return vexa_create_jit_trampoline(vexa_class_get_method_from_name(boxes, name, -1), &error);
    };
    // Checks that the box has the enum's own class and not its underlying type's, then reads the
    // two value bytes that follow the object header.
    auto check = [&](VexaObject* obj, int16_t want) {
      ASSERT_NE(obj, nullptr);
      EXPECT_EQ(obj->vtable->klass, color);
      int16_t got;
      memcpy(&got, (uint8_t*)obj + VEXA_OBJECT_HEADER_SIZE, sizeof got);
      EXPECT_EQ(got, want);
    };
    auto box_value = reinterpret_cast<VexaObject* (*)(int32_t)>(code_of("BoxValue"));
    // -300 is 0xFED4 in 16 bits, so copying a single byte would lose part of it.
    for (int16_t v : {int16_t{0}, int16_t{5}, int16_t{-300}})
      check(box_value(v), v);
    check(reinterpret_cast<VexaObject* (*)()>(code_of("BoxConstant"))(), -7);
    // A field handle is one pointer, returned in RAX: the field's record.
    EXPECT_EQ(reinterpret_cast<void* (*)()>(code_of("CounterHandle"))(),
              static_cast<void*>(vexa_class_get_field_from_name(boxes, "counter")));
  });
}

}  // namespace
