// Pool jobs that enqueue further jobs into their own context: every job
// runs once and the queue drains.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "sgen/sgen-thread-pool.h"
#include "tests/support/fake-sgen-client.h"

namespace {

std::atomic<int> runs;
int context_id;

struct SpawningJob {
  SgenThreadPoolJob job;
  int depth;
};

void spawn(void*, SgenThreadPoolJob* job) {
  runs.fetch_add(1);
  int depth = ((SpawningJob*)job)->depth;
  if (depth == 0) return;
  for (int i = 0; i < 2; ++i) {
    auto* child = (SpawningJob*)sgen_thread_pool_job_alloc("spawn", spawn, sizeof(SpawningJob));
    child->depth = depth - 1;
    sgen_thread_pool_job_enqueue(context_id, &child->job);
  }
}

TEST(SgenThreadPoolStress, JobsEnqueueingJobs) {
  fake_sgen::init_thread();
  // The pool starts once per process; a repeated run reuses its context.
  static std::once_flag once;
  std::call_once(once, [] {
    context_id = sgen_thread_pool_create_context(4, nullptr, nullptr, nullptr, nullptr, nullptr);
    sgen_thread_pool_start();
  });
  for (int round = 0; round < 20; ++round) {
    runs.store(0);
    for (int root = 0; root < 4; ++root) {
      auto* job = (SpawningJob*)sgen_thread_pool_job_alloc("spawn", spawn, sizeof(SpawningJob));
      job->depth = 6;
      sgen_thread_pool_job_enqueue(context_id, &job->job);
    }
    // A job enqueues its children before it leaves the queue, so an empty
    // queue means the whole tree ran.
    sgen_thread_pool_wait_for_all_jobs(context_id);
    ASSERT_EQ(runs.load(), 4 * 127);
  }
}

}  // namespace
