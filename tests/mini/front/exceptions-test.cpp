// The exception-flow opcodes: goldens for `leave` through 0, 1 and 2 finally
// handlers and a fault, `rethrow` in a catch and in a filter's handler.
#include "front-fixture.h"
#include "golden.h"

namespace {


void expect_golden(const std::string& name) { front_test::expect_golden("objects", "Obj.Flow::" + name, name); }

TEST(FrontFlowGoldens, LeaveWithoutFinally) { expect_golden("LeaveNoFinally"); }
TEST(FrontFlowGoldens, LeaveThroughOneFinally) { expect_golden("LeaveOneFinally"); }
TEST(FrontFlowGoldens, LeaveThroughTwoFinallysInnerFirst) { expect_golden("LeaveTwoFinally"); }
TEST(FrontFlowGoldens, LeaveOfAFaultBlockCallsNothing) { expect_golden("LeaveFault"); }
TEST(FrontFlowGoldens, RethrowInACatch) { expect_golden("RethrowInCatch"); }
TEST(FrontFlowGoldens, RethrowInAFilterHandler) { expect_golden("RethrowInFilter"); }

const front_test::DumpRule kRules[] = {
    {"LeaveNoFinally", "call_handler", 0},
    // The catch handler's leave checks for a pending abort first.
    {"LeaveNoFinally", "throw", 1},
    {"LeaveOneFinally", "call_handler", 1},
    {"LeaveTwoFinally", "call_handler", 2},
    {"LeaveInner", "call_handler", 2},  // one per leave, each for its own finally
    {"LeaveFault", "call_handler", 0},
    {"ThrowDeep", "throw", 1},
    {"ThrowDeep", "not_reached", 1},
};

TEST(FrontFlow, TranslationRules) {
  front_test::expect_rules("objects", "Obj.Flow::", kRules);
}

// The handler calls and the blocks after them survive the global-vreg pass.
TEST(FrontFlow, LeavesVerifyAfterGlobalVregs) {
  for (const char* name : {"LeaveOneFinally", "LeaveTwoFinally", "LeaveInner", "RethrowInFilter"}) {
    jitfront::Options o;
    o.after = "global-vregs";
    jitfront::Result r = front_test::translate("objects", std::string("Obj.Flow::") + name, o);
    ASSERT_GE(r.rc, 0) << name << ": " << r.message;
    EXPECT_EQ(r.verify, "") << name << " after " << r.failed_pass;
  }
}

}  // namespace
