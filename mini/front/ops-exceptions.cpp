// The exception-flow opcodes: `throw`, `rethrow`, `leave`, `endfinally` and
// `endfilter`.
//
// Nothing here unwinds: `throw` and `rethrow` end their block in the IR
// instructions the code generator turns into calls of the throw stubs, and
// `leave` calls each finally handler it leaves, innermost first, with
// `call_handler`. Each handler call carries the list of clauses left so far;
// the blocks after it are holes in those clauses' protected ranges. Before a
// handler runs, its exception variable (the abort slot) is cleared; a
// non-null value after it means a thread abort arrived during the handler,
// and the abort is completed. A `leave` out of a catch handler first throws a
// pending abort that may not be ignored.
//
// Clause searches use the method being translated: its clauses and IL
// offsets belong together.
#include "eglib/glib.h"
#include "metadata/types/method.h"
#include "mini/front/front-internal.h"
#include "metadata/services/jit-icall-ids.h"

namespace vexa_front {

// A block at the current instruction, made current after the one before it.
VexaBasicBlock* new_block(State& s) {
  VexaCompile* cfg = s.cfg;
  VexaBasicBlock* bb = vexa_bblock_new(cfg);
  bb->cil_code = s.ip;
  bb->il_start = (int32_t)(s.ip - s.code);
  bb->effective_il_offset = cfg->effective_il_offset;
  return bb;
}

void start(State& s, VexaBasicBlock* bb, bool falls_through) {
  VexaCompile* cfg = s.cfg;
  if (falls_through)
    vexa_link_bblock(cfg, cfg->cbb, bb);
  cfg->cbb->next_bb = bb;
  cfg->cbb = bb;
  mark_visited(s, bb);
}

void branch_on_imm(State& s, int reg, int64_t imm, int branch_op, VexaBasicBlock* target) {
  VexaCompile* cfg = s.cfg;
  VexaInst* cmp = vexa_inst_new(cfg, OP_COMPARE_IMM);
  cmp->sreg1 = reg;
  cmp->inst_imm = imm;
  append(s, cmp);
  VexaBasicBlock* fall = new_block(s);
  VexaInst* br = vexa_inst_new(cfg, branch_op);
  br->inst_many_bb = (VexaBasicBlock**)vexa_mempool_alloc(cfg->mempool, 2 * sizeof(VexaBasicBlock*));
  br->inst_true_bb = target;
  br->inst_false_bb = fall;
  append(s, br);
  vexa_link_bblock(cfg, cfg->cbb, target);
  start(s, fall, true);
}

void branch_if_null(State& s, int reg, VexaBasicBlock* target) { branch_on_imm(s, reg, 0, OP_LBEQ, target); }

namespace {

constexpr int kRuntimeInvokeWrapper = 4;

uint32_t here(const State& s) { return (uint32_t)(s.ip - s.code); }

bool in_try(const VexaExceptionClause& c, uint64_t off) {
  return off >= c.try_offset && off < (uint64_t)c.try_offset + c.try_len;
}

bool in_handler(const VexaExceptionClause& c, uint64_t off) {
  return off >= c.handler_offset && off < (uint64_t)c.handler_offset + c.handler_len;
}

void end_block(State& s) {
  s.block_end_state = 1;
  clear_stack(s);
}

bool emit_throw(State& s, int op, VexaInst* exception) {
  VexaCompile* cfg = s.cfg;
  VexaInst* ins = vexa_inst_new(cfg, op);
  ins->sreg1 = exception->dreg;
  append(s, ins);
  append(s, vexa_inst_new(cfg, OP_NOT_REACHED));
  vexa_link_bblock(cfg, cfg->cbb, s.end_bblock);
  end_block(s);
  return true;
}

// A `leave` out of a catch handler throws a pending abort that may not be ignored.
void emit_abort_checks(State& s) {
  const VexaMethodHeader* h = s.header;
  uint64_t o = here(s), after = (uint64_t)(s.next_ip - s.code);
  if (vexa_method_wrapper_type(s.method) == kRuntimeInvokeWrapper)
    return;
  for (uint32_t i = 0; i < h->num_clauses; i++) {
    const VexaExceptionClause& c = h->clauses[i];
    if (c.flags != VEXA_EXCEPTION_CLAUSE_NONE || !in_handler(c, o) ||
        after > (uint64_t)c.handler_offset + c.handler_len)
      continue;
    VexaInst* pending = emit_icall_value(s, VEXA_JIT_ICALL_vexa_thread_get_undeniable_exception, nullptr, STACK_OBJ);
    VexaBasicBlock* done = new_block(s);
    branch_if_null(s, pending->dreg, done);
    VexaInst* thr = vexa_inst_new(s.cfg, OP_THROW);
    thr->sreg1 = pending->dreg;
    append(s, thr);
    start(s, done, false);
  }
}

// Calls the finally handler of clause `index`; `node` is its entry in the leave's clause list.
void call_finally(State& s, uint32_t index, GList* node) {
  VexaCompile* cfg = s.cfg;
  mini_profiler_emit_call_finally(s, index);
  const VexaExceptionClause& c = s.header->clauses[index];
  VexaInst* slot = vexa_find_exvar_for_offset(cfg, (int)c.handler_offset);
  VexaBasicBlock* handler = cfg->block_at_il_offset[c.handler_offset];
  vexa_link_bblock(cfg, cfg->cbb, handler);
  VexaInst* clear = vexa_inst_new(cfg, OP_I8CONST);
  clear->dreg = slot->dreg;
  clear->type = STACK_PTR;
  clear->inst_c0 = 0;
  append(s, clear);
  VexaCallInst* call = vexa_call_inst_new(cfg, OP_CALL_HANDLER);
  call->inst.inst_target_bb = handler;
  call->clause_holes = node;
  append(s, &call->inst);
  cfg->cbb->has_call_handler = 1;
  VexaBasicBlock* done = new_block(s);
  branch_if_null(s, slot->dreg, done);
  emit_icall_value(s, VEXA_JIT_ICALL_ves_icall_thread_finish_async_abort, nullptr, STACK_PTR);
  cfg->cbb->clause_holes = node;
  start(s, done, true);
  done->clause_holes = node;
}

}  // namespace

// `throw`, and the wrappers' rethrow of an exception object on the stack.
bool op_throw(State& s) {
  VexaInst* v = pop_as(s, kObj);
  if (!v)
    return false;
  s.cfg->cbb->out_of_line = 1;
  return emit_throw(s, s.cil_op == CEE_THROW ? OP_THROW : OP_RETHROW, v);
}

bool op_rethrow(State& s) {
  const VexaMethodHeader* h = s.header;
  const VexaExceptionClause* found = nullptr;
  for (uint32_t i = 0; i < h->num_clauses && !found; i++)
    if (in_handler(h->clauses[i], here(s)) && !(h->clauses[i].flags & VEXA_EXCEPTION_CLAUSE_FINALLY))
      found = &h->clauses[i];
  s.cfg->cbb->flags |= BB_EXCEPTION_OBJECT_USED;
  // A fault handler has no exception to rethrow.
  if (!found || found->flags == VEXA_EXCEPTION_CLAUSE_FAULT)
    return invalid_il(s, "rethrow outside a catch or filter handler");
  VexaInst* var = vexa_find_exvar_for_offset(s.cfg, (int)found->handler_offset);
  VexaInst* exception = emit_move_from_var(s, var, var->inst_vtype);
  return emit_throw(s, OP_RETHROW, exception);
}

bool op_endfinally(State& s) {
  const VexaMethodHeader* h = s.header;
  bool found = false;
  for (uint32_t i = 0; i < h->num_clauses && !found; i++)
    found = in_handler(h->clauses[i], here(s)) && (h->clauses[i].flags == VEXA_EXCEPTION_CLAUSE_FINALLY ||
                                                    h->clauses[i].flags == VEXA_EXCEPTION_CLAUSE_FAULT);
  if (!found)
    return invalid_il(s, "endfinally outside a finally or fault handler");
  if (depth(s) && s.seq_points) {
    VexaInst* sp = vexa_inst_new(s.cfg, OP_IL_SEQ_POINT);
    sp->inst_imm = here(s);
    append(s, sp);
  }
  append(s, vexa_inst_new(s.cfg, OP_ENDFINALLY));
  end_block(s);
  return true;
}

bool op_endfilter(State& s) {
  VexaInst* v = pop_as(s, kI4);
  if (!v)
    return false;
  if (depth(s))
    return invalid_il(s, "values left on the stack at endfilter");
  const VexaMethodHeader* h = s.header;
  uint64_t n = (uint64_t)(s.next_ip - s.code);
  const VexaExceptionClause* filter = nullptr;
  for (uint32_t i = 0; i < h->num_clauses; i++) {
    const VexaExceptionClause& c = h->clauses[i];
    if (c.flags == VEXA_EXCEPTION_CLAUSE_FILTER && c.data.filter_offset < n && n <= c.handler_offset &&
        (!filter || c.data.filter_offset < filter->data.filter_offset))
      filter = &c;
  }
  if (!filter || n != filter->handler_offset)
    return invalid_il(s, "endfilter is not the last instruction of a filter");
  VexaInst* ins = vexa_inst_new(s.cfg, OP_ENDFILTER);
  ins->sreg1 = v->dreg;
  append(s, ins);
  end_block(s);
  return true;
}

bool op_leave(State& s) {
  VexaCompile* cfg = s.cfg;
  const VexaMethodHeader* h = s.header;
  clear_stack(s);
  if (s.target < s.code || s.target >= s.end)
    return invalid_il(s, "leave target outside the code");
  emit_abort_checks(s);
  uint64_t from = here(s), to = (uint64_t)(s.target - s.code);
  GList* list = nullptr;
  for (uint32_t i = 0; i < h->num_clauses; i++) {
    const VexaExceptionClause& c = h->clauses[i];
    if (!in_try(c, from) || in_try(c, to))
      continue;
    auto* leave = static_cast<VexaLeaveClause*>(vexa_mempool_alloc0(cfg->mempool, sizeof(VexaLeaveClause)));
    leave->index = i;
    leave->clause = &h->clauses[i];
    auto* node = (GList*)vexa_mempool_alloc0(cfg->mempool, sizeof(GList));
    node->data = leave;
    node->prev = list;
    if (list)
      list->next = node;
    list = node;
    if (c.flags == VEXA_EXCEPTION_CLAUSE_FINALLY)
      call_finally(s, i, node);
  }
  VexaBasicBlock* t = block_at(s, s.target);
  if (!t)
    return invalid_il(s, "leave target outside the code");
  vexa_link_bblock(cfg, cfg->cbb, t);
  VexaInst* br = vexa_inst_new(cfg, OP_BR);
  br->inst_target_bb = t;
  append(s, br);
  mark_leave(s, cfg->cbb);
  s.block_end_state = 1;
  return true;
}

}  // namespace vexa_front
