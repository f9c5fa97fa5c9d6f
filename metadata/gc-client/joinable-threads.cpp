// The join tables of runtime threads: native ids of threads that are
// detaching from the runtime (pending), of threads that have left the
// collector and can be joined, and the ids being joined right now, so that a
// second joiner waits for the first instead of joining twice. The tables
// change under one recursive mutex; the native join runs outside it, in a
// GC-safe region. When the last pending thread becomes joinable, the
// zero-pending condition is broadcast.
#include "metadata/gc-client/joinable-threads.h"

#include <pthread.h>

#include <atomic>

#include "eglib/glib.h"
#include "utils/assert-text.h"
#include "utils/os-mutex.h"
#include "utils/suspend-policy.h"
#include "utils/threads-posix.h"

namespace {

struct JoinTables {
  VexaOSMutex mutex;
  VexaOSCond pending_native_thread_join_calls_event;
  VexaOSCond zero_pending_joinable_thread_event;
  GHashTable* joinable_threads;
  GHashTable* pending_joinable_threads;
  GHashTable* pending_native_thread_join_calls;
  int32_t pending_joinable_thread_count = 0;
};

JoinTables& tables() {
  static JoinTables* t = [] {
    auto* made = new JoinTables;
    vexa_os_mutex_init_recursive(&made->mutex);
    vexa_os_cond_init(&made->pending_native_thread_join_calls_event);
    vexa_os_cond_init(&made->zero_pending_joinable_thread_event);
    made->joinable_threads = vexaeg_g_hash_table_new(nullptr, nullptr);
    made->pending_joinable_threads = vexaeg_g_hash_table_new(nullptr, nullptr);
    made->pending_native_thread_join_calls = vexaeg_g_hash_table_new(nullptr, nullptr);
    return made;
  }();
  return *t;
}

std::atomic<int32_t> joinable_thread_count{0};

// Cooperatively: a thread that has to wait for the tables waits GC-safe.
void lock_tables(JoinTables& t) {
  if (vexa_os_mutex_trylock(&t.mutex) == 0) return;
  VEXA_ENTER_GC_SAFE;
  vexa_os_mutex_lock(&t.mutex);
  VEXA_EXIT_GC_SAFE;
}

void* key_of(uintptr_t native_id) { return (void*)native_id; }

// Takes the id out of the joinable table; false when it is not there.
bool take_joinable(JoinTables& t, uintptr_t native_id) {
  if (!vexaeg_g_hash_table_remove(t.joinable_threads, key_of(native_id))) return false;
  joinable_thread_count.fetch_sub(1, std::memory_order_relaxed);
  return true;
}

// Joins a taken id outside the mutex (held on entry and on return), listed
// among the join calls meanwhile.
void join_taken(JoinTables& t, uintptr_t native_id, bool with_join_lock) {
  vexaeg_g_hash_table_insert(t.pending_native_thread_join_calls, key_of(native_id), key_of(native_id));
  vexa_os_mutex_unlock(&t.mutex);
  auto thread = (pthread_t)native_id;
  if (!pthread_equal(thread, pthread_self())) {
    VEXA_ENTER_GC_SAFE;
    if (with_join_lock) vexa_threads_join_lock();
    vexa_native_thread_join(thread);
    if (with_join_lock) vexa_threads_join_unlock();
    VEXA_EXIT_GC_SAFE;
  }
  lock_tables(t);
  vexaeg_g_hash_table_remove(t.pending_native_thread_join_calls, key_of(native_id));
  vexa_os_cond_broadcast(&t.pending_native_thread_join_calls_event);
}

}  // namespace

extern "C" {

void vexa_threads_add_pending_joinable_runtime_thread(VexaThreadInfo* info) {
  vexa_assert_text(info, "thread_info");
  JoinTables& t = tables();
  void* key = key_of(info->node.key);
  lock_tables(t);
  if (!vexaeg_g_hash_table_contains(t.pending_joinable_threads, key)) {
    vexaeg_g_hash_table_insert(t.pending_joinable_threads, key, key);
    t.pending_joinable_thread_count++;
  }
  vexa_os_mutex_unlock(&t.mutex);
}

// Called at detach under the registry's lock: the tables' mutex is taken
// directly (its holders never wait for the registry).
bool vexa_threads_add_joinable_runtime_thread(VexaThreadInfo* info) {
  vexa_assert_text(info, "thread_info");
  if (!info->runtime_thread) return false;
  JoinTables& t = tables();
  void* key = key_of(info->node.key);
  vexa_os_mutex_lock(&t.mutex);
  if (!vexaeg_g_hash_table_contains(t.joinable_threads, key)) {
    vexaeg_g_hash_table_insert(t.joinable_threads, key, key);
    joinable_thread_count.fetch_add(1, std::memory_order_relaxed);
  }
  if (vexaeg_g_hash_table_remove(t.pending_joinable_threads, key) && --t.pending_joinable_thread_count == 0)
    vexa_os_cond_broadcast(&t.zero_pending_joinable_thread_event);
  vexa_os_mutex_unlock(&t.mutex);
  return true;
}

void vexa_threads_join_threads(void) {
  if (joinable_thread_count.load(std::memory_order_relaxed) == 0) return;
  JoinTables& t = tables();
  lock_tables(t);
  while (vexaeg_g_hash_table_size(t.joinable_threads) != 0) {
    GHashTableIter iter;
    void* key = nullptr;
    vexaeg_g_hash_table_iter_init(&iter, t.joinable_threads);
    vexaeg_g_hash_table_iter_next(&iter, &key, nullptr);
    take_joinable(t, (uintptr_t)key);
    join_taken(t, (uintptr_t)key, true);
  }
  vexa_os_mutex_unlock(&t.mutex);
}

void vexa_thread_join(uintptr_t native_id) {
  JoinTables& t = tables();
  lock_tables(t);
  if (take_joinable(t, native_id)) {
    join_taken(t, native_id, false);
  } else {
    while (vexaeg_g_hash_table_contains(t.pending_native_thread_join_calls, key_of(native_id))) {
      VEXA_ENTER_GC_SAFE;
      vexa_os_cond_wait(&t.pending_native_thread_join_calls_event, &t.mutex);
      VEXA_EXIT_GC_SAFE;
    }
  }
  vexa_os_mutex_unlock(&t.mutex);
}

int32_t vexa_threads_joinable_count(void) { return joinable_thread_count.load(std::memory_order_relaxed); }

int32_t vexa_threads_pending_joinable_count(void) {
  JoinTables& t = tables();
  vexa_os_mutex_lock(&t.mutex);
  const int32_t n = t.pending_joinable_thread_count;
  vexa_os_mutex_unlock(&t.mutex);
  return n;
}
}
