// Exceptions in interpreted code: catch clauses by class, finally and fault
// blocks on leave and on unwinding (innermost first), filters (yes, no,
// throwing, changing a local, running before the finally blocks), exceptions
// crossing interpreted frames with the trace a throw and a rethrow record,
// the loop's own failures as catchable exceptions of the runtime's classes,
// an exception that no frame takes ending the run with its report, handlers
// entered by branches refused, non-exceptions wrapped where asked, the
// clause runs and resume state the runtime's dispatch uses, and the
// debugger's breakpoints.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <thread>
#include <vector>

#include "exec-run.h"
#include "metadata/objects/handles.h"
#include "metadata/objects/object.h"
#include "metadata/objects/string-convert.h"
#include "metadata/services/startup-services.h"
#include "metadata/threads/pending-exception.h"
#include "metadata/threads/thread-attach.h"
#include "metadata/threads/thread-name.h"
#include "metadata/threads/thread-object.h"
#include "mini/base/ee-callbacks.h"
#include "mini/engine/frames/exception-dispatch.h"
#include "mini/engine/frames/stack-trace.h"
#include "mini/engine/seams/jit-thread-state.h"
#include "mini/amd64/exceptions.h"
#include "mini/interp/interp-calls.h"
#include "mini/interp/interp-exceptions.h"
#include "mini/interp/interp-opcodes.h"
#include "mini/interp/interp.h"
#include "mini/base/jit-info.h"
#include "support/threadsafe-death-test.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"

