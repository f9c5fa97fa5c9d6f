// A profiler's method events from compiled code: a test profiler asks for
// enter, leave (with call contexts) and tail-call events of one class and
// listens for exception clauses, then runs methods of it through runtime
// invoke and checks the events in order with the argument, `this`, local and
// result values read through the call-context accessors of the profiler
// interface, as a profiler finds them installed.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "host-runtime-tests.h"
#include "metadata/diagnostics/profiler.h"
#include "metadata/image/method-header.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/method-body.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/string-convert.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "mini/front/profiler-calls.h"

namespace {

using host_runtime::ManagedScope;

VexaImage* fixture_image;
const auto* const runtime =
    host_runtime::open_before_tests(VEXA_CORLIB_DIR, PROFILER_FIXTURE_DIR "/Profiled.dll", &fixture_image);

bool profiled(VexaMethod* method) {
  return !strcmp(method->klass->name, "Calls") && !strcmp(method->klass->name_space, "Prof");
}

// The events of this thread's profiled methods, as text.
std::mutex events_lock;
std::vector<std::string> events;
void record(std::string event) {
  std::lock_guard<std::mutex> guard(events_lock);
  events.push_back(std::move(event));
}
std::vector<std::string> take_events() {
  std::lock_guard<std::mutex> guard(events_lock);
  return std::move(events);
}
std::vector<std::string> code_buffer_events;
void record_code_buffer(std::string event) {
  std::lock_guard<std::mutex> guard(events_lock);
  code_buffer_events.push_back(std::move(event));
}
// Kept for the whole process: a method compiles once, however often the
// tests run.
std::vector<std::string> code_buffer_events_so_far() {
  std::lock_guard<std::mutex> guard(events_lock);
  return code_buffer_events;
}

// The accessors as the profiler interface holds them.
VexaProfilerState& interface() { return vexa_profiler_state; }

// The struct of the fixture: an int and a double.
struct Pair {
  int32_t a;
  double b;
};

// A value copied out of a call context, printed by its type.
std::string text_of(VexaType* type, void* copy) {
  if (!copy)
    return "none";
  std::string text;
  switch (type->type) {
    case VEXA_TYPE_I4: text = std::to_string(*static_cast<int32_t*>(copy)); break;
    case VEXA_TYPE_I8: text = std::to_string(*static_cast<int64_t*>(copy)); break;
    case VEXA_TYPE_R8: text = std::to_string(*static_cast<double*>(copy)); break;
    case VEXA_TYPE_CLASS: text = std::string("obj:") + (*static_cast<VexaObject**>(copy))->vtable->klass->name; break;
    case VEXA_TYPE_STRING: {
      char* utf8 = vexa_string_to_utf8(*static_cast<VexaString**>(copy));
      text = std::string("\"") + (utf8 ? utf8 : "?") + "\"";
      vexaeg_g_free(utf8);
      break;
    }
    case VEXA_TYPE_VALUETYPE: {
      auto* pair = static_cast<Pair*>(copy);
      text = "{" + std::to_string(pair->a) + "," + std::to_string(pair->b) + "}";
      break;
    }
    default: text = "?";
  }
  interface().context_free_buffer(copy);
  return text;
}

// The locals of the method, and one index past them.
std::string locals(VexaMethod* method, VexaProfilerCallContext* ctx) {
  VexaError error;
  VexaMethodHeader* header = vexa_method_get_header_checked(method, &error);
  EXPECT_NE(header, nullptr);
  std::string text;
  for (uint32_t i = 0; header && i <= header->num_locals; i++) {
    void* copy = interface().context_get_local(ctx, i);
    if (i == header->num_locals) {
      if (copy)
        text += " beyond?";
      break;
    }
    text += (i ? "," : "") + text_of(header->locals[i], copy);
  }
  if (header)
    vexa_metadata_free_mh(header);
  return text;
}

std::string arguments(VexaMethod* method, VexaProfilerCallContext* ctx) {
  VexaMethodSignature* sig = vexa_method_signature(method);
  std::string text;
  if (sig->hasthis)
    text = text_of(m_class_get_byval_arg(method->klass), interface().context_get_this(ctx)) + ";";
  for (uint32_t i = 0; i <= sig->param_count; i++) {
    void* copy = interface().context_get_argument(ctx, i);
    if (i == sig->param_count) {
      if (copy)
        text += "beyond?";
      break;
    }
    text += (i ? "," : "") + text_of(sig->params[i], copy);
  }
  return text;
}

void on_enter(VexaProfiler*, VexaMethod* method, VexaProfilerCallContext* ctx) {
  std::string result = text_of(vexa_method_signature(method)->ret, interface().context_get_result(ctx));
  record(std::string("enter ") + method->name + "(" + arguments(method, ctx) + ") result " + result);
}
// Locals are read on leave, where the method has set them.
void on_leave(VexaProfiler*, VexaMethod* method, VexaProfilerCallContext* ctx) {
  std::string text = std::string("leave ") + method->name + " = " +
                     text_of(vexa_method_signature(method)->ret, interface().context_get_result(ctx));
  if (!strcmp(method->name, "Locals"))
    text += " locals " + locals(method, ctx);
  record(text);
}
void on_tail_call(VexaProfiler*, VexaMethod* method, VexaMethod* target) {
  record(std::string("tail ") + method->name + " -> " + (target ? target->name : "?"));
}
void on_clause(VexaProfiler*, VexaMethod* method, uint32_t index, uint32_t kind, VexaObject* exception) {
  if (!profiled(method))
    return;
  record(std::string("clause ") + method->name + " " + std::to_string(index) + " kind " + std::to_string(kind) + " " +
         (exception ? exception->vtable->klass->name : "null"));
}
// Code-buffer events: methods of Prof.Stubs by name, specific trampolines
// by their kind's name.
void on_code_buffer(VexaProfiler*, const void* buffer, uint64_t size, uint32_t type, const void* data) {
  if (!buffer || !size)
    return record_code_buffer("empty buffer of type " + std::to_string(type));
  if (type == 0) {
    auto* m = static_cast<VexaMethod*>(const_cast<void*>(data));
    if (m && !strcmp(m->klass->name, "Stubs"))
      record_code_buffer(std::string("method ") + m->name);
  } else if (type == 5) {
    record_code_buffer(std::string("specific ") + (data ? static_cast<const char*>(data) : "?"));
  }
}
uint32_t instrument(VexaProfiler*, VexaMethod* method) {
  if (!profiled(method))
    return 0;
  return VEXA_PROFILER_CALL_ENTER | VEXA_PROFILER_CALL_ENTER_CONTEXT | VEXA_PROFILER_CALL_LEAVE |
         VEXA_PROFILER_CALL_LEAVE_CONTEXT | VEXA_PROFILER_CALL_TAIL_CALL;
}

// The test profiler, installed once, before any profiled method compiles;
// it asks for the debug records that locate locals.
void install_profiler() {
  static bool installed = [] {
    if (!interface().context_enable)
      return false;
    interface().context_enable();
    static int data;
    VexaProfilerHandle* handle = vexa_profiler_create(reinterpret_cast<VexaProfiler*>(&data));
    vexa_profiler_set_call_instrumentation_filter_callback(handle, instrument);
    vexa_profiler_set_method_enter_callback(handle, on_enter);
    vexa_profiler_set_method_leave_callback(handle, on_leave);
    vexa_profiler_set_method_tail_call_callback(handle, on_tail_call);
    vexa_profiler_set_exception_clause_callback(handle, on_clause);
    vexa_profiler_set_jit_code_buffer_callback(handle, on_code_buffer);
    return true;
  }();
  ASSERT_TRUE(installed);
}

VexaMethod* method(const char* name, const char* class_name = "Calls") {
  VexaError error;
  VexaClass* klass = vexa_class_from_name_checked(fixture_image, "Prof", class_name, &error);
  EXPECT_NE(klass, nullptr);
  VexaMethod* m = klass ? vexa_class_get_method_from_name(klass, name, -1) : nullptr;
  EXPECT_NE(m, nullptr) << name;
  return m;
}

VexaObject* invoke(const char* name, void* obj, void** params) {
  VexaObject* exc = nullptr;
  VexaObject* result = vexa_runtime_invoke(method(name), obj, params, &exc);
  EXPECT_EQ(exc, nullptr) << name;
  return result;
}

TEST(ProfilerEvents, EnterLeaveAndTailCallWithTheirValues) {
  install_profiler();
  ManagedScope scope;
  take_events();
  int32_t n = 2;
  void* one[] = {&n};
  VexaObject* result = invoke("Outer", nullptr, one);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(*static_cast<int64_t*>(vexa_object_unbox(result)), 14);

  VexaError error;
  VexaClass* klass = method("Scale")->klass;
  VexaObject* obj = vexa_object_new_checked(klass, &error);
  ASSERT_NE(obj, nullptr);
  *reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(obj) + vexa_class_get_field_from_name(klass, "Bias")->offset) =
      3;
  double x = 1.5;
  void* scale_args[] = {&x};
  invoke("Scale", obj, scale_args);

