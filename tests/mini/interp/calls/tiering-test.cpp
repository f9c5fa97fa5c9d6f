// Tiering at method entry and at loop heads, with tiering started by the
// interpreter's start-up: a callee's first 1000 entries run its first code,
// the 1001st switches to an optimised copy, which from then on is what the
// method's lookup and the caller's data item give; a running loop moves its
// frame to the copy.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "calls-run.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/object.h"
#include "metadata/services/startup-services.h"
#include "metadata/threads/thread-object.h"
#include "metadata/objects/handles.h"
#include "metadata/threads/thread-name.h"
#include "metadata/threads/thread-record.h"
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
  host_runtime::ManagedScope scope;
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

// Threads crossing the threshold of the same method at once: one optimised
// record, which every thread continues with.
TEST(InterpTiering, ThreadsCrossingTheThresholdTogetherShareOneCopy) {
  ASSERT_TRUE(vexa_interp_tiering_enabled());
  VexaMethod* step = calls_run::find("Hot", "Step");
  VexaMethod* loop = calls_run::find("Hot", "Loop");
  ASSERT_NE(step, nullptr);
  vexa_interp_callbacks->free_method(step);
  vexa_interp_callbacks->free_method(loop);
  InterpMethod* first = calls_run::managed([&] { return vexa_interp_get_imethod(step); });
  // One entry short of the threshold.
  ASSERT_EQ(calls_run::run(loop, {calls_run::i4(INTERP_TIER_UP_THRESHOLD - 1)}).fault, INTERP_FAULT_NONE);
  constexpr int kThreads = 4;
  std::atomic<int> ready{0};
  std::vector<int32_t> results(kThreads, -1);
  std::vector<VexaGCHandle> attached(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; t++)
    threads.emplace_back([&, t] {
      void* cookie = nullptr;
      vexa_threads_attach_coop(vexa_get_root_domain(), &cookie);
      ready.fetch_add(1);
      while (ready.load() < kThreads) std::this_thread::yield();
      calls_run::Outcome out = calls_run::run(loop, {calls_run::i4(50)});
      if (out.fault == INTERP_FAULT_NONE) results[t] = out.result.i;
      if (VexaObject* current = vexa_thread_current()) attached[t] = vexa_gchandle_new(current, false);
      vexa_threads_detach_coop(nullptr, &cookie);
    });
  for (std::thread& th : threads) th.join();
  // The ended threads' records, freed as their finalisers would.
  for (VexaGCHandle handle : attached) {
    if (!handle) continue;
    vexa_thread_free_internal(reinterpret_cast<VexaInternalThread*>(vexa_gchandle_get_target(handle)));
    vexa_gchandle_free(handle);
  }
  for (int t = 0; t < kThreads; t++) EXPECT_EQ(results[t], 49 * 50 / 2) << "thread " << t;
  InterpMethod* optimized = first->optimized_imethod;
  ASSERT_NE(optimized, nullptr);
  host_runtime::ManagedScope scope;
  EXPECT_EQ(vexa_interp_get_imethod(step), optimized);
  EXPECT_EQ(tier_up_method(first, get_context()), optimized);
}

// A loop in a method entered once moves to the optimised copy at its loop
// head: the count stops at the switch (one entry and 1000 back edges), and
// the locals it carried over give the result the whole run would.
TEST(InterpTiering, ARunningLoopMovesToTheOptimisedCopy) {
  host_runtime::ManagedScope scope;
  ASSERT_TRUE(vexa_interp_tiering_enabled());
  struct Case {
    const char* name;
    bool wide;  // returns int64
    int64_t expected;
  };
  constexpr int64_t n = 5000;
  const Case cases[] = {
      {"LongLoop", true, (n - 1) * n * (2 * n - 1) / 6 + n / 2 + 3},
      // The finally's return and the catch after it are found in the copy.
      {"LoopInFinally", false, 1 + (n - 1) * n / 2 + 1000000},
      // Its localloc block and the pointer to it stay with the frame.
      {"LoopOverLocalloc", false, (n - 1) * n / 2},
  };
  auto value = [](const Case& c, const calls_run::Outcome& out) { return c.wide ? out.result.l : out.result.i; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VexaMethod* m = calls_run::find("Hot", c.name);
    ASSERT_NE(m, nullptr);
    vexa_interp_callbacks->free_method(m);
    InterpMethod* first = vexa_interp_get_imethod(m);
    ASSERT_FALSE(first->optimized);
    calls_run::Outcome out = calls_run::run(m, {calls_run::i4(static_cast<int32_t>(n))});
    ASSERT_EQ(out.fault, INTERP_FAULT_NONE) << out.error;
    EXPECT_EQ(value(c, out), c.expected);
    EXPECT_TRUE(out.released);
    EXPECT_EQ(first->entry_count, INTERP_TIER_UP_THRESHOLD + 1);
    InterpMethod* optimized = first->optimized_imethod;
    ASSERT_NE(optimized, nullptr);
    EXPECT_EQ(vexa_interp_get_imethod(m), optimized);
    // The copy run from its entry gives the same.
    calls_run::Outcome again = calls_run::run(m, {calls_run::i4(static_cast<int32_t>(n))});
    ASSERT_EQ(again.fault, INTERP_FAULT_NONE) << again.error;
    EXPECT_EQ(value(c, again), c.expected);
  }
}

