// The transform driver: checks that the method can run (a closed class, its
// vtable, its type initialiser), reads its header, runs the passes on a
// private copy of the InterpMethod and publishes the copy under the JIT
// memory manager's lock, the transformed flag last and after a full fence,
// so that a reader who sees the flag sees the code and every other field.
#include "mini/interp/transform-driver.h"

#include <stddef.h>
#include <string.h>

#include "metadata/image/attribute-flags.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/loader/method-body.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/delegate-wrappers.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/pinvoke-wrapper.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/type-initializer.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/method.h"
#include "mini/base/debug-options.h"
#include "mini/engine/seams/compile-pipeline.h"
#include "mini/interp/interp-delegates.h"
#include "mini/interp/interp-internals.h"
#include "mini/interp/transform-cil.h"
#include "mini/interp/transform-emit.h"
#include "mini/interp/tiering.h"
#include "mini/interp/transform-opt.h"
#include "mini/interp/transform-verbose.h"
#include "utils/error.h"

namespace {

VexaMethod* native_wrapper_of(VexaMethod* method) { return vexa_marshal_get_native_wrapper(method, 1, 0); }
VexaMethod* native_indirect_wrapper_of(VexaClass* caller, VexaMethodSignature* sig) {
  return vexa_marshal_get_native_func_wrapper_indirect(caller, sig, 0);
}

// Runs every pass over `copy`, inlining callees when `inline_calls`; an
// optimised copy goes through the optimisation passes the interpreter's
// options enable. `*too_large` tells a failure because the frame outgrew
// the operands' reach.
// `*counted` receives what the attempt did.
bool generate_once(VexaMethod* method, VexaMethodHeader* header, const InterpMethod* record, InterpMethod* copy,
                   bool inline_calls,
                   GSList** imethod_items, bool* too_large, VexaInterpStats* counted, VexaError* error) {
  TransformContext td;
  interp_transform_context_init(&td, method, header, copy);
  td.mem_manager = interp_method_mem_manager(method);
  td.imethod_of = vexa_interp_get_imethod;
  td.native_wrapper_of = native_wrapper_of;
  td.native_indirect_wrapper_of = native_indirect_wrapper_of;
  td.synchronized_wrapper_of = vexa_marshal_get_synchronized_wrapper;
  if (vexa_interp_tiering_enabled()) td.flags |= TD_FLAG_TIERING;
  if (inline_calls) td.flags &= ~TD_FLAG_INLINING_DISABLED;
  // Stack traces read the sequence points unless the debug options turn
  // the compact tables off; "gen-seq-points" asks for the debugger's.
  MiniDebugOptions* debug = mini_get_debug_options();
  td.gen_seq_points = debug->gen_seq_points || !debug->no_compact_seq_points;
  td.gen_sdb_seq_points = debug->gen_seq_points;
  td.verbose_level = interp_transform_verbose_level(method);
  copy->is_verbose = td.verbose_level > 0;
  VexaMethodSignature* sig = vexa_method_signature(method);
  bool ok = interp_method_compute_offsets(&td, copy, sig, header, error);
  if (ok && td.verbose_level) interp_print_original_code(&td, header, copy->optimized);
  ok = ok && interp_generate_code(&td, header, error);
  if (ok && td.verbose_level) interp_print_unoptimized_ir(&td);
  if (ok && copy->optimized) interp_optimize_ir(&td, vexa_interp_opt);
  ok = ok && interp_emit_code(&td, copy, error);
  if (ok) interp_report_emitted_method(&td, record, copy->data_items, header);
  *too_large = !ok && !interp_frame_fits(&td);
  vexa_assert(!ok || td.inline_depth == 0);
  // The indexes of the data items that hold InterpMethods, for tiering.
  *imethod_items = td.imethod_items;
  td.imethod_items = nullptr;
  *counted = td.stats;
  interp_transform_context_free(&td);
  return ok;
}

// Only optimised copies inline their callees. The locals of inlined bodies
// can make a frame larger than the operands reach: the method is then
// translated again without inlining, which fails only when its own frame is
// too large. Only the attempt whose code is kept counts in `*counted`.
bool generate(VexaMethod* method, VexaMethodHeader* header, const InterpMethod* record, InterpMethod* copy,
              GSList** imethod_items,
              VexaInterpStats* counted, VexaError* error) {
  bool inline_calls = copy->optimized && (vexa_interp_opt & INTERP_OPT_INLINE);
  bool too_large = false;
  if (generate_once(method, header, record, copy, inline_calls, imethod_items, &too_large, counted, error)) return true;
  if (!inline_calls || !too_large) return false;
  vexaeg_g_slist_free(*imethod_items);
  *imethod_items = nullptr;
  vexa_error_cleanup(error);
  error_init(error);
  return generate_once(method, header, record, copy, false, imethod_items, &too_large, counted, error);
}

// The lock under which a method's record is published.
VexaMemoryManager* publish_lock(InterpMethod* imethod) {
  VexaAssemblyLoadContext* alc = vexa_alc_get_default();
  return alc && alc->memory_manager ? alc->memory_manager : interp_method_mem_manager(imethod->method);
}

// Copies what the transform produced: everything but the method, the code
// hash's link, and the fields other threads set on the record while it was
// being transformed (the entry from native code, the published flag,
// whether it runs compiled, its entry count and optimised copy) or read
// without the lock (the flags set when the record was made, the inliner's
// reading of its attributes), which keep the record's own values.
void copy_transform_results(InterpMethod* imethod, const InterpMethod* copy) {
  struct Field {
    size_t offset, size;
  };
  static constexpr Field kKept[] = {
      {offsetof(InterpMethod, jit_entry), sizeof(void*)},
      {offsetof(InterpMethod, transformed), sizeof(int32_t)},
      {offsetof(InterpMethod, code_type), sizeof(int32_t)},
      {offsetof(InterpMethod, entry_count), sizeof(int32_t)},
      {offsetof(InterpMethod, optimized_imethod), sizeof(InterpMethod*)},
      {offsetof(InterpMethod, vararg), 4 * sizeof(uint8_t)},
  };
  auto* to = reinterpret_cast<char*>(imethod);
  auto* from = reinterpret_cast<const char*>(copy);
  size_t at = offsetof(InterpMethod, code);
  for (const Field& kept : kKept) {
    memcpy(to + at, from + at, kept.offset - at);
    at = kept.offset + kept.size;
  }
  memcpy(to + at, from + at, sizeof(InterpMethod) - at);
}
static_assert(offsetof(InterpMethod, optimized) == offsetof(InterpMethod, vararg) + 1 &&
              offsetof(InterpMethod, is_invoke) == offsetof(InterpMethod, vararg) + 2 &&
              offsetof(InterpMethod, inline_attributes) == offsetof(InterpMethod, vararg) + 3);

// Adds what a published transform did to the interpreter's statistics.
void add_stats(const VexaInterpStats& counted) {
  VexaInterpStats& s = vexa_interp_stats;
  interp_stat_add(&s.cprop_time, counted.cprop_time);
  interp_stat_add(&s.super_instructions_time, counted.super_instructions_time);
  for (auto field : {&VexaInterpStats::stloc_nps, &VexaInterpStats::movlocs, &VexaInterpStats::copy_propagations,
                     &VexaInterpStats::added_pop_count, &VexaInterpStats::constant_folds,
                     &VexaInterpStats::ldlocas_removed, &VexaInterpStats::super_instructions,
                     &VexaInterpStats::killed_instructions, &VexaInterpStats::emitted_instructions,
                     &VexaInterpStats::inlined_methods, &VexaInterpStats::inline_failures,
                     &VexaInterpStats::seq_points_size})
    if (counted.*field) interp_stat_add(&(s.*field), counted.*field);
}

// True when `copy` became the method's code (another thread may have
// published first); only then does its work count.
bool publish(InterpMethod* imethod, const InterpMethod* copy, const VexaInterpStats& counted) {
  bool published = false;
  VexaMemoryManager* mm = publish_lock(imethod);
  vexa_mem_manager_lock(mm);
  if (!__atomic_load_n(&imethod->transformed, __ATOMIC_ACQUIRE)) {
    copy_transform_results(imethod, copy);
    __atomic_thread_fence(__ATOMIC_SEQ_CST);
    __atomic_store_n(&imethod->transformed, 1, __ATOMIC_RELEASE);
    published = true;
    interp_stat_add(&vexa_interp_stats.methods_transformed);
    interp_stat_add(&vexa_jit_stats.methods_with_interp);
    add_stats(counted);
  }
  vexa_mem_manager_unlock(mm);
  return published;
}

// The IL wrapper whose body runs in place of an internal call (its
// managed-to-native wrapper, as for a platform invoke) or of a
// runtime-implemented delegate method (the delegate's invoke wrappers; for
// the constructor, the wrapper of the interpreter's delegate constructor,
// whose parameters (delegate, target, method pointer) lie where the
// constructor's `this` and two parameters do); null for the rest (internal
// calls with `this` on array classes).
VexaMethod* body_wrapper(VexaMethod* method, uint32_t iflags) {
  VexaMethodSignature* sig = vexa_method_signature(method);
  if (!sig) return nullptr;
  if (iflags & VEXA_METHOD_IMPL_INTERNAL_CALL) {
    if (sig->hasthis && method->klass->rank) return nullptr;
    return vexa_marshal_get_native_wrapper(method, 1, 0);
  }
  VexaClass* parent = method->klass->parent;
  if (!parent || parent != vexa_defaults.multicastdelegate_class) return nullptr;
  if (strcmp(method->name, "Invoke") == 0) return vexa_marshal_get_delegate_invoke(method, nullptr);
  if (strcmp(method->name, "BeginInvoke") == 0) return vexa_marshal_get_delegate_begin_invoke(method);
  if (strcmp(method->name, "EndInvoke") == 0) return vexa_marshal_get_delegate_end_invoke(method);
  if (strcmp(method->name, ".ctor") == 0 && sig->hasthis && sig->param_count == 2)
    return interp_delegate_ctor_wrapper();
  return nullptr;
}

}  // namespace

