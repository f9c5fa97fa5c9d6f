// Registration of generated code's unwind information with the C++ runtime's
// unwinder (libgcc), so that debuggers, backtraces and C++ exceptions see
// through frames of generated code. A debugging aid: the runtime's own stack
// walker reads the cached programs instead.
#pragma once

#include <stdint.h>

#include "mini/unwind/unwind.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaDebugFrame VexaDebugFrame;

// Describes [code, code + code_size) by the op list and registers it. The
// program is encoded without the private mark-location op (libgcc does not
// know it); the op list itself is not kept.
VexaDebugFrame* vexa_unwind_register_debug_frame(const uint8_t* code, uint32_t code_size, GSList* ops);
void vexa_unwind_deregister_debug_frame(VexaDebugFrame* frame);
// The registered .eh_frame bytes (one CIE, one FDE, the zero terminator).
const uint8_t* vexa_unwind_debug_frame_bytes(const VexaDebugFrame* frame, uint32_t* out_len);

#ifdef __cplusplus
}
#endif
