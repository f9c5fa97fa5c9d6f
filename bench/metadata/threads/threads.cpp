// Start and join of an empty managed thread beside pthread_create and
// pthread_join, and the wake-up latency of an automatic-reset event (one
// round trip between two threads).
#include <pthread.h>

#include <atomic>
#include <thread>

#include <benchmark/benchmark.h>

#include "metadata/threads/thread-attach.h"
#include "metadata/threads/thread-join.h"
#include "metadata/threads/thread-name.h"
#include "metadata/threads/thread-record.h"
#include "metadata/threads/w32event.h"
#include "support/fake-thread-hooks.h"

namespace {

// The thread bodies are empty, so the start and join pair measures thread management alone. The
// event benchmark bounces a signal between two threads, using one event per direction so that
// neither thread can consume the signal it has just sent.
void nothing(void*) {}
void* nothing_pthread(void*) { return nullptr; }

void BM_ManagedThreadStartJoin(benchmark::State& state) {
  fake_thread_hooks::init_registry();
  vexa_thread_info_attach();
  for (auto _ : state) {
    VexaInternalThread t{};
    vexa_thread_init_record(&t);
    if (!vexa_thread_create_for_record(&t, nothing, nullptr, 0, 0)) state.SkipWithError("create failed");
    VexaError error;
    error_init(&error);
    vexa_thread_join_managed(&t, -1, &error);
    // The new thread was started over this stack record, so the record is released only after the
    // join.
    vexa_thread_free_internal(&t);
  }
  vexa_thread_info_detach();
}
BENCHMARK(BM_ManagedThreadStartJoin)->UseRealTime();

void BM_PthreadCreateJoin(benchmark::State& state) {
  for (auto _ : state) {
    pthread_t tid;
    pthread_create(&tid, nullptr, nothing_pthread, nullptr);
    pthread_join(tid, nullptr);
  }
}
BENCHMARK(BM_PthreadCreateJoin)->UseRealTime();

void BM_EventRoundTrip(benchmark::State& state) {
  fake_thread_hooks::init_registry();
  vexa_w32handle_init();
  vexa_w32event_init();
  void* ping = vexa_w32event_create(false, false);
  void* pong = vexa_w32event_create(false, false);
  std::atomic<bool> stop{false};
  std::thread partner([&] {
    // The stop flag is read after the wait returns, so the final ping ends the loop without a
    // pong. A failed wait ends it too.
    while (vexa_w32handle_wait_one(ping, VEXA_W32HANDLE_INFINITE, false) == VEXA_W32HANDLE_WAIT_RET_SUCCESS_0 &&
           !stop)
      vexa_w32event_set(pong);
  });
  for (auto _ : state) {
    vexa_w32event_set(ping);
    vexa_w32handle_wait_one(pong, VEXA_W32HANDLE_INFINITE, false);
  }
  // Set before the last ping: in the other order the partner could wake, read false and wait again
  // for a ping that never comes.
  stop = true;
  vexa_w32event_set(ping);
  partner.join();
  // Closed after the join, since the partner uses both handles until it returns.
  vexa_w32event_close(ping);
  vexa_w32event_close(pong);
}
BENCHMARK(BM_EventRoundTrip)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