namespace {

using exec_run::Outcome;

VexaMethod* method(const char* name) { return exec_run::find(INTERP_EXCEPTIONS_FIXTURE, "E", "Throwing", name); }

Outcome run(const char* name, std::vector<stackval> args = {}) { return exec_run::run(method(name), args); }

std::string class_name(VexaObject* obj) { return obj ? vexa_object_get_class(obj)->name : "(null)"; }

// The methods of the exception's recorded trace, innermost first.
std::vector<std::string> trace_methods(VexaObject* exc) {
  std::vector<std::string> names;
  VexaArray* ips = vexa_exception_get_trace_ips(exc);
  if (!ips) return names;
  auto* words = reinterpret_cast<uintptr_t*>(ips->vector);
  for (size_t i = 0; i + 2 < ips->max_length; i += 3) {
    auto* ji = reinterpret_cast<VexaJitInfo*>(words[i + 2]);
    // Each recorded position lies in its method's interpreter code.
    auto* ip = reinterpret_cast<uint8_t*>(words[i]);
    auto* start = static_cast<uint8_t*>(ji->code_start);
    EXPECT_TRUE(ji->is_interp);
    EXPECT_TRUE(ip >= start && ip < start + ji->code_size);
    names.push_back(vexa_jit_info_get_method(ji)->name);
  }
  return names;
}

struct ResultCase {
  const char* method;
  int32_t expected;
};

void expect_results(const std::vector<ResultCase>& cases) {
  for (const ResultCase& c : cases) {
    Outcome out = run(c.method);
    EXPECT_EQ(out.fault, INTERP_FAULT_NONE) << c.method << ": " << out.error;
    EXPECT_EQ(out.result.i, c.expected) << c.method;
    EXPECT_TRUE(out.released) << c.method;
  }
}

TEST(InterpExceptions, CatchByClassInOneMethod) {
  expect_results({
      // The catch's exception object is on the stack: its field is read.
      {"CatchOwnClass", 7},
      {"CatchBaseClass", 8},
      {"SkipsOtherClass", 5},
      {"FirstMatchingCatch", 2},
      {"ThrowsBoxedInt", 42},
      {"CatchesTwice", 12},
  });
}

TEST(InterpExceptions, FinallyAndFaultBlocks) {
  expect_results({
      {"LeaveRunsFinallies", 123},
      {"ThrowRunsFinallies", 123},
      {"FaultSkippedOnLeave", 4},
      {"LeaveFromCatchRunsFinally", 12},
      {"FinallyThrows", 2},
      {"LeaveFinallyThrows", 2},
      {"CatchInsideFinally", 16},
  });
}

TEST(InterpExceptions, Filters) {
  expect_results({
      {"FilterTrue", 11},
      {"FilterFalse", 2},
      {"FilterThrows", 12},
      {"FilterChangesLocal", 56},
      {"FilterBeforeFinally", 123},
  });
}

TEST(InterpExceptions, AcrossInterpretedFrames) {
  expect_results({
      {"CallerCatches", 21},
      // 1000 kept in a local of the catching frame, plus the log: the
      // middle frame's finally (1), then the handler (the code 4).
      {"CallerKeepsLocals", 1014},
      // Fifty frames with data-stack blocks left at once (expect_results
      // checks that the blocks were given back).
      {"CatchDeep", 9},
  });
}

struct TraceCase {
  const char* method;
  std::vector<std::string> frames;
};

// A throw records the frames from the thrower to the catch; a rethrow goes
// on with the trace it had, a throw of the same object starts again.
TEST(InterpExceptions, TraceOfThrowAndRethrow) {
  const TraceCase cases[] = {
      {"CatchRethrown", {"Thrower", "RethrowInMiddle", "CatchRethrown"}},
      {"CatchThrownAgain", {"ThrowAgainInMiddle", "CatchThrownAgain"}},
  };
  for (const TraceCase& c : cases) {
    Outcome out = run(c.method);
    ASSERT_EQ(out.fault, INTERP_FAULT_NONE) << c.method << ": " << out.error;
    auto* exc = static_cast<VexaObject*>(out.result.p);
    ASSERT_NE(exc, nullptr) << c.method;
    EXPECT_EQ(class_name(exc), "MyError") << c.method;
    EXPECT_EQ(trace_methods(exc), c.frames) << c.method;
    // The text users see names the same frames.
    char* text = vexa_exception_trace_text(exc);
    ASSERT_NE(text, nullptr) << c.method;
    std::string lines = text;
    vexaeg_g_free(text);
    for (const std::string& frame : c.frames) EXPECT_NE(lines.find(frame), std::string::npos) << lines;
  }
}

struct CaughtCase {
  const char* method;
  const char* exception;
};

// What the loop detects arrives in a catch as the runtime's exception.
TEST(InterpExceptions, LoopFailuresAreCatchable) {
  const CaughtCase cases[] = {
      {"CaughtNullField", "NullReferenceException"},
      {"CaughtThrowNull", "NullReferenceException"},
      {"CaughtDivideByZero", "DivideByZeroException"},
      {"CaughtOverflow", "OverflowException"},
      {"CaughtNotFinite", "ArithmeticException"},
      {"CaughtIndex", "IndexOutOfRangeException"},
      {"CaughtCast", "InvalidCastException"},
      {"CaughtArrayStore", "ArrayTypeMismatchException"},
      {"CaughtStackOverflow", "StackOverflowException"},
      {"CaughtTransformFailure", "NotSupportedException"},
  };
  for (const CaughtCase& c : cases) {
    Outcome out = run(c.method);
    EXPECT_EQ(out.fault, INTERP_FAULT_NONE) << c.method << ": " << out.error;
    EXPECT_EQ(class_name(static_cast<VexaObject*>(out.result.p)), c.exception) << c.method;
    EXPECT_TRUE(out.released) << c.method;
  }
}

struct EscapeCase {
  const char* method;
  InterpFaultKind fault;
  const char* raised_in;
  const char* exception;
};

// An exception no frame of the run takes ends the run: the report names
// where it was first raised, the result is not written, the stack area is
// given back.
TEST(InterpExceptions, UncaughtEndsTheRun) {
  const EscapeCase cases[] = {
      {"Uncaught", INTERP_FAULT_EXCEPTION, "Thrower", "MyError"},
      {"UncaughtRunsFinally", INTERP_FAULT_EXCEPTION, "Thrower", "MyError"},
      {"RethrowsDivideByZero", INTERP_FAULT_DIVIDE_BY_ZERO, "Divide", "DivideByZeroException"},
      {"UncaughtPastThrowingFilter", INTERP_FAULT_EXCEPTION, "Thrower", "MyError"},
  };
  for (const EscapeCase& c : cases) {
    VexaMethod* m = method(c.method);
    ASSERT_NE(m, nullptr) << c.method;
    exec_run::SkipConstructors constructors;
    ThreadContext* context = interp_context_new();
    InterpFrame frame{};
    frame.imethod = vexa_interp_get_imethod(m);
    frame.stack = reinterpret_cast<stackval*>(context->stack_pointer);
    stackval result;
    result.l = 0x5A5A5A5A5A5A5A5A;
    frame.retval = &result;
    InterpRunFault fault;
    interp_exec_run(&frame, context, nullptr, &fault);
    EXPECT_EQ(fault.kind, c.fault) << c.method;
    ASSERT_NE(fault.imethod, nullptr) << c.method;
    EXPECT_STREQ(fault.imethod->method->name, c.raised_in) << c.method;
    EXPECT_EQ(class_name(fault.exception), c.exception) << c.method;
    EXPECT_EQ(result.l, 0x5A5A5A5A5A5A5A5A) << c.method;
    // Nothing is left pending for a later run.
    EXPECT_FALSE(context->has_resume_state) << c.method;
    EXPECT_EQ(context->exc_gchandle, nullptr) << c.method;
    EXPECT_EQ(context->stack_pointer, reinterpret_cast<uint8_t*>(frame.stack)) << c.method;
    vexa_error_cleanup(&fault.error);
    interp_free_context(context);
  }
  // The middle frame's finally block runs before the run ends.
  EXPECT_EQ(run("Uncaught").fault, INTERP_FAULT_EXCEPTION);
  EXPECT_EQ(run("ReadLog").result.i, 0);
  EXPECT_EQ(run("UncaughtRunsFinally").fault, INTERP_FAULT_EXCEPTION);
  EXPECT_EQ(run("ReadLog").result.i, 1);
}

// The stack walker's view: frames without code are skipped, a frame's
// offset is the instruction before its saved position, and the iterator
// follows `parent`.
TEST(InterpExceptions, FrameIteration) {
  ASSERT_EQ(run("CallerCatches").fault, INTERP_FAULT_NONE);
  InterpMethod* outer = vexa_interp_get_imethod(method("CallerCatches"));
  InterpMethod* inner = vexa_interp_get_imethod(method("Middle"));
  ASSERT_TRUE(outer->jinfo && inner->jinfo);
  InterpMethod untransformed{};
  InterpFrame root{}, middle{}, fresh{};
  root.imethod = outer;
  root.ip = outer->code + 5;
  middle.parent = &root;
  middle.imethod = inner;
  middle.ip = inner->code + 2;
  fresh.parent = &middle;
  fresh.imethod = &untransformed;

  void* iter;
  interp_frame_iter_init(&iter, &fresh);
  VexaStackFrameInfo info;
  struct Expected {
    InterpFrame* frame;
    const char* method;
    int32_t native_offset;
  };
  const Expected expected[] = {{&middle, "Middle", 2}, {&root, "CallerCatches", 8}};
  for (const Expected& e : expected) {
    ASSERT_TRUE(interp_frame_iter_next(&iter, &info)) << e.method;
    EXPECT_EQ(info.type, VEXA_FRAME_INTERP) << e.method;
    EXPECT_EQ(info.interp_frame, e.frame) << e.method;
    EXPECT_STREQ(info.method->name, e.method);
    EXPECT_EQ(info.native_offset, e.native_offset) << e.method;
    EXPECT_TRUE(info.managed) << e.method;
    EXPECT_EQ(info.ji, e.frame->imethod->jinfo) << e.method;
    EXPECT_EQ(interp_frame_get_ip(e.frame), e.frame->ip - 1) << e.method;
  }
  EXPECT_FALSE(interp_frame_iter_next(&iter, &info));
}

// The JIT info of interpreter code describes each clause by code address.
TEST(InterpExceptions, JitInfoClauses) {
  ASSERT_EQ(run("FilterTrue").fault, INTERP_FAULT_NONE);
  InterpMethod* imethod = vexa_interp_get_imethod(method("FilterTrue"));
  VexaJitInfo* ji = imethod->jinfo;
  ASSERT_NE(ji, nullptr);
  EXPECT_TRUE(ji->is_interp);
  EXPECT_EQ(ji->code_start, imethod->code);
  ASSERT_EQ(ji->num_clauses, 1);
  const VexaJitExceptionInfo& ei = ji->clauses[0];
  auto* code = imethod->code;
  auto* end = code + ji->code_size / 2;
  EXPECT_EQ(ei.flags, static_cast<uint32_t>(VEXA_EXCEPTION_CLAUSE_FILTER));
  EXPECT_EQ(ei.exvar_offset, static_cast<int32_t>(imethod->clause_data_offsets[0]));
  EXPECT_TRUE(code <= ei.try_start && ei.try_start < ei.try_end && ei.try_end <= ei.data.filter &&
              ei.data.filter < ei.handler_start && ei.handler_start < end);
}

}  // namespace

