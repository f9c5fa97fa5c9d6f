// The low-level monitor: a mutex and a condition in one heap block, for the
// managed threading code. Timed waits measure their interval on the
// monotonic clock, so a change of the wall clock does not shorten or stretch
// them.
#include <pthread.h>
#include <stdlib.h>

#include "native/libs/System.Native/pal-signal.h"
#include "platform/pthread-np.h"

struct LowLevelMonitorRecord {
  pthread_mutex_t mutex;
  pthread_cond_t condition;
};

struct timespec pal_monitor_interval(int32_t timeoutMs) {
  struct timespec interval;
  interval.tv_sec = timeoutMs / 1000;
  interval.tv_nsec = static_cast<long>(timeoutMs % 1000) * 1000000;
  return interval;
}

PALEXPORT LowLevelMonitorRecord* SystemNative_LowLevelMonitor_Create(void) {
  auto* monitor = static_cast<LowLevelMonitorRecord*>(malloc(sizeof(LowLevelMonitorRecord)));
  if (monitor == nullptr)
    return nullptr;
  if (pthread_mutex_init(&monitor->mutex, nullptr) != 0) {
    free(monitor);
    return nullptr;
  }
  if (pthread_cond_init(&monitor->condition, nullptr) != 0) {
    pthread_mutex_destroy(&monitor->mutex);
    free(monitor);
    return nullptr;
  }
  return monitor;
}

PALEXPORT void SystemNative_LowLevelMonitor_Destroy(LowLevelMonitorRecord* monitor) {
  pthread_cond_destroy(&monitor->condition);
  pthread_mutex_destroy(&monitor->mutex);
  free(monitor);
}

PALEXPORT int32_t SystemNative_LowLevelMonitor_Acquire(LowLevelMonitorRecord* monitor) {
  return pthread_mutex_lock(&monitor->mutex);
}

PALEXPORT int32_t SystemNative_LowLevelMonitor_Release(LowLevelMonitorRecord* monitor) {
  return pthread_mutex_unlock(&monitor->mutex);
}

PALEXPORT void SystemNative_LowLevelMonitor_Wait(LowLevelMonitorRecord* monitor) {
  pthread_cond_wait(&monitor->condition, &monitor->mutex);
}

PALEXPORT int32_t SystemNative_LowLevelMonitor_TimedWait(LowLevelMonitorRecord* monitor, int32_t timeoutMs) {
  struct timespec interval = pal_monitor_interval(timeoutMs);
  return pthread_cond_timedwait_relative_np(&monitor->condition, &monitor->mutex, &interval) == 0 ? 1 : 0;
}

PALEXPORT void SystemNative_LowLevelMonitor_Signal_Release(LowLevelMonitorRecord* monitor) {
  pthread_cond_signal(&monitor->condition);
  pthread_mutex_unlock(&monitor->mutex);
}

// Kept as "not available" for the managed side, which then asks no further.
PALEXPORT int32_t SystemNative_SchedGetCpu(void) { return -1; }
