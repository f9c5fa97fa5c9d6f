// The statistical sampling profiler: a runtime thread, "Profiler Sampler",
// sends SIGPROF at the profiler's sample frequency to every registered thread
// that does not opt out, and the handler hands the interrupted instruction
// pointer and context to the profilers listening for sample hits.
//
// The sampler sleeps until absolute times of the system clock, so a late
// round does not shift the ones after it. Its sleep ends only at that time or
// when a signal is handled, and its wait for a sample mode only when the
// profiler posts: shutdown clears the running flag, posts, and signals the
// sampler until it marks itself as leaving (those signals count only as
// shutdown signals), then waits for it to unregister and joins it.
//
// The handler runs on the sampled thread in signal context: it takes no
// lock, allocates nothing and keeps errno. A thread already in an
// asynchronous context (a stack walk, a crash report, the dispatcher) is
// not sampled: marking it again would trip the registry's nesting check.
#include <errno.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <atomic>
#include <mutex>

#include "eglib/glib.h"
#include "metadata/diagnostics/profiler.h"
#include "metadata/loader/domain.h"
#include "metadata/threads/internal-thread.h"
#include "metadata/threads/thread-globals.h"
#include "metadata/threads/thread-name.h"
#include "metadata/threads/thread-object.h"
#include "metadata/gc-client/joinable-threads.h"
#include "mini/amd64/exceptions.h"
#include "mini/engine/frames/signals.h"
#include "mini/engine/seams/jit-thread-state.h"
#include "utils/assert-text.h"
#include "utils/clocks.h"
#include "utils/counters.h"
#include "utils/critical-region.h"
#include "utils/error.h"
#include "utils/hazard-pointer.h"
#include "utils/linked-list-set.h"
#include "utils/os-event.h"
#include "utils/thread-info.h"
#include "utils/threads-posix.h"

VexaSamplingCounters vexa_sampling_counters;

