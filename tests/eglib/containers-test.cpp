// Sequence containers: growth rules, order rules, the stable list sort and
// the growable string.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "eglib-test-util.h"
#include "eglib/glib.h"

namespace {

// Exercises the arrays, lists, queue and growable string through their functions, and reads fields
// such as capacity, len and prev directly to pin down exact growth numbers and link states. Most
// elements are small integers cast to pointers, which are never dereferenced; the helpers contents
// and values turn a container into a vector of those integers so that one comparison checks both
// order and length. Misuse is checked in two ways: calls that log and return run under an
// OsLogCapture, while those that abort run in a child process.
TEST(EglibArray, CapacityGrowthTable) {
  struct Case {
    bool zero_terminated;
    uint32_t appends;
    uint32_t expected_capacity;
  } cases[] = {
      {false, 0, 64}, {false, 64, 64}, {false, 65, 128},  // 65 + 32 + 63 rounded down
      {true, 63, 64}, {true, 64, 128},                    // the terminator needs room
  };
  for (const Case& c : cases) {
    GArray* array = vexaeg_g_array_new(c.zero_terminated, false, sizeof(int));
    for (uint32_t i = 0; i < c.appends; ++i) {
      int value = (int)i;
      vexaeg_g_array_append_val(array, value);
    }
    EXPECT_EQ(array->capacity, c.expected_capacity) << c.appends << " zt " << c.zero_terminated;
    EXPECT_EQ(array->len, c.appends);
    for (uint32_t i = 0; i < c.appends; ++i)
      ASSERT_EQ(vexaeg_g_array_index(array, int, i), (int)i);
    // The terminator sits one past the last element and is not counted in len. That is why 63
    // elements fill a capacity of 64 and the 64th makes it grow.
    if (c.zero_terminated) {
      EXPECT_EQ(vexaeg_g_array_index(array, int, c.appends), 0);
    }
    vexaeg_g_array_free(array, true);
  }
}

TEST(EglibArray, SizedNewSetSizeAndClear) {
  // Reserving zero elements allocates nothing, unlike vexaeg_g_array_new, which starts with room
  // for 64.
  GArray* empty = vexaeg_g_array_sized_new(false, false, 8, 0);
  EXPECT_EQ(empty->data, nullptr);
  EXPECT_EQ(empty->capacity, 0u);
  vexaeg_g_array_free(empty, true);

  GArray* array = vexaeg_g_array_sized_new(false, true, 4, 10);
  EXPECT_EQ(array->capacity, 64u);  // (10 + 5 + 63) & ~63
  vexaeg_g_array_set_size(array, 64);
  EXPECT_EQ(array->len, 64u);
  EXPECT_EQ(array->capacity, 64u);
  for (uint32_t i = 0; i < 64; ++i)
    ASSERT_EQ(vexaeg_g_array_index(array, int, i), 0);  // cleared storage
  // One element past the capacity grows it by the same rule: 65 + 32 + 63 = 160, rounded down to
  // 128.
  vexaeg_g_array_set_size(array, 65);
  EXPECT_EQ(array->capacity, 128u);
  // Index 127 lies beyond len but within the capacity, so this shows that the whole new storage is
  // cleared, not just the elements in use.
  EXPECT_EQ(vexaeg_g_array_index(array, int, 127), 0);
  vexaeg_g_array_set_size(array, 2);
  EXPECT_EQ(array->len, 2u);
  EXPECT_EQ(array->capacity, 128u);  // shrinking keeps the storage
  // Passing false frees only the array header and hands the storage to the caller, who must free
  // it.
  char* data = vexaeg_g_array_free(array, false);
  EXPECT_NE(data, nullptr);
  vexaeg_g_free(data);

  GByteArray* bytes = vexaeg_g_byte_array_new();
  const uint8_t text[] = {'a', 'b', 'c'};
  vexaeg_g_byte_array_append(bytes, text, 3);
  EXPECT_EQ(bytes->len, 3u);
  EXPECT_EQ(bytes->data[2], 'c');
  vexaeg_g_byte_array_set_size(bytes, 1);
  EXPECT_EQ(bytes->len, 1u);
  EXPECT_EQ(vexaeg_g_byte_array_free(bytes, true), nullptr);
}

TEST(EglibArray, NullAndNegativeArgumentsLogAndReturn) {
  // The capture has to exist before the first bad call, as the test expects exactly one line from
  // each of the four.
  eglib_test::OsLogCapture log;
  int value = 1;
  EXPECT_EQ(vexaeg_g_array_append_vals(nullptr, &value, 1), nullptr);
  vexaeg_g_array_set_size(nullptr, 1);
  GArray* array = vexaeg_g_array_new(false, false, 4);
  // A negative length is rejected before anything changes, so len stays 0.
  vexaeg_g_array_set_size(array, -1);
  EXPECT_EQ(array->len, 0u);
  EXPECT_EQ(vexaeg_g_array_free(nullptr, true), nullptr);
  vexaeg_g_array_free(array, true);
  ASSERT_EQ(log.lines.size(), 4u);
  // Listed in the order of the bad calls above. The valid calls between them must log nothing, or
  // the count and the positions would be off.
  const char* conditions[] = {"'array != NULL'", "'array != NULL'", "'length >= 0'", "'array != NULL'"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(log.lines[i].first, OS_LOG_TYPE_ERROR);
    EXPECT_NE(log.lines[i].second.find(conditions[i]), std::string::npos) << log.lines[i].second;
  }
}

TEST(EglibPtrArray, ReservationsAndGrowth) {
  // Each pair is the requested count and the resulting size. Zero allocates nothing, small
  // requests get 16, and larger ones go to the next power of two: 1000 gives 1024, where steps of
  // 16 would give 1008.
  const uint32_t reservations[][2] = {{0, 0}, {3, 16}, {16, 16}, {17, 32}, {1000, 1024}};
  for (const auto& r : reservations) {
    GPtrArray* array = vexaeg_g_ptr_array_sized_new(r[0]);
    EXPECT_EQ(array->size, r[1]) << r[0];
    EXPECT_EQ(array->pdata == nullptr, r[1] == 0);
    vexaeg_g_ptr_array_free(array, true);
  }
  GPtrArray* array = vexaeg_g_ptr_array_new();
  EXPECT_EQ(array->size, 0u);
  // The 17th pointer no longer fits in 16 slots, so the size doubles to 32.
  for (uintptr_t i = 1; i <= 17; ++i)
    vexaeg_g_ptr_array_add(array, (void*)i);
  EXPECT_EQ(array->size, 32u);
  EXPECT_EQ(array->len, 17u);
  vexaeg_g_ptr_array_free(array, true);
}

// Reads only the first len slots; tests that care about the slots behind them look at pdata
// themselves.
std::vector<uintptr_t> contents(GPtrArray* array) {
  std::vector<uintptr_t> out;
  for (uint32_t i = 0; i < array->len; ++i)
    out.push_back((uintptr_t)array->pdata[i]);
  return out;
}

TEST(EglibPtrArray, RemoveKeepsOrderRemoveFastDoesNot) {
  GPtrArray* array = vexaeg_g_ptr_array_new();
  for (uintptr_t i = 1; i <= 5; ++i)
    vexaeg_g_ptr_array_add(array, (void*)i);
  EXPECT_TRUE(vexaeg_g_ptr_array_remove(array, (void*)2));
  EXPECT_FALSE(vexaeg_g_ptr_array_remove(array, (void*)2));
  EXPECT_EQ(contents(array), (std::vector<uintptr_t>{1, 3, 4, 5}));
  // The slot vacated by the shift is set to null, so no stale pointer stays behind the end.
  EXPECT_EQ(array->pdata[4], nullptr);

  // The last element, 5, moves into the freed slot 0, which takes no shifting but loses the order.
  EXPECT_EQ(vexaeg_g_ptr_array_remove_index_fast(array, 0), (void*)1);
  EXPECT_EQ(contents(array), (std::vector<uintptr_t>{5, 3, 4}));
  EXPECT_EQ(vexaeg_g_ptr_array_remove_index_fast(array, 2), (void*)4);  // last: just shorter
  EXPECT_EQ(contents(array), (std::vector<uintptr_t>{5, 3}));
  EXPECT_EQ(array->pdata[2], nullptr);

  eglib_test::OsLogCapture log;
  // Index 2 equals len, the first index out of range: the call logs, returns null and removes
  // nothing.
  EXPECT_EQ(vexaeg_g_ptr_array_remove_index_fast(array, 2), nullptr);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].second.find("'index < array->len'"), std::string::npos);

  uintptr_t sum = 0;
  // The third argument reaches the callback as its second parameter, so the remaining 5 and 3 add
  // up to 8.
  vexaeg_g_ptr_array_foreach(
      array, [](void* element, void* total) { *(uintptr_t*)total += (uintptr_t)element; }, &sum);
  EXPECT_EQ(sum, 8u);
  vexaeg_g_ptr_array_free(array, true);
}

