// The finaliser thread's wake-ups and the pending-finalisers handshake (see
// finalizer-handshake.h).
#include "metadata/threads/finalizer-handshake.h"

#include <atomic>
#include <mutex>

#include "metadata/threads/thread-globals.h"
#include "utils/collector-services.h"
#include "utils/os-mutex.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"

namespace {

struct Handshake {
  VexaOSSemaphore finalizer_sem;
  VexaOSMutex pending_done_mutex;
  VexaOSCond pending_done_cond;
  bool pending_done = false;  // under pending_done_mutex
};

std::once_flag handshake_once;
std::atomic<Handshake*> handshake{nullptr};
std::atomic<VexaInternalThread*> gc_thread{nullptr};
std::atomic<int32_t> finalizer_thread_pulsed{0};

constexpr size_t kHazardQueueWakeUpSize = 20;

// An interrupt of a thread waiting for pending finalisers wakes every waiter;
// each looks at its own interruption state.
void break_coop_alertable_wait(void*) {
  Handshake* h = handshake.load(std::memory_order_acquire);
  vexa_os_mutex_lock(&h->pending_done_mutex);
  vexa_os_cond_broadcast(&h->pending_done_cond);
  vexa_os_mutex_unlock(&h->pending_done_mutex);
}

}  // namespace

extern "C" {

void vexa_finalizer_handshake_init(void) {
  std::call_once(handshake_once, [] {
    auto* h = new Handshake;
    vexa_os_sem_init(&h->finalizer_sem, 0);
    vexa_os_mutex_init(&h->pending_done_mutex);
    vexa_os_cond_init(&h->pending_done_cond);
    handshake.store(h, std::memory_order_release);
  });
}

void vexa_finalizer_set_thread(VexaInternalThread* thread) { gc_thread.store(thread, std::memory_order_release); }
VexaInternalThread* vexa_finalizer_thread(void) { return gc_thread.load(std::memory_order_acquire); }

bool vexa_finalizer_is_current_thread(void) {
  VexaInternalThread* thread = vexa_finalizer_thread();
  return thread && thread == vexa_thread_internal_current();
}

void vexa_gc_finalize_notify(void) {
  if (Handshake* h = handshake.load(std::memory_order_acquire)) vexa_os_sem_post(&h->finalizer_sem);
}

int vexa_coop_sem_timedwait(VexaOSSemaphore* sem, int ms, int flags) {
  int res;
  VEXA_ENTER_GC_SAFE;
  res = vexa_os_sem_timedwait(sem, ms < 0 ? VEXA_INFINITE_WAIT : (uint32_t)ms, flags);
  VEXA_EXIT_GC_SAFE;
  return res;
}

void vexa_finalizer_wait_for_work(bool wait) {
  vexa_thread_info_set_flags(VEXA_THREAD_INFO_FLAGS_NO_GC);
  if (wait) vexa_coop_sem_timedwait(&handshake.load(std::memory_order_acquire)->finalizer_sem, -1, 0);
  vexa_thread_info_set_flags(0);
}

// The check for a pending wake-up and the report are one step under
// `pending_done_mutex`, where a waiter clears `pending_done` and posts: a
// waiter whose post came after the check would otherwise be released by a
// pass that began before it asked. The check does not block.
bool vexa_finalizer_end_pass(void) {
  Handshake* h = handshake.load(std::memory_order_acquire);
  vexa_os_mutex_lock(&h->pending_done_mutex);
  const bool woken = vexa_os_sem_timedwait(&h->finalizer_sem, 0, 0) == VEXA_SEM_TIMEDWAIT_RET_SUCCESS;
  if (!woken) {
    h->pending_done = true;
    vexa_os_cond_broadcast(&h->pending_done_cond);
  }
  vexa_os_mutex_unlock(&h->pending_done_mutex);
  return !woken;
}

void vexa_finalizer_hazard_queue_size(size_t size) {
  if (size < kHazardQueueWakeUpSize) return;
  int32_t idle = 0;
  if (finalizer_thread_pulsed.compare_exchange_strong(idle, 1)) vexa_gc_finalize_notify();
}

void vexa_finalizer_clear_pulsed(void) { finalizer_thread_pulsed.store(0); }

void ves_icall_System_GC_WaitForPendingFinalizers(void) {
  Handshake* h = handshake.load(std::memory_order_acquire);
  if (!h || !vexa_gc_pending_finalizers() || !vexa_finalizer_thread() || vexa_finalizer_is_current_thread()) return;
  if (vexa_os_mutex_trylock(&h->pending_done_mutex) != 0) {
    VEXA_ENTER_GC_SAFE;
    vexa_os_mutex_lock(&h->pending_done_mutex);
    VEXA_EXIT_GC_SAFE;
  }
  h->pending_done = false;
  vexa_os_sem_post(&h->finalizer_sem);
  while (!h->pending_done) {
    bool interrupted = false;
    vexa_thread_info_install_interrupt(break_coop_alertable_wait, nullptr, &interrupted);
    if (interrupted) break;
    VEXA_ENTER_GC_SAFE;
    vexa_os_cond_wait(&h->pending_done_cond, &h->pending_done_mutex);
    VEXA_EXIT_GC_SAFE;
    vexa_thread_info_uninstall_interrupt(&interrupted);
    if (interrupted) break;
  }
  vexa_os_mutex_unlock(&h->pending_done_mutex);
}

}  // extern "C"
