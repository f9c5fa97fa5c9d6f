// Two-pass dispatch over scripted stacks: the order in which filters, finally
// and fault blocks run and the handler chosen (a table), the stack-overflow
// exception that no clause sees, the trace (999-frame cap, rethrow, wrapper
// frames and the runtime-invoke boundary), an exception escaping a filter,
// non-exception throws with and without WrapNonExceptionThrows, throw null.
// Handler blocks never run: a scripted call-filter routine records them.
#include <gtest/gtest.h>

#include <setjmp.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "frames.h"
#include "metadata/loader/domain.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/object.h"
#include "metadata/objects/string-convert.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-record.h"
#include "mini/base/debug-options.h"
#include "utils/type-system-names.h"

namespace {

using eh_test::Clause;
using eh_test::ScriptedStack;

struct Script {
  ScriptedStack* stack = nullptr;
  std::vector<std::string> events;
  std::map<uint8_t*, intptr_t> answers;                            // filter address -> answer
  std::map<uint8_t*, std::function<intptr_t(VexaContext*)>> bodies;  // block address -> body
  int unhandled = 0;
};
Script* script;

std::string where(uint8_t* address) {
  size_t delta = (size_t)(address - script->stack->code.data());
  char text[32];
  snprintf(text, sizeof text, "%zu:%#zx", delta / ScriptedStack::kCodeSize, delta % ScriptedStack::kCodeSize);
  return text;
}

intptr_t scripted_call_filter(VexaContext* ctx, void* handler) {
  auto* address = static_cast<uint8_t*>(handler);
  script->events.push_back(where(address));
  auto body = script->bodies.find(address);
  if (body != script->bodies.end())
    return body->second(ctx);
  auto answer = script->answers.find(address);
  return answer == script->answers.end() ? 0 : answer->second;
}

jmp_buf aborted;
VexaObject* aborted_with;
void recording_abort(VexaObject* exc) {
  aborted_with = exc;
  longjmp(aborted, 1);
}

struct Outcome {
  std::string handler;  // "frame:offset", or "abort"
  VexaObject* seen;     // RAX at the handler
};

Outcome dispatch(ScriptedStack& s, VexaJitTlsData* jit_tls, VexaObject* exc, VexaContext ctx) {
  jit_tls->end_of_stack = s.end_of_stack();
  jit_tls->abort_func = recording_abort;
  if (setjmp(aborted) != 0)
    return {"abort", aborted_with};
  vexa_handle_exception(&ctx, exc);
  return {where(reinterpret_cast<uint8_t*>(ctx.gregs[VEXA_CTX_RIP])), reinterpret_cast<VexaObject*>(ctx.gregs[VEXA_CTX_RAX])};
}
Outcome dispatch(ScriptedStack& s, VexaJitTlsData* jit_tls, VexaObject* exc) {
  return dispatch(s, jit_tls, exc, s.context());
}

// Installs the scripted routine and hooks for one test.
struct ScriptScope {
  Script data;
  explicit ScriptScope(ScriptedStack& s) {
    data.stack = &s;
    script = &data;
    vexa_exceptions_set_call_filter(scripted_call_filter);
    VexaExceptionHooks hooks{nullptr, [](VexaObject*) { ++script->unhandled; }};
    vexa_exceptions_set_hooks(&hooks);
  }
  ~ScriptScope() {
    vexa_exceptions_set_call_filter(nullptr);
    vexa_exceptions_set_hooks(nullptr);
    script = nullptr;
  }
};

VexaClass* corlib_class(const char* name) {
  eh_test::runtime_tables();
  const char* name_space = strcmp(name, "RuntimeWrappedException") ? "System" : "System.Runtime.CompilerServices";
  return vexa_class_load_from_name(vexa_get_corlib(), name_space, name);
}
VexaObject* new_exception(const char* name) {
  eh_test::runtime_tables();
  return vexa_exception_from_name(vexa_get_corlib(), "System", name);
}

// Every clause protects [0x10, 0x30); frames stand at 0x20 unless a row says.
Clause catch_at(uint32_t handler, const char* klass) { return {0, 0x10, 0x30, handler, corlib_class(klass), 0}; }
Clause filter_at(uint32_t handler) { return {1, 0x10, 0x30, handler, nullptr, -8}; }
Clause finally_at(uint32_t handler) { return {2, 0x10, 0x30, handler, nullptr, 0}; }
Clause fault_at(uint32_t handler) { return {4, 0x10, 0x30, handler, nullptr, 0}; }

std::vector<VexaMethod*> plain_methods(size_t n) { return std::vector<VexaMethod*>(n, eh_test::fixture_method("Inner")); }

TEST(ExceptionDispatch, ClauseOrderTable) {
  struct Row {
    const char* name;
    std::vector<std::vector<std::function<Clause()>>> frames;
    std::vector<uint32_t> ips;
    std::map<uint32_t, intptr_t> filter_answers;  // frame 0 filter address offset -> answer
    std::vector<std::string> events;
    std::string handler;
    int unhandled;
  };
  const std::vector<Row> rows = {
      {"a catch in the throwing frame", {{[] { return catch_at(0x100, "Exception"); }}}, {0x20}, {}, {}, "0:0x100", 0},
      {"an inner finally runs before the outer catch",
       {{[] { return finally_at(0x100); }}, {[] { return catch_at(0x100, "Exception"); }}},
       {0x20, 0x20},
       {},
       {"0:0x100"},
       "1:0x100",
       0},
      {"clauses before the handler's run, those after it do not",
       {{[] { return finally_at(0x100); }, [] { return catch_at(0x140, "Exception"); }, [] { return finally_at(0x180); }}},
       {0x20},
       {},
       {"0:0x100"},
       "0:0x140",
       0},
      {"a catch of another type passes",
       {{[] { return catch_at(0x100, "ArgumentException"); }}, {[] { return catch_at(0x100, "SystemException"); }}},
       {0x20, 0x20},
       {},
       {},
       "1:0x100",
       0},
      {"of three filters the first true one handles",
       {{[] { return filter_at(0x100); }, [] { return filter_at(0x140); }, [] { return filter_at(0x180); }}},
       {0x20},
       {{0x240, 1}, {0x280, 1}},
       {"0:0x200", "0:0x240"},
       "0:0x140",
       0},
      {"a fault and an outer finally run before the outer catch",
       {{[] { return fault_at(0x100); }}, {[] { return finally_at(0x100); }, [] { return catch_at(0x140, "Exception"); }}},
       {0x20, 0x20},
       {},
       {"0:0x100", "1:0x100"},
       "1:0x140",
       0},
      {"an IP outside the protected range", {{[] { return catch_at(0x100, "Exception"); }}, {[] { return catch_at(0x100, "Exception"); }}},
       {0x40, 0x20}, {}, {}, "1:0x100", 0},
      {"unhandled: the finally still runs, then the abort function", {{[] { return finally_at(0x100); }}}, {0x20}, {},
       {"0:0x100"}, "abort", 1},
  };
  eh_test::on_runtime_thread([&](VexaJitTlsData* jit_tls) {
  for (const Row& row : rows) {
    std::vector<std::vector<Clause>> clauses;
    for (const auto& frame : row.frames) {
      clauses.emplace_back();
      for (const auto& make : frame)
        clauses.back().push_back(make());
    }
    ScriptedStack s(plain_methods(row.frames.size()), clauses, row.ips);
    ScriptScope scope(s);
    for (const auto& [offset, answer] : row.filter_answers)
      script->answers[s.code_at(0, offset)] = answer;
    VexaObject* exc = new_exception("InvalidOperationException");
    Outcome outcome = dispatch(s, jit_tls, exc);
    EXPECT_EQ(outcome.handler, row.handler) << row.name;
    if (outcome.handler != "abort") {
      EXPECT_EQ(outcome.seen, exc) << row.name << ": the handler receives the exception in RAX";
    }
    EXPECT_EQ(script->events, row.events) << row.name;
    EXPECT_EQ(script->unhandled, row.unhandled) << row.name;
  }
  });
}

TEST(ExceptionDispatch, StackOverflowRunsNoClauseAndEndsInTheAbortFunction) {
  eh_test::on_runtime_thread([&](VexaJitTlsData* jit_tls) {
    ScriptedStack s(plain_methods(2), {{finally_at(0x100), filter_at(0x140)}, {catch_at(0x100, "Exception")}},
                    {0x20, 0x20});
    ScriptScope scope(s);
    VexaObject* overflow = vexa_get_root_domain()->stack_overflow_ex;
    Outcome outcome = dispatch(s, jit_tls, overflow);
    EXPECT_EQ(outcome.handler, "abort");
    EXPECT_EQ(outcome.seen, overflow);
    EXPECT_TRUE(script->events.empty());
    EXPECT_EQ(script->unhandled, 1);
  });
}

std::vector<uintptr_t> trace_words(VexaObject* exc) {
  VexaArray* ips = vexa_exception_get_trace_ips(exc);
  if (!ips)
    return {};
  auto* words = reinterpret_cast<uintptr_t*>(ips->vector);
  return std::vector<uintptr_t>(words, words + ips->max_length);
}

TEST(ExceptionDispatch, TraceRecordsAtMost999Frames) {
  eh_test::on_runtime_thread([&](VexaJitTlsData* jit_tls) {
    std::vector<std::vector<Clause>> clauses(1200);
    clauses.back() = {catch_at(0x100, "Exception")};
    ScriptedStack s(plain_methods(1200), clauses, std::vector<uint32_t>(1200, 0x20));
    ScriptScope scope(s);
    VexaObject* exc = new_exception("InvalidOperationException");
    EXPECT_EQ(dispatch(s, jit_tls, exc).handler, "1199:0x100");
    std::vector<uintptr_t> trace = trace_words(exc);
    ASSERT_EQ(trace.size(), 999u * 3);
    EXPECT_EQ(trace[0], reinterpret_cast<uintptr_t>(s.code_at(0, 0x20))) << "innermost first";
    EXPECT_EQ(trace[2], reinterpret_cast<uintptr_t>(s.ji(0)));
    EXPECT_EQ(trace[998 * 3], reinterpret_cast<uintptr_t>(s.code_at(998, 0x20)));
  });
}

TEST(ExceptionDispatch, RethrowKeepsTheTraceButItsLastFrame) {
  eh_test::on_runtime_thread([&](VexaJitTlsData* jit_tls) {
  VexaMethod* inner = eh_test::fixture_method("Inner");
  VexaMethod* middle = eh_test::fixture_method("Middle");
  VexaMethod* outer = eh_test::fixture_method("Outer");
  ScriptedStack first({inner, middle}, {{}, {catch_at(0x100, "Exception")}}, {0x20, 0x20});
  ScriptedStack again({middle, outer}, {{}, {catch_at(0x100, "Exception")}}, {0x28, 0x20});
  for (bool caught_in_unmanaged : {false, true}) {
    VexaObject* exc = new_exception("InvalidOperationException");
    {
      {
        ScriptScope scope(first);
        dispatch(first, jit_tls, exc);
      }
      if (caught_in_unmanaged)
        *reinterpret_cast<int32_t*>(reinterpret_cast<char*>(exc) +
                                    vexa_class_get_field_from_name(vexa_defaults.exception_class, "caught_in_unmanaged")->offset) = 1;
      ScriptScope scope(again);
      EXPECT_EQ(dispatch(again, jit_tls, exc).handler, "1:0x100");
    }
    std::vector<uintptr_t> trace = trace_words(exc);
    std::vector<uintptr_t> ips;
    for (size_t i = 0; i < trace.size(); i += 3)
      ips.push_back(trace[i]);
    std::vector<uintptr_t> expected = {reinterpret_cast<uintptr_t>(first.code_at(0, 0x20))};
    if (caught_in_unmanaged)
      expected.push_back(reinterpret_cast<uintptr_t>(first.code_at(1, 0x20)));
    expected.push_back(reinterpret_cast<uintptr_t>(again.code_at(0, 0x28)));
    expected.push_back(reinterpret_cast<uintptr_t>(again.code_at(1, 0x20)));
    EXPECT_EQ(ips, expected) << (caught_in_unmanaged ? "caught in unmanaged code" : "plain rethrow");
  }
  });
}

TEST(ExceptionDispatch, WrapperFramesAndTheRuntimeInvokeBoundary) {
  eh_test::on_runtime_thread([&](VexaJitTlsData* jit_tls) {
  VexaMethod* inner = eh_test::fixture_method("Inner");
  VexaMethod* other = eh_test::as_wrapper(eh_test::fixture_method("Middle"), VEXA_WRAPPER_OTHER);
  VexaMethod* invoke = eh_test::as_wrapper(eh_test::fixture_method("Outer"), VEXA_WRAPPER_RUNTIME_INVOKE);
  for (bool caught_by_invoke : {false, true}) {
    VexaMethod* catcher = caught_by_invoke ? invoke : eh_test::fixture_method("Outer");
    ScriptedStack s({inner, other, catcher}, {{}, {}, {catch_at(0x100, "Exception")}}, {0x20, 0x20, 0x20});
    ScriptScope scope(s);
    VexaObject* exc = new_exception("InvalidOperationException");
    EXPECT_EQ(dispatch(s, jit_tls, exc).handler, "2:0x100");
    std::vector<uintptr_t> trace = trace_words(exc);
    std::vector<VexaJitInfo*> jis;
    for (size_t i = 0; i < trace.size(); i += 3)
      jis.push_back(reinterpret_cast<VexaJitInfo*>(trace[i + 2]));
    if (caught_by_invoke)
      EXPECT_EQ(jis, (std::vector<VexaJitInfo*>{s.ji(0), s.ji(1)}))
          << "caught by a runtime-invoke wrapper: wrappers kept, the invoke frame itself not recorded";
    else
      EXPECT_EQ(jis, (std::vector<VexaJitInfo*>{s.ji(0), s.ji(2)})) << "wrapper frames of kind other removed";
  }
  });
}

TEST(ExceptionDispatch, AnExceptionEscapingAFilterMakesItAnswerFalse) {
  // The frames lie on this thread's stack, above the dispatcher's frames.
  std::string handler;
  std::vector<std::string> events;
  eh_test::on_runtime_thread([&](VexaJitTlsData* jit_tls) {
    VexaObject* exc = new_exception("InvalidOperationException");
    VexaObject* escaping = new_exception("ArgumentException");
    uint64_t frames[128] = {};
    ScriptedStack s(plain_methods(2), {{filter_at(0x100), catch_at(0x140, "Exception")}, {catch_at(0x100, "Exception")}},
                    {0x20, 0x20}, frames, 128);
    ScriptScope scope(s);
    script->bodies[s.code_at(0, 0x200)] = [&](VexaContext* filter_ctx) -> intptr_t {
      // The filter's code (outside every protected range) throws.
      uint64_t here[4];
      VexaContext ctx = *filter_ctx;
      ctx.gregs[VEXA_CTX_RIP] = reinterpret_cast<uint64_t>(s.code_at(0, 0x300));
      ctx.gregs[VEXA_CTX_RSP] = reinterpret_cast<uint64_t>(here);
      vexa_handle_exception(&ctx, escaping);
      ADD_FAILURE() << "the nested dispatch returned into the filter";
      return 1;
    };
    handler = dispatch(s, jit_tls, exc).handler;
    events = script->events;
    EXPECT_EQ(script->unhandled, 0) << "the escaping exception is not unhandled";
  });
  EXPECT_EQ(handler, "0:0x140") << "the filter answered false; the next clause handles";
  EXPECT_EQ(events, std::vector<std::string>{"0:0x200"});
}

TEST(ExceptionDispatch, NonExceptionThrowsAreWrappedOnlyWhereTheAssemblyAsks) {
  eh_test::on_runtime_thread([&](VexaJitTlsData* jit_tls) {
  VexaMethod* wrapping = eh_test::fixture_method("Inner");
  VexaClass* object_class = vexa_defaults.object_class;
  VexaMethod* plain = vexa_class_get_method_from_name(object_class, ".ctor", 0);
  ASSERT_TRUE(plain);
  EXPECT_TRUE(wrap_non_exception_throws(wrapping));
  EXPECT_FALSE(wrap_non_exception_throws(plain));
  for (VexaMethod* method : {wrapping, plain}) {
    ScriptedStack s({method}, {{catch_at(0x100, "String"), catch_at(0x140, "RuntimeWrappedException")}}, {0x20});
    ScriptScope scope(s);
    VexaObject* thrown = reinterpret_cast<VexaObject*>(vexa_string_new("not an exception"));
    Outcome outcome = dispatch(s, jit_tls, thrown);
    if (method == wrapping) {
      EXPECT_EQ(outcome.handler, "0:0x140");
      EXPECT_STREQ(vexa_object_get_class(outcome.seen)->name, "RuntimeWrappedException");
    } else {
      EXPECT_EQ(outcome.handler, "0:0x100");
      EXPECT_EQ(outcome.seen, thrown);
    }
  }
  });
}

TEST(ExceptionDispatch, ThrowingNullRaisesANewNullReferenceException) {
  eh_test::on_runtime_thread([&](VexaJitTlsData* jit_tls) {
    ScriptedStack s(plain_methods(1), {{catch_at(0x100, "Exception")}}, {0x20});
    ScriptScope scope(s);
    Outcome outcome = dispatch(s, jit_tls, nullptr);
    ASSERT_TRUE(outcome.seen);
    EXPECT_STREQ(vexa_object_get_class(outcome.seen)->name, "NullReferenceException");
    char* message = vexa_string_to_utf8(vexa_exception_get_message(outcome.seen));
    EXPECT_STREQ(message, "Object reference not set to an instance of an object");
    vexaeg_g_free(message);
  });
}

}  // namespace

