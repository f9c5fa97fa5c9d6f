// What users and managed code see of a stack: the managed frame objects of
// an exception's recorded trace, the walk over that trace the object model
// asks for, and the text of a thread dump.
#pragma once

#include <stdint.h>

#include "eglib/glib.h"
#include "metadata/loader/types.h"
#include "metadata/objects/exceptions.h"
#include "mini/engine/frames/stack-walk.h"

extern "C" {

typedef struct VexaObject VexaObject;


// The frame objects of triples skip ... n-1 of the exception's trace (a
// triple in inlined code gives a frame per inlined call before its own);
// null with a pending exception when an allocation fails.
VexaObject* vexa_get_trace(VexaObject* exc, int32_t skip, bool need_file_info);
// The exception's trace as text, a line "  at ..." per frame, inlined calls
// included (newly allocated).
char* vexa_exception_trace_text(VexaObject* exc);
// The exception's string form: its ToString, or, when ToString gives no
// text, what the class library's Exception.ToString gives: "Type: message",
// then the trace (with a frame for each inlined call). A heap string the
// caller frees with vexaeg_g_free.
char* vexa_exception_string_form(VexaObject* exc);
bool vexa_exception_walk_trace(VexaObject* exc, VexaExceptionFrameWalk func, void* user_data);

// Thread dumps: the calling thread's stack from a signal context, a context
// or its current position, written to standard output.
void vexa_print_thread_dump(void* sigctx);
void vexa_print_thread_dump_internal(void* sigctx, VexaContext* start_ctx);
// The dump text of a stack (frames only), for the dump and its tests.
void vexa_append_thread_stack(GString* text, VexaContext* start_ctx, VexaJitTlsData* jit_tls, VexaLMF* lmf);

// The walk callback that appends one frame's line to a GString.
bool print_stack_frame_to_string(VexaStackFrameInfo* frame, VexaContext* ctx, void* data);
}
