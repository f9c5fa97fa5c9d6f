// Call tracing: trace selections evaluated operation by operation (the last
// match decides; excluding and including operations in turn; exception
// operations by namespace and name or "all"), and the trace lines built from
// call contexts as compiled code passes them: arguments decoded by type, a
// by-ref parameter ending the list, results, the kind letter of code with no
// JIT info, and nothing at all while tracing is off.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "engine-fixture.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/object.h"
#include "metadata/types/display-names.h"
#include "metadata/types/method-queries.h"
#include "metadata/typesystem/attached-thread.h"
#include "mini/engine/call-tracing.h"

namespace {

// A missing method is recorded as a failure but does not stop the test, so the caller goes on with
// null.
VexaMethod* traced(const char* name) {
  VexaMethod* m = vexa_class_get_method_from_name(engine_test::fixture_class("E.Trace.Traced"), name, -1);
  EXPECT_NE(m, nullptr) << name;
  return m;
}

// The casts only satisfy the field types. The strings are borrowed literals, so a spec made of
// these operations must not be passed to vexa_callspec_cleanup.
VexaTraceOperation op(int32_t kind, bool exclude = false, const char* data = nullptr, const char* data2 = nullptr) {
  return {kind, exclude ? 1 : 0, const_cast<char*>(data), const_cast<char*>(data2)};
}

// Taking ops by value gives the spec a modifiable array that lives exactly as long as the
// evaluation. The spec only borrows it.
bool eval(std::vector<VexaTraceOperation> ops, VexaMethod* method) {
  VexaCallSpec spec{(int32_t)ops.size(), 1, ops.data()};
  return vexa_callspec_eval(method, &spec);
}

bool eval_exception(std::vector<VexaTraceOperation> ops, VexaClass* klass) {
  VexaCallSpec spec{(int32_t)ops.size(), 1, ops.data()};
  return vexa_callspec_eval_exception(klass, &spec);
}

// The text after the "[thread: time level] " prefix of each line.
std::vector<std::string> lines_after_prefix(const std::string& out) {
  // A final newline adds no empty line: "a\nb\n" gives two entries, because start then equals the
  // size and the loop ends.
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    // On a last line without a newline, end is npos and the length becomes huge; substr cuts it
    // down to what is left.
    std::string line = out.substr(start, end - start);
    // The first "] " ends the prefix. Later ones may belong to printed arguments such as
    // "[STRING:...]", so searching from the back would cut off too much.
    size_t body = line.find("] ");
    lines.push_back(body == std::string::npos ? line : line.substr(body + 2));
    start = end == std::string::npos ? out.size() : end + 1;
  }
  return lines;
}

