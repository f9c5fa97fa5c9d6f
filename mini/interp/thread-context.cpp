// The per-thread interpreter state. A context is made on a thread's first
// interpreter activity: a 1 MiB stack (the top 8 KiB held back for reporting
// an overflow; the first 16 bytes a scratch area) and the frame-scoped block
// allocator. It is kept under a thread-local key and in the thread's JIT TLS
// record, through which the execution engine frees it and the collector
// finds it.
#include <pthread.h>

#include "eglib/glib.h"
#include "mini/base/ee-callbacks.h"
#include "mini/engine/seams/jit-thread-state.h"
#include "mini/interp/interp-records.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"
#include "utils/valloc.h"

namespace {

pthread_key_t thread_context_id;
pthread_once_t key_once = PTHREAD_ONCE_INIT;

void create_key() { pthread_key_create(&thread_context_id, nullptr); }

ThreadContext* current_context() {
  pthread_once(&key_once, create_key);
  return static_cast<ThreadContext*>(pthread_getspecific(thread_context_id));
}

void set_context(ThreadContext* context) {
  pthread_setspecific(thread_context_id, context);
  auto* jit_tls = static_cast<VexaJitTlsData*>(vexa_tls_get_jit_tls_extern());
  if (!jit_tls)
    vexaeg_assertion_message("* Assertion at %s:%d, condition `%s' not met, function:%s, %s\n", __FILE__, __LINE__,
                             "jit_tls", "set_context", "ThreadContext needs initialized JIT TLS");
  jit_tls->interp_context = context;
}

void mark_range(uint8_t* from, uint8_t* to, InterpMarkFunc mark, void* gc_data) {
  for (uint8_t* p = from; p + sizeof(void*) <= to; p += sizeof(void*)) mark(reinterpret_cast<void**>(p), gc_data);
}

}  // namespace

extern "C" {

void interp_context_key_init(void) {
  pthread_once(&key_once, create_key);
  pthread_setspecific(thread_context_id, nullptr);
}

ThreadContext* interp_context_new(void) {
  auto* context = vexaeg_new0(ThreadContext, 1);
  context->stack_start = static_cast<uint8_t*>(vexa_valloc_aligned(
      INTERP_STACK_SIZE, VINT_STACK_ALIGNMENT, VEXA_MMAP_READ | VEXA_MMAP_WRITE, VEXA_MEM_ACCOUNT_INTERP_STACK));
  if (!context->stack_start) vexaeg_g_error("Could not allocate the interpreter stack");
  context->stack_end = context->stack_start + INTERP_STACK_SIZE - INTERP_REDZONE_SIZE;
  context->stack_real_end = context->stack_start + INTERP_STACK_SIZE;
  context->stack_pointer = context->stack_start + INTERP_STACK_SCRATCH;
  frame_data_allocator_init(&context->data_stack, FRAME_DATA_FIRST_FRAGMENT_SIZE);
  return context;
}

ThreadContext* get_context(void) {
  ThreadContext* context = current_context();
  if (context) return context;
  context = interp_context_new();
  set_context(context);
  return context;
}

void interp_free_context(void* opaque) {
  auto* context = static_cast<ThreadContext*>(opaque);
  // The engine may free a dead thread's context from a thread that has one
  // of its own: only the owner's key and JIT record are cleared, so that the
  // engine's clean-up of the thread does not free it again.
  if (current_context() == context) {
    pthread_setspecific(thread_context_id, nullptr);
    auto* jit_tls = static_cast<VexaJitTlsData*>(vexa_tls_get_jit_tls_extern());
    if (jit_tls && jit_tls->interp_context == context) jit_tls->interp_context = nullptr;
  }
  // The stack goes first, so that a concurrent stack report sees a released
  // context and skips it.
  uint8_t* stack = context->stack_start;
  __atomic_store_n(&context->stack_start, static_cast<uint8_t*>(nullptr), __ATOMIC_SEQ_CST);
  vexa_vfree(stack, INTERP_STACK_SIZE, VEXA_MEM_ACCOUNT_INTERP_STACK);
  frame_data_allocator_free(&context->data_stack);
  if (context->exc_gchandle) vexa_gchandle_free_internal(context->exc_gchandle);
  vexaeg_g_free(context);
}

int interp_sufficient_stack(size_t size) {
  ThreadContext* context = get_context();
  return context->stack_pointer + size < context->stack_real_end;
}

void interp_mark_context(ThreadContext* context, InterpMarkFunc mark, void* gc_data) {
  if (!context || !__atomic_load_n(&context->stack_start, __ATOMIC_SEQ_CST)) return;
  mark_range(context->stack_start, context->stack_pointer, mark, gc_data);
  for (FrameDataFragment* frag = context->data_stack.first; frag; frag = frag->next) {
    mark_range(reinterpret_cast<uint8_t*>(frag) + sizeof(FrameDataFragment), frag->pos, mark, gc_data);
    if (frag == context->data_stack.current) break;
  }
}

// The interpreter stack holds untyped slots, so it is reported conservatively
// whatever kind of scan the collector asks for: a precise scan that skipped
// it would free objects only interpreter frames still reference.
void interp_mark_stack(void* thread_info, void* gc_mark_func, void* gc_data, int precise) {
  (void)precise;
  if (!vexa_use_interpreter || !thread_info) return;
  auto* jit_tls = static_cast<VexaJitTlsData*>(
      vexa_thread_info_tls_get(static_cast<VexaThreadInfo*>(thread_info), TLS_KEY_JIT_TLS));
  if (!jit_tls) return;
  interp_mark_context(static_cast<ThreadContext*>(jit_tls->interp_context),
                      reinterpret_cast<InterpMarkFunc>(gc_mark_func), gc_data);
}
}
