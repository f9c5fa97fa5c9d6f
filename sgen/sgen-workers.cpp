// Marking workers over the collector's thread pool. Worker states move by
// compare-and-swap: not working -> (start, re-wake, finish callback) work
// enqueued -> (its pool thread picks it up) working -> (no work found) not
// working. `finish_lock` serialises the decisions that look at several
// workers at once (who finishes last, which operation set is in use,
// re-waking); it is taken before the pool lock whenever idle work is
// signalled. The join/stop wait runs under the pool lock and finishes left-over
// workers without `finish_lock` (no pool thread runs the context then), so the
// two locks are never taken in the opposite order.
//
// The nursery workers share work: a depth-first copy keeps each worker's gray
// queue at a few dozen entries, one section that nobody may steal, so once
// a worker runs dry a busy one hands the older half of its queue to the
// distribute queue and wakes it (and keeps using the parallel operations to
// the end, so that it can go on sharing).
//
// Counters and fields written by several workers are atomic (`wakeups`,
// `worker_finished`, the finish count); the private gray queues are always
// used with their parallel section counting, because any worker of a context
// with two or more active workers may steal from them, whichever generation
// the context marks.
#include "sgen/sgen-workers.h"

#include "sgen/sgen-conf.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-internal.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-minor-collector.h"
#include "sgen/sgen-protocol.h"
#include "sgen/sgen-thread-pool.h"

