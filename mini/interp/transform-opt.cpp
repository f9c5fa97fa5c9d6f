// What the optimisation passes share, the test of whether a method's IR may
// be optimised, the order of the passes and the frame places of an
// optimised method.
#include <string.h>

#include "mini/interp/interp-internals.h"
#include "mini/interp/interp-opcodes.h"
#include "mini/interp/transform-opt.h"

namespace vint {

bool is_constant_load(int opcode) {
  return (opcode >= VINT_LDC_I4_M1 && opcode <= VINT_LDC_I8);
}

bool is_pure_def(int opcode) {
  return is_constant_load(opcode) || opcode == VINT_LDC_R4 || opcode == VINT_LDC_R8 || opcode == VINT_MOV_4 ||
         opcode == VINT_MOV_8 || opcode == VINT_MOV_VT || opcode == VINT_VEXA_LDPTR || opcode == VINT_BOX;
}

// Tests two runs of consecutive opcodes, the zero tests of one source and the comparisons of two,
// so both depend on the opcode order. Fuser::fuse_polling depends on it too: it takes (op -
// VINT_BEQ_I4) / 4 as the relation and the remainder as the operand type.
bool is_conditional_branch(int opcode) {
  return (opcode >= VINT_BRFALSE_I4 && opcode <= VINT_BRTRUE_I8) || (opcode >= VINT_BEQ_I4 && opcode <= VINT_BLT_UN_R8);
}

// Returns are not in this list, so a false answer does not mean that control reaches the next
// instruction.
bool is_branch_like(int opcode) {
  return opcode == VINT_BR || opcode == VINT_LEAVE_CHECK || opcode == VINT_CALL_HANDLER || opcode == VINT_SWITCH ||
         is_conditional_branch(opcode);
}

// Sets is_i8 from the width of the load, not from the size of the number; Fuser::fuse picks the
// 32-bit or 64-bit return from it. On failure value is left as it was, so callers must test the
// result first.
bool constant_value(const InterpIrInst* ins, int64_t* value, bool* is_i8) {
  int op = ins->opcode;
  *is_i8 = false;
  // These loads carry no data: the constant is the distance from VINT_LDC_I4_0, so VINT_LDC_I4_8
  // gives 8. The short forms below hold a 16-bit word that must be read as signed: 0xFFFF is -1,
  // not 65535.
  if (op >= VINT_LDC_I4_M1 && op <= VINT_LDC_I4_8) {
    *value = op - VINT_LDC_I4_0;
  } else if (op == VINT_LDC_I4_S) {
    *value = static_cast<int16_t>(ins->data[0]);
  } else if (op == VINT_LDC_I4) {
    *value = vint_read32(ins->data);
  } else if (op == VINT_LDC_I8_0) {
    *value = 0;
    *is_i8 = true;
  } else if (op == VINT_LDC_I8_S) {
    *value = static_cast<int16_t>(ins->data[0]);
    *is_i8 = true;
  } else if (op == VINT_LDC_I8) {
    *value = vint_read64(ins->data);
    *is_i8 = true;
  } else {
    return false;
  }
  return true;
}

// Starts after ins itself and returns null when the list runs out; it does not go on into the next
// block.
InterpIrInst* next_real(InterpIrInst* ins) {
  for (ins = ins->next; ins && (ins->opcode == VINT_NOP || ins->opcode == VINT_IL_SEQ_POINT); ins = ins->next) {
  }
  return ins;
}

// Lets Fuser::fuse_polling find a safepoint even when definitions already fused into nops lie
// between it and the branch.
InterpIrInst* prev_real(InterpIrInst* ins) {
  for (ins = ins->prev; ins && (ins->opcode == VINT_NOP || ins->opcode == VINT_IL_SEQ_POINT); ins = ins->prev) {
  }
  return ins;
}

// VINT_LDLOCA_S reports no sources whatever the table says, so the loops that adjust reference
// counts by this number leave its operand alone.
int source_count(const InterpIrInst* ins) {
  return ins->opcode == VINT_LDLOCA_S ? 0 : vexa_interp_op_sregs[ins->opcode];
}

// Gives the branch that replaces a comparison and the zero test of its result, or -1 if there is
// none or the operand class differs from floating. For example, VINT_CGT_I4 with when_true false
// gives VINT_BLE_I4.
int compare_branch_for(int compare, bool when_true, bool floating) {
  struct Row {
    int compare, on_true, on_false;
    bool floating;
  };
  // For floats the opposite of an ordered relation is the unordered form. With a NaN, VINT_CGT_R8
  // yields 0, so its on_false branch must be taken: VINT_BLE_UN_R8 does that, VINT_BLE_R8 would
  // fall through. In the integer rows UN means unsigned, and both branches keep the signedness of
  // the comparison.
  static constexpr Row kRows[] = {
      {VINT_CEQ_I4, VINT_BEQ_I4, VINT_BNE_UN_I4, false},       {VINT_CEQ_I8, VINT_BEQ_I8, VINT_BNE_UN_I8, false},
      {VINT_CNE_I4, VINT_BNE_UN_I4, VINT_BEQ_I4, false},       {VINT_CNE_I8, VINT_BNE_UN_I8, VINT_BEQ_I8, false},
      {VINT_CGT_I4, VINT_BGT_I4, VINT_BLE_I4, false},          {VINT_CGT_I8, VINT_BGT_I8, VINT_BLE_I8, false},
      {VINT_CGE_I4, VINT_BGE_I4, VINT_BLT_I4, false},          {VINT_CGE_I8, VINT_BGE_I8, VINT_BLT_I8, false},
      {VINT_CLT_I4, VINT_BLT_I4, VINT_BGE_I4, false},          {VINT_CLT_I8, VINT_BLT_I8, VINT_BGE_I8, false},
      {VINT_CLE_I4, VINT_BLE_I4, VINT_BGT_I4, false},          {VINT_CLE_I8, VINT_BLE_I8, VINT_BGT_I8, false},
      {VINT_CGT_UN_I4, VINT_BGT_UN_I4, VINT_BLE_UN_I4, false}, {VINT_CGT_UN_I8, VINT_BGT_UN_I8, VINT_BLE_UN_I8, false},
      {VINT_CGE_UN_I4, VINT_BGE_UN_I4, VINT_BLT_UN_I4, false}, {VINT_CGE_UN_I8, VINT_BGE_UN_I8, VINT_BLT_UN_I8, false},
      {VINT_CLT_UN_I4, VINT_BLT_UN_I4, VINT_BGE_UN_I4, false}, {VINT_CLT_UN_I8, VINT_BLT_UN_I8, VINT_BGE_UN_I8, false},
      {VINT_CLE_UN_I4, VINT_BLE_UN_I4, VINT_BGT_UN_I4, false}, {VINT_CLE_UN_I8, VINT_BLE_UN_I8, VINT_BGT_UN_I8, false},
      {VINT_CEQ_R4, VINT_BEQ_R4, VINT_BNE_UN_R4, true},        {VINT_CEQ_R8, VINT_BEQ_R8, VINT_BNE_UN_R8, true},
      {VINT_CNE_R4, VINT_BNE_UN_R4, VINT_BEQ_R4, true},        {VINT_CNE_R8, VINT_BNE_UN_R8, VINT_BEQ_R8, true},
      {VINT_CGT_R4, VINT_BGT_R4, VINT_BLE_UN_R4, true},        {VINT_CGT_R8, VINT_BGT_R8, VINT_BLE_UN_R8, true},
      {VINT_CGE_R4, VINT_BGE_R4, VINT_BLT_UN_R4, true},        {VINT_CGE_R8, VINT_BGE_R8, VINT_BLT_UN_R8, true},
      {VINT_CLT_R4, VINT_BLT_R4, VINT_BGE_UN_R4, true},        {VINT_CLT_R8, VINT_BLT_R8, VINT_BGE_UN_R8, true},
      {VINT_CLE_R4, VINT_BLE_R4, VINT_BGT_UN_R4, true},        {VINT_CLE_R8, VINT_BLE_R8, VINT_BGT_UN_R8, true},
      {VINT_CGT_UN_R4, VINT_BGT_UN_R4, VINT_BLE_R4, true},     {VINT_CGT_UN_R8, VINT_BGT_UN_R8, VINT_BLE_R8, true},
      {VINT_CLT_UN_R4, VINT_BLT_UN_R4, VINT_BGE_R4, true},     {VINT_CLT_UN_R8, VINT_BLT_UN_R8, VINT_BGE_R8, true},
  };
  for (const Row& row : kRows)
    if (row.compare == compare) return row.floating == floating ? (when_true ? row.on_true : row.on_false) : -1;
  return -1;
}

bool has_call_args(const InterpIrInst* ins) {
  int n = source_count(ins);
  // The bound of 3 keeps the index within the sregs slots, whatever count the table gives.
  for (int i = 0; i < n && i < 3; i++)
    if (ins->sregs[i] == VINT_CALL_ARGS_SREG) return true;
  return false;
}

}  // namespace vint

