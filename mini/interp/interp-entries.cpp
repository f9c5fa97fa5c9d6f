// Native code entering interpreted methods. A method pointer for an
// interpreted method is a small trampoline that loads a two-word descriptor
// {entry function, InterpMethod} into R10 and jumps to the process-wide
// native-to-interpreter stub; the stub saves the argument registers in a
// register image and calls the entry function, which copies the arguments
// into a fresh interpreter frame by the signature's calling-convention plan,
// runs the method and puts the result back into the image. No compiled
// signature wrapper exists for the faster entry, so every method pointer
// takes this path. While the method runs, a record of the caller's frame
// (saved by the stub) heads the thread's last-managed-frame chain: an
// exception the method ends with is raised from the entry and unwinds
// through that record into the caller.
#include "mini/interp/interp-entries.h"

#include <pthread.h>
#include <string.h>

#include <mutex>

#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/exceptions.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "metadata/types/runtime-callbacks.h"
#include "mini/amd64/interp-transitions.h"
#include "mini/engine/seams/code-memory.h"
#include "mini/engine/seams/delegate-trampoline.h"
#include "mini/engine/seams/jit-thread-state.h"
#include "mini/amd64/exceptions.h"
#include "mini/interp/interp-exec.h"
#include "mini/interp/interp-internals.h"
#include "mini/interp/interp-types.h"
#include "mini/interp/transform-driver.h"
#include "utils/context.h"
#include "utils/suspend-policy.h"

namespace {

bool is_string_ctor(VexaMethod* method) {
  return method->klass == vexa_defaults.string_class && strcmp(method->name, ".ctor") == 0;
}

// The signature the entry works with: a string constructor returns the
// string it makes.
VexaMethodSignature* entry_signature(InterpMethod* imethod) {
  VexaMethod* method = imethod->method;
  VexaMethodSignature* sig = vexa_method_signature(method);
  if (!is_string_ctor(method)) return sig;
  VexaMethodSignature* copy =
      vexa_metadata_signature_dup_mem_manager(interp_method_mem_manager(method), sig);
  copy->ret = m_class_get_byval_arg(vexa_defaults.string_class);
  return copy;
}

uint8_t* native_to_interp_trampoline() {
  static uint8_t* stub;
  uint8_t* code = __atomic_load_n(&stub, __ATOMIC_ACQUIRE);
  if (code) return code;
  static std::mutex lock;
  std::lock_guard<std::mutex> hold(lock);
  code = stub;
  if (!code) {
    void* info = nullptr;
    code = vexa_arch_get_native_to_interp_trampoline(&info);
    if (info) vexa_tramp_info_register(static_cast<VexaTrampInfo*>(info), nullptr);
    __atomic_thread_fence(__ATOMIC_SEQ_CST);
    __atomic_store_n(&stub, code, __ATOMIC_RELEASE);
  }
  return code;
}

}  // namespace