namespace {

// A finally or fault block can only be started by the runtime (a leave or an
// exception): code that branches, leaves or falls into one is refused when
// the method is transformed, and the caller sees InvalidProgramException.
TEST(InterpExceptions, EnteringAHandlerIsInvalid) {
  for (const char* name : {"BranchIntoFinally", "FallIntoFinally", "LeaveIntoFault"}) {
    Outcome out = exec_run::run(exec_run::find(INTERP_EXCEPTIONS_FIXTURE, "E", "Invalid", name));
    EXPECT_EQ(out.fault, INTERP_FAULT_TRANSFORM) << name;
    EXPECT_EQ(out.faulting_method, name);
    EXPECT_EQ(out.error_code, VEXA_ERROR_INVALID_PROGRAM) << name;
    EXPECT_TRUE(out.released) << name;
  }
}

}  // namespace

namespace {

// A thrown object that is not an exception reaches the clauses of an
// assembly that asks for it wrapped in a RuntimeWrappedException, and those
// of any other assembly as it is (ThrowsBoxedInt above).
TEST(InterpExceptions, NonExceptionsWrappedWhereAsked) {
  for (const char* name : {"CatchWrapped", "FilterSeesWrapper"}) {
    Outcome out = exec_run::run(exec_run::find(INTERP_WRAPPING_FIXTURE, "W", "Run", name));
    EXPECT_EQ(out.fault, INTERP_FAULT_NONE) << name << ": " << out.error;
    EXPECT_EQ(class_name(static_cast<VexaObject*>(out.result.p)), "RuntimeWrappedException") << name;
  }
  exec_run::SkipConstructors constructors;
  ThreadContext* context = interp_context_new();
  InterpFrame frame{};
  frame.imethod = vexa_interp_get_imethod(exec_run::find(INTERP_WRAPPING_FIXTURE, "W", "Run", "Uncaught"));
  frame.stack = reinterpret_cast<stackval*>(context->stack_pointer);
  stackval result{};
  frame.retval = &result;
  InterpRunFault fault;
  interp_exec_run(&frame, context, nullptr, &fault);
  EXPECT_EQ(fault.kind, INTERP_FAULT_EXCEPTION);
  EXPECT_EQ(class_name(fault.exception), "String");
  ASSERT_NE(fault.imethod, nullptr);
  EXPECT_STREQ(fault.imethod->method->name, "Uncaught");
  vexa_error_cleanup(&fault.error);
  interp_free_context(context);
}

}  // namespace

