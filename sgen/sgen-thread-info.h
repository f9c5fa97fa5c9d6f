// The collector's per-thread record: the client part (registry entry,
// stop-the-world state), then the thread's allocation buffer and the bytes it
// allocated outside that buffer. The registry allocates every entry with the
// size of this record, zero-filled; the collector's thread-local key points at
// the current thread's record.
#pragma once

#include <pthread.h>
#include <stddef.h>
#include <stdint.h>

#include <type_traits>

#include "metadata/objects/sgen-client.h"
#include "utils/suspend-policy.h"

struct SgenThreadInfo {
  SgenClientThreadInfo client_info;
  char* tlab_start;
  char* tlab_next;
  char* tlab_scan_limit;
  char* tlab_end;
  uint64_t allocated_bytes;
};
static_assert(offsetof(SgenThreadInfo, client_info) == 0);
static_assert(std::is_trivially_destructible_v<SgenThreadInfo>);

inline SgenThreadInfo* sgen_thread_info_current() {
  return (SgenThreadInfo*)pthread_getspecific(vexa_tls_key_sgen_thread_info);
}
