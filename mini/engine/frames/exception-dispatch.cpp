// Two-pass exception dispatch.
//
// The throw stubs capture the thrower's registers and call
// vexa_handle_exception. The first pass walks a copy of that context without
// changing anything but the exception: it records the stack trace and runs
// filters until a clause takes the exception. The second pass walks the real
// context over the same frames, runs every finally and fault block that
// protects the IP of a frame it leaves, and redirects the context to the
// handler; the stub then restores it. An exception no clause takes reaches
// the unhandled-exception handling after the first pass and the thread's
// abort function at the end of the second.
//
// A filter runs inside the first pass, through call_filter. An exception that
// escapes it must not dispatch through the dispatcher's own frames: the
// filter call pushes a boundary record (extended LMF, JIT-entry kind); a
// nested first pass that reaches it reports no handler there, and the nested
// second pass resumes the filter call with the answer false.
#include "mini/engine/frames/exception-dispatch.h"
#include "mini/engine/frames/managed-stack-walk.h"

#include <setjmp.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <vector>

#include "eglib/glib.h"
#include "metadata/diagnostics/debug-registry.h"
#include "metadata/diagnostics/profiler.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/loader/assembly.h"
#include "metadata/loader/custom-attr-foreach.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/exception-text.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/handles.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/object.h"
#include "metadata/types/class-create-shared.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/display-names.h"
#include "metadata/types/method.h"
#include "mini/base/debug-options.h"
#include "mini/base/ee-callbacks.h"
#include "mini/unwind/unwind.h"
#include "mini/engine/seams/code-memory.h"
#include "mini/engine/seams/seq-points.h"
#include "mini/engine/frames/exception-trace.h"
#include "mini/engine/frames/stack-trace.h"
#include "mini/engine/frames/generic-frame-context.h"
#include "metadata/types/runtime-callbacks.h"
#include "utils/assert-text.h"
#include "utils/collector-services.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"

