// Inlining: the refusal rules and the cost limit as a table over call sites
// (does the callee's call survive?), goldens of inlined IR, and the budget
// over a chain of AggressiveInlining callees.
#include <chrono>

#include "front-fixture.h"
#include "golden.h"
#include "mini/base/optimization-flags.h"

namespace {

jitfront::Options inlining() {
  jitfront::Options o;
  o.opt |= VEXA_OPT_INLINE;
  return o;
}

struct Decision {
  const char* caller;
  const char* callee;  // the callee's name in the dump
  bool inlined;
};

// One row per rule: taken callees leave no call, refused ones their call.
const Decision kDecisions[] = {
    {"CallTwo", "Front.Inl:Two", true},
    {"CallAdd", "Front.Inl:Add", true},
    {"CallMax", "Front.Inl:Max", true},
    {"CallNothing", "Front.Inl:Nothing", true},
    {"CallGetter", "Front.Box:get_V", true},
    {"CallBig19", "Front.Inl:Big19", true},
    {"CallBigAggressive", "Front.Inl:BigAggressive", true},
    {"CallThrows", "Front.Inl:Throws", true},
    {"CallUnoptimizedThenAdd", "Front.Inl:UnoptimizedCallsTwo", true},
    {"CallUnoptimizedThenAdd", "Front.Inl:Add", true},
    // Refused: a virtual call, the flags, exception clauses, size, cost,
    // recursion, a static constructor that has not run, a stack block (it
    // would live in the caller's frame).
    {"CallVirt", "Front.Box:Virt", false},
    {"CallNoInline", "Front.Inl:NoInline", false},
    {"CallSynced", "Front.Inl:Synced", false},
    {"CallWithTry", "Front.Inl:WithTry", false},
    {"CallBig", "Front.Inl:Big", false},
    {"CallCostly", "Front.Inl:Costly", false},
    {"CallEager", "Front.Eager:Get", false},
    {"CallStack", "Front.Inl:Stack", false},
    // Without optimisation (the caller's flag, or an inlinee's within its
    // own body) calls stay calls.
    {"CallTwoUnoptimized", "Front.Inl:Two", false},
    {"CallUnoptimizedThenAdd", "Front.Inl:Two", false},
};

TEST(FrontInline, RefusalRulesAndCostLimit) {
  for (const Decision& d : kDecisions) {
    jitfront::Result r = front_test::translate("inline", std::string("Front.Inl::") + d.caller, inlining());
    ASSERT_GE(r.rc, 0) << d.caller << ": " << r.message;
    EXPECT_EQ(r.verify, "") << d.caller;
    bool called = r.dump.find(std::string("[METHOD ") + d.callee + " ") != std::string::npos;
    EXPECT_EQ(called, !d.inlined) << d.caller << "\n" << r.dump;
  }
}

struct NewRow {
  const char* caller;
  const char* word;
  int expected;
};

// Constructors are inlined like calls, except an exception's; a throwing
// block makes its exception by one runtime call from the token and message.
TEST(FrontInline, ConstructorsAndTheExceptionFastPath) {
  const NewRow kRows[] = {
      {"NewPoint", "Front.Point:.ctor", 0},
      {"NewPoint", "System.Object:.ctor", 0},
      {"NewCell", "Front.Cell:.ctor", 0},
      {"NewException", "System.Exception:.ctor", 1},
      {"NewException", "vexa_create_corlib_exception_0", 0},
      {"ThrowWithMessage", "vexa_create_corlib_exception_1", 1},
      {"ThrowWithMessage", "ves_icall_object_new_specific", 0},
  };
  for (const NewRow& row : kRows) {
    jitfront::Result r = front_test::translate("inline", std::string("Front.Inl::") + row.caller, inlining());
    ASSERT_GE(r.rc, 0) << row.caller << ": " << r.message;
    EXPECT_EQ(r.verify, "") << row.caller;
    int n = 0;
    for (size_t at = r.dump.find(row.word); at != std::string::npos; at = r.dump.find(row.word, at + 1))
      n++;
    EXPECT_EQ(n, row.expected) << row.caller << " " << row.word << "\n" << r.dump;
  }
}

// With a failure already recorded in the unit nothing more is inlined; the
// translation that recorded it ends anyway.
TEST(FrontInline, ARecordedFailureRefusesInlining) {
  VexaMethod* two = front_test::method("inline", "Front.Inl::Two");
  ASSERT_NE(two, nullptr);
  VexaCompile cfg{};
  EXPECT_EQ(vexa_method_check_inlining(&cfg, two), 1);
  cfg.exception_type = VEXA_EXCEPTION_CLASS_LOAD;
  EXPECT_EQ(vexa_method_check_inlining(&cfg, two), 0);
  cfg.exception_type = VEXA_EXCEPTION_NONE;
  cfg.inline_depth = 11;
  EXPECT_EQ(vexa_method_check_inlining(&cfg, two), 0) << "past the nesting limit";
}

// A recursive method is never inlined into itself, however deep.
TEST(FrontInline, RecursionIsRefused) {
  jitfront::Result r = front_test::translate("inline", "Front.Inl::Recursive", inlining());
  ASSERT_GE(r.rc, 0) << r.message;
  EXPECT_EQ(front_test::count(r.dump, "call"), 1) << r.dump;
}

TEST(FrontInline, WithoutTheOptionNothingIsInlined) {
  jitfront::Result r = front_test::translate("inline", "Front.Inl::CallTwo");
  ASSERT_GE(r.rc, 0) << r.message;
  EXPECT_NE(r.dump.find("[METHOD Front.Inl:Two "), std::string::npos) << r.dump;
}

TEST(FrontInlineGoldens, InlinedBodies) {
  const char* kCallers[] = {"CallTwo", "CallAdd", "CallMax", "CallByte", "CallThrows", "CallGetter", "CallInTry"};
  for (const char* c : kCallers) {
    SCOPED_TRACE(c);
    front_test::expect_golden("inline", std::string("Front.Inl::") + c, std::string("Inline") + c, inlining());
  }
}

// Ten levels of AggressiveInlining callees, each calling the next ten
// times: the budget ends the inlining in ordinary calls, in bounded time.
TEST(FrontInline, TheBudgetEndsAChainOfAggressiveCallees) {
  auto start = std::chrono::steady_clock::now();
  jitfront::Result r = front_test::translate("inline", "Front.Inl::CallChain", inlining());
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_GE(r.rc, 0) << r.message;
  EXPECT_EQ(r.verify, "");
  // Some levels were inlined, and calls remain where the budget ran out.
  EXPECT_EQ(r.dump.find("[METHOD Front.Chain:Level0 "), std::string::npos);
  EXPECT_NE(r.dump.find("[METHOD Front.Chain:Level"), std::string::npos);
  EXPECT_LT(seconds, 30.0);
}

}  // namespace