namespace {

// A frame of `name` (transformed by running it once) suspended on a fresh
// context, for running its clauses the way the runtime's dispatch does.
struct SuspendedFrame {
  exec_run::SkipConstructors constructors;
  ThreadContext* context;
  InterpFrame frame{};
  stackval result{};

  // On a fresh context, or on `on` (which it then frees).
  explicit SuspendedFrame(const char* name, ThreadContext* on = nullptr) : context(on ? on : interp_context_new()) {
    EXPECT_EQ(run(name).fault, INTERP_FAULT_NONE) << name;
    frame.imethod = vexa_interp_get_imethod(method(name));
    frame.stack = reinterpret_cast<stackval*>(context->stack_pointer);
    frame.retval = &result;
    memset(frame.stack, 0, frame.imethod->alloca_size);
    context->stack_pointer += frame.imethod->alloca_size;
  }
  ~SuspendedFrame() { interp_free_context(context); }
  int32_t& local(int n) {
    return *reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(frame.stack) + frame.imethod->local_offsets[n]);
  }
};

// A finally clause run for the dispatch ends at its endfinally and returns;
// the frame's saved position and child record are as they were.
TEST(InterpExceptions, RunFinallyReturnsAtEndfinally) {
  SuspendedFrame s("LeaveRunsFinallies");
  s.local(0) = 5;
  const uint16_t* saved_ip = s.frame.imethod->code + 3;
  s.frame.ip = saved_ip;
  uint8_t* stack_pointer = s.context->stack_pointer;
  EXPECT_FALSE(interp_run_finally_in(s.context, &s.frame, 0));
  EXPECT_EQ(s.local(0), 51);
  EXPECT_FALSE(interp_run_finally_in(s.context, &s.frame, 1));
  EXPECT_EQ(s.local(0), 512);
  EXPECT_EQ(s.frame.ip, saved_ip);
  EXPECT_EQ(s.frame.next_free, nullptr);
  EXPECT_EQ(s.context->stack_pointer, stack_pointer);
  EXPECT_FALSE(s.context->has_resume_state);
}

