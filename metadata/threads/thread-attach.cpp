// Attaching and detaching managed threads, and creating them (see thread-attach.h).
#include "metadata/threads/thread-attach.h"

#include <errno.h>
#include <semaphore.h>

#include <atomic>
#include <unordered_map>
#include <unordered_set>

#include "eglib/glib.h"
#include "metadata/gc-client/joinable-threads.h"
#include "metadata/loader/domain.h"
#include "metadata/threads/exiting-threads.h"
#include "metadata/threads/interruption.h"
#include "metadata/threads/thread-globals.h"
#include "metadata/threads/thread-priority.h"
#include "metadata/threads/thread-record.h"
#include "metadata/threads/thread-statics.h"
#include "utils/assert-text.h"
#include "utils/os-event.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"
#include "utils/threads-posix.h"

namespace {

// Guarded by threads_mutex.
struct Tables {
  // A record enters under its thread's native id when attach succeeds and leaves in detach, which
  // must find it there.
  std::unordered_map<uint64_t, VexaInternalThread*> threads;
  // Records passed to create whose threads have not attached yet. Attach erases them, even when it
  // then refuses, and create erases them when the platform makes no thread.
  std::unordered_set<VexaInternalThread*> starting_up;
  // Goes from false to true once and is not reset. It shares the lock with the maps, so an attach
  // is either in the table before shutdown begins or sees the flag.
  bool shutting_down = false;
};

Tables& tables() {
  // Allocated on first use and never freed, so no static destructor takes the tables from threads
  // still running at process exit.
  static Tables* t = new Tables;
  return *t;
}

std::atomic<VexaThreadStartCB> start_hook{nullptr};
std::atomic<VexaThreadAttachCB> attach_hook{nullptr};
std::atomic<VexaThreadCleanupHook> vexa_thread_cleanup_fn{nullptr};

// One per create: the creator and the new thread each hold a reference.
struct VexaThreadStartInfo {
  std::atomic<int32_t> ref_count{2};
  VexaInternalThread* thread;
  VexaThreadNativeStart start_func;
  void* start_arg;
  bool force_attach;
  // Written by the new thread before it posts and read by the creator after its wait; the
  // semaphore orders the two.
  bool failed = false;
  sem_t ready_sem;
};

void release_start_info(VexaThreadStartInfo* info) {
  // fetch_sub answers the count before the subtraction: the first release sees 2 and returns, the
  // second sees 1 and frees. The semaphore thus outlives both the creator's wait and the new
  // thread's post, whichever ends first.
  if (info->ref_count.fetch_sub(1) != 1) return;
  sem_destroy(&info->ready_sem);
  delete info;
}

void unbind_gchandle(VexaThreadInfo* entry) {
  VexaGCHandle handle;
  // Attach stores one handle in the entry, so this runs once per attach. Unsetting it also keeps
  // the registry's detach hook from detaching the same record again.
  if (!vexa_thread_info_try_get_internal_thread_gchandle(entry, &handle))
    vexaeg_g_error("%s: failed to get gchandle, info = %p", __func__, entry);
  vexa_gchandle_free_internal(handle);
  vexa_thread_info_unset_internal_thread_gchandle(entry);
}

// Once shutdown has begun a thread that asks to create a thread (or to mark
// the shutdown again) goes no further: a pending abort or suspend request is
// consumed so that it is not counted after the thread is gone, then the
// thread detaches and ends.
[[noreturn]] void end_calling_thread_after_shutdown() {
  if (VexaInternalThread* thread = vexa_thread_internal_current()) {
    if (vexa_thread_test_state(thread, VEXA_THREAD_STATE_ABORT_REQUESTED | VEXA_THREAD_STATE_SUSPEND_REQUESTED))
      vexa_thread_clear_interruption_requested(thread);
    vexa_thread_detach_internal(thread);
  }
  vexa_thread_info_exit(0);
}

void* start_wrapper(void* data) {
  auto* start = static_cast<VexaThreadStartInfo*>(data);
  vexa_assert_text(start, "start_info");
  // The registry entry must exist first: attaching the record asserts it and takes the handle and
  // small id from it.
  VexaThreadInfo* entry = vexa_thread_info_attach();
  // Read by detach, which lists only threads with this mark as about to become joinable.
  entry->runtime_thread = 1;
  VexaInternalThread* thread = start->thread;
  if (!vexa_thread_attach_internal(thread, start->force_attach)) {
    // Set before the post that wakes the creator. A refused attach has already undone its binding,
    // so the thread ends without a detach.
    start->failed = true;
    sem_post(&start->ready_sem);
    release_start_info(start);
    vexa_thread_info_exit(0);
  }
  vexa_thread_internal_set_priority(thread, thread->priority);
  if (VexaThreadStartCB hook = start_hook.load())
    hook((intptr_t)thread->native_id, entry->stack_end, reinterpret_cast<void*>(start->start_func));
  if (thread->apartment == 2) thread->apartment = 1;
  // Copied out because `start` may be freed as soon as this thread's reference is released. The
  // post comes after the start hook, so create does not return successfully before the hook has
  // run.
  VexaThreadNativeStart func = start->start_func;
  void* arg = start->start_arg;
  sem_post(&start->ready_sem);
  release_start_info(start);
  // A null function is allowed: the thread then attaches, detaches and ends.
  if (func) func(arg);
  vexa_thread_detach_internal(thread);
  vexa_thread_info_exit(0);
}

}  // namespace

