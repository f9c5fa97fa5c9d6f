// Gray queue: section boundaries, LIFO order, free sections, stealing,
// spreading, the section queue.
#include <algorithm>

#include "sgen/sgen-gray.h"
#include "sgen/sgen-internal.h"
#include "tests/sgen/sgen-test-support.h"

namespace {

// Checks a queue of object and descriptor pairs held in a linked list of fixed-size sections, with
// pushes and pops at the head and stealing at the tail. The fixtures register the section type
// with the internal allocator before a queue is set up. Queue wraps one queue for the length of a
// test, and its destructor drains it and returns its sections, so a test may stop at a failed
// assertion with entries left. The objects are made-up addresses that the tests only compare.
class SgenGrayQueueTest : public SgenTest {
 protected:
  void SetUp() override {
    SgenTest::SetUp();
    sgen_register_fixed_internal_mem_type(INTERNAL_MEM_GRAY_QUEUE, sizeof(SgenGrayQueueSection));
  }
};
class SgenGrayQueueDeathTest : public SgenDeathTest {
 protected:
  void SetUp() override {
    SgenDeathTest::SetUp();
    sgen_register_fixed_internal_mem_type(INTERNAL_MEM_GRAY_QUEUE, sizeof(SgenGrayQueueSection));
  }
};

// The offset of 8 keeps obj(0) from being null, which is what a dequeue from an empty queue
// yields.
GCObject* obj(uintptr_t i) { return (GCObject*)(i * 8 + 8); }

int free_sections(SgenGrayQueue* q) {
  int n = 0;
  for (SgenGrayQueueSection* s = q->free_list; s; s = s->next) ++n;
  return n;
}

struct Queue {
  SgenGrayQueue q;
  Queue() { sgen_gray_object_queue_init(&q, false); }
  // Drains first because disposing a queue that still holds entries aborts, as the death test
  // below shows.
  ~Queue() {
    while (sgen_gray_object_dequeue(&q, false).obj) {
    }
    sgen_gray_object_queue_dispose(&q);
    // Give the kept sections back, so that the next queue disposes cleanly.
    SgenGrayQueue drain;
    // Passing true makes init hand the kept sections to this queue's free list, where the loop can
    // reach them.
    sgen_gray_object_queue_init(&drain, true);
    while (SgenGrayQueueSection* s = drain.free_list) {
      drain.free_list = s->next;
      sgen_free_internal(s, INTERNAL_MEM_GRAY_QUEUE);
    }
    sgen_gray_object_queue_dispose(&drain);
  }
  void push(int n, uintptr_t first = 0) {
    for (int i = 0; i < n; ++i) sgen_gray_object_enqueue(&q, obj(first + (uintptr_t)i), first + (uintptr_t)i, false);
  }
};

TEST_F(SgenGrayQueueTest, SectionBoundaryAndLifoOrder) {
  Queue q;
  q.push(509);
  EXPECT_EQ(q.q.num_sections.load(), 1);
  q.push(1, 509);
  EXPECT_EQ(q.q.num_sections.load(), 2);
  EXPECT_EQ(q.q.last->size, 509);
  // Testing before the decrement lets the unsigned index visit 509 down to 0 and then stop.
  for (uintptr_t i = 510; i-- > 0;) {
    SgenGrayQueueEntry e = sgen_gray_object_dequeue_fast(&q.q);
    ASSERT_EQ(e.obj, obj(i));
    ASSERT_EQ(e.desc, i);
  }
  EXPECT_TRUE(sgen_gray_object_queue_is_empty(&q.q));
  EXPECT_EQ(sgen_gray_object_dequeue(&q.q, false).obj, nullptr);
  EXPECT_EQ(free_sections(&q.q), 2);
}

TEST_F(SgenGrayQueueTest, FastPathsMatchTheSlowOnes) {
  Queue q;
  // 1200 entries fill two sections of 509 and put 182 in a third.
  for (uintptr_t i = 0; i < 1200; ++i) sgen_gray_object_enqueue_fast(&q.q, obj(i), i);
  EXPECT_EQ(q.q.num_sections.load(), 3);
  for (uintptr_t i = 1200; i-- > 0;) ASSERT_EQ(sgen_gray_object_dequeue_fast(&q.q).obj, obj(i));
  EXPECT_TRUE(sgen_gray_object_queue_is_empty(&q.q));
}

TEST_F(SgenGrayQueueTest, StealingTakesTheTailButNeverTheLastSection) {
  Queue q;
  q.push(1);
  EXPECT_EQ(sgen_gray_object_steal_section(&q.q), nullptr);
  // Entries 1 to 508 fill up the section that holds entry 0, and 509 opens a new head, so the tail
  // can now be stolen.
  q.push(509, 1);
  SgenGrayQueueSection* stolen = sgen_gray_object_steal_section(&q.q);
  ASSERT_NE(stolen, nullptr);
  EXPECT_EQ(stolen->size, 509);
  EXPECT_EQ(stolen->entries[0].obj, obj(0));  // the oldest entries
  EXPECT_EQ(q.q.num_sections.load(), 1);
  EXPECT_EQ(sgen_gray_object_dequeue(&q.q, true).obj, obj(509));
  // Hand the section back as the head: its entries pop next, newest first.
  sgen_gray_object_enqueue_section(&q.q, stolen, false);
  EXPECT_EQ(sgen_gray_object_dequeue(&q.q, false).obj, obj(508));
  SgenGrayQueueSection* head = sgen_gray_object_dequeue_section(&q.q);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->size, 508);
  EXPECT_TRUE(sgen_gray_object_queue_is_empty(&q.q));
  // The dequeued section belongs to the test now; linking it into the free list lets Queue's
  // destructor release it.
  head->next = q.q.free_list;
  q.q.free_list = head;
}

