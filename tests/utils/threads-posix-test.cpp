// POSIX thread services: stack sizes of created threads, names, kill of a
// thread that ended, stack bounds and the process-wide barrier.
#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <string.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/fake-thread-hooks.h"
#include "utils/threads-posix.h"

namespace {

using namespace std::chrono_literals;

std::atomic<size_t> seen_stack_size;
// Asks from inside the new thread, so the test sees the stack the thread really got and not the
// size that was requested.
void* record_stack_size(void*) {
  pthread_attr_t attr;
  pthread_getattr_np(pthread_self(), &attr);
  size_t size;
  pthread_attr_getstacksize(&attr, &size);
  // pthread_getattr_np may allocate memory inside the attribute object, which this releases.
  pthread_attr_destroy(&attr);
  seen_stack_size = size;
  return nullptr;
}

TEST(ThreadsPosix, CreatedThreadsGetAtLeastTheMinimumStackAndTheSizeIsReported) {
  fake_thread_hooks::init_registry();
  // 0 asks for the default, 1 is raised to the minimum, and 0x40000 is used as given.
  struct {
    size_t requested, used;
  } rows[] = {{0, VEXA_THREAD_DEFAULT_STACK_SIZE}, {1, VEXA_THREAD_MIN_STACK_SIZE}, {0x40000, 0x40000}};
  for (auto& row : rows) {
    // The size is passed in and out: the call replaces the request with the size used.
    size_t size = row.requested;
    pthread_t tid;
    ASSERT_TRUE(vexa_thread_platform_create_thread(record_stack_size, nullptr, &size, &tid));
    EXPECT_EQ(size, row.used);
    // The join comes first because the thread stores its stack size only while it runs.
    ASSERT_TRUE(vexa_native_thread_join(tid));
    EXPECT_GE(seen_stack_size.load(), row.used);
  }
  pthread_t tid;
  // A null size pointer is accepted too and gives the default size.
  ASSERT_TRUE(vexa_thread_platform_create_thread(record_stack_size, nullptr, nullptr, &tid));
  ASSERT_TRUE(vexa_native_thread_join(tid));
  EXPECT_GE(seen_stack_size.load(), VEXA_THREAD_DEFAULT_STACK_SIZE);
}

TEST(ThreadsPosix, NamesAreKeptInFullAndCutForTheSystem) {
  // Runs in a thread of its own, so the test runner's thread keeps its name.
  std::thread([] {
    std::string long_name(100, 'n');
    // A distinct first letter shows that the start of the name is kept and the end cut.
    long_name[0] = 'A';
    vexa_native_thread_set_name(pthread_self(), long_name.c_str());
    char name[128];
    vexa_native_thread_get_name(pthread_self(), name, sizeof name);
    // The buffer holds 128 bytes, so the cut to 62 characters comes from the stored name and not
    // from the reader.
    EXPECT_EQ(std::string(name), long_name.substr(0, 62));
    char os_name[32];
    pthread_getname_np(pthread_self(), os_name, sizeof os_name);
    // Linux limits a thread name to 16 bytes with the terminator, hence 15 characters.
    EXPECT_EQ(std::string(os_name), long_name.substr(0, 15));

    pthread_t other = pthread_self();
    std::thread([other] { vexa_native_thread_set_name(other, "other"); }).join();
    vexa_native_thread_get_name(pthread_self(), name, sizeof name);
    EXPECT_EQ(std::string(name), long_name.substr(0, 62)) << "only a thread names itself";

    vexa_native_thread_set_name(pthread_self(), nullptr);
    vexa_native_thread_get_name(pthread_self(), name, sizeof name);
    EXPECT_STREQ(name, "");
  }).join();
}

std::atomic<bool> ended;
TEST(ThreadsPosix, KillOfAThreadThatEndedIsQuiet) {
  pthread_t tid;
  ASSERT_TRUE(vexa_native_thread_create(
      &tid,
      [](void*) -> void* {
        // Blocked, so a signal that arrives before the thread is fully gone
        // stays pending and dies with it instead of ending the process.
        sigset_t usr2;
        sigemptyset(&usr2);
        sigaddset(&usr2, SIGUSR2);
        // Must precede setting the flag: once the flag is seen, the parent may send the signal.
        pthread_sigmask(SIG_BLOCK, &usr2, nullptr);
        ended = true;
        return nullptr;
      },
      nullptr));
  while (!ended) std::this_thread::sleep_for(1ms);
  std::this_thread::sleep_for(20ms);  // let it finish ending (it stays joinable)
  VexaThreadInfo info{};
  info.node.key = static_cast<uintptr_t>(tid);
  // The C library answers 0 or ESRCH for a thread that ended; neither stops the process.
  int result = vexa_threads_pthread_kill(&info, SIGUSR2);
  EXPECT_TRUE(result == 0 || result == ESRCH) << result;
  // Joined only after the kill, because a thread id is no longer valid once the thread has been
  // joined.
  EXPECT_TRUE(vexa_native_thread_join(tid));
}

TEST(ThreadsPosix, StackBoundsAndIds) {
  uint8_t* start;
  size_t size;
  vexa_threads_platform_get_stack_bounds(&start, &size);
  // A local variable lies on the current stack, so its address must fall between the reported
  // start and end.
  uint8_t marker;
  EXPECT_GT(&marker, start);
  EXPECT_LT(&marker, start + size);
  EXPECT_TRUE(vexa_native_thread_id_equals(vexa_native_thread_id_get(), pthread_self()));
  EXPECT_NE(vexa_native_thread_os_id_get(), 0u);
  vexa_memory_barrier_process_wide();
  vexa_memory_barrier_process_wide();
  EXPECT_TRUE(vexa_threads_platform_yield());
  EXPECT_EQ(vexa_threads_suspend_get_suspend_signal(), -1);
}

}  // namespace
