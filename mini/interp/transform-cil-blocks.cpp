// Blocks of the translated body: the scan that cuts the body at every branch
// target, after every branch, throw, rethrow and endfinally, and at switch
// targets and clause bounds; entering a block with the evaluation stack its
// predecessors left, and the check that handlers are entered only by the
// runtime.
#include "mini/interp/transform-cil-internal.h"
#include "mini/interp/transform-opt.h"

namespace vexa_interp_cil {

InterpIrBlock* Translator::block_at(int offset) {
  if (!td_->offset_to_bb[offset]) {
    InterpIrBlock* bb = interp_alloc_bb(td_);
    bb->il_offset = offset;
    td_->offset_to_bb[offset] = bb;
  }
  return td_->offset_to_bb[offset];
}

// Blocks at every branch target, after every branch, after throw, rethrow
// and endfinally, and at switch targets.
bool Translator::prescan() {
  const uint8_t* start = td_->il_code;
  const uint8_t* end = start + td_->code_size;
  const uint8_t* ip = start;
  while (ip < end) {
    const uint8_t* at = ip;
    int opcode = vexa_opcode_value(&ip, end);
    if (opcode < 0 || opcode >= CEE_LAST) return invalid(), false;
    ip++;  // the reader leaves ip on the opcode's last byte
    int argument = vexa_opcodes[opcode].argument;
    int size = vexa_opcode_operand_size(argument);
    if (size < 0 || ip + size > end) return invalid(), false;
    const uint8_t* next = ip + size;
    auto target_at = [&](const uint8_t* from, int32_t delta) {
      int64_t target = (from - start) + static_cast<int64_t>(delta);
      if (target < 0 || target >= td_->code_size) {
        invalid();
        return;
      }
      if (target == 0) branch_to_start_ = true;
      block_at(static_cast<int>(target));
    };
    if (argument == VexaShortInlineBrTarget) {
      target_at(next, static_cast<int8_t>(*ip));
    } else if (argument == VexaInlineBrTarget) {
      int32_t delta;
      memcpy(&delta, ip, 4);
      target_at(next, delta);
    } else if (argument == VexaInlineSwitch) {
      uint32_t n;
      memcpy(&n, ip, 4);
      if (n > static_cast<uint32_t>((end - ip - 4) / 4)) return invalid(), false;
      next = ip + 4 + 4 * static_cast<size_t>(n);
      for (uint32_t i = 0; i < n; i++) {
        int32_t delta;
        memcpy(&delta, ip + 4 + 4 * i, 4);
        target_at(next, delta);
      }
    }
    int flow = vexa_opcodes[opcode].flow_type;
    bool ends_block = argument == VexaShortInlineBrTarget || argument == VexaInlineBrTarget ||
                      argument == VexaInlineSwitch || flow == VEXA_FLOW_ERROR || opcode == CEE_ENDFINALLY;
    if (ends_block && next < end) block_at(static_cast<int>(next - start));
    (void)at;
    // Every return of a method that allocates on the data stack releases it.
    if (opcode == CEE_LOCALLOC) td_->flags |= TD_FLAG_HAS_LOCALLOC;
    ip = next;
  }
  for (int i = 0; i < static_cast<int>(header_->num_clauses); i++) {
    const VexaExceptionClause& c = header_->clauses[i];
    uint64_t try_end = static_cast<uint64_t>(c.try_offset) + c.try_len;
    uint64_t handler_end = static_cast<uint64_t>(c.handler_offset) + c.handler_len;
    if (c.try_offset >= static_cast<uint32_t>(td_->code_size) || try_end > static_cast<uint64_t>(td_->code_size) ||
        c.handler_offset >= static_cast<uint32_t>(td_->code_size) || handler_end > static_cast<uint64_t>(td_->code_size) ||
        (c.flags == VEXA_EXCEPTION_CLAUSE_FILTER && c.data.filter_offset >= c.handler_offset))
      return invalid(), false;
    block_at(static_cast<int>(c.try_offset));
    block_at(static_cast<int>(c.handler_offset));
    if (c.flags == VEXA_EXCEPTION_CLAUSE_FILTER) block_at(static_cast<int>(c.data.filter_offset));
    if (try_end < static_cast<uint64_t>(td_->code_size)) block_at(static_cast<int>(try_end));
    if (handler_end < static_cast<uint64_t>(td_->code_size)) block_at(static_cast<int>(handler_end));
    // The handler (and filter) range belongs to its clause; the first clause
    // that covers an offset wins.
    uint32_t from = c.flags == VEXA_EXCEPTION_CLAUSE_FILTER ? c.data.filter_offset : c.handler_offset;
    for (uint64_t o = from; o < handler_end; o++)
      if (td_->clause_indexes[o] < 0) td_->clause_indexes[o] = i;
  }
  return !(td_->flags & TD_FLAG_HAS_INVALID_CODE);
}

void Translator::record_stack(InterpIrBlock* target) {
  if (target->stack_height >= 0) {
    // Every arrival brings the same depth, and references meet references
    // only; later arrivals forget classes that differ.
    if (target->stack_height != height()) {
      invalid();
      return;
    }
    for (int i = 0; i < height(); i++) {
      const InterpStackEntry& had = target->stack_state[i];
      const InterpStackEntry& now = td_->stack[i];
      if ((had.type == STACK_TYPE_O) != (now.type == STACK_TYPE_O) ||
          (had.type == STACK_TYPE_VT) != (now.type == STACK_TYPE_VT) || (had.type == STACK_TYPE_VT && had.size != now.size))
        invalid();
      if (had.klass != now.klass) target->stack_state[i].klass = nullptr;
    }
    return;
  }
  target->stack_height = height();
  if (height()) {
    target->stack_state = static_cast<InterpStackEntry*>(interp_alloc0(td_, sizeof(InterpStackEntry) * height()));
    memcpy(target->stack_state, td_->stack, sizeof(InterpStackEntry) * height());
  }
}

// Handlers and filters are entered only by the runtime: control that reaches
// one from outside it (a branch, a leave, falling into it) is invalid.
void Translator::check_entry(int from, int to) {
  int region = handler_clause(to);
  if (region < 0) return;
  const VexaExceptionClause& c = header_->clauses[region];
  uint32_t start = c.flags == VEXA_EXCEPTION_CLAUSE_FILTER ? c.data.filter_offset : c.handler_offset;
  auto at = static_cast<uint32_t>(from);
  if (at < start || at - start >= c.handler_offset + c.handler_len - start) invalid();
}

void Translator::link_and_record(InterpIrBlock* target) {
  if (td_->current_il_offset >= 0 && target->il_offset >= 0) check_entry(td_->current_il_offset, target->il_offset);
  interp_link_bblocks(td_, td_->cbb, target);
  bool seen = target->stack_height >= 0;
  record_stack(target);
  if (seen) fixup_newbb_stack_locals(target);
}

// An optimised method gives every variable a place of its own, so values
// that cross into a block already entered with other variables are moved
// into those: every arrival leaves the stack in the same variables. The
// moves go before the branch that ends the block (they read only the
// stack's variables, which the branch leaves alone). Unoptimised code keeps
// stack values at their slots and needs no move.
void Translator::fixup_newbb_stack_locals(InterpIrBlock* target) {
  if (!td_->rtm || !td_->rtm->optimized || target->stack_height != height() || !target->stack_state) return;
  InterpIrInst* end = td_->cbb->last_ins;
  bool before_end = end && (vint::is_branch_like(end->opcode) || end->opcode == VINT_SWITCH);
  for (int i = 0; i < height(); i++) {
    int from = td_->stack[i].var, to = target->stack_state[i].var;
    if (from == to || to < 0) continue;
    int type = td_->stack[i].type;
    int opcode = type == STACK_TYPE_VT                               ? VINT_MOV_VT
                 : (type == STACK_TYPE_I4 || type == STACK_TYPE_R4) ? VINT_MOV_4
                                                                    : VINT_MOV_8;
    InterpIrInst* ins =
        before_end ? interp_new_ins(td_, opcode, vexa_interp_oplen[opcode]) : interp_add_ins(td_, opcode);
    ins->sregs[0] = from;
    ins->dreg = to;
    if (opcode == VINT_MOV_VT) ins->data[0] = static_cast<uint16_t>(td_->vars[from].size);
    if (before_end) {
      ins->prev = end->prev;
      ins->next = end;
      if (end->prev)
        end->prev->next = ins;
      else
        td_->cbb->first_ins = ins;
      end->prev = ins;
    }
  }
}

void Translator::enter_block(InterpIrBlock* bb) {
  if (falls_through_ && bb->il_offset > 0) check_entry(bb->il_offset - 1, bb->il_offset);
  if (falls_through_) link_and_record(bb);
  if (!td_->cbb->first_ins) interp_add_ins(td_, VINT_NOP);
  td_->cbb->next_bb = bb;
  td_->cbb = bb;
  if (bb->stack_height < 0) {
    record_stack(bb);
  } else {
    td_->sp = td_->stack;
    for (int i = 0; i < bb->stack_height; i++) {
      // The entries keep their variables and, in unoptimised code, their places.
      if (height() == td_->stack_capacity) {
        td_->stack_capacity = td_->stack_capacity ? td_->stack_capacity * 2 : 8;
        td_->stack = vexaeg_renew(InterpStackEntry, td_->stack, td_->stack_capacity);
        td_->sp = td_->stack + i;
      }
      *td_->sp++ = bb->stack_state[i];
    }
  }
  falls_through_ = true;
  if (bb->flags & INTERP_BB_EH_BLOCK) move_exception_at_handler_start(bb);
}

}  // namespace vexa_interp_cil
