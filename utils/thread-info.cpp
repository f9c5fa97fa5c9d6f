// Thread registry (see thread-info.h).
//
// Registration (attach) creates the entry, its handle, resume semaphore and
// stack copy, registers the thread with the suspend back end, asks the
// runtime's attach hook, moves the state from STARTING to RUNNING and inserts
// the entry into `thread_list` under the suspend lock.
//
// Unregistration (detach, exit or the TLS destructor) runs the detach hooks,
// removes the entry under the suspend lock, moves it to DETACHED, then tears
// it down. The thread's TLS slot is cleared before the entry is handed to
// hazardous free, which may free it at once; the small id and the handle are
// kept in locals for the steps that follow.
//
// Interrupts: an entry's `interrupt_token` word is null (not waiting), a token
// {callback, data} installed by an alertable wait, or INTERRUPT_STATE (the
// thread has been interrupted). The interrupter swaps INTERRUPT_STATE in and
// calls the token it took out; the waiter swaps null in when it stops waiting
// and so learns whether it was interrupted.
#include "utils/thread-info.h"

#include <errno.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <new>

#include "utils/hazard-pointer.h"
#include "utils/lazy-init.h"
#include "utils/os-event.h"
#include "utils/os-mutex.h"
#include "utils/refcount.h"
#include "utils/suspend-driver.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info-internal.h"
#include "utils/thread-state.h"
#include "utils/threads-posix.h"

VexaOSSemaphore vexa_global_suspend_semaphore;
VexaOSSemaphore vexa_suspend_semaphore;

// Reference-counted exit event of a thread. It is allocated apart from the entry, so a waiter that
// holds a reference can still use the event after the entry has been freed.
struct VexaThreadHandle {
  VexaRefCount ref;
  VexaOSEvent event;
};

// The wake-up call of one alertable wait. It is freed by whichever side swaps it out of
// `interrupt_token`: the waiter in uninstall, or the interrupter in finish_interrupt.
struct VexaThreadInfoInterruptToken {
  VexaThreadInfoInterruptCallback callback;
  void* data;
};

constinit thread_local VexaThreadInfo* vexa_thread_info_self = nullptr;

