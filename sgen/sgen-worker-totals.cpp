// Per-thread sums of what a parallel worker promoted and allocated in the
// major heap (see sgen-gc.h). The sums are flushed before a worker stops, so
// the totals are exact once the workers of a collection are joined.
#include <atomic>

#include "sgen/sgen-gc.h"

namespace {

// Flushed once they reach this many bytes, so readers during a collection
// lag behind by at most this much per worker.
constexpr size_t kFlushBytes = 256 * 1024;

struct PendingTotals {
  size_t promoted;
  size_t allocated_major;
};
thread_local PendingTotals pending;

void add_to(size_t* total, size_t* part) {
  if (*part) std::atomic_ref<size_t>(*total).fetch_add(*part, std::memory_order_relaxed);
  *part = 0;
}

}  // namespace

extern "C" void sgen_add_promoted_size_par(size_t size) {
  if ((pending.promoted += size) >= kFlushBytes) add_to(&sgen_total_promoted_size, &pending.promoted);
}

extern "C" void sgen_add_allocated_major_par(size_t size) {
  if ((pending.allocated_major += size) >= kFlushBytes) add_to(&sgen_total_allocated_major, &pending.allocated_major);
}

extern "C" void sgen_flush_worker_totals(void) {
  add_to(&sgen_total_promoted_size, &pending.promoted);
  add_to(&sgen_total_allocated_major, &pending.allocated_major);
}
