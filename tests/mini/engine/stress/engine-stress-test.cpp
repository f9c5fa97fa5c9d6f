// Concurrency of the engine: the slot-trampoline array grown while four
// threads read it, and two threads compiling one method publish one body.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "../engine-fixture.h"
#include "fake-codegen-backend.h"
#include "fake-engine-seams.h"
#include "fake-front-end.h"
#include "metadata/types/method-queries.h"
#include "metadata/typesystem/attached-thread.h"
#include "mini/engine/seams/compile-entry.h"
#include "mini/engine/seams/compile-pipeline.h"
#include "mini/engine/seams/jit-thread-state.h"

namespace {

namespace seams = fake_engine_seams;

// Four readers fetch trampolines for low slots while this thread requests ever higher ones, so the
// array grows under them. A reader given a wrong entry sees a pointer whose tag or slot number is
// off and counts it; the count is checked once, after the joins.
TEST(EngineStress, SlotTrampolineArrayGrowsUnderFourReaders) {
  engine_test::runtime_tables();
  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 4; ++r) {
    readers.emplace_back([&, r] {
      int slot = -VEXA_IMT_SIZE + r;
      while (!stop.load(std::memory_order_relaxed)) {
        void* tramp = mini_get_vtable_trampoline(nullptr, slot);
        // The pointer carries a kind tag and, in its low 32 bits, the slot; truncating to int32_t
        // gives back negative slots too.
        if (seams::tag_of(tramp) != seams::kSpecificTrampoline || (int32_t)(uintptr_t)tramp != slot)
          wrong++;
        slot = slot > 4000 ? -VEXA_IMT_SIZE : slot + 7;
      }
    });
  }
  for (int slot = 0; slot < 20000; slot += 97)
    EXPECT_EQ((int32_t)(uintptr_t)mini_get_vtable_trampoline(nullptr, slot), slot);
  stop = true;
  for (auto& t : readers)
    t.join();
  EXPECT_EQ(wrong.load(), 0);
  // The last slot requested is 206 * 97 = 19982, so the size has to reach past it.
  EXPECT_GE(mini_vtable_trampolines_size(), 20000);
}

// Both threads go through the inner compile entry, and each round must add exactly one discarded
// body: both compile, one body is published, and the loser returns the winner's pointer.
TEST(EngineStress, TwoThreadsCompilingOneMethodPublishOneBody) {
  engine_test::runtime_tables();
  fake_backend::FakeBackend backend;
  fake_front_end::Scripts scripts;
  for (int round = 0; round < 20; ++round) {
    // A method from a fresh image has no body published by an earlier round.
    VexaMethod* method = nullptr;
    ts_test::attached([&] {
      VexaImage* image = ts_test::fresh_fixture("EngineFixture.dll");
      method = vexa_class_get_method_from_name(ts_test::find(image, "E.Natives"), "Hello", 0);
    }).join();
    fake_front_end::Script s;
    s.ir = "BB0: in() out(BB1)\n  R16 <- iconst 1\n  br BB1\nBB1: in(BB0) out()\n";
    scripts.set(method, s);
    int32_t discarded = __atomic_load_n(&vexa_jit_stats.discarded_code, __ATOMIC_RELAXED);
    void* code[2] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
      threads.push_back(ts_test::attached([&, t] {
        VexaError error;
        code[t] = vexa_jit_compile_method_inner(method, 0, &error);
      }));
    for (auto& t : threads)
      t.join();
    ASSERT_NE(code[0], nullptr);
    EXPECT_EQ(code[0], code[1]);
    EXPECT_EQ(__atomic_load_n(&vexa_jit_stats.discarded_code, __ATOMIC_RELAXED), discarded + 1);
  }
}

}  // namespace