namespace {

// All bits set, a value the allocator does not return, so it cannot be mistaken for a token's
// address.
void* const INTERRUPT_STATE = reinterpret_cast<void*>(static_cast<intptr_t>(-1));

// Bytes allocated for each entry, at least sizeof(VexaThreadInfo); a larger value leaves room
// behind the base record.
size_t thread_info_size;
pthread_key_t thread_info_key;
pthread_key_t thread_exited_key;
// Holds the id plus one, because an empty slot reads as null: id 0 is stored as 1, and null
// decodes to -1, meaning no id.
pthread_key_t small_id_key;
std::atomic<bool> vexa_threads_inited;
// Installation copies this table, whereas vexa_runtime_callbacks keeps the caller's pointer, so
// the engine's table must stay alive after it is installed.
VexaThreadInfoCallbacks threads_callbacks;
std::atomic<VexaThreadInfoRuntimeCallbacks*> vexa_runtime_callbacks;
// Stays -1 unless VEXA_SLEEP_ABORT_LIMIT holds an acceptable number.
std::atomic<int32_t> sleep_abort_duration{-1};
VexaOSMutex join_mutex;
// Keyed by pthread id. Attach and detach change it under the suspend lock; vexa_thread_info_lookup
// reads it without that lock and relies on hazard pointers.
VexaLinkedListSet thread_list;

vexa_lazy_init_t sleep_init;
VexaOSMutex sleep_mutex;
VexaOSCond sleep_cond;

void unregister_thread(VexaThreadInfo* info);

// The TLS key and its thread-local copy change together.
void set_thread_info_key(VexaThreadInfo* info) {
  pthread_setspecific(thread_info_key, info);
  vexa_thread_info_self = info;
}

// pthreads empties a slot before calling its destructor, so the entry is put back first:
// unregistration and its hooks expect to find the current thread's entry there. The slot must be
// null again at the end, or pthreads would run the destructor once more.
void thread_info_key_dtor(void* value) {
  auto* info = static_cast<VexaThreadInfo*>(value);
  set_thread_info_key(info);
  unregister_thread(info);
  set_thread_info_key(nullptr);
}

// Puts the marker back after pthreads has cleared it, so destructors that run later still see the
// thread as exiting. pthreads limits the number of destructor passes, so this does not go on
// forever.
void thread_exited_dtor(void*) { pthread_setspecific(thread_exited_key, reinterpret_cast<void*>(1)); }

// A thread that took a small id (for hazard pointers) but is not registered
// returns its id when it ends; a registered thread's unregistration does it.
pthread_once_t small_id_key_once = PTHREAD_ONCE_INIT;

void small_id_dtor(void* value) {
  // Destructor order is unspecified, so the entry may still be registered here. Putting the value
  // back keeps the id usable for the unregistration and earns another destructor pass.
  // `thread_info_key` exists only after initialisation, hence the flag test first.
  if (vexa_threads_inited.load() && pthread_getspecific(thread_info_key) != nullptr) {
    pthread_setspecific(small_id_key, value);
    return;
  }
  auto id = static_cast<int32_t>(reinterpret_cast<intptr_t>(value)) - 1;
  if (id < 0) return;
  // The id goes back into the slot while the hazard pointers are cleared, and the slot is emptied
  // before the id is freed, so this thread no longer claims an id that another may take.
  pthread_setspecific(small_id_key, value);
  VexaHazardPointers* hp = vexa_hazard_pointer_get();
  for (int i = 0; i < HAZARD_POINTER_COUNT; ++i) vexa_hazard_pointer_clear(hp, i);
  pthread_setspecific(small_id_key, nullptr);
  vexa_thread_small_id_free(id);
}

void create_small_id_key() {
  int res = pthread_key_create(&small_id_key, small_id_dtor);
  vexa_assert(res == 0);
}

void thread_handle_destroy(void* data) {
  auto* handle = static_cast<VexaThreadHandle*>(data);
  vexa_os_event_destroy(&handle->event);
  vexaeg_g_free(handle);
}

// The first reference belongs to the entry; unregister_thread drops it, or attach does when the
// runtime refuses the thread.
VexaThreadHandle* thread_handle_new() {
  auto* handle = static_cast<VexaThreadHandle*>(vexaeg_malloc0(sizeof(VexaThreadHandle)));
  vexa_refcount_init(handle, thread_handle_destroy);
  vexa_os_event_init(&handle->event, false);
  return handle;
}

// Frees an entry once no hazard pointer names it.
void free_thread_info(void* p) {
  // The handle reference and the stack copy are not released here: unregister_thread has done that
  // before it hands the entry over.
  auto* info = static_cast<VexaThreadInfo*>(p);
  vexa_os_sem_destroy(&info->resume_semaphore);
  vexa_threads_suspend_free(info);
  vexaeg_g_free(info);
}

void clear_hazard_pointers(VexaHazardPointers* hp) {
  for (int i = 0; i < HAZARD_POINTER_COUNT; ++i) vexa_hazard_pointer_clear(hp, i);
}

void set_small_id_key(int32_t id) {
  // A thread may take a small id before vexa_thread_info_init has run, so the key is created on
  // first use, from whichever path comes first.
  pthread_once(&small_id_key_once, create_small_id_key);
  pthread_setspecific(small_id_key, reinterpret_cast<void*>(static_cast<intptr_t>(id) + 1));
}

// Must run on the entry's own thread, while the entry is live and still in the TLS slot. It is
// reached from an explicit detach or from the slot's destructor.
void unregister_thread(VexaThreadInfo* info) {
  vexa_assert(info);
  vexa_assert(vexa_thread_info_is_current (info));
  vexa_assert(vexa_thread_info_is_live (info));

  // The thread may arrive in a blocking state, and the detach hooks must be free to touch managed
  // memory. The cookie is dropped because this region is not exited: the entry goes on to DETACHED
  // instead.
  VexaStackData stackdata = {&stackdata, "unregister_thread"};
  vexa_threads_enter_gc_unsafe_region_unbalanced_with_info(info, &stackdata);

  vexa_thread_hazardous_try_free_some();

  // Set before the hooks run, so vexa_thread_info_is_exiting already answers true inside them.
  pthread_setspecific(thread_exited_key, reinterpret_cast<void*>(1));
  int32_t small_id = info->small_id;
  set_small_id_key(small_id);

  // A second reference, held by this function. The entry's own one is closed under the lock below,
  // and without this one the event could be destroyed before it is set at the end.
  VexaThreadHandle* handle = info->handle;
  vexa_threads_open_thread_handle(handle);

  if (threads_callbacks.thread_detach != nullptr) threads_callbacks.thread_detach(info);

  // List removal and the move to DETACHED share one hold of the lock, so a thread that walks the
  // list under the lock does not meet a detached entry.
  vexa_thread_info_suspend_lock();
  if (threads_callbacks.thread_detach_with_lock != nullptr) threads_callbacks.thread_detach_with_lock(info);

  vexa_threads_close_thread_handle(info->handle);
  info->handle = nullptr;

  VexaHazardPointers* hp = vexa_hazard_pointer_get();
  bool result = vexa_lls_remove(&thread_list, hp, &info->node);
  clear_hazard_pointers(hp);
  vexa_assert(result);

  vexa_threads_transition_detach(info);
  vexa_thread_info_suspend_unlock();

  // From here on the entry may be freed at any moment: nothing reaches it
  // through the TLS slot any more.
  set_thread_info_key(nullptr);
  vexaeg_g_byte_array_free(info->stackdata, true);
  info->stackdata = nullptr;
  vexa_thread_hazardous_try_free(info, free_thread_info);

  // Freed only after the last hazard pointer work of this function, since another thread can be
  // given the id from here on.
  vexa_thread_small_id_free(small_id);
  pthread_setspecific(small_id_key, nullptr);

  // Signalled last, so a waiter that wakes finds the thread already out of the list and its small
  // id returned.
  vexa_os_event_set(&handle->event);
  vexa_threads_close_thread_handle(handle);
}

void sleep_initialize() {
  vexa_os_mutex_init(&sleep_mutex);
  vexa_os_cond_init(&sleep_cond);
}

// The trylock avoids a region switch when the mutex is free. When it is held, the thread blocks
// inside a GC-safe region, so a suspend need not wait for it.
void sleep_lock() {
  if (vexa_os_mutex_trylock(&sleep_mutex) == 0) return;
  VEXA_ENTER_GC_SAFE;
  vexa_os_mutex_lock(&sleep_mutex);
  VEXA_EXIT_GC_SAFE;
}

// Interrupt callback of an alertable sleep. Since the sleeper holds the mutex from installing its
// token until the condition wait releases it, taking the mutex here keeps the broadcast from
// falling between those two steps and being lost. All sleepers share the one condition, so all
// wake, and those not interrupted go back to waiting.
void sleep_interrupt(void*) {
  sleep_lock();
  VEXA_ENTER_GC_SAFE;
  vexa_os_cond_broadcast(&sleep_cond);
  VEXA_EXIT_GC_SAFE;
  vexa_os_mutex_unlock(&sleep_mutex);
}

// Uses the monotonic clock, so changes to the wall clock do not move a deadline. 12 s and
// 345678901 ns give 12345.
int64_t msec_ticks() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Sleeps for ms milliseconds; an interruption (signal) continues the sleep
// with the time that is left.
void sleep_interruptible_ms(uint32_t ms) {
  // 2500 ms becomes 2 s and 500000000 ns, which keeps the nanosecond field below one second as
  // nanosleep requires.
  struct timespec req = {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  struct timespec rem;
  while (nanosleep(&req, &rem) != 0 && errno == EINTR) req = rem;
}

}  // namespace

// Must run once, before a thread attaches; a second call ends the process. `info_size` may exceed
// the base record but not fall short of it.
extern "C" void vexa_thread_info_init(size_t info_size) {
  if (vexa_threads_inited.load()) {
    fprintf(stderr, "Global threads inited twice\n");
    exit(1);
  }
  vexa_assert(info_size >= sizeof(VexaThreadInfo));
  thread_info_size = info_size;
  vexa_threads_suspend_policy_init();

  pthread_key_create(&thread_info_key, thread_info_key_dtor);
  int res = pthread_key_create(&thread_exited_key, thread_exited_dtor);
  vexa_assert(res == 0);
  pthread_once(&small_id_key_once, create_small_id_key);

  char* limit = vexaeg_g_getenv("VEXA_SLEEP_ABORT_LIMIT");
  if (limit != nullptr) {
    char* end = nullptr;
    errno = 0;
    long value = strtol(limit, &end, 10);
    // Rejects text without digits, trailing characters ("50ms"), overflow and values out of range:
    // 39 is refused, 40 accepted. A rejected value only produces the warning and leaves the limit
    // at -1.
    if (errno != 0 || end == limit || *end != '\0' || value < 40 || value > INT32_MAX)
      vexaeg_g_warning("VEXA_SLEEP_ABORT_LIMIT must be a number >= 40");
    else
      sleep_abort_duration.store(static_cast<int32_t>(value));
    vexaeg_g_free(limit);
  }

  vexa_os_sem_init(&vexa_global_suspend_semaphore, 1);
  vexa_os_sem_init(&vexa_suspend_semaphore, 0);

  vexa_os_mutex_init(&join_mutex);
  vexa_lls_init(&thread_list, nullptr);
  vexa_thread_smr_init();
  vexa_threads_suspend_init();
  vexa_threads_coop_init();

  // Set last, because other functions test this flag before they use the key, the list and the
  // locks created above.
  vexa_threads_inited.store(true, std::memory_order_seq_cst);
}

extern "C" void vexa_thread_info_callbacks_init(VexaThreadInfoCallbacks* callbacks) { threads_callbacks = *callbacks; }

extern "C" void vexa_thread_info_runtime_init(VexaThreadInfoRuntimeCallbacks* callbacks) {
  vexa_runtime_callbacks.store(callbacks);
}

extern "C" void vexa_thread_info_signals_init(void) {}

extern "C" VexaThreadInfoCallbacks* vexa_thread_info_get_callbacks(void) { return &threads_callbacks; }

extern "C" VexaThreadInfoRuntimeCallbacks* vexa_thread_info_get_runtime_callbacks(void) {
  return vexa_runtime_callbacks.load();
}

extern "C" bool vexa_thread_info_is_inited(void) { return vexa_threads_inited.load(); }

extern "C" int32_t vexa_thread_info_sleep_abort_duration(void) { return sleep_abort_duration.load(); }

// Registers the calling thread and returns its entry. A repeated call returns the existing entry;
// null means that the runtime's attach hook refused the thread.
extern "C" VexaThreadInfo* vexa_thread_info_attach(void) {
  if (!vexa_threads_inited.load()) vexa_assertion_message(__FILE__, __LINE__, "vexa_threads_inited");
  auto* info = static_cast<VexaThreadInfo*>(pthread_getspecific(thread_info_key));
  if (info != nullptr) return info;

  // The whole allocation is zeroed but only the base record is constructed, so extra bytes
  // requested through `info_size` start as zero.
  info = new (vexaeg_malloc0(thread_info_size)) VexaThreadInfo();
  // The thread may have taken an id earlier for hazard pointers alone. A refused attach gives the
  // id back only if it was taken here.
  bool had_small_id = vexa_thread_info_get_small_id() >= 0;
  info->small_id = vexa_thread_info_register_small_id();
  info->node.key = static_cast<uintptr_t>(pthread_self());
  info->handle = thread_handle_new();
  vexa_os_sem_init(&info->resume_semaphore, 0);
  // From here the thread can find its own entry, which the suspend back end and the attach hook
  // may need; other threads cannot find it until it is in the list.
  set_thread_info_key(info);

  uint8_t* staddr = nullptr;
  size_t stsize = 0;
  vexa_threads_platform_get_stack_bounds(&staddr, &stsize);
  auto* current = static_cast<uint8_t*>(__builtin_frame_address(0));
  vexa_assert(staddr);
  vexa_assert(stsize);
  if (!((current > staddr) && (current < staddr + stsize)))
    vexa_assertion_message(__FILE__, __LINE__, "(current > *staddr) && (current < *staddr + *stsize)");
  auto pagesize = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  // Rounds down to a page boundary: with 4096-byte pages, 0x12345678 becomes 0x12345000.
  auto* start = reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(staddr) & ~(pagesize - 1));
  info->stack_start_limit = start;
  info->stack_end = start + stsize;

