// JIT start-up. `mini_init` walks two tables of steps in order: the first
// prepares the engine (its locks, options, code memory, callback tables,
// the back end, trampolines, the root domain, the JIT helpers), the second
// starts the runtime services, attaches the calling thread and runs the
// managed start-up hooks. Steps owned by other layers go through the
// start-up services table the program installs; a step whose owner is not
// built is skipped there. The order is fixed: other layers rely on it.
#include "mini/engine/seams/startup.h"

#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "eglib/glib.h"
#include "metadata/diagnostics/profiler.h"
#include "metadata/types/runtime-callbacks.h"
#include "mini/base/debug-options.h"
#include "mini/base/ee-callbacks.h"
#include "mini/amd64/arch-services.h"
#include "mini/engine/amd64-backend.h"
#include "mini/engine/aot/aot-loader.h"
#include "mini/engine/aot/aot-methods.h"
#include "mini/engine/seams/code-memory.h"
#include "mini/engine/seams/compile-entry.h"
#include "mini/engine/seams/compile-pipeline.h"
#include "mini/engine/compile-queue.h"
#include "mini/engine/seams/delegate-trampoline.h"
#include "mini/engine/frames/signals.h"
#include "mini/engine/frames/stack-trace.h"
#include "mini/engine/gshare/generic-sharing.h"
#include "mini/engine/gshare/rgctx.h"
#include "mini/engine/imt-trampolines.h"
#include "mini/engine/seams/jit-icall.h"
#include "mini/engine/jit-icalls.h"
#include "mini/engine/seams/jit-memory-manager.h"
#include "mini/engine/jit-runtime-invoke.h"
#include "mini/engine/seams/jit-thread-state.h"
#include "mini/engine/method-pointers.h"
#include "mini/engine/startup-services.h"
#include "mini/engine/seams/trampoline-creation.h"
#include "mini/ir/ir-opcodes.h"
#include "utils/clocks.h"
#include "utils/code-manager.h"
#include "utils/counters.h"
#include "utils/hwcap.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"

