// The object allocator: zeroed memory for a new object with its vtable
// stored. Small objects come from the calling thread's TLAB (a pointer bump),
// refilled from the nursery's fragments; objects above 8000 bytes go to the
// large-object space; pinned and mature objects to the major heap.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <atomic>

#include "sgen/sgen-conf.h"
#include "sgen/sgen-descriptor.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-thread-info.h"

inline constexpr size_t SGEN_ALLOC_ALIGN = 8;
inline constexpr size_t SGEN_CANARY_SIZE = 8;
inline constexpr char SGEN_CANARY_STRING[] = "koupepia";
// A TLAB with at most this many free bytes left may be given up.
inline constexpr size_t SGEN_TLAB_WASTE_LIMIT = 512;

extern "C" {
extern int32_t sgen_tlab_size;
// Non-zero while the last collection left no room in the nursery: counts the
// bytes allocated in the major heap since (starting at 1).
extern std::atomic<uintptr_t> sgen_degraded_mode;

GCObject* sgen_alloc_obj(GCVTable vtable, size_t size);
GCObject* sgen_try_alloc_obj_nolock(GCVTable vtable, size_t size);
// sgen_try_alloc_obj_nolock for a caller that holds the current thread's
// record already (one thread-local lookup less on the hot path).
GCObject* sgen_try_alloc_obj_for_thread(struct SgenThreadInfo* info, GCVTable vtable, size_t size);
GCObject* sgen_alloc_obj_nolock(GCVTable vtable, size_t size);
GCObject* sgen_alloc_obj_pinned(GCVTable vtable, size_t size);
GCObject* sgen_alloc_obj_mature(GCVTable vtable, size_t size);
void sgen_clear_tlabs(void);
uint64_t sgen_get_total_allocated_bytes(bool precise);
void sgen_increment_bytes_allocated_detached(uint64_t bytes);
void sgen_init_allocator(void);
}

// The common case of the lock-free path, inlined into the allocation entry
// points: the object fits in what is left of the thread's TLAB before its
// next scan start is due, and no canary follows it. Null sends the caller to
// sgen_try_alloc_obj_for_thread or sgen_alloc_obj, which handle every other
// case (and this one alike). The caller is inside the allocation critical
// region, as for sgen_try_alloc_obj_for_thread.
inline GCObject* sgen_try_alloc_obj_in_tlab(SgenThreadInfo* info, GCVTable vtable, size_t size) {
  if (G_UNLIKELY(size > SGEN_MAX_SMALL_OBJ_SIZE || sgen_enable_nursery_canaries)) return nullptr;
  size_t space = SGEN_ALIGN_UP(size);
  char* p = info->tlab_next;
  if (G_UNLIKELY(space >= (size_t)(info->tlab_end - p) || p + space >= info->tlab_scan_limit)) return nullptr;
  info->tlab_next = p + space;
  SGEN_ASSERT_TEXT(*(void**)p == nullptr, "*p == NULL");
  std::atomic_ref<void*>(*(void**)p).store(vtable, std::memory_order_relaxed);
  return (GCObject*)p;
}
