// The thread registry's hooks inside the whole runtime, started as the test
// host starts it: they are the runtime services' own. A native thread that
// entered managed code and ends without leaving it is detached from the
// runtime by the registry's detach hook (its thread object stopped and out
// of the thread table); an address outside compiled code is no critical
// region. An exception escaping a runtime thread's code is reported as an
// entry point's is and then ends the process.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <thread>

#include "host-runtime-tests.h"
#include "metadata/diagnostics/runtime-services.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/exceptions.h"
#include "metadata/threads/thread-attach.h"
#include "metadata/threads/thread-callbacks.h"
#include "metadata/threads/thread-name.h"
#include "metadata/threads/thread-object.h"
#include "metadata/threads/thread-record.h"
#include "metadata/threads/unhandled-exception-report.h"
#include "utils/collector-services.h"
#include "utils/thread-hooks.h"

namespace {

const auto* const runtime =
    host_runtime::open_before_tests(VEXA_CORLIB_DIR, VEXA_CORLIB_DIR "/System.Private.CoreLib.dll");

TEST(ThreadCallbacksExec, AThreadEndingWithoutDetachingIsDetachedByTheRegistry) {
  VexaGCHandle handle = nullptr;
  uint64_t id = 0;
  bool listed = false;
  std::thread([&] {
    VexaInternalThread* t = vexa_thread_internal_attach_current();
    handle = vexa_gchandle_new_internal(&t->obj, false);
    id = t->native_id;
    listed = vexa_threads_lookup(id) == t;
  }).join();  // ends still attached
  ASSERT_NE(handle, nullptr);
  auto* t = reinterpret_cast<VexaInternalThread*>(vexa_gchandle_get_target_internal(handle));
  EXPECT_TRUE(listed);
  EXPECT_EQ(vexa_threads_lookup(id), nullptr);
  EXPECT_TRUE(vexa_thread_test_state(t, VEXA_THREAD_STATE_STOPPED));
  vexa_thread_free_internal(t);  // what its finaliser does
  vexa_gchandle_free_internal(handle);
}

TEST(ThreadCallbacksExec, AnAddressOutsideCompiledCodeIsNoCriticalRegion) {
  VexaThreadInfoCallbacks* callbacks = vexa_thread_info_get_callbacks();
  ASSERT_EQ(callbacks->ip_in_critical_region, vexa_thread_ip_in_critical_region);
  EXPECT_FALSE(callbacks->ip_in_critical_region(reinterpret_cast<void*>(&vexa_thread_ip_in_critical_region)));
}

// The runtime's start-up registered the report: with nobody listening to
// AppContext.UnhandledException the exception is printed, the exit code
// becomes 255 and the default hook ends the process with it. Runs in a
// fresh process that starts the runtime again.
TEST(ThreadCallbacksExecDeathTest, AnUnhandledExceptionIsReportedThenEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char* options = getenv("ASAN_OPTIONS");
  std::string child = options ? options : "";
  setenv("ASAN_OPTIONS", (child + (child.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
  EXPECT_EXIT(
      {
        host_runtime::ManagedScope scope;
        vexa_environment_exitcode_set(0);
        VexaObject* exc = vexa_exception_from_name_msg(vexa_get_corlib(), "System", "InvalidOperationException",
                                                       "the finaliser failed");
        vexa_thread_internal_unhandled_exception(exc);
        fprintf(stderr, "returned\n");
        _exit(3);
      },
      testing::ExitedWithCode(255),
      "Unhandled Exception:\nSystem.InvalidOperationException: the finaliser failed(.|\n)*"
      "FATAL UNHANDLED EXCEPTION: System.InvalidOperationException: the finaliser failed");
}

}  // namespace
