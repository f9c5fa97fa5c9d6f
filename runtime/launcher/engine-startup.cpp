// The hosts' start-up table: each entry names the real start-up call of the
// layer that owns the step.
#include "runtime/launcher/engine-startup.h"

#include "runtime/launcher/jit-helpers.h"

#include "component/components.h"
#include "metadata/gc-client/sgen-managed.h"
#include "metadata/marshal/marshal-lightweight.h"
#include "metadata/objects/exception-text.h"
#include "metadata/services/startup-services.h"
#include "metadata/startup/entry-point.h"
#include "metadata/startup/runtime-init.h"
#include "metadata/threads/thread-attach.h"
#include "metadata/threads/thread-dump.h"
#include "mini/base/debug-options.h"
#include "mini/amd64/arch-queries.h"
#include "mini/amd64/calling-convention.h"
#include "mini/engine/amd64-backend.h"
#include "mini/engine/seams/delegate-trampoline.h"
#include "mini/engine/frames/exception-dispatch.h"
#include "mini/engine/frames/signals.h"
#include "mini/engine/frames/stack-trace.h"
#include "mini/engine/frames/thread-dump-walker.h"
#include "mini/engine/gc-init.h"
#include "mini/engine/gshare/generic-sharing.h"
#include "mini/engine/gshare/rgctx.h"
#include "mini/engine/native-debugger.h"
#include "mini/engine/profiler-context.h"
#include "mini/engine/startup-services.h"
#include "mini/engine/seams/trampolines.h"
#include "mini/front/delegate-ctor.h"
#include "mini/front/managed-allocators.h"
#include "mini/front/simd-intrinsics.h"

namespace launcher {
namespace {

// A SIGQUIT asks the thread services for a dump of every managed thread,
// whose frames the engine's walker collects.
void thread_dump_on_sigquit() {
  vexa_threads_install_dump_walker(mini_thread_dump_walk);
  vexa_signals_set_thread_dump_request(vexa_threads_request_thread_dump);
}

// The engine's exception stubs and callbacks; the dispatcher tells the object
// model of every throw (the FirstChanceException event) and of an exception
// no frame catches (the UnhandledException event).
void exceptions_init() {
  vexa_exceptions_init();
  VexaExceptionHooks hooks{vexa_first_chance_exception_internal, vexa_unhandled_exception_internal};
  vexa_exceptions_set_hooks(&hooks);
}

// The collector's part of JIT start-up: the card-table geometry for the
// inline barrier, and its managed allocators at the allocation sites.
void install_gc_callbacks() {
  mini_gc_init();
  const VexaFrontAllocatorHooks hooks = {vexa_gc_get_managed_allocator, vexa_gc_get_managed_array_allocator};
  vexa_front_install_allocator_hooks(&hooks);
}

// The trampolines, and the delegate records compiled code builds delegates
// in line from.
void trampolines_init() {
  vexa_trampolines_init();
  const VexaFrontDelegateHooks hooks = {vexa_create_delegate_trampoline_info, vexa_get_delegate_virtual_invoke_impl};
  vexa_front_install_delegate_hooks(&hooks);
}

// The components, with the stand-in debugger's user break reading the
// "native-debugger-break" debug option.
void components_init() {
  vexa_component_native_debugger_break = &mini_get_debug_options()->native_debugger_break;
  vexa_components_init();
}

// The back end with its start-up (the debugger's breakpoint stub), planning
// platform calls with the marshalling layer's native layouts.
void arch_init() {
  vexa_amd64_install_backend();
  vexa_arch_init();
  vexa_arch_set_value_layout_provider(&vexa_native_value_layout);
}

}  // namespace

void install_startup_services(void (*interp_init)(const char* options)) {
  MiniStartupServices table{};
  table.interp_init = interp_init;
  table.event_pipe_start_ticks = vexa_component_event_pipe_100ns_ticks_start;
  table.components_init = components_init;
  table.marshal_lightweight_init = vexa_marshal_lightweight_init;
  table.w32handle_init = vexa_w32handle_init;
  table.arch_init = arch_init;
  table.lldb_init = vexa_lldb_init;
  table.simd_init = vexa_simd_intrinsics_init;
  table.trampolines_init = trampolines_init;
  table.signals_init = thread_dump_on_sigquit;
  table.install_thread_cleanup = vexa_threads_install_cleanup;
  table.install_profiler_accessors = mini_profiler_install_context_accessors;
  table.exceptions_init = exceptions_init;
  table.register_lowlevel_calls = vexa_arch_register_lowlevel_calls;
  table.install_gc_callbacks = install_gc_callbacks;
  table.jit_helper = jit_helper;
  table.generic_sharing_init = vexa_generic_sharing_init;
  table.set_generic_sharing_supported = vexa_set_generic_sharing_supported;
  table.create_root_domain = vexa_init;
  table.install_runtime_cleanup = vexa_install_runtime_cleanup;
  table.runtime_init_checked = vexa_runtime_init_checked;
  table.run_startup_hooks = vexa_runtime_run_startup_hooks;
  table.sampling_profiler_init = vexa_runtime_setup_stat_profiler;
  mini_set_startup_services(&table);
}

}  // namespace launcher
