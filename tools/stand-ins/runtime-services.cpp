// The tools' stand-in for the runtime services (metadata/diagnostics/runtime-services.h):
// no shut-down has begun and there is no AOT image; thread-static fields get
// distinct offsets but no storage, since a tool runs no managed code.
#include "metadata/diagnostics/runtime-services.h"

#include <stddef.h>

#include <atomic>

namespace {
std::atomic<uint32_t> next_thread_static{8};
std::atomic<int32_t> exit_code{0};
}  // namespace

extern "C" {
int vexa_runtime_is_shutting_down(void) { return 0; }
char* vexa_runtime_get_aotid(void) { return NULL; }
VexaAssembly* vexa_runtime_get_caller_from_stack_mark(void*) { return NULL; }
uint32_t vexa_alloc_special_static_data(uint32_t, int32_t size, uint32_t, uintptr_t*, int) {
  return next_thread_static.fetch_add(size > 0 ? (uint32_t)size : 1);
}
void* vexa_get_special_static_data(uint32_t) { return NULL; }
void vexa_set_pending_exception(VexaObject*) {}
int32_t vexa_environment_exitcode_get(void) { return exit_code.load(); }
void vexa_environment_exitcode_set(int32_t value) { exit_code = value; }
void vexa_threads_begin_abort_protected_block(void) {}
void vexa_threads_end_abort_protected_block(void) {}
}
