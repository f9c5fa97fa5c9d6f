// Single-thread behaviour of the lock-free containers: the array queue, the
// linked-list set and the FIFO queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "memory-test-support.h"
#include "utils/linked-list-set.h"
#include "utils/lock-free-array-queue.h"
#include "utils/lock-free-queue.h"
#include "utils/valloc.h"

namespace {

// The array queue returns its newest entry first, like a stack. Each push is given the address of
// a loop variable that is gone by the time of the pop, so the test holds only if the queue copies
// the bytes.
TEST(LockFreeArrayQueue, PopsNewestFirstAndEmptyPopChangesNothing) {
  VexaLockFreeArrayQueue q = VEXA_LOCK_FREE_ARRAY_QUEUE_INIT(sizeof(int64_t), VEXA_MEM_ACCOUNT_OTHER);
  // No pushed value is -1, so finding it unchanged shows that a failed pop leaves the output
  // buffer alone.
  int64_t out = -1;
  EXPECT_FALSE(vexa_lock_free_array_queue_pop(&q, &out));
  EXPECT_EQ(out, -1);
  for (int64_t v : {10, 20, 30}) vexa_lock_free_array_queue_push(&q, &v);
  for (int64_t expected : {30, 20, 10}) {
    ASSERT_TRUE(vexa_lock_free_array_queue_pop(&q, &out));
    EXPECT_EQ(out, expected);
  }
  EXPECT_FALSE(vexa_lock_free_array_queue_pop(&q, &out));
  EXPECT_EQ(vexa_lock_free_array_queue_count(&q), 0);
}

TEST(LockFreeArray, ChunksHoldAPageOfEntries) {
  VexaLockFreeArray arr = VEXA_LOCK_FREE_ARRAY_INIT(24, VEXA_MEM_ACCOUNT_OTHER);
  int per_chunk = (vexa_pagesize() - 16) / 24;  // 170 with 4 KiB pages
  char* first = (char*)vexa_lock_free_array_nth(&arr, 0);
  // Each page keeps 16 bytes for itself. With 4 KiB pages entry 169 starts at offset 16 + 169 * 24
  // = 4072 and ends at 4096, so the chunk is filled exactly and index 170 needs another page.
  EXPECT_EQ((char*)vexa_lock_free_array_nth(&arr, per_chunk - 1), first + (per_chunk - 1) * 24);
  char* next_chunk = (char*)vexa_lock_free_array_nth(&arr, per_chunk);
  EXPECT_EQ((uintptr_t)next_chunk % (uintptr_t)vexa_pagesize(), 16u);  // first entry of a new page
  EXPECT_EQ(vexa_lock_free_array_nth(&arr, per_chunk), next_chunk);  // stable
}

TEST(LockFreeArrayDeathTest, EntryTooLargeForAChunkIsRefused) {
  // An entry as big as a page leaves no room beside the 16 reserved bytes, so the number of
  // entries per chunk comes to zero.
  VexaLockFreeArray arr = VEXA_LOCK_FREE_ARRAY_INIT(vexa_pagesize(), VEXA_MEM_ACCOUNT_OTHER);
  EXPECT_DEATH(vexa_lock_free_array_nth(&arr, 0), "Assertion at");
  // The entry size is valid here, so only the negative index can trip a check.
  VexaLockFreeArray ok = VEXA_LOCK_FREE_ARRAY_INIT(24, VEXA_MEM_ACCOUNT_OTHER);
  EXPECT_DEATH(vexa_lock_free_array_nth(&ok, -1), "condition `index >= 0' not met");
}

struct SetNode {
  // The node comes first, so its address is also that of the SetNode; the check of freed pointers
  // below relies on this.
  VexaLinkedListSetNode node;
  int payload;
};

// The nodes live on a test's stack and must not reach a real free, so the callback only records
// which pointers it was given.
std::vector<void*> freed_nodes;
void record_free(void* p) { freed_nodes.push_back(p); }

std::vector<uintptr_t> keys_of(VexaLinkedListSet* set, VexaHazardPointers* hp) {
  std::vector<uintptr_t> keys;
  vexa_lls_foreach_safe(set, hp, [&](VexaLinkedListSetNode* n) {
    keys.push_back(n->key);
    return true;
  });
  return keys;
}

TEST(LinkedListSet, KeepsKeysOrderedAndUnique) {
  VexaHazardPointers* hp = vexa_test::attach_hazard_pointers();
  VexaLinkedListSet set;
  vexa_lls_init(&set, record_free);
  SetNode nodes[6];
  // The keys arrive unsorted, and the last one repeats the key of nodes[1] in a different node:
  // the refusal must come from the key, not the address.
  uintptr_t keys[6] = {50, 10, 40, 20, 30, 10};
  for (int i = 0; i < 6; ++i) nodes[i].node.key = keys[i];
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(vexa_lls_insert(&set, hp, &nodes[i].node));
  EXPECT_FALSE(vexa_lls_insert(&set, hp, &nodes[5].node));  // duplicate key 10
  EXPECT_EQ(keys_of(&set, hp), (std::vector<uintptr_t>{10, 20, 30, 40, 50}));

  struct Case {
    uintptr_t key;
    bool found;
  } lookups[] = {{5, false}, {10, true}, {35, false}, {50, true}, {60, false}};
  // The lookups cover a key below the smallest, one in a gap, one past the largest, and both ends
  // of the list.
  for (const Case& c : lookups) EXPECT_EQ(vexa_lls_find(&set, hp, c.key), c.found) << c.key;
  for (int i = 0; i < HAZARD_POINTER_COUNT; ++i) vexa_hazard_pointer_clear(hp, i);

  freed_nodes.clear();
  // The set finds its place by key but the caller passes the node; the second call meets no key 40
  // and must report false.
  EXPECT_TRUE(vexa_lls_remove(&set, hp, &nodes[2].node));   // 40
  EXPECT_FALSE(vexa_lls_remove(&set, hp, &nodes[2].node));  // already gone
  // A node still named by a hazard pointer may not be reclaimed, so a slot left set here could
  // hold back the free expected below.
  for (int i = 0; i < HAZARD_POINTER_COUNT; ++i) vexa_hazard_pointer_clear(hp, i);
  EXPECT_EQ(keys_of(&set, hp), (std::vector<uintptr_t>{10, 20, 30, 50}));
  // Whether the removal freed the node at once or deferred it, the callback must have run exactly
  // once after this call, while the node still exists.
  vexa_thread_hazardous_try_free_all();
  EXPECT_EQ(freed_nodes, std::vector<void*>{&nodes[2]});
}

TEST(LinkedListSet, IterationCanStopEarly) {
  VexaHazardPointers* hp = vexa_test::attach_hazard_pointers();
  VexaLinkedListSet set;
  vexa_lls_init(&set, nullptr);
  SetNode nodes[4];
  for (int i = 0; i < 4; ++i) {
    nodes[i].node.key = (uintptr_t)(i + 1);
    vexa_lls_insert(&set, hp, &nodes[i].node);
  }
  int visited = 0;
  // The callback returns true at the first node (1 < 2) and false at the second, which ends the
  // walk with two nodes unvisited.
  vexa_lls_foreach_safe(&set, hp, [&](VexaLinkedListSetNode*) { return ++visited < 2; });
  EXPECT_EQ(visited, 2);
  // Stopping early must release the hazard pointers too, or the last node visited would stay
  // protected.
  for (int i = 0; i < HAZARD_POINTER_COUNT; ++i) EXPECT_EQ(hp->hazard_pointers[i].load(), nullptr);
}

struct QueueItem {
  // This must stay the first member, because the dequeued node pointer is cast straight to
  // QueueItem.
  VexaLockFreeQueueNode node;
  int value;
};

TEST(LockFreeQueue, EmptyQueueGivesNullAndKeepsItsDummy) {
  vexa_test::attach_hazard_pointers();
  VexaLockFreeQueue q;
  vexa_lock_free_queue_init(&q);
  EXPECT_EQ(vexa_lock_free_queue_dequeue(&q), nullptr);
  EXPECT_EQ(q.has_dummy.load(), 1);
}

TEST(LockFreeQueue, FifoOrderIncludingTheLastNode) {
  vexa_test::attach_hazard_pointers();
  VexaLockFreeQueue q;
  vexa_lock_free_queue_init(&q);
  QueueItem items[5];
  for (int round = 0; round < 3; ++round) {  // nodes are re-enqueued after being taken
    for (int i = 0; i < 5; ++i) {
      items[i].value = i;
      // A dequeued node carries INVALID_NEXT while enqueue insists on FREE_NEXT, so each round has
      // to initialise the nodes again.
      vexa_lock_free_queue_node_init(&items[i].node, false);
      vexa_lock_free_queue_enqueue(&q, &items[i].node);
    }
    for (int i = 0; i < 5; ++i) {
      auto* item = (QueueItem*)vexa_lock_free_queue_dequeue(&q);
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->value, i);
      EXPECT_EQ(item->node.next.load(), VEXA_LOCK_FREE_QUEUE_INVALID_NEXT);
    }
    EXPECT_EQ(vexa_lock_free_queue_dequeue(&q), nullptr);
  }
  // Deferred frees are run while the queue and its items, all on this stack frame, still exist.
  vexa_thread_hazardous_try_free_all();
}

TEST(LockFreeQueueDeathTest, NodesMustBeFreeToEnqueueAndPoisonedToUnpoison) {
  vexa_test::attach_hazard_pointers();
  VexaLockFreeQueue q;
  vexa_lock_free_queue_init(&q);
  QueueItem item;
  vexa_lock_free_queue_node_init(&item.node, true);
  // The death happens in a child process, so the parent's node is still poisoned and can be
  // unpoisoned next.
  EXPECT_DEATH(vexa_lock_free_queue_enqueue(&q, &item.node), "condition `node->next == FREE_NEXT' not met");
  vexa_lock_free_queue_node_unpoison(&item.node);
  EXPECT_EQ(item.node.next.load(), VEXA_LOCK_FREE_QUEUE_FREE_NEXT);
  EXPECT_DEATH(vexa_lock_free_queue_node_unpoison(&item.node), "INVALID_NEXT' not met");
}

}  // namespace
