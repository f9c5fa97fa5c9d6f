// Append-only lists, read without a lock: `count` entries of `items` are
// valid, published by a release store of the count after the entry. A full
// list is replaced by a longer copy; the old one stays reachable from the new
// one, so a reader still on it reads valid memory. Appends are serialised by
// the runtime lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace objc {

template <class T>
struct AppendList {
  std::atomic<uint32_t> count;
  uint32_t capacity;
  AppendList* previous;  // the list this one replaced
  T* items[1];           // `capacity` entries
};

// Zeroed memory; running out of it ends the process.
inline void* zeroed(size_t size) {
  void* memory = std::calloc(1, size);
  if (!memory)
    std::abort();
  return memory;
}

template <class T>
inline AppendList<T>* new_list(uint32_t capacity, AppendList<T>* previous) {
  auto* list = static_cast<AppendList<T>*>(zeroed(sizeof(AppendList<T>) + (capacity - 1) * sizeof(T*)));
  new (&list->count) std::atomic<uint32_t>(0);
  list->capacity = capacity;
  list->previous = previous;
  return list;
}

// Appends under the runtime lock: the item is stored before the count that
// makes it visible; a full list is copied into one twice as long.
template <class T>
inline void append(std::atomic<AppendList<T>*>& slot, T* item) {
  AppendList<T>* list = slot.load(std::memory_order_relaxed);
  uint32_t count = list ? list->count.load(std::memory_order_relaxed) : 0;
  if (!list || count == list->capacity) {
    AppendList<T>* longer = new_list<T>(list ? list->capacity * 2 : 4, list);
    for (uint32_t i = 0; i < count; i++)
      longer->items[i] = list->items[i];
    longer->count.store(count, std::memory_order_relaxed);
    slot.store(longer, std::memory_order_release);
    list = longer;
  }
  list->items[count] = item;
  list->count.store(count + 1, std::memory_order_release);
}

template <class T, class Match>
inline T* find_in(const std::atomic<AppendList<T>*>& slot, Match match) {
  const AppendList<T>* list = slot.load(std::memory_order_acquire);
  if (!list)
    return nullptr;
  uint32_t count = list->count.load(std::memory_order_acquire);
  for (uint32_t i = 0; i < count; i++)
    if (match(list->items[i]))
      return list->items[i];
  return nullptr;
}

}  // namespace objc
