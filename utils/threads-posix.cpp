// POSIX thread services and the suspend back end (see threads-posix.h).
//
// The back end drives the Mach thread stand-in: thread_suspend stops the
// target synchronously and never fails for a live thread, thread_get_state and
// thread_set_state access the parked register state, thread_abort makes the
// interrupted system call return EINTR when the thread continues.
#include "utils/threads-posix.h"

#include <errno.h>
#include <sched.h>
#include <signal.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>

#include "eglib/glib.h"
#include "platform/mach-thread.h"
#include "utils/mach-arch.h"
#include "utils/os-mutex.h"
#include "utils/suspend-policy.h"
#include "utils/thread-state.h"

namespace {

// The runtime's full thread names; the OS keeps only the first 15 bytes.
std::mutex* names_mutex = new std::mutex();
// Both the map and its mutex are allocated and not destroyed, so threads that end while the
// process exits can still use them.
std::map<pthread_t, std::string>* names = new std::map<pthread_t, std::string>();

// Removes the thread's name when the thread ends. A later thread may get the same pthread_t and
// would otherwise be found under the old name.
struct NameOwner {
  bool named = false;
  ~NameOwner() {
    if (!named) return;
    std::lock_guard<std::mutex> lock(*names_mutex);
    names->erase(pthread_self());
  }
};
thread_local NameOwner name_owner;

// Guards the helper page and its protection. Without it, one caller could set PROT_NONE between
// another caller's unprotect and its write, and the write would fault.
pthread_mutex_t memory_barrier_process_wide_mutex = PTHREAD_MUTEX_INITIALIZER;
void* memory_barrier_process_wide_helper_page;

pthread_key_t vexa_dead_letter_key;
pthread_once_t dead_letter_once = PTHREAD_ONCE_INIT;

// Runs at the exit of a thread whose key value is still set, so a thread that ends without
// detaching is unregistered anyway.
void vexa_dead_letter_dealloc(void*) { vexa_thread_info_detach(); }
void create_dead_letter_key() { pthread_key_create(&vexa_dead_letter_key, vexa_dead_letter_dealloc); }

// Mach calls are repeated while they report an interruption.
template <typename F>
kern_return_t retry_aborted(F call) {
  // There is no limit on the attempts, and the callable runs again each time, so it must be
  // harmless to repeat.
  kern_return_t ret;
  do ret = call();
  while (ret == KERN_ABORTED);
  return ret;
}

}  // namespace

extern "C" bool vexa_native_thread_create(pthread_t* tid, VexaThreadStartFunc func, void* arg) {
  return pthread_create(tid, nullptr, func, arg) == 0;
}

extern "C" pthread_t vexa_native_thread_id_get(void) { return pthread_self(); }

extern "C" bool vexa_native_thread_id_equals(pthread_t id1, pthread_t id2) { return pthread_equal(id1, id2) != 0; }

extern "C" uint64_t vexa_native_thread_os_id_get(void) { return static_cast<uint64_t>(syscall(SYS_gettid)); }

// A thread can name itself only; a call for another thread is silently ignored. The cleanup fits
// this, as it erases the entry of the thread it runs on. A null name is stored as an empty one.
extern "C" void vexa_native_thread_set_name(pthread_t tid, const char* name) {
  if (!pthread_equal(tid, pthread_self())) return;
  char full[VEXA_THREAD_NAME_MAX + 1];
  vexaeg_g_strlcpy(full, name != nullptr ? name : "", sizeof full);
  {
    std::lock_guard<std::mutex> lock(*names_mutex);
    (*names)[tid] = full;
  }
  // Arms the destructor that erases the map entry at thread exit.
  name_owner.named = true;
  // pthread_setname_np rejects names longer than 15 bytes plus the terminator instead of cutting
  // them, so the name is shortened first.
  char os_name[16];
  vexaeg_g_strlcpy(os_name, full, sizeof os_name);
  pthread_setname_np(tid, os_name);
}

