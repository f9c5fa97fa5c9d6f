// Lock-free FIFO under several producers and consumers: every item comes out
// exactly once, and one consumer sees each producer's items in order. An
// empty answer while a node is queued is allowed (no dummy is free yet); it
// ends once the delayed frees have been processed.
#include <gtest/gtest.h>

#include <memory>

#include "stress-support.h"
#include "utils/lock-free-queue.h"

namespace {

struct Item {
  VexaLockFreeQueueNode node;
  int producer;
  int seq;
  std::atomic<int> taken;
};

TEST(LockFreeQueueStress, ItemsComeOutOnceAndInProducerOrder) {
  constexpr int kProducers = 4, kConsumers = 4, kPerProducer = 10000;
  VexaLockFreeQueue q;
  vexa_lock_free_queue_init(&q);
  std::vector<std::unique_ptr<Item[]>> items;
  for (int p = 0; p < kProducers; ++p) {
    items.emplace_back(new Item[kPerProducer]);
    for (int i = 0; i < kPerProducer; ++i) {
      items[p][i].producer = p;
      items[p][i].seq = i;
      items[p][i].taken = 0;
      vexa_lock_free_queue_node_init(&items[p][i].node, false);
    }
  }
  std::atomic<int> consumed{0};
  std::atomic<bool> order_ok{true};
  vexa_stress::run_threads(kProducers + kConsumers, [&](int t) {
    if (t < kProducers) {
      for (int i = 0; i < kPerProducer; ++i) vexa_lock_free_queue_enqueue(&q, &items[t][i].node);
      return;
    }
    int last_seen[kProducers];
    for (int& s : last_seen) s = -1;
    while (consumed.load() < kProducers * kPerProducer) {
      auto* item = (Item*)vexa_lock_free_queue_dequeue(&q);
      if (item == nullptr) {
        // A lone node can only be taken once a dummy is free again; dummies
        // that were hazardous when dequeued wait in the delayed-free queue.
        vexa_thread_hazardous_try_free_some();
        std::this_thread::yield();
        continue;
      }
      if (item->taken.fetch_add(1) != 0) order_ok = false;
      if (item->seq <= last_seen[item->producer]) order_ok = false;
      last_seen[item->producer] = item->seq;
      consumed.fetch_add(1);
    }
  });
  EXPECT_TRUE(order_ok.load());
  EXPECT_EQ(vexa_lock_free_queue_dequeue(&q), nullptr);
  vexa_thread_hazardous_try_free_all();
}

}  // namespace
