// The calling thread's managed thread object, made and attached when the
// thread enters managed code without one (vexa_thread_internal_attach and
// vexa_thread_current of metadata/services/startup-services.h are its entry
// points for start-up; vexa_threads_attach_coop and vexa_threads_detach_coop
// there, the native-to-managed wrappers').
#pragma once

#include <atomic>

#include "metadata/services/startup-services.h"
#include "metadata/threads/internal-thread.h"
#include "metadata/threads/thread-attach.h"
#include "utils/error.h"

typedef struct VexaDomain VexaDomain;

extern "C" {
// The calling thread's thread object, registering and attaching the thread
// with a new mature object first when it has none.
VexaInternalThread* vexa_thread_internal_attach_current(void);
// A new thread object whose native thread runs `func` (`arg`); null with
// `error` set when the thread could not be started.
VexaInternalThread* vexa_thread_create_internal(VexaThreadNativeStart func, void* arg, uint32_t flags,
                                                VexaError* error);
// Thread.CurrentThread: the calling thread's object, null when unattached.
VexaObject* ves_icall_System_Threading_Thread_GetCurrentThread(void);
}

// The core library's method `name` of `klass` with `param_count` parameters
// (-1: any), looked up once into `cache` for the runtime's own calls into
// managed code (StartCallback, OnThreadExiting, OnProcessExit); a failed
// lookup stops the process, a missing method with `missing_assertion`.
VexaMethod* vexa_threads_method_once(std::atomic<VexaMethod*>* cache, VexaClass* klass, const char* name,
                                     int param_count, const char* missing_assertion);
