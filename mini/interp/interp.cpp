// The interpreter's start-up and the table of 40 operations through which
// the execution engine reaches it. Start-up checks the engine's interface
// version, runs once, creates the context key, reads the option string and
// installs the table; with the tiering bit on it also starts tiering.
// Runtime invoke runs the method's runtime-invoke wrapper (interp-invoke.cpp).
// Operations that belong to parts of the interpreter not built yet
// (llvm-only entries, clauses from an IL state)
// answer "not yet": a warning naming the operation and a neutral
// result, or a NotSupportedException through the error record where the
// operation has one; none of them stops the process.
#include "mini/interp/interp.h"

#include "eglib/glib.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/memory-manager.h"
#include "mini/base/ee-callbacks.h"
#include "mini/engine/seams/jit-memory-manager.h"
#include "mini/interp/interp-exceptions.h"
#include "mini/interp/interp-calls.h"
#include "mini/interp/interp-delegates.h"
#include "mini/interp/interp-entries.h"
#include "mini/interp/interp-internals.h"
#include "mini/interp/tiering.h"
#include "mini/interp/transform-driver.h"
#include "utils/counters.h"
#include "utils/error.h"

namespace {

bool interp_init_done;

void not_yet(const char* operation) {
  char* message = vexa_not_built_message("%s in the interpreter", operation);
  vexaeg_g_warning("%s", message);
  vexaeg_g_free(message);
}

VexaJitInfo* not_yet_error(VexaError* error, const char* operation) {
  vexa_error_set_not_built_unsupported(error, "%s in the interpreter", operation);
  return nullptr;
}

// --- Operations of later parts -------------------------------------------------

void* create_method_pointer_llvmonly(VexaMethod*, int, VexaError* error) {
  return not_yet_error(error, "Creating function descriptors");
}
void* runtime_invoke(VexaMethod* method, void* obj, void** params, void** exc, VexaError* error) {
  return interp_runtime_invoke(method, obj, params, reinterpret_cast<VexaObject**>(exc), error);
}
void delegate_ctor(void* this_obj, void* target, void* addr, VexaError* error) {
  interp_delegate_ctor(static_cast<VexaObjectHandle>(this_obj), static_cast<VexaObjectHandle>(target), addr, error);
}
void interp_run_clause_with_il_state(void*, int, void*, int* filtered) {
  not_yet("Running clauses from an IL state");
  if (filtered) *filtered = 0;
}
void entry_llvmonly(void*, void**, void*) { not_yet("Entering a method in llvm-only mode"); }

// --- Operations of this part -----------------------------------------------------

void interp_free_method(VexaMethod* method) {
  VexaMemoryManager* mm = interp_method_mem_manager(method);
  vexa_mem_manager_lock(mm);
  vexa_internal_hash_table_remove(&jit_mm_for(mm)->interp_code_hash, method);
  vexa_mem_manager_unlock(mm);
}

VexaJitInfo* interp_find_jit_info(VexaMethod* method) {
  InterpMethod* imethod = interp_lookup_imethod(method);
  return imethod ? imethod->jinfo : nullptr;
}

void free_context(void* context) { interp_free_context(context); }

void interp_set_optimizations(uint32_t opts) { vexa_interp_opt = static_cast<int>(opts); }

template <typename F>
void for_each_code_hash(F visit) {
  GPtrArray* alcs = vexa_alc_get_all();
  for (unsigned i = 0; i < alcs->len; i++) {
    auto* alc = static_cast<VexaAssemblyLoadContext*>(alcs->pdata[i]);
    VexaMemoryManager* mm = alc->memory_manager;
    if (mm) visit(mm, &jit_mm_for(mm)->interp_code_hash);
  }
  vexaeg_g_ptr_array_free(alcs, true);
}

// Clears `transformed` everywhere, so that the next call of each method
// transforms its updated IL. Running frames would need copies of their
// records to finish with the old code, but only a metadata update calls
// this, and the hot-reload component of this system never applies one.
void interp_invalidate_transformed(void) {
  for_each_code_hash([](VexaMemoryManager* mm, VexaInternalHashTable* hash) {
    vexa_mem_manager_lock(mm);
    vexa_internal_hash_table_apply(
        hash, [](void* record, void*) { __atomic_store_n(&static_cast<InterpMethod*>(record)->transformed, 0,
                                                         __ATOMIC_SEQ_CST); },
        nullptr);
    vexa_mem_manager_unlock(mm);
  });
}

void interp_cleanup(void) {}

void mark_stack(void* thread_info, void* gc_mark_func, void* gc_data, int precise) {
  interp_mark_stack(thread_info, gc_mark_func, gc_data, precise);
}

struct Snapshot {
  VexaJitInfo** items;
  int count;
  int capacity;
};

// Visits a snapshot of each manager's records outside its lock.
void jit_info_foreach(void* func, void* user_data) {
  auto visit = reinterpret_cast<void (*)(VexaJitInfo*, void*)>(func);
  for_each_code_hash([&](VexaMemoryManager* mm, VexaInternalHashTable* hash) {
    __atomic_thread_fence(__ATOMIC_SEQ_CST);
    Snapshot snap{nullptr, 0, hash->num_entries};
    if (snap.capacity == 0) return;
    snap.items = vexaeg_new0(VexaJitInfo*, snap.capacity);
    vexa_mem_manager_lock(mm);
    vexa_internal_hash_table_apply(
        hash,
        [](void* record, void* data) {
          auto* s = static_cast<Snapshot*>(data);
          if (s->count < s->capacity) s->items[s->count++] = static_cast<InterpMethod*>(record)->jinfo;
        },
        &snap);
    vexa_mem_manager_unlock(mm);
    for (int i = 0; i < snap.count; i++) visit(snap.items[i], user_data);
    vexaeg_g_free(snap.items);
  });
}

int sufficient_stack(size_t size) { return interp_sufficient_stack(size); }

void* interp_get_interp_method(VexaMethod* method) { return vexa_interp_get_imethod(method); }

VexaJitInfo* interp_compile_interp_method(VexaMethod* method, VexaError* error) {
  InterpMethod* imethod = vexa_interp_get_imethod(method);
  if (!__atomic_load_n(&imethod->transformed, __ATOMIC_ACQUIRE)) {
    // The transform keeps no state in the thread's context: a thread the
    // interpreter never ran on (the engine's compile requests come from any
    // thread) needs none made for it.
    vexa_interp_transform_method(imethod, nullptr, error);
    if (!is_ok(error)) return nullptr;
  }
  return imethod->jinfo;
}

// The statistics in the order the counters list them (in the JIT's section:
// the counters have none of the interpreter's own).
void register_statistics() {
  constexpr int kLong = VEXA_COUNTER_JIT | VEXA_COUNTER_LONG;
  constexpr int kInt = VEXA_COUNTER_JIT | VEXA_COUNTER_INT;
  VexaInterpStats& s = vexa_interp_stats;
  vexa_counters_register("Total transform time", kLong | VEXA_COUNTER_TIME_INTERVAL, &s.transform_time);
  vexa_counters_register("Methods transformed", kLong, &s.methods_transformed);
  vexa_counters_register("Total cprop time", kLong | VEXA_COUNTER_TIME_INTERVAL, &s.cprop_time);
  vexa_counters_register("Total super instructions time", kLong | VEXA_COUNTER_TIME_INTERVAL,
                         &s.super_instructions_time);
  vexa_counters_register("STLOC_NP count", kInt, &s.stloc_nps);
  vexa_counters_register("MOVLOC count", kInt, &s.movlocs);
  vexa_counters_register("Copy propagations", kInt, &s.copy_propagations);
  vexa_counters_register("Added pop count", kInt, &s.added_pop_count);
  vexa_counters_register("Constant folds", kInt, &s.constant_folds);
  vexa_counters_register("Ldlocas removed", kInt, &s.ldlocas_removed);
  vexa_counters_register("Super instructions", kInt, &s.super_instructions);
  vexa_counters_register("Killed instructions", kInt, &s.killed_instructions);
  vexa_counters_register("Emitted instructions", kInt, &s.emitted_instructions);
  vexa_counters_register("Methods inlined", kInt, &s.inlined_methods);
  vexa_counters_register("Inline failures", kInt, &s.inline_failures);
}

const VexaEECallbacks kCallbacks = {
    .entry_from_trampoline = interp_entry_from_trampoline,
    .to_native_trampoline = interp_to_native_trampoline,
    .create_method_pointer = interp_create_method_pointer,
    .create_method_pointer_llvmonly = create_method_pointer_llvmonly,
    .free_method = interp_free_method,
    .runtime_invoke = runtime_invoke,
    .init_delegate = interp_init_delegate,
    .delegate_ctor = delegate_ctor,
    .set_resume_state = interp_set_resume_state,
    .get_resume_state = interp_get_resume_state,
    .run_finally = interp_run_finally,
    .run_filter = interp_run_filter,
    .run_clause_with_il_state = interp_run_clause_with_il_state,
    .frame_iter_init = interp_frame_iter_init,
    .frame_iter_next = interp_frame_iter_next,
    .find_jit_info = interp_find_jit_info,
    .set_breakpoint = interp_set_breakpoint,
    .clear_breakpoint = interp_clear_breakpoint,
    .frame_get_jit_info = interp_frame_get_jit_info,
    .frame_get_ip = interp_frame_get_ip,
    .frame_get_arg = interp_frame_get_arg,
    .frame_get_local = interp_frame_get_local,
    .frame_get_this = interp_frame_get_this,
    .frame_arg_to_data = interp_frame_arg_to_data,
    .data_to_frame_arg = interp_data_to_frame_arg,
    .frame_arg_to_storage = interp_frame_arg_to_storage,
    .frame_get_parent = interp_frame_get_parent,
    .start_single_stepping = interp_start_single_stepping,
    .stop_single_stepping = interp_stop_single_stepping,
    .free_context = free_context,
    .set_optimizations = interp_set_optimizations,
    .invalidate_transformed = interp_invalidate_transformed,
    .cleanup = interp_cleanup,
    .mark_stack = mark_stack,
    .jit_info_foreach = jit_info_foreach,
    .sufficient_stack = sufficient_stack,
    .entry_llvmonly = entry_llvmonly,
    .get_interp_method = interp_get_interp_method,
    .compile_interp_method = interp_compile_interp_method,
    .jit_call_can_be_supported = interp_jit_call_can_be_supported,
};

}  // namespace

