// Monitors and the lock word: every object can be locked, waited on and
// pulsed, and has an identity hash, all kept in the object header's
// synchronisation word.
//
// The word is 0 (free), a thin lock (owner's small id from bit 10, nesting
// depth − 1 in bits 2–9), a stored hash (bit 0; the hash from bit 2) or a
// pointer to a pooled VexaMonitor with bit 1 set (and bit 0 when the monitor
// holds the hash). Contention, a 257th nested enter, a wait, or a hash of a
// locked object inflates the word; it then stays inflated for the object's
// life. Blocked entrants sleep on the monitor's condition; nothing spins.
// Monitors live in arrays that double in size; one whose object has died is
// found through its weak handle and reused before the pool grows.
//
// Errors are reported through the error record (every entry point that takes
// one needs it); the handle-convention wrappers of the Monitor internal calls
// turn them into managed exceptions.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "metadata/objects/object-layout.h"
#include "metadata/services/startup-services.h"
#include "utils/collector-services.h"
#include "utils/error.h"
#include "utils/os-mutex.h"

// Bits of the lock word.
enum : uintptr_t {
  VEXA_LOCK_WORD_HASH = 1,
  VEXA_LOCK_WORD_INFLATED = 2,
  VEXA_LOCK_WORD_STATUS_MASK = 3,
  VEXA_LOCK_WORD_NEST_SHIFT = 2,
  VEXA_LOCK_WORD_NEST_MASK = 0xFFu << VEXA_LOCK_WORD_NEST_SHIFT,
  VEXA_LOCK_WORD_OWNER_SHIFT = 10,
  VEXA_LOCK_WORD_HASH_SHIFT = 2,
};

// `owner_status`: the owner's small id in the low half; 0x7FFF plus the
// number of blocked entrants in the high half, so the word is negative
// exactly while some thread waits to enter.
enum : uint32_t {
  VEXA_MONITOR_OWNER_MASK = 0xFFFF,
  VEXA_MONITOR_ENTRY_COUNT_ONE = 0x10000,
  VEXA_MONITOR_STATUS_INITIAL = 0x7FFF0000,
};

// A thread in a monitor wait: its event, in the order the waits began.
struct VexaMonitorWaiter {
  void* event;
  VexaMonitorWaiter* next;
};

struct VexaMonitor {
  uint32_t owner_status;
  int32_t nest;
  int32_t hash_code;
  VexaMonitorWaiter* wait_list;
  // A weak handle (tracking resurrection) to the object; the next free
  // monitor while this one is free.
  uintptr_t object_handle;
  VexaOSMutex* entry_mutex;
  VexaOSCond* entry_cond;
};

extern "C" {

// The identity hash (0 for null), created on first request.
int32_t vexa_object_hash_internal(VexaObject* obj);
// The stored hash, or 0 when none was created.
int32_t vexa_object_try_get_hash_internal(VexaObject* obj);

// 1 acquired, 0 not acquired within `ms` (-1: no limit, 0: no wait), -1
// interrupted.
int32_t vexa_monitor_try_enter_internal(VexaObject* obj, uint32_t ms, bool allow_interruption);
int32_t vexa_monitor_try_enter_inflated(VexaObject* obj, uint32_t ms, bool allow_interruption, int32_t small_id);
// Enters, running the interruption checkpoint and retrying without
// interruption after each interrupted attempt; an exception the checkpoint
// produces, or a null object, goes into `error`. Stores whether the lock was
// taken.
int32_t vexa_monitor_try_enter_loop_if_interrupted(VexaObject* obj, uint32_t ms, bool allow_interruption,
                                                  bool* lock_taken, VexaError* error);

// Leaves the lock; an object not locked by the caller is an error.
void vexa_monitor_exit_internal(VexaObject* obj, VexaError* error);
void vexa_monitor_exit_inflated(VexaObject* obj);
// Wakes the oldest waiter (all of them with `all`); the caller must own the lock.
void vexa_monitor_pulse(VexaObject* obj, bool all, VexaError* error);
// Releases the lock completely, waits for a pulse at most `ms`, and takes the
// lock back at its old depth; true when pulsed.
bool vexa_monitor_wait_checked(VexaObject* obj, uint32_t ms, bool allow_interruption, VexaError* error);

// Contended entries so far.
int64_t vexa_monitor_contention_count(void);

// The JIT's fast entries: take a free or own lock at once and answer 1, else
// 0 (a null object, contention), never waiting or raising; the v4 form also
// sets `*lock_taken`, and answers 0 when it is already set.
int32_t vexa_monitor_enter_fast(VexaObject* obj);
int32_t vexa_monitor_enter_v4_fast(VexaObject* obj, bool* lock_taken);

// For tests and diagnostics: the monitor of an inflated lock word, or null.
VexaMonitor* vexa_monitor_of(VexaObject* obj);
// Monitors in the pool's arrays, and how many of them are free.
void vexa_monitor_pool_counts(size_t* total, size_t* free_count);
}
