// The collector's pool of native threads ("SGen worker"): up to 3 contexts,
// each with its own job queue and idle work, served by up to 8 threads that
// share one mutex and two condition variables.
#pragma once

#include <pthread.h>
#include <stdint.h>

#include <atomic>

#include "sgen/sgen-public.h"

struct SgenThreadPoolJob;
typedef void (*SgenThreadPoolJobFunc)(void* thread_data, SgenThreadPoolJob* job);
typedef void (*SgenThreadPoolThreadInitFunc)(void* thread_data);
typedef void (*SgenThreadPoolIdleJobFunc)(void* thread_data);
typedef bool (*SgenThreadPoolContinueIdleJobFunc)(void* thread_data, int context_id);
typedef bool (*SgenThreadPoolShouldWorkFunc)(void* thread_data);
typedef bool (*SgenThreadPoolContinueIdleWaitFunc)(int context_id, int* threads_context);

enum { STATE_WAITING = 0, STATE_IN_PROGRESS = 1, STATE_DONE = 2 };

// Callers allocate larger records that begin with this header.
struct SgenThreadPoolJob {
  const char* name;
  SgenThreadPoolJobFunc func;
  size_t size;
  std::atomic<int32_t> state;
};

inline constexpr int SGEN_THREADPOOL_MAX_NUM_CONTEXTS = 3;
inline constexpr int SGEN_THREADPOOL_MAX_NUM_THREADS = 8;

extern "C" {
int sgen_thread_pool_create_context(int num_threads, SgenThreadPoolThreadInitFunc init_func,
                                    SgenThreadPoolIdleJobFunc idle_func,
                                    SgenThreadPoolContinueIdleJobFunc continue_idle_func,
                                    SgenThreadPoolShouldWorkFunc should_work_func, void** thread_datas);
void sgen_thread_pool_start(void);
SgenThreadPoolJob* sgen_thread_pool_job_alloc(const char* name, SgenThreadPoolJobFunc func, size_t size);
void sgen_thread_pool_job_free(SgenThreadPoolJob* job);
void sgen_thread_pool_job_enqueue(int context_id, SgenThreadPoolJob* job);
void sgen_thread_pool_job_enqueue_deferred(int context_id, SgenThreadPoolJob* job);
void sgen_thread_pool_flush_deferred_jobs(int context_id, bool signal);
bool sgen_thread_pool_have_deferred_jobs(int context_id);
void sgen_thread_pool_job_wait(int context_id, SgenThreadPoolJob* job);
void sgen_thread_pool_wait_for_all_jobs(int context_id);
void sgen_thread_pool_idle_signal(int context_id);
void sgen_thread_pool_idle_wait(int context_id, SgenThreadPoolContinueIdleWaitFunc continue_wait);
// Pool threads running now (tests).
int sgen_thread_pool_threads_num(void);
}
