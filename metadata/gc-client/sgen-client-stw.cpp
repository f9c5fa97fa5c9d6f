// Stopping and restarting the world: the runtime side of a collection's pause.
//
// A stop takes the interruption mutex (cooperatively: it blocks in a GC-safe
// region) and the registry's suspend lock, describes the collecting thread
// itself (a local's address as its stack start, its registers captured by a
// small assembly helper), then drives the registry's two-phase suspension
// over every eligible thread, pulsing the threads caught in a critical
// location until each is stopped where it may stay. Each stopped thread's
// registers and stack start ([SP - 128, end), clamped to the stack's low
// limit) are recorded for the thread-data scan. The restart clears those
// records, resumes the threads and releases the locks in reverse order. The
// phases are raised as GC events 6, 10, 7 (stop) and 8, 9, 11 (restart);
// toggle references are decided between 10 and the first suspension.
#include <errno.h>
#include <string.h>

#include "metadata/gc-client/sgen-client-threads.h"
#include "metadata/gc-client/sgen-toggleref.h"
#include "sgen/sgen-public.h"
#include "utils/clocks.h"
#include "utils/counters.h"
#include "utils/hazard-pointer.h"
#include "utils/profiler-events.h"
#include "utils/suspend-driver.h"
#include "utils/suspend-policy.h"
#include "utils/thread-state.h"


