// GC thread pool: which threads serve which context, deferred jobs, waits,
// and the context and thread limits. The pool is process-wide: one pool with
// a 1-thread and a 4-thread context serves every test here.
#include <atomic>
#include <mutex>

#include "sgen/sgen-thread-pool.h"
#include "tests/sgen/sgen-test-support.h"

namespace {

struct Pool {
  int single, quad;
};

// The function-local static runs its initializer once, on the first call, so any test can come
// first and later ones share the same contexts and threads.
const Pool& pool() {
  static Pool p = [] {
    Pool made{sgen_thread_pool_create_context(1, nullptr, nullptr, nullptr, nullptr, nullptr),
              sgen_thread_pool_create_context(4, nullptr, nullptr, nullptr, nullptr, nullptr)};
    sgen_thread_pool_start();
    return made;
  }();
  return p;
}

// The pool sees only the embedded job, which must stay the first member because record_job casts
// its pointer back to the whole struct. The two pointers refer to the test's own counters, so a
// test has to wait for its jobs before those go out of scope.
struct RecordingJob {
  SgenThreadPoolJob job;
  std::atomic<int>* pool_thread;
  std::atomic<int>* runs;
};

// Stores 0 for a thread outside the pool, otherwise the pool thread's index plus one.
void record_job(void*, SgenThreadPoolJob* job) {
  auto* r = (RecordingJob*)job;
  r->pool_thread->store(sgen_thread_pool_is_thread_pool_thread(pthread_self()));
  r->runs->fetch_add(1);
}

// Allocates the full RecordingJob size so the extra fields fit behind the header, and fills them
// before the caller enqueues, since a pool thread may run the job at once.
RecordingJob* new_job(std::atomic<int>* pool_thread, std::atomic<int>* runs) {
  auto* job = (RecordingJob*)sgen_thread_pool_job_alloc("record", record_job, sizeof(RecordingJob));
  job->pool_thread = pool_thread;
  job->runs = runs;
  return job;
}

using SgenThreadPool = SgenTest;
using SgenThreadPoolDeathTest = SgenDeathTest;

TEST_F(SgenThreadPool, OnlyThreadZeroServesTheSingleThreadContext) {
  const Pool& p = pool();
  // The contexts share threads: sizes 1 and 4 give four threads, not five.
  EXPECT_EQ(sgen_thread_pool_threads_num(), 4);
  EXPECT_EQ(sgen_thread_pool_is_thread_pool_thread(pthread_self()), 0);
  sgen_thread_pool_wait_for_all_jobs(p.single);  // an empty queue returns at once
  for (int round = 0; round < 20; ++round) {
    std::atomic<int> thread{-1}, runs{0};
    sgen_thread_pool_job_enqueue(p.single, &new_job(&thread, &runs)->job);
    sgen_thread_pool_wait_for_all_jobs(p.single);
    EXPECT_EQ(thread.load(), 1);  // pool thread index 0
    EXPECT_EQ(runs.load(), 1);
  }
  std::atomic<int> thread{-1}, runs{0};
  RecordingJob* job = new_job(&thread, &runs);
  sgen_thread_pool_job_enqueue(p.quad, &job->job);
  sgen_thread_pool_job_wait(p.quad, &job->job);
  // Any of the four threads may take this job, so only a lower bound holds.
  EXPECT_GE(thread.load(), 1);
  EXPECT_EQ(runs.load(), 1);
}

TEST_F(SgenThreadPool, DeferredJobsReachTheQueueWhenTheArrayFillsOrOnFlush) {
  const Pool& p = pool();
  std::atomic<int> thread{-1}, runs{0};
  // The single context defers up to 1 × 16 + 1 jobs.
  for (int i = 0; i < 16; ++i) sgen_thread_pool_job_enqueue_deferred(p.single, &new_job(&thread, &runs)->job);
  EXPECT_TRUE(sgen_thread_pool_have_deferred_jobs(p.single));
  // The 17th job fills the array, which moves all of them to the queue without an explicit flush.
  sgen_thread_pool_job_enqueue_deferred(p.single, &new_job(&thread, &runs)->job);
  EXPECT_FALSE(sgen_thread_pool_have_deferred_jobs(p.single));
  sgen_thread_pool_job_enqueue_deferred(p.single, &new_job(&thread, &runs)->job);
  sgen_thread_pool_flush_deferred_jobs(p.single, true);
  EXPECT_FALSE(sgen_thread_pool_have_deferred_jobs(p.single));
  sgen_thread_pool_wait_for_all_jobs(p.single);
  // 16 + 1 + 1 jobs: a lost or repeated one would change the sum.
  EXPECT_EQ(runs.load(), 18);
  sgen_thread_pool_flush_deferred_jobs(p.single, false);  // nothing deferred: returns at once
}

// Nothing here calls pool(), so the children create contexts without the shared ones.
TEST_F(SgenThreadPoolDeathTest, Limits) {
  EXPECT_DEATH(
      {
        for (int i = 0; i < 4; ++i) sgen_thread_pool_create_context(1, nullptr, nullptr, nullptr, nullptr, nullptr);
      },
      "Maximum sgen thread pool contexts reached");
  EXPECT_DEATH(sgen_thread_pool_create_context(9, nullptr, nullptr, nullptr, nullptr, nullptr),
               "Maximum sgen thread pool threads exceeded");
  EXPECT_DEATH(sgen_thread_pool_job_wait(0, nullptr), "Where's the job\\?");
}

}  // namespace
