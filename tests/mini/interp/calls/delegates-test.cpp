// Delegates made and invoked by interpreted code: to static, instance and
// virtual methods, open over a virtual method, to a compiled method, and a
// delegate made by interpreted code and invoked by compiled code.
#include <gtest/gtest.h>

#include "calls-run.h"

namespace {

TEST(InterpDelegates, InvokeReachesTheTarget) {
  struct Case {
    const char* method;
    int32_t expected;
  };
  const Case cases[] = {
      {"Static", 42},
      {"Instance", 15},
      // The override through ldvirtftn, the base method through ldftn.
      {"Virtual", 1400 + 7},
      // Dispatch on the first parameter, at each call.
      {"OpenVirtual", 1400 + 7},
      {"ToCompiled", 42},
      {"FromCompiled", 66},
  };
  for (const Case& c : cases) {
    calls_run::Outcome out = calls_run::run(calls_run::find("Dels", c.method), {});
    ASSERT_EQ(out.fault, INTERP_FAULT_NONE) << c.method << ": " << out.error;
    EXPECT_EQ(out.result.i, c.expected) << c.method;
    EXPECT_TRUE(out.released) << c.method;
  }
}

TEST(InterpDelegates, AClosedDelegateToAnInstanceMethodRefusesANullTarget) {
  calls_run::Outcome out = calls_run::run(calls_run::find("Dels", "NullThis"), {});
  EXPECT_EQ(out.fault, INTERP_FAULT_ERROR);
  EXPECT_EQ(out.exception, "ArgumentException");
  EXPECT_EQ(out.error.rfind("Delegate to an instance method cannot have null 'this'", 0), 0u) << out.error;
}

}  // namespace
