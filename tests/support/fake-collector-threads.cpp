// Stand-in for the collector's thread glue: thread creation inside a GC-safe
// region under the registry's join lock, and the per-thread record whose
// critical-region flag the runtime-services hook reads.
#include <pthread.h>

#include "fake-thread-hooks.h"
#include "utils/suspend-policy.h"
#include "utils/threads-posix.h"

extern "C" int vexa_gc_pthread_create(pthread_t* new_thread, const pthread_attr_t* attr,
                                      VexaThreadStartFunc start_routine, void* arg) {
  vexa_threads_join_lock();
  int res;
  VEXA_ENTER_GC_SAFE;
  res = pthread_create(new_thread, attr, start_routine, arg);
  VEXA_EXIT_GC_SAFE;
  vexa_threads_join_unlock();
  return res;
}
