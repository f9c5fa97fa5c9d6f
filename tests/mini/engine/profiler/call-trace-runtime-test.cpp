// Call tracing over the whole runtime: the trace selection is set before
// start-up (as the host's --trace sets it), so start-up installs the SIGUSR2
// toggle; the tests raise the signal in the process and read the trace lines
// of compiled methods and of an exception thrown, filtered and caught, with
// addresses, thread ids and times masked.
#include <gtest/gtest.h>

#include <signal.h>
#include <string.h>

#include <regex>
#include <string>
#include <vector>

#include "host-runtime-tests.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"
#include "mini/engine/call-tracing.h"

namespace {

using host_runtime::ManagedScope;

// Before the runtime starts: the selection picks the fixture's class and its
// exception, with tracing switched off until a signal turns it on.
const bool configured = [] {
  char* error = nullptr;
  bool ok = vexa_trace_set_options("disabled,T:Trace.Thrower,E:InvalidOperationException", &error);
  vexaeg_g_free(error);
  return ok;
}();

VexaImage* fixture_image;
const auto* const runtime =
    host_runtime::open_before_tests(VEXA_CORLIB_DIR, TRACE_FIXTURE_DIR "/Traced.dll", &fixture_image);

VexaMethod* method(const char* name) {
  VexaError error;
  VexaClass* klass = vexa_class_from_name_checked(fixture_image, "Trace", "Thrower", &error);
  EXPECT_NE(klass, nullptr);
  VexaMethod* m = klass ? vexa_class_get_method_from_name(klass, name, -1) : nullptr;
  EXPECT_NE(m, nullptr) << name;
  return m;
}

int32_t invoke(const char* name, int32_t n) {
  ManagedScope scope;
  void* args[] = {&n};
  VexaObject* exc = nullptr;
  VexaObject* result = vexa_runtime_invoke(method(name), nullptr, args, &exc);
  EXPECT_EQ(exc, nullptr) << name;
  return result ? *static_cast<int32_t*>(vexa_object_unbox(result)) : -1;
}

// The lines of the output without the call-trace prefix ("[thread: time
// level] "), every hexadecimal number masked as "0x_" and a module's
// version id as "<_>".
std::vector<std::string> masked_lines(const std::string& out) {
  static const std::regex prefix(R"(^\[0x[0-9a-f]+: [0-9.]+ -?[0-9]+\] )");
  static const std::regex hex("0x[0-9a-f]+");
  static const std::regex mvid("<[0-9a-f]{32}>");
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    std::string line = out.substr(start, end == std::string::npos ? std::string::npos : end - start);
    lines.push_back(std::regex_replace(std::regex_replace(std::regex_replace(line, prefix, ""), hex, "0x_"), mvid, "<_>"));
    start = end == std::string::npos ? out.size() : end + 1;
  }
  return lines;
}

TEST(CallTraceRuntime, SigusrTwoTogglesTracing) {
  ASSERT_TRUE(configured);
  ASSERT_FALSE(vexa_trace_is_enabled());
  testing::internal::CaptureStdout();
  EXPECT_EQ(invoke("Twice", 3), 6);
  raise(SIGUSR2);
  EXPECT_TRUE(vexa_trace_is_enabled());
  EXPECT_EQ(invoke("Twice", 4), 8);
  raise(SIGUSR2);
  EXPECT_FALSE(vexa_trace_is_enabled());
  EXPECT_EQ(invoke("Twice", 5), 10);
  std::string out = testing::internal::GetCapturedStdout();
  const std::vector<std::string> expected = {
      "ENTER:c Trace.Thrower:Twice (int)(4)",
      "LEAVE:c Trace.Thrower:Twice (int)(result=8",
  };
  EXPECT_EQ(masked_lines(out), expected) << out;
}

// The exception's line with the dump of the thread's stack at the throw, the
// filter run in the first pass, then the finally and the handler's clause in
// the second; Throw never leaves.
TEST(CallTraceRuntime, ExceptionLinesOfAFilteredThrow) {
  ASSERT_TRUE(configured);
  vexa_trace_enable(true);
  testing::internal::CaptureStdout();
  EXPECT_EQ(invoke("Caught", 7), 7);
  std::string out = testing::internal::GetCapturedStdout();
  vexa_trace_enable(false);
  const std::vector<std::string> expected = {
      "ENTER:c Trace.Thrower:Caught (int)(7)",
      "ENTER:c Trace.Thrower:Throw (string)([STRING:0x_:bad n])",
      "[0x_:] EXCEPTION handling: System.InvalidOperationException: bad n",
      "",
      "\"<unnamed thread>\" tid=0x_ this=0x_ ",
      "  at Trace.Thrower.Throw (string) [0x_] in <_>:0",
      "  at Trace.Thrower.Caught (int) [0x_] in <_>:0",
      "  at (wrapper runtime-invoke) <Module>.runtime_invoke_int_int (object,intptr,intptr,intptr) [0x_] in <_>:0",
      "",
      "[0x_:] EXCEPTION running filter clause 1 in 'Trace.Thrower:Caught (int)'.",
      "[0x_:] EXCEPTION filter result: 1",
      "EXCEPTION: finally clause 0 of Trace.Thrower:Caught (int)",
      "EXCEPTION: catch found at clause 1 of Trace.Thrower:Caught (int)",
      "LEAVE:c Trace.Thrower:Caught (int)(result=7",
  };
  EXPECT_EQ(masked_lines(out), expected) << out;
}

}  // namespace
