// Calls from interpreted code out of the interpreter.
//
// Into compiled code: the callee is compiled by the JIT and called through
// the engine's runtime invoke, whose compiled wrapper takes the address of
// each value-type argument and every reference as it is: the slots of the
// interpreter's call area give both directly. Platform invokes take the
// same path: the JIT compiles them through their managed-to-native wrapper.
//
// Into native code through a function pointer: the arguments go into a
// register image by the signature's calling-convention plan and the
// interpreter-to-native stub makes the call.
//
// Each call runs inside an interpreter exit record linked into the thread's
// last-managed-frame chain, so that a stack walk from the callee finds the
// interpreter frames behind it.
#include "mini/interp/interp-calls.h"

#include <pthread.h>
#include <string.h>

#include <mutex>

#include "eglib/glib.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/assembly.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/marshal-descriptor.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/pinvoke-wrapper.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/marshal-icalls.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/threads/pending-exception.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "mini/engine/seams/code-memory.h"
#include "mini/engine/seams/compile-entry.h"
#include "mini/engine/frames/stack-walk.h"
#include "mini/engine/jit-runtime-invoke.h"
#include "mini/engine/seams/jit-thread-state.h"
#include "mini/amd64/interp-transitions.h"
#include "mini/interp/interp-exceptions.h"
#include "mini/interp/interp-internals.h"
#include "mini/interp/interp-types.h"
#include "mini/interp/transform-driver.h"
#include "metadata/objects/type-initializer.h"
#include "utils/assert-text.h"
#include "utils/suspend-policy.h"

namespace {

// Parameters passed as the slot's content rather than its address.
bool passed_as_content(VexaType* type) {
  if (vexa_type_is_byref_internal(type)) return true;
  switch (type->type) {
    case VEXA_TYPE_PTR:
    case VEXA_TYPE_FNPTR: return true;
    default: return vexa_type_is_reference(type);
  }
}

JitCallInfo* init_jit_call_info(InterpMethod* callee, VexaError* error) {
  VexaMethod* method = callee->method;
  VexaMethodSignature* sig = vexa_method_signature(method);
  vexa_assert_text(sig, "sig");
  // Compiled here so that a method the JIT cannot compile fails at its
  // first call, before any argument is read.
  void* addr = vexa_jit_compile_method_jit_only(method, error);
  if (!addr) {
    if (is_ok(error)) vexa_assertion_message(__FILE__, __LINE__, "addr");
    return nullptr;
  }
  auto* info = vexaeg_new0(JitCallInfo, 1);
  info->sig = sig;
  VexaType* rtype = vexa_type_get_underlying_type(sig->ret);
  if (rtype->type == VEXA_TYPE_VOID) {
    info->ret_vint_type = -1;
  } else {
    info->ret_vint_type = vexa_vint_type(rtype);
    info->ret_box_class = mini_runtime_invoke_ret_box_class(sig->ret);
    uint32_t align = 0;
    info->res_size = info->ret_vint_type == VINT_TYPE_VT
                         ? vint_align_up(vexa_class_value_size(vexa_class_from_vexa_type_internal(rtype), &align), 8)
                         : 8;
  }
  if (sig->param_count) {
    info->arginfo = vexaeg_new0(uint8_t, sig->param_count);
    for (int i = 0; i < sig->param_count; i++) info->arginfo[i] = passed_as_content(sig->params[i]) ? 0 : 1;
  }
  __atomic_thread_fence(__ATOMIC_SEQ_CST);
  __atomic_store_n(&callee->jit_call_info, info, __ATOMIC_RELEASE);
  return info;
}

// Links an interpreter exit record for `frame` while it lives.
class ExitRecord {
 public:
  explicit ExitRecord(InterpFrame* frame) {
    // A thread the engine never set up has no chain to link into.
    if (!pthread_getspecific(vexa_tls_key_lmf_addr)) return;
    memset(&ext_, 0, sizeof ext_);
    ext_.kind = VEXA_LMFEXT_INTERP_EXIT;
    ext_.interp_exit_data = frame;
    vexa_push_lmf(&ext_.lmf);
    linked_ = true;
  }
  ~ExitRecord() {
    if (linked_) vexa_pop_lmf(&ext_.lmf);
  }
  ExitRecord(const ExitRecord&) = delete;
  ExitRecord& operator=(const ExitRecord&) = delete;

