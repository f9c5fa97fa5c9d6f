// Native code entering interpreted methods. A method pointer for an
// interpreted method is a small trampoline that passes a two-word descriptor
// {entry function, InterpMethod} as the hidden argument of the method
// signature's compiled "interp_in" wrapper: the wrapper takes the arguments
// the ordinary way and calls the entry function with their addresses, a
// result address and the InterpMethod; the entry (one per shape: this or
// not, result or not, 0 to 8 parameters, or the general one with an array of
// addresses) copies them into a fresh interpreter frame and runs the method.
// The wrapper saves a last-managed-frame record, so an exception the method
// ends with is raised from the entry and unwinds through the wrapper into the
// caller. When no wrapper can be compiled for the signature, the trampoline
// leads to the process-wide native-to-interpreter stub instead, which saves
// the argument registers in a register image and calls the compiled
// "__interp_lmf" wrapper around the register-image entry (a platform-invoke
// signature: the entry itself); that entry copies the arguments by the
// signature's calling-convention plan and links a record of the caller's
// frame (saved by the stub) for the same unwinding.
#include "mini/interp/interp-entries.h"

#include <pthread.h>
#include <string.h>

#include <initializer_list>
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
#include "mini/engine/gshare/gsharedvt-wrappers.h"
#include "mini/engine/seams/code-memory.h"
#include "mini/engine/seams/compile-entry.h"
#include "mini/engine/seams/delegate-trampoline.h"
#include "mini/engine/seams/jit-thread-state.h"
#include "mini/amd64/exceptions.h"
#include "mini/base/ee-callbacks.h"
#include "mini/interp/interp-exec.h"
#include "mini/interp/interp-exceptions.h"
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

