// Creation and caching of trampolines: the generic trampoline of each kind
// (made once at start-up with the handlers installed), the specific
// trampolines that carry a method or slot to it, and the per-memory-manager
// caches of JIT and jump trampolines. Stubs are made outside
// the memory manager's lock, so two racing threads may each make one: both
// work, and the later insert is the one handed out from then on.
#include "mini/engine/seams/trampoline-creation.h"

#include <string.h>

#include <atomic>
#include <mutex>

#include "eglib/glib.h"
#include "metadata/diagnostics/runtime-services.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/image/image.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/amd64/exceptions.h"
#include "mini/amd64/trampolines.h"
#include "mini/base/jit-info.h"
#include "mini/engine/seams/code-memory.h"
#include "mini/engine/seams/compile-entry.h"
#include "mini/engine/seams/jit-memory-manager.h"
#include "mini/engine/seams/trampolines.h"
#include "utils/assert-text.h"
#include "utils/counters.h"
#include "utils/error.h"
#include "utils/suspend-policy.h"

namespace {

// Indexed by trampoline kind and filled by vexa_trampolines_init. An entry is null until then, and
// vexa_get_trampoline_code refuses a null one.
uint8_t* generic_trampolines[VEXA_TRAMPOLINE_NUM];
// Filled late in vexa_trampolines_init. The services are given the address of this variable rather
// than its value, because they are installed before the stub exists.
void* rethrow_preserve_stub;

// Relaxed order is enough: the counters are statistics, and no other data is published through
// them.
void bump(int32_t* counter) { __atomic_fetch_add(counter, 1, __ATOMIC_RELAXED); }

VexaMemoryManager* mem_manager_of(VexaMethod* m) { return vexa_class_get_mem_manager(m->klass); }

VexaMemoryManager* default_mem_manager() { return vexa_alc_get_default()->memory_manager; }

// --- What the generic trampolines call ---

VexaLMF** lmf_addr() { return static_cast<VexaLMF**>(vexa_tls_get_lmf_addr_extern()); }

// The exception a handler left pending (or another interruption), raised
// at the call site.
void* interruption_checkpoint() {
  // Starts as null, so the result is null both when nothing interrupts and when an interruption
  // leaves no exception object.
  VexaObject* exc = nullptr;
  return vexa_thread_execute_interruption(&exc) ? exc : nullptr;
}

uint8_t* reserve_global(size_t size) { return static_cast<uint8_t*>(vexa_global_codeman_reserve((int)size)); }

// A null manager means the stub belongs to no particular one; its code then comes from the default
// load context's manager.
uint8_t* reserve(void* mem_manager, size_t size) {
  auto* mm = mem_manager ? static_cast<VexaMemoryManager*>(mem_manager) : default_mem_manager();
  return static_cast<uint8_t*>(vexa_mem_manager_code_reserve(mm, (int)size));
}

void* describe(const char* name, uint8_t* code, uint32_t size, const VexaAmd64UnwindOps* unwind) {
  GSList* ops = nullptr;
  // A null `unwind` gives an empty list. Appending keeps the operations in the order the back end
  // recorded them.
  for (int i = 0; unwind && i < unwind->count; ++i) {
    const VexaUnwindOp& op = unwind->ops[i];
    ops = vexaeg_g_slist_append(ops, vexa_create_unwind_op((int)op.when, op.op, op.reg, op.val));
  }
  return vexa_tramp_info_create(name, code, size, nullptr, ops);
}

// The kinds whose handlers are not built stop the process when reached.
void* no_handler(uint64_t*, uint8_t*, void*, uint8_t* tramp) {
  vexaeg_g_error("%s", vexa_not_built_message("The handler of the kind of the trampoline %p", tramp));
  return nullptr;
}

// Once, by the first stub made: the back end's start-up makes the breakpoint
// stub before the generic trampolines are.
void install_services_once() {
  VexaAmd64TrampolineServices s{};
  for (int kind = 0; kind < VEXA_TRAMPOLINE_NUM; ++kind) {
    VexaTrampolineFunc handler = vexa_get_trampoline_func(kind);
    s.handlers[kind] = handler ? handler : no_handler;
  }
  s.get_lmf_addr = lmf_addr;
  s.interruption_checkpoint = interruption_checkpoint;
  s.rethrow_preserve_addr = &rethrow_preserve_stub;
  s.reserve_global = reserve_global;
  s.reserve = reserve;
  s.describe = describe;
  vexa_amd64_set_trampoline_services(&s);
}

void install_services() {
  // Both vexa_trampolines_init and debugger_trampoline come through here, in either order. A
  // thread arriving while another installs waits until the services are complete.
  static std::once_flag installed;
  std::call_once(installed, install_services_once);
}

// --- Caches ---

void* cache_lookup(VexaMemoryManager* mm, GHashTable* hash, const void* key) {
  // The lock covers the lookup alone, not the making of a missing stub. Null means that no stub is
  // cached for the key yet.
  vexa_mem_manager_lock(mm);
  void* value = vexaeg_g_hash_table_lookup(hash, key);
  vexa_mem_manager_unlock(mm);
  return value;
}

void cache_insert(VexaMemoryManager* mm, GHashTable* hash, void* key, void* value) {
  vexa_mem_manager_lock(mm);
  vexaeg_g_hash_table_insert(hash, key, value);
  vexa_mem_manager_unlock(mm);
}

}  // namespace

