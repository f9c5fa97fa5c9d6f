/*
 * Singly and doubly linked lists, the list sort and the queue record.
 *
 * A list is the pointer to its first node and null is the empty list; nodes
 * are separate heap records that never own their data. Every operation that
 * changes a list returns its new head.
 *
 * vexaeg_g_list_sort is a stable, non-recursive bottom-up merge sort. Pairs
 * taken from the front become runs of rank 0; ranks[i] holds a merged run of
 * at least 2^(i+1) nodes and inserting a run works like incrementing a binary
 * counter (each occupied rank is merged in front of the carry and emptied
 * until an empty rank takes it). Runs inserted earlier always go in front of
 * later ones and a merge takes from the front run unless compare says
 * "greater", so equal elements keep their input order. The sort links only
 * next pointers; a final pass restores prev.
 */
#include "eglib/glib.h"

namespace {

template <typename Node>
Node* new_node(void* data) {
  Node* node = vexaeg_new0(Node, 1);
  node->data = data;
  return node;
}

// Walks that read only `next` and `data`, shared by both kinds of list.
template <typename Node>
Node* last_node(Node* list) {
  if (!list)
    return nullptr;
  while (list->next)
    list = list->next;
  return list;
}

template <typename Node>
Node* nth_node(Node* list, uint32_t n) {
  for (; list && n > 0; --n)
    list = list->next;
  return list;
}

template <typename Node>
void* nth_data(Node* list, uint32_t n) {
  Node* node = nth_node(list, n);
  return node ? node->data : nullptr;
}

template <typename Node>
Node* find_node(Node* list, const void* data) {
  for (; list; list = list->next)
    if (list->data == data)
      return list;
  return nullptr;
}

template <typename Node>
uint32_t length_of(Node* list) {
  uint32_t length = 0;
  for (; list; list = list->next)
    ++length;
  return length;
}

template <typename Node>
void for_each(Node* list, GFunc function, void* user_data) {
  while (list) {
    Node* next = list->next;  // the function may free the node's data
    function(list->data, user_data);
    list = next;
  }
}

template <typename Node>
void free_nodes(Node* list) {
  while (list) {
    Node* next = list->next;
    free(list);
    list = next;
  }
}

constexpr size_t max_ranks = 59;

// Merges run `later` into run `earlier`; on equal keys `earlier` goes first.
GList* merge_runs(GList* earlier, GList* later, GCompareFunc compare) {
  GList* head = nullptr;
  GList** tail = &head;
  while (earlier && later) {
    if (compare(earlier->data, later->data) > 0) {
      *tail = later;
      later = later->next;
    } else {
      *tail = earlier;
      earlier = earlier->next;
    }
    tail = &(*tail)->next;
  }
  *tail = earlier ? earlier : later;
  return head;
}

struct SortRanks {
  GList* ranks[max_ranks] = {};
  size_t used = 0;  // ranks[used..] are all empty
  GCompareFunc compare;

  void insert(GList* run) {
    size_t i = 0;
    for (; i < used && ranks[i]; ++i) {
      run = merge_runs(ranks[i], run, compare);
      ranks[i] = nullptr;
    }
    if (i == max_ranks)
      i = max_ranks - 1;  // the last rank absorbs everything beyond
    ranks[i] = run;
    if (i >= used)
      used = i + 1;
  }

  GList* finish(GList* odd) {
    GList* result = odd;
    for (size_t i = 0; i < used; ++i)
      if (ranks[i])
        result = merge_runs(ranks[i], result, compare);
    return result;
  }
};

}  // namespace

/* Singly linked lists. */

extern "C" GSList* vexaeg_g_slist_prepend(GSList* list, void* data) {
  GSList* node = new_node<GSList>(data);
  node->next = list;
  return node;
}

extern "C" GSList* vexaeg_g_slist_last(GSList* list) {
  return last_node(list);
}

extern "C" GSList* vexaeg_g_slist_append(GSList* list, void* data) {
  GSList* node = new_node<GSList>(data);
  if (!list)
    return node;
  vexaeg_g_slist_last(list)->next = node;
  return list;
}

extern "C" GSList* vexaeg_g_slist_concat(GSList* first, GSList* second) {
  if (!first)
    return second;
  vexaeg_g_slist_last(first)->next = second;
  return first;
}

extern "C" GSList* vexaeg_g_slist_delete_link(GSList* list, GSList* node) {
  for (GSList** link = &list; *link; link = &(*link)->next) {
    if (*link == node) {
      *link = node->next;
      break;
    }
  }
  free(node);
  return list;
}

extern "C" GSList* vexaeg_g_slist_remove(GSList* list, const void* data) {
  for (GSList** link = &list; *link; link = &(*link)->next) {
    if ((*link)->data == data) {
      GSList* node = *link;
      *link = node->next;
      free(node);
      break;
    }
  }
  return list;
}