extern "C" void vexa_native_thread_get_name(pthread_t tid, char* buf, size_t len) {
  // With no room even for the terminator, the buffer is left untouched.
  if (len == 0) return;
  std::lock_guard<std::mutex> lock(*names_mutex);
  auto it = names->find(tid);
  // Copied while the lock is held, because the string belongs to the map and its owner may replace
  // or erase it. An unknown thread gives an empty name.
  vexaeg_g_strlcpy(buf, it != names->end() ? it->second.c_str() : "", len);
}

extern "C" bool vexa_native_thread_join(pthread_t tid) {
  void* result;
  return pthread_join(tid, &result) == 0;
}

extern "C" bool vexa_threads_platform_yield(void) { return sched_yield() == 0; }

// The exit code is dropped. pthread_exit still runs the key destructors, including the one that
// detaches the thread.
extern "C" void vexa_threads_platform_exit(intptr_t) { pthread_exit(nullptr); }

extern "C" void vexa_threads_platform_init(void) {}

extern "C" bool vexa_threads_platform_in_critical_region(VexaThreadInfo*) { return false; }

extern "C" bool vexa_thread_platform_external_eventloop_keepalive_check(void) { return false; }

// ESRCH (the thread is gone) and ENOTSUP are handed back for the caller to judge; any other
// failure is reported as an error.
extern "C" int vexa_threads_pthread_kill(VexaThreadInfo* info, int signum) {
  int result = pthread_kill(vexa_thread_info_get_tid(info), signum);
  if (result != 0 && result != ESRCH && result != ENOTSUP)
    vexaeg_g_error("%s: pthread_kill failed with error %d - potential kernel OOM or signal queue overflow",
                   "vexa_threads_pthread_kill", result);
  return result;
}

// Gives the lowest address and the size of the calling thread's stack. Both stay null and zero if
// the attributes cannot be read.
extern "C" void vexa_threads_platform_get_stack_bounds(uint8_t** staddr, size_t* stsize) {
  pthread_attr_t attr;
  void* addr = nullptr;
  size_t size = 0;
  *staddr = nullptr;
  *stsize = 0;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return;
  if (pthread_attr_getstack(&attr, &addr, &size) == 0) {
    // The top is fixed before the size may be corrected, so a larger size extends the range
    // downwards. With 4096-byte pages, a reported 0x80000 becomes 8 MiB below the same top.
    uint8_t* top = static_cast<uint8_t*>(addr) + size;
    // The main thread may report the default limit of another platform.
    if (getpid() == static_cast<pid_t>(syscall(SYS_gettid)) && size == 0x80000)
      size = static_cast<size_t>(sysconf(_SC_PAGESIZE)) * 2048;
    *stsize = size;
    *staddr = top - size;
  }
  // pthread_getattr_np may allocate memory inside the attribute object, so it is released on this
  // path even if reading the stack failed.
  pthread_attr_destroy(&attr);
}

