// The object allocator.
//
// The lock-free path bumps the thread's TLAB pointer; when the TLAB is spent
// (at most 512 bytes left) it takes a new 4096-byte range from the nursery's
// fragments, and an object that does not fit a TLAB with more left is placed
// alone in the nursery. Scan starts are recorded at most once per 8 KB of
// TLAB. The slow path, under the GC lock, adds large objects, degraded
// allocation in the major heap, collections when the nursery is full, and the
// mature fallback. With canaries every nursery object is followed by the
// 8 bytes "koupepia".
#include "sgen/sgen-alloc.h"

#include <string.h>

#include <algorithm>

#include "sgen/sgen-descriptor.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-los.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-memory-governor.h"
#include "sgen/sgen-nursery.h"
#include "sgen/sgen-public.h"
#include "utils/hazard-pointer.h"
#include "utils/linked-list-set.h"

// Allocation requests enter through the exported functions below and end in finish_object, which
// stores the vtable, or in the large-object space or major heap. sgen_alloc_obj first runs
// try_alloc without the GC lock and, when that returns null, takes the lock and starts afresh in
// sgen_alloc_obj_nolock. Both work on the same TLAB pointers in the thread's record, so what one
// leaves the other continues from. Byte accounting is lazy: bytes bumped out of a TLAB reach
// allocated_bytes when the TLAB is replaced or cleared, while other allocations are added at once.
int32_t sgen_tlab_size = 4096;
// Constant initialization lets other files read this thread-local without a check for lazy
// initialization.
constinit thread_local SgenThreadInfo* sgen_thread_info_self = nullptr;
std::atomic<uintptr_t> sgen_degraded_mode;

