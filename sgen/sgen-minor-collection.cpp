// A minor collection: pin the nursery objects that conservative roots (thread
// stacks and registers, pinned roots, cemented objects) point into, copy
// every other reachable nursery object out through the minor collector's
// operations (roots, then the old generation's dirty cards), finish the gray
// stack, and rebuild the nursery's free fragments around what stayed.
// Also the global remembered set, the nursery walker and the canaries.
#include <string.h>

#include "sgen/sgen-alloc.h"
#include "sgen/sgen-cardtable.h"
#include "sgen/sgen-debug.h"
#include "sgen/sgen-descriptor.h"
#include "sgen/sgen-finalization.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-gray.h"
#include "sgen/sgen-heap-dump.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-memory-governor.h"
#include "sgen/sgen-minor-collector.h"
#include "sgen/sgen-nursery.h"
#include "sgen/sgen-object.h"
#include "sgen/sgen-pinning.h"
#include "sgen/sgen-pinning-stats.h"
#include "sgen/sgen-protocol.h"
#include "sgen/sgen-roots.h"
#include "sgen/sgen-workers.h"

namespace {
// A nursery smaller than this is collected serially even when the minor
// collector is parallel: the workers would cost more than they save.
constexpr size_t kMinParallelNurserySize = (size_t)16 << 20;
// Parallel workers that pin an object in place add to both counters.
std::atomic<size_t> objects_pinned;
std::atomic<size_t> bytes_pinned_from_failed_allocation;
// Serialises the pin-queue staging of objects pinned by parallel workers.
VexaOSMutex parallel_pin_lock = PTHREAD_MUTEX_INITIALIZER;
// Total time minor collections spent finishing the gray stack (100 ns ticks).
int64_t time_minor_finish_gray_stack;

// The end statistics of a minor collection: the card-scan and finish-gray
// times it added. A parallel collection's card scans run on the workers,
// which report their own times: the record carries 0 for both.
struct MinorEndStats {
  uint64_t major_blocks = sgen_time_counter_get(SGEN_TIME_MINOR_SCAN_MAJOR_BLOCKS);
  uint64_t los = sgen_time_counter_get(SGEN_TIME_MINOR_SCAN_LOS);
  int64_t finish_gray_stack = time_minor_finish_gray_stack;

  void record(bool parallel) const {
    sgen_binary_protocol_collection_end_stats(
        parallel ? 0 : (long long)(sgen_time_counter_get(SGEN_TIME_MINOR_SCAN_MAJOR_BLOCKS) - major_blocks),
        parallel ? 0 : (long long)(sgen_time_counter_get(SGEN_TIME_MINOR_SCAN_LOS) - los),
        (long long)(time_minor_finish_gray_stack - finish_gray_stack));
  }
};

// The size a nursery walk steps over: the object (or its copy when it moved)
// rounded up to 8, plus the canary when canaries are on.
size_t walk_size(GCObject* obj) {
  GCObject* sized = sgen_object_is_forwarded(obj) ? sgen_object_is_forwarded(obj) : obj;
  return SGEN_ALIGN_UP(sgen_par_object_get_size(sgen_object_vtable(sized), sized));
}

char* walk_start_for(char* addr) {
  SgenNurserySection* section = sgen_nursery_section;
  size_t slot = (size_t)(addr - sgen_nursery_start) / SGEN_SCAN_START_SIZE;
  if (slot >= section->num_scan_starts) SGEN_FATAL("Scan start index out of range");
  for (;;) {
    char* start = section->scan_starts[slot].load(std::memory_order_relaxed);
    if (start && start <= addr) return start;
    if (!slot) return sgen_nursery_start;
    --slot;
  }
}

// The object of the nursery that holds addr, walking from `from`; null for
// free space. *end receives where the walk stopped (the end of the object
// found, canary included).
GCObject* find_object_at(char* from, char* addr, char** end) {
  char* p = from;
  while (p <= addr) {
    if (!*(uintptr_t*)p) {
      p += sizeof(void*);
      continue;
    }
    auto* obj = (GCObject*)p;
    size_t size = walk_size(obj);
    if (sgen_object_is_filler(obj)) {
      p += size;
      continue;
    }
    if (sgen_nursery_canaries_enabled()) {
      sgen_check_canary_for_object(obj);
      size += SGEN_CANARY_SIZE;
    }
    if (addr < p + size) {
      *end = p + size;
      return obj;
    }
    p += size;
  }
  *end = p;
  return nullptr;
}

}  // namespace

