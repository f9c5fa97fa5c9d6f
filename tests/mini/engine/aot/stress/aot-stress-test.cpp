// Threads asking one AOT module for the same methods and code addresses at
// once: each method's record is applied once and every thread gets the same
// code, and the sorted method table built by racing threads is one table.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "mini/engine/aot/aot-methods.h"
#include "tests/mini/engine/aot/aot-probe.h"

namespace {

TEST(AotStress, ConcurrentLookupsAgree) {
  uint32_t answer, twice;
  {
    aot_test::Probe probe(nullptr, nullptr, false);
    answer = (probe.method("Answer")->token & 0xffffff) - 1;
    twice = (probe.method("Twice")->token & 0xffffff) - 1;
  }
  for (int round = 0; round < 4; ++round) {
    aot_test::Probe served(
        [&](aot_test::ImageSpec& s) {
          s.methods[answer] = aot_test::kReturn42;
          s.methods[twice] = {0x8d, 0x04, 0x3f, 0xc3};  // lea eax, [rdi + rdi]; ret
        },
        nullptr);
    VexaAotModule* amodule = served.module();
    ASSERT_NE(amodule, nullptr) << aot_test::joined(served.log);
    VexaMethod* methods[2] = {served.method("Answer"), served.method("Twice")};
    constexpr int kThreads = 6;
    std::atomic<int> ready{0};
    std::vector<void*> codes(kThreads * 2);
    std::vector<VexaJitInfo*> infos(kThreads * 2);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        ready.fetch_add(1);
        while (ready.load() < kThreads) {
        }
        for (int m = 0; m < 2; ++m) {
          int which = (t + m) % 2;
          VexaError error;
          error_init(&error);
          void* code = vexa_aot_get_method(methods[which], &error);
          codes[t * 2 + which] = code;
          infos[t * 2 + which] =
              code ? vexa_aot_find_jit_info(served.assembly->image, static_cast<uint8_t*>(code) + 1) : nullptr;
          vexa_error_cleanup(&error);
        }
      });
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t)
      for (int m = 0; m < 2; ++m) {
        ASSERT_NE(codes[t * 2 + m], nullptr);
        EXPECT_EQ(codes[t * 2 + m], codes[m]);
        ASSERT_NE(infos[t * 2 + m], nullptr);
        EXPECT_EQ(infos[t * 2 + m]->d.method, methods[m]);
      }
    EXPECT_EQ(reinterpret_cast<int (*)()>(codes[0])(), 42);
    EXPECT_EQ(reinterpret_cast<int (*)(int)>(codes[1])(21), 42);
    EXPECT_EQ(amodule->sorted_methods_len, 2);
  }
}

}  // namespace
