// A major collection. Serial, in one pause: pin from the conservative roots
// across the whole heap (nursery, large objects, major blocks), mark or copy
// everything reachable from the roots with the major collector's serial
// operations, finish the gray stack, rebuild the nursery fragments, then
// sweep the large-object space and the major heap.
//
// Concurrent, in two pauses: the first pins and marks from the roots without
// moving anything and hands the gray objects to the marking worker, which
// marks while the program runs; every reference store meanwhile dirties a
// card, and the cards are folded into the mod-union tables before each minor
// collection. The second pause pins and scans the roots again, rescans the
// objects on dirtied mod-union cards, finishes the gray stack with the
// serial operations (nursery objects are copied, evacuation resumes) and
// sweeps as a serial collection does. The concurrent-parallel collector
// marks concurrently on one worker too; its finishing pause hands the gray
// objects and the mod-union scans to all its workers, which finish the
// marking together with the parallel operations while this thread waits.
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
#include "sgen/sgen-thread-pool.h"
#include "sgen/sgen-workers.h"

extern "C" void sgen_reset_pinned_from_failed_allocation(void);
extern "C" size_t sgen_objects_pinned_in_collection(void);
extern "C" void sgen_reset_objects_pinned_in_collection(void);

namespace {
// Set from the pause that starts a concurrent collection to the end of the
// pause that finishes it.
std::atomic<bool> concurrent_collection_in_progress;
}  // namespace

