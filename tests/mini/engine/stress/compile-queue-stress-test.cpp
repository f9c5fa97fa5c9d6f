// The compile queue between threads: a waiter takes the first thread's body,
// a thread already compiling never waits, and a waiter that times out
// compiles in parallel while one body is published.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "../engine-fixture.h"
#include "fake-codegen-backend.h"
#include "fake-front-end.h"
#include "metadata/types/method-queries.h"
#include "metadata/typesystem/attached-thread.h"
#include "mini/engine/seams/compile-entry.h"
#include "mini/engine/seams/compile-pipeline.h"
#include "mini/engine/compile-queue.h"

namespace {

using Clock = std::chrono::steady_clock;

// The first translation waits until the expected number of threads wait for
// it, then takes as long again as the test asks; later ones are quick.
std::atomic<int> translate_ms{0};
std::atomic<int> translations_started{0};
std::atomic<int> waiters_expected{0};
int32_t waited_baseline;

int32_t waited_others() {
  MiniCompileQueueStats stats;
  mini_compile_queue_stats(&stats);
  return stats.waited_others;
}

void slow_blocks(VexaCompile* cfg) {
  if (translations_started++ == 0) {
    Clock::time_point give_up = Clock::now() + std::chrono::seconds(10);
    while (waited_others() < waited_baseline + waiters_expected.load() && Clock::now() < give_up)
      std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(translate_ms.load()));
  }
  fake_front_end::Script plain;
  plain.ir = "BB0: in() out(BB1)\n  R16 <- iconst 1\n  br BB1\nBB1: in(BB0) out()\n";
  fake_front_end::build(cfg, plain);
}

// A method of a fresh fixture image: nothing compiled it yet.
VexaMethod* fresh_method(const char* name) {
  VexaMethod* method = nullptr;
  ts_test::attached([&] {
    VexaImage* image = ts_test::fresh_fixture("EngineFixture.dll");
    method = vexa_class_get_method_from_name(ts_test::find(image, "E.Natives"), name, 0);
  }).join();
  return method;
}

void wait_until_started(int count) {
  while (translations_started.load() < count)
    std::this_thread::yield();
}

struct Row {
  const char* what;
  int translate_ms;          // how long the first translation takes once the other thread waits
  int expected_translations; // translations of the method in all
  bool waiter_times_out;
};

// Two threads ask for one method; the second asks while the first translates.
TEST(CompileQueue, SecondThreadWaitsOrCompilesInParallel) {
  engine_test::runtime_tables();
  fake_backend::FakeBackend backend;
  fake_front_end::Scripts scripts;
  const Row rows[] = {
      {"the first finishes within the wait", 50, 1, false},
      {"the first takes longer than the wait", VEXA_COMPILE_QUEUE_WAIT_MS + 400, 2, true},
  };
  for (const Row& row : rows) {
    VexaMethod* method = fresh_method("Quiet");
    ASSERT_NE(method, nullptr);
    fake_front_end::Script s;
    s.build_blocks = slow_blocks;
    scripts.set(method, s);
    translate_ms = row.translate_ms;
    translations_started = 0;
    waiters_expected = 1;
    waited_baseline = waited_others();
    MiniCompileQueueStats before;
    mini_compile_queue_stats(&before);
    int32_t discarded = __atomic_load_n(&vexa_jit_stats.discarded_code, __ATOMIC_RELAXED);

    void* code[2] = {};
    std::thread first = ts_test::attached([&] {
      VexaError error;
      code[0] = vexa_jit_compile_method(method, &error);
      EXPECT_TRUE(is_ok(&error));
    });
    wait_until_started(1);
    std::thread second = ts_test::attached([&] {
      VexaError error;
      code[1] = vexa_jit_compile_method(method, &error);
      EXPECT_TRUE(is_ok(&error));
    });
    first.join();
    second.join();

    MiniCompileQueueStats after;
    mini_compile_queue_stats(&after);
    ASSERT_NE(code[0], nullptr) << row.what;
    EXPECT_EQ(code[0], code[1]) << row.what;
    EXPECT_EQ(scripts.translations(method), row.expected_translations) << row.what;
    EXPECT_EQ(after.waited_others, before.waited_others + 1) << row.what;
    EXPECT_EQ(after.wakeups_or_timeouts - before.wakeups_or_timeouts, row.waiter_times_out ? 1 : 0) << row.what;
    EXPECT_EQ(__atomic_load_n(&vexa_jit_stats.discarded_code, __ATOMIC_RELAXED) - discarded,
              row.waiter_times_out ? 1 : 0)
        << row.what;
    // The published body is the one a later request gets without compiling.
    EXPECT_EQ(vexa_jit_find_compiled_method(method), code[0]) << row.what;
  }
}

