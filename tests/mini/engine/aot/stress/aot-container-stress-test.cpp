// Threads asking for a deduplicated instance while the container image is
// still to be loaded: one thread loads it, the others wait for that load's
// outcome, and every thread gets the container's code.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/mini/engine/aot/aot-container-fixture.h"

namespace {

TEST(AotContainerStress, ThreadsAskingWhileTheContainerLoadsShareOneModule) {
  aot_test::IdentityFtnptr identity;
  for (int round = 0; round < 4; ++round) {
    aot_test::ContainerFixture f;
    ASSERT_NE(f.served.module(), nullptr) << aot_test::joined(f.served.log);
    f.write(nullptr);
    constexpr int kThreads = 6;
    std::atomic<int> ready{0};
    std::vector<void*> codes(kThreads);
    std::vector<VexaAotModule*> containers(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        ready.fetch_add(1);
        while (ready.load() < kThreads) {
        }
        VexaError error;
        error_init(&error);
        // Half the threads ask for the module, half for the method's code.
        if (t % 2) containers[t] = vexa_aot_container_module(f.served.module());
        codes[t] = vexa_aot_get_method(f.id_int, &error);
        vexa_error_cleanup(&error);
      });
    for (std::thread& th : threads) th.join();
    VexaAotModule* container = vexa_aot_container_module(f.served.module());
    ASSERT_NE(container, nullptr);
    for (int t = 0; t < kThreads; ++t) {
      EXPECT_EQ(codes[t], reinterpret_cast<void*>(container->methods[8])) << "thread " << t;
      if (t % 2) {
        EXPECT_EQ(containers[t], container) << "thread " << t;
      }
    }
    EXPECT_EQ(reinterpret_cast<int (*)(int)>(codes[0])(21), 21);
  }
}

}  // namespace
