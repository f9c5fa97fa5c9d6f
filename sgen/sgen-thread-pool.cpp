// GC thread pool. Every thread loops under the pool lock: it looks at the
// contexts it serves (those with more threads than its index) in order, takes
// the first queued job of the first context that has one, else runs that
// context's idle work while there is some, else sleeps on `work_cond`.
// A job stays in its context's queue until it is done, so waiters sleep on
// `done_cond` until it has left the queue. Deferred jobs are batched by the
// collecting thread while the world is stopped and queued with one wake-up.
#include "sgen/sgen-thread-pool.h"

#include "sgen/sgen-conf.h"
#include "sgen/sgen-internal.h"
#include "sgen/sgen-public.h"
#include "utils/os-mutex.h"
#include "utils/threads-posix.h"

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;

struct SgenThreadPoolContext {
  SgenPointerQueue job_queue;
  SgenThreadPoolJob** deferred_jobs;
  int deferred_jobs_len;
  int deferred_jobs_count;
  SgenThreadPoolThreadInitFunc init_func;
  SgenThreadPoolIdleJobFunc idle_job_func;
  SgenThreadPoolContinueIdleJobFunc continue_idle_job_func;
  SgenThreadPoolShouldWorkFunc should_work_func;
  void** thread_datas;
  int num_threads;
};

SgenThreadPoolContext pool_contexts[SGEN_THREADPOOL_MAX_NUM_CONTEXTS];
int contexts_num;
int threads_num;
pthread_t threads[SGEN_THREADPOOL_MAX_NUM_THREADS];
std::atomic<int> threads_started;
int threads_initialized;  // under the lock
int threads_context[SGEN_THREADPOOL_MAX_NUM_THREADS];
VexaOSMutex lock;
VexaOSCond work_cond;
VexaOSCond done_cond;

void* thread_data_for(SgenThreadPoolContext* c, int index) { return c->thread_datas ? c->thread_datas[index] : nullptr; }

// The first job of the queue still waiting, or null. Under the lock.
SgenThreadPoolJob* get_job(SgenThreadPoolContext* c) {
  size_t n = c->job_queue.next_slot.load(kRelaxed);
  for (size_t i = 0; i < n; ++i) {
    auto* job = (SgenThreadPoolJob*)c->job_queue.data[i];
    if (job->state.load(kRelaxed) == STATE_WAITING) {
      job->state.store(STATE_IN_PROGRESS, kRelaxed);
      return job;
    }
  }
  return nullptr;
}

bool job_queue_contains(SgenThreadPoolContext* c, SgenThreadPoolJob* job) {
  size_t n = c->job_queue.next_slot.load(kRelaxed);
  for (size_t i = 0; i < n; ++i)
    if (c->job_queue.data[i] == job) return true;
  return false;
}

// Removes a done job from its queue, keeping the order. Under the lock.
void remove_job(SgenThreadPoolContext* c, SgenThreadPoolJob* job) {
  if (job->state.load(kRelaxed) != STATE_DONE) SGEN_FATAL("Why are we removing a job that's not done?");
  size_t n = c->job_queue.next_slot.load(kRelaxed);
  for (size_t i = 0; i < n; ++i) {
    if (c->job_queue.data[i] == job) {
      c->job_queue.data[i] = nullptr;
      sgen_pointer_queue_remove_nulls(&c->job_queue);
      return;
    }
  }
  SGEN_FATAL("Why is the job we're trying to remove not in the queue?");
}

bool serves(SgenThreadPoolContext* c, int index, void** data) {
  if (index >= c->num_threads) return false;
  *data = thread_data_for(c, index);
  return !c->should_work_func || c->should_work_func(*data);
}

bool continue_idle(SgenThreadPoolContext* c, void* data, int context_id) {
  return c->continue_idle_job_func && c->continue_idle_job_func(data, context_id);
}

// Whether jobs of context c or work of a lower context wait for this
// thread. Looked at without the lock: the queue lengths and what the
// contexts' callbacks read are atomic, and a stale answer only moves the
// return to the main loop, which looks again under the lock, by one batch of
// idle work. (Taking the lock after every batch, as short as 32 objects for
// the marking workers, made the workers of a parallel collection queue up
// on it, each wait a trip through the kernel.)
bool other_work_waits(int index, int c_id) {
  for (int lower = 0; lower < c_id; ++lower) {
    void* lower_data;
    SgenThreadPoolContext* lc = &pool_contexts[lower];
    if (serves(lc, index, &lower_data) &&
        (!sgen_pointer_queue_is_empty(&lc->job_queue) || continue_idle(lc, lower_data, lower)))
      return true;
  }
  return !sgen_pointer_queue_is_empty(&pool_contexts[c_id].job_queue);
}

