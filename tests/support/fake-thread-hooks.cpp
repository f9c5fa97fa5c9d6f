// Stand-ins for the two hook tables of the thread registry
// (utils/thread-hooks.h).
//
// Runtime services (VexaThreadInfoCallbacks): attach, detach and flag changes
// are recorded; the critical-region answers come from the fake collector
// record (FakeSgenThreadInfo) and a counter tests set.
//
// Execution engine (VexaThreadInfoRuntimeCallbacks): thread_state_init
// captures the calling thread's registers with getcontext;
// thread_state_init_from_handle reads a suspended thread's registers through
// the Mach helpers; both report unwind data only for threads whose domain and
// JIT slots are set. setup_async_callback makes a resumed thread run
// func(data) and then continue exactly where it was: it lays out, below the
// interrupted stack's red zone, {func, data, original rip, original rsp} and
// points rip at fake_engine_async_trampoline, which saves every
// caller-saved register and the flags, calls func(data), restores them and
// jumps back.
#include "fake-thread-hooks.h"

#include <string.h>
#include <ucontext.h>

#include <mutex>

#include "utils/mach-arch.h"
#include "utils/suspend-policy.h"

asm(R"(
  .text
  .globl fake_engine_async_trampoline
  .type fake_engine_async_trampoline, @function
fake_engine_async_trampoline:
  pushfq
  pushq %rax
  pushq %rcx
  pushq %rdx
  pushq %rsi
  pushq %rdi
  pushq %r8
  pushq %r9
  pushq %r10
  pushq %r11
  movq 80(%rsp), %rax
  movq 88(%rsp), %rdi
  movq %rsp, %r11
  andq $-16, %rsp
  subq $512, %rsp
  fxsave (%rsp)
  pushq %r11
  pushq %r11
  call *%rax
  popq %r11
  popq %r11
  fxrstor (%rsp)
  movq %r11, %rsp
  popq %r11
  popq %r10
  popq %r9
  popq %r8
  popq %rdi
  popq %rsi
  popq %rdx
  popq %rcx
  popq %rax
  popfq
  movq 24(%rsp), %rsp
  jmpq *-136(%rsp)
  .size fake_engine_async_trampoline, .-fake_engine_async_trampoline
  .section .note.GNU-stack,"",@progbits
  .text
)");

namespace fake_thread_hooks {

namespace {

bool fill_unwind_data(VexaThreadUnwindState* state, VexaThreadInfo* info) {
  void* domain = vexa_thread_info_tls_get(info, TLS_KEY_DOMAIN);
  void* jit_tls = vexa_thread_info_tls_get(info, TLS_KEY_JIT_TLS);
  if (domain == nullptr || jit_tls == nullptr) return false;
  state->unwind_data[VEXA_UNWIND_DATA_DOMAIN] = domain;
  state->unwind_data[VEXA_UNWIND_DATA_LMF] = nullptr;
  state->unwind_data[VEXA_UNWIND_DATA_JIT_TLS] = jit_tls;
  state->valid = 1;
  return true;
}

void setup_async_callback(VexaContext* ctx, VexaThreadInfoAsyncTarget func, void* data) {
  uint64_t rsp = ctx->gregs[VEXA_CTX_RSP];
  uint64_t rip = ctx->gregs[VEXA_CTX_RIP];
  // The return address lies just below the red zone, where the trampoline
  // finds it after it has restored rsp.
  *reinterpret_cast<uint64_t*>(rsp - 136) = rip;
  auto* frame = reinterpret_cast<uint64_t*>((rsp - 136 - 64) & ~static_cast<uint64_t>(15));
  frame[0] = reinterpret_cast<uint64_t>(func);
  frame[1] = reinterpret_cast<uint64_t>(data);
  frame[2] = rip;
  frame[3] = rsp;
  ctx->gregs[VEXA_CTX_RSP] = reinterpret_cast<uint64_t>(frame);
  ctx->gregs[VEXA_CTX_RIP] = reinterpret_cast<uint64_t>(&fake_engine_async_trampoline);
}

bool thread_state_init_from_sigctx(VexaThreadUnwindState*, void*) { return false; }

bool thread_state_init_from_handle(VexaThreadUnwindState* state, VexaThreadInfo* info, void*) {
  vexa_assert(info);
  memset(state->unwind_data, 0, sizeof state->unwind_data);
  state->valid = 0;
  if (!read_thread_registers(info, &state->ctx)) return false;
  return fill_unwind_data(state, info);
}

void thread_state_init(VexaThreadUnwindState* state) {
  ucontext_t uc;
  getcontext(&uc);
  vexa_sigctx_to_vexactx(&uc, &state->ctx);
  VexaThreadInfo* info = vexa_thread_info_current_unchecked();
  if (info == nullptr || !fill_unwind_data(state, info)) {
    memset(state->unwind_data, 0, sizeof state->unwind_data);
    state->valid = 1;
  }
}

VexaThreadInfoRuntimeCallbacks engine_table = {setup_async_callback, thread_state_init_from_sigctx,
                                            thread_state_init_from_handle, thread_state_init};
}  // namespace

VexaThreadInfoRuntimeCallbacks* engine_callbacks() { return &engine_table; }

std::atomic<bool> refuse_attach;
std::atomic<int> attach_calls;
std::atomic<int> detach_calls;
std::atomic<int> detach_with_lock_calls;
std::atomic<int> flags_changing_calls;
std::atomic<int> flags_changed_calls;
std::atomic<int> ip_critical_answers;

namespace {
bool thread_attach(VexaThreadInfo* info) {
  attach_calls++;
  if (refuse_attach.load()) return false;
  reinterpret_cast<FakeSgenThreadInfo*>(info)->attached.store(1);
  return true;
}
void thread_detach(VexaThreadInfo*) { detach_calls++; }
void thread_detach_with_lock(VexaThreadInfo*) { detach_with_lock_calls++; }
bool ip_in_critical_region(void*) {
  int left = ip_critical_answers.load();
  while (left > 0)
    if (ip_critical_answers.compare_exchange_weak(left, left - 1)) return true;
  return false;
}
bool thread_in_critical_region(VexaThreadInfo* info) {
  return reinterpret_cast<FakeSgenThreadInfo*>(info)->in_critical_region.load() != 0;
}
void flags_changing(uint32_t, uint32_t) { flags_changing_calls++; }
void flags_changed(uint32_t, uint32_t) { flags_changed_calls++; }

VexaThreadInfoCallbacks services_table = {thread_attach,  thread_detach,        thread_detach_with_lock, ip_in_critical_region,
                                     thread_in_critical_region, flags_changing, flags_changed};
std::once_flag init_once;
}  // namespace

VexaThreadInfoCallbacks* runtime_services_callbacks() { return &services_table; }

void init_registry() {
  std::call_once(init_once, [] {
    vexa_thread_info_callbacks_init(runtime_services_callbacks());
    vexa_thread_info_runtime_init(engine_callbacks());
    vexa_thread_info_init(sizeof(FakeSgenThreadInfo));
    vexa_tls_init_gc_keys();
    vexa_tls_init_runtime_keys();
  });
}

void mark_managed(VexaThreadInfo* info) {
  static int domain_marker, jit_tls_marker;
  vexa_thread_info_tls_set(info, TLS_KEY_DOMAIN, &domain_marker);
  vexa_thread_info_tls_set(info, TLS_KEY_JIT_TLS, &jit_tls_marker);
}
}  // namespace fake_thread_hooks
