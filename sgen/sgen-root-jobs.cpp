// The jobs through which every collection scans its roots (registered roots
// by descriptor, thread data, the finalisation queues) and, in a minor
// collection, the cards of the write-barrier roots, the major heap and the
// large-object space.
//
// Each job carries its object operations and gray queue. A job that runs at
// once on the collecting thread brings both, and its record lives on that
// thread's stack (no allocation in the pause). A job handed to the workers of
// a parallel collection is copied into a pool job and carries neither: the
// worker that runs it uses its own operations and its own gray queue.
#include <string.h>

#include "sgen/sgen-cardtable.h"
#include "sgen/sgen-descriptor.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-internal.h"
#include "sgen/sgen-los.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-memory-governor.h"
#include "sgen/sgen-nursery.h"
#include "sgen/sgen-roots.h"
#include "sgen/sgen-thread-pool.h"
#include "sgen/sgen-workers.h"

SgenPointerQueue sgen_fin_ready_queue = {nullptr, 0, {0}, INTERNAL_MEM_FINALIZE_READY};
SgenPointerQueue sgen_critical_fin_queue = {nullptr, 0, {0}, INTERNAL_MEM_FINALIZE_READY};

namespace {

struct ScanJob {
  SgenThreadPoolJob job;
  SgenObjectOperations* ops;
  SgenGrayQueue* gc_thread_gray_queue;
};

struct ScanFromRegisteredRootsJob {
  ScanJob scan_job;
  char* heap_start;
  char* heap_end;
  int root_type;
};

struct ScanThreadDataJob {
  ScanJob scan_job;
  char* heap_start;
  char* heap_end;
};

struct ScanFinalizerEntriesJob {
  ScanJob scan_job;
  SgenPointerQueue* queue;
};

struct ParallelScanJob {
  ScanJob scan_job;
  int job_index;
  int job_split_count;
  int data;
};

ScanCopyContext job_context(void* worker_data, ScanJob* job) {
  auto* worker = (SgenWorkerData*)worker_data;
  if (!job->ops) {
    if (!worker) SGEN_FATAL("We need a context for the scan job");
    job->ops = sgen_workers_get_idle_func_object_ops(worker);
  }
  if (worker) return ScanCopyContext{job->ops, &worker->private_gray_queue};
  if (!job->gc_thread_gray_queue)
    SGEN_FATAL("Why don't we have a default gray queue when we're not running in a worker thread?");
  return ScanCopyContext{job->ops, job->gc_thread_gray_queue};
}

void init_job(ScanJob* job, size_t size, const char* name, SgenThreadPoolJobFunc func, SgenObjectOperations* ops,
              SgenGrayQueue* queue) {
  job->job.name = name;
  job->job.func = func;
  job->job.size = size;
  job->ops = ops;
  job->gc_thread_gray_queue = queue;
}

// Hands a copy of the job to the workers of the generation being collected
// as a deferred job when enqueue is set, and otherwise runs it now.
void run_job(SgenThreadPoolJob* job, bool enqueue) {
  if (enqueue) {
    SgenThreadPoolJob* copy = sgen_thread_pool_job_alloc(job->name, job->func, job->size);
    memcpy((char*)copy + sizeof(SgenThreadPoolJob), (char*)job + sizeof(SgenThreadPoolJob),
           job->size - sizeof(SgenThreadPoolJob));
    sgen_workers_enqueue_deferred_job(sgen_current_collection_generation, copy, true);
    return;
  }
  job->func(nullptr, job);
}

// Precise roots: each non-null slot named by the root descriptor is marked.
void precisely_scan_objects_from(void** start, void** end, SgenDescriptor desc, ScanCopyContext ctx) {
  switch (desc & ROOT_DESC_TYPE_MASK) {
    case ROOT_DESC_BITMAP:
    case ROOT_DESC_COMPLEX:
      sgen_foreach_root_bitmap_slot(start, desc, [&](void** p) {
        if (*p) ctx.ops->copy_or_mark_object((GCObject**)p, ctx.queue);
      });
      break;
    case ROOT_DESC_VECTOR:
      for (void** p = start; p < end; ++p)
        if (*p) ctx.ops->scan_ptr_field(nullptr, (GCObject**)p, ctx.queue);
      break;
    case ROOT_DESC_USER:
      sgen_get_user_descriptor_func(desc)(start, single_arg_user_copy_or_mark, &ctx);
      break;
    default:
      SGEN_UNREACHABLE();
  }
}

void job_scan_from_registered_roots(void* worker, SgenThreadPoolJob* job) {
  auto* j = (ScanFromRegisteredRootsJob*)job;
  ScanCopyContext ctx = job_context(worker, &j->scan_job);
  sgen_hash_table_foreach(&sgen_roots_hash[j->root_type], [&](void* key, void* data) {
    auto* root = (SgenRootRecord*)data;
    precisely_scan_objects_from((void**)key, (void**)root->root_end, root->root_descriptor, ctx);
  });
}

void job_scan_thread_data(void* worker, SgenThreadPoolJob* job) {
  auto* j = (ScanThreadDataJob*)job;
  sgen_client_scan_thread_data(j->heap_start, j->heap_end, true, job_context(worker, &j->scan_job));
}

// The entry is passed by address, so it follows the object when it moves.
void job_scan_finalizer_entries(void* worker, SgenThreadPoolJob* job) {
  auto* j = (ScanFinalizerEntriesJob*)job;
  ScanCopyContext ctx = job_context(worker, &j->scan_job);
  for (size_t i = 0; i < j->queue->next_slot.load(std::memory_order_relaxed); ++i)
    if (j->queue->data[i]) ctx.ops->copy_or_mark_object((GCObject**)&j->queue->data[i], ctx.queue);
}

void job_scan_wbroots(void* worker, SgenThreadPoolJob* job) {
  sgen_wbroots_scan_card_table(job_context(worker, (ScanJob*)job));
}

// The card-scan jobs add their time to the collection's counter and, on a
// worker, to the worker's own figure.
void job_scan_major_card_table(void* worker, SgenThreadPoolJob* job) {
  auto* j = (ParallelScanJob*)job;
  int64_t start = sgen_timestamp();
  sgen_major_collector.scan_card_table(CARDTABLE_SCAN_GLOBAL, job_context(worker, &j->scan_job), j->job_index,
                                       j->job_split_count, j->data);
  int64_t elapsed = sgen_timestamp() - start;
  sgen_time_counter_add(SGEN_TIME_MINOR_SCAN_MAJOR_BLOCKS, elapsed);
  if (worker) ((SgenWorkerData*)worker)->major_scan_time += elapsed;
}

void job_scan_los_card_table(void* worker, SgenThreadPoolJob* job) {
  auto* j = (ParallelScanJob*)job;
  int64_t start = sgen_timestamp();
  sgen_los_scan_card_table(CARDTABLE_SCAN_GLOBAL, job_context(worker, &j->scan_job), j->job_index,
                           j->job_split_count);
  int64_t elapsed = sgen_timestamp() - start;
  sgen_time_counter_add(SGEN_TIME_MINOR_SCAN_LOS, elapsed);
  if (worker) ((SgenWorkerData*)worker)->los_scan_time += elapsed;
}

void enqueue_registered_roots_job(const char* name, int root_type, SgenGrayQueue* queue, char* start, char* end,
                                  SgenObjectOperations* ops, bool enqueue) {
  ScanFromRegisteredRootsJob job{};
  init_job(&job.scan_job, sizeof job, name, job_scan_from_registered_roots, ops, queue);
  job.heap_start = start;
  job.heap_end = end;
  job.root_type = root_type;
  run_job(&job.scan_job.job, enqueue);
}

void enqueue_finalizer_job(const char* name, SgenPointerQueue* fin_queue, SgenGrayQueue* queue,
                           SgenObjectOperations* ops, bool enqueue) {
  ScanFinalizerEntriesJob job{};
  init_job(&job.scan_job, sizeof job, name, job_scan_finalizer_entries, ops, queue);
  job.queue = fin_queue;
  run_job(&job.scan_job.job, enqueue);
}

// A walk over the ranges that may hold old-to-young references, as jobs:
// the write-barrier roots (one job), then each piece of the major heap and
// of the large-object space.
struct BlockRangesJob {
  SgenThreadPoolJob job;
  SgenBlockRangeSizeCallback callback;
  int job_index;
  int job_split_count;
  int data;
};

void job_wbroots_iterate_live_block_ranges(void*, SgenThreadPoolJob* job) {
  auto* j = (BlockRangesJob*)job;
  if (j->job_index == 0) sgen_wbroots_iterate_live_block_ranges(j->callback);
}

void job_major_collector_iterate_block_ranges(void*, SgenThreadPoolJob* job) {
  auto* j = (BlockRangesJob*)job;
  sgen_major_collector.iterate_block_ranges_in_parallel(
      [](char* start, char* end, void* data) { ((SgenBlockRangeSizeCallback)data)(start, (size_t)(end - start)); },
      j->job_index, j->job_split_count, j->data, (void*)j->callback);
}

void job_los_iterate_live_block_ranges(void*, SgenThreadPoolJob* job) {
  auto* j = (BlockRangesJob*)job;
  sgen_los_iterate_live_block_range_jobs(
      [](char* start, size_t size, void* data) { ((SgenBlockRangeSizeCallback)data)(start, size); },
      (void*)j->callback, j->job_index, j->job_split_count);
}

void run_block_ranges_job(const char* name, SgenThreadPoolJobFunc func, SgenBlockRangeSizeCallback callback,
                          int index, int split, int data, bool parallel) {
  BlockRangesJob job{};
  job.job.name = name;
  job.job.func = func;
  job.job.size = sizeof job;
  job.callback = callback;
  job.job_index = index;
  job.job_split_count = split;
  job.data = data;
  if (!parallel) {
    func(nullptr, &job.job);
    return;
  }
  SgenThreadPoolJob* copy = sgen_thread_pool_job_alloc(name, func, sizeof job);
  memcpy((char*)copy + sizeof(SgenThreadPoolJob), (char*)&job + sizeof(SgenThreadPoolJob),
         sizeof job - sizeof(SgenThreadPoolJob));
  sgen_workers_enqueue_deferred_job(GENERATION_NURSERY, copy, true);
}

}  // namespace

