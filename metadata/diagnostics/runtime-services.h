// The runtime services' entry points that the metadata layer calls: the
// process-wide shut-down flag, the entry assembly's AOT id, thread statics,
// pending exceptions, the exit code, abort-protected blocks and the managed
// caller behind a stack mark.
//
// This header is the one declaration of that seam; the thread services
// (metadata/threads/) define all but the AOT id (metadata/startup/) and the
// caller lookup (metadata/services/, over the engine's stack walk), for which
// tests link tests/support/fake-runtime-services.cpp and the tools that run no
// engine tools/stand-ins/aot-and-callers.cpp.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// True once runtime shut-down has begun.
int vexa_runtime_is_shutting_down(void);
// The entry assembly's AOT id as new text (the caller frees it), or null.
char* vexa_runtime_get_aotid(void);

// The assembly of the first managed caller on the stack above `stack_mark`
// that is not in the core library's System or reflection namespaces, or null.
typedef struct VexaAssembly VexaAssembly;
VexaAssembly* vexa_runtime_get_caller_from_stack_mark(void* stack_mark);

// Per-thread storage of thread-static fields (`kind` 1 = thread): an offset
// for a new field of `size` bytes whose references the bitmap marks, and the
// calling thread's address for an offset. VEXA_SPECIAL_STATIC_NO_ROOM (never
// a valid offset) when the area has no room for the field.
enum { VEXA_SPECIAL_STATIC_THREAD = 1 };
#define VEXA_SPECIAL_STATIC_NO_ROOM ((uint32_t)0)
uint32_t vexa_alloc_special_static_data(uint32_t kind, int32_t size, uint32_t align, uintptr_t* bitmap, int numbits);
void* vexa_get_special_static_data(uint32_t offset);

// Makes the object the calling thread's pending exception, raised when the
// internal call that set it returns to managed code.
typedef struct VexaObject VexaObject;
void vexa_set_pending_exception(VexaObject* exc);

// The exit code the process ends with (Environment.ExitCode).
int32_t vexa_environment_exitcode_get(void);
void vexa_environment_exitcode_set(int32_t value);

// Bracket code during which the calling thread is not interrupted by an abort
// request (a class constructor runs inside one).
void vexa_threads_begin_abort_protected_block(void);
void vexa_threads_end_abort_protected_block(void);
// Consumes one deliverable request of the calling thread: true with the
// exception to raise (a pending exception first).
bool vexa_thread_execute_interruption(VexaObject** exc_out);
// Whether the calling thread is inside such a block.
bool vexa_threads_is_current_thread_in_protected_block(void);

#ifdef __cplusplus
}
#endif
