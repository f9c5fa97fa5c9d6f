// The bridge's thread classes across threads (label tsan): thread objects
// made and dropped on worker threads hand their releases to the main queue,
// which the main thread drains while Cocoa thread initialisers run.
#include "runtime/bridge/bridge-classes.h"

#include "platform/foundation/dispatch-main-queue.h"
#include "platform/foundation/foundation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// Four workers each create, start and drop fifty thread objects while the main thread keeps
// draining the main queue, so queueing and draining overlap. Every start: sends note: to one
// shared target, and every dropped object leaves one item on the queue that gives its references
// back. The test then compares the number of drained items, the number of notes and the final
// retain counts. Detached initialiser threads run alongside and report through a counter of their
// own.
template <class R = id, class... A>
R send(id receiver, const char* name, A... args) {
  return reinterpret_cast<R (*)(id, SEL, A...)>(objc_msgSend)(receiver, sel_registerName(name), args...);
}

// Atomic because note runs on several workers at once.
std::atomic<int> notes{0};
void note(id, SEL, id) { notes.fetch_add(1); }
std::atomic<int> functions_run{0};
void count_run() { functions_run.fetch_add(1); }

TEST(BridgeClassesConcurrency, ReleasesFromWorkerThreadsHappenOnTheDrainingThread) {
  tavrine_define_thread_classes();
  static std::atomic<int> counter{0};
  std::string name = "ConcurrentNote_" + std::to_string(counter++);
  Class cls = objc_allocateClassPair(objc_getClass("NSObject"), name.c_str(), 0);
  class_addMethod(cls, sel_registerName("note:"), reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(note)),
                  "v24@0:8@16");
  objc_registerClassPair(cls);
  // Clears what earlier tests may have queued, so that the items counted below belong to this
  // test.
  vexa_dispatch_main_queue_drain();
  id target = send(reinterpret_cast<id>(cls), "new");
  id argument = send(reinterpret_cast<id>(objc_getClass("NSObject")), "new");
  notes = 0;
  functions_run = 0;

  // Stays open until the initialisers have run.
  void* pool = objc_autoreleasePoolPush();
  constexpr int kWorkers = 4, kObjects = 50, kInitializers = 3;
  for (int i = 0; i < kInitializers; ++i)
    tavrine_initialize_cocoa_threads(count_run);
  std::atomic<int> finished{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w)
    workers.emplace_back([&] {
      for (int i = 0; i < kObjects; ++i) {
        id object = send(reinterpret_cast<id>(objc_getClass("TavrineNSThreadObject")), "alloc");
        // YES says that the data pointer is the target object itself and not an objc_super record.
        object = send(object, "initWithData:selector:argument:is_direct_binding:", static_cast<void*>(target),
                      sel_registerName("note:"), argument, YES);
        send<void>(object, "start:", id{});
        objc_release(object);
      }
      finished.fetch_add(1);
    });
  size_t drained = 0;
  while (finished.load() < kWorkers)
    drained += vexa_dispatch_main_queue_drain();
  for (std::thread& t : workers)
    t.join();
  // Catches items queued after the loop's last drain; with the workers joined, no more can follow.
  // The total must be 4 * 50 = 200.
  drained += vexa_dispatch_main_queue_drain();
  EXPECT_EQ(static_cast<size_t>(kWorkers * kObjects), drained);
  EXPECT_EQ(kWorkers * kObjects, notes.load());
  // Each thread object held a reference to the target and one to the argument. Both counts being 1
  // again shows that all of them were given back.
  EXPECT_EQ(1u, vexa_objc_retain_count(target));
  EXPECT_EQ(1u, vexa_objc_retain_count(argument));
  // Detached threads cannot be joined, so the counter is polled, with up to 30000 sleeps of at
  // least a millisecond.
  for (int i = 0; i < 30000 && functions_run.load() < kInitializers; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(kInitializers, functions_run.load());
  objc_autoreleasePoolPop(pool);
  objc_release(target);
  objc_release(argument);
}

}  // namespace
