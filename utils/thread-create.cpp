// Creation of runtime threads through the collector (see threads-posix.h).
//
// Kept apart from the other thread services: it is the one place this library
// calls into the collector, and only programs that create runtime threads link
// it.
#include <limits.h>
#include <string.h>

#include "eglib/glib.h"
#include "utils/threads-posix.h"

namespace {
[[noreturn]] void attr_failed(const char* call, int res) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  vexaeg_g_error(call, "vexa_thread_platform_create_thread", vexaeg_g_strerror(res), res);
#pragma GCC diagnostic pop
}
}  // namespace

extern "C" bool vexa_thread_platform_create_thread(VexaThreadStartFunc thread_fn, void* thread_data,
                                                   size_t* stack_size, pthread_t* out_tid) {
  size_t size;
  if (stack_size == nullptr || *stack_size == 0)
    size = VEXA_THREAD_DEFAULT_STACK_SIZE;
  else if (*stack_size < VEXA_THREAD_MIN_STACK_SIZE)
    size = VEXA_THREAD_MIN_STACK_SIZE;
  else
    size = *stack_size;
  if (size < static_cast<size_t>(PTHREAD_STACK_MIN)) size = static_cast<size_t>(PTHREAD_STACK_MIN);

  pthread_attr_t attr;
  int res = pthread_attr_init(&attr);
  if (res != 0) attr_failed("%s: pthread_attr_init failed, error: \"%s\" (%d)", res);
  res = pthread_attr_setstacksize(&attr, size);
  if (res != 0) attr_failed("%s: pthread_attr_setstacksize failed, error: \"%s\" (%d)", res);
  res = pthread_attr_getstacksize(&attr, &size);
  if (res != 0) attr_failed("%s: pthread_attr_getstacksize failed, error: \"%s\" (%d)", res);

  pthread_t tid;
  int created = vexa_gc_pthread_create(&tid, &attr, thread_fn, thread_data);

  res = pthread_attr_destroy(&attr);
  if (res != 0) attr_failed("%s: pthread_attr_destroy failed, error: \"%s\" (%d)", res);
  if (created != 0) return false;
  if (out_tid != nullptr) *out_tid = tid;
  if (stack_size != nullptr) *stack_size = size;
  return true;
}