// The process-wide native-to-interpreter stub, made on first use.
uint8_t* vexa_native_to_interp_trampoline() {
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

// Argument addresses an entry record holds; the fixed-arity entries take up
// to eight, more arrive as an array.
constexpr size_t kMaxEntryArgs = 16;
constexpr uint32_t kMaxFixedEntryArgs = 8;

// One call arriving through an interp_in wrapper.
struct InterpEntryData {
  InterpMethod* rmethod;  // the lowest bit set: `this_arg` is a box to look into
  void* this_arg;
  void* res;  // where the result goes, or null
  void* args[kMaxEntryArgs];  // each argument's address (a by-reference argument: the reference)
  void** many_args;  // replaces `args` when set
};

// Reserves the frame's argument area (and room for a result larger than it)
// on the interpreter stack; the area's start.
uint8_t* reserve_arguments(ThreadContext* context, InterpMethod* imethod, VexaMethodSignature* sig) {
  uint8_t* sp = context->stack_pointer;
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
  return sp;
}

// Runs the frame in GC-unsafe mode; the exception it ended with, or null.
VexaObject* run_entered_frame(InterpFrame* frame, ThreadContext* context) {
  VEXA_STACKDATA(stack_data);
  void* cookie = vexa_threads_enter_gc_unsafe_region_internal(&stack_data);
  InterpRunFault fault;
  interp_exec_run(frame, context, nullptr, &fault);
  VexaObject* exc = interp_fault_exception(&fault);
  vexa_error_cleanup(&fault.error);
  vexa_threads_exit_gc_unsafe_region_internal(cookie, &stack_data);
  return exc;
}

void interp_entry(InterpEntryData* data) {
  auto bits = reinterpret_cast<uintptr_t>(data->rmethod);
  if (bits & 1) {
    // An unboxing entry: `this` is the value inside the box.
    auto* box = static_cast<VexaObject*>(data->this_arg);
    if (!m_class_is_valuetype(vexa_object_get_class(box)))
      vexa_assertion_message(__FILE__, __LINE__, "m_class_is_valuetype (vexa_object_class (obj))");
    data->this_arg = reinterpret_cast<uint8_t*>(box) + sizeof(VexaObject);
    data->rmethod = reinterpret_cast<InterpMethod*>(bits & ~static_cast<uintptr_t>(1));
  }
  InterpMethod* imethod = data->rmethod;
  if (!vexa_tls_get_jit_tls()) vexa_jit_thread_attach(nullptr);
  ThreadContext* context = get_context();
  VexaMethodSignature* sig = entry_signature(imethod);
  uint8_t* base = reserve_arguments(context, imethod, sig);
  void** args = data->many_args ? data->many_args : data->args;
  if (sig->hasthis) reinterpret_cast<stackval*>(base)->p = data->this_arg;
  for (uint32_t i = 0; i < sig->param_count; ++i) {
    auto* slot = reinterpret_cast<stackval*>(base + get_arg_offset_fast(imethod, sig, (int)i + (sig->hasthis ? 1 : 0)));
    if (sig->params[i]->byref__)
      slot->p = args[i];
    else
      stackval_from_data(sig->params[i], slot, args[i], false);
  }
  InterpFrame frame{};
  frame.imethod = imethod;
  frame.stack = frame.retval = reinterpret_cast<stackval*>(base);
  VexaObject* exc = run_entered_frame(&frame, context);
  context->stack_pointer = base;
  // The exception continues in the caller's frames, through the wrapper's record.
  if (exc) vexa_raise_exception(exc);
  VexaType* rtype = vexa_type_get_underlying_type(sig->ret);
  if (rtype->type != VEXA_TYPE_VOID && data->res) stackval_to_data(sig->ret, frame.retval, data->res, false);
}

// The fixed-arity entries: every argument an address (or a reference), the
// InterpMethod last.
void enter_fixed(void* self, void* res, std::initializer_list<void*> args, void* rmethod) {
  InterpEntryData data{};
  data.rmethod = static_cast<InterpMethod*>(rmethod);
  data.this_arg = self;
  data.res = res;
  size_t i = 0;
  for (void* arg : args) data.args[i++] = arg;
  interp_entry(&data);
}

// The parameter lists and argument lists of the fixed-arity entries, by the
// number of parameters: each a list of argument addresses a1 … aN.
#define ENTRY_PARAMS_0
#define ENTRY_PARAMS_1 ENTRY_PARAMS_0 void* a1,
#define ENTRY_PARAMS_2 ENTRY_PARAMS_1 void* a2,
#define ENTRY_PARAMS_3 ENTRY_PARAMS_2 void* a3,
#define ENTRY_PARAMS_4 ENTRY_PARAMS_3 void* a4,
#define ENTRY_PARAMS_5 ENTRY_PARAMS_4 void* a5,
#define ENTRY_PARAMS_6 ENTRY_PARAMS_5 void* a6,
#define ENTRY_PARAMS_7 ENTRY_PARAMS_6 void* a7,
#define ENTRY_PARAMS_8 ENTRY_PARAMS_7 void* a8,
#define ENTRY_ARGS_0
#define ENTRY_ARGS_1 a1
#define ENTRY_ARGS_2 ENTRY_ARGS_1, a2
#define ENTRY_ARGS_3 ENTRY_ARGS_2, a3
#define ENTRY_ARGS_4 ENTRY_ARGS_3, a4
#define ENTRY_ARGS_5 ENTRY_ARGS_4, a5
#define ENTRY_ARGS_6 ENTRY_ARGS_5, a6
#define ENTRY_ARGS_7 ENTRY_ARGS_6, a7
#define ENTRY_ARGS_8 ENTRY_ARGS_7, a8

// The four entries of one arity: with and without `this`, with and without a
// result address.
#define DEFINE_INTERP_ENTRIES(n)                                                              \
  void interp_entry_static_##n(ENTRY_PARAMS_##n void* rmethod) {                              \
    enter_fixed(nullptr, nullptr, {ENTRY_ARGS_##n}, rmethod);                                 \
  }                                                                                           \
  void interp_entry_static_ret_##n(void* res, ENTRY_PARAMS_##n void* rmethod) {               \
    enter_fixed(nullptr, res, {ENTRY_ARGS_##n}, rmethod);                                     \
  }                                                                                           \
  void interp_entry_instance_##n(void* self, ENTRY_PARAMS_##n void* rmethod) {                \
    enter_fixed(self, nullptr, {ENTRY_ARGS_##n}, rmethod);                                    \
  }                                                                                           \
  void interp_entry_instance_ret_##n(void* self, void* res, ENTRY_PARAMS_##n void* rmethod) { \
    enter_fixed(self, res, {ENTRY_ARGS_##n}, rmethod);                                        \
  }

DEFINE_INTERP_ENTRIES(0)
DEFINE_INTERP_ENTRIES(1)
DEFINE_INTERP_ENTRIES(2)
DEFINE_INTERP_ENTRIES(3)
DEFINE_INTERP_ENTRIES(4)
DEFINE_INTERP_ENTRIES(5)
DEFINE_INTERP_ENTRIES(6)
DEFINE_INTERP_ENTRIES(7)
DEFINE_INTERP_ENTRIES(8)

template <typename Fn>
void* as_entry(Fn* entry) {
  return reinterpret_cast<void*>(entry);
}

// The entries of one shape, indexed by the number of parameters and ended by
// a null word.
#define INTERP_ENTRY_TABLE(shape)                                                                              \
  {                                                                                                            \
    as_entry(interp_entry_##shape##_0), as_entry(interp_entry_##shape##_1), as_entry(interp_entry_##shape##_2), \
        as_entry(interp_entry_##shape##_3), as_entry(interp_entry_##shape##_4),                                \
        as_entry(interp_entry_##shape##_5), as_entry(interp_entry_##shape##_6),                                \
        as_entry(interp_entry_##shape##_7), as_entry(interp_entry_##shape##_8), nullptr                        \
  }

void* const entry_funcs_static[kMaxFixedEntryArgs + 2] = INTERP_ENTRY_TABLE(static);
void* const entry_funcs_static_ret[kMaxFixedEntryArgs + 2] = INTERP_ENTRY_TABLE(static_ret);
void* const entry_funcs_instance[kMaxFixedEntryArgs + 2] = INTERP_ENTRY_TABLE(instance);
void* const entry_funcs_instance_ret[kMaxFixedEntryArgs + 2] = INTERP_ENTRY_TABLE(instance_ret);

#undef INTERP_ENTRY_TABLE
#undef DEFINE_INTERP_ENTRIES

void interp_entry_general(void* self, void* res, void** args, void* rmethod) {
  InterpEntryData data{};
  data.rmethod = static_cast<InterpMethod*>(rmethod);
  data.this_arg = self;
  data.res = res;
  data.many_args = args;
  interp_entry(&data);
}

// The entry an interp_in wrapper of the signature calls.
void* entry_function(VexaMethodSignature* sig) {
  if (sig->param_count > kMaxFixedEntryArgs) return reinterpret_cast<void*>(&interp_entry_general);
  bool has_ret = vexa_type_get_underlying_type(sig->ret)->type != VEXA_TYPE_VOID;
  if (sig->hasthis) return (has_ret ? entry_funcs_instance_ret : entry_funcs_instance)[sig->param_count];
  return (has_ret ? entry_funcs_static_ret : entry_funcs_static)[sig->param_count];
}

// The compiled "__interp_lmf" wrapper around the register-image entry,
// made once per process.
void* lmf_entry_wrapper() {
  static void* code;
  void* entry = __atomic_load_n(&code, __ATOMIC_ACQUIRE);
  if (entry) return entry;
  VexaMethod* wrapper = mini_get_interp_lmf_wrapper(
      "vexa_interp_entry_from_trampoline", reinterpret_cast<void*>(vexa_interp_callbacks_pointer->entry_from_trampoline));
  VexaError error;
  error_init(&error);
  entry = vexa_jit_compile_method_jit_only(wrapper, &error);
  if (!is_ok(&error) || !entry) vexa_assertion_message(__FILE__, __LINE__, "entry_func");
  __atomic_thread_fence(__ATOMIC_SEQ_CST);
  __atomic_store_n(&code, entry, __ATOMIC_RELEASE);
  return entry;
}

}  // namespace

extern "C" {

// The exception a run ended with, as an object: the one no frame caught,
// else the runtime's exception for the failure.
VexaObject* interp_fault_exception(InterpRunFault* fault) {
  if (fault->exception) return fault->exception;
  switch (fault->kind) {
    case INTERP_FAULT_NONE: return nullptr;
    case INTERP_FAULT_NULL_REFERENCE: return vexa_get_exception_null_reference_with_message();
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
  reserve_arguments(context, imethod, sig);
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
  VexaMethodSignature* sig = entry_signature(imethod);
  void* entry_func = entry_function(sig);
  VexaError wrapper_error;
  error_init(&wrapper_error);
  void* target = vexa_jit_compile_method_jit_only(mini_get_interp_in_wrapper(sig), &wrapper_error);
  if (!is_ok(&wrapper_error) || !target) {
    // No compiled wrapper: the register-image path, which any signature takes.
    vexa_error_cleanup(&wrapper_error);
    target = vexa_native_to_interp_trampoline();
    entry_func = sig->pinvoke ? reinterpret_cast<void*>(&interp_entry_from_trampoline) : lmf_entry_wrapper();
  }
  // The descriptor lives as long as the method.
  auto** ftndesc = static_cast<void**>(vexa_mem_manager_alloc0(interp_method_mem_manager(method), 2 * sizeof(void*)));
  ftndesc[0] = entry_func;
  ftndesc[1] = imethod;
  void* entry = vexa_create_ftnptr_arg_trampoline(ftndesc, target);
  __atomic_thread_fence(__ATOMIC_SEQ_CST);
  __atomic_store_n(&imethod->jit_entry, entry, __ATOMIC_RELEASE);
  return entry;
}
}