// Spreading tops new head sections up to total / n entries from the
// sections nearest the tail, each of which gives entries only down to that
// share, so no section is left empty (a worker would pop before its start).
TEST_F(SgenGrayQueueTest, SpreadFillsNewSectionsFromTheTail) {
  struct Case {
    int entries, wanted;
    std::vector<int> sizes;
  };
  // Sizes run from head to tail. For 1527 entries over 4 sections the share is 381: the new head
  // takes 128, 128 and 125 from the three full sections, starting at the tail, which leaves 381,
  // 381 and 384. An empty list skips the exact comparison.
  const Case cases[] = {
      {3 * 509, 4, {381, 384, 381, 381}},
      {20 * 509, 32, {}},  // many sections emptied under the old rule
      {7, 32, {1, 1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.entries << " into " << c.wanted);
    Queue q;
    q.push(c.entries);
    sgen_gray_object_spread(&q.q, c.wanted);
    int expected_sections = c.wanted < c.entries ? c.wanted : c.entries;
    EXPECT_EQ(q.q.num_sections.load(), expected_sections);
    std::vector<int> sizes;
    // The head's fill level lives in the cursor, which points at its newest entry, so size must be
    // worked out before the walk reads it.
    q.q.first->size = (int32_t)(q.q.cursor - q.q.first->entries) + 1;
    int total = 0;
    for (SgenGrayQueueSection* s = q.q.first; s; s = s->next) {
      sizes.push_back(s->size);
      total += s->size;
      EXPECT_GE(s->size, 1);
    }
    EXPECT_EQ((int)sizes.size(), expected_sections);
    EXPECT_EQ(total, c.entries);
    if (!c.sizes.empty()) {
      EXPECT_EQ(sizes, c.sizes);
    }
    // Spreading moves entries between sections, so pop order is no longer known; this checks that
    // every entry comes out exactly once.
    std::vector<bool> seen((size_t)c.entries);
    while (GCObject* o = sgen_gray_object_dequeue(&q.q, false).obj) {
      size_t i = ((uintptr_t)o - 8) / 8;
      ASSERT_LT(i, seen.size());
      EXPECT_FALSE(seen[i]);
      seen[i] = true;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), c.entries);
  }
}

TEST_F(SgenGrayQueueTest, SectionQueue) {
  for (bool locked : {false, true}) {
    SgenSectionGrayQueue sq{};
    sgen_section_gray_queue_init(&sq, locked);
    // These sections are locals, so both must be off the queue before the iteration ends.
    SgenGrayQueueSection a{}, b{};
    sgen_section_gray_queue_enqueue(&sq, &a);
    sgen_section_gray_queue_enqueue(&sq, &b);
    EXPECT_EQ(sgen_section_gray_queue_dequeue(&sq), &b);
    EXPECT_EQ(sgen_section_gray_queue_dequeue(&sq), &a);
    EXPECT_EQ(a.next, nullptr);
    EXPECT_TRUE(sgen_section_gray_queue_is_empty(&sq));
    EXPECT_EQ(sgen_section_gray_queue_dequeue(&sq), nullptr);
  }
}

TEST_F(SgenGrayQueueDeathTest, DisposingANonEmptyQueue) {
  // The statement runs in a child process, so the abort and the undisposed queue don't affect
  // other tests.
  EXPECT_DEATH(
      {
        SgenGrayQueue q;
        sgen_gray_object_queue_init(&q, false);
        sgen_gray_object_enqueue(&q, obj(1), 0, false);
        sgen_gray_object_queue_dispose(&q);
      },
      "Why are we disposing a gray queue that's not empty\\?");
}

}  // namespace
