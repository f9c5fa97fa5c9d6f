// Exceptions in interpreted code.
//
// A throw runs the two passes of the runtime's dispatch over the interpreter
// frames of the thread, from the throwing frame along `parent`. The first
// pass records the trace (the same triples compiled frames give: code
// address, generic info, JIT info) and looks for the clause that takes the
// exception, running filters in a copy of their frame. The second pass runs
// the finally and fault clauses that protect each frame it leaves, innermost
// first, in nested runs of the execution loop on the suspended frame, and
// ends by recording the resume state: the catching frame, its handler and
// the exception in the clause's variable. The loop then unwinds to that frame
// and continues at the handler. When no frame takes the exception the state
// names no frame and the loop ends the run.
//
// A pass stops at a frame whose caller is not suspended in a call (the start
// of the outermost run) and at the copy frame of a running filter: an
// exception that escapes a filter makes the filter answer false. An
// exception that escapes a finally clause replaces the one being dispatched:
// the nested dispatch has then recorded its own resume state, and the outer
// one stops.
//
// The runtime's dispatch reaches interpreter frames through an exit record
// and this file's frame iterator, and runs their clauses through the
// engine-table operations at the end of this file (the same clause runs).
#include "mini/interp/interp-exceptions.h"

#include <string.h>

#include <vector>

#include "metadata/image/attribute-flags.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/handles.h"
#include "metadata/objects/object.h"
#include "metadata/marshal/marshal.h"
#include "metadata/types/class-create-shared.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "mini/engine/frames/exception-dispatch.h"
#include "mini/engine/frames/stack-walk.h"
#include "mini/engine/seams/jit-thread-state.h"
#include "mini/interp/interp-opcodes.h"
#include "utils/assert-text.h"

namespace {

// The copy frame of the innermost filter running on this thread.
thread_local InterpFrame* filter_boundary;

thread_local InterpRaiseOrigin raise_origin;

// Traces keep at most this many frames, as compiled code's do.
constexpr size_t kMaxTraceFrames = 1000;

bool is_exception(VexaObject* obj) {
  return vexa_defaults.exception_class && vexa_object_isinst(obj, vexa_defaults.exception_class) != nullptr;
}

// The instruction a suspended frame stands at: its saved position less one
// unit (the position after a call, or one past a throwing instruction).
const uint16_t* position(InterpFrame* frame) { return frame->ip ? frame->ip - 1 : nullptr; }

bool protects(const VexaJitExceptionInfo& ei, const uint16_t* pos) {
  return pos >= static_cast<const uint16_t*>(ei.try_start) && pos < static_cast<const uint16_t*>(ei.try_end);
}

bool catch_matches(const VexaJitExceptionInfo& ei, VexaObject* exception) {
  VexaClass* klass = ei.data.catch_class;
  if (!klass || vexa_class_is_interface(klass) || klass->class_kind == VEXA_CLASS_GPARAM) return false;
  return vexa_object_isinst(exception, klass) != nullptr;
}

// The frame a pass visits after `frame`, or null where the pass stops.
InterpFrame* next_frame(InterpFrame* frame) {
  if (frame == filter_boundary) return nullptr;
  InterpFrame* parent = frame->parent;
  return parent && parent->ip ? parent : nullptr;
}

VexaJitInfo* frame_jit_info(InterpFrame* frame) { return frame->imethod ? frame->imethod->jinfo : nullptr; }

void** clause_slot(InterpFrame* frame, uint32_t offset) {
  return reinterpret_cast<void**>(reinterpret_cast<uint8_t*>(frame->stack) + offset);
}

void set_resume_state(ThreadContext* context, VexaObject* exception, VexaJitExceptionInfo* ei, InterpFrame* frame,
                      const void* handler_ip) {
  context->has_resume_state = 1;
  context->handler_frame = frame;
  context->handler_ei = ei;
  if (context->exc_gchandle) vexa_gchandle_free_internal(context->exc_gchandle);
  context->exc_gchandle = exception ? vexa_gchandle_new_internal(exception, false) : nullptr;
  // The catch block finds the exception in its clause's variable.
  if (frame && ei) *clause_slot(frame, static_cast<uint32_t>(ei->exvar_offset)) = exception;
  context->handler_ip = static_cast<const uint16_t*>(handler_ip);
}

struct Catch {
  InterpFrame* frame = nullptr;
  int clause = -1;
};

class Dispatch {
 public:
  Dispatch(ThreadContext* context, VexaGCHandle exception, VexaGCHandle thrown, bool rethrow)
      : context_(context), exception_(exception), thrown_(thrown), rethrow_(rethrow) {}

