// The tracing internal calls over the event-pipe stub, and over a recording
// copy of its table where a test needs to see what reaches the component.
#include <gtest/gtest.h>

#include <string>

#include "metadata/image/components.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object.h"
#include "metadata/services/icalls-event-pipe.h"
#include "object-fixture.h"

namespace {

// What the recording table saw.
struct Seen {
  int enables = 0;
  // An input, not a record: the test sets what the replaced activity entry returns.
  int activity_answer = 0;
  // Starts at -1, which is neither of the translated values 0 and 1, so a call that never arrived
  // can't pass for one.
  int enqueue_flag = -1;
  std::string enable_path;
  int32_t enable_session_kind = -1;
};
// Global because the replacement entries are lambdas without captures, which alone convert to the
// table's plain function pointers; they can't reach the fixture object.
Seen seen;

// Prepares a recording copy of the component's table but leaves the stub in place; a test that
// wants to observe calls must first call record().
class EventPipeIcalls : public obj_test::HandleScopeTest {
 protected:
  void SetUp() override {
    HandleScopeTest::SetUp();
    stub_ = vexa_component_event_pipe_private_ptr;
    // Copies the whole table, so entries not replaced below still behave as the stub's.
    recording_ = *stub_;
    // The record outlives each fixture object, so it is reset before every test.
    seen = Seen{};
    recording_.enable = [](const char* path, uint32_t, const void*, uint32_t, int32_t kind, int32_t, int, void*, void*,
                           void*) -> uint64_t {
      seen.enables++;
      // Copied into a string so it can be compared after the call; the marker tells a null path
      // from an empty one.
      seen.enable_path = path ? path : "<null>";
      seen.enable_session_kind = kind;
      return 42;
    };
    recording_.thread_ctrl_activity_id = [](int32_t, uint8_t*, uint32_t length) {
      EXPECT_EQ(length, 16u);
      return seen.activity_answer;
    };
    recording_.write_event_threadpool_io_enqueue = [](void*, void*, int flag, uint16_t) {
      seen.enqueue_flag = flag;
      return 1;
    };
  }
  void TearDown() override {
    // Must be put back before the fixture goes away, or the global pointer would be left pointing
    // into a destroyed object.
    vexa_component_event_pipe_private_ptr = stub_;
    HandleScopeTest::TearDown();
  }
  void record() { vexa_component_event_pipe_private_ptr = &recording_; }

  VexaComponentEventPipe* stub_ = nullptr;
  VexaComponentEventPipe recording_{};
};

// Runs without record(), so these answers come from the stub itself.
TEST_F(EventPipeIcalls, StubAnswersSessionsProvidersAndNoEvents) {
  char providers[16] = {};
  const uint64_t session = ves_icall_System_Diagnostics_Tracing_EventPipeInternal_Enable(nullptr, 0, 8, providers, 1);
  EXPECT_NE(session, 0u);
  EXPECT_EQ(ves_icall_System_Diagnostics_Tracing_EventPipeInternal_GetNextEvent(session, nullptr), 0);

  VexaError error;
  // The length, 8, counts UTF-16 units, not bytes.
  VexaObjectHandle name = vexa_string_new_utf16_handle(reinterpret_cast<const uint16_t*>(u"Provider"), 8, &error);
  ASSERT_TRUE(is_ok(&error));
  const intptr_t provider =
      ves_icall_System_Diagnostics_Tracing_EventPipeInternal_CreateProvider(name, nullptr, nullptr, &error);
  EXPECT_TRUE(is_ok(&error));
  EXPECT_NE(provider, 0);
  EXPECT_NE(ves_icall_System_Diagnostics_Tracing_EventPipeInternal_DefineEvent(provider, 1, 0, 0, 4, nullptr, 0), 0);
  EXPECT_EQ(ves_icall_System_Diagnostics_Tracing_EventPipeInternal_GetProvider(nullptr), 0);

  // A missing name comes in two forms, a null handle and a handle that holds a null object; both
  // must give the same argument-null error.
  for (VexaObjectHandle missing : {VexaObjectHandle{nullptr}, vexa_handle_new(nullptr, nullptr)}) {
    error_init(&error);
    EXPECT_EQ(ves_icall_System_Diagnostics_Tracing_EventPipeInternal_CreateProvider(missing, nullptr, nullptr, &error), 0);
    EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_ARGUMENT_NULL);
    vexa_error_cleanup(&error);
  }
}

