// The inlining rules beyond a callee's size and flags, through the transform
// driver as an optimised copy is made: callees marked as intrinsics are
// inlined whatever their size and calls, a call of a method that never
// returns does not count against an inlined body, intrinsic opcodes and
// inlined bodies are reported to profilers, and a frame that inlined locals
// make too large is translated again without inlining.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "exec-run.h"
#include "metadata/diagnostics/profiler.h"
#include "mini/interp/transform-driver.h"

namespace {

using exec_run::i4;
using exec_run::Outcome;

VexaMethod* method(const char* name) { return exec_run::find(INTERP_INLINE_RULES_FIXTURE, "R", "Rules", name); }

// The class's initialiser has run, as running a caller would have done: a
// class whose initialiser has not run is not inlined.
void initialise_rules_class() {
  ASSERT_TRUE(exec_run::run_class_initialiser(INTERP_INLINE_RULES_FIXTURE, "R", "Rules"));
}

// The inline events the profiler saw while it listened, as
// "caller<-callee" for callers of the fixture.
std::vector<std::string>& inline_events() {
  static auto* events = new std::vector<std::string>();
  return *events;
}

void on_inline(VexaProfiler*, VexaMethod* method, VexaMethod* inlined) {
  if (strcmp(method->klass->name, "Rules") == 0)
    inline_events().push_back(std::string(method->name) + "<-" + inlined->name);
}

// A profiler that listens for inline events while it lives; the process's
// profiler state is as before afterwards.
class InlineListener {
 public:
  InlineListener() : started_(vexa_profiler_state.startup_done.load()) {
    static VexaProfilerHandle* handle = vexa_profiler_create(nullptr);
    handle_ = handle;
    inline_events().clear();
    vexa_profiler_set_inline_method_callback(handle_, on_inline);
    vexa_profiler_state.startup_done.store(1);
  }
  ~InlineListener() {
    vexa_profiler_set_inline_method_callback(handle_, nullptr);
    vexa_profiler_state.startup_done.store(started_);
  }

 private:
  int32_t started_;
  VexaProfilerHandle* handle_;
};

// A private optimised record of the method, made by the transform driver
// with the interpreter's default options (inlining on); its code lives in
// the method's memory manager.
std::unique_ptr<InterpMethod> optimised_record(VexaMethod* m, std::string* error_text) {
  std::unique_ptr<InterpMethod> record = exec_run::optimised_copy(m);
  VexaError error;
  vexa_interp_transform_method(record.get(), nullptr, &error);
  if (!is_ok(&error)) *error_text = vexa_error_get_message(&error) ? vexa_error_get_message(&error) : "?";
  vexa_error_cleanup(&error);
  return record;
}

std::string joined(const std::vector<std::string>& events) {
  std::string out;
  for (const std::string& e : events) out += (out.empty() ? "" : ",") + e;
  return out;
}

TEST(InterpInlineRules, AttributesIntrinsicsAndProfilerEvents) {
  initialise_rules_class();
  struct Case {
    const char* caller;
    int32_t arg;
    int32_t expected;
    const char* inlined;  // the inline events of the caller's transform
  };
  const Case cases[] = {
      {"CallsBig", 1, 16, ""},
      {"CallsBigIntrinsic", 1, 16, "CallsBigIntrinsic<-BigIntrinsic"},
      {"CallsTwoCalls", 1, 7, ""},
      {"CallsTwoCallsIntrinsic", 1, 7, "CallsTwoCallsIntrinsic<-TwoCallsIntrinsic"},
      {"CallsChecked", 4, 7, "CallsChecked<-Checked"},
      {"CallsCheckedPlain", 4, 7, ""},
      {"CallsLength", 1, 5, "CallsLength<-get_Length"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caller);
    VexaMethod* m = method(c.caller);
    ASSERT_NE(m, nullptr);
    std::string error;
    std::unique_ptr<InterpMethod> record;
    std::vector<std::string> events;
    {
      InlineListener listening;
      record = optimised_record(m, &error);
      events = inline_events();
    }
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(joined(events), c.inlined);
    Outcome out = exec_run::run_record(record.get(), {i4(c.arg)});
    ASSERT_EQ(out.fault, INTERP_FAULT_NONE) << out.error;
    EXPECT_EQ(out.result.i, c.expected);
  }
}

// Locals of inlined bodies push the caller's frame past the 16-bit offsets:
// the caller is translated again and calls the callee; a method whose own
// locals are too large is invalid.
TEST(InterpInlineRules, FrameTooLargeWithInlinedLocals) {
  initialise_rules_class();
  std::string error;
  std::unique_ptr<InterpMethod> record = optimised_record(method("CallsKeepBesideBlock"), &error);
  ASSERT_TRUE(error.empty()) << error;
  EXPECT_LT(record->locals_size, 65535u);
  Outcome out = exec_run::run_record(record.get(), {i4(21)});
  ASSERT_EQ(out.fault, INTERP_FAULT_NONE) << out.error;
  EXPECT_EQ(out.result.i, 42);

  std::unique_ptr<InterpMethod> own = optimised_record(method("OwnTooLarge"), &error);
  EXPECT_NE(error.find("OwnTooLarge"), std::string::npos) << error;
  EXPECT_NE(error.find("locals size too big"), std::string::npos) << error;
  EXPECT_FALSE(own->transformed);
}

// The callee's attributes are read once and kept on its interpreter record:
// the record holds the reading after a caller's transform, and a later
// transform takes the record's reading instead of reading them again (a
// reading forged onto a large callee makes it inlined as an intrinsic).
TEST(InterpInlineRules, AttributeReadingKeptOnTheCallee) {
  initialise_rules_class();
  struct Case {
    const char* caller;
    const char* callee;
    uint8_t reading;
  };
  const Case cases[] = {
      {"CallsBigIntrinsic", "BigIntrinsic", INTERP_INLINE_ATTRS_KNOWN | INTERP_INLINE_ATTRS_INTRINSIC},
      {"CallsChecked", "Fail", INTERP_INLINE_ATTRS_KNOWN | INTERP_INLINE_ATTRS_DOES_NOT_RETURN},
      {"CallsBig", "Big", INTERP_INLINE_ATTRS_KNOWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caller);
    std::string error;
    optimised_record(method(c.caller), &error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(vexa_interp_get_imethod(method(c.callee))->inline_attributes, c.reading);
  }

  InterpMethod* big = vexa_interp_get_imethod(method("Big"));
  uint8_t kept = big->inline_attributes;
  big->inline_attributes = INTERP_INLINE_ATTRS_KNOWN | INTERP_INLINE_ATTRS_INTRINSIC;
  std::string error;
  std::vector<std::string> events;
  {
    InlineListener listening;
    optimised_record(method("CallsBig"), &error);
    events = inline_events();
  }
  big->inline_attributes = kept;
  ASSERT_TRUE(error.empty()) << error;
  EXPECT_EQ(joined(events), "CallsBig<-Big");
}

}  // namespace