  const std::vector<std::string> expected = {
      "enter Outer(2) result none",
      "enter Add(2,5) result none",
      "leave Add = 7",
      "tail Outer -> Twice",
      "enter Twice(7) result none",
      "leave Twice = 14",
      "enter Scale(obj:Calls;1.500000) result none",
      "leave Scale = 4.500000",
  };
  EXPECT_EQ(take_events(), expected);
}

TEST(ProfilerEvents, LeavingThroughFinallyRaisesTheClauseEvent) {
  install_profiler();
  ManagedScope scope;
  take_events();
  int32_t n = 9;
  void* one[] = {&n};
  invoke("LeaveTry", nullptr, one);
  invoke("LeaveCatch", nullptr, one);
  // The catch clause's event comes from exception dispatch; the finally
  // clause's from the compiled leave, with the exception of the handler
  // the leave is in.
  const std::vector<std::string> expected = {
      "enter LeaveTry(9) result none",
      "clause LeaveTry 0 kind 2 null",
      "leave LeaveTry = 9",
      "enter LeaveCatch(9) result none",
      "clause LeaveCatch 0 kind 0 InvalidOperationException",
      "clause LeaveCatch 1 kind 2 InvalidOperationException",
      "leave LeaveCatch = 9",
  };
  EXPECT_EQ(take_events(), expected);
}

