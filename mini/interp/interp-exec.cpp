// The execution loop. One run executes interpreter code for one thread:
// interpreted calls and returns switch frames inside the loop (no native
// recursion), each frame owning one cached child record that lives in the
// run's own native frame. Handlers read their operands as byte offsets from
// the current frame's locals base and advance the instruction pointer by the
// opcode's length or to a branch target (counted in slots from the branch's
// first slot).
#include "mini/interp/interp-exec.h"

#include <math.h>
#include <string.h>

#include <limits>
#include <type_traits>

#include "eglib/glib.h"
#include "metadata/diagnostics/profiler.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/managed-wrappers.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/type-initializer.h"
#include "metadata/threads/internal-thread.h"
#include "metadata/threads/monitor.h"
#include "metadata/threads/pending-exception.h"
#include "metadata/threads/thread-globals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-create-shared.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/delegate-object.h"
#include "metadata/objects/exceptions.h"
#include "mini/interp/interp-exceptions.h"
#include "mini/interp/interp-calls.h"
#include "mini/interp/interp-delegates.h"
#include "mini/interp/interp-entries.h"
#include "mini/interp/interp-internals.h"
#include "mini/interp/interp-opcodes.h"
#include "mini/interp/tiering.h"
#include "mini/interp/virtual-dispatch.h"
#include "mini/interp/interp-simd.h"
#include "mini/interp/interp-varargs.h"
#include "utils/collector-services.h"
#include "metadata/objects/reflection-cache.h"
#include "mini/interp/transform-driver.h"
#include "mini/engine/interp-trace-hooks.h"
#include "mini/engine/jit-icalls.h"
#include "mini/engine/seams/trampolines.h"
#include "mini/engine/user-break.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"
#include "mini/engine/frames/exception-dispatch.h"

namespace {

// Opcode lengths known to the compiler, so that a handler shared by several
// opcodes advances by a constant.
constexpr uint8_t kOpLength[] = {
#define VINT_OPDEF(id, name, len, sregs, dregs, kind) len,
#include "mini/interp/interp-opcodes.def"
#undef VINT_OPDEF
};

// The opcode at `ip`, read again by the few handlers that serve several
// opcodes. The barrier keeps the compiler from reusing the dispatch's read,
// which would hold a copy of every opcode live into every handler.
inline int opcode_at(const uint16_t* ip) {
  asm("" : "+r"(ip));
  return *ip;
}

// The debugger's single-step or breakpoint stub, asked from the engine once.
using DebuggerStub = void (*)(void);
DebuggerStub debugger_stub(bool single_step) {
  static DebuggerStub stubs[2];
  DebuggerStub stub = __atomic_load_n(&stubs[single_step], __ATOMIC_ACQUIRE);
  if (stub) return stub;
  void* made = single_step ? mini_get_single_step_trampoline() : mini_get_breakpoint_trampoline();
  stub = reinterpret_cast<DebuggerStub>(made);
  __atomic_thread_fence(__ATOMIC_SEQ_CST);
  __atomic_store_n(&stubs[single_step], stub, __ATOMIC_RELEASE);
  return stub;
}

// A sum or product with a NaN operand gives the first operand's NaN when
// both are NaN, as the instruction compiled code uses does. Written as that
// instruction, because the compiler may swap the operands of a commutative
// `+` or `*` and treats NaN payloads as interchangeable.
inline float ordered_add(float a, float b) {
  asm("addss %1, %0" : "+x"(a) : "xm"(b));
  return a;
}
inline double ordered_add(double a, double b) {
  asm("addsd %1, %0" : "+x"(a) : "xm"(b));
  return a;
}
inline float ordered_mul(float a, float b) {
  asm("mulss %1, %0" : "+x"(a) : "xm"(b));
  return a;
}
inline double ordered_mul(double a, double b) {
  asm("mulsd %1, %0" : "+x"(a) : "xm"(b));
  return a;
}

// The profiler's method-enter or method-leave event of the method `imethod`
// runs, while a profiler listens: with the call context `ctx` when the
// profiler asked for contexts of that event, with none otherwise.
void raise_method_event(const InterpMethod* imethod, bool enter, VexaProfilerCallContext* ctx) {
  if (enter) {
    if (vexa_profiler_state.method_enter_count.load(std::memory_order_acquire) == 0) return;
    vexa_profiler_raise_method_enter(imethod->method, imethod->prof_flags & INTERP_PROF_ENTER_CONTEXT ? ctx : nullptr);
  } else {
    if (vexa_profiler_state.method_leave_count.load(std::memory_order_acquire) == 0) return;
    vexa_profiler_raise_method_leave(imethod->method, imethod->prof_flags & INTERP_PROF_LEAVE_CONTEXT ? ctx : nullptr);
  }
}

// The tail-call event of `from` handing its frame to `to`, when the
// profiler asked for it.
void raise_tail_call(const InterpMethod* from, const InterpMethod* to) {
  if (!(from->prof_flags & INTERP_PROF_TAIL_CALL) ||
      vexa_profiler_state.method_tail_call_count.load(std::memory_order_acquire) == 0)
    return;
  vexa_profiler_raise_method_tail_call(from->method, to->method);
}

// A block of child frame records allocated in the run's native frame; the
// run chains as many as its call depth needs.
struct ChildFrames {
  static constexpr int kCount = 16;
  InterpFrame frames[kCount];
  ChildFrames* next;
};

class Run {
 public:
  Run(ThreadContext* context, FrameClauseArgs* clause_args, InterpRunFault* fault)
      : context_(context), clause_args_(clause_args), fault_(fault) {}
  ~Run() {
    while (blocks_) {
      ChildFrames* next = blocks_->next;
      vexaeg_g_free(blocks_);
      blocks_ = next;
    }
  }
  void exec(InterpFrame* frame);

 private:
  ThreadContext* context_;
  FrameClauseArgs* clause_args_;
  bool gc_transition_ = false;  // set by vexa_enable_gctrans for the next native call
  InterpRunFault* fault_;
  ChildFrames* blocks_ = nullptr;
  int used_ = ChildFrames::kCount;
  // The frame whose move to an optimised copy was refused at a patchpoint;
  // cleared when its record starts another activation.
  InterpFrame* unmoved_frame_ = nullptr;

  InterpFrame* child_of(InterpFrame* frame);
  // False with `error` set when the method has no interpreter code;
  // `parent` (null for none) is the frame a stack walk from inside the
  // transform (a class initialiser it runs) continues with.
  bool ensure_transformed(InterpMethod* imethod, InterpFrame* parent, VexaError* error);
  // Raises the exception of a failure the loop detected in `frame` at `ip`
  // (null: before the frame's code started); `error` (consumed) holds a
  // failed service's or the transform's error. Returns with the resume
  // state set.
  void raise(InterpFaultKind kind, InterpFrame* frame, const uint16_t* ip, int opcode = 0, VexaError* error = nullptr);
  // Raises an object the code throws (null: NullReferenceException).
  void throw_object(VexaObject* obj, InterpFrame* frame, const uint16_t* ip, bool rethrow);
  bool in_clause_run() const { return clause_args_ && !clause_args_->run_until_end; }
  // Whether this run executes a clause of `frame` (its end ends the run).
  bool runs_clause_of(InterpFrame* frame) const { return in_clause_run() && clause_args_->exec_frame == frame; }
};

// Adds one to the method's entry count and returns the new count. The count
// is a hint shared by the threads that run the method: a plain load and
// store, no locked add, so a contended pass may lose a count, which only
// delays the tier-up. It wraps past the largest count rather than overflow.
inline int32_t count_entry(InterpMethod* imethod) {
  uint32_t count = static_cast<uint32_t>(__atomic_load_n(&imethod->entry_count, __ATOMIC_RELAXED)) + 1;
  __atomic_store_n(&imethod->entry_count, static_cast<int32_t>(count), __ATOMIC_RELAXED);
  return static_cast<int32_t>(count);
}

// The cast opcodes' tests of a non-null object.
bool passes_cast(int opcode, VexaObject* obj, VexaClass* klass) {
  VexaVTable* vtable = obj->vtable;
  VexaClass* oklass = vtable->klass;
  switch (opcode) {
    case VINT_CASTCLASS_INTERFACE:
    case VINT_ISINST_INTERFACE: {
      uint32_t id = klass->interface_id;
      if (id <= vtable->max_interface_id && vtable->interface_bitmap &&
          (vtable->interface_bitmap[id >> 3] & (1u << (id & 7))))
        return true;
      if (!vexa_class_test_flag(klass, VEXA_CLASS_IS_ARRAY_SPECIAL_INTERFACE)) return false;
      break;
    }
    case VINT_CASTCLASS_COMMON:
    case VINT_ISINST_COMMON: {
      VexaClass** supertypes = oklass->supertypes.load(std::memory_order_acquire);
      return klass->idepth && oklass->idepth >= klass->idepth && supertypes && supertypes[klass->idepth - 1] == klass;
    }
    default: break;
  }
  VexaError discarded;
  error_init(&discarded);
  int result = 0;
  vexa_class_is_assignable_from_checked(klass, oklass, &result, &discarded);
  vexa_error_cleanup(&discarded);
  return result != 0;
}

// The address of an element of `array` (any rank, with or without lower
// bounds) from one 32-bit index per dimension, in consecutive 8-byte slots;
// null with `fault` set when an index lies outside its dimension.
uint8_t* array_element(VexaArray* array, const uint8_t* indexes, int rank, InterpFaultKind* fault) {
  VexaClass* aclass = array->obj.vtable->klass;
  if (aclass->rank != rank) {
    *fault = INTERP_FAULT_INVALID_CAST;
    return nullptr;
  }
  uint64_t position = 0;
  for (int i = 0; i < rank; i++) {
    int32_t index;
    memcpy(&index, indexes + 8 * i, sizeof index);
    uint32_t length = array->bounds ? array->bounds[i].length : array->max_length;
    int64_t offset = static_cast<int64_t>(index) - (array->bounds ? array->bounds[i].lower_bound : 0);
    if (offset < 0 || offset >= length) {
      *fault = INTERP_FAULT_INDEX_OUT_OF_RANGE;
      return nullptr;
    }
    position = position * length + static_cast<uint64_t>(offset);
  }
  auto size = static_cast<uint64_t>(vexa_class_array_element_size(m_class_get_element_class(aclass)));
  return array->vector + position * size;
}

// A new array from the 32-bit slots of newobj's arguments: one length per
// level of a jagged vector when there are more than the rank, lower bound
// and length pairs when there are twice the rank, else the lengths.
VexaArray* ves_array_create(VexaClass* klass, int count, const uint8_t* slots, VexaError* error) {
  uintptr_t lengths[64];
  intptr_t lower_bounds[32];
  auto slot = [&](int i) {
    int32_t v;
    memcpy(&v, slots + 8 * i, sizeof v);
    return static_cast<intptr_t>(v);
  };
  int rank = klass->rank;
  if (count > rank && m_class_get_byval_arg(klass)->type == VEXA_TYPE_SZARRAY) {
    for (int i = 0; i < count; i++) lengths[i] = static_cast<uintptr_t>(slot(i));
    return vexa_array_new_jagged_checked(klass, count, lengths, error);
  }
  if (count == 2 * rank) {
    for (int i = 0; i < rank; i++) {
      lower_bounds[i] = slot(2 * i);
      lengths[i] = static_cast<uintptr_t>(slot(2 * i + 1));
    }
    return vexa_array_new_full_checked(klass, lengths, lower_bounds, error);
  }
  if (count != rank) {
    vexa_error_set_invalid_program(error, "%s", "Invalid array constructor arguments");
    return nullptr;
  }
  for (int i = 0; i < rank; i++) lengths[i] = static_cast<uintptr_t>(slot(i));
  return vexa_array_new_full_checked(klass, lengths, nullptr, error);
}

// The interpreter record of the method that implements `declared` for the
// object's class: by its vtable slot, or for an interface method (a slot
// below the vtable) by the class's interface map. Null with the error set
// when the class has none.
InterpMethod* virtual_target(InterpMethod* declared, VexaObject* obj, int slot, VexaError* error) {
  VexaClass* klass = obj->vtable->klass;
  VexaMethod* method = nullptr;
  if (slot >= 0) {
    method = vexa_class_get_vtable_entry(klass, slot);
  } else {
    // Only a class that implements the interface has an entry for it.
    int non_exact = 0;
    if (vexa_class_interface_offset_with_variance(klass, declared->method->klass, &non_exact) > 0) {
      method = vexa_class_get_virtual_method(klass, declared->method, error);
      if (!is_ok(error)) return nullptr;
    }
  }
  if (!method) {
    vexa_error_set_generic_error(error, "System", "MissingMethodException", "%s", declared->method->name);
    return nullptr;
  }
  return vexa_interp_get_imethod(method);
}

// Whether a resolved callee runs as compiled code; decided on its first call.
bool runs_compiled(InterpMethod* target) {
  // Racing threads compute and store the same value.
  int32_t code_type = __atomic_load_n(&target->code_type, __ATOMIC_RELAXED);
  if (code_type == IMETHOD_CODE_UNKNOWN) {
    VexaMethod* m = target->method;
    code_type = vexa_interp_jit_call_supported(m, vexa_method_signature(m)) ? IMETHOD_CODE_COMPILED : IMETHOD_CODE_INTERP;
    __atomic_store_n(&target->code_type, code_type, __ATOMIC_RELAXED);
  }
  if (code_type != IMETHOD_CODE_INTERP && code_type != IMETHOD_CODE_COMPILED)
    vexa_assertion_message(__FILE__, __LINE__,
                           "code_type == IMETHOD_CODE_UNKNOWN || code_type == IMETHOD_CODE_INTERP || code_type == "
                           "IMETHOD_CODE_COMPILED");
  return code_type == IMETHOD_CODE_COMPILED;
}

InterpFrame* Run::child_of(InterpFrame* frame) {
  if (frame->next_free) return frame->next_free;
  if (used_ == ChildFrames::kCount) {
    auto* block = static_cast<ChildFrames*>(vexaeg_malloc0(sizeof(ChildFrames)));
    block->next = blocks_;
    blocks_ = block;
    used_ = 0;
  }
  frame->next_free = &blocks_->frames[used_++];
  return frame->next_free;
}

bool Run::ensure_transformed(InterpMethod* imethod, InterpFrame* parent, VexaError* error) {
  if (__atomic_load_n(&imethod->transformed, __ATOMIC_ACQUIRE)) return true;
  do_transform_method(imethod, parent, context_, error);
  if (is_ok(error) && __atomic_load_n(&imethod->transformed, __ATOMIC_ACQUIRE) && imethod->code) return true;
  if (is_ok(error)) vexa_error_set_not_supported(error, "%s", "The method has no interpreter code");
  return false;
}

// A leave out of a protected block is where a pending thread abort
// interrupts the method; a runtime-invoke wrapper lets it pass to its caller.
VexaObject* leave_interruption(InterpFrame* frame) {
  if (vexa_method_wrapper_type(frame->imethod->method) == VEXA_WRAPPER_RUNTIME_INVOKE) return nullptr;
  return vexa_interp_leave(frame);
}

// The runtime's exception for a failure the loop detected at `ip` (null:
// the frame's position stays); null when it cannot be made.
VexaObject* fault_exception(InterpFaultKind kind, InterpFrame* frame, const uint16_t* ip, int opcode,
                            VexaError* error) {
  // The runtime's exception classes live in the core library.
  if (!vexa_get_corlib()) return nullptr;
  InterpMethod* imethod = frame->imethod;
  switch (kind) {
    case INTERP_FAULT_NULL_REFERENCE: return interp_get_exception_null_reference(frame, ip);
    case INTERP_FAULT_DIVIDE_BY_ZERO: return interp_get_exception_divide_by_zero(frame, ip);
    case INTERP_FAULT_OVERFLOW: return interp_get_exception_overflow(frame, ip);
    case INTERP_FAULT_ARITHMETIC: return interp_get_exception_arithmetic(frame, ip);
    case INTERP_FAULT_INDEX_OUT_OF_RANGE: return interp_get_exception_index_out_of_range(frame, ip);
    case INTERP_FAULT_INVALID_CAST: return interp_get_exception_invalid_cast(frame, ip);
    case INTERP_FAULT_ARRAY_TYPE_MISMATCH: return interp_get_exception_array_type_mismatch(frame, ip);
    case INTERP_FAULT_STACK_OVERFLOW: {
      VexaDomain* domain = vexa_get_root_domain();
      if (domain && domain->stack_overflow_ex) return domain->stack_overflow_ex;
      return vexa_exception_from_name(vexa_get_corlib(), "System", "StackOverflowException");
    }
    case INTERP_FAULT_UNSUPPORTED_OPCODE: {
      char* text = vexaeg_g_strdup_printf("The interpreter does not execute %s in %s", vexa_interp_opname(opcode),
                                          imethod && imethod->method ? imethod->method->name : "?");
      VexaObject* exc = vexa_get_exception_execution_engine(text);
      vexaeg_g_free(text);
      return exc;
    }
    case INTERP_FAULT_TRANSFORM:
    case INTERP_FAULT_ERROR: {
      if (!error || is_ok(error)) return nullptr;
      VexaError failed;
      VexaObject* exc = vexa_error_prepare_exception(error, &failed);
      vexa_error_cleanup(&failed);
      return exc;
    }
    default: return nullptr;
  }
}

void Run::raise(InterpFaultKind kind, InterpFrame* frame, const uint16_t* ip, int opcode, VexaError* error) {
  VexaObject* exc = fault_exception(kind, frame, ip, opcode, error);
  interp_set_raise_origin(kind, frame->imethod, ip, opcode, error, exc);
  if (exc) {
    interp_throw_ex_general(exc, context_, frame, ip, false);
    return;
  }
  // Without an exception object nothing can catch the failure: it leaves
  // the run as it is.
  if (ip) frame->ip = ip + 1;
  context_->has_resume_state = 1;
  context_->handler_frame = nullptr;
  context_->handler_ei = nullptr;
  context_->handler_ip = nullptr;
}

void Run::throw_object(VexaObject* obj, InterpFrame* frame, const uint16_t* ip, bool rethrow) {
  if (!obj) {
    raise(INTERP_FAULT_NULL_REFERENCE, frame, ip);
    return;
  }
  // A rethrown exception keeps the origin it was first raised with.
  if (!(rethrow && interp_raise_origin_is(obj)))
    interp_set_raise_origin(INTERP_FAULT_EXCEPTION, frame->imethod, ip, 0, nullptr, obj);
  interp_throw_ex_general(obj, context_, frame, ip, rethrow);
}

template <typename T>
T rd(const uint8_t* locals, uint16_t offset) {
  T value;
  memcpy(&value, locals + offset, sizeof(T));
  return value;
}
template <typename T>
void wr(uint8_t* locals, uint16_t offset, T value) {
  memcpy(locals + offset, &value, sizeof(T));
}

// Float to integer: truncation toward zero, with NaN and out-of-range inputs
// giving the minimum value's bit pattern.
template <typename I, typename F>
I trunc_or_min(F value) {
  if (!(value > static_cast<F>(std::numeric_limits<I>::min()) - 1 &&
        value < -static_cast<F>(std::numeric_limits<I>::min())))
    return std::numeric_limits<I>::min();
  return static_cast<I>(value);
}

// Checked conversion of an integer: the value must lie in To's range.
template <typename To, typename From>
bool fits(From value) {
  if constexpr (std::is_signed_v<From>) {
    if (value < 0)
      return std::is_signed_v<To> && static_cast<int64_t>(value) >= static_cast<int64_t>(std::numeric_limits<To>::min());
  }
  return static_cast<uint64_t>(value) <= static_cast<uint64_t>(std::numeric_limits<To>::max());
}

// Checked conversion of a float: passes when min - 1 < x < max + 1 (NaN
// fails); the bounds as doubles are exact for every target.
template <typename To, typename F>
bool float_fits(F value, double low, double high) {
  if constexpr (std::is_same_v<F, float>)
    return value > static_cast<float>(low) && value < static_cast<float>(high);
  else
    return value > low && value < high;
}

template <typename To>
To float_to(double value) {
  if constexpr (std::is_same_v<To, uint64_t>) {
    if (value >= 9223372036854775808.0)
      return static_cast<uint64_t>(static_cast<int64_t>(value - 9223372036854775808.0)) | (1ull << 63);
  }
  return static_cast<To>(value);
}

// How a value of T sits in a stack slot: small integers widened to 32 bits.
template <typename T>
using slot_t = std::conditional_t<sizeof(T) == 8 || std::is_floating_point_v<T>, T, int32_t>;

// NaN operands win (the first one first); of equal operands -0 counts as
// below +0.
template <typename T, bool kMax>
T min_max(T a, T b) {
  if (isnan(a)) return a;
  if (isnan(b)) return b;
  if (a == b) {
    if constexpr (kMax)
      return signbit(b) ? a : b;
    else
      return signbit(a) ? a : b;
  }
  if constexpr (kMax)
    return a > b ? a : b;
  else
    return a < b ? a : b;
}

// The native stack a run needs left when it starts: the loop's own frames,
// the runtime's code it calls (compiling, marshalling, invoking) and the
// dispatch of an exception with its report.
constexpr uintptr_t kRunNativeRoom = VEXA_DISPATCH_STACK_RESERVE + 256 * 1024;

// Whether the thread's native stack is too short for another run. The
// interpreter's native frames cannot be unwound from a fault on the guard
// page below the stack, so a run entered from native code (a runtime invoke,
// a native-to-interpreter call) with too little room left raises the
// stack-overflow exception in its caller instead of starting.
bool native_stack_short() {
  VexaThreadInfo* info = vexa_thread_info_current_unchecked();
  if (!info || !info->stack_start_limit) return false;
  auto low = reinterpret_cast<uintptr_t>(info->stack_start_limit);
  auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  return here < low + kRunNativeRoom;
}

// Clears a new frame past its arguments. The collector scans the
// interpreter's stack conservatively up to its top, and a frame's places are
// written only when its code gets to them: until then they would show what
// earlier, finished calls left there, and a dead object they referenced
// would stay alive (an optimised frame shares its places among temporaries
// and call areas, so such leftovers sit inside live frames). The transform
// records where the clearing starts, so a call pays for the stores only.
void clear_past_arguments(const InterpMethod* imethod, uint8_t* stack, uint8_t* end) {
  uint8_t* from = stack + imethod->frame_clear_offset;
  if (from < end) memset(from, 0, static_cast<size_t>(end - from));
}

}  // namespace

