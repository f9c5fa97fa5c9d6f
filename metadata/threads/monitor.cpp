// Monitors and the lock word (see monitor.h).
//
// Every transition of the lock word is a compare-and-swap; a thread that
// loses a race re-reads the word and, where the word is now inflated, goes on
// with the monitor. `owner_status` also changes only by compare-and-swap,
// while `nest` and `wait_list` belong to the owner. A blocked entrant counts
// itself in `owner_status` under `entry_mutex` before it sleeps, and the
// releaser signals under the same mutex whenever it saw an entrant, so a
// release never misses a sleeper.
#include "metadata/threads/monitor.h"

#include <stdlib.h>

#include <atomic>

#include "eglib/glib.h"
#include "metadata/diagnostics/profiler.h"
#include "metadata/threads/pending-exception.h"
#include "metadata/threads/thread-globals.h"
#include "metadata/threads/thread-record.h"
#include "metadata/threads/w32event.h"
#include "utils/assert-text.h"
#include "utils/clocks.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"

namespace {

constexpr const char kUnsynchronized[] =
    "Object synchronization method was called from an unsynchronized block of code.";
constexpr int32_t kMaxThinNest = 256;

// --- The lock word ------------------------------------------------------------

std::atomic_ref<void*> word_of(VexaObject* obj) { return std::atomic_ref<void*>(obj->synchronisation); }
uintptr_t load_word(VexaObject* obj) { return reinterpret_cast<uintptr_t>(word_of(obj).load(std::memory_order_acquire)); }
bool cas_word(VexaObject* obj, uintptr_t& expected, uintptr_t desired) {
  void* exp = reinterpret_cast<void*>(expected);
  bool ok = word_of(obj).compare_exchange_strong(exp, reinterpret_cast<void*>(desired), std::memory_order_acq_rel);
  expected = reinterpret_cast<uintptr_t>(exp);
  return ok;
}

bool is_inflated(uintptr_t lw) { return lw & VEXA_LOCK_WORD_INFLATED; }
bool has_hash(uintptr_t lw) { return lw & VEXA_LOCK_WORD_HASH; }
bool is_thin(uintptr_t lw) { return lw != 0 && (lw & VEXA_LOCK_WORD_STATUS_MASK) == 0; }
VexaMonitor* monitor_of_word(uintptr_t lw) { return reinterpret_cast<VexaMonitor*>(lw & ~uintptr_t{VEXA_LOCK_WORD_STATUS_MASK}); }
int32_t thin_owner(uintptr_t lw) { return static_cast<int32_t>(lw >> VEXA_LOCK_WORD_OWNER_SHIFT); }
int32_t thin_nest(uintptr_t lw) { return static_cast<int32_t>((lw & VEXA_LOCK_WORD_NEST_MASK) >> VEXA_LOCK_WORD_NEST_SHIFT) + 1; }
bool thin_nest_full(uintptr_t lw) { return (lw & VEXA_LOCK_WORD_NEST_MASK) == VEXA_LOCK_WORD_NEST_MASK; }
uintptr_t thin_word(int32_t id) { return static_cast<uintptr_t>(id) << VEXA_LOCK_WORD_OWNER_SHIFT; }

// --- Monitor fields -----------------------------------------------------------

std::atomic_ref<uint32_t> status_of(VexaMonitor* mon) { return std::atomic_ref<uint32_t>(mon->owner_status); }
int32_t owner_of(uint32_t status) { return static_cast<int32_t>(status & VEXA_MONITOR_OWNER_MASK); }
bool has_entrants(uint32_t status) { return static_cast<int32_t>(status) < 0; }
bool owned_by(VexaMonitor* mon, int32_t id) {
  return owner_of(status_of(mon).load(std::memory_order_acquire)) == static_cast<int32_t>(id & VEXA_MONITOR_OWNER_MASK);
}

// Sets the owner of a free monitor; false when another thread owns it.
bool try_take_owner(VexaMonitor* mon, int32_t id) {
  uint32_t old = status_of(mon).load(std::memory_order_acquire);
  while (owner_of(old) == 0) {
    const uint32_t desired = (old & ~uint32_t{VEXA_MONITOR_OWNER_MASK}) | (static_cast<uint32_t>(id) & VEXA_MONITOR_OWNER_MASK);
    if (status_of(mon).compare_exchange_weak(old, desired, std::memory_order_acq_rel)) {
      vexa_assert_text(mon->nest == 1, "mon->nest == 1");
      return true;
    }
  }
  return false;
}

// --- The pool -----------------------------------------------------------------

struct MonitorArray {
  MonitorArray* next;
  int32_t count;
  VexaMonitor monitors[];
};

VexaOSMutex monitor_mutex;
std::atomic<bool> monitor_inited{false};
MonitorArray* monitor_allocated;
VexaMonitor* monitor_freelist;
int32_t array_size = 16;
std::atomic<int64_t> thread_contentions{0};

void ensure_init() {
  if (!monitor_inited.load(std::memory_order_acquire)) vexa_monitor_init();
}

// A free monitor has status 0; one in use never has (its high half starts at
// 0x7FFF). Monitors in use change their status without the pool's mutex.
bool is_free(VexaMonitor* mon) { return status_of(mon).load(std::memory_order_relaxed) == 0; }

void push_free(VexaMonitor* mon) {
  mon->owner_status = 0;
  mon->object_handle = reinterpret_cast<uintptr_t>(monitor_freelist);
  monitor_freelist = mon;
}

void close_wait_list(VexaMonitor* mon) {
  for (VexaMonitorWaiter* w = mon->wait_list; w;) {
    VexaMonitorWaiter* next = w->next;
    vexa_w32event_close(w->event);
    vexaeg_g_free(w);
    w = next;
  }
  mon->wait_list = nullptr;
}

// Returns the monitors of dead objects to the free list, array by array,
// stopping after the first array that yielded any.
void reclaim_dead_monitors() {
  for (MonitorArray* array = monitor_allocated; array; array = array->next) {
    bool yielded = false;
    for (int32_t i = 0; i < array->count; i++) {
      VexaMonitor* mon = &array->monitors[i];
      if (is_free(mon)) continue;
      auto handle = reinterpret_cast<VexaGCHandle>(mon->object_handle);
      if (vexa_gchandle_get_target_internal(handle)) continue;
      close_wait_list(mon);
      vexa_gchandle_free_internal(handle);
      push_free(mon);
      yielded = true;
    }
    if (yielded) return;
  }
}

void grow_pool() {
  const size_t bytes = sizeof(MonitorArray) + sizeof(VexaMonitor) * static_cast<size_t>(array_size);
  auto* array = static_cast<MonitorArray*>(vexaeg_malloc0(bytes));
  array->count = array_size;
  for (int32_t i = array_size - 1; i >= 0; i--) push_free(&array->monitors[i]);
  array_size *= 2;
  MonitorArray** tail = &monitor_allocated;
  while (*tail) tail = &(*tail)->next;
  *tail = array;
}

VexaMonitor* alloc_mon(VexaObject* obj, int32_t owner) {
  ensure_init();
  vexa::OSMutexGuard guard(&monitor_mutex);
  if (!monitor_freelist) reclaim_dead_monitors();
  if (!monitor_freelist) grow_pool();
  VexaMonitor* mon = monitor_freelist;
  monitor_freelist = reinterpret_cast<VexaMonitor*>(mon->object_handle);
  mon->owner_status = VEXA_MONITOR_STATUS_INITIAL | (static_cast<uint32_t>(owner) & VEXA_MONITOR_OWNER_MASK);
  mon->nest = 1;
  mon->hash_code = 0;
  mon->wait_list = nullptr;
  mon->object_handle = reinterpret_cast<uintptr_t>(vexa_gchandle_new_weakref_internal(obj, true));
  return mon;
}

template <typename T, typename Destroy>
void destroy_and_free(T** slot, Destroy destroy) {
  if (!*slot) return;
  destroy(*slot);
  vexaeg_g_free(*slot);
  *slot = nullptr;
}

// A monitor that lost its installation race.
void discard_mon(VexaMonitor* mon) {
  vexa::OSMutexGuard guard(&monitor_mutex);
  vexa_gchandle_free_internal(reinterpret_cast<VexaGCHandle>(mon->object_handle));
  destroy_and_free(&mon->entry_cond, vexa_os_cond_destroy);
  destroy_and_free(&mon->entry_mutex, vexa_os_mutex_destroy);
  vexa_assert_text(mon->wait_list == nullptr, "mon->wait_list == NULL");
  push_free(mon);
}

// --- Inflation ----------------------------------------------------------------

// Inflates the word of an object the caller does not own (or owns through a
// word another thread may change), copying the thin owner and depth or the
// stored hash into a new monitor.
void inflate(VexaObject* obj) {
  VexaMonitor* mon = alloc_mon(obj, 0);
  uintptr_t old = load_word(obj);
  while (!is_inflated(old)) {
    uintptr_t desired = reinterpret_cast<uintptr_t>(mon) | VEXA_LOCK_WORD_INFLATED;
    uint32_t status = mon->owner_status & ~uint32_t{VEXA_MONITOR_OWNER_MASK};
    if (has_hash(old)) {
      mon->hash_code = static_cast<int32_t>(old >> VEXA_LOCK_WORD_HASH_SHIFT);
      mon->nest = 1;
      desired |= VEXA_LOCK_WORD_HASH;
    } else if (is_thin(old)) {
      status |= static_cast<uint32_t>(thin_owner(old)) & VEXA_MONITOR_OWNER_MASK;
      mon->nest = thin_nest(old);
    } else {
      mon->nest = 1;
    }
    status_of(mon).store(status, std::memory_order_relaxed);
    if (cas_word(obj, old, desired)) return;
  }
  discard_mon(mon);
}

// The owner of a thin lock moves it into a monitor at its depth.
void inflate_owned(VexaObject* obj, uintptr_t lw, int32_t id, int32_t nest) {
  VexaMonitor* mon = alloc_mon(obj, id);
  mon->nest = nest;
  if (!cas_word(obj, lw, reinterpret_cast<uintptr_t>(mon) | VEXA_LOCK_WORD_INFLATED)) discard_mon(mon);
}

// --- Blocking -----------------------------------------------------------------

template <typename T, typename Init, typename Destroy>
T* install_once(T** slot, Init init, Destroy destroy) {
  std::atomic_ref<T*> ref(*slot);
  if (T* existing = ref.load(std::memory_order_acquire)) return existing;
  auto* fresh = static_cast<T*>(vexaeg_malloc0(sizeof(T)));
  init(fresh);
  T* expected = nullptr;
  if (ref.compare_exchange_strong(expected, fresh, std::memory_order_acq_rel)) return fresh;
  destroy(fresh);
  vexaeg_g_free(fresh);
  return expected;
}

void ensure_entry_sync(VexaMonitor* mon) {
  install_once(&mon->entry_mutex, [](VexaOSMutex* m) { vexa_os_mutex_init_type(m, PTHREAD_MUTEX_NORMAL); },
               vexa_os_mutex_destroy);
  install_once(&mon->entry_cond, vexa_os_cond_init, vexa_os_cond_destroy);
}

VexaOSMutex* entry_mutex(VexaMonitor* mon) { return std::atomic_ref<VexaOSMutex*>(mon->entry_mutex).load(std::memory_order_acquire); }
VexaOSCond* entry_cond(VexaMonitor* mon) { return std::atomic_ref<VexaOSCond*>(mon->entry_cond).load(std::memory_order_acquire); }

// Taken cooperatively: a busy mutex is waited for in a GC-safe region.
void lock_entry(VexaMonitor* mon) {
  if (vexa_os_mutex_trylock(entry_mutex(mon)) == 0) return;
  VEXA_ENTER_GC_SAFE;
  vexa_os_mutex_lock(entry_mutex(mon));
  VEXA_EXIT_GC_SAFE;
}

// The interrupt callback of a blocked entrant: wakes every sleeper so that
// the interrupted one re-checks.
void signal_monitor(void* data) {
  auto* mon = static_cast<VexaMonitor*>(data);
  vexa_os_mutex_lock(entry_mutex(mon));
  vexa_os_cond_broadcast(entry_cond(mon));
  vexa_os_mutex_unlock(entry_mutex(mon));
}

void set_wait_sleep_join(bool on) {
  VexaInternalThread* thread = vexa_thread_internal_current();
  if (!thread) return;
  if (on)
    vexa_thread_set_state(thread, VEXA_THREAD_STATE_WAIT_SLEEP_JOIN);
  else
    vexa_thread_clr_state(thread, VEXA_THREAD_STATE_WAIT_SLEEP_JOIN);
}

bool abort_or_suspend_requested() {
  VexaInternalThread* thread = vexa_thread_internal_current();
  return thread &&
         vexa_thread_test_state(thread, VEXA_THREAD_STATE_ABORT_REQUESTED | VEXA_THREAD_STATE_SUSPEND_REQUESTED);
}

// Counts the caller as an entrant unless the owner left meanwhile; called
// with `entry_mutex` held.
bool count_entrant(VexaMonitor* mon) {
  uint32_t old = status_of(mon).load(std::memory_order_acquire);
  do {
    // An owner that left before the count went in saw no entrant and will
    // not signal: the caller must try again instead of sleeping.
    if (owner_of(old) == 0) return false;
  } while (!status_of(mon).compare_exchange_weak(old, old + VEXA_MONITOR_ENTRY_COUNT_ONE, std::memory_order_acq_rel));
  return true;
}

void uncount_entrant(VexaMonitor* mon) { status_of(mon).fetch_sub(VEXA_MONITOR_ENTRY_COUNT_ONE, std::memory_order_acq_rel); }

struct SleepResult {
  bool timed_out;
  bool interrupted;
};

// One sleep of a counted entrant on the entry condition, interruptible
// through the registry. An interruption found already pending is consumed
// here too, so a caller that keeps waiting sleeps on the next round.
SleepResult sleep_as_entrant(VexaMonitor* mon, uint32_t w) {
  SleepResult r{false, false};
  set_wait_sleep_join(true);
  bool interrupted = false;
  vexa_thread_info_install_interrupt(signal_monitor, mon, &interrupted);
  if (!interrupted) {
    VEXA_ENTER_GC_SAFE;
    if (w == VEXA_INFINITE_WAIT)
      vexa_os_cond_wait(entry_cond(mon), entry_mutex(mon));
    else
      r.timed_out = vexa_os_cond_timedwait(entry_cond(mon), entry_mutex(mon), w) != 0;
    VEXA_EXIT_GC_SAFE;
  }
  vexa_thread_info_uninstall_interrupt(&r.interrupted);
  r.interrupted = r.interrupted || interrupted;
  set_wait_sleep_join(false);
  return r;
}

uint32_t remaining_ms(uint32_t w, int64_t start) {
  if (w == VEXA_INFINITE_WAIT) return w;
  const int64_t now = vexa_msec_ticks();
  vexa_assert_text(now >= start, "now >= then");
  const int64_t elapsed = now - start;
  return elapsed >= static_cast<int64_t>(w) ? 0 : w - static_cast<uint32_t>(elapsed);
}

int32_t contended_enter(VexaObject* obj, VexaMonitor* mon, uint32_t ms, bool allow_interruption, int32_t id) {
  uint32_t w = ms;
  bool swallowed_interrupt = false;
  for (;;) {
    if (try_take_owner(mon, id)) {
      vexa_profiler_raise_monitor_acquired(obj);
      // An interruption that could not end this enter is raised again for
      // the next alertable wait or checkpoint.
      if (swallowed_interrupt) vexa_thread_info_self_interrupt();
      return 1;
    }
    lock_entry(mon);
    if (!count_entrant(mon)) {
      vexa_os_mutex_unlock(entry_mutex(mon));
      continue;
    }
    const int64_t start = w == VEXA_INFINITE_WAIT ? 0 : vexa_msec_ticks();
    const SleepResult r = sleep_as_entrant(mon, w);
    uncount_entrant(mon);
    vexa_os_mutex_unlock(entry_mutex(mon));
    if (r.timed_out) {
      vexa_profiler_raise_monitor_failed(obj);
      if (swallowed_interrupt) vexa_thread_info_self_interrupt();
      return r.interrupted ? -1 : 0;
    }
    if (r.interrupted) {
      if (allow_interruption || abort_or_suspend_requested()) {
        vexa_profiler_raise_monitor_failed(obj);
        return -1;
      }
      swallowed_interrupt = true;
    }
    w = remaining_ms(w, start);
  }
}

// --- Ownership checks ---------------------------------------------------------

int32_t current_small_id() { return vexa_thread_info_register_small_id(); }

void set_unsynchronized(VexaError* error) {
  vexa_error_set_generic_error(error, "System.Threading", "SynchronizationLockException", "%s", kUnsynchronized);
}

// The caller's monitor for a wait or pulse: a thin lock it owns is inflated
// first when `inflate_thin`; null (with the error set) when the caller does
// not own the lock, null without error for a thin lock left thin.
VexaMonitor* owned_monitor(VexaObject* obj, bool inflate_thin, VexaError* error) {
  const int32_t id = current_small_id();
  uintptr_t lw = load_word(obj);
  if (is_thin(lw) && thin_owner(lw) == id) {
    if (!inflate_thin) return nullptr;
    inflate_owned(obj, lw, id, thin_nest(lw));
    lw = load_word(obj);
  }
  if (is_inflated(lw) && owned_by(monitor_of_word(lw), id)) return monitor_of_word(lw);
  set_unsynchronized(error);
  return nullptr;
}

void append_waiter(VexaMonitor* mon, void* event) {
  auto* waiter = static_cast<VexaMonitorWaiter*>(vexaeg_malloc0(sizeof(VexaMonitorWaiter)));
  waiter->event = event;
  VexaMonitorWaiter** tail = &mon->wait_list;
  while (*tail) tail = &(*tail)->next;
  *tail = waiter;
}

void remove_waiter(VexaMonitor* mon, void* event) {
  for (VexaMonitorWaiter** p = &mon->wait_list; *p; p = &(*p)->next) {
    if ((*p)->event != event) continue;
    VexaMonitorWaiter* found = *p;
    *p = found->next;
    vexaeg_g_free(found);
    return;
  }
}

int32_t address_hash(VexaObject* obj) {
  const auto low = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(obj));
  const uint32_t hash = (low >> 3) * 0x9E3779B1u;
  return static_cast<int32_t>(hash == 0 ? 1 : hash);
}

