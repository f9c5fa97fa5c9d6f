// What the front end asks of the optimiser while it translates: the opcode
// decomposition that may rewrite an instruction just appended (overflow
// checks, emulated operations), and the cast details that the type-check
// expansion records around its casts and unbox records around its class
// check. The engine defines them (mini/engine/decompose.cpp,
// mini/engine/type-checking.cpp);
// the front end's own tests link the FakeBackend's identity decomposition
// (tests/support/fake-back-end-calls.cpp). What it asks of the x86-64 back end
// below it (how a return value is stored, how call arguments are lowered) is
// declared with that back end, in mini/amd64/arch-services.h.
#pragma once

#include <stdint.h>

#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

// Rewrites `ins` (already appended to cfg->cbb) into what the back end
// emits; answers the instruction whose value replaces it on the stack.
VexaInst* vexa_decompose_opcode(VexaCompile* cfg, VexaInst* ins);

// With the debug option "casts": record the classes of a cast (skipped for a
// null object with `null_check`), and clear the record after it.
void mini_save_cast_details(VexaCompile* cfg, VexaClass* klass, int obj_reg, bool null_check);
void mini_reset_cast_details(VexaCompile* cfg);

#ifdef __cplusplus
}
#endif