// Operand access for the current frame.
#define D ip[1]
// A handler: its case in the loop's switch and its dispatch label.
#define HANDLER(X) \
  case VINT_##X:   \
  handler_##X
#define LOC(T, off) rd<T>(locals, off)
#define SET(T, off, v) wr<T>(locals, off, static_cast<T>(v))

void Run::exec(InterpFrame* frame) {
  const uint16_t* ip;
  VexaError error;
  error_init(&error);
  if (!ensure_transformed(frame->imethod, frame->parent, &error)) {
    frame->stack = reinterpret_cast<stackval*>(context_->stack_pointer);
    // Nothing of this run can catch it: the run ends with the failure.
    if (fault_) {
      fault_->kind = INTERP_FAULT_TRANSFORM;
      fault_->imethod = frame->imethod;
      fault_->error = error;
    } else {
      vexa_error_cleanup(&error);
    }
    return;
  }
  if (clause_args_) {
    ip = clause_args_->start_with_ip;
  } else {
    context_->stack_pointer = reinterpret_cast<uint8_t*>(frame->stack) + frame->imethod->alloca_size;
    if (context_->stack_pointer >= context_->stack_end)
      vexa_assertion_message(__FILE__, __LINE__, "context->stack_pointer < context->stack_end");
    ip = frame->imethod->code;
  }
  if (vexa_threads_polling_required()) do_safepoint(frame, ip);
  auto* locals = reinterpret_cast<uint8_t*>(frame->stack);

  InterpFrame* const start = frame;
  // Raising leaves a resume state; the loop continues at the handler or
  // leaves the frames up to the run's start.
#define RAISE(kind)                       \
  do {                                    \
    raise(kind, frame, ip);               \
    goto resume;                          \
  } while (0)
#define RAISE_ERROR()                                   \
  do {                                                  \
    raise(INTERP_FAULT_ERROR, frame, ip, 0, &error);    \
    goto resume;                                        \
  } while (0)
  // The class's initialiser, unless the vtable says it ran; its failure
  // is raised at this instruction.
#define INIT_VTABLE(vtable)                                                            \
  do {                                                                                 \
    if (!__atomic_load_n(&(vtable)->initialized, __ATOMIC_ACQUIRE)) {                  \
      if (VexaObject* init_exc = do_init_vtable((vtable), &error, frame, ip)) {        \
        throw_object(init_exc, frame, ip, false);                                      \
        goto resume;                                                                   \
      }                                                                                \
    }                                                                                  \
  } while (0)

  // A callee that runs as compiled code: the caller's frame shows the call's
  // next instruction while it runs. False with `error` set when it failed.
  auto call_compiled = [&](InterpMethod* target, uint16_t args, uint16_t dest, const uint16_t* next) {
    frame->ip = next;
    do_jit_call(context_, reinterpret_cast<stackval*>(locals + dest), reinterpret_cast<stackval*>(locals + args),
                frame, target, &error);
    if (!is_ok(&error)) return false;
    frame->ip = nullptr;
    return true;
  };

  // An interpreted call: the callee's frame starts at the arguments, its
  // result lands at `dest`, and the caller resumes at `next`. False when
  // the run ended (the fault is recorded).
  auto call_into = [&](InterpMethod* target, uint16_t args, uint16_t dest, const uint16_t* next) {
    frame->ip = next;
    InterpFrame* child = child_of(frame);
    if (child == unmoved_frame_) unmoved_frame_ = nullptr;
    child->parent = frame;
    child->imethod = target;
    child->stack = reinterpret_cast<stackval*>(locals + args);
    child->retval = reinterpret_cast<stackval*>(locals + dest);
    child->ip = nullptr;
    // A failure before the callee's code starts reaches the caller at its
    // call instruction.
    if (!ensure_transformed(target, frame, &error)) {
      child->stack = reinterpret_cast<stackval*>(context_->stack_pointer);
      raise(INTERP_FAULT_TRANSFORM, child, nullptr, 0, &error);
      return false;
    }
    uint8_t* end = reinterpret_cast<uint8_t*>(child->stack) + target->alloca_size;
    if (end >= context_->stack_end) {
      // The held-back 8 KiB become usable while the overflow is reported.
      context_->stack_end = context_->stack_real_end;
      raise(INTERP_FAULT_STACK_OVERFLOW, child, nullptr);
      return false;
    }
    context_->stack_pointer = end;
    clear_past_arguments(target, reinterpret_cast<uint8_t*>(child->stack), end);
    frame = child;
    locals = reinterpret_cast<uint8_t*>(frame->stack);
    ip = target->code;
    return true;
  };

  // A tail call: `target` takes over this frame, its arguments (`size`
  // bytes at `args`) moved to the frame's start; its result goes where this
  // frame's would. False when the exception it raised is pending.
  auto tail_call = [&](InterpMethod* target, uint16_t args, uint16_t size) {
    if (!ensure_transformed(target, frame->parent, &error)) {
      raise(INTERP_FAULT_ERROR, frame, ip, 0, &error);
      return false;
    }
    uint8_t* end = locals + target->alloca_size;
    if (end >= context_->stack_end) {
      context_->stack_end = context_->stack_real_end;
      raise(INTERP_FAULT_STACK_OVERFLOW, frame, ip);
      return false;
    }
    memmove(locals, locals + args, size);
    raise_tail_call(frame->imethod, target);
    frame->imethod = target;
    if (frame == unmoved_frame_) unmoved_frame_ = nullptr;
    context_->stack_pointer = end;
    ip = target->code;
    if (vexa_threads_polling_required()) do_safepoint(frame, ip);
    return true;
  };

  // Threaded dispatch: every handler ends by jumping through this table to
  // the next instruction's handler (the compiler copies the jump below into
  // each handler's exit). The switch around the handlers is entered only
  // through the table; it gives `break` its meaning, on to the next
  // instruction. Code comes from the transform, so its opcodes are in range.
  static const void* const handlers[VINT_LASTOP] = {
#define VINT_OPDEF(id, name, len, sregs, dregs, kind) &&handler_##id,
#include "mini/interp/interp-opcodes.def"
#undef VINT_OPDEF
  };
  // Held in a register: the compiler would otherwise recompute the table's
  // address in every handler.
  const void* const* table = handlers;
  asm("" : "+r"(table));

  for (;;) {
    goto* table[*ip];
    switch (*ip) {
      // --- Returns ----------------------------------------------------------
#define RETURN_CASE(OP, STORE)          \
  HANDLER(OP): {                        \
    STORE;                              \
    goto do_return;                     \
  }
      // The .localloc forms also release what the frame took from the data stack.
      RETURN_CASE(RET, memcpy(frame->retval, locals + ip[1], 8))
      RETURN_CASE(RET_LOCALLOC, memcpy(frame->retval, locals + ip[1], 8);
                  frame_data_allocator_pop(&context_->data_stack, frame))
      RETURN_CASE(RET_VOID, (void)0)
      RETURN_CASE(RET_VOID_LOCALLOC, frame_data_allocator_pop(&context_->data_stack, frame))
      RETURN_CASE(RET_VT, memmove(frame->retval, locals + ip[1], ip[2]))
      RETURN_CASE(RET_VT_LOCALLOC, memmove(frame->retval, locals + ip[1], ip[2]);
                  frame_data_allocator_pop(&context_->data_stack, frame))
      RETURN_CASE(RET_I1, frame->retval->i = static_cast<int8_t>(LOC(int32_t, ip[1])))
      RETURN_CASE(RET_U1, frame->retval->i = static_cast<uint8_t>(LOC(int32_t, ip[1])))
      RETURN_CASE(RET_I2, frame->retval->i = static_cast<int16_t>(LOC(int32_t, ip[1])))
      RETURN_CASE(RET_U2, frame->retval->i = static_cast<uint16_t>(LOC(int32_t, ip[1])))
      RETURN_CASE(RET_I4_IMM, frame->retval->i = static_cast<int16_t>(ip[1]))
      RETURN_CASE(RET_I8_IMM, frame->retval->l = static_cast<int16_t>(ip[1]))
#undef RETURN_CASE

      // --- Constants and moves ---------------------------------------------
#define LDC_SMALL(OP, V) \
  HANDLER(OP): SET(int32_t, D, V); ip += 2; break;
      LDC_SMALL(LDC_I4_M1, -1)
      LDC_SMALL(LDC_I4_0, 0)
      LDC_SMALL(LDC_I4_1, 1)
      LDC_SMALL(LDC_I4_2, 2)
      LDC_SMALL(LDC_I4_3, 3)
      LDC_SMALL(LDC_I4_4, 4)
      LDC_SMALL(LDC_I4_5, 5)
      LDC_SMALL(LDC_I4_6, 6)
      LDC_SMALL(LDC_I4_7, 7)
      LDC_SMALL(LDC_I4_8, 8)
#undef LDC_SMALL
      HANDLER(LDC_I8_0): SET(int64_t, D, 0); ip += 2; break;
      HANDLER(LDC_I4_S): SET(int32_t, D, static_cast<int16_t>(ip[2])); ip += 3; break;
      HANDLER(LDC_I8_S): SET(int64_t, D, static_cast<int16_t>(ip[2])); ip += 3; break;
      HANDLER(LDC_I4):
      HANDLER(LDC_R4): SET(int32_t, D, vint_read32(ip + 2)); ip += 4; break;
      HANDLER(LDC_I8):
      HANDLER(LDC_R8): SET(int64_t, D, vint_read64(ip + 2)); ip += 6; break;
      HANDLER(MOV_I4_I1): SET(int32_t, D, static_cast<int8_t>(LOC(int32_t, ip[2]))); ip += 3; break;
      HANDLER(MOV_I4_U1): SET(int32_t, D, static_cast<uint8_t>(LOC(int32_t, ip[2]))); ip += 3; break;
      HANDLER(MOV_I4_I2): SET(int32_t, D, static_cast<int16_t>(LOC(int32_t, ip[2]))); ip += 3; break;
      HANDLER(MOV_I4_U2): SET(int32_t, D, static_cast<uint16_t>(LOC(int32_t, ip[2]))); ip += 3; break;
      HANDLER(MOV_1): memmove(locals + D, locals + ip[2], 1); ip += 3; break;
      HANDLER(MOV_2): memmove(locals + D, locals + ip[2], 2); ip += 3; break;
      HANDLER(MOV_4): memmove(locals + D, locals + ip[2], 4); ip += 3; break;
      HANDLER(MOV_8): memmove(locals + D, locals + ip[2], 8); ip += 3; break;
      HANDLER(MOV_VT): memmove(locals + D, locals + ip[2], ip[3]); ip += 4; break;
      HANDLER(MOV_8_2):
      HANDLER(MOV_8_3):
      HANDLER(MOV_8_4): {
        const int opcode = opcode_at(ip);
        int pairs = 2 + (opcode - VINT_MOV_8_2);
        for (int i = 0; i < pairs; i++) memmove(locals + ip[1 + 2 * i], locals + ip[2 + 2 * i], 8);
        ip += 1 + 2 * pairs;
        break;
      }
      HANDLER(LDLOCA_S): SET(intptr_t, D, reinterpret_cast<intptr_t>(locals + ip[2])); ip += 3; break;
      HANDLER(INITLOCAL): memset(locals + D, 0, ip[2]); ip += 3; break;
      HANDLER(INITLOCALS): memset(locals + ip[1], 0, ip[2]); ip += 3; break;
      HANDLER(MOV_STACK_UNOPT): {
        int delta = static_cast<int16_t>(ip[2]);
        memmove(locals + ip[1] + delta, locals + ip[1], ip[3]);
        ip += 4;
        break;
      }

      // --- Branches ---------------------------------------------------------
      HANDLER(BR): ip += vint_read32(ip + 1); break;
      HANDLER(BR_S): ip += static_cast<int16_t>(ip[1]); break;
#define ZERO_TEST(OP, T, TAKEN)                                                   \
  HANDLER(OP): ip += (LOC(T, ip[1]) TAKEN) ? vint_read32(ip + 2) : 4; break;      \
  HANDLER(OP##_S): ip += (LOC(T, ip[1]) TAKEN) ? static_cast<int16_t>(ip[2]) : 3; break;    \
  HANDLER(OP##_SP):                                                               \
    if (LOC(T, ip[1]) TAKEN) {                                                    \
      if (vexa_threads_polling_required()) do_safepoint(frame, ip);                       \
      ip += static_cast<int16_t>(ip[2]);                                          \
    } else {                                                                      \
      ip += 3;                                                                    \
    }                                                                             \
    break;
      ZERO_TEST(BRFALSE_I4, int32_t, == 0)
      ZERO_TEST(BRFALSE_I8, int64_t, == 0)
      ZERO_TEST(BRTRUE_I4, int32_t, != 0)
      ZERO_TEST(BRTRUE_I8, int64_t, != 0)
#undef ZERO_TEST
      // Relations: integer forms signed, .un integer forms unsigned; float
      // ordered forms false on NaN, .un float forms true when unordered.
#define REL_EQ(a, b) ((a) == (b))
#define REL_GE(a, b) ((a) >= (b))
#define REL_GT(a, b) ((a) > (b))
#define REL_LT(a, b) ((a) < (b))
#define REL_LE(a, b) ((a) <= (b))
#define REL_NE_UN(a, b) (!((a) == (b)))
#define REL_GE_UN(a, b) (!((a) < (b)))
#define REL_GT_UN(a, b) (!((a) <= (b)))
#define REL_LE_UN(a, b) (!((a) > (b)))
#define REL_LT_UN(a, b) (!((a) >= (b)))
#define CMP_BRANCH(OP, T, REL)                                                                 \
  HANDLER(OP): ip += REL(LOC(T, ip[1]), LOC(T, ip[2])) ? vint_read32(ip + 3) : 5; break;       \
  HANDLER(OP##_S): ip += REL(LOC(T, ip[1]), LOC(T, ip[2])) ? static_cast<int16_t>(ip[3]) : 4; break;
#define CMP_BRANCH_SP(OP, T, REL)                                          \
  HANDLER(OP##_SP):                                                        \
    if (REL(LOC(T, ip[1]), LOC(T, ip[2]))) {                               \
      if (vexa_threads_polling_required()) do_safepoint(frame, ip);                \
      ip += static_cast<int16_t>(ip[3]);                                   \
    } else {                                                               \
      ip += 4;                                                             \
    }                                                                      \
    break;                                                                 \
  HANDLER(OP##_IMM_SP):                                                    \
    if (REL(LOC(T, ip[1]), static_cast<T>(static_cast<int16_t>(ip[2])))) { \
      if (vexa_threads_polling_required()) do_safepoint(frame, ip);                \
      ip += static_cast<int16_t>(ip[3]);                                   \
    } else {                                                               \
      ip += 4;                                                             \
    }                                                                      \
    break;
#define CMP_BRANCH_ALL(REL_NAME, REL, ITYPE4, ITYPE8)     \
  CMP_BRANCH(B##REL_NAME##_I4, ITYPE4, REL)               \
  CMP_BRANCH(B##REL_NAME##_I8, ITYPE8, REL)               \
  CMP_BRANCH(B##REL_NAME##_R4, float, REL)                \
  CMP_BRANCH(B##REL_NAME##_R8, double, REL)               \
  CMP_BRANCH_SP(B##REL_NAME##_I4, ITYPE4, REL)            \
  CMP_BRANCH_SP(B##REL_NAME##_I8, ITYPE8, REL)
      CMP_BRANCH_ALL(EQ, REL_EQ, int32_t, int64_t)
      CMP_BRANCH_ALL(GE, REL_GE, int32_t, int64_t)
      CMP_BRANCH_ALL(GT, REL_GT, int32_t, int64_t)
      CMP_BRANCH_ALL(LT, REL_LT, int32_t, int64_t)
      CMP_BRANCH_ALL(LE, REL_LE, int32_t, int64_t)
      CMP_BRANCH_ALL(NE_UN, REL_NE_UN, uint32_t, uint64_t)
      CMP_BRANCH_ALL(GE_UN, REL_GE_UN, uint32_t, uint64_t)
      CMP_BRANCH_ALL(GT_UN, REL_GT_UN, uint32_t, uint64_t)
      CMP_BRANCH_ALL(LE_UN, REL_LE_UN, uint32_t, uint64_t)
      CMP_BRANCH_ALL(LT_UN, REL_LT_UN, uint32_t, uint64_t)
#undef CMP_BRANCH_ALL
#undef CMP_BRANCH_SP
#undef CMP_BRANCH
      HANDLER(SWITCH): {
        uint32_t n = static_cast<uint32_t>(vint_read32(ip + 2));
        uint32_t selector = LOC(uint32_t, ip[1]);
        if (selector < n) {
          const uint16_t* entry = ip + 4 + 2 * selector;
          ip = entry + vint_read32(entry);
        } else {
          ip += 4 + 2 * n;
        }
        break;
      }

      // --- Arithmetic -------------------------------------------------------
#define BINOP(OP, T, EXPR)                         \
  HANDLER(OP): {                                   \
    T a = LOC(T, ip[2]), b = LOC(T, ip[3]);        \
    SET(T, D, EXPR);                               \
    ip += 4;                                       \
    break;                                         \
  }
#define WRAP(T, OPER) static_cast<T>(static_cast<std::make_unsigned_t<T>>(a) OPER static_cast<std::make_unsigned_t<T>>(b))
      BINOP(ADD_I4, int32_t, WRAP(int32_t, +))
      BINOP(ADD_I8, int64_t, WRAP(int64_t, +))
      BINOP(ADD_R4, float, ordered_add(a, b))
      BINOP(ADD_R8, double, ordered_add(a, b))
      BINOP(SUB_I4, int32_t, WRAP(int32_t, -))
      BINOP(SUB_I8, int64_t, WRAP(int64_t, -))
      BINOP(SUB_R4, float, a - b)
      BINOP(SUB_R8, double, a - b)
      BINOP(MUL_I4, int32_t, WRAP(int32_t, *))
      BINOP(MUL_I8, int64_t, WRAP(int64_t, *))
      BINOP(MUL_R4, float, ordered_mul(a, b))
      BINOP(MUL_R8, double, ordered_mul(a, b))
      BINOP(DIV_R4, float, a / b)
      BINOP(DIV_R8, double, a / b)
      BINOP(REM_R4, float, fmodf(a, b))
      BINOP(REM_R8, double, fmod(a, b))
      BINOP(AND_I4, int32_t, a & b)
      BINOP(AND_I8, int64_t, a & b)
      BINOP(OR_I4, int32_t, a | b)
      BINOP(OR_I8, int64_t, a | b)
      BINOP(XOR_I4, int32_t, a ^ b)
      BINOP(XOR_I8, int64_t, a ^ b)
      BINOP(SHL_I4, uint32_t, a << (b & 31))
      BINOP(SHL_I4_AND, uint32_t, a << (b & 31))
      BINOP(SHR_UN_I4, uint32_t, a >> (b & 31))
      BINOP(SHR_I4, int32_t, a >> (b & 31))
#undef WRAP
#undef BINOP
      // 64-bit shifts take their count from a 32-bit slot.
#define SHIFT8(OP, T, OPER)                                      \
  HANDLER(OP): {                                                 \
    T a = LOC(T, ip[2]);                                         \
    SET(T, D, a OPER (LOC(uint32_t, ip[3]) & 63));               \
    ip += 4;                                                     \
    break;                                                       \
  }
      SHIFT8(SHL_I8, uint64_t, <<)
      SHIFT8(SHL_I8_AND, uint64_t, <<)
      SHIFT8(SHR_UN_I8, uint64_t, >>)
      SHIFT8(SHR_I8, int64_t, >>)
#undef SHIFT8
#define DIVOP(OP, T, OPER)                                                            \
  HANDLER(OP): {                                                                      \
    T a = LOC(T, ip[2]), b = LOC(T, ip[3]);                                           \
    if (b == 0) RAISE(INTERP_FAULT_DIVIDE_BY_ZERO);                                   \
    if constexpr (std::is_signed_v<T>)                                                \
      if (b == -1 && a == std::numeric_limits<T>::min()) RAISE(INTERP_FAULT_OVERFLOW); \
    SET(T, D, a OPER b);                                                              \
    ip += 4;                                                                          \
    break;                                                                            \
  }
      DIVOP(DIV_I4, int32_t, /)
      DIVOP(DIV_I8, int64_t, /)
      DIVOP(REM_I4, int32_t, %)
      DIVOP(REM_I8, int64_t, %)
      DIVOP(DIV_UN_I4, uint32_t, /)
      DIVOP(DIV_UN_I8, uint64_t, /)
      DIVOP(REM_UN_I4, uint32_t, %)
      DIVOP(REM_UN_I8, uint64_t, %)
#undef DIVOP
#define OVFOP(OP, T, BUILTIN)                                      \
  HANDLER(OP): {                                                   \
    T result;                                                      \
    if (BUILTIN(LOC(T, ip[2]), LOC(T, ip[3]), &result))           \
      RAISE(INTERP_FAULT_OVERFLOW);                                \
    SET(T, D, result);                                             \
    ip += 4;                                                       \
    break;                                                         \
  }
      OVFOP(ADD_OVF_I4, int32_t, __builtin_add_overflow)
      OVFOP(ADD_OVF_I8, int64_t, __builtin_add_overflow)
      OVFOP(ADD_OVF_UN_I4, uint32_t, __builtin_add_overflow)
      OVFOP(ADD_OVF_UN_I8, uint64_t, __builtin_add_overflow)
      OVFOP(SUB_OVF_I4, int32_t, __builtin_sub_overflow)
      OVFOP(SUB_OVF_I8, int64_t, __builtin_sub_overflow)
      OVFOP(SUB_OVF_UN_I4, uint32_t, __builtin_sub_overflow)
      OVFOP(SUB_OVF_UN_I8, uint64_t, __builtin_sub_overflow)
      OVFOP(MUL_OVF_I4, int32_t, __builtin_mul_overflow)
      OVFOP(MUL_OVF_I8, int64_t, __builtin_mul_overflow)
      OVFOP(MUL_OVF_UN_I4, uint32_t, __builtin_mul_overflow)
      OVFOP(MUL_OVF_UN_I8, uint64_t, __builtin_mul_overflow)
#undef OVFOP
#define UNOP(OP, S, T, EXPR)       \
  HANDLER(OP): {                   \
    S a = LOC(S, ip[2]);           \
    SET(T, D, EXPR);               \
    ip += kOpLength[VINT_##OP];         \
    break;                         \
  }
      UNOP(ADD1_I4, uint32_t, uint32_t, a + 1)
      UNOP(ADD1_I8, uint64_t, uint64_t, a + 1)
      UNOP(SUB1_I4, uint32_t, uint32_t, a - 1)
      UNOP(SUB1_I8, uint64_t, uint64_t, a - 1)
      UNOP(NEG_I4, uint32_t, uint32_t, 0u - a)
      UNOP(NEG_I8, uint64_t, uint64_t, 0ull - a)
      UNOP(NEG_R4, float, float, -a)
      UNOP(NEG_R8, double, double, -a)
      UNOP(NOT_I4, uint32_t, uint32_t, ~a)
      UNOP(NOT_I8, uint64_t, uint64_t, ~a)
      UNOP(CEQ0_I4, int32_t, int32_t, a == 0)
      // Comparisons write 0 or 1 as a 32-bit integer.
#define CMPOP(OP, T, REL) UNOP(OP, T, int32_t, REL(a, LOC(T, ip[3])) ? 1 : 0)
      CMPOP(CEQ_I4, int32_t, REL_EQ)
      CMPOP(CEQ_I8, int64_t, REL_EQ)
      CMPOP(CEQ_R4, float, REL_EQ)
      CMPOP(CEQ_R8, double, REL_EQ)
      CMPOP(CNE_I4, int32_t, REL_NE_UN)
      CMPOP(CNE_I8, int64_t, REL_NE_UN)
      CMPOP(CNE_R4, float, REL_NE_UN)
      CMPOP(CNE_R8, double, REL_NE_UN)
      CMPOP(CGT_I4, int32_t, REL_GT)
      CMPOP(CGT_I8, int64_t, REL_GT)
      CMPOP(CGT_R4, float, REL_GT)
      CMPOP(CGT_R8, double, REL_GT)
      CMPOP(CGE_I4, int32_t, REL_GE)
      CMPOP(CGE_I8, int64_t, REL_GE)
      CMPOP(CGE_R4, float, REL_GE)
      CMPOP(CGE_R8, double, REL_GE)
      CMPOP(CLT_I4, int32_t, REL_LT)
      CMPOP(CLT_I8, int64_t, REL_LT)
      CMPOP(CLT_R4, float, REL_LT)
      CMPOP(CLT_R8, double, REL_LT)
      CMPOP(CLE_I4, int32_t, REL_LE)
      CMPOP(CLE_I8, int64_t, REL_LE)
      CMPOP(CLE_R4, float, REL_LE)
      CMPOP(CLE_R8, double, REL_LE)
      CMPOP(CGT_UN_I4, uint32_t, REL_GT)
      CMPOP(CGT_UN_I8, uint64_t, REL_GT)
      CMPOP(CGT_UN_R4, float, REL_GT_UN)
      CMPOP(CGT_UN_R8, double, REL_GT_UN)
      CMPOP(CGE_UN_I4, uint32_t, REL_GE)
      CMPOP(CGE_UN_I8, uint64_t, REL_GE)
      CMPOP(CLT_UN_I4, uint32_t, REL_LT)
      CMPOP(CLT_UN_I8, uint64_t, REL_LT)
      CMPOP(CLT_UN_R4, float, REL_LT_UN)
      CMPOP(CLT_UN_R8, double, REL_LT_UN)
      CMPOP(CLE_UN_I4, uint32_t, REL_LE)
      CMPOP(CLE_UN_I8, uint64_t, REL_LE)
#undef CMPOP

      // --- Conversions ------------------------------------------------------
      UNOP(CONV_I1_I4, int32_t, int32_t, static_cast<int8_t>(a))
      UNOP(CONV_I1_I8, int64_t, int32_t, static_cast<int8_t>(a))
      UNOP(CONV_U1_I4, int32_t, int32_t, static_cast<uint8_t>(a))
      UNOP(CONV_U1_I8, int64_t, int32_t, static_cast<uint8_t>(a))
      UNOP(CONV_I2_I4, int32_t, int32_t, static_cast<int16_t>(a))
      UNOP(CONV_I2_I8, int64_t, int32_t, static_cast<int16_t>(a))
      UNOP(CONV_U2_I4, int32_t, int32_t, static_cast<uint16_t>(a))
      UNOP(CONV_U2_I8, int64_t, int32_t, static_cast<uint16_t>(a))
      UNOP(CONV_I1_R4, float, int32_t, static_cast<int8_t>(trunc_or_min<int32_t>(a)))
      UNOP(CONV_I1_R8, double, int32_t, static_cast<int8_t>(trunc_or_min<int32_t>(a)))
      UNOP(CONV_I2_R4, float, int32_t, static_cast<int16_t>(trunc_or_min<int32_t>(a)))
      UNOP(CONV_I2_R8, double, int32_t, static_cast<int16_t>(trunc_or_min<int32_t>(a)))
      UNOP(CONV_I4_R4, float, int32_t, trunc_or_min<int32_t>(a))
      UNOP(CONV_I4_R8, double, int32_t, trunc_or_min<int32_t>(a))
      UNOP(CONV_U1_R4, float, int32_t, static_cast<uint8_t>(trunc_or_min<int64_t>(a)))
      UNOP(CONV_U1_R8, double, int32_t, static_cast<uint8_t>(trunc_or_min<int64_t>(a)))
      UNOP(CONV_U2_R4, float, int32_t, static_cast<uint16_t>(trunc_or_min<int64_t>(a)))
      UNOP(CONV_U2_R8, double, int32_t, static_cast<uint16_t>(trunc_or_min<int64_t>(a)))
      UNOP(CONV_I8_R4, float, int64_t, trunc_or_min<int64_t>(a))
      UNOP(CONV_I8_R8, double, int64_t, trunc_or_min<int64_t>(a))
      UNOP(CONV_U4_R4, float, uint32_t, vexa_rconv_u4(a))
      UNOP(CONV_U4_R8, double, uint32_t, vexa_fconv_u4(a))
      UNOP(CONV_U8_R4, float, uint64_t, vexa_rconv_u8(a))
      UNOP(CONV_U8_R8, double, uint64_t, vexa_fconv_u8(a))
      UNOP(CONV_I8_I4, int32_t, int64_t, a)
      UNOP(CONV_I8_U4, uint32_t, int64_t, a)
      UNOP(CONV_R4_I4, int32_t, float, a)
      UNOP(CONV_R4_I8, int64_t, float, a)
      UNOP(CONV_R4_R8, double, float, a)
      UNOP(CONV_R8_I4, int32_t, double, a)
      UNOP(CONV_R8_I8, int64_t, double, a)
      UNOP(CONV_R8_R4, float, double, a)
      UNOP(CONV_R_UN_I4, uint32_t, double, a)
      UNOP(CONV_R_UN_I8, uint64_t, double, a)
#undef UNOP
      // Checked conversions; the destination is written only when the value fits.
#define CONV_OVF(OP, S, T, W)                                 \
  HANDLER(OP): {                                              \
    S a = LOC(S, ip[2]);                                      \
    if (!fits<T>(a)) RAISE(INTERP_FAULT_OVERFLOW);            \
    SET(W, D, static_cast<T>(a));                             \
    ip += 3;                                                  \
    break;                                                    \
  }
      CONV_OVF(CONV_OVF_I1_I4, int32_t, int8_t, int32_t)
      CONV_OVF(CONV_OVF_I1_I8, int64_t, int8_t, int32_t)
      CONV_OVF(CONV_OVF_I1_U4, uint32_t, int8_t, int32_t)
      CONV_OVF(CONV_OVF_I1_U8, uint64_t, int8_t, int32_t)
      CONV_OVF(CONV_OVF_U1_I4, int32_t, uint8_t, int32_t)
      CONV_OVF(CONV_OVF_U1_I8, int64_t, uint8_t, int32_t)
      CONV_OVF(CONV_OVF_I2_I4, int32_t, int16_t, int32_t)
      CONV_OVF(CONV_OVF_I2_I8, int64_t, int16_t, int32_t)
      CONV_OVF(CONV_OVF_I2_U4, uint32_t, int16_t, int32_t)
      CONV_OVF(CONV_OVF_I2_U8, uint64_t, int16_t, int32_t)
      CONV_OVF(CONV_OVF_U2_I4, int32_t, uint16_t, int32_t)
      CONV_OVF(CONV_OVF_U2_I8, int64_t, uint16_t, int32_t)
      CONV_OVF(CONV_OVF_I4_U4, uint32_t, int32_t, int32_t)
      CONV_OVF(CONV_OVF_I4_I8, int64_t, int32_t, int32_t)
      CONV_OVF(CONV_OVF_I4_U8, uint64_t, int32_t, int32_t)
      CONV_OVF(CONV_OVF_U4_I4, int32_t, uint32_t, uint32_t)
      CONV_OVF(CONV_OVF_U4_I8, int64_t, uint32_t, uint32_t)
      CONV_OVF(CONV_OVF_I8_U8, uint64_t, int64_t, int64_t)
      CONV_OVF(CONV_OVF_U8_I4, int32_t, uint64_t, uint64_t)
      CONV_OVF(CONV_OVF_U8_I8, int64_t, uint64_t, uint64_t)
#undef CONV_OVF
#define CONV_OVF_F(OP, S, T, W, LOW, HIGH)                        \
  HANDLER(OP): {                                                  \
    S a = LOC(S, ip[2]);                                          \
    if (!float_fits<T>(a, LOW, HIGH)) RAISE(INTERP_FAULT_OVERFLOW); \
    SET(W, D, float_to<T>(static_cast<double>(a)));               \
    ip += 3;                                                      \
    break;                                                        \
  }
      CONV_OVF_F(CONV_OVF_I1_R4, float, int8_t, int32_t, -129.0, 128.0)
      CONV_OVF_F(CONV_OVF_I1_R8, double, int8_t, int32_t, -129.0, 128.0)
      CONV_OVF_F(CONV_OVF_U1_R4, float, uint8_t, int32_t, -1.0, 256.0)
      CONV_OVF_F(CONV_OVF_U1_R8, double, uint8_t, int32_t, -1.0, 256.0)
      CONV_OVF_F(CONV_OVF_I2_R4, float, int16_t, int32_t, -32769.0, 32768.0)
      CONV_OVF_F(CONV_OVF_I2_R8, double, int16_t, int32_t, -32769.0, 32768.0)
      CONV_OVF_F(CONV_OVF_U2_R4, float, uint16_t, int32_t, -1.0, 65536.0)
      CONV_OVF_F(CONV_OVF_U2_R8, double, uint16_t, int32_t, -1.0, 65536.0)
      CONV_OVF_F(CONV_OVF_I4_R8, double, int32_t, int32_t, -2147483649.0, 2147483648.0)
      CONV_OVF_F(CONV_OVF_U4_R4, float, uint32_t, uint32_t, -1.0, 4294967296.0)
      CONV_OVF_F(CONV_OVF_U4_R8, double, uint32_t, uint32_t, -1.0, 4294967296.0)
      CONV_OVF_F(CONV_OVF_I8_R8, double, int64_t, int64_t, -9223372036854777856.0, 9223372036854775808.0)
      CONV_OVF_F(CONV_OVF_U8_R4, float, uint64_t, uint64_t, -1.0, 18446744073709551616.0)
      CONV_OVF_F(CONV_OVF_U8_R8, double, uint64_t, uint64_t, -1.0, 18446744073709551616.0)
#undef CONV_OVF_F
      // These two compare their lower bound in double precision.
      HANDLER(CONV_OVF_I4_R4): {
        float a = LOC(float, ip[2]);
        if (!(static_cast<double>(a) > -2147483649.0 && a < 2147483648.0f)) RAISE(INTERP_FAULT_OVERFLOW);
        SET(int32_t, D, static_cast<int32_t>(a));
        ip += 3;
        break;
      }
      HANDLER(CONV_OVF_I8_R4): {
        float a = LOC(float, ip[2]);
        if (!(static_cast<double>(a) > -9223372036854777856.0 && a < 9223372036854775808.0f))
          RAISE(INTERP_FAULT_OVERFLOW);
        SET(int64_t, D, static_cast<int64_t>(a));
        ip += 3;
        break;
      }
      HANDLER(CKFINITE_R4): {
        float a = LOC(float, ip[2]);
        if (!isfinite(a)) RAISE(INTERP_FAULT_ARITHMETIC);
        SET(float, D, a);
        ip += 3;
        break;
      }
      HANDLER(CKFINITE_R8): {
        double a = LOC(double, ip[2]);
        if (!isfinite(a)) RAISE(INTERP_FAULT_ARITHMETIC);
        SET(double, D, a);
        ip += 3;
        break;
      }

      // --- Loads and stores through pointers --------------------------------
      // A null base raises NullReferenceException before any offset is added.
#define BASE(slot)                                     \
  uint8_t* base = LOC(uint8_t*, slot);                 \
  if (!base) RAISE(INTERP_FAULT_NULL_REFERENCE)
#define LOAD_AT(T, W, ADDR)                            \
  {                                                    \
    T v;                                               \
    memcpy(&v, ADDR, sizeof v);                        \
    SET(W, D, v);                                      \
  }
#define LDIND_FAMILY(SUFFIX, T, W)                                                                   \
  HANDLER(LDIND_##SUFFIX): {                                                                         \
    BASE(ip[2]);                                                                                     \
    LOAD_AT(T, W, base);                                                                             \
    ip += 3;                                                                                         \
    break;                                                                                           \
  }                                                                                                  \
  HANDLER(LDIND_OFF_##SUFFIX): {                                                                     \
    BASE(ip[2]);                                                                                     \
    LOAD_AT(T, W, base + LOC(int64_t, ip[3]));                                                       \
    ip += 4;                                                                                         \
    break;                                                                                           \
  }                                                                                                  \
  HANDLER(LDIND_OFF_IMM_##SUFFIX): {                                                                 \
    BASE(ip[2]);                                                                                     \
    LOAD_AT(T, W, base + static_cast<int16_t>(ip[3]));                                               \
    ip += 4;                                                                                         \
    break;                                                                                           \
  }                                                                                                  \
  HANDLER(LDIND_OFF_ADD_MUL_IMM_##SUFFIX): {                                                         \
    BASE(ip[2]);                                                                                     \
    uint64_t index = static_cast<uint64_t>(LOC(int64_t, ip[3])) + static_cast<uint64_t>(static_cast<int16_t>(ip[4])); \
    LOAD_AT(T, W, base + static_cast<int64_t>(index * static_cast<uint64_t>(static_cast<int16_t>(ip[5])))); \
    ip += 6;                                                                                         \
    break;                                                                                           \
  }
      LDIND_FAMILY(I1, int8_t, int32_t)
      LDIND_FAMILY(U1, uint8_t, int32_t)
      LDIND_FAMILY(I2, int16_t, int32_t)
      LDIND_FAMILY(U2, uint16_t, int32_t)
      LDIND_FAMILY(I4, int32_t, int32_t)
      LDIND_FAMILY(I8, int64_t, int64_t)
#undef LDIND_FAMILY
      HANDLER(LDIND_R4): {
        BASE(ip[2]);
        LOAD_AT(float, float, base);
        ip += 3;
        break;
      }
      HANDLER(LDIND_R8): {
        BASE(ip[2]);
        LOAD_AT(double, double, base);
        ip += 3;
        break;
      }
#undef LOAD_AT
#define STORE_AT(T, ADDR, VALUE_SLOT)                  \
  {                                                    \
    T v = static_cast<T>(LOC(slot_t<T>, VALUE_SLOT));  \
    memcpy(ADDR, &v, sizeof v);                        \
  }
#define STIND(OP, T)                                   \
  HANDLER(STIND_##OP): {                               \
    BASE(ip[1]);                                       \
    STORE_AT(T, base, ip[2]);                          \
    ip += 3;                                           \
    break;                                             \
  }
      STIND(I1, int8_t)
      STIND(I2, int16_t)
      STIND(I4, int32_t)
      STIND(I8, int64_t)
      STIND(R4, float)
      STIND(R8, double)
#undef STIND
#define STIND_OFF(OP, T)                               \
  HANDLER(STIND_OFF_##OP): {                           \
    BASE(ip[1]);                                       \
    STORE_AT(T, base + LOC(int64_t, ip[2]), ip[3]);    \
    ip += 4;                                           \
    break;                                             \
  }                                                    \
  HANDLER(STIND_OFF_IMM_##OP): {                       \
    BASE(ip[1]);                                       \
    STORE_AT(T, base + static_cast<int16_t>(ip[3]), ip[2]); \
    ip += 4;                                           \
    break;                                             \
  }
      STIND_OFF(I1, int8_t)
      STIND_OFF(I2, int16_t)
      STIND_OFF(I4, int32_t)
      STIND_OFF(I8, int64_t)
#undef STIND_OFF
#undef STORE_AT
      HANDLER(CKNULL): {
        BASE(ip[2]);
        SET(uint8_t*, D, base);
        ip += 3;
        break;
      }
#undef BASE

      // --- Arithmetic with immediates ------------------------------------------
#define IMM(OP, T, EXPR)                                  \
  HANDLER(OP): {                                          \
    T a = LOC(T, ip[2]);                                  \
    T imm = static_cast<T>(static_cast<int16_t>(ip[3]));  \
    (void)imm;                                            \
    SET(T, D, EXPR);                                      \
    ip += 4;                                              \
    break;                                                \
  }
      IMM(ADD_I4_IMM, uint32_t, a + imm)
      IMM(ADD_I8_IMM, uint64_t, a + imm)
      IMM(MUL_I4_IMM, uint32_t, a * imm)
      IMM(MUL_I8_IMM, uint64_t, a * imm)
      IMM(SHL_I4_IMM, uint32_t, a << (ip[3] & 31))
      IMM(SHL_I8_IMM, uint64_t, a << (ip[3] & 63))
      IMM(SHR_UN_I4_IMM, uint32_t, a >> (ip[3] & 31))
      IMM(SHR_UN_I8_IMM, uint64_t, a >> (ip[3] & 63))
      IMM(SHR_I4_IMM, int32_t, a >> (ip[3] & 31))
      IMM(SHR_I8_IMM, int64_t, a >> (ip[3] & 63))
      IMM(ROL_I4_IMM, uint32_t, (a << (ip[3] & 31)) | (a >> ((32 - (ip[3] & 31)) & 31)))
      IMM(ROL_I8_IMM, uint64_t, (a << (ip[3] & 63)) | (a >> ((64 - (ip[3] & 63)) & 63)))
      IMM(ROR_I4_IMM, uint32_t, (a >> (ip[3] & 31)) | (a << ((32 - (ip[3] & 31)) & 31)))
      IMM(ROR_I8_IMM, uint64_t, (a >> (ip[3] & 63)) | (a << ((64 - (ip[3] & 63)) & 63)))
#undef IMM
      HANDLER(ADD_MUL_I4_IMM): {
        uint32_t a = LOC(uint32_t, ip[2]);
        SET(uint32_t, D, (a + static_cast<uint32_t>(static_cast<int16_t>(ip[3]))) * static_cast<uint32_t>(static_cast<int16_t>(ip[4])));
        ip += 5;
        break;
      }
      HANDLER(ADD_MUL_I8_IMM): {
        uint64_t a = LOC(uint64_t, ip[2]);
        SET(uint64_t, D, (a + static_cast<uint64_t>(static_cast<int16_t>(ip[3]))) * static_cast<uint64_t>(static_cast<int16_t>(ip[4])));
        ip += 5;
        break;
      }

      // --- Bit operations -------------------------------------------------------
      HANDLER(CLZ_I4): { uint32_t a = LOC(uint32_t, ip[2]); SET(int32_t, D, a ? __builtin_clz(a) : 32); ip += 3; break; }
      HANDLER(CLZ_I8): { uint64_t a = LOC(uint64_t, ip[2]); SET(int64_t, D, a ? __builtin_clzll(a) : 64); ip += 3; break; }
      HANDLER(CTZ_I4): { uint32_t a = LOC(uint32_t, ip[2]); SET(int32_t, D, a ? __builtin_ctz(a) : 32); ip += 3; break; }
      HANDLER(CTZ_I8): { uint64_t a = LOC(uint64_t, ip[2]); SET(int64_t, D, a ? __builtin_ctzll(a) : 64); ip += 3; break; }
      HANDLER(POPCNT_I4): SET(int32_t, D, __builtin_popcount(LOC(uint32_t, ip[2]))); ip += 3; break;
      HANDLER(POPCNT_I8): SET(int64_t, D, __builtin_popcountll(LOC(uint64_t, ip[2]))); ip += 3; break;
      HANDLER(LOG2_I4): SET(int32_t, D, 31 - __builtin_clz(LOC(uint32_t, ip[2]) | 1u)); ip += 3; break;
      HANDLER(LOG2_I8): SET(int32_t, D, 63 - __builtin_clzll(LOC(uint64_t, ip[2]) | 1ull)); ip += 3; break;

      // --- Math functions -------------------------------------------------------
#define MATH1(OP, T, FN) \
  HANDLER(OP): SET(T, D, FN(LOC(T, ip[2]))); ip += 3; break;
#define MATH2(OP, T, FN) \
  HANDLER(OP): SET(T, D, FN(LOC(T, ip[2]), LOC(T, ip[3]))); ip += 4; break;
#define MATH_BOTH(OP, FN) MATH1(OP, double, FN) MATH1(OP##F, float, FN##f)
      MATH_BOTH(ASIN, asin)
      MATH_BOTH(ASINH, asinh)
      MATH_BOTH(ACOS, acos)
      MATH_BOTH(ACOSH, acosh)
      MATH_BOTH(ATAN, atan)
      MATH_BOTH(ATANH, atanh)
      MATH_BOTH(CEILING, ceil)
      MATH_BOTH(COS, cos)
      MATH_BOTH(CBRT, cbrt)
      MATH_BOTH(COSH, cosh)
      MATH_BOTH(EXP, exp)
      MATH_BOTH(FLOOR, floor)
      MATH_BOTH(LOG, log)
      MATH_BOTH(LOG2, log2)
      MATH_BOTH(LOG10, log10)
      MATH_BOTH(SIN, sin)
      MATH_BOTH(SQRT, sqrt)
      MATH_BOTH(SINH, sinh)
      MATH_BOTH(TAN, tan)
      MATH_BOTH(TANH, tanh)
      MATH2(ATAN2, double, atan2)
      MATH2(ATAN2F, float, atan2f)
      MATH2(POW, double, pow)
      MATH2(POWF, float, powf)
#undef MATH_BOTH
#undef MATH2
#undef MATH1
      HANDLER(ABS_D): SET(uint64_t, D, LOC(uint64_t, ip[2]) & ~(1ull << 63)); ip += 3; break;
      HANDLER(ABS_F): SET(uint32_t, D, LOC(uint32_t, ip[2]) & ~(1u << 31)); ip += 3; break;
      HANDLER(SCALEB): SET(double, D, scalbn(LOC(double, ip[2]), LOC(int32_t, ip[3]))); ip += 4; break;
      HANDLER(SCALEBF): SET(float, D, scalbnf(LOC(float, ip[2]), LOC(int32_t, ip[3]))); ip += 4; break;
      HANDLER(FMA): SET(double, D, fma(LOC(double, ip[2]), LOC(double, ip[3]), LOC(double, ip[4]))); ip += 5; break;
      HANDLER(FMAF): SET(float, D, fmaf(LOC(float, ip[2]), LOC(float, ip[3]), LOC(float, ip[4]))); ip += 5; break;
      HANDLER(MIN_D): SET(double, D, (min_max<double, false>(LOC(double, ip[2]), LOC(double, ip[3])))); ip += 4; break;
      HANDLER(MAX_D): SET(double, D, (min_max<double, true>(LOC(double, ip[2]), LOC(double, ip[3])))); ip += 4; break;
      HANDLER(MIN_F): SET(float, D, (min_max<float, false>(LOC(float, ip[2]), LOC(float, ip[3])))); ip += 4; break;
      HANDLER(MAX_F): SET(float, D, (min_max<float, true>(LOC(float, ip[2]), LOC(float, ip[3])))); ip += 4; break;

      // --- Vectors and string intrinsics ----------------------------------------
      HANDLER(SIMD_V128_LDC): memcpy(locals + D, ip + 2, 16); ip += 10; break;
      HANDLER(SIMD_V128_I1_CREATE):
      HANDLER(SIMD_V128_I2_CREATE):
      HANDLER(SIMD_V128_I4_CREATE):
      HANDLER(SIMD_V128_I8_CREATE): {
        const int opcode = opcode_at(ip);
        // Lane i is the low part of the argument slot i.
        int size = 1 << (opcode - VINT_SIMD_V128_I1_CREATE);
        uint8_t lanes[16];
        for (int i = 0; i < 16 / size; i++) memcpy(lanes + i * size, locals + ip[2] + 8 * i, size);
        memcpy(locals + D, lanes, 16);
        ip += 3;
        break;
      }
      HANDLER(SIMD_INTRINS_P_P): interp_simd_p_p_table[ip[3]](locals + D, locals + ip[2]); ip += 4; break;
      HANDLER(SIMD_INTRINS_P_PP):
        interp_simd_p_pp_table[ip[4]](locals + D, locals + ip[2], locals + ip[3]);
        ip += 5;
        break;
      HANDLER(SIMD_INTRINS_P_PPP):
        interp_simd_p_ppp_table[ip[5]](locals + D, locals + ip[2], locals + ip[3], locals + ip[4]);
        ip += 6;
        break;
      HANDLER(INTRINS_MARVIN_BLOCK): {
        uint32_t p0 = LOC(uint32_t, ip[1]), p1 = LOC(uint32_t, ip[2]);
        interp_intrins_marvin_block(&p0, &p1);
        SET(uint32_t, ip[1], p0);
        SET(uint32_t, ip[2], p1);
        ip += 3;
        break;
      }
      HANDLER(INTRINS_ASCII_CHARS_TO_UPPERCASE):
        SET(uint32_t, D, interp_intrins_ascii_chars_to_uppercase(LOC(uint32_t, ip[2])));
        ip += 3;
        break;
      HANDLER(INTRINS_ORDINAL_IGNORE_CASE_ASCII):
        SET(int32_t, D, interp_intrins_ordinal_ignore_case_ascii(LOC(uint32_t, ip[2]), LOC(uint32_t, ip[3])));
        ip += 4;
        break;
      HANDLER(INTRINS_64ORDINAL_IGNORE_CASE_ASCII):
        SET(int32_t, D, interp_intrins_64ordinal_ignore_case_ascii(LOC(uint64_t, ip[2]), LOC(uint64_t, ip[3])));
        ip += 4;
        break;
      HANDLER(INTRINS_WIDEN_ASCII_TO_UTF16):
        SET(uint64_t, D,
            interp_intrins_widen_ascii_to_utf16(LOC(const uint8_t*, ip[2]), LOC(uint16_t*, ip[3]), LOC(uint64_t, ip[4])));
        ip += 5;
        break;
      HANDLER(INTRINS_MEMORYMARSHAL_GETARRAYDATAREF): {
        auto* array = LOC(VexaArray*, ip[2]);
        if (!array) RAISE(INTERP_FAULT_NULL_REFERENCE);
        SET(intptr_t, D, reinterpret_cast<intptr_t>(array->vector));
        ip += 3;
        break;
      }
      HANDLER(INTRINS_ENUM_HASFLAG): {
        // The values' own bytes (the low ones of their slots), zero-extended.
        uint32_t align = 0;
        auto* klass = static_cast<VexaClass*>(frame->imethod->data_items[ip[4]]);
        size_t size = static_cast<size_t>(vexa_class_value_size(klass, &align));
        if (size > 8) size = 8;
        uint64_t value = 0, flag = 0;
        memcpy(&value, locals + ip[2], size);
        memcpy(&flag, locals + ip[3], size);
        SET(int32_t, D, (~value & flag) == 0);
        ip += 5;
        break;
      }
      HANDLER(INTRINS_GET_HASHCODE):
        SET(int32_t, D, vexa_object_hash_internal(LOC(VexaObject*, ip[2])));
        ip += 3;
        break;
      HANDLER(INTRINS_TRY_GET_HASHCODE):
        SET(int32_t, D, vexa_object_try_get_hash_internal(LOC(VexaObject*, ip[2])));
        ip += 3;
        break;
      HANDLER(INTRINS_GET_TYPE): {
        auto* obj = LOC(VexaObject*, ip[2]);
        if (!obj) RAISE(INTERP_FAULT_NULL_REFERENCE);
        // The vtable's word stays empty when the vtable was made on a thread
        // the runtime did not know; the first request fills it.
        VexaObject* type = __atomic_load_n(&obj->vtable->type, __ATOMIC_ACQUIRE);
        if (!type) {
          VexaError error;
          type = vexa_type_get_object_checked(m_class_get_byval_arg(obj->vtable->klass), &error);
          vexa_error_cleanup(&error);
        }
        SET(intptr_t, D, reinterpret_cast<intptr_t>(type));
        ip += 3;
        break;
      }

      HANDLER(VEXA_INTERLOCKED_XCHG_I8): {
        auto* at = LOC(int64_t*, ip[2]);
        if (!at) RAISE(INTERP_FAULT_NULL_REFERENCE);
        SET(int64_t, D, __atomic_exchange_n(at, LOC(int64_t, ip[3]), __ATOMIC_SEQ_CST));
        ip += 4;
        break;
      }
      HANDLER(VEXA_INTERLOCKED_CMPXCHG_I4): {
        auto* at = LOC(int32_t*, ip[2]);
        if (!at) RAISE(INTERP_FAULT_NULL_REFERENCE);
        int32_t expected = LOC(int32_t, ip[4]);
        __atomic_compare_exchange_n(at, &expected, LOC(int32_t, ip[3]), false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
        SET(int32_t, D, expected);
        ip += 5;
        break;
      }
      HANDLER(VEXA_INTERLOCKED_CMPXCHG_I8): {
        auto* at = LOC(int64_t*, ip[2]);
        if (!at) RAISE(INTERP_FAULT_NULL_REFERENCE);
        int64_t expected = LOC(int64_t, ip[4]);
        __atomic_compare_exchange_n(at, &expected, LOC(int64_t, ip[3]), false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
        SET(int64_t, D, expected);
        ip += 5;
        break;
      }

      // --- Calls, safepoints and tiering -------------------------------------
      HANDLER(CALL): {
        // Tiering may rewrite the item while other threads run this code.
        auto* target = static_cast<InterpMethod*>(__atomic_load_n(&frame->imethod->data_items[ip[3]], __ATOMIC_RELAXED));
        if (!call_into(target, ip[2], ip[1], ip + 4)) goto resume;
        break;
      }
      // Its last two operands (the call-site signature and the size of the
      // argument area) are read by the callee's init_arglist.
      HANDLER(CALL_VARARG): {
        auto* target = static_cast<InterpMethod*>(__atomic_load_n(&frame->imethod->data_items[ip[3]], __ATOMIC_RELAXED));
        if (ip[5] & kVarargDispatch) {
          // The override for the object's class; a value type's takes the
          // boxed value's address as `this`.
          auto* obj = LOC(VexaObject*, ip[2]);
          if (!obj) RAISE(INTERP_FAULT_NULL_REFERENCE);
          InterpMethod* declared = target;
          target = get_virtual_method(declared, obj->vtable, &error);
          if (!target) RAISE_ERROR();
          if (m_class_is_valuetype(target->method->klass) && !m_class_is_valuetype(declared->method->klass))
            SET(uint8_t*, ip[2], reinterpret_cast<uint8_t*>(obj) + VEXA_OBJECT_HEADER_SIZE);
        }
        if (!call_into(target, ip[2], ip[1], ip + 6)) goto resume;
        break;
      }
      HANDLER(TAILCALL): {
        auto* target = static_cast<InterpMethod*>(__atomic_load_n(&frame->imethod->data_items[ip[2]], __ATOMIC_RELAXED));
        if (!tail_call(target, ip[1], ip[3])) goto resume;
        break;
      }
      // A virtual tail call: the override for the class of `this` takes over
      // the frame, interpreted even when calls would reach it as compiled
      // code; a value type's gets the boxed value's address as `this`.
      HANDLER(TAILCALL_VIRT): {
        auto* obj = LOC(VexaObject*, ip[1]);
        if (!obj) RAISE(INTERP_FAULT_NULL_REFERENCE);
        auto* declared = static_cast<InterpMethod*>(__atomic_load_n(&frame->imethod->data_items[ip[2]], __ATOMIC_RELAXED));
        InterpMethod* target = get_virtual_method_fast(declared, obj->vtable, static_cast<int16_t>(ip[4]), &error);
        if (!target) RAISE_ERROR();
        if (m_class_is_valuetype(target->method->klass))
          SET(uint8_t*, ip[1], reinterpret_cast<uint8_t*>(obj) + VEXA_OBJECT_HEADER_SIZE);
        if (!tail_call(target, ip[1], ip[3])) goto resume;
        break;
      }
      // jmp: the target takes over this frame with its arguments as they are.
      HANDLER(JMP): {
        auto* target = static_cast<InterpMethod*>(__atomic_load_n(&frame->imethod->data_items[ip[1]], __ATOMIC_RELAXED));
        if (!ensure_transformed(target, frame->parent, &error)) RAISE_ERROR();
        uint8_t* end = locals + target->alloca_size;
        if (end >= context_->stack_end) {
          context_->stack_end = context_->stack_real_end;
          RAISE(INTERP_FAULT_STACK_OVERFLOW);
        }
        raise_tail_call(frame->imethod, target);
        frame->imethod = target;
        if (frame == unmoved_frame_) unmoved_frame_ = nullptr;
        context_->stack_pointer = end;
        ip = target->code;
        break;
      }
      // A callee that runs as compiled code: the caller waits after the call.
      HANDLER(VEXA_JIT_CALL): {
        auto* target = static_cast<InterpMethod*>(frame->imethod->data_items[ip[3]]);
        if (!call_compiled(target, ip[2], ip[1], ip + 4)) RAISE_ERROR();
        ip += 4;
        break;
      }
      // A call through a delegate: the target resolved from the delegate's
      // fields, the arguments rearranged for it.
      HANDLER(CALL_DELEGATE): {
        if (!LOC(void*, ip[2])) RAISE(INTERP_FAULT_NULL_REFERENCE);
        auto* csig = static_cast<VexaMethodSignature*>(frame->imethod->data_items[ip[4]]);
        InterpMethod* target = interp_delegate_call_target(locals + ip[2], csig, ip[3], &error);
        if (!target) RAISE_ERROR();
        if (runs_compiled(target)) {
          if (!call_compiled(target, ip[2], ip[1], ip + 5)) RAISE_ERROR();
          ip += 5;
          break;
        }
        if (!call_into(target, ip[2], ip[1], ip + 5)) goto resume;
        break;
      }
      // A JIT internal call made by a wrapper. It never runs in a GC-safe
      // region: the region a wrapper asks for is for its native call.
      HANDLER(VEXA_ICALL): {
        auto* site = static_cast<InterpIcallSite*>(frame->imethod->data_items[ip[4]]);
        bool no_transition = false;
        frame->ip = ip + 5;
        ves_pinvoke_method(nullptr, site->sig, const_cast<void*>(site->func), context_, frame,
                           reinterpret_cast<stackval*>(locals + ip[1]), reinterpret_cast<stackval*>(locals + ip[2]),
                           false, &site->cache, &no_transition);
        frame->ip = nullptr;
        if (context_->has_resume_state) goto resume;
        // A runtime helper that failed left its exception pending (a
        // platform invoke's entry point that cannot be found).
        if (VexaInternalThread* thread = vexa_thread_internal_current();
            thread && __atomic_load_n(&thread->pending_exception, __ATOMIC_ACQUIRE)) {
          if (VexaObject* pending = vexa_thread_interruption_checkpoint()) {
            throw_object(pending, frame, ip, false);
            goto resume;
          }
        }
        ip += 5;
        break;
      }
      // A wrapper's result in its native form, converted for the caller.
      HANDLER(VEXA_RETOBJ): {
        VexaMethodSignature* sig = vexa_method_signature(frame->imethod->method);
        stackval_from_data(sig->ret, frame->retval, LOC(void*, ip[1]), sig->pinvoke);
        frame_data_allocator_pop(&context_->data_stack, frame);
        goto do_return;
      }
      HANDLER(VEXA_NEWOBJ): {
        VexaError discarded;
        error_init(&discarded);
        VexaObject* obj = vexa_object_new_checked(static_cast<VexaClass*>(frame->imethod->data_items[ip[2]]), &discarded);
        vexa_error_cleanup(&discarded);
        SET(VexaObject*, ip[1], obj);
        ip += 3;
        break;
      }
      HANDLER(VEXA_LDDOMAIN): SET(void*, ip[1], vexa_domain_get()); ip += 2; break;
      HANDLER(LDFTN_ADDR): SET(void*, ip[1], frame->imethod->data_items[ip[2]]); ip += 3; break;
      HANDLER(LDFTN_DYNAMIC): {
        // A method handle's function pointer: what calli takes, the method's
        // interpreter record; native code's entry for an UnmanagedCallersOnly
        // method.
        auto* method = LOC(VexaMethod*, ip[2]);
        if (!method) RAISE(INTERP_FAULT_NULL_REFERENCE);
        void* pointer = nullptr;
        if (vexa_method_has_unmanaged_callers_only_attribute(method)) {
          VexaMethod* wrapper = vexa_marshal_get_managed_wrapper(method, nullptr, nullptr, &error);
          if (!wrapper) RAISE_ERROR();
          pointer = interp_create_method_pointer(wrapper, 1, &error);
          if (!pointer) RAISE_ERROR();
        } else {
          pointer = vexa_interp_get_imethod(method);
        }
        SET(void*, ip[1], pointer);
        ip += 3;
        break;
      }
      HANDLER(LDSTR_CSTR): {
        VexaString* text = vexa_string_new_checked(static_cast<const char*>(frame->imethod->data_items[ip[2]]), &error);
        if (!text) RAISE_ERROR();
        SET(VexaString*, ip[1], text);
        ip += 3;
        break;
      }
      // The InterpMethod a delegate calls, kept in the delegate.
      HANDLER(LD_DELEGATE_METHOD_PTR): {
        auto* del = LOC(VexaDelegate*, ip[2]);
        if (!del) RAISE(INTERP_FAULT_NULL_REFERENCE);
        if (!del->interp_method) {
          if (!del->method) vexa_assertion_message(__FILE__, __LINE__, "del->method");
          del->interp_method = vexa_interp_get_imethod(del->method);
          if (!del->interp_method) vexa_assertion_message(__FILE__, __LINE__, "del->interp_method");
        }
        auto* target = static_cast<InterpMethod*>(del->interp_method);
        if (InterpMethod* optimized = __atomic_load_n(&target->optimized_imethod, __ATOMIC_ACQUIRE)) {
          target = optimized;
          del->interp_method = target;
        }
        SET(InterpMethod*, ip[1], target);
        ip += 3;
        break;
      }
      // The next native call runs in a GC-safe region.
      HANDLER(VEXA_ENABLE_GCTRANS): gc_transition_ = true; ip += 1; break;
      HANDLER(CALLI_NAT): {
        void* addr = LOC(void*, ip[2]);
        if (!addr) RAISE(INTERP_FAULT_NULL_REFERENCE);
        void** items = frame->imethod->data_items;
        auto* callee = ip[5] == 0xFFFF ? nullptr : static_cast<InterpMethod*>(items[ip[5]]);
        frame->ip = ip + 8;
        ves_pinvoke_method(callee, static_cast<VexaMethodSignature*>(items[ip[4]]), addr, context_, frame,
                           reinterpret_cast<stackval*>(locals + ip[1]), reinterpret_cast<stackval*>(locals + ip[3]),
                           ip[6] != 0, &items[ip[7]], &gc_transition_);
        frame->ip = nullptr;
        ip += 8;
        break;
      }
      // Function pointers: the callee's record, bit 0 set when `this` must be
      // unboxed first.
      HANDLER(LDFTN): SET(void*, D, frame->imethod->data_items[ip[2]]); ip += 3; break;
      HANDLER(LDVIRTFTN): {
        auto* obj = LOC(VexaObject*, ip[2]);
        if (!obj) RAISE(INTERP_FAULT_NULL_REFERENCE);
        auto* declared = static_cast<InterpMethod*>(frame->imethod->data_items[ip[3]]);
        InterpMethod* target = declared;
        uint32_t flags = declared->method->flags;
        VexaGenericContext* generic = vexa_method_get_context(declared->method);
        if (generic && generic->method_inst) {
          // A generic virtual method: the override inflated with the
          // method's type arguments, not the vtable entry itself.
          target = get_virtual_method(declared, obj->vtable, &error);
          if (!target) RAISE_ERROR();
        } else if ((flags & VEXA_METHOD_ATTR_VIRTUAL) && !(flags & VEXA_METHOD_ATTR_FINAL)) {
          int slot = vexa_class_is_interface(declared->method->klass) ? -1 : vexa_method_get_vtable_slot(declared->method);
          target = virtual_target(declared, obj, slot, &error);
          if (!target) RAISE_ERROR();
        }
        uintptr_t pointer = reinterpret_cast<uintptr_t>(target);
        if (m_class_is_valuetype(target->method->klass) && !m_class_is_valuetype(declared->method->klass)) pointer |= 1;
        SET(uintptr_t, D, pointer);
        ip += 4;
        break;
      }
      HANDLER(CALLI): {
        uintptr_t pointer = LOC(uintptr_t, ip[2]);
        auto* target = reinterpret_cast<InterpMethod*>(pointer & ~static_cast<uintptr_t>(1));
        if (!target) RAISE(INTERP_FAULT_NULL_REFERENCE);
        if (pointer & 1) {
          auto* obj = LOC(VexaObject*, ip[3]);
          if (!obj) RAISE(INTERP_FAULT_NULL_REFERENCE);
          SET(uint8_t*, ip[3], reinterpret_cast<uint8_t*>(obj) + VEXA_OBJECT_HEADER_SIZE);
        }
        if (!call_into(target, ip[3], ip[1], ip + 4)) goto resume;
        break;
      }
      HANDLER(CALLVIRT_FAST): {
        auto* obj = LOC(VexaObject*, ip[2]);
        if (!obj) RAISE(INTERP_FAULT_NULL_REFERENCE);
        auto* declared = static_cast<InterpMethod*>(frame->imethod->data_items[ip[3]]);
        InterpMethod* target = get_virtual_method_fast(declared, obj->vtable, static_cast<int16_t>(ip[4]), &error);
        if (!target) RAISE_ERROR();
        if (runs_compiled(target)) {
          if (!call_compiled(target, ip[2], ip[1], ip + 5)) RAISE_ERROR();
          ip += 5;
          break;
        }
        // A value type's method takes the address of the boxed value.
        if (m_class_is_valuetype(target->method->klass))
          SET(uint8_t*, ip[2], reinterpret_cast<uint8_t*>(obj) + VEXA_OBJECT_HEADER_SIZE);
        if (!call_into(target, ip[2], ip[1], ip + 5)) goto resume;
        break;
      }

      // --- Objects ------------------------------------------------------------
      HANDLER(NEWOBJ):
      HANDLER(NEWOBJ_SLOW): {
        const int opcode = opcode_at(ip);
        auto* ctor = static_cast<InterpMethod*>(frame->imethod->data_items[ip[3]]);
        VexaClass* klass = ctor->method->klass;
        VexaVTable* vtable = opcode == VINT_NEWOBJ ? static_cast<VexaVTable*>(frame->imethod->data_items[ip[4]])
                                                   : vexa_class_vtable_checked(klass, &error);
        if (!vtable) RAISE_ERROR();
        INIT_VTABLE(vtable);
        VexaObject* obj = vexa_object_new_checked(klass, &error);
        if (!obj) RAISE_ERROR();
        SET(VexaObject*, ip[1], obj);
        SET(VexaObject*, ip[2], obj);
        // A delegate's constructor is the runtime's: (target, function pointer).
        if (m_class_get_parent(klass) == vexa_defaults.multicastdelegate_class && interp_is_delegate_ctor(ctor->method)) {
          auto* self = reinterpret_cast<VexaObject**>(locals + ip[2]);
          interp_delegate_ctor(self, self + 1, LOC(void*, ip[2] + 16), &error);
          if (!is_ok(&error)) RAISE_ERROR();
          ip += vexa_interp_oplen[opcode];
          break;
        }
        if (!call_into(ctor, ip[2], ip[1], ip + vexa_interp_oplen[opcode])) goto resume;
        break;
      }
      HANDLER(NEWOBJ_ARRAY): {
        auto* klass = static_cast<VexaClass*>(frame->imethod->data_items[ip[3]]);
        VexaArray* array = ves_array_create(klass, ip[4], locals + ip[2], &error);
        if (!array) RAISE_ERROR();
        SET(VexaArray*, D, array);
        ip += 5;
        break;
      }
      HANDLER(NEWOBJ_VT): {
        auto* ctor = static_cast<InterpMethod*>(frame->imethod->data_items[ip[3]]);
        memset(locals + ip[1], 0, ip[4]);
        SET(uint8_t*, ip[2], locals + ip[1]);
        if (!call_into(ctor, ip[2], ip[1], ip + 5)) goto resume;
        break;
      }
      HANDLER(LDSTR):
      HANDLER(VEXA_LDPTR): SET(void*, D, frame->imethod->data_items[ip[2]]); ip += 3; break;
      HANDLER(INITOBJ): memset(LOC(uint8_t*, ip[1]), 0, ip[2]); ip += 3; break;
#define FIELD_BASE(slot)                               \
  uint8_t* base = LOC(uint8_t*, slot);                 \
  if (!base) RAISE(INTERP_FAULT_NULL_REFERENCE)
#define LDFLD(OP, T, W)                                \
  HANDLER(LDFLD_##OP): {                               \
    FIELD_BASE(ip[2]);                                 \
    T v;                                               \
    memcpy(&v, base + ip[3], sizeof v);                \
    SET(W, D, v);                                      \
    ip += 4;                                           \
    break;                                             \
  }
      LDFLD(I1, int8_t, int32_t)
      LDFLD(U1, uint8_t, int32_t)
      LDFLD(I2, int16_t, int32_t)
      LDFLD(U2, uint16_t, int32_t)
      LDFLD(I4, int32_t, int32_t)
      LDFLD(I8, int64_t, int64_t)
      LDFLD(R4, float, float)
      LDFLD(R8, double, double)
      LDFLD(O, void*, void*)
      LDFLD(I8_UNALIGNED, int64_t, int64_t)
      LDFLD(R8_UNALIGNED, double, double)
#undef LDFLD
      HANDLER(LDFLD_VT): {
        FIELD_BASE(ip[2]);
        memmove(locals + D, base + ip[3], ip[4]);
        ip += 5;
        break;
      }
      HANDLER(LDFLDA): {
        FIELD_BASE(ip[2]);
        SET(uint8_t*, D, base + ip[3]);
        ip += 4;
        break;
      }
      HANDLER(LDFLDA_UNSAFE): SET(uint8_t*, D, LOC(uint8_t*, ip[2]) + ip[3]); ip += 4; break;
#define STFLD(OP, T)                                    \
  HANDLER(STFLD_##OP): {                                \
    FIELD_BASE(ip[1]);                                  \
    T v = static_cast<T>(LOC(slot_t<T>, ip[2]));        \
    memcpy(base + ip[3], &v, sizeof v);                 \
    ip += 4;                                            \
    break;                                              \
  }
      STFLD(I1, int8_t)
      STFLD(U1, uint8_t)
      STFLD(I2, int16_t)
      STFLD(U2, uint16_t)
      STFLD(I4, int32_t)
      STFLD(I8, int64_t)
      STFLD(R4, float)
      STFLD(R8, double)
      STFLD(I8_UNALIGNED, int64_t)
      STFLD(R8_UNALIGNED, double)
#undef STFLD
      HANDLER(STFLD_O): {
        FIELD_BASE(ip[1]);
        vexa_gc_wbarrier_generic_store_internal(base + ip[3], LOC(VexaObject*, ip[2]));
        ip += 4;
        break;
      }
      HANDLER(STFLD_VT): {
        FIELD_BASE(ip[1]);
        vexa_value_copy_internal(base + ip[3], locals + ip[2], static_cast<VexaClass*>(frame->imethod->data_items[ip[4]]));
        ip += 5;
        break;
      }
      HANDLER(STFLD_VT_NOREF): {
        FIELD_BASE(ip[1]);
        memmove(base + ip[3], locals + ip[2], ip[4]);
        ip += 5;
        break;
      }
#undef FIELD_BASE
      // Statics: the class is initialised before its storage is touched.
#define STATIC_ADDRESS(vt_slot, addr_slot)                                             \
  auto* vtable = static_cast<VexaVTable*>(frame->imethod->data_items[vt_slot]);       \
  INIT_VTABLE(vtable);                                                                 \
  auto* address = static_cast<uint8_t*>(frame->imethod->data_items[addr_slot])
#define LDSFLD(OP, T, W)                                 \
  HANDLER(LDSFLD_##OP): {                                \
    STATIC_ADDRESS(ip[2], ip[3]);                        \
    T v;                                                 \
    memcpy(&v, address, sizeof v);                       \
    SET(W, D, v);                                        \
    ip += 4;                                             \
    break;                                               \
  }
      LDSFLD(I1, int8_t, int32_t)
      LDSFLD(U1, uint8_t, int32_t)
      LDSFLD(I2, int16_t, int32_t)
      LDSFLD(U2, uint16_t, int32_t)
      LDSFLD(I4, int32_t, int32_t)
      LDSFLD(I8, int64_t, int64_t)
      LDSFLD(R4, float, float)
      LDSFLD(R8, double, double)
      LDSFLD(O, void*, void*)
#undef LDSFLD
#define STSFLD(OP, T)                                    \
  HANDLER(STSFLD_##OP): {                                \
    STATIC_ADDRESS(ip[2], ip[3]);                        \
    T v = static_cast<T>(LOC(slot_t<T>, ip[1]));         \
    memcpy(address, &v, sizeof v);                       \
    ip += 4;                                             \
    break;                                               \
  }
      STSFLD(I1, int8_t)
      STSFLD(U1, uint8_t)
      STSFLD(I2, int16_t)
      STSFLD(U2, uint16_t)
      STSFLD(I4, int32_t)
      STSFLD(I8, int64_t)
      STSFLD(R4, float)
      STSFLD(R8, double)
      STSFLD(O, void*)
#undef STSFLD
      HANDLER(LDSFLD_VT): {
        STATIC_ADDRESS(ip[2], ip[3]);
        memmove(locals + D, address, ip[4]);
        ip += 5;
        break;
      }
      HANDLER(STSFLD_VT): {
        STATIC_ADDRESS(ip[2], ip[3]);
        memmove(address, locals + ip[1], ip[4]);
        ip += 5;
        break;
      }
      HANDLER(LDSFLDA): {
        STATIC_ADDRESS(ip[2], ip[3]);
        SET(uint8_t*, D, address);
        ip += 4;
        break;
      }
      HANDLER(LDTSFLDA): {
        // The class's initialiser first, then the field's slot in this
        // thread's block (bucket in the low 6 bits, byte offset above).
        auto* vtable = static_cast<VexaVTable*>(frame->imethod->data_items[ip[2]]);
        INIT_VTABLE(vtable);
        auto offset = static_cast<uint32_t>(vint_read32(ip + 3));
        VexaInternalThread* thread = vexa_thread_internal_current();
        void* bucket = thread && thread->static_slots ? thread->static_slots[offset & 0x3f] : nullptr;
        if (!bucket) RAISE(INTERP_FAULT_NULL_REFERENCE);
        SET(uint8_t*, D, static_cast<uint8_t*>(bucket) + (offset >> 6));
        ip += 5;
        break;
      }
#undef STATIC_ADDRESS

      // --- Casts and boxes ------------------------------------------------------
      HANDLER(CASTCLASS):
      HANDLER(ISINST):
      HANDLER(CASTCLASS_INTERFACE):
      HANDLER(ISINST_INTERFACE):
      HANDLER(CASTCLASS_COMMON):
      HANDLER(ISINST_COMMON): {
        const int opcode = opcode_at(ip);
        auto* obj = LOC(VexaObject*, ip[2]);
        if (obj && !passes_cast(opcode, obj, static_cast<VexaClass*>(frame->imethod->data_items[ip[3]]))) {
          bool is_test = opcode == VINT_ISINST || opcode == VINT_ISINST_INTERFACE || opcode == VINT_ISINST_COMMON;
          if (!is_test) RAISE(INTERP_FAULT_INVALID_CAST);
          obj = nullptr;
        }
        SET(VexaObject*, D, obj);
        ip += 4;
        break;
      }
      HANDLER(BOX):
      HANDLER(BOX_VT): {
        const int opcode = opcode_at(ip);
        auto* vtable = static_cast<VexaVTable*>(frame->imethod->data_items[ip[3]]);
        VexaObject* obj = vexa_object_new_checked(vtable->klass, &error);
        if (!obj) RAISE_ERROR();
        // Held where the collector looks while the value is copied in.
        __atomic_store_n(reinterpret_cast<VexaObject**>(context_->stack_start), obj, __ATOMIC_RELAXED);
        void* data = reinterpret_cast<uint8_t*>(obj) + VEXA_OBJECT_HEADER_SIZE;
        if (opcode == VINT_BOX)
          stackval_to_data(m_class_get_byval_arg(vtable->klass), reinterpret_cast<stackval*>(locals + ip[2]), data, false);
        else
          vexa_value_copy_internal(data, locals + ip[2], vtable->klass);
        SET(VexaObject*, D, obj);
        __atomic_store_n(reinterpret_cast<VexaObject**>(context_->stack_start), nullptr, __ATOMIC_RELAXED);
        ip += 4;
        break;
      }
      HANDLER(BOX_PTR): {
        // The value behind a managed pointer, boxed (a constrained call on a
        // value type that does not implement the method itself).
        auto* vtable = static_cast<VexaVTable*>(frame->imethod->data_items[ip[3]]);
        void* source = LOC(void*, ip[2]);
        if (!source) RAISE(INTERP_FAULT_NULL_REFERENCE);
        VexaObject* obj = vexa_object_new_checked(vtable->klass, &error);
        if (!obj) RAISE_ERROR();
        __atomic_store_n(reinterpret_cast<VexaObject**>(context_->stack_start), obj, __ATOMIC_RELAXED);
        vexa_value_copy_internal(reinterpret_cast<uint8_t*>(obj) + VEXA_OBJECT_HEADER_SIZE, source, vtable->klass);
        SET(VexaObject*, D, obj);
        __atomic_store_n(reinterpret_cast<VexaObject**>(context_->stack_start), nullptr, __ATOMIC_RELAXED);
        ip += 4;
        break;
      }
      HANDLER(BOX_NULLABLE_PTR): {
        // A nullable behind a managed pointer: its value boxed, or null.
        auto* klass = static_cast<VexaClass*>(frame->imethod->data_items[ip[3]]);
        void* source = LOC(void*, ip[2]);
        if (!source) RAISE(INTERP_FAULT_NULL_REFERENCE);
        VexaObject* obj = vexa_nullable_box(source, klass, &error);
        if (!is_ok(&error)) RAISE_ERROR();
        SET(VexaObject*, D, obj);
        ip += 4;
        break;
      }
      HANDLER(UNBOX): {
        auto* obj = LOC(VexaObject*, ip[2]);
        if (!obj) RAISE(INTERP_FAULT_NULL_REFERENCE);
        auto* klass = static_cast<VexaClass*>(frame->imethod->data_items[ip[3]]);
        VexaClass* oklass = obj->vtable->klass;
        if (oklass->rank || m_class_get_element_class(oklass) != m_class_get_element_class(klass))
          RAISE(INTERP_FAULT_INVALID_CAST);
        if (!m_class_is_valuetype(oklass))
          vexa_assertion_message(__FILE__, __LINE__, "m_class_is_valuetype (vexa_object_class (obj))");
        SET(uint8_t*, D, reinterpret_cast<uint8_t*>(obj) + VEXA_OBJECT_HEADER_SIZE);
        ip += 4;
        break;
      }
      HANDLER(LDOBJ_VT): {
        uint8_t* source = LOC(uint8_t*, ip[2]);
        if (!source) RAISE(INTERP_FAULT_NULL_REFERENCE);
        memmove(locals + D, source, ip[3]);
        ip += 4;
        break;
      }
      HANDLER(STOBJ_VT):
        vexa_value_copy_internal(LOC(uint8_t*, ip[1]), locals + ip[2], static_cast<VexaClass*>(frame->imethod->data_items[ip[3]]));
        ip += 4;
        break;
      HANDLER(STOBJ_VT_NOREF): memmove(LOC(uint8_t*, ip[1]), locals + ip[2], ip[3]); ip += 4; break;
      HANDLER(CPOBJ): {
        auto* klass = static_cast<VexaClass*>(frame->imethod->data_items[ip[3]]);
        uint32_t align = 0;
        memmove(LOC(uint8_t*, ip[1]), LOC(uint8_t*, ip[2]), static_cast<size_t>(vexa_class_value_size(klass, &align)));
        ip += 4;
        break;
      }
      HANDLER(CPOBJ_VT):
        vexa_value_copy_internal(LOC(uint8_t*, ip[1]), LOC(uint8_t*, ip[2]), static_cast<VexaClass*>(frame->imethod->data_items[ip[3]]));
        ip += 4;
        break;
      HANDLER(CPOBJ_VT_NOREF): {
        uint8_t* source = LOC(uint8_t*, ip[2]);
        if (!source) RAISE(INTERP_FAULT_NULL_REFERENCE);
        memmove(LOC(uint8_t*, ip[1]), source, ip[3]);
        ip += 4;
        break;
      }
      // Typed references: {type, value address, class}.
      HANDLER(MKREFANY): {
        auto* klass = static_cast<VexaClass*>(frame->imethod->data_items[ip[3]]);
        void* words[3] = {m_class_get_byval_arg(klass), LOC(void*, ip[2]), klass};
        memcpy(locals + D, words, sizeof words);
        ip += 4;
        break;
      }
      HANDLER(REFANYTYPE): SET(void*, D, LOC(void*, ip[2])); ip += 3; break;
      HANDLER(REFANYVAL): {
        auto* klass = static_cast<VexaClass*>(frame->imethod->data_items[ip[3]]);
        if (LOC(VexaClass*, ip[2] + 16) != klass) RAISE(INTERP_FAULT_INVALID_CAST);
        SET(void*, D, LOC(void*, ip[2] + 8));
        ip += 4;
        break;
      }
      // A vararg method's first instruction: its variable arguments, still
      // where the caller left them, copied out before the locals are zeroed.
      HANDLER(INIT_ARGLIST): {
        void* block = interp_build_arglist(&context_->data_stack, frame, ip[2], &error);
        if (!block) RAISE_ERROR();
        SET(void*, D, block);
        ip += 3;
        break;
      }
      HANDLER(LOCALLOC): {
        int32_t size = LOC(int32_t, ip[2]);
        void* block = nullptr;
        if (size > 0) {
          size_t rounded = (static_cast<size_t>(size) + 7) & ~static_cast<size_t>(7);
          block = frame_data_allocator_alloc(&context_->data_stack, frame, rounded);
          if (frame->imethod->init_locals) memset(block, 0, rounded);
        }
        SET(void*, D, block);
        ip += 3;
        break;
      }
      HANDLER(CPBLK): {
        uint32_t size = LOC(uint32_t, ip[3]);
        if (size) {
          uint8_t* dest = LOC(uint8_t*, ip[1]);
          uint8_t* source = LOC(uint8_t*, ip[2]);
          if (!dest || !source) RAISE(INTERP_FAULT_NULL_REFERENCE);
          memmove(dest, source, size);
        }
        ip += 4;
        break;
      }
      HANDLER(INITBLK): {
        uint32_t size = LOC(uint32_t, ip[3]);
        if (size) {
          uint8_t* dest = LOC(uint8_t*, ip[1]);
          if (!dest) RAISE(INTERP_FAULT_NULL_REFERENCE);
          memset(dest, static_cast<uint8_t>(LOC(int32_t, ip[2])), size);
        }
        ip += 4;
        break;
      }
      HANDLER(VEXA_MEMORY_BARRIER):
        __atomic_thread_fence(__ATOMIC_SEQ_CST);
        ip += 1;
        break;
      HANDLER(STIND_REF): {
        auto** slot = LOC(VexaObject**, ip[1]);
        if (!slot) RAISE(INTERP_FAULT_NULL_REFERENCE);
        vexa_gc_wbarrier_generic_store_internal(slot, LOC(VexaObject*, ip[2]));
        ip += 3;
        break;
      }

      // --- Arrays -----------------------------------------------------------------
      HANDLER(NEWARR): {
        auto* vtable = static_cast<VexaVTable*>(frame->imethod->data_items[ip[3]]);
        int64_t length = LOC(int32_t, ip[2]);
        VexaArray* array = vexa_array_new_specific_checked(vtable, static_cast<uintptr_t>(length), &error);
        if (!array) RAISE_ERROR();
        SET(VexaArray*, D, array);
        ip += 4;
        break;
      }
      HANDLER(STRLEN): {
        auto* str = LOC(VexaString*, ip[2]);
        if (!str) RAISE(INTERP_FAULT_NULL_REFERENCE);
        SET(int32_t, D, vexa_string_length(str));
        ip += 3;
        break;
      }
      HANDLER(GETCHR): {
        auto* str = LOC(VexaString*, ip[2]);
        if (!str) RAISE(INTERP_FAULT_NULL_REFERENCE);
        uint32_t index = LOC(uint32_t, ip[3]);
        if (index >= static_cast<uint32_t>(vexa_string_length(str))) RAISE(INTERP_FAULT_INDEX_OUT_OF_RANGE);
        SET(int32_t, D, vexa_string_chars(str)[index]);
        ip += 4;
        break;
      }
      HANDLER(LDLEN): {
        auto* array = LOC(VexaArray*, ip[2]);
        if (!array) RAISE(INTERP_FAULT_NULL_REFERENCE);
        SET(uint64_t, D, array->max_length);
        ip += 3;
        break;
      }
      HANDLER(ARRAY_ELEMENT_SIZE): {
        auto* array = LOC(VexaArray*, ip[2]);
        if (!array) RAISE(INTERP_FAULT_NULL_REFERENCE);
        SET(int32_t, D, array->obj.vtable->klass->sizes.element_size);
        ip += 3;
        break;
      }
      // The array and index checks every element access begins with.
#define ELEMENT(ARRAY_SLOT, INDEX_SLOT, SIZE)                                             \
  auto* array = LOC(VexaArray*, ARRAY_SLOT);                                              \
  if (!array) RAISE(INTERP_FAULT_NULL_REFERENCE);                                         \
  uint32_t index = LOC(uint32_t, INDEX_SLOT);                                             \
  if (index >= array->max_length) RAISE(INTERP_FAULT_INDEX_OUT_OF_RANGE);                 \
  uint8_t* element = array->vector + static_cast<size_t>(index) * (SIZE)
#define LDELEM(OP, T, W)                       \
  HANDLER(LDELEM_##OP): {                      \
    ELEMENT(ip[2], ip[3], sizeof(T));          \
    T v;                                       \
    memcpy(&v, element, sizeof v);             \
    SET(W, D, v);                              \
    ip += 4;                                   \
    break;                                     \
  }
      LDELEM(I1, int8_t, int32_t)
      LDELEM(U1, uint8_t, int32_t)
      LDELEM(I2, int16_t, int32_t)
      LDELEM(U2, uint16_t, int32_t)
      LDELEM(I4, int32_t, int32_t)
      LDELEM(U4, uint32_t, int32_t)
      LDELEM(I8, int64_t, int64_t)
      LDELEM(R4, float, float)
      LDELEM(R8, double, double)
      LDELEM(REF, void*, void*)
#undef LDELEM
      HANDLER(LDELEM_VT): {
        ELEMENT(ip[2], ip[3], ip[4]);
        memmove(locals + D, element, ip[4]);
        ip += 5;
        break;
      }
      HANDLER(LDELEMA1): {
        ELEMENT(ip[2], ip[3], ip[4]);
        SET(uint8_t*, D, element);
        ip += 5;
        break;
      }
      HANDLER(LDELEMA_TC): {
        auto* klass = static_cast<VexaClass*>(frame->imethod->data_items[ip[3]]);
        auto* array = LOC(VexaArray*, ip[2]);
        if (!array) RAISE(INTERP_FAULT_NULL_REFERENCE);
        VexaClass* aclass = array->obj.vtable->klass;
        InterpFaultKind fault = INTERP_FAULT_NONE;
        uint8_t* element = array_element(array, locals + ip[2] + 8, aclass->rank, &fault);
        if (!element) RAISE(fault);
        if (!vexa_class_is_assignable_from_internal(m_class_get_element_class(aclass), klass))
          RAISE(INTERP_FAULT_ARRAY_TYPE_MISMATCH);
        SET(uint8_t*, D, element);
        ip += 4;
        break;
      }
      HANDLER(LDELEMA): {
        auto* array = LOC(VexaArray*, ip[2]);
        if (!array) RAISE(INTERP_FAULT_NULL_REFERENCE);
        InterpFaultKind fault = INTERP_FAULT_NONE;
        uint8_t* element = array_element(array, locals + ip[2] + 8, ip[3], &fault);
        if (!element) RAISE(fault);
        SET(uint8_t*, D, element);
        ip += 5;
        break;
      }
#define STELEM(OP, T)                                   \
  HANDLER(STELEM_##OP): {                               \
    ELEMENT(ip[1], ip[2], sizeof(T));                   \
    T v = static_cast<T>(LOC(slot_t<T>, ip[3]));        \
    memcpy(element, &v, sizeof v);                      \
    ip += 4;                                            \
    break;                                              \
  }
      STELEM(I1, int8_t)
      STELEM(U1, uint8_t)
      STELEM(I2, int16_t)
      STELEM(U2, uint16_t)
      STELEM(I4, int32_t)
      STELEM(I8, int64_t)
      STELEM(R4, float)
      STELEM(R8, double)
#undef STELEM
      HANDLER(STELEM_REF): {
        ELEMENT(ip[1], ip[2], sizeof(void*));
        auto* value = LOC(VexaObject*, ip[3]);
        if (value) {
          VexaError discarded;
          error_init(&discarded);
          VexaObject* fits = vexa_object_isinst_checked(value, m_class_get_element_class(array->obj.vtable->klass), &discarded);
          vexa_error_cleanup(&discarded);
          if (!fits) RAISE(INTERP_FAULT_ARRAY_TYPE_MISMATCH);
        }
        vexa_gc_wbarrier_set_arrayref_internal(&array->obj, element, value);
        ip += 4;
        break;
      }
      HANDLER(STELEM_VT):
      HANDLER(STELEM_VT_NOREF): {
        const int opcode = opcode_at(ip);
        ELEMENT(ip[1], ip[2], ip[5]);
        if (opcode == VINT_STELEM_VT)
          vexa_value_copy_internal(element, locals + ip[3], static_cast<VexaClass*>(frame->imethod->data_items[ip[4]]));
        else
          memmove(element, locals + ip[3], ip[5]);
        ip += 6;
        break;
      }
#undef ELEMENT
      HANDLER(SAFEPOINT):
        if (vexa_threads_polling_required()) do_safepoint(frame, ip);
        ip += 1;
        break;
      // Call tracing (flag bit 0): the trace entry points with a context
      // holding the frame (the accessors read the arguments through it)
      // and, on exit, the address of the value about to be returned. The
      // profiler's method events (bit 1) take such a context when the
      // profiler asked for one, none otherwise.
      HANDLER(PROF_ENTER):
      HANDLER(PROF_EXIT):
      HANDLER(PROF_EXIT_VOID): {
        const int opcode = opcode_at(ip);
        bool enter = opcode == VINT_PROF_ENTER;
        uint16_t flags = opcode == VINT_PROF_EXIT ? ip[2] : ip[1];
        VexaProfilerCallContext ctx = {};
        ctx.interp_frame = frame;
        ctx.method = frame->imethod->method;
        if (opcode == VINT_PROF_EXIT) ctx.return_value = locals + ip[1];
        if (flags & 1) {
          if (const VexaInterpTraceHooks* hooks = vexa_interp_trace_hooks.load(std::memory_order_acquire))
            (enter ? hooks->enter : hooks->leave)(ctx.method, frame->imethod->jinfo, &ctx);
        }
        if (flags & 2) raise_method_event(frame->imethod, enter, &ctx);
        ip += opcode == VINT_PROF_EXIT ? 5 : 2;
        break;
      }
      HANDLER(TIER_ENTER_METHOD):
        // A hot method continues in its optimised copy, the arguments where
        // they are; runs of clauses for the exception machinery only count.
        if (count_entry(frame->imethod) > INTERP_TIER_UP_THRESHOLD && !clause_args_ &&
            vexa_interp_tiering_enabled()) {
          ip = vexa_interp_tier_up_frame_enter(frame, context_);
          break;
        }
        ip += 1;
        break;
      HANDLER(TIER_PATCHPOINT): {
        // A hot loop moves its running frame to the optimised copy, which
        // goes on at the same loop head with the locals where they are. A
        // frame that could not move finishes in this code: it neither counts
        // nor asks again on later passes.
        if (frame != unmoved_frame_ && count_entry(frame->imethod) > INTERP_TIER_UP_THRESHOLD && !clause_args_ &&
            vexa_interp_tiering_enabled()) {
          if (const uint16_t* moved = vexa_interp_tier_up_frame_patchpoint(frame, context_, ip[1])) {
            ip = moved;
            break;
          }
          unmoved_frame_ = frame;
        }
        ip += 2;
        break;
      }
      // --- Debugger --------------------------------------------------------------
      // The debugger's stubs run with the frame's position recorded: past
      // the sequence point a stop reports (the one after `sdb_intr_loc`).
      // A debugger may make the thread throw while it is stopped.
      HANDLER(SDB_SEQ_POINT): ip += 1; break;
      HANDLER(SDB_INTR_LOC):
        if (__atomic_load_n(&ss_enabled, __ATOMIC_RELAXED)) {
          frame->ip = ip + 2;
          do_debugger_tramp(debugger_stub(true), frame);
          if (context_->has_resume_state) goto resume;
        }
        ip += 1;
        break;
      HANDLER(SDB_BREAKPOINT):
        frame->ip = ip + 1;
        do_debugger_tramp(debugger_stub(false), frame);
        if (context_->has_resume_state) goto resume;
        ip += 1;
        break;
      HANDLER(BREAK):
        frame->ip = ip + 1;
        do_debugger_tramp(vexa_debugger_agent_user_break, frame);
        ip += 1;
        break;
      HANDLER(BREAKPOINT):
        vexa_break();
        ip += 1;
        break;
      // --- Exceptions and clauses ---------------------------------------------
      HANDLER(THROW): throw_object(LOC(VexaObject*, ip[1]), frame, ip, false); goto resume;
      HANDLER(RETHROW): throw_object(LOC(VexaObject*, ip[1]), frame, ip, true); goto resume;
      HANDLER(VEXA_RETHROW): throw_object(LOC(VexaObject*, ip[1]), frame, ip, true); goto resume;
      HANDLER(LEAVE_CHECK):
        if (VexaObject* exc = leave_interruption(frame)) {
          throw_object(exc, frame, ip, false);
          goto resume;
        }
        ip += vint_read32(ip + 1);
        break;
      HANDLER(LEAVE_S_CHECK):
        if (VexaObject* exc = leave_interruption(frame)) {
          throw_object(exc, frame, ip, false);
          goto resume;
        }
        ip += static_cast<int16_t>(ip[1]);
        break;
      // The finally block's endfinally continues after the call_handler.
      HANDLER(CALL_HANDLER):
        SET(const uint16_t*, frame->imethod->clause_data_offsets[ip[3]], ip + 4);
        ip += vint_read32(ip + 1);
        break;
      HANDLER(CALL_HANDLER_S):
        SET(const uint16_t*, frame->imethod->clause_data_offsets[ip[2]], ip + 3);
        ip += static_cast<int16_t>(ip[1]);
        break;
      HANDLER(ENDFINALLY): {
        const auto* next = LOC(const uint16_t*, frame->imethod->clause_data_offsets[ip[1]]);
        if (next) {
          ip = next;
          break;
        }
        // Started by a clause run: the run ends here.
        if (!(clause_args_ && clause_args_->exec_frame == frame))
          vexa_assertion_message(__FILE__, __LINE__, "clause_args && clause_args->exec_frame == frame");
        return;
      }
      HANDLER(ENDFILTER):
        frame->retval->i = LOC(int32_t, ip[1]);
        if (!in_clause_run()) context_->stack_pointer = reinterpret_cast<uint8_t*>(frame->stack);
        return;
      // Opcodes the transform never emits, and those this loop does not run
      // (as cases too: a handler added for one of them elsewhere in the
      // switch is a duplicate case until it leaves this list).
      HANDLER(NIY):
      HANDLER(LDSFLD_W):
      HANDLER(STSFLD_W):
      HANDLER(LDSTR_DYNAMIC):
      HANDLER(NEWOBJ_STRING_UNOPT):
      HANDLER(NEWOBJ_STRING):
      HANDLER(NEWOBJ_INLINED):
      HANDLER(NEWOBJ_VT_INLINED):
      HANDLER(NEWSTR):
      HANDLER(GETITEM_SPAN):
      HANDLER(GETITEM_LOCALSPAN):
      HANDLER(ARRAY_RANK):
      HANDLER(CALLI_NAT_DYNAMIC):
      HANDLER(CALLI_NAT_FAST):
      HANDLER(VEXA_JIT_CALL2):
      HANDLER(PROF_COVERAGE_STORE):
      HANDLER(INTRINS_SPAN_CTOR):
      HANDLER(INTRINS_RUNTIMEHELPERS_OBJECT_HAS_COMPONENT_SIZE):
      HANDLER(INTRIN_CLEAR_WITH_REFERENCES):
      HANDLER(METADATA_UPDATE_LDFLDA):
      HANDLER(NOP):
      HANDLER(DEF):
      HANDLER(IL_SEQ_POINT):
      HANDLER(DUMMY_USE):
      HANDLER(TIER_PATCHPOINT_DATA):
      HANDLER(MOV_SRC_OFF):
      HANDLER(MOV_DST_OFF):
      default: {
        raise(INTERP_FAULT_UNSUPPORTED_OPCODE, frame, ip, opcode_at(ip));
        goto resume;
      }
    }
    continue;

  do_return:
    if (!frame->parent || !frame->parent->ip || frame == start) {
      if (!in_clause_run()) context_->stack_pointer = reinterpret_cast<uint8_t*>(frame->stack);
      return;
    }
    {
      InterpFrame* parent = frame->parent;
      context_->stack_pointer = reinterpret_cast<uint8_t*>(parent->stack) + parent->imethod->alloca_size;
      ip = parent->ip;
      parent->ip = nullptr;
      frame = parent;
      locals = reinterpret_cast<uint8_t*>(frame->stack);
    }
    if (!context_->has_resume_state) continue;

  resume:
    // Leave frames until the one whose handler takes the exception.
    for (;;) {
      if (!context_->has_resume_state) vexa_assertion_message(__FILE__, __LINE__, "context->has_resume_state");
      if (!frame->imethod) vexa_assertion_message(__FILE__, __LINE__, "frame->imethod");
      if (frame == context_->handler_frame) {
        const uint16_t* handler = context_->handler_ip;
        // A handler outside the clause this run executes is the caller's.
        if (runs_clause_of(frame) && (handler < clause_args_->start_with_ip || handler >= clause_args_->end_at_ip)) return;
        if (!context_->exc_gchandle) vexa_assertion_message(__FILE__, __LINE__, "context->exc_gchandle");
        interp_clear_resume_state(context_);
        frame->ip = nullptr;
        locals = reinterpret_cast<uint8_t*>(frame->stack);
        context_->stack_pointer = locals + frame->imethod->alloca_size;
        ip = handler;
        break;
      }
      if (runs_clause_of(frame)) return;
      frame_data_allocator_pop(&context_->data_stack, frame);
      if (frame == start || !frame->parent || !frame->parent->ip) {
        if (!in_clause_run()) context_->stack_pointer = reinterpret_cast<uint8_t*>(start->stack);
        return;
      }
      InterpFrame* parent = frame->parent;
      context_->stack_pointer = reinterpret_cast<uint8_t*>(parent->stack) + parent->imethod->alloca_size;
      parent->ip = nullptr;
      frame = parent;
    }
  }
#undef RAISE
#undef RAISE_ERROR
#undef INIT_VTABLE
}

#undef HANDLER
#undef D
#undef LOC
#undef SET

extern "C" {

void interp_exec_run(InterpFrame* frame, ThreadContext* context, FrameClauseArgs* clause_args, InterpRunFault* fault) {
  if (fault) {
    fault->kind = INTERP_FAULT_NONE;
    fault->imethod = nullptr;
    fault->ip = nullptr;
    fault->opcode = 0;
    fault->exception = nullptr;
    error_init(&fault->error);
  }
  if (!clause_args && native_stack_short()) {
    if (fault) {
      fault->kind = INTERP_FAULT_STACK_OVERFLOW;
      fault->imethod = frame->imethod;
      fault->exception = fault_exception(INTERP_FAULT_STACK_OVERFLOW, frame, nullptr, 0, nullptr);
    }
    return;
  }
  Run(context, clause_args, fault).exec(frame);
  // An exception no interpreter frame took ends a normal run with the
  // report of where it was raised.
  if (clause_args || !context->has_resume_state || context->handler_frame) return;
  VexaObject* exc = interp_resume_exception(context);
  InterpRaiseOrigin origin;
  bool known = interp_take_raise_origin(exc, &origin);
  if (fault) {
    fault->kind = known ? origin.kind : INTERP_FAULT_EXCEPTION;
    fault->imethod = origin.imethod;
    fault->ip = origin.ip;
    fault->opcode = origin.opcode;
    fault->error = origin.error;
    error_init(&origin.error);
    fault->exception = exc;
  }
  interp_raise_origin_cleanup(&origin);
  interp_clear_resume_state(context);
}

void vexa_interp_exec_method(InterpFrame* frame, ThreadContext* context, FrameClauseArgs* clause_args) {
  InterpRunFault fault;
  interp_exec_run(frame, context, clause_args, &fault);
  if (fault.kind != INTERP_FAULT_NONE)
    vexaeg_g_warning("The interpreter ended a run of %s early (fault %d)",
                     frame->imethod && frame->imethod->method ? frame->imethod->method->name : "?", fault.kind);
  vexa_error_cleanup(&fault.error);
}
}