extern "C" void sgen_wbroots_iterate_live_block_ranges(SgenBlockRangeSizeCallback callback) {
  sgen_hash_table_foreach(&sgen_roots_hash[ROOT_TYPE_WBARRIER], [&](void* key, void* data) {
    auto* root = (SgenRootRecord*)data;
    callback((char*)key, (size_t)(root->root_end - (char*)key));
  });
}

// Serially, the ranges are visited at once on this thread; in parallel, the
// nursery workers take the jobs and this thread waits for them.
extern "C" void sgen_iterate_all_block_ranges(SgenBlockRangeSizeCallback callback, bool parallel) {
  run_block_ranges_job("iterate wbroots block ranges", job_wbroots_iterate_live_block_ranges, callback, 0, 1, 0,
                       parallel);
  int split = sgen_workers_get_job_split_count(GENERATION_NURSERY);
  int sections_per_piece = (int)(sgen_major_collector.get_num_major_sections() / (size_t)split);
  for (int i = 0; i < split; ++i) {
    run_block_ranges_job("iterate major block ranges", job_major_collector_iterate_block_ranges, callback, i, split,
                         sections_per_piece, parallel);
    run_block_ranges_job("iterate LOS block ranges", job_los_iterate_live_block_ranges, callback, i, split, 0,
                         parallel);
  }
  if (!parallel) return;
  sgen_workers_flush_deferred_jobs(GENERATION_NURSERY, true);
  sgen_workers_start_all_workers(GENERATION_NURSERY, nullptr, nullptr, nullptr);
  sgen_workers_join(GENERATION_NURSERY);
}

