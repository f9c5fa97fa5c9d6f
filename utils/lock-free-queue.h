// Lock-free FIFO queue of intrusive nodes.
//
// A Michael-Scott queue: head points at a node that has already been taken
// (or at a dummy), tail at the last node, and nodes are linked through their
// `next` words. Two built-in dummy nodes let the last real node be dequeued:
// a dummy is enqueued behind it first. Dequeued dummies are recycled through
// hazardous free; real nodes belong to the caller. Hazard slot 0 protects the
// head or tail being read.
//
// `next` holds a node address or a marker: END_MARKER (last node),
// INVALID_NEXT (dequeued or poisoned) or FREE_NEXT (may be enqueued).
#pragma once

#include <stdint.h>

#include <atomic>

struct VexaLockFreeQueueNode {
  std::atomic<VexaLockFreeQueueNode*> next;
};

struct VexaLockFreeQueueDummy {
  VexaLockFreeQueueNode node;
  std::atomic<int32_t> in_use;
};

#define VEXA_LOCK_FREE_QUEUE_NUM_DUMMIES 2

struct VexaLockFreeQueue {
  std::atomic<VexaLockFreeQueueNode*> head;
  std::atomic<VexaLockFreeQueueNode*> tail;
  VexaLockFreeQueueDummy dummies[VEXA_LOCK_FREE_QUEUE_NUM_DUMMIES];
  std::atomic<int32_t> has_dummy;
};

#define VEXA_LOCK_FREE_QUEUE_END_MARKER ((VexaLockFreeQueueNode*)(intptr_t)-2)
#define VEXA_LOCK_FREE_QUEUE_INVALID_NEXT ((VexaLockFreeQueueNode*)(intptr_t)-1)
#define VEXA_LOCK_FREE_QUEUE_FREE_NEXT ((VexaLockFreeQueueNode*)(intptr_t)-3)

extern "C" {
void vexa_lock_free_queue_init(VexaLockFreeQueue* q);
void vexa_lock_free_queue_node_init(VexaLockFreeQueueNode* node, bool poison);
void vexa_lock_free_queue_node_unpoison(VexaLockFreeQueueNode* node);
void vexa_lock_free_queue_enqueue(VexaLockFreeQueue* q, VexaLockFreeQueueNode* node);
VexaLockFreeQueueNode* vexa_lock_free_queue_dequeue(VexaLockFreeQueue* q);
}
