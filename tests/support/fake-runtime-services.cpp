// Stand-in for the runtime services (metadata/diagnostics/runtime-services.h): the
// shutting-down flag is never set, and the entry assembly's AOT id is none
// unless a test sets fake_runtime_aotid; the exit code is a plain value, the pending exception a per-thread one. Thread-static offsets come from one
// counter (aligned as asked; none once the area is full); each thread's storage is a zero-filled block of
// its own, freed when the thread ends.
#include "metadata/diagnostics/runtime-services.h"

#include <atomic>
#include <memory>

#include "eglib/glib.h"

namespace {
constexpr uint32_t kThreadStaticBytes = 1 << 16;
std::atomic<uint32_t> next_thread_static{8};
thread_local std::unique_ptr<char[]> thread_statics;
}  // namespace

extern "C" {
int vexa_runtime_is_shutting_down(void) { return 0; }

const char* fake_runtime_aotid = nullptr;
char* vexa_runtime_get_aotid(void) { return fake_runtime_aotid ? vexaeg_g_strdup(fake_runtime_aotid) : nullptr; }
// No managed frames run in these tests: no caller.
VexaAssembly* vexa_runtime_get_caller_from_stack_mark(void*) { return nullptr; }

uint32_t vexa_alloc_special_static_data(uint32_t, int32_t size, uint32_t align, uintptr_t*, int) {
  if (align == 0) align = 1;
  uint32_t old = next_thread_static.load(), offset;
  do {
    offset = (old + align - 1) / align * align;
    if (size < 0 || offset + (uint64_t)size > kThreadStaticBytes) return VEXA_SPECIAL_STATIC_NO_ROOM;
  } while (!next_thread_static.compare_exchange_weak(old, offset + (uint32_t)size));
  return offset;
}

static std::atomic<int32_t> exit_code{0};

// The calling thread's pending exception; tests take it (and clear it).
static thread_local VexaObject* pending_exception = nullptr;
void vexa_set_pending_exception(VexaObject* exc) { pending_exception = exc; }
VexaObject* fake_runtime_take_pending_exception(void) {
  VexaObject* exc = pending_exception;
  pending_exception = nullptr;
  return exc;
}

// The only request here is the pending exception.
bool vexa_thread_execute_interruption(VexaObject** exc_out) {
  *exc_out = fake_runtime_take_pending_exception();
  return *exc_out != nullptr;
}

int32_t vexa_environment_exitcode_get(void) { return exit_code.load(); }
void vexa_environment_exitcode_set(int32_t value) { exit_code = value; }
// No thread is ever asked to abort here.
void vexa_threads_begin_abort_protected_block(void) {}
void vexa_threads_end_abort_protected_block(void) {}
bool vexa_threads_is_current_thread_in_protected_block(void) { return false; }

void* vexa_get_special_static_data(uint32_t offset) {
  if (!thread_statics) thread_statics.reset(new char[kThreadStaticBytes]());
  return thread_statics.get() + offset;
}
}
