// The interpreter's statistics as the transform keeps them: every published
// transform counts a method (for the interpreter and for the runtime's
// method counts) and its emitted instructions; the optimisation passes
// count what they fold, propagate, remove and fuse, inlining counts
// bodies taken and bodies given up, and the method's sequence-point table
// counts its encoded size.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "exec-run.h"
#include "mini/engine/seams/compile-pipeline.h"
#include "mini/interp/interp-internals.h"
#include "mini/interp/transform-driver.h"

namespace {

// What the optimised transform of `method` must have counted beyond the
// method and its code.
enum Counted {
  kConstantFold,
  kCopyPropagation,
  kLdlocaRemoved,
  kKilled,
  kSuperInstruction,
  kInlined,
  kInlineFailure,
  kSeqPointsSize
};

struct Case {
  const char* fixture;
  const char* ns;
  const char* klass;
  const char* method;
  Counted counted;
};

int32_t counted_value(const VexaInterpStats& s, Counted counted) {
  switch (counted) {
    case kConstantFold: return s.constant_folds;
    case kCopyPropagation: return s.copy_propagations;
    case kLdlocaRemoved: return s.ldlocas_removed;
    case kKilled: return s.killed_instructions;
    case kSuperInstruction: return s.super_instructions;
    case kInlined: return s.inlined_methods;
    case kInlineFailure: return s.inline_failures;
    case kSeqPointsSize: return s.seq_points_size;
  }
  return 0;
}

// Makes an optimised record of the method through the transform driver;
// the error's text, empty on success.
std::string transform_optimised(VexaMethod* m, std::unique_ptr<InterpMethod>* record) {
  *record = exec_run::optimised_copy(m);
  VexaError error;
  vexa_interp_transform_method(record->get(), nullptr, &error);
  std::string text = is_ok(&error) ? "" : vexa_error_get_message(&error) ? vexa_error_get_message(&error) : "?";
  vexa_error_cleanup(&error);
  return text;
}

TEST(InterpStats, OptimisedTransformsBumpTheCounters) {
  exec_run::register_test_thread();
  const Case cases[] = {
      {INTERP_OPT_FIXTURE, "O", "Passes", "FoldArith", kConstantFold},
      {INTERP_OPT_FIXTURE, "O", "Passes", "CopyProp", kCopyPropagation},
      {INTERP_OPT_FIXTURE, "O", "Passes", "LocalAddressPairs", kLdlocaRemoved},
      {INTERP_OPT_FIXTURE, "O", "Passes", "LocalAddressPairs", kKilled},
      {INTERP_OPT_FIXTURE, "O", "Passes", "DivUnBy8", kSuperInstruction},
      {INTERP_INLINE_RULES_FIXTURE, "R", "Rules", "CallsChecked", kInlined},
      {INTERP_INLINE_RULES_FIXTURE, "R", "Rules", "CallsTwoCalls", kInlineFailure},
      {INTERP_OPT_FIXTURE, "O", "Passes", "CopyProp", kSeqPointsSize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    VexaMethod* m = exec_run::find(c.fixture, c.ns, c.klass, c.method);
    ASSERT_NE(m, nullptr);
    VexaInterpStats before = vexa_interp_stats;
    int32_t with_interp_before = vexa_jit_stats.methods_with_interp;
    std::unique_ptr<InterpMethod> record;
    ASSERT_EQ(transform_optimised(m, &record), "");
    const VexaInterpStats& after = vexa_interp_stats;
    EXPECT_EQ(after.methods_transformed, before.methods_transformed + 1);
    EXPECT_EQ(vexa_jit_stats.methods_with_interp, with_interp_before + 1);
    EXPECT_GT(after.emitted_instructions, before.emitted_instructions);
    EXPECT_GT(after.transform_time, before.transform_time);
    EXPECT_GT(counted_value(after, c.counted), counted_value(before, c.counted));
  }
}

// A record that is already transformed is not transformed again, and an
// unoptimised transform runs no pass: neither counts what it did not do.
TEST(InterpStats, OnlyWorkDoneIsCounted) {
  exec_run::register_test_thread();
  VexaMethod* m = exec_run::find(INTERP_OPT_FIXTURE, "O", "Passes", "FoldArith");
  ASSERT_NE(m, nullptr);
  std::unique_ptr<InterpMethod> record = exec_run::optimised_copy(m);
  record->optimized = 0;
  VexaInterpStats before = vexa_interp_stats;
  VexaError error;
  vexa_interp_transform_method(record.get(), nullptr, &error);
  ASSERT_TRUE(is_ok(&error));
  EXPECT_EQ(vexa_interp_stats.methods_transformed, before.methods_transformed + 1);
  EXPECT_EQ(vexa_interp_stats.constant_folds, before.constant_folds);
  EXPECT_EQ(vexa_interp_stats.cprop_time, before.cprop_time);

  VexaInterpStats once = vexa_interp_stats;
  vexa_interp_transform_method(record.get(), nullptr, &error);
  ASSERT_TRUE(is_ok(&error));
  EXPECT_EQ(vexa_interp_stats.methods_transformed, once.methods_transformed);
  EXPECT_EQ(vexa_interp_stats.emitted_instructions, once.emitted_instructions);
}

// The inlined locals of CallsKeepBesideBlock make its frame too large, so
// its optimised copy is translated a second time without inlining: only that
// second attempt is published and counted, exactly as a transform made
// without inlining in the first place.
TEST(InterpStats, OnlyThePublishedAttemptIsCounted) {
  exec_run::register_test_thread();
  ASSERT_TRUE(exec_run::run_class_initialiser(INTERP_INLINE_RULES_FIXTURE, "R", "Rules"));
  VexaMethod* m = exec_run::find(INTERP_INLINE_RULES_FIXTURE, "R", "Rules", "CallsKeepBesideBlock");
  ASSERT_NE(m, nullptr);

  auto counted_by = [&](int opt) {
    int saved = vexa_interp_opt;
    vexa_interp_opt = opt;
    VexaInterpStats before = vexa_interp_stats;
    std::unique_ptr<InterpMethod> record;
    std::string text = transform_optimised(m, &record);
    vexa_interp_opt = saved;
    EXPECT_EQ(text, "");
    VexaInterpStats delta{};
    delta.emitted_instructions = vexa_interp_stats.emitted_instructions - before.emitted_instructions;
    delta.inlined_methods = vexa_interp_stats.inlined_methods - before.inlined_methods;
    delta.inline_failures = vexa_interp_stats.inline_failures - before.inline_failures;
    delta.killed_instructions = vexa_interp_stats.killed_instructions - before.killed_instructions;
    return delta;
  };
  VexaInterpStats retried = counted_by(vexa_interp_opt | INTERP_OPT_INLINE);
  VexaInterpStats plain = counted_by(vexa_interp_opt & ~INTERP_OPT_INLINE);
  EXPECT_EQ(retried.inlined_methods, 0);
  EXPECT_EQ(retried.inline_failures, plain.inline_failures);
  EXPECT_EQ(retried.killed_instructions, plain.killed_instructions);
  EXPECT_GT(plain.emitted_instructions, 0);
  EXPECT_EQ(retried.emitted_instructions, plain.emitted_instructions);
}

}  // namespace