namespace {

int profiler_signal;
std::atomic<pthread_t> sampling_thread;
std::atomic<int32_t> sampling_thread_running;
VexaOSEvent sampling_thread_exited;
// The sampler's registry handle, set when its thread has unregistered.
VexaThreadHandle* sampling_thread_handle;

// Set by the sampler, under the lock, before it leaves: shutdown signals the
// thread only while this is clear, so the thread is alive when it does.
std::mutex exiting_lock;
bool sampling_thread_exiting;

constexpr uint64_t kNanosecondsPerSecond = 1000000000;

void bump(int32_t* counter) { __atomic_fetch_add(counter, 1, __ATOMIC_RELAXED); }

void register_counters() {
  const int profiler_int = VEXA_COUNTER_PROFILER | VEXA_COUNTER_INT;
  vexa_counters_register("Sampling signals sent", profiler_int, &vexa_sampling_counters.signals_sent);
  vexa_counters_register("Sampling signals received", profiler_int, &vexa_sampling_counters.signals_received);
  vexa_counters_register("Sampling signals accepted", profiler_int, &vexa_sampling_counters.signals_accepted);
  vexa_counters_register("Shutdown signals received", profiler_int, &vexa_sampling_counters.shutdown_signals_received);
}

bool running() { return sampling_thread_running.load(std::memory_order_acquire) != 0; }

// Sleeps until ns on the clock; a signal ends the sleep early only once the
// sampler is to stop.
void clock_sleep_ns_abs(clock_serv_t clock, uint64_t ns) {
  mach_timespec_t then;
  then.tv_sec = (unsigned int)(ns / kNanosecondsPerSecond);
  then.tv_nsec = (int)(ns % kNanosecondsPerSecond);
  kern_return_t ret;
  do {
    ret = clock_sleep(clock, TIME_ABSOLUTE, then, nullptr);
    if (ret != KERN_SUCCESS && ret != KERN_ABORTED)
      vexaeg_g_error("%s: clock_sleep () returned %d", "clock_sleep_ns_abs", ret);
  } while (ret == KERN_ABORTED && running());
}

// One round: the sampling signal to every registered thread that takes samples.
void signal_threads() {
  pthread_t self = sampling_thread.load(std::memory_order_relaxed);
  vexa_lls_foreach_safe(vexa_thread_info_list_head(), vexa_hazard_pointer_get(), [&](VexaLinkedListSetNode* node) {
    auto* info = reinterpret_cast<VexaThreadInfo*>(node);
    if (vexa_thread_info_get_flags(info) & VEXA_THREAD_INFO_FLAGS_NO_SAMPLE)
      return true;
    vexa_assert_text(!pthread_equal(vexa_thread_info_get_tid(info), self),
                     "vexa_thread_info_get_tid (info) != sampling_thread");
    if (vexa_threads_pthread_kill(info, profiler_signal) == 0)
      bump(&vexa_sampling_counters.signals_sent);
    return true;
  });
}

// The profiler's sample mode and frequency; false when there is nothing to
// sample (no mode, or a frequency of zero, which has no interval).
bool read_sample_mode(int32_t* mode, uint32_t* frequency) {
  vexa_profiler_get_sample_mode(vexa_profiler_state.sampling_owner, mode, frequency);
  return *mode != 0 && *frequency != 0;
}

// Sends rounds at the frequency until the mode changes or the sampler stops.
void sample_in_mode(int32_t mode, uint32_t frequency) {
  clock_serv_t clock;
  vexa_clock_init(&clock);
  uint64_t deadline = vexa_clock_get_time_ns(clock);
  int32_t current_mode = mode;
  while (running() && current_mode == mode && frequency != 0) {
    uint64_t interval = kNanosecondsPerSecond / frequency;
    signal_threads();
    deadline += interval;
    clock_sleep_ns_abs(clock, deadline);
    vexa_profiler_get_sample_mode(vexa_profiler_state.sampling_owner, &current_mode, &frequency);
  }
  vexa_clock_cleanup(clock);
}

struct SavedScheduling {
  int policy;
  struct sched_param param;
  bool switched;
};

// Real-time scheduling keeps the rounds on time under load. Without the
// privilege for it the switch is refused, and the sampler runs at its
// normal priority.
SavedScheduling switch_to_fifo() {
  SavedScheduling saved{};
  pthread_t self = pthread_self();
  if (pthread_getschedparam(self, &saved.policy, &saved.param) != 0)
    return saved;
  struct sched_param fifo{};
  fifo.sched_priority = sched_get_priority_max(SCHED_FIFO);
  saved.switched = pthread_setschedparam(self, SCHED_FIFO, &fifo) == 0;
  return saved;
}

void sampling_thread_func(void*) {
  sampling_thread.store(pthread_self(), std::memory_order_release);
  VexaInternalThread* thread = vexa_thread_internal_current();
  thread->thread_flags |= VEXA_THREAD_FLAGS_DONT_MANAGE;
  static char name[] = "Profiler Sampler";
  vexa_thread_set_name(thread, name, sizeof(name) - 1, VEXA_SET_THREAD_NAME_FLAG_CONSTANT, nullptr);
  vexa_thread_info_set_flags(VEXA_THREAD_INFO_FLAGS_NO_GC | VEXA_THREAD_INFO_FLAGS_NO_SAMPLE);
  SavedScheduling saved = switch_to_fifo();

  while (running()) {
    int32_t mode;
    uint32_t frequency;
    if (read_sample_mode(&mode, &frequency))
      sample_in_mode(mode, frequency);
    else
      vexa_profiler_sampling_thread_wait();
  }

  {
    std::lock_guard<std::mutex> guard(exiting_lock);
    sampling_thread_exiting = true;
  }
  if (saved.switched)
    pthread_setschedparam(pthread_self(), saved.policy, &saved.param);
  vexa_thread_info_set_flags(0);
  vexa_os_event_set(&sampling_thread_exited);
}

// Signals the sampler until it is leaving: its sleep on the clock ends only
// at its time or by a signal.
void signal_sampler_until_exiting() {
  for (;;) {
    {
      std::lock_guard<std::mutex> guard(exiting_lock);
      if (sampling_thread_exiting)
        return;
      pthread_kill(sampling_thread.load(std::memory_order_acquire), profiler_signal);
    }
    if (vexa_os_event_wait_one(&sampling_thread_exited, 10, false) == 0)
      return;
  }
}

}  // namespace

