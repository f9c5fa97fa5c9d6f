// Threads racing the first calls of library functions bound at first use:
// every thread computes every answer at once, and each must get the
// published one (a binding that loses a race, or clobbers an argument
// register on the first call, gives another).
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <thread>
#include <vector>

namespace platform_test {

struct Answer {
  const char* what;
  std::string (*compute)();
  const char* expected;
};

template <size_t N>
void expect_racing_threads_get_the_answers(const Answer (&answers)[N]) {
  constexpr int kThreads = 8;
  std::vector<std::vector<std::string>> results(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; t++)
    threads.emplace_back([&, t] {
      for (const Answer& answer : answers) results[t].push_back(answer.compute());
    });
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; t++)
    for (size_t i = 0; i < N; i++) EXPECT_EQ(results[t][i], answers[i].expected) << answers[i].what << ", thread " << t;
}

}  // namespace platform_test