TEST(EglibPtrArrayDeathTest, NullArrayIsAnAssertion) {
  // A null pointer array aborts the process, whereas a null GArray is only logged.
  EXPECT_EXIT(vexaeg_g_ptr_array_add(nullptr, nullptr), testing::KilledBySignal(SIGABRT),
              "\\* Assertion at .*:[0-9]+, condition `array' not met");
  EXPECT_EXIT(vexaeg_g_ptr_array_free(nullptr, true), testing::KilledBySignal(SIGABRT), "condition `array' not met");
}

std::vector<uintptr_t> values(GSList* list) {
  std::vector<uintptr_t> out;
  for (; list; list = list->next)
    out.push_back((uintptr_t)list->data);
  return out;
}

// Values in order, checking that every prev link mirrors next.
std::vector<uintptr_t> values(GList* list) {
  std::vector<uintptr_t> out;
  GList* prev = nullptr;
  // prev takes the current node before list moves on, so the order inside the comma expression
  // matters. It starts as null, so the argument must be the real head of a list.
  for (; list; prev = list, list = list->next) {
    EXPECT_EQ(list->prev, prev);
    out.push_back((uintptr_t)list->data);
  }
  return out;
}

// Goes through uintptr_t so that the integer has pointer width before it becomes a pointer.
#define P(n) ((void*)(uintptr_t)(n))