// A thread with a compilation of its own in progress joins another thread's
// compilation of a second method at once instead of waiting for it.
TEST(CompileQueue, ThreadAlreadyCompilingNeverWaits) {
  engine_test::runtime_tables();
  VexaMethod* outer = fresh_method("Quiet");
  VexaMethod* inner = fresh_method("Hello");
  std::atomic<bool> inner_taken{false}, release_inner{false};
  std::thread other = ts_test::attached([&] {
    EXPECT_TRUE(mini_compile_queue_enter(inner));
    inner_taken = true;
    while (!release_inner)
      std::this_thread::yield();
    mini_compile_queue_release(inner);
  });
  while (!inner_taken)
    std::this_thread::yield();

  MiniCompileQueueStats before;
  mini_compile_queue_stats(&before);
  std::thread nested = ts_test::attached([&] {
    ASSERT_TRUE(mini_compile_queue_enter(outer));
    Clock::time_point start = Clock::now();
    EXPECT_TRUE(mini_compile_queue_enter(inner));  // compiles in parallel
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(VEXA_COMPILE_QUEUE_WAIT_MS / 2));
    EXPECT_EQ(mini_compile_queue_active_jit_methods(), 2);
    mini_compile_queue_release(inner);
    mini_compile_queue_release(outer);
    EXPECT_EQ(mini_compile_queue_active_jit_methods(), 0);
  });
  nested.join();
  release_inner = true;
  other.join();
  MiniCompileQueueStats after;
  mini_compile_queue_stats(&after);
  EXPECT_EQ(after.waited_others, before.waited_others);
  EXPECT_EQ(after.parallel_jobs, before.parallel_jobs + 1);
  // The entry is gone once both released: a new request compiles at once.
  std::thread again = ts_test::attached([&] {
    EXPECT_TRUE(mini_compile_queue_enter(inner));
    mini_compile_queue_release(inner);
  });
  again.join();
}

// Many threads racing for one method: one translation, one body, every
// thread gets it (the translation is slow enough for all to queue).
TEST(CompileQueue, ManyThreadsShareOneCompilation) {
  engine_test::runtime_tables();
  fake_backend::FakeBackend backend;
  fake_front_end::Scripts scripts;
  VexaMethod* method = fresh_method("Quiet");
  fake_front_end::Script s;
  s.build_blocks = slow_blocks;
  scripts.set(method, s);
  constexpr int kThreads = 6;
  translate_ms = 0;
  translations_started = 0;
  waiters_expected = kThreads - 1;
  waited_baseline = waited_others();
  void* code[kThreads] = {};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.push_back(ts_test::attached([&, t] {
      VexaError error;
      code[t] = vexa_jit_compile_method(method, &error);
    }));
  for (auto& t : threads)
    t.join();
  EXPECT_EQ(scripts.translations(method), 1);
  for (int t = 0; t < kThreads; ++t)
    EXPECT_EQ(code[t], code[0]) << t;
  EXPECT_NE(code[0], nullptr);
}

}  // namespace
