// Internal calls of the core library's Interlocked and LowLevelLifoSemaphore
// classes.
//
// Interlocked: atomic read-modify-write operations on a location the managed
// caller passes by reference. A null location raises NullReferenceException
// (as the thread's pending exception) and answers 0. Object variants return
// their result through the last by-reference argument and apply the
// collector's write barrier to the location after a store.
//
// LowLevelLifoSemaphore forwards to the thread registry's LIFO semaphore,
// whose address the managed object keeps as a native integer.
#include <stdint.h>

#include <atomic>
#include <type_traits>

#include "metadata/diagnostics/runtime-services.h"
#include "metadata/objects/exceptions.h"
#include "utils/collector-services.h"
#include "utils/lifo-semaphore.h"
#include "utils/threads-posix.h"

namespace {

// Atomic updates of managed memory through std::atomic_ref, which lets ordinary fields be updated
// atomically in place. Entry points that take a location call null_location first and return at
// once when it answers true, because the exception is only left pending and native code keeps
// running. 32-bit arithmetic goes through add_and_fetch; 64-bit arithmetic and exchange go through
// cas_loop, which hands back the replaced value. The semaphore calls keep no state here and only
// convert between the managed native integer and the pointer.
bool null_location(const void* location) {
  if (location) return false;
  vexa_set_pending_exception(vexa_get_exception_null_reference());
  return true;
}

// Managed integer arithmetic wraps on overflow.
template <typename T>
T wrapping_add(T a, T b) {
  using U = std::make_unsigned_t<T>;
  // Signed overflow is undefined in C++, so the sum is formed in the unsigned type: for int32_t,
  // 2147483647 + 1 gives -2147483648.
  return (T)((U)a + (U)b);
}

template <typename T>
T add_and_fetch(T* location, T value) {
  if (null_location(location)) return 0;
  // fetch_add answers the value before the addition, so the new value is computed from it: 5 plus
  // 3 fetches 5 and returns 8. Reading the location again could pick up another thread's update.
  return wrapping_add(std::atomic_ref<T>(*location).fetch_add(value), value);
}

// 64-bit operations are compare-and-swap loops.
template <typename T, typename F>
T cas_loop(T* location, F next) {
  std::atomic_ref<T> ref(*location);
  T old = ref.load();
  // A failed exchange reloads old with the current value, so next runs again on fresh data. It may
  // run several times and must have no side effects.
  while (!ref.compare_exchange_weak(old, next(old))) {
  }
  return old;
}

}  // namespace

