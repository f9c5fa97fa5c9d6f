// Start-up and shutdown of the thread services (see thread-services.h).
#include "metadata/threads/thread-services.h"

#include <atomic>

#include "metadata/threads/thread-globals.h"
#include "metadata/threads/thread-record.h"

namespace {

// Holds the process-wide shutdown flags and exit code as independent atomics, so they are read
// without a lock. The claim flag moves from 0 to 1 once, and the second flag is raised separately
// when the claimant marks shutdown.
std::atomic<int32_t> shutting_down_inited{0};
std::atomic<int32_t> runtime_shutting_down{0};
std::atomic<int32_t> exitcode{0};

}  // namespace

extern "C" {

void vexa_thread_init(VexaThreadStartCB start_cb, VexaThreadAttachCB attach_cb) {
  vexa_threads_mutex();
  // The event is built on first use; asking for it here creates it during start-up.
  vexa_threads_background_change_event();
  vexa_thread_set_hooks(start_cb, attach_cb);
}

bool vexa_runtime_claim_shutdown(void) {
  int32_t expected = 0;
  return shutting_down_inited.compare_exchange_strong(expected, 1);
}

void vexa_runtime_mark_shutting_down(void) {
  runtime_shutting_down = 1;
  vexa_threads_set_shutting_down();
}

int vexa_runtime_is_shutting_down(void) { return runtime_shutting_down.load(); }

int32_t vexa_environment_exitcode_get(void) { return exitcode.load(); }
void vexa_environment_exitcode_set(int32_t value) { exitcode = value; }
}