extern "C" {

// The exception a run ended with, as an object: the one no frame caught,
// else the runtime's exception for the failure.
VexaObject* interp_fault_exception(InterpRunFault* fault) {
  if (fault->exception) return fault->exception;
  switch (fault->kind) {
    case INTERP_FAULT_NONE: return nullptr;
    case INTERP_FAULT_NULL_REFERENCE: return vexa_get_exception_null_reference();
    case INTERP_FAULT_DIVIDE_BY_ZERO: return vexa_get_exception_divide_by_zero();
    case INTERP_FAULT_OVERFLOW: return vexa_get_exception_overflow();
    case INTERP_FAULT_ARITHMETIC: return vexa_get_exception_arithmetic();
    case INTERP_FAULT_INDEX_OUT_OF_RANGE: return vexa_get_exception_index_out_of_range();
    case INTERP_FAULT_INVALID_CAST: return vexa_get_exception_invalid_cast();
    case INTERP_FAULT_ARRAY_TYPE_MISMATCH: return vexa_get_exception_array_type_mismatch();
    case INTERP_FAULT_STACK_OVERFLOW: return vexa_get_exception_execution_engine("The interpreter stack overflowed");
    case INTERP_FAULT_UNSUPPORTED_OPCODE:
      return vexa_get_exception_execution_engine("The interpreter met an opcode it does not execute");
    case INTERP_FAULT_TRANSFORM:
    case INTERP_FAULT_ERROR:
    case INTERP_FAULT_EXCEPTION:
      if (!is_ok(&fault->error)) {
        VexaObject* exc = vexa_error_convert_to_exception(&fault->error);
        error_init(&fault->error);  // the conversion released it
        return exc;
      }
      return vexa_get_exception_execution_engine("The interpreter could not run the method");
  }
  return nullptr;
}

void interp_entry_from_trampoline(void* ccontext, void* rmethod) {
  auto* imethod = static_cast<InterpMethod*>(rmethod);
  auto* call_context = static_cast<CallContext*>(ccontext);
  // A native thread the runtime has not seen (a callback from a thread of its
  // own) attaches before the interpreter needs its per-thread state.
  if (!vexa_tls_get_jit_tls()) vexa_jit_thread_attach(nullptr);
  ThreadContext* context = get_context();
  uint8_t* sp = context->stack_pointer;
  VexaMethodSignature* sig = entry_signature(imethod);
  InterpFrame frame{};
  frame.imethod = imethod;
  frame.stack = frame.retval = reinterpret_cast<stackval*>(sp);
  CallInfo* cinfo = vexa_arch_get_interp_native_call_info(nullptr, sig);
  void* retp = vexa_arch_get_native_call_context_args(call_context, &frame, sig, cinfo);
  // The argument area, and room for a result larger than it.
  int area = get_arg_offset_fast(imethod, sig, sig->param_count + (sig->hasthis ? 1 : 0));
  VexaType* rtype = vexa_type_get_underlying_type(sig->ret);
  if (rtype->type != VEXA_TYPE_VOID) {
    int align = 0;
    int size = vexa_interp_type_size(rtype, vexa_vint_type(rtype), &align);
    if (size > area) area = size;
  }
  context->stack_pointer = sp + vint_align_up(area, 16);
  if (context->stack_pointer >= context->stack_end)
    vexa_assertion_message(__FILE__, __LINE__, "context->stack_pointer < context->stack_end");
  // An exception the method ends with unwinds into the caller through this
  // record of the caller's frame.
  VexaTrampolineLMF lmf{};
  bool linked = pthread_getspecific(vexa_tls_key_lmf_addr) != nullptr;
  if (linked) {
    lmf.rbp = call_context->gregs[VEXA_CTX_RBP];
    lmf.rsp = call_context->gregs[VEXA_CTX_RSP];
    lmf.context = call_context->gregs;
    lmf.previous_lmf = reinterpret_cast<uintptr_t>(vexa_get_lmf()) | VEXA_LMF_TAG_TRAMPOLINE;
    vexa_set_lmf(reinterpret_cast<VexaLMF*>(&lmf));
  }
  VEXA_STACKDATA(stack_data);
  void* cookie = vexa_threads_enter_gc_unsafe_region_internal(&stack_data);
  InterpRunFault fault;
  interp_exec_run(&frame, context, nullptr, &fault);
  context->stack_pointer = sp;
  VexaObject* exc = interp_fault_exception(&fault);
  vexa_error_cleanup(&fault.error);
  if (!exc) vexa_arch_set_native_call_context_ret(call_context, &frame, sig, cinfo, retp);
  vexa_arch_free_interp_native_call_info(cinfo);
  vexa_threads_exit_gc_unsafe_region_internal(cookie, &stack_data);
  // The exception continues in the caller's frames.
  if (exc) vexa_raise_exception(exc);
  if (linked) vexa_set_lmf(reinterpret_cast<VexaLMF*>(lmf.previous_lmf & ~static_cast<uintptr_t>(VEXA_LMF_TAG_MASK)));
}

void* interp_create_method_pointer(VexaMethod* method, int compile, VexaError* error) {
  InterpMethod* imethod = vexa_interp_get_imethod(method);
  if (void* entry = __atomic_load_n(&imethod->jit_entry, __ATOMIC_ACQUIRE)) return entry;
  if (compile && !__atomic_load_n(&imethod->transformed, __ATOMIC_ACQUIRE)) {
    vexa_interp_transform_method(imethod, get_context(), error);
    if (!is_ok(error)) return nullptr;
  }
  // A managed-to-native wrapper is called by the interpreter only.
  if (vexa_method_wrapper_type(method) == VEXA_WRAPPER_MANAGED_TO_NATIVE) return imethod;
  // The descriptor lives as long as the method.
  auto** ftndesc = static_cast<void**>(vexa_mem_manager_alloc0(interp_method_mem_manager(method), 2 * sizeof(void*)));
  ftndesc[0] = reinterpret_cast<void*>(&interp_entry_from_trampoline);
  ftndesc[1] = imethod;
  void* entry = vexa_create_ftnptr_arg_trampoline(ftndesc, native_to_interp_trampoline());
  __atomic_thread_fence(__ATOMIC_SEQ_CST);
  __atomic_store_n(&imethod->jit_entry, entry, __ATOMIC_RELEASE);
  return entry;
}
}
