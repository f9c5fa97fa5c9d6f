// Requests delivered on the calling thread: a pending exception goes before
// a requested abort, protected blocks of the calling thread, and the counter
// back where it was once everything is consumed.
#include <gtest/gtest.h>

#include "metadata/diagnostics/runtime-services.h"
#include "metadata/threads/interruption.h"
#include "metadata/threads/pending-exception.h"
#include "metadata/threads/thread-globals.h"
#include "metadata/threads/thread-name.h"
#include "metadata/threads/thread-record.h"
#include "support/fake-thread-hooks.h"

namespace {

// The fixture gives the calling thread a record, and each test raises requests against it, then
// takes them back through vexa_thread_execute_interruption or a checkpoint and compares what comes
// out. The request counter is shared by the whole process, so the tests read it first and check
// only the difference from that base. A request adds one when it is raised and gives it back when
// it is consumed, whether or not it carries an exception. The last plain test runs with no current
// record at all.
int32_t counter() { return std::atomic_ref<int32_t>(vexa_thread_interruption_request_flag).load(); }

// The calling thread runs with a record of its own for the test's length.
class PendingExceptionTest : public testing::Test {
 protected:
  // The registry has to exist before the thread can attach to it, and the record is filled in
  // before it becomes the current one.
  void SetUp() override {
    fake_thread_hooks::init_registry();
    vexa_thread_info_attach();
    vexa_thread_init_record(&t_);
    vexa_thread_internal_set_current(&t_);
  }
  // The current pointer is cleared first so that the thread never refers to a freed record. No
  // detach of the record runs here, so the longlived reference that detach would drop is dropped
  // by hand.
  void TearDown() override {
    vexa_thread_internal_set_current(nullptr);
    vexa_thread_longlived_unref(t_.longlived);
    vexa_thread_free_internal(&t_);
    vexa_thread_info_clear_self_interrupt();
    vexa_thread_info_detach();
  }
  VexaInternalThread t_{};
  VexaObject pending_{}, abort_{};
};

TEST_F(PendingExceptionTest, APendingExceptionGoesBeforeARequestedAbort) {
  const int32_t base = counter();
  t_.state_bits = VEXA_THREAD_STATE_ABORT_REQUESTED;
  t_.abort_exc = &abort_;
  vexa_thread_set_interruption_requested(&t_, false);
  vexa_set_pending_exception(&pending_);
  // The abort and the pending exception are counted separately, one each.
  EXPECT_EQ(counter(), base + 2);
  VexaObject* exc = nullptr;
  ASSERT_TRUE(vexa_thread_execute_interruption(&exc));
  EXPECT_EQ(exc, &pending_);
  EXPECT_EQ(t_.pending_exception, nullptr);
  EXPECT_EQ(t_.abort_exc, &abort_) << "the abort stays recorded";
  // The first delivery took only the pending exception and its count; the abort is still
  // requested, so a second call finds it.
  ASSERT_TRUE(vexa_thread_execute_interruption(&exc));
  EXPECT_EQ(exc, &abort_);
  EXPECT_FALSE(vexa_thread_execute_interruption(&exc)) << "nothing left";
  EXPECT_EQ(counter(), base);
}

bool innermost_is_wrapper() { return true; }

// The checkpoint leaves an abort for later inside a runtime-invoke wrapper,
// never a pending exception; the forced checkpoint takes either.
TEST_F(PendingExceptionTest, CheckpointsInsideAndOutsideAWrapper) {
  const int32_t base = counter();
  EXPECT_EQ(vexa_thread_interruption_checkpoint(), nullptr) << "nothing requested";
  EXPECT_EQ(vexa_thread_force_interruption_checkpoint_noraise(), nullptr);

  // The query stays installed until it is replaced, so it is set back to nullptr below; otherwise
  // later checkpoints would still believe a wrapper is innermost.
  vexa_thread_set_checkpoint_wrapper_query(innermost_is_wrapper);
  vexa_set_pending_exception(&pending_);
  EXPECT_EQ(vexa_thread_interruption_checkpoint(), &pending_);

  t_.state_bits = VEXA_THREAD_STATE_ABORT_REQUESTED;
  t_.abort_exc = &abort_;
  vexa_thread_set_interruption_requested(&t_, false);
  EXPECT_EQ(vexa_thread_interruption_checkpoint(), nullptr) << "left for after the wrapper";
  // The checkpoint that declined the abort did not consume it: its request is still counted until
  // the forced checkpoint takes it.
  EXPECT_EQ(counter(), base + 1);
  EXPECT_EQ(vexa_thread_force_interruption_checkpoint_noraise(), &abort_);
  EXPECT_EQ(counter(), base);

  vexa_thread_set_checkpoint_wrapper_query(nullptr);
  // The state bit and abort_exc are still set from before, so only the request has to be raised
  // again.
  vexa_thread_set_interruption_requested(&t_, false);
  EXPECT_EQ(vexa_thread_interruption_checkpoint(), &abort_) << "no wrapper on the stack";
  EXPECT_EQ(counter(), base);
}

TEST_F(PendingExceptionTest, OverwriteOnlyWhenAsked) {
  VexaObject other{};
  EXPECT_TRUE(vexa_runtime_set_pending_exception(&pending_, false));
  // Without overwrite, an exception already pending wins and the call reports false. The next call
  // replaces it, so a single delivery yields other and pending_ is never seen.
  EXPECT_FALSE(vexa_runtime_set_pending_exception(&other, false));
  EXPECT_TRUE(vexa_runtime_set_pending_exception(&other, true));
  VexaObject* exc = nullptr;
  EXPECT_TRUE(vexa_thread_execute_interruption(&exc));
  EXPECT_EQ(exc, &other);
  EXPECT_FALSE(vexa_thread_execute_interruption(nullptr));
}

TEST_F(PendingExceptionTest, ProtectedBlocksOfTheCallingThread) {
  const int32_t base = counter();
  vexa_threads_begin_abort_protected_block();
  EXPECT_TRUE(vexa_threads_is_current_thread_in_protected_block());
  vexa_thread_set_interruption_requested(&t_, false);  // another thread's request waits
  // Inside the block the request is held back and not counted; ending the block counts it, which
  // the true result reports.
  EXPECT_EQ(counter(), base);
  EXPECT_TRUE(vexa_threads_end_abort_protected_block_checked());
  EXPECT_FALSE(vexa_threads_is_current_thread_in_protected_block());
  EXPECT_EQ(counter(), base + 1);
  // No abort bit and no pending exception are set, so there is nothing to hand out, yet the call
  // still consumes the request and the counter returns to base.
  EXPECT_FALSE(vexa_thread_execute_interruption(nullptr)) << "no exception to deliver";
  EXPECT_EQ(counter(), base);
}

TEST(PendingExceptionUnattachedTest, AnUnattachedThreadHasNothingToDeliver) {
  vexa_thread_internal_set_current(nullptr);
  VexaObject exc{};
  EXPECT_FALSE(vexa_runtime_set_pending_exception(&exc, true));
  EXPECT_FALSE(vexa_thread_execute_interruption(nullptr));
  EXPECT_FALSE(vexa_threads_is_current_thread_in_protected_block());
}

}  // namespace

