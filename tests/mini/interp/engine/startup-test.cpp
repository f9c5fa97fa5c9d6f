// Start-up installs the interpreter's table once, behind the interface
// version; the interpreter method records: one per method, looked up
// without creating, forgotten when a dynamic method goes; the management
// operations over them; and the neutral answers of an idle thread.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <thread>

#include "metadata/loader/memory-manager.h"
#include "mini/base/ee-callbacks.h"
#include "mini/engine/seams/jit-thread-state.h"
#include "mini/amd64/exceptions.h"
#include "mini/interp/interp-internals.h"
#include "mini/interp/interp.h"
#include "support/test-types.h"

namespace {

VexaMethod* plain_method() { return test_types::method("T.Methods", "Plain"); }

TEST(InterpStartupDeathTest, InstallsTheTableOnceWithItsOptions) {
  EXPECT_EXIT(
      {
        vexa_ee_interp_init("-tiering,jit=Foo");
        bool ok = vexa_interp_callbacks_pointer == vexa_interp_callbacks && vexa_interp_opt == 0x2F &&
                  vexa_interp_jit_classes && !vexa_interp_only_classes;
        // Slot 30 replaces the mask.
        vexa_interp_callbacks_pointer->set_optimizations(3);
        ok = ok && vexa_interp_opt == 3;
        exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_DEATH(
      {
        vexa_ee_interp_init(nullptr);
        vexa_ee_interp_init(nullptr);
      },
      "!interp_init_done");
}

TEST(InterpMethods, LookupCreatesNothingAndGetCreatesOnce) {
  VexaMethod* method = test_types::method("T.Methods", "Marked");
  ASSERT_NE(method, nullptr);
  const VexaEECallbacks* table = vexa_interp_callbacks;
  table->free_method(method);  // whatever another test left
  EXPECT_EQ(table->find_jit_info(method), nullptr);
  EXPECT_EQ(interp_lookup_imethod(method), nullptr);

  auto* imethod = static_cast<InterpMethod*>(table->get_interp_method(method));
  ASSERT_NE(imethod, nullptr);
  EXPECT_EQ(imethod->method, method);
  EXPECT_EQ(imethod->code_type, IMETHOD_CODE_UNKNOWN);
  EXPECT_EQ(imethod->param_count, 0u);
  EXPECT_EQ(imethod->hasthis, 0u);
  EXPECT_EQ(imethod->rtype->type, VEXA_TYPE_VOID);
  EXPECT_EQ(interp_lookup_imethod(method), imethod);
  EXPECT_EQ(vexa_interp_get_imethod(method), imethod);

  table->free_method(method);
  EXPECT_EQ(interp_lookup_imethod(method), nullptr);
}

TEST(InterpMethods, RacingThreadsGetTheSameRecord) {
  VexaMethod* method = plain_method();
  ASSERT_NE(method, nullptr);
  vexa_interp_callbacks->free_method(method);
  InterpMethod* seen[4] = {};
  std::thread threads[4];
  for (int i = 0; i < 4; i++) threads[i] = std::thread([&, i] { seen[i] = vexa_interp_get_imethod(method); });
  for (std::thread& t : threads) t.join();
  for (InterpMethod* m : seen) EXPECT_EQ(m, seen[0]);
  vexa_interp_callbacks->free_method(method);
}

void count_sentinel(VexaJitInfo* ji, void* data) {
  auto* hits = static_cast<std::pair<VexaJitInfo*, int>*>(data);
  if (ji == hits->first) hits->second++;
}

TEST(InterpMethods, VisitingAndInvalidatingTheRecords) {
  VexaMethod* method = plain_method();
  InterpMethod* imethod = vexa_interp_get_imethod(method);
  auto* sentinel = reinterpret_cast<VexaJitInfo*>(&imethod);
  imethod->jinfo = sentinel;
  imethod->transformed = 1;
  std::pair<VexaJitInfo*, int> hits{sentinel, 0};
  vexa_interp_callbacks->jit_info_foreach(reinterpret_cast<void*>(&count_sentinel), &hits);
  EXPECT_EQ(hits.second, 1);
  EXPECT_EQ(vexa_interp_callbacks->find_jit_info(method), sentinel);
  VexaError error;
  error_init(&error);
  EXPECT_EQ(vexa_interp_callbacks->compile_interp_method(method, &error), sentinel);
  EXPECT_TRUE(is_ok(&error));

  vexa_interp_callbacks->invalidate_transformed();
  EXPECT_EQ(imethod->transformed, 0);
  vexa_interp_callbacks->free_method(method);
}

// A discarded error is reset; a thread the interpreter never ran on has
// nothing pending and no frame to show.
TEST(InterpMethods, IdleThreadAnswersNeutrally) {
  VexaMethod* method = plain_method();
  const VexaEECallbacks* table = vexa_interp_callbacks;
  VexaError error;
  error_init(&error);
  vexa_error_set_not_supported(&error, "%s", "dropped");
  vexa_interp_error_cleanup(&error);
  EXPECT_TRUE(is_ok(&error));
  // A thread whose interpreter has not run has no exception pending and no
  // frame to show.
  VexaJitTlsData jit_tls{};
  int pending = 1;
  table->get_resume_state(&jit_tls, &pending, nullptr, nullptr);
  EXPECT_EQ(pending, 0);
  void* iter = nullptr;
  VexaStackFrameInfo frame;
  EXPECT_EQ(table->frame_iter_next(&iter, &frame), 0);
  table->free_method(method);
}

}  // namespace