// A struct and a string as arguments; locals of four kinds, set before the
// leave, read back through the interface, and nothing past the last local.
TEST(ProfilerEvents, ArgumentsAndLocalsOfEachKind) {
  install_profiler();
  ManagedScope scope;
  take_events();
  Pair pair{3, 9.0};
  VexaString* text = vexa_string_new("four");
  void* args[] = {&pair, text};
  VexaObject* result = invoke("Locals", nullptr, args);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(*static_cast<int32_t*>(vexa_object_unbox(result)), 52);
  const std::vector<std::string> expected = {
      "enter Locals({3,9.000000},\"four\") result none",
      "leave Locals = 52 locals 4,4.500000,{40,9.000000},\"four\"",
  };
  EXPECT_EQ(take_events(), expected);
}

// Compiling a method tells the profiler of its code; its call of a method
// not yet compiled goes through a specific trampoline of the JIT kind, whose
// code is reported under that kind's name.
TEST(ProfilerEvents, MethodAndTrampolineCodeIsReportedAsCodeBuffers) {
  install_profiler();
  ManagedScope scope;
  int32_t n = 4;
  void* one[] = {&n};
  VexaObject* exc = nullptr;
  VexaObject* result = vexa_runtime_invoke(method("Caller", "Stubs"), nullptr, one, &exc);
  ASSERT_EQ(exc, nullptr);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(*static_cast<int32_t*>(vexa_object_unbox(result)), 13);
  const std::vector<std::string> seen = code_buffer_events_so_far();
  auto index = [&](const std::string& event) {
    auto at = std::find(seen.begin(), seen.end(), event);
    EXPECT_NE(at, seen.end()) << event;
    return at - seen.begin();
  };
  EXPECT_LT(index("method Caller"), index("method Callee"));
  EXPECT_LT(index("specific jit"), index("method Callee")) << "the call reached Callee through a trampoline";
  EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const std::string& e) { return e.rfind("empty", 0) == 0; }), 0);
}

}  // namespace
