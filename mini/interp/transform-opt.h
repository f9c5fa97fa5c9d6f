// The optimisation passes over the transform's IR, run for optimised methods
// between translation and emission: block optimisation (branch target
// propagation, removal of unreachable blocks, merging of straight-line
// blocks), constant and copy propagation with folding and dead-code removal,
// and super-instruction selection. A removed instruction becomes `nop`,
// which every later pass skips and emission drops.
#pragma once

#include "mini/interp/transform.h"

extern "C" {

// Whether the passes may rewrite this method's IR. The translation places
// values of the evaluation stack at fixed stack-area slots; the passes give
// every variable a place of its own instead (values that cross blocks are
// moved into the variables their target block expects as they are
// translated). That is sound only when no instruction reads operands by
// their place: calls, object creation and element addresses take their
// consecutive operands from the list the translation made for them; the
// instructions that have none still read consecutive slots.
bool interp_ir_optimizable(TransformContext* td);

// Runs the passes enabled in `opt` (the interpreter's optimisation bits) and
// gives every variable its own place in the frame. False, with the IR
// untouched, when the method is not optimizable or no pass is enabled.
bool interp_optimize_ir(TransformContext* td, int opt);

// Gives every variable without a place its own, and every call with an
// argument list an argument area after them (copying into new variables the
// arguments that cannot live there); sets the frame size.
void interp_allocate_optimized_places(TransformContext* td);

// Block optimisation; true when another propagation round is worthwhile.
bool interp_optimize_bblocks(TransformContext* td);
// Constant and copy propagation with folding and dead-code removal, repeated
// until nothing changes (with block optimisation after each round when
// `with_bblocks`). Leaves the use count of every variable in
// `td->local_ref_count`.
void interp_cprop(TransformContext* td, bool with_bblocks);
// Fuses instruction pairs into the combined opcodes; needs the use counts
// of propagation.
void interp_super_instructions(TransformContext* td);

// Field loads, field stores and null checks through the address of a frame
// variable taken in the same block read or write the variable itself; true
// when one was rewritten. Run before propagation, which then drops the
// addresses nothing reads.
bool interp_local_field_accesses(TransformContext* td);
// The super-instructions of small returns, null-checked field loads,
// value-type copies and floating-point compare branches; needs the use
// counts of propagation.
void interp_more_super_instructions(TransformContext* td);

// Removes the edge from `from` to `to`.
void interp_unlink_bblocks(InterpIrBlock* from, InterpIrBlock* to);
// Turns `ins` into `nop`, dropping the uses of its sources from the counts
// (when there are counts).
void interp_clear_ins(TransformContext* td, InterpIrInst* ins);
}

namespace vint {

// Opcode classes the passes share.
bool is_constant_load(int opcode);
bool is_pure_def(int opcode);
bool is_conditional_branch(int opcode);
bool is_branch_like(int opcode);
// The value of an integer constant load (false for other opcodes).
bool constant_value(const InterpIrInst* ins, int64_t* value, bool* is_i8);
// The instruction after `ins`, skipping `nop` and `il_seq_point`.
InterpIrInst* next_real(InterpIrInst* ins);
InterpIrInst* prev_real(InterpIrInst* ins);
// Number of source variables `ins` reads (0 for `ldloca.s`, whose source is
// the local whose address it takes).
int source_count(const InterpIrInst* ins);
// The compare branch taken when the comparison `compare` holds
// (`when_true`) or when it does not, for comparisons of integers
// (`floating` false) or of floating-point values (`floating` true); -1 for
// any other opcode. A floating-point comparison's false branch is the
// unordered relation, which a NaN operand takes.
int compare_branch_for(int compare, bool when_true, bool floating);
// Whether `ins` reads the consecutive operands of its argument list: one of
// its sources is the argument area's marker (the first, or for an indirect
// call the second, after the function pointer).
bool has_call_args(const InterpIrInst* ins);

}  // namespace vint