extern "C" {

void profiler_signal_handler(int signo, siginfo_t* info, void* context) {
  int saved_errno = errno;
  if (pthread_equal(pthread_self(), sampling_thread.load(std::memory_order_relaxed))) {
    bump(&vexa_sampling_counters.shutdown_signals_received);
    errno = saved_errno;
    return;
  }
  bump(&vexa_sampling_counters.signals_received);
  VexaThreadInfo* thread = vexa_thread_info_current_unchecked();
  if (!thread || vexa_thread_info_get_small_id() < 0 || !vexa_domain_get() || !vexa_tls_get_jit_tls() ||
      thread->is_async_context.load()) {
    errno = saved_errno;
    return;
  }
  thread->profiler_signal_ack.store(1);
  bump(&vexa_sampling_counters.signals_accepted);
  int hazard_id = vexa_hazard_pointer_save_for_signal_handler();
  vexa_thread_info_set_is_async_context(true);
  if (vexa_profiler_state.sample_hit_count.load(std::memory_order_acquire))
    vexa_profiler_raise_sample_hit(vexa_arch_ip_from_context(context), context);
  vexa_thread_info_set_is_async_context(false);
  vexa_hazard_pointer_restore_for_signal_handler(hazard_id);
  errno = saved_errno;
  vexa_chain_signal(signo, info, context);
}

void vexa_runtime_setup_stat_profiler(void) {
  // The handler and the counters are the process's; a sampler started again
  // after a shutdown reuses them.
  static std::once_flag installed;
  std::call_once(installed, [] {
    profiler_signal = SIGPROF;
    add_signal_handler(SIGPROF, profiler_signal_handler, SA_RESTART);
    register_counters();
  });
  int32_t stopped = 0;
  if (!sampling_thread_running.compare_exchange_strong(stopped, 1))
    return;  // already sampling
  vexa_os_event_init(&sampling_thread_exited, false);
  {
    std::lock_guard<std::mutex> guard(exiting_lock);
    sampling_thread_exiting = false;
  }

  VexaError error;
  error_init(&error);
  VexaInternalThread* thread = vexa_thread_create_internal(sampling_thread_func, nullptr, 0, &error);
  if (!is_ok(&error))
    vexaeg_g_error("* Assertion at %s:%d, condition `%s' not met, function:%s, %s\n", "mini/mini-posix", __LINE__,
                   "is_ok (error)", "vexa_runtime_setup_stat_profiler", vexa_error_get_message(&error));
  auto tid = (pthread_t)thread->native_id;
  sampling_thread.store(tid, std::memory_order_release);
  // The thread is registered by now (creation waits for it): its handle
  // tells shutdown when it has unregistered.
  VexaThreadInfo* info = vexa_thread_info_lookup(tid);
  vexa_assert_text(info, "info");
  sampling_thread_handle = vexa_threads_open_thread_handle(info->handle);
  vexa_hazard_pointer_clear(vexa_hazard_pointer_get(), 1);
}

void vexa_runtime_shutdown_stat_profiler(void) {
  int32_t started = 1;
  if (!sampling_thread_running.compare_exchange_strong(started, 0))
    return;
  vexa_profiler_sampling_thread_post();
  signal_sampler_until_exiting();
  vexa_os_event_wait_one(&sampling_thread_exited, VEXA_OS_EVENT_INFINITE, false);
  vexa_os_event_destroy(&sampling_thread_exited);
  vexa_thread_info_wait_one_handle(sampling_thread_handle, VEXA_OS_EVENT_INFINITE, false);
  vexa_threads_close_thread_handle(sampling_thread_handle);
  sampling_thread_handle = nullptr;
  vexa_thread_join((uintptr_t)sampling_thread.load(std::memory_order_acquire));
  // A later thread may get the same id.
  sampling_thread.store(pthread_t{}, std::memory_order_release);
}

}  // extern "C"