namespace {

// What major_copy_or_mark_from_roots is run for.
enum class Mode { kSerial = 0, kStartConcurrent = 1, kFinishConcurrent = 2 };

// The jobs of a concurrent collection's mod-union tables: the scans of the
// finishing pause and the precleaning the marking worker does once it runs
// out of work. A job run at once carries its operations and gray queue; on a
// worker it takes the worker's.
struct ModUnionJob {
  SgenThreadPoolJob job;
  SgenObjectOperations* ops;
  SgenGrayQueue* queue;
  int job_index;
  int job_split_count;
  int data;
};

// A job handed to the workers of a finishing pause carries the parallel
// operations: a worker may take it before the workers are started, while
// their current operations are still the concurrent marking's.
ScanCopyContext mod_union_job_context(void* worker_data, ModUnionJob* job) {
  SGEN_ASSERT_TEXT(sgen_concurrent_collection_in_progress(), "sgen_concurrent_collection_in_progress");
  if (auto* worker = (SgenWorkerData*)worker_data)
    return ScanCopyContext{job->ops ? job->ops : sgen_workers_get_idle_func_object_ops(worker),
                           &worker->private_gray_queue};
  return ScanCopyContext{job->ops, job->queue};
}

void add_elapsed(int counter, int64_t start) { sgen_time_counter_add(counter, sgen_timestamp() - start); }

// The timings a collection reports in its end statistics, as the increase
// since the collection began.
struct EndStatsBase {
  uint64_t mod_union_blocks = sgen_time_counter_get(SGEN_TIME_MAJOR_SCAN_MOD_UNION_BLOCKS);
  uint64_t mod_union_los = sgen_time_counter_get(SGEN_TIME_MAJOR_SCAN_MOD_UNION_LOS);
  uint64_t finish_gray_stack = sgen_time_counter_get(SGEN_TIME_MAJOR_FINISH_GRAY_STACK);
};

// The mod-union scans of a parallel major collector run on its workers,
// which report their own times: the record carries 0 for both.
void record_end_stats(const EndStatsBase& base) {
  bool parallel = sgen_major_collector.is_parallel;
  sgen_binary_protocol_collection_end_stats(
      parallel ? 0 : (long long)(sgen_time_counter_get(SGEN_TIME_MAJOR_SCAN_MOD_UNION_BLOCKS) - base.mod_union_blocks),
      parallel ? 0 : (long long)(sgen_time_counter_get(SGEN_TIME_MAJOR_SCAN_MOD_UNION_LOS) - base.mod_union_los),
      (long long)(sgen_time_counter_get(SGEN_TIME_MAJOR_FINISH_GRAY_STACK) - base.finish_gray_stack));
}

void job_scan_major_mod_union_card_table(void* worker, SgenThreadPoolJob* job) {
  auto* j = (ModUnionJob*)job;
  int64_t start = sgen_timestamp();
  sgen_major_collector.scan_card_table(CARDTABLE_SCAN_MOD_UNION, mod_union_job_context(worker, j), j->job_index,
                                       j->job_split_count, j->data);
  add_elapsed(SGEN_TIME_MAJOR_SCAN_MOD_UNION_BLOCKS, start);
  if (worker) ((SgenWorkerData*)worker)->major_scan_time += sgen_timestamp() - start;
}

void job_scan_los_mod_union_card_table(void* worker, SgenThreadPoolJob* job) {
  auto* j = (ModUnionJob*)job;
  int64_t start = sgen_timestamp();
  sgen_los_scan_card_table(CARDTABLE_SCAN_MOD_UNION, mod_union_job_context(worker, j), j->job_index,
                           j->job_split_count);
  add_elapsed(SGEN_TIME_MAJOR_SCAN_MOD_UNION_LOS, start);
  if (worker) ((SgenWorkerData*)worker)->los_scan_time += sgen_timestamp() - start;
}

void job_major_mod_union_preclean(void* worker, SgenThreadPoolJob* job) {
  auto* j = (ModUnionJob*)job;
  SGEN_ASSERT_TEXT(worker, "worker_data_untyped");
  int64_t start = sgen_timestamp();
  sgen_major_collector.scan_card_table(CARDTABLE_SCAN_MOD_UNION_PRECLEAN, mod_union_job_context(worker, j),
                                       j->job_index, j->job_split_count, j->data);
  ((SgenWorkerData*)worker)->major_scan_time += sgen_timestamp() - start;
}

void job_los_mod_union_preclean(void* worker, SgenThreadPoolJob* job) {
  auto* j = (ModUnionJob*)job;
  SGEN_ASSERT_TEXT(worker, "worker_data_untyped");
  int64_t start = sgen_timestamp();
  sgen_los_scan_card_table(CARDTABLE_SCAN_MOD_UNION_PRECLEAN, mod_union_job_context(worker, j), j->job_index,
                           j->job_split_count);
  ((SgenWorkerData*)worker)->los_scan_time += sgen_timestamp() - start;
}

void job_scan_last_pinned(void* worker, SgenThreadPoolJob* job) {
  SGEN_ASSERT_TEXT(worker, "worker_data_untyped");
  sgen_scan_pin_queue_objects(mod_union_job_context(worker, (ModUnionJob*)job));
}

int blocks_per_job(int split_count) {
  return (int)((sgen_major_collector.get_num_major_sections() + (size_t)split_count - 1) / (size_t)split_count);
}

// Runs a mod-union job now on this thread, or hands a copy to the workers
// (with `worker_ops`, or null to use the workers' current operations).
void run_mod_union_job(const char* name, SgenThreadPoolJobFunc func, SgenObjectOperations* ops,
                       SgenGrayQueue* queue, int index, int split, bool enqueue,
                       SgenObjectOperations* worker_ops = nullptr) {
  ModUnionJob job{};
  job.job.name = name;
  job.job.func = func;
  job.job.size = sizeof job;
  job.ops = ops;
  job.queue = queue;
  job.job_index = index;
  job.job_split_count = split;
  job.data = blocks_per_job(split);
  if (!enqueue) {
    func(nullptr, &job.job);
    return;
  }
  auto* copy = (ModUnionJob*)sgen_thread_pool_job_alloc(name, func, sizeof job);
  copy->ops = worker_ops;
  copy->queue = nullptr;
  copy->job_index = index;
  copy->job_split_count = split;
  copy->data = job.data;
  sgen_workers_enqueue_job(GENERATION_OLD, &copy->job, true);
}

// Run by the marking worker when concurrent marking has no more work: take
// the cards dirtied meanwhile early (clearing them), then rescan the nursery
// objects the last minor collection pinned.
void workers_finish_callback(void) {
  int split = sgen_workers_get_job_split_count(GENERATION_OLD);
  for (int i = 0; i < split; ++i)
    run_mod_union_job("preclean major mod union cardtable", job_major_mod_union_preclean, nullptr, nullptr, i,
                      split, true);
  for (int i = 0; i < split; ++i)
    run_mod_union_job("preclean los mod union cardtable", job_los_mod_union_preclean, nullptr, nullptr, i, split,
                      true);
  run_mod_union_job("scan last pinned", job_scan_last_pinned, nullptr, nullptr, 0, 1, true);
}

void pin_from_all_roots(Mode mode, SgenGrayQueue* queue, ScanCopyContext ctx) {
  sgen_init_pinning();
  if (mode == Mode::kStartConcurrent) sgen_init_pinning_for_conc();
  sgen_client_pinning_start();
  sgen_pin_from_roots((void*)sgen_lowest_heap_address.load(), (void*)sgen_highest_heap_address.load(), ctx);
  if (mode == Mode::kFinishConcurrent) sgen_pin_cemented_objects();
  sgen_optimize_pin_queue();
  if (mode == Mode::kStartConcurrent) sgen_cement_force_pinned();
  sgen_find_section_pin_queue_start_end(sgen_nursery_section);
  sgen_los_pin_objects(queue, mode == Mode::kFinishConcurrent);
  // The pause that starts a concurrent collection leaves nursery objects
  // where they are and untagged: it scans them instead of pinning them.
  sgen_pin_objects_in_nursery(mode == Mode::kStartConcurrent, ctx);
  sgen_major_collector.pin_objects(queue);
}

// The finishing pause rescans every card dirtied since marking began: on
// this thread, or with parallel operations on all the workers, which also
// take over the gray objects found so far.
void scan_mod_union_tables(SgenGrayQueue* queue, SgenObjectOperations* ops, SgenObjectOperations* par_ops) {
  int split = sgen_workers_get_job_split_count(GENERATION_OLD);
  bool enqueue = par_ops != nullptr;
  for (int i = 0; i < split; ++i) {
    run_mod_union_job("scan mod union cardtable", job_scan_major_mod_union_card_table, ops, queue, i, split, enqueue,
                      par_ops);
    run_mod_union_job("scan LOS mod union cardtable", job_scan_los_mod_union_card_table, ops, queue, i, split,
                      enqueue, par_ops);
  }
  if (!enqueue) return;
  sgen_workers_take_from_queue(GENERATION_OLD, queue);
  sgen_workers_start_all_workers(GENERATION_OLD, ops, par_ops, nullptr);
  sgen_workers_join(GENERATION_OLD);
  sgen_marksweep_finish_parallel_pins();
}

void major_copy_or_mark_from_roots(SgenGrayQueue* queue, size_t* old_next_pin_slot, Mode mode,
                                   SgenObjectOperations* ops, SgenObjectOperations* par_ops) {
  if ((mode == Mode::kSerial) == sgen_concurrent_collection_in_progress())
    SGEN_FATAL("We've been called with the wrong mode.");
  int64_t start = sgen_timestamp();
  ScanCopyContext ctx = {ops, queue};
  if (mode == Mode::kStartConcurrent) {
    sgen_nursery_allocator_prepare_for_pinning();
    if (sgen_do_concurrent_checks) sgen_debug_check_nursery_is_clean();
  } else {
    sgen_nursery_alloc_prepare_for_major();
  }
  sgen_clear_nursery_fragments();
  if (sgen_whole_heap_check_before_collection) sgen_check_whole_heap(true);
  sgen_reset_objects_pinned_in_collection();
  if (mode != Mode::kStartConcurrent) sgen_get_remset()->clear_cards();
  sgen_process_fin_stage_entries();

  pin_from_all_roots(mode, queue, ctx);
  if (old_next_pin_slot) *old_next_pin_slot = sgen_get_pinned_count();
  SGEN_LOG(2, "%s Finding pinned pointers: %zud in %lld usecs\n", sgen_get_pinned_count(),
           (long long)(sgen_timestamp() - start) / 10);
  sgen_client_pinning_end();

  if (mode == Mode::kStartConcurrent) sgen_finish_pinning_for_conc();
  sgen_major_collector.init_to_space();
  if (!sgen_workers_all_done()) SGEN_FATAL("Why are the workers not done when we start or finish a major collection?");
  // Work the stopped marking worker left in its queue is drained before the
  // roots are rescanned, or with parallel operations together with the
  // mod-union scans by all the workers.
  if (mode == Mode::kFinishConcurrent && par_ops) {
    sgen_workers_set_num_active_workers(GENERATION_OLD, 0);
  } else if (mode == Mode::kFinishConcurrent && sgen_workers_have_idle_work(GENERATION_OLD)) {
    sgen_workers_start_all_workers(GENERATION_OLD, ops, nullptr, nullptr);
    sgen_workers_join(GENERATION_OLD);
  }
  enqueue_scan_from_roots_jobs(queue, nullptr, (char*)~(uintptr_t)0, ops, false);

  if (mode == Mode::kStartConcurrent) {
    sgen_workers_set_num_active_workers(GENERATION_OLD, 1);
    sgen_workers_take_from_queue(GENERATION_OLD, queue);
    sgen_workers_start_all_workers(GENERATION_OLD, ops, par_ops,
                                   sgen_precleaning_enabled ? workers_finish_callback : nullptr);
  } else if (mode == Mode::kFinishConcurrent) {
    scan_mod_union_tables(queue, ops, par_ops);
  }
  sgen_pin_stats_report();
  if (mode == Mode::kStartConcurrent) {
    sgen_finish_pinning();
    sgen_pin_stats_reset();
    if (sgen_do_concurrent_checks) sgen_debug_check_nursery_is_clean();
  }
}

void major_start_collection(SgenGrayQueue* queue, const char* reason, bool concurrent, size_t* old_next_pin_slot) {
  SgenObjectOperations* ops;
  SgenObjectOperations* par_ops = nullptr;
  if (concurrent) {
    SGEN_ASSERT_TEXT(sgen_major_collector.is_concurrent, "sgen_major_collector.is_concurrent");
    concurrent_collection_in_progress.store(true);
    ops = &sgen_major_collector.major_ops_concurrent_start;
    if (sgen_major_collector.is_parallel) par_ops = &sgen_major_collector.major_ops_conc_par_start;
  } else {
    ops = &sgen_major_collector.major_ops_serial;
    sgen_cement_reset();
  }
  sgen_current_collection_generation = GENERATION_OLD;
  sgen_workers_assert_gray_queue_is_empty(GENERATION_OLD);
  sgen_reset_pinned_from_failed_allocation();
  sgen_memgov_major_collection_start(concurrent, reason);
  if (sgen_do_scan_starts_check) sgen_check_scan_starts();
  sgen_degraded_mode.store(0);
  SGEN_LOG(1, "%s Start major collection %i\n", vexa_gc_stats.major_gc_count);
  std::atomic_ref<int32_t>(vexa_gc_stats.major_gc_count).fetch_add(1);
  if (sgen_major_collector.start_major_collection) sgen_major_collector.start_major_collection();
  major_copy_or_mark_from_roots(queue, old_next_pin_slot,
                                concurrent ? Mode::kStartConcurrent : Mode::kSerial, ops, par_ops);
}

void major_finish_collection(SgenGrayQueue* queue, const char* reason, bool is_overflow, size_t old_next_pin_slot,
                             bool forced) {
  bool concurrent = sgen_concurrent_collection_in_progress();
  SgenObjectOperations* ops = &sgen_major_collector.major_ops_serial;
  EndStatsBase stats_base;
  if (concurrent) {
    ops = &sgen_major_collector.major_ops_concurrent_finish;
    SgenObjectOperations* par_ops =
        sgen_major_collector.is_parallel ? &sgen_major_collector.major_ops_conc_par_finish : nullptr;
    // The pin queue is rebuilt from scratch here: pins from failed copies
    // are counted from this pause's own position.
    major_copy_or_mark_from_roots(queue, &old_next_pin_slot, Mode::kFinishConcurrent, ops, par_ops);
  }
  ScanCopyContext ctx = {ops, queue};
  sgen_workers_assert_gray_queue_is_empty(GENERATION_OLD);
  int64_t finish_start = sgen_timestamp();
  sgen_finish_gray_stack(GENERATION_OLD, ctx);
  add_elapsed(SGEN_TIME_MAJOR_FINISH_GRAY_STACK, finish_start);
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
  if (sgen_do_concurrent_checks && concurrent) sgen_debug_check_nursery_is_clean();
  if (sgen_check_nursery_objects_untag) sgen_debug_check_nursery_untag();
  sgen_finish_pinning();
  sgen_clear_tlabs();
  sgen_pin_stats_reset();
  sgen_cement_clear_below_threshold();
  // The fragment rebuild above has already untagged the pinned nursery
  // objects, so "every nursery object is pinned" cannot be asked here, also
  // not after a concurrent collection: what is left in the nursery are the
  // objects pinning kept, the rest was cleared.
  if (sgen_check_mark_bits_after_major_collection) sgen_check_heap_marked(false);

  sgen_memgov_major_pre_sweep();
  sgen_los_sweep();
  int full_sweep = !sgen_major_collector.sweeps_lazily;
  sgen_binary_protocol_sweep_begin(GENERATION_OLD, full_sweep);
  sgen_major_collector.sweep();
  sgen_binary_protocol_sweep_end(GENERATION_OLD, full_sweep);
  sgen_debug_dump_heap("major", vexa_gc_stats.major_gc_count - 1, reason);
  if (sgen_have_pending_finalizers()) sgen_client_finalize_notify();
  sgen_memgov_major_collection_end(forced, concurrent, reason, is_overflow);
  sgen_current_collection_generation = -1;
  sgen_major_collector.finish_major_collection(nullptr);
  if (!sgen_workers_all_done()) SGEN_FATAL("Can't have workers working after major collection has finished");
  if (sgen_do_scan_starts_check) sgen_check_scan_starts();
  sgen_binary_protocol_flush_buffers(false);
  record_end_stats(stats_base);
  concurrent_collection_in_progress.store(false);
}

}  // namespace