namespace {

int32_t sgen_global_stop_count;
int64_t stop_world_time;
int64_t time_stop_world;
int64_t time_restart_world;
uint64_t max_stw_pause_time;
std::atomic<int64_t> end_of_last_stw{0};

typedef void (*ThreadCallback)(SgenThreadInfo* info);

void raise_gc_event(int event, int generation, bool serial) {
  if (vexa_profiler_gc_listens(VEXA_PROFILER_GC_EVENTS))
    vexa_profiler_raise_gc_event((uint32_t)event, (uint32_t)generation, serial ? 1 : 0);
}

void mutex_fatal(const char* function, int res) {
  SGEN_FATAL("%s: %s failed with \"%s\" (%d)", "acquire_gc_locks", function, strerror(res), res);
}

// Tries first; waits in a GC-safe region, so that a stop can park the waiter.
void lock_interruption_mutex() {
  int res = pthread_mutex_trylock(&sgen_interruption_mutex);
  if (res == EBUSY) {
    VEXA_ENTER_GC_SAFE;
    res = pthread_mutex_lock(&sgen_interruption_mutex);
    VEXA_EXIT_GC_SAFE;
    if (res) mutex_fatal("pthread_mutex_lock", res);
  } else if (res) {
    mutex_fatal("pthread_mutex_trylock", res);
  }
}

void unlock_interruption_mutex() {
  int res = pthread_mutex_unlock(&sgen_interruption_mutex);
  if (res) mutex_fatal("pthread_mutex_unlock", res);
}

void acquire_gc_locks() {
  lock_interruption_mutex();
  vexa_thread_info_suspend_lock();
}

void release_gc_locks() {
  vexa_thread_info_suspend_unlock();
  unlock_interruption_mutex();
}

bool eligible(SgenThreadInfo* info, uint32_t flags_mask) {
  return !(vexa_thread_info_get_flags(&info->client_info.info) & flags_mask);
}

bool candidate(SgenThreadInfo* info) {
  VexaThreadInfo* entry = &info->client_info.info;
  return !vexa_thread_info_is_current(entry) &&
         !sgen_thread_pool_is_thread_pool_thread(vexa_thread_info_get_tid(entry)) &&
         vexa_thread_info_is_live(entry);
}

// Applies result of a begin-suspend request; true when the thread needs the
// second phase.
bool note_begin_suspend(SgenThreadInfo* info, int result, bool second_phase_allowed) {
  switch (result) {
    case BeginSuspendFail:
      info->client_info.stop_skipped = 1;
      return false;
    case BeginSuspendOkay:
      info->client_info.stop_skipped = 0;
      return false;
    case BeginSuspendNextPhase:
      if (second_phase_allowed) return true;
      [[fallthrough]];
    default:
      SGEN_UNREACHABLE();
  }
}

bool pending(SgenThreadInfo* info) {
  return !info->client_info.suspend_done && !info->client_info.stop_skipped;
}

void mark_self_done() {
  if (SgenThreadInfo* self = sgen_thread_info_current()) self->client_info.suspend_done = 1;
}

void suspend_stop_world(uint32_t mask, ThreadCallback callback) {
  vexa_assert(!vexa_thread_info_will_not_safepoint(vexa_thread_info_current()));
  vexa_threads_begin_global_suspend();
  bool need_next_phase = false;
  sgen_client_foreach_thread([&](SgenThreadInfo* info) {
    if (!eligible(info, mask)) return;
    info->client_info.stop_skipped = 0;
    info->client_info.suspend_done = 0;
    if (!candidate(info)) return;
    int r = vexa_thread_info_begin_suspend(&info->client_info.info, 0);
    if (r == BeginSuspendNextPhase) need_next_phase = true;
    else note_begin_suspend(info, r, true);
  });
  mark_self_done();
  vexa_threads_wait_pending_operations();
  if (need_next_phase) {
    sgen_client_foreach_thread([&](SgenThreadInfo* info) {
      if (!eligible(info, mask) || !candidate(info) || !pending(info)) return;
      int r = vexa_thread_info_begin_suspend(&info->client_info.info, 1);
      if (r != BeginSuspendNextPhase) note_begin_suspend(info, r, false);
    });
    mark_self_done();
    vexa_threads_wait_pending_operations();
  }
  for (int sleep_duration = -1;;) {
    int restarted = 0;
    sgen_client_foreach_thread([&](SgenThreadInfo* info) {
      if (!eligible(info, mask) || !candidate(info) || !pending(info)) return;
      VexaThreadInfo* entry = &info->client_info.info;
      if (!vexa_thread_info_in_critical_location(entry)) {
        info->client_info.suspend_done = 1;
        return;
      }
      int count = vexa_thread_info_suspend_count(entry);
      if (count != 1)
        SGEN_FATAL("[%p] suspend_count = %d, but should be 1", (void*)vexa_thread_info_get_tid(entry), count);
      if (vexa_thread_info_begin_pulse_resume_and_request_suspension(entry)) {
        info->client_info.stop_skipped = 0;
        ++restarted;
      } else {
        info->client_info.stop_skipped = 1;
      }
    });
    vexa_threads_wait_pending_operations();
    if (!restarted) break;
    if (sleep_duration < 0) {
      vexa_thread_info_yield();
      sleep_duration = 0;
    } else {
      vexa_thread_info_usleep((uint64_t)sleep_duration);
      sleep_duration += 10;
    }
    sgen_client_foreach_thread([&](SgenThreadInfo* info) {
      if (!eligible(info, mask) || !candidate(info) || !pending(info)) return;
      if (!vexa_thread_info_is_running(&info->client_info.info)) return;
      note_begin_suspend(info, vexa_thread_info_begin_suspend(&info->client_info.info, 1), false);
    });
    vexa_threads_wait_pending_operations();
  }
  sgen_client_foreach_thread([&](SgenThreadInfo* info) {
    if (!eligible(info, mask)) return;
    if (candidate(info) && !info->client_info.stop_skipped) {
      vexa_assert(info->client_info.suspend_done);
      if (callback) callback(info);
    } else {
      vexa_assert(!info->client_info.suspend_done ||
               &info->client_info.info == vexa_thread_info_current_unchecked());
    }
  });
}

void suspend_restart_world(uint32_t mask, ThreadCallback callback) {
  sgen_client_foreach_thread([&](SgenThreadInfo* info) {
    if (!eligible(info, mask) || !candidate(info) || info->client_info.stop_skipped) return;
    vexa_assert(vexa_thread_info_begin_resume(&info->client_info.info));
    if (callback) callback(info);
  });
  vexa_threads_wait_pending_operations();
  vexa_threads_end_global_suspend();
}

// The stopped thread's registers, and its stack from 128 bytes below its
// stack pointer (the red zone) up.
void thread_stopped(SgenThreadInfo* info) {
  VexaThreadUnwindState* state = vexa_thread_info_get_suspend_state(&info->client_info.info);
  info->client_info.saved_context = state->ctx;
  sgen_client_set_stack_start(info, (char*)state->ctx.gregs[VEXA_CTX_RSP]);
}

void describe_self(SgenThreadInfo* info) {
  void* local = &local;
  void* start = (void*)((uintptr_t)&local & ~(uintptr_t)7);
  info->client_info.stack_start = start;
  vexa_assert(info->client_info.stack_start);
  vexa_assert(info->client_info.stack_start >= info->client_info.info.stack_start_limit &&
           info->client_info.stack_start < info->client_info.info.stack_end);
  vexa_capture_context(&info->client_info.saved_context);
  if (auto hook = vexa_gc_get_gc_callbacks()->thread_suspend_hook)
    hook(info->client_info.engine_thread_data, nullptr, &info->client_info.saved_context);
}

}  // namespace

