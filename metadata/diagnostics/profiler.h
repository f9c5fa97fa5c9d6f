// The profiler interface: installed profilers are handles in a list that only
// grows (published with release stores, read without locks); every event has
// a raise function that calls each handle's callback for it once start-up has
// loaded the profilers, and a listener count that callers test before they
// prepare an event's arguments. Events: metadata/diagnostics/profiler-events.def.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <atomic>

#include "utils/os-mutex.h"
#include "utils/os-semaphore.h"
#include "utils/profiler-events.h"

extern "C" {

typedef struct VexaDomain VexaDomain;
typedef struct VexaMethod VexaMethod;
typedef struct VexaJitInfo VexaJitInfo;
typedef struct VexaVTable VexaVTable;
typedef struct VexaObject VexaObject;
typedef struct VexaProfilerCallContext VexaProfilerCallContext;
typedef struct _VexaProfiler VexaProfiler;  // a profiler's own data
typedef struct VexaProfilerHandle VexaProfilerHandle;

typedef int (*VexaProfilerCoverageFilterCallback)(VexaProfiler* prof, VexaMethod* method);
typedef uint32_t (*VexaProfilerCallInstrumentationFilterCallback)(VexaProfiler* prof, VexaMethod* method);

#define VEXA_PROFILER_EVENT(word, name, params, ...) \
  typedef void (*VexaProfiler_##name##_Callback)(VexaProfiler * prof __VA_OPT__(, ) VEXA_PROFILER_PARAMS params);
#define VEXA_PROFILER_PARAMS(...) __VA_ARGS__
#define VEXA_PROFILER_NO_EVENT(word)
#include "metadata/diagnostics/profiler-events.def"
#undef VEXA_PROFILER_EVENT
#undef VEXA_PROFILER_NO_EVENT

// One installed profiler, pointer-sized words in this order.
struct VexaProfilerHandle {
  std::atomic<VexaProfilerHandle*> next;
  VexaProfiler* prof;
  void* unused;
  std::atomic<VexaProfilerCoverageFilterCallback> coverage_filter;
  std::atomic<VexaProfilerCallInstrumentationFilterCallback> call_instrumentation_filter;
#define VEXA_PROFILER_EVENT(word, name, params, ...) std::atomic<VexaProfiler_##name##_Callback> name##_cb;
#define VEXA_PROFILER_NO_EVENT(word) std::atomic<void*> no_event_##word;
#include "metadata/diagnostics/profiler-events.def"
#undef VEXA_PROFILER_EVENT
#undef VEXA_PROFILER_NO_EVENT
};

// The call-context accessors JIT start-up installs: each copies a value out
// of an event's call context (null when there is none), and the copies are
// freed with the last one.
typedef void (*VexaProfilerContextEnableFunc)(void);
typedef void* (*VexaProfilerContextValueFunc)(VexaProfilerCallContext* context);
typedef void* (*VexaProfilerContextIndexedFunc)(VexaProfilerCallContext* context, uint32_t index);
typedef void (*VexaProfilerContextFreeFunc)(void* buffer);

typedef struct {
  std::atomic<int32_t> startup_done;
  std::atomic<VexaProfilerHandle*> profilers;
  int32_t code_coverage;
  VexaOSMutex coverage_mutex;
  void* coverage_hash;  // method -> coverage record (GHashTable)
  VexaProfilerHandle* sampling_owner;
  VexaOSSemaphore sampling_semaphore;
  int32_t sample_mode;
  uint32_t sample_freq;
  int32_t allocations;
  int32_t call_contexts;
  VexaProfilerContextEnableFunc context_enable;
  VexaProfilerContextValueFunc context_get_this;
  VexaProfilerContextIndexedFunc context_get_argument;
  VexaProfilerContextIndexedFunc context_get_local;
  VexaProfilerContextValueFunc context_get_result;
  VexaProfilerContextFreeFunc context_free_buffer;
  // Listeners per event word, 5 to 67.
#define VEXA_PROFILER_EVENT(word, name, params, ...) std::atomic<int32_t> name##_count;
#define VEXA_PROFILER_NO_EVENT(word) std::atomic<int32_t> no_event_count_##word;
#include "metadata/diagnostics/profiler-events.def"
#undef VEXA_PROFILER_EVENT
#undef VEXA_PROFILER_NO_EVENT
} VexaProfilerState;

extern VexaProfilerState vexa_profiler_state;

// Loading (start-up): one description "NAME[:options]" per call, then started.
void vexa_profiler_load(const char* desc);
void vexa_profiler_started(void);

// A new handle for a profiler's data, at the head of the list, and its callbacks.
VexaProfilerHandle* vexa_profiler_create(VexaProfiler* prof);
void vexa_profiler_set_coverage_filter_callback(VexaProfilerHandle* handle, VexaProfilerCoverageFilterCallback cb);
void vexa_profiler_set_call_instrumentation_filter_callback(VexaProfilerHandle* handle,
                                                            VexaProfilerCallInstrumentationFilterCallback cb);
#define VEXA_PROFILER_EVENT(word, name, params, ...)                                                     \
  void vexa_profiler_set_##name##_callback(VexaProfilerHandle* handle, VexaProfiler_##name##_Callback cb); \
  void vexa_profiler_raise_##name params;
#define VEXA_PROFILER_NO_EVENT(word)
#include "metadata/diagnostics/profiler-events.def"
#undef VEXA_PROFILER_EVENT
#undef VEXA_PROFILER_NO_EVENT

// Legacy installation (the Objective-C bridge's GC events).
typedef void (*VexaLegacyProfileGCFunc)(void* client, uint32_t event, uint32_t generation, uint32_t is_serial);
typedef void (*VexaLegacyProfileGCResizeFunc)(void* client, int64_t new_size);
void vexa_profiler_install(void* client, void* second);
void vexa_profiler_install_gc(VexaLegacyProfileGCFunc callback, VexaLegacyProfileGCResizeFunc heap_resize_callback);

// Queries of the JIT.
uint32_t vexa_profiler_get_call_instrumentation_flags(VexaMethod* method);
int vexa_profiler_coverage_instrumentation_enabled(VexaMethod* method);
void* vexa_profiler_coverage_alloc(VexaMethod* method, uint32_t entries);
int vexa_profiler_get_sample_mode(VexaProfilerHandle* handle, int32_t* mode, uint32_t* frequency);
int vexa_profiler_sampling_enabled(void);
void vexa_profiler_sampling_thread_wait(void);
// Wakes the sampling thread from its wait (a changed sample mode, or the
// sampler's shutdown).
void vexa_profiler_sampling_thread_post(void);
// The counters compiled code bumps for the allocation and clause events.
void* vexa_profiler_allocation_count_address(void);
void* vexa_profiler_clause_count_address(void);
}
