// The recording start-up services table (see the header).
#include "fake-engine-startup-services.h"

#include "mini/engine/startup-services.h"

namespace fake_engine_startup {
namespace {

// Each function here stands in for a start-up service and does none of its work: all but the JIT
// helper lookup append their name to one shared log, so the log's order is the order of the calls.
// Services without arguments come from a macro; those with their own signatures are written out,
// and two of them add their string argument to the entry. install() puts them in a table and hands
// it to the engine, after which events() and helper_requests() read back what happened. Nothing
// here clears or locks the log and the counter, so a second start-up in one process adds to the
// first one's entries.
std::vector<std::string> log;
int helpers;

template <const char* Name>
void event() {
  log.push_back(Name);
}

// A string literal cannot be a template argument, so the macro first gives the name an array of
// its own: EVENT(arch_init) defines arch_init_text holding "arch_init" and a function arch_init()
// that logs it.
#define EVENT(name)                  \
  constexpr char name##_text[] = #name; \
  void name() { event<name##_text>(); }
EVENT(event_pipe_start_ticks)
EVENT(components_init)
EVENT(marshal_lightweight_init)
EVENT(marshal_ilgen_init)
EVENT(w32handle_init)
EVENT(thread_info_runtime_init)
EVENT(arch_init)
EVENT(trampolines_init)
EVENT(debugger_init)
EVENT(signals_init)
EVENT(install_profiler_accessors)
EVENT(profiler_started)
EVENT(aot_pagefault_stats)
EVENT(arch_finish_init)
EVENT(exceptions_init)
EVENT(install_gc_callbacks)
EVENT(create_icall_signatures)
EVENT(marshal_init)
EVENT(register_lowlevel_calls)
EVENT(generic_sharing_init)
EVENT(simd_init)
EVENT(register_memory_counters)
EVENT(startup_finished)
EVENT(sampling_profiler_init)
EVENT(runtime_initialized_event)
EVENT(run_startup_hooks)
#undef EVENT

void debugger_parse_options(const char*) { log.push_back("debugger_parse_options"); }
void lldb_init(const char*) { log.push_back("lldb_init"); }
void install_thread_cleanup(void (*)(pthread_t)) { log.push_back("install_thread_cleanup"); }
void load_profiler(const char* description) { log.push_back(std::string("load_profiler ") + description); }
// The result is a bare number dressed as a pointer: it can be compared with kRootDomain but must
// not be dereferenced.
VexaDomain* create_root_domain(const char* name) {
  log.push_back(std::string("create_root_domain ") + name);
  return reinterpret_cast<VexaDomain*>(kRootDomain);
}
void event_pipe_runtime_init(int64_t) { log.push_back("event_pipe_runtime_init"); }
// Counted, not logged, so helper lookups do not appear between the events. Id 5 gives
// 0x7200000000000005; ids must not be negative, as sign extension would overwrite the tag byte.
const void* jit_helper(int id) {
  helpers++;
  return reinterpret_cast<const void*>(kHelperTag | (uintptr_t)id);
}
void install_runtime_cleanup(VexaDomainFunc) { log.push_back("install_runtime_cleanup"); }
// Neither callback is run and the error is left untouched, so the caller sees whatever state it
// passed in.
void runtime_init_checked(VexaDomain*, VexaThreadStartCB, VexaThreadAttachCB, VexaError*) {
  log.push_back("runtime_init_checked");
}
void thread_attach_main(VexaDomain*) { log.push_back("thread_attach_main"); }

}  // namespace

void install() {
  MiniStartupServices table{};
  table.event_pipe_start_ticks = event_pipe_start_ticks;
  table.components_init = components_init;
  table.debugger_parse_options = debugger_parse_options;
  table.marshal_lightweight_init = marshal_lightweight_init;
  table.marshal_ilgen_init = marshal_ilgen_init;
  table.w32handle_init = w32handle_init;
  table.thread_info_runtime_init = thread_info_runtime_init;
  table.arch_init = arch_init;
  table.lldb_init = lldb_init;
  table.trampolines_init = trampolines_init;
  table.debugger_init = debugger_init;
  table.signals_init = signals_init;
  table.install_thread_cleanup = install_thread_cleanup;
  table.install_profiler_accessors = install_profiler_accessors;
  table.load_profiler = load_profiler;
  table.profiler_started = profiler_started;
  table.aot_pagefault_stats = aot_pagefault_stats;
  table.create_root_domain = create_root_domain;
  table.event_pipe_runtime_init = event_pipe_runtime_init;
  table.arch_finish_init = arch_finish_init;
  table.exceptions_init = exceptions_init;
  table.install_gc_callbacks = install_gc_callbacks;
  table.create_icall_signatures = create_icall_signatures;
  table.marshal_init = marshal_init;
  table.register_lowlevel_calls = register_lowlevel_calls;
  table.jit_helper = jit_helper;
  table.generic_sharing_init = generic_sharing_init;
  table.simd_init = simd_init;
  table.register_memory_counters = register_memory_counters;
  table.install_runtime_cleanup = install_runtime_cleanup;
  table.runtime_init_checked = runtime_init_checked;
  table.thread_attach_main = thread_attach_main;
  table.startup_finished = startup_finished;
  table.sampling_profiler_init = sampling_profiler_init;
  table.runtime_initialized_event = runtime_initialized_event;
  table.run_startup_hooks = run_startup_hooks;
  mini_set_startup_services(&table);
}

// This is the live log, not a copy: later events show up through the same reference, and may
// invalidate iterators into it.
const std::vector<std::string>& events() { return log; }
int helper_requests() { return helpers; }

}  // namespace fake_engine_startup
