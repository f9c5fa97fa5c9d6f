// Methods transformed on first call and run by the execution loop: results
// of arithmetic, locals, branches and direct calls; the exceptions the
// opcodes raise (where, and that the stack area is released); one published
// transformation however many threads ask; failed transformations leave the
// method untransformed.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <string>
#include <thread>
#include <vector>

#include "exec-run.h"
#include "mini/base/ee-callbacks.h"
#include "mini/interp/interp-opcodes.h"
#include "mini/interp/transform-driver.h"

namespace {

VexaMethod* method(const char* name) { return exec_run::find(INTERP_EXEC_FIXTURE, "E", "Run", name); }

using exec_run::i4;
using exec_run::i8;
using exec_run::Outcome;
using exec_run::r8;

Outcome run(const char* name, std::vector<stackval> args = {}) { return exec_run::run(method(name), args); }

struct Int32Case {
  const char* method;
  std::vector<stackval> args;
  int32_t expected;
};

TEST(InterpExec, Int32Results) {
  const Int32Case cases[] = {
      {"Fib", {i4(0)}, 0},
      {"Fib", {i4(1)}, 1},
      {"Fib", {i4(20)}, 6765},
      {"SumTo", {i4(100)}, 5050},
      {"SumTo", {i4(-3)}, 0},
      {"Sub", {i4(10), i4(3)}, 7},
      {"KeepsBelow", {}, 1007},
      {"VoidCall", {}, 7},
      {"Depth", {i4(5000)}, 5000},
      {"NarrowReturn", {}, 0xFF},
      {"ShlBy33", {}, 10},
      {"ConvI4OfNaN", {}, INT32_MIN},
      {"ConvU1Of257_9", {}, 1},
      {"ConvOvfU1Of255_9", {}, 255},
      {"ConvOvfU1OfMinus0_9", {}, 0},
      {"SwitchNegative", {i4(-1)}, 99},
      {"SwitchNegative", {i4(1)}, 11},
      {"SwitchNegative", {i4(2)}, 99},
      {"NaNBranches", {}, 1},
      {"CltUnOfNegative", {}, 0},
  };
  for (const Int32Case& c : cases) {
    Outcome out = run(c.method, c.args);
    EXPECT_EQ(out.fault, INTERP_FAULT_NONE) << c.method;
    EXPECT_EQ(out.result.i, c.expected) << c.method;
    EXPECT_TRUE(out.released) << c.method;
  }
}

TEST(InterpExec, WideResults) {
  EXPECT_EQ(run("Gcd64", {i8(1071LL << 32), i8(462LL << 32)}).result.l, 21LL << 32);
  EXPECT_EQ(run("WidenedArgument").result.l, -2);
  EXPECT_EQ(run("ShrUnBy64").result.l, -16);
  EXPECT_DOUBLE_EQ(run("Average", {r8(1.5), r8(4.0)}).result.f, 2.75);
}

struct FaultCase {
  const char* method;
  std::vector<stackval> args;
  InterpFaultKind fault;
  const char* raised_in;
};

// The exception is raised in the frame whose instruction failed, the result
// is not written, and every frame's stack area is given back.
TEST(InterpExec, FaultsEndTheRunAtTheFailingInstruction) {
  const FaultCase cases[] = {
      {"DivByZero", {i4(0)}, INTERP_FAULT_DIVIDE_BY_ZERO, "DivByZero"},
      {"CallsDivByZero", {}, INTERP_FAULT_DIVIDE_BY_ZERO, "DivByZero"},
      {"RemMinByMinusOne", {}, INTERP_FAULT_OVERFLOW, "RemMinByMinusOne"},
      {"AddOvf", {}, INTERP_FAULT_OVERFLOW, "AddOvf"},
      {"ConvOvfU1Of256", {}, INTERP_FAULT_OVERFLOW, "ConvOvfU1Of256"},
      {"CkfiniteInf", {}, INTERP_FAULT_ARITHMETIC, "CkfiniteInf"},
      {"Forever", {i4(1)}, INTERP_FAULT_STACK_OVERFLOW, "Forever"},
      // A direct call of an abstract method is not translated: the callee
      // cannot be transformed and the fault is raised in its frame before
      // its code starts.
      {"CallsText", {}, INTERP_FAULT_TRANSFORM, "Text"},
  };
  for (const FaultCase& c : cases) {
    Outcome out = run(c.method, c.args);
    EXPECT_EQ(out.fault, c.fault) << c.method;
    EXPECT_EQ(out.faulting_method, c.raised_in) << c.method;
    EXPECT_EQ(out.result.l, 0x5A5A5A5A5A5A5A5A) << c.method;
    EXPECT_TRUE(out.released) << c.method;
  }
}

TEST(InterpTransform, ConcurrentTransformationsPublishOnce) {
  VexaMethod* m = method("Square");
  ASSERT_NE(m, nullptr);
  vexa_interp_callbacks->free_method(m);  // a fresh record, whatever an earlier run left
  InterpMethod* imethod = vexa_interp_get_imethod(m);
  ASSERT_EQ(imethod->transformed, 0);
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; i++)
    threads.emplace_back([imethod] {
      VexaError error;
      vexa_interp_transform_method(imethod, nullptr, &error);
      EXPECT_TRUE(is_ok(&error));
      vexa_error_cleanup(&error);
    });
  for (std::thread& t : threads) t.join();
  ASSERT_EQ(imethod->transformed, 1);
  const uint16_t* code = imethod->code;
  ASSERT_NE(code, nullptr);
  VexaError error;
  vexa_interp_transform_method(imethod, nullptr, &error);
  EXPECT_TRUE(is_ok(&error));
  EXPECT_EQ(imethod->code, code);
  EXPECT_EQ(imethod->method, m);
  EXPECT_GT(imethod->alloca_size, 0u);
  Outcome out = run("Square", {i4(-12)});
  EXPECT_EQ(out.fault, INTERP_FAULT_NONE);
  EXPECT_EQ(out.result.i, 144);
}