// Runs idle work of context c until it runs dry (true: signal done) or until
// jobs or lower contexts' work wait (false). Called without the lock.
bool run_idle(int index, int c_id, void* data) {
  SgenThreadPoolContext* c = &pool_contexts[c_id];
  if (!c->idle_job_func) SGEN_FATAL("Why do we have idle work when there's no idle job function?");
  for (;;) {
    c->idle_job_func(data);
    if (!continue_idle(c, data, c_id)) return true;
    if (other_work_waits(index, c_id)) return false;
  }
}

void* thread_func(void* arg) {
  int index = (int)(intptr_t)arg;
  sgen_client_thread_register_worker();
  for (int i = 0; i < contexts_num; ++i) {
    SgenThreadPoolContext* c = &pool_contexts[i];
    if (c->num_threads > index && c->init_func) c->init_func(thread_data_for(c, index));
  }
  vexa_os_mutex_lock(&lock);
  ++threads_initialized;
  vexa_os_cond_broadcast(&done_cond);
  for (;;) {
    threads_context[index] = -1;
    SgenThreadPoolJob* job = nullptr;
    int c_id = -1;
    bool idle = false;
    void* data = nullptr;
    for (int i = 0; i < contexts_num && !job && !idle; ++i) {
      SgenThreadPoolContext* c = &pool_contexts[i];
      if (!serves(c, index, &data)) continue;
      bool has_idle = continue_idle(c, data, i);
      job = get_job(c);
      idle = !job && has_idle;
      if (job || idle) c_id = i;
    }
    if (!job && !idle) {
      vexa_os_cond_wait(&work_cond, &lock);
      continue;
    }
    threads_context[index] = c_id;
    vexa_os_mutex_unlock(&lock);
    if (job) {
      job->func(data, job);
      vexa_os_mutex_lock(&lock);
      if (job->state.load(kRelaxed) != STATE_IN_PROGRESS) SGEN_FATAL("The job should still be in progress.");
      job->state.store(STATE_DONE, kRelaxed);
      remove_job(&pool_contexts[c_id], job);
      sgen_thread_pool_job_free(job);
      vexa_os_cond_signal(&done_cond);
    } else {
      bool dry = run_idle(index, c_id, data);
      vexa_os_mutex_lock(&lock);
      if (dry) vexa_os_cond_signal(&done_cond);
    }
  }
  return nullptr;
}

void enqueue_locked(SgenThreadPoolContext* c, SgenThreadPoolJob* job) { sgen_pointer_queue_add(&c->job_queue, job); }
}  // namespace

extern "C" int sgen_thread_pool_create_context(int num_threads, SgenThreadPoolThreadInitFunc init_func,
                                               SgenThreadPoolIdleJobFunc idle_func,
                                               SgenThreadPoolContinueIdleJobFunc continue_idle_func,
                                               SgenThreadPoolShouldWorkFunc should_work_func, void** thread_datas) {
  if (contexts_num >= SGEN_THREADPOOL_MAX_NUM_CONTEXTS) SGEN_FATAL("Maximum sgen thread pool contexts reached");
  if (num_threads > SGEN_THREADPOOL_MAX_NUM_THREADS) SGEN_FATAL("Maximum sgen thread pool threads exceeded");
  int id = contexts_num++;
  SgenThreadPoolContext* c = &pool_contexts[id];
  sgen_pointer_queue_init(&c->job_queue, 0);
  c->deferred_jobs_len = num_threads * 16 + 1;
  c->deferred_jobs = (SgenThreadPoolJob**)sgen_alloc_internal_dynamic(
      sizeof(SgenThreadPoolJob*) * (size_t)c->deferred_jobs_len, INTERNAL_MEM_THREAD_POOL_JOB, true);
  c->deferred_jobs_count = 0;
  c->init_func = init_func;
  c->idle_job_func = idle_func;
  c->continue_idle_job_func = continue_idle_func;
  c->should_work_func = should_work_func;
  c->thread_datas = thread_datas;
  c->num_threads = num_threads;
  return id;
}