extern "C" void sgen_pin_objects_in_nursery(bool do_scan_objects, ScanCopyContext ctx) {
  SgenNurserySection* section = sgen_nursery_section;
  size_t first = section->pin_first, last_entry = section->pin_last;
  if (first == last_entry) return;
  sgen_nursery_allocator_prepare_for_pinning();
  char* search = sgen_nursery_start;
  char* last = nullptr;
  size_t count = 0;
  for (size_t i = first; i < last_entry; ++i) {
    auto* addr = (char*)*sgen_pinning_get_entry(i);
    if (addr < sgen_nursery_start || addr >= section->data_end) SGEN_FATAL("Potential pinning address out of range");
    if (addr < last) SGEN_FATAL("Pin queue not sorted");
    if (addr == last || addr < search) continue;
    last = addr;
    char* from = walk_start_for(addr);
    if (from < search) from = search;
    char* end;
    GCObject* obj = find_object_at(from, addr, &end);
    if (!obj) continue;
    search = end;
    SgenDescriptor desc = sgen_client_vtable_get_descriptor(sgen_object_vtable(obj));
    if (do_scan_objects) {
      ctx.ops->scan_object(obj, desc, ctx.queue);
    } else {
      sgen_pin_object_tag(obj);
      sgen_gray_object_enqueue(ctx.queue, obj, desc, false);
      sgen_pin_stats_register_object(obj, GENERATION_NURSERY);
      if (sgen_concurrent_collection_in_progress()) sgen_pinning_register_pinned_in_nursery(obj);
      *sgen_pinning_get_entry(first + count) = obj;
      ++count;
    }
  }
  sgen_client_nursery_objects_pinned(sgen_pinning_get_entry(first), (int)count);
  section->pin_last = first + count;
}

// Stages every word of [start, end) that points into [low, high).
extern "C" __attribute__((no_sanitize("address", "thread"))) void sgen_conservatively_pin_objects_from(
    void** start, void** end, void* low, void* high, int pin_type) {
  if ((uintptr_t)start & 7) SGEN_FATAL("Why are we scanning for references in unaligned memory ?");
  for (void** p = start; p < end; ++p) {
    auto addr = (char*)((uintptr_t)*p & ~(uintptr_t)7);
    if (addr < (char*)low || addr >= (char*)high) continue;
    sgen_pin_stage_ptr(addr);
    sgen_pin_stats_register_address(addr, pin_type);
  }
}

extern "C" void sgen_pin_from_roots(void* start_nursery, void* end_nursery, ScanCopyContext ctx) {
  SGEN_LOG(2, "%s Scanning pinned roots (%d bytes, %d/%d entries)\n", (int)roots_size,
           (int)sgen_roots_hash[ROOT_TYPE_NORMAL].num_entries, (int)sgen_roots_hash[ROOT_TYPE_PINNED].num_entries);
  sgen_hash_table_foreach(&sgen_roots_hash[ROOT_TYPE_PINNED], [&](void* key, void* data) {
    auto* root = (SgenRootRecord*)data;
    sgen_conservatively_pin_objects_from((void**)key, (void**)root->root_end, start_nursery, end_nursery,
                                         PIN_TYPE_OTHER);
  });
  sgen_client_scan_thread_data(start_nursery, end_nursery, false, ctx);
}

extern "C" void sgen_pin_object(GCObject* object, SgenGrayQueue* queue) {
  if (!sgen_ptr_in_nursery(object))
    SGEN_FATAL("We're only supposed to use this for pinning nursery objects when out of memory.");
  sgen_pin_stage_ptr(object);
  sgen_pin_object_tag(object);
  ++objects_pinned;
  sgen_pin_stats_register_object(object, GENERATION_NURSERY);
  sgen_gray_object_enqueue(queue, object, sgen_client_vtable_get_descriptor(sgen_object_vtable(object)), false);
}

