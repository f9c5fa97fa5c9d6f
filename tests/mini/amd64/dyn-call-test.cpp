// Dynamic calls checked against the C compiler's own calls: each case is a
// native function, its signature, and argument values; the function called
// through the argument image and the invoker must return what a direct call
// returns and see the same arguments (integers of every width, floats and
// doubles in registers and on the stack, value types of each eightbyte class
// by value and returned, by-ref arguments, many stack arguments). The buffer
// layout cases of the plan come first.
#include <gtest/gtest.h>

#include <string.h>

#include <functional>
#include <vector>

#include "mini/amd64/dyn-call.h"
#include "tests/mini/amd64/plan-fixture.h"

namespace {

using namespace plan_test;

// Checks dynamic calls by running the same arguments twice, once through a prepared argument image
// and once as a direct call, and comparing the results. The fixture's call helper does the image
// run in a fixed order: prepare a descriptor, size the buffer from it, start, invoke, finish,
// free. Two tests stop short of invoking: one reads the filled buffer's slots, the other expects
// prepare to refuse. Native functions and their hand-written signatures have to agree in order,
// width and field offsets, because nothing else ties the two together.
struct II { int64_t a, b; };
struct DD { double a, b; };
struct DI { double a; int64_t b; };
struct FF { float a, b; };
struct F1 { float a; };
struct I2 { int32_t a, b; };
struct Big { int64_t a, b, c; };

// Each parameter has its own weight, so a swapped, dropped or wrongly extended argument changes
// the sum. The cast on g matters: 17 * 4000000000 would wrap in 32-bit unsigned arithmetic.
int64_t ints(int8_t a, int16_t b, int32_t c, int64_t d, uint8_t e, uint16_t f, uint32_t g, int32_t h) {
  return a + 3 * b + 5 * c + 7 * d + 11 * e + 13 * f + 17 * (int64_t)g + 19 * h;
}
// Eight SSE registers carry arguments on this ABI, so a to h travel in registers and i and j on
// the stack. The test's values are exact in binary, giving 303.25 without rounding, so an equality
// check is enough.
double floats(float a, double b, float c, double d, double e, double f, double g, double h, double i, float j) {
  return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h + 9 * i + 10 * j;
}
// The structs need four integer registers (two for x, one each for z and u) and five SSE registers
// (two for y, one each for z, w and v), so nothing here spills to the stack. The test's values
// give 210.25.
double structs(II x, DD y, DI z, FF w, F1 v, I2 u) {
  return (double)x.a + 2.0 * (double)x.b + 3 * y.a + 4 * y.b + 5 * z.a + 6.0 * (double)z.b + 7 * w.a + 8 * w.b +
         9 * v.a + 10 * u.a + 11 * u.b;
}
// A struct above 16 bytes is passed in memory, so b lies on the stack while out and k still take
// the first two integer registers. With {100, 20, 3} and k = 7 the result is 697 and *out becomes
// 123.
int64_t big_and_ref(Big b, int32_t* out, int64_t k) {
  *out = (int32_t)(b.a + b.b + b.c);
  return b.a * k - b.c;
}
// Six arguments go in integer registers and the last five on the stack. The test's alternating
// signs give 66, and a shifted stack slot would give another sum.
int64_t many(int64_t a, int64_t b, int64_t c, int64_t d, int64_t e, int64_t f, int64_t g, int64_t h, int64_t i,
             int64_t j, int64_t k) {
  return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h + 9 * i + 10 * j + 11 * k;
}
// The halves differ in sign, so returning them in swapped registers is noticed.
DD ret_dd(double x) { return {x, -x}; }
Big ret_big(int64_t x) { return {x, x * 2, x * 3}; }
I2 ret_i2(int32_t x) { return {x, ~x}; }
float ret_f(float x) { return x * 0.5f; }
int8_t ret_i1(int32_t x) { return (int8_t)x; }
uint16_t ret_u2(int32_t x) { return (uint16_t)x; }
void ret_void(int32_t* out) { *out = 77; }
// Uses self as a number and does not dereference it, which lets the test pass an invented address.
int64_t on_this(void* self, int32_t x) { return reinterpret_cast<intptr_t>(self) + x; }

struct DynCallTest : testing::Test {
  // The layout provider is state outside the fixture, so it is installed before the signatures are
  // built and cleared again in the destructor to keep it from reaching other tests.
  DynCallTest() { vexa_arch_set_value_layout_provider(&kTestLayout); }
  ~DynCallTest() override { vexa_arch_set_value_layout_provider(nullptr); }