namespace {

bool has_listed_args(const InterpIrInst* ins);

// Instructions that read or write frame places other than their operands.
bool reads_by_place(const InterpIrInst* ins) {
  // Must come first: opcodes such as VINT_CALL are also in the switch below, and with a list they
  // must not rule the method out, since use_arg_lists rewrites them.
  if (has_listed_args(ins)) return false;
  if (vint::has_call_args(ins) || (ins->flags & INTERP_INST_FLAG_CALL)) return true;
  switch (ins->opcode) {
    case VINT_CALL:
    case VINT_CALLVIRT_FAST:
    case VINT_CALL_DELEGATE:
    case VINT_CALLI:
    case VINT_CALLI_NAT:
    case VINT_CALLI_NAT_DYNAMIC:
    case VINT_CALLI_NAT_FAST:
    case VINT_TAILCALL_VIRT:
    case VINT_VEXA_ICALL:
    case VINT_VEXA_JIT_CALL:
    case VINT_VEXA_JIT_CALL2:
    case VINT_VEXA_NEWOBJ:
    case VINT_NEWOBJ_STRING_UNOPT:
    case VINT_NEWOBJ_SLOW:
    case VINT_NEWOBJ_ARRAY:
    case VINT_NEWOBJ_STRING:
    case VINT_NEWOBJ:
    case VINT_NEWOBJ_INLINED:
    case VINT_NEWOBJ_VT:
    case VINT_NEWOBJ_VT_INLINED:
    case VINT_LDELEMA:
    case VINT_LDELEMA_TC:
    case VINT_SIMD_V128_I1_CREATE:
    case VINT_SIMD_V128_I2_CREATE:
    case VINT_SIMD_V128_I4_CREATE:
    case VINT_SIMD_V128_I8_CREATE:
    case VINT_JMP:
      return true;
    // The flagged moves are harmless here because use_arg_lists clears them before any pass runs.
    case VINT_MOV_STACK_UNOPT:
      return !(ins->flags & INTERP_INST_FLAG_UNOPT_ARG_MOVE);
    default:
      return false;
  }
}

// Calls whose arguments the translation listed pass them in an argument
// area of their own; the rest read them at their stack places. Array
// creation and element addresses read their lengths or indices the same way.
bool has_listed_args(const InterpIrInst* ins) {
  switch (ins->opcode) {
    case VINT_CALL:
    case VINT_CALLVIRT_FAST:
    case VINT_CALL_DELEGATE:
    case VINT_CALLI:
    case VINT_CALLI_NAT:
    case VINT_CALL_VARARG:
    case VINT_TAILCALL:
    case VINT_TAILCALL_VIRT:
    case VINT_VEXA_JIT_CALL:
    case VINT_NEWOBJ:
    case VINT_NEWOBJ_SLOW:
    case VINT_NEWOBJ_VT:
    case VINT_NEWOBJ_ARRAY:
    case VINT_LDELEMA:
    case VINT_LDELEMA_TC:
      return ins->info.call_info != nullptr;
    default:
      return false;
  }
}

// The source that names the argument area: an indirect call's first source
// is its function pointer.
int args_source(const InterpIrInst* ins) {
  return ins->opcode == VINT_CALLI || ins->opcode == VINT_CALLI_NAT ? 1 : 0;
}

// Object creation writes its result before the constructor runs: the
// result may not lie where the constructor's frame does.
bool writes_result_first(const InterpIrInst* ins) {
  return ins->opcode == VINT_NEWOBJ || ins->opcode == VINT_NEWOBJ_SLOW || ins->opcode == VINT_NEWOBJ_VT;
}

// Needs a method that interp_ir_optimizable accepted. Once the aligning moves are gone the old
// stack places no longer serve the calls, so the frame places must be assigned anew afterwards.
void use_arg_lists(TransformContext* td) {
  for (InterpIrBlock* bb = td->entry_bb; bb; bb = bb->next_bb)
    for (InterpIrInst* ins = bb->first_ins; ins; ins = ins->next) {
      // The moves that aligned arguments at their stack places (the only
      // ones an optimisable method has): the argument areas are aligned.
      if (ins->opcode == VINT_MOV_STACK_UNOPT) interp_clear_ins(td, ins);
      // An instruction that already names the argument area is skipped, so a second walk changes
      // nothing.
      if (has_listed_args(ins) && !vint::has_call_args(ins)) {
        ins->sregs[args_source(ins)] = VINT_CALL_ARGS_SREG;
        ins->flags |= INTERP_INST_FLAG_CALL;
        if (writes_result_first(ins)) td->vars[ins->dreg].flags |= INTERP_LOCAL_FLAG_NOT_CALL_ARG;
      }
    }
}

}  // namespace

