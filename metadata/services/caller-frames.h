// The stack-walk callbacks that find the calling method for the internal
// calls that act on behalf of their caller. Each is called for each frame,
// newest first, with the frame's method, its native and IL offsets, whether
// it is managed, and a slot holding a VexaMethod*; answering true stops the
// walk.
#pragma once

#include <stdint.h>

typedef struct VexaMethod VexaMethod;

extern "C" {

// A stack walk's callback, called for each frame newest first with the
// frame's method, native and IL offsets (-1 when unknown) and whether it
// runs managed code; true stops the walk.
typedef bool (*VexaFrameCallback)(VexaMethod* m, int32_t native_offset, int32_t il_offset, bool managed, void* data);

// The engine's walk of the calling thread's managed frames, installed at its
// start-up; until then (and in programs without an engine) walks see no frame.
typedef void (*VexaManagedStackWalker)(VexaFrameCallback func, bool il_offsets, void* user_data);
void vexa_install_managed_stack_walker(VexaManagedStackWalker walker);

// Walks the calling thread's managed frames: with IL offsets, without them,
// and the innermost managed method (null when the thread runs none).
void vexa_stack_walk(VexaFrameCallback func, void* user_data);
void vexa_stack_walk_no_il(VexaFrameCallback func, void* user_data);
VexaMethod* vexa_method_get_last_managed(void);

// The first managed frame outside any "System.Reflection" class.
bool vexa_get_executing(VexaMethod* m, int32_t native_offset, int32_t il_offset, bool managed, void* data);
// The first managed, non-wrapper frame past the one the slot names (or from
// the start when it is empty) outside the core library's "System.Reflection".
bool vexa_get_caller_no_reflection(VexaMethod* m, int32_t native_offset, int32_t il_offset, bool managed, void* data);
// The same, skipping the core library's "System" namespace too.
bool vexa_get_caller_no_system_or_reflection(VexaMethod* m, int32_t native_offset, int32_t il_offset, bool managed,
                                              void* data);

}  // extern "C"