extern "C" void single_arg_user_copy_or_mark(GCObject** obj, void* gc_data) {
  auto* ctx = (ScanCopyContext*)gc_data;
  ctx->ops->copy_or_mark_object(obj, ctx->queue);
}

extern "C" void enqueue_scan_from_roots_jobs(SgenGrayQueue* queue, char* heap_start, char* heap_end,
                                                  SgenObjectOperations* ops, bool enqueue) {
  enqueue_registered_roots_job("scan from registered roots normal", ROOT_TYPE_NORMAL, queue, heap_start, heap_end,
                               ops, enqueue);
  if (sgen_current_collection_generation == GENERATION_OLD)
    enqueue_registered_roots_job("scan from registered roots wbarrier", ROOT_TYPE_WBARRIER, queue, heap_start,
                                 heap_end, ops, enqueue);
  ScanThreadDataJob thread_job{};
  init_job(&thread_job.scan_job, sizeof thread_job, "scan thread data", job_scan_thread_data, ops, queue);
  thread_job.heap_start = heap_start;
  thread_job.heap_end = heap_end;
  run_job(&thread_job.scan_job.job, enqueue);
  enqueue_finalizer_job("scan finalizer entries", &sgen_fin_ready_queue, queue, ops, enqueue);
  enqueue_finalizer_job("scan critical finalizer entries", &sgen_critical_fin_queue, queue, ops, enqueue);
}