namespace {

// Normalises a thrown object, searches the stack for a handler and unwinds to it, and hands the
// runtime the stubs and callbacks that lead here. vexa_exceptions_init comes first, since it
// obtains the throw, filter and restore code. For a throw, vexa_handle_exception_internal fills a
// Throw, first_pass answers with a FirstPass, and second_pass acts on it; a filter is identified
// between them by its ordinal alone, so both must count filters alike. State that outlives a pass
// sits in the thread's VexaJitTlsData: the LMF, the abort threshold and the handler-block guard,
// which the last functions manage.
std::atomic<uint32_t> exceptions_thrown{0};

// Filled by vexa_exceptions_init. The addresses of the throw and the rethrow-preserve pointers are
// also handed out, so those two must stay plain pointer variables that callers can read through.
void* throw_exception_func;
void* rethrow_exception_func;
void* rethrow_preserve_exception_func;
// Obtained on first request rather than during initialisation, so several threads may reach it at
// once; hence the atomic.
std::atomic<void*> throw_corlib_exception_func{nullptr};
void (*restore_context_func)(VexaContext* ctx);

intptr_t unreachable_call_filter(VexaContext*, void*) { vexa_assert_not_reached(); }
// Keeps the generated stub apart from the function in use, so that vexa_exceptions_set_call_filter
// can go back to it. Until initialisation both lead to an assertion.
VexaCallFilterFunc call_filter_stub = unreachable_call_filter;
VexaCallFilterFunc call_filter = unreachable_call_filter;
VexaExceptionHooks hooks;

// The clause kinds of a JIT info.
enum { kClauseCatch = 0, kClauseFilter = 1, kClauseFinally = 2, kClauseFault = 4 };

// The filter-call boundary, on the dispatcher's stack between the frames of
// the outer throw (above) and those of the running filter (below). A nested
// dispatch stops at the first frame whose caller lies above it; its second
// pass then jumps back to the filter call, which answers false.
struct FilterBoundary {
  // Valid only while the run_protected_filter call that filled it is still on the stack.
  jmp_buf resume;
  // The LMF at the time of the filter call. A jump out of the filter skips the code that would pop
  // its entries, so the value is put back from here.
  VexaLMF* lmf;
  // The boundary of an enclosing filter call, when a filter's own code throws and that dispatch
  // runs another filter.
  FilterBoundary* outer;
};
thread_local FilterBoundary* current_filter_boundary;

// The stack grows downward, so a caller whose stack pointer lies above the record belongs to the
// outer throw. With the record at 0x7000, a caller at 0x6f00 is still inside the filter and one at
// 0x7100 is beyond it. Without a running filter the answer is false.
bool leaves_filter(const VexaContext& caller) {
  return current_filter_boundary &&
         caller.gregs[VEXA_CTX_RSP] > reinterpret_cast<uintptr_t>(current_filter_boundary);
}

// ---- Exception object fields -------------------------------------------

VexaClassField* exception_field(const char* name) {
  return vexa_class_get_field_from_name(vexa_defaults.exception_class, name);
}

template <typename T>
T* field_ptr(VexaObject* exc, const char* name) {
  // The lookup goes by name in the base exception class, so exc must be an exception object and T
  // must match the field's type. A missing field stops at the assertion, with the field name as
  // its text.
  VexaClassField* field = exception_field(name);
  vexa_assert_text(field, name);
  return reinterpret_cast<T*>(reinterpret_cast<char*>(exc) + field->offset);
}

// Reference fields are stored through the write barrier so that the collector learns of the new
// reference; a plain store through field_ptr would hide it.
void set_ref_field(VexaObject* exc, const char* name, VexaObject* value) {
  vexa_gc_wbarrier_set_field_internal(exc, field_ptr<VexaObject*>(exc, name), value);
}

bool is_exception(VexaObject* obj) { return vexa_object_isinst(obj, vexa_defaults.exception_class) != nullptr; }

uintptr_t* array_words(VexaArray* array) { return reinterpret_cast<uintptr_t*>(array->vector); }

// ---- Trace -------------------------------------------------------------

struct TraceEntry {
  uintptr_t ip;
  uintptr_t generic_info;
  VexaJitInfo* ji;
};

bool is_wrapper_other(VexaJitInfo* ji) {
  VexaMethod* method = ji ? vexa_jit_info_get_method(ji) : nullptr;
  return method && !ji->is_trampoline && vexa_method_wrapper_type(method) == VEXA_WRAPPER_OTHER;
}

void setup_stack_trace(VexaObject* exc, const std::vector<TraceEntry>& trace, bool remove_wrappers) {
  std::vector<TraceEntry> kept;
  // With remove_wrappers set, frames of wrappers of kind VEXA_WRAPPER_OTHER are left out. The
  // count is needed before the array can be allocated, so the remaining frames are collected
  // first.
  for (const TraceEntry& entry : trace)
    if (!(remove_wrappers && is_wrapper_other(entry.ji)))
      kept.push_back(entry);
  VexaError error;
  error_init(&error);
  // A frame takes three consecutive words: IP, generic info and JIT info. Two frames give a length
  // of 6, with the second in words 3 to 5. Code that reads the array divides its length by 3. An
  // empty trace still stores an array, of length 0.
  VexaArray* ips = vexa_array_new_checked(vexa_get_intptr_class(), kept.size() * 3, &error);
  vexa_assert_text(is_ok(&error), "is_ok (error)");
  for (size_t i = 0; i < kept.size(); ++i) {
    array_words(ips)[i * 3] = kept[i].ip;
    array_words(ips)[i * 3 + 1] = kept[i].generic_info;
    array_words(ips)[i * 3 + 2] = reinterpret_cast<uintptr_t>(kept[i].ji);
  }
  set_ref_field(exc, "trace_ips", &ips->obj);
  // The native trace is dropped together with the old managed one, so the object does not keep a
  // trace of an earlier throw beside the new one.
  set_ref_field(exc, "native_trace_ips", nullptr);
}

// ---- Clause tests --------------------------------------------------------

bool ip_in_hole(VexaJitInfo* ji, int clause, uint8_t* ip) {
  if (!ji->has_try_block_holes)
    return false;
  VexaTryBlockHoleTableJitInfo* table = vexa_jit_info_get_try_block_hole_table_info(ji);
  // Holes are stored relative to the start of the method's code and are half open. A hole at
  // offset 0x20 with length 8 excludes 0x20 to 0x27 from its clause, while 0x28 is protected
  // again.
  uint32_t offset = (uint32_t)(ip - static_cast<uint8_t*>(ji->code_start));
  for (uint32_t i = 0; i < table->num_holes; ++i) {
    const VexaTryBlockHoleJitInfo& hole = table->holes[i];
    vexa_assert_text(hole.clause < ji->num_clauses, "clause < ji->num_clauses");
    if (hole.clause == clause && offset >= hole.offset && offset < hole.offset + hole.length)
      return true;
  }
  return false;
}

// The try range excludes its end: an IP equal to try_end is not protected. A hole removes
// addresses that lie inside the range but do not belong to the clause.
bool clause_protects(VexaJitInfo* ji, int i, uint8_t* ip) {
  const VexaJitExceptionInfo& ei = ji->clauses[i];
  return ip >= static_cast<uint8_t*>(ei.try_start) && ip < static_cast<uint8_t*>(ei.try_end) && !ip_in_hole(ji, i, ip);
}

// The clause's class as the frame sees it: in shared generic code the class
// names the shared type parameters, so it is inflated with the frame's own
// generic context.
VexaClass* get_exception_catch_class(const VexaJitExceptionInfo& ei, VexaJitInfo* ji, VexaContext* ctx) {
  VexaClass* klass = ei.data.catch_class;
  if (!klass || ji->is_interp || !ji->has_generic_jit_info)
    return klass;
  // The generic info is read out of the frame itself, so ctx must hold the registers of the frame
  // that ji describes, not those of its caller.
  VexaGenericContext context = vexa_get_generic_context_from_stack_frame(ji, vexa_get_generic_info_from_stack_frame(ji, ctx));
  VexaError error;
  error_init(&error);
  klass = vexa_class_inflate_generic_class_checked(klass, &context, &error);
  vexa_assert_text(is_ok(&error), "is_ok (error)");
  return klass;
}

// A clause with no class, with an interface or with a still open type parameter matches nothing.
// Both passes use this same test, so that they agree on the catching frame.
bool catch_matches(const VexaJitExceptionInfo& ei, VexaJitInfo* ji, VexaContext* ctx, VexaObject* ex_obj) {
  VexaClass* klass = get_exception_catch_class(ei, ji, ctx);
  if (!klass || vexa_class_is_interface(klass) || klass->class_kind == VEXA_CLASS_GPARAM)
    return false;
  return vexa_object_isinst(ex_obj, klass) != nullptr;
}

bool is_runtime_invoke(VexaMethod* method) {
  return method && vexa_method_wrapper_type(method) == VEXA_WRAPPER_RUNTIME_INVOKE;
}

bool is_native_to_managed(VexaMethod* method) {
  return method && vexa_method_wrapper_type(method) == VEXA_WRAPPER_NATIVE_TO_MANAGED;
}

// The host's handler of an exception that reaches a native caller through a
// function pointer (a reverse wrapper); it must not return.
VexaFtnPtrEHCallback ftnptr_eh_callback;

// Gives the exception to the host's callback: the native frames beyond the
// wrapper cannot be unwound by the dispatcher. The thread is in GC-safe mode
// for the callback, as native code runs there.
[[noreturn]] void hand_to_native_caller(VexaObject* exc) {
  // The handle keeps the exception alive once the thread is in GC-safe mode, where the collector
  // can run while native code executes. It is therefore created before the region is entered.
  VexaGCHandle handle = vexa_gchandle_new(exc, false);
  void* mark;  // pointer-sized: the stack copy that starts here must be 8-byte aligned
  vexa_threads_enter_gc_safe_region_unbalanced(&mark);
  ftnptr_eh_callback(handle);
  vexaeg_g_error("Did not expect ftnptr_eh_callback to return.");
}

// ---- Per-throw state -----------------------------------------------------

struct Throw {
  VexaJitTlsData* jit_tls;
  VexaObject* obj;      // the exception, wrapped when a non-exception was thrown
  VexaObject* non_exc;  // the thrown non-exception object, or null
  // When set, both passes skip the clauses of the frames they visit, finally blocks included,
  // since running more code needs stack that is no longer there.
  bool stack_overflow;
  bool traced = false;  // the trace selection picks the exception: its filters are traced
};

// The object a clause of a method sees.
VexaObject* clause_object(const Throw& t, VexaMethod* method) {
  // If a plain object was thrown, a method whose assembly asks for wrapping sees the wrapper, and
  // other methods see the object itself. Frames of one dispatch can thus see different objects.
  // Without a method the raw object is used.
  if (t.non_exc && !(method && wrap_non_exception_throws(method)))
    return t.non_exc;
  return t.obj;
}

// The threshold moves only toward higher addresses, that is, toward outer frames. At 0x7000, a
// frame at 0x7100 raises it and one at 0x6f00 leaves it; an unset threshold takes the frame's
// address.
void raise_abort_threshold(VexaJitTlsData* jit_tls, uint8_t* frame_addr) {
  auto* threshold = static_cast<uint8_t*>(jit_tls->abort_exc_stack_threshold);
  if (!threshold || threshold <= frame_addr)
    jit_tls->abort_exc_stack_threshold = frame_addr;
}

// Whether a frame examined by a pass holds clauses (JIT or interpreter code).
bool is_code_frame(int type) {
  return type == VEXA_FRAME_MANAGED || type == VEXA_FRAME_INTERP || type == VEXA_FRAME_IL_STATE;
}

uint8_t* frame_ip(const VexaStackFrameInfo& frame, const VexaContext& ctx) {
  // For native managed frames the registers hold the IP. Interpreter and IL-state frames have none
  // there, so it is rebuilt from the code start and the frame's offset, which requires ji to be
  // set.
  if (frame.type == VEXA_FRAME_MANAGED)
    return reinterpret_cast<uint8_t*>(ctx.gregs[VEXA_CTX_RIP]);
  return static_cast<uint8_t*>(frame.ji->code_start) + frame.native_offset;
}

// Runs a filter behind a boundary that turns an exception escaping it into
// the answer false.
intptr_t run_protected_filter(VexaJitTlsData* jit_tls, VexaContext* ctx, void* handler) {
  FilterBoundary boundary;
  boundary.lmf = jit_tls->lmf;
  boundary.outer = current_filter_boundary;
  // The record's own address is the limit that leaves_filter compares against, so it has to live
  // in this stack frame and be published before the filter starts.
  current_filter_boundary = &boundary;
  intptr_t result = 0;
  // setjmp returns 0 the first time and the filter runs. When leave_escaped_filter jumps back it
  // returns 1, the call is skipped and result still holds 0, because the assignment had not taken
  // place.
  if (setjmp(boundary.resume) == 0)
    result = call_filter(ctx, handler);
  // Both ways out pass here, so the LMF and the enclosing boundary are put back whether the filter
  // returned or was abandoned.
  jit_tls->lmf = boundary.lmf;
  current_filter_boundary = boundary.outer;
  return result;
}

// What the search hands to decide_after_first_pass and second_pass. The defaults describe a walk
// that found nothing.
struct FirstPass {
  int result = VEXA_FIRST_PASS_UNHANDLED;
  // The number of filters that ran and declined before the accepting one. It stays -1 when a catch
  // clause took the exception, so that no filter matches in the second pass.
  int32_t filter_idx = -1;
  VexaJitInfo* ji = nullptr;       // the catching frame's, or the last examined frame's
  VexaStackFrameInfo catch_frame{};
  // Set when a runtime-invoke wrapper caught the exception and a further such wrapper was found in
  // an outer frame.
  bool another_runtime_invoke = false;
  // Set when the search ended at a running filter. The exception then counts as escaped from the
  // filter, not as unhandled.
  bool hit_boundary = false;
};

FirstPass first_pass(const Throw& t, VexaContext* start_ctx, bool caught_in_unmanaged) {
  FirstPass pass;
  VexaJitTlsData* jit_tls = t.jit_tls;
  std::vector<TraceEntry> trace;
  // When wrapping has been applied, t.obj is the wrapper, and the trace is recorded on it.
  bool record = is_exception(t.obj);
  if (record) {
    if (VexaArray* old = vexa_exception_get_trace_ips(t.obj)) {
      size_t n = old->max_length / 3;
      // An exception thrown again from a catching frame already lists that frame as its last
      // entry, and this walk records it anew. Nine words are three frames, of which two are kept.
      // After a catch in unmanaged code the last entry is not revisited, so all three stay.
      if (n && !caught_in_unmanaged)
        --n;
      for (size_t i = 0; i < n; ++i)
        trace.push_back({array_words(old)[i * 3], array_words(old)[i * 3 + 1],
                         reinterpret_cast<VexaJitInfo*>(array_words(old)[i * 3 + 2])});
    }
    *field_ptr<int32_t>(t.obj, "caught_in_unmanaged") = 0;
  }

  VexaContext ctx = *start_ctx, new_ctx;
  // Walking a local LMF leaves the thread's own unchanged, so that second_pass can start from the
  // same place.
  VexaLMF* lmf = jit_tls->lmf;
  VexaUnwinder unwinder;
  memset(&unwinder, 0, sizeof unwinder);
  int frame_count = 0, filter_count = 0;
  bool looking_for_runtime_invoke = false;
  for (;;) {
    VexaStackFrameInfo frame;
    memset(&frame, 0, sizeof frame);
    // The walk ends at the thread's recorded stack end or where the unwinder gives up. Neither is
    // an error in this pass: the exception is then unhandled, unless a wrapper has already caught
    // it.
    if (ctx.gregs[VEXA_CTX_RSP] >= reinterpret_cast<uintptr_t>(jit_tls->end_of_stack) ||
        !unwinder_unwind_frame(&unwinder, jit_tls, &ctx, &new_ctx, &lmf, nullptr, &frame))
      break;
    vexa_assert_text(frame.type <= VEXA_FRAME_IL_STATE, "frame kind");
    if (!is_code_frame(frame.type)) {
      if (leaves_filter(new_ctx)) {
        pass.hit_boundary = true;
        break;
      }
      ctx = new_ctx;
      continue;
    }
    VexaJitInfo* ji = frame.ji;
    VexaMethod* method = ji ? vexa_jit_info_get_method(ji) : nullptr;
    uint8_t* ip = frame_ip(frame, ctx);
    ++frame_count;
    // A runtime-invoke wrapper has already taken the exception. The rest of the walk only learns
    // whether another wrapper stands farther out; clauses are no longer examined and nothing is
    // added to the trace.
    if (looking_for_runtime_invoke) {
      if (is_runtime_invoke(method)) {
        pass.another_runtime_invoke = true;
        break;
      }
      if (leaves_filter(new_ctx))
        break;
      ctx = new_ctx;
      continue;
    }
    if (is_native_to_managed(method) && mini_get_debug_options()->reverse_pinvoke_exceptions) {
      char* name = vexa_method_get_full_name(method);
      vexaeg_g_error("A native frame was found while unwinding the stack after an exception.\n"
                       "The native frame called the managed method:\n%s\n",
                       name);
    }
    // At most the first 999 code frames of a walk are considered for the trace, which bounds the
    // trace of a deep recursion. Runtime-invoke wrappers are left out but still counted.
    if (record && !is_runtime_invoke(method) && frame_count < 1000)
      trace.push_back({reinterpret_cast<uintptr_t>(ip),
                       reinterpret_cast<uintptr_t>(vexa_get_generic_info_from_stack_frame(ji, &ctx)), ji});
    pass.ji = ji;
    // A native caller stands beyond this frame: the host's callback takes
    // the exception there (second pass), unless a clause further in does.
    if (is_native_to_managed(method) && ftnptr_eh_callback)
      pass.result = VEXA_FIRST_PASS_CALLBACK_TO_NATIVE;

    // Clauses are tried in table order and the first one that accepts wins, so inner clauses have
    // to precede the ones that enclose them.
    for (int i = 0; ji && i < ji->num_clauses; ++i) {
      const VexaJitExceptionInfo& ei = ji->clauses[i];
      if (t.stack_overflow || !clause_protects(ji, i, ip))
        continue;
      VexaObject* ex_obj = clause_object(t, method);
      if (ei.flags == kClauseFilter) {
        // The trace gathered so far is stored before the filter runs, because the filter receives
        // the exception and may read its trace.
        if (record)
          setup_stack_trace(t.obj, trace, false);
        if (!ji->is_interp) {
          // Filter code expects the exception where its compiler placed it: LLVM code takes it in
          // RAX with the clause index in RDX, other compiled code reads it from the stack slot at
          // RBP + exvar_offset. Interpreter code gets it as an argument instead.
          if (ji->from_llvm) {
            ctx.gregs[VEXA_CTX_RAX] = reinterpret_cast<uintptr_t>(ex_obj);
            ctx.gregs[VEXA_CTX_RDX] = (uint64_t)i;
          } else {
            *reinterpret_cast<VexaObject**>(ctx.gregs[VEXA_CTX_RBP] + ei.exvar_offset) = ex_obj;
          }
        }
        // The flag is raised just around the profiler call, while ex_ctx describes the throw being
        // reported.
        jit_tls->has_ex_ctx = 1;
        vexa_profiler_raise_exception_clause(method, (uint32_t)i, kClauseFilter, ex_obj);
        jit_tls->has_ex_ctx = 0;
        if (t.traced)
          vexa_trace_exception_filter_running(i, method);
        // The filter gets its own copy, so the registers used for the call do not disturb ctx,
        // from which the walk goes on if the filter declines.
        VexaContext filter_ctx = ctx;
        filter_ctx.gregs[VEXA_CTX_RAX] = reinterpret_cast<uintptr_t>(ex_obj);
        // The interpreter runs the filters of its own code.
        intptr_t answer = ji->is_interp ? vexa_interp_callbacks_pointer->run_filter(&frame, ex_obj, i, ei.data.filter)
                                        : run_protected_filter(jit_tls, &filter_ctx, ei.data.filter);
        if (t.traced)
          vexa_trace_exception_filter_result(answer);
        if (answer) {
          raise_abort_threshold(jit_tls, frame.frame_addr);
          pass.result = VEXA_FIRST_PASS_HANDLED;
          // If two filters declined earlier in the walk, filter_count is 2 here. second_pass
          // counts 0, 1, 2 over the same clauses and so recognises this one without running it
          // again.
          pass.filter_idx = filter_count;
          pass.catch_frame = frame;
          return pass;
        }
        ++filter_count;
      } else if (ei.flags == kClauseCatch && catch_matches(ei, ji, &ctx, ex_obj)) {
        if (record)
          setup_stack_trace(t.obj, trace, !is_runtime_invoke(method));
        pass.result = VEXA_FIRST_PASS_HANDLED;
        pass.filter_idx = -1;
        pass.catch_frame = frame;
        if (!is_runtime_invoke(method))
          return pass;
        // The wrapper's catch is a runtime boundary rather than a handler in user code, so the
        // search goes on to look for an outer invocation before the result is judged.
        looking_for_runtime_invoke = true;
        break;
      }
    }
    if (leaves_filter(new_ctx)) {
      // The exception escapes a running filter: no handler beyond it.
      if (pass.result == VEXA_FIRST_PASS_UNHANDLED)
        pass.hit_boundary = true;
      break;
    }
    ctx = new_ctx;
  }
  // Handled exceptions had their trace stored when the clause was chosen; this covers the walks
  // that ended without a handler.
  if (record && pass.result == VEXA_FIRST_PASS_UNHANDLED)
    setup_stack_trace(t.obj, trace, false);
  return pass;
}

// Leaves a filter whose exception escaped: the filter call answers false.
[[noreturn]] void leave_escaped_filter() { longjmp(current_filter_boundary->resume, 1); }

// The second pass over the real context. Returns when ctx holds the handler.
void second_pass(const Throw& t, VexaContext* ctx, int32_t first_filter_idx) {
  VexaJitTlsData* jit_tls = t.jit_tls;
  VexaContext new_ctx;
  // Follows the unwind and is written back to the thread at the points where control leaves this
  // loop or other code runs. That code must not see LMF entries of frames already gone.
  VexaLMF* lmf = jit_tls->lmf;
  VexaUnwinder unwinder;
  memset(&unwinder, 0, sizeof unwinder);
  // Has to advance for exactly the filters that first_pass counted, which is why both passes use
  // the same skip test for clauses.
  int32_t filter_idx = 0;
  for (;;) {
    VexaStackFrameInfo frame;
    memset(&frame, 0, sizeof frame);
    bool stepped = ctx->gregs[VEXA_CTX_RSP] < reinterpret_cast<uintptr_t>(jit_tls->end_of_stack) &&
                   unwinder_unwind_frame(&unwinder, jit_tls, ctx, &new_ctx, &lmf, nullptr, &frame);
    // A nested dispatch that runs out of frames inside a filter goes back to the filter call,
    // instead of ending the thread through abort_func.
    if (!stepped && current_filter_boundary)
      leave_escaped_filter();
    if (!stepped) {
      // No handler was found and the stack is unwound. The abort function gets the exception and
      // must not return.
      jit_tls->lmf = lmf;
      jit_tls->abort_func(t.obj);
      vexa_assert_not_reached();
    }
    if (frame.type == VEXA_FRAME_INTERP_TO_MANAGED)
      continue;
    if (!is_code_frame(frame.type)) {
      if (leaves_filter(new_ctx))
        leave_escaped_filter();
      *ctx = new_ctx;
      continue;
    }
    VexaJitInfo* ji = frame.ji;
    VexaMethod* method = ji ? vexa_jit_info_get_method(ji) : nullptr;
    uint8_t* ip = frame_ip(frame, *ctx);
    // Tested before the wrapper's own clauses are examined. The frames inside it have already run
    // their finally blocks, and the LMF is published because the callback runs on this thread with
    // the wrapper still live.
    if (is_native_to_managed(method) && ftnptr_eh_callback) {
      jit_tls->lmf = lmf;
      hand_to_native_caller(t.obj);
    }
    for (int i = 0; ji && i < ji->num_clauses; ++i) {
      const VexaJitExceptionInfo& ei = ji->clauses[i];
      if (t.stack_overflow || !clause_protects(ji, i, ip))
        continue;
      VexaObject* ex_obj = clause_object(t, method);
      bool handler = false;
      if (ei.flags == kClauseCatch || ei.flags == kClauseFilter) {
        // The handler finds its exception in RAX, and LLVM code also needs the clause index in
        // RDX. A clause that turns out not to match leaves these values behind, and the next match
        // overwrites them.
        ctx->gregs[VEXA_CTX_RAX] = reinterpret_cast<uintptr_t>(ex_obj);
        if (ji->from_llvm)
          ctx->gregs[VEXA_CTX_RDX] = (uint64_t)i;
        if (ei.flags == kClauseCatch)
          handler = catch_matches(ei, ji, ctx, ex_obj);
        else
          handler = filter_idx++ == first_filter_idx;
      }
      if (handler) {
        // A guard marks a finally block that was running in the frame at guard_bp. A handler in an
        // outer frame (bp 0x7f80 against guard_bp 0x7f40) discards that frame, so the guard goes.
        // In the same frame it goes if the handler starts outside the guarded try range or in one
        // of its holes. A handler in a deeper frame leaves the guard in place.
        if (jit_tls->handler_block) {
          auto* guard_ctx = static_cast<VexaContext*>(jit_tls->handler_block_context);
          auto* guard = static_cast<VexaJitExceptionInfo*>(jit_tls->handler_block);
          uint64_t guard_bp = guard_ctx->gregs[VEXA_CTX_RBP], bp = ctx->gregs[VEXA_CTX_RBP];
          if (bp > guard_bp) {
            jit_tls->handler_block = nullptr;
          } else if (bp == guard_bp) {
            vexa_assert_text(ji == mini_jit_info_table_find(reinterpret_cast<void*>(guard_ctx->gregs[VEXA_CTX_RIP])),
                             "ji == mini_jit_info_table_find ((char *)VEXA_CONTEXT_GET_IP (&jit_tls->handler_block_context))");
            auto* start = static_cast<uint8_t*>(ei.handler_start);
            int guard_index = (int)(guard - ji->clauses);
            if (start < static_cast<uint8_t*>(guard->try_start) || start >= static_cast<uint8_t*>(guard->try_end) ||
                ip_in_hole(ji, guard_index, start))
              jit_tls->handler_block = nullptr;
          }
        }
        vexa_trace_exception_clause("catch found at", i, method);
        jit_tls->has_ex_ctx = 1;
        vexa_profiler_raise_exception_clause(method, (uint32_t)i, kClauseCatch, ex_obj);
        jit_tls->has_ex_ctx = 0;
        // The frame that resumes becomes the new limit, so a later query from a deeper managed
        // frame finds itself below the threshold.
        raise_abort_threshold(jit_tls, frame.frame_addr);
        // A handler in interpreter code is where the interpreter resumes.
        if (frame.type == VEXA_FRAME_INTERP)
          vexa_interp_callbacks_pointer->set_resume_state(jit_tls, ex_obj, const_cast<VexaJitExceptionInfo*>(&ei),
                                                          frame.interp_frame, ei.handler_start);
        else
          ctx->gregs[VEXA_CTX_RIP] = reinterpret_cast<uintptr_t>(ei.handler_start);
        // Drops the LMF entries of the frames that were unwound before the handler resumes.
        jit_tls->lmf = lmf;
        return;
      }
      if (ei.flags == kClauseFinally || ei.flags == kClauseFault) {
        vexa_trace_exception_clause(ei.flags == kClauseFault ? "fault" : "finally", i, method);
        jit_tls->has_ex_ctx = 1;
        vexa_profiler_raise_exception_clause(method, (uint32_t)i, ei.flags, ex_obj);
        jit_tls->has_ex_ctx = 0;
        // The block may throw or walk the stack itself, so the thread's LMF must already match the
        // frames that are left.
        jit_tls->lmf = lmf;
        raise_abort_threshold(jit_tls, frame.frame_addr);
        // A compiled block runs on the frame's registers and returns here, and the loop goes on to
        // the next clause. Unlike a filter it is called without a boundary, so an exception
        // leaving it is not turned into an answer.
        if (!ji->is_interp) {
          call_filter(ctx, ei.handler_start);
        } else if (vexa_interp_callbacks_pointer->run_finally(&frame, i)) {
          // An exception left the block and the interpreter took over.
          return;
        }
      }
    }
    // Checked after the clauses of the frame, so the finally blocks of the filter's outermost
    // frame run before the filter is abandoned.
    if (leaves_filter(new_ctx))
      leave_escaped_filter();
    *ctx = new_ctx;
  }
}

// Cast details turned into the messages of the two cast exceptions.
void apply_cast_details(VexaJitTlsData* jit_tls, VexaObject* obj) {
  // The classes are recorded by vexa_set_cast_details, and only with the casts debug option on;
  // otherwise the exception keeps its own message.
  if (!jit_tls->cast_source_class)
    return;
  // The comparison uses the simple class name, without its namespace. Other exceptions are left
  // unchanged, even when cast classes are recorded.
  const char* name = vexa_object_get_class(obj)->name;
  const char* format = nullptr;
  if (!strcmp(name, "InvalidCastException"))
    format = "Unable to cast object of type '%s' to type '%s'.";
  else if (!strcmp(name, "ArrayTypeMismatchException"))
    format = "Source array of type '%s' cannot be cast to destination array type '%s'.";
  if (!format)
    return;
  char* from = vexa_type_get_full_name(jit_tls->cast_source_class);
  char* to = vexa_type_get_full_name(jit_tls->cast_target_class);
  char* text = vexaeg_g_strdup_printf(format, from, to);
  vexa_exception_set_message(obj, vexa_string_new(text));
  vexaeg_g_free(text);
  vexaeg_g_free(from);
  vexaeg_g_free(to);
}

void decide_after_first_pass(const Throw& t, const FirstPass& pass) {
  // An exception that escapes a filter ends as the answer false, so the unhandled hook must not
  // hear of it.
  if (pass.hit_boundary)
    return;
  if (pass.result == VEXA_FIRST_PASS_UNHANDLED) {
    if (hooks.unhandled)
      hooks.unhandled(t.obj);
    return;
  }
  VexaMethod* method = pass.ji ? vexa_jit_info_get_method(pass.ji) : nullptr;
  if (!pass.ji || is_runtime_invoke(method)) {
    // An exception stopped by a runtime-invoke wrapper was handled by no user code. With the
    // top_runtime_invoke_unhandled option it is reported as unhandled as well, unless another
    // wrapper stands farther out and the exception can still travel on to it.
    bool caught_by_inner_invoke = is_runtime_invoke(method) && pass.another_runtime_invoke;
    if (!caught_by_inner_invoke && mini_get_debug_options()->top_runtime_invoke_unhandled) {
      raise_abort_threshold(t.jit_tls, pass.catch_frame.frame_addr);
      if (hooks.unhandled)
        hooks.unhandled(t.obj);
    }
  }
}

constexpr uintptr_t kDispatchStackReserve = VEXA_DISPATCH_STACK_RESERVE;

// Whether the thread's stack has less room left than a dispatch needs.
bool stack_nearly_exhausted() {
  VexaThreadInfo* info = vexa_thread_info_current_unchecked();
  if (!info || !info->stack_start_limit || !info->stack_end)
    return false;
  // This function's own frame address stands in for the stack pointer.
  auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  auto low = reinterpret_cast<uintptr_t>(info->stack_start_limit);
  auto high = reinterpret_cast<uintptr_t>(info->stack_end);
  // Off the thread's stack (a signal stack): nothing to judge by.
  if (here < low || here >= high || high - low <= 2 * kDispatchStackReserve)
    return false;
  return here - low < kDispatchStackReserve;
}

bool vexa_handle_exception_internal(VexaContext* ctx, VexaObject* obj) {
  vexa_assert_text(ctx != nullptr, "ctx != NULL");
  VexaJitTlsData* jit_tls = vexa_tls_get_jit_tls();
  vexa_assert_text(jit_tls, "jit_tls");
  VexaDomain* domain = vexa_get_root_domain();
  Throw t{jit_tls, obj, nullptr, false};
  // A throw this close to the end of the stack (deep recursion) could not be
  // dispatched: it becomes the stack overflow, which no clause catches.
  if (domain && domain->stack_overflow_ex && stack_nearly_exhausted())
    t.obj = domain->stack_overflow_ex;
  // A null throw becomes a null-reference exception. The domain's shared instance is replaced too,
  // so that the trace of this throw is not written into an object that other throws use.
  if (!t.obj || (domain && t.obj == domain->null_reference_ex))
    t.obj = vexa_get_exception_null_reference_with_message();
  // Decided after the replacements above, so it also covers a throw that has just been turned into
  // the stack overflow.
  t.stack_overflow = domain && t.obj == domain->stack_overflow_ex;
  // From here on t.obj is an exception, which the field accesses below depend on. The object
  // actually thrown stays in non_exc for the clauses that should see it.
  if (!is_exception(t.obj)) {
    VexaError error;
    error_init(&error);
    VexaObjectHandle wrapped = vexa_get_exception_runtime_wrapped_handle(vexa_handle_new(t.obj, nullptr), &error);
    vexa_assert_text(is_ok(&error), "is_ok (error)");
    t.non_exc = t.obj;
    t.obj = *wrapped;
  }
  if (mini_get_debug_options()->suspend_on_exception) {
    static const char text[] = "Exception thrown, suspending...\n";
    ssize_t ignored = write(2, text, sizeof text - 1);
    (void)ignored;
    for (;;)
      sleep(1);
  }
  // Read now because first_pass resets the field while it takes over the old trace.
  bool caught_in_unmanaged = *field_ptr<int32_t>(t.obj, "caught_in_unmanaged") != 0;
  apply_cast_details(jit_tls, t.obj);
  vexa_assert_text(jit_tls->end_of_stack, "jit_tls->end_of_stack");
  vexa_assert_text(jit_tls->abort_func, "jit_tls->abort_func");
  // The thread's copy outlives this call, so ex_ctx stays a valid pointer after the dispatch. A
  // nested throw on the same thread overwrites it.
  static thread_local VexaContext thrown_ctx;
  thrown_ctx = *ctx;
  jit_tls->ex_ctx = &thrown_ctx;
  t.traced = vexa_trace_exception_handling(t.obj, &thrown_ctx);

  jit_tls->has_ex_ctx = 1;
  vexa_profiler_raise_exception_throw(t.obj);
  jit_tls->has_ex_ctx = 0;
  // The first-chance hook runs before a frame is searched, and so before it is known whether a
  // handler exists.
  if (hooks.first_chance)
    hooks.first_chance(t.obj);

  FirstPass pass = first_pass(t, ctx, caught_in_unmanaged);
  decide_after_first_pass(t, pass);
  // On return ctx describes the handler. The caller has to restore it; going on normally after
  // this call would keep running the thrower.
  second_pass(t, ctx, pass.filter_idx);
  return false;
}

// Answers for the throw stubs: the trace words and keep-trace flag of an
// exception, the core-library exception of a TypeDef token.
bool exception_trace(VexaObject* obj, void** words[2], int32_t** keep_trace) {
  // A null or foreign object gives false and leaves the outputs untouched. Otherwise the stubs get
  // pointers into the object and can read or change its trace fields directly.
  if (!obj || !is_exception(obj))
    return false;
  words[0] = field_ptr<void*>(obj, "trace_ips");
  words[1] = field_ptr<void*>(obj, "captured_traces");
  *keep_trace = field_ptr<int32_t>(obj, "_keepTrace");
  return true;
}

VexaObject* exception_from_corlib_token(uint32_t token) { return vexa_exception_from_token(vexa_get_corlib(), token); }
VexaJitInfo* find_jit_info(const void* ip) { return mini_jit_info_table_find(const_cast<void*>(ip)); }
// One buffer per thread, shared by the requests made on it, so its contents have to be used before
// the next request.
VexaContext* thread_context() {
  static thread_local VexaContext ctx;
  return &ctx;
}
// The returned cookie belongs to this entry and has to be passed to leave_gc_unsafe to end the
// region.
void* enter_gc_unsafe(const char*) {
  void* mark;  // pointer-sized: the stack copy that starts here must be 8-byte aligned
  return vexa_threads_enter_gc_unsafe_region_unbalanced(&mark);
}
void leave_gc_unsafe(void* cookie) {
  void* mark;  // pointer-sized: the stack copy that starts here must be 8-byte aligned
  vexa_threads_exit_gc_unsafe_region_unbalanced(cookie, &mark);
}
void handle_exception_service(VexaContext* ctx, VexaObject* exc) { vexa_handle_exception(ctx, exc); }
void restore_context_service(VexaContext* ctx) { vexa_restore_context(ctx); }

void register_stub(void* info) {
  if (info)
    vexa_tramp_info_register(static_cast<VexaTrampInfo*>(info), nullptr);
}

// RuntimeCompatibilityAttribute(WrapNonExceptionThrows = value): the blob is
// the prolog 0x0001, no fixed arguments, one named property of type bool.
struct WrapSearch {
  // Kept apart from value so that an attribute that says false differs from no attribute at all.
  bool found;
  bool value;
};

bool read_wrap_blob(const uint8_t* p, const uint8_t* end, bool* value) {
  static const char kName[] = "WrapNonExceptionThrows";
  if (end - p < 4 || p[0] != 0x01 || p[1] != 0x00)
    return false;
  // The number of named arguments, low byte first. A blob with more or fewer than one is not read
  // further and counts as not found.
  uint16_t named = (uint16_t)(p[2] | (p[3] << 8));
  p += 4;
  if (named != 1 || end - p < 3 || p[0] != 0x54 || p[1] != 0x02)
    return false;
  p += 2;
  size_t len = *p++;
  // Besides the 22 name characters one more byte must remain for the value. A full match thus
  // takes 4 + 2 + 1 + 22 + 1 = 30 bytes, and shorter input is refused before it is compared.
  if (len != sizeof kName - 1 || (size_t)(end - p) < len + 1 || memcmp(p, kName, len) != 0)
    return false;
  *value = p[len] != 0;
  return true;
}

int wrap_attr_visitor(VexaImage* image, uint32_t, const char* nspace, const char* name, uint32_t, uint32_t* cols,
                      void* user_data) {
  if (strcmp(nspace, "System.Runtime.CompilerServices") != 0 || strcmp(name, "RuntimeCompatibilityAttribute") != 0)
    return 0;
  const char* blob = vexa_metadata_blob_heap_null_ok(image, cols[2]);
  if (!blob)
    return 0;
  const char* data;
  // The blob starts with its own encoded length. Decoding it moves data to the first content byte
  // and gives the end that bounds the parser.
  uint32_t size = vexa_metadata_decode_blob_size(blob, &data);
  auto* search = static_cast<WrapSearch*>(user_data);
  bool value;
  if (read_wrap_blob(reinterpret_cast<const uint8_t*>(data), reinterpret_cast<const uint8_t*>(data) + size, &value)) {
    search->found = true;
    search->value = value;
    return 1;
  }
  return 0;
}

}  // namespace