// Stores the hash in an inflated word's monitor: the first hash stored wins
// and is published before bit 0 announces it.
int32_t store_inflated_hash(VexaObject* obj, int32_t hash) {
  VexaMonitor* mon = monitor_of_word(load_word(obj));
  int32_t expected = 0;
  std::atomic_ref<int32_t> code(mon->hash_code);
  if (!code.compare_exchange_strong(expected, hash, std::memory_order_acq_rel))
    hash = expected;
  uintptr_t lw = load_word(obj);
  while (!has_hash(lw) && !cas_word(obj, lw, lw | VEXA_LOCK_WORD_HASH)) {
  }
  return hash;
}

}  // namespace

extern "C" {

void vexa_monitor_init(void) {
  static std::atomic<bool> started{false};
  bool expected = false;
  if (!started.compare_exchange_strong(expected, true)) {
    while (!monitor_inited.load(std::memory_order_acquire)) vexa_thread_info_yield();
    return;
  }
  vexa_os_mutex_init_recursive(&monitor_mutex);
  monitor_inited.store(true, std::memory_order_release);
}

int32_t vexa_object_hash_internal(VexaObject* obj) {
  if (!obj) return 0;
  uintptr_t lw = load_word(obj);
  if (has_hash(lw)) {
    if (is_inflated(lw)) return std::atomic_ref<int32_t>(monitor_of_word(lw)->hash_code).load(std::memory_order_acquire);
    return static_cast<int32_t>(lw >> VEXA_LOCK_WORD_HASH_SHIFT);
  }
  const int32_t hash = address_hash(obj);
  const uintptr_t hashed = (static_cast<uintptr_t>(static_cast<uint32_t>(hash)) << VEXA_LOCK_WORD_HASH_SHIFT) |
                           VEXA_LOCK_WORD_HASH;
  if (lw == 0) {
    if (cas_word(obj, lw, hashed)) return hash;
    if (has_hash(lw) && !is_inflated(lw)) return static_cast<int32_t>(lw >> VEXA_LOCK_WORD_HASH_SHIFT);
    if (has_hash(lw)) return std::atomic_ref<int32_t>(monitor_of_word(lw)->hash_code).load(std::memory_order_acquire);
    inflate(obj);
  } else if (is_thin(lw)) {
    if (thin_owner(lw) == current_small_id())
      inflate_owned(obj, lw, thin_owner(lw), thin_nest(lw));
    if (!is_inflated(load_word(obj))) inflate(obj);
  }
  return store_inflated_hash(obj, hash);
}

int32_t vexa_object_try_get_hash_internal(VexaObject* obj) {
  if (!obj) return 0;
  const uintptr_t lw = load_word(obj);
  if (!has_hash(lw)) return 0;
  if (is_inflated(lw)) return std::atomic_ref<int32_t>(monitor_of_word(lw)->hash_code).load(std::memory_order_acquire);
  return static_cast<int32_t>(lw >> VEXA_LOCK_WORD_HASH_SHIFT);
}

int32_t vexa_monitor_try_enter_internal(VexaObject* obj, uint32_t ms, bool allow_interruption) {
  if (!obj) return 0;
  const int32_t id = current_small_id();
  uintptr_t lw = load_word(obj);
  if (lw == 0) {
    if (cas_word(obj, lw, thin_word(id))) return 1;
    if (!is_inflated(lw)) inflate(obj);
  } else if (has_hash(lw) && !is_inflated(lw)) {
    inflate(obj);
  } else if (is_thin(lw)) {
    if (thin_owner(lw) != id) {
      inflate(obj);
    } else if (!thin_nest_full(lw)) {
      if (cas_word(obj, lw, lw + (uintptr_t{1} << VEXA_LOCK_WORD_NEST_SHIFT))) return 1;
      vexa_assert_text(is_inflated(lw), "lock_word_is_inflated (old_lw)");
    } else {
      inflate_owned(obj, lw, id, kMaxThinNest);
    }
  }
  return vexa_monitor_try_enter_inflated(obj, ms, allow_interruption, id);
}

int32_t vexa_monitor_try_enter_inflated(VexaObject* obj, uint32_t ms, bool allow_interruption, int32_t id) {
  if (!obj) return 0;
  VexaMonitor* mon = monitor_of_word(load_word(obj));
  if (try_take_owner(mon, id)) return 1;
  if (owned_by(mon, id)) {
    mon->nest++;
    return 1;
  }
  thread_contentions.fetch_add(1, std::memory_order_relaxed);
  if (ms == 0) return 0;
  vexa_profiler_raise_monitor_contention(obj);
  ensure_entry_sync(mon);
  return contended_enter(obj, mon, ms, allow_interruption, id);
}

int32_t vexa_monitor_try_enter_loop_if_interrupted(VexaObject* obj, uint32_t ms, bool allow_interruption,
                                                  bool* lock_taken, VexaError* error) {
  if (!obj) {
    vexa_error_set_argument_null(error, "obj", "%s", "");
    return 0;
  }
  int32_t res = vexa_monitor_try_enter_internal(obj, ms, allow_interruption);
  while (res == -1) {
    VexaObject* exc = nullptr;
    if (vexa_thread_execute_interruption(&exc)) {
      vexa_error_set_exception_instance(error, exc);
      return 0;
    }
    res = vexa_monitor_try_enter_internal(obj, ms, false);
  }
  if (lock_taken) *lock_taken = res == 1;
  return res;
}

void vexa_monitor_exit_inflated(VexaObject* obj) {
  VexaMonitor* mon = monitor_of_word(load_word(obj));
  if (mon->nest > 1) {
    mon->nest--;
    return;
  }
  const uint32_t old = status_of(mon).fetch_and(~uint32_t{VEXA_MONITOR_OWNER_MASK}, std::memory_order_acq_rel);
  if (!has_entrants(old)) return;
  lock_entry(mon);
  VEXA_ENTER_GC_SAFE;
  vexa_os_cond_signal(entry_cond(mon));
  VEXA_EXIT_GC_SAFE;
  vexa_os_mutex_unlock(entry_mutex(mon));
}

void vexa_monitor_exit_internal(VexaObject* obj, VexaError* error) {
  if (!obj) {
    vexa_error_set_argument_null(error, "obj", "%s", "");
    return;
  }
  const int32_t id = current_small_id();
  uintptr_t lw = load_word(obj);
  if (is_inflated(lw)) {
    if (owned_by(monitor_of_word(lw), id)) return vexa_monitor_exit_inflated(obj);
  } else if (is_thin(lw) && thin_owner(lw) == id) {
    const uintptr_t desired = (lw & VEXA_LOCK_WORD_NEST_MASK) ? lw - (uintptr_t{1} << VEXA_LOCK_WORD_NEST_SHIFT) : 0;
    if (!cas_word(obj, lw, desired)) vexa_monitor_exit_inflated(obj);
    return;
  }
  set_unsynchronized(error);
}

void vexa_monitor_pulse(VexaObject* obj, bool all, VexaError* error) {
  if (!obj) {
    vexa_error_set_argument_null(error, "obj", "%s", "");
    return;
  }
  VexaMonitor* mon = owned_monitor(obj, false, error);
  if (!mon) return;  // not owned (error set), or a thin lock, which has no waiters
  do {
    VexaMonitorWaiter* head = mon->wait_list;
    if (!head) return;
    vexa_w32event_set(head->event);
    mon->wait_list = head->next;
    vexaeg_g_free(head);
  } while (all);
}

bool vexa_monitor_wait_checked(VexaObject* obj, uint32_t ms, bool allow_interruption, VexaError* error) {
  if (!obj) {
    vexa_error_set_argument_null(error, "obj", "%s", "");
    return false;
  }
  VexaMonitor* mon = owned_monitor(obj, true, error);
  if (!mon) return false;
  void* event = vexa_w32event_create(false, false);
  if (!event) {
    vexa_error_set_generic_error(error, "System.Threading", "SynchronizationLockException", "%s",
                                 "Failed to set up wait event");
    return false;
  }
  const int32_t id = current_small_id();
  set_wait_sleep_join(true);
  append_waiter(mon, event);
  const int32_t nest = mon->nest;
  mon->nest = 1;
  vexa_monitor_exit_inflated(obj);

  int32_t ret = vexa_w32handle_wait_one(event, ms, true);
  set_wait_sleep_join(false);

  // Interruption stays off after the first interrupted attempt: the request
  // is raised again once the lock is back, without spinning meanwhile.
  int32_t regain = vexa_monitor_try_enter_inflated(obj, VEXA_INFINITE_WAIT, allow_interruption, id);
  bool interrupted = false;
  while (regain == -1) {
    interrupted = true;
    regain = vexa_monitor_try_enter_inflated(obj, VEXA_INFINITE_WAIT, false, id);
  }
  vexa_assert_text(regain == 1, "regain == 1");
  if (interrupted) vexa_thread_info_self_interrupt();
  mon->nest = nest;

  // A pulse may have come between the timeout and the re-acquisition.
  if (ret == VEXA_W32HANDLE_WAIT_RET_TIMEOUT) ret = vexa_w32handle_wait_one(event, 0, false);
  const bool pulsed = ret == VEXA_W32HANDLE_WAIT_RET_SUCCESS_0;
  if (!pulsed) remove_waiter(mon, event);
  vexa_w32event_close(event);
  return pulsed;
}

int64_t vexa_monitor_contention_count(void) { return thread_contentions.load(std::memory_order_relaxed); }

VexaMonitor* vexa_monitor_of(VexaObject* obj) {
  const uintptr_t lw = load_word(obj);
  return is_inflated(lw) ? monitor_of_word(lw) : nullptr;
}

void vexa_monitor_pool_counts(size_t* total, size_t* free_count) {
  ensure_init();
  vexa::OSMutexGuard guard(&monitor_mutex);
  size_t all = 0, unused = 0;
  for (MonitorArray* array = monitor_allocated; array; array = array->next) {
    all += static_cast<size_t>(array->count);
    for (int32_t i = 0; i < array->count; i++) unused += is_free(&array->monitors[i]) ? 1 : 0;
  }
  *total = all;
  *free_count = unused;
}

}  // extern "C"
