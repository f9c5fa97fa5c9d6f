// Pointer queue and the two sorts.
#include <algorithm>
#include <random>
#include <vector>

#include "sgen/sgen-internal.h"
#include "sgen/sgen-public.h"
#include "tests/sgen/sgen-test-support.h"

namespace {

using SgenPointerQueueTest = SgenTest;
using SgenPointerQueueDeathTest = SgenDeathTest;

// Turns small numbers into pointers; the queue stores and compares them and does not follow them,
// so they need not be valid.
void* p(uintptr_t v) { return (void*)v; }

// Ties the queue's storage to the scope, so a failed ASSERT that leaves the test early still frees
// it.
struct Queue {
  SgenPointerQueue q;
  Queue() { sgen_pointer_queue_init(&q, INTERNAL_MEM_PIN_QUEUE); }
  ~Queue() { sgen_pointer_queue_free(&q); }
  std::vector<uintptr_t> items() {
    return std::vector<uintptr_t>((uintptr_t*)q.data, (uintptr_t*)q.data + q.next_slot.load());
  }
};

TEST_F(SgenPointerQueueTest, GrowsTo1024ThenByHalf) {
  Queue q;
  for (uintptr_t i = 0; i < 1025; ++i) EXPECT_EQ(sgen_pointer_queue_add(&q.q, p(i + 1)), i);
  // The 1025th entry didn't fit in 1024 slots, and half of 1024 was added: 1536.
  EXPECT_EQ(q.q.size, 1536u);
  std::vector<uintptr_t> items = q.items();
  for (uintptr_t i = 0; i < 1025; ++i) ASSERT_EQ(items[i], i + 1);
  EXPECT_EQ(sgen_pointer_queue_pop(&q.q), p(1025));
}

TEST_F(SgenPointerQueueTest, SortUniqSearchRemoveNulls) {
  Queue q;
  for (uintptr_t v : {5, 3, 5, 1}) sgen_pointer_queue_add(&q.q, p(v));
  sgen_pointer_queue_sort_uniq(&q.q);
  EXPECT_EQ(q.items(), (std::vector<uintptr_t>{1, 3, 5}));

  Queue s;
  EXPECT_EQ(sgen_pointer_queue_search(&s.q, p(7)), 0u);
  for (uintptr_t v : {10, 20, 30}) sgen_pointer_queue_add(&s.q, p(v));
  struct Case {
    uintptr_t addr;
    // The index is the first entry not below the address: 25 falls between 20 and 30 and gives 2;
    // 40 lies past the end and gives 3, the count. A hit must therefore be confirmed by comparing
    // the entry. The queue must be sorted.
    size_t index;
  } cases[] = {{20, 1}, {25, 2}, {40, 3}, {5, 0}};
  for (const Case& c : cases) EXPECT_EQ(sgen_pointer_queue_search(&s.q, p(c.addr)), c.index) << c.addr;

  Queue n;
  // Leading, inner and trailing nulls go, and the order of the rest stays: 4 before 2.
  for (uintptr_t v : {0, 4, 0, 0, 2, 0}) sgen_pointer_queue_add(&n.q, p(v));
  sgen_pointer_queue_remove_nulls(&n.q);
  EXPECT_EQ(n.items(), (std::vector<uintptr_t>{4, 2}));
}

TEST_F(SgenPointerQueueTest, SortsAgreeWithTheStandardSort) {
  // Fixed seed, so a failure can be repeated.
  std::mt19937_64 rng(12345);
  for (size_t n : {0, 1, 2, 3, 7, 100, 1000}) {
    std::vector<uintptr_t> v(n);
    for (auto& x : v) x = rng() % (n + 5);  // duplicates included
    std::vector<uintptr_t> expected = v;
    std::sort(expected.begin(), expected.end());

    std::vector<uintptr_t> heap = v;
    sgen_sort_addresses((void**)heap.data(), heap.size());
    EXPECT_EQ(heap, expected) << n;

    std::vector<uintptr_t> quick = v;
    sgen_qsort(quick.data(), quick.size(), sizeof(uintptr_t), [](const void* a, const void* b) {
      // Compares instead of subtracting, because a 64-bit difference does not fit the int result.
      uintptr_t x = *(const uintptr_t*)a, y = *(const uintptr_t*)b;
      return x < y ? -1 : x > y;
    });
    EXPECT_EQ(quick, expected) << n;
  }
}

TEST_F(SgenPointerQueueDeathTest, PopFromEmpty) {
  Queue q;
  EXPECT_DEATH(sgen_pointer_queue_pop(&q.q), "condition `queue->next_slot' not met");
}
}  // namespace
