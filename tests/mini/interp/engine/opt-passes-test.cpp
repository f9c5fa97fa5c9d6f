// The optimisation passes: each fixture method's IR before and after the
// passes (one rewrite per method), and every method giving the same result
// with the passes on and off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exec-run.h"
#include "opt-transform.h"
#include "metadata/loader/method-body.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/type-initializer.h"
#include "mini/interp/interp-dump.h"
#include "mini/interp/interp-opcodes.h"
#include "mini/interp/interp-simd.h"
#include "mini/interp/transform-cil.h"
#include "mini/interp/transform-emit.h"
#include "mini/interp/transform-opt.h"

namespace {

using exec_run::i4;
using exec_run::i8;
using exec_run::Outcome;

// A method of O.Passes, of O.Intrinsics (whose calls become opcodes the
// passes must respect) or of O.Inline (calls to inline).
VexaMethod* method(const char* name) {
  VexaMethod* m = exec_run::find(INTERP_OPT_FIXTURE, "O", "Passes", name);
  if (!m) m = exec_run::find(INTERP_OPT_FIXTURE, "O", "Intrinsics", name);
  return m ? m : exec_run::find(INTERP_OPT_FIXTURE, "O", "Inline", name);
}

using opt_transform::Transformed;

// With `inline_calls` the transform inlines callees, as for an optimised
// copy with inlining on.
void transform(const char* name, int opt, Transformed* out, bool inline_calls = false) {
  opt_transform::transform(method(name), name, opt, out, inline_calls);
}

using opt_transform::Golden;

const Golden kGoldens[] = {
#include "opt-passes-goldens.inc"
};

TEST(InterpOptPasses, IrBeforeAndAfter) {
  for (const Golden& g : kGoldens) {
    Transformed t;
    transform(g.method, INTERP_OPT_DEFAULT, &t);
    EXPECT_TRUE(t.optimised) << g.method;
    EXPECT_EQ(t.before, g.before) << g.method;
    EXPECT_EQ(t.after, g.after) << g.method;
  }
}

// Methods with local allocation and vararg methods are optimised; a
// method with `jmp`, which hands its arguments on without naming them, is
// left as translated. Each runs as without the passes (a vararg method
// only through a call, below).
TEST(InterpOptPasses, WhichMethodsThePassesTake) {
  struct Case {
    const char* method;
    bool optimised, run;
    int32_t arg, expected;
  };
  const Case cases[] = {
      {"WithLocalloc", true, true, -5, -5},
      {"LocallocSquares", true, true, 10, 285},
      {"VarargFirst", true, false, 0, 0},
      {"JumpsToTwice", false, true, 21, 42},
  };
  for (const Case& c : cases) {
    Transformed t;
    transform(c.method, INTERP_OPT_DEFAULT, &t);
    EXPECT_EQ(t.optimised, c.optimised) << c.method;
    if (!c.optimised) {
      EXPECT_EQ(t.before, t.after) << c.method;
    }
    if (!c.run) continue;
    Outcome out = exec_run::run_record(t.record, {i4(c.arg)});
    ASSERT_EQ(out.fault, INTERP_FAULT_NONE) << c.method << ": " << out.error;
    EXPECT_EQ(out.result.i, c.expected) << c.method;
  }
}

struct RunCase {
  const char* method;
  std::vector<stackval> args;
  InterpFaultKind fault;
  int64_t expected;  // the result's low 32 bits for int32 methods
  bool wide;
};

const int32_t kWords[4] = {10, 20, 30, 40};

int64_t marvin(uint32_t p0, uint32_t p1) {
  interp_intrins_marvin_block(&p0, &p1);
  return static_cast<int64_t>(p0 | (uint64_t{p1} << 32));
}

stackval pointer(const void* p) {
  stackval s{};
  s.p = const_cast<void*>(p);
  return s;
}

TEST(InterpOptPasses, SameResultsWithPassesOnAndOff) {
  const RunCase cases[] = {
      {"LoadOffset", {pointer(kWords)}, INTERP_FAULT_NONE, 20, false},
      {"LoadIndexed", {pointer(kWords), i4(1)}, INTERP_FAULT_NONE, 30, false},
      {"LoadIndexed", {pointer(kWords + 2), i4(-2)}, INTERP_FAULT_NONE, 20, false},
      {"ShiftMasked", {i4(3), i4(33)}, INTERP_FAULT_NONE, 6, false},
      {"MarvinStep", {i4(0x12345678), i4(0x55)}, INTERP_FAULT_NONE, marvin(0x12345678, 0x55), true},
      {"Interlocked", {}, INTERP_FAULT_NONE, 4760, false},
      {"RotateLeft8", {i4(0x12345678)}, INTERP_FAULT_NONE, 0x34567812, false},
      {"HasFlag4", {i4(6)}, INTERP_FAULT_NONE, 1, false},
      {"HasFlag4", {i4(3)}, INTERP_FAULT_NONE, 0, false},
      {"FoldArith", {}, INTERP_FAULT_NONE, 44, false},
      {"FoldWide", {}, INTERP_FAULT_NONE, 0x23, false},
      {"MinByMinusOne", {}, INTERP_FAULT_OVERFLOW, 0, false},
      {"ByZero", {}, INTERP_FAULT_DIVIDE_BY_ZERO, 0, false},
      {"DivByOne", {i4(-17)}, INTERP_FAULT_NONE, -17, false},
      {"CopyProp", {i4(21)}, INTERP_FAULT_NONE, 42, false},
      {"ConstBranch", {}, INTERP_FAULT_NONE, 3, false},
      {"BoxedIsTrue", {i4(0)}, INTERP_FAULT_NONE, 0, false},
      {"DivUnBy8", {i4(-8)}, INTERP_FAULT_NONE, 0x1FFFFFFF, false},
      {"DivUnBy1", {i4(-8)}, INTERP_FAULT_NONE, -8, false},
      {"ShiftSub", {i4(3)}, INTERP_FAULT_NONE, -4, false},
      {"SumBelow", {i4(101)}, INTERP_FAULT_NONE, 5050, false},
      {"SumBelow", {i4(-1)}, INTERP_FAULT_NONE, 0, false},
      {"CountTo10", {}, INTERP_FAULT_NONE, 45, false},
      {"CompareBeforeStore", {i4(3)}, INTERP_FAULT_NONE, 101, false},
      {"CompareBeforeStore", {i4(9)}, INTERP_FAULT_NONE, 100, false},
      {"CompareBeforeStore", {i4(0)}, INTERP_FAULT_NONE, 101, false},
      {"AddressTaken", {i4(0x1234)}, INTERP_FAULT_NONE, 0x1207, false},
      {"LocalAddressPairs", {}, INTERP_FAULT_NONE, 8, false},
      {"StructLocals", {i4(-77)}, INTERP_FAULT_NONE, -77, false},
      {"SmallLocal", {}, INTERP_FAULT_NONE, 44, false},
      {"ConvOvfU1Of200", {}, INTERP_FAULT_NONE, 200, false},
      {"ConvOvfU1Of300", {}, INTERP_FAULT_OVERFLOW, 0, false},
      {"ConvOvfI1OfMinus1", {}, INTERP_FAULT_OVERFLOW, 0, false},
      {"DeadStore", {i8(-3)}, INTERP_FAULT_NONE, -9, true},
      {"BranchChain", {i4(0)}, INTERP_FAULT_NONE, 2, false},
      {"BranchChain", {i4(4)}, INTERP_FAULT_NONE, 1, false},
      {"WithCall", {i4(-5)}, INTERP_FAULT_NONE, -4, false},
      {"WithClause", {i4(21)}, INTERP_FAULT_NONE, 42, false},
      {"StackAcrossJoin", {i4(0)}, INTERP_FAULT_NONE, 21, false},
      {"StackAcrossJoin", {i4(3)}, INTERP_FAULT_NONE, 11, false},
      {"CallInLoop", {i4(10)}, INTERP_FAULT_NONE, 135, false},
      {"CallInLoop", {i4(0)}, INTERP_FAULT_NONE, 0, false},
      {"JoinIntoCall", {i4(0)}, INTERP_FAULT_NONE, -20, false},
      {"JoinIntoCall", {i4(3)}, INTERP_FAULT_NONE, -7, false},
      {"CatchSeesLocal", {i4(0)}, INTERP_FAULT_NONE, 101, false},
      {"CatchSeesLocal", {i4(2)}, INTERP_FAULT_NONE, 12, false},
      {"FinallyAfterCall", {i4(4)}, INTERP_FAULT_NONE, 12, false},
      {"FilterSeesLocal", {i4(0)}, INTERP_FAULT_NONE, 55, false},
      {"FilterSeesLocal", {i4(5)}, INTERP_FAULT_NONE, 2, false},
      {"FilterCallsWhileCalleeLive", {i4(-6)}, INTERP_FAULT_NONE, -6, false},
      {"NewInLoop", {i4(10)}, INTERP_FAULT_NONE, 135, false},
      {"NewValue", {i4(12)}, INTERP_FAULT_NONE, 7, false},
      {"ShortLivedShare", {i4(12), i4(5)}, INTERP_FAULT_NONE, 13, false},
      {"ShortLivedShare", {i4(-7), i4(0)}, INTERP_FAULT_DIVIDE_BY_ZERO, 0, false},
      {"LiveAcrossCall", {i4(6)}, INTERP_FAULT_NONE, (36 + 12) ^ 6, false},
      {"CallsDelegate", {pointer(nullptr), i4(3)}, INTERP_FAULT_NULL_REFERENCE, 0, false},
      {"CallsThroughPointer", {i4(5)}, INTERP_FAULT_NONE, 27, false},
      {"PointerBeforeArguments", {i4(58)}, INTERP_FAULT_NONE, 42, false},
      {"MultiDimArray", {i4(3)}, INTERP_FAULT_NONE, 21, false},
      {"MultiDimArray", {i4(1)}, INTERP_FAULT_NONE, 0, false},
      {"MultiDimArray", {i4(4)}, INTERP_FAULT_INDEX_OUT_OF_RANGE, 0, false},
      {"ObjectElementAddress", {i4(2)}, INTERP_FAULT_NONE, 1, false},
      {"ObjectElementAddress", {i4(3)}, INTERP_FAULT_INDEX_OUT_OF_RANGE, 0, false},
      {"LeaveToBranch", {i4(5)}, INTERP_FAULT_NONE, 12, false},
      {"LeaveToBranch", {i4(0)}, INTERP_FAULT_NONE, -1, false},
      {"FinallyStartsWithBranch", {i4(7)}, INTERP_FAULT_NONE, 21, false},
      {"WidenedArguments", {i4(-6)}, INTERP_FAULT_NONE, -11, true},
      {"WidenedArguments", {i4(0x40000000)}, INTERP_FAULT_NONE, 0x80000001LL, true},
      {"WithLocalloc", {i4(-5)}, INTERP_FAULT_NONE, -5, false},
      {"LocallocSquares", {i4(100)}, INTERP_FAULT_NONE, 670, false},
      {"LocallocSquares", {i4(0)}, INTERP_FAULT_NONE, 0, false},
      {"CallsVararg", {i4(2)}, INTERP_FAULT_NONE, 607, false},
      {"CallsVararg", {i4(-1)}, INTERP_FAULT_NONE, -293, false},
      {"TailToSub", {i4(8)}, INTERP_FAULT_NONE, -50, false},
      {"TailSum", {i4(3), i4(0)}, INTERP_FAULT_NONE, 6, false},
      {"TailSum", {i4(100000), i4(0)}, INTERP_FAULT_NONE, 705082704, false},
      {"TailVirtSum", {i4(100000), i4(0)}, INTERP_FAULT_NONE, 705082704, false},
      {"TailVirtOverride", {i4(100000), i4(0)}, INTERP_FAULT_NONE, 1410165408, false},
      {"TailInterfaceSum", {i4(100000), i4(0)}, INTERP_FAULT_NONE, 705082704, false},
      {"TailValueTypeSum", {i4(1000), i4(0)}, INTERP_FAULT_NONE, 501500, false},
      {"TailVirtOnNull", {i4(3), i4(0)}, INTERP_FAULT_NULL_REFERENCE, 0, false},
  };
  const int masks[] = {0, INTERP_OPT_BBOPT, INTERP_OPT_CPROP, INTERP_OPT_CPROP | INTERP_OPT_SUPER_INSTRUCTIONS,
                       INTERP_OPT_DEFAULT};
  for (const RunCase& c : cases) {
    for (int mask : masks) {
      Transformed t;
      transform(c.method, mask, &t);
      Outcome out = exec_run::run_record(t.record, c.args);
      EXPECT_EQ(out.fault, c.fault) << c.method << " with passes " << mask;
      EXPECT_TRUE(out.released) << c.method;
      if (c.fault != INTERP_FAULT_NONE || out.fault != INTERP_FAULT_NONE) continue;
      int64_t got = c.wide ? out.result.l : out.result.i;
      EXPECT_EQ(got, c.expected) << c.method << " with passes " << mask;
    }
  }
}

// Instructions that read consecutive operands (indirect, vararg and tail
// calls, array creation, element addresses of several indices or of
// checked elements) name an argument list once the passes run: the method
// is optimised, and the instruction reads the list's area.
TEST(InterpOptPasses, ListedOperandsOfEveryKind) {
  struct Case {
    const char* method;
    const char* opcode;
    bool other_source;  // an indirect call's function pointer beside the list
  };
  const Case cases[] = {
      {"CallsThroughPointer", "calli", true},
      {"PointerBeforeArguments", "calli", true},
      {"MultiDimArray", "newobj_array", false},
      {"MultiDimArray", "ldelema", false},
      {"ObjectElementAddress", "ldelema.tc", false},
      {"CallsVararg", "call.vararg", false},
      {"TailToSub", "tailcall", false},
      {"TailVirtSum", "tailcall.virt", false},
  };
  for (const Case& c : cases) {
    Transformed t;
    transform(c.method, INTERP_OPT_DEFAULT, &t);
    EXPECT_TRUE(t.optimised) << c.method;
    std::string name = c.opcode;
    name.resize(14, ' ');  // as the dump pads it
    size_t at = t.after.find(": " + name + " [");
    ASSERT_NE(at, std::string::npos) << c.method << " " << c.opcode << "\n" << t.after;
    std::string line = t.after.substr(at, t.after.find('\n', at) - at);
    size_t list = line.find(" c:");
    ASSERT_NE(list, std::string::npos) << line;
    // "[d <- c: ...]" names the list alone, "[d <- p c: ...]" a source besides.
    EXPECT_EQ(line.compare(list - 2, 2, "<-") != 0, c.other_source) << line;
  }
}

// A leave, and the call of a finally on the way out, to a block that only
// branches on go to that branch's target; the block stays where it was.
TEST(InterpOptPasses, BranchTargetsThroughLeaves) {
  struct Case {
    const char* method;
    const char* line;  // of the IR after block optimisation
  };
  const Case cases[] = {
      // The try's leave (a `br`) and the catch's go past BB3 to BB5; BB3,
      // where the leaves end, stays without predecessors.
      {"LeaveToBranch", "IL_000a: br             [nil <- nil], BB5\n"},
      {"LeaveToBranch", "IL_000f: leave.check    [nil <- nil], BB5\n"},
      {"LeaveToBranch", "BB3: IN (nil), OUT (5)\nIL_0011: br             [nil <- nil], BB5\n"},
      // The finally is called at its branch's target; its first block stays.
      {"FinallyStartsWithBranch", "IL_0002: call_handler   [nil <- nil], BB3\n"},
      {"FinallyStartsWithBranch", "BB2: IN (nil), OUT (3)\n"},
  };
  for (const Case& c : cases) {
    Transformed t;
    transform(c.method, INTERP_OPT_BBOPT, &t);
    EXPECT_TRUE(t.optimised) << c.method;
    EXPECT_NE(t.after.find(c.line), std::string::npos) << c.method << ": " << c.line << "\n" << t.after;
  }
}

// Frame places, as the emitted code names them: arguments and IL locals at
// their own places, then the temporaries, then the call areas (delegate
// calls have theirs too). Temporaries
// of one block whose lifetimes do not overlap share a place; a value read
// after a call lies below the call's area; a local a handler reads, and a
// value that crosses blocks, keep places of their own.
TEST(InterpOptPasses, FramePlaces) {
  struct Case {
    const char* method;
    const char* code;
  };
  const Case cases[] = {
      // The first product, the `or` and the sum share 16.
      {"ShortLivedShare",
       "IR_0000: mul.i4         [16 <- 0 8],\n"
       "IR_0004: div.i4         [24 <- 16 8],\n"
       "IR_0008: or.i4          [16 <- 0 8],\n"
       "IR_000c: rem.i4         [32 <- 16 0],\n"
       "IR_0010: add.i4         [16 <- 24 32],\n"
       "IR_0014: ret            [nil <- 16],\n"},
      // a * a stays at 16 through the call, whose area starts at 32; the
      // values that live between calls only lie over that area and share it.
      {"LiveAcrossCall",
       "IR_0000: mul.i4         [16 <- 0 0],\n"
       "IR_0004: mov.4          [32 <- 0],\n"
       "IR_0007: call           [32 <- 32], int O.Passes:Twice (int)\n"
       "IR_000b: add.i4         [40 <- 16 32],\n"
       "IR_000f: xor.i4         [32 <- 40 0],\n"
       "IR_0013: ret            [nil <- 32],\n"},
      // A delegate call's arguments lie in its area (32) as a direct
      // call's do: the null check writes the delegate there.
      {"CallsDelegate",
       "IR_0000: mul.i4.imm     [16 <- 8], 5\n"
       "IR_0004: cknull         [32 <- 0],\n"
       "IR_0007: mov.4          [40 <- 8],\n"
       "IR_000a: call.delegate  [32 <- 32], 8,0\n"
       "IR_000f: add.i4         [40 <- 16 32],\n"
       "IR_0013: ret            [nil <- 40],\n"},
      // x (16) is the handler's; the dividend's temporary lies after the
      // method's own places.
      {"CatchSeesLocal",
       "IR_0000: initlocals     [nil <- nil], 16,16\n"
       "IR_0003: ldc.i4.1       [16 <- nil],\n"
       "IR_0005: ldc.i4.s       [48 <- nil], 10\n"
       "IR_0008: div.i4         [16 <- 48 0],\n"
       "IR_000c: add.i4.imm     [16 <- 16], 7\n"
       "IR_0010: br.s           [nil <- nil], IR_0018\n"
       "IR_0012: add.i4.imm     [16 <- 16], 100\n"
       "IR_0016: leave.s.check  [nil <- nil], IR_0018\n"
       "IR_0018: ret            [nil <- 16],\n"},
      // The value kept below the branch (16) and the one each side leaves
      // (24) cross blocks: each has a place of its own.
      {"JoinIntoCall",
       "IR_0000: mov.4          [16 <- 0],\n"
       "IR_0003: brtrue.i4.s    [nil <- 0], IR_000b\n"
       "IR_0006: ldc.i4.s       [24 <- nil], 20\n"
       "IR_0009: br.s           [nil <- nil], IR_000e\n"
       "IR_000b: ldc.i4.s       [24 <- nil], 10\n"
       "IR_000e: mov.4          [32 <- 16],\n"
       "IR_0011: mov.4          [40 <- 24],\n"
       "IR_0014: call           [32 <- 32], int O.Passes:Sub (int,int)\n"
       "IR_0018: ret            [nil <- 32],\n"},
  };
  for (const Case& c : cases) {
    Transformed t;
    transform(c.method, INTERP_OPT_DEFAULT, &t);
    EXPECT_TRUE(t.optimised) << c.method;
    EXPECT_EQ(t.code, c.code) << c.method << "\n" << t.after;
  }
}

TEST(InterpOptPasses, StoreThroughBasePlusOffset) {
  for (int mask : {0, int{INTERP_OPT_DEFAULT}}) {
    int32_t words[4] = {1, 2, 3, 4};
    Transformed t;
    transform("StoreOffset", mask, &t);
    Outcome out = exec_run::run_record(t.record, {pointer(words), i4(-9)});
    ASSERT_EQ(out.fault, INTERP_FAULT_NONE);
    EXPECT_EQ(words[2], -9) << "passes " << mask;
    EXPECT_EQ(words[1], 2);
    EXPECT_EQ(words[3], 4);
  }
}

// Inlining. The callees' classes are initialised first, as running the
// caller would have done: a class whose initialiser has not run is not
// inlined.
void initialise_inline_classes() {
  for (const char* name : {"Inline", "Duo"}) {
    VexaClass* klass = exec_run::find_class(INTERP_OPT_FIXTURE, "O", name);
    ASSERT_NE(klass, nullptr) << name;
    VexaError error;
    error_init(&error);
    VexaVTable* vtable = vexa_class_vtable_checked(klass, &error);
    ASSERT_NE(vtable, nullptr) << name;
    ASSERT_TRUE(vexa_runtime_class_init_full(vtable, &error)) << name;
    vexa_error_cleanup(&error);
  }
}

// Whether the IR still calls a method.
bool has_call(const std::string& ir) { return ir.find(" call ") != std::string::npos; }

TEST(InterpInlining, SameResultsInlinedOrCalled) {
  initialise_inline_classes();
  struct Case {
    const char* method;
    int32_t arg;
    int64_t expected;
    bool inlined;  // whether the caller's call goes
    bool wide;
  };
  const Case cases[] = {
      {"CallsAdd", 4, 500, true, false},
      {"CallsTriangle", 10, 45, true, false},
      {"FreshInLoop", 5, 4, true, false},
      {"CallsToSByte", 300, 44, true, false},
      {"CallsToSByte", 200, -56, true, false},
      {"CallsWiden", -1, 0xFFFFFFFF, true, true},
      {"CallsBump", 37, 42, true, false},
      {"CallsCount", 40, 42, true, false},
      {"CallsCheck", 7, 7, true, false},
      {"CallsCheck", -7, -1, true, false},
      {"CallsTwoCalls", 1, 7, false, false},
      {"CallsOpaque", 1, 4, false, false},
      {"CallsLarge", 1, 16, false, false},
      {"CallsLargeAggressive", 1, 16, true, false},
      {"Down", 3, 6, false, false},
      {"CallsNoArgsTwoCalls", 1, 8, false, false},
      {"CallsNested", 5, 37, true, false},
  };
  for (const Case& c : cases) {
    for (bool inline_calls : {false, true}) {
      Transformed t;
      transform(c.method, INTERP_OPT_DEFAULT, &t, inline_calls);
      EXPECT_EQ(has_call(t.before), !(inline_calls && c.inlined)) << c.method << "\n" << t.before;
      Outcome out = exec_run::run_record(t.record, {i4(c.arg)});
      ASSERT_EQ(out.fault, INTERP_FAULT_NONE) << c.method << ": " << out.error;
      int64_t got = c.wide ? out.result.l : out.result.i;
      EXPECT_EQ(got, c.expected) << c.method << (inline_calls ? " inlined" : " called");
    }
  }
}

// The body sits between the call site and the rest of the caller: the
// arguments move into the callee's own variables, the return value into the
// call's result slot above the value the caller left on the stack, which
// stays in its variable across the body's blocks.
TEST(InterpInlining, InlinedBodyIr) {
  initialise_inline_classes();
  Transformed t;
  transform("CallsAdd", INTERP_OPT_DEFAULT, &t, true);
  EXPECT_TRUE(t.optimised);
  // With every call inlined the passes take the method: (x + 1) * 100.
  EXPECT_EQ(t.after,
            "BB0: IN (nil), OUT (nil)\n"
            "IL_000c: add.mul.i4.imm [10 <- 0], 1,100\n"
            "IL_000d: ret            [nil <- 10],\n");
  EXPECT_EQ(t.before,
            "BB0: IN (nil), OUT (1)\n"
            "IL_0000: ldc.i4         [1 <- nil], 100\n"
            "IL_0005: mov.4          [2 <- 0],\n"
            "IL_0006: ldc.i4.1       [3 <- nil],\n"
            "BB1: IN (0), OUT (3)\n"
            "IL_0007: mov.4          [4 <- 3],\n"
            "IL_0007: mov.4          [5 <- 2],\n"
            "BB3: IN (1), OUT (2)\n"
            "IL_0007: mov.4          [7 <- 5],\n"
            "IL_0007: mov.4          [8 <- 4],\n"
            "IL_0007: add.i4         [9 <- 7 8],\n"
            "IL_0007: mov.4          [6 <- 9],\n"
            "IL_0007: br             [nil <- nil], BB2\n"
            "BB2: IN (3), OUT (nil)\n"
            "IL_000c: mul.i4         [10 <- 1 6],\n"
            "IL_000d: ret            [nil <- 10],\n");
}

}  // namespace