  void run(InterpFrame* frame) {
    Catch found = first_pass(frame);
    second_pass(frame, found);
  }

 private:
  ThreadContext* context_;
  // Handles: the collector may move the objects while clauses run.
  VexaGCHandle exception_;  // the exception, or the wrapper of a thrown non-exception
  VexaGCHandle thrown_;     // that non-exception, or null
  bool rethrow_;
  std::vector<uintptr_t> trace_;

  VexaObject* exception() const { return vexa_gchandle_get_target_internal(exception_); }

  // What the clauses of `frame` see: the thrown non-exception itself unless
  // the method's assembly asks for it wrapped.
  VexaObject* clause_object(InterpFrame* frame) const {
    if (thrown_ && !wrap_non_exception_throws(frame->imethod->method)) return vexa_gchandle_get_target_internal(thrown_);
    return exception();
  }

  // A rethrow continues the trace of the earlier dispatch, whose last
  // frame (the one that caught it and now rethrows) is recorded again.
  void start_trace() {
    if (!rethrow_) return;
    VexaArray* old = vexa_exception_get_trace_ips(exception());
    if (!old) return;
    size_t triples = old->max_length / 3;
    if (triples) triples--;
    auto* words = reinterpret_cast<uintptr_t*>(old->vector);
    trace_.assign(words, words + triples * 3);
  }

  void store_trace() { vexa_exception_set_trace(exception(), trace_.data(), trace_.size() / 3); }

  Catch first_pass(InterpFrame* frame) {
    bool record = is_exception(exception());
    if (record) start_trace();
    Catch found;
    for (InterpFrame* f = frame; f; f = next_frame(f)) {
      const uint16_t* pos = position(f);
      VexaJitInfo* ji = frame_jit_info(f);
      if (!pos || !ji) continue;
      if (record && trace_.size() / 3 < kMaxTraceFrames) {
        trace_.push_back(reinterpret_cast<uintptr_t>(pos));
        trace_.push_back(0);
        trace_.push_back(reinterpret_cast<uintptr_t>(ji));
      }
      for (int i = 0; i < ji->num_clauses; i++) {
        const VexaJitExceptionInfo& ei = ji->clauses[i];
        if (!protects(ei, pos)) continue;
        bool takes = false;
        if (ei.flags == VEXA_EXCEPTION_CLAUSE_NONE) {
          takes = catch_matches(ei, clause_object(f));
        } else if (ei.flags == VEXA_EXCEPTION_CLAUSE_FILTER) {
          // The filter sees the trace recorded so far.
          if (record) store_trace();
          takes = interp_run_filter_in(context_, f, clause_object(f), i);
        }
        if (takes) {
          found.frame = f;
          found.clause = i;
          if (record) store_trace();
          return found;
        }
      }
    }
    if (record) store_trace();
    return found;
  }