namespace {

SgenWorkerContext worker_contexts[2];
// The per-thread data the pool hands to each context's threads: the workers.
void* worker_thread_datas[2][SGEN_WORKERS_MAX];
std::atomic<long long> stat_workers_num_finished;

SgenWorkerContext* context_for(int generation) {
  SGEN_ASSERT(generation == GENERATION_NURSERY || generation == GENERATION_OLD);
  return &worker_contexts[generation];
}

bool state_is_working_or_enqueued(int32_t state) {
  return state == STATE_WORKING || state == STATE_WORK_ENQUEUED;
}

bool worker_is_busy(SgenWorkerData* worker) { return state_is_working_or_enqueued(worker->state.load()); }

// Whether busy workers hand work to idle ones (see above): the nursery
// context's, with two or more workers.
bool shares_work(SgenWorkerContext* context) {
  return context->generation == GENERATION_NURSERY && context->active_workers >= 2;
}

int worker_index(SgenWorkerData* worker) { return (int)(worker - worker->context->workers); }

// Under finish_lock: moves the worker to work enqueued. A worker that was not
// working starts a new working period, stamped before the state change that
// lets its pool thread run it. Returns whether the worker was busy already.
bool set_state_enqueued(SgenWorkerData* worker) {
  int32_t old = worker->state.load();
  for (;;) {
    if (old == STATE_NOT_WORKING) worker->last_start = sgen_timestamp();
    if (worker->state.compare_exchange_weak(old, STATE_WORK_ENQUEUED)) break;
  }
  return state_is_working_or_enqueued(old);
}

void choose_object_ops(SgenWorkerContext* context) {
  context->idle_func_object_ops.store(context->active_workers > 1 ? context->par_object_ops
                                                                  : context->nopar_object_ops);
}

// Under finish_lock: (re)starts every active worker and wakes the pool when
// one of them was idle.
void wake_active_workers(SgenWorkerContext* context) {
  choose_object_ops(context);
  context->worker_finished.store(0);
  bool need_signal = false;
  for (int i = 0; i < context->active_workers; ++i)
    if (!set_state_enqueued(&context->workers[i])) need_signal = true;
  if (need_signal) sgen_thread_pool_idle_signal(context->pool_context);
}

void report_finish_stats(SgenWorkerData* worker, int64_t total) {
  SgenWorkerContext* context = worker->context;
  sgen_binary_protocol_worker_finish_stats(worker_index(worker) + 1, context->generation,
                                           context->stop_requested.load() != 0, worker->major_scan_time,
                                           worker->los_scan_time, total);
}

int busy_active_workers(SgenWorkerContext* context) {
  int busy = 0;
  for (int i = 0; i < context->active_workers; ++i)
    if (worker_is_busy(&context->workers[i])) ++busy;
  return busy;
}

// The last busy worker runs the finish callback, which may hand out more
// work, and restarts everyone.
void run_finish_callback(SgenWorkerData* worker, SgenWorkersFinishCallback callback) {
  SgenWorkerContext* context = worker->context;
  context->finish_callback.store(nullptr);
  callback();
  context->wakeups.store(0);
  wake_active_workers(context);
  if (worker->state.load() != STATE_WORK_ENQUEUED) SGEN_FATAL("Why did we fail to set our own state to ENQUEUED");
  report_finish_stats(worker, worker->total_time + (sgen_timestamp() - worker->last_start));
}

// Moves a working worker to not working; false when work was enqueued for
// it meanwhile.
bool stop_working(SgenWorkerData* worker) {
  for (;;) {
    int32_t state = worker->state.load();
    switch (state) {
      case STATE_WORK_ENQUEUED:
        return false;
      case STATE_WORKING:
        if (worker->state.compare_exchange_strong(state, STATE_NOT_WORKING)) return true;
        break;
      case STATE_NOT_WORKING:
        SGEN_FATAL("How did we get from doing idle work to NOT WORKING without setting it ourselves?");
      default:
        SGEN_FATAL("What other possibility is there?");
    }
  }
}

// After stop_working: the bookkeeping of a worker that ran out of work.
// `busy` counts the busy workers before it stopped.
void note_worker_stopped(SgenWorkerData* worker, int busy, int64_t elapsed) {
  SgenWorkerContext* context = worker->context;
  if (busy == 2 && !shares_work(context)) context->idle_func_object_ops.store(context->nopar_object_ops);
  context->worker_finished.store(1);
  worker->total_time += elapsed;
}

void worker_try_finish(SgenWorkerData* worker) {
  SgenWorkerContext* context = worker->context;
  sgen_flush_worker_totals();
  stat_workers_num_finished.fetch_add(1);
  vexa_os_mutex_lock(&context->finish_lock);
  int busy = busy_active_workers(context);
  if (busy == 1) {
    if (!shares_work(context) && context->idle_func_object_ops.load() != context->nopar_object_ops)
      SGEN_FATAL("Why are we finishing with parallel context");
    if (!worker_is_busy(worker))
      SGEN_FATAL("How did we get from doing idle work to NOT WORKING without setting it ourselves?");
    if (SgenWorkersFinishCallback callback = context->finish_callback.load()) {
      run_finish_callback(worker, callback);
      vexa_os_mutex_unlock(&context->finish_lock);
      return;
    }
  }
  if (!stop_working(worker)) {
    vexa_os_mutex_unlock(&context->finish_lock);
    return;
  }
  // The working period is measured before the lock is released: from then on
  // a re-wake may start the next period.
  int64_t elapsed = sgen_timestamp() - worker->last_start;
  note_worker_stopped(worker, busy, elapsed);
  int64_t total = worker->total_time;
  vexa_os_mutex_unlock(&context->finish_lock);
  report_finish_stats(worker, total);
  sgen_gray_object_queue_trim_free_list(&worker->private_gray_queue);
}

bool stealing_allowed(SgenWorkerContext* context) {
  if (context->active_workers < 2) return false;
  int generation = sgen_current_collection_generation;
  if (generation == GENERATION_NURSERY) return sgen_minor_collector.is_parallel != 0;
  if (generation == GENERATION_OLD) return sgen_major_collector.is_parallel != 0;
  return true;  // the concurrent phase: no collection is running
}

// Takes one section from the next busy worker that has one to spare.
bool steal_work(SgenWorkerData* worker) {
  SgenWorkerContext* context = worker->context;
  int n = context->active_workers;
  int self = worker_index(worker);
  for (int i = 1; i < n; ++i) {
    SgenWorkerData* victim = &context->workers[(self + i) % n];
    if (!worker_is_busy(victim)) continue;
    if (SgenGrayQueueSection* section = sgen_gray_object_steal_section(&victim->private_gray_queue)) {
      sgen_gray_object_enqueue_section(&worker->private_gray_queue, section, true);
      return true;
    }
  }
  return false;
}

bool find_work(SgenWorkerData* worker) {
  SgenWorkerContext* context = worker->context;
  SGEN_ASSERT_TEXT(sgen_major_collector.is_concurrent || sgen_minor_collector.is_parallel,
                   "major->is_concurrent || minor->is_parallel");
  if (SgenGrayQueueSection* section = sgen_section_gray_queue_dequeue(&context->distribute_gray_queue)) {
    sgen_gray_object_enqueue_section(&worker->private_gray_queue, section, true);
    return true;
  }
  return stealing_allowed(context) && steal_work(worker);
}

// A worker whose queue grew while others have finished wakes them again, at
// most once per active worker and cycle.
void maybe_wake_finished_workers(SgenWorkerData* worker) {
  SgenWorkerContext* context = worker->context;
  if (worker->private_gray_queue.num_sections.load() < 4 || !context->worker_finished.load()) return;
  int32_t wakeups = context->wakeups.load();
  do {
    if (wakeups >= context->active_workers) return;
  } while (!context->wakeups.compare_exchange_weak(wakeups, wakeups + 1));
  vexa_os_mutex_lock(&context->finish_lock);
  wake_active_workers(context);
  vexa_os_mutex_unlock(&context->finish_lock);
}

// A worker that has work while another has run dry gives part of it to the
// distribute queue (unless thieves can take its tail already) and wakes the
// workers.
void maybe_share_work(SgenWorkerData* worker) {
  SgenWorkerContext* context = worker->context;
  if (!shares_work(context) || !context->worker_finished.load(std::memory_order_relaxed)) return;
  SgenGrayQueue* queue = &worker->private_gray_queue;
  if (queue->num_sections.load(std::memory_order_relaxed) < 2) {
    SgenGrayQueueSection* section = sgen_gray_object_share_section(queue);
    if (!section) return;
    sgen_section_gray_queue_enqueue(&context->distribute_gray_queue, section);
  }
  vexa_os_mutex_lock(&context->finish_lock);
  wake_active_workers(context);
  vexa_os_mutex_unlock(&context->finish_lock);
}

void marker_idle_func(void* data) {
  auto* worker = (SgenWorkerData*)data;
  SgenWorkerContext* context = worker->context;
  if (!worker_is_busy(worker)) SGEN_FATAL("Why are we called when we're not supposed to work?");
  int32_t expected = STATE_WORK_ENQUEUED;
  worker->state.compare_exchange_strong(expected, STATE_WORKING);
  if (worker->state.load() == STATE_NOT_WORKING) SGEN_FATAL("How did we get from WORK ENQUEUED to NOT WORKING?");

  if (!context->stop_requested.load() &&
      (!sgen_gray_object_queue_is_empty(&worker->private_gray_queue) || find_work(worker))) {
    SgenObjectOperations* ops = sgen_workers_get_idle_func_object_ops(worker);
    if (sgen_gray_object_queue_is_empty(&worker->private_gray_queue))
      SGEN_FATAL("How is our gray queue empty if we just got work?");
    ops->drain_gray_stack(&worker->private_gray_queue);
    maybe_share_work(worker);
    maybe_wake_finished_workers(worker);
    return;
  }
  worker_try_finish(worker);
}

void thread_pool_init_func(void* data) {
  auto* worker = (SgenWorkerData*)data;
  if ((sgen_major_collector.is_parallel || sgen_minor_collector.is_parallel) &&
      sgen_major_collector.init_block_free_lists)
    sgen_major_collector.init_block_free_lists(&worker->block_free_lists);
}

bool should_work_func(void* data) {
  auto* worker = (SgenWorkerData*)data;
  SgenWorkerContext* context = worker->context;
  return context->running.load() && worker_index(worker) < context->active_workers && worker_is_busy(worker);
}

SgenWorkerContext* context_of_pool(int pool_context) {
  for (int generation : {GENERATION_NURSERY, GENERATION_OLD}) {
    SgenWorkerContext* context = &worker_contexts[generation];
    if (context->max_workers && context->pool_context == pool_context) return context;
  }
  SGEN_UNREACHABLE();
}

bool continue_idle_func(void* data, int pool_context) {
  if (data) return worker_is_busy((SgenWorkerData*)data);
  return busy_active_workers(context_of_pool(pool_context)) > 0;
}

bool context_has_work(SgenWorkerContext* context) {
  if (!sgen_section_gray_queue_is_empty(&context->distribute_gray_queue)) return true;
  for (int i = 0; i < context->active_workers; ++i)
    if (!sgen_gray_object_queue_is_empty(&context->workers[i].private_gray_queue)) return true;
  return false;
}

// Finishes, from the waiting thread, a worker whose pool thread did not get
// to it before the stop: no pool thread runs the context now and the finish
// callback is cleared, so nobody else changes the context's workers.
void finish_from_waiter(SgenWorkerData* worker) {
  int32_t expected = STATE_WORK_ENQUEUED;
  worker->state.compare_exchange_strong(expected, STATE_WORKING);
  if (worker->state.load() != STATE_WORKING) return;
  stat_workers_num_finished.fetch_add(1);
  int busy = busy_active_workers(worker->context);
  if (!stop_working(worker)) return;
  note_worker_stopped(worker, busy, sgen_timestamp() - worker->last_start);
  report_finish_stats(worker, worker->total_time);
}

// The join/stop wait predicate, under the pool lock.
bool continue_idle_wait(int pool_context, int* threads_context) {
  SgenWorkerContext* context = context_of_pool(pool_context);
  for (int i = 0; i < context->active_workers; ++i)
    if (threads_context[i] == pool_context) return true;
  if (context_has_work(context) && !context->stop_requested.load()) return true;
  for (int i = 0; i < context->active_workers; ++i) finish_from_waiter(&context->workers[i]);
  return false;
}

SgenWorkerContext* existing_context(int generation) {
  SgenWorkerContext* context = context_for(generation);
  SGEN_ASSERT_TEXT(context->max_workers, "the worker context exists");
  return context;
}

// A job not handed to the workers runs at once on the calling thread, with
// no worker data.
void run_job_now(SgenThreadPoolJob* job) {
  job->func(nullptr, job);
  sgen_thread_pool_job_free(job);
}

void assert_no_busy_worker(SgenWorkerContext* context) {
  if (busy_active_workers(context)) SGEN_FATAL("Can only signal enqueue work when in no work state");
}

}  // namespace

