// The Monitor class's internal calls and the JIT's monitor-enter calls, over
// the lock word of monitor.h. The handle-convention implementations report
// their exceptions through the error record, which their wrappers raise;
// the fast JIT calls raise nothing and answer whether the lock was taken at
// once.
#include <stdint.h>

#include "metadata/objects/icall-raw.h"
#include "metadata/threads/monitor.h"

extern "C" {

void ves_icall_System_Threading_Monitor_Monitor_Enter(VexaObjectHandle obj, VexaError* error) {
  bool taken = false;
  vexa_monitor_try_enter_loop_if_interrupted(vexa_handle_get(obj), VEXA_INFINITE_WAIT, true, &taken, error);
}

void vexa_monitor_exit_icall(VexaObjectHandle obj, VexaError* error) {
  vexa_monitor_exit_internal(vexa_handle_get(obj), error);
}

void ves_icall_System_Threading_Monitor_Monitor_try_enter_with_atomic_var(VexaObjectHandle obj, int32_t ms,
                                                                          bool allow_interruption, bool* lock_taken,
                                                                          VexaError* error) {
  vexa_monitor_try_enter_loop_if_interrupted(vexa_handle_get(obj), static_cast<uint32_t>(ms), allow_interruption,
                                             lock_taken, error);
}

void ves_icall_System_Threading_Monitor_Monitor_pulse(VexaObjectHandle obj, VexaError* error) {
  vexa_monitor_pulse(vexa_handle_get(obj), false, error);
}

void ves_icall_System_Threading_Monitor_Monitor_pulse_all(VexaObjectHandle obj, VexaError* error) {
  vexa_monitor_pulse(vexa_handle_get(obj), true, error);
}

bool ves_icall_System_Threading_Monitor_Monitor_wait(VexaObjectHandle obj, int32_t ms, bool allow_interruption,
                                                     VexaError* error) {
  return vexa_monitor_wait_checked(vexa_handle_get(obj), static_cast<uint32_t>(ms), allow_interruption, error);
}

int64_t ves_icall_System_Threading_Monitor_Monitor_LockContentionCount(void) { return vexa_monitor_contention_count(); }

// JIT internal calls. The waiting forms go through their handle wrappers
// (vexa_monitor_enter_internal, vexa_monitor_enter_v4_internal), which raise
// what these report.
int32_t vexa_monitor_enter_internal_impl(VexaObjectHandle obj, VexaError* error) {
  bool taken = false;
  return vexa_monitor_try_enter_loop_if_interrupted(vexa_handle_get(obj), VEXA_INFINITE_WAIT, true, &taken, error);
}

void vexa_monitor_enter_v4_internal_impl(VexaObjectHandle obj, bool* lock_taken, VexaError* error) {
  if (*lock_taken) {
    vexa_error_set_argument(error, "lockTaken", "lockTaken is already true");
    return;
  }
  vexa_monitor_try_enter_loop_if_interrupted(vexa_handle_get(obj), VEXA_INFINITE_WAIT, false, lock_taken, error);
}

int32_t vexa_monitor_enter_fast(VexaObject* obj) {
  return obj && vexa_monitor_try_enter_internal(obj, 0, false) == 1;
}

int32_t vexa_monitor_enter_v4_fast(VexaObject* obj, bool* lock_taken) {
  if (*lock_taken || !obj) return 0;
  const bool taken = vexa_monitor_try_enter_internal(obj, 0, true) == 1;
  *lock_taken = taken;
  return taken;
}

}  // extern "C"

// The identity hash code of RuntimeHelpers, kept in the lock word.
extern "C" {

int32_t ves_icall_System_Runtime_CompilerServices_RuntimeHelpers_InternalGetHashCode(VexaObjectHandle obj,
                                                                                     VexaError*) {
  return vexa_object_hash_internal(vexa_handle_get(obj));
}

int32_t ves_icall_System_Runtime_CompilerServices_RuntimeHelpers_InternalTryGetHashCode(VexaObjectHandle obj,
                                                                                        VexaError*) {
  return vexa_object_try_get_hash_internal(vexa_handle_get(obj));
}

}  // extern "C"
