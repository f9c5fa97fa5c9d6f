// The cached transition stubs between ordinary and gsharedvt code: a stub
// loads its argument-moving plan and jumps to the compiled code of the
// "gsharedvt_in" or "gsharedvt_out" placeholder (the back end's gsharedvt
// trampoline), which carries the plan out around the real callee.
#include <atomic>
#include <mutex>

#include "eglib/glib.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/marshal/gsharedvt-placeholders.h"
#include "mini/amd64/gsharedvt.h"
#include "mini/engine/seams/code-memory.h"
#include "mini/engine/seams/compile-entry.h"
#include "mini/engine/gshare/gsharedvt-wrappers.h"
#include "mini/engine/gshare/rgctx.h"
#include "mini/engine/seams/jit-memory-manager.h"
#include "mini/amd64/trampolines.h"
#include "utils/assert-text.h"
#include "utils/error.h"

namespace {

struct StubKey {
  int32_t gsharedvt_in;
  int32_t calli;
  int32_t vcall_offset;
  void* addr;
  VexaMethodSignature* sig;
  VexaMethodSignature* gsig;
};

uint32_t stub_key_hash(const void* key) { return (uint32_t)(uintptr_t)static_cast<const StubKey*>(key)->addr; }

bool stub_key_equal(const void* a, const void* b) {
  auto* x = static_cast<const StubKey*>(a);
  auto* y = static_cast<const StubKey*>(b);
  return x->gsharedvt_in == y->gsharedvt_in && x->calli == y->calli && x->vcall_offset == y->vcall_offset &&
         x->addr == y->addr && x->sig == y->sig && x->gsig == y->gsig;
}

constexpr uint32_t kArgStubBytes = 32;  // what an argument stub reserves

VexaMemoryManager* default_mem_manager() { return vexa_alc_get_default()->memory_manager; }

// The compiled code of a placeholder, computed once per direction.
void* transition_target(bool in) {
  static std::atomic<void*> targets[2];
  if (void* code = targets[in].load(std::memory_order_acquire))
    return code;
  VexaMethod* placeholder = in ? vexa_marshal_get_gsharedvt_in_wrapper() : vexa_marshal_get_gsharedvt_out_wrapper();
  VexaError error;
  error_init(&error);
  void* code = vexa_jit_compile_method(placeholder, &error);
  vexa_assert_text(is_ok(&error) && code, "is_ok (error)");
  std::atomic_thread_fence(std::memory_order_seq_cst);
  targets[in].store(code, std::memory_order_release);
  return code;
}

GHashTable* stub_table(VexaJitMemoryManager* jit_mm) {
  if (!jit_mm->gsharedvt_arg_tramp_hash)
    jit_mm->gsharedvt_arg_tramp_hash = vexaeg_g_hash_table_new(stub_key_hash, stub_key_equal);
  return jit_mm->gsharedvt_arg_tramp_hash;
}

void* lookup_stub(VexaMemoryManager* mm, VexaJitMemoryManager* jit_mm, const StubKey* probe) {
  vexa_mem_manager_lock(mm);
  void* found = vexaeg_g_hash_table_lookup(stub_table(jit_mm), probe);
  vexa_mem_manager_unlock(mm);
  return found;
}

// Held while a stub is built; never destroyed (threads may build stubs while
// the process exits).
std::mutex& stub_building_mutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}

}  // namespace

extern "C" {

void* mini_get_gsharedvt_wrapper(int gsharedvt_in, void* addr, VexaMethodSignature* sig,
                                 VexaMethodSignature* gsig, int32_t vcall_offset, int calli) {
  VexaMemoryManager* mm = default_mem_manager();
  VexaJitMemoryManager* jit_mm = jit_mm_for(mm);
  StubKey probe{gsharedvt_in ? 1 : 0, calli ? 1 : 0, vcall_offset, addr, sig, gsig};
  if (void* found = lookup_stub(mm, jit_mm, &probe))
    return found;

  // Without the gsharedvt form of the signature there is no plan to make.
  vexa_assert_text(gsig, "gsig");
  void* target = transition_target(gsharedvt_in != 0);
  // One thread builds a stub at a time, and looks again first: threads that
  // missed the cache together get the first one's stub, and no stub is built
  // twice (stubs live as long as their memory manager). The memory manager's
  // lock stays free for the plan's allocations.
  std::lock_guard<std::mutex> building(stub_building_mutex());
  if (void* found = lookup_stub(mm, jit_mm, &probe))
    return found;
  GSharedVtCallPlan* info = vexa_arch_get_gsharedvt_call_info(mm, addr, sig, gsig, gsharedvt_in, vcall_offset, calli);
  auto* stub = vexa_arch_get_gsharedvt_arg_trampoline(info, target);
  // Registered nameless and without unwind steps: a jump that leaves no frame.
  vexa_tramp_info_register(vexa_tramp_info_create(nullptr, stub, kArgStubBytes, nullptr, nullptr), nullptr);
  mini_gsharedvt_count_trampoline();

  auto* key = static_cast<StubKey*>(vexa_mem_manager_alloc0(mm, sizeof(StubKey)));
  *key = probe;
  vexa_mem_manager_lock(mm);
  vexaeg_g_hash_table_insert(stub_table(jit_mm), key, stub);
  vexa_mem_manager_unlock(mm);
  return stub;
}

void* mini_get_gsharedvt_wrapper_for_sig(VexaMethodSignature* sig) {
  return mini_get_gsharedvt_wrapper(1, nullptr, sig, nullptr, -1, 0);
}

}  // extern "C"