namespace {

TEST(ExceptionDispatch, TopRuntimeInvokeUnhandledOnlyAtTheOutermostInvoke) {
  eh_test::on_runtime_thread([&](VexaJitTlsData* jit_tls) {
    VexaMethod* inner = eh_test::fixture_method("Inner");
    VexaMethod* invoke = eh_test::as_wrapper(eh_test::fixture_method("Outer"), VEXA_WRAPPER_RUNTIME_INVOKE);
    int32_t saved = mini_get_debug_options()->top_runtime_invoke_unhandled;
    mini_get_debug_options()->top_runtime_invoke_unhandled = 1;
    for (bool nested : {false, true}) {
      std::vector<VexaMethod*> methods = {inner, invoke};
      std::vector<std::vector<Clause>> clauses = {{}, {catch_at(0x100, "Exception")}};
      if (nested) {
        methods.push_back(inner);
        methods.push_back(invoke);
        clauses.push_back({});
        clauses.push_back({catch_at(0x100, "Exception")});
      }
      ScriptedStack s(methods, clauses, std::vector<uint32_t>(methods.size(), 0x20));
      ScriptScope scope(s);
      EXPECT_EQ(dispatch(s, jit_tls, new_exception("InvalidOperationException")).handler, "1:0x100");
      EXPECT_EQ(script->unhandled, nested ? 0 : 1)
          << (nested ? "another invoke further out takes it" : "caught only by the outermost invoke");
    }
    mini_get_debug_options()->top_runtime_invoke_unhandled = saved;
  });
}

TEST(ExceptionDispatch, HandlerBlockGuardMarksTheFinallyAndAnOuterCatchClearsIt) {
  eh_test::on_runtime_thread([&](VexaJitTlsData* jit_tls) {
    // Frame 0 is inside its finally block [0x100, 0x110) with the guard flag at rbp - 8.
    ScriptedStack s(plain_methods(2), {{finally_at(0x100)}, {catch_at(0x100, "Exception")}}, {0x104, 0x20});
    s.ji(0)->clauses[0].exvar_offset = -8;
    jit_tls->end_of_stack = s.end_of_stack();
    VexaUnwindState state{};
    state.ctx = s.context();
    state.unwind_data[VEXA_UNWIND_DATA_DOMAIN] = vexa_get_root_domain();
    state.unwind_data[VEXA_UNWIND_DATA_LMF] = jit_tls->lmf;
    state.unwind_data[VEXA_UNWIND_DATA_JIT_TLS] = jit_tls;
    state.valid = 1;
    ASSERT_TRUE(vexa_install_handler_block_guard(&state));
    EXPECT_EQ(*reinterpret_cast<uint8_t*>(reinterpret_cast<uint8_t*>(s.frame_rbp(0)) - 8), 1);
    EXPECT_TRUE(vexa_current_thread_has_handle_block_guard());
    EXPECT_FALSE(vexa_install_handler_block_guard(&state)) << "one guard at a time";

    ScriptScope scope(s);
    VexaContext thrown = s.context();
    thrown.gregs[VEXA_CTX_RIP] = reinterpret_cast<uint64_t>(s.code_at(0, 0x20));
    EXPECT_EQ(dispatch(s, jit_tls, new_exception("InvalidOperationException"), thrown).handler, "1:0x100");
    EXPECT_FALSE(vexa_current_thread_has_handle_block_guard()) << "caught in an outer frame";
    vexa_uninstall_current_handler_block_guard();
  });
}

}  // namespace