  void second_pass(InterpFrame* frame, const Catch& found) {
    for (InterpFrame* f = frame; f; f = next_frame(f)) {
      const uint16_t* pos = position(f);
      VexaJitInfo* ji = frame_jit_info(f);
      if (!pos || !ji) continue;
      for (int i = 0; i < ji->num_clauses; i++) {
        VexaJitExceptionInfo& ei = ji->clauses[i];
        if (!protects(ei, pos)) continue;
        if (f == found.frame && i == found.clause) {
          set_resume_state(context_, clause_object(f), &ei, f, ei.handler_start);
          return;
        }
        if (ei.flags == VEXA_EXCEPTION_CLAUSE_FINALLY || ei.flags == VEXA_EXCEPTION_CLAUSE_FAULT) {
          // An exception that leaves the clause takes this one's place.
          if (interp_run_finally_in(context_, f, i)) return;
        }
      }
      if (f == found.frame) break;
    }
    // What leaves is what the code threw.
    set_resume_state(context_, thrown_ ? vexa_gchandle_get_target_internal(thrown_) : exception(), nullptr, nullptr,
                     nullptr);
  }
};

// A RuntimeWrappedException holding `thrown`, or null when none can be made.
VexaObject* wrap_non_exception(VexaObject* thrown) {
  HandleStackMark mark;
  vexa_stack_mark_record(nullptr, &mark);
  VexaError error;
  VexaObject* wrapper = vexa_handle_get(vexa_get_exception_runtime_wrapped_handle(vexa_handle_new(thrown, nullptr), &error));
  if (!is_ok(&error)) wrapper = nullptr;
  vexa_error_cleanup(&error);
  vexa_stack_mark_pop(nullptr, &mark);
  return wrapper;
}

InterpRaiseOrigin take_origin() {
  InterpRaiseOrigin origin = raise_origin;
  raise_origin = InterpRaiseOrigin{};
  error_init(&raise_origin.error);
  return origin;
}

void put_origin(InterpRaiseOrigin* origin) {
  interp_raise_origin_cleanup(&raise_origin);
  raise_origin = *origin;
  *origin = InterpRaiseOrigin{};
  error_init(&origin->error);
}

// Argument `index` of a frame by signature: -1 is the return value, 0 with
// `this` the first slot (a pointer, `type` null), any other the parameter at
// its offset raised to a slot boundary.
stackval* frame_arg(InterpFrame* frame, VexaMethodSignature* sig, int index, VexaType** type) {
  if (index == -1) {
    *type = sig->ret;
    return frame->retval;
  }
  if (sig->hasthis && index == 0) {
    *type = nullptr;
    return frame->stack;
  }
  *type = sig->params[index - sig->hasthis];
  int offset = vint_align_up(get_arg_offset(frame->imethod, sig, index), VINT_STACK_SLOT_SIZE);
  return reinterpret_cast<stackval*>(reinterpret_cast<uint8_t*>(frame->stack) + offset);
}

// Values of a platform-invoke signature with marshalling take native sizes.
bool native_sizes(VexaMethodSignature* sig) { return sig->pinvoke && !sig->marshalling_disabled; }

}  // namespace