extern "C" void sgen_thread_pool_start(void) {
  for (int i = 0; i < contexts_num; ++i)
    if (pool_contexts[i].num_threads > threads_num) threads_num = pool_contexts[i].num_threads;
  if (threads_num == 0) return;
  vexa_os_mutex_init(&lock);
  vexa_os_cond_init(&work_cond);
  vexa_os_cond_init(&done_cond);
  for (int i = 0; i < threads_num; ++i) {
    if (!vexa_native_thread_create(&threads[i], thread_func, (void*)(intptr_t)i))
      SGEN_FATAL("Could not create the collector's pool thread");
    threads_started.fetch_add(1);
  }
  // Start-up returns once every thread has run its contexts' initialisers, so
  // that what they set up (the workers' free-block lists) is in place before
  // the first collection reads it.
  vexa::OSMutexGuard guard(&lock);
  while (threads_initialized < threads_num) vexa_os_cond_wait(&done_cond, &lock);
}

extern "C" SgenThreadPoolJob* sgen_thread_pool_job_alloc(const char* name, SgenThreadPoolJobFunc func, size_t size) {
  auto* job = (SgenThreadPoolJob*)sgen_alloc_internal_dynamic(size, INTERNAL_MEM_THREAD_POOL_JOB, true);
  job->name = name;
  job->func = func;
  job->size = size;
  job->state.store(STATE_WAITING, kRelaxed);
  return job;
}

extern "C" void sgen_thread_pool_job_free(SgenThreadPoolJob* job) {
  sgen_free_internal_dynamic(job, job->size, INTERNAL_MEM_THREAD_POOL_JOB);
}

extern "C" void sgen_thread_pool_job_enqueue(int context_id, SgenThreadPoolJob* job) {
  vexa::OSMutexGuard guard(&lock);
  enqueue_locked(&pool_contexts[context_id], job);
  vexa_os_cond_broadcast(&work_cond);
}

extern "C" void sgen_thread_pool_job_enqueue_deferred(int context_id, SgenThreadPoolJob* job) {
  SgenThreadPoolContext* c = &pool_contexts[context_id];
  c->deferred_jobs[c->deferred_jobs_count++] = job;
  if (c->deferred_jobs_count == c->deferred_jobs_len) {
    vexa::OSMutexGuard guard(&lock);
    for (int i = 0; i < c->deferred_jobs_count; ++i) enqueue_locked(c, c->deferred_jobs[i]);
    c->deferred_jobs_count = 0;
  }
}

extern "C" void sgen_thread_pool_flush_deferred_jobs(int context_id, bool signal) {
  SgenThreadPoolContext* c = &pool_contexts[context_id];
  if (!signal && c->deferred_jobs_count == 0) return;
  vexa::OSMutexGuard guard(&lock);
  for (int i = 0; i < c->deferred_jobs_count; ++i) enqueue_locked(c, c->deferred_jobs[i]);
  c->deferred_jobs_count = 0;
  if (signal) vexa_os_cond_broadcast(&work_cond);
}

extern "C" bool sgen_thread_pool_have_deferred_jobs(int context_id) {
  return pool_contexts[context_id].deferred_jobs_count != 0;
}

extern "C" void sgen_thread_pool_job_wait(int context_id, SgenThreadPoolJob* job) {
  if (!job) SGEN_FATAL("Where's the job?");
  vexa::OSMutexGuard guard(&lock);
  while (job_queue_contains(&pool_contexts[context_id], job)) vexa_os_cond_wait(&done_cond, &lock);
}

extern "C" void sgen_thread_pool_wait_for_all_jobs(int context_id) {
  vexa::OSMutexGuard guard(&lock);
  while (!sgen_pointer_queue_is_empty(&pool_contexts[context_id].job_queue)) vexa_os_cond_wait(&done_cond, &lock);
}

extern "C" void sgen_thread_pool_idle_signal(int context_id) {
  SgenThreadPoolContext* c = &pool_contexts[context_id];
  if (!c->idle_job_func) SGEN_FATAL("Why are we signaling idle without an idle function?");
  vexa::OSMutexGuard guard(&lock);
  if (continue_idle(c, nullptr, context_id)) vexa_os_cond_broadcast(&work_cond);
}

extern "C" void sgen_thread_pool_idle_wait(int context_id, SgenThreadPoolContinueIdleWaitFunc continue_wait) {
  if (!pool_contexts[context_id].idle_job_func) SGEN_FATAL("Why are we waiting for idle without an idle function?");
  vexa::OSMutexGuard guard(&lock);
  while (continue_wait(context_id, threads_context)) vexa_os_cond_wait(&done_cond, &lock);
}

extern "C" int sgen_thread_pool_is_thread_pool_thread(pthread_t thread) {
  int n = threads_started.load();
  for (int i = 0; i < n; ++i)
    if (pthread_equal(threads[i], thread)) return i + 1;
  return 0;
}

extern "C" int sgen_thread_pool_threads_num(void) { return threads_started.load(); }
