// The shared synchronisation helpers: atomics, OS mutex/condition/semaphore
// wrappers, the lazy initialiser, reference counts.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "utils/atomic.h"
#include "utils/counters.h"
#include "utils/lazy-init.h"
#include "utils/os-mutex.h"
#include "utils/os-semaphore.h"
#include "utils/refcount.h"

namespace {

TEST(Atomic, CompareAndSwapReturnsOldValue) {
  int32_t i = 5;
  // The arguments are target, new value, comparand. The old value comes back either way, so a
  // caller detects success by comparing it with the comparand: here 5 is not 4 and nothing is
  // stored, while in the next swap 5 matches and 7 goes in.
  EXPECT_EQ(vexa_atomic_cas_i32(&i, 7, 4), 5);  // comparand mismatch: unchanged
  EXPECT_EQ(i, 5);
  EXPECT_EQ(vexa_atomic_cas_i32(&i, 7, 5), 5);
  EXPECT_EQ(i, 7);
  int64_t l = -1;
  EXPECT_EQ(vexa_atomic_cas_i64(&l, INT64_MAX, -1), -1);
  EXPECT_EQ(l, INT64_MAX);
  void* p = nullptr;
  int x;
  EXPECT_EQ(vexa_atomic_cas_ptr(&p, &x, nullptr), nullptr);
  EXPECT_EQ(p, &x);
  EXPECT_EQ(vexa_atomic_xchg_ptr(&p, nullptr), &x);
}

TEST(Atomic, ArithmeticReturnsNewValueUnderContention) {
  int32_t counter = 0;
  int64_t wide = 0;
  std::vector<std::thread> threads;
  // Four threads of 10000 rounds give 40000 single steps and, at 2 a round, 80000 in the wide
  // counter. A lost update would leave either total short.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) {
        vexa_atomic_inc_i32(&counter);
        vexa_atomic_add_i64(&wide, 2);
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(vexa_atomic_load_i32(&counter), 40000);
  EXPECT_EQ(vexa_atomic_load_i64(&wide), 80000);
  // Decrement returns the new value, 39999, while fetch_add returns the one before its addition,
  // again 39999, and leaves 40000.
  EXPECT_EQ(vexa_atomic_dec_i32(&counter), 39999);
  EXPECT_EQ(vexa_atomic_fetch_add_i32(&counter, 1), 39999);
  vexa_memory_barrier();
}

TEST(OSMutex, RecursiveMutexNestsAndTrylockReportsBusy) {
  VexaOSMutex m;
  vexa_os_mutex_init_recursive(&m);
  vexa_os_mutex_lock(&m);
  EXPECT_EQ(vexa_os_mutex_trylock(&m), 0);  // same thread may re-enter
  // Undoes the trylock alone. The first lock still holds the mutex, which is why the other thread
  // gets EBUSY; a trylock on this thread would simply nest.
  vexa_os_mutex_unlock(&m);
  std::thread([&] { EXPECT_EQ(vexa_os_mutex_trylock(&m), EBUSY); }).join();
  vexa_os_mutex_unlock(&m);
  vexa_os_mutex_destroy(&m);
}

TEST(OSMutexDeathTest, FailingUnlockIsFatalWithTheCallName) {
  // Unlocking an error-checking mutex the thread does not hold fails with EPERM.
  EXPECT_DEATH(
      {
        VexaOSMutex m;
        vexa_os_mutex_init_type(&m, PTHREAD_MUTEX_ERRORCHECK);
        vexa_os_mutex_unlock(&m);
      },
      "vexa_os_mutex_unlock: pthread_mutex_unlock failed with \"Operation not permitted\" \\(1\\)");
}

TEST(OSCond, TimedWaitReportsTimeoutAndSignal) {
  VexaOSMutex m;
  VexaOSCond c;
  vexa_os_mutex_init(&m);
  vexa_os_cond_init(&c);
  vexa_os_mutex_lock(&m);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(vexa_os_cond_timedwait(&c, &m, 20), -1);
  // One millisecond less than the requested 20 is accepted, which leaves room for rounding and for
  // differences between clocks.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(19));
  EXPECT_EQ(vexa_os_cond_timedwait(&c, &m, 0), -1);
  // A plain bool is enough because both threads touch it with the mutex held. The wait releases
  // the mutex, which lets the signaller in, and the loop tests the flag again so that a spurious
  // wakeup does no harm.
  bool flag = false;
  std::thread signaller([&] {
    vexa_os_mutex_lock(&m);
    flag = true;
    vexa_os_cond_signal(&c);
    vexa_os_mutex_unlock(&m);
  });
  while (!flag) ASSERT_NE(vexa_os_cond_timedwait(&c, &m, 10000), -1);
  vexa_os_mutex_unlock(&m);
  signaller.join();
  vexa_os_cond_destroy(&c);
  vexa_os_mutex_destroy(&m);
}

TEST(OSSemaphore, PostWaitAndTimeouts) {
  VexaOSSemaphore s;
  // The single initial unit is taken by the first wait, so both timed waits after it find the
  // count at zero, one without waiting and one after 15 ms.
  vexa_os_sem_init(&s, 1);
  EXPECT_EQ(vexa_os_sem_wait(&s, VEXA_SEM_FLAGS_NONE), 0);
  EXPECT_EQ(vexa_os_sem_timedwait(&s, 0, VEXA_SEM_FLAGS_NONE), VEXA_SEM_TIMEDWAIT_RET_TIMEDOUT);
  EXPECT_EQ(vexa_os_sem_timedwait(&s, 15, VEXA_SEM_FLAGS_NONE), VEXA_SEM_TIMEDWAIT_RET_TIMEDOUT);
  std::thread poster([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    vexa_os_sem_post(&s);
  });
  // The long timeout is a guard: a lost post makes the case fail after 10 s instead of hanging.
  EXPECT_EQ(vexa_os_sem_timedwait(&s, 10000, VEXA_SEM_FLAGS_NONE), VEXA_SEM_TIMEDWAIT_RET_SUCCESS);
  poster.join();
  vexa_os_sem_post(&s);
  // The post above already made a unit available, so even the largest 32-bit timeout returns at
  // once.
  EXPECT_EQ(vexa_os_sem_timedwait(&s, 0xFFFFFFFFu, VEXA_SEM_FLAGS_NONE), 0);
  vexa_os_sem_destroy(&s);
}

// The empty body is the point: the default action of SIGUSR2 would end the process, and an ignored
// signal would not interrupt the wait.
void noop_handler(int) {}

TEST(OSSemaphore, InterruptedWaitResumesUnlessAlertable) {
  struct sigaction sa = {};
  sa.sa_handler = noop_handler;  // no SA_RESTART: the wait sees EINTR
  struct sigaction old;
  sigaction(SIGUSR2, &sa, &old);
  VexaOSSemaphore s;
  vexa_os_sem_init(&s, 0);
  for (int flags : {VEXA_SEM_FLAGS_NONE, VEXA_SEM_FLAGS_ALERTABLE}) {
    std::atomic<pthread_t> waiter_id{};
    // 99 stands for a wait that has not returned yet; it is used as a marker distinct from the
    // results expected below.
    std::atomic<int> result{99};
    std::thread waiter([&] {
      waiter_id = pthread_self();
      result = vexa_os_sem_timedwait(&s, 10000, flags);
    });
    while (waiter_id.load() == pthread_t{}) std::this_thread::yield();
    // The id is published just before the wait begins, so this pause gives the thread time to be
    // inside the wait when the signal arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pthread_kill(waiter_id, SIGUSR2);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (flags == VEXA_SEM_FLAGS_NONE) {
      EXPECT_EQ(result.load(), 99);  // still waiting after the interruption
      // Without the alertable flag the wait goes on after the signal and needs a post to finish.
      // The alertable one ends by the signal alone, so the count is back at zero in both rounds.
      vexa_os_sem_post(&s);
    }
    waiter.join();
    EXPECT_EQ(result.load(), flags == VEXA_SEM_FLAGS_NONE ? VEXA_SEM_TIMEDWAIT_RET_SUCCESS
                                                          : VEXA_SEM_TIMEDWAIT_RET_ALERTED);
  }
  vexa_os_sem_destroy(&s);
  sigaction(SIGUSR2, &old, nullptr);
}