TEST(CallSpec, TheLastMatchingOperationDecides) {
  VexaMethod* mix = traced("Mix");
  VexaClass* exc = vexa_defaults.exception_class;
  // Every list is evaluated twice, once for a method and once for an exception class, since the
  // two kinds of operation must not affect each other: "all" selects each method but no exception.
  struct Case {
    const char* what;
    std::vector<VexaTraceOperation> ops;
    bool method, exception;
  };
  // Operations apply in order, each match replacing the answer so far. For "all, then all
  // excluded, then the namespace" it goes true, false, true. A namespace has to match as a whole,
  // so "E" does not select a class in "E.Trace".
  Case cases[] = {
      {"empty", {}, false, false},
      {"all", {op(VEXA_TRACEOP_ALL)}, true, false},
      {"all, then all excluded", {op(VEXA_TRACEOP_ALL), op(VEXA_TRACEOP_ALL, true)}, false, false},
      {"all excluded, then the namespace",
       {op(VEXA_TRACEOP_ALL), op(VEXA_TRACEOP_ALL, true), op(VEXA_TRACEOP_NAMESPACE, false, "E.Trace")}, true, false},
      {"another namespace", {op(VEXA_TRACEOP_NAMESPACE, false, "E")}, false, false},
      {"the class", {op(VEXA_TRACEOP_CLASS, false, "E.Trace", "Traced")}, true, false},
      {"the class excluded after all", {op(VEXA_TRACEOP_ALL), op(VEXA_TRACEOP_CLASS, true, "E.Trace", "Traced")}, false,
       false},
      {"the assembly", {op(VEXA_TRACEOP_ASSEMBLY, false, "EngineFixture")}, true, false},
      {"another assembly", {op(VEXA_TRACEOP_ASSEMBLY, false, "System.Private.CoreLib")}, false, false},
      {"no program assembly set", {op(VEXA_TRACEOP_PROGRAM)}, false, false},
      {"wrappers only", {op(VEXA_TRACEOP_WRAPPER)}, false, false},
      {"an unknown operation", {op(99)}, false, false},
      {"every exception", {op(VEXA_TRACEOP_EXCEPTION, false, "", "all")}, false, true},
      {"an exception by name", {op(VEXA_TRACEOP_EXCEPTION, false, "", "Exception")}, false, true},
      {"an exception by namespace and name", {op(VEXA_TRACEOP_EXCEPTION, false, "System", "Exception")}, false, true},
      {"another exception", {op(VEXA_TRACEOP_EXCEPTION, false, "System", "ArgumentException")}, false, false},
      {"every exception but this one",
       {op(VEXA_TRACEOP_EXCEPTION, false, "", "all"), op(VEXA_TRACEOP_EXCEPTION, true, "System", "Exception")}, false,
       false},
  };
  for (Case& c : cases) {
    EXPECT_EQ(eval(c.ops, mix), c.method) << c.what;
    EXPECT_EQ(eval_exception(c.ops, exc), c.exception) << c.what;
  }
  // A missing specification selects nothing, and neither null argument may be read.
  EXPECT_FALSE(vexa_callspec_eval_exception(nullptr, nullptr));
}

TEST(CallSpec, MethodDescriptionsMatchShortAndFull) {
  VexaMethod* mix = traced("Mix");
  // This description names no class, so it fits a Mix in whichever class declares it; the next one
  // fits only with the full class name.
  VexaMethodDesc* by_name = vexa_method_desc_new(":Mix", false);
  VexaMethodDesc* full = vexa_method_desc_new("E.Trace.Traced:Mix", true);
  VexaMethodDesc* other = vexa_method_desc_new("E.Trace.Traced:Refs", true);
  // The record is written out because its data is a parsed description here, not a string as op()
  // expects.
  std::vector<VexaTraceOperation> ops{{VEXA_TRACEOP_METHOD, 0, by_name, nullptr}};
  EXPECT_TRUE(eval(ops, mix));
  ops[0].data = full;
  EXPECT_TRUE(eval(ops, mix));
  ops[0].data = other;
  EXPECT_FALSE(eval(ops, mix));
  // The operations only borrow the descriptions, so they can be freed only after the last
  // evaluation.
  vexa_method_desc_free(by_name);
  vexa_method_desc_free(full);
  vexa_method_desc_free(other);
}

