// The registry's instruction-pointer test (metadata/threads/thread-callbacks.h)
// for a program that runs the engine. The code containing the address is
// looked up in the engine's JIT-info table (compiled methods only: no AOT
// modules, no trampolines); the collector decides whether that method is one of its critical ones. An
// address outside compiled code is never critical.
#include "metadata/gc-client/sgen-managed.h"
#include "metadata/threads/thread-callbacks.h"
#include "mini/base/jit-info.h"
#include "utils/assert-text.h"

extern "C" bool vexa_thread_ip_in_critical_region(void* ip) {
  VexaJitInfo* ji = vexa_jit_info_table_find_internal(ip, 0, 0);
  if (!ji) return false;
  VexaMethod* method = vexa_jit_info_get_method(ji);
  vexa_assert_text(method, "method");
  return vexa_gc_is_critical_method(method);
}
