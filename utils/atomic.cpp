// Out-of-line atomic entry points (see atomic.h).
#include "utils/atomic.h"

extern "C" void vexa_memory_barrier(void) { std::atomic_thread_fence(std::memory_order_seq_cst); }

extern "C" int64_t vexa_atomic_cas_i64(int64_t* dest, int64_t exch, int64_t comp) {
  return vexa::atomic_detail::cas(dest, exch, comp);
}