  info->stackdata = vexaeg_g_byte_array_new();
  info->internal_thread_gchandle = nullptr;
  info->profiler_signal_ack.store(1);

  vexa_threads_suspend_register(info);

  // The hook runs before the entry is in the list, so a refusal needs no list removal and the
  // entry can be freed directly, without hazardous free.
  if (threads_callbacks.thread_attach != nullptr && !threads_callbacks.thread_attach(info)) {
    // Refused: undo everything registration set up.
    set_thread_info_key(nullptr);
    vexa_threads_suspend_free(info);
    vexaeg_g_byte_array_free(info->stackdata, true);
    vexa_os_sem_destroy(&info->resume_semaphore);
    vexa_threads_close_thread_handle(info->handle);
    if (!had_small_id) {
      pthread_setspecific(small_id_key, nullptr);
      vexa_thread_small_id_free(info->small_id);
    }
    vexaeg_g_free(info);
    return nullptr;
  }

  // The state leaves STARTING before the insertion, so the entry is RUNNING by the time others can
  // find it in the list.
  vexa_threads_transition_attach(info);

  vexa_thread_info_suspend_lock();
  VexaHazardPointers* hp = vexa_hazard_pointer_get();
  bool result = vexa_lls_insert(&thread_list, hp, &info->node);
  clear_hazard_pointers(hp);
  vexa_assert(result);
  vexa_thread_info_suspend_unlock();
  return info;
}