namespace {

// Sum over the listed threads as of the last sgen_clear_tlabs or precise query; it is overwritten,
// not added to.
std::atomic<uint64_t> bytes_allocated_attached;
std::atomic<uint64_t> bytes_allocated_detached;
std::atomic<int32_t> alloc_count;         // sgen_alloc_obj's debug actions
std::atomic<int32_t> alloc_nolock_count;  // sgen_alloc_obj_nolock's debug actions

// The canary is added before rounding, so it lies inside the object's own space: with canaries a
// 24-byte object needs 32 bytes, then rounded to the alignment. The caller must have bounded size,
// or the sum could wrap.
inline size_t alloc_space(size_t size) {
  if (sgen_enable_nursery_canaries) size += SGEN_CANARY_SIZE;
  return SGEN_ALIGN_UP(size);
}

// Clears a piece of nursery memory as the clear policy says.
void zero_piece(char* p, size_t size) {
  // Under CLEAR_AT_GC there is no memset here, so the body must be zero already; finish_object's
  // assertion relies on that for the first word.
  if (sgen_get_nursery_clear_policy() == CLEAR_AT_GC)
    sgen_client_zero_array_fill_header(p, size);
  else
    memset(p, 0, size);
}

GCObject* finish_object(char* p, GCVTable vtable, size_t size) {
  // The canary goes right after the requested size, not after the rounded one, in the bytes
  // alloc_space reserved.
  if (sgen_enable_nursery_canaries) memcpy(p + size, SGEN_CANARY_STRING, SGEN_CANARY_SIZE);
  // A non-zero first word means the memory was not cleared or already belongs to an object.
  SGEN_ASSERT_TEXT(*(void**)p == nullptr, "*p == NULL");
  std::atomic_ref<void*>(*(void**)p).store(vtable, std::memory_order_relaxed);
  return (GCObject*)p;
}

void set_scan_limit(SgenThreadInfo* info) {
  info->tlab_scan_limit = std::min(info->tlab_end, info->tlab_next + SGEN_SCAN_START_SIZE);
}

// Gives the TLAB up and makes [start, start + range) the new one, with the
// object of `space` bytes at its start.
void install_tlab(SgenThreadInfo* info, char* start, size_t range, size_t space) {
  // Credits the used part of the outgoing TLAB, not its unused tail: 3700 bytes used of 4096 add
  // 3700. After sgen_clear_tlabs both pointers are null and this adds 0.
  info->allocated_bytes += (uint64_t)(info->tlab_next - info->tlab_start);
  info->tlab_start = start;
  info->tlab_next = start + space;
  info->tlab_end = start + range;
  // A 4096-byte range is shorter than the 8 KB scan step, so the limit is then the range's end.
  // The bump test is strict and does not reach that end, so such a TLAB has just the scan start
  // recorded here.
  info->tlab_scan_limit = start + std::min(range, SGEN_SCAN_START_SIZE);
  sgen_set_nursery_scan_start(start);
  zero_piece(start, range);
}

// An object alone in the nursery, outside the TLAB.
char* alloc_single(SgenThreadInfo* info, size_t space) {
  char* p = (char*)sgen_nursery_alloc(space);
  if (!p) return nullptr;
  // Counted at once, because these bytes do not show in the TLAB pointers that later accounting
  // reads.
  info->allocated_bytes += space;
  sgen_set_nursery_scan_start(p);
  zero_piece(p, space);
  return p;
}

// The per-allocation debug actions: which one is due now.
bool debug_action_due(std::atomic<int32_t>& counter, int every) {
  // With every at 3 this is true on the 3rd, 6th and 9th call. A setting of 0 leaves the counter
  // untouched.
  return every > 0 && (counter.fetch_add(1) + 1) % every == 0;
}

void run_debug_actions_locked(std::atomic<int32_t>& counter) {
  if (!sgen_has_per_allocation_action) return;
  // Here collecting takes precedence over verifying; the unlocked variant can do both for one
  // allocation. The caller already holds the GC lock, so neither action takes it.
  if (sgen_collect_before_allocs) {
    if (debug_action_due(counter, sgen_collect_before_allocs) && sgen_nursery_section)
      sgen_perform_collection(0, GENERATION_NURSERY, "collect-before-alloc-triggered", true, true);
  } else if (debug_action_due(counter, sgen_verify_before_allocs)) {
    sgen_check_whole_heap_stw();
  }
}

void run_debug_actions() {
  if (!sgen_has_per_allocation_action) return;
  // One count serves both settings, so with verify at 2 and collect at 3 the 6th allocation
  // verifies first and then collects. The lock is taken around each action because sgen_alloc_obj
  // does not hold it yet.
  int32_t count = alloc_count.fetch_add(1) + 1;
  if (sgen_verify_before_allocs > 0 && count % sgen_verify_before_allocs == 0) {
    sgen_gc_lock();
    sgen_check_whole_heap_stw();
    sgen_gc_unlock();
  }
  if (sgen_collect_before_allocs > 0 && count % sgen_collect_before_allocs == 0 && sgen_nursery_section) {
    sgen_gc_lock();
    sgen_perform_collection(0, GENERATION_NURSERY, "collect-before-alloc-triggered", true, true);
    sgen_gc_unlock();
  }
}

GCObject* alloc_large(SgenThreadInfo* info, GCVTable vtable, size_t size) {
  GCObject* obj = sgen_los_alloc_large_inner(vtable, SGEN_ALIGN_UP(size));
  // No canary is added to large objects, and a failed allocation is not counted.
  if (obj) info->allocated_bytes += SGEN_ALIGN_UP(size);
  return obj;
}

GCObject* alloc_degraded(SgenThreadInfo* info, GCVTable vtable, size_t space) {
  info->allocated_bytes += space;
  sgen_client_degraded_allocation();
  // Raising the counter by the bytes placed moves degraded mode towards its end:
  // sgen_alloc_obj_nolock stops coming here once it reaches the nursery size.
  sgen_degraded_mode.fetch_add(space);
  sgen_ensure_free_space(space, GENERATION_OLD);
  return sgen_major_collector.alloc_degraded(vtable, space);
}

GCObject* alloc_mature_fallback(SgenThreadInfo* info, GCVTable vtable, size_t space) {
  info->allocated_bytes += space;
  bool forced = false;
  // The nursery has already failed, so a major collection, if one is due, runs before the object
  // is put in the major heap. Unlike alloc_degraded this leaves sgen_degraded_mode alone.
  if (sgen_need_major_collection(0, &forced))
    sgen_perform_collection(0, GENERATION_OLD, "mature allocation failure", forced, true);
  return sgen_major_collector.alloc_degraded(vtable, space);
}

// The lock-free path for the thread's own record.
GCObject* try_alloc(SgenThreadInfo* info, GCVTable vtable, size_t size) {
  // Rejecting large sizes before alloc_space also keeps its addition from wrapping. Null sends
  // sgen_alloc_obj to the locked path.
  if (size > SGEN_MAX_SMALL_OBJ_SIZE) return nullptr;
  size_t space = alloc_space(size);
  char* p;
  // An object larger than a whole TLAB would not fit a fresh one either, so the current TLAB is
  // kept.
  if (space > (size_t)sgen_tlab_size) {
    // A null result here or below is not an error yet: no collection is tried without the lock.
    p = alloc_single(info, space);
  } else if (space < (size_t)(info->tlab_end - info->tlab_next)) {
    // The comparison is strict, so an exact fit does not bump: with 512 bytes left a 512-byte
    // object starts a new TLAB, and with 600 left a 600-byte object is placed alone.
    p = info->tlab_next;
    info->tlab_next += space;
    if (info->tlab_next >= info->tlab_scan_limit) {
      sgen_set_nursery_scan_start(info->tlab_next);
      set_scan_limit(info);
    }
  } else if ((size_t)(info->tlab_end - info->tlab_next) <= SGEN_TLAB_WASTE_LIMIT) {
    size_t range;
    // The desired size and the space this object needs are both passed, and the length actually
    // granted comes back in range, which then sets the TLAB's end.
    p = (char*)sgen_nursery_alloc_range((size_t)sgen_tlab_size, space, &range);
    if (p) install_tlab(info, p, range, space);
  } else {
    p = alloc_single(info, space);
  }
  return p ? finish_object(p, vtable, size) : nullptr;
}
}  // namespace

