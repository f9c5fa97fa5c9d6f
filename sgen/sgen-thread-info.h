// The collector's per-thread record: the client part (registry entry,
// stop-the-world state), then the thread's allocation buffer and the bytes it
// allocated outside that buffer. The registry allocates every entry with the
// size of this record, zero-filled; the collector's thread-local key points at
// the current thread's record, and a thread-local copy of it serves the hot
// paths with one load instead of a library call.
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

// The calling thread's record: null before it attached and after it detached.
extern constinit thread_local SgenThreadInfo* sgen_thread_info_self;
inline SgenThreadInfo* sgen_thread_info_current() { return sgen_thread_info_self; }

// Sets the key and its thread-local copy together (attach and detach).
inline void sgen_thread_info_set_current(SgenThreadInfo* info) {
  pthread_setspecific(vexa_tls_key_sgen_thread_info, info);
  sgen_thread_info_self = info;
}