  // Calls target through the image; the result lands in ret.
  void call(const Sig& s, void* target, std::vector<void*> args, void* ret) {
    DynCallDescriptor* info = vexa_arch_dyn_call_prepare(s.sig);
    // A failed assertion returns from this helper alone; the calling test goes on and compares a
    // result that was not filled in.
    ASSERT_NE(info, nullptr);
    std::vector<uint8_t> buf(vexa_arch_dyn_call_get_buf_size(info));
    // The result address goes in here, before the call, because a large struct return needs it as
    // an argument. Finish gets no result pointer and relies on what was recorded at this point.
    vexa_arch_start_dyn_call(info, args.data(), static_cast<uint8_t*>(ret), buf.data());
    vexa_amd64_dyn_call_invoke(buf.data(), target);
    // Must follow the invocation and precede the free, since it needs both the returned registers
    // in the buffer and the descriptor.
    vexa_arch_finish_dyn_call(info, buf.data());
    vexa_arch_dyn_call_free(info);
  }
};

VexaType* t(int et) { return prim(et); }

TEST_F(DynCallTest, BufferLayoutFollowsThePlan) {
  // Eight integers: two stack slots, the seventh and eighth arguments there.
  Sig eight(t(VEXA_TYPE_VOID), std::vector<VexaType*>(8, t(VEXA_TYPE_I8)));
  DynCallDescriptor* info = vexa_arch_dyn_call_prepare(eight.sig);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->stack_slots, 2);
  // Pins the exact size for two stack slots; a change to the buffer's layout has to update this
  // number and the 160-byte buffer below.
  EXPECT_EQ(vexa_arch_dyn_call_get_buf_size(info), 160u);
  int64_t values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  void* args[8];
  for (int i = 0; i < 8; i++)
    args[i] = &values[i];
  std::vector<uint8_t> buf(160);
  // Starts nonzero so that the zeroing checked further down is visible.
  uint64_t ret = 99;
  vexa_arch_start_dyn_call(info, args, reinterpret_cast<uint8_t*>(&ret), buf.data());
  auto* b = reinterpret_cast<DynCallBuffer*>(buf.data());
  // Stack arguments continue the same array right after the six register slots, so argument index
  // and slot index coincide here.
  EXPECT_EQ(b->int_slots[6], 7u);
  EXPECT_EQ(b->int_slots[7], 8u);
  EXPECT_EQ(b->has_sse_args, 0u) << "integer arguments only";
  vexa_arch_finish_dyn_call(info, buf.data());
  EXPECT_EQ(ret, 0u) << "a void call's return location gets zeroes";
  vexa_arch_dyn_call_free(info);

  // One stack argument still takes an even number of slots.
  Sig seven(t(VEXA_TYPE_VOID), std::vector<VexaType*>(7, t(VEXA_TYPE_I4)));
  info = vexa_arch_dyn_call_prepare(seven.sig);
  // Seven integers leave 7 - 6 = 1 stack argument, rounded up to 2 slots so that the stack stays
  // 16-byte aligned at the call.
  EXPECT_EQ(info->stack_slots, 2);
  vexa_arch_dyn_call_free(info);

