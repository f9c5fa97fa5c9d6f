// The call planner: a table of signatures with the placement each argument
// and the return value must get, value types described by a test layout
// provider (managed and native sizes and fields given per class), the
// argument-info query, the tail-call test and the stack-area limit.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "mini/amd64/calling-convention.h"
#include "tests/mini/ir/ir-unit.h"
#include "tests/mini/amd64/plan-fixture.h"

namespace {

using namespace plan_test;

// Checks where the call planner puts arguments and return values, using signatures built by the
// shared fixture helpers. The test class installs a layout provider for value types and owns the
// memory pool; plan() turns a signature into a CallInfo, and expect() compares one of its entries
// with a Place. Later tests read the counters directly, then go through the queries built on
// planning: the compile-time wrapper, the argument info and the tail-call test. The constants are
// the processor's own register numbers, as stored in the plan's reg fields.
constexpr uint8_t RAX = 0, RCX = 1, RDX = 2, RSI = 6, RDI = 7, R8 = 8, R9 = 9;

// The layout provider is a global setting, so it is installed for each test and cleared
// afterwards. Without it the planner could not get the made-up sizes and fields of the test's
// value types.
struct PlanTest : testing::Test {
  VexaMemPool* pool = vexa_mempool_new();
  PlanTest() { vexa_arch_set_value_layout_provider(&kTestLayout); }
  ~PlanTest() override {
    vexa_arch_set_value_layout_provider(nullptr);
    vexa_mempool_destroy(pool);
  }
  // The plan is made with the fixture's pool, which is destroyed with the fixture, so tests do not
  // free plans themselves.
  CallInfo* plan(const Sig& s) { return get_call_info(pool, s.sig); }
};

// One expected placement: storage, register, stack offset / size, pair data.
struct Place {
  // Always compared, unlike the fields below, where -1 or an empty list means the row makes no
  // claim.
  int storage;
  int reg;
  int offset;
  int arg_size;
  std::vector<int> pair;  // storage0, reg0, size0, storage1, reg1, size1
  // Left implicit so that table rows can write a placement as a plain braced list such as
  // {ArgInIReg, RDI}.
  Place(int storage, int reg = -1, int offset = -1, int arg_size = -1, std::vector<int> pair = {})
      : storage(storage), reg(reg), offset(offset), arg_size(arg_size), pair(std::move(pair)) {}
};
// Uses non-fatal checks, so one wrong entry reports all its mismatches together, each labelled
// with what.
void expect(const ArgInfo& a, const Place& p, const std::string& what) {
  EXPECT_EQ(a.storage, p.storage) << what;
  // RAX is number 0 and is still checked; only negative values skip the comparison.
  if (p.reg >= 0) {
    EXPECT_EQ(a.reg, p.reg) << what;
  }
  if (p.offset >= 0) {
    EXPECT_EQ(a.offset, p.offset) << what;
  }
  if (p.arg_size >= 0) {
    EXPECT_EQ(a.arg_size, p.arg_size) << what;
  }
  if (!p.pair.empty()) {
    EXPECT_EQ((int)a.pair_storage[0], p.pair[0]) << what;
    EXPECT_EQ(a.pair_regs[0], p.pair[1]) << what;
    EXPECT_EQ(a.pair_size[0], p.pair[2]) << what;
    EXPECT_EQ((int)a.pair_storage[1], p.pair[3]) << what;
    // The second register means nothing when there is no second half. The second size is compared
    // regardless: the 8-byte managed return expects 8 there, the 4-byte one 0.
    if (p.pair[3] != ArgNone) {
      EXPECT_EQ(a.pair_regs[1], p.pair[4]) << what;
    }
    EXPECT_EQ(a.pair_size[1], p.pair[5]) << what;
  }
}

TEST_F(PlanTest, Table) {
  VexaType* i4 = prim(VEXA_TYPE_I4);
  VexaType* i8 = prim(VEXA_TYPE_I8);
  VexaType* r8 = prim(VEXA_TYPE_R8);
  VexaType* obj = prim(VEXA_TYPE_OBJECT);
  VexaType* voidt = prim(VEXA_TYPE_VOID);
  VexaType* s24 = vt(24);
  struct Case {
    const char* name;
    Sig sig;
    // Rows returning void expect ArgInIReg and RAX, because a void return leaves the entry all
    // zero and both have the value 0.
    Place ret;
    std::vector<Place> args;
    // Position of the hidden return-buffer address among the integer arguments. It is 1 when a
    // receiver or a leading object keeps RDI, which moves the buffer to RSI, and 0 when the buffer
    // comes first. Rows without a buffer also expect 0.
    int vret_arg_pos;
  };
  // A struct is never split between registers and stack. After five integers only R9 is left, so
  // the 12-byte struct needing two registers goes to the stack, rounded up to 16 bytes, and the
  // following integer still gets R9. In native calls the fields sharing eight bytes decide the
  // register kind: two floats travel together in one XMM register, while an int beside a float
  // sends both to RDI.
  Case cases[] = {
      {"instance method returning a 24-byte struct", Sig(s24, {i4}, true), {ArgValuetypeAddrInIReg, RSI},
       {{ArgInIReg, RDI}, {ArgInIReg, RDX}}, 1},
      {"static, object first, 24-byte return", Sig(s24, {obj, i4}), {ArgValuetypeAddrInIReg, RSI},
       {{ArgInIReg, RDI}, {ArgInIReg, RDX}}, 1},
      {"static, int first, 24-byte return", Sig(s24, {i4, obj}), {ArgValuetypeAddrInIReg, RDI},
       {{ArgInIReg, RSI}, {ArgInIReg, RDX}}, 0},
      {"platform invoke: buffer first", Sig(vt(24, {f(VEXA_TYPE_I8, 0), f(VEXA_TYPE_I8, 8), f(VEXA_TYPE_I8, 16)}),
                                             {obj}, false, true),
       {ArgValuetypeAddrInIReg, RDI}, {{ArgInIReg, RSI}}, 0},
      {"managed 8-byte struct return", Sig(vt(8), {}), {ArgValuetypeInReg, -1, -1, -1, {ArgInIReg, RAX, 8, ArgNone, 0, 8}},
       {}, 0},
      {"managed 4-byte struct return", Sig(vt(4), {}), {ArgValuetypeInReg, -1, -1, -1, {ArgInIReg, RAX, 4, ArgNone, 0, 0}},
       {}, 0},
      {"managed 12-byte struct return", Sig(vt(12), {}), {ArgValuetypeAddrInIReg, RDI}, {}, 0},
      {"managed 12-byte struct argument", Sig(voidt, {vt(12)}), {ArgInIReg, RAX},
       {{ArgValuetypeInReg, -1, 0, -1, {ArgInIReg, RDI, 8, ArgInIReg, RSI, 8}}}, 0},
      {"managed 12-byte struct after five integers", Sig(voidt, {i4, i4, i4, i4, i4, vt(12), i8}), {ArgInIReg, RAX},
       {{ArgInIReg, RDI}, {ArgInIReg, RSI}, {ArgInIReg, RDX}, {ArgInIReg, RCX}, {ArgInIReg, R8},
        {ArgOnStack, -1, 0, 16}, {ArgInIReg, R9}}, 0},
      {"native {float, float}", Sig(voidt, {vt(8, {f(VEXA_TYPE_R4, 0), f(VEXA_TYPE_R4, 4)})}, false, true),
       {ArgInIReg, RAX}, {{ArgValuetypeInReg, -1, -1, -1, {ArgInDoubleReg, 0, 8, ArgNone, 0, 8}}}, 0},
      {"native {float}", Sig(voidt, {vt(4, {f(VEXA_TYPE_R4, 0)})}, false, true), {ArgInIReg, RAX},
       {{ArgValuetypeInReg, -1, -1, -1, {ArgInFloatReg, 0, 4, ArgNone, 0, 8}}}, 0},
      {"native {double, int}", Sig(voidt, {vt(16, {f(VEXA_TYPE_R8, 0), f(VEXA_TYPE_I4, 8)})}, false, true),
       {ArgInIReg, RAX}, {{ArgValuetypeInReg, -1, -1, -1, {ArgInDoubleReg, 0, 8, ArgInIReg, RDI, 4}}}, 0},
      {"native {int, float}", Sig(voidt, {vt(8, {f(VEXA_TYPE_I4, 0), f(VEXA_TYPE_R4, 4)})}, false, true),
       {ArgInIReg, RAX}, {{ArgValuetypeInReg, -1, -1, -1, {ArgInIReg, RDI, 8, ArgNone, 0, 8}}}, 0},
      {"native 20-byte struct",
       Sig(voidt, {vt(20, {f(VEXA_TYPE_I4, 0), f(VEXA_TYPE_I4, 4), f(VEXA_TYPE_I4, 8), f(VEXA_TYPE_I4, 12),
                           f(VEXA_TYPE_I4, 16)})},
           false, true),
       {ArgInIReg, RAX}, {{ArgOnStack, -1, 0, 24}}, 0},
      {"native {float, float} return",
       Sig(vt(8, {f(VEXA_TYPE_R4, 0), f(VEXA_TYPE_R4, 4)}), {}, false, true),
       {ArgValuetypeInReg, -1, -1, -1, {ArgInDoubleReg, 0, 8, ArgNone, 0, 8}}, {}, 0},
      {"native {double, double} return",
       Sig(vt(16, {f(VEXA_TYPE_R8, 0), f(VEXA_TYPE_R8, 8)}), {}, false, true),
       {ArgValuetypeInReg, -1, -1, -1, {ArgInDoubleReg, 0, 8, ArgInDoubleReg, 1, 8}}, {}, 0},
      {"native {long, long} return",
       Sig(vt(16, {f(VEXA_TYPE_I8, 0), f(VEXA_TYPE_I8, 8)}), {}, false, true),
       {ArgValuetypeInReg, -1, -1, -1, {ArgInIReg, RAX, 8, ArgInIReg, RDX, 8}}, {}, 0},
      {"field straddling byte 8", Sig(voidt, {vt(12, {f(VEXA_TYPE_I4, 0), f(VEXA_TYPE_I8, 4)})}), {ArgInIReg, RAX},
       {{ArgOnStack, -1, 0, 16}}, 0},
      {"seven integers", Sig(voidt, {i4, i4, i4, i4, i4, i4, i8}), {ArgInIReg, RAX},
       {{ArgInIReg, RDI}, {ArgInIReg, RSI}, {ArgInIReg, RDX}, {ArgInIReg, RCX}, {ArgInIReg, R8}, {ArgInIReg, R9},
        {ArgOnStack, -1, 0, 8}}, 0},
      {"nine doubles", Sig(r8, {r8, r8, r8, r8, r8, r8, r8, r8, r8}), {ArgInDoubleReg, 0},
       {{ArgInDoubleReg, 0}, {ArgInDoubleReg, 1}, {ArgInDoubleReg, 2}, {ArgInDoubleReg, 3}, {ArgInDoubleReg, 4},
        {ArgInDoubleReg, 5}, {ArgInDoubleReg, 6}, {ArgInDoubleReg, 7}, {ArgOnStack, -1, 0, 8}}, 0},
  };
  for (Case& c : cases) {
    CallInfo* ci = plan(c.sig);
    expect(ci->ret, c.ret, std::string(c.name) + ": return");
    // Fatal, because the loop below indexes the plan by the expected count. The receiver counts as
    // an argument: the first row has one parameter but two placements.
    ASSERT_EQ(ci->arg_count, (int)c.args.size()) << c.name;
    for (size_t i = 0; i < c.args.size(); i++)
      expect(ci->args[i], c.args[i], std::string(c.name) + ": argument " + std::to_string(i));
    EXPECT_EQ(ci->vret_arg_pos, c.vret_arg_pos) << c.name;
    EXPECT_FALSE(ci->stack_too_large) << c.name;
  }
}

// Eight doubles fill the XMM registers and the ninth takes eight bytes of stack. In the second
// signature each argument keeps its own width in small_size, yet still uses a whole integer
// register, four in all.
TEST_F(PlanTest, CountsAndSmallSizes) {
  VexaType* r8 = prim(VEXA_TYPE_R8);
  Sig nine(prim(VEXA_TYPE_VOID), {r8, r8, r8, r8, r8, r8, r8, r8, r8});
  CallInfo* ci = plan(nine);
  EXPECT_EQ(ci->freg_used, 8u);
  EXPECT_EQ(ci->stack_usage, 8u);
  Sig small(prim(VEXA_TYPE_VOID), {prim(VEXA_TYPE_I1), prim(VEXA_TYPE_U2), prim(VEXA_TYPE_BOOLEAN), prim(VEXA_TYPE_I4)});
  ci = plan(small);
  EXPECT_EQ(ci->args[0].small_size, 1);
  EXPECT_EQ(ci->args[0].is_signed, 1u);
  EXPECT_EQ(ci->args[1].small_size, 2);
  EXPECT_EQ(ci->args[1].is_signed, 0u);
  EXPECT_EQ(ci->args[2].small_size, 1);
  EXPECT_EQ(ci->args[3].small_size, 4);
  EXPECT_EQ(ci->ireg_used, 4u);
}

TEST_F(PlanTest, VoidReturnIsAllZero) {
  CallInfo* ci = plan(Sig(prim(VEXA_TYPE_VOID), {prim(VEXA_TYPE_I4)}));
  ArgInfo zero{};
  // Compares raw bytes, padding included, so the entry must start out zeroed and stay untouched
  // for a void return.
  EXPECT_EQ(memcmp(&ci->ret, &zero, sizeof zero), 0);
}

TEST_F(PlanTest, VarargCookieSendsTheRestToTheStack) {
  VexaType* i4 = prim(VEXA_TYPE_I4);
  Sig s(prim(VEXA_TYPE_VOID), {i4, i4, i4, i4});
  s.sig->call_convention = 5;
  // The first two arguments are fixed; the cookie and the remaining two follow them.
  s.sig->sentinelpos = 2;
  CallInfo* ci = plan(s);
  expect(ci->args[0], {ArgInIReg, RDI}, "fixed 0");
  expect(ci->args[1], {ArgInIReg, RSI}, "fixed 1");
  expect(ci->sig_cookie, {ArgOnStack, -1, 0, 8}, "cookie");
  expect(ci->args[2], {ArgOnStack, -1, 8, 8}, "variable 0");
  expect(ci->args[3], {ArgOnStack, -1, 16, 8}, "variable 1");
  // Only RDI and RSI carry arguments, but all six registers count as used. That is what pushes the
  // variable arguments to the stack even though registers are free.
  EXPECT_EQ(ci->ireg_used, 6u);
  // Eight bytes for the cookie plus eight for each of the two variable arguments.
  EXPECT_EQ(ci->stack_usage, 24u);
}

TEST_F(PlanTest, StackAreaBeyondSignedOffsetsFailsTheCompile) {
  // 32,760 bytes of stack arguments are addressable; 32,776 are not.
  struct Case {
    uint32_t struct_size;
    bool fails;
  } cases[] = {{32752, false}, {32768, true}, {70000, true}};
  for (const Case& c : cases) {
    Sig s(prim(VEXA_TYPE_VOID), {vt(c.struct_size), prim(VEXA_TYPE_I4), vt(8), prim(VEXA_TYPE_I4)});
    CallInfo* ci = plan(s);
    EXPECT_EQ(ci->stack_too_large != 0, c.fails) << c.struct_size;
    // A new unit for each row, so an error recorded by one row cannot show up in the next.
    ir_test::Unit u;
    // The planner itself only sets stack_too_large. This wrapper turns the mark into a null result
    // and an invalid-program error on the compile, so its callers must check for null.
    CallInfo* planned = vexa_arch_compile_call_info(&u.cfg, s.sig);
    EXPECT_EQ(planned == nullptr, c.fails) << c.struct_size;
    EXPECT_EQ(u.cfg.exception_type, c.fails ? VEXA_EXCEPTION_INVALID_PROGRAM : VEXA_EXCEPTION_NONE);
  }
}

TEST_F(PlanTest, ArgumentInfo) {
  VexaType* i4 = prim(VEXA_TYPE_I4);
  // The receiver makes this eight integer arguments. Six fit in registers and two are left over,
  // which gives the 16 bytes expected below.
  Sig s(prim(VEXA_TYPE_VOID), {i4, i4, i4, i4, i4, i4, i4}, true);
  // One entry more than the parameter count: parameter k is described by entry k + 1.
  VexaJitArgumentInfo info[8];
  // Fills the array with non-zero bytes, so the zeros checked below must have been written by the
  // call.
  memset(info, 0xff, sizeof info);
  EXPECT_EQ(vexa_arch_get_argument_info(s.sig, 7, info), 16);
  EXPECT_EQ(info[0].offset, 0);
  for (int k = 0; k < 7; k++) {
    EXPECT_EQ(info[k + 1].size, 0);
    EXPECT_EQ(info[k + 1].offset, (k + 1) * 8);
  }
}

// A tail call is accepted when the callee needs no more stack for arguments than the caller has
// and both return in the same storage. In the refused stack row the caller has none, while the
// callee's seventh integer needs eight bytes. Void and int agree because a void return's zeroed
// entry reads as an integer register.
TEST_F(PlanTest, TailCalls) {
  VexaType* i4 = prim(VEXA_TYPE_I4);
  VexaType* voidt = prim(VEXA_TYPE_VOID);
  struct Case {
    const char* name;
    Sig caller, callee;
    bool ok;
  } cases[] = {
      {"same shape", Sig(i4, {i4}), Sig(i4, {i4, i4}), true},
      {"void and int returns agree", Sig(voidt, {}), Sig(i4, {}), true},
      {"callee needs more stack", Sig(i4, {i4}), Sig(i4, {i4, i4, i4, i4, i4, i4, i4}), false},
      {"different return storage", Sig(i4, {}), Sig(prim(VEXA_TYPE_R8), {}), false},
      {"struct returned by address", Sig(i4, {}), Sig(vt(24), {}), false},
  };
  for (Case& c : cases)
    EXPECT_EQ(vexa_arch_tailcall_supported(nullptr, c.caller.sig, c.callee.sig), c.ok) << c.name;
}

}  // namespace
