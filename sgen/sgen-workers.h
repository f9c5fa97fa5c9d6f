// The collector's marking workers, as far as this build has them: no worker
// context exists (the serial nursery and the non-concurrent mark-sweep
// collector mark on the collecting thread), so every job runs at once on the
// calling thread, a job split count is 1 and all workers are always done.
#pragma once

#include "sgen/sgen-thread-pool.h"

extern "C" {
void sgen_workers_enqueue_job(int generation, SgenThreadPoolJob* job, bool enqueue);
void sgen_workers_enqueue_deferred_job(int generation, SgenThreadPoolJob* job, bool enqueue);
void sgen_workers_flush_deferred_jobs(int generation, bool signal);
int sgen_workers_get_job_split_count(int generation);
bool sgen_workers_all_done(void);
void sgen_workers_assert_gray_queue_is_empty(int generation);
}
