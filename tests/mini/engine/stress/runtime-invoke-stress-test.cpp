// Threads invoking one method for the first time race to build its invoke
// record: every call succeeds and one record stays cached.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "../engine-fixture.h"
#include "fake-engine-invoke.h"
#include "fake-engine-seams.h"
#include "fake-invoke-wrappers.h"
#include "metadata/types/method-queries.h"
#include "metadata/typesystem/attached-thread.h"
#include "mini/engine/jit-runtime-invoke.h"

namespace {

// Serves as the body of Twice, so a result of -x shows that the published function ran.
int32_t negate(int32_t x) { return -x; }

TEST(RuntimeInvokeStress, ThreadsRacingForOneRecordShareTheWinner) {
  engine_test::runtime_tables();
  // Only a method's first invocations can race to build its record, so each round takes the method
  // from a fresh image.
  for (int round = 0; round < 10; ++round) {
    VexaMethod* m = nullptr;
    ts_test::attached([&] {
      VexaImage* image = ts_test::fresh_fixture("EngineFixture.dll");
      m = vexa_class_get_method_from_name(ts_test::find(image, "E.Invoked"), "Twice", 1);
    }).join();
    ASSERT_NE(m, nullptr);
    engine_test::publish_body(m, reinterpret_cast<void*>(negate));
    // The wrapper's template arguments have to match negate: one int32_t in, one out.
    fake_engine_seams::set_runtime_invoke_wrapper(
        m, reinterpret_cast<void*>(fake_invoke::static_wrapper<int32_t, int32_t>));
    constexpr int kThreads = 4;
    int32_t results[kThreads] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.push_back(ts_test::attached([&, t] {
        // The argument is passed by address, so x must outlive the call. Counting from 1 keeps 0
        // free as the failure mark: thread 0 expects -1 and thread 3 expects -4.
        int32_t x = t + 1;
        void* params[] = {&x};
        VexaError error;
        VexaObject* boxed = vexa_jit_runtime_invoke(m, nullptr, params, nullptr, &error);
        results[t] = boxed && is_ok(&error) ? *static_cast<int32_t*>(vexa_object_unbox(boxed)) : 0;
      }));
    for (auto& t : threads)
      t.join();
    for (int t = 0; t < kThreads; ++t)
      EXPECT_EQ(results[t], -(t + 1));
  }
}

}  // namespace