extern "C" GCObject* sgen_try_alloc_obj_nolock(GCVTable vtable, size_t size) {
  return try_alloc(sgen_thread_info_current(), vtable, size);
}

extern "C" GCObject* sgen_try_alloc_obj_for_thread(SgenThreadInfo* info, GCVTable vtable, size_t size) {
  return try_alloc(info, vtable, size);
}

extern "C" GCObject* sgen_alloc_obj_nolock(GCVTable vtable, size_t size) {
  // Leaves room for the canary and the rounding, so alloc_space cannot wrap to a small size.
  if (size > (~(size_t)0 & ~(SGEN_ALLOC_ALIGN - 1)) - SGEN_CANARY_SIZE) return nullptr;
  // Runs before the TLAB is read, since a collection triggered here can change it.
  run_debug_actions_locked(alloc_nolock_count);
  SgenThreadInfo* info = sgen_thread_info_current();
  if (size > SGEN_MAX_SMALL_OBJ_SIZE) return alloc_large(info, vtable, size);
  size_t space = alloc_space(size);

  if (space < (size_t)(info->tlab_end - info->tlab_next)) {
    char* p = info->tlab_next;
    info->tlab_next += space;
    if (info->tlab_next >= info->tlab_scan_limit) {
      sgen_set_nursery_scan_start(p);
      set_scan_limit(info);
    }
    return finish_object(p, vtable, size);
  }

  uintptr_t degraded = sgen_degraded_mode.load();
  // Degraded mode covers counts from 1 up to just below the nursery size. After about one
  // nursery's worth of bytes in the major heap, the nursery is tried again.
  if (degraded && degraded < sgen_nursery_size) return alloc_degraded(info, vtable, space);

  if (space > (size_t)sgen_tlab_size || (size_t)(info->tlab_end - info->tlab_next) > SGEN_TLAB_WASTE_LIMIT) {
    char* p = (char*)sgen_nursery_alloc(space);
    if (!p) {
      sgen_ensure_free_space(space, GENERATION_NURSERY);
      // A non-zero mode after making room says the nursery still has none, so the retry is skipped
      // and the mature fallback follows.
      if (!sgen_degraded_mode.load()) p = (char*)sgen_nursery_alloc(space);
    }
    if (!p) return alloc_mature_fallback(info, vtable, space);
    info->allocated_bytes += space;
    zero_piece(p, space);
    return finish_object(p, vtable, size);
  }

  size_t range;
  char* p = (char*)sgen_nursery_alloc_range((size_t)sgen_tlab_size, space, &range);
  if (!p) {
    sgen_ensure_free_space((size_t)sgen_tlab_size, GENERATION_NURSERY);
    if (!sgen_degraded_mode.load()) p = (char*)sgen_nursery_alloc_range((size_t)sgen_tlab_size, space, &range);
  }
  if (!p) return alloc_mature_fallback(info, vtable, space);
  install_tlab(info, p, range, space);
  return finish_object(p, vtable, size);
}

