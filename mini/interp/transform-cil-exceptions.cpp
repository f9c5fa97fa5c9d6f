// Exception clauses and exception flow: handler blocks and the exception
// they start with, leave (which calls the finally handlers it crosses),
// throw, rethrow, endfinally and endfilter.
#include "mini/interp/transform-cil-internal.h"

namespace vexa_interp_cil {

// Try starts and handlers are exception blocks; a finally or fault handler
// starts with an empty stack, a catch handler and a filter with the
// exception, held by the clause's variable.
bool Translator::setup_clauses() {
  for (int i = 0; i < static_cast<int>(header_->num_clauses); i++) {
    const VexaExceptionClause& c = header_->clauses[i];
    td_->offset_to_bb[c.try_offset]->flags |= INTERP_BB_EH_BLOCK;
    InterpIrBlock* handler = td_->offset_to_bb[c.handler_offset];
    handler->flags |= INTERP_BB_EH_BLOCK;
    InterpIrBlock* starts[2] = {handler, c.flags == VEXA_EXCEPTION_CLAUSE_FILTER
                                             ? td_->offset_to_bb[c.data.filter_offset]
                                             : nullptr};
    for (InterpIrBlock* bb : starts) {
      if (!bb) continue;
      bb->flags |= INTERP_BB_EH_BLOCK;
      if (c.flags == VEXA_EXCEPTION_CLAUSE_FINALLY || c.flags == VEXA_EXCEPTION_CLAUSE_FAULT) {
        bb->stack_height = 0;
        continue;
      }
      bb->stack_height = 1;
      bb->stack_state = static_cast<InterpStackEntry*>(interp_alloc0(td_, sizeof(InterpStackEntry)));
      bb->stack_state[0].type = STACK_TYPE_O;
      bb->stack_state[0].klass = vexa_defaults.object_class;
      bb->stack_state[0].var = td_->clause_vars[i];
      bb->stack_state[0].size = VINT_STACK_SLOT_SIZE;
      bb->stack_state[0].offset = -1;
    }
  }
  return true;
}

// At a catch or filter start the exception moves from the clause variable
// into the evaluation stack's first slot.
void Translator::move_exception_at_handler_start(InterpIrBlock* bb) {
  for (int i = 0; i < static_cast<int>(header_->num_clauses); i++) {
    const VexaExceptionClause& c = header_->clauses[i];
    if (c.flags == VEXA_EXCEPTION_CLAUSE_FINALLY || c.flags == VEXA_EXCEPTION_CLAUSE_FAULT) continue;
    bool is_start = bb->il_offset == static_cast<int>(c.handler_offset) ||
                    (c.flags == VEXA_EXCEPTION_CLAUSE_FILTER && bb->il_offset == static_cast<int>(c.data.filter_offset));
    if (!is_start) continue;
    if (c.flags == VEXA_EXCEPTION_CLAUSE_NONE && bb->il_offset == static_cast<int>(c.handler_offset))
      interp_add_ins(td_, VINT_NOP);
    if (height() != 1 || td_->sp[-1].var != td_->clause_vars[i]) {
      invalid();
      return;
    }
    td_->sp--;
    push_type(td_, STACK_TYPE_O, vexa_defaults.object_class);
    InterpIrInst* ins = interp_add_ins(td_, VINT_MOV_8);
    ins->sregs[0] = td_->clause_vars[i];
    ins->dreg = td_->sp[-1].var;
    return;
  }
}

// Leaving protected code runs, innermost first, every finally whose try
// range holds the leave but not its target.
bool Translator::leave(int target) {
  int at = td_->current_il_offset;
  td_->sp = td_->stack;
  for (int i = 0; i < static_cast<int>(header_->num_clauses); i++) {
    const VexaExceptionClause& c = header_->clauses[i];
    if (c.flags != VEXA_EXCEPTION_CLAUSE_FINALLY) continue;
    auto inside = [&](int o) {
      return o >= static_cast<int>(c.try_offset) && o < static_cast<int>(c.try_offset + c.try_len);
    };
    if (!inside(at) || inside(target)) continue;
    InterpIrBlock* handler = td_->offset_to_bb[c.handler_offset];
    interp_link_bblocks(td_, td_->cbb, handler);
    InterpIrInst* ins = interp_add_ins(td_, VINT_CALL_HANDLER);
    ins->info.target_bb = handler;
    ins->data[2] = static_cast<uint16_t>(i);
    // Where the finally returns to, numbered alike in both versions of the
    // method, so that a frame moving to the optimised copy while the finally
    // runs returns into that copy.
    if ((!td_->rtm->optimized || (td_->flags & TD_FLAG_TIERING)) && !td_->inline_depth && finally_returns_ < 65534)
      interp_add_ins(td_, VINT_TIER_PATCHPOINT_DATA)->data[0] = static_cast<uint16_t>(++finally_returns_);
  }
  InterpIrBlock* target_bb = td_->offset_to_bb[target];
  target_bb->flags |= INTERP_BB_EH_BLOCK;
  link_and_record(target_bb);
  InterpIrInst* ins = interp_add_ins(td_, handler_clause(at) >= 0 ? VINT_LEAVE_CHECK : VINT_BR);
  ins->info.target_bb = target_bb;
  falls_through_ = false;
  return true;
}

// throw, rethrow, leave, endfinally and endfilter.
bool Translator::flow_op(int op, Reader& r) {
  switch (op) {
    case CEE_THROW: {
      if (!pop_needs(1)) return true;
      if (td_->sp[-1].type != STACK_TYPE_O) return invalid(), true;
      interp_add_ins(td_, VINT_THROW)->sregs[0] = td_->sp[-1].var;
      td_->sp = td_->stack;
      falls_through_ = false;
      return true;
    }
    case CEE_RETHROW: {
      int clause = handler_clause(td_->current_il_offset);
      if (clause < 0) return invalid(), true;
      interp_add_ins(td_, VINT_RETHROW)->data[0] = static_cast<uint16_t>(td_->vars[td_->clause_vars[clause]].offset);
      td_->sp = td_->stack;
      falls_through_ = false;
      return true;
    }
    case CEE_LEAVE:
    case CEE_LEAVE_S: return leave(branch_target(r, op == CEE_LEAVE_S));
    case CEE_ENDFINALLY: {
      int clause = handler_clause(td_->current_il_offset);
      if (clause < 0 || !(header_->clauses[clause].flags == VEXA_EXCEPTION_CLAUSE_FINALLY ||
                          header_->clauses[clause].flags == VEXA_EXCEPTION_CLAUSE_FAULT))
        return invalid(), true;
      td_->sp = td_->stack;
      interp_add_ins(td_, VINT_ENDFINALLY)->data[0] = static_cast<uint16_t>(clause);
      falls_through_ = false;
      return true;
    }
    case CEE_ENDFILTER: {
      if (height() != 1 || td_->sp[-1].type != STACK_TYPE_I4) return invalid(), true;
      interp_add_ins(td_, VINT_ENDFILTER)->sregs[0] = td_->sp[-1].var;
      td_->sp--;
      falls_through_ = false;
      return true;
    }
    default: return not_yet(vexa_opcode_name(op));
  }
}

}  // namespace vexa_interp_cil
