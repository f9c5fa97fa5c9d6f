// The start-up calls that runtime initialisation makes into the layers above
// metadata (the collector, runtime services, marshalling, the execution
// engine):
// each prepares its layer once, in the order vexa_init and
// vexa_runtime_init_checked call them.
//
// This header is the one declaration of that seam; those layers define them.
// Until they exist, tests link tests/support/fake-startup-services.cpp.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaDomain VexaDomain;

// The execution engine's thread hooks, which the thread services keep: called
// with the thread's native id and stack end when a runtime-created thread
// starts (with its start function) and when a foreign thread attaches.
typedef void (*VexaThreadStartCB)(intptr_t tid, void* stack_end, void* func);
typedef void (*VexaThreadAttachCB)(intptr_t tid, void* stack_end);

// The collector: its start-up (once; later calls do nothing), then its
// internal calls for the JIT.
void vexa_gc_base_init(void);
void vexa_gc_init_icalls(void);

// Runtime services.
void vexa_w32handle_init(void);
void vexa_w32event_init(void);
void vexa_runtime_init_tls(void);
void vexa_monitor_init(void);
// Installs the runtime's thread-registry hooks (attach, detach, … flags changed).
void vexa_thread_callbacks_init(void);
// Creates the thread layer's locks and events and stores the engine's hooks.
void vexa_thread_init(VexaThreadStartCB start_cb, VexaThreadAttachCB attach_cb);
// Attaches the calling thread as a managed thread of the domain.
void vexa_thread_internal_attach(VexaDomain* domain);
// The calling thread's managed thread object.
typedef struct VexaObject VexaObject;
VexaObject* vexa_thread_current(void);
// Records the entry assembly when none is recorded yet.
typedef struct VexaAssembly VexaAssembly;
void vexa_runtime_ensure_entry_assembly(VexaAssembly* assembly);
// The record itself: set once (true when this call set it), and read (null
// while none is recorded).
bool vexa_runtime_record_entry_assembly(VexaAssembly* assembly);
VexaAssembly* vexa_runtime_get_entry_assembly(void);
// Sets the calling thread's apartment state (the apartment byte of its
// managed thread record): 0 single-threaded, 1 multi-threaded.
enum { VEXA_APARTMENT_STATE_STA = 0, VEXA_APARTMENT_STATE_MTA = 1 };
void vexa_thread_set_apartment_state(uint8_t state);
// Applies the calling thread's apartment state and finishes the set-up of a
// thread that entered managed code from native code.
void vexa_thread_init_apartment_state(void);
void vexa_thread_init_from_native(void);
// Native code entering managed code (and leaving it) through a
// native-to-managed wrapper: attaches a thread that has no thread object as a
// background thread and, under the cooperative and hybrid suspend policies,
// enters a GC-unsafe region whose cookie goes to `*cookie` for the matching
// detach. Both answer nothing else (null).
void* vexa_threads_attach_coop(VexaDomain* domain, void** cookie);
void vexa_threads_detach_coop(void* unused, void** cookie);
// The finalisation and reference-queue locks and the finaliser thread.
void vexa_gc_init(void);
// Marshalling and the engine's JIT-info tables.
void vexa_marshal_init(void);
void vexa_jit_info_tables_init(void);

#ifdef __cplusplus
}
#endif