extern "C" GCObject* sgen_alloc_obj(GCVTable vtable, size_t size) {
  // The canary is not subtracted here: try_alloc turns large sizes away before adding it, and
  // sgen_alloc_obj_nolock makes the tighter check itself.
  if (size > (~(size_t)0 & ~(SGEN_ALLOC_ALIGN - 1))) return nullptr;
  run_debug_actions();
  SgenThreadInfo* info = sgen_thread_info_current();
  sgen_client_enter_critical_region(&info->client_info);
  GCObject* obj = try_alloc(info, vtable, size);
  // The region covers just the lock-free attempt and is left before the thread can block on the GC
  // lock.
  sgen_client_leave_critical_region(&info->client_info);
  if (obj) return obj;
  sgen_gc_lock();
  // Everything is decided again from the start, because a collection may have cleared this
  // thread's TLAB while it waited for the lock.
  obj = sgen_alloc_obj_nolock(vtable, size);
  sgen_gc_unlock();
  return obj;
}

extern "C" GCObject* sgen_alloc_obj_pinned(GCVTable vtable, size_t size) {
  if (size > (~(size_t)0 & ~(SGEN_ALLOC_ALIGN - 1))) return nullptr;
  size = SGEN_ALIGN_UP(size);
  sgen_gc_lock();
  GCObject* obj;
  if (size > SGEN_MAX_SMALL_OBJ_SIZE)
    obj = sgen_los_alloc_large_inner(vtable, size);
  else
    obj = sgen_major_collector.alloc_small_pinned_obj(
        vtable, size, sgen_gc_descr_has_references(sgen_client_vtable_get_descriptor(vtable)));
  if (obj) sgen_thread_info_current()->allocated_bytes += size;
  sgen_gc_unlock();
  return obj;
}

extern "C" GCObject* sgen_alloc_obj_mature(GCVTable vtable, size_t size) {
  if (size > (~(size_t)0 & ~(SGEN_ALLOC_ALIGN - 1))) return nullptr;
  size = SGEN_ALIGN_UP(size);
  sgen_gc_lock();
  // Goes straight to the major heap without touching sgen_degraded_mode, so deliberate mature
  // objects do not count as degraded allocation.
  GCObject* obj = sgen_major_collector.alloc_degraded(vtable, size);
  if (obj) sgen_thread_info_current()->allocated_bytes += size;
  sgen_gc_unlock();
  return obj;
}

extern "C" void sgen_clear_tlabs(void) {
  uint64_t total = 0;
  vexa_lls_foreach_safe(vexa_thread_info_list_head(), vexa_hazard_pointer_get(), [&](VexaLinkedListSetNode* node) {
    auto* info = (SgenThreadInfo*)node;
    // The used bytes must be credited before the pointers are dropped. Other threads' records are
    // rewritten with plain stores, so those threads must not be allocating meanwhile.
    info->allocated_bytes += (uint64_t)(info->tlab_next - info->tlab_start);
    info->tlab_start = info->tlab_next = info->tlab_scan_limit = info->tlab_end = nullptr;
    total += info->allocated_bytes;
    return true;
  });
  bytes_allocated_attached.store(total, std::memory_order_release);
}

extern "C" uint64_t sgen_get_total_allocated_bytes(bool precise) {
  if (precise) {
    sgen_gc_lock();
    sgen_stop_world(0, false);
    // With the world stopped, the used part of each current TLAB can be added without giving the
    // TLAB up. The imprecise path skips this and returns the last published total.
    uint64_t total = 0;
    vexa_lls_foreach_safe(vexa_thread_info_list_head(), vexa_hazard_pointer_get(),
                          [&](VexaLinkedListSetNode* node) {
                            auto* info = (SgenThreadInfo*)node;
                            total += info->allocated_bytes + (uint64_t)(info->tlab_next - info->tlab_start);
                            return true;
                          });
    bytes_allocated_attached.store(total, std::memory_order_release);
    sgen_restart_world(0, false);
    sgen_gc_unlock();
  }
  return bytes_allocated_detached.load() + bytes_allocated_attached.load(std::memory_order_acquire);
}

extern "C" void sgen_increment_bytes_allocated_detached(uint64_t bytes) { bytes_allocated_detached.fetch_add(bytes); }

// A thread joins with no allocation buffer; the runtime side then sets up
// its own part of the record.
extern "C" void sgen_thread_attach(SgenThreadInfo* info) {
  info->tlab_start = info->tlab_next = info->tlab_scan_limit = info->tlab_end = nullptr;
  sgen_client_thread_attach(info);
}

extern "C" void sgen_thread_detach_with_lock(SgenThreadInfo* info) { sgen_client_thread_detach_with_lock(info); }

extern "C" void sgen_init_allocator(void) {}
