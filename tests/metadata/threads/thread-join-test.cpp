// The managed join: unstarted, timeout 0 and a short timeout on a running
// thread, then until it ends.
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "metadata/threads/thread-attach.h"
#include "metadata/threads/thread-globals.h"
#include "metadata/threads/thread-join.h"
#include "metadata/threads/thread-name.h"
#include "metadata/threads/thread-record.h"
#include "support/fake-thread-hooks.h"
#include "thread-record-fixture.h"

namespace {

using namespace std::chrono_literals;


class ThreadJoinTest : public testing::Test {
 protected:
  void SetUp() override {
    fake_thread_hooks::init_registry();
    vexa_thread_info_attach();  // joins wait alertably, as a registered thread
  }
  void TearDown() override { vexa_thread_info_detach(); }
};

void linger(void* arg) {
  while (!static_cast<std::atomic<bool>*>(arg)->load()) std::this_thread::sleep_for(1ms);
}

TEST_F(ThreadJoinTest, Joins) {
  Record unstarted;
  unstarted.t.state_bits = VEXA_THREAD_STATE_UNSTARTED;
  VexaError error;
  error_init(&error);
  EXPECT_FALSE(vexa_thread_join_managed(&unstarted.t, -1, &error));
  EXPECT_EQ(std::string(vexa_error_get_message(&error)).rfind("Thread has not been started.", 0), 0u);
  vexa_error_cleanup(&error);
  // Never started: its finaliser (the record's destructor) drops both references.

  Record r;
  std::atomic<bool> release{false};
  ASSERT_TRUE(vexa_thread_create_for_record(&r.t, linger, &release, 0, 0));
  error_init(&error);
  EXPECT_FALSE(vexa_thread_join_managed(&r.t, 0, &error)) << "timeout 0 on a running thread";
  EXPECT_FALSE(vexa_thread_join_managed(&r.t, 20, &error));
  release = true;
  EXPECT_TRUE(vexa_thread_join_managed(&r.t, -1, &error));
  EXPECT_TRUE(is_ok(&error));
  EXPECT_TRUE(vexa_thread_test_state(&r.t, VEXA_THREAD_STATE_STOPPED));
}

}  // namespace