// Does nothing for a thread that is not registered. Unregistration leaves the TLS slot null, so
// the slot's destructor does not repeat the work when the thread ends.
extern "C" void vexa_thread_info_detach(void) {
  if (!vexa_threads_inited.load()) vexa_assertion_message(__FILE__, __LINE__, "vexa_threads_inited");
  auto* info = static_cast<VexaThreadInfo*>(pthread_getspecific(thread_info_key));
  if (info != nullptr) unregister_thread(info);
}

extern "C" void vexa_thread_info_exit(intptr_t exit_code) {
  if (!vexa_threads_inited.load()) vexa_assertion_message(__FILE__, __LINE__, "vexa_threads_inited");
  vexa_thread_info_detach();
  vexa_threads_platform_exit(exit_code);
}

extern "C" bool vexa_thread_info_is_exiting(void) {
  return vexa_threads_inited.load() && pthread_getspecific(thread_exited_key) == reinterpret_cast<void*>(1);
}

extern "C" VexaThreadInfo* vexa_thread_info_current_unchecked(void) {
  // The key does not exist before initialisation, so it must not be read until the flag is set.
  if (!vexa_threads_inited.load(std::memory_order_relaxed)) return nullptr;
  return static_cast<VexaThreadInfo*>(pthread_getspecific(thread_info_key));
}

