// The stack-walk callbacks that find the calling method for the internal
// calls that act on behalf of their caller. Each is called for each frame,
// newest first, with the frame's method, its native and IL offsets, whether
// it is managed, and a slot holding a VexaMethod*; answering true stops the
// walk.
#pragma once

#include <stdint.h>

typedef struct VexaMethod VexaMethod;

extern "C" {

// The first managed frame outside any "System.Reflection" class.
bool vexa_get_executing(VexaMethod* m, int32_t native_offset, int32_t il_offset, bool managed, void* data);
// The first managed, non-wrapper frame past the one the slot names (or from
// the start when it is empty) outside the core library's "System.Reflection".
bool vexa_get_caller_no_reflection(VexaMethod* m, int32_t native_offset, int32_t il_offset, bool managed, void* data);
// The same, skipping the core library's "System" namespace too.
bool vexa_get_caller_no_system_or_reflection(VexaMethod* m, int32_t native_offset, int32_t il_offset, bool managed,
                                              void* data);

}  // extern "C"