// A parallel worker's copy found no room: the object stays where it is,
// pinned. The pinned bit is set by compare-and-swap on the header, so of
// several workers meeting the object exactly one pins, stages and queues it;
// a worker that finds it forwarded meanwhile takes the copy instead.
extern "C" GCObject* sgen_pin_object_par(GCObject* object, SgenGrayQueue* queue, size_t objsize) {
  if (!sgen_ptr_in_nursery(object))
    SGEN_FATAL("We're only supposed to use this for pinning nursery objects when out of memory.");
  if (GCObject* other = sgen_object_try_pin_par(object)) return other;
  {
    vexa::OSMutexGuard guard(&parallel_pin_lock);
    sgen_pin_stage_ptr(object);
  }
  objects_pinned.fetch_add(1);
  bytes_pinned_from_failed_allocation.fetch_add(objsize);
  sgen_gray_object_enqueue(queue, object, sgen_client_vtable_get_descriptor(sgen_object_vtable(object)), true);
  return object;
}

extern "C" void sgen_set_pinned_from_failed_allocation(size_t objsize) {
  bytes_pinned_from_failed_allocation += objsize;
}
extern "C" size_t sgen_bytes_pinned_from_failed_allocation(void) { return bytes_pinned_from_failed_allocation; }
extern "C" void sgen_reset_pinned_from_failed_allocation(void) { bytes_pinned_from_failed_allocation = 0; }
extern "C" size_t sgen_objects_pinned_in_collection(void) { return objects_pinned; }
extern "C" void sgen_reset_objects_pinned_in_collection(void) { objects_pinned = 0; }

extern "C" void sgen_add_to_global_remset(void* ptr, GCObject* obj) {
  SGEN_ASSERT_TEXT(sgen_ptr_in_nursery(obj), "Target pointer of global remset must be in the nursery");
  SGEN_ASSERT_TEXT(sgen_current_collection_generation != -1, "Global remsets can only be added during collections");
  if (sgen_object_is_pinned(obj)) {
    if (sgen_cement_lookup_or_register(obj)) return;
  } else {
    SGEN_ASSERT_TEXT(sgen_minor_collector.is_split || sgen_concurrent_collection_in_progress(),
                     "Non-pinned objects can only remain in nursery if it is a split nursery");
  }
  sgen_get_remset()->record_pointer(ptr);
  sgen_pin_stats_register_global_remset(obj);
}

extern "C" void sgen_scan_area_with_callback(char* start, char* end, IterateObjectCallbackFunc callback, void* data,
                                             bool allow_flags) {
  char* p = start;
  while (p < end) {
    if (!*(uintptr_t*)p) {
      p += sizeof(void*);
      continue;
    }
    auto* obj = (GCObject*)p;
    size_t size = walk_size(obj);
    if (!sgen_object_is_filler(obj)) {
      GCObject* reported = obj;
      if (allow_flags && sgen_object_is_forwarded(obj)) reported = sgen_object_is_forwarded(obj);
      sgen_check_canary_for_object(obj);
      callback(reported, size, data);
      if (sgen_nursery_canaries_enabled()) size += SGEN_CANARY_SIZE;
    }
    p += size;
  }
}

extern "C" void sgen_check_canary_for_object(GCObject* obj) {
  if (!sgen_nursery_canaries_enabled()) return;
  GCObject* sized = sgen_object_is_forwarded(obj) ? sgen_object_is_forwarded(obj) : obj;
  GCVTable vt = sgen_object_vtable(sized);
  size_t size = sgen_par_object_get_size(vt, sized);
  char* canary = (char*)obj + size;
  if (!memcmp(canary, SGEN_CANARY_STRING, SGEN_CANARY_SIZE)) return;
  fprintf(stderr, "\nCANARY ERROR - Type:%s Size:%d Address:%p Data:\n", sgen_client_vtable_get_name(vt), (int)size,
          (void*)obj);
  fwrite(obj, 1, size, stderr);
  fprintf(stderr, "\nCanary zone (next 12 chars):\n");
  fwrite(canary, 1, 12, stderr);
  fprintf(stderr, "\nOriginal canary string:\n");
  fwrite(SGEN_CANARY_STRING, 1, SGEN_CANARY_SIZE, stderr);
  for (int offset = -8; offset <= 8; ++offset)
    if (canary + offset >= (char*)obj && !memcmp(canary + offset, SGEN_CANARY_STRING, SGEN_CANARY_SIZE))
      fprintf(stderr, "\nCANARY ERROR - canary found at offset %d\n", offset);
  char* from = (char*)obj - 128 < sgen_nursery_start ? sgen_nursery_start : (char*)obj - 128;
  char* to = (char*)obj + 128 > sgen_nursery_end ? sgen_nursery_end : (char*)obj + 128;
  fprintf(stderr, "\nSurrounding nursery (%p - %p):\n", (void*)from, (void*)to);
  fwrite(from, 1, (size_t)(to - from), stderr);
  fflush(stderr);
}

