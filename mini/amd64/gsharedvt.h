// Calls between ordinary code and gsharedvt code on x86-64. Both sides of a
// transition are seen as arrays of 8-byte slots: 0-5 the integer argument
// registers RDI, RSI, RDX, RCX, R8, R9; 6-13 XMM0-XMM7 (low 8 bytes); then
// the stack. In the caller's area slot 14 is the trampoline's saved RBP,
// slot 15 the return address and slots from 16 the caller's stack
// arguments; in the callee's area the outgoing stack arguments start at
// slot 14. A plan, computed once per signature pair and direction, lists
// the slot moves; the trampoline carries them out on each call.
#pragma once

#include <stdint.h>

#include "metadata/loader/types.h"
#include "mini/amd64/calling-convention.h"

extern "C" {

typedef struct VexaMemoryManager VexaMemoryManager;

// How an argument slot is moved (bits 16-23 of a move's source word).
enum {
  GSHAREDVT_ARG_NONE = 0,             // copy the word
  GSHAREDVT_ARG_BYVAL_TO_BYREF = 1,   // pass the address of the caller's slot
  GSHAREDVT_ARG_BYREF_TO_BYVAL = 2,   // copy slot-count words from the address in the slot
  GSHAREDVT_ARG_BYREF_TO_BYVAL_I1 = 3,
  GSHAREDVT_ARG_BYREF_TO_BYVAL_U1 = 4,
  GSHAREDVT_ARG_BYREF_TO_BYVAL_I2 = 5,
  GSHAREDVT_ARG_BYREF_TO_BYVAL_U2 = 6,
  GSHAREDVT_ARG_BYREF_TO_BYVAL_I4 = 7,
  GSHAREDVT_ARG_BYREF_TO_BYVAL_U4 = 8,
};

// How the result is carried back.
enum {
  GSHAREDVT_RET_NONE = 0,
  GSHAREDVT_RET_I1 = 1,
  GSHAREDVT_RET_U1 = 2,
  GSHAREDVT_RET_I2 = 3,
  GSHAREDVT_RET_U2 = 4,
  GSHAREDVT_RET_I4 = 5,
  GSHAREDVT_RET_U4 = 6,
  GSHAREDVT_RET_IREG = 7,
  GSHAREDVT_RET_IREGS_1 = 8,
  GSHAREDVT_RET_R8 = 9,
};

typedef struct GSharedVtCallPlan {
  void* target;               // the code of a direct call
  int32_t ret_conversion;     // GSHAREDVT_RET_*
  int32_t vret_reg_slot;      // slot of the gsharedvt side's result-address register, -1 when none
  int32_t vret_slot;          // callee-area slot reserved for a variable-size result, -1 when none
  int32_t callee_stack_size;  // bytes of outgoing stack area, a multiple of 16
  int32_t move_count;
  // -1 direct; -2 through the delegate's invoke-code word of the object in
  // slot 0; else the byte offset of the vtable slot of the object in slot 0.
  int32_t virtual_offset;
  int32_t is_indirect;  // the target arrives in R10
  int32_t is_in;        // ordinary caller -> gsharedvt callee (1), or the reverse (0)
  // move_count pairs: {source slot | conversion << 16 | slot count << 24, destination slot}.
  int32_t moves[];
} GSharedVtCallPlan;

// The plan for calls from sig (ordinary) to gsig (gsharedvt) when in, else
// the reverse; allocated in the memory manager (on the heap without one).
GSharedVtCallPlan* vexa_arch_get_gsharedvt_call_info(VexaMemoryManager* mem_manager, void* addr,
                                                     VexaMethodSignature* normal_sig,
                                                     VexaMethodSignature* gsharedvt_sig, int gsharedvt_in,
                                                     int32_t vcall_offset, int calli);
// The slots of one placement (source or destination area); *out_slots is on
// the heap, freed by the caller.
int get_arg_slots(ArgInfo* ainfo, int** out_slots, int is_source_argument);
// The run-time half of the trampoline: moves the arguments from the caller's
// area into the callee's and returns the address to call.
void* vexa_amd64_start_gsharedvt_call(GSharedVtCallPlan* info, uint64_t* caller, uint64_t* callee,
                                      void* mrgctx_reg);
}
