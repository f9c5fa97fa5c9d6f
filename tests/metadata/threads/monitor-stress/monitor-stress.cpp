// Concurrency stress of monitors (run under ThreadSanitizer too): counters
// kept exact under one monitor, with nesting, with entrants that are
// interrupted but may not stop, and with waits and pulses handing a token
// round; hashes racing inflation agree on one value.
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "../monitor-fixture.h"

namespace {

using monitor_test::Obj;

class MonitorStress : public testing::Test {
 protected:
  void SetUp() override { monitor_test::init(); }
};

void enter(VexaObject* obj, bool allow_interruption = false) {
  ASSERT_EQ(vexa_monitor_try_enter_internal(obj, VEXA_INFINITE_WAIT, allow_interruption), 1);
}
void leave(VexaObject* obj) {
  VexaError error;
  error_init(&error);
  vexa_monitor_exit_internal(obj, &error);
  ASSERT_TRUE(is_ok(&error));
}

TEST_F(MonitorStress, CountersUnderOneMonitorStayExact) {
  constexpr int kThreads = 8, kIncrements = 3000;
  Obj obj;
  int64_t counter = 0;  // guarded by the monitor only
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; t++) {
    threads.push_back(monitor_test::registered([&, t] {
      for (int i = 0; i < kIncrements; i++) {
        enter(obj.p());
        if (t % 2) enter(obj.p());  // half of them nest one level
        counter++;
        if (t % 2) leave(obj.p());
        leave(obj.p());
      }
    }));
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, int64_t{kThreads} * kIncrements);
}

TEST_F(MonitorStress, InterruptedEntrantsThatMayNotStopKeepTheCountExact) {
  constexpr int kThreads = 4, kIncrements = 2000;
  Obj obj;
  int64_t counter = 0;
  std::atomic<int> done{0};
  std::vector<std::atomic<VexaThreadInfo*>> infos(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; t++) {
    threads.push_back(monitor_test::registered([&, t] {
      infos[t] = vexa_thread_info_current();
      for (int i = 0; i < kIncrements; i++) {
        enter(obj.p());
        counter++;
        leave(obj.p());
      }
      // Wait for the interrupter to stop before leaving the registry.
      done++;
      while (done.load() < kThreads + 1) std::this_thread::yield();
      vexa_thread_info_clear_self_interrupt();
      infos[t] = nullptr;
    }));
  }
  std::thread interrupter([&] {
    while (done.load() < kThreads) {
      for (auto& info : infos)
        if (VexaThreadInfo* i = info.load()) monitor_test::interrupt(i);
      std::this_thread::yield();
    }
    done++;
  });
  for (auto& t : threads) t.join();
  interrupter.join();
  EXPECT_EQ(counter, int64_t{kThreads} * kIncrements);
}

TEST_F(MonitorStress, WaitAndPulseHandATokenRound) {
  constexpr int kThreads = 4, kRounds = 300;
  Obj obj;
  int turn = 0;  // whose turn it is, guarded by the monitor
  int64_t passes = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; t++) {
    threads.push_back(monitor_test::registered([&, t] {
      VexaError error;
      error_init(&error);
      enter(obj.p());
      for (int r = 0; r < kRounds; r++) {
        while (turn != t) vexa_monitor_wait_checked(obj.p(), VEXA_INFINITE_WAIT, false, &error);
        passes++;
        turn = (turn + 1) % kThreads;
        vexa_monitor_pulse(obj.p(), true, &error);
      }
      leave(obj.p());
      EXPECT_TRUE(is_ok(&error));
    }));
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(passes, int64_t{kThreads} * kRounds);
}

TEST_F(MonitorStress, HashesRacingInflationAgree) {
  constexpr int kRounds = 200, kHashers = 3;
  for (int r = 0; r < kRounds; r++) {
    Obj obj;
    std::atomic<bool> go{false};
    std::vector<int32_t> hashes(kHashers + 1);
    std::vector<std::thread> threads;
    for (int t = 0; t < kHashers; t++) {
      threads.push_back(monitor_test::registered([&, t] {
        while (!go) std::this_thread::yield();
        hashes[t] = vexa_object_hash_internal(obj.p());
      }));
    }
    threads.push_back(monitor_test::registered([&] {
      while (!go) std::this_thread::yield();
      enter(obj.p());
      hashes[kHashers] = vexa_object_hash_internal(obj.p());  // hash of a lock it holds
      leave(obj.p());
    }));
    go = true;
    for (auto& t : threads) t.join();
    for (int32_t h : hashes) ASSERT_EQ(h, hashes[0]) << "round " << r;
    ASSERT_EQ(vexa_object_try_get_hash_internal(obj.p()), hashes[0]);
  }
}

}  // namespace
