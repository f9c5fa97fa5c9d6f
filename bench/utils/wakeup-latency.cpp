// Wake-up latency: one thread sets an OS event (or releases the LIFO
// semaphore) and another, waiting, wakes and answers; each iteration is one
// round trip. POSIX semaphores give the reference.
#include <semaphore.h>

#include <atomic>
#include <thread>

#include <benchmark/benchmark.h>

#include "utils/lifo-semaphore.h"
#include "utils/os-event.h"
#include "utils/thread-info.h"

namespace {

// Measures round trips between the benchmark thread and one responder thread. Each benchmark makes
// a ping and a pong object; the loop signals ping and waits on pong, while the responder does the
// reverse. To finish, the benchmark publishes a stop value, joins the responder, and only then
// destroys the objects, which the responder uses by reference. The benchmarks on runtime
// primitives first call init_once, whose static initialiser sets up and attaches the calling
// thread a single time.
void init_once() {
  static bool done = [] {
    vexa_thread_info_init(sizeof(VexaThreadInfo));
    vexa_thread_info_attach();
    return true;
  }();
  (void)done;
}

// Events stay set once set, so each round uses a fresh pair.
void BM_OSEventPingPong(benchmark::State& state) {
  init_once();
  constexpr int kMax = 1 << 14;
  static VexaOSEvent ping[kMax], pong[kMax];
  for (int i = 0; i < kMax; ++i) {
    vexa_os_event_init(&ping[i], false);
    vexa_os_event_init(&pong[i], false);
  }
  std::atomic<int> limit{0};
  std::thread responder([&] {
    for (int i = 0;; ++i) {
      // The responder may use pair i only once limit exceeds i: pair 0 opens when limit becomes 1.
      // Without this gate it would go on to wait for a ping that is never set after the last
      // round. A negative limit ends it.
      while (limit.load() <= i) {
        if (limit.load() < 0) return;
        std::this_thread::yield();
      }
      vexa_os_event_wait_one(&ping[i], VEXA_OS_EVENT_INFINITE, false);
      vexa_os_event_set(&pong[i]);
    }
  });
  int i = 0;
  for (auto _ : state) {
    // Keeps i inside the arrays. The 10000 iterations requested below fit in the 16384 pairs; a
    // count above that ends here with an error.
    if (i == kMax) {
      state.SkipWithError("too many iterations");
      break;
    }
    limit = i + 1;
    vexa_os_event_set(&ping[i]);
    vexa_os_event_wait_one(&pong[i], VEXA_OS_EVENT_INFINITE, false);
    ++i;
  }
  limit = -1;
  responder.join();
  for (int k = 0; k < kMax; ++k) {
    vexa_os_event_destroy(&ping[k]);
    vexa_os_event_destroy(&pong[k]);
  }
}
BENCHMARK(BM_OSEventPingPong)->Iterations(10000)->Unit(benchmark::kMicrosecond);

void BM_LifoSemaphorePingPong(benchmark::State& state) {
  init_once();
  VexaLifoSemaphore* ping = vexa_lifo_semaphore_init();
  VexaLifoSemaphore* pong = vexa_lifo_semaphore_init();
  std::atomic<bool> stop{false};
  std::thread responder([&] {
    while (vexa_lifo_semaphore_timed_wait(ping, -1) && !stop) vexa_lifo_semaphore_release(pong, 1);
  });
  for (auto _ : state) {
    vexa_lifo_semaphore_release(ping, 1);
    vexa_lifo_semaphore_timed_wait(pong, -1);
  }
  // stop must be set before the last release. In the other order the responder could wake, still
  // read false, answer, and wait on ping forever, leaving the join stuck.
  stop = true;
  vexa_lifo_semaphore_release(ping, 1);
  responder.join();
  vexa_lifo_semaphore_delete(ping);
  vexa_lifo_semaphore_delete(pong);
}
BENCHMARK(BM_LifoSemaphorePingPong)->Unit(benchmark::kMicrosecond);

void BM_PosixSemaphorePingPong(benchmark::State& state) {
  sem_t ping, pong;
  // The first zero shares the semaphore among the threads of this process only; the second is the
  // starting count, so a wait blocks until a post.
  sem_init(&ping, 0, 0);
  sem_init(&pong, 0, 0);
  std::atomic<bool> stop{false};
  std::thread responder([&] {
    for (;;) {
      sem_wait(&ping);
      // Tested after the wake-up, so the final post ends the thread without an answer on pong.
      if (stop) return;
      sem_post(&pong);
    }
  });
  for (auto _ : state) {
    sem_post(&ping);
    sem_wait(&pong);
  }
  stop = true;
  sem_post(&ping);
  responder.join();
  sem_destroy(&ping);
  sem_destroy(&pong);
}
BENCHMARK(BM_PosixSemaphorePingPong)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
