// Runtime threads are joined once they have ended, so that their native
// resources are reclaimed: the collector hands over each runtime thread
// that leaves it, and thread creation and the finaliser thread join them.
#pragma once

#include <stdint.h>

#include "utils/thread-info.h"

extern "C" {
// Lists a runtime thread that is detaching from the runtime and will leave
// the collector next (called by the thread services' detach).
void vexa_threads_add_pending_joinable_runtime_thread(VexaThreadInfo* info);
// Hands over a thread leaving the collector (the collector's side reaches it
// through sgen-runtime.h, which includes this header): a runtime thread moves from the pending table to the
// joinable one, and the answer is true (the caller then wakes the finaliser
// thread, which joins it); any other thread is left alone (false).
bool vexa_threads_add_joinable_runtime_thread(VexaThreadInfo* info);
// Joins every thread handed over so far (never the calling thread).
void vexa_threads_join_threads(void);
// After a managed join: joins that native thread if it was handed over, or
// waits while another thread is joining it.
void vexa_thread_join(uintptr_t native_id);
// Threads handed over and not joined yet (for tests and diagnostics).
int32_t vexa_threads_joinable_count(void);
// Threads detaching that have not left the collector yet.
int32_t vexa_threads_pending_joinable_count(void);
}
