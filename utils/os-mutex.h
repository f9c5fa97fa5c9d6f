// Operating-system mutex and condition variable wrappers.
//
// Thin inline wrappers over POSIX threads. A failing call is never returned to
// the caller: it is a fatal error naming the wrapper and the failing system
// call, e.g. "vexa_os_mutex_lock: pthread_mutex_lock failed with "..." (22)".
// Mutexes ask for priority inheritance; a system that refuses the protocol
// (ENOTSUP) still gets a working mutex.
#pragma once

#include <errno.h>
#include <pthread.h>
#include <stdint.h>

typedef pthread_mutex_t VexaOSMutex;
typedef pthread_cond_t VexaOSCond;

// Milliseconds value that means "wait without limit".
#define VEXA_INFINITE_WAIT ((uint32_t)0xFFFFFFFF)

extern "C" {
// Reports "%s: <call> failed with \"%s\" (%d)" at the error level and stops the process.
[[noreturn]] void vexa_os_call_failed(const char* function, const char* call, int error);

// Creates a mutex of the given pthread type (PTHREAD_MUTEX_NORMAL or _RECURSIVE).
void vexa_os_mutex_init_type(VexaOSMutex* mutex, int type);
void vexa_os_mutex_init(VexaOSMutex* mutex);
void vexa_os_mutex_init_recursive(VexaOSMutex* mutex);
void vexa_os_mutex_destroy(VexaOSMutex* mutex);

void vexa_os_cond_init(VexaOSCond* cond);
void vexa_os_cond_destroy(VexaOSCond* cond);
// Waits at most ms milliseconds (VEXA_INFINITE_WAIT: no limit); 0 when
// signalled (or woken spuriously), -1 when the time ran out.
int vexa_os_cond_timedwait(VexaOSCond* cond, VexaOSMutex* mutex, uint32_t ms);
}

inline void vexa_os_mutex_lock(VexaOSMutex* mutex) {
  int res = pthread_mutex_lock(mutex);
  if (__builtin_expect(res != 0, 0)) vexa_os_call_failed("vexa_os_mutex_lock", "pthread_mutex_lock", res);
}

// 0 when the mutex was taken, EBUSY when another thread holds it.
inline int vexa_os_mutex_trylock(VexaOSMutex* mutex) {
  int res = pthread_mutex_trylock(mutex);
  if (__builtin_expect(res != 0 && res != EBUSY, 0))
    vexa_os_call_failed("vexa_os_mutex_trylock", "pthread_mutex_trylock", res);
  return res;
}

inline void vexa_os_mutex_unlock(VexaOSMutex* mutex) {
  int res = pthread_mutex_unlock(mutex);
  if (__builtin_expect(res != 0, 0)) vexa_os_call_failed("vexa_os_mutex_unlock", "pthread_mutex_unlock", res);
}

inline void vexa_os_cond_wait(VexaOSCond* cond, VexaOSMutex* mutex) {
  int res = pthread_cond_wait(cond, mutex);
  if (__builtin_expect(res != 0, 0)) vexa_os_call_failed("vexa_os_cond_wait", "pthread_cond_wait", res);
}

inline void vexa_os_cond_signal(VexaOSCond* cond) {
  int res = pthread_cond_signal(cond);
  if (__builtin_expect(res != 0, 0)) vexa_os_call_failed("vexa_os_cond_signal", "pthread_cond_signal", res);
}

inline void vexa_os_cond_broadcast(VexaOSCond* cond) {
  int res = pthread_cond_broadcast(cond);
  if (__builtin_expect(res != 0, 0))
    vexa_os_call_failed("vexa_os_cond_broadcast", "pthread_cond_broadcast", res);
}

namespace vexa {
// Scoped lock for code paths that cannot raise managed exceptions.
class OSMutexGuard {
 public:
  explicit OSMutexGuard(VexaOSMutex* m) : m_(m) { vexa_os_mutex_lock(m_); }
  ~OSMutexGuard() { vexa_os_mutex_unlock(m_); }
  OSMutexGuard(const OSMutexGuard&) = delete;
  OSMutexGuard& operator=(const OSMutexGuard&) = delete;

 private:
  VexaOSMutex* m_;
};
}  // namespace vexa