 private:
  VexaLMFExt ext_;
  bool linked_ = false;
};

// The compiled result, boxed for value types, in the interpreter's form.
void store_result(const JitCallInfo* info, VexaObject* result, stackval* ret) {
  VexaType* rtype = vexa_type_get_underlying_type(info->sig->ret);
  if (!info->ret_box_class) {
    ret->p = result;
    return;
  }
  // A value-type result always comes back boxed.
  vexa_assert_text(result, "result");
  stackval_from_data(rtype->type == VEXA_TYPE_PTR || rtype->type == VEXA_TYPE_FNPTR
                         ? m_class_get_byval_arg(info->ret_box_class)
                         : rtype,
                     ret, vexa_object_unbox(result), false);
}

// Runs `create` for an exception raised at `ip` of `frame` (recorded first)
// inside an exit record of the frame, so that a stack walk from inside the
// allocation (a collection, a profiler) sees the interpreter frames.
template <typename F>
VexaObject* made_in_frame(InterpFrame* frame, const uint16_t* ip, F create) {
  if (ip) frame->ip = ip + 1;
  ExitRecord record(frame);
  return create();
}

// The process-wide interpreter-to-native stub, made on first use.
VexaInterpToNativeFunc interp_to_native() {
  static VexaInterpToNativeFunc stub;
  VexaInterpToNativeFunc code = __atomic_load_n(&stub, __ATOMIC_ACQUIRE);
  if (code) return code;
  static std::mutex lock;
  std::lock_guard<std::mutex> hold(lock);
  if (!stub) {
    void* info = nullptr;
    uint8_t* made = vexa_arch_get_interp_to_native_trampoline(&info);
    if (info) vexa_tramp_info_register(static_cast<VexaTrampInfo*>(info), nullptr);
    __atomic_thread_fence(__ATOMIC_SEQ_CST);
    __atomic_store_n(&stub, reinterpret_cast<VexaInterpToNativeFunc>(made), __ATOMIC_RELEASE);
  }
  return stub;
}

}  // namespace