struct FilterCase {
  const char* method;
  bool verdict;
  int32_t local;  // local 0 after the filter
};

// A filter runs in a copy of the frame whose locals are copied back; one
// that raises an exception answers no and leaves nothing pending.
TEST(InterpExceptions, RunFilterAnswers) {
  const FilterCase cases[] = {
      {"FilterChangesLocal", true, 55},
      {"FilterThrows", false, 7},
  };
  for (const FilterCase& c : cases) {
    SuspendedFrame s(c.method);
    s.local(0) = 7;
    VexaObject* exc = exec_run::new_object(INTERP_EXCEPTIONS_FIXTURE, "E", "MyError");
    ASSERT_NE(exc, nullptr);
    EXPECT_EQ(interp_run_filter_in(s.context, &s.frame, exc, 0), c.verdict) << c.method;
    EXPECT_EQ(s.local(0), c.local) << c.method;
    EXPECT_FALSE(s.context->has_resume_state) << c.method;
  }
}

// What the runtime's dispatch records for a catch in an interpreter frame:
// the exception lands in the clause's variable, and the state reads back.
TEST(InterpExceptions, ResumeStateThroughTheEngineOperations) {
  SuspendedFrame s("CatchOwnClass");
  VexaJitTlsData jit_tls{};
  jit_tls.interp_context = s.context;
  VexaJitExceptionInfo* clause = &s.frame.imethod->jinfo->clauses[0];
  VexaObject* exc = exec_run::new_object(INTERP_EXCEPTIONS_FIXTURE, "E", "MyError");
  interp_set_resume_state(&jit_tls, exc, clause, &s.frame, clause->handler_start);
  void* slot = reinterpret_cast<uint8_t*>(s.frame.stack) + clause->exvar_offset;
  EXPECT_EQ(*static_cast<VexaObject**>(slot), exc);
  int has = 0;
  void* frame = nullptr;
  void* handler = nullptr;
  interp_get_resume_state(&jit_tls, &has, &frame, &handler);
  EXPECT_EQ(has, 1);
  EXPECT_EQ(frame, &s.frame);
  EXPECT_EQ(handler, clause->handler_start);
  EXPECT_EQ(interp_resume_exception(s.context), exc);
  interp_clear_resume_state(s.context);
  interp_get_resume_state(&jit_tls, &has, &frame, &handler);
  EXPECT_EQ(has, 0);
}

}  // namespace

