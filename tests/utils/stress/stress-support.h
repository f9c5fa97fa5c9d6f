// Helpers of the multi-threaded stress tests: a start barrier and a time
// budget, so every test stays within a few seconds also under ThreadSanitizer.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "utils/critical-region.h"
#include "utils/hazard-pointer.h"

namespace vexa_stress {

// Runs body(thread index) on n threads that start together; each thread has a small id.
inline void run_threads(int n, const std::function<void(int)>& body) {
  vexa_thread_smr_init();
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < n; ++i)
    threads.emplace_back([&, i] {
      vexa_thread_info_register_small_id();
      ready.fetch_add(1);
      while (ready.load() < n) std::this_thread::yield();
      body(i);
    });
  for (auto& t : threads) t.join();
}

// True until the budget has elapsed, and at least min_rounds times.
class Budget {
 public:
  explicit Budget(std::chrono::milliseconds limit, long min_rounds = 100)
      : end_(std::chrono::steady_clock::now() + limit), min_rounds_(min_rounds) {}
  bool more() { return ++rounds_ <= min_rounds_ || std::chrono::steady_clock::now() < end_; }

 private:
  std::chrono::steady_clock::time_point end_;
  long min_rounds_;
  long rounds_ = 0;
};

constexpr auto kBudget = std::chrono::milliseconds(700);

}  // namespace vexa_stress
