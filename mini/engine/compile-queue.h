// The compile queue: the in-flight list that serialises concurrent
// compilations of one method. The first thread to ask compiles; a later one
// waits for it (at most one second, GC-safe) and then looks the method up
// again, or compiles in parallel when the wait timed out or when it is
// itself in the middle of a compilation (waiting there could deadlock).
#pragma once

#include <stdint.h>

#include "metadata/loader/types.h"

extern "C" {

// How long a thread waits for another thread's compilation of the method.
enum { VEXA_COMPILE_QUEUE_WAIT_MS = 1000 };

// Creates the in-flight list (start-up; the first use creates it otherwise).
void mini_compile_queue_init(void);

// True: the caller compiles the method and then calls
// mini_compile_queue_release, whatever the outcome. False: another thread
// finished a compilation of it; look the method up again.
bool mini_compile_queue_enter(VexaMethod* method);
void mini_compile_queue_release(VexaMethod* method);

// The queue's counters ("JIT compile waited others", "JIT compile 1+ jobs",
// "JIT compile overload wait", "JIT compile spurious wakeups or timeouts").
typedef struct MiniCompileQueueStats {
  int32_t waited_others;
  int32_t parallel_jobs;
  int32_t overload_wait;
  int32_t wakeups_or_timeouts;
} MiniCompileQueueStats;
void mini_compile_queue_stats(MiniCompileQueueStats* out);

// The calling thread's compilations in progress.
int32_t mini_compile_queue_active_jit_methods(void);
}
