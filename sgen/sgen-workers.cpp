// Workers without a worker context: a job handed to the workers runs now, on
// the calling thread with no thread data, and is freed.
#include "sgen/sgen-workers.h"

extern "C" void sgen_workers_enqueue_job(int /*generation*/, SgenThreadPoolJob* job, bool /*enqueue*/) {
  job->func(nullptr, job);
  sgen_thread_pool_job_free(job);
}

extern "C" void sgen_workers_enqueue_deferred_job(int generation, SgenThreadPoolJob* job, bool enqueue) {
  sgen_workers_enqueue_job(generation, job, enqueue);
}

extern "C" void sgen_workers_flush_deferred_jobs(int /*generation*/, bool /*signal*/) {}
extern "C" int sgen_workers_get_job_split_count(int /*generation*/) { return 1; }
extern "C" bool sgen_workers_all_done(void) { return true; }
extern "C" void sgen_workers_assert_gray_queue_is_empty(int /*generation*/) {}