extern "C" bool sgen_concurrent_collection_in_progress(void) { return concurrent_collection_in_progress.load(); }

extern "C" void sgen_major_start_concurrent_collection(const char* reason) {
  SgenGrayQueue queue;
  sgen_gray_object_queue_init(&queue, true);
  major_start_collection(&queue, reason, true, nullptr);
  sgen_gray_object_queue_dispose(&queue);
}

extern "C" void sgen_major_finish_concurrent_collection(bool forced) {
  SgenGrayQueue queue;
  sgen_gray_object_queue_init(&queue, true);
  major_finish_collection(&queue, "finishing", false, 0, forced);
  sgen_gray_object_queue_dispose(&queue);
}

extern "C" bool sgen_major_do_collection(const char* reason, bool is_overflow, bool forced) {
  if (sgen_disable_major_collections) return false;
  if (sgen_major_collector.get_and_reset_num_major_objects_marked)
    SGEN_ASSERT_TEXT(!sgen_major_collector.get_and_reset_num_major_objects_marked(), "!num_marked");
  int64_t start = sgen_timestamp();
  SgenGrayQueue queue;
  sgen_gray_object_queue_init(&queue, true);
  size_t old_next_pin_slot;
  major_start_collection(&queue, reason, false, &old_next_pin_slot);
  major_finish_collection(&queue, reason, is_overflow, old_next_pin_slot, forced);
  sgen_gray_object_queue_dispose(&queue);
  sgen_add_collection_time(GENERATION_OLD, sgen_timestamp() - start);
  return sgen_bytes_pinned_from_failed_allocation() > 0;
}