extern "C" {

void do_jit_call(ThreadContext* context, stackval* ret, stackval* args, InterpFrame* frame, InterpMethod* callee,
                 VexaError* error) {
  (void)context;
  auto* info = static_cast<JitCallInfo*>(__atomic_load_n(&callee->jit_call_info, __ATOMIC_ACQUIRE));
  if (!info && !(info = init_jit_call_info(callee, error))) return;
  VexaMethodSignature* sig = info->sig;
  auto* base = reinterpret_cast<uint8_t*>(args);
  void* obj = nullptr;
  if (sig->hasthis) {
    obj = args[0].p;
    if (!obj) {
      vexa_error_set_exception_instance(error, interp_get_exception_null_reference(frame, nullptr));
      return;
    }
  }
  void* params[INTERP_JIT_CALL_MAX_PARAMS + 1];
  for (int i = 0; i < sig->param_count; i++) {
    uint8_t* slot = base + get_arg_offset_fast(callee, sig, i + sig->hasthis);
    params[i] = info->arginfo[i] ? static_cast<void*>(slot) : *reinterpret_cast<void**>(slot);
  }
  VexaObject* exc = nullptr;
  VexaObject* result;
  {
    ExitRecord record(frame);
    result = vexa_runtime_try_invoke(callee->method, obj, params, &exc, error);
  }
  if (!is_ok(error)) return;
  if (exc) {
    vexa_error_set_exception_instance(error, exc);
    return;
  }
  if (info->ret_vint_type >= 0) store_result(info, result, ret);
}

void interp_to_native_trampoline(void* addr, void* call_context) {
  interp_to_native()(addr, static_cast<CallContext*>(call_context));
}

void ves_pinvoke_method(InterpMethod* callee, VexaMethodSignature* sig, void* addr, ThreadContext* context,
                        InterpFrame* frame, stackval* ret, stackval* args, bool save_last_error, void** cache,
                        bool* gc_transition) {
  VexaInterpToNativeFunc call = interp_to_native();
  if (save_last_error) vexa_marshal_clear_last_error();
  auto* cinfo = static_cast<CallInfo*>(__atomic_load_n(cache, __ATOMIC_ACQUIRE));
  if (!cinfo) {
    cinfo = vexa_arch_get_interp_native_call_info(vexa_alc_get_default()->memory_manager, sig);
    __atomic_thread_fence(__ATOMIC_SEQ_CST);
    __atomic_store_n(cache, cinfo, __ATOMIC_RELEASE);
  }
  // The callee's frame, for stack traces: its arguments are the call's.
  InterpFrame native_frame{};
  native_frame.parent = frame;
  native_frame.imethod = callee;
  native_frame.retval = ret;
  native_frame.stack = args;
  CallContext call_context;
  vexa_arch_set_native_call_context_args(&call_context, &native_frame, sig, cinfo);
  {
    ExitRecord record(&native_frame);
    if (*gc_transition) {
      VEXA_STACKDATA(stack_data);
      void* cookie = vexa_threads_enter_gc_safe_region_internal(&stack_data);
      call(addr, &call_context);
      vexa_threads_exit_gc_safe_region_internal(cookie, &stack_data);
      *gc_transition = false;
    } else {
      call(addr, &call_context);
    }
    if (save_last_error) vexa_marshal_set_last_error();
  }
  if (!context->has_resume_state) vexa_arch_get_native_call_context_ret(&call_context, &native_frame, sig, cinfo);
  vexa_arch_free_native_call_context(&call_context);
}

// A debugger stub (single step, breakpoint) or the debugger's user break,
// called with the frame linked so that the debugger can walk into it.
void do_debugger_tramp(void (*fn)(void), InterpFrame* frame) {
  ExitRecord record(frame);
  fn();
}

// --- Runtime services the execution loop calls ------------------------------------
//
// Each runs with the calling frame linked, so that a stack walk from inside
// (a class initialiser taking a StackFrame, a collection scanning frames, an
// exception's trace) finds the interpreter frames behind the native ones.

void do_safepoint(InterpFrame* frame, const uint16_t* ip) {
  frame->ip = ip + 1;
  ExitRecord record(frame);
  if (vexa_threads_polling_required()) vexa_threads_state_poll();
}

VexaObject* do_init_vtable(VexaVTable* vtable, VexaError* error, InterpFrame* frame, const uint16_t* ip) {
  frame->ip = ip + 1;
  ExitRecord record(frame);
  if (vexa_runtime_class_init_full(vtable, error)) return nullptr;
  return vexa_error_convert_to_exception(error);
}

void do_transform_method(InterpMethod* imethod, InterpFrame* parent, ThreadContext* context, VexaError* error) {
  if (!parent) {
    vexa_interp_transform_method(imethod, context, error);
    return;
  }
  ExitRecord record(parent);
  vexa_interp_transform_method(imethod, context, error);
}

// --- Exceptions made on behalf of the execution loop -------------------------------

VexaObject* interp_get_exception_null_reference(InterpFrame* frame, const uint16_t* ip) {
  return made_in_frame(frame, ip, vexa_get_exception_null_reference_with_message);
}
VexaObject* interp_get_exception_divide_by_zero(InterpFrame* frame, const uint16_t* ip) {
  return made_in_frame(frame, ip, vexa_get_exception_divide_by_zero);
}
VexaObject* interp_get_exception_overflow(InterpFrame* frame, const uint16_t* ip) {
  return made_in_frame(frame, ip, vexa_get_exception_overflow);
}
VexaObject* interp_get_exception_argument_out_of_range(InterpFrame* frame, const uint16_t* ip) {
  return made_in_frame(frame, ip, [] { return vexa_get_exception_argument_out_of_range("length"); });
}
VexaObject* interp_get_exception_invalid_cast(InterpFrame* frame, const uint16_t* ip) {
  return made_in_frame(frame, ip, vexa_get_exception_invalid_cast);
}
VexaObject* interp_get_exception_index_out_of_range(InterpFrame* frame, const uint16_t* ip) {
  return made_in_frame(frame, ip, vexa_get_exception_index_out_of_range);
}
VexaObject* interp_get_exception_array_type_mismatch(InterpFrame* frame, const uint16_t* ip) {
  return made_in_frame(frame, ip, vexa_get_exception_array_type_mismatch);
}
VexaObject* interp_get_exception_arithmetic(InterpFrame* frame, const uint16_t* ip) {
  return made_in_frame(frame, ip, vexa_get_exception_arithmetic);
}
VexaObject* interp_error_convert_to_exception(InterpFrame* frame, VexaError* error, const uint16_t* ip) {
  return made_in_frame(frame, ip, [error] { return vexa_error_convert_to_exception(error); });
}

VexaObject* vexa_interp_leave(InterpFrame* frame) {
  // A frame of its own below the caller's, as a call out would have.
  InterpFrame child{};
  child.parent = frame;
  ExitRecord record(&child);
  return vexa_thread_get_undeniable_exception();
}
InterpMethod* vexa_interp_get_native_func_wrapper(InterpMethod* imethod, VexaMethodSignature* csignature,
                                                  void* native_func) {
  VexaMethod* method = imethod->method;
  VexaImage* image = m_class_get_image(method->klass);
  // A dynamic method's wrapper belongs to the image of its assembly.
  if (vexa_method_has_bit(method, VEXA_METHOD_DYNAMIC) && image->assembly) image = image->assembly->image;
  VexaMethodPInvoke piinfo{};
  VexaMarshalSpec** specs = vexaeg_new0(VexaMarshalSpec*, csignature->param_count + 1);
  VexaMethod* wrapper = vexa_marshal_get_native_func_wrapper(image, csignature, &piinfo, specs, native_func);
  for (int i = csignature->param_count; i >= 0; i--)
    if (specs[i]) vexa_metadata_free_marshal_spec(specs[i]);
  vexaeg_g_free(specs);
  return vexa_interp_get_imethod(wrapper);
}
}