namespace {

struct EngineDispatchCase {
  const char* method;
  int32_t local;  // local 0 when the handler is found
};

// The runtime's own dispatch, started the way interpreted code throws into
// it (no instruction pointer, an interpreter exit record for the frames),
// runs the interpreter's filter and finally clauses through its table and
// leaves the handler as the interpreter's resume state.
TEST(InterpExceptions, RuntimeDispatchOverInterpreterFrames) {
  const EngineDispatchCase cases[] = {
      {"CatchOwnClass", 0},
      {"ThrowRunsFinallies", 12},  // the fault block, then the finally block
      {"FilterChangesLocal", 55},
  };
  for (const EngineDispatchCase& c : cases) ASSERT_EQ(run(c.method).fault, INTERP_FAULT_NONE) << c.method;
  static std::once_flag tables;
  std::call_once(tables, [] { vexa_jit_info_tables_init(); });
  const VexaEECallbacks* installed = vexa_interp_callbacks_pointer;
  vexa_interp_callbacks_pointer = vexa_interp_callbacks;
  std::thread([&] {
    // A thread of the runtime: a registry entry with a handle stack, and
    // JIT state whose stack has no end below the test's frames.
    VexaThreadInfo* info = vexa_thread_info_attach();
    ASSERT_EQ(info->handle_stack, nullptr);
    info->handle_stack = vexa_handle_stack_alloc();
    int mark;
    VexaJitTlsData* jit_tls = setup_jit_tls_data(&mark, [](VexaObject*) { FAIL() << "no handler"; });
    jit_tls->end_of_stack = reinterpret_cast<void*>(~static_cast<uintptr_t>(0));
    for (const EngineDispatchCase& c : cases) {
      SuspendedFrame s(c.method, get_context());
      VexaJitInfo* ji = s.frame.imethod->jinfo;
      // Suspended at the first instruction of the innermost try.
      const VexaJitExceptionInfo& inner = ji->clauses[0];
      s.frame.ip = static_cast<const uint16_t*>(inner.try_start) + 1;
      VexaLMFExt exit{};
      exit.kind = VEXA_LMFEXT_INTERP_EXIT;
      exit.interp_exit_data = &s.frame;
      vexa_push_lmf(&exit.lmf);
      VexaContext ctx{};
      ctx.gregs[VEXA_CTX_RSP] = reinterpret_cast<uintptr_t>(&s.frame);
      VexaObject* exc = exec_run::new_object(INTERP_EXCEPTIONS_FIXTURE, "E", "MyError");
      vexa_handle_exception(&ctx, exc);
      EXPECT_EQ(ctx.gregs[VEXA_CTX_RIP], 0u) << c.method;
      EXPECT_EQ(jit_tls->lmf, jit_tls->first_lmf) << c.method;
      ASSERT_TRUE(s.context->has_resume_state) << c.method;
      EXPECT_EQ(s.context->handler_frame, &s.frame) << c.method;
      const VexaJitExceptionInfo& taken = ji->clauses[ji->num_clauses - 1];
      EXPECT_EQ(s.context->handler_ip, taken.handler_start) << c.method;
      EXPECT_EQ(*reinterpret_cast<VexaObject**>(reinterpret_cast<uint8_t*>(s.frame.stack) + taken.exvar_offset), exc)
          << c.method;
      EXPECT_EQ(s.local(0), c.local) << c.method;
      interp_clear_resume_state(s.context);
    }
    mini_thread_cleanup(pthread_self());
    vexa_handle_stack_free(static_cast<HandleStack*>(info->handle_stack));
    info->handle_stack = nullptr;
    vexa_thread_info_detach();
  }).join();
  vexa_interp_callbacks_pointer = installed;
}

}  // namespace