extern "C" void sgen_workers_create_context(int generation, int num_workers) {
  SgenWorkerContext* context = context_for(generation);
  if (context->max_workers) SGEN_FATAL("We can't init the worker context for a generation twice");
  if (num_workers < 1) num_workers = 1;
  if (num_workers > SGEN_WORKERS_MAX) num_workers = SGEN_WORKERS_MAX;
  vexa_os_mutex_init(&context->finish_lock);
  context->generation = generation;
  context->max_workers = context->active_workers = num_workers;
  auto size = sizeof(SgenWorkerData) * (size_t)num_workers;
  context->workers = (SgenWorkerData*)sgen_alloc_internal_dynamic(size, INTERNAL_MEM_WORKER_DATA, true);
  void** datas = worker_thread_datas[generation];
  for (int i = 0; i < num_workers; ++i) {
    SgenWorkerData* worker = &context->workers[i];
    worker->context = context;
    sgen_gray_object_queue_init(&worker->private_gray_queue, false);
    datas[i] = worker;
  }
  sgen_section_gray_queue_init(&context->distribute_gray_queue, true);
  context->pool_context = sgen_thread_pool_create_context(num_workers, thread_pool_init_func, marker_idle_func,
                                                          continue_idle_func, should_work_func, datas);
}

extern "C" void sgen_workers_set_num_active_workers(int generation, int num_workers) {
  SgenWorkerContext* context = existing_context(generation);
  if (num_workers == 0) {
    context->active_workers = context->max_workers;
    return;
  }
  if (num_workers > context->max_workers) SGEN_FATAL("We can't start more workers than we initialized");
  context->active_workers = num_workers;
}

