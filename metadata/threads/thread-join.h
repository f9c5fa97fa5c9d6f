// The managed join: waits on the thread's handle in alertable GC-safe waits,
// so that an interruption of the joining thread is seen between waits.
#pragma once

#include <stdint.h>

#include "metadata/threads/internal-thread.h"
#include "utils/error.h"

extern "C" {
// Waits for the thread to end (`ms` -1: without limit); true when it ended.
// An interruption of the joining thread that yields an exception ends the
// join with that exception in `error`; a thread never started fails with
// ThreadStateException.
bool vexa_thread_join_managed(VexaInternalThread* thread, int32_t ms, VexaError* error);
}
