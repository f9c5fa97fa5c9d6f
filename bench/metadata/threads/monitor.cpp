// Monitors beside the platform's locks: an uncontended thin enter and exit
// beside pthread_mutex_lock and unlock, and a token handed between two
// threads through Wait and PulseAll beside a mutex and condition variable.
#include <pthread.h>

#include <atomic>
#include <thread>

#include <benchmark/benchmark.h>

#include "metadata/threads/monitor.h"
#include "metadata/threads/w32event.h"
#include "support/fake-thread-hooks.h"

namespace {

// Each monitor benchmark has a pthread twin with the same loop, so their times can be compared
// directly. In the hand-off pairs two threads share a turn variable guarded by the lock: a side
// changes it, wakes the other and then waits, and that wait releases the lock so the other can
// proceed. Threads that use a monitor attach to the runtime first and detach last, after init()
// has run.
void init() {
  fake_thread_hooks::init_registry();
  vexa_w32handle_init();
  vexa_w32event_init();
  vexa_monitor_init();
}

void BM_MonitorThinEnterExit(benchmark::State& state) {
  init();
  vexa_thread_info_attach();
  VexaObject obj{};
  VexaError error;
  error_init(&error);
  for (auto _ : state) {
    vexa_monitor_try_enter_internal(&obj, VEXA_INFINITE_WAIT, false);
    vexa_monitor_exit_internal(&obj, &error);
  }
  vexa_thread_info_detach();
}
BENCHMARK(BM_MonitorThinEnterExit);

void BM_PthreadMutexLockUnlock(benchmark::State& state) {
  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
  for (auto _ : state) {
    pthread_mutex_lock(&mutex);
    // Keeps the compiler from carrying memory values across the critical section, as if it held
    // real work.
    benchmark::ClobberMemory();
    pthread_mutex_unlock(&mutex);
  }
}
BENCHMARK(BM_PthreadMutexLockUnlock);

// One iteration: the token goes to the partner and comes back.
void BM_MonitorHandOff(benchmark::State& state) {
  init();
  vexa_thread_info_attach();
  VexaObject obj{};
  // A plain int is enough because, once the partner exists, both threads touch it only while
  // holding the monitor.
  int turn = 0;  // 0: ours, 1: the partner's, 2: stop
  std::thread partner([&] {
    vexa_thread_info_attach();
    VexaError e;
    error_init(&e);
    // Either thread may enter first. If the partner does, it sees 0 and waits; if the main thread
    // does, its first pulse finds no waiter, but the partner later reads 1 and skips the wait.
    vexa_monitor_try_enter_internal(&obj, VEXA_INFINITE_WAIT, false);
    for (;;) {
      while (turn == 0) vexa_monitor_wait_checked(&obj, VEXA_INFINITE_WAIT, false, &e);
      if (turn == 2) break;
      turn = 0;
      vexa_monitor_pulse(&obj, true, &e);
    }
    vexa_monitor_exit_internal(&obj, &e);
    vexa_thread_info_detach();
  });
  VexaError error;
  error_init(&error);
  vexa_monitor_try_enter_internal(&obj, VEXA_INFINITE_WAIT, false);
  for (auto _ : state) {
    turn = 1;
    vexa_monitor_pulse(&obj, true, &error);
    while (turn == 1) vexa_monitor_wait_checked(&obj, VEXA_INFINITE_WAIT, false, &error);
  }
  turn = 2;
  vexa_monitor_pulse(&obj, true, &error);
  // The partner must reacquire the monitor to see 2 and leave, so joining before this exit would
  // deadlock.
  vexa_monitor_exit_internal(&obj, &error);
  partner.join();
  vexa_thread_info_detach();
}
// Each side sleeps while the other runs, so CPU time of the main thread would miss half the round
// trip.
BENCHMARK(BM_MonitorHandOff)->UseRealTime();

void BM_PthreadHandOff(benchmark::State& state) {
  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t cond = PTHREAD_COND_INITIALIZER;
  int turn = 0;
  std::thread partner([&] {
    pthread_mutex_lock(&mutex);
    for (;;) {
      while (turn == 0) pthread_cond_wait(&cond, &mutex);
      if (turn == 2) break;
      turn = 0;
      pthread_cond_broadcast(&cond);
    }
    pthread_mutex_unlock(&mutex);
  });
  pthread_mutex_lock(&mutex);
  for (auto _ : state) {
    turn = 1;
    pthread_cond_broadcast(&cond);
    while (turn == 1) pthread_cond_wait(&cond, &mutex);
  }
  turn = 2;
  pthread_cond_broadcast(&cond);
  // Released before the join for the same reason as in the monitor version.
  pthread_mutex_unlock(&mutex);
  partner.join();
}
BENCHMARK(BM_PthreadHandOff)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
