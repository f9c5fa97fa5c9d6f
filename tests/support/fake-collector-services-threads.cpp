// The recording stand-in's GC lock and thread creation (see
// fake-collector-services.h): nothing collects, so the lock only runs the
// callback; threads are created the way the collector creates them. Programs
// that link the runtime side's threads (metadata_gc_client) leave this file
// out.
#include <pthread.h>

#include "fake-collector-services.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"

extern "C" {

void* vexa_gc_invoke_with_gc_lock(VexaGCLockedCallbackFunc func, void* data) { return func(data); }

int vexa_gc_pthread_create(pthread_t* new_thread, const pthread_attr_t* attr, VexaThreadStartFunc start_routine,
                           void* arg) {
  vexa_threads_join_lock();
  int res;
  VEXA_ENTER_GC_SAFE;
  res = pthread_create(new_thread, attr, start_routine, arg);
  VEXA_EXIT_GC_SAFE;
  vexa_threads_join_unlock();
  return res;
}

}  // extern "C"
