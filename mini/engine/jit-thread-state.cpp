// Per-thread JIT state and the process-wide slot trampolines.
//
// A thread that runs managed code owns one VexaJitTlsData: the JIT TLS key
// holds it and the LMF-address key points at its `lmf` field, the head of the
// thread's chain of last-managed-frame records; the registry entry mirrors
// both. The chain's links carry tags in their low three bits.
//
// The slot-trampoline array grows under the JIT mutex and is read without a
// lock: a grown copy is published before its length (release), readers load
// the length first and then the array (acquire), so they never index past
// the array they see. Replaced arrays are never freed: a reader may still
// hold one.
#include "mini/engine/seams/jit-thread-state.h"

#include <pthread.h>
#include <stdio.h>
#include <string.h>

#include <atomic>
#include <vector>

#include "eglib/glib.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/threads/thread-attach.h"
#include "metadata/types/class-internals.h"
#include "mini/amd64/arch-services.h"
#include "mini/base/ee-callbacks.h"
#include "mini/engine/seams/code-memory.h"
#include "mini/engine/seams/compile-pipeline.h"
#include "mini/engine/frames/altstack.h"
#include "mini/engine/frames/signals.h"
#include "mini/engine/seams/trampoline-creation.h"
#include "utils/assert-text.h"
#include "utils/hazard-pointer.h"
#include "utils/suspend-policy.h"

namespace {

constexpr int kVcallTrampoline = 6;
constexpr int kFirstArraySize = 128;

std::atomic<std::atomic<void*>*> vtable_trampolines{nullptr};
std::atomic<int> vtable_trampolines_size{0};
// Replaced arrays, kept (and reachable) for the readers that may still use them.
std::vector<std::atomic<void*>*>* retired_vtable_trampolines;

void set_thread_slots(VexaJitTlsData* jit_tls, void* lmf_addr) {
  if (VexaThreadInfo* info = vexa_thread_info_current_unchecked()) {
    vexa_thread_info_tls_set(info, TLS_KEY_JIT_TLS, jit_tls);
    vexa_thread_info_tls_set(info, TLS_KEY_LMF_ADDR, lmf_addr);
  }
}

// Grows the array so that `index` fits: first 128 entries, then doubling.
void grow_vtable_trampolines(int index) {
  mini_jit_lock();
  int size = vtable_trampolines_size.load(std::memory_order_acquire);
  if (index >= size) {
    int new_size = size ? size * 2 : kFirstArraySize;
    while (index >= new_size)
      new_size *= 2;
    auto* grown = new std::atomic<void*>[new_size];
    std::atomic<void*>* old = vtable_trampolines.load(std::memory_order_acquire);
    for (int i = 0; i < new_size; ++i)
      grown[i].store(i < size ? old[i].load(std::memory_order_relaxed) : nullptr, std::memory_order_relaxed);
    if (old) {
      if (!retired_vtable_trampolines)
        retired_vtable_trampolines = new std::vector<std::atomic<void*>*>();
      retired_vtable_trampolines->push_back(old);
    }
    vtable_trampolines.store(grown, std::memory_order_release);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    vtable_trampolines_size.store(new_size, std::memory_order_release);
  }
  mini_jit_unlock();
}

}  // namespace

