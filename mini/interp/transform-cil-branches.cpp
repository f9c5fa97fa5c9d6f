// Branches, compare branches, switch and ret.
#include "mini/interp/transform-cil-internal.h"

#include "mini/engine/interp-trace-hooks.h"

namespace vexa_interp_cil {

namespace {

// CIL compare branches in CIL order, and their interpreter bases.
const int kCompareBranches[][2] = {
    {CEE_BEQ, VINT_BEQ_I4},       {CEE_BGE, VINT_BGE_I4},       {CEE_BGT, VINT_BGT_I4},
    {CEE_BLE, VINT_BLE_I4},       {CEE_BLT, VINT_BLT_I4},       {CEE_BNE_UN, VINT_BNE_UN_I4},
    {CEE_BGE_UN, VINT_BGE_UN_I4}, {CEE_BGT_UN, VINT_BGT_UN_I4}, {CEE_BLE_UN, VINT_BLE_UN_I4},
    {CEE_BLT_UN, VINT_BLT_UN_I4},
};

}  // namespace

int Translator::branch_target(Reader& r, bool is_short) {
  int32_t delta = is_short ? r.read<int8_t>() : r.read<int32_t>();
  return static_cast<int>(td_->ip - td_->il_code) + delta;
}

// Unconditional, conditional and compare branches, switch and ret.
bool Translator::branch_op(int op, Reader& r) {
  switch (op) {
    case CEE_BR_S:
    case CEE_BR: return branch(branch_target(r, op == CEE_BR_S), false, VINT_BR, 0);
    case CEE_BRFALSE_S:
    case CEE_BRFALSE:
    case CEE_BRTRUE_S:
    case CEE_BRTRUE: {
      int target = branch_target(r, op == CEE_BRFALSE_S || op == CEE_BRTRUE_S);
      if (!pop_needs(1)) return true;
      int form = form_of(td_->sp[-1].type);
      if (form < 0 || form > 1) return invalid(), true;
      int base = op == CEE_BRFALSE_S || op == CEE_BRFALSE ? VINT_BRFALSE_I4 : VINT_BRTRUE_I4;
      return branch(target, true, base + form, 1);
    }
    case CEE_SWITCH: return do_switch(r);
    case CEE_RET: return ret();
    default: break;
  }
  for (const auto& row : kCompareBranches) {
    bool is_short = op == row[0] - (CEE_BEQ - CEE_BEQ_S);
    if (op != row[0] && !is_short) continue;
    int target = branch_target(r, is_short);
    if (!pop_needs(2)) return true;
    bool mismatch;
    int form = unify(td_, td_->method, &mismatch);
    if (mismatch) return invalid(), true;
    return branch(target, true, row[1] + form, 2);
  }
  return not_yet(vexa_opcode_name(op));
}

bool Translator::branch(int target, bool conditional, int opcode, int pops) {
  int next = static_cast<int>(td_->ip - td_->il_code);
  if (!pop_needs(pops)) return true;
  int sources[2] = {-1, -1};
  for (int i = 0; i < pops; i++) sources[i] = td_->sp[i - pops].var;
  td_->sp -= pops;
  if (conditional && next >= td_->code_size) return not_yet("a conditional branch that falls off the body");
  InterpIrBlock* target_bb = td_->offset_to_bb[target];
  if (target <= td_->current_il_offset && vexa_threads_suspend_policy() != VEXA_THREADS_SUSPEND_FULL_PREEMPTIVE)
    interp_add_ins(td_, VINT_SAFEPOINT);
  if (target <= td_->current_il_offset) mark_patchpoint(target_bb);
  link_and_record(target_bb);
  if (target == next) {
    if (conditional) interp_add_ins(td_, VINT_NOP);
  } else {
    InterpIrInst* ins = interp_add_ins(td_, opcode);
    for (int i = 0; i < pops; i++) ins->sregs[i] = sources[i];
    ins->info.target_bb = target_bb;
  }
  if (!conditional) falls_through_ = false;
  return true;
}

// A loop head reached by a backward branch with an empty stack is where a
// running frame may move to the optimised copy: the unoptimised code counts
// there, the optimised code records where the same block starts. Inlined
// code never moves. The frame's data-stack blocks (localloc, the copied-out
// variable arguments) belong to the frame record, which stays; what points
// at them lies in IL locals or the method-wide argument-list variable, at
// the same offsets in both versions.
void Translator::mark_patchpoint(InterpIrBlock* target_bb) {
  if (td_->sp != td_->stack || td_->inline_depth) return;
  if (td_->rtm->vararg && td_->arglist_var < 0) return;
  // The block's IL offset names the place in both versions of the method.
  if (target_bb->il_offset < 0 || target_bb->il_offset > INT16_MAX) return;
  if (!td_->rtm->optimized)
    target_bb->flags |= INTERP_BB_EMIT_PATCHPOINT;
  else if (td_->flags & TD_FLAG_TIERING)
    target_bb->flags |= INTERP_BB_PATCHPOINT_DATA;
}

bool Translator::do_switch(Reader& r) {
  uint32_t n = r.read<uint32_t>();
  if (!pop_needs(1)) return true;
  if (td_->sp[-1].type != STACK_TYPE_I4) return invalid(), true;
  int selector = td_->sp[-1].var;
  td_->sp--;
  const uint8_t* targets = td_->ip;
  td_->ip += 4 * static_cast<size_t>(n);
  int next = static_cast<int>(td_->ip - td_->il_code);
  InterpIrInst* ins = interp_add_ins_explicit(td_, VINT_SWITCH, 4 + 2 * static_cast<int>(n));
  ins->sregs[0] = selector;
  vint_write32(ins->data, static_cast<int32_t>(n));
  auto** table = static_cast<InterpIrBlock**>(interp_alloc0(td_, sizeof(InterpIrBlock*) * (n ? n : 1)));
  for (uint32_t i = 0; i < n; i++) {
    int32_t delta;
    memcpy(&delta, targets + 4 * i, 4);
    table[i] = td_->offset_to_bb[next + delta];
    link_and_record(table[i]);
  }
  ins->info.target_bb_table = table;
  return true;
}

bool Translator::ret() {
  if (inlining()) return inlined_ret();
  VexaType* rtype = vexa_type_get_underlying_type(sig_->ret);
  int vint = vexa_vint_type(rtype);
  // Leave events: the trace's (bit 0) and the profiler's method-leave event
  // (bit 1), before the return.
  const int traced = (vexa_interp_trace_selects(td_->method) ? 1 : 0) | (td_->rtm->prof_flags & INTERP_PROF_LEAVE ? 2 : 0);
  if (vint == VINT_TYPE_VOID) {
    if (height() != 0) return invalid(), true;
    add_sdb_exit_point();
    if (traced) interp_add_ins(td_, VINT_PROF_EXIT_VOID)->data[0] = static_cast<uint16_t>(traced);
    interp_add_ins(td_, td_->flags & TD_FLAG_HAS_LOCALLOC ? VINT_RET_VOID_LOCALLOC : VINT_RET_VOID);
    falls_through_ = false;
    return true;
  }
  if (!pop_needs(1)) return true;
  int have = td_->sp[-1].type;
  if (have == STACK_TYPE_I4 && vint == VINT_TYPE_I8 && !vexa_type_is_byref_internal(rtype))
    emit_unop(rtype->type == VEXA_TYPE_U ? VINT_CONV_I8_U4 : VINT_CONV_I8_I4, STACK_TYPE_I8);
  else if (have == STACK_TYPE_R8 && vint == VINT_TYPE_R4)
    emit_unop(VINT_CONV_R4_R8, STACK_TYPE_R4);
  else if (have == STACK_TYPE_R4 && vint == VINT_TYPE_R8)
    emit_unop(VINT_CONV_R8_R4, STACK_TYPE_R8);
  int opcode;
  switch (vint) {
    case VINT_TYPE_I1: opcode = VINT_RET_I1; break;
    case VINT_TYPE_U1: opcode = VINT_RET_U1; break;
    case VINT_TYPE_I2: opcode = VINT_RET_I2; break;
    case VINT_TYPE_U2: opcode = VINT_RET_U2; break;
    case VINT_TYPE_VT: opcode = VINT_RET_VT; break;
    default: opcode = VINT_RET; break;
  }
  if (td_->flags & TD_FLAG_HAS_LOCALLOC) {
    // The releasing returns have no narrowing forms: the value is narrowed first.
    static const int kNarrow[] = {VINT_MOV_I4_I1, VINT_MOV_I4_U1, VINT_MOV_I4_I2, VINT_MOV_I4_U2};
    if (vint <= VINT_TYPE_U2) {
      InterpIrInst* narrow = interp_add_ins(td_, kNarrow[vint]);
      narrow->dreg = narrow->sregs[0] = td_->sp[-1].var;
    }
    opcode = opcode == VINT_RET_VT ? VINT_RET_VT_LOCALLOC : VINT_RET_LOCALLOC;
  }
  add_sdb_exit_point();
  if (traced) {
    // The trace's leave line reads the result where the value lies.
    InterpIrInst* exit = interp_add_ins(td_, VINT_PROF_EXIT);
    exit->sregs[0] = td_->sp[-1].var;
    exit->data[0] = static_cast<uint16_t>(traced);
  }
  InterpIrInst* ins = interp_add_ins(td_, opcode);
  ins->sregs[0] = td_->sp[-1].var;
  if (opcode == VINT_RET_VT || opcode == VINT_RET_VT_LOCALLOC)
    ins->data[0] = static_cast<uint16_t>(td_->vars[td_->sp[-1].var].size);
  td_->sp--;
  if (height() != 0) invalid();
  falls_through_ = false;
  return true;
}

}  // namespace vexa_interp_cil
