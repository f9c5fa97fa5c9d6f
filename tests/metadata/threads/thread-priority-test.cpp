// Managed priorities on native threads: the host's policies under the
// runtime's numbering, the priority table per policy, and the failures of
// pthread_setschedparam that are only warnings.
#include <errno.h>
#include <pthread.h>
#include <sched.h>

#include <gtest/gtest.h>

#include "metadata/threads/thread-priority.h"
#include "platform/sched.h"

namespace {

// Follows a managed priority on its way to a native thread. The host's policy number is translated
// to the runtime's first, and that result, with the policy's range, selects the native priority. A
// policy such as SCHED_BATCH is carried as a base plus the host's value. The last tests pass error
// codes straight to the reporting function, so they do not depend on the privileges of the
// process.
TEST(ThreadPriorityTest, HostPoliciesAreTranslated) {
  EXPECT_EQ(vexa_sched_policy_from_host(SCHED_OTHER), VEXA_SCHED_OTHER);
  EXPECT_EQ(vexa_sched_policy_from_host(SCHED_FIFO), VEXA_SCHED_FIFO);
  EXPECT_EQ(vexa_sched_policy_from_host(SCHED_RR), VEXA_SCHED_RR);
  EXPECT_EQ(vexa_sched_policy_from_host(SCHED_BATCH), VEXA_SCHED_HOST_BASE + SCHED_BATCH);
}

// Within a range the result is min + priority * (max - min) / 4, fraction dropped: for 1 to 99,
// priority 1 gives 1 + 98 / 4 = 25 and priority 3 gives 1 + 294 / 4 = 74.
TEST(ThreadPriorityTest, PriorityTablePerPolicy) {
  struct Case {
    int host_policy, min, max, priority;
    bool applies;
    int native;
  } cases[] = {
      // A range: spread linearly, truncated.
      {SCHED_FIFO, 15, 47, 0, true, 15},
      {SCHED_FIFO, 15, 47, 2, true, 31},
      {SCHED_FIFO, 15, 47, 4, true, 47},
      {SCHED_FIFO, 1, 99, 1, true, 25},
      {SCHED_RR, 1, 99, 3, true, 74},
      // No usable range: a fixed value per policy.
      {SCHED_OTHER, 0, 0, 4, true, 0},
      {SCHED_FIFO, 0, 0, 0, true, 50},
      {SCHED_RR, 0, 0, 4, true, 50},
      {SCHED_BATCH, 0, 0, 2, false, 0},
      {SCHED_OTHER, -1, 0, 2, false, 0},
  };
  for (const Case& c : cases) {
    // Matches no row, so a call that reports success without storing a result fails below.
    int native = -100;
    const int policy = vexa_sched_policy_from_host(c.host_policy);
    EXPECT_EQ(vexa_thread_native_priority(policy, c.min, c.max, c.priority, &native), c.applies)
        << c.host_policy << " " << c.priority;
    if (c.applies) {
      EXPECT_EQ(native, c.native) << c.host_policy << " " << c.priority;
    }
  }
  // The host's own ranges.
  int native;
  // Asserted, because native holds no value unless the call succeeds.
  ASSERT_TRUE(vexa_thread_native_priority(VEXA_SCHED_FIFO, sched_get_priority_min(SCHED_FIFO),
                                          sched_get_priority_max(SCHED_FIFO), 4, &native));
  EXPECT_EQ(native, sched_get_priority_max(SCHED_FIFO));
}

TEST(ThreadPriorityTest, AppliedToTheCallingThread) {
  VexaInternalThread t{};
  t.native_id = (uint64_t)pthread_self();
  for (int p = 0; p <= VEXA_THREAD_PRIORITY_HIGHEST; p++) vexa_thread_internal_set_priority(&t, p);
  int policy;
  sched_param param;
  ASSERT_EQ(pthread_getschedparam(pthread_self(), &policy, &param), 0);
  EXPECT_EQ(param.sched_priority, 0) << "time-sharing threads keep priority 0";
}

TEST(ThreadPriorityTest, AnUnprivilegedProcessIsOnlyWarned) {
  // Asking for real-time scheduling without the privilege: EPERM.
  sched_param param = {};
  param.sched_priority = sched_get_priority_max(SCHED_FIFO);
  const int res = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
  // A privileged process gets real-time scheduling here; the thread goes back to SCHED_OTHER,
  // which takes priority 0, so that later tests do not run under SCHED_FIFO.
  if (res == 0) {
    param.sched_priority = 0;
    pthread_setschedparam(pthread_self(), SCHED_OTHER, &param);
  } else {
    vexa_thread_report_setschedparam_failure(res);
  }
  // Reported whatever happened above; the test passes by returning from both calls.
  vexa_thread_report_setschedparam_failure(EPERM);
  vexa_thread_report_setschedparam_failure(EINVAL);
}

TEST(ThreadPriorityDeathTest, OtherFailuresStop) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(vexa_thread_report_setschedparam_failure(ESRCH), "pthread_setschedparam failed");
}

}  // namespace
