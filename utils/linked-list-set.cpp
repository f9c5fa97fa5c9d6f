// Lock-free linked-list set (see linked-list-set.h).
//
// find leaves the current node (the match, or the first node with a larger
// key, or null) in slot 1, its predecessor in slot 2 and the current node's
// successor in slot 0; insert and remove build on that position. A thread
// that finds a deleted node on its way swings the predecessor past it and
// queues the node for freeing.
#include "utils/linked-list-set.h"

#include "eglib/glib.h"

namespace {
// Per-thread result of the last find: the predecessor's link field, the current and the next node.
struct FindPosition {
  std::atomic<uintptr_t>* prev;
  uintptr_t cur;
  uintptr_t next;
};

bool find_position(VexaLinkedListSet* list, VexaHazardPointers* hp, uintptr_t key, FindPosition* pos) {
try_again:
  std::atomic<uintptr_t>* prev = &list->head;
  // The predecessor here is the set's own head field, not a node.
  vexa_hazard_pointer_set(hp, 2, (void*)prev);
  uintptr_t cur = vexa_lls_get_hazardous_pointer_with_mask(prev, hp, 1) & VEXA_LLS_POINTER_MASK;
  for (;;) {
    if (cur == 0) {
      *pos = {prev, 0, 0};
      return false;
    }
    VexaLinkedListSetNode* node = vexa_lls_pointer_unmask(cur);
    uintptr_t next = vexa_lls_get_hazardous_pointer_with_mask(&node->next, hp, 0);
    uintptr_t cur_key = node->key;
    // A changed predecessor link means cur may have been unlinked (and next may be stale).
    if (prev->load() != cur) goto try_again;
    if (!vexa_lls_pointer_get_mark(next)) {
      if (cur_key >= key) {
        *pos = {prev, cur, next};
        return cur_key == key;
      }
      prev = &node->next;
      vexa_hazard_pointer_move_up(hp, 2, node);  // node is in slot 1
    } else {
      uintptr_t expected = cur;
      if (!prev->compare_exchange_strong(expected, next & VEXA_LLS_POINTER_MASK)) goto try_again;
      vexa_hazard_pointer_clear(hp, 1);
      if (list->free_node_func) vexa_thread_hazardous_queue_free(node, list->free_node_func);
    }
    cur = next & VEXA_LLS_POINTER_MASK;
    vexa_hazard_pointer_move_up(hp, 1, (void*)cur);  // cur is in slot 0
  }
}
}  // namespace

extern "C" void vexa_lls_init(VexaLinkedListSet* list, VexaHazardousFreeFunc free_node_func) {
  list->head.store(0);
  list->free_node_func = free_node_func;
}

extern "C" uintptr_t vexa_lls_get_hazardous_pointer_with_mask(std::atomic<uintptr_t>* location,
                                                              VexaHazardPointers* hp, int hazard_index) {
  uintptr_t p = location->load();
  if (hp == nullptr) return p;
  vexa_assert((hazard_index) >= 0 && (hazard_index) < HAZARD_POINTER_COUNT);
  for (;;) {
    hp->hazard_pointers[hazard_index].store((void*)(p & VEXA_LLS_POINTER_MASK), std::memory_order_seq_cst);
    uintptr_t again = location->load();
    if (again == p) return p;
    hp->hazard_pointers[hazard_index].store(nullptr, std::memory_order_release);
    p = again;
  }
}

extern "C" bool vexa_lls_find(VexaLinkedListSet* list, VexaHazardPointers* hp, uintptr_t key) {
  FindPosition pos;
  return find_position(list, hp, key, &pos);
}

extern "C" bool vexa_lls_insert(VexaLinkedListSet* list, VexaHazardPointers* hp, VexaLinkedListSetNode* value) {
  std::atomic_thread_fence(std::memory_order_seq_cst);
  for (;;) {
    FindPosition pos;
    if (find_position(list, hp, value->key, &pos)) return false;
    value->next.store(pos.cur);
    vexa_hazard_pointer_set(hp, 0, value);
    uintptr_t expected = pos.cur;
    if (pos.prev->compare_exchange_strong(expected, (uintptr_t)value)) return true;
  }
}

extern "C" bool vexa_lls_remove(VexaLinkedListSet* list, VexaHazardPointers* hp, VexaLinkedListSetNode* value) {
  for (;;) {
    FindPosition pos;
    if (!find_position(list, hp, value->key, &pos)) return false;
    if (pos.cur != (uintptr_t)value) vexa_assertion_message(__FILE__, __LINE__, "cur == value");
    uintptr_t expected = pos.next;
    if (!vexa_lls_pointer_unmask(pos.cur)->next.compare_exchange_strong(expected, pos.next | 1)) continue;
    expected = pos.cur;
    if (pos.prev->compare_exchange_strong(expected, pos.next & VEXA_LLS_POINTER_MASK)) {
      vexa_hazard_pointer_clear(hp, 1);
      if (list->free_node_func) vexa_thread_hazardous_queue_free(value, list->free_node_func);
    } else {
      find_position(list, hp, value->key, &pos);  // unlinks it
    }
    return true;
  }
}