extern "C" {

const VexaEECallbacks* const vexa_interp_callbacks = &kCallbacks;

void vexa_ee_interp_init(const char* options) {
  if (vexa_ee_api_version() != VEXA_EE_API_VERSION)
    vexa_assertion_message(__FILE__, __LINE__, "vexa_ee_api_version () == VEXA_EE_API_VERSION");
  if (interp_init_done) vexa_assertion_message(__FILE__, __LINE__, "!interp_init_done");
  interp_init_done = true;
  interp_context_key_init();
  InterpOptions parsed{vexa_interp_opt, vexa_interp_jit_classes, vexa_interp_only_classes};
  interp_parse_options(options, &parsed);
  vexa_interp_opt = parsed.opt;
  vexa_interp_jit_classes = parsed.jit_classes;
  vexa_interp_only_classes = parsed.only_classes;
  // Tiering follows the mask as it is now; later changes of the mask do
  // not start or stop it.
  if (vexa_interp_opt & INTERP_OPT_TIERING) vexa_interp_tiering_init();
  mini_install_interp_callbacks(vexa_interp_callbacks);
  vexa_counters_init();
  register_statistics();
}

void vexa_interp_error_cleanup(VexaError* error) {
  vexa_error_cleanup(error);
  error_init(error);
}
}