// The textual form: each operation of the table, and excluding prefixes,
// decide as the records they stand for.
TEST(CallSpec, TextualSpecificationsSelectLikeTheirOperations) {
  VexaMethod* mix = traced("Mix");
  VexaClass* exc = vexa_defaults.exception_class;
  // The enabled column stands apart from the selection: "disabled,all" clears the flag, yet
  // evaluating the spec still selects the method.
  struct Case {
    const char* text;
    bool method, exception, enabled;
  } cases[] = {
      {"all", true, false, true},
      {"all,-all", false, false, true},
      {"all,-N:E.Trace", false, false, true},
      {"-all,N:E.Trace", true, false, true},
      {"N:E", false, false, true},
      {"T:E.Trace.Traced", true, false, true},
      {"T:Traced", false, false, true},  // the class has a namespace
      {"M:E.Trace.Traced:Mix", true, false, true},
      {"M:Mix", true, false, true},
      {"M:Traced:*", true, false, true},  // a class without namespace, in any namespace
      {"M:E.Trace.Traced:Refs", false, false, true},
      {"EngineFixture", true, false, true},
      {"System.Private.CoreLib", false, false, true},
      {"program", false, false, true},
      {"wrapper", false, false, true},
      {"E:all", false, true, true},
      {"E:Exception", false, true, true},
      {"E:System.Exception", false, true, true},
      {"E:all,-E:System.Exception", false, false, true},
      {"disabled,all", true, false, false},
  };
  for (const Case& c : cases) {
    // The fields have no values until the parser fills them, which is why a failed parse has to
    // end the test before they are read.
    VexaCallSpec spec;
    char* error = nullptr;
    ASSERT_TRUE(vexa_callspec_parse(c.text, &spec, &error)) << c.text << ": " << error;
    EXPECT_EQ(vexa_callspec_eval(mix, &spec), c.method) << c.text;
    EXPECT_EQ(vexa_callspec_eval_exception(exc, &spec), c.exception) << c.text;
    EXPECT_EQ(spec.enabled != 0, c.enabled) << c.text;
    // A parsed spec owns its operations, unlike the ones built by eval(), and has to be cleaned up
    // once per parse.
    vexa_callspec_cleanup(&spec);
  }
}

// A malformed trace selection is refused with a message naming the fault and
// leaves the process-wide one as it was.
TEST(CallSpec, MalformedSpecificationsAreRefused) {
  // An empty operation counts as a fault wherever it stands: as the whole text, after a trailing
  // comma, between two commas or behind a lone minus.
  struct Case {
    const char* text;
    const char* fault;
  } cases[] = {
      {"", "empty operation"},
      {"all,", "empty operation"},
      {"all,,program", "empty operation"},
      {"-", "empty operation"},
      {"M:", "'M:' names nothing"},
      {"T:", "'T:' names nothing"},
      {"X:Foo", "unknown operation 'X:'"},
      {"M:A.B:Go(int", "'A.B:Go(int' is not a method description"},
      {"-disabled", "'disabled' cannot be excluded"},
  };
  VexaMethod* mix = traced("Mix");
  for (const Case& c : cases) {
    VexaCallSpec spec;
    char* error = nullptr;
    EXPECT_FALSE(vexa_callspec_parse(c.text, &spec, &error)) << c.text;
    ASSERT_NE(error, nullptr) << c.text;
    // Only a part of the message is compared, so the wording around the fault may change.
    EXPECT_NE(std::string(error).find(c.fault), std::string::npos) << c.text << ": " << error;
    vexaeg_g_free(error);
    // The same text goes to the process-wide setter, which must refuse it too and store a message
    // of its own; hence a free after each call.
    EXPECT_FALSE(vexa_trace_set_options(c.text, &error)) << c.text;
    vexaeg_g_free(error);
    // Nothing has been selected for the process so far, so a refused text must leave the method
    // unselected.
    EXPECT_FALSE(vexa_trace_eval(mix)) << c.text;
  }
  char* error = nullptr;
  ASSERT_TRUE(vexa_trace_set_options("T:E.Trace.Traced", &error));
  EXPECT_TRUE(vexa_trace_eval(mix));
  EXPECT_TRUE(vexa_trace_is_enabled());
  // Now there is a selection to lose: the refusal must keep the earlier one, and the method stays
  // traced.
  EXPECT_FALSE(vexa_trace_set_options("X:bad", &error));
  vexaeg_g_free(error);
  EXPECT_TRUE(vexa_trace_eval(mix));
  EXPECT_TRUE(vexa_trace_is_configured()) << "the SIGUSR2 toggle stays with the selection kept";
  // The selection outlives this test, so it is reset here; the following tests expect to start
  // with none and with tracing off.
  vexa_trace_reset();
  EXPECT_FALSE(vexa_trace_eval(mix));
  EXPECT_FALSE(vexa_trace_is_enabled());
  EXPECT_FALSE(vexa_trace_is_configured());
}

