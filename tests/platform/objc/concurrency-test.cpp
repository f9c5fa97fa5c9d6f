// Sends racing method changes: threads send while another adds methods and
// replaces implementations; each send answers an implementation that was
// current at some point, and once a change is made every later send sees it.
// And a send whose lookup misses completes while another thread holds the
// runtime lock (as a thread stopped by the collector might).
#include "objc-test-support.h"
#include "platform/objc/objc-internal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

using namespace objc_test;

namespace {

long answer_one(id, SEL) { return 1; }
long answer_two(id, SEL) { return 2; }
SEL echo(id, SEL command) { return command; }

TEST(ObjcConcurrency, SendsWhileMethodsAreAddedAndReplacedNeverSeeAStaleImplementation) {
  constexpr int kThreads = 8;
  constexpr int kAdded = 64;
  Class cls = make_class("Racing", ns_object(), [](Class c) {
    class_addMethod(c, sel_registerName("answer"), imp(answer_one), "q16@0:8");
  });
  Class child = make_class("RacingChild", cls);
  id object = make(child);
  std::vector<SEL> added;
  for (int i = 0; i < kAdded; i++)
    added.push_back(sel_registerName(("racing" + std::to_string(i)).c_str()));

  std::atomic<int> published{0};  // how many of `added` exist
  std::atomic<bool> replaced{false};
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; t++)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 2000; round++) {
        bool was_replaced = replaced.load(std::memory_order_acquire);
        long answer = send<long>(object, "answer");
        if (answer != 2 && (was_replaced || answer != 1))
          failures++;
        int ready = published.load(std::memory_order_acquire);
        if (ready > 0) {
          SEL sel = added[(round + t) % ready];
          if (reinterpret_cast<SEL (*)(id, SEL)>(objc_msgSend)(object, sel) != sel)
            failures++;
        }
      }
    });
  for (int i = 0; i < kAdded; i++) {
    class_addMethod(i % 2 ? child : cls, added[i], imp(echo), ":16@0:8");
    published.store(i + 1, std::memory_order_release);
    if (i == kAdded / 2) {
      class_replaceMethod(cls, sel_registerName("answer"), imp(answer_two), "q16@0:8");
      replaced.store(true, std::memory_order_release);
    }
    std::this_thread::yield();
  }
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(0, failures.load());
  EXPECT_EQ(2, send<long>(object, "answer"));
  objc_release(object);
}

TEST(ObjcConcurrency, ASendThatMissesCompletesWhileTheRuntimeLockIsHeld) {
  Class cls = make_class("Unblocked", ns_object(), [](Class c) {
    class_addMethod(c, sel_registerName("cold"), imp(answer_one), "q16@0:8");
  });
  id object = make(cls);
  std::future<long> sent;
  {
    std::lock_guard<std::mutex> hold(objc::runtime_lock());
    sent = std::async(std::launch::async, [object] {
      return send<long>(object, "cold") + static_cast<long>(send<uintptr_t>(object, "retainCount"));
    });
    ASSERT_EQ(std::future_status::ready, sent.wait_for(std::chrono::seconds(20)));
  }
  EXPECT_EQ(2, sent.get());
  objc_release(object);
}

}  // namespace