TEST_F(EventPipeIcalls, EnableRefusesBadConfigurationsWithoutTheComponent) {
  record();
  char providers[16] = {};
  // Each row spoils one argument of an otherwise acceptable call, so a refusal can be traced to
  // that argument. Session 0 means refused.
  struct Case {
    const char* what;
    int32_t format;
    uint32_t buffer_mb;
    const void* providers;
    uint32_t count;
  } refused[] = {
      {"format 3", 3, 8, providers, 1},
      {"no buffer", 0, 0, providers, 1},
      {"no providers", 0, 8, providers, 0},
      {"null providers", 0, 8, nullptr, 1},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ves_icall_System_Diagnostics_Tracing_EventPipeInternal_Enable(nullptr, c.format, c.buffer_mb,
                                                                             c.providers, c.count),
              0u);
  }
  // The refusals happened before the component: its enable entry was never reached.
  EXPECT_EQ(seen.enables, 0);
  // A file session gets its path in UTF-8; none streams to a listener.
  EXPECT_EQ(ves_icall_System_Diagnostics_Tracing_EventPipeInternal_Enable(
                reinterpret_cast<const uint16_t*>(u"trace-\u00e9.nettrace"), 2, 8, providers, 1),
            42u);
  // The UTF-16 unit U+00E9 becomes the two bytes C3 A9.
  EXPECT_EQ(seen.enable_path, "trace-\xc3\xa9.nettrace");
  EXPECT_EQ(seen.enable_session_kind, 0);
  EXPECT_EQ(ves_icall_System_Diagnostics_Tracing_EventPipeInternal_Enable(nullptr, 2, 8, providers, 1), 42u);
  EXPECT_EQ(seen.enable_path, "<null>");
  // The session kind follows from the path alone: 0 with a path, 1 without, all other arguments
  // being equal.
  EXPECT_EQ(seen.enable_session_kind, 1);
}

TEST_F(EventPipeIcalls, ActivityControlAndEnqueueFlagAreTranslated) {
  record();
  uint8_t id[16] = {};
  seen.activity_answer = 0;  // the component failed
  // The internal call turns the component's answer round: 0 from the component becomes 1 for the
  // caller, and 1 becomes 0.
  EXPECT_EQ(ves_icall_System_Diagnostics_Tracing_EventPipeInternal_EventActivityIdControl(1, id), 1);
  seen.activity_answer = 1;
  EXPECT_EQ(ves_icall_System_Diagnostics_Tracing_EventPipeInternal_EventActivityIdControl(1, id), 0);
  // The managed bool must reach the component as exactly 1 or 0.
  ves_icall_System_Diagnostics_Tracing_NativeRuntimeEventSource_LogThreadPoolIOEnqueue(nullptr, nullptr, true, 0);
  EXPECT_EQ(seen.enqueue_flag, 1);
  ves_icall_System_Diagnostics_Tracing_NativeRuntimeEventSource_LogThreadPoolIOEnqueue(nullptr, nullptr, false, 0);
  EXPECT_EQ(seen.enqueue_flag, 0);
}

TEST_F(EventPipeIcalls, RuntimeCountersAnswerHere) {
  EXPECT_GE(ves_icall_System_Diagnostics_Tracing_EventPipeInternal_GetRuntimeCounterValue(0), 1u);  // the core library
  // Ids such as 9 and -1 answer 0 and raise no error.
  EXPECT_EQ(ves_icall_System_Diagnostics_Tracing_EventPipeInternal_GetRuntimeCounterValue(9), 0u);
  EXPECT_EQ(ves_icall_System_Diagnostics_Tracing_EventPipeInternal_GetRuntimeCounterValue(-1), 0u);
}

}  // namespace
