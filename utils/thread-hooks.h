// The hooks through which the thread registry calls the layers above it, two
// tables with a fixed slot order that start-up fills and installs before
// threads register: VexaThreadInfoCallbacks (runtime services: attach and
// detach, critical regions, flag changes) and VexaThreadInfoRuntimeCallbacks
// (execution engine: capturing a thread's state, running a callback on a
// resumed thread). The saved-state record the engine's hooks fill is declared
// here with them.
//
// This header is the one declaration of that seam. Until the runtime services
// and the engine exist, tests install the fake tables of
// tests/support/fake-thread-hooks.cpp.
#pragma once

#include <stdint.h>

#include "utils/context.h"

struct VexaThreadInfo;

// Unwind data the execution engine stores in a saved state.
enum { VEXA_UNWIND_DATA_DOMAIN = 0, VEXA_UNWIND_DATA_LMF = 1, VEXA_UNWIND_DATA_JIT_TLS = 2, VEXA_UNWIND_DATA_LAST = 3 };

typedef struct {
  VexaContext ctx;
  void* unwind_data[VEXA_UNWIND_DATA_LAST];
  int32_t valid;
  void* gc_stackdata;
  int32_t gc_stackdata_size;
} VexaThreadUnwindState;

typedef void (*VexaThreadInfoAsyncTarget)(void* user_data);

// Hooks into the runtime services, slot order fixed.
typedef struct {
  bool (*thread_attach)(VexaThreadInfo* info);
  void (*thread_detach)(VexaThreadInfo* info);
  void (*thread_detach_with_lock)(VexaThreadInfo* info);
  bool (*ip_in_critical_region)(void* ip);
  bool (*thread_in_critical_region)(VexaThreadInfo* info);
  void (*thread_flags_changing)(uint32_t old_flags, uint32_t new_flags);
  void (*thread_flags_changed)(uint32_t old_flags, uint32_t new_flags);
} VexaThreadInfoCallbacks;

// Hooks into the execution engine, slot order fixed.
typedef struct {
  void (*setup_async_callback)(VexaContext* ctx, VexaThreadInfoAsyncTarget func, void* user_data);
  bool (*thread_state_init_from_sigctx)(VexaThreadUnwindState* state, void* sigctx);
  bool (*thread_state_init_from_handle)(VexaThreadUnwindState* state, VexaThreadInfo* info, void* sigctx);
  void (*thread_state_init)(VexaThreadUnwindState* state);
} VexaThreadInfoRuntimeCallbacks;

extern "C" {
// Installation (before threads register) and the installed tables.
void vexa_thread_info_callbacks_init(VexaThreadInfoCallbacks* callbacks);
void vexa_thread_info_runtime_init(VexaThreadInfoRuntimeCallbacks* callbacks);
VexaThreadInfoCallbacks* vexa_thread_info_get_callbacks(void);
VexaThreadInfoRuntimeCallbacks* vexa_thread_info_get_runtime_callbacks(void);
}
