// CIL to interpreter IR: the driver of one method body's translation and the
// table that sends each opcode to its family (transform-cil-*.cpp). What is
// not translated yet (calls of open methods) is answered "not yet" with
// NotSupportedException; unknown opcodes and stack misuse are invalid IL.
#include "mini/interp/transform-cil-internal.h"

#include "mini/engine/debug-info.h"
#include "mini/engine/interp-trace-hooks.h"

namespace vexa_interp_cil {

namespace {

bool is_call(int op) { return op == CEE_CALL || op == CEE_CALLVIRT || op == CEE_CALLI || op == CEE_NEWOBJ; }

}  // namespace

// The family that translates each opcode; null for the opcodes no family
// takes (answered after the table). Never destroyed: the finaliser thread may
// still translate a method while the process exits.
const Translator::OpHandler* Translator::op_handlers() {
  static const std::vector<OpHandler>& table = []() -> const std::vector<OpHandler>& {
    std::vector<OpHandler>& t = *new std::vector<OpHandler>(CEE_LAST, nullptr);
    auto add = [&](OpHandler handler, std::initializer_list<int> ops) {
      for (int op : ops) t[static_cast<size_t>(op)] = handler;
    };
    add(&Translator::locals_op,
        {CEE_NOP,      CEE_BREAK,    CEE_LDARG_0,  CEE_LDARG_1,  CEE_LDARG_2,  CEE_LDARG_3,  CEE_LDLOC_0,  CEE_LDLOC_1,
         CEE_LDLOC_2,  CEE_LDLOC_3,  CEE_STLOC_0,  CEE_STLOC_1,  CEE_STLOC_2,  CEE_STLOC_3,  CEE_LDARG_S,
         CEE_LDARG,    CEE_LDARGA_S, CEE_LDARGA,   CEE_STARG_S,  CEE_STARG,    CEE_LDLOC_S,  CEE_LDLOC,
         CEE_LDLOCA_S, CEE_LDLOCA,   CEE_STLOC_S,  CEE_STLOC,    CEE_DUP,      CEE_POP,      CEE_LDNULL,
         CEE_LDC_I4_M1, CEE_LDC_I4_0, CEE_LDC_I4_1, CEE_LDC_I4_2, CEE_LDC_I4_3, CEE_LDC_I4_4, CEE_LDC_I4_5,
         CEE_LDC_I4_6, CEE_LDC_I4_7, CEE_LDC_I4_8, CEE_LDC_I4_S, CEE_LDC_I4,   CEE_LDC_R4,   CEE_LDC_I8,
         CEE_LDC_R8});
    add(&Translator::arith_op,
        {CEE_ADD, CEE_SUB, CEE_MUL, CEE_DIV, CEE_REM, CEE_DIV_UN, CEE_REM_UN, CEE_AND, CEE_OR, CEE_XOR,
         CEE_ADD_OVF, CEE_ADD_OVF_UN, CEE_MUL_OVF, CEE_MUL_OVF_UN, CEE_SUB_OVF, CEE_SUB_OVF_UN, CEE_SHL, CEE_SHR,
         CEE_SHR_UN, CEE_CEQ, CEE_CGT, CEE_CGT_UN, CEE_CLT, CEE_CLT_UN, CEE_NEG, CEE_NOT, CEE_CKFINITE});
    for (int op = 0; op < CEE_LAST; op++)
      if (is_conversion(op)) t[static_cast<size_t>(op)] = &Translator::arith_op;
    add(&Translator::branch_op,
        {CEE_BR_S, CEE_BR, CEE_BRFALSE_S, CEE_BRFALSE, CEE_BRTRUE_S, CEE_BRTRUE, CEE_SWITCH, CEE_RET,
         CEE_BEQ_S, CEE_BGE_S, CEE_BGT_S, CEE_BLE_S, CEE_BLT_S, CEE_BNE_UN_S, CEE_BGE_UN_S, CEE_BGT_UN_S,
         CEE_BLE_UN_S, CEE_BLT_UN_S, CEE_BEQ, CEE_BGE, CEE_BGT, CEE_BLE, CEE_BLT, CEE_BNE_UN, CEE_BGE_UN,
         CEE_BGT_UN, CEE_BLE_UN, CEE_BLT_UN});
    add(&Translator::call_op, {CEE_CALL, CEE_CALLVIRT, CEE_CALLI, CEE_LDFTN, CEE_LDVIRTFTN, CEE_JMP});
    add(&Translator::arglist, {CEE_ARGLIST});
    add(&Translator::object_op, {CEE_NEWOBJ, CEE_LDSTR, CEE_BOX, CEE_UNBOX, CEE_UNBOX_ANY, CEE_CASTCLASS, CEE_ISINST});
    add(&Translator::field, {CEE_LDFLD, CEE_LDFLDA, CEE_STFLD, CEE_LDSFLD, CEE_LDSFLDA, CEE_STSFLD});
    add(&Translator::array,
        {CEE_NEWARR, CEE_LDLEN, CEE_LDELEMA, CEE_LDELEM_I1, CEE_LDELEM_U1, CEE_LDELEM_I2, CEE_LDELEM_U2,
         CEE_LDELEM_I4, CEE_LDELEM_U4, CEE_LDELEM_I8, CEE_LDELEM_I, CEE_LDELEM_R4, CEE_LDELEM_R8, CEE_LDELEM_REF,
         CEE_LDELEM, CEE_STELEM_I, CEE_STELEM_I1, CEE_STELEM_I2, CEE_STELEM_I4, CEE_STELEM_I8, CEE_STELEM_R4,
         CEE_STELEM_R8, CEE_STELEM_REF, CEE_STELEM});
    add(&Translator::memory_op,
        {CEE_LDIND_I1, CEE_LDIND_U1, CEE_LDIND_I2, CEE_LDIND_U2, CEE_LDIND_I4, CEE_LDIND_U4, CEE_LDIND_I8,
         CEE_LDIND_I, CEE_LDIND_R4, CEE_LDIND_R8, CEE_LDIND_REF, CEE_STIND_REF, CEE_STIND_I1, CEE_STIND_I2,
         CEE_STIND_I4, CEE_STIND_I8, CEE_STIND_R4, CEE_STIND_R8, CEE_STIND_I, CEE_LDOBJ, CEE_STOBJ, CEE_INITOBJ,
         CEE_CPOBJ, CEE_CPBLK, CEE_INITBLK, CEE_LOCALLOC});
    add(&Translator::token_op, {CEE_LDTOKEN, CEE_MKREFANY, CEE_REFANYVAL, CEE_REFANYTYPE, CEE_SIZEOF});
    add(&Translator::flow_op, {CEE_THROW, CEE_RETHROW, CEE_LEAVE, CEE_LEAVE_S, CEE_ENDFINALLY, CEE_ENDFILTER});
    add(&Translator::prefix_op, {CEE_READONLY, CEE_VOLATILE, CEE_UNALIGNED, CEE_NO, CEE_CONSTRAINED, CEE_TAIL});
    for (int op = CEE_VEXA_ICALL; op < CEE_LAST; op++) t[static_cast<size_t>(op)] = &Translator::runtime_op;
    return t;
  }();
  return table.data();
}

bool Translator::translate_one(int op, Reader& r) {
  // vexa_get_sp pairs with the internal call right after it.
  if (pending_get_sp_ && op != CEE_VEXA_ICALL) {
    pending_get_sp_ = false;
    invalid();
    return true;
  }
  after_readonly_ = readonly_;
  readonly_ = false;
  after_tail_ = tail_;
  tail_ = false;
  after_volatile_ = volatile_;
  volatile_ = false;
  after_unaligned_ = unaligned_;
  unaligned_ = false;
  // volatile. and unaligned. may stand in either order before one access.
  if (op == CEE_VOLATILE) unaligned_ = after_unaligned_;
  if (op == CEE_UNALIGNED) volatile_ = after_volatile_;
  if (after_unaligned_ && !may_follow_unaligned(op)) return invalid(), true;
  after_constrained_ = constrained_;
  constrained_ = nullptr;
  // constrained. prefixes callvirt, or call or ldftn of a static virtual member.
  if (after_constrained_ && op != CEE_CALLVIRT && op != CEE_CALL && op != CEE_LDFTN) return invalid(), true;
  if (op < 0 || op >= CEE_LAST) return invalid(), true;
  if (OpHandler handler = op_handlers()[op]) return (this->*handler)(op, r);
  if (strncmp(vexa_opcode_name(op), "unused", 6) == 0) {
    vexa_error_set_invalid_program(error_, "opcode 0x%02x not handled", op);
    return false;
  }
  return not_yet(vexa_opcode_name(op));
}

// The block the method starts in holds the prologue (the tier-up count and
// the zeroing of the locals). When a branch targets offset 0, the code there
// gets a block of its own after it, so that the branch runs neither again.
void Translator::split_entry_block() {
  if (!branch_to_start_) return;
  InterpIrBlock* start = interp_alloc_bb(td_);
  start->il_offset = 0;
  td_->offset_to_bb[0] = start;
  td_->entry_bb->il_offset = -1;
}

// A local of type void has no value to hold.
bool Translator::locals_are_valid() const {
  for (int i = 0; i < static_cast<int>(header_->num_locals); i++) {
    VexaType* type = header_->locals[i];
    if (type && !vexa_type_is_byref_internal(type) && type->type == VEXA_TYPE_VOID) return false;
  }
  return true;
}

void Translator::set_invalid_program_error() {
  char* name = vexa_method_full_name(td_->method, true);
  int at = invalid_at_;
  if (at >= 0 && at < td_->code_size) {
    const uint8_t* ip = td_->il_code + at;
    int op = vexa_opcode_value(&ip, td_->il_code + td_->code_size);
    vexa_error_set_invalid_program(error_, "Invalid IL code in %s: IL_%04x: %s\n", name, at,
                                   op >= 0 && op < CEE_LAST ? vexa_opcode_name(op) : "?");
  } else if (td_->code_size == 0) {
    vexa_error_set_invalid_program(error_, "Invalid IL code in %s: method body is empty.\n", name);
  } else {
    vexa_error_set_invalid_program(error_, "Invalid IL code in %s\n", name);
  }
  vexaeg_g_free(name);
}

// Translates from the IL pointer to the end of the body; what the splitter
// found unreachable (`dead`) is only checked.
bool Translator::translate_body(const std::vector<bool>& dead) {
  const uint8_t* start = td_->il_code;
  const uint8_t* end = start + td_->code_size;
  while (td_->ip < end) {
    if (td_->flags & TD_FLAG_HAS_INVALID_CODE) break;
    int il_offset = static_cast<int>(td_->ip - start);
    td_->current_il_offset = il_offset;
    InterpIrBlock* bb = td_->offset_to_bb[il_offset];
    if (bb && bb != td_->cbb) enter_block(bb);
    td_->in_start = td_->ip;
    const uint8_t* ip = td_->ip;
    int op = vexa_opcode_value(&ip, end);
    int size = vexa_opcode_size(td_->ip, end);
    if (op < 0 || size <= 0) {
      invalid();
      break;
    }
    ip++;  // past the opcode's last byte
    // An instruction whose operand bytes hold a branch target is invalid.
    for (int i = 1; i < size && il_offset + i < td_->code_size; i++)
      if (td_->offset_to_bb[il_offset + i]) invalid();
    if (dead[static_cast<size_t>(il_offset)]) {
      check_unreachable(op, il_offset, ip, il_offset + size);
      td_->ip += size;
      falls_through_ = false;
      continue;
    }
    dead_run_ = false;
    td_->ip = ip;
    if (td_->gen_sdb_seq_points && !inlining())
      add_sdb_point(op, il_offset);
    else if (td_->gen_seq_points && !inlining() && height() == 0)
      interp_add_ins(td_, VINT_IL_SEQ_POINT);
    Reader r{td_, end};
    if (!translate_one(op, r)) return false;
    if (r.fail) invalid();
    // The place after a call is a point of its own, though values may be on
    // the stack there: a frame stopped past the call names the instruction
    // after it, as compiled code's frames do. A debugger's points are only
    // those it asked for.
    InterpIrInst* last = td_->cbb->last_ins;
    if (td_->gen_seq_points && !td_->gen_sdb_seq_points && !inlining() && last && is_call(op))
      last->seq_point_after = static_cast<int>(td_->ip - start);
    // The JIT refuses a body whose stack outgrows its .maxstack (the
    // runtime's wrappers declare theirs loosely).
    if (height() > static_cast<int>(header_->max_stack) && !is_wrapper()) invalid();
  }
  return true;
}

// What the splitter finds unreachable is skipped.
bool Translator::find_dead(std::vector<bool>* dead) {
  dead->assign(static_cast<size_t>(td_->code_size), false);
  VexaSimpleBasicBlock* simple = vexa_basic_block_split(td_->method, error_, header_);
  if (!simple) return false;
  for (VexaSimpleBasicBlock* b = simple; b; b = b->next)
    if (b->dead)
      for (int i = b->start; i < b->end && i < td_->code_size; i++) (*dead)[static_cast<size_t>(i)] = true;
  vexa_basic_block_free(simple);
  return true;
}

bool Translator::run() {
  const uint8_t* start = td_->il_code;
  const uint8_t* end = start + td_->code_size;
  td_->offset_to_bb = static_cast<InterpIrBlock**>(interp_alloc0(td_, sizeof(InterpIrBlock*) * (td_->code_size + 1)));
  InterpIrBlock* entry = interp_alloc_bb(td_);
  entry->il_offset = 0;
  entry->stack_height = 0;
  td_->offset_to_bb[0] = entry;
  td_->entry_bb = td_->cbb = entry;
  td_->clause_indexes = static_cast<int*>(interp_alloc0(td_, sizeof(int) * (td_->code_size + 1)));
  for (int i = 0; i <= td_->code_size; i++) td_->clause_indexes[i] = -1;
  bool valid = prescan();
  if (valid) split_entry_block();
  if (!valid || !setup_clauses()) {
    set_invalid_program_error();
    return false;
  }
  if (!locals_are_valid()) {
    set_invalid_program_error();
    return false;
  }
  std::vector<bool> dead;
  if (!find_dead(&dead)) return false;

  if (td_->gen_sdb_seq_points) add_sdb_entry_point();
  if (!td_->rtm->optimized) interp_add_ins(td_, VINT_TIER_ENTER_METHOD);
  if (vexa_debugger_method_has_breakpoint(td_->method)) interp_add_ins(td_, VINT_BREAKPOINT);
  if (td_->rtm->vararg) {
    // The variable arguments lie where the locals go: taken out first. The
    // list lives on the data stack, which every return then releases.
    arglist_var_ = td_->arglist_var >= 0 ? td_->arglist_var
                                          : create_interp_local(td_, m_class_get_byval_arg(vexa_defaults.int_class));
    InterpIrInst* ins = interp_add_ins(td_, VINT_INIT_ARGLIST);
    ins->dreg = arglist_var_;
    ins->data[0] = static_cast<uint16_t>(get_arg_offset_fast(td_->rtm, sig_, num_args()));
    td_->flags |= TD_FLAG_HAS_LOCALLOC;
  }
  if (header_->num_locals) {
    InterpIrInst* ins = interp_add_ins(td_, VINT_INITLOCALS);
    ins->data[0] = static_cast<uint16_t>(td_->il_locals_offset);
    ins->data[1] = static_cast<uint16_t>(td_->il_locals_size);
  }
  // A method call tracing selects calls the trace entry point on entry (and
  // the leave one before each return, ret()): flag bit 0. A method whose
  // entry a profiler asks for raises its method-enter event: bit 1.
  int enter = (vexa_interp_trace_selects(td_->method) ? 1 : 0) | (td_->rtm->prof_flags & INTERP_PROF_ENTER ? 2 : 0);
  if (enter) interp_add_ins(td_, VINT_PROF_ENTER)->data[0] = static_cast<uint16_t>(enter);
  td_->ip = start;
  if (!translate_body(dead)) return false;
  td_->current_il_offset = -1;
  if (pending_get_sp_) invalid();
  // Control may not run off the end of the body (an empty body included).
  if (falls_through_ && !is_wrapper()) invalid();
  if (!td_->cbb->first_ins) interp_add_ins(td_, VINT_NOP);
  if (!(td_->flags & TD_FLAG_HAS_INVALID_CODE) && td_->ip != end) invalid();
  if (td_->gen_sdb_seq_points) add_join_intr_locs();
  if (td_->flags & TD_FLAG_HAS_INVALID_CODE) {
    set_invalid_program_error();
    return false;
  }
  return true;
}

}  // namespace vexa_interp_cil

extern "C" bool interp_generate_code(TransformContext* td, VexaMethodHeader* header, VexaError* error) {
  return vexa_interp_cil::Translator(td, header, error).run();
}