extern "C" VexaThreadInfo* vexa_thread_info_current(void) {
  VexaThreadInfo* info = vexa_thread_info_current_unchecked();
  if (info != nullptr) return info;
  if (vexa_threads_inited.load()) {
    // Fallback for an empty TLS slot while the entry is still listed. The protection can be
    // dropped at once because the entry is the caller's own, and only its own thread unregisters
    // it.
    info = vexa_thread_info_lookup(pthread_self());
    clear_hazard_pointers(vexa_hazard_pointer_get());
  }
  vexa_assertf(info, "");
  return info;
}

// On success the entry stays protected by hazard pointer 1, and the caller must clear that slot
// when done with it; until then the entry is not freed. On a miss nothing stays protected.
extern "C" VexaThreadInfo* vexa_thread_info_lookup(pthread_t id) {
  VexaHazardPointers* hp = vexa_hazard_pointer_get();
  if (!vexa_lls_find(&thread_list, hp, static_cast<uintptr_t>(id))) {
    clear_hazard_pointers(hp);
    return nullptr;
  }
  vexa_hazard_pointer_clear(hp, 0);
  vexa_hazard_pointer_clear(hp, 2);
  // The slot holds the address of the list node. Casting it to the entry is valid only while
  // `node` lies at the very start of VexaThreadInfo.
  return static_cast<VexaThreadInfo*>(hp->hazard_pointers[1].load());
}

