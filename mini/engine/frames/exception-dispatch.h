// Managed exception dispatch: the two passes over the thrower's stack, the
// exception-handling callbacks the object model calls, the handler-block
// guard and the abort threshold.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "metadata/loader/types.h"
#include "mini/engine/frames/stack-walk.h"
#include "utils/collector-services.h"
#include "utils/context.h"

extern "C" {

typedef struct VexaObject VexaObject;
typedef struct VexaArray VexaArray;

// Runs a filter, finally or fault block of the frame described by a context
// and returns its RAX (the call_filter stub's shape).
typedef intptr_t (*VexaCallFilterFunc)(VexaContext* ctx, void* handler);

// What dispatch calls of the layers above the object model: the first-chance
// notification and the unhandled-exception handling. Start-up fills them; a
// null entry is skipped.
typedef struct VexaExceptionHooks {
  void (*first_chance)(VexaObject* exc);
  void (*unhandled)(VexaObject* exc);
} VexaExceptionHooks;
void vexa_exceptions_set_hooks(const VexaExceptionHooks* hooks);

// The routine that runs handler blocks; vexa_exceptions_init installs the
// call_filter stub, which null restores.
void vexa_exceptions_set_call_filter(VexaCallFilterFunc call_filter);

// First-pass results.
enum { VEXA_FIRST_PASS_UNHANDLED = 0, VEXA_FIRST_PASS_CALLBACK_TO_NATIVE = 1, VEXA_FIRST_PASS_HANDLED = 2 };

void vexa_exceptions_init(void);
// The debug information's native-to-IL mapping: the IL offset of the
// method's sequence point at or before the native offset, or -1.
int32_t vexa_get_seq_point_for_native_offset(VexaMethod* method, int32_t native_offset);
// What the back end's exception code asks of the engine (part of
// vexa_exceptions_init; alone where no stub memory exists).
void vexa_exceptions_install_arch_services(void);
void* vexa_get_throw_exception(void);
void* vexa_get_rethrow_exception(void);
void* vexa_get_rethrow_preserve_exception(void);
void** vexa_get_throw_exception_addr(void);
void** vexa_get_rethrow_preserve_exception_addr(void);
void* vexa_get_throw_corlib_exception(void);

// The native stack a dispatch may need below the throw point: walking the
// frames, filling the trace and reporting an unhandled exception. Frames of
// a sanitised build are several times larger.
#if defined(__SANITIZE_ADDRESS__)
#define VEXA_DISPATCH_STACK_RESERVE ((uintptr_t)1024 * 1024)
#else
#define VEXA_DISPATCH_STACK_RESERVE ((uintptr_t)256 * 1024)
#endif

// Dispatches obj thrown at ctx; on return ctx has been redirected to the
// handler (the thread's abort function ends an unhandled exception).
bool vexa_handle_exception(VexaContext* ctx, VexaObject* obj);
void vexa_raise_exception_with_ctx(VexaObject* exc, VexaContext* ctx);
[[noreturn]] void vexa_restore_context(VexaContext* ctx);
void vexa_resume_unwind(VexaContext* ctx);
uint32_t vexa_get_exception_count(void);

// The host's handler of a managed exception that reaches a native caller
// through a native-to-managed wrapper: it receives a normal GC handle of the
// exception and must not return. Without one (null removes it) such an
// exception finds no handler beyond the native caller and is unhandled.
typedef void (*VexaFtnPtrEHCallback)(VexaGCHandle exception_gchandle);
void vexa_install_ftnptr_eh_callback(VexaFtnPtrEHCallback callback);

void vexa_set_cast_details(VexaClass* from, VexaClass* to);

bool vexa_install_handler_block_guard(VexaUnwindState* state);
void vexa_uninstall_current_handler_block_guard(void);
bool vexa_current_thread_has_handle_block_guard(void);
bool mini_above_abort_threshold(void);
void mini_clear_abort_threshold(void);

// Whether the method's assembly asks for non-exception throws to reach its
// catch clauses wrapped in a RuntimeWrappedException.
bool wrap_non_exception_throws(VexaMethod* method);

// Fields of the core library's Exception the dispatcher keeps.
VexaArray* vexa_exception_get_trace_ips(VexaObject* exc);
// Makes `count` (IP, generic info, JIT info) triples, innermost frame first,
// the exception's trace, as a first pass records it; for dispatches over
// frames this file does not walk (the interpreter's own).
void vexa_exception_set_trace(VexaObject* exc, const uintptr_t* triples, size_t count);
}