extern "C" {

void vexa_thread_run_attach_hook(VexaInternalThread* thread) {
  if (VexaThreadAttachCB hook = attach_hook.load())
    hook((intptr_t)thread->native_id, thread->registry_entry ? thread->registry_entry->stack_end : nullptr);
}

void vexa_thread_set_hooks(VexaThreadStartCB start_cb, VexaThreadAttachCB attach_cb) {
  start_hook = start_cb;
  attach_hook = attach_cb;
}

// A thread that is ending (its thread-local destructors are running) and
// still has a managed record leaves the runtime and the registry here, since
// it will not return to managed code. It stays GC-unsafe: nothing follows.
bool vexa_thread_detach_if_exiting(void) {
  if (!vexa_thread_info_is_exiting()) return false;
  VexaInternalThread* thread = vexa_thread_internal_current();
  if (!thread) return false;
  VEXA_STACKDATA(stackdata);
  (void)vexa_threads_enter_gc_unsafe_region_unbalanced_internal(&stackdata);
  // The record goes first, since detaching it still uses the registry entry that the next call
  // gives up.
  vexa_thread_detach_internal(thread);
  vexa_thread_info_detach();
  return true;
}

void vexa_threads_install_cleanup(VexaThreadCleanupHook cleanup) { vexa_thread_cleanup_fn = cleanup; }

bool vexa_thread_attach_internal(VexaInternalThread* thread, bool force_attach) {
  vexa_assert(thread);
  VexaThreadInfo* entry = vexa_thread_info_current_unchecked();
  vexa_assert_text(entry, "info");
  vexa_assert_text(thread->internal_thread, "internal");
  // The strong handle keeps the managed record alive for as long as the registry entry refers to
  // it.
  vexa_thread_info_set_internal_thread_gchandle(entry, vexa_gchandle_new_internal(&thread->obj, false));
  thread->thread_handle = vexa_threads_open_thread_handle(entry->handle);
  thread->os_handle = 0;
  thread->native_id = (uint64_t)vexa_native_thread_id_get();
  thread->registry_entry = entry;
  thread->small_id = entry->small_id;
  vexa_thread_internal_set_current(thread);
  vexa_domain_set_fast(vexa_get_root_domain());

  // The ids and the registry entry are filled in before the record is published, so a thread that
  // finds it in the table sees them set.
  vexa_threads_lock();
  Tables& t = tables();
  // Erased before the shutdown test, so that a refused record does not stay among the starting
  // ones.
  t.starting_up.erase(thread);
  if (t.shutting_down && !force_attach) {
    vexa_threads_unlock();
    vexa_threads_close_thread_handle(thread->thread_handle);
    thread->thread_handle = nullptr;
    unbind_gchandle(entry);
    vexa_thread_internal_set_current(nullptr);
    return false;
  }
  t.threads[thread->native_id] = thread;
  // Done under the lock, so a record found in the table already has its thread-static buckets.
  vexa_thread_statics_attach(thread);
  vexa_threads_unlock();
  return true;
}

void vexa_thread_detach_internal(VexaInternalThread* thread) {
  vexa_assert_text(thread, "internal");
  // A thread can detach only itself; the current record, domain and registry entry handled below
  // belong to the calling thread.
  vexa_assert_text(thread->native_id == (uint64_t)vexa_native_thread_id_get(), "vexa_thread_internal_is_current (thread)");
  // The registry's detach hook arrives with a record taken from the GC handle, so it is made
  // current again for the steps below.
  vexa_thread_internal_set_current(thread);
  VexaThreadInfo* entry = thread->registry_entry;
  vexa_assert_text(entry, "info");
  if (entry->runtime_thread) vexa_threads_add_pending_joinable_runtime_thread(entry);
  vexa_threads_queue_exiting(thread);

  if (thread->abort_state_handle) vexa_gchandle_free_internal(thread->abort_state_handle);
  thread->abort_exc = nullptr;
  thread->abort_state_handle = nullptr;
  // STOPPED is in both masks: whatever the state was, it ends up set and BACKGROUND ends up clear.
  vexa_thread_clear_and_set_state(thread, VEXA_THREAD_STATE_BACKGROUND | VEXA_THREAD_STATE_STOPPED,
                                  VEXA_THREAD_STATE_STOPPED);
  vexa_thread_withdraw_interruptions(thread);

  vexa_threads_lock();
  Tables& t = tables();
  // Both the presence of the id and the record behind it are checked, because the system reuses
  // native ids and an entry under the same number could belong to another thread.
  auto found = t.threads.find(thread->native_id);
  if (found == t.threads.end())
    vexaeg_g_error("%s: thread %p (tid: %p) should not have been removed yet from threads", __func__, thread,
                   (void*)thread->native_id);
  if (found->second != thread)
    vexaeg_g_error("%s: thread %p (tid: %p) do not match with value %p (tid: %p)", __func__, thread,
                   (void*)thread->native_id, found->second, (void*)found->second->native_id);
  t.threads.erase(found);
  vexa_threads_unlock();

  vexa_thread_statics_detach(thread);
  vexa_assert_text(thread->suspended, "thread->suspended");
  vexa_os_event_destroy(thread->suspended);
  vexaeg_g_free(thread->suspended);
  thread->suspended = nullptr;
  if (VexaThreadCleanupHook hook = vexa_thread_cleanup_fn.load()) hook(thread->native_id);
  vexa_thread_object_unpin(thread);

  vexa_domain_unset();
  vexa_thread_internal_set_current(nullptr);
  unbind_gchandle(entry);
  vexa_thread_longlived_unref(thread->longlived);
}

size_t vexa_thread_create_stack_size(size_t requested, uint32_t flags) {
  // The whole flag word is compared: 8 alone answers 0, while 9 (with POOL_WORKER) keeps the
  // requested size.
  if (flags == VEXA_THREAD_CREATE_FLAGS_PLATFORM_STACK) return 0;
  return requested;
}

bool vexa_thread_create_for_record(VexaInternalThread* thread, VexaThreadNativeStart start_func, void* start_arg,
                                   size_t stack_size, uint32_t flags) {
  // Pool worker, debugger and forced creation exclude one another; these assertions check each
  // pair.
  if (flags & VEXA_THREAD_CREATE_FLAGS_POOL_WORKER) {
    vexa_assert(!(flags & VEXA_THREAD_CREATE_FLAGS_DEBUGGER));
    vexa_assert(!(flags & VEXA_THREAD_CREATE_FLAGS_FORCE_CREATE));
  }
  if (flags & VEXA_THREAD_CREATE_FLAGS_DEBUGGER) vexa_assert(!(flags & VEXA_THREAD_CREATE_FLAGS_FORCE_CREATE));
  const bool force = (flags & VEXA_THREAD_CREATE_FLAGS_FORCE_CREATE) != 0;
  vexa_threads_join_threads();

  vexa_threads_lock();
  if (tables().shutting_down && !force) {
    vexa_threads_unlock();
    vexa_threads_set_shutting_down();  // already marked: ends the calling thread
  }
  // Inserted under the same lock as the shutdown test, so no unforced record joins the starting
  // ones once shutdown is marked.
  tables().starting_up.insert(thread);
  vexa_threads_unlock();

  thread->debugger_mark = (flags & (VEXA_THREAD_CREATE_FLAGS_POOL_WORKER | VEXA_THREAD_CREATE_FLAGS_DEBUGGER |
                                    VEXA_THREAD_CREATE_FLAGS_FORCE_CREATE)) == VEXA_THREAD_CREATE_FLAGS_DEBUGGER
                              ? 2
                              : 0;
  thread->pool_worker = (flags & VEXA_THREAD_CREATE_FLAGS_POOL_WORKER) ? 1 : 0;
  auto* start = new VexaThreadStartInfo;
  start->thread = thread;
  start->start_func = start_func;
  start->start_arg = start_arg;
  start->force_attach = force;
  // Starts at 0, so the creator blocks until the new thread posts its outcome.
  if (sem_init(&start->ready_sem, 0, 0) != 0)
    vexaeg_g_error("%s: semaphore_create failed with error %d", __func__, errno);

  size_t size = vexa_thread_create_stack_size(stack_size, flags);
  if (!vexa_thread_platform_create_thread(start_wrapper, start, &size, nullptr)) {
    // No thread exists to drop the second reference, so the start info is freed directly; a single
    // release would only lower the count from 2 to 1.
    vexa_threads_lock();
    tables().starting_up.erase(thread);
    vexa_threads_unlock();
    sem_destroy(&start->ready_sem);
    delete start;
    return false;
  }
  int res;
  // Waiting in a GC-safe region lets a collection proceed without this thread, which may be
  // blocked for a while.
  VEXA_ENTER_GC_SAFE;
  // A signal makes sem_wait fail with EINTR, which is retried; any other failure leaves `res`
  // non-zero and is reported below.
  while ((res = sem_wait(&start->ready_sem)) != 0 && errno == EINTR) {
  }
  VEXA_EXIT_GC_SAFE;
  if (res != 0) vexaeg_g_error("%s: semaphore_wait failed with error %d", __func__, errno);
  // Read before the release, which may free the start info.
  const bool ok = !start->failed;
  release_start_info(start);
  return ok;
}

VexaInternalThread* vexa_threads_lookup(uint64_t native_id) {
  vexa_threads_lock();
  auto found = tables().threads.find(native_id);
  VexaInternalThread* thread = found == tables().threads.end() ? nullptr : found->second;
  vexa_threads_unlock();
  return thread;
}

int vexa_threads_collect(VexaInternalThread** threads, int max, VexaGCHandle* handles) {
  vexa_threads_lock();
  int n = 0;
  for (auto& [id, thread] : tables().threads) {
    // The map has no fixed order, so with more than `max` threads it is unspecified which ones are
    // left out.
    if (n == max) break;
    threads[n] = thread;
    // Taken under the lock, while the record is still in the table and its thread cannot get past
    // removing it, so the record is alive when the handle is made.
    handles[n++] = vexa_gchandle_new_internal(&thread->obj, false);
  }
  vexa_threads_unlock();
  return n;
}

int32_t vexa_threads_count(void) {
  vexa_threads_lock();
  const int32_t n = (int32_t)tables().threads.size();
  vexa_threads_unlock();
  return n;
}

void vexa_threads_set_shutting_down(void) {
  vexa_threads_lock();
  if (tables().shutting_down) {
    // Unlocked first because detaching takes this lock itself. The call does not return, so the
    // code below runs for the first caller only.
    vexa_threads_unlock();
    end_calling_thread_after_shutdown();
  }
  tables().shutting_down = true;
  vexa_threads_unlock();
  VEXA_ENTER_GC_SAFE;
  // Wakes threads waiting for a change among background threads, now that the flag is visible to
  // them.
  vexa_os_event_set(vexa_threads_background_change_event());
  VEXA_EXIT_GC_SAFE;
}

bool vexa_threads_is_shutting_down(void) {
  vexa_threads_lock();
  const bool value = tables().shutting_down;
  vexa_threads_unlock();
  return value;
}
}