extern "C" VexaLinkedListSet* vexa_thread_info_list_head(void) { return &thread_list; }

extern "C" bool vexa_thread_info_is_current(VexaThreadInfo* info) {
  return pthread_equal(vexa_thread_info_get_tid(info), pthread_self()) != 0;
}

extern "C" pthread_t vexa_thread_info_get_tid(VexaThreadInfo* info) { return static_cast<pthread_t>(info->node.key); }

// Works for unregistered threads too, and returns the id the thread already has, if there is one.
extern "C" int32_t vexa_thread_info_register_small_id(void) {
  int32_t id = vexa_thread_info_get_small_id();
  if (id >= 0) return id;
  id = vexa_thread_small_id_alloc();
  set_small_id_key(id);
  return id;
}

extern "C" int32_t vexa_thread_info_get_small_id(void) {
  pthread_once(&small_id_key_once, create_small_id_key);
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(pthread_getspecific(small_id_key))) - 1;
}

extern "C" uint32_t vexa_thread_info_get_flags(VexaThreadInfo* info) {
  return info->flags.load(std::memory_order_seq_cst);
}

extern "C" void vexa_thread_info_set_flags(uint32_t flags) {
  VexaThreadInfo* info = vexa_thread_info_current();
  uint32_t old = info->flags.load(std::memory_order_seq_cst);
  if (threads_callbacks.thread_flags_changing != nullptr) threads_callbacks.thread_flags_changing(old, flags);
  uint32_t expected = old;
  while (!info->flags.compare_exchange_weak(expected, flags)) {
  }
  if (threads_callbacks.thread_flags_changed != nullptr) threads_callbacks.thread_flags_changed(old, flags);
}

extern "C" void vexa_thread_info_set_internal_thread_gchandle(VexaThreadInfo* info, VexaGCHandle gchandle) {
  vexa_assert(info);
  vexa_assert(vexa_thread_info_is_current (info));
  info->internal_thread_gchandle = gchandle;
}

extern "C" void vexa_thread_info_unset_internal_thread_gchandle(VexaThreadInfo* info) {
  vexa_assert(info);
  vexa_assert(vexa_thread_info_is_current (info));
  info->internal_thread_gchandle = nullptr;
}

// Null stands for "not set": the function then returns false and leaves `*gchandle` untouched.
// Like the setters, it accepts only the calling thread's own entry.
extern "C" bool vexa_thread_info_try_get_internal_thread_gchandle(VexaThreadInfo* info, VexaGCHandle* gchandle) {
  vexa_assert(info);
  vexa_assert(vexa_thread_info_is_current (info));
  if (info->internal_thread_gchandle == nullptr) return false;
  *gchandle = info->internal_thread_gchandle;
  return true;
}

extern "C" void vexa_thread_info_set_is_async_context(bool async_context) {
  VexaThreadInfo* info = vexa_thread_info_current();
  // Async context does not nest: setting it while it is set fails, but clearing it when it is
  // already clear is allowed.
  if (async_context && info->is_async_context.load())
    vexa_assertion_message(__FILE__, __LINE__, "!async_context || !info->is_async_context");
  info->is_async_context.store(async_context ? 1 : 0);
}

extern "C" bool vexa_thread_info_is_async_context(void) {
  VexaThreadInfo* info = vexa_thread_info_current_unchecked();
  return info != nullptr && info->is_async_context.load() != 0;
}

// `key` indexes the entry's slot array directly, so it must be a valid slot number.
extern "C" void* vexa_thread_info_tls_get(VexaThreadInfo* info, int key) { return info->tls[key]; }

extern "C" void vexa_thread_info_tls_set(VexaThreadInfo* info, int key, void* value) { info->tls[key] = value; }

extern "C" VexaThreadHandle* vexa_threads_open_thread_handle(VexaThreadHandle* handle) {
  return static_cast<VexaThreadHandle*>(vexa_refcount_increment(handle));
}

extern "C" void vexa_threads_close_thread_handle(VexaThreadHandle* handle) {
  if (handle == nullptr) return;
  vexa_refcount_decrement(handle);
}

