// Calls of the core library's 128-bit vector classes translated as the
// interpreter's vector opcodes.
#pragma once

#include "mini/interp/transform.h"

extern "C" {
// Whether the call of `target` (signature `csignature`, its arguments on the
// evaluation stack) was replaced by a vector opcode or a constant; false
// leaves the stack as it was, for the call to be translated as a call.
// `newobj`: the target is a constructor run by newobj (no `this` on the
// stack; the new value is pushed).
bool interp_emit_simd_intrinsics(TransformContext* td, VexaMethod* target, VexaMethodSignature* csignature,
                                 bool newobj);
}
