// Native functions reached through platform invokes, over the whole runtime:
// while the native function runs, the thread's chain of last-managed-frame
// records starts with the wrapper's record, linked to the record in effect
// at the call; a stack walk from the native function reaches the managed
// caller (and the frame-info callback names shared generic callers by their
// instantiation); an exception the native function raises reaches the
// caller's catch, and the chain is back where it was after every call,
// returned from or unwound through, however many times it is done.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "eglib/glib.h"
#include "host-runtime-tests.h"
#include "metadata/diagnostics/debug-registry.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/services/native-library.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/runtime-callbacks.h"
#include "mini/engine/frames/stack-walk.h"
#include "mini/engine/seams/jit-thread-state.h"
#include "mini/base/jit-info.h"
#include "utils/type-system-names.h"

namespace {

using host_runtime::ManagedScope;

VexaImage* fixture;
const auto* const environment = host_runtime::open_before_tests(VEXA_CORLIB_DIR, NATIVE_FRAMES_FIXTURE, &fixture);

// What the native functions saw of the chain and of the stack.
struct Seen {
  VexaLMF* expected_previous = nullptr;  // the head when the managed caller was entered
  int calls = 0;
  bool all_linked = true;  // every call found a record of its own linked to expected_previous
  std::vector<std::string> managed_frames;  // the last call's walk
} seen;

bool record_frame(VexaStackFrameInfo* frame, VexaContext*, void*) {
  if (frame->ji)
    if (VexaMethod* method = vexa_jit_info_get_method(frame->ji))
      seen.managed_frames.push_back(method->name);
  return false;
}

void observe() {
  VexaJitTlsData* jit_tls = vexa_tls_get_jit_tls();
  VexaLMF* head = jit_tls->lmf;
  ++seen.calls;
  if (head == seen.expected_previous || head == jit_tls->first_lmf || vexa_lmf_previous(head) != seen.expected_previous)
    seen.all_linked = false;
  seen.managed_frames.clear();
  vexa_walk_stack(&record_frame, VEXA_UNWIND_NONE, nullptr);
}

VexaObject* to_raise;

void raise_from_native() {
  observe();
  vexa_raise_exception(to_raise);
}

void return_from_native() { observe(); }

// The methods the frame-info callback answers for the first frames above the
// native function.
std::vector<std::string> frame_info_methods;

void frame_info_from_native() {
  frame_info_methods.clear();
  for (int32_t skip = 0; skip < 4; ++skip) {
    VexaMethod* method = nullptr;
    int32_t offset = -1;
    VexaDebugSourceLocation* location = nullptr;
    if (!vexa_get_frame_info(skip, &method, &location, nullptr, &offset))
      break;
    vexa_debug_free_source_location(location);
    char* name = vexa_method_full_name(method, true);
    frame_info_methods.push_back(name ? name : "(null)");
    vexaeg_g_free(name);
  }
}

void* resolve(const char* library, const char* entry) {
  if (strcmp(library, "native-frames"))
    return nullptr;
  if (!strcmp(entry, "raise_from_native"))
    return reinterpret_cast<void*>(&raise_from_native);
  if (!strcmp(entry, "return_from_native"))
    return reinterpret_cast<void*>(&return_from_native);
  if (!strcmp(entry, "frame_info_from_native"))
    return reinterpret_cast<void*>(&frame_info_from_native);
  return nullptr;
}

struct NativeFrames : ::testing::Test {
  void SetUp() override {
    vexa_loader_install_pinvoke_override(&resolve);
    if (!to_raise) {
      VexaError error;
      ManagedScope scope;
      to_raise = vexa_object_new_pinned(vexa_class_from_name(vexa_get_corlib(), "System", "Exception"), &error);
    }
    ASSERT_NE(to_raise, nullptr);
    seen = Seen{};
  }
  void TearDown() override { vexa_loader_install_pinvoke_override(nullptr); }

  // Runs Calls::name with the given int32 arguments; its int32 result, or
  // -1 when an exception escaped. The chain's head is the same after as
  // before.
  int32_t run(const char* name, std::vector<int32_t> args = {}) {
    VexaMethod* method = vexa_class_get_method_from_name(vexa_class_from_name(fixture, "NativeFrames", "Calls"), name,
                                                         static_cast<int>(args.size()));
    EXPECT_NE(method, nullptr) << name;
    if (!method)
      return -1;
    std::vector<void*> params;
    for (int32_t& arg : args)
      params.push_back(&arg);
    VexaLMF* before = vexa_tls_get_jit_tls()->lmf;
    seen.expected_previous = before;
    VexaObject* escaped = nullptr;
    VexaObject* result = nullptr;
    {
      ManagedScope scope;
      result = vexa_runtime_invoke(method, nullptr, params.data(), &escaped);
    }
    EXPECT_EQ(vexa_tls_get_jit_tls()->lmf, before) << name;
    if (escaped || !result)
      return -1;
    return *static_cast<int32_t*>(vexa_object_unbox(result));
  }
};

TEST_F(NativeFrames, TheNativeFunctionRunsUnderTheWrappersRecordAndSeesItsManagedCaller) {
  struct Case {
    const char* caller;
    int32_t result;
  };
  for (const Case& c : {Case{"CallReturn", 7}, Case{"CatchRaised", 1}}) {
    SCOPED_TRACE(c.caller);
    seen = Seen{};
    EXPECT_EQ(run(c.caller), c.result);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_TRUE(seen.all_linked);
    EXPECT_NE(std::find(seen.managed_frames.begin(), seen.managed_frames.end(), std::string(c.caller)),
              seen.managed_frames.end());
  }
}

// Each catch must leave the chain as the call found it: a head left on the
// popped record would link the next call's record to itself.
TEST_F(NativeFrames, RaisingFromNativeCodeAThousandTimesLeavesTheChainAsItWas) {
  EXPECT_EQ(run("CatchRaisedTimes", {1000}), 1000);
  EXPECT_EQ(seen.calls, 1000);
  EXPECT_TRUE(seen.all_linked);
  // The chain still serves a call after the loop.
  EXPECT_EQ(run("CallReturn"), 7);
  EXPECT_TRUE(seen.all_linked);
}

// Frames of code shared over reference types are named by the instantiation
// they run for, read from the generic context each frame keeps: the receiver
// of an instance method, the method context of a generic method.
TEST_F(NativeFrames, FrameInfoNamesTheInstantiationOfSharedFrames) {
  EXPECT_EQ(run("FromSharedCode"), 7);
  ASSERT_EQ(frame_info_methods.size(), 4u);
  EXPECT_NE(frame_info_methods[0].find("FrameInfo"), std::string::npos) << "the platform invoke's own frame";
  EXPECT_EQ(frame_info_methods[1], "NativeFrames.Holder`1<string>:Where ()");
  EXPECT_EQ(frame_info_methods[2], "NativeFrames.Calls:Generic<string> ()");
  EXPECT_EQ(frame_info_methods[3], "NativeFrames.Calls:FromSharedCode ()");
}

}  // namespace