// The engine's request to compile a method transforms it when nothing has
// yet, and reports a transform failure through its error record.
TEST(InterpTransform, CompileOnRequest) {
  VexaMethod* square = method("Square");
  ASSERT_NE(square, nullptr);
  const VexaEECallbacks* table = vexa_interp_callbacks;
  table->free_method(square);
  EXPECT_EQ(table->find_jit_info(square), nullptr);
  VexaError error;
  error_init(&error);
  VexaJitInfo* jinfo = table->compile_interp_method(square, &error);
  EXPECT_TRUE(is_ok(&error));
  ASSERT_NE(jinfo, nullptr);
  EXPECT_EQ(vexa_interp_get_imethod(square)->transformed, 1);
  EXPECT_EQ(table->find_jit_info(square), jinfo);
  EXPECT_EQ(table->compile_interp_method(square, &error), jinfo);

  VexaMethod* text = method("Text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(table->compile_interp_method(text, &error), nullptr);
  EXPECT_FALSE(is_ok(&error));
  vexa_error_cleanup(&error);
  EXPECT_EQ(vexa_interp_get_imethod(text)->transformed, 0);
}

TEST(InterpTransform, FailureLeavesTheMethodUntransformedAndRetries) {
  VexaMethod* m = method("Text");
  ASSERT_NE(m, nullptr);
  InterpMethod* imethod = vexa_interp_get_imethod(m);
  for (int attempt = 0; attempt < 2; attempt++) {
    VexaError error;
    vexa_interp_transform_method(imethod, nullptr, &error);
    EXPECT_FALSE(is_ok(&error));
    vexa_error_cleanup(&error);
    EXPECT_EQ(imethod->transformed, 0);
    EXPECT_EQ(imethod->code, nullptr);
  }
}

}  // namespace
