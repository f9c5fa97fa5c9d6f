// Native threads becoming managed threads and back.
//
// A thread attaches with a managed thread record: the record is bound to
// the registry entry (a strong GC handle, the thread handle, native and small
// ids), becomes the calling thread's current record, moves from the table of
// starting threads into the thread table (native id → record) and gets its
// thread-static buckets; the root domain becomes its current domain.
// Detaching undoes each step, marks the record stopped, withdraws its pending
// interruptions, queues its managed exit notification for the finaliser
// thread and, for a runtime-created thread, lists it as about to become
// joinable. `create_thread` first joins the runtime threads that have ended,
// then starts a native thread for a record and waits on a semaphore until
// the new thread has attached (or failed to), so the creator learns the
// outcome.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "metadata/services/startup-services.h"
#include "metadata/threads/internal-thread.h"

enum VexaThreadCreateFlags {
  VEXA_THREAD_CREATE_FLAGS_NONE = 0,
  VEXA_THREAD_CREATE_FLAGS_POOL_WORKER = 1,
  VEXA_THREAD_CREATE_FLAGS_DEBUGGER = 2,
  VEXA_THREAD_CREATE_FLAGS_FORCE_CREATE = 4,
  VEXA_THREAD_CREATE_FLAGS_PLATFORM_STACK = 8,
  VEXA_THREAD_CREATE_FLAGS_EVENT_LOOP = 16,
};

typedef void (*VexaThreadNativeStart)(void* arg);
// The start and attach hooks are the engine's (VexaThreadStartCB and
// VexaThreadAttachCB, metadata/services/startup-services.h); the clean-up
// hook is called with the thread's native id when a thread detaches.
typedef void (*VexaThreadCleanupHook)(uint64_t tid);

extern "C" {
void vexa_thread_set_hooks(VexaThreadStartCB start_cb, VexaThreadAttachCB attach_cb);
void vexa_threads_install_cleanup(VexaThreadCleanupHook cleanup);
// Runs the engine's attach hook (if installed) for a foreign thread that has
// just attached.
void vexa_thread_run_attach_hook(VexaInternalThread* thread);

bool vexa_thread_attach_internal(VexaInternalThread* thread, bool force_attach);
void vexa_thread_detach_internal(VexaInternalThread* thread);

// Starts a native thread that attaches `thread` and runs `start_func`
// (`start_arg`); false when the thread could not be created or attach was
// refused. Once shutdown has begun, a create without FORCE_CREATE does not
// return: the calling thread detaches and ends.
bool vexa_thread_create_for_record(VexaInternalThread* thread, VexaThreadNativeStart start_func, void* start_arg,
                                   size_t stack_size, uint32_t flags);
// The stack size create asks the platform for (0: the platform's default).
size_t vexa_thread_create_stack_size(size_t requested, uint32_t flags);

// The record of a native id in the thread table, or null.
VexaInternalThread* vexa_threads_lookup(uint64_t native_id);
int32_t vexa_threads_count(void);
// Up to `max` records of the thread table, each with a new strong GC handle
// in `handles` (freed by the caller); answers how many.
int vexa_threads_collect(VexaInternalThread** threads, int max, VexaGCHandle* handles);

// Shutdown of the thread layer: afterwards attaching without force fails.
// The first call marks it; a later one detaches and ends the calling thread.
void vexa_threads_set_shutting_down(void);
bool vexa_threads_is_shutting_down(void);
// A runtime thread's exit, and attaching a foreign native thread
// (background, left GC-safe); the JIT's thread state calls them.
[[noreturn]] void vexa_thread_exit(void);
// Detaches the calling thread from the runtime and the registry when it is
// ending and still attached; true when it did.
bool vexa_thread_detach_if_exiting(void);
typedef struct VexaDomain VexaDomain;
void vexa_thread_attach_external_native_thread(VexaDomain* domain, int background);
}
