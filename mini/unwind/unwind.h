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

#ifdef __cplusplus
extern "C" {
#endif

enum {
  DW_CFA_advance_loc = 0x40,
  DW_CFA_offset = 0x80,
  DW_CFA_restore = 0xc0,
  DW_CFA_nop = 0x00,
  DW_CFA_advance_loc1 = 0x02,
  DW_CFA_advance_loc2 = 0x03,
  DW_CFA_advance_loc4 = 0x04,
  DW_CFA_offset_extended = 0x05,
  DW_CFA_same_value = 0x08,
  DW_CFA_remember_state = 0x0a,
  DW_CFA_restore_state = 0x0b,
  DW_CFA_def_cfa = 0x0c,
  DW_CFA_def_cfa_register = 0x0d,
  DW_CFA_def_cfa_offset = 0x0e,
  DW_CFA_offset_extended_sf = 0x11,
  DW_CFA_vexa_mark_location = 0x1c,
};

// Hardware register number of the return address in ops and register arrays.
#define VEXA_UNWIND_IP_REG 16
#define VEXA_UNWIND_NUM_REGS 17

typedef struct VexaUnwindOp {
  uint8_t op;    // a DW_CFA_* code
  uint16_t reg;  // hardware register (RAX 0 ... R15 15, 16 the return address)
  int32_t val;   // offset; for saves the CFA-relative offset (negative, a multiple of 8)
  uint32_t when;  // code offset just after the instruction that caused the op
  struct VexaUnwindOp* next;
} VexaUnwindOp;

// Heap ops (freed with vexa_unwind_ops_free).
VexaUnwindOp* vexa_unwind_op_new(uint8_t op, uint16_t reg, int32_t val, uint32_t when);
// Appends op at the end of the list *head.
void vexa_unwind_ops_append(VexaUnwindOp** head, VexaUnwindOp* op);
void vexa_unwind_ops_free(VexaUnwindOp* list);

int vexa_hw_reg_to_dwarf_reg(int reg);
int vexa_dwarf_reg_to_hw_reg(int reg);
int vexa_unwind_get_dwarf_pc_reg(void);
// The ops every x86-64 frame starts with: the CFA is RSP + 8, the return
// address at CFA - 8 (a new heap list).
VexaUnwindOp* vexa_unwind_get_cie_program(void);
VexaUnwindOp* vexa_arch_get_cie_program(void);

// Encodes the list (with the mark-location extension); the caller frees the
// block with vexaeg_g_free.
uint8_t* vexa_unwind_ops_encode(VexaUnwindOp* list, uint32_t* out_len);
// Without extensions a mark-location becomes an explicit advance to its
// location, which any DWARF consumer reads correctly.
uint8_t* vexa_unwind_ops_encode_full(VexaUnwindOp* list, uint32_t* out_len, bool enable_extensions);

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