  // An instance method returning a 24-byte struct: this, the buffer, then
  // the first parameter.
  Sig inst(vt(24), {t(VEXA_TYPE_I8)}, true);
  info = vexa_arch_dyn_call_prepare(inst.sig);
  ASSERT_NE(info, nullptr);
  std::vector<uint8_t> ibuf(vexa_arch_dyn_call_get_buf_size(info));
  void* self = reinterpret_cast<void*>(0x1000);
  int64_t param = 5;
  uint8_t result[24];
  // Entries are addresses of the values, so the receiver is passed as the address of the variable
  // holding it. The return buffer has no entry; it comes from the result parameter.
  void* iargs[2] = {&self, &param};
  vexa_arch_start_dyn_call(info, iargs, result, ibuf.data());
  b = reinterpret_cast<DynCallBuffer*>(ibuf.data());
  // The receiver comes before the return buffer. This order is checked in the image, and no native
  // function in these tests combines the two.
  EXPECT_EQ(b->int_slots[0], 0x1000u);
  EXPECT_EQ(b->int_slots[1], (uint64_t)(uintptr_t)result);
  EXPECT_EQ(b->int_slots[2], 5u);
  vexa_arch_dyn_call_free(info);

  // A float in a register marks the SSE slots as used.
  Sig one_float(t(VEXA_TYPE_VOID), {t(VEXA_TYPE_R4)});
  info = vexa_arch_dyn_call_prepare(one_float.sig);
  float f = 1.5f;
  void* fargs[1] = {&f};
  std::vector<uint8_t> fbuf(vexa_arch_dyn_call_get_buf_size(info));
  vexa_arch_start_dyn_call(info, fargs, result, fbuf.data());
  // Any nonzero value will do; the counterpart with integer arguments above expects exactly zero.
  EXPECT_NE(reinterpret_cast<DynCallBuffer*>(fbuf.data())->has_sse_args, 0u);
  vexa_arch_dyn_call_free(info);
}

// A stack-argument area the plan cannot address cannot be laid out either.
TEST_F(DynCallTest, PlansBeyondTheImagesReachAreRefused) {
  Sig huge(t(VEXA_TYPE_VOID), {vt(40000)});
  // Refusal is a null descriptor, so there is nothing to free. The struct would need 40000 / 8 =
  // 5000 stack slots.
  EXPECT_EQ(vexa_arch_dyn_call_prepare(huge.sig), nullptr);
}