// Changing the protection of a page the process owns makes the kernel flush
// the TLBs of every processor running the process, which serialises them: a
// memory barrier on every thread of the process.
extern "C" void vexa_memory_barrier_process_wide(void) {
  int status = pthread_mutex_lock(&memory_barrier_process_wide_mutex);
  vexa_assert(status == 0);
  long pagesize = sysconf(_SC_PAGESIZE);
  // The page is mapped on first use and kept for later calls.
  if (memory_barrier_process_wide_helper_page == nullptr) {
    void* page = mmap(nullptr, static_cast<size_t>(pagesize), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    status = page == MAP_FAILED ? -1 : 0;
    vexa_assert(status == 0);
    memory_barrier_process_wide_helper_page = page;
  }
  status = mprotect(memory_barrier_process_wide_helper_page, static_cast<size_t>(pagesize), PROT_READ | PROT_WRITE);
  vexa_assert(status == 0);
  // The write dirties the page while it is accessible, so the kernel cannot skip the flush when
  // the access is taken away again below.
  std::atomic_ref<int64_t>(*static_cast<int64_t*>(memory_barrier_process_wide_helper_page)).fetch_add(1);
  status = mprotect(memory_barrier_process_wide_helper_page, static_cast<size_t>(pagesize), PROT_NONE);
  vexa_assert(status == 0);
  status = pthread_mutex_unlock(&memory_barrier_process_wide_mutex);
  vexa_assert(status == 0);
}

// pthread_once makes repeated or concurrent calls create a single key.
extern "C" void vexa_threads_init_dead_letter(void) { pthread_once(&dead_letter_once, create_dead_letter_key); }

extern "C" void vexa_threads_install_dead_letter(void) {
  vexa_threads_init_dead_letter();
  // POSIX runs a key destructor only for a non-null value. The key's own address serves as that
  // value, and the destructor ignores it.
  if (pthread_getspecific(vexa_dead_letter_key) == nullptr)
    pthread_setspecific(vexa_dead_letter_key, &vexa_dead_letter_key);
}

extern "C" void vexa_threads_suspend_init(void) { vexa_threads_init_dead_letter(); }

extern "C" void vexa_threads_suspend_init_signals(void) {}

// The -1 here and in the next function stands for no signal: this back end stops and continues
// threads with Mach calls.
extern "C" int vexa_threads_suspend_get_suspend_signal(void) { return -1; }

extern "C" int vexa_threads_suspend_get_restart_signal(void) { return -1; }

// Must run on the thread being registered, since the port, the name and the key value are all
// taken from or set on the calling thread.
extern "C" void vexa_threads_suspend_register(VexaThreadInfo* info) {
  info->native_handle = mach_thread_self();
  char name[32];
  // A port of 0x1f03 gives "tid_1f03". At most 12 characters result, so the OS name is not cut.
  vexaeg_g_snprintf(name, sizeof name, "tid_%x", info->native_handle);
  vexa_native_thread_set_name(vexa_native_thread_id_get(), name);
  vexa_threads_install_dead_letter();
}

// Gives back the port reference obtained at registration; the entry's native_handle must not be
// used afterwards.
extern "C" void vexa_threads_suspend_free(VexaThreadInfo* info) {
  retry_aborted([&] { return mach_port_deallocate(mach_task_self(), info->native_handle); });
}

// Stops the thread first and records it afterwards, so the registers are read from a thread that
// stands still. False means the thread could not be suspended and the request was withdrawn. True
// means it is suspended, though check_suspend_result may still say that its state could not be
// captured.
extern "C" bool vexa_threads_suspend_begin_async_suspend(VexaThreadInfo* info, bool interrupt_kernel) {
  vexa_assert(info);
  thread_act_t port = info->native_handle;
  kern_return_t ret = retry_aborted([&] { return thread_suspend(port); });
  if (ret != KERN_SUCCESS) {
    if (vexa_threads_transition_abort_async_suspend(info)) return false;
    // The thread suspended itself meanwhile.
    vexa_assert(vexa_threads_is_hybrid_suspension_enabled ());
    // A self-suspended thread saved its own state, so no capture is needed here.
    info->suspend_can_continue.store(1);
    return true;
  }
  // The thread was caught while running or blocking and now stays stopped by the Mach suspend
  // until begin_async_resume.
  if (vexa_threads_transition_finish_async_suspend(info)) {
    VexaThreadInfoRuntimeCallbacks* cb = vexa_thread_info_get_runtime_callbacks();
    bool can_continue = false;
    if (cb != nullptr && cb->thread_state_init_from_handle != nullptr)
      can_continue = cb->thread_state_init_from_handle(&info->thread_saved_state[1], info, nullptr);
    // Without a callback, or if the capture fails, this is 0 although the function returns true.
    // The initiator learns of it through check_suspend_result.
    info->suspend_can_continue.store(can_continue ? 1 : 0);
    if (can_continue && interrupt_kernel) retry_aborted([&] { return thread_abort(port); });
    return true;
  }
  // The thread stopped itself first: let it wait on its own semaphore.
  ret = retry_aborted([&] { return thread_resume(port); });
  // The Mach suspend has to be undone, or the later wake-up through the semaphore would not set
  // the thread going.
  vexa_assert(ret == KERN_SUCCESS);
  info->suspend_can_continue.store(1);
  vexa_assert(vexa_threads_is_hybrid_suspension_enabled ());
  return true;
}

extern "C" bool vexa_threads_suspend_check_suspend_result(VexaThreadInfo* info) {
  return info->suspend_can_continue.load() != 0;
}

extern "C" void vexa_threads_suspend_start_async_suspend(VexaThreadInfo* info) {
  // A thread that vanished is found out by the suspend that follows.
  retry_aborted([&] { return vexa_mach_thread_suspend_start(info->native_handle); });
}

extern "C" void vexa_threads_suspend_cancel_async_suspend(VexaThreadInfo* info) {
  retry_aborted([&] { return vexa_mach_thread_suspend_cancel(info->native_handle); });
}

// Continues a thread stopped by begin_async_suspend, first redirecting it if async_target is set.
// A failure to read or write the registers returns false before thread_resume, so the thread stays
// stopped.
extern "C" bool vexa_threads_suspend_begin_async_resume(VexaThreadInfo* info) {
  thread_act_t port = info->native_handle;
  if (info->async_target != nullptr) {
    // Works on a copy, so the callback's changes do not reach the saved state.
    VexaContext ctx = info->thread_saved_state[1].ctx;
    VexaThreadInfoRuntimeCallbacks* cb = vexa_thread_info_get_runtime_callbacks();
    if (cb != nullptr && cb->setup_async_callback != nullptr) cb->setup_async_callback(&ctx, info->async_target, info->user_data);
    // Cleared so that the next resume does not redirect the thread again.
    info->async_target = nullptr;
    info->user_data = nullptr;

    x86_thread_state64_t state;
    x86_float_state64_t fpstate;
    mach_msg_type_number_t count, fpcount;
    // The thread's present registers are loaded first and the context is written over them, so
    // whatever that conversion leaves alone keeps its current value.
    kern_return_t ret = retry_aborted([&] {
      return vexa_mach_arch_get_thread_states(port, reinterpret_cast<thread_state_t>(&state), &count,
                                              reinterpret_cast<thread_state_t>(&fpstate), &fpcount);
    });
    if (ret != KERN_SUCCESS) return false;
    vexa_mach_mcontext64_t mctx;
    memset(&mctx, 0, sizeof mctx);
    vexa_mach_arch_thread_states_to_mcontext(reinterpret_cast<thread_state_t>(&state),
                                             reinterpret_cast<thread_state_t>(&fpstate), &mctx);
    vexa_mach_arch_vexa_context_to_mcontext(&ctx, &mctx);
    vexa_mach_arch_mcontext_to_thread_states(&mctx, reinterpret_cast<thread_state_t>(&state),
                                             reinterpret_cast<thread_state_t>(&fpstate));
    ret = retry_aborted([&] {
      return vexa_mach_arch_set_thread_states(port, reinterpret_cast<thread_state_t>(&state), count,
                                              reinterpret_cast<thread_state_t>(&fpstate), fpcount);
    });
    if (ret != KERN_SUCCESS) return false;
  }
  return retry_aborted([&] { return thread_resume(port); }) == KERN_SUCCESS;
}

// Holds the thread still while its system call is aborted, then lets it go on. If it cannot be
// suspended, there is nothing to undo and the function just returns.
extern "C" void vexa_threads_suspend_abort_syscall(VexaThreadInfo* info) {
  thread_act_t port = info->native_handle;
  if (retry_aborted([&] { return thread_suspend(port); }) != KERN_SUCCESS) return;
  if (retry_aborted([&] { return thread_abort_safely(port); }) == KERN_SUCCESS)
    retry_aborted([&] { return thread_abort(port); });
  // Balances the thread_suspend above, whether or not the aborts succeeded.
  kern_return_t ret = retry_aborted([&] { return thread_resume(port); });
  vexa_assert(ret == KERN_SUCCESS);
}
