// The SIMD expansion's hooks that other passes call: its start-up, the
// target-independent expansions tried after the vector ones, the field loads
// of vector values and the per-instruction hook of the value-type pass. On
// x86-64 the vector work is all done by the call expansions of the front
// end's intrinsics (simd-vector128.cpp, simd-x86.cpp), so the hooks below
// decline everything.
#pragma once

#include "mini/ir/compile.h"

typedef struct VexaClassField VexaClassField;

#ifdef __cplusplus
extern "C" {
#endif

// Publishes the width of a SIMD register (16 bytes) for the type system's
// layout of System.Numerics.Register. Called once by JIT start-up.
void vexa_simd_intrinsics_init(void);
// Target-independent SIMD expansions of a call: none on this target (null).
VexaInst* vexa_emit_common_intrinsics(VexaCompile* cfg, VexaMethod* cmethod, VexaMethodSignature* fsig,
                                      VexaInst** args);
// A field of a vector value at `addr` (an `ldaddr`) read as a vector lane:
// null on this target, so the ordinary field load is emitted.
VexaInst* vexa_emit_simd_field_load(VexaCompile* cfg, VexaClassField* field, VexaInst* addr);
// The value-type pass's hook for every instruction of every block: nothing
// to lower on this target.
void vexa_simd_decompose_intrinsic(VexaCompile* cfg, VexaBasicBlock* bb, VexaInst* ins);

#ifdef __cplusplus
}
#endif
