// Lock-free FIFO queue (see lock-free-queue.h).
#include "utils/lock-free-queue.h"

#include "eglib/glib.h"
#include "utils/assert-text.h"
#include "utils/hazard-pointer.h"

#define END_MARKER VEXA_LOCK_FREE_QUEUE_END_MARKER
#define INVALID_NEXT VEXA_LOCK_FREE_QUEUE_INVALID_NEXT
#define FREE_NEXT VEXA_LOCK_FREE_QUEUE_FREE_NEXT

namespace {
// Tests by address, which works because the dummies are embedded in the queue; an initialised
// queue must therefore stay where it is.
bool is_dummy(VexaLockFreeQueue* q, VexaLockFreeQueueNode* n) {
  return n >= &q->dummies[0].node && n <= &q->dummies[VEXA_LOCK_FREE_QUEUE_NUM_DUMMIES - 1].node;
}

// Runs once no hazard pointer holds the dummy. The cast relies on node being the first member.
// next is reset before in_use is cleared, because get_dummy may hand the dummy out right after
// that and enqueue asserts FREE_NEXT.
void free_dummy(void* p) {
  auto* dummy = static_cast<VexaLockFreeQueueDummy*>(p);
  vexa_assert_text(dummy->node.next.load() == INVALID_NEXT, "dummy->node.next == INVALID_NEXT");
  dummy->node.next.store(FREE_NEXT);
  vexa_assert_text(dummy->in_use.load(), "dummy->in_use");
  dummy->in_use.store(0);
}

// Null when both dummies are taken, for instance while a dequeued one still waits for its
// hazardous free.
VexaLockFreeQueueDummy* get_dummy(VexaLockFreeQueue* q) {
  for (auto& dummy : q->dummies) {
    int32_t expected = 0;
    if (dummy.in_use.load() == 0 && dummy.in_use.compare_exchange_strong(expected, 1)) return &dummy;
  }
  return nullptr;
}

// Puts a dummy in the queue so that a lone real node can be taken; false when none could be added.
bool try_reenqueue_dummy(VexaLockFreeQueue* q) {
  if (q->has_dummy.load()) return false;
  VexaLockFreeQueueDummy* dummy = get_dummy(q);
  if (dummy == nullptr) return false;
  int32_t expected = 0;
  if (!q->has_dummy.compare_exchange_strong(expected, 1)) {
    // This dummy was never enqueued, so no other thread can be reading it and it goes back without
    // a hazardous free.
    dummy->in_use.store(0);
    return false;
  }
  vexa_lock_free_queue_enqueue(q, &dummy->node);
  return true;
}
}  // namespace

// An empty queue is one dummy that is both head and tail; the second dummy starts out available.
extern "C" void vexa_lock_free_queue_init(VexaLockFreeQueue* q) {
  for (int i = 0; i < VEXA_LOCK_FREE_QUEUE_NUM_DUMMIES; ++i) {
    q->dummies[i].node.next.store(i == 0 ? END_MARKER : FREE_NEXT);
    q->dummies[i].in_use.store(i == 0 ? 1 : 0);
  }
  q->head.store(&q->dummies[0].node);
  q->tail.store(&q->dummies[0].node);
  q->has_dummy.store(1);
}

extern "C" void vexa_lock_free_queue_node_init(VexaLockFreeQueueNode* node, bool poison) {
  node->next.store(poison ? INVALID_NEXT : FREE_NEXT);
}

// Dequeue leaves INVALID_NEXT in a node, so the node has to pass through here or node_init before
// enqueue accepts it again.
extern "C" void vexa_lock_free_queue_node_unpoison(VexaLockFreeQueueNode* node) {
  vexa_assert_text(node->next.load() == INVALID_NEXT, "node->next == INVALID_NEXT");
  node->next.store(FREE_NEXT);
}