// Success means that the thread has left the registry, not that its native thread has ended,
// because unregister_thread sets the event while still running on it.
extern "C" int32_t vexa_thread_info_wait_one_handle(VexaThreadHandle* handle, uint32_t timeout, bool alertable) {
  int32_t res = vexa_os_event_wait_one(&handle->event, timeout, alertable);
  if (res != VEXA_OS_EVENT_WAIT_RET_SUCCESS_0 && res != VEXA_OS_EVENT_WAIT_RET_ALERTED &&
      res != VEXA_OS_EVENT_WAIT_RET_TIMEOUT)
    vexaeg_g_error("%s: unknown res value %d", "vexa_thread_info_wait_one_handle", res);
  return res;
}

extern "C" void* vexa_threads_open_native_thread_handle(void) { return nullptr; }

extern "C" void vexa_threads_close_native_thread_handle(void*) {}

extern "C" void vexa_threads_join_lock(void) { vexa_os_mutex_lock(&join_mutex); }

extern "C" void vexa_threads_join_unlock(void) { vexa_os_mutex_unlock(&join_mutex); }

// Call before blocking. If `*interrupted` comes back true, no token was installed, INTERRUPT_STATE
// is left in the word, and the caller should not wait.
extern "C" void vexa_thread_info_install_interrupt(VexaThreadInfoInterruptCallback callback, void* data,
                                                   bool* interrupted) {
  vexa_assert(callback);
  vexa_assert(interrupted);
  *interrupted = false;
  VexaThreadInfo* info = vexa_thread_info_current();
  auto* token = static_cast<VexaThreadInfoInterruptToken*>(vexaeg_malloc0(sizeof(VexaThreadInfoInterruptToken)));
  token->callback = callback;
  token->data = data;
  void* previous = nullptr;
  if (info->interrupt_token.compare_exchange_strong(previous, token)) return;
  vexaeg_g_free(token);
  // The exchange fails only when the word is not null. Anything but INTERRUPT_STATE is then a
  // token from a wait that has not been uninstalled, and waits must not nest.
  if (previous != INTERRUPT_STATE)
    vexaeg_g_error("vexa_thread_info_install_interrupt: previous_token should be INTERRUPT_STATE (%p), but it was %p",
                   INTERRUPT_STATE, previous);
  *interrupted = true;
}

extern "C" void vexa_thread_info_uninstall_interrupt(bool* interrupted) {
  vexa_assert(interrupted);
  *interrupted = false;
  VexaThreadInfo* info = vexa_thread_info_current();
  // The exchange settles who owns the token. If it is still in the word, no interrupter took it
  // and it is freed here; if INTERRUPT_STATE comes out, the interrupter owns the token, and the
  // interruption is consumed by this call.
  void* previous_token = info->interrupt_token.exchange(nullptr);
  if (previous_token == INTERRUPT_STATE) {
    *interrupted = true;
    return;
  }
  vexa_assert(previous_token);
  vexaeg_g_free(previous_token);
}

// First half of an interruption: marks the thread and hands its token to the caller, who must pass
// it to finish_interrupt. Null means that the thread was not waiting or was already interrupted; a
// failed exchange reloads `previous`, so both cases are judged afresh on each turn.
extern "C" VexaThreadInfoInterruptToken* vexa_thread_info_prepare_interrupt(VexaThreadInfo* info) {
  vexa_assert(info);
  void* previous = info->interrupt_token.load();
  do {
    if (previous == INTERRUPT_STATE) return nullptr;
  } while (!info->interrupt_token.compare_exchange_weak(previous, INTERRUPT_STATE));
  return static_cast<VexaThreadInfoInterruptToken*>(previous);
}

extern "C" void vexa_thread_info_finish_interrupt(VexaThreadInfoInterruptToken* token) {
  if (token == nullptr) return;
  vexa_assert(token->callback);
  // The waiter does not wait for this call and may have returned already, so `data` must not point
  // into its stack frame.
  token->callback(token->data);
  vexaeg_g_free(token);
}

extern "C" void vexa_thread_info_self_interrupt(void) {
  VexaThreadInfo* info = vexa_thread_info_current();
  void* previous = info->interrupt_token.exchange(INTERRUPT_STATE);
  void* token = previous == INTERRUPT_STATE ? nullptr : previous;
  // The calling thread is running, not waiting, so finding a token here would mean that a wait was
  // left installed. Repeating a self-interrupt is harmless.
  vexa_assert(!token);
}

