// The collector's runtime-side entry points that the rest of the runtime
// calls: thread hooks of the registry, stopping the world outside a
// collection, the GC events and the execution engine's hook table, the
// finalisation and ephemeron glue, and the filler class's vtable, which
// start-up builds as soon as the root domain exists.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "metadata/gc-client/joinable-threads.h"
#include "metadata/objects/sgen-client.h"
#include "utils/collector-services.h"

struct VexaThreadInfo;
struct VexaClass;
typedef struct VexaObject VexaObject;

// GC event values raised to profilers (1 to 4 are never raised).
enum VexaGCEvent {
  VEXA_GC_EVENT_COLLECTION_BEGIN = 0,
  VEXA_GC_EVENT_COLLECTION_END = 5,
  VEXA_GC_EVENT_WORLD_STOPPING = 6,
  VEXA_GC_EVENT_WORLD_STOPPED = 7,
  VEXA_GC_EVENT_WORLD_RESTARTING = 8,
  VEXA_GC_EVENT_WORLD_RESTARTED = 9,
  VEXA_GC_EVENT_WORLD_LOCKED = 10,
  VEXA_GC_EVENT_WORLD_UNLOCKED = 11,
};

// The execution engine's hooks for the collector, in this order.
struct VexaGCCallbacks {
  void* (*thread_attach_hook)(void);
  void (*thread_detach_hook)(void* engine_thread_data);
  void (*thread_suspend_hook)(void* engine_thread_data, void* sigctx, VexaContext* ctx);
  void (*thread_mark_hook)(void* engine_thread_data, void* stack_start, void* stack_end, bool precise,
                           ScanCopyContext* ctx);
  void* (*get_provenance_hook)(void);
  void (*interp_mark_hook)(VexaThreadInfo* info, void (*pin)(void* slot, void* arg), void* arg, bool precise);
};

// The embedder's finaliser callbacks (version 1).
struct VexaGCFinalizerCallbacks {
  int32_t version;
  bool (*is_class_finalization_aware)(VexaClass* klass);
  void (*object_queued_for_finalization)(VexaObject* object);
};

extern "C" {
// Registry hooks: attach returns the entry (non-null: attached).
VexaThreadInfo* vexa_gc_thread_attach(VexaThreadInfo* info);
void vexa_gc_thread_detach(VexaThreadInfo* info);
void vexa_gc_thread_detach_with_lock(VexaThreadInfo* info);
bool vexa_gc_thread_in_critical_region(VexaThreadInfo* info);
void vexa_gc_skip_thread_changing(bool skip);
void vexa_gc_skip_thread_changed(bool skip);
void sgen_disable_native_stack_scan(void);
// The "stack-mark=" option: false asks for precise stack marking, which
// falls back to conservative scanning (with a message) without an engine hook.
void vexa_sgen_set_conservative_stack_mark(bool conservative);

// Every thread whose registry flags have none of the mask's bits parked (no
// events, no toggle-reference processing, no stack records), and resumed.
void vexa_stop_world(uint32_t flags_mask);
void vexa_restart_world(uint32_t flags_mask);
// 100 ns ticks since the end of the last pause; 0 before the first.
int64_t vexa_time_since_last_stw(void);
void vexa_sgen_init_stw(void);


void vexa_gc_set_gc_callbacks(VexaGCCallbacks* callbacks);
VexaGCCallbacks* vexa_gc_get_gc_callbacks(void);
void vexa_sgen_register_moved_object(void* old_address, void* new_address);
void vexa_sgen_gc_event_moves(void);
void vexa_sgen_gc_event_resize(void);

// Native allocation and the store barriers are the collector services'
// (utils/collector-services.h): null when out of memory (or, for arrays and
// strings, a size that would overflow when aligned); the length fields are set
// before any collection can see the object; only slots outside the nursery
// mark cards. (Ephemeron arrays: utils/collector-services.h.)
// True when compiled barriers may skip stores of values outside the nursery.
int vexa_gc_card_table_nursery_check(void);

void vexa_gc_register_finalizer_callbacks(VexaGCFinalizerCallbacks* callbacks);
bool sgen_is_object_alive_for_current_gen(GCObject* object);
// Builds the filler class's vtable; start-up calls it once the root domain
// exists, before any managed allocation. Idempotent.
void vexa_sgen_init_array_fill_vtable(void);
// The filler vtable the filler path writes (it asserts one was set).
void sgen_client_set_array_fill_vtable(GCVTable vtable);
GCVTable sgen_client_get_array_fill_vtable(void);
}
