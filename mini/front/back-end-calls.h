// What the front end asks of the optimiser and the x86-64 back end while it
// translates: the opcode decomposition that may rewrite an instruction just
// appended (overflow checks, emulated operations), whether an immediate fits
// an instruction, how a return value is stored and how call arguments are
// lowered. The back end defines them; until its pieces exist, tests and
// tools link the FakeBackend (tests/support/fake-back-end-calls.cpp).
#pragma once

#include <stdint.h>

#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

// Rewrites `ins` (already appended to cfg->cbb) into what the back end
// emits; answers the instruction whose value replaces it on the stack.
VexaInst* vexa_decompose_opcode(VexaCompile* cfg, VexaInst* ins);
// Stores `val` as the compiled method's return value.
void vexa_arch_emit_setret(VexaCompile* cfg, VexaMethod* method, VexaInst* val);
// Lowers the arguments of a call just built (not yet appended): the moves
// into argument registers and stack slots, and the call's `stack_usage`.
void vexa_arch_emit_call(VexaCompile* cfg, VexaCallInst* call);
// Expands one `outarg_vt` whose value lies at the address `src` computes:
// loads into the argument's registers or a copy to its stack slot.
void vexa_arch_emit_outarg_vt(VexaCompile* cfg, VexaInst* ins, VexaInst* src);
// The variable that holds the caller's result-buffer address when the
// compiled method returns a value type through one; null otherwise.
VexaInst* vexa_arch_vret_addr_var(VexaCompile* cfg);

#ifdef __cplusplus
}
#endif