// A vararg method's loop moves too: its variable arguments, copied out on
// entry, are still found through the argument list in the copy.
TEST(InterpTiering, AVarargLoopMovesToTheOptimisedCopy) {
  host_runtime::ManagedScope scope;
  ASSERT_TRUE(vexa_interp_tiering_enabled());
  VexaMethod* loop = calls_run::find("Hot", "VarargLoop");
  VexaMethod* caller = calls_run::find("Hot", "CallsVarargLoop");
  ASSERT_NE(loop, nullptr);
  ASSERT_NE(caller, nullptr);
  vexa_interp_callbacks->free_method(loop);
  vexa_interp_callbacks->free_method(caller);
  InterpMethod* first = vexa_interp_get_imethod(loop);
  ASSERT_FALSE(first->optimized);
  constexpr int32_t n = 5000;
  calls_run::Outcome out = calls_run::run(caller, {calls_run::i4(n)});
  ASSERT_EQ(out.fault, INTERP_FAULT_NONE) << out.error;
  EXPECT_EQ(out.result.i, n * (2 + 7 + 11));
  EXPECT_TRUE(out.released);
  EXPECT_EQ(first->entry_count, INTERP_TIER_UP_THRESHOLD + 1);
  EXPECT_NE(first->optimized_imethod, nullptr);
}

// A frame whose move is refused (here the copy has no place for the loop
// head) finishes its loop in the first code without asking again: the count
// stops at the refused pass, and the result is the whole run's.
TEST(InterpTiering, ARefusedMoveIsNotRetried) {
  host_runtime::ManagedScope scope;
  ASSERT_TRUE(vexa_interp_tiering_enabled());
  VexaMethod* m = calls_run::find("Hot", "LongLoop");
  ASSERT_NE(m, nullptr);
  vexa_interp_callbacks->free_method(m);
  InterpMethod* first = vexa_interp_get_imethod(m);
  ASSERT_FALSE(first->optimized);
  InterpMethod* optimized = tier_up_method(first, get_context());
  ASSERT_NE(optimized, nullptr);
  uint32_t no_places[] = {INTERP_PATCHPOINT_END, INTERP_PATCHPOINT_END};
  uint32_t* places = optimized->patchpoint_data;
  optimized->patchpoint_data = no_places;

  // The first record run directly, as a frame that entered before the copy.
  constexpr int32_t n = 5000;
  calls_run::Outcome out;
  {
    ThreadContext* context = get_context();
    InterpFrame frame{};
    frame.imethod = first;
    uint8_t* base = context->stack_pointer;
    frame.stack = reinterpret_cast<stackval*>(base);
    stackval arg = calls_run::i4(n);
    memcpy(base, &arg, sizeof arg);
    frame.retval = &out.result;
    InterpRunFault fault;
    interp_exec_run(&frame, context, nullptr, &fault);
    out.fault = fault.kind;
    out.released = context->stack_pointer == base;
    vexa_error_cleanup(&fault.error);
  }
  optimized->patchpoint_data = places;
  ASSERT_EQ(out.fault, INTERP_FAULT_NONE);
  EXPECT_EQ(out.result.l, int64_t{n - 1} * n * (2 * n - 1) / 6 + n / 2 + 3);
  EXPECT_TRUE(out.released);
  EXPECT_EQ(first->entry_count, INTERP_TIER_UP_THRESHOLD + 1);
  vexa_interp_callbacks->free_method(m);
}

}  // namespace
