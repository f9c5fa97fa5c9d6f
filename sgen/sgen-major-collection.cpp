// A serial major collection, in one pause: pin from the conservative roots
// across the whole heap (nursery, large objects, major blocks), mark or copy
// everything reachable from the roots with the major collector's serial
// operations, finish the gray stack, rebuild the nursery fragments, then
// sweep the large-object space and the major heap.
#include "sgen/sgen-alloc.h"
#include "sgen/sgen-cardtable.h"
#include "sgen/sgen-debug.h"
#include "sgen/sgen-finalization.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-gray.h"
#include "sgen/sgen-heap-dump.h"
#include "sgen/sgen-los.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-memory-governor.h"
#include "sgen/sgen-nursery.h"
#include "sgen/sgen-pinning.h"
#include "sgen/sgen-pinning-stats.h"
#include "sgen/sgen-protocol.h"
#include "sgen/sgen-roots.h"
#include "sgen/sgen-workers.h"

extern "C" void sgen_reset_pinned_from_failed_allocation(void);
extern "C" size_t sgen_objects_pinned_in_collection(void);
extern "C" void sgen_reset_objects_pinned_in_collection(void);

namespace {


void major_copy_or_mark_from_roots(SgenGrayQueue* queue, size_t* old_next_pin_slot, SgenObjectOperations* ops) {
  if (sgen_concurrent_collection_in_progress()) SGEN_FATAL("We've been called with the wrong mode.");
  int64_t start = sgen_timestamp();
  ScanCopyContext ctx = {ops, queue};
  sgen_nursery_alloc_prepare_for_major();
  sgen_clear_nursery_fragments();
  if (sgen_whole_heap_check_before_collection) sgen_check_whole_heap(true);
  sgen_reset_objects_pinned_in_collection();
  sgen_get_remset()->clear_cards();
  sgen_process_fin_stage_entries();

  sgen_init_pinning();
  sgen_client_pinning_start();
  sgen_pin_from_roots((void*)sgen_lowest_heap_address.load(), (void*)sgen_highest_heap_address.load(), ctx);
  sgen_optimize_pin_queue();
  sgen_find_section_pin_queue_start_end(sgen_nursery_section);
  sgen_los_pin_objects(queue, false);
  sgen_pin_objects_in_nursery(false, ctx);
  sgen_major_collector.pin_objects(queue);
  *old_next_pin_slot = sgen_get_pinned_count();
  SGEN_LOG(2, "%s Finding pinned pointers: %zud in %lld usecs\n", sgen_get_pinned_count(),
           (long long)(sgen_timestamp() - start) / 10);
  sgen_client_pinning_end();

  sgen_major_collector.init_to_space();
  if (!sgen_workers_all_done()) SGEN_FATAL("Why are the workers not done when we start or finish a major collection?");
  sgen_enqueue_scan_from_roots_jobs(queue, nullptr, (char*)~(uintptr_t)0, ops, false);
  sgen_pin_stats_report();
}

void major_start_collection(SgenGrayQueue* queue, const char* reason, size_t* old_next_pin_slot) {
  sgen_cement_reset();
  sgen_current_collection_generation = GENERATION_OLD;
  sgen_workers_assert_gray_queue_is_empty(GENERATION_OLD);
  sgen_reset_pinned_from_failed_allocation();
  sgen_memgov_major_collection_start(false, reason);
  if (sgen_do_scan_starts_check) sgen_check_scan_starts();
  sgen_degraded_mode.store(0);
  SGEN_LOG(1, "%s Start major collection %i\n", vexa_gc_stats.major_gc_count);
  std::atomic_ref<int32_t>(vexa_gc_stats.major_gc_count).fetch_add(1);
  if (sgen_major_collector.start_major_collection) sgen_major_collector.start_major_collection();
  major_copy_or_mark_from_roots(queue, old_next_pin_slot, &sgen_major_collector.major_ops_serial);
}

void major_finish_collection(SgenGrayQueue* queue, const char* reason, bool is_overflow, size_t old_next_pin_slot,
                             bool forced) {
  SgenObjectOperations* ops = &sgen_major_collector.major_ops_serial;
  ScanCopyContext ctx = {ops, queue};
  sgen_workers_assert_gray_queue_is_empty(GENERATION_OLD);
  sgen_finish_gray_stack(GENERATION_OLD, ctx);
  if (!sgen_workers_all_done()) SGEN_FATAL("Can't have workers working after joining");

  if (sgen_objects_pinned_in_collection()) {
    sgen_pin_queue_clear_discarded_entries(sgen_nursery_section, old_next_pin_slot);
    sgen_optimize_pin_queue();
    sgen_find_section_pin_queue_start_end(sgen_nursery_section);
    sgen_reset_objects_pinned_in_collection();
  }
  sgen_lowest_heap_address.store(~(uintptr_t)0);
  sgen_highest_heap_address.store(0);
  sgen_update_heap_boundaries((uintptr_t)sgen_nursery_start, (uintptr_t)sgen_nursery_end);

  sgen_client_collecting_major_report_roots(&sgen_fin_ready_queue, &sgen_critical_fin_queue);
  if (!sgen_build_nursery_fragments(sgen_nursery_section)) sgen_degraded_mode.store(1);
  if (sgen_check_nursery_objects_untag) sgen_debug_check_nursery_untag();
  sgen_finish_pinning();
  sgen_clear_tlabs();
  sgen_pin_stats_reset();
  sgen_cement_clear_below_threshold();
  if (sgen_check_mark_bits_after_major_collection) sgen_check_heap_marked(sgen_concurrent_collection_in_progress());

  sgen_memgov_major_pre_sweep();
  sgen_los_sweep();
  int full_sweep = !sgen_major_collector.sweeps_lazily;
  sgen_binary_protocol_sweep_begin(GENERATION_OLD, full_sweep);
  sgen_major_collector.sweep();
  sgen_binary_protocol_sweep_end(GENERATION_OLD, full_sweep);
  sgen_debug_dump_heap("major", vexa_gc_stats.major_gc_count - 1, reason);
  if (sgen_have_pending_finalizers()) sgen_client_finalize_notify();
  sgen_memgov_major_collection_end(forced, false, reason, is_overflow);
  sgen_current_collection_generation = -1;
  sgen_major_collector.finish_major_collection(nullptr);
  if (!sgen_workers_all_done()) SGEN_FATAL("Can't have workers working after major collection has finished");
  if (sgen_do_scan_starts_check) sgen_check_scan_starts();
}

}  // namespace

extern "C" bool sgen_major_do_collection(const char* reason, bool is_overflow, bool forced) {
  if (sgen_disable_major_collections) return false;
  if (sgen_major_collector.get_and_reset_num_major_objects_marked)
    SGEN_ASSERT_TEXT(!sgen_major_collector.get_and_reset_num_major_objects_marked(), "!num_marked");
  int64_t start = sgen_timestamp();
  SgenGrayQueue queue;
  sgen_gray_object_queue_init(&queue, true);
  size_t old_next_pin_slot;
  major_start_collection(&queue, reason, &old_next_pin_slot);
  major_finish_collection(&queue, reason, is_overflow, old_next_pin_slot, forced);
  sgen_gray_object_queue_dispose(&queue);
  sgen_add_collection_time(GENERATION_OLD, sgen_timestamp() - start);
  return sgen_bytes_pinned_from_failed_allocation() > 0;
}
