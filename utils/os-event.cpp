// OS events (see os-event.h).
#include "utils/os-event.h"

#include <atomic>

#include "utils/clocks.h"
#include "utils/lazy-init.h"
#include "utils/os-mutex.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"
#include "utils/thread-state.h"

namespace {

// Implements events that stay set, using one shared mutex and a condition variable on each
// waiter's stack. A waiter lists its condition in the events it waits for, sleeps with the mutex
// released and rechecks the flags on every wake-up; a setter raises the flag and signals the
// listed conditions under the same mutex. vexa_os_event_init creates that mutex on first use, so
// it must run before the other calls, which assert it.
vexa_lazy_init_t status;
VexaOSMutex signal_mutex;

void initialize() { vexa_os_mutex_init(&signal_mutex); }

// Events are set and destroyed from GC-unsafe code too (a finaliser freeing a
// thread's handle), while the mutex may be held by a waiter that a collection
// has stopped inside its GC-safe region: such a caller waits for the mutex in
// a GC-safe region of its own, or the collection would wait for it forever.
void lock_signal_mutex() {
  // A free mutex is taken at once, with no change of GC state; only a busy one leads to the choice
  // below.
  if (vexa_os_mutex_trylock(&signal_mutex) == 0) return;
  if (!vexa_thread_is_gc_unsafe_mode()) {
    vexa_os_mutex_lock(&signal_mutex);
    return;
  }
  VEXA_ENTER_GC_SAFE;
  vexa_os_mutex_lock(&signal_mutex);
  VEXA_EXIT_GC_SAFE;
}

// Lives on the heap because the callback may still be using it after the waiter has returned.
struct VexaOSEventWaitData {
  std::atomic<int32_t> ref;
  VexaOSEvent event;
};

void wait_data_unref(VexaOSEventWaitData* data) {
  // fetch_sub yields the previous count, so 1 marks the last holder, which alone may destroy the
  // event.
  if (data->ref.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  vexa_os_event_destroy(&data->event);
  delete data;
}

// The interrupt callback of an alertable wait.
void signal_and_unref(void* user_data) {
  auto* data = static_cast<VexaOSEventWaitData*>(user_data);
  // The event must be set before the reference is dropped, since the drop may free it.
  vexa_os_event_set(&data->event);
  wait_data_unref(data);
}

}  // namespace

extern "C" void vexa_os_event_init(VexaOSEvent* event, bool initial) {
  vexa_assert(event);
  vexa_lazy_initialize(&status, initialize);
  event->conds = vexaeg_g_ptr_array_new();
  event->signalled = initial;
}

extern "C" void vexa_os_event_destroy(VexaOSEvent* event) {
  vexa_assert(vexa_lazy_is_initialized (&status));
  vexa_assert(event);
  lock_signal_mutex();
  // The count is read under the mutex, but the fatal error is raised only after the mutex is
  // released.
  uint32_t waiting = event->conds->len;
  vexa_os_mutex_unlock(&signal_mutex);
  if (waiting > 0)
    vexaeg_g_error("%s: cannot destroy osevent, there are still %d threads waiting on it", "vexa_os_event_destroy",
                   static_cast<int>(waiting));
  vexaeg_g_ptr_array_free(event->conds, true);
  event->conds = nullptr;
}

extern "C" void vexa_os_event_set(VexaOSEvent* event) {
  vexa_assert(vexa_lazy_is_initialized (&status));
  vexa_assert(event);
  lock_signal_mutex();
  event->signalled = true;
  // One signal per entry is enough, as each condition has a single thread sleeping on it.
  for (uint32_t i = 0; i < event->conds->len; ++i)
    vexa_os_cond_signal(static_cast<VexaOSCond*>(vexaeg_g_ptr_array_index(event->conds, i)));
  vexa_os_mutex_unlock(&signal_mutex);
}

extern "C" int32_t vexa_os_event_wait_one(VexaOSEvent* event, uint32_t timeout, bool alertable) {
  return vexa_os_event_wait_multiple(&event, 1, true, timeout, alertable);
}

extern "C" int32_t vexa_os_event_wait_multiple(VexaOSEvent** events, uint32_t nevents, bool waitall, uint32_t timeout,
                                               bool alertable) {
  vexa_assert(vexa_lazy_is_initialized (&status));
  vexa_assert(events);
  vexa_assert(nevents > 0);
  vexa_assert(nevents <= VEXA_OS_EVENT_WAIT_MAXIMUM_OBJECTS);
  for (uint32_t i = 0; i < nevents; ++i) vexa_assert(events [i]);

  VexaOSEventWaitData* data = nullptr;
  if (alertable) {
    data = new VexaOSEventWaitData();
    // One reference is for this waiter and one for the callback.
    data->ref.store(2);
    vexa_os_event_init(&data->event, false);
    bool interrupted;
    vexa_thread_info_install_interrupt(signal_and_unref, data, &interrupted);
    // An interrupt was already pending, so the record is freed directly, without going through the
    // count.
    if (interrupted) {
      vexa_os_event_destroy(&data->event);
      delete data;
      return VEXA_OS_EVENT_WAIT_RET_ALERTED;
    }
  }

  // Taken before the mutex is locked, so time spent waiting for the lock counts against the
  // timeout.
  int64_t start = timeout != VEXA_OS_EVENT_INFINITE ? vexa_msec_ticks() : 0;
  VexaOSCond cond;
  vexa_os_cond_init(&cond);
  vexa_os_mutex_lock(&signal_mutex);
  for (uint32_t i = 0; i < nevents; ++i) vexaeg_g_ptr_array_add(events[i]->conds, &cond);
  if (alertable) vexaeg_g_ptr_array_add(data->event.conds, &cond);

  int32_t result;
  for (;;) {
    uint32_t count = 0;
    int32_t lowest = -1;
    for (uint32_t i = 0; i < nevents; ++i) {
      // With three events of which 1 and 2 are set, count is 2 and lowest is 1: a wait for any
      // returns 1, while a wait for all sleeps on until count is 3 and then returns 0.
      if (events[i]->signalled) {
        ++count;
        if (lowest == -1) lowest = static_cast<int32_t>(i);
      }
    }
    // An alert can end the loop with lowest still -1, which equals the alerted code.
    if ((alertable && data->event.signalled) || (waitall && count == nevents) || (!waitall && count > 0)) {
      result = lowest;
      break;
    }
    if (timeout == VEXA_OS_EVENT_INFINITE) {
      vexa_os_cond_wait(&cond, &signal_mutex);
    } else {
      // Recomputed on each round, so an early wake-up does not restart the timeout: with 100 ms
      // allowed and a wake-up after 30, the next sleep lasts at most 70. A timeout of 0 tests the
      // flags once and returns.
      int64_t elapsed = vexa_msec_ticks() - start;
      if (elapsed >= static_cast<int64_t>(timeout)) {
        result = VEXA_OS_EVENT_WAIT_RET_TIMEOUT;
        break;
      }
      if (vexa_os_cond_timedwait(&cond, &signal_mutex, static_cast<uint32_t>(timeout - elapsed)) != 0) {
        result = VEXA_OS_EVENT_WAIT_RET_TIMEOUT;
        break;
      }
    }
  }

  // The condition lives on this stack frame, so it must leave every list before the mutex is
  // released; otherwise a later set would signal a destroyed object.
  for (uint32_t i = 0; i < nevents; ++i) vexaeg_g_ptr_array_remove(events[i]->conds, &cond);
  if (alertable) vexaeg_g_ptr_array_remove(data->event.conds, &cond);
  vexa_os_mutex_unlock(&signal_mutex);
  vexa_os_cond_destroy(&cond);

  if (alertable) {
    bool interrupted;
    vexa_thread_info_uninstall_interrupt(&interrupted);
    // The callback has its own reference to drop, so only the waiter's is given up here. The alert
    // replaces any result found above, even a signalled event.
    if (interrupted) {
      wait_data_unref(data);
      return VEXA_OS_EVENT_WAIT_RET_ALERTED;
    }
    // The callback was withdrawn without running, so both references end here and the record can
    // be freed directly.
    vexa_os_event_destroy(&data->event);
    delete data;
  }
  return result;
}