extern "C" void vexa_thread_info_clear_self_interrupt(void) {
  VexaThreadInfo* info = vexa_thread_info_current();
  void* previous_token = INTERRUPT_STATE;
  // If the word is already null, the exchange fails and loads null into `previous_token`, which
  // the assertion accepts; an installed token would fail it.
  info->interrupt_token.compare_exchange_strong(previous_token, nullptr);
  vexa_assert(previous_token == NULL || previous_token == INTERRUPT_STATE);
}

extern "C" void vexa_thread_info_describe_interrupt_token(VexaThreadInfo* info, GString* text) {
  void* token = info->interrupt_token.load();
  if (token == nullptr)
    vexaeg_g_string_append(text, "not waiting");
  else if (token == INTERRUPT_STATE)
    vexaeg_g_string_append(text, "interrupted state");
  else
    vexaeg_g_string_append(text, "waiting");
}

extern "C" void vexa_thread_info_yield(void) { vexa_threads_platform_yield(); }

extern "C" void vexa_thread_info_usleep(uint64_t us) {
  VEXA_ENTER_GC_SAFE;
  vexaeg_g_usleep(static_cast<unsigned long>(us));
  VEXA_EXIT_GC_SAFE;
}

// Zero only yields. With a null `alerted` the sleep ignores interrupt tokens and runs its full
// time; otherwise it is an alertable wait on the shared condition, which returns 0 on timeout.
extern "C" uint32_t vexa_thread_info_sleep(uint32_t ms, bool* alerted) {
  if (ms == 0) {
    vexa_thread_info_yield();
    VexaThreadInfo* info = vexa_thread_info_current();
    // Reports a pending interruption without consuming it: the word keeps INTERRUPT_STATE.
    return info->interrupt_token.load() == INTERRUPT_STATE ? VEXA_THREAD_INFO_SLEEP_INTERRUPTED : 0;
  }

  if (alerted == nullptr) {
    VEXA_ENTER_GC_SAFE;
    if (ms == VEXA_OS_EVENT_INFINITE) {
      for (;;) sleep(UINT32_MAX);
    }
    sleep_interruptible_ms(ms);
    VEXA_EXIT_GC_SAFE;
    return 0;
  }

  *alerted = false;
  int64_t deadline = ms != VEXA_OS_EVENT_INFINITE ? msec_ticks() + ms : 0;
  vexa_lazy_initialize(&sleep_init, sleep_initialize);
  sleep_lock();
  for (;;) {
    int64_t remaining = 0;
    if (ms != VEXA_OS_EVENT_INFINITE) {
      // Computed again on each turn, since wake-ups meant for other sleepers end the wait early. A
      // 500 ms sleep begun at tick 10000 has deadline 10500; woken at 10200, it waits 300 ms more.
      remaining = deadline - msec_ticks();
      if (remaining <= 0) {
        vexa_os_mutex_unlock(&sleep_mutex);
        return 0;
      }
    }
    bool interrupted;
    vexa_thread_info_install_interrupt(sleep_interrupt, nullptr, &interrupted);
    if (interrupted) {
      vexa_os_mutex_unlock(&sleep_mutex);
      return VEXA_THREAD_INFO_SLEEP_INTERRUPTED;
    }
    // The region also covers taking the mutex again after the wake-up, which can block as well.
    VEXA_ENTER_GC_SAFE;
    vexa_os_cond_timedwait(&sleep_cond, &sleep_mutex,
                           ms == VEXA_OS_EVENT_INFINITE ? VEXA_INFINITE_WAIT : static_cast<uint32_t>(remaining));
    VEXA_EXIT_GC_SAFE;
    // Uninstalling tells this thread's interruption apart from a timeout or another sleeper's
    // broadcast. If it was not interrupted, the loop checks the deadline and installs a fresh
    // token.
    vexa_thread_info_uninstall_interrupt(&interrupted);
    if (interrupted) {
      *alerted = true;
      break;
    }
  }
  vexa_os_mutex_unlock(&sleep_mutex);
  return VEXA_THREAD_INFO_SLEEP_INTERRUPTED;
}
