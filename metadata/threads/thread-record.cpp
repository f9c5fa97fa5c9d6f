// Managed thread records: initialisation, the long-lived record, state bits.
#include "metadata/threads/thread-record.h"

#include <atomic>

#include "eglib/glib.h"
#include "utils/collector-services.h"
#include "utils/os-event.h"
#include "utils/suspend-policy.h"
#include "utils/thread-state.h"

namespace {

// The source the collector's root reports name for threading roots.

std::atomic<int32_t> managed_thread_id_counter{0};

// Runs as the record's `destructor` when the last reference goes. The mutex lives in its own
// allocation, so it is destroyed and freed first, while the record still holds the pointer to it.
void free_longlived_thread_data(void* data) {
  auto* longlived = static_cast<VexaLongLivedThreadData*>(data);
  vexa_os_mutex_destroy(longlived->synch_cs);
  vexaeg_g_free(longlived->synch_cs);
  vexaeg_g_free(longlived);
}

}  // namespace

extern "C" {

// The static's initialiser runs once, on the first call, even when several threads race to it. The
// event starts unset and is never freed, so the pointer stays valid for the life of the process.
VexaOSEvent* vexa_threads_background_change_event(void) {
  static VexaOSEvent* event = [] {
    auto* made = new VexaOSEvent;
    vexa_os_event_init(made, false);
    return made;
  }();
  return event;
}

// Pre-increment returns the new value, so a counter of 0 hands out 1, and the atomic step keeps
// two concurrent callers from getting the same id.
int32_t vexa_thread_next_managed_id(void) { return ++managed_thread_id_counter; }

void vexa_thread_init_record(VexaInternalThread* thread) {
  auto* longlived = static_cast<VexaLongLivedThreadData*>(vexaeg_malloc0(sizeof(VexaLongLivedThreadData)));
  longlived->ref_count = 2;
  longlived->destructor = free_longlived_thread_data;
  longlived->synch_cs = static_cast<VexaOSMutex*>(vexaeg_malloc0(sizeof(VexaOSMutex)));
  // Recursive, so a thread that already holds `synch_cs` can take it again, for instance by
  // changing its state bits, without deadlocking on itself.
  vexa_os_mutex_init_recursive(longlived->synch_cs);
  thread->longlived = longlived;
  thread->apartment = 2;
  thread->managed_id = vexa_thread_next_managed_id();
  thread->priority = VEXA_THREAD_PRIORITY_NORMAL;
  thread->suspended = static_cast<VexaOSEvent*>(vexaeg_malloc0(sizeof(VexaOSEvent)));
  vexa_os_event_init(thread->suspended, true);
  thread->internal_thread = thread;
}

void vexa_thread_init_object(VexaInternalThread* thread) {
  vexa_thread_init_record(thread);
  // Repeats the plain store made by vexa_thread_init_record, this time through the barrier,
  // because the record here is itself a managed object.
  vexa_gc_wbarrier_generic_store_internal(&thread->internal_thread, &thread->obj);
  if (vexa_gc_is_moving()) {
    thread->pinning_ref = &thread->obj;
    vexa_gc_register_root(reinterpret_cast<char*>(&thread->pinning_ref), sizeof(thread->pinning_ref), nullptr,
                          VEXA_ROOT_SOURCE_THREADING, nullptr, "Thread Pinning Reference");
  }
}

void vexa_thread_object_unpin(VexaInternalThread* thread) {
  // A null `pinning_ref` also means that no root is registered, which makes a second call, or a
  // call under a non-moving collector, harmless.
  if (!thread->pinning_ref) return;
  vexa_gc_deregister_root(reinterpret_cast<char*>(&thread->pinning_ref));
  thread->pinning_ref = nullptr;
}

void vexa_thread_longlived_ref(VexaLongLivedThreadData* data) {
  std::atomic_ref<int32_t> count(data->ref_count);
  int32_t old = count.load();
  do {
    // A count of 0 means the destructor has been started, so the record can't be revived. A failed
    // exchange reloads `old`, and the test then runs again on the fresh value.
    if (old == 0) vexaeg_g_error("%s: cannot increment a ref with value 0", __func__);
  } while (!count.compare_exchange_weak(old, old + 1));
}

void vexa_thread_longlived_unref(VexaLongLivedThreadData* data) {
  std::atomic_ref<int32_t> count(data->ref_count);
  int32_t old = count.load();
  do {
    if (old == 0) vexaeg_g_error("%s: cannot decrement a ref with value 0", __func__);
  } while (!count.compare_exchange_weak(old, old - 1));
  // `old` keeps the value from before the successful decrement, so just the caller that took the
  // count from 1 to 0 runs the destructor.
  if (old == 1) data->destructor(data);
}

// A busy lock is waited for in the kernel: the holder may keep it for a whole
// thread start, and a waiter that retried the try would spin for all of it.
void vexa_thread_lock_synch(VexaOSMutex* synch_cs) {
  if (vexa_os_mutex_trylock(synch_cs) == 0) return;
  // A thread that isn't in GC-unsafe mode doesn't hold up a collection, so it can block directly.
  if (!vexa_thread_is_gc_unsafe_mode()) {
    vexa_os_mutex_lock(synch_cs);
    return;
  }
  VEXA_ENTER_GC_SAFE;
  vexa_os_mutex_lock(synch_cs);
  VEXA_EXIT_GC_SAFE;
}

void vexa_thread_clear_and_set_state(VexaInternalThread* thread, uint32_t clear, uint32_t set) {
  vexa_thread_lock_synch(thread->longlived->synch_cs);
  const uint32_t old = thread->state_bits;
  // A bit in both masks ends up set. With old 0x6, clear 0x2 and set 0x1 the result is 0x5.
  const uint32_t updated = set | (old & ~clear);
  thread->state_bits = updated;
  vexa_os_mutex_unlock(thread->longlived->synch_cs);
  // The exclusive or leaves the bits that really changed, so setting a background bit that is
  // already set signals nothing. The event is set after the unlock, so nobody woken by it has to
  // wait for this lock.
  if ((old ^ updated) & VEXA_THREAD_STATE_BACKGROUND) {
    VEXA_ENTER_GC_SAFE;
    vexa_os_event_set(vexa_threads_background_change_event());
    VEXA_EXIT_GC_SAFE;
  }
}

void vexa_thread_set_state(VexaInternalThread* thread, uint32_t state) { vexa_thread_clear_and_set_state(thread, 0, state); }
void vexa_thread_clr_state(VexaInternalThread* thread, uint32_t state) { vexa_thread_clear_and_set_state(thread, state, 0); }

// One matching bit is enough; `test` may hold several.
bool vexa_thread_test_state(VexaInternalThread* thread, uint32_t test) {
  return (vexa_thread_get_state(thread) & test) != 0;
}

uint32_t vexa_thread_get_state(VexaInternalThread* thread) {
  vexa_thread_lock_synch(thread->longlived->synch_cs);
  const uint32_t state = thread->state_bits;
  vexa_os_mutex_unlock(thread->longlived->synch_cs);
  return state;
}
}
