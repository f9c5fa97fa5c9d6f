// Out-of-line parts of the mutex and condition wrappers (see os-mutex.h).
#include "utils/os-mutex.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "eglib/glib.h"
#include "platform/pthread-np.h"

// Creates and destroys the pthread objects and performs timed waits, sending each unexpected
// result code to one fatal reporter. That reporter builds its message in two steps: snprintf
// inserts the call name and turns each doubled percent sign into a single one, leaving
// placeholders for the wrapper name, the error text and the number. Both mutex constructors go
// through vexa_os_mutex_init_type, so their failures are reported under the name
// vexa_os_mutex_init.
extern "C" [[noreturn]] void vexa_os_call_failed(const char* function, const char* call, int error) {
  char format[128];
  snprintf(format, sizeof format, "%%s: %s failed with \"%%s\" (%%d)", call);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  vexaeg_g_error(format, function, vexaeg_g_strerror(error), error);
#pragma GCC diagnostic pop
}

extern "C" void vexa_os_mutex_init_type(VexaOSMutex* mutex, int type) {
  pthread_mutexattr_t attr;
  int res = pthread_mutexattr_init(&attr);
  if (res != 0) vexa_os_call_failed("vexa_os_mutex_init", "pthread_mutexattr_init", res);
  res = pthread_mutexattr_settype(&attr, type);
  if (res != 0) vexa_os_call_failed("vexa_os_mutex_init", "pthread_mutexattr_settype", res);
  res = pthread_mutexattr_setprotocol(&attr, PTHREAD_PRIO_INHERIT);
  if (res != 0 && res != ENOTSUP) vexa_os_call_failed("vexa_os_mutex_init", "pthread_mutexattr_setprotocol", res);
  res = pthread_mutex_init(mutex, &attr);
  if (res != 0) vexa_os_call_failed("vexa_os_mutex_init", "pthread_mutex_init", res);
  // The attributes matter only while the mutex is being created; destroying them leaves the mutex
  // unaffected.
  res = pthread_mutexattr_destroy(&attr);
  if (res != 0) vexa_os_call_failed("vexa_os_mutex_init", "pthread_mutexattr_destroy", res);
}

// With this type, a thread that locks the mutex again while holding it deadlocks; nested locking
// needs the recursive form.
extern "C" void vexa_os_mutex_init(VexaOSMutex* mutex) { vexa_os_mutex_init_type(mutex, PTHREAD_MUTEX_NORMAL); }

extern "C" void vexa_os_mutex_init_recursive(VexaOSMutex* mutex) {
  vexa_os_mutex_init_type(mutex, PTHREAD_MUTEX_RECURSIVE);
}

extern "C" void vexa_os_mutex_destroy(VexaOSMutex* mutex) {
  int res = pthread_mutex_destroy(mutex);
  if (res != 0) vexa_os_call_failed("vexa_os_mutex_destroy", "pthread_mutex_destroy", res);
}

extern "C" void vexa_os_cond_init(VexaOSCond* cond) {
  int res = pthread_cond_init(cond, nullptr);
  if (res != 0) vexa_os_call_failed("vexa_os_cond_init", "pthread_cond_init", res);
}

extern "C" void vexa_os_cond_destroy(VexaOSCond* cond) {
  int res = pthread_cond_destroy(cond);
  if (res != 0) vexa_os_call_failed("vexa_os_cond_destroy", "pthread_cond_destroy", res);
}

extern "C" int vexa_os_cond_timedwait(VexaOSCond* cond, VexaOSMutex* mutex, uint32_t ms) {
  // Handled apart, because the value would otherwise be taken as a finite wait of about 49 days.
  if (ms == VEXA_INFINITE_WAIT) {
    int res = pthread_cond_wait(cond, mutex);
    if (res != 0) vexa_os_call_failed("vexa_os_cond_timedwait", "pthread_cond_wait", res);
    return 0;
  }
  struct timespec rel;
  // Splits the interval so that tv_nsec stays below one second: 1500 ms becomes 1 s and 500000000
  // ns.
  rel.tv_sec = ms / 1000;
  rel.tv_nsec = (ms % 1000) * 1000000L;
  // Takes an interval instead of the absolute deadline of pthread_cond_timedwait, so no clock has
  // to be read here.
  int res = pthread_cond_timedwait_relative_np(cond, mutex, &rel);
  if (res == 0) return 0;
  // Running out of time is the one failure callers see; any other code prints both addresses and
  // is fatal.
  if (res == ETIMEDOUT) return -1;
  vexaeg_g_print("cond: %p mutex: %p\n", (void*)cond, (void*)mutex);
  vexaeg_g_error("%s: pthread_cond_timedwait_relative_np failed with \"%s\" (%d) %ld %ld %d",
                 "vexa_os_cond_timedwait", vexaeg_g_strerror(res), res, (long)rel.tv_sec, (long)rel.tv_nsec, (int)ms);
}
