// The compile queue. One entry per method being compiled lives in the
// in-flight list, guarded by one non-recursive mutex that is taken
// cooperatively (try first; on contention block in GC-safe mode so that a
// collection never waits for a thread queued here). The entry counts the
// threads compiling the method and holds a reference for the list and one per
// waiting thread; it is freed when the last of them lets go.
//
// A waiter never blocks while it has a compilation of its own in progress
// (nested compiles through type initialisers or wrappers), so no thread can
// wait, directly or in a cycle, for itself. A waiter that times out compiles
// too; the compile driver keeps the first body published.
#include "mini/engine/compile-queue.h"

#include <mutex>

#include "eglib/glib.h"
#include "metadata/diagnostics/runtime-services.h"
#include "mini/engine/seams/jit-thread-state.h"
#include "utils/assert-text.h"
#include "utils/counters.h"
#include "utils/os-mutex.h"
#include "utils/suspend-policy.h"

namespace {

struct JitCompilationEntry {
  VexaMethod* method;
  int32_t compilation_count;
  int32_t ref_count;
  int32_t threads_waiting;
  int32_t has_cond;
  int32_t done;
  VexaOSCond cond;
};

VexaOSMutex queue_mutex = PTHREAD_MUTEX_INITIALIZER;
GPtrArray* in_flight;  // JitCompilationEntry*, searched by method identity
MiniCompileQueueStats stats;

// Counts of a thread that has no JIT state yet (a native thread the runtime
// has not attached): its nested compilations are still known.
thread_local int32_t unattached_active_jit_methods;

int32_t* active_jit_methods() {
  VexaJitTlsData* jit_tls = vexa_tls_get_jit_tls();
  return jit_tls ? &jit_tls->active_jit_methods : &unattached_active_jit_methods;
}

void register_counters() {
  static std::once_flag once;
  std::call_once(once, [] {
    const int jit_int = VEXA_COUNTER_JIT | VEXA_COUNTER_INT;
    vexa_counters_register("JIT compile waited others", jit_int, &stats.waited_others);
    vexa_counters_register("JIT compile 1+ jobs", jit_int, &stats.parallel_jobs);
    vexa_counters_register("JIT compile overload wait", jit_int, &stats.overload_wait);
    vexa_counters_register("JIT compile spurious wakeups or timeouts", jit_int, &stats.wakeups_or_timeouts);
  });
}

void lock_compilation_data() {
  if (vexa_os_mutex_trylock(&queue_mutex) == 0)
    return;
  VEXA_ENTER_GC_SAFE;
  vexa_os_mutex_lock(&queue_mutex);
  VEXA_EXIT_GC_SAFE;
}

void unlock_compilation_data() { vexa_os_mutex_unlock(&queue_mutex); }

JitCompilationEntry* find_method(VexaMethod* method) {
  for (unsigned i = 0; in_flight && i < in_flight->len; ++i) {
    auto* entry = static_cast<JitCompilationEntry*>(in_flight->pdata[i]);
    if (entry->method == method)
      return entry;
  }
  return nullptr;
}

void unref_entry(JitCompilationEntry* entry) {
  if (--entry->ref_count > 0)
    return;
  if (entry->has_cond)
    vexa_os_cond_destroy(&entry->cond);
  vexaeg_g_free(entry);
}

void bump(int32_t* counter) { __atomic_fetch_add(counter, 1, __ATOMIC_RELAXED); }

// This thread compiles alongside the one already compiling.
void join_compilation(JitCompilationEntry* entry) {
  entry->compilation_count++;
  bump(&stats.parallel_jobs);
  ++*active_jit_methods();
}

void wait_for(JitCompilationEntry* entry) {
  VEXA_ENTER_GC_SAFE;
  vexa_os_cond_timedwait(&entry->cond, &queue_mutex, VEXA_COMPILE_QUEUE_WAIT_MS);
  VEXA_EXIT_GC_SAFE;
}

}  // namespace

extern "C" {

void mini_compile_queue_init(void) {
  lock_compilation_data();
  if (!in_flight)
    in_flight = vexaeg_g_ptr_array_new();
  unlock_compilation_data();
}

bool mini_compile_queue_enter(VexaMethod* method) {
  register_counters();
  lock_compilation_data();
  JitCompilationEntry* entry = find_method(method);
  if (!entry) {
    entry = vexaeg_new0(JitCompilationEntry, 1);
    entry->method = method;
    entry->compilation_count = 1;
    entry->ref_count = 1;
    if (!in_flight)
      in_flight = vexaeg_g_ptr_array_new();
    vexaeg_g_ptr_array_add(in_flight, entry);
    ++*active_jit_methods();
    unlock_compilation_data();
    return true;
  }
  if (*active_jit_methods() > 0 || vexa_threads_is_current_thread_in_protected_block()) {
    join_compilation(entry);
    unlock_compilation_data();
    return true;
  }
  bump(&stats.waited_others);
  entry->ref_count++;
  if (!entry->has_cond) {
    vexa_os_cond_init(&entry->cond);
    entry->has_cond = 1;
  }
  entry->threads_waiting++;
  wait_for(entry);
  entry->threads_waiting--;
  if (entry->done) {
    unref_entry(entry);
    unlock_compilation_data();
    return false;
  }
  vexa_assert_text(entry->ref_count > 1, "entry->ref_count > 1");
  unref_entry(entry);
  bump(&stats.wakeups_or_timeouts);
  join_compilation(entry);
  unlock_compilation_data();
  return true;
}

void mini_compile_queue_release(VexaMethod* method) {
  lock_compilation_data();
  int32_t* active = active_jit_methods();
  vexa_assert_text(*active > 0, "jit_tls->active_jit_methods > 0");
  --*active;
  JitCompilationEntry* entry = find_method(method);
  vexa_assert_text(entry, "entry");
  entry->done = 1;
  if (entry->threads_waiting) {
    vexa_assert_text(entry->has_cond, "entry->has_cond");
    VEXA_ENTER_GC_SAFE;
    vexa_os_cond_broadcast(&entry->cond);
    VEXA_EXIT_GC_SAFE;
  }
  if (--entry->compilation_count == 0) {
    vexaeg_g_ptr_array_remove(in_flight, entry);
    unref_entry(entry);
  }
  unlock_compilation_data();
}

void mini_compile_queue_stats(MiniCompileQueueStats* out) {
  out->waited_others = __atomic_load_n(&stats.waited_others, __ATOMIC_RELAXED);
  out->parallel_jobs = __atomic_load_n(&stats.parallel_jobs, __ATOMIC_RELAXED);
  out->overload_wait = __atomic_load_n(&stats.overload_wait, __ATOMIC_RELAXED);
  out->wakeups_or_timeouts = __atomic_load_n(&stats.wakeups_or_timeouts, __ATOMIC_RELAXED);
}

int32_t mini_compile_queue_active_jit_methods(void) { return *active_jit_methods(); }

}  // extern "C"