TEST(CallSpec, TheProcessSpecificationIsEmpty) {
  VexaMethod* mix = traced("Mix");
  // The switch and the selection are independent: turning tracing on with an empty selection still
  // selects no method and no exception.
  for (bool enabled : {false, true}) {
    vexa_trace_enable(enabled);
    EXPECT_EQ(vexa_trace_is_enabled(), enabled);
    EXPECT_FALSE(vexa_trace_eval(mix));
    EXPECT_FALSE(vexa_trace_eval_exception(vexa_defaults.exception_class));
  }
  // Leaves tracing off, because the line test below begins by expecting silence.
  vexa_trace_enable(false);
}

TEST(CallTrace, LinesDecodeArgumentsAndResults) {
  // The body allocates managed objects, so it runs on a thread attached to the runtime; the join
  // at the end waits for it.
  ts_test::attached([] {
    VexaMethod* mix = traced("Mix");
    VexaMethod* refs = traced("Refs");
    VexaMethod* inst = traced("Inst");
    // Each variable has the exact width of its parameter, because the tracer gets only addresses
    // and reads as many bytes as the type says.
    int8_t a = -2;
    int16_t b = -300;
    int32_t c = 7;
    int64_t d = 0x1234;
    double e = 1.5;
    VexaObject* f = reinterpret_cast<VexaObject*>(vexa_string_new("hi"));
    int32_t boxed_value = 42;
    VexaObject* g = vexa_value_box(vexa_defaults.int32_class, &boxed_value);
    // Every slot holds the address of the value. For a reference such as f that is the address of
    // the variable holding the object pointer, not the object's own address.
    void* mix_args[] = {&a, &b, &c, &d, &e, &f, &g};
    int32_t result = -5;
    VexaProfilerCallContext enter{};
    enter.method = mix;
    enter.args = mix_args;
    // Starts as a copy of the entry context, so the two differ only in the result.
    VexaProfilerCallContext leave = enter;
    leave.return_value = &result;

    int32_t x = 1, y = 2, z = 3;
    // A by-ref argument needs one more level: the slot points to y_ref, and the trace prints the
    // address in it, not the 2 it leads to. The list stops there, so z is not printed.
    int32_t* y_ref = &y;
    void* refs_args[] = {&x, &y_ref, &z};
    VexaProfilerCallContext refs_enter{};
    refs_enter.method = refs;
    refs_enter.args = refs_args;

    VexaMethod* half = traced("Half");
    float half_arg = 5.0f, half_result = 2.5f;  // the result's copy holds a float, not a double
    void* half_args[] = {&half_arg};
    VexaProfilerCallContext half_leave{};
    half_leave.method = half;
    half_leave.args = half_args;
    half_leave.return_value = &half_result;

    // A null this is allowed and has to come out as "this:NULL".
    VexaObject* self = nullptr;
    uint8_t flag = 1;
    void* inst_args[] = {&self, &flag};
    VexaProfilerCallContext inst_enter{};
    inst_enter.method = inst;
    inst_enter.args = inst_args;

    testing::internal::CaptureStdout();
    // The context is complete, so only the switch can keep this call silent.
    vexa_trace_enter_method(mix, nullptr, &enter);  // tracing off: nothing
    vexa_trace_enable(true);
    vexa_trace_enter_method(mix, nullptr, &enter);
    vexa_trace_leave_method(mix, nullptr, &leave);
    vexa_trace_enter_method(refs, nullptr, &refs_enter);
    // Without a context there is no result to show, and the line ends after the opening
    // parenthesis.
    vexa_trace_leave_method(refs, nullptr, nullptr);
    vexa_trace_enter_method(inst, nullptr, &inst_enter);
    // A tail call passes no arguments; its line names the method being left and the one being
    // entered.
    vexa_trace_tail_method(inst, nullptr, mix);
    vexa_trace_leave_method(half, nullptr, &half_leave);
    vexa_trace_enable(false);
    vexa_trace_leave_method(mix, nullptr, &leave);
    std::string out = testing::internal::GetCapturedStdout();

    char* mix_name = vexa_method_full_name(mix, true);
    char* refs_name = vexa_method_full_name(refs, true);
    char* inst_name = vexa_method_full_name(inst, true);
    char* half_name = vexa_method_full_name(half, true);
    char string_text[64], int_text[64], ref_text[64];
    // The addresses change from run to run, so these parts are formatted from the same pointers
    // the trace was given.
    snprintf(string_text, sizeof string_text, "[STRING:%p:hi]", (void*)f);
    snprintf(int_text, sizeof int_text, "[INT32:%p:42]", (void*)g);
    snprintf(ref_text, sizeof ref_text, "[BYREF:%p]", (void*)y_ref);
    // Seven lines for nine calls, as the first and the last are made while tracing is off. Entry
    // lines close their parenthesis and result lines do not. The 64-bit value is printed as
    // sixteen hexadecimal digits, so 0x1234 is padded with zeros.
    std::vector<std::string> expected = {
        std::string("ENTER:u ") + mix_name + "(-2, -300, 7, 0x0000000000001234, 1.500000, " + string_text + ", " +
            int_text + ")",
        std::string("LEAVE:u ") + mix_name + "(result=-5",
        std::string("ENTER:u ") + refs_name + "(1, " + ref_text + ")",
        std::string("LEAVE:u ") + refs_name + "(",
        std::string("ENTER:u ") + inst_name + "(this:NULL, 1)",
        std::string("TAILC:u ") + inst_name + "->" + mix_name,
        std::string("LEAVE:u ") + half_name + "(FP=2.500000",
    };
    EXPECT_EQ(lines_after_prefix(out), expected) << out;
    vexaeg_g_free(mix_name);
    vexaeg_g_free(refs_name);
    vexaeg_g_free(inst_name);
    vexaeg_g_free(half_name);
  }).join();
}

