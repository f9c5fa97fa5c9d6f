// The thread registry: one VexaThreadInfo per native thread that runs runtime
// or managed code.
//
// An entry is reached by its own thread through a TLS key and by every other
// thread through `thread_list`, a lock-free ordered set keyed by the native
// thread id (pthread_t) and read under hazard pointers. Entries are inserted
// and removed only while the suspend lock is held, so a suspend initiator,
// which holds that lock, sees a stable set; an entry is freed only through
// hazardous free.
//
// The entry is allocated zero-filled with the size the collector gives at
// initialisation: the collector's per-thread record begins with a
// VexaThreadInfo and continues with its own fields.
//
// The registry calls the layers above it only through the two hook tables of
// utils/thread-hooks.h, filled at start-up.
#pragma once

#include <pthread.h>
#include <stddef.h>
#include <stdint.h>

#include <atomic>
#include <type_traits>

#include "eglib/glib.h"
#include "utils/collector-services.h"
#include "utils/context.h"
#include "utils/critical-region.h"
#include "utils/linked-list-set.h"
#include "utils/os-semaphore.h"
#include "utils/thread-hooks.h"

// Indexes of the entry's `tls` slots.
enum VexaTlsKey {
  TLS_KEY_DOMAIN = 0,
  TLS_KEY_JIT_TLS = 1,
  TLS_KEY_LMF_ADDR = 2,
  TLS_KEY_SGEN_THREAD_INFO = 3,
  TLS_KEY_THREAD = 4,
  TLS_KEY_NUM = 5
};

// A thread handle: others wait on `event`, which is set when the thread
// unregisters. Reference-counted; created with count 1.
struct VexaOSEvent;
typedef struct VexaThreadHandle VexaThreadHandle;

// Flag bit 0: the collector skips the thread; bit 1: a sampling profiler
// sends the thread no sampling signal.
enum { VEXA_THREAD_INFO_FLAGS_NO_GC = 1, VEXA_THREAD_INFO_FLAGS_NO_SAMPLE = 2 };

struct VexaThreadInfo {
  VexaLinkedListSetNode node;  // key: the native thread id
  int32_t small_id;
  uint32_t native_handle;  // Mach thread port
  std::atomic<int32_t> thread_state;
  std::atomic<uint32_t> flags;
  void* stack_start_limit;
  void* stack_end;
  VexaOSSemaphore resume_semaphore;
  std::atomic<int32_t> suspend_can_continue;
  GByteArray* stackdata;
  // 0: captured by the thread itself (self-suspension, GC-safe region);
  // 1: captured by the initiator during an asynchronous suspend.
  VexaThreadUnwindState thread_saved_state[2];
  VexaThreadInfoAsyncTarget async_target;
  void* user_data;
  std::atomic<int32_t> inside_critical_region;
  std::atomic<int32_t> is_async_context;
  void* tls[TLS_KEY_NUM];
  VexaThreadHandle* handle;
  std::atomic<void*> interrupt_token;
  void* handle_stack;
  VexaGCHandle internal_thread_gchandle;
  std::atomic<int32_t> profiler_signal_ack;
  // Set by the creator of a runtime thread: such a thread is joined after it
  // has left the collector.
  int32_t runtime_thread;
};

static_assert(std::is_standard_layout_v<VexaThreadInfo>);
static_assert(std::is_trivially_destructible_v<VexaThreadInfo>);
static_assert(offsetof(VexaThreadInfo, node) == 0);

// Result of an alertable sleep that was interrupted (the wait-I/O-completion code).
#define VEXA_THREAD_INFO_SLEEP_INTERRUPTED 192

typedef void (*VexaThreadInfoInterruptCallback)(void* data);
typedef struct VexaThreadInfoInterruptToken VexaThreadInfoInterruptToken;

extern "C" {
// Initialisation and hooks.
void vexa_thread_info_init(size_t thread_info_size);
void vexa_thread_info_signals_init(void);
bool vexa_thread_info_is_inited(void);

// Registration.
VexaThreadInfo* vexa_thread_info_attach(void);
void vexa_thread_info_detach(void);
[[noreturn]] void vexa_thread_info_exit(intptr_t exit_code);
bool vexa_thread_info_is_exiting(void);

// Lookup.
VexaThreadInfo* vexa_thread_info_current_unchecked(void);
VexaThreadInfo* vexa_thread_info_current(void);
// The calling thread's entry from the registration's thread-local copy of the
// TLS key: a plain load for hot paths, null before registration and after
// unregistration (where vexa_thread_info_current still searches the list).
extern constinit thread_local VexaThreadInfo* vexa_thread_info_self;
inline VexaThreadInfo* vexa_thread_info_current_fast(void) {
  VexaThreadInfo* info = vexa_thread_info_self;
  return G_LIKELY(info != nullptr) ? info : vexa_thread_info_current();
}
VexaThreadInfo* vexa_thread_info_lookup(pthread_t id);
VexaLinkedListSet* vexa_thread_info_list_head(void);
bool vexa_thread_info_is_current(VexaThreadInfo* info);
pthread_t vexa_thread_info_get_tid(VexaThreadInfo* info);

// Entry data.
uint32_t vexa_thread_info_get_flags(VexaThreadInfo* info);
void vexa_thread_info_set_flags(uint32_t flags);
void vexa_thread_info_set_internal_thread_gchandle(VexaThreadInfo* info, VexaGCHandle gchandle);
void vexa_thread_info_unset_internal_thread_gchandle(VexaThreadInfo* info);
bool vexa_thread_info_try_get_internal_thread_gchandle(VexaThreadInfo* info, VexaGCHandle* gchandle);
void vexa_thread_info_set_is_async_context(bool async_context);
bool vexa_thread_info_is_async_context(void);
void* vexa_thread_info_tls_get(VexaThreadInfo* info, int key);
void vexa_thread_info_tls_set(VexaThreadInfo* info, int key, void* value);

// Handles.
VexaThreadHandle* vexa_threads_open_thread_handle(VexaThreadHandle* handle);
void vexa_threads_close_thread_handle(VexaThreadHandle* handle);
int32_t vexa_thread_info_wait_one_handle(VexaThreadHandle* handle, uint32_t timeout, bool alertable);
void* vexa_threads_open_native_thread_handle(void);
void vexa_threads_close_native_thread_handle(void* handle);
void vexa_threads_join_lock(void);
void vexa_threads_join_unlock(void);

// Interrupts.
void vexa_thread_info_install_interrupt(VexaThreadInfoInterruptCallback callback, void* data, bool* interrupted);
void vexa_thread_info_uninstall_interrupt(bool* interrupted);
VexaThreadInfoInterruptToken* vexa_thread_info_prepare_interrupt(VexaThreadInfo* info);
void vexa_thread_info_finish_interrupt(VexaThreadInfoInterruptToken* token);
void vexa_thread_info_self_interrupt(void);
void vexa_thread_info_clear_self_interrupt(void);
void vexa_thread_info_describe_interrupt_token(VexaThreadInfo* info, GString* text);

// Waiting.
void vexa_thread_info_yield(void);
void vexa_thread_info_usleep(uint64_t us);
uint32_t vexa_thread_info_sleep(uint32_t ms, bool* alerted);

// The suspend initiator's wait limit in milliseconds (-1: none).
int32_t vexa_thread_info_sleep_abort_duration(void);
}