extern "C" {

void vexa_trampolines_init(void) {
  // Has to precede the loop, since the generic trampolines are built around the handlers and
  // allocators installed here.
  install_services();
  for (int kind = 0; kind < VEXA_TRAMPOLINE_NUM; ++kind) {
    void* info = nullptr;
    generic_trampolines[kind] = vexa_arch_create_generic_trampoline(kind, &info, 0);
    vexa_tramp_info_register(static_cast<VexaTrampInfo*>(info), nullptr);
  }
  void* info = nullptr;
  rethrow_preserve_stub = vexa_arch_get_rethrow_preserve_exception(&info, 0);
  if (info)
    vexa_tramp_info_register(static_cast<VexaTrampInfo*>(info), nullptr);
  const int jit_int = VEXA_COUNTER_JIT | VEXA_COUNTER_INT;
  vexa_counters_register("Calls to trampolines", jit_int, &vexa_trampoline_stats.trampoline_calls);
  vexa_counters_register("JIT trampolines", jit_int, &vexa_trampoline_stats.jit_trampolines);
  vexa_counters_register("Unbox trampolines", jit_int, &vexa_trampoline_stats.unbox_trampolines);
  vexa_counters_register("Static rgctx trampolines", jit_int, &vexa_trampoline_stats.static_rgctx_trampolines);
}

// Valid only once vexa_trampolines_init has made the kind; the assertion catches an earlier call
// as well as a kind out of range.
uint8_t* vexa_get_trampoline_code(int tramp_type) {
  vexa_assert_text(tramp_type >= 0 && tramp_type < VEXA_TRAMPOLINE_NUM && generic_trampolines[tramp_type],
                   "vexa_trampoline_code [tramp_type]");
  return generic_trampolines[tramp_type];
}

// The stub carries `arg` to the generic trampoline of its kind, whose handler interprets it: a
// VexaMethod for the JIT and jump kinds, a slot number for the VCALL kind, where 2 means vtable[2]
// and a negative number an IMT entry in front of the vtable. A pointer passed here must therefore
// stay valid as long as the stub can be entered.
void* vexa_create_specific_trampoline(VexaMemoryManager* mem_manager, void* arg, int tramp_type, uint32_t* code_len) {
  uint32_t len = 0;
  uint8_t* code = vexa_arch_create_specific_trampoline(arg, vexa_get_trampoline_code(tramp_type), mem_manager, &len);
  vexa_amd64_report_code_buffer(code, len, VEXA_PROFILER_CODE_BUFFER_SPECIFIC_TRAMPOLINE,
                                vexa_get_generic_trampoline_simple_name(tramp_type));
  if (code_len)
    *code_len = len;
  return code;
}

// Compiles nothing: the method is compiled when the stub is first entered, through
// vexa_magic_trampoline. No step here sets `error` beyond initialising it.
void* vexa_create_jit_trampoline(VexaMethod* method, VexaError* error) {
  error_init(error);
  VexaMemoryManager* mm = mem_manager_of(method);
  VexaJitMemoryManager* jit_mm = jit_mm_for(mm);
  if (void* tramp = cache_lookup(mm, jit_mm->jit_trampoline_hash, method))
    return tramp;
  void* tramp = vexa_create_specific_trampoline(mm, method, VEXA_TRAMPOLINE_JIT, nullptr);
  cache_insert(mm, jit_mm->jit_trampoline_hash, method, tramp);
  bump(&vexa_trampoline_stats.jit_trampolines);
  return tramp;
}

// Defers even finding the method, as the stub carries only the image and token. Nothing is cached,
// so each call makes a new record and stub.
void* vexa_create_jit_trampoline_from_token(VexaImage* image, uint32_t token) {
  // The stub keeps this pointer after the function returns, so the record is allocated from the
  // image instead of being a local.
  auto* record = static_cast<VexaAotTrampolineToken*>(vexa_image_alloc0(image, sizeof(VexaAotTrampolineToken)));
  record->image = image;
  record->token = token;
  VexaMemoryManager* mm = image->alc ? image->alc->memory_manager : default_mem_manager();
  void* tramp = vexa_create_specific_trampoline(mm, record, VEXA_TRAMPOLINE_AOT, nullptr);
  bump(&vexa_trampoline_stats.jit_trampolines);
  return tramp;
}

void* vexa_create_jump_trampoline(VexaMethod* method, int, VexaError* error) {
  error_init(error);
  VexaJitInfo* ji = nullptr;
  void* code = vexa_jit_find_compiled_method_with_jit_info(method, &ji);
  // Existing code is returned only if it can be entered directly. Shared code needs its generic
  // context from a static-rgctx stub, and a synchronized method has to run inside the wrapper that
  // takes its lock; for both, the trampoline's handler arranges this.
  if (code && !ji->has_generic_jit_info && !(method->iflags & VEXA_METHOD_IMPL_SYNCHRONIZED))
    return code;
  VexaMemoryManager* mm = mem_manager_of(method);
  VexaJitMemoryManager* jit_mm = jit_mm_for(mm);
  if (void* tramp = cache_lookup(mm, jit_mm->jump_trampoline_hash, method))
    return tramp;
  uint32_t len = 0;
  void* tramp = vexa_create_specific_trampoline(mm, method, VEXA_TRAMPOLINE_JUMP, &len);
  vexa_assert_text(len, "code_size");
  // Records the stub's extent in the compiled-method table, so an address inside it is attributed
  // to `method`; this is why the length is needed. Done before the cache insert, so a stub found
  // in the cache is already recorded.
  mini_add_trampoline_jit_info(mm, method, tramp, (int)len);
  cache_insert(mm, jit_mm->jump_trampoline_hash, method, tramp);
  return tramp;
}


namespace {

// Makes the stub on first use. Two threads that both find the cache empty each make one, and the
// last store is what later calls return.
void* debugger_trampoline(std::atomic<void*>& cache, int single_step) {
  // Acquire pairs with the store below, so a thread that sees the pointer also sees the finished
  // stub behind it.
  if (void* code = cache.load(std::memory_order_acquire))
    return code;
  // The back end can ask for the breakpoint stub before vexa_trampolines_init has run, so the
  // services cannot be assumed present.
  install_services();
  void* info = nullptr;
  void* code = vexa_arch_create_sdb_trampoline(single_step, &info, 0);
  if (info)
    vexa_tramp_info_register(static_cast<VexaTrampInfo*>(info), nullptr);
  cache.store(code, std::memory_order_seq_cst);
  return code;
}

// Null until first requested. The two stubs are built with different `single_step` arguments, so
// each needs its own cache.
std::atomic<void*> single_step_trampoline;
std::atomic<void*> breakpoint_trampoline;

}  // namespace

void* mini_get_single_step_trampoline(void) { return debugger_trampoline(single_step_trampoline, 1); }
void* mini_get_breakpoint_trampoline(void) { return debugger_trampoline(breakpoint_trampoline, 0); }

}  // extern "C"