TEST(CallTrace, ContextAccessorsCopyWhatExists) {
  VexaMethod* refs = traced("Refs");
  VexaMethod* inst = traced("Inst");
  int32_t x = 11;
  // Only the first argument is read in this test, so the other two slots may stay null.
  void* args[] = {&x, nullptr, nullptr};
  VexaProfilerCallContext ctx{};
  ctx.method = refs;
  ctx.args = args;
  // The accessor returns a copy in a buffer that the caller has to give back through
  // mini_profiler_context_free_buffer.
  auto* first = static_cast<int32_t*>(mini_profiler_context_get_argument(&ctx, 0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(*first, 11);
  mini_profiler_context_free_buffer(first);
  // Refs has three parameters and args three slots, so index 3 must be turned down before the
  // array is read.
  EXPECT_EQ(mini_profiler_context_get_argument(&ctx, 3), nullptr) << "past the parameters";
  EXPECT_EQ(mini_profiler_context_get_this(&ctx), nullptr) << "a static method";
  EXPECT_EQ(mini_profiler_context_get_result(&ctx), nullptr) << "an entry context";

  // A made-up address is enough, since the accessor copies the pointer and does not look at the
  // object.
  void* self = reinterpret_cast<void*>(0x1234);
  // For an instance method the first slot is the address of the this pointer, and declared
  // parameters come after it.
  void* inst_args[] = {&self, nullptr};
  ctx.method = inst;
  ctx.args = inst_args;
  auto* copy = static_cast<void**>(mini_profiler_context_get_this(&ctx));
  ASSERT_NE(copy, nullptr);
  // The buffer holds the pointer itself, so a single dereference gives back self.
  EXPECT_EQ(*copy, self);
  mini_profiler_context_free_buffer(copy);
}

}  // namespace