void sgen_client_set_stack_start(SgenThreadInfo* info, char* sp) {
  auto* limit = (char*)info->client_info.info.stack_start_limit;
  auto* end = (char*)info->client_info.info.stack_end;
  if (sp < limit || sp >= end) {
    // The stack pointer is elsewhere (an alternate signal stack): the stack
    // is not scanned, the registers and handle stack still are.
    info->client_info.stack_start = nullptr;
    return;
  }
  // Within 128 bytes of the limit the scan starts at the limit.
  info->client_info.stack_start = sp - limit < 128 ? limit : sp - 128;
}

extern "C" {

void sgen_client_stop_world(int generation, bool serial_collection) {
  raise_gc_event(VEXA_GC_EVENT_WORLD_STOPPING, generation, serial_collection);
  acquire_gc_locks();
  raise_gc_event(VEXA_GC_EVENT_WORLD_LOCKED, generation, serial_collection);
  SgenThreadInfo* self = sgen_thread_info_current();
  if (self) describe_self(self);
  sgen_process_togglerefs();
  ++sgen_global_stop_count;
  stop_world_time = vexa_100ns_ticks();
  suspend_stop_world(VEXA_THREAD_INFO_FLAGS_NO_GC, thread_stopped);
  raise_gc_event(VEXA_GC_EVENT_WORLD_STOPPED, generation, serial_collection);
  int64_t delta = vexa_100ns_ticks() - stop_world_time;
  SGEN_LOG(2, "%s stopping world (time: %d usec)\n", (int32_t)delta / 10);
  time_stop_world += delta;
  sgen_memgov_collection_start(generation);
}

void sgen_client_restart_world(int generation, bool serial_collection, int64_t* stw_time) {
  vexa_sgen_gc_event_moves();
  vexa_sgen_gc_event_resize();
  raise_gc_event(VEXA_GC_EVENT_WORLD_RESTARTING, generation, serial_collection);
  sgen_client_foreach_thread([](SgenThreadInfo* info) {
    info->client_info.stack_start = nullptr;
    memset(&info->client_info.saved_context, 0, sizeof info->client_info.saved_context);
  });
  int64_t t0 = vexa_100ns_ticks();
  suspend_restart_world(VEXA_THREAD_INFO_FLAGS_NO_GC, nullptr);
  int64_t t1 = vexa_100ns_ticks();
  SGEN_LOG(2, "%s restarting world (time: %d usec)\n", (int32_t)((t1 - t0) / 10));
  time_restart_world += t1 - t0;
  int64_t pause = t1 - stop_world_time;
  if ((uint64_t)pause > max_stw_pause_time) max_stw_pause_time = (uint64_t)pause;
  end_of_last_stw.store(t1, std::memory_order_relaxed);
  SGEN_LOG(1, "%s restarted (pause time: %d usec, max: %d usec)\n", (int32_t)pause / 10,
           (int32_t)max_stw_pause_time / 10);
  raise_gc_event(VEXA_GC_EVENT_WORLD_RESTARTED, generation, serial_collection);
  release_gc_locks();
  raise_gc_event(VEXA_GC_EVENT_WORLD_UNLOCKED, generation, serial_collection);
  *stw_time = pause;
}

void vexa_stop_world(uint32_t flags_mask) {
  // Taken again here, the lock would wait for itself.
  SGEN_ASSERT_TEXT(!sgen_gc_lock_held_by_current_thread(), "vexa_stop_world called with the GC lock held");
  sgen_gc_lock();
  acquire_gc_locks();
  suspend_stop_world(flags_mask, nullptr);
}

void vexa_restart_world(uint32_t flags_mask) {
  suspend_restart_world(flags_mask, nullptr);
  release_gc_locks();
  sgen_gc_unlock();
}

int64_t vexa_time_since_last_stw(void) {
  int64_t last = end_of_last_stw.load(std::memory_order_relaxed);
  return last ? vexa_100ns_ticks() - last : 0;
}

// No stop of the world can start while func runs.
void* vexa_gc_invoke_with_gc_lock(VexaGCLockedCallbackFunc func, void* data) {
  lock_interruption_mutex();
  void* result = func(data);
  unlock_interruption_mutex();
  return result;
}

void vexa_sgen_init_stw(void) {
  vexa_counters_register("World stop", 0x2000204, &time_stop_world);
  vexa_counters_register("World restart", 0x2000204, &time_restart_world);
}

void sgen_client_stop_world_thread_stopped_callback(SgenThreadInfo*) {}
void sgen_client_stop_world_thread_restarted_callback(SgenThreadInfo*) {}
}
