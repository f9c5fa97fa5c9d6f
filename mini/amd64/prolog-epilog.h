// The prolog and epilog of x86-64 methods, on the frame mini/amd64/
// frame-layout.h lays out, with the unwind ops that describe them, and the
// dynamic stack allocation of `localloc`.
//
// Stack pages are touched in order: a frame larger than a page is probed
// page by page from the top before RSP moves, and `localloc` moves RSP one
// page at a time, touching each, so that a stack overflow always faults on
// the guard page below the stack (the stack-overflow path) instead of
// jumping over it into other memory.
#pragma once

#include <stdint.h>

#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

// The longest epilog, and what a method keeping an LMF adds to it.
#define VEXA_AMD64_MAX_EPILOG_SIZE 50
#define VEXA_AMD64_LMF_EPILOG_EXTRA 256
#define VEXA_AMD64_PAGE_SIZE 4096

// The cells sequence points read: the single-step trampoline while the
// debugger steps, the breakpoint trampoline (null when unused). The prolog of
// a method with sequence points stores their addresses in its frame.
extern void* ss_trampoline;
extern void* bp_trampoline;

// Allocates the unit's code buffer and emits the prolog; returns the position after it.
uint8_t* vexa_arch_emit_prolog(VexaCompile* cfg);
// Appends the epilog at the current code length.
void vexa_arch_emit_epilog(VexaCompile* cfg);
// The stack allocation of a localloc-style instruction: the size in bytes is
// in its first source, which keeps its value; the block is rounded up to 16
// bytes and zeroed when the instruction carries VEXA_INST_INIT. RSP ends at
// the new memory; the caller adds the parameter area for the result.
uint8_t* vexa_emit_stack_alloc(VexaCompile* cfg, uint8_t* code, VexaInst* ins);
// The epilog size the stack walker is given: from the epilog start to the end
// of the code, so that code placed after the epilog (throw sequences, the
// constant pool) does not move the computed epilog start. Call once the code
// is complete.
int32_t vexa_arch_walker_epilog_size(VexaCompile* cfg);

#ifdef __cplusplus
}
#endif
