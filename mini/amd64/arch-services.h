// Architecture services of the x86-64 back end that the rest of the code
// generator and the execution engine call: register names, processor
// features, immediates, code patching and the fast thread-local-storage probe.
#pragma once

#include <stdint.h>

#include "mini/ir/engine-services.h"

struct VexaInst;
struct VexaCompile;
struct VexaJumpInfo;

// Processor features as the back end reports them (bit 0: the set is computed).
enum VexaCPUFeatures : uint32_t {
  VEXA_CPU_INITED = 1u << 0,
  VEXA_CPU_X86_SSE = 1u << 1,
  VEXA_CPU_X86_SSE2 = 1u << 2,
  VEXA_CPU_X86_SSE3 = 1u << 5,
  VEXA_CPU_X86_SSSE3 = 1u << 6,
  VEXA_CPU_X86_SSE41 = 1u << 7,
  VEXA_CPU_X86_SSE42 = 1u << 8,
  VEXA_CPU_X86_POPCNT = 1u << 9,
  VEXA_CPU_X86_LZCNT = 1u << 13,
};

extern "C" {
// Register names: declared with the engine services (mini/ir/engine-services.h).

// What the front end asks of the back end while it translates (the front
// end's tests link tests/support/fake-back-end-calls.cpp in their place).
// Stores `val` as the compiled method's return value (the front end's `ret`).
void vexa_arch_emit_setret(VexaCompile* cfg, VexaMethod* method, VexaInst* val);
// Lowers the arguments of a call just built (not yet appended): the moves
// into argument registers and stack slots, and the call's `stack_usage`
// (call-lowering.cpp).
void vexa_arch_emit_call(VexaCompile* cfg, VexaCallInst* call);
// Expands one `outarg_vt` whose value lies at the address `src` computes:
// loads into the argument's registers or a copy to its stack slot.
void vexa_arch_emit_outarg_vt(VexaCompile* cfg, VexaInst* ins, VexaInst* src);
// The variable that holds the caller's result-buffer address when the
// compiled method returns a value type through one; null otherwise.
VexaInst* vexa_arch_vret_addr_var(VexaCompile* cfg);

// From the processor capability flags of utils/hwcap.h.
uint32_t vexa_arch_get_cpu_features(void);

// Per thread (at start-up and when a thread starts or attaches): x87
// arithmetic rounds to double precision, as managed doubles require.
void vexa_arch_cpu_init(void);

// True when the 64-bit constant fits a sign-extended 32-bit immediate and the
// debug option "single-imm-size" is off.
bool vexa_arch_is_inst_imm(int opcode, VexaInst* ins, int64_t imm);

// Retargets the instruction at code: mov r64, imm64 (after an optional REX
// prefix) gets the whole target; relative branches and calls go through
// vexa_x86_patch. The immediate of an 8-byte-aligned mov r64, imm64 is
// replaced by one atomic store, so threads executing it see the old or the new
// target.
void vexa_amd64_patch(unsigned char* code, const void* target);
// Retargets a relative branch or call (rel8 Jcc/JMP/LOOP, rel32 CALL/JMP/Jcc).
void vexa_x86_patch(unsigned char* code, const void* target);
// Applies one resolved patch record: the instruction at code + the record's
// offset is retargeted as by vexa_amd64_patch; a call rel32 that cannot reach
// first prints "TYPE: %d\n" and "V: %s\n" (the method or helper name).
void vexa_arch_patch_code_new(VexaCompile* cfg, uint8_t* code, VexaJumpInfo* ji, const void* target);

// Whether an atomic IR opcode has a native implementation (atomic AND and OR
// do not); false for every non-atomic opcode.
bool vexa_arch_opcode_supported(int opcode);

// Called first by the decomposition of each instruction: does nothing here.
void vexa_arch_decompose_opts(VexaCompile* cfg, VexaInst* ins);
// Whether a division opcode must be emulated when the back end allows
// emulated divisions: always true here.
bool vexa_arch_opcode_needs_emulation(VexaCompile* cfg, int opcode);

// Whether thread-locals can be read inline with a GS-relative load: the
// platform's getter must be one of the two recognised forms. Computed once
// (with "use-fallback-tls" the answer is false and nothing is cached).
bool vexa_arch_have_fast_tls(void);
// The GS displacement of the thread-specific-data array (valid when the
// answer above is true).
int32_t vexa_amd64_get_tls_gs_offset(void);
// The matcher itself: code begins with form A or form B; *gs_offset gets dd.
bool vexa_amd64_is_fast_tls_getter(const uint8_t* code, int32_t* gs_offset);
// Forgets the cached answer (tests).
void vexa_amd64_fast_tls_reset(void);

// What the card-marking write barrier embeds, as the collector reports it:
// the card table's base, shift and mask, the nursery's start and size-bits
// shift, and whether stores of values outside the nursery skip the marking.
// Set before the first barrier is emitted.
typedef struct VexaCardTableInfo {
  uint8_t* card_table;
  int card_shift;
  uintptr_t card_mask;
  uintptr_t nursery_start;
  int nursery_shift;
  bool nursery_check;
} VexaCardTableInfo;
void vexa_amd64_set_card_table_info(const VexaCardTableInfo* info);
// The back end's sequence-point data of a compiled body
// (mini/engine/seq-point-breakpoints.cpp).
void* vexa_arch_get_seq_point_info(uint8_t* code);
}