extern "C" void sgen_enqueue_scan_remsets_jobs(SgenGrayQueue* queue, SgenObjectOperations* ops, bool enqueue) {
  ScanJob wb{};
  init_job(&wb, sizeof wb, "scan wbroots", job_scan_wbroots, ops, queue);
  run_job(&wb.job, enqueue);
  int split = sgen_workers_get_job_split_count(GENERATION_NURSERY);
  int sections_per_piece = (int)(sgen_major_collector.get_num_major_sections() / (size_t)split);
  for (int i = 0; i < split; ++i) {
    ParallelScanJob major{};
  init_job(&major.scan_job, sizeof major, "scan major remsets", job_scan_major_card_table, ops, queue);
    major.job_index = i;
    major.job_split_count = split;
    major.data = sections_per_piece;
    run_job(&major.scan_job.job, enqueue);
    ParallelScanJob los{};
  init_job(&los.scan_job, sizeof los, "scan LOS remsets", job_scan_los_card_table, ops, queue);
    los.job_index = i;
    los.job_split_count = split;
    run_job(&los.scan_job.job, enqueue);
  }
}

// Write-barrier roots have vector descriptors; each dirty card of the shadow
// table covering a root has its slots inside the root scanned. Card indexes
// wrap at the end of the table.
extern "C" void sgen_wbroots_scan_card_table(ScanCopyContext ctx) {
  sgen_hash_table_foreach(&sgen_roots_hash[ROOT_TYPE_WBARRIER], [&](void* key, void* data) {
    auto* root = (SgenRootRecord*)data;
    auto* start = (char*)key;
    if ((root->root_descriptor & ROOT_DESC_TYPE_MASK) != ROOT_DESC_VECTOR) SGEN_FATAL("Unsupported root type");
    char* card_start = (char*)((uintptr_t)start & ~(uintptr_t)(CARD_SIZE_IN_BYTES - 1));
    for (char* card = card_start; card < root->root_end; card += CARD_SIZE_IN_BYTES) {
      if (!*sgen_card_table_get_shadow_card_address(card)) continue;
      char* from = card < start ? start : card;
      char* to = card + CARD_SIZE_IN_BYTES > root->root_end ? root->root_end : card + CARD_SIZE_IN_BYTES;
      for (auto** p = (GCObject**)from; (char*)p < to; ++p)
        if (*p) ctx.ops->scan_ptr_field(nullptr, p, ctx.queue);
    }
  });
}
