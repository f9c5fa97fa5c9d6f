// Managed threads over the thread registry: records, state bits, foreign
// threads attaching and detaching, runtime threads started with the ready
// handshake, withdrawal of pending requests at detach, the root domain made
// current at attach, exit notifications and pending joins queued at detach,
// and attach refused once shutdown began.
#include <pthread.h>

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "metadata/gc-client/joinable-threads.h"
#include "metadata/loader/domain.h"
#include "metadata/threads/interruption.h"
#include "metadata/threads/thread-attach.h"
#include "metadata/threads/thread-globals.h"
#include "metadata/threads/thread-name.h"
#include "metadata/threads/thread-record.h"
#include "metadata/threads/thread-statics.h"
#include "support/fake-thread-hooks.h"
#include "thread-record-fixture.h"
#include "utils/threads-posix.h"

namespace {

int32_t counter() { return std::atomic_ref<int32_t>(vexa_thread_interruption_request_flag).load(); }

class ThreadAttachTest : public testing::Test {
 protected:
  void SetUp() override { fake_thread_hooks::init_registry(); }
};

TEST_F(ThreadAttachTest, ANewRecord) {
  Record a, b;
  EXPECT_EQ(b.t.managed_id, a.t.managed_id + 1);
  EXPECT_GT(a.t.managed_id, 0);
  EXPECT_EQ(a.t.priority, VEXA_THREAD_PRIORITY_NORMAL);
  EXPECT_EQ(a.t.apartment, 2);
  EXPECT_EQ(a.t.internal_thread, &a.t);
  EXPECT_EQ(a.t.longlived->ref_count, 2);
  vexa_thread_set_state(&a.t, VEXA_THREAD_STATE_UNSTARTED | VEXA_THREAD_STATE_BACKGROUND);
  vexa_thread_clear_and_set_state(&a.t, VEXA_THREAD_STATE_UNSTARTED, VEXA_THREAD_STATE_WAIT_SLEEP_JOIN);
  EXPECT_EQ(vexa_thread_get_state(&a.t), VEXA_THREAD_STATE_BACKGROUND | VEXA_THREAD_STATE_WAIT_SLEEP_JOIN);
  EXPECT_TRUE(vexa_thread_test_state(&a.t, VEXA_THREAD_STATE_BACKGROUND | VEXA_THREAD_STATE_STOPPED));
  vexa_thread_clr_state(&a.t, VEXA_THREAD_STATE_BACKGROUND | VEXA_THREAD_STATE_WAIT_SLEEP_JOIN);
  EXPECT_FALSE(vexa_thread_test_state(&a.t, ~0u));
  vexa_thread_longlived_unref(a.t.longlived);  // the references detach would drop
  vexa_thread_longlived_unref(b.t.longlived);
}

TEST_F(ThreadAttachTest, AForeignThreadAttachesAndDetaches) {
  Record r;
  const int32_t before = vexa_threads_count();
  std::thread foreign([&] {
    vexa_thread_info_attach();
    ASSERT_TRUE(vexa_thread_attach_internal(&r.t, false));
    EXPECT_EQ(vexa_thread_internal_current(), &r.t);
    EXPECT_EQ(r.t.native_id, (uint64_t)pthread_self());
    EXPECT_EQ(vexa_threads_lookup(r.t.native_id), &r.t);
    EXPECT_EQ(vexa_threads_count(), before + 1);
    EXPECT_NE(r.t.thread_handle, nullptr);
    EXPECT_EQ(r.t.small_id, vexa_thread_info_get_small_id());
    vexa_thread_set_state(&r.t, VEXA_THREAD_STATE_BACKGROUND);
    vexa_thread_detach_internal(&r.t);
    EXPECT_EQ(vexa_thread_internal_current(), nullptr);
    vexa_thread_info_detach();
  });
  foreign.join();
  EXPECT_EQ(vexa_thread_get_state(&r.t), VEXA_THREAD_STATE_STOPPED) << "stopped, no longer background";
  EXPECT_EQ(vexa_threads_lookup(r.t.native_id), nullptr);
  EXPECT_EQ(vexa_threads_count(), before);
  EXPECT_EQ(r.t.longlived->ref_count, 1) << "the finaliser's reference remains";
}

// Only a thread that is ending leaves the runtime this way: a running one
// keeps its record, and one without a record has nothing to leave.
TEST_F(ThreadAttachTest, DetachIfExitingLeavesARunningThreadAttached) {
  Record r;
  std::thread foreign([&] {
    vexa_thread_info_attach();
    ASSERT_TRUE(vexa_thread_attach_internal(&r.t, false));
    EXPECT_FALSE(vexa_thread_detach_if_exiting());
    EXPECT_EQ(vexa_thread_internal_current(), &r.t);
    EXPECT_EQ(vexa_threads_lookup(r.t.native_id), &r.t);
    vexa_thread_detach_internal(&r.t);
    EXPECT_FALSE(vexa_thread_detach_if_exiting());
    vexa_thread_info_detach();
  });
  foreign.join();
}

TEST_F(ThreadAttachTest, DetachWithBothRequestsPendingLeavesTheCounterAsItWas) {
  Record r;
  const int32_t base = counter();
  std::thread foreign([&] {
    vexa_thread_info_attach();
    ASSERT_TRUE(vexa_thread_attach_internal(&r.t, false));
    vexa_thread_set_interruption_requested(&r.t, true);
    vexa_thread_set_interruption_requested(&r.t, false);
    EXPECT_EQ(counter(), base + 2);
    vexa_thread_detach_internal(&r.t);
    vexa_thread_info_detach();
  });
  foreign.join();
  EXPECT_EQ(counter(), base);
}

struct RunRecord {
  std::atomic<bool> ran{false};
  VexaInternalThread* seen = nullptr;
};

void record_run(void* arg) {
  auto* run = static_cast<RunRecord*>(arg);
  run->seen = vexa_thread_internal_current();
  run->ran = true;
}

TEST_F(ThreadAttachTest, StartRunJoin) {
  Record r;
  RunRecord run;
  ASSERT_TRUE(vexa_thread_create_for_record(&r.t, record_run, &run, 0, 0));
  // The creator returns once the thread has attached: it is in the table or already gone.
  EXPECT_EQ(r.t.apartment, 1);
  EXPECT_NE(r.t.thread_handle, nullptr);
  EXPECT_EQ(vexa_thread_info_wait_one_handle(r.t.thread_handle, VEXA_INFINITE_WAIT, false), 0);
  EXPECT_TRUE(run.ran);
  EXPECT_EQ(run.seen, &r.t);
  EXPECT_TRUE(vexa_thread_test_state(&r.t, VEXA_THREAD_STATE_STOPPED));
  EXPECT_EQ(vexa_threads_lookup(r.t.native_id), nullptr);
}

// The root domain becomes current on every thread the layer attaches
// (runtime-created or foreign, in its thread-local key and its registry
// slot) and is left at detach; each detach queues the thread's exit
// notification, the latest first.
TEST_F(ThreadAttachTest, AttachEntersTheRootDomainDetachLeavesItAndQueuesTheExitNotification) {
  static VexaDomain root{};
  VexaDomain* saved = vexa_get_root_domain();
  vexa_domain_set_root(&root);
  discard_exit_notifications();
  struct Seen {
    VexaDomain* current = nullptr;
    void* slot = nullptr;
  };
  Record foreign, runtime;
  Seen in_foreign, in_runtime;
  VexaDomain* after_detach = &root;
  std::thread([&] {
    VexaThreadInfo* info = vexa_thread_info_attach();
    ASSERT_TRUE(vexa_thread_attach_internal(&foreign.t, false));
    in_foreign = {vexa_domain_get(), vexa_thread_info_tls_get(info, TLS_KEY_DOMAIN)};
    vexa_thread_detach_internal(&foreign.t);
    after_detach = vexa_domain_get();
    vexa_thread_info_detach();
  }).join();
  auto record_domain = [](void* arg) {
    *static_cast<Seen*>(arg) = {vexa_domain_get(),
                                vexa_thread_info_tls_get(vexa_thread_info_current_unchecked(), TLS_KEY_DOMAIN)};
  };
  ASSERT_TRUE(vexa_thread_create_for_record(&runtime.t, record_domain, &in_runtime, 0, 0));
  EXPECT_EQ(vexa_thread_info_wait_one_handle(runtime.t.thread_handle, VEXA_INFINITE_WAIT, false), 0);
  vexa_domain_set_root(saved);

  EXPECT_EQ(in_foreign.current, &root);
  EXPECT_EQ(in_foreign.slot, &root);
  EXPECT_EQ(after_detach, nullptr);
  EXPECT_EQ(in_runtime.current, &root);
  EXPECT_EQ(in_runtime.slot, &root);
  EXPECT_EQ(take_exit_notifications(), (std::vector<VexaObject*>{&runtime.t.obj, &foreign.t.obj}));
}

// A runtime-created thread is listed as about to become joinable from its
// detach until the collector hands it over; a foreign thread never is.
TEST_F(ThreadAttachTest, ARuntimeThreadIsPendingJoinableFromItsDetach) {
  const int32_t before = vexa_threads_pending_joinable_count();
  Record foreign, runtime;
  std::thread([&] {
    vexa_thread_info_attach();
    ASSERT_TRUE(vexa_thread_attach_internal(&foreign.t, false));
    vexa_thread_detach_internal(&foreign.t);
    vexa_thread_info_detach();
  }).join();
  EXPECT_EQ(vexa_threads_pending_joinable_count(), before);
  RunRecord run;
  ASSERT_TRUE(vexa_thread_create_for_record(&runtime.t, record_run, &run, 0, 0));
  EXPECT_EQ(vexa_thread_info_wait_one_handle(runtime.t.thread_handle, VEXA_INFINITE_WAIT, false), 0);
  // These fake registry hooks never hand a thread over, so it stays pending.
  EXPECT_EQ(vexa_threads_pending_joinable_count(), before + 1);
  discard_exit_notifications();
}

TEST_F(ThreadAttachTest, StackSizesAskedOfThePlatform) {
  EXPECT_EQ(vexa_thread_create_stack_size(1 << 20, VEXA_THREAD_CREATE_FLAGS_PLATFORM_STACK), 0u);
  EXPECT_EQ(vexa_thread_create_stack_size(1 << 20, VEXA_THREAD_CREATE_FLAGS_PLATFORM_STACK |
                                                       VEXA_THREAD_CREATE_FLAGS_EVENT_LOOP),
            1u << 20);
  EXPECT_EQ(vexa_thread_create_stack_size(0, 0), 0u);
}

TEST_F(ThreadAttachTest, AThreadStaticLaidOutLaterReachesEveryAttachedThread) {
  Record r;
  std::atomic<int> step{0};
  std::atomic<uint32_t> laid_out{0};
  std::thread foreign([&] {
    vexa_thread_info_attach();
    ASSERT_TRUE(vexa_thread_attach_internal(&r.t, false));
    step = 1;
    while (step != 2) std::this_thread::yield();
    // The field the main thread laid out meanwhile has storage here.
    *static_cast<int64_t*>(vexa_get_special_static_data(laid_out)) = 7;
    vexa_thread_detach_internal(&r.t);
    vexa_thread_info_detach();
  });
  while (step != 1) std::this_thread::yield();
  const uint32_t offset = vexa_alloc_special_static_data(VEXA_SPECIAL_STATIC_THREAD, 8, 8, nullptr, 0);
  ASSERT_NE(offset, VEXA_SPECIAL_STATIC_NO_ROOM);
  laid_out = offset;
  step = 2;
  foreign.join();
  EXPECT_EQ(r.t.static_slots, nullptr) << "freed at detach";
}

// What a managed thread does after shutdown began, run on a native thread of
// its own because a refused create ends the thread that asked.
struct LateCaller {
  Record caller;
  RunRecord run;
  bool create_returned = false;
};

void* create_after_shutdown(void* arg) {
  auto* late = static_cast<LateCaller*>(arg);
  vexa_thread_info_attach();
  if (!vexa_thread_attach_internal(&late->caller.t, true)) return nullptr;
  // A pending abort request must not stay counted once the thread is gone.
  vexa_thread_set_state(&late->caller.t, VEXA_THREAD_STATE_ABORT_REQUESTED);
  vexa_thread_set_interruption_requested(&late->caller.t, false);
  static Record made;
  vexa_thread_create_for_record(&made.t, record_run, &late->run, 0, 0);
  late->create_returned = true;
  return nullptr;
}

TEST(ThreadAttachDeathTest, AfterShutdownAttachIsRefusedAndCreateEndsTheCallingThread) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        fake_thread_hooks::init_registry();
        const int32_t base = counter();
        vexa_threads_set_shutting_down();
        Record r;
        bool attached = true;
        std::thread foreign([&] {
          vexa_thread_info_attach();
          attached = vexa_thread_attach_internal(&r.t, false);
          vexa_thread_info_detach();
        });
        foreign.join();

        auto* late = new LateCaller;
        pthread_t tid;
        if (pthread_create(&tid, nullptr, create_after_shutdown, late) != 0) _exit(2);
        pthread_join(tid, nullptr);
        const bool ended = !late->create_returned && !late->run.ran &&
                           vexa_thread_test_state(&late->caller.t, VEXA_THREAD_STATE_STOPPED) &&
                           vexa_threads_lookup(late->caller.t.native_id) == nullptr && counter() == base;

        Record forced;
        RunRecord run;
        const bool created = vexa_thread_create_for_record(&forced.t, record_run, &run, 0,
                                                           VEXA_THREAD_CREATE_FLAGS_FORCE_CREATE) &&
                             vexa_thread_info_wait_one_handle(forced.t.thread_handle, VEXA_INFINITE_WAIT, false) == 0 &&
                             run.ran;
        _exit(!attached && ended && created ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