extern "C" int sgen_workers_get_active_worker_count(int generation) {
  return context_for(generation)->active_workers;
}

extern "C" int sgen_workers_get_job_split_count(int generation) {
  int active = context_for(generation)->active_workers;
  return active < 2 ? 1 : 4 * active;
}

extern "C" void sgen_workers_enqueue_job(int generation, SgenThreadPoolJob* job, bool enqueue) {
  if (enqueue)
    sgen_thread_pool_job_enqueue(existing_context(generation)->pool_context, job);
  else
    run_job_now(job);
}

extern "C" void sgen_workers_enqueue_deferred_job(int generation, SgenThreadPoolJob* job, bool enqueue) {
  if (enqueue)
    sgen_thread_pool_job_enqueue_deferred(existing_context(generation)->pool_context, job);
  else
    run_job_now(job);
}

extern "C" void sgen_workers_flush_deferred_jobs(int generation, bool signal) {
  sgen_thread_pool_flush_deferred_jobs(existing_context(generation)->pool_context, signal);
}

extern "C" void sgen_workers_take_from_queue(int generation, SgenGrayQueue* queue) {
  SgenWorkerContext* context = existing_context(generation);
  sgen_gray_object_spread(queue, sgen_workers_get_job_split_count(generation));
  while (SgenGrayQueueSection* section = sgen_gray_object_dequeue_section(queue))
    sgen_section_gray_queue_enqueue(&context->distribute_gray_queue, section);
  if (busy_active_workers(context))
    SGEN_FATAL("We should fully populate the distribute gray queue before we start the workers");
}