namespace {

// A breakpoint replaces a sequence point's opcode and clearing it puts the
// sequence point back, leaving the other units alone; single stepping is a
// flag the loop reads.
TEST(InterpDebugger, BreakpointsAndSingleStepping) {
  uint16_t code[] = {VINT_SDB_SEQ_POINT, VINT_LDC_I4_1, 8, VINT_RET, 8};
  const uint16_t rest[] = {VINT_LDC_I4_1, 8, VINT_RET, 8};
  interp_set_breakpoint(nullptr, code);
  EXPECT_EQ(code[0], VINT_SDB_BREAKPOINT);
  interp_clear_breakpoint(nullptr, code);
  EXPECT_EQ(code[0], VINT_SDB_SEQ_POINT);
  EXPECT_EQ(memcmp(code + 1, rest, sizeof rest), 0);
  interp_start_single_stepping();
  EXPECT_EQ(ss_enabled, 1);
  interp_stop_single_stepping();
  EXPECT_EQ(ss_enabled, 0);
}

class InterpDebuggerDeathTest : public ThreadsafeDeathTest {};

// Only a sequence point takes a breakpoint, and only a breakpoint is cleared.
TEST_F(InterpDebuggerDeathTest, BreakpointsOnlyOnSequencePoints) {
  uint16_t code[] = {VINT_LDC_I4_1, 8, VINT_RET, 8};
  EXPECT_DEATH(interp_set_breakpoint(nullptr, code), "VINT_SDB_SEQ_POINT");
  EXPECT_DEATH(interp_clear_breakpoint(nullptr, code), "VINT_SDB_BREAKPOINT");
}

}  // namespace

