// The SIMD expansion's hooks (simd-intrinsics.h).
#include "mini/front/simd-intrinsics.h"

#include "metadata/types/class-queries.h"

// The vector expansions work on 16-byte XMM registers throughout; the type
// system learns the width here, before any class is laid out.
extern "C" void vexa_simd_intrinsics_init(void) { vexa_simd_register_size = 16; }

extern "C" VexaInst* vexa_emit_common_intrinsics(VexaCompile*, VexaMethod*, VexaMethodSignature*, VexaInst**) {
  return nullptr;
}

extern "C" VexaInst* vexa_emit_simd_field_load(VexaCompile*, VexaClassField*, VexaInst*) { return nullptr; }

extern "C" void vexa_simd_decompose_intrinsic(VexaCompile*, VexaBasicBlock*, VexaInst*) {}
