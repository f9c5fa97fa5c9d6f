// Unwind information: how to find a frame's caller, as a list of unwind ops
// that the prolog and epilog emitters and the stub builders record, encoded
// into DWARF call-frame instructions (System V x86-64 register numbering,
// code alignment 1, data alignment -8), deduplicated in a process-wide cache
// and run by the stack walker with `vexa_unwind_frame`.
//
// One private op, mark-location (0x1C), starts the epilog: it resets the
// location to the epilog start, which the walker supplies from the method's
// JIT info, so the program does not depend on where the epilog lies and
// identical prologs and epilogs of different methods share one program.
// No standard consumer knows that op: programs handed to libgcc are encoded
// without extensions, with an explicit advance in its place.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "eglib/glib.h"
#include "mini/ir/compile-records.h"

#ifdef __cplusplus
extern "C" {
#endif

// Hardware register number of the return address in ops and register arrays.
#define VEXA_UNWIND_IP_REG 16
#define VEXA_UNWIND_NUM_REGS 17


// Heap ops (freed with vexa_unwind_ops_free).
VexaUnwindOp* vexa_unwind_op_new(uint8_t op, uint16_t reg, int32_t val, uint32_t when);
// Appends op at the end of the list *list.
void vexa_unwind_ops_append(GSList** list, VexaUnwindOp* op);
// Frees a list of heap ops and its cells.
void vexa_unwind_ops_free(GSList* list);

int vexa_hw_reg_to_dwarf_reg(int reg);
int vexa_dwarf_reg_to_hw_reg(int reg);
int vexa_unwind_get_dwarf_pc_reg(void);
// The ops every x86-64 frame starts with: the CFA is RSP + 8, the return
// address at CFA - 8 (a new heap list).
GSList* vexa_unwind_get_cie_program(void);
GSList* vexa_arch_get_cie_program(void);

// Encodes the list (with the mark-location extension); the caller frees the
// block with vexaeg_g_free.
uint8_t* vexa_unwind_ops_encode(GSList* list, uint32_t* out_len);
// Without extensions a mark-location becomes an explicit advance to its
// location, which any DWARF consumer reads correctly.
uint8_t* vexa_unwind_ops_encode_full(GSList* list, uint32_t* out_len, bool enable_extensions);

// Runs the program for ip and restores the caller's registers in regs
// (hardware numbering, 16 the return address) from the frame; save_locations
// (when given) receives the address each register was restored from.
// epilog_start points at the epilog start address, needed when the program
// has a mark-location. Returns false, after a message on standard error, when
// the program cannot be run.
bool vexa_unwind_frame(const uint8_t* unwind_info, uint32_t unwind_info_len, const uint8_t* code_start,
                       const uint8_t* code_end, const uint8_t* ip, uint8_t* const* epilog_start, uint64_t* regs,
                       int nregs, uint64_t** save_locations, int save_locations_len, uint8_t** out_cfa);

// The process-wide cache of unique programs.
void vexa_unwind_init(void);
uint32_t vexa_cache_unwind_info(const uint8_t* unwind_info, uint32_t unwind_info_len);
// The cached bytes (not a copy), readable without a lock.
const uint8_t* vexa_get_cached_unwind_info(uint32_t index, uint32_t* out_len);

#ifdef __cplusplus
}
#endif
