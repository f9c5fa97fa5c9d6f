// Worker contexts: limits and split counts, where jobs run, and the fatal
// checks of the start/join protocol.
#include <pthread.h>

#include "tests/sgen/workers/workers-test-support.h"

namespace workers_test {
namespace {

using SgenWorkers = WorkersTest;

// Derives from SgenDeathTest, not WorkersTest, so it sets up the pool itself: the fatal checks
// below need contexts that already exist.
class SgenWorkersDeathTest : public SgenDeathTest {
 protected:
  void SetUp() override {
    SgenDeathTest::SetUp();
    ensure_pool();
  }
};

TEST_F(SgenWorkers, ContextsAreCappedAndSplitJobsFourWaysPerActiveWorker) {
  EXPECT_EQ(sgen_workers_get_active_worker_count(GENERATION_NURSERY), 4);
  EXPECT_EQ(sgen_workers_get_active_worker_count(GENERATION_OLD), SGEN_WORKERS_MAX);  // 12 asked
  struct Case {
    int active, expected_count, expected_split;
  };
  // A lone worker gets an unsplit job, 3 workers get 3 * 4 = 12 parts, and 0 selects all 8, giving
  // 32. The 0 case comes last, which leaves the shared context at full strength for later tests.
  for (Case c : {Case{1, 1, 1}, Case{3, 3, 12}, Case{8, 8, 32}, Case{0, 8, 32}}) {
    sgen_workers_set_num_active_workers(GENERATION_OLD, c.active);
    EXPECT_EQ(sgen_workers_get_active_worker_count(GENERATION_OLD), c.expected_count) << c.active;
    EXPECT_EQ(sgen_workers_get_job_split_count(GENERATION_OLD), c.expected_split) << c.active;
  }
  EXPECT_TRUE(sgen_workers_all_done());
  EXPECT_FALSE(sgen_workers_is_worker_thread());
}

// `job` must stay the first member, because record casts the pool's job pointer back to this type.
// The results go through pointers to the test's locals, so the test reads them without touching
// the job after it has run.
struct RecordingJob {
  SgenThreadPoolJob job;
  std::atomic<void*>* thread_data;
  std::atomic<bool>* on_test_thread;
  std::atomic<bool>* on_worker_thread;
  pthread_t test_thread;
};

void record(void* thread_data, SgenThreadPoolJob* job) {
  auto* r = (RecordingJob*)job;
  r->thread_data->store(thread_data);
  r->on_test_thread->store(pthread_equal(pthread_self(), r->test_thread) != 0);
  r->on_worker_thread->store(sgen_workers_is_worker_thread());
}

TEST_F(SgenWorkers, JobsRunNowOnTheCallerOrOnAWorker) {
  struct Case {
    bool deferred, enqueue;
  };
  for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    // Starts at 1, which is neither null nor a worker, so a job that never ran cannot pass for one
    // that ran on the caller with null data.
    std::atomic<void*> data{(void*)1};
    std::atomic<bool> on_test_thread{false}, on_worker_thread{false};
    // The size passed covers the whole RecordingJob, so the fields after the pool's header have
    // room.
    auto* job = (RecordingJob*)sgen_thread_pool_job_alloc("record", record, sizeof(RecordingJob));
    job->thread_data = &data;
    job->on_test_thread = &on_test_thread;
    job->on_worker_thread = &on_worker_thread;
    job->test_thread = pthread_self();
    if (c.deferred) {
      sgen_workers_enqueue_deferred_job(GENERATION_OLD, &job->job, c.enqueue);
      sgen_workers_flush_deferred_jobs(GENERATION_OLD, true);
    } else {
      sgen_workers_enqueue_job(GENERATION_OLD, &job->job, c.enqueue);
    }
    if (c.enqueue) {
      // Workers take jobs while a cycle runs; joining waits for them.
      sgen_workers_start_all_workers(GENERATION_OLD, &serial_ops, &parallel_ops, nullptr);
      // The join must come before the loads below and before the atomics go out of scope, since a
      // worker writes to them.
      sgen_workers_join(GENERATION_OLD);
    }
    SCOPED_TRACE(testing::Message() << "deferred " << c.deferred << " enqueue " << c.enqueue);
    EXPECT_EQ(on_test_thread.load(), !c.enqueue);
    EXPECT_EQ(on_worker_thread.load(), c.enqueue);
    if (c.enqueue) {
      auto* worker = (SgenWorkerData*)data.load();
      ASSERT_NE(worker, nullptr);
      EXPECT_EQ(worker->context->generation, GENERATION_OLD);
    } else {
      EXPECT_EQ(data.load(), nullptr);
    }
  }
}

// The second start has no join between it and the first, which is what the fatal check looks for.
void start_twice() {
  sgen_workers_start_all_workers(GENERATION_OLD, &serial_ops, &parallel_ops, nullptr);
  sgen_workers_start_all_workers(GENERATION_OLD, &serial_ops, &parallel_ops, nullptr);
}

// A worker held in its first scan keeps the finish callback pending.
void join_with_callback_pending() {
  static Graph graph(2);
  graph.nodes[0].edges = {1};
  // Budget 0 and a delay of 60,000,000 us: the worker that takes node 0 sleeps for a minute, far
  // longer than the join needs to find the callback still waiting.
  marking() = Marking{&graph, 0, 60 * 1000 * 1000};
  sgen_current_collection_generation = GENERATION_OLD;
  distribute_roots(GENERATION_OLD, graph, {0});
  sgen_workers_start_all_workers(GENERATION_OLD, &serial_ops, &parallel_ops, [] {});
  sgen_workers_join(GENERATION_OLD);
}

// EXPECT_DEATH runs each statement in a child process, so the started cycles and the held worker
// do not reach the parent's pool. The count of 9 is one above the 8 workers that the old
// generation was capped to.
TEST_F(SgenWorkersDeathTest, ProtocolViolationsAreFatal) {
  EXPECT_DEATH(sgen_workers_create_context(GENERATION_OLD, 2), "can't init the worker context for a generation twice");
  EXPECT_DEATH(sgen_workers_set_num_active_workers(GENERATION_OLD, 9), "can't start more workers than we initialized");
  EXPECT_DEATH(start_twice(), "starting to work without finishing previous cycle");
  EXPECT_DEATH(join_with_callback_pending(), "joining concurrent mark early");
}

}  // namespace
}  // namespace workers_test