namespace {

MiniStartupServices services;
VexaOptimizationFlags default_opt;
bool default_opt_set;  // a host chose the optimisations before start-up
int64_t startup_ticks;
const char* root_name;
VexaDomain* root_domain;
GPtrArray* profile_options;

constexpr const char* kRuntimeVersion = "8.0.8.0";
constexpr const char* kBuildVersion = "8.0.824.36612/pellaro";

template <typename F, typename... Args>
void call(F* fn, Args... args) {
  if (fn)
    fn(args...);
}

// The JIT helper internal calls start-up registers: the id list's STARTUP,
// HOST and STUB rows.
constexpr int kJitHelpers[] = {
#define HELPER_ROW(id) id,
#define SKIP VEXA_JIT_ICALL_SKIP
#define VEXA_JIT_ICALL(id, name, func, sig, no_wrapper, symbol, registrar) \
  VEXA_JIT_ICALL_BY_##registrar(HELPER_ROW, HELPER_ROW, HELPER_ROW, SKIP, SKIP, SKIP, SKIP)(id)
#include "metadata/services/jit-icall-ids.def"
#undef VEXA_JIT_ICALL
#undef SKIP
#undef HELPER_ROW
};

// Registers `id` with the first function offered for it: the host's, the
// engine's helpers', then the method-pointer helpers'. The native symbol is
// the one the id list gives (none for the generated throw stubs and the
// debugger's break).
void register_jit_helper(int id) {
  VexaJitICallIdEntry entry;
  if (!vexa_jit_icall_id_entry(id, &entry))
    return;
  const void* func = services.jit_helper ? services.jit_helper(id) : nullptr;
  if (!func)
    func = mini_jit_helper_address(id);
  if (!func)
    func = mini_engine_jit_helper_address(id);
  vexa_register_jit_icall_info(vexa_find_jit_icall_info(id), func, entry.name, entry.sig, entry.no_wrapper,
                               entry.c_symbol);
}

// Opcode emulations: the conversions and remainders the back end calls out for.
struct Emulation {
  int opcode;
  int id;
};
const Emulation kEmulations[] = {
    {OP_FCONV_TO_U8, VEXA_JIT_ICALL___emul_fconv_to_u8},   {OP_RCONV_TO_U8, VEXA_JIT_ICALL___emul_rconv_to_u8},
    {OP_FCONV_TO_U4, VEXA_JIT_ICALL___emul_fconv_to_u4},   {OP_RCONV_TO_U4, VEXA_JIT_ICALL___emul_rconv_to_u4},
    {OP_FCONV_TO_OVF_I8, VEXA_JIT_ICALL___emul_fconv_to_ovf_i8},
    {OP_FCONV_TO_OVF_U8, VEXA_JIT_ICALL___emul_fconv_to_ovf_u8},
    {OP_RCONV_TO_OVF_I8, VEXA_JIT_ICALL___emul_rconv_to_ovf_i8},
    {OP_RCONV_TO_OVF_U8, VEXA_JIT_ICALL___emul_rconv_to_ovf_u8},
    {OP_ICONV_TO_R_UN, VEXA_JIT_ICALL___emul_iconv_to_r_un}, {OP_FREM, VEXA_JIT_ICALL___emul_frem},
    {OP_RREM, VEXA_JIT_ICALL___emul_rrem},
};

// --- Runtime callbacks ----------------------------------------------------------

// Function pointers are plain code addresses on this platform.
void* mini_create_ftnptr(void* addr) { return addr; }
void* mini_get_addr_from_ftnptr(void* descr) { return descr; }

// Slots the interpreter's table answers (the stub table while no interpreter runs).
void mini_invalidate_transformed_interp_methods(void*) { vexa_interp_callbacks_pointer->invalidate_transformed(); }
void mini_interp_jit_info_foreach(void (*func)(VexaJitInfo*, void*), void* user_data) {
  vexa_interp_callbacks_pointer->jit_info_foreach(reinterpret_cast<void*>(func), user_data);
}
int mini_interp_sufficient_stack(size_t size) { return vexa_interp_callbacks_pointer->sufficient_stack(size); }
// The vtables get the interpreter's interface entries (a second IMT in
// front of the JIT's) when the interpreter was selected at start-up.
int mini_is_interpreter_enabled(void) { return vexa_use_interpreter ? 1 : 0; }

int get_jit_stats(int64_t* methods_compiled, int64_t* cil_code_size, int64_t* native_code_size, int64_t* jit_time) {
  *methods_compiled = vexa_jit_stats.methods_compiled;
  *cil_code_size = vexa_jit_stats.cil_code_size;
  *native_code_size = vexa_jit_stats.native_code_size;
  *jit_time = vexa_jit_stats.jit_time;
  return 1;
}

void fill_runtime_callbacks() {
  VexaRuntimeCallbacks callbacks{};
  callbacks.create_ftnptr = mini_create_ftnptr;
  callbacks.get_addr_from_ftnptr = mini_get_addr_from_ftnptr;
  callbacks.get_runtime_build_info = vexa_get_runtime_build_info;
  callbacks.get_runtime_build_version = vexa_get_runtime_build_version;
  callbacks.get_vtable_trampoline = mini_get_vtable_trampoline;
  callbacks.get_imt_trampoline = mini_get_imt_trampoline;
  callbacks.imt_entry_inited = mini_imt_entry_inited;
  callbacks.build_imt_trampoline = vexa_arch_build_imt_trampoline;
  callbacks.free_method = vexa_jit_free_method;
  callbacks.compile_method = vexa_jit_compile_method;
  callbacks.runtime_invoke = vexa_jit_runtime_invoke;
  callbacks.create_jit_trampoline = vexa_create_jit_trampoline;
  callbacks.init_delegate = mini_init_delegate;
  callbacks.is_interpreter_enabled = mini_is_interpreter_enabled;
  callbacks.init_mem_manager = init_jit_mem_manager;
  callbacks.free_mem_manager = free_jit_mem_manager;
  callbacks.invalidate_transformed_interp_methods = mini_invalidate_transformed_interp_methods;
  callbacks.get_jit_stats = get_jit_stats;
  callbacks.get_ftnptr = vexa_get_ftnptr_for_method;
  callbacks.interp_jit_info_foreach = mini_interp_jit_info_foreach;
  callbacks.interp_sufficient_stack = mini_interp_sufficient_stack;
  callbacks.init_class = init_class;
  callbacks.get_trace = [](VexaObject* exc, int32_t skip, int need_file_info) {
    return vexa_get_trace(exc, skip, need_file_info != 0);
  };
  callbacks.get_frame_info = [](int32_t skip, VexaMethod** method, VexaDebugSourceLocation** location,
                                int32_t* il_offset, int32_t* native_offset) -> int {
    return vexa_get_frame_info(skip, method, location, il_offset, native_offset);
  };
  callbacks.get_cached_class_info = vexa_aot_get_cached_class_info;
  callbacks.get_class_from_name = vexa_aot_get_class_from_name;
  callbacks.find_jit_info_in_aot = vexa_aot_find_jit_info_by_address;
  vexa_jit_info_set_find_in_aot(vexa_aot_find_jit_info);
  vexa_install_callbacks(&callbacks);
}

// --- The steps ------------------------------------------------------------------

void step_event_pipe_ticks() {
  startup_ticks = vexa_100ns_ticks();
  call(services.event_pipe_start_ticks);
}
void step_interp_stub_and_components() {
  vexa_interp_stub_init();
  call(services.components_init);
}
void step_debugger_options() { call(services.debugger_parse_options, vexa_debugger_agent_get_sdb_options()); }
}  // namespace

