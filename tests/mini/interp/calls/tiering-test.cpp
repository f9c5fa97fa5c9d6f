// Tiering at method entry, with tiering started by the interpreter's
// start-up: a callee's first 1000 entries run its first code, the 1001st
// switches to an optimised copy, which from then on is what the method's
// lookup and the caller's data item give.
#include <gtest/gtest.h>

#include "calls-run.h"
#include "mini/interp/tiering.h"

namespace {

bool items_hold(InterpMethod* holder, InterpMethod* wanted) {
  // The caller's data items: the first code words do not say how many there
  // are, so the search stops at the first empty one.
  for (int i = 0; holder->data_items && i < 64 && holder->data_items[i]; i++)
    if (holder->data_items[i] == wanted) return true;
  return false;
}

TEST(InterpTiering, TheThousandAndFirstEntrySwitchesToTheOptimisedCopy) {
  ASSERT_TRUE(vexa_interp_tiering_enabled());
  VexaMethod* step = calls_run::find("Hot", "Step");
  ASSERT_NE(step, nullptr);
  // Fresh records for both methods, whatever an earlier run left.
  vexa_interp_callbacks->free_method(step);
  vexa_interp_callbacks->free_method(calls_run::find("Hot", "Loop"));
  InterpMethod* first = vexa_interp_get_imethod(step);
  ASSERT_FALSE(first->optimized);

  calls_run::Outcome warm = calls_run::run(calls_run::find("Hot", "Loop"), {calls_run::i4(1000)});
  ASSERT_EQ(warm.fault, INTERP_FAULT_NONE) << warm.error;
  EXPECT_EQ(warm.result.i, 999 * 1000 / 2);
  EXPECT_EQ(first->entry_count, 1000);
  EXPECT_EQ(first->optimized_imethod, nullptr);
  EXPECT_EQ(vexa_interp_get_imethod(step), first);

  calls_run::Outcome hot = calls_run::run(calls_run::find("Hot", "Loop"), {calls_run::i4(1500)});
  ASSERT_EQ(hot.fault, INTERP_FAULT_NONE) << hot.error;
  EXPECT_EQ(hot.result.i, 1499 * 1500 / 2);
  EXPECT_TRUE(hot.released);
  // Only the switching entry counted: the caller's data item was rewritten.
  EXPECT_EQ(first->entry_count, 1001);
  InterpMethod* optimized = first->optimized_imethod;
  ASSERT_NE(optimized, nullptr);
  EXPECT_TRUE(optimized->optimized);
  EXPECT_TRUE(optimized->transformed);
  EXPECT_EQ(vexa_interp_get_imethod(step), optimized);
  InterpMethod* loop = vexa_interp_get_imethod(calls_run::find("Hot", "Loop"));
  EXPECT_TRUE(items_hold(loop, optimized));
  EXPECT_FALSE(items_hold(loop, first));
  // A second tier-up request gives the same copy.
  EXPECT_EQ(tier_up_method(first, get_context()), optimized);
}

}  // namespace