extern "C" void vexa_lock_free_queue_enqueue(VexaLockFreeQueue* q, VexaLockFreeQueueNode* node) {
  VexaHazardPointers* hp = vexa_hazard_pointer_get();
  vexa_assert_text(node->next.load() == FREE_NEXT, "node->next == FREE_NEXT");
  node->next.store(END_MARKER);
  VexaLockFreeQueueNode* tail;
  for (;;) {
    tail = vexa_get_hazardous_pointer(&q->tail, hp, 0);
    VexaLockFreeQueueNode* next = tail->next.load();
    // The hazard slot keeps tail's memory alive, but the node may have been dequeued meanwhile.
    // Only if it is still the tail does next mean anything; otherwise it could be INVALID_NEXT.
    if (tail == q->tail.load()) {
      vexa_assert(next != INVALID_NEXT && next != FREE_NEXT);
      vexa_assert(next != tail);
      if (next == END_MARKER) {
        VexaLockFreeQueueNode* expected = END_MARKER;
        if (tail->next.compare_exchange_strong(expected, node)) break;
      } else {
        VexaLockFreeQueueNode* expected = tail;
        // Another enqueue has linked its node but not yet moved tail. Moving it here lets this
        // thread go on without waiting for that one.
        q->tail.compare_exchange_strong(expected, next);
      }
    }
    vexa_hazard_pointer_clear(hp, 0);
  }
  VexaLockFreeQueueNode* expected = tail;
  // The node is already in the queue. Failure here is harmless: it means another thread has moved
  // tail on.
  q->tail.compare_exchange_strong(expected, node);
  vexa_hazard_pointer_clear(hp, 0);
}

// Takes the head node itself and makes its successor the head, so a lone node cannot be taken.
// With dummy D before X, D is removed first, a dummy is put behind X, and the retry returns X.
// Null means nothing could be taken now; a real node may remain if no dummy could be added.
extern "C" VexaLockFreeQueueNode* vexa_lock_free_queue_dequeue(VexaLockFreeQueue* q) {
  VexaHazardPointers* hp = vexa_hazard_pointer_get();
  for (;;) {
    VexaLockFreeQueueNode* head;
    for (;;) {
      head = vexa_get_hazardous_pointer(&q->head, hp, 0);
      VexaLockFreeQueueNode* tail = q->tail.load();
      VexaLockFreeQueueNode* next = head->next.load();
      if (head != q->head.load()) {
        vexa_hazard_pointer_clear(hp, 0);
        continue;
      }
      vexa_assert(next != INVALID_NEXT && next != FREE_NEXT);
      vexa_assert(next != head);
      if (head == tail) {
        if (next != END_MARKER) {  // tail is lagging: help it along
          VexaLockFreeQueueNode* expected = tail;
          q->tail.compare_exchange_strong(expected, next);
          vexa_hazard_pointer_clear(hp, 0);
          continue;
        }
        // A single node: a dummy means empty; a real node needs a dummy behind it first.
        vexa_hazard_pointer_clear(hp, 0);
        if (is_dummy(q, head)) return nullptr;
        if (try_reenqueue_dummy(q)) goto retry;
        return nullptr;
      }
      vexa_assert(next != END_MARKER);
      VexaLockFreeQueueNode* expected = head;
      if (q->head.compare_exchange_strong(expected, next)) break;
      vexa_hazard_pointer_clear(hp, 0);
    }
    vexa_hazard_pointer_clear(hp, 0);
    // head is ours now: nobody else can dequeue it.
    vexa_assert_text(head->next.load(), "head->next");
    // Marks the node as dequeued; free_dummy asserts this value, so it is set before the dummy is
    // handed over.
    head->next.store(INVALID_NEXT);
    // Other threads may still read a returned node through their hazard slots, so the caller must
    // not free or reuse its memory before checking those.
    if (!is_dummy(q, head)) return head;
    vexa_assert_text(q->has_dummy.load(), "q->has_dummy");
    // Cleared before the call to try_reenqueue_dummy, which adds nothing while the flag is set.
    q->has_dummy.store(0);
    vexa_thread_hazardous_try_free(head, free_dummy);
    if (!try_reenqueue_dummy(q)) return nullptr;
  retry:;
  }
}