int vexa_ee_force_interpreter;

namespace {

void step_interpreter() {
  if (vexa_use_interpreter) call(services.interp_init, vexa_interp_opts_string);
}
void step_marshalling_emitters() {
  call(services.marshal_lightweight_init);
  call(services.marshal_ilgen_init);
}
void step_jit_mutex_and_counters() {
  vexa_counters_init();
  mini_jit_init();
}
void step_compilation_data() { mini_compile_queue_init(); }
void step_default_opt() {
  if (!default_opt_set) default_opt = vexa_parse_default_optimizations(nullptr);
  // The gsharedvt optimisation is what lets value-type instantiations share.
  if (default_opt & VEXA_OPT_GSHAREDVT) vexa_set_generic_sharing_vt_supported(1);
}
void step_aot_only_gsharedvt() {}  // AOT-only mode is never on
void step_tls_keys() { vexa_tls_init_runtime_keys(); }
void step_global_codeman() {
  mini_code_memory_init();
  mini_global_codeman_init();
}
void step_runtime_callbacks() { fill_runtime_callbacks(); }
void step_wait_handles() { call(services.w32handle_init); }
// The registry captures other threads' registers through the engine.
void step_thread_info_callbacks() {
  vexa_engine_install_thread_state_callbacks();
  call(services.thread_info_runtime_init);
}
void step_debug_options() {
  if (const char* value = getenv("VEXA_DEBUG"))
    mini_parse_debug_options(value);
}
// The starting thread's processor set-up comes first; every thread that
// starts or attaches later gets its own from the thread callbacks.
void step_arch_init() {
  vexa_code_manager_init();
  vexa_hwcap_init();
  vexa_arch_cpu_init();
  vexa_amd64_install_backend();
  call(services.arch_init);
}
void step_lldb() {
  if (mini_get_debug_options()->lldb || getenv("VEXA_LLDB"))
    call(services.lldb_init, "");
}
void step_trampolines() { call(services.trampolines_init); }
void step_aot() {
  if (default_opt & VEXA_OPT_AOT)
    vexa_aot_init();
}
void step_debugger_init() { call(services.debugger_init); }
void step_generic_sharing_on() { call(services.set_generic_sharing_supported, 1); }
// The registry's signal set-up, what the layers above hang on signals (the
// thread dump a SIGQUIT asks for), the crash report's set-up and the handlers.
void step_signals() {
  vexa_thread_info_signals_init();
  call(services.signals_init);
  mini_signals_startup();
}
void step_thread_cleanup() { call(services.install_thread_cleanup, mini_thread_cleanup); }
void step_profiler_accessors() { call(services.install_profiler_accessors); }
void step_profile_env() {
  if (const char* value = getenv("VEXA_PROFILE")) {
    if (!profile_options)
      profile_options = vexaeg_g_ptr_array_new();
    vexaeg_g_ptr_array_add(profile_options, vexaeg_g_strdup(value));
  }
}
// The host's profiler loader and start notice, else the runtime's own: until
// the start is noted, no profiler event is raised.
void step_load_profilers() {
  auto* load = services.load_profiler ? services.load_profiler : vexa_profiler_load;
  for (unsigned i = 0; profile_options && i < profile_options->len; ++i)
    load(static_cast<const char*>(profile_options->pdata[i]));
  call(services.profiler_started ? services.profiler_started : vexa_profiler_started);
}
void step_pagefault_stats() {
  if (mini_get_debug_options()->collect_pagefault_stats)
    call(services.aot_pagefault_stats);
}
void step_no_exec() {}  // only when compiling AOT
void step_root_domain() {
  if (services.create_root_domain)
    root_domain = services.create_root_domain(root_name);
}
void step_diagnostics_server() {}  // only when compiling AOT
void step_event_pipe() { call(services.event_pipe_runtime_init, vexa_100ns_ticks() - startup_ticks); }
void step_aot_only_wrappers() {}  // AOT-only mode is never on
void step_exceptions_and_gc() {
  call(services.arch_finish_init);
  call(services.exceptions_init);
  call(services.install_gc_callbacks);
  // The helpers' signatures are decoded once the core library's classes
  // exist; a program may put its own step in their place.
  if (services.create_icall_signatures)
    services.create_icall_signatures();
  else
    vexa_create_icall_signatures();
}
void step_jit_counters() {
  const int jit_int = VEXA_COUNTER_JIT | VEXA_COUNTER_INT;
  vexa_counters_register("Compiled methods", jit_int, &vexa_jit_stats.methods_compiled);
  vexa_counters_register("Methods from AOT", jit_int, &vexa_jit_stats.methods_aot);
  vexa_counters_register("Methods from AOT+LLVM", jit_int, &vexa_jit_stats.methods_aot_llvm);
  vexa_counters_register("Methods JITted using vexa JIT", jit_int, &vexa_jit_stats.methods_jitted);
  vexa_counters_register("Methods JITted using LLVM", jit_int, &vexa_jit_stats.methods_with_llvm);
  vexa_counters_register("Methods using the interpreter", jit_int, &vexa_jit_stats.methods_with_interp);
}
void step_marshal_init() {
  call(services.marshal_init);
  call(services.register_lowlevel_calls);
}
void step_register_jit_helpers() {
  for (int id : kJitHelpers)
    register_jit_helper(id);
  for (const Emulation& e : kEmulations) {
    VexaJitICallIdEntry entry;
    vexa_jit_icall_id_entry(e.id, &entry);
    const void* func = services.jit_helper ? services.jit_helper(e.id) : nullptr;
    if (!func)
      func = mini_jit_helper_address(e.id);
    mini_register_opcode_emulation(e.opcode, vexa_find_jit_icall_info(e.id), entry.name, entry.sig, func, entry.name,
                                   0);
  }
}
void step_generic_sharing_and_simd() {
  call(services.generic_sharing_init);
  call(services.simd_init);
}
void step_pending_tramp_infos() { mini_register_pending_tramp_infos(); }
void step_cleanup_hooks() {
  call(services.register_memory_counters);
  call(services.install_runtime_cleanup, runtime_cleanup);
}

void step_runtime_services() {
  if (!services.runtime_init_checked)
    return;
  VexaError error;
  error_init(&error);
  services.runtime_init_checked(root_domain, vexa_thread_start_cb, vexa_thread_attach_cb, &error);
  if (!is_ok(&error))
    vexaeg_g_error("* Assertion at %s:%d, condition `%s' not met, function:%s, %s\n", "mini/mini-runtime", __LINE__,
                   "is_ok (error)", "mini_init", vexa_error_get_message(&error));
}
void step_attach_main() { call(services.thread_attach_main, root_domain); }
void step_startup_finished() { call(services.startup_finished); }
void step_sampling_profiler() {
  if (vexa_profiler_sampling_enabled())
    call(services.sampling_profiler_init);
}
void step_runtime_initialized() { call(services.runtime_initialized_event); }
void step_startup_hooks() { call(services.run_startup_hooks); }

const MiniInitStep kPrepare[] = {
    {1, "event-pipe tick count", step_event_pipe_ticks},
    {2, "interpreter stub table and components", step_interp_stub_and_components},
    {3, "debugger options", step_debugger_options},
    {4, "interpreter", step_interpreter},
    {5, "marshalling emitters", step_marshalling_emitters},
    {6, "JIT mutex, counters and the pipeline", step_jit_mutex_and_counters},
    {7, "compilation data", step_compilation_data},
    {8, "default optimisations", step_default_opt},
    {9, "AOT-only gsharedvt", step_aot_only_gsharedvt},
    {10, "thread-local keys", step_tls_keys},
    {11, "global code manager", step_global_codeman},
    {12, "runtime callbacks", step_runtime_callbacks},
    {13, "wait handles", step_wait_handles},
    {14, "thread-info runtime callbacks", step_thread_info_callbacks},
    {15, "VEXA_DEBUG", step_debug_options},
    {16, "code manager, hardware and processor", step_arch_init},
    {17, "native-debugger registration", step_lldb},
    {18, "trampolines", step_trampolines},
    {19, "AOT loader", step_aot},
    {20, "debugger", step_debugger_init},
    {21, "generic sharing", step_generic_sharing_on},
    {22, "signals and crash reporting", step_signals},
    {23, "thread clean-up hook", step_thread_cleanup},
    {24, "profiler context accessors", step_profiler_accessors},
    {25, "VEXA_PROFILE", step_profile_env},
    {26, "profilers", step_load_profilers},
    {27, "page-fault statistics", step_pagefault_stats},
    {28, "no-execution mode", step_no_exec},
    {29, "root domain", step_root_domain},
    {30, "diagnostics server", step_diagnostics_server},
    {31, "event pipe", step_event_pipe},
    {32, "AOT-only code memory", step_aot_only_wrappers},
    {33, "back end, exceptions, collector callbacks, icall signatures", step_exceptions_and_gc},
    {34, "JIT counters", step_jit_counters},
    {35, "marshalling and low-level calls", step_marshal_init},
    {36, "JIT helpers and opcode emulations", step_register_jit_helpers},
    {37, "generic sharing and SIMD", step_generic_sharing_and_simd},
    {38, "pending trampoline descriptors", step_pending_tramp_infos},
    {39, "memory counters and runtime clean-up", step_cleanup_hooks},
};

const MiniInitStep kServices[] = {
    {40, "runtime services", step_runtime_services},
    {41, "main thread", step_attach_main},
    {42, "start-up finished", step_startup_finished},
    {43, "sampling profiler", step_sampling_profiler},
    {44, "runtime-initialised event", step_runtime_initialized},
    {45, "start-up hooks", step_startup_hooks},
};

}  // namespace