extern "C" {

// A single instruction that reads by place rejects the whole method. Nothing is modified, so the
// caller can still use the IR as it was.
bool interp_ir_optimizable(TransformContext* td) {
  if (td->flags & TD_FLAG_HAS_INVALID_CODE) return false;
  for (InterpIrBlock* bb = td->entry_bb; bb; bb = bb->next_bb) {
    for (InterpIrInst* ins = bb->first_ins; ins; ins = ins->next)
      if (reads_by_place(ins)) return false;
  }
  return true;
}

// Removes at most one entry on each side and fills the gap with the last one, so order is not
// kept: removing A from A, B, C leaves C, B. A loop over these arrays that unlinks must look at
// the same index again.
void interp_unlink_bblocks(InterpIrBlock* from, InterpIrBlock* to) {
  for (int i = 0; i < from->out_count; i++) {
    if (from->out_bb[i] != to) continue;
    from->out_bb[i] = from->out_bb[--from->out_count];
    break;
  }
  for (int i = 0; i < to->in_count; i++) {
    if (to->in_bb[i] != from) continue;
    to->in_bb[i] = to->in_bb[--to->in_count];
    break;
  }
}

// The instruction stays linked as a nop, so a walk standing on it can go on. The count of its
// result is not touched; Fuser::drop_def resets that itself. When Fuser::take_sources has run
// before, a source goes from 1 to 2 and back to 1 here, as its use has only moved.
void interp_clear_ins(TransformContext* td, InterpIrInst* ins) {
  if (td->local_ref_count) {
    // Has to be read before the opcode changes, because the number of sources is looked up by
    // opcode.
    int n = vint::source_count(ins);
    for (int i = 0; i < n; i++)
      if (ins->sregs[i] >= 0 && td->local_ref_count[ins->sregs[i]] > 0) td->local_ref_count[ins->sregs[i]]--;
  }
  ins->opcode = VINT_NOP;
  ins->dreg = -1;
  ins->sregs[0] = ins->sregs[1] = ins->sregs[2] = -1;
}

// Returns false with the IR unchanged, or true once it is rewritten and its places are assigned.
bool interp_optimize_ir(TransformContext* td, int opt) {
  bool bblocks = opt & INTERP_OPT_BBOPT;
  bool cprop = opt & INTERP_OPT_CPROP;
  // Asking for super-instructions without copy propagation has no effect.
  bool super = cprop && (opt & INTERP_OPT_SUPER_INSTRUCTIONS);
  if (!(bblocks || cprop) || !interp_ir_optimizable(td)) return false;
  use_arg_lists(td);
  if (bblocks) interp_optimize_bblocks(td);
  if (cprop) {
    int64_t start = vexa_100ns_ticks();
    interp_local_field_accesses(td);
    interp_cprop(td, bblocks);
    td->stats.cprop_time += vexa_100ns_ticks() - start;
  }
  if (super) {
    int64_t start = vexa_100ns_ticks();
    interp_super_instructions(td);
    interp_more_super_instructions(td);
    td->stats.super_instructions_time += vexa_100ns_ticks() - start;
  }
  td->flags |= TD_FLAG_OPTIMIZED;
  // Comes after all rewriting: fusing makes a later instruction read the sources of an earlier
  // one, so variables may be needed for longer than before.
  interp_allocate_optimized_places(td);
  return true;
}
}
