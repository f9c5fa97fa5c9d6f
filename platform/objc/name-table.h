// A table from names to records that never shrinks and is read without a
// lock: the slots array is replaced by a larger copy when it fills up, and
// the old array is kept, so a reader that loaded it still reads valid slots.
// Insertions are serialised by the table's own mutex.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace objc {

inline uint64_t hash_name(const char* name) {
  uint64_t hash = 14695981039346656037ull;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; p++)
    hash = (hash ^ *p) * 1099511628211ull;
  return hash;
}

// `KeyOf` gives the name a record is found by.
template <class T, const char* (*KeyOf)(const T*)>
class NameTable {
 public:
  // The record named `name`, or null.
  T* find(const char* name) const {
    const Slots* slots = slots_.load(std::memory_order_acquire);
    if (!slots)
      return nullptr;
    for (size_t i = hash_name(name) & slots->mask;; i = (i + 1) & slots->mask) {
      T* record = slots->items[i].load(std::memory_order_acquire);
      if (!record || std::strcmp(KeyOf(record), name) == 0)
        return record;
    }
  }

  // The record named `name`; when there is none, `make()` makes it (it may
  // return null to add nothing). `inserted` says whether `make` was used.
  template <class Make>
  T* find_or_add(const char* name, Make make, bool* inserted = nullptr) {
    std::lock_guard<std::mutex> hold(lock_);
    if (inserted)
      *inserted = false;
    if (T* found = find(name))
      return found;
    T* record = make();
    if (!record)
      return nullptr;
    Slots* slots = slots_.load(std::memory_order_relaxed);
    if (!slots || (count_ + 1) * 4 > (slots->mask + 1) * 3)
      slots = grow(slots);
    place(slots, record);
    count_++;
    if (inserted)
      *inserted = true;
    return record;
  }

 private:
  struct Slots {
    size_t mask;
    Slots* previous;  // kept for readers still on it
    std::atomic<T*> items[1];
  };

  static void place(Slots* slots, T* record) {
    size_t i = hash_name(KeyOf(record)) & slots->mask;
    while (slots->items[i].load(std::memory_order_relaxed))
      i = (i + 1) & slots->mask;
    slots->items[i].store(record, std::memory_order_release);
  }

  Slots* grow(Slots* old) {
    size_t size = old ? (old->mask + 1) * 2 : 64;
    void* memory = std::calloc(1, sizeof(Slots) + (size - 1) * sizeof(std::atomic<T*>));
    if (!memory)
      std::abort();
    Slots* slots = static_cast<Slots*>(memory);
    slots->mask = size - 1;
    slots->previous = old;
    for (size_t i = 0; i < size; i++)
      new (&slots->items[i]) std::atomic<T*>(nullptr);
    if (old)
      for (size_t i = 0; i <= old->mask; i++)
        if (T* record = old->items[i].load(std::memory_order_relaxed))
          place(slots, record);
    slots_.store(slots, std::memory_order_release);  // the old array stays readable
    return slots;
  }

  std::atomic<Slots*> slots_{nullptr};
  size_t count_ = 0;
  std::mutex lock_;
};

}  // namespace objc