TEST(EglibSList, Operations) {
  GSList* list = nullptr;
  // Appending to a null list creates it. Every call that can change the head returns the new one,
  // which must be stored.
  list = vexaeg_g_slist_append(list, P(2));
  list = vexaeg_g_slist_prepend(list, P(1));
  list = vexaeg_g_slist_append(list, P(3));
  EXPECT_EQ(values(list), (std::vector<uintptr_t>{1, 2, 3}));
  EXPECT_EQ(vexaeg_g_slist_length(list), 3u);
  EXPECT_EQ(vexaeg_g_slist_nth_data(list, 2), P(3));
  EXPECT_EQ(vexaeg_g_slist_nth_data(list, 3), nullptr);
  EXPECT_EQ(vexaeg_g_slist_last(list)->data, P(3));
  EXPECT_EQ(vexaeg_g_slist_find(list, P(2)), list->next);

  GSList* more = vexaeg_g_slist_prepend(nullptr, P(4));
  // The nodes of more become part of list, so more must not be freed on its own.
  list = vexaeg_g_slist_concat(list, more);
  list = vexaeg_g_slist_reverse(list);
  EXPECT_EQ(values(list), (std::vector<uintptr_t>{4, 3, 2, 1}));
  list = vexaeg_g_slist_remove(list, P(4));
  list = vexaeg_g_slist_remove(list, P(9));  // absent: unchanged
  EXPECT_EQ(values(list), (std::vector<uintptr_t>{3, 2, 1}));

  GSList* stranger = vexaeg_g_slist_prepend(nullptr, P(7));
  list = vexaeg_g_slist_delete_link(list, stranger);  // not in the list: freed anyway
  list = vexaeg_g_slist_delete_link(list, list->next);
  EXPECT_EQ(values(list), (std::vector<uintptr_t>{3, 1}));
  GSList* head = list;
  // Deleting the head returns its successor; the old head pointer is dangling afterwards.
  list = vexaeg_g_slist_delete_link(list, head);
  EXPECT_EQ(values(list), (std::vector<uintptr_t>{1}));
  vexaeg_g_slist_free(list);
}

TEST(EglibList, PrependOnAMiddleNodeAndInsertBefore) {
  GList* list = nullptr;
  for (int i = 1; i <= 3; ++i)
    list = vexaeg_g_list_append(list, P(i));
  GList* middle = list->next;
  // Prepending to a middle node links the new node in front of it and returns that node, not the
  // head, so the result must not be assigned to list.
  GList* added = vexaeg_g_list_prepend(middle, P(9));
  EXPECT_EQ(added->prev, list);
  EXPECT_EQ(values(list), (std::vector<uintptr_t>{1, 9, 2, 3}));

  list = vexaeg_g_list_insert_before(list, list, P(0));  // before the head: new head
  EXPECT_EQ(values(list), (std::vector<uintptr_t>{0, 1, 9, 2, 3}));
  GList* head = list;
  list = vexaeg_g_list_insert_before(list, vexaeg_g_list_last(list), P(8));
  EXPECT_EQ(list, head);
  // With no node to insert before, the value goes to the end.
  list = vexaeg_g_list_insert_before(list, nullptr, P(4));
  EXPECT_EQ(values(list), (std::vector<uintptr_t>{0, 1, 9, 2, 8, 3, 4}));

  GList* lone = vexaeg_g_list_prepend(nullptr, P(5));
  EXPECT_EQ(lone->next, nullptr);
  EXPECT_EQ(lone->prev, nullptr);
  vexaeg_g_list_free(lone);
  vexaeg_g_list_free(list);
}

