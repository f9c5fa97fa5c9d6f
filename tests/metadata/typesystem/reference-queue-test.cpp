// Reference queues: a pass calls the callback once for each entry whose
// object died and leaves the others queued; entries pushed by other threads
// while the queues are processed are neither lost nor run early.
#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "fake-collector-services.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/reference-queue.h"

namespace {

std::mutex called_lock;
// A multiset, so that a callback run twice for one entry shows up as a duplicate. The lock is
// needed because callbacks run on whichever thread processes the queues.
std::multiset<uintptr_t> called;
void record(void* user_data) {
  std::lock_guard<std::mutex> g(called_lock);
  called.insert(reinterpret_cast<uintptr_t>(user_data));
}
std::multiset<uintptr_t> take_called() {
  std::lock_guard<std::mutex> g(called_lock);
  return std::exchange(called, {});
}

// The object dies: the collector clears the weak handles of its entries.
void kill(VexaReferenceQueue* queue, VexaObject* obj) {
  // Doesn't stop at the first match, so an object queued several times has all its handles
  // cleared. The walk takes no lock, so no other thread may be processing or pushing meanwhile.
  for (VexaReferenceQueueEntry* e = queue->queue; e; e = e->next)
    if (vexa_gchandle_get_target_internal(e->gchandle) == obj) vexa_gchandle_set_target(e->gchandle, nullptr);
}

TEST(ReferenceQueue, APassRunsTheCallbacksOfDeadObjectsOnce) {
  // The record is shared by the tests, so whatever an earlier one left is dropped first.
  take_called();
  VexaReferenceQueue* queue = vexa_gc_reference_queue_new_internal(record);
  VexaObject objs[4]{};
  // User data is the index plus one, so objects 0 and 3 show up as 1 and 4.
  for (uintptr_t i = 0; i < 4; i++)
    ASSERT_TRUE(vexa_gc_reference_queue_add_internal(queue, &objs[i], reinterpret_cast<void*>(i + 1)));
  // Counted once all four entries hold a handle, so two deaths must lower it by exactly two.
  const size_t handles = fake_collector_services::live_handles();
  kill(queue, &objs[0]);
  kill(queue, &objs[3]);  // the head of the list
  vexa_gc_reference_queues_process();
  EXPECT_EQ(take_called(), (std::multiset<uintptr_t>{1, 4}));
  EXPECT_EQ(fake_collector_services::live_handles(), handles - 2) << "the dead entries' handles are freed";
  vexa_gc_reference_queues_process();
  EXPECT_TRUE(take_called().empty()) << "once only";
  kill(queue, &objs[1]);
  kill(queue, &objs[2]);
  vexa_gc_reference_queues_process();
  EXPECT_EQ(take_called(), (std::multiset<uintptr_t>{2, 3}));
  EXPECT_EQ(queue->queue, nullptr);
  EXPECT_EQ(fake_collector_services::bad_frees(), 0u);
}

TEST(ReferenceQueue, PushesDuringAPassAreKept) {
  take_called();
  VexaReferenceQueue* queue = vexa_gc_reference_queue_new_internal(record);
  constexpr int kThreads = 4, kEach = 200;
  // Sized up front, as the queue's handles refer to the elements by address and growth would move
  // them.
  std::vector<VexaObject> objs(kThreads * kEach);
  std::atomic<bool> stop{false};
  std::thread processor([&] {
    while (!stop) vexa_gc_reference_queues_process();
  });
  std::vector<std::thread> pushers;
  for (int t = 0; t < kThreads; t++) {
    pushers.emplace_back([&, t] {
      for (int i = 0; i < kEach; i++) {
        // Gives each push its own object: thread 3's last is 3 * 200 + 199 = 799, the final
        // element.
        const int n = t * kEach + i;
        vexa_gc_reference_queue_add_internal(queue, &objs[n], reinterpret_cast<void*>(uintptr_t(n) + 1));
      }
    });
  }
  for (auto& p : pushers) p.join();
  // Set only after the pushers have finished, so passes overlap the pushing, and before the join,
  // which would otherwise wait for ever.
  stop = true;
  processor.join();
  EXPECT_TRUE(take_called().empty()) << "every object is alive";
  // The processor has stopped, so the list can be walked without a lock. All 800 entries must be
  // there; a push lost to a concurrent pass would leave fewer.
  size_t queued = 0;
  for (VexaReferenceQueueEntry* e = queue->queue; e; e = e->next) queued++;
  EXPECT_EQ(queued, objs.size());
  for (VexaObject& o : objs) kill(queue, &o);
  vexa_gc_reference_queues_process();
  // A single pass must run all 800 callbacks, none of them twice.
  EXPECT_EQ(take_called().size(), objs.size());
}

}  // namespace