std::atomic<int> lazy_runs;
void lazy_body() {
  // The delay keeps the initialiser running while the other threads arrive, so they meet it half
  // done. Raising the counter last makes an early return visible as 0.
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  lazy_runs.fetch_add(1);
}

TEST(LazyInit, RunsOnceAndLosersWaitForCompletion) {
  lazy_runs = 0;
  vexa_lazy_init_t status{};
  EXPECT_FALSE(vexa_lazy_is_initialized(&status));
  std::atomic<int> winners{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([&] {
      // Returns true for the one caller that ran the body. The others get false, but not before
      // the body has finished, which the next check confirms.
      if (vexa_lazy_initialize(&status, lazy_body)) winners.fetch_add(1);
      EXPECT_EQ(lazy_runs.load(), 1);  // complete when initialize returns, for every caller
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(winners.load(), 1);
  EXPECT_TRUE(vexa_lazy_is_initialized(&status));
}

// The count is the first member, so the address of the object is also that of its count. The
// destructor gets that pointer and casts it back.
struct Counted {
  VexaRefCount ref;
  int* destroyed;
};
// Notes the call without freeing anything, as the object lives on the test's stack.
void destroy_counted(void* p) { ++*static_cast<Counted*>(p)->destroyed; }

TEST(RefCount, DestructorRunsAtZeroAndTryIncrementFailsThere) {
  int destroyed = 0;
  Counted c;
  c.destroyed = &destroyed;
  // The count starts at 1 for the creator: the increment makes it 2, and the two decrements return
  // 1 and then 0. Reaching 0 runs the destructor, once.
  vexa_refcount_init(&c, destroy_counted);
  EXPECT_EQ(vexa_refcount_increment(&c), &c);
  EXPECT_EQ(vexa_refcount_decrement(&c), 1u);
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(vexa_refcount_decrement(&c), 0u);
  EXPECT_EQ(destroyed, 1);
  // Once the count is 0 the object cannot be revived; the try variant reports this with null,
  // where a plain increment would stop the process.
  EXPECT_EQ(vexa_refcount_tryincrement(&c), nullptr);
}

TEST(RefCountDeathTest, ChangesFromZeroAreFatal) {
  Counted c;
  c.destroyed = nullptr;
  vexa_refcount_init(&c, nullptr);
  // Writes zero directly, so that the fatal checks can be reached without going through a final
  // decrement.
  c.ref.ref.store(0);
  EXPECT_DEATH(vexa_refcount_increment(&c), "vexa_refcount_increment: cannot increment a ref with value 0");
  EXPECT_DEATH(vexa_refcount_decrement(&c), "vexa_refcount_decrement: cannot decrement a ref with value 0");
  EXPECT_DEATH(vexa_refcount_increment(nullptr), "condition `refcount' not met");
}

// The hooks must accept these calls and leave the registered variable as it was.
TEST(Counters, HooksDoNothing) {
  int value = 3;
  vexa_counters_init();
  vexa_counters_register("Test counter", VEXA_COUNTER_INT, &value);
  vexa_counters_dump(0, stdout);
  vexa_runtime_resource_check_limit(0, 1);
  EXPECT_EQ(value, 3);
}

}  // namespace