TEST(EglibList, RemoveReverseCopy) {
  GList* list = nullptr;
  for (int i = 1; i <= 4; ++i)
    list = vexaeg_g_list_append(list, P(i));
  list = vexaeg_g_list_remove(list, P(1));
  EXPECT_EQ(values(list), (std::vector<uintptr_t>{2, 3, 4}));
  GList* node = vexaeg_g_list_find(list, P(3));
  // remove_link detaches the node without freeing it. Both its links become null, so it can then
  // be freed as a list of one.
  list = vexaeg_g_list_remove_link(list, node);
  EXPECT_EQ(node->next, nullptr);
  EXPECT_EQ(node->prev, nullptr);
  vexaeg_g_list_free(node);
  EXPECT_EQ(values(list), (std::vector<uintptr_t>{2, 4}));

  GList* copy = vexaeg_g_list_copy(list);
  // Reversing the original relinks its nodes, and the copy keeps its order because it has nodes of
  // its own.
  list = vexaeg_g_list_reverse(list);
  EXPECT_EQ(values(list), (std::vector<uintptr_t>{4, 2}));
  EXPECT_EQ(values(copy), (std::vector<uintptr_t>{2, 4}));
  EXPECT_EQ(vexaeg_g_list_length(copy), 2u);
  EXPECT_EQ(vexaeg_g_list_nth_data(copy, 1), P(4));
  list = vexaeg_g_list_delete_link(list, list);
  EXPECT_EQ(values(list), (std::vector<uintptr_t>{2}));
  vexaeg_g_list_free(list);
  vexaeg_g_list_free(copy);
}

struct Item {
  int key;
  int index;  // input position, to check stability
};

// Only the key is compared. If index took part there would be no ties, and the test could not tell
// a stable sort from an unstable one.
int compare_items(const void* a, const void* b) {
  int ka = static_cast<const Item*>(a)->key, kb = static_cast<const Item*>(b)->key;
  return ka < kb ? -1 : ka > kb ? 1 : 0;
}