TEST_F(DynCallTest, CallsAgreeWithDirectCalls) {
  // Offsets and sizes repeat the native structs by hand and have to change with them; the field
  // types decide which register class an eightbyte gets.
  VexaType* ii = vt(16, {f(VEXA_TYPE_I8, 0), f(VEXA_TYPE_I8, 8)});
  VexaType* dd = vt(16, {f(VEXA_TYPE_R8, 0), f(VEXA_TYPE_R8, 8)});
  VexaType* di = vt(16, {f(VEXA_TYPE_R8, 0), f(VEXA_TYPE_I8, 8)});
  VexaType* ff = vt(8, {f(VEXA_TYPE_R4, 0), f(VEXA_TYPE_R4, 4)});
  VexaType* f1 = vt(4, {f(VEXA_TYPE_R4, 0)});
  VexaType* i2 = vt(8, {f(VEXA_TYPE_I4, 0), f(VEXA_TYPE_I4, 4)});
  VexaType* big = vt(24, {f(VEXA_TYPE_I8, 0), f(VEXA_TYPE_I8, 8), f(VEXA_TYPE_I8, 16)});
  VexaType* i4_ref = vexa_metadata_get_builtin_type(VEXA_TYPE_I4, 1);

  {
    // The signed values are negative and the unsigned ones have their top bit set, so a wrong
    // extension shows: 200 read as a signed byte is -56 and would move the sum by 11 * 256 = 2816.
    int8_t a = -3;
    int16_t b = -300;
    int32_t c = -70000;
    int64_t d = -5000000000;
    uint8_t e = 200;
    uint16_t g = 60000;
    uint32_t h = 4000000000u;
    int32_t k = -9;
    Sig s(t(VEXA_TYPE_I8), {t(VEXA_TYPE_I1), t(VEXA_TYPE_I2), t(VEXA_TYPE_I4), t(VEXA_TYPE_I8), t(VEXA_TYPE_U1),
                            t(VEXA_TYPE_U2), t(VEXA_TYPE_U4), t(VEXA_TYPE_I4)}, false, true);
    int64_t r = 0;
    // The locals skip the name f, which is the field helper, so g, h and k here feed the
    // parameters f, g and h.
    call(s, reinterpret_cast<void*>(ints), {&a, &b, &c, &d, &e, &g, &h, &k}, &r);
    EXPECT_EQ(r, ints(a, b, c, d, e, g, h, k)) << "integers of every width, two on the stack";
  }
  {
    float a = 1.25f, c = -2.5f, j = 3.75f;
    double b = 0.5, d = 4, e = 5, fv = 6, g = 7, h = 8, i = 9;
    Sig s(t(VEXA_TYPE_R8), {t(VEXA_TYPE_R4), t(VEXA_TYPE_R8), t(VEXA_TYPE_R4), t(VEXA_TYPE_R8), t(VEXA_TYPE_R8),
                            t(VEXA_TYPE_R8), t(VEXA_TYPE_R8), t(VEXA_TYPE_R8), t(VEXA_TYPE_R8), t(VEXA_TYPE_R4)},
          false, true);
    double r = 0;
    call(s, reinterpret_cast<void*>(floats), {&a, &b, &c, &d, &e, &fv, &g, &h, &i, &j}, &r);
    EXPECT_EQ(r, floats(a, b, c, d, e, fv, g, h, i, j)) << "floats and doubles, the last two on the stack";
  }
  {
    II x{3, -4};
    DD y{1.5, 2.5};
    DI z{-0.25, 6};
    FF w{7.5f, 8.5f};
    F1 v{9.5f};
    I2 u{10, -11};
    Sig s(t(VEXA_TYPE_R8), {ii, dd, di, ff, f1, i2}, false, true);
    double r = 0;
    call(s, reinterpret_cast<void*>(structs), {&x, &y, &z, &w, &v, &u}, &r);
    EXPECT_EQ(r, structs(x, y, z, w, v, u)) << "value types of each eightbyte class";
  }
  {
    Big b{100, 20, 3};
    int32_t out = 0, expected_out = 0;
    // A by-ref argument needs one more level: the args entry points at this pointer, whose value
    // is what the callee receives.
    int32_t* out_ptr = &out;
    int64_t k = 7;
    Sig s(t(VEXA_TYPE_I8), {big, i4_ref, t(VEXA_TYPE_I8)}, false, true);
    int64_t r = 0;
    call(s, reinterpret_cast<void*>(big_and_ref), {&b, &out_ptr, &k}, &r);
    // The direct call writes to its own variable, so it cannot hide a dynamic call that failed to
    // write out.
    EXPECT_EQ(r, big_and_ref(b, &expected_out, k)) << "a 24-byte value on the stack";
    EXPECT_EQ(out, expected_out) << "the by-ref argument was written through";
  }
  {
    int64_t v[11] = {1, -2, 3, -4, 5, -6, 7, -8, 9, -10, 11};
    std::vector<void*> args;
    // Iterates by reference so that the stored addresses are those of the array elements, which
    // outlive the loop.
    for (int64_t& x : v)
      args.push_back(&x);
    Sig s(t(VEXA_TYPE_I8), std::vector<VexaType*>(11, t(VEXA_TYPE_I8)));
    int64_t r = 0;
    call(s, reinterpret_cast<void*>(many), args, &r);
    EXPECT_EQ(r, many(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10])) << "five stack arguments";
  }
  {
    void* self = reinterpret_cast<void*>(0x4000);
    int32_t x = -5;
    Sig s(t(VEXA_TYPE_I8), {t(VEXA_TYPE_I4)}, true);
    int64_t r = 0;
    call(s, reinterpret_cast<void*>(on_this), {&self, &x}, &r);
    EXPECT_EQ(r, on_this(self, x)) << "this first";
  }
}

