// The methods inlined into compiled code, per code range: what stack traces
// need to show a frame for each inlined call.
#pragma once

#include <stdint.h>

#include "mini/base/jit-info.h"

extern "C" {

typedef struct VexaCompile VexaCompile;

// One inlined call at a native position: the inlined method and its IL
// offset there (-1 when unknown).
typedef struct VexaInlinedFrame {
  VexaMethod* method;
  int32_t il_offset;
} VexaInlinedFrame;

// Keeps the compile's inline sites and runs for its code (nothing when
// nothing was inlined); a later record for the same code start replaces it.
void vexa_inlined_frames_register(VexaCompile* cfg, VexaJitInfo* ji);
void vexa_inlined_frames_unregister(VexaJitInfo* ji);

// The inlined calls active at `native_offset` of the code, innermost first,
// up to `max`; their number. The offset is that of a byte of the instruction
// in question, as traces and stack walks record them: a faulting
// instruction, or inside the call of a throwing or calling frame. `caller_il_offset` receives the IL offset of the
// outermost inlined call in the compiled method itself (unchanged when none).
int vexa_inlined_frames_at(VexaJitInfo* ji, int32_t native_offset, VexaInlinedFrame* frames, int max,
                           int32_t* caller_il_offset);
}