TEST(EglibList, SortIsStableAndRelinksPrev) {
  // A fixed seed gives the same keys on every run, so a failure can be repeated.
  std::mt19937 rng(12345);
  for (int length : {0, 1, 2, 3, 4, 5, 7, 8, 9, 16, 31, 33, 100, 257, 1000, 2000}) {
    // One distinct key makes all items equal, so the sort must return the input order; three keys
    // give long runs of ties, and a thousand give few.
    for (int distinct : {1, 3, 1000}) {
      // Sized once and never resized, because the list nodes point into this storage.
      std::vector<Item> items((size_t)length);
      for (int i = 0; i < length; ++i)
        items[(size_t)i] = {(int)(rng() % (unsigned)distinct), i};
      GList* list = nullptr;
      // Prepending from the last item backwards yields input order without walking to the tail
      // each time.
      for (int i = length - 1; i >= 0; --i)
        list = vexaeg_g_list_prepend(list, &items[(size_t)i]);
      list = vexaeg_g_list_sort(list, compare_items);

      std::vector<Item> expected = items;
      std::stable_sort(expected.begin(), expected.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
      GList* prev = nullptr;
      size_t i = 0;
      for (GList* node = list; node; prev = node, node = node->next, ++i) {
        // Checked before expected is indexed, and it also stops the walk if the list has become
        // too long or circular. The count after the loop catches a list that is too short.
        ASSERT_LT(i, expected.size());
        ASSERT_EQ(node->prev, prev);
        ASSERT_EQ(static_cast<Item*>(node->data)->index, expected[i].index) << "length " << length << " at " << i;
      }
      EXPECT_EQ(i, expected.size());
      vexaeg_g_list_free(list);
    }
  }
}

TEST(EglibQueue, NewIsZeroed) {
  GQueue* queue = vexaeg_g_queue_new();
  EXPECT_EQ(queue->head, nullptr);
  EXPECT_EQ(queue->tail, nullptr);
  EXPECT_EQ(queue->length, 0u);
  vexaeg_g_free(queue);
}

TEST(EglibString, GrowthRules) {
  GString* s = vexaeg_g_string_new(nullptr);
  EXPECT_EQ(s->allocated_len, 16u);
  EXPECT_STREQ(s->str, "");
  // Sixteen characters and the terminator need 17 bytes, one more than the 16 allocated.
  vexaeg_g_string_append(s, "0123456789abcdef");
  EXPECT_EQ(s->allocated_len, 96u);  // 2 × (16 + 16) + 32
  EXPECT_EQ(s->len, 16u);
  vexaeg_g_string_free(s, true);

  s = vexaeg_g_string_new("012345678901234");  // len 15, allocated 16
  EXPECT_EQ(s->allocated_len, 16u);
  // Appending a single character follows a different growth formula from appending a string.
  vexaeg_g_string_append_c(s, 'x');
  EXPECT_EQ(s->allocated_len, 66u);  // 2 × 16 + 34
  EXPECT_STREQ(s->str, "012345678901234x");
  vexaeg_g_string_free(s, true);

  // Text that does not fit in 16 bytes gets exactly its length plus the terminator, here 28 + 1.
  s = vexaeg_g_string_new("a string longer than sixteen");
  EXPECT_EQ(s->allocated_len, s->len + 1);
  vexaeg_g_string_free(s, true);

  s = vexaeg_g_string_new_len("abcdef", 3);
  EXPECT_STREQ(s->str, "abc");
  vexaeg_g_string_append_len(s, "xyz", 2);
  // A length of -1 means the text is measured up to its terminator.
  vexaeg_g_string_append_len(s, "!", -1);
  EXPECT_STREQ(s->str, "abcxy!");
  char* text = vexaeg_g_string_free(s, false);
  EXPECT_STREQ(text, "abcxy!");
  vexaeg_g_free(text);

  // With null text the given length is ignored and the string is empty.
  s = vexaeg_g_string_new_len(nullptr, 5);
  EXPECT_EQ(s->len, 0u);
  vexaeg_g_string_free(s, true);
}

TEST(EglibString, SizedNewOfZeroStillHoldsItsTerminator) {
  for (size_t size : {0, 1, 48}) {
    GString* s = vexaeg_g_string_sized_new(size);
    EXPECT_STREQ(s->str, "");
    // A size of 0 still gets one byte. The appends that follow must then grow the buffer for 0 and
    // 1, while 48 already has room.
    EXPECT_EQ(s->allocated_len, size ? size : 1);
    vexaeg_g_string_append_c(s, 'a');
    vexaeg_g_string_append(s, "bc");
    EXPECT_STREQ(s->str, "abc");
    vexaeg_g_string_free(s, true);
  }
}

TEST(EglibString, PrintfForms) {
  GString* s = vexaeg_g_string_new("n=");
  vexaeg_g_string_append_printf(s, "%d,%s", 7, "x");
  EXPECT_STREQ(s->str, "n=7,x");
  // Unlike append_printf, this replaces the old text, and the buffer ends up exactly 14 characters
  // plus the terminator.
  vexaeg_g_string_printf(s, "%s.%s", "Namespace", "Type");
  EXPECT_STREQ(s->str, "Namespace.Type");
  EXPECT_EQ(s->len, 14u);
  EXPECT_EQ(s->allocated_len, 15u);
  vexaeg_g_string_free(s, true);
}

TEST(EglibString, NullArgumentsLogAndLeaveTheStringAlone) {
  eglib_test::OsLogCapture log;
  GString* s = vexaeg_g_string_new("keep");
  EXPECT_EQ(vexaeg_g_string_append(nullptr, "x"), nullptr);
  // The string itself comes back unchanged, so a caller that stores the result does not lose it.
  EXPECT_EQ(vexaeg_g_string_append(s, nullptr), s);
  vexaeg_g_string_append_printf(s, nullptr);
  EXPECT_EQ(vexaeg_g_string_free(nullptr, true), nullptr);
  EXPECT_STREQ(s->str, "keep");
  vexaeg_g_string_free(s, true);
  // In the order of the four bad calls; creating and freeing the valid string adds no line.
  const char* conditions[] = {"'string != NULL'", "'val != NULL'", "'format != NULL'", "'string != NULL'"};
  ASSERT_EQ(log.lines.size(), 4u);
  for (size_t i = 0; i < 4; ++i)
    EXPECT_NE(log.lines[i].second.find(conditions[i]), std::string::npos) << log.lines[i].second;
}

}  // namespace