extern "C" {

int32_t ves_icall_System_Threading_Interlocked_Increment_Int(int32_t* location) { return add_and_fetch(location, 1); }
int32_t ves_icall_System_Threading_Interlocked_Decrement_Int(int32_t* location) { return add_and_fetch(location, -1); }
int32_t ves_icall_System_Threading_Interlocked_Add_Int(int32_t* location, int32_t value) {
  return add_and_fetch(location, value);
}

int64_t ves_icall_System_Threading_Interlocked_Increment_Long(int64_t* location) {
  if (null_location(location)) return 0;
  // cas_loop returns the value it replaced, so the step is applied once more to get the
  // incremented result.
  return wrapping_add<int64_t>(cas_loop(location, [](int64_t v) { return wrapping_add<int64_t>(v, 1); }), 1);
}
int64_t ves_icall_System_Threading_Interlocked_Decrement_Long(int64_t* location) {
  if (null_location(location)) return 0;
  return wrapping_add<int64_t>(cas_loop(location, [](int64_t v) { return wrapping_add<int64_t>(v, -1); }), -1);
}
int64_t ves_icall_System_Threading_Interlocked_Add_Long(int64_t* location, int64_t value) {
  if (null_location(location)) return 0;
  return wrapping_add(cas_loop(location, [value](int64_t v) { return wrapping_add(v, value); }), value);
}

int32_t ves_icall_System_Threading_Interlocked_Exchange_Int(int32_t* location, int32_t value) {
  if (null_location(location)) return 0;
  return std::atomic_ref<int32_t>(*location).exchange(value);
}
int64_t ves_icall_System_Threading_Interlocked_Exchange_Long(int64_t* location, int64_t value) {
  if (null_location(location)) return 0;
  // The lambda ignores the current value, which turns the loop into a plain exchange that returns
  // the old one.
  return cas_loop(location, [value](int64_t) { return value; });
}

int32_t ves_icall_System_Threading_Interlocked_CompareExchange_Int(int32_t* location, int32_t value,
                                                                   int32_t comparand) {
  if (null_location(location)) return 0;
  // On failure this writes the location's current value into comparand; on success the two were
  // already equal. Either way comparand ends as the old value: with 7 stored and 5 expected,
  // nothing is stored and 7 is returned.
  std::atomic_ref<int32_t>(*location).compare_exchange_strong(comparand, value);
  return comparand;
}
int32_t ves_icall_System_Threading_Interlocked_CompareExchange_Int_Success(int32_t* location, int32_t value,
                                                                           int32_t comparand, uint8_t* success) {
  if (null_location(location)) return 0;
  *success = std::atomic_ref<int32_t>(*location).compare_exchange_strong(comparand, value) ? 1 : 0;
  return comparand;
}
int64_t ves_icall_System_Threading_Interlocked_CompareExchange_Long(int64_t* location, int64_t value,
                                                                    int64_t comparand) {
  if (null_location(location)) return 0;
  std::atomic_ref<int64_t>(*location).compare_exchange_strong(comparand, value);
  return comparand;
}
int64_t ves_icall_System_Threading_Interlocked_Read_Long(int64_t* location) {
  if (null_location(location)) return 0;
  int64_t expected = 0;
  // Reads atomically by swapping 0 for 0: a stored 0 stays 0, and any other value fails the
  // comparison and is copied into expected.
  std::atomic_ref<int64_t>(*location).compare_exchange_strong(expected, 0);
  return expected;
}

void ves_icall_System_Threading_Interlocked_Exchange_Object(VexaObject** location, VexaObject** value,
                                                           VexaObject** res) {
  if (null_location(location)) {
    *res = nullptr;
    return;
  }
  *res = std::atomic_ref<VexaObject*>(*location).exchange(*value);
  // The exchange has already stored the reference, so the barrier variant that does no store of
  // its own is used.
  vexa_gc_wbarrier_generic_nostore_internal(location);
}
void ves_icall_System_Threading_Interlocked_CompareExchange_Object(VexaObject** location, VexaObject** value,
                                                                  VexaObject** comparand, VexaObject** res) {
  if (null_location(location)) {
    *res = nullptr;
    return;
  }
  // A local copy, because a failed exchange overwrites the expected value and must not change the
  // caller's comparand.
  VexaObject* expected = *comparand;
  // A failed comparison stores no reference, so it needs no barrier.
  if (std::atomic_ref<VexaObject*>(*location).compare_exchange_strong(expected, *value))
    vexa_gc_wbarrier_generic_nostore_internal(location);
  *res = expected;
}

void ves_icall_System_Threading_Interlocked_MemoryBarrierProcessWide(void) { vexa_memory_barrier_process_wide(); }

intptr_t ves_icall_System_Threading_LowLevelLifoSemaphore_InitInternal(void) {
  // The managed side holds this pointer as an integer until it passes it to DeleteInternal.
  return reinterpret_cast<intptr_t>(vexa_lifo_semaphore_init());
}
void ves_icall_System_Threading_LowLevelLifoSemaphore_DeleteInternal(intptr_t semaphore) {
  vexa_lifo_semaphore_delete(reinterpret_cast<VexaLifoSemaphore*>(semaphore));
}
int32_t ves_icall_System_Threading_LowLevelLifoSemaphore_TimedWaitInternal(intptr_t semaphore, int32_t timeout_ms) {
  return vexa_lifo_semaphore_timed_wait(reinterpret_cast<VexaLifoSemaphore*>(semaphore), timeout_ms);
}
void ves_icall_System_Threading_LowLevelLifoSemaphore_ReleaseInternal(intptr_t semaphore, int32_t count) {
  vexa_lifo_semaphore_release(reinterpret_cast<VexaLifoSemaphore*>(semaphore), (uint32_t)count);
}
}
