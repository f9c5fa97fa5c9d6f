// A thread record's lock: a thread that finds it held sleeps in the kernel
// until the holder lets go. A waiter that kept retrying the try would burn a
// processor for as long as the holder keeps it (a starter holds its new
// thread's lock across the whole start handshake).
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "metadata/threads/thread-record.h"
#include "utils/os-mutex.h"

namespace {

// The system call the thread is blocked in, -1 when it is running.
long blocked_in(pid_t tid) {
  std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/syscall");
  std::string first;
  in >> first;
  if (first.empty() || first == "running") return -1;
  return std::stol(first);
}

// Watches the thread until it blocks in a futex wait; gives up after a bound
// far above any scheduling delay, so that a spinning waiter fails the test
// instead of hanging it.
bool sleeps_on_futex(pid_t tid) {
  for (int look = 0; look < 5000; ++look) {
    if (blocked_in(tid) == SYS_futex) return true;
    usleep(1000);
  }
  return false;
}

TEST(ThreadRecordLockTest, AWaiterForAHeldLockSleepsUntilItIsReleased) {
  VexaOSMutex mutex;
  vexa_os_mutex_init_recursive(&mutex);
  VexaOSMutex* lock = &mutex;
  vexa_os_mutex_lock(lock);

  std::atomic<pid_t> waiter_tid{0};
  std::atomic<bool> waiter_took_it{false};
  std::thread waiter([&] {
    waiter_tid = static_cast<pid_t>(syscall(SYS_gettid));
    vexa_thread_lock_synch(lock);
    waiter_took_it = true;
    vexa_os_mutex_unlock(lock);
  });
  while (waiter_tid == 0) sched_yield();

  const bool slept = sleeps_on_futex(waiter_tid);
  EXPECT_FALSE(waiter_took_it) << "the waiter took a lock another thread holds";
  vexa_os_mutex_unlock(lock);
  waiter.join();
  EXPECT_TRUE(slept) << "the waiter never slept in the kernel: it spins on the held lock";
  EXPECT_TRUE(waiter_took_it);
  vexa_os_mutex_destroy(lock);
}

}  // namespace
