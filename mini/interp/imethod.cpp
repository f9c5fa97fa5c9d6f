// Interpreter method records: one per method, kept in the interpreter code
// hash of the JIT memory manager that owns the method. A record is built
// outside the manager's lock; under the lock the first insert wins and a
// losing record is abandoned (it stays in the manager's memory).
#include <string.h>

#include <mutex>
#include <unordered_set>

#include "metadata/diagnostics/profiler.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/method.h"
#include "mini/engine/seams/jit-memory-manager.h"
#include "mini/interp/interp-internals.h"
#include "utils/internal-hash-table.h"

// The code hash reads the method from the first word and chains through the
// second.
static_assert(offsetof(InterpMethod, method) == 0);
static_assert(offsetof(InterpMethod, hash_next) == sizeof(void*));

namespace {

// Every record ever built, so that an address handed in from managed code
// (a delegate's method pointer) can be checked before it is read. Records
// live as long as their memory manager and are never taken out.
std::mutex& known_lock() {
  static auto* lock = new std::mutex();
  return *lock;
}
std::unordered_set<const void*>& known_records() {
  static auto* known = new std::unordered_set<const void*>();
  return *known;
}

VexaInternalHashTable* code_hash(VexaMemoryManager* mm) { return &jit_mm_for(mm)->interp_code_hash; }

bool is_delegate_invoke(VexaMethod* method) {
  VexaClass* parent = m_class_get_parent(method->klass);
  return parent && parent == vexa_defaults.multicastdelegate_class && strcmp(method->name, "Invoke") == 0;
}

bool is_string_ctor(VexaMethod* method) {
  return method->klass == vexa_defaults.string_class && strcmp(method->name, ".ctor") == 0;
}

InterpMethod* build_record(VexaMethod* method, VexaMemoryManager* mm) {
  VexaMethodSignature* sig = vexa_method_signature(method);
  auto* imethod = static_cast<InterpMethod*>(vexa_mem_manager_alloc0(mm, sizeof(InterpMethod)));
  interp_imethod_register(imethod);
  imethod->method = method;
  imethod->param_count = sig->param_count;
  imethod->hasthis = sig->hasthis;
  imethod->vararg = sig->call_convention == VEXA_CALL_VARARG;
  imethod->code_type = IMETHOD_CODE_UNKNOWN;
  imethod->is_invoke = is_delegate_invoke(method);
  // Profilers are loaded at start-up, before any record is made.
  imethod->prof_flags = vexa_profiler_get_call_instrumentation_flags(method);
  imethod->optimized = !(vexa_interp_opt & INTERP_OPT_TIERING) || vexa_method_wrapper_type(method) != VEXA_WRAPPER_NONE;
  imethod->rtype = is_string_ctor(method) ? m_class_get_byval_arg(vexa_defaults.string_class)
                                          : vexa_type_get_underlying_type(sig->ret);
  if (sig->param_count) {
    imethod->param_types = static_cast<VexaType**>(
        vexa_mem_manager_alloc0(mm, static_cast<uint32_t>(sizeof(VexaType*) * sig->param_count)));
    for (int i = 0; i < sig->param_count; i++) imethod->param_types[i] = vexa_type_get_underlying_type(sig->params[i]);
  }
  return imethod;
}

}  // namespace

extern "C" {

void interp_imethod_register(const InterpMethod* imethod) {
  std::lock_guard<std::mutex> hold(known_lock());
  known_records().insert(imethod);
}

bool interp_imethod_is_known(const void* address) {
  std::lock_guard<std::mutex> hold(known_lock());
  return known_records().count(address) != 0;
}

VexaMemoryManager* interp_method_mem_manager(VexaMethod* method) { return vexa_marshal_method_get_mem_manager(method); }

InterpMethod* interp_lookup_imethod(VexaMethod* method) {
  VexaMemoryManager* mm = interp_method_mem_manager(method);
  vexa_mem_manager_lock(mm);
  auto* found = static_cast<InterpMethod*>(vexa_internal_hash_table_lookup(code_hash(mm), method));
  vexa_mem_manager_unlock(mm);
  return found;
}

InterpMethod* vexa_interp_get_imethod(VexaMethod* method) {
  if (InterpMethod* found = interp_lookup_imethod(method)) return found;
  VexaMemoryManager* mm = interp_method_mem_manager(method);
  InterpMethod* fresh = build_record(method, mm);
  vexa_mem_manager_lock(mm);
  auto* winner = static_cast<InterpMethod*>(vexa_internal_hash_table_lookup(code_hash(mm), method));
  if (!winner) {
    vexa_internal_hash_table_insert(code_hash(mm), method, fresh);
    winner = fresh;
  }
  vexa_mem_manager_unlock(mm);
  return winner;
}
}