TEST_F(DynCallTest, ResultsAreStoredByTheReturnType) {
  VexaType* dd = vt(16, {f(VEXA_TYPE_R8, 0), f(VEXA_TYPE_R8, 8)});
  VexaType* big = vt(24, {f(VEXA_TYPE_I8, 0), f(VEXA_TYPE_I8, 8), f(VEXA_TYPE_I8, 16)});
  VexaType* i2 = vt(8, {f(VEXA_TYPE_I4, 0), f(VEXA_TYPE_I4, 4)});
  VexaType* i4_ref = vexa_metadata_get_builtin_type(VEXA_TYPE_I4, 1);
  {
    double x = 2.25;
    DD r{};
    call(Sig(dd, {t(VEXA_TYPE_R8)}, false, true), reinterpret_cast<void*>(ret_dd), {&x}, &r);
    EXPECT_EQ(r.a, 2.25);
    EXPECT_EQ(r.b, -2.25) << "both SSE eightbytes";
  }
  {
    int64_t x = 6;
    Big r{};
    call(Sig(big, {t(VEXA_TYPE_I8)}, false, true), reinterpret_cast<void*>(ret_big), {&x}, &r);
    EXPECT_EQ(r.a, 6);
    EXPECT_EQ(r.c, 18) << "returned through the buffer";
  }
  {
    int32_t x = 0x12345678;
    I2 r{};
    call(Sig(i2, {t(VEXA_TYPE_I4)}, false, true), reinterpret_cast<void*>(ret_i2), {&x}, &r);
    EXPECT_EQ(r.a, x);
    EXPECT_EQ(r.b, ~x) << "an 8-byte value in RAX";
  }
  {
    float x = 3.0f;
    float r = 0;
    call(Sig(t(VEXA_TYPE_R4), {t(VEXA_TYPE_R4)}), reinterpret_cast<void*>(ret_f), {&x}, &r);
    EXPECT_EQ(r, 1.5f);
  }
  {
    int32_t x = 0x1ff;
    // Preset to all ones so that a store wider than the return type can disturb the bytes above
    // it.
    uint64_t r = ~0ull;
    call(Sig(t(VEXA_TYPE_I1), {t(VEXA_TYPE_I4)}), reinterpret_cast<void*>(ret_i1), {&x}, &r);
    EXPECT_EQ(r & 0xff, 0xffu);
    EXPECT_EQ(r >> 8, ~0ull >> 8) << "one byte stored, nothing beyond it";
    // Set again because the previous call has written into r. A zero-extended wide store of 0x2345
    // would clear the upper 48 bits, while a two-byte store leaves them set.
    r = ~0ull;
    x = 0x12345;
    call(Sig(t(VEXA_TYPE_U2), {t(VEXA_TYPE_I4)}), reinterpret_cast<void*>(ret_u2), {&x}, &r);
    EXPECT_EQ(r & 0xffff, 0x2345u);
    EXPECT_EQ(r >> 16, ~0ull >> 16);
  }
  {
    int32_t out = 0;
    int32_t* out_ptr = &out;
    // The callee returns nothing, yet the preset 5 has to become 0.
    uint64_t r = 5;
    call(Sig(t(VEXA_TYPE_VOID), {i4_ref}), reinterpret_cast<void*>(ret_void), {&out_ptr}, &r);
    EXPECT_EQ(out, 77);
    EXPECT_EQ(r, 0u);
  }
}

}  // namespace
