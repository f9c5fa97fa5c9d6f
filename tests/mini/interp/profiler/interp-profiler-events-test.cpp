// A profiler's method events from interpreted code match those of compiled
// code: the test profiler asks for enter and leave events (with call
// contexts) and tail-call events of one class; each program runs once
// compiled (runtime invoke) and once in the interpreter (the interpreter's
// runtime invoke, its callees interpreted too, except those of the class
// the interpreter is told to leave to compiled code), and both runs give the
// same events in the same order, with the same values read through the
// contexts.
#include <gtest/gtest.h>

#include <string.h>

#include <mutex>
#include <string>
#include <vector>

#include "host-runtime-tests.h"
#include "metadata/diagnostics/profiler.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "mini/base/ee-callbacks.h"
#include "mini/engine/profiler-context.h"
#include "mini/front/profiler-calls.h"
#include "mini/interp/interp.h"

namespace {

using host_runtime::ManagedScope;

// The initialiser of runtime below fills this in through the pointer it passes; method() and the
// test look their classes up in it.
VexaImage* fixture_image;
// Being a namespace-scope initialiser, this runs before main and so before gtest starts a test.
const auto* const runtime =
    host_runtime::open_before_tests(VEXA_CORLIB_DIR, INTERP_PROFILED_FIXTURE, &fixture_image);

// Both names must match. Prof.Jitted shares the namespace but fails the class name, so its methods
// are not instrumented.
bool profiled(VexaMethod* method) {
  return !strcmp(method->klass->name, "Calls") && !strcmp(method->klass->name_space, "Prof");
}

std::mutex events_lock;
std::vector<std::string> events;
void record(std::string event) {
  std::lock_guard<std::mutex> guard(events_lock);
  events.push_back(std::move(event));
}
// Moving the vector out leaves the log empty, so calling this and dropping the result is how the
// test clears it. The return value is built before the guard releases the lock.
std::vector<std::string> take_events() {
  std::lock_guard<std::mutex> guard(events_lock);
  return std::move(events);
}

// A value copied out of a call context, printed by its type.
std::string text_of(VexaType* type, void* copy) {
  // A null copy stands for no value. Drop's result takes this path, hence "leave Drop = none" in
  // the expected list.
  if (!copy) return "none";
  std::string text;
  switch (type->type) {
    case VEXA_TYPE_I4: text = std::to_string(*static_cast<int32_t*>(copy)); break;
    case VEXA_TYPE_I8: text = std::to_string(*static_cast<int64_t*>(copy)); break;
    // std::to_string prints a double with six decimals, so 1.5 becomes "1.500000" in the expected
    // strings.
    case VEXA_TYPE_R8: text = std::to_string(*static_cast<double*>(copy)); break;
    // The buffer holds the reference, not the object, so one more dereference is needed. Printing
    // the class name keeps addresses out of the events.
    case VEXA_TYPE_CLASS: text = std::string("obj:") + (*static_cast<VexaObject**>(copy))->vtable->klass->name; break;
    default: text = "?";
  }
  // The buffer can go only now, since each case above reads through it; text holds its own
  // characters.
  mini_profiler_context_free_buffer(copy);
  return text;
}

std::string arguments(VexaMethod* method, VexaProfilerCallContext* ctx) {
  VexaMethodSignature* sig = vexa_method_signature(method);
  std::string text;
  // The receiver is fetched apart from the parameters and set off by a semicolon, as in
  // "obj:Calls;1.500000" for Scale. Parameter indexes below therefore start at 0 for instance
  // methods too.
  if (sig->hasthis) text = text_of(m_class_get_byval_arg(method->klass), mini_profiler_context_get_this(ctx)) + ";";
  for (uint32_t i = 0; i < sig->param_count; i++)
    text += (i ? "," : "") + text_of(sig->params[i], mini_profiler_context_get_argument(ctx, i));
  return text;
}

// A missing context is recorded as text, so it shows up as a mismatch in the event list and does
// not dereference null.
void on_enter(VexaProfiler*, VexaMethod* method, VexaProfilerCallContext* ctx) {
  record(std::string("enter ") + method->name + "(" + (ctx ? arguments(method, ctx) : "no context") + ")");
}
void on_leave(VexaProfiler*, VexaMethod* method, VexaProfilerCallContext* ctx) {
  std::string result = ctx ? text_of(vexa_method_signature(method)->ret, mini_profiler_context_get_result(ctx))
                           : "no context";
  record(std::string("leave ") + method->name + " = " + result);
}
void on_tail_call(VexaProfiler*, VexaMethod* method, VexaMethod* target) {
  record(std::string("tail ") + method->name + " -> " + (target ? target->name : "?"));
}
// The filter is asked per method. Returning 0 keeps a method silent, which is why the expected
// list names Get as a tail-call target but has no enter or leave for it.
uint32_t instrument(VexaProfiler*, VexaMethod* method) {
  if (!profiled(method)) return 0;
  return VEXA_PROFILER_CALL_ENTER | VEXA_PROFILER_CALL_ENTER_CONTEXT | VEXA_PROFILER_CALL_LEAVE |
         VEXA_PROFILER_CALL_LEAVE_CONTEXT | VEXA_PROFILER_CALL_TAIL_CALL;
}

// The test profiler and the interpreter, installed once, before any
// profiled method is compiled or transformed.
void install() {
  // The static's initialiser runs once however often install() is called, so the callbacks are not
  // registered twice.
  static bool installed = [] {
    // Only the address matters: it serves as the profiler pointer, which the callbacks here
    // ignore. Static storage keeps it valid after install() returns.
    static int data;
    VexaProfilerHandle* handle = vexa_profiler_create(reinterpret_cast<VexaProfiler*>(&data));
    vexa_profiler_set_call_instrumentation_filter_callback(handle, instrument);
    vexa_profiler_set_method_enter_callback(handle, on_enter);
    vexa_profiler_set_method_leave_callback(handle, on_leave);
    vexa_profiler_set_method_tail_call_callback(handle, on_tail_call);
    vexa_ee_interp_init("jit=Jitted");
    return true;
  }();
  ASSERT_TRUE(installed);
}

// The count of -1 lets one helper find methods with different numbers of parameters, such as Scale
// with one and TailVirt with two. EXPECT is used because ASSERT cannot return from a function with
// a result; a failed lookup gives null.
VexaMethod* method(const char* name) {
  VexaError error;
  VexaClass* klass = vexa_class_from_name_checked(fixture_image, "Prof", "Calls", &error);
  vexa_error_cleanup(&error);
  EXPECT_NE(klass, nullptr);
  VexaMethod* m = klass ? vexa_class_get_method_from_name(klass, name, -1) : nullptr;
  EXPECT_NE(m, nullptr) << name;
  return m;
}

// Runs the method compiled or interpreted.
void invoke(VexaMethod* m, void* obj, void** params, bool interpreted) {
  VexaObject* exc = nullptr;
  // The two entry points report failure differently: the interpreter's also fills a VexaError,
  // which must be initialised before the call and cleaned up after it.
  if (interpreted) {
    VexaError error;
    error_init(&error);
    vexa_interp_callbacks_pointer->runtime_invoke(m, obj, params, reinterpret_cast<void**>(&exc), &error);
    EXPECT_TRUE(is_ok(&error)) << m->name;
    vexa_error_cleanup(&error);
  } else {
    vexa_runtime_invoke(m, obj, params, &exc);
  }
  EXPECT_EQ(exc, nullptr) << m->name;
}

TEST(InterpProfilerEvents, SameEventsInterpretedAndCompiled) {
  install();
  ManagedScope scope;
  VexaError error;
  VexaClass* klass = method("Scale")->klass;
  VexaClass* jitted_class = vexa_class_from_name_checked(fixture_image, "Prof", "Jitted", &error);
  ASSERT_NE(jitted_class, nullptr);
  VexaObject* jitted = vexa_object_new_checked(jitted_class, &error);
  ASSERT_NE(jitted, nullptr);
  // Scale's receiver. Its Bias field is written directly at the field's offset; with Bias 3 and x
  // 1.5, Scale is expected to return 4.5.
  VexaObject* obj = vexa_object_new_checked(klass, &error);
  ASSERT_NE(obj, nullptr);
  *reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(obj) + vexa_class_get_field_from_name(klass, "Bias")->offset) =
      3;
  std::vector<std::string> runs[2];
  // The flag doubles as the index: runs[0] is compiled and runs[1] interpreted.
  for (bool interpreted : {false, true}) {
    take_events();
    int32_t n = 2, zero = 0;
    double x = 1.5;
    void* outer_args[] = {&n};
    void* scale_args[] = {&x};
    // Drop is called with 0 and with 2 to take both its paths: the first calls Add alone, the
    // second Add and then Twice.
    void* drop_args[] = {&zero};
    void* drop_more_args[] = {&n};
    invoke(method("Outer"), nullptr, outer_args, interpreted);
    invoke(method("Scale"), obj, scale_args, interpreted);
    invoke(method("Drop"), nullptr, drop_args, interpreted);
    invoke(method("Drop"), nullptr, drop_more_args, interpreted);
    int64_t four = 4;
    // Values are passed by address but an object reference as the pointer itself, so jitted stands
    // without & beside &four.
    void* tail_virt_args[] = {jitted, &four};
    invoke(method("TailVirt"), nullptr, tail_virt_args, interpreted);
    runs[interpreted] = take_events();
  }
  // A tail call takes the place of the leave event: Outer(2) gets 7 from Add(2,5), records the
  // tail call to Twice and has no leave of its own.
  const std::vector<std::string> expected = {
      "enter Outer(2)",        "enter Add(2,5)",          "leave Add = 7",   "tail Outer -> Twice",
      "enter Twice(7)",        "leave Twice = 14",        "enter Scale(obj:Calls;1.500000)",
      "leave Scale = 4.500000", "enter Drop(0)",           "enter Add(0,1)",  "leave Add = 1",
      "leave Drop = none",     "enter Drop(2)",           "enter Add(2,1)",  "leave Add = 3",
      "enter Twice(3)",        "leave Twice = 6",         "leave Drop = none",
      "enter TailVirt(obj:Jitted,4)", "tail TailVirt -> Get",
  };
  EXPECT_EQ(runs[0], expected);
  EXPECT_EQ(runs[1], runs[0]);
}

}  // namespace
