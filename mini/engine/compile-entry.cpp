// The compile entry. A compilation holds no lock until it publishes: its
// compiled-method record is already in the JIT-info table; under the loader
// lock it then looks the method up in its memory manager's code hash and
// either inserts its record or, when another thread published first, takes
// that body and counts its own as discarded (its code memory and table entry
// stay, since a thread may already be running it).
#include "mini/engine/compile-entry.h"

#include "eglib/glib.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-record.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/types/method.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/type-initializer.h"
#include "mini/engine/code-memory.h"
#include "mini/engine/compile-pipeline.h"
#include "mini/engine/engine-seams.h"
#include "mini/engine/jit-memory-manager.h"
#include "utils/assert-text.h"
#include "utils/clocks.h"

namespace {

const char* message_of(VexaCompile* cfg) { return cfg->exception_message ? cfg->exception_message : ""; }

void add_unit_statistics(VexaCompile* cfg) {
  VexaJitStats& s = vexa_jit_stats;
  __atomic_fetch_add(&s.allocate_var, cfg->stat_allocate_var, __ATOMIC_RELAXED);
  __atomic_fetch_add(&s.locals_stack_size, cfg->stat_locals_stack_size, __ATOMIC_RELAXED);
  __atomic_fetch_add(&s.basic_blocks, cfg->stat_basic_blocks, __ATOMIC_RELAXED);
  int32_t max = __atomic_load_n(&s.max_basic_blocks, __ATOMIC_RELAXED);
  while (cfg->stat_basic_blocks > max &&
         !__atomic_compare_exchange_n(&s.max_basic_blocks, &max, cfg->stat_basic_blocks, true, __ATOMIC_RELAXED,
                                      __ATOMIC_RELAXED)) {
  }
  __atomic_fetch_add(&s.cil_code_size, cfg->stat_cil_code_size, __ATOMIC_RELAXED);
  __atomic_fetch_add(&s.regvars, cfg->stat_n_regvars, __ATOMIC_RELAXED);
  __atomic_fetch_add(&s.inlineable_methods, cfg->stat_inlineable_methods, __ATOMIC_RELAXED);
  __atomic_fetch_add(&s.inlined_methods, cfg->stat_inlined_methods, __ATOMIC_RELAXED);
  __atomic_fetch_add(&s.code_reallocs, cfg->stat_code_reallocs, __ATOMIC_RELAXED);
}

// Publishes the unit's record unless a body is there already; the code to run.
void* publish(VexaCompile* cfg, VexaMethod* method, VexaMethod* shared, int64_t jit_ticks) {
  VexaJitMemoryManager* jit_mm = jit_mm_for(cfg->mem_manager);
  VexaJitInfo* found = mini_jit_code_hash_lookup(jit_mm, method);
  if (!found && shared)
    found = mini_jit_code_hash_lookup(jit_mm, shared);
  if (found && found->code_start) {
    __atomic_fetch_add(&vexa_jit_stats.discarded_code, 1, __ATOMIC_RELAXED);
    __atomic_fetch_add(&vexa_jit_stats.discarded_jit_time, jit_ticks, __ATOMIC_RELAXED);
    return found->code_start;
  }
  mini_jit_code_hash_insert(jit_mm, cfg->jit_info);
  return cfg->native_code;
}

}  // namespace

extern "C" bool mini_compile_failure_to_error(VexaCompile* cfg, VexaError* error) {
  switch (cfg->exception_type) {
    case VEXA_EXCEPTION_NONE:
      return false;
    case VEXA_EXCEPTION_INVALID_PROGRAM:
    case VEXA_EXCEPTION_MISSING_METHOD:
    case VEXA_EXCEPTION_MISSING_FIELD:
    case VEXA_EXCEPTION_TYPE_LOAD:
    case VEXA_EXCEPTION_FILE_NOT_FOUND:
    case VEXA_EXCEPTION_BAD_IMAGE:
      if (cfg->exception_class) {
        vexa_error_set_for_class_failure(error, cfg->exception_class);
        return true;
      }
      break;
    case VEXA_EXCEPTION_ERROR_RECORD:
      vexa_assert_text(!is_ok(cfg->error), "!is_ok (cfg->error)");
      vexa_error_move(error, cfg->error);
      return true;
    default:
      vexa_assert_not_reached();
  }
  const char* name_space = "System";
  const char* name = nullptr;
  switch (cfg->exception_type) {
    case VEXA_EXCEPTION_INVALID_PROGRAM:
      name = "InvalidProgramException";
      break;
    case VEXA_EXCEPTION_MISSING_METHOD:
      name = "MissingMethodException";
      break;
    case VEXA_EXCEPTION_MISSING_FIELD:
      name = "MissingFieldException";
      break;
    case VEXA_EXCEPTION_TYPE_LOAD:
      name = "TypeLoadException";
      break;
    case VEXA_EXCEPTION_FILE_NOT_FOUND:
      name_space = "System.IO";
      name = "FileNotFoundException";
      break;
    default:
      name = "BadImageFormatException";
      break;
  }
  vexa_error_set_generic_error(error, name_space, name, "%s", message_of(cfg));
  return true;
}

extern "C" void* vexa_jit_compile_method_inner(VexaMethod* method, uint32_t opt, VexaError* error) {
  error_init(error);
  int64_t start = vexa_100ns_ticks();
  VexaCompile* cfg = mini_method_compile(method, opt, 1 /* run type initialisers */, 0, -1);
  int64_t jit_ticks = vexa_100ns_ticks() - start;
  __atomic_fetch_add(&vexa_jit_stats.jit_time, jit_ticks, __ATOMIC_RELAXED);

  if (mini_compile_failure_to_error(cfg, error)) {
    vexa_destroy_compile(cfg);
    return nullptr;
  }
  VexaMethod* shared = nullptr;
  if (vexa_method_is_generic_sharable_full(method, 0, 0, 0)) {
    shared = mini_get_shared_method_full(method, 0, error);
    if (!is_ok(error)) {
      vexa_destroy_compile(cfg);
      return nullptr;
    }
  }

  vexa_loader_lock();
  void* code = publish(cfg, method, shared, jit_ticks);
  add_unit_statistics(cfg);
  vexa_destroy_compile(cfg);
  mini_patch_llvm_jit_callees(method, code);
  vexa_loader_unlock();

  VexaVTable* vtable = vexa_class_vtable_checked(method->klass, error);
  if (!vtable)
    return nullptr;
  if (!vexa_runtime_class_init_full(vtable, error))
    return nullptr;
  return code;
}
