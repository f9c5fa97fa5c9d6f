// The operating-system side of threads: creating, naming, joining and
// identifying POSIX threads, the process-wide memory barrier, the calling
// thread's stack bounds, and the suspend back end that stops and resumes a
// registered thread from another thread, reads and rewrites its registers and
// aborts a system call it is blocked in (over the Mach thread stand-in in
// platform/mach-thread.h).
#pragma once

#include <pthread.h>
#include <stddef.h>
#include <stdint.h>

#include "utils/collector-services.h"
#include "utils/thread-info.h"

// Stack sizes of threads the runtime creates.
#define VEXA_THREAD_DEFAULT_STACK_SIZE ((size_t)0x200000)
// Smallest stack a thread gets: a registered thread runs attach hooks and
// takes suspend signals, whose frames hold the full register file.
#define VEXA_THREAD_MIN_STACK_SIZE ((size_t)0x10000)
// Longest name the runtime keeps for a thread; the OS keeps at most 15 bytes.
#define VEXA_THREAD_NAME_MAX 62

extern "C" {
// Creates a thread through the collector (vexa_gc_pthread_create). A size of
// null or 0 gives 2 MiB; a smaller one than the minimum gives the minimum; the
// size used is written back.
bool vexa_thread_platform_create_thread(VexaThreadStartFunc thread_fn, void* thread_data, size_t* stack_size,
                                        pthread_t* out_tid);
bool vexa_native_thread_create(pthread_t* tid, VexaThreadStartFunc func, void* arg);
pthread_t vexa_native_thread_id_get(void);
bool vexa_native_thread_id_equals(pthread_t id1, pthread_t id2);
uint64_t vexa_native_thread_os_id_get(void);
void vexa_native_thread_set_name(pthread_t tid, const char* name);
// Copies the runtime's name of a thread (empty when it has none) into buf.
void vexa_native_thread_get_name(pthread_t tid, char* buf, size_t len);
bool vexa_native_thread_join(pthread_t tid);

bool vexa_threads_platform_yield(void);
[[noreturn]] void vexa_threads_platform_exit(intptr_t exit_code);
void vexa_threads_platform_init(void);
bool vexa_threads_platform_in_critical_region(VexaThreadInfo* info);
bool vexa_thread_platform_external_eventloop_keepalive_check(void);
int vexa_threads_pthread_kill(VexaThreadInfo* info, int signum);
void vexa_threads_platform_get_stack_bounds(uint8_t** staddr, size_t* stsize);
void vexa_memory_barrier_process_wide(void);

// Suspend back end.
void vexa_threads_suspend_init(void);
void vexa_threads_suspend_init_signals(void);
int vexa_threads_suspend_get_suspend_signal(void);
int vexa_threads_suspend_get_restart_signal(void);
void vexa_threads_suspend_register(VexaThreadInfo* info);
void vexa_threads_suspend_free(VexaThreadInfo* info);
bool vexa_threads_suspend_begin_async_suspend(VexaThreadInfo* info, bool interrupt_kernel);
bool vexa_threads_suspend_check_suspend_result(VexaThreadInfo* info);
// Sends the stop to a thread that will be suspended asynchronously in a later
// phase, so that many threads stop at once; the phase's
// vexa_threads_suspend_begin_async_suspend completes it, or, when the thread
// no longer needs it, vexa_threads_suspend_cancel_async_suspend withdraws it.
void vexa_threads_suspend_start_async_suspend(VexaThreadInfo* info);
void vexa_threads_suspend_cancel_async_suspend(VexaThreadInfo* info);
bool vexa_threads_suspend_begin_async_resume(VexaThreadInfo* info);
void vexa_threads_suspend_abort_syscall(VexaThreadInfo* info);

// The thread-exit notifier that stands in for the Cocoa dead letter: a thread
// on which it is installed leaves the registry when it ends.
void vexa_threads_init_dead_letter(void);
void vexa_threads_install_dead_letter(void);
}