extern "C" void sgen_workers_start_all_workers(int generation, SgenObjectOperations* object_ops_nopar,
                                               SgenObjectOperations* object_ops_par,
                                               SgenWorkersFinishCallback callback) {
  SgenWorkerContext* context = existing_context(generation);
  if (context->running.load()) SGEN_FATAL("Why are we starting to work without finishing previous cycle");
  if (sgen_thread_pool_have_deferred_jobs(context->pool_context))
    SGEN_FATAL("All deferred jobs should have been flushed");
  context->par_object_ops = object_ops_par;
  context->nopar_object_ops = object_ops_nopar;
  context->stop_requested.store(0);
  context->finish_callback.store(callback);
  context->wakeups.store(0);
  context->running.store(1);
  for (int i = 0; i < context->active_workers; ++i) {
    SgenWorkerData* worker = &context->workers[i];
    worker->major_scan_time = worker->los_scan_time = worker->total_time = worker->last_start = 0;
  }
  vexa_os_mutex_lock(&context->finish_lock);
  wake_active_workers(context);
  vexa_os_mutex_unlock(&context->finish_lock);
}

extern "C" void sgen_workers_join(int generation) {
  SgenWorkerContext* context = existing_context(generation);
  if (context->finish_callback.load()) SGEN_FATAL("Why are we joining concurrent mark early");
  sgen_thread_pool_wait_for_all_jobs(context->pool_context);
  sgen_thread_pool_idle_wait(context->pool_context, continue_idle_wait);
  assert_no_busy_worker(context);
  if (context_has_work(context)) SGEN_FATAL("Why is there still work left to do?");
  context->running.store(0);
}

extern "C" void sgen_workers_stop_all_workers(int generation) {
  SgenWorkerContext* context = existing_context(generation);
  vexa_os_mutex_lock(&context->finish_lock);
  context->finish_callback.store(nullptr);
  vexa_os_mutex_unlock(&context->finish_lock);
  context->stop_requested.store(1);
  sgen_thread_pool_wait_for_all_jobs(context->pool_context);
  sgen_thread_pool_idle_wait(context->pool_context, continue_idle_wait);
  assert_no_busy_worker(context);
  context->running.store(0);
}

extern "C" bool sgen_workers_have_idle_work(int generation) {
  SgenWorkerContext* context = context_for(generation);
  return context->max_workers && context_has_work(context);
}

extern "C" bool sgen_workers_all_done(void) {
  for (SgenWorkerContext& context : worker_contexts)
    if (context.max_workers && busy_active_workers(&context)) return false;
  return true;
}

extern "C" void sgen_workers_assert_gray_queue_is_empty(int generation) {
  SgenWorkerContext* context = context_for(generation);
  if (context->max_workers && !sgen_section_gray_queue_is_empty(&context->distribute_gray_queue))
    SGEN_FATAL("Why is the workers gray queue not empty?");
}

extern "C" SgenObjectOperations* sgen_workers_get_idle_func_object_ops(SgenWorkerData* worker) {
  SgenObjectOperations* ops = worker->context->idle_func_object_ops.load();
  SGEN_ASSERT_TEXT(ops, "worker->context->idle_func_object_ops");
  return ops;
}

extern "C" void sgen_workers_foreach(int generation, SgenWorkerCallback callback) {
  SgenWorkerContext* context = context_for(generation);
  for (int i = 0; i < context->max_workers; ++i) callback(&context->workers[i]);
}

extern "C" long long sgen_workers_num_finished(void) { return stat_workers_num_finished.load(); }

extern "C" bool sgen_workers_is_worker_thread(void) {
  return sgen_thread_pool_is_thread_pool_thread(pthread_self()) != 0;
}
