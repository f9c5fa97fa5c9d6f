// Control flow inside a method: `br`, `brtrue`/`brfalse`, the two-operand
// conditional branches, `switch`, the comparisons that push 0 or 1, and
// `ret`. The exception-flow opcodes are in ops-exceptions.cpp.
//
// A branch links the current block to its targets, hands the values left on
// the stack to the successors (handle_stack_args), appends the compare and
// the typed branch and tells the decode loop how the next block starts: 1 for
// a block nothing falls into, 2 for the fall-through block already chosen.
#include <string.h>

#include "eglib/glib.h"
#include "metadata/types/method.h"
#include "mini/amd64/arch-services.h"
#include "mini/front/front-internal.h"
#include "mini/front/runtime-state.h"

namespace vexa_front {

namespace {

// Hands the remaining stack values to the successors and empties the stack.
bool merge_stack(State& s) {
  if (!handle_stack_args(s, s.stack_start, depth(s)))
    return false;
  clear_stack(s);
  return true;
}

VexaBasicBlock* target_block(State& s, const unsigned char* at) {
  VexaBasicBlock* bb = block_at(s, at);
  if (!bb)
    invalid_il(s, "branch target outside the code");
  return bb;
}

void end_block(State& s, int state, VexaBasicBlock* next) {
  s.block_end_state = state;
  s.tblock = next;
}

VexaInst* new_cond_branch(State& s, int cil_op, VexaBasicBlock* taken, VexaBasicBlock* fall) {
  VexaInst* br = vexa_inst_new(s.cfg, cil_op);
  br->inst_many_bb = (VexaBasicBlock**)vexa_mempool_alloc(s.cfg->mempool, 2 * sizeof(VexaBasicBlock*));
  br->inst_true_bb = taken;
  br->inst_false_bb = fall;
  return br;
}

// The clause range (kind 0 try, 1 handler, 2 filter) holding `off`, innermost first; -1 when none.
int enclosing(State& s, uint32_t off, int kind, uint32_t* clause) {
  VexaMethodHeader* h = s.header;
  for (uint32_t i = 0; i < h->num_clauses; i++) {
    const VexaExceptionClause& c = h->clauses[i];
    uint64_t start = kind == 0 ? c.try_offset : kind == 1 ? c.handler_offset : c.data.filter_offset;
    uint64_t end = kind == 0 ? (uint64_t)c.try_offset + c.try_len
                   : kind == 1 ? (uint64_t)c.handler_offset + c.handler_len
                               : c.handler_offset;
    if (kind == 2 && c.flags != VEXA_EXCEPTION_CLAUSE_FILTER)
      continue;
    if (off >= start && off < end) {
      if (clause)
        *clause = i;
      return 1;
    }
  }
  return -1;
}

uint32_t here(State& s) { return (uint32_t)(s.ip - s.code); }

// The target and the fall-through block of a conditional branch; false on invalid IL.
bool cond_targets(State& s, VexaBasicBlock** taken, VexaBasicBlock** fall) {
  *taken = target_block(s, s.target);
  *fall = *taken ? target_block(s, s.next_ip) : nullptr;
  return *fall != nullptr;
}

// Links the block to both successors and hands them the remaining values.
bool link_cond(State& s, VexaBasicBlock* taken, VexaBasicBlock* fall) {
  vexa_link_bblock(s.cfg, s.cfg->cbb, taken);
  vexa_link_bblock(s.cfg, s.cfg->cbb, fall);
  return merge_stack(s);
}

// Appends the compare and the typed branch and ends the block.
bool end_cond_branch(State& s, VexaInst* cmp, VexaInst* br, VexaBasicBlock* fall) {
  append(s, cmp);
  append(s, br);
  s.inline_cost += 10;
  end_block(s, 2, fall);
  return true;
}

}  // namespace

bool op_br(State& s) {
  VexaCompile* cfg = s.cfg;
  VexaBasicBlock* t = target_block(s, s.target);
  if (!t)
    return false;
  vexa_link_bblock(cfg, cfg->cbb, t);
  if (!merge_stack(s))
    return false;
  VexaInst* br = vexa_inst_new(cfg, OP_BR);
  br->inst_target_bb = t;
  append(s, br);
  s.inline_cost += 10;
  end_block(s, 1, nullptr);
  return true;
}

bool op_brtrue_false(State& s) {
  VexaCompile* cfg = s.cfg;
  VexaBasicBlock *t, *fall;
  if (!cond_targets(s, &t, &fall))
    return false;
  // Floats have no truth value to test against an integer zero.
  VexaInst* v = pop_as(s, kI4 | kI8 | kPtr | kMp | kObj);
  if (!v || !link_cond(s, t, fall))
    return false;
  VexaInst* cmp = vexa_inst_new(cfg, OP_ICOMPARE_IMM);
  cmp->sreg1 = v->dreg;
  cmp->inst_imm = 0;
  mini_type_from_op(cfg, cmp, v, nullptr);
  if (cmp->type == STACK_INV)
    return invalid_il(s, "value cannot be tested");
  bool is_true = s.cil_op == CEE_BRTRUE || s.cil_op == CEE_BRTRUE_S;
  VexaInst* br = new_cond_branch(s, is_true ? CEE_BNE_UN : CEE_BEQ, t, fall);
  mini_type_from_op(cfg, br, v, nullptr);
  if (br->opcode < OP_FIRST)
    return invalid_il(s, "value cannot be tested");
  return end_cond_branch(s, cmp, br, fall);
}

bool op_cond_branch(State& s) {
  VexaCompile* cfg = s.cfg;
  int op = s.cil_op < CEE_BR ? s.cil_op + 13 : s.cil_op;  // short forms as long forms
  VexaInst* b = peek(s, 0);
  VexaInst* a = peek(s, 1);
  if (!a || !b)
    return invalid_il(s, "stack underflow");
  VexaBasicBlock *t, *fall;
  if (!cond_targets(s, &t, &fall))
    return false;
  VexaInst* cmp = vexa_inst_new(cfg, OP_COMPARE);
  cmp->sreg1 = a->dreg;
  cmp->sreg2 = b->dreg;
  mini_type_from_op(cfg, cmp, a, b);
  if (cmp->type == STACK_INV)
    return invalid_il(s, "operands cannot be compared");
  drop(s, 2);
  if (!link_cond(s, t, fall))
    return false;
  add_widen_op(s, cmp, &a, &b);
  VexaInst* br = new_cond_branch(s, op, t, fall);
  mini_type_from_op(cfg, br, a, b);
  if (br->opcode < OP_FIRST)
    return invalid_il(s, "operands cannot be compared");
  return end_cond_branch(s, cmp, br, fall);
}

bool op_compare(State& s) {
  VexaCompile* cfg = s.cfg;
  static const int results[] = {OP_CEQ, OP_CGT, OP_CGT_UN, OP_CLT, OP_CLT_UN};
  int result_op = results[s.cil_op - CEE_CEQ];
  VexaInst* b = peek(s, 0);
  VexaInst* a = peek(s, 1);
  if (!a || !b)
    return invalid_il(s, "stack underflow");
  VexaInst* cmp = vexa_inst_new(cfg, result_op);
  cmp->sreg1 = a->dreg;
  cmp->sreg2 = b->dreg;
  VexaInst* probe = vexa_inst_new(cfg, result_op);
  mini_type_from_op(cfg, probe, a, b);
  if (probe->type == STACK_INV)
    return invalid_il(s, "operands cannot be compared");
  drop(s, 2);
  cmp->opcode = OP_COMPARE;
  mini_type_from_op(cfg, cmp, a, b);
  add_widen_op(s, cmp, &a, &b);
  mini_type_from_op(cfg, cmp, a, b);
  int sreg1 = cmp->sreg1, sreg2 = cmp->sreg2;
  VexaInst* res = vexa_inst_new(cfg, result_op);
  res->type = STACK_I4;
  mini_type_from_op(cfg, res, a, b);
  res->dreg = vexa_alloc_dreg(cfg, STACK_I4);
  if (cmp->opcode == OP_FCOMPARE || cmp->opcode == OP_RCOMPARE) {
    res->sreg1 = sreg1;
    res->sreg2 = sreg2;
  } else {
    append(s, cmp);
  }
  append(s, res);
  return push(s, res);
}

bool op_switch(State& s) {
  VexaCompile* cfg = s.cfg;
  int offset_vreg = vexa_alloc_ireg(cfg), target_vreg = vexa_alloc_ireg(cfg);
  int table_vreg = vexa_alloc_ireg(cfg), sum_vreg = vexa_alloc_ireg(cfg);
  VexaInst* v = pop_as(s, kIntegral);
  if (!v)
    return false;
  const unsigned char* p = s.ip + 1;
  uint32_t n;
  memcpy(&n, p, 4);
  VexaBasicBlock* deflt = target_block(s, s.next_ip);
  if (!deflt)
    return false;
  deflt->flags |= BB_INDIRECT_TARGET;
  auto** targets = (VexaBasicBlock**)vexa_mempool_alloc0(cfg->mempool, (uint32_t)(sizeof(VexaBasicBlock*) * (n + 1)));
  for (uint32_t i = 0; i < n; i++) {
    int32_t disp;
    memcpy(&disp, p + 4 + 4 * (size_t)i, 4);
    VexaBasicBlock* t = target_block(s, s.next_ip + disp);
    if (!t)
      return false;
    t->flags |= BB_INDIRECT_TARGET;
    targets[i] = t;
  }
  VexaBasicBlock* bb = cfg->cbb;
  vexa_link_bblock(cfg, bb, deflt);
  vexa_link_bblock_many(cfg, bb, targets, (int32_t)n);
  if (!merge_stack(s))
    return false;
  vexa_unlink_bblock_out_edges(cfg, bb);
  VexaInst* cmp = vexa_inst_new(cfg, OP_ICOMPARE_IMM);
  cmp->sreg1 = v->dreg;
  cmp->inst_imm = n;
  mini_type_from_op(cfg, cmp, v, nullptr);
  append(s, cmp);
  VexaBasicBlock* table_bb = vexa_bblock_new(cfg);
  table_bb->cil_code = s.ip;
  table_bb->il_start = (int32_t)here(s);
  table_bb->effective_il_offset = cfg->effective_il_offset;
  VexaInst* check = new_cond_branch(s, OP_IBGE_UN, deflt, table_bb);
  append(s, check);
  vexa_link_bblock(cfg, bb, deflt);
  vexa_link_bblock(cfg, bb, table_bb);
  bb->next_bb = table_bb;
  cfg->cbb = table_bb;
  mark_visited(s, table_bb);
  vexa_link_bblock_many(cfg, table_bb, targets, (int32_t)n);
  table_bb->holds_jump_table = 1;

  VexaInst* shl = vexa_inst_new(cfg, OP_SHL_IMM);
  shl->sreg1 = v->dreg;
  shl->dreg = offset_vreg;
  shl->inst_imm = 3;
  shl->type = STACK_PTR;
  append(s, shl);
  if (v->type == STACK_I4) {
    VexaInst* zext = vexa_inst_new(cfg, OP_ZEXT_I4);
    zext->sreg1 = offset_vreg;
    zext->dreg = offset_vreg;
    zext->type = STACK_PTR;
    append(s, zext);
  }
  auto* table = (VexaJumpTable*)vexa_mempool_alloc0(cfg->mempool, sizeof(VexaJumpTable));
  table->table = targets;
  table->table_size = (int32_t)n;
  VexaInst* jt = vexa_inst_new(cfg, OP_JUMP_TABLE);
  jt->dreg = table_vreg;
  jt->inst_p0 = table;
  jt->inst_c1 = VEXA_PATCH_INFO_SWITCH;
  jt->type = STACK_PTR;
  append(s, jt);
  VexaInst* add = vexa_inst_new(cfg, OP_LADD);
  add->sreg1 = table_vreg;
  add->sreg2 = offset_vreg;
  add->dreg = sum_vreg;
  add->type = STACK_PTR;
  append(s, add);
  VexaInst* load = vexa_inst_new(cfg, OP_LOAD_MEMBASE);
  load->sreg1 = sum_vreg;
  load->inst_offset = 0;
  load->dreg = target_vreg;
  load->type = STACK_PTR;
  append(s, load);
  VexaInst* jump = vexa_inst_new(cfg, OP_BR_REG);
  jump->sreg1 = target_vreg;
  append(s, jump);
  s.inline_cost += 20;
  end_block(s, 1, nullptr);
  return true;
}

bool op_ret(State& s) {
  VexaCompile* cfg = s.cfg;
  if (enclosing(s, here(s), 0, nullptr) >= 0 || enclosing(s, here(s), 1, nullptr) >= 0 ||
      enclosing(s, here(s), 2, nullptr) >= 0)
    return invalid_il(s, "ret inside a protected block or handler");
  VexaType* ret_type = s.sig->ret;
  bool has_value = !(ret_type->type == VEXA_TYPE_VOID && !vexa_type_is_byref_internal(ret_type));
  // Only the root's frame links an LMF record; an inlinee's `ret` is a branch.
  // The record is unlinked before the return value is set: the unlinking
  // uses registers, the return register among them, and nothing may run
  // between setting the return register and leaving.
  if (cfg->lmf_var && cfg->cbb->in_count && s.root)
    emit_pop_lmf(cfg);
  if (has_value) {
    VexaInst* v = pop_as(s, kAny);
    if (!v)
      return false;
    v = convert_value(s, ret_type, v);
    if (vexa_method_wrapper_type(s.method) == VEXA_WRAPPER_NONE && target_type_is_incompatible(s, ret_type, v))
      return invalid_il(s, "return value does not fit the return type");
    // Before the return register is set: the event is a call.
    mini_profiler_emit_leave(s, v);
    if (s.return_var) {
      emit_move_to_var(s, s.return_var, v);
      s.ret_var_written = true;
    } else {
      if (cfg->gen_seq_points && s.root) {
        VexaInst* sp = vexa_inst_new(cfg, OP_IL_SEQ_POINT);
        sp->inst_imm = here(s);
        sp->flags = VEXA_INST_INTERRUPTIBLE;
        append(s, sp);
      }
      vexa_arch_emit_setret(cfg, s.method, v);
    }
  }
  if (depth(s))
    return invalid_il(s, "values left on the stack at ret");
  if (!has_value)
    mini_profiler_emit_leave(s, nullptr);
  VexaBasicBlock* end = s.end_bblock;
  VexaInst* br = vexa_inst_new(cfg, OP_BR);
  br->inst_target_bb = end;
  append(s, br);
  vexa_link_bblock(cfg, cfg->cbb, end);
  end_block(s, 1, nullptr);
  return true;
}

}  // namespace vexa_front
