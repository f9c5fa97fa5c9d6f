// Lock-free ordered set of intrusive nodes keyed by a pointer-sized number.
//
// Nodes lie in ascending key order with unique keys. A node is removed
// logically by setting bit 0 of its own `next` link (the deletion mark) and
// physically by swinging its predecessor's link past it; traversals unlink
// marked nodes they meet. Removed nodes are freed only through hazardous free,
// so a traversal that holds a node in a hazard slot can still read it.
//
// Hazard slots: 0 the next node, 1 the current node, 2 the predecessor. After
// find, insert or remove the caller clears the slots it no longer needs.
#pragma once

#include <stdint.h>

#include <atomic>

#include "utils/hazard-pointer.h"

struct VexaLinkedListSetNode {
  std::atomic<uintptr_t> next;  // address of the next node; bit 0 = this node is deleted
  uintptr_t key;
};

struct VexaLinkedListSet {
  std::atomic<uintptr_t> head;
  VexaHazardousFreeFunc free_node_func;
};

extern "C" {
void vexa_lls_init(VexaLinkedListSet* list, VexaHazardousFreeFunc free_node_func);
// Reads the link word at location (mark bits included) and publishes its
// unmarked value in the slot until it is stable; a null hp only reads.
uintptr_t vexa_lls_get_hazardous_pointer_with_mask(std::atomic<uintptr_t>* location, VexaHazardPointers* hp,
                                                   int hazard_index);
bool vexa_lls_find(VexaLinkedListSet* list, VexaHazardPointers* hp, uintptr_t key);
bool vexa_lls_insert(VexaLinkedListSet* list, VexaHazardPointers* hp, VexaLinkedListSetNode* value);
bool vexa_lls_remove(VexaLinkedListSet* list, VexaHazardPointers* hp, VexaLinkedListSetNode* value);
}

#define VEXA_LLS_POINTER_MASK (~(uintptr_t)0x3)
inline VexaLinkedListSetNode* vexa_lls_pointer_unmask(uintptr_t p) {
  return reinterpret_cast<VexaLinkedListSetNode*>(p & VEXA_LLS_POINTER_MASK);
}
inline uintptr_t vexa_lls_pointer_get_mark(uintptr_t p) { return p & 0x1; }

// Visits every live node once, in key order, under hazard pointers. It steps
// as find does (unlinking deleted nodes on the way), restarts from the head
// when a predecessor changes and then skips keys it has already visited. The
// visitor runs with the node protected in slot 1 and returns false to stop.
// Slots 0-2 are cleared on return.
template <typename Visitor>
inline void vexa_lls_foreach_safe(VexaLinkedListSet* list, VexaHazardPointers* hp, Visitor&& visit) {
  bool visited_any = false;
  uintptr_t last_key = 0;
restart:
  std::atomic<uintptr_t>* prev = &list->head;
  vexa_hazard_pointer_set(hp, 2, nullptr);
  uintptr_t cur = vexa_lls_get_hazardous_pointer_with_mask(prev, hp, 1) & VEXA_LLS_POINTER_MASK;
  while (cur != 0) {
    VexaLinkedListSetNode* node = vexa_lls_pointer_unmask(cur);
    uintptr_t next = vexa_lls_get_hazardous_pointer_with_mask(&node->next, hp, 0);
    if (prev->load() != cur) goto restart;
    if (!vexa_lls_pointer_get_mark(next)) {
      if (!visited_any || node->key > last_key) {
        visited_any = true;
        last_key = node->key;
        if (!visit(node)) break;
      }
      prev = &node->next;
      vexa_hazard_pointer_move_up(hp, 2, node);  // node is in slot 1
    } else {
      uintptr_t expected = cur;
      if (!prev->compare_exchange_strong(expected, next & VEXA_LLS_POINTER_MASK)) goto restart;
      vexa_hazard_pointer_clear(hp, 1);
      if (list->free_node_func) vexa_thread_hazardous_queue_free(node, list->free_node_func);
    }
    cur = next & VEXA_LLS_POINTER_MASK;
    vexa_hazard_pointer_move_up(hp, 1, (void*)cur);  // cur is in slot 0 until the next read
  }
  for (int i = 0; i < HAZARD_POINTER_COUNT; ++i) vexa_hazard_pointer_clear(hp, i);
}