extern "C" {

void vexa_interp_transform_init(void) {}

void vexa_interp_transform_method(InterpMethod* imethod, ThreadContext*, VexaError* error) {
  error_init(error);
  __atomic_thread_fence(__ATOMIC_SEQ_CST);
  VexaMethod* method = imethod->method;
  VexaClass* klass = method->klass;
  if (vexa_class_is_open_constructed_type(m_class_get_byval_arg(klass))) {
    vexa_error_set_invalid_operation(error, "%s",
                                     "Could not execute the method because the containing type is not fully instantiated.");
    return;
  }
  VexaVTable* vtable = vexa_class_vtable_checked(klass, error);
  if (!vtable) return;
  if (!vtable->initialized && !vexa_runtime_class_init_full(vtable, error)) return;
  if (__atomic_load_n(&imethod->transformed, __ATOMIC_ACQUIRE)) return;

  uint32_t iflags = 0;
  vexa_method_get_flags(method, &iflags);
  // A wrapper carries IL of its own, whatever method it wraps.
  bool is_wrapper = vexa_method_wrapper_type(method) != VEXA_WRAPPER_NONE;
  VexaMethod* body = method;
  if (!is_wrapper && ((iflags & VEXA_METHOD_IMPL_INTERNAL_CALL) ||
                      (iflags & VEXA_METHOD_IMPL_CODE_TYPE_MASK) == VEXA_METHOD_IMPL_RUNTIME)) {
    body = body_wrapper(method, iflags);
    if (!body) {
      vexa_error_set_not_built_unsupported(error, "Running the runtime-implemented method %s in the interpreter",
                                           method->name);
      return;
    }
  }
  // A platform invoke entered other than by a call the transform rewrote
  // (a function pointer from its handle, say) runs its managed-to-native
  // wrapper's body, which marshals and makes the native call.
  if (!is_wrapper && (method->flags & VEXA_METHOD_ATTR_PINVOKE_IMPL)) {
    body = native_wrapper_of(method);
    if (!body) {
      vexa_error_set_not_built_unsupported(error, "Calling the native method %s in the interpreter", method->name);
      return;
    }
  }
  VexaMethodHeader* header = vexa_method_get_header_checked(body, error);
  if (!header) return;
  // Taken under the publishing lock: another thread may be publishing the
  // same record.
  InterpMethod copy;
  VexaMemoryManager* mm = publish_lock(imethod);
  vexa_mem_manager_lock(mm);
  copy = *imethod;
  vexa_mem_manager_unlock(mm);
  GSList* imethod_items = nullptr;
  int64_t start = vexa_100ns_ticks();
  VexaInterpStats counted{};
  bool ok = generate(body, header, imethod, &copy, &imethod_items, &counted, error);
  interp_stat_time(&vexa_interp_stats.transform_time, start);
  vexa_metadata_free_mh(header);
  if (ok && publish(imethod, &copy, counted)) vexa_interp_register_imethod_data_items(imethod->data_items, imethod_items);
  vexaeg_g_slist_free(imethod_items);
}
}
