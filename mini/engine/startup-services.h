// What JIT start-up calls of the layers around the engine, as one table the
// program fills before it starts the runtime: events, components,
// marshalling, the processor back end, trampolines, signals, profilers, the
// root domain, exception handling, the collector's callbacks, the JIT helper
// functions and the runtime services. An entry left null is a step whose
// owner is not built: start-up skips it.
#pragma once

#include <pthread.h>
#include <stdint.h>

#include "metadata/startup/runtime-init.h"
#include "metadata/services/startup-services.h"
#include "utils/error.h"

extern "C" {

typedef struct MiniStartupServices {
  void (*event_pipe_start_ticks)(void);
  void (*components_init)(void);
  void (*debugger_parse_options)(const char* options);
  void (*marshal_lightweight_init)(void);
  void (*marshal_ilgen_init)(void);
  void (*w32handle_init)(void);
  void (*thread_info_runtime_init)(void);  // after the engine's thread-state callbacks
  void (*arch_init)(void);  // processor detection, back-end set-up, unwind-info cache
  void (*lldb_init)(const char* options);
  void (*trampolines_init)(void);
  void (*debugger_init)(void);
  // What the layers above add to the signal set-up before the handlers go in
  // (the thread services' dump request and frame walker).
  void (*signals_init)(void);
  void (*install_thread_cleanup)(void (*cleanup)(pthread_t tid));
  void (*install_profiler_accessors)(void);
  void (*load_profiler)(const char* description);
  void (*profiler_started)(void);
  void (*aot_pagefault_stats)(void);
  VexaDomain* (*create_root_domain)(const char* name);
  void (*event_pipe_runtime_init)(int64_t ticks_since_start);
  void (*arch_finish_init)(void);
  // The exception stubs and callbacks (vexa_exceptions_init, over the
  // trampolines' stub memory) and the dispatcher's hooks.
  void (*exceptions_init)(void);
  void (*install_gc_callbacks)(void);
  void (*create_icall_signatures)(void);
  void (*marshal_init)(void);
  void (*register_lowlevel_calls)(void);
  // The function of a JIT helper internal call, by id (null: not built yet).
  const void* (*jit_helper)(int jit_icall_id);
  void (*generic_sharing_init)(void);
  void (*simd_init)(void);
  void (*register_memory_counters)(void);
  void (*install_runtime_cleanup)(VexaDomainFunc cleanup);
  void (*runtime_init_checked)(VexaDomain* domain, VexaThreadStartCB start_cb, VexaThreadAttachCB attach_cb,
                               VexaError* error);
  void (*thread_attach_main)(VexaDomain* domain);
  void (*startup_finished)(void);
  void (*sampling_profiler_init)(void);
  void (*runtime_initialized_event)(void);
  void (*run_startup_hooks)(void);
  // Generic sharing's switch, turned on by start-up.
  void (*set_generic_sharing_supported)(int supported);
  // Starts the interpreter with its option string (only when the program
  // asked for it with vexa_use_interpreter).
  void (*interp_init)(const char* options);
} MiniStartupServices;

// Set by an embedder before start-up, with vexa_use_interpreter: every method
// runs in the interpreter (runtime invoke and every compile request that is
// not JIT-only go to it).
extern int vexa_ee_force_interpreter;

// Copies the table start-up will use.
void mini_set_startup_services(const MiniStartupServices* services);
}
