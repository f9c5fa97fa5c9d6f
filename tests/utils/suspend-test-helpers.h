// Shared by the suspend tests and the stop-the-world stress test: registered
// worker threads in the different ways a thread can be stopped, a stop and a
// restart of every registered thread, and checks usable inside a child
// process (a death-test body), where gtest assertions are not reported.
#pragma once

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "support/fake-thread-hooks.h"
#include "support/stop-the-world.h"
#include "utils/hazard-pointer.h"
#include "utils/linked-list-set.h"
#include "utils/suspend-driver.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"
#include "utils/thread-state.h"

#define CHILD_CHECK(cond)                                                              \
  do {                                                                                 \
    if (!(cond)) {                                                                     \
      fprintf(stderr, "check failed at %s:%d: %s\n", __FILE__, __LINE__, #cond);       \
      fflush(stderr);                                                                  \
      _exit(3);                                                                        \
    }                                                                                  \
  } while (0)

namespace suspend_test {

// Sets the policy, initialises the registry and registers the calling thread.
inline VexaThreadInfo* start_registry(const char* policy) {
  if (policy != nullptr) setenv("VEXA_THREADS_SUSPEND", policy, 1);
  fake_thread_hooks::init_registry();
  VexaThreadInfo* self = vexa_thread_info_attach();
  fake_thread_hooks::mark_managed(self);
  return self;
}

enum class Mode {
  kPoll,         // runs, polling at safepoints
  kSpin,         // runs without polling (only the preemptive policy stops it)
  kSafeRegion,   // alternates short GC-safe regions (native work) and polls
  kBlocked,      // stays inside one GC-safe region, sleeping briefly
};

struct Worker {
  Mode mode;
  std::atomic<uint64_t> progress{0};
  std::atomic<bool> stop{false};
  std::atomic<VexaThreadInfo*> info{nullptr};
  std::thread thread;

  explicit Worker(Mode m) : mode(m) {
    thread = std::thread([this] { Run(); });
    while (info.load() == nullptr) std::this_thread::yield();
    WaitForProgress();
  }
  ~Worker() { Join(); }
  void Join() {
    stop = true;
    if (thread.joinable()) thread.join();
  }
  void WaitForProgress() {
    uint64_t start = progress.load();
    while (progress.load() == start) std::this_thread::yield();
  }

 private:
  void Run() {
    VexaThreadInfo* self = vexa_thread_info_attach();
    fake_thread_hooks::mark_managed(self);
    info = self;
    bool safepoints = vexa_threads_are_safepoints_enabled();
    switch (mode) {
      case Mode::kPoll:
        while (!stop.load(std::memory_order_relaxed)) {
          progress.fetch_add(1, std::memory_order_relaxed);
          if (safepoints) vexa_threads_state_poll();
        }
        break;
      case Mode::kSpin:
        while (!stop.load(std::memory_order_relaxed)) progress.fetch_add(1, std::memory_order_relaxed);
        break;
      case Mode::kSafeRegion:
        while (!stop.load(std::memory_order_relaxed)) {
          VEXA_ENTER_GC_SAFE;
          for (int i = 0; i < 100; ++i) progress.fetch_add(1, std::memory_order_relaxed);
          VEXA_EXIT_GC_SAFE;
          if (safepoints) vexa_threads_state_poll();
        }
        break;
      case Mode::kBlocked: {
        VEXA_ENTER_GC_SAFE;
        while (!stop.load(std::memory_order_relaxed)) {
          progress.fetch_add(1, std::memory_order_relaxed);
          usleep(50);
        }
        VEXA_EXIT_GC_SAFE;
        break;
      }
    }
    vexa_thread_info_detach();
  }
};

// Threads a stop-the-world stopped, or left running where the policy allows
// (blocking threads under the cooperative policy).
inline std::vector<VexaThreadInfo*> stop_the_world() {
  vexa_thread_info_suspend_lock();
  vexa_threads_begin_global_suspend();
  return stop_the_world::suspend_all(stop_the_world::other_threads());
}

inline void restart_the_world(const std::vector<VexaThreadInfo*>& suspended) {
  stop_the_world::resume_all(suspended);
  vexa_thread_info_suspend_unlock();
}

inline bool is_stopped_state(int state) {
  switch (state) {
    case STATE_ASYNC_SUSPENDED:
    case STATE_SELF_SUSPENDED:
    case STATE_BLOCKING_ASYNC_SUSPENDED:
    case STATE_BLOCKING_SELF_SUSPENDED:
      return true;
    default:
      return false;
  }
}

inline bool is_stopped(VexaThreadInfo* info) { return is_stopped_state(vexa_thread_info_current_state(info)); }

}  // namespace suspend_test