extern "C" {

VexaJitTlsData* setup_jit_tls_data(void* stack_start, VexaAbortFunc abort_func) {
  auto* jit_tls = static_cast<VexaJitTlsData*>(pthread_getspecific(vexa_tls_key_jit_tls));
  if (jit_tls)
    return jit_tls;
  jit_tls = vexaeg_new0(VexaJitTlsData, 1);
  jit_tls->abort_func = abort_func;
  jit_tls->end_of_stack = stack_start;
  pthread_setspecific(vexa_tls_key_jit_tls, jit_tls);
  jit_tls->first_lmf = vexaeg_new0(VexaLMF, 1);
  pthread_setspecific(vexa_tls_key_lmf_addr, &jit_tls->lmf);
  set_thread_slots(jit_tls, &jit_tls->lmf);
  jit_tls->lmf = jit_tls->first_lmf;
  vexa_setup_altstack(jit_tls);
  return jit_tls;
}

void vexa_thread_abort(VexaObject* obj) {
  VexaThreadInfo* info = vexa_thread_info_current_unchecked();
  VexaClass* unloaded = vexa_class_try_load_from_name(vexa_get_corlib(), "System", "AppDomainUnloadedException");
  if (info && info->runtime_thread && unloaded && obj && vexa_object_get_class(obj) == unloaded)
    vexa_thread_exit();
  vexa_invoke_unhandled_exception_hook(obj);
}

// No attach-aborted callback is ever installed in this system.
void vexa_thread_abort_dummy(VexaObject* obj) { vexa_thread_abort(obj); }

// A thread's FPU control word is its own: each started or attached thread
// gets the processor set-up the starting thread got at start-up.
void vexa_thread_start_cb(intptr_t, void* stack_start, void*) {
  setup_jit_tls_data(stack_start, vexa_thread_abort);
  vexa_arch_cpu_init();
}

void vexa_thread_attach_cb(intptr_t, void* stack_start) {
  setup_jit_tls_data(stack_start, vexa_thread_abort_dummy);
  vexa_arch_cpu_init();
}

void mini_thread_cleanup(pthread_t tid) {
  VexaJitTlsData* jit_tls = nullptr;
  if (pthread_equal(tid, pthread_self())) {
    jit_tls = static_cast<VexaJitTlsData*>(pthread_getspecific(vexa_tls_key_jit_tls));
    if (VexaThreadInfo* info = vexa_thread_info_current_unchecked())
      vexa_thread_info_tls_set(info, TLS_KEY_JIT_TLS, nullptr);
    if (jit_tls && jit_tls->lmf) {
      jit_tls->lmf = nullptr;
      pthread_setspecific(vexa_tls_key_lmf_addr, nullptr);
      if (VexaThreadInfo* info = vexa_thread_info_current_unchecked())
        vexa_thread_info_tls_set(info, TLS_KEY_LMF_ADDR, nullptr);
    }
    pthread_setspecific(vexa_tls_key_jit_tls, nullptr);
  } else {
    if (VexaThreadInfo* info = vexa_thread_info_lookup(tid)) {
      jit_tls = static_cast<VexaJitTlsData*>(vexa_thread_info_tls_get(info, TLS_KEY_JIT_TLS));
      vexa_thread_info_tls_set(info, TLS_KEY_JIT_TLS, nullptr);
    }
    vexa_hazard_pointer_clear(vexa_hazard_pointer_get(), 1);
  }
  if (!jit_tls)
    return;
  vexa_free_altstack(jit_tls);
  // Set only when the interpreter ran on the thread, so its table is installed.
  if (jit_tls->interp_context && vexa_interp_callbacks_pointer)
    vexa_interp_callbacks_pointer->free_context(jit_tls->interp_context);
  vexaeg_g_free(jit_tls->handler_block_context);
  vexaeg_g_free(jit_tls->first_lmf);
  vexaeg_g_free(jit_tls);
}

void* vexa_jit_thread_attach(VexaDomain* domain) {
  if (!domain)
    domain = vexa_get_root_domain();
  vexa_assert_text(domain, "domain");
  if (!pthread_getspecific(vexa_tls_key_jit_tls))
    vexa_thread_attach_external_native_thread(domain, 1);
  return nullptr;
}

VexaJitTlsData* vexa_tls_get_jit_tls(void) { return static_cast<VexaJitTlsData*>(pthread_getspecific(vexa_tls_key_jit_tls)); }

VexaLMF* vexa_get_lmf(void) {
  VexaJitTlsData* jit_tls = vexa_tls_get_jit_tls();
  return jit_tls ? jit_tls->lmf : nullptr;
}

void vexa_set_lmf(VexaLMF* lmf) {
  if (auto** addr = static_cast<VexaLMF**>(pthread_getspecific(vexa_tls_key_lmf_addr)))
    *addr = lmf;
}

void vexa_push_lmf(VexaLMF* ext) {
  auto** addr = static_cast<VexaLMF**>(pthread_getspecific(vexa_tls_key_lmf_addr));
  ext->previous_lmf = reinterpret_cast<uintptr_t>(*addr) | VEXA_LMF_TAG_EXTENDED;
  *addr = ext;
}

// The link's three low bits are tags (extended record, trampoline record,
// context record); all of them go before the link is a pointer again.
void vexa_pop_lmf(VexaLMF* ext) {
  auto** addr = static_cast<VexaLMF**>(pthread_getspecific(vexa_tls_key_lmf_addr));
  *addr = reinterpret_cast<VexaLMF*>(ext->previous_lmf & ~static_cast<uintptr_t>(VEXA_LMF_TAG_MASK));
}

void* mini_get_vtable_trampoline(VexaVTable*, int slot_index) {
  vexa_assert_text(slot_index >= -VEXA_IMT_SIZE, "slot_index >= - VEXA_IMT_SIZE");
  int index = slot_index + VEXA_IMT_SIZE;
  if (index >= vtable_trampolines_size.load(std::memory_order_acquire))
    grow_vtable_trampolines(index);
  std::atomic<void*>* array = vtable_trampolines.load(std::memory_order_acquire);
  void* tramp = array[index].load(std::memory_order_acquire);
  if (!tramp) {
    // Built outside the lock: two racing threads build two and the later store wins.
    tramp = vexa_create_specific_trampoline(vexa_alc_get_default()->memory_manager,
                                            reinterpret_cast<void*>(static_cast<intptr_t>(slot_index)),
                                            kVcallTrampoline, nullptr);
    array[index].store(tramp, std::memory_order_release);
  }
  return tramp;
}

void* mini_get_imt_trampoline(VexaVTable* vt, int imt_slot_index) {
  return mini_get_vtable_trampoline(vt, imt_slot_index - VEXA_IMT_SIZE);
}

int mini_imt_entry_inited(VexaVTable* vt, int imt_slot_index) {
  auto** imt = reinterpret_cast<void**>(vt) - (VEXA_IMT_SIZE - imt_slot_index);
  return *imt != mini_get_imt_trampoline(vt, imt_slot_index);
}

int mini_vtable_trampolines_size(void) { return vtable_trampolines_size.load(std::memory_order_acquire); }

// The break policy of this system inserts every breakpoint.
bool mini_should_insert_breakpoint(VexaMethod*) { return true; }

void runtime_cleanup(VexaDomain*, void*) {
  // The sampler signals managed threads: it stops before they go.
  vexa_runtime_shutdown_stat_profiler();
  vexa_runtime_print_stats();
  if (vexa_interp_callbacks_pointer)
    vexa_interp_callbacks_pointer->cleanup();
}

// Statistics are printed only when enabled, and nothing in this system enables them.
void vexa_runtime_print_stats(void) {}

}  // extern "C"