namespace {

// A frame's arguments by signature index, as the debugger reads and writes
// them: small integers widen in their slot and narrow on the way out, the
// return value is index -1, and `this` is the first slot.
TEST(InterpExceptions, FrameArgumentsBySignature) {
  VexaMethod* m = method("Mixed");
  ASSERT_NE(m, nullptr);
  VexaMethodSignature* sig = vexa_method_signature(m);
  alignas(16) stackval slots[8] = {};
  stackval ret{};
  InterpFrame frame{};
  frame.imethod = vexa_interp_get_imethod(m);
  frame.stack = slots;
  frame.retval = &ret;

  uint8_t a = 0xF0;
  int16_t b = -2;
  double c = 2.5;
  int32_t d = -7;
  interp_data_to_frame_arg(&frame, sig, 0, &a);
  interp_data_to_frame_arg(&frame, sig, 1, &b);
  interp_data_to_frame_arg(&frame, sig, 2, &c);
  interp_data_to_frame_arg(&frame, sig, 3, &d);
  EXPECT_EQ(slots[0].i, 0xF0);
  EXPECT_EQ(slots[1].i, -2);
  EXPECT_EQ(slots[2].f, 2.5);
  EXPECT_EQ(slots[3].i, -7);
  EXPECT_EQ(interp_frame_arg_to_storage(&frame, sig, 2), &slots[2]);
  int16_t out = 0;
  interp_frame_arg_to_data(&frame, sig, 1, &out);
  EXPECT_EQ(out, -2);
  ret.i = -3;
  interp_frame_arg_to_data(&frame, sig, -1, &out);
  EXPECT_EQ(out, -3);

  VexaMethod* ctor = exec_run::find(INTERP_EXCEPTIONS_FIXTURE, "E", "MyError", ".ctor");
  ASSERT_NE(ctor, nullptr);
  VexaMethodSignature* ctor_sig = vexa_method_signature(ctor);
  InterpFrame instance{};
  instance.imethod = vexa_interp_get_imethod(ctor);
  instance.stack = slots;
  void* self = &ret;
  interp_data_to_frame_arg(&instance, ctor_sig, 0, &self);
  interp_data_to_frame_arg(&instance, ctor_sig, 1, &d);
  EXPECT_EQ(slots[0].p, self);
  EXPECT_EQ(slots[1].i, -7);
  EXPECT_EQ(interp_frame_get_this(&instance), slots);
  EXPECT_EQ(interp_frame_get_arg(&instance, 0), &slots[1]);
}

struct GetterCase {
  VexaObject* (*getter)(InterpFrame*, const uint16_t*);
  const char* exception;
};

// The loop's exception getters record the failing position (the unit after
// the instruction) and make the runtime's exception; the null reference
// carries the message compiled code gives.
TEST(InterpExceptions, GettersRecordThePositionAndMakeTheException) {
  ASSERT_NE(method("CatchOwnClass"), nullptr);  // loads the core library
  exec_run::SkipConstructors constructors;
  const GetterCase cases[] = {
      {interp_get_exception_null_reference, "NullReferenceException"},
      {interp_get_exception_divide_by_zero, "DivideByZeroException"},
      {interp_get_exception_overflow, "OverflowException"},
      {interp_get_exception_argument_out_of_range, "ArgumentOutOfRangeException"},
      {interp_get_exception_invalid_cast, "InvalidCastException"},
      {interp_get_exception_index_out_of_range, "IndexOutOfRangeException"},
      {interp_get_exception_array_type_mismatch, "ArrayTypeMismatchException"},
      {interp_get_exception_arithmetic, "ArithmeticException"},
  };
  const uint16_t code[4] = {};
  for (const GetterCase& c : cases) {
    InterpFrame frame{};
    VexaObject* exc = c.getter(&frame, &code[1]);
    EXPECT_EQ(class_name(exc), c.exception);
    EXPECT_EQ(frame.ip, &code[2]) << c.exception;
    // Without a position the frame's stays.
    frame.ip = &code[0];
    c.getter(&frame, nullptr);
    EXPECT_EQ(frame.ip, &code[0]) << c.exception;
  }
  InterpFrame frame{};
  char* message = vexa_string_to_utf8(vexa_exception_get_message(interp_get_exception_null_reference(&frame, code)));
  EXPECT_STREQ(message, "Object reference not set to an instance of an object");
  vexaeg_g_free(message);

  VexaError error;
  error_init(&error);
  vexa_error_set_not_supported(&error, "%s", "no");
  EXPECT_EQ(class_name(interp_error_convert_to_exception(&frame, &error, &code[2])), "NotSupportedException");
  EXPECT_EQ(frame.ip, &code[3]);
}

// A pending thread abort interrupts a leave out of a catch clause: the run
// ends with the abort exception instead of its result; a leave in a thread
// without one goes on.
TEST(InterpExceptions, LeaveRaisesThePendingAbort) {
  ASSERT_NE(method("LeaveFromCatchRunsFinally"), nullptr);
  VexaClass* exception_class = vexa_defaults.exception_class;
  ASSERT_NE(exception_class, nullptr);
  exec_run::SkipConstructors constructors;
  VexaError error;
  VexaObject* abort = vexa_object_new_pinned(exception_class, &error);
  ASSERT_TRUE(is_ok(&error));
  struct Seen {
    VexaObject* leave_without = reinterpret_cast<VexaObject*>(1);
    VexaObject* leave_with = nullptr;
    Outcome without{}, with{};
  } seen;
  std::thread([&] {
    VexaThreadInfo* info = vexa_thread_info_attach();
    info->handle_stack = vexa_handle_stack_alloc();
    VexaInternalThread* t = vexa_thread_internal_attach_current();
    InterpFrame frame{};
    seen.leave_without = vexa_interp_leave(&frame);
    seen.without = run("LeaveFromCatchRunsFinally");
    t->abort_exc = abort;
    seen.leave_with = vexa_interp_leave(&frame);
    seen.with = run("LeaveFromCatchRunsFinally");
    t->abort_exc = nullptr;
    vexa_thread_detach_internal(t);
    vexa_thread_free_internal(t);
    vexa_handle_stack_free(static_cast<HandleStack*>(info->handle_stack));
    info->handle_stack = nullptr;
    vexa_thread_info_detach();
  }).join();
  EXPECT_EQ(seen.leave_without, nullptr);
  EXPECT_EQ(seen.leave_with, abort);
  EXPECT_EQ(seen.without.fault, INTERP_FAULT_NONE);
  EXPECT_EQ(seen.without.result.i, 12);
  EXPECT_EQ(seen.with.fault, INTERP_FAULT_EXCEPTION);
  EXPECT_TRUE(seen.with.released);
}

}  // namespace