extern "C" {

// Null clears the hooks; the dispatcher tests a hook before calling it.
void vexa_exceptions_set_hooks(const VexaExceptionHooks* h) { hooks = h ? *h : VexaExceptionHooks{}; }

// The function set here runs compiled filters as well as compiled finally and fault blocks. Null
// goes back to the stub obtained at initialisation.
void vexa_exceptions_set_call_filter(VexaCallFilterFunc f) { call_filter = f ? f : call_filter_stub; }

void vexa_exceptions_install_arch_services(void) {
  VexaAmd64ExceptionServices services{};
  services.handle_exception = handle_exception_service;
  services.restore_context = restore_context_service;
  services.resume_unwind = vexa_resume_unwind;
  services.exception_trace = exception_trace;
  services.exception_from_corlib_token = exception_from_corlib_token;
  services.find_jit_info = find_jit_info;
  services.get_unwind_info = vexa_jinfo_get_unwind_info;
  services.get_epilog_size = vexa_jinfo_get_epilog_size;
  services.unwind_program = [](const uint8_t* info, uint32_t len, uint8_t* start, uint8_t* end, uint8_t* ip,
                               uint8_t** epilog, uint64_t* regs, int nregs, uint64_t** save_locations, int n_save,
                               uint8_t** out_cfa) {
    // The unwinder asks for register locations only when the walk wants them.
    return vexa_unwind_frame(info, len, start, end, ip, epilog, regs, nregs, save_locations,
                             save_locations ? n_save : 0, out_cfa);
  };
  services.thread_context = thread_context;
  services.enter_gc_unsafe = enter_gc_unsafe;
  services.leave_gc_unsafe = leave_gc_unsafe;
  vexa_amd64_set_exception_services(&services);
}

// The code stubs come first, because the callback table below stores two of them and asserts that
// they exist. Until this has run, restoring a context or calling a filter ends in an assertion.
void vexa_exceptions_init(void) {
  void* info = nullptr;
  restore_context_func = reinterpret_cast<void (*)(VexaContext*)>(vexa_arch_get_restore_context(&info, 0));
  register_stub(info);
  call_filter = call_filter_stub = reinterpret_cast<VexaCallFilterFunc>(vexa_arch_get_call_filter(&info, 0));
  register_stub(info);
  throw_exception_func = vexa_arch_get_throw_exception(&info, 0);
  register_stub(info);
  rethrow_exception_func = vexa_arch_get_rethrow_exception(&info, 0);
  register_stub(info);
  rethrow_preserve_exception_func = vexa_arch_get_rethrow_preserve_exception(&info, 0);
  register_stub(info);

  vexa_exceptions_install_arch_services();
  vexa_install_engine_stack_walker();

  // Static, so the table stays valid after this function returns.
  static VexaEHCallbacks cbs;
  cbs.walk_stack_with_ctx = reinterpret_cast<decltype(cbs.walk_stack_with_ctx)>(vexa_runtime_walk_stack_with_ctx);
  cbs.walk_stack_with_state = reinterpret_cast<decltype(cbs.walk_stack_with_state)>(vexa_walk_stack_with_state);
  vexa_assert_text(throw_exception_func, "throw_exception_func");
  vexa_assert_text(rethrow_exception_func, "rethrow_exception_func");
  // Raising goes straight to the generated stub rather than to a C++ wrapper, so the registers
  // captured are those of the raising caller.
  cbs.raise_exception = reinterpret_cast<void (*)(VexaObject*)>(throw_exception_func);
  cbs.raise_exception_with_ctx = vexa_raise_exception_with_ctx;
  cbs.install_handler_block_guard = [](void* state) -> int {
    return vexa_install_handler_block_guard(static_cast<VexaUnwindState*>(state));
  };
  cbs.uninstall_current_handler_block_guard = vexa_uninstall_current_handler_block_guard;
  cbs.current_thread_has_handle_block_guard = []() -> int { return vexa_current_thread_has_handle_block_guard(); };
  cbs.above_abort_threshold = []() -> int { return mini_above_abort_threshold(); };
  cbs.clear_abort_threshold = mini_clear_abort_threshold;
  cbs.reraise_exception = reinterpret_cast<void (*)(VexaObject*)>(rethrow_exception_func);
  cbs.exception_walk_trace = [](VexaObject* exc, void* func, void* user_data) -> int {
    return vexa_exception_walk_trace(exc, reinterpret_cast<VexaExceptionFrameWalk>(func), user_data);
  };
  vexa_install_eh_callbacks(&cbs);
  vexa_install_exception_trace_text(vexa_exception_trace_text);
  vexa_install_get_seq_point(vexa_get_seq_point_for_native_offset);
}

int32_t vexa_get_seq_point_for_native_offset(VexaMethod* method, int32_t native_offset) {
  VexaSeqPoint seq_point;
  // Looks backwards from the offset, so an IP between two sequence points maps to the earlier one.
  // The result is -1 when none precedes it.
  if (!vexa_find_prev_seq_point_for_native_offset(method, native_offset, nullptr, &seq_point))
    return -1;
  return seq_point.il_offset;
}

void* vexa_get_throw_exception(void) {
  vexa_assert_text(throw_exception_func, "throw_exception_func");
  return throw_exception_func;
}
void* vexa_get_rethrow_exception(void) {
  vexa_assert_text(rethrow_exception_func, "rethrow_exception_func");
  return rethrow_exception_func;
}
void* vexa_get_rethrow_preserve_exception(void) { return rethrow_preserve_exception_func; }
// Gives the address of the variable, so a caller that keeps it reads the current stub at the time
// of use.
void** vexa_get_throw_exception_addr(void) { return &throw_exception_func; }
void** vexa_get_rethrow_preserve_exception_addr(void) { return &rethrow_preserve_exception_func; }

void* vexa_get_throw_corlib_exception(void) {
  // Threads that race here may each find null and obtain code of their own. The last store wins,
  // and the pointers already returned are not withdrawn. Acquire pairs with the release below, so
  // a thread that sees the pointer also sees what was written before it was published.
  void* code = throw_corlib_exception_func.load(std::memory_order_acquire);
  if (code)
    return code;
  void* info = nullptr;
  code = vexa_arch_get_throw_corlib_exception(&info, 0);
  register_stub(info);
  std::atomic_thread_fence(std::memory_order_seq_cst);
  throw_corlib_exception_func.store(code, std::memory_order_release);
  return code;
}

bool vexa_handle_exception(VexaContext* ctx, VexaObject* obj) {
  // A plain statistic: the count has to be exact, but it orders nothing else, so relaxed access is
  // enough.
  exceptions_thrown.fetch_add(1, std::memory_order_relaxed);
  return vexa_handle_exception_internal(ctx, obj);
}

void vexa_raise_exception_with_ctx(VexaObject* exc, VexaContext* ctx) {
  // The dispatch rewrites ctx to point at the handler, and the restore then jumps there, so
  // control does not come back to the caller.
  vexa_handle_exception(ctx, exc);
  vexa_restore_context(ctx);
}

void vexa_restore_context(VexaContext* ctx) {
  vexa_assert_text(restore_context_func, "restore_context_func");
#if defined(__SANITIZE_ADDRESS__)
  extern void __asan_handle_no_return(void);
  // The restore leaves frames without returning through them. The address sanitizer has to be
  // told, or its marks for those frames would cause false reports when the stack is used again.
  __asan_handle_no_return();
#endif
  restore_context_func(ctx);
  vexa_assert_not_reached();
}

// Only out-of-line handlers (LLVM-compiled finally blocks) interrupt a
// dispatch, and this system compiles none.
void vexa_resume_unwind(VexaContext*) { vexa_assert_not_reached(); }

uint32_t vexa_get_exception_count(void) { return exceptions_thrown.load(std::memory_order_relaxed); }

void vexa_install_ftnptr_eh_callback(VexaFtnPtrEHCallback callback) { ftnptr_eh_callback = callback; }

void vexa_set_cast_details(VexaClass* from, VexaClass* to) {
  VexaJitTlsData* jit_tls = vexa_tls_get_jit_tls();
  // The classes are recorded for the calling thread, and apply_cast_details reads them when that
  // thread throws.
  if (!mini_get_debug_options()->casts || !jit_tls)
    return;
  jit_tls->cast_source_class = from;
  jit_tls->cast_target_class = to;
}

// The result can be null, as first_pass allows for, and exc must be an exception object.
VexaArray* vexa_exception_get_trace_ips(VexaObject* exc) { return *field_ptr<VexaArray*>(exc, "trace_ips"); }

void vexa_exception_set_trace(VexaObject* exc, const uintptr_t* triples, size_t count) {
  // count is the number of frames, not of words: for 2 frames, 6 words of triples are read.
  // Wrapper frames are kept as given.
  std::vector<TraceEntry> trace(count);
  for (size_t i = 0; i < count; ++i)
    trace[i] = {triples[i * 3], triples[i * 3 + 1], reinterpret_cast<VexaJitInfo*>(triples[i * 3 + 2])};
  setup_stack_trace(exc, trace, false);
}

bool wrap_non_exception_throws(VexaMethod* method) {
  VexaAssembly* ass = nullptr;
  // A dynamic method names its assembly itself. Other methods, and dynamic ones without an
  // assembly, use that of their class's image.
  if (vexa_method_wrapper_type(method) == VEXA_WRAPPER_DYNAMIC_METHOD)
    ass = reinterpret_cast<VexaDynamicMethod*>(method)->assembly;
  if (!ass && method->klass && method->klass->image)
    ass = method->klass->image->assembly;
  vexa_assert_text(ass, "ass");
  // The answer is cached in the assembly. The acquire load pairs with the release store below, so
  // a thread that sees the flag set also sees the value. Threads that race read the same metadata
  // and store the same result.
  if (__atomic_load_n(&ass->wrap_non_exception_throws_inited, __ATOMIC_ACQUIRE))
    return ass->wrap_non_exception_throws;
  WrapSearch search{false, false};
  vexa_assembly_metadata_foreach_custom_attr(ass, wrap_attr_visitor, &search);
  // A missing attribute counts as false, as does one whose blob has an unexpected shape.
  ass->wrap_non_exception_throws = search.found && search.value;
  __atomic_store_n(&ass->wrap_non_exception_throws_inited, 1, __ATOMIC_RELEASE);
  return ass->wrap_non_exception_throws;
}

// ---- Handler-block guard and abort threshold ---------------------------

namespace {
// Frame and registers are copied out of the walk, because they are needed after the callback has
// returned.
struct LastHandlerBlock {
  VexaStackFrameInfo frame;
  VexaContext ctx;
  bool found;
};
// Returns false even after a match, so the walk runs to its end and a later, outer frame replaces
// an earlier one: the outermost running finally block remains. Within one frame the first matching
// clause decides.
bool find_last_handler_block(VexaStackFrameInfo* frame, VexaContext* ctx, void* data) {
  auto* last = static_cast<LastHandlerBlock*>(data);
  VexaJitInfo* ji = frame->ji;
  if (!ji || !ctx)
    return false;
  auto* ip = reinterpret_cast<uint8_t*>(ctx->gregs[VEXA_CTX_RIP]);
  for (int i = 0; i < ji->num_clauses; ++i) {
    const VexaJitExceptionInfo& ei = ji->clauses[i];
    if (ei.flags == kClauseFinally && ip >= static_cast<uint8_t*>(ei.handler_start) &&
        ip < static_cast<uint8_t*>(ei.data.handler_end)) {
      last->frame = *frame;
      last->ctx = *ctx;
      last->found = true;
      break;
    }
  }
  return false;
}
// Stops the walk at the innermost managed frame and stores its address. Without such a frame the
// caller's value stays as it was.
bool first_managed(VexaStackFrameInfo* frame, VexaContext*, void* data) {
  if (!frame->managed)
    return false;
  *static_cast<uint8_t**>(data) = frame->frame_addr;
  return true;
}
}  // namespace

bool vexa_install_handler_block_guard(VexaUnwindState* state) {
  auto* jit_tls = static_cast<VexaJitTlsData*>(state->unwind_data[VEXA_UNWIND_DATA_JIT_TLS]);
  // A thread holds one guard at a time; while it is set, a second install is refused.
  if (!jit_tls || jit_tls->handler_block)
    return false;
  LastHandlerBlock last{};
  bool was_async = vexa_thread_info_is_async_context();
  // The async mark covers just the walk and is put back before the early return and the allocation
  // below.
  vexa_thread_info_set_is_async_context(true);
  vexa_walk_stack_with_state(find_last_handler_block, state, VEXA_UNWIND_NONE, &last);
  vexa_thread_info_set_is_async_context(was_async);
  if (!last.found)
    return false;
  // Allocated once for the thread data and then reused by later guards; uninstalling does not
  // release it.
  if (!jit_tls->handler_block_context)
    jit_tls->handler_block_context = vexaeg_new0(VexaContext, 1);
  *static_cast<VexaContext*>(jit_tls->handler_block_context) = last.ctx;
  VexaJitInfo* ji = last.frame.ji;
  auto* ip = reinterpret_cast<uint8_t*>(last.ctx.gregs[VEXA_CTX_RIP]);
  // The walk keeps the frame but not the clause, so the clause is looked up again with the same
  // test and is therefore found.
  int i = 0;
  for (; i < ji->num_clauses; ++i) {
    const VexaJitExceptionInfo& ei = ji->clauses[i];
    if (ei.flags == kClauseFinally && ip >= static_cast<uint8_t*>(ei.handler_start) &&
        ip < static_cast<uint8_t*>(ei.data.handler_end))
      break;
  }
  // The byte set next is the clause's slot in the guarded frame itself. With RBP 0x7f40 and an
  // offset of -24 it lies at 0x7f28. The frame must therefore still be live when the guard is
  // installed.
  vexa_assert_text(i < ji->num_clauses, "i < ji->num_clauses");
  *reinterpret_cast<uint8_t*>(last.ctx.gregs[VEXA_CTX_RBP] + ji->clauses[i].exvar_offset) = 1;
  // Set last, after the context is filled in, because second_pass reads the context whenever this
  // pointer is set.
  jit_tls->handler_block = &ji->clauses[i];
  return true;
}

void vexa_uninstall_current_handler_block_guard(void) {
  // Clearing the pointer is enough to end the guard, since the saved context has meaning only
  // together with it.
  if (VexaJitTlsData* jit_tls = vexa_tls_get_jit_tls())
    jit_tls->handler_block = nullptr;
}

bool vexa_current_thread_has_handle_block_guard(void) {
  VexaJitTlsData* jit_tls = vexa_tls_get_jit_tls();
  return jit_tls && jit_tls->handler_block;
}

bool mini_above_abort_threshold(void) {
  VexaJitTlsData* jit_tls = vexa_tls_get_jit_tls();
  // Where there is nothing to compare, on a thread without runtime data or without a managed
  // frame, the answer is true and the threshold is left alone.
  if (!vexa_thread_info_current_unchecked() || !jit_tls || !vexa_domain_get())
    return true;
  uint8_t* sp = nullptr;
  vexa_walk_stack_with_ctx(first_managed, nullptr, VEXA_UNWIND_NONE, &sp);
  if (!sp)
    return true;
  auto* threshold = static_cast<uint8_t*>(jit_tls->abort_exc_stack_threshold);
  // With a threshold of 0x7000, a frame at 0x6f00 is still below the frame that last handled an
  // exception and gives false. One at 0x7100 gives true and becomes the new threshold.
  if (threshold && sp < threshold)
    return false;
  jit_tls->abort_exc_stack_threshold = sp;
  return true;
}

// With the threshold cleared, the next query that finds a managed frame answers true and starts a
// new one there.
void mini_clear_abort_threshold(void) {
  if (VexaJitTlsData* jit_tls = vexa_tls_get_jit_tls())
    jit_tls->abort_exc_stack_threshold = nullptr;
}

}  // extern "C"
