// Calls of core-library methods the interpreter implements itself.
#pragma once

#include "mini/interp/transform.h"

extern "C" {
// Whether `target` is an intrinsic. Either the replacement is emitted here
// (true; the IL cursor is past the call), or false is returned with
// `out_opcode` the single opcode that replaces the call (its sources the
// call's arguments, its destination the call's result), or -1 when the
// method is no intrinsic.
bool interp_handle_intrinsics(TransformContext* td, VexaMethod* target, VexaClass* constrained,
                              VexaMethodSignature* csignature, bool readonly, int* out_opcode);
}
