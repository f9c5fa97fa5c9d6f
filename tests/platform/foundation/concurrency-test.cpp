// Foundation from many threads at once (label tsan): the main queue fed by
// several producers while it drains, detached NSThreads formatting strings
// and filling collections, and pools on each thread.
#include "foundation-test-support.h"
#include "platform/foundation/dispatch-main-queue.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace foundation_test;

namespace {

// Both tests start their threads, wait until these have reported through atomics, and check the
// totals afterwards. In the queue test an Item carries its producer, its place in that producer's
// sequence and the shared lists through dispatch_async_f to record_item, which runs on the thread
// that drains. In the NSThread test a class built at run time lends format_and_collect to the
// detached threads, and formatted_ok and threads_done bring the results back, so both must be
// reset before the first thread starts.
struct Item {
  int producer;
  int sequence;
  std::vector<std::vector<int>>* seen;
};

// Owns its context: the producer allocates one Item per dispatch and the delete here is its
// release, so an Item must be queued exactly once.
void record_item(void* context) {
  auto* item = static_cast<Item*>(context);
  (*item->seen)[static_cast<size_t>(item->producer)].push_back(item->sequence);
  delete item;
}

TEST(FoundationConcurrency, MainQueueKeepsEachProducersOrderWhileDraining) {
  constexpr int kProducers = 4, kItems = 300;
  // Work left in the queue by an earlier test would be counted in ran, so it is run off first.
  vexa_dispatch_main_queue_drain();
  std::vector<std::vector<int>> seen(kProducers);  // written by the draining thread only
  std::atomic<int> finished{0};
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p)
    producers.emplace_back([&, p] {
      for (int i = 0; i < kItems; ++i)
        dispatch_async_f(dispatch_get_main_queue(), new Item{p, i, &seen}, record_item);
      finished.fetch_add(1);
    });
  size_t ran = 0;
  while (finished.load() < kProducers)
    ran += vexa_dispatch_main_queue_drain();
  for (std::thread& t : producers)
    t.join();
  // A producer may queue its last items after the loop's final drain began. Once all are joined
  // nothing more can arrive, so this drain takes the rest and ran must be 4 * 300 = 1200.
  ran += vexa_dispatch_main_queue_drain();
  EXPECT_EQ(static_cast<size_t>(kProducers * kItems), ran);
  for (const std::vector<int>& order : seen) {
    ASSERT_EQ(static_cast<size_t>(kItems), order.size());
    for (int i = 0; i < kItems; ++i)
      EXPECT_EQ(i, order[static_cast<size_t>(i)]);
  }
}

std::atomic<int> formatted_ok{0};
std::atomic<int> threads_done{0};

void format_and_collect(id, SEL, id number) {
  for (int i = 0; i < 50; ++i) {
    id text = send(cls("NSString"), "stringWithFormat:", str("%@-%d"), number, i);
    id items[] = {text, number};
    id array = send(cls("NSArray"), "arrayWithObjects:count:", items, NSUInteger{2});
    id dictionary = send(cls("NSDictionary"), "dictionaryWithObject:forKey:", array, text);
    std::string expected = std::to_string(send<int>(number, "intValue")) + "-" + std::to_string(i);
    // The key is a second string built without NSString formatting, so the lookup succeeds only if
    // both texts agree: number 3 at step 7 must give "3-7".
    if (send(dictionary, "objectForKey:", str(expected.c_str())) == array)
      formatted_ok.fetch_add(1);
  }
  // Counted after the last step, so when threads_done reaches 6 formatted_ok has its final value.
  threads_done.fetch_add(1);
}

template <class F>
IMP imp(F* function) {
  return reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(function));
}

TEST(FoundationConcurrency, DetachedThreadsUseTheClassesAtOnce) {
  vexa_foundation_initialize();
  static std::atomic<int> counter{0};
  // A class name can be registered once per process, so the counter keeps a repeated run of this
  // test from colliding with the first.
  std::string name = "ConcurrentWorker_" + std::to_string(counter++);
  Class worker = objc_allocateClassPair(objc_getClass("NSObject"), name.c_str(), 0);
  class_addMethod(worker, sel_registerName("work:"), imp(format_and_collect), "v24@0:8@16");
  objc_registerClassPair(worker);
  void* pool = objc_autoreleasePoolPush();
  id target = send(reinterpret_cast<id>(worker), "new");
  formatted_ok = 0;
  threads_done = 0;
  constexpr int kThreads = 6;
  for (int t = 0; t < kThreads; ++t)
    send<void>(cls("NSThread"), "detachNewThreadSelector:toTarget:withObject:", sel_registerName("work:"), target,
               send(cls("NSNumber"), "numberWithInt:", t));
  // Bounded to 30000 sleeps of a millisecond, so a thread that hangs fails the checks below and
  // does not block the run.
  for (int i = 0; i < 30000 && threads_done.load() < kThreads; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(kThreads, threads_done.load());
  EXPECT_EQ(kThreads * 50, formatted_ok.load());
  // threads_done rises inside the method, while the thread may still hold its reference to target;
  // the count is awaited until just the one from "new" remains.
  for (int i = 0; i < 30000 && vexa_objc_retain_count(target) > 1; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(1u, vexa_objc_retain_count(target));
  objc_release(target);
  objc_autoreleasePoolPop(pool);
}

}  // namespace