namespace {

// After a protected block a still-requested abort is asked for again; with
// `exec` it is consumed at once. Nothing happens without an abort request.
TEST_F(PendingExceptionTest, ResumeInterruptionAsksAgainForARequestedAbort) {
  const int32_t base = counter();
  vexa_thread_resume_interruption(true);
  EXPECT_EQ(counter(), base) << "no abort requested";

  t_.state_bits = VEXA_THREAD_STATE_ABORT_REQUESTED;
  t_.abort_exc = &abort_;
  // With false the request is only raised, so it stays counted until the explicit delivery below.
  vexa_thread_resume_interruption(false);
  EXPECT_EQ(counter(), base + 1);
  VexaObject* exc = nullptr;
  ASSERT_TRUE(vexa_thread_execute_interruption(&exc));
  EXPECT_EQ(exc, &abort_);
  EXPECT_EQ(counter(), base);

  // Delivery leaves the abort bit set, so resuming asks again; with true the request is raised and
  // consumed within the call, and nothing is left for the next delivery.
  vexa_thread_resume_interruption(true);
  EXPECT_EQ(counter(), base) << "consumed at once";
  EXPECT_FALSE(vexa_thread_execute_interruption(&exc));
  EXPECT_EQ(t_.state_bits & VEXA_THREAD_STATE_ABORT_REQUESTED, (uint32_t)VEXA_THREAD_STATE_ABORT_REQUESTED);
}

}  // namespace