extern "C" void sgen_check_scan_starts(void) {
  SgenNurserySection* section = sgen_nursery_section;
  for (size_t i = 0; i < section->num_scan_starts; ++i) {
    char* start = section->scan_starts[i].load(std::memory_order_relaxed);
    // Fillers (free space made walkable) may start a slot at any size.
    if (!start || sgen_object_is_filler((GCObject*)start)) continue;
    size_t size = sgen_par_object_get_size(sgen_object_vtable((GCObject*)start), (GCObject*)start);
    if (size < 16 || size > SGEN_MAX_SMALL_OBJ_SIZE) SGEN_FATAL("Weird object size at scan starts.");
  }
  sgen_major_collector.check_scan_starts();
}

extern "C" bool sgen_collect_nursery(const char* reason, bool is_overflow) {
  if (sgen_disable_minor_collections) return true;
  int64_t start = sgen_timestamp();
  bool concurrent = sgen_concurrent_collection_in_progress();
  SgenObjectOperations* ops =
      concurrent ? &sgen_minor_collector.serial_ops_with_concurrent_major : &sgen_minor_collector.serial_ops;
  SgenObjectOperations* par_ops = concurrent ? &sgen_minor_collector.parallel_ops_with_concurrent_major
                                             : &sgen_minor_collector.parallel_ops;
  bool parallel = sgen_minor_collector.is_parallel &&
                  (size_t)(sgen_nursery_section->data_end - sgen_nursery_start) >= kMinParallelNurserySize;
  if (sgen_do_verify_nursery || sgen_do_dump_nursery_content) sgen_debug_verify_nursery(sgen_do_dump_nursery_content);
  sgen_current_collection_generation = GENERATION_NURSERY;
  bytes_pinned_from_failed_allocation = 0;
  if (sgen_do_scan_starts_check) sgen_check_scan_starts();
  sgen_nursery_alloc_prepare_for_minor();
  sgen_degraded_mode.store(0);
  objects_pinned = 0;
  MinorEndStats stats_base;
  SgenNurserySection* section = sgen_nursery_section;
  SGEN_LOG(1, "%s Start nursery collection %i %p-%p, size: %d\n", vexa_gc_stats.minor_gc_count,
           (void*)sgen_nursery_start, (void*)section->data_end, (int)(section->data_end - sgen_nursery_start));
  sgen_major_collector.start_nursery_collection();
  sgen_memgov_minor_collection_start();
  SgenGrayQueue queue;
  sgen_gray_object_queue_init(&queue, true);
  ScanCopyContext ctx = {ops, &queue};
  std::atomic_ref<int32_t>(vexa_gc_stats.minor_gc_count).fetch_add(1);

  sgen_process_fin_stage_entries();
  sgen_init_pinning();
  // The objects this collection pins are remembered for the concurrent
  // marking worker, which rescans them.
  if (concurrent) sgen_init_pinning_for_conc();
  sgen_client_pinning_start();
  sgen_pin_from_roots(sgen_nursery_start, section->data_end, ctx);
  sgen_pin_cemented_objects();
  sgen_optimize_pin_queue();
  sgen_pinning_setup_section(section);
  sgen_pin_objects_in_nursery(false, ctx);
  sgen_pinning_trim_queue_to_section(section);
  if (concurrent) sgen_finish_pinning_for_conc();
  if (sgen_remset_consistency_checks) sgen_check_remset_consistency();
  if (sgen_whole_heap_check_before_collection) {
    sgen_clear_nursery_fragments();
    sgen_check_whole_heap(false);
  }
  SGEN_LOG(2, "%s Finding pinned pointers: %zud in %lld usecs\n", sgen_get_pinned_count(),
           (long long)(sgen_timestamp() - start) / 10);
  sgen_client_pinning_end();

  // With a parallel collection the card and root scanning jobs run on the
  // nursery workers, each with its own gray queue, the parallel operations
  // and its own free-block lists, while this thread waits in the join.
  sgen_get_remset()->start_scan_remsets(parallel && sgen_remset_copy_clear_par);
  SgenObjectOperations* job_ops = parallel ? nullptr : ops;
  sgen_enqueue_scan_remsets_jobs(&queue, job_ops, parallel);
  sgen_pin_stats_report();
  enqueue_scan_from_roots_jobs(&queue, sgen_nursery_start, sgen_nursery_end, job_ops, parallel);
  if (parallel) {
    sgen_workers_flush_deferred_jobs(GENERATION_NURSERY, true);
    sgen_workers_take_from_queue(GENERATION_NURSERY, &queue);
    sgen_workers_start_all_workers(GENERATION_NURSERY, ops, par_ops, nullptr);
    sgen_workers_join(GENERATION_NURSERY);
    SGEN_LOG(2, "%s Minor scan remsets + roots: %lld usecs\n", (long long)(sgen_timestamp() - start) / 10);
    SGEN_LOG(2, "%s Minor scan remsets: accumulated major scan=%lld usecs, accumulated los scan=%lld usecs, workers=%d\n",
             (long long)(sgen_time_counter_get(SGEN_TIME_MINOR_SCAN_MAJOR_BLOCKS) - stats_base.major_blocks) / 10,
             (long long)(sgen_time_counter_get(SGEN_TIME_MINOR_SCAN_LOS) - stats_base.los) / 10,
             sgen_workers_get_active_worker_count(GENERATION_NURSERY));
  }
  int64_t finish_start = sgen_timestamp();
  sgen_finish_gray_stack(GENERATION_NURSERY, ctx);
  time_minor_finish_gray_stack += sgen_timestamp() - finish_start;

  if (objects_pinned) {
    sgen_optimize_pin_queue();
    sgen_pinning_setup_section(section);
  }
  if (sgen_remset_consistency_checks) sgen_check_remset_consistency();
  bool shrink = sgen_max_pause_time &&
                (double)(sgen_timestamp() - start) / 10000.0 > sgen_max_pause_time * sgen_max_pause_margin;
  sgen_resize_nursery(shrink);
  sgen_client_collecting_minor_report_roots(&sgen_fin_ready_queue, &sgen_critical_fin_queue);
  size_t fragment_total = sgen_build_nursery_fragments(section);
  if (!fragment_total) sgen_degraded_mode.store(1);
  sgen_clear_tlabs();
  SGEN_LOG(2, "%s Fragment creation: %lld usecs, %lu bytes available\n", (long long)(sgen_timestamp() - start) / 10,
           (unsigned long)fragment_total);
  if (sgen_remset_consistency_checks) sgen_check_major_refs();
  sgen_major_collector.finish_nursery_collection();
  sgen_add_collection_time(GENERATION_NURSERY, sgen_timestamp() - start);
  sgen_debug_dump_heap("minor", vexa_gc_stats.minor_gc_count - 1, nullptr);
  sgen_finish_pinning();
  if (sgen_have_pending_finalizers()) sgen_client_finalize_notify();
  sgen_pin_stats_reset();
  sgen_cement_clear_below_threshold();
  sgen_gray_object_queue_dispose(&queue);
  if (sgen_do_scan_starts_check) sgen_check_scan_starts();
  sgen_binary_protocol_flush_buffers(false);
  sgen_memgov_minor_collection_end(reason, is_overflow);
  bool needs_major = objects_pinned > 0;
  sgen_current_collection_generation = -1;
  objects_pinned = 0;
  stats_base.record(parallel);
  if (sgen_check_nursery_objects_untag) sgen_debug_check_nursery_untag();
  return needs_major;
}
