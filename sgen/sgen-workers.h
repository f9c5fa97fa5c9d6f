// The collector's marking workers. A worker context exists per generation that
// marks in parallel or in the background; each is a thread-pool context whose
// idle work drains gray objects: a worker empties its private gray queue,
// refills it from the context's shared distribute queue, steals sections from
// the other workers, and when everything is empty tries to finish. The last
// worker to finish may run a finish callback that hands out more work. Without
// a context (the serial collectors) every job runs at once on the collecting
// thread, the split count is 1 and all workers are always done.
#pragma once

#include <stdint.h>

#include <atomic>

#include "sgen/sgen-gray.h"
#include "sgen/sgen-object-ops.h"
#include "utils/os-mutex.h"

struct SgenThreadPoolJob;
struct SgenWorkerContext;

// Worker states, changed by compare-and-swap. A worker that is working or
// has work enqueued is busy.
enum { STATE_NOT_WORKING = 0, STATE_WORKING = 1, STATE_WORK_ENQUEUED = 2 };

inline constexpr int SGEN_WORKERS_MAX = 8;

struct SgenWorkerData {
  std::atomic<int32_t> state;
  SgenGrayQueue private_gray_queue;
  void* block_free_lists;
  SgenWorkerContext* context;
  // Collector timestamps: card scanning added by the jobs this worker ran,
  // its total working time and the start of the current working period.
  int64_t major_scan_time;
  int64_t los_scan_time;
  int64_t total_time;
  int64_t last_start;
};

typedef void (*SgenWorkersFinishCallback)(void);
typedef void (*SgenWorkerCallback)(SgenWorkerData* worker);

struct SgenWorkerContext {
  int32_t max_workers;     // 0: the context does not exist
  std::atomic<int32_t> active_workers;  // used in the current cycle, 1 .. max_workers
  std::atomic<int32_t> running;
  std::atomic<int32_t> stop_requested;
  SgenWorkerData* workers;
  VexaOSMutex finish_lock;  // serialises finishing, the operation-set switch and re-waking
  std::atomic<int32_t> worker_finished;
  std::atomic<int32_t> wakeups;
  SgenSectionGrayQueue distribute_gray_queue;
  std::atomic<SgenObjectOperations*> idle_func_object_ops;
  SgenObjectOperations* par_object_ops;
  SgenObjectOperations* nopar_object_ops;
  std::atomic<SgenWorkersFinishCallback> finish_callback;
  int32_t generation;
  int32_t pool_context;
};

extern "C" {
void sgen_workers_create_context(int generation, int num_workers);
void sgen_workers_set_num_active_workers(int generation, int num_workers);
int sgen_workers_get_active_worker_count(int generation);
int sgen_workers_get_job_split_count(int generation);
void sgen_workers_enqueue_job(int generation, SgenThreadPoolJob* job, bool enqueue);
void sgen_workers_enqueue_deferred_job(int generation, SgenThreadPoolJob* job, bool enqueue);
void sgen_workers_flush_deferred_jobs(int generation, bool signal);
void sgen_workers_take_from_queue(int generation, SgenGrayQueue* queue);
void sgen_workers_start_all_workers(int generation, SgenObjectOperations* object_ops_nopar,
                                    SgenObjectOperations* object_ops_par, SgenWorkersFinishCallback callback);
void sgen_workers_join(int generation);
void sgen_workers_stop_all_workers(int generation);
bool sgen_workers_have_idle_work(int generation);
bool sgen_workers_all_done(void);
void sgen_workers_assert_gray_queue_is_empty(int generation);
SgenObjectOperations* sgen_workers_get_idle_func_object_ops(SgenWorkerData* worker);
void sgen_workers_foreach(int generation, SgenWorkerCallback callback);
// Finishing attempts of all workers ("# workers finished").
long long sgen_workers_num_finished(void);
}