extern "C" GSList* vexaeg_g_slist_reverse(GSList* list) {
  GSList* reversed = nullptr;
  while (list) {
    GSList* next = list->next;
    list->next = reversed;
    reversed = list;
    list = next;
  }
  return reversed;
}

extern "C" GSList* vexaeg_g_slist_nth(GSList* list, uint32_t n) {
  return nth_node(list, n);
}

extern "C" void* vexaeg_g_slist_nth_data(GSList* list, uint32_t n) {
  return nth_data(list, n);
}

extern "C" GSList* vexaeg_g_slist_find(GSList* list, const void* data) {
  return find_node(list, data);
}

extern "C" uint32_t vexaeg_g_slist_length(GSList* list) {
  return length_of(list);
}

extern "C" void vexaeg_g_slist_foreach(GSList* list, GFunc function, void* user_data) {
  for_each(list, function, user_data);
}

extern "C" void vexaeg_g_slist_free(GSList* list) {
  free_nodes(list);
}

extern "C" void vexaeg_g_slist_free_1(GSList* node) {
  free(node);
}

/* Doubly linked lists. */

extern "C" GList* vexaeg_g_list_prepend(GList* node, void* data) {
  GList* added = new_node<GList>(data);
  added->next = node;
  if (node) {
    added->prev = node->prev;
    if (node->prev)
      node->prev->next = added;
    node->prev = added;
  }
  return added;
}

extern "C" GList* vexaeg_g_list_last(GList* list) {
  return last_node(list);
}

extern "C" GList* vexaeg_g_list_append(GList* list, void* data) {
  GList* added = new_node<GList>(data);
  if (!list)
    return added;
  GList* last = vexaeg_g_list_last(list);
  last->next = added;
  added->prev = last;
  return list;
}

extern "C" GList* vexaeg_g_list_insert_before(GList* list, GList* sibling, void* data) {
  if (!sibling)
    return vexaeg_g_list_append(list, data);
  GList* added = vexaeg_g_list_prepend(sibling, data);
  return sibling == list ? added : list;
}

extern "C" GList* vexaeg_g_list_find(GList* list, const void* data) {
  return find_node(list, data);
}

extern "C" GList* vexaeg_g_list_remove_link(GList* list, GList* node) {
  if (!node)
    return list;
  if (node->prev)
    node->prev->next = node->next;
  if (node->next)
    node->next->prev = node->prev;
  if (node == list)
    list = node->next;
  node->next = nullptr;
  node->prev = nullptr;
  return list;
}

extern "C" GList* vexaeg_g_list_delete_link(GList* list, GList* node) {
  list = vexaeg_g_list_remove_link(list, node);
  free(node);
  return list;
}

extern "C" GList* vexaeg_g_list_remove(GList* list, const void* data) {
  GList* node = vexaeg_g_list_find(list, data);
  return node ? vexaeg_g_list_delete_link(list, node) : list;
}

extern "C" GList* vexaeg_g_list_reverse(GList* list) {
  GList* last = nullptr;
  while (list) {
    last = list;
    list = list->next;
    last->next = last->prev;
    last->prev = list;
  }
  return last;
}

extern "C" GList* vexaeg_g_list_copy(GList* list) {
  GList* head = nullptr;
  GList* tail = nullptr;
  for (; list; list = list->next) {
    GList* node = new_node<GList>(list->data);
    node->prev = tail;
    if (tail)
      tail->next = node;
    else
      head = node;
    tail = node;
  }
  return head;
}

extern "C" GList* vexaeg_g_list_nth(GList* list, uint32_t n) {
  return nth_node(list, n);
}

extern "C" void* vexaeg_g_list_nth_data(GList* list, uint32_t n) {
  return nth_data(list, n);
}

extern "C" uint32_t vexaeg_g_list_length(GList* list) {
  return length_of(list);
}

extern "C" void vexaeg_g_list_foreach(GList* list, GFunc function, void* user_data) {
  for_each(list, function, user_data);
}

extern "C" void vexaeg_g_list_free(GList* list) {
  free_nodes(list);
}

extern "C" GList* vexaeg_g_list_sort(GList* list, GCompareFunc compare) {
  if (!list || !list->next)
    return list;
  SortRanks ranks;
  ranks.compare = compare;
  while (list && list->next) {
    GList* first = list;
    GList* second = list->next;
    list = second->next;
    if (compare(first->data, second->data) > 0) {
      second->next = first;
      first->next = nullptr;
      ranks.insert(second);
    } else {
      second->next = nullptr;
      ranks.insert(first);
    }
  }
  if (list)
    list->next = nullptr;  // the last odd node
  GList* sorted = ranks.finish(list);

  GList* prev = nullptr;
  for (GList* node = sorted; node; node = node->next) {
    node->prev = prev;
    prev = node;
  }
  return sorted;
}

/* Queue record: three zeroed words. */

extern "C" GQueue* vexaeg_g_queue_new(void) {
  return vexaeg_new0(GQueue, 1);
}
