/*
 * The lock-free cache of ICU string searches of a sort handle.
 *
 * Each options value has a list of nodes whose head lives in the handle.
 * A node holds null (the head before first use), kSearchInUse, or an idle
 * search. A thread takes an idle search by swapping it for kSearchInUse; it
 * hands the search back by swapping it into any node that holds
 * kSearchInUse. When it makes a new search it reserves a node for it: the
 * head when still unused, otherwise a new node appended at the tail. So the
 * nodes holding kSearchInUse always number at least the searches out, and a
 * search handed back always finds one. Nodes are only appended, and freed
 * only when the handle is closed (while no other thread uses it).
 *
 * Searches break text at grapheme clusters with a customised rule set, so
 * that a match never ends inside a cluster; the rule text that compiles
 * under the linked ICU is found once and published for all handles.
 */
#include <stdlib.h>

#include <unicode/ubrk.h>

#include "native/libs/System.Globalization.Native/collation-internal.h"
#include "native/libs/System.Globalization.Native/grapheme-break-rules.h"

namespace {

std::atomic<const UChar*> s_breakIteratorRules{nullptr};

UBreakIterator* open_break_iterator(const UChar* rules) {
  UErrorCode status = U_ZERO_ERROR;
  UBreakIterator* iterator = ubrk_openRules(rules, -1, nullptr, 0, nullptr, &status);
  if (U_FAILURE(status)) {
    ubrk_close(iterator);
    return nullptr;
  }
  return iterator;
}

// A grapheme-cluster break iterator, or null when no rule set compiles.
UBreakIterator* CreateCustomizedBreakIterator() {
  if (const UChar* rules = s_breakIteratorRules.load(std::memory_order_acquire)) return open_break_iterator(rules);
  for (const UChar* candidate : {kGraphemeRules, kGraphemeRulesFallback}) {
    if (UBreakIterator* iterator = open_break_iterator(candidate)) {
      const UChar* expected = nullptr;
      s_breakIteratorRules.compare_exchange_strong(expected, candidate, std::memory_order_acq_rel);
      return iterator;
    }
  }
  return nullptr;
}

UStringSearch* open_search(const UCollator* collator, const UChar* target, int32_t targetLength,
                           const UChar* source, int32_t sourceLength) {
  UErrorCode status = U_ZERO_ERROR;
  UBreakIterator* breaker = CreateCustomizedBreakIterator();
  UStringSearch* search = usearch_openFromCollator(target, targetLength, source, sourceLength, collator, breaker,
                                                   &status);
  if (U_FAILURE(status)) {
    usearch_close(search);
    ubrk_close(breaker);
    return nullptr;
  }
  return search;
}

// Appends a node reserved for a search the caller owns.
bool append_reserved_node(SearchIteratorNode* head) {
  auto* node = new (std::nothrow) SearchIteratorNode;
  if (!node) return false;
  node->searchIterator.store(kSearchInUse, std::memory_order_relaxed);
  SearchIteratorNode* tail = head;
  for (;;) {
    SearchIteratorNode* expected = nullptr;
    if (tail->next.compare_exchange_weak(expected, node, std::memory_order_acq_rel, std::memory_order_acquire))
      return true;
    if (expected) tail = expected;
  }
}

// Makes a new search and reserves a node for it.
int32_t new_search(SearchIteratorNode* head, const UCollator* collator, const UChar* target, int32_t targetLength,
                   const UChar* source, int32_t sourceLength, int32_t index, UStringSearch** search) {
  UStringSearch* made = open_search(collator, target, targetLength, source, sourceLength);
  if (!made) return -1;
  UStringSearch* expected = nullptr;
  if (!head->searchIterator.compare_exchange_strong(expected, kSearchInUse, std::memory_order_acq_rel) &&
      !append_reserved_node(head)) {
    CloseSearchIterator(made);
    return -1;
  }
  *search = made;
  return index;
}

}  // namespace

void CloseSearchIterator(UStringSearch* search) {
  UBreakIterator* breaker = const_cast<UBreakIterator*>(usearch_getBreakIterator(search));
  usearch_close(search);
  ubrk_close(breaker);
}

int32_t GetSearchIteratorUsingCollator(SortHandle* sortHandle, const UCollator* collator, const UChar* target,
                                       int32_t targetLength, const UChar* source, int32_t sourceLength,
                                       int32_t options, UStringSearch** search) {
  int32_t index = options & kCompareOptionsMask;
  SearchIteratorNode* head = &sortHandle->searchIteratorList[index];
  for (SearchIteratorNode* node = head; node; node = node->next.load(std::memory_order_acquire)) {
    UStringSearch* idle = node->searchIterator.load(std::memory_order_acquire);
    if (idle == kSearchInUse || idle == nullptr) continue;
    if (!node->searchIterator.compare_exchange_strong(idle, kSearchInUse, std::memory_order_acq_rel)) continue;
    UErrorCode status = U_ZERO_ERROR;
    usearch_setText(idle, source, sourceLength, &status);
    usearch_setPattern(idle, target, targetLength, &status);
    if (U_FAILURE(status)) {
      RestoreSearchHandle(sortHandle, idle, index);
      return -1;
    }
    *search = idle;
    return index;
  }
  return new_search(head, collator, target, targetLength, source, sourceLength, index, search);
}

void RestoreSearchHandle(SortHandle* sortHandle, UStringSearch* search, int32_t index) {
  for (SearchIteratorNode* node = &sortHandle->searchIteratorList[index]; node;
       node = node->next.load(std::memory_order_acquire)) {
    UStringSearch* expected = kSearchInUse;
    if (node->searchIterator.compare_exchange_strong(expected, search, std::memory_order_acq_rel)) return;
  }
  CloseSearchIterator(search);  // unreachable while every search out holds a reserved node
}