extern "C" {

void mini_set_startup_services(const MiniStartupServices* table) { services = *table; }

const MiniInitStep* mini_init_prepare_steps(int* count) {
  *count = (int)(sizeof(kPrepare) / sizeof(kPrepare[0]));
  return kPrepare;
}

const MiniInitStep* mini_init_service_steps(int* count) {
  *count = (int)(sizeof(kServices) / sizeof(kServices[0]));
  return kServices;
}

const char* vexa_debugger_agent_get_sdb_options(void) { return nullptr; }

VexaDomain* mini_init(const char* root_domain_name) {
  root_name = root_domain_name;
  for (const MiniInitStep& step : kPrepare)
    step.run();
  for (const MiniInitStep& step : kServices)
    step.run();
  return root_domain;
}

VexaDomain* vexa_jit_init_version(const char* root_domain_name, const char*) {
  VexaDomain* domain = mini_init(root_domain_name);
  // The host enters GC-unsafe mode itself before it runs managed code.
  if (VexaThreadInfo* info = vexa_thread_info_current_unchecked()) {
    VEXA_STACKDATA(stackdata);
    vexa_threads_enter_gc_safe_region_unbalanced_with_info(info, &stackdata);
  }
  return domain;
}

VexaOptimizationFlags mini_get_default_opt(void) { return default_opt; }

void mini_set_default_opt(VexaOptimizationFlags flags) {
  default_opt = flags;
  default_opt_set = true;
}

char* vexa_get_runtime_build_info(void) {
  return vexaeg_g_strdup_printf("%s (%s)", kRuntimeVersion, kBuildVersion);
}

const char* vexa_get_runtime_build_version(void) { return kBuildVersion; }

}  // extern "C"
