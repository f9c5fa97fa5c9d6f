// Frame offsets and code emission for a transformed method.
#pragma once

#include "mini/interp/transform.h"

extern "C" {
// The estimated code size in words; in unoptimised methods also places the
// variables (locals first, then the evaluation-stack area).
int compute_native_offset_estimates(TransformContext* td);
// Operands are 16-bit offsets: false when the frame's locals and stack area
// (as placed so far) reach past them.
bool interp_frame_fits(const TransformContext* td);
// Writes the final code into the InterpMethod with its frame sizes and data
// items; InvalidProgramException when the frame needs offsets beyond 16 bits.
bool interp_emit_code(TransformContext* td, InterpMethod* imethod, VexaError* error);
}