extern "C" {

// --- Throwing ------------------------------------------------------------------------

void interp_throw(ThreadContext* context, VexaObject* exception, InterpFrame* frame, const uint16_t* ip, bool rethrow) {
  if (ip) frame->ip = ip + 1;
  // A null object, like the domain's preallocated exception, is raised as a
  // new NullReferenceException with its message.
  VexaDomain* domain = vexa_get_root_domain();
  if (!exception || (domain && exception == domain->null_reference_ex)) exception = vexa_get_exception_null_reference_with_message();
  VexaGCHandle thrown = nullptr;
  if (!is_exception(exception)) {
    // Clauses of assemblies that ask for it see a non-exception wrapped.
    if (VexaObject* wrapper = wrap_non_exception(exception)) {
      thrown = vexa_gchandle_new_internal(exception, false);
      exception = wrapper;
    }
  } else if (!rethrow) {
    vexa_exception_reset_trace(exception);
  }
  VexaGCHandle hold = vexa_gchandle_new_internal(exception, false);
  // Clauses run during the passes may raise and catch exceptions of their
  // own; the origin of this one is put back unless another replaced it.
  InterpRaiseOrigin saved = take_origin();
  Dispatch(context, hold, thrown, rethrow).run(frame);
  VexaObject* pending = interp_resume_exception(context);
  if (pending == vexa_gchandle_get_target_internal(hold) || (thrown && pending == vexa_gchandle_get_target_internal(thrown)))
    put_origin(&saved);
  else
    interp_raise_origin_cleanup(&saved);
  vexa_gchandle_free_internal(hold);
  if (thrown) vexa_gchandle_free_internal(thrown);
}

void interp_throw_ex_general(VexaObject* exception, ThreadContext* context, InterpFrame* frame, const uint16_t* ip,
                             bool rethrow) {
  HandleStackMark mark;
  vexa_stack_mark_record(nullptr, &mark);
  vexa_handle_new(exception, nullptr);
  interp_throw(context, exception, frame, ip, rethrow);
  vexa_stack_mark_pop(nullptr, &mark);
}

VexaObject* interp_resume_exception(ThreadContext* context) {
  if (!context->has_resume_state || !context->exc_gchandle) return nullptr;
  return vexa_gchandle_get_target_internal(context->exc_gchandle);
}

void interp_clear_resume_state(ThreadContext* context) {
  context->has_resume_state = 0;
  context->handler_frame = nullptr;
  context->handler_ei = nullptr;
  context->handler_ip = nullptr;
  if (context->exc_gchandle) vexa_gchandle_free_internal(context->exc_gchandle);
  context->exc_gchandle = nullptr;
}

void interp_set_raise_origin(InterpFaultKind kind, InterpMethod* imethod, const uint16_t* ip, int opcode,
                             VexaError* error, VexaObject* exception) {
  interp_raise_origin_cleanup(&raise_origin);
  raise_origin.kind = kind;
  raise_origin.imethod = imethod;
  raise_origin.ip = ip;
  raise_origin.opcode = opcode;
  if (error) {
    raise_origin.error = *error;
    error_init(error);
  } else {
    error_init(&raise_origin.error);
  }
  // Weak: the record must not keep a caught exception alive.
  raise_origin.exception = exception ? vexa_gchandle_new_weakref_internal(exception, false) : nullptr;
}

bool interp_raise_origin_is(VexaObject* exception) {
  if (raise_origin.kind == INTERP_FAULT_NONE) return false;
  VexaObject* recorded = raise_origin.exception ? vexa_gchandle_get_target_internal(raise_origin.exception) : nullptr;
  return recorded == exception;
}

bool interp_take_raise_origin(VexaObject* exception, InterpRaiseOrigin* out) {
  bool same = interp_raise_origin_is(exception);
  InterpRaiseOrigin origin = take_origin();
  if (same) {
    *out = origin;
  } else {
    interp_raise_origin_cleanup(&origin);
    *out = InterpRaiseOrigin{};
    error_init(&out->error);
  }
  return same;
}

void interp_raise_origin_cleanup(InterpRaiseOrigin* origin) {
  if (origin->kind != INTERP_FAULT_NONE) vexa_error_cleanup(&origin->error);
  if (origin->exception) vexa_gchandle_free_internal(origin->exception);
  *origin = InterpRaiseOrigin{};
  error_init(&origin->error);
}

// --- Clause runs -----------------------------------------------------------------------

bool interp_run_finally_in(ThreadContext* context, InterpFrame* frame, int clause) {
  InterpMethod* imethod = frame->imethod;
  const VexaJitExceptionInfo& ei = imethod->jinfo->clauses[clause];
  FrameClauseArgs args{static_cast<const uint16_t*>(ei.handler_start), static_cast<const uint16_t*>(ei.data.handler_end),
                       frame, 0};
  InterpFrame* next_free = frame->next_free;
  const uint16_t* ip = frame->ip;
  frame->next_free = nullptr;
  frame->ip = nullptr;
  // A null continuation makes endfinally return here.
  *clause_slot(frame, imethod->clause_data_offsets[clause]) = nullptr;
  uint8_t* stack_pointer = context->stack_pointer;
  interp_exec_run(frame, context, &args, nullptr);
  context->stack_pointer = stack_pointer;
  frame->next_free = next_free;
  frame->ip = ip;
  return context->has_resume_state != 0;
}

bool interp_run_filter_in(ThreadContext* context, InterpFrame* frame, VexaObject* exception, int clause) {
  InterpMethod* imethod = frame->imethod;
  const VexaJitExceptionInfo& ei = imethod->jinfo->clauses[clause];
  stackval result{};
  InterpFrame child{};
  child.parent = frame;
  child.imethod = imethod;
  child.retval = &result;
  child.stack = reinterpret_cast<stackval*>(context->stack_pointer);
  uint8_t* stack_pointer = context->stack_pointer;
  if (stack_pointer + imethod->alloca_size >= context->stack_end)
    vexa_assertion_message(__FILE__, __LINE__, "context->stack_pointer < context->stack_end");
  memcpy(child.stack, frame->stack, imethod->locals_size);
  *clause_slot(&child, imethod->clause_data_offsets[clause]) = exception;
  context->stack_pointer += imethod->alloca_size;
  FrameClauseArgs args{static_cast<const uint16_t*>(ei.data.filter), static_cast<const uint16_t*>(ei.handler_start),
                       &child, 0};
  InterpFrame* outer = filter_boundary;
  filter_boundary = &child;
  interp_exec_run(&child, context, &args, nullptr);
  filter_boundary = outer;
  // A filter may change locals; the catch block sees the changes.
  memcpy(frame->stack, child.stack, imethod->locals_size);
  context->stack_pointer = stack_pointer;
  bool escaped = context->has_resume_state != 0;
  if (escaped) interp_clear_resume_state(context);
  return !escaped && result.i != 0;
}

// --- Execution-engine operations ------------------------------------------------------

void interp_set_resume_state(void* jit_tls, void* exception, void* clause, void* interp_frame, void* handler_ip) {
  vexa_assert_text(jit_tls, "jit_tls");
  auto* context = static_cast<ThreadContext*>(static_cast<VexaJitTlsData*>(jit_tls)->interp_context);
  vexa_assert_text(context, "context");
  set_resume_state(context, static_cast<VexaObject*>(exception), static_cast<VexaJitExceptionInfo*>(clause),
                   static_cast<InterpFrame*>(interp_frame), handler_ip);
}

void interp_get_resume_state(const void* jit_tls, int* has_resume_state, void** interp_frame, void** handler_ip) {
  vexa_assert_text(jit_tls, "jit_tls");
  auto* context = static_cast<ThreadContext*>(static_cast<const VexaJitTlsData*>(jit_tls)->interp_context);
  *has_resume_state = context ? context->has_resume_state : 0;
  if (!*has_resume_state) return;
  *interp_frame = context->handler_frame;
  *handler_ip = const_cast<uint16_t*>(context->handler_ip);
}

int interp_run_finally(void* frame_info, int clause_index) {
  auto* info = static_cast<VexaStackFrameInfo*>(frame_info);
  ThreadContext* context = get_context();
  interp_run_finally_in(context, static_cast<InterpFrame*>(info->interp_frame), clause_index);
  return context->has_resume_state && context->handler_frame;
}

int interp_run_filter(void* frame_info, void* exception, int clause_index, void*) {
  auto* info = static_cast<VexaStackFrameInfo*>(frame_info);
  return interp_run_filter_in(get_context(), static_cast<InterpFrame*>(info->interp_frame),
                              static_cast<VexaObject*>(exception), clause_index);
}

// The walker's iterator storage need not be aligned: the word is copied.
void interp_frame_iter_init(void* iter, void* first_frame) { memcpy(iter, &first_frame, sizeof first_frame); }

int interp_frame_iter_next(void* iter, void* frame_info) {
  auto* info = static_cast<VexaStackFrameInfo*>(frame_info);
  memset(info, 0, sizeof *info);
  InterpFrame* frame;
  memcpy(&frame, iter, sizeof frame);
  // Frames made for calls out of the interpreter before any code ran have
  // nothing to show.
  while (frame && (!frame->imethod || !frame->imethod->code || !frame->imethod->jinfo)) frame = frame->parent;
  if (!frame) {
    memcpy(iter, &frame, sizeof frame);
    return 0;
  }
  InterpMethod* imethod = frame->imethod;
  VexaMethod* method = imethod->method;
  info->interp_frame = frame;
  info->frame_addr = reinterpret_cast<uint8_t*>(frame);
  info->method = info->actual_method = method;
  info->ji = imethod->jinfo;
  // Implementation flags: internal call, and the code type (0 is IL).
  if ((method->flags & VEXA_METHOD_ATTR_PINVOKE_IMPL) ||
      (method->iflags & (VEXA_METHOD_IMPL_INTERNAL_CALL | VEXA_METHOD_IMPL_CODE_TYPE_MASK))) {
    info->type = VEXA_FRAME_MANAGED_TO_NATIVE;
    info->native_offset = -1;
  } else {
    info->type = VEXA_FRAME_INTERP;
    info->native_offset =
        frame->ip ? static_cast<int32_t>(reinterpret_cast<const uint8_t*>(frame->ip) -
                                         reinterpret_cast<const uint8_t*>(imethod->code)) - 2
                  : -1;
    int wrapper = vexa_method_wrapper_type(method);
    info->managed = wrapper == VEXA_WRAPPER_NONE || wrapper == VEXA_WRAPPER_DYNAMIC_METHOD;
  }
  memcpy(iter, &frame->parent, sizeof frame->parent);
  return 1;
}

void interp_frame_arg_to_data(void* f, VexaMethodSignature* sig, int index, void* data) {
  VexaType* type;
  stackval* slot = frame_arg(static_cast<InterpFrame*>(f), sig, index, &type);
  if (type)
    stackval_to_data(type, slot, data, native_sizes(sig));
  else
    memcpy(data, slot, sizeof(void*));
}

void interp_data_to_frame_arg(void* f, VexaMethodSignature* sig, int index, const void* data) {
  VexaType* type;
  stackval* slot = frame_arg(static_cast<InterpFrame*>(f), sig, index, &type);
  if (type)
    stackval_from_data(type, slot, data, native_sizes(sig));
  else
    memcpy(slot, data, sizeof(void*));
}

void* interp_frame_arg_to_storage(void* f, VexaMethodSignature* sig, int index) {
  VexaType* type;
  return frame_arg(static_cast<InterpFrame*>(f), sig, index, &type);
}

// Breakpoints replace a sequence point's opcode (and back); the other units
// of the instruction stay. Other threads may be running the code.
void interp_set_breakpoint(VexaJitInfo*, void* ip) {
  auto* code = static_cast<uint16_t*>(ip);
  vexa_assert_text(__atomic_load_n(code, __ATOMIC_RELAXED) == VINT_SDB_SEQ_POINT, "*code == VINT_SDB_SEQ_POINT");
  __atomic_store_n(code, static_cast<uint16_t>(VINT_SDB_BREAKPOINT), __ATOMIC_RELAXED);
}

void interp_clear_breakpoint(VexaJitInfo*, void* ip) {
  auto* code = static_cast<uint16_t*>(ip);
  vexa_assert_text(__atomic_load_n(code, __ATOMIC_RELAXED) == VINT_SDB_BREAKPOINT, "*code == VINT_SDB_BREAKPOINT");
  __atomic_store_n(code, static_cast<uint16_t>(VINT_SDB_SEQ_POINT), __ATOMIC_RELAXED);
}

uint8_t ss_enabled;

void interp_start_single_stepping(void) { __atomic_store_n(&ss_enabled, 1, __ATOMIC_RELAXED); }
void interp_stop_single_stepping(void) { __atomic_store_n(&ss_enabled, 0, __ATOMIC_RELAXED); }

#define FRAME_OF(f) static_cast<InterpFrame*>(f)
#define CHECK_IMETHOD(iframe) vexa_assert_text((iframe)->imethod, "iframe->imethod")

VexaJitInfo* interp_frame_get_jit_info(void* f) {
  CHECK_IMETHOD(FRAME_OF(f));
  return FRAME_OF(f)->imethod->jinfo;
}

void* interp_frame_get_ip(void* f) {
  CHECK_IMETHOD(FRAME_OF(f));
  const uint16_t* ip = FRAME_OF(f)->ip;
  return ip ? const_cast<uint16_t*>(ip - 1) : nullptr;
}

void* interp_frame_get_arg(void* f, int pos) {
  InterpFrame* frame = FRAME_OF(f);
  CHECK_IMETHOD(frame);
  return reinterpret_cast<uint8_t*>(frame->stack) +
         get_arg_offset_fast(frame->imethod, nullptr, pos + static_cast<int>(frame->imethod->hasthis));
}

void* interp_frame_get_local(void* f, int pos) {
  InterpFrame* frame = FRAME_OF(f);
  CHECK_IMETHOD(frame);
  return reinterpret_cast<uint8_t*>(frame->stack) + frame->imethod->local_offsets[pos];
}

void* interp_frame_get_this(void* f) {
  InterpFrame* frame = FRAME_OF(f);
  CHECK_IMETHOD(frame);
  vexa_assert_text(frame->imethod->hasthis, "iframe->imethod->hasthis");
  return frame->stack;
}

void* interp_frame_get_parent(void* f) {
  CHECK_IMETHOD(FRAME_OF(f));
  return FRAME_OF(f)->parent;
}

#undef FRAME_OF
#undef CHECK_IMETHOD
}
