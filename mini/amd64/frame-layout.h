// The x86-64 frame of a compiled method and the questions the compile
// driver asks the back end before code generation: which variables and
// callee-saved registers the global allocator may use, whether the method
// runs without a frame pointer, and where every argument, local and the
// return value live in the frame.
//
// With a frame pointer (offsets from RBP, downwards): incoming stack
// arguments at RBP + 16 + their plan offset, the return address, the caller's
// RBP, the callee-saved register slots (lowest-numbered register lowest), the
// return-value or return-buffer slot, the locals, the homes of arguments that
// arrive in registers, the spill slots, and the parameter area at RSP.
// Without one (offsets from RSP, upwards): the save slots at RSP + 0, then the
// same areas in the same order, padding, and the return address at RSP +
// frame_alloc_size. The frame is 16-byte aligned at every call site.
#pragma once

#include <stdbool.h>

#include "eglib/glib.h"
#include "mini/amd64/calling-convention.h"
#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

// The callee-saved integer registers: RBX, RBP, R12-R15.
#define VEXA_AMD64_CALLEE_SAVED_MASK 0xf028u
// Saved by every method that keeps a last-managed-frame record, so that the
// unwinder can restore them from the frame: RBX, R12-R15.
#define VEXA_AMD64_LMF_SAVED_MASK 0xf008u
// The words of an LMF record the prolog and calls write: the saved RBP and
// the stack pointer (after the previous-record link at 0).
#define VEXA_AMD64_LMF_RBP_OFFSET 8
#define VEXA_AMD64_LMF_RSP_OFFSET 16

// The back end's part of a compile (`cfg->arch`).
typedef struct {
  int32_t omit_fp;
  int32_t omit_fp_decided;
  int32_t save_area_offset;
  int32_t frame_alloc_size;
  uint32_t saved_int_regs;
  CallInfo* call_info;
  VexaInst* vret_addr_home;
  VexaInst* seq_point_info_home;
  VexaInst* ss_tramp_home;
  VexaInst* bp_tramp_home;
  // What the driver tells the back end about the method.
  VexaMethodSignature* signature;
  int32_t keeps_lmf;        // the method keeps a last-managed-frame record
  int32_t disable_omit_fp;  // the compile forbids running without a frame pointer
  // XMM registers variables hold across blocks, and the frame area (16 bytes
  // each, in register order) where a safepoint poll keeps them over its call.
  uint32_t global_xmm_regs;
  int32_t xmm_save_offset;
} VexaCompileArch;

// Gives XMM registers to the double, float and SIMD locals whose live range
// meets no call (this ABI keeps no XMM register over a call), by linear scan
// over XMM8-XMM14; records them in the record and the local allocator's state.
// Runs after liveness, before the frame's slots are placed.
void vexa_arch_allocate_global_xmm_vars(VexaCompile* cfg);
// Creates the unit's back-end record for a method of this signature.
VexaCompileArch* vexa_arch_compile_init(VexaCompile* cfg, VexaMethodSignature* sig, bool keeps_lmf);
VexaCompileArch* vexa_compile_arch(VexaCompile* cfg);

// The plan of the method's own signature, made once (null after a failed
// plan: the compile is then failed).
CallInfo* vexa_arch_method_call_info(VexaCompile* cfg);
// Extra variables: the return-buffer address, the LMF flags.
void vexa_arch_create_vars(VexaCompile* cfg);
void vexa_arch_compute_omit_fp(VexaCompile* cfg);
// R15, R14, R13, R12, RBX, then RBP without a frame pointer (a list of register numbers).
GList* vexa_arch_get_global_int_regs(VexaCompile* cfg);
// Register-sized locals and arguments that are neither volatile, address-taken
// nor dead and whose first use lies before their last, sorted by first use
// (a list of VexaMethodVar*).
GList* vexa_arch_get_allocatable_int_vars(VexaCompile* cfg);
// Lays out the frame after global register allocation: save area, return
// slot, locals, argument homes; the frame-size counter (`stack_offset`) ends
// below them.
void vexa_arch_allocate_vars(VexaCompile* cfg);
// The bytes the prolog subtracts from RSP for the current frame-size counter.
int32_t vexa_arch_frame_alloc_size(VexaCompile* cfg);

#ifdef __cplusplus
}
#endif
