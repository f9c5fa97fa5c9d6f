// Arithmetic, bitwise operations, shifts, comparisons and conversions. Binary
// operations take their operands in one form (I4, I8, R4, R8), widening the
// narrower one.
#include "mini/interp/transform-cil-internal.h"

namespace vexa_interp_cil {

namespace {

// Replaces the two top entries' lower one by its widening (`conv` into a new
// variable at the same place).
void widen_second(TransformContext* td, int conv, int stack_type) {
  // The top entry is copied out so that it can go back unchanged, with its own variable, above the
  // widened one. For a stack of v5 (I4) under v6 (I8), the conversion reads v5 and writes a new
  // v7, leaving v7 under v6.
  InterpStackEntry top = td->sp[-1];
  int source = td->sp[-2].var;
  td->sp -= 2;
  push_simple_type(td, stack_type);
  InterpIrInst* ins = interp_add_ins(td, conv);
  ins->sregs[0] = source;
  ins->dreg = td->sp[-1].var;
  *td->sp++ = top;
}

}  // namespace

// Operands of a binary operation made one form: I4 with I8 and R4 with R8
// widen; managed pointers and objects count as I8. Returns the form.
int unify(TransformContext* td, VexaMethod* method, bool* mismatch) {
  // Forms number the operand kinds: 0 is I4, 1 is I8, 2 is R4 and 3 is R8. A negative form means
  // the entry has no place in arithmetic.
  int a = form_of(td->sp[-2].type), b = form_of(td->sp[-1].type);
  *mismatch = false;
  if (a < 0 || b < 0) {
    *mismatch = true;
    // The -1 must not reach an opcode or table index, so callers test `mismatch` before they use
    // the form.
    return -1;
  }
  if (a == 0 && b == 1) {
    widen_second(td, VINT_CONV_I8_I4, STACK_TYPE_I8);
    return 1;
  }
  // The narrow operand is already on top here, so popping it and pushing its widened variable is
  // enough and the lower entry is not touched.
  if (a == 1 && b == 0) {
    int source = td->sp[-1].var;
    td->sp--;
    push_simple_type(td, STACK_TYPE_I8);
    InterpIrInst* ins = interp_add_ins(td, VINT_CONV_I8_I4);
    ins->sregs[0] = source;
    ins->dreg = td->sp[-1].var;
    return 1;
  }
  if (a == 2 && b == 3) {
    widen_second(td, VINT_CONV_R8_R4, STACK_TYPE_R8);
    return 3;
  }
  if (a == 3 && b == 2) {
    int source = td->sp[-1].var;
    td->sp--;
    push_simple_type(td, STACK_TYPE_R8);
    InterpIrInst* ins = interp_add_ins(td, VINT_CONV_R8_R4);
    ins->sregs[0] = source;
    ins->dreg = td->sp[-1].var;
    return 3;
  }
  // Pairs still unequal here mix an integer with a float, such as forms 0 and 2. They are logged,
  // `mismatch` stays false and the lower operand's form is returned.
  if (a != b)
    vexaeg_g_warning("%s.%s: %04x arith type mismatch %s %d %d", m_class_get_name(method->klass), method->name,
                     td->current_il_offset, vexa_opcode_name(*td->in_start), td->sp[-2].type, td->sp[-1].type);
  return a;
}

// `base` is the I4 opcode of a group laid out in form order, so an I8 operand pair selects `base +
// 1` and an R8 pair `base + 3`. An operation without float forms must turn away forms 2 and 3,
// because adding them would step past its two integer opcodes. Each path returns true, also after
// invalid().
bool Translator::binary_arith(int base, bool has_float_forms) {
  if (!pop_needs(2)) return true;
  bool mismatch;
  int form = unify(td_, td_->method, &mismatch);
  if (mismatch || (!has_float_forms && form >= 2)) return invalid(), true;
  emit_binop(base + form, kFormStackType[form]);
  return true;
}

// Operands are unified and the opcode chosen as for arithmetic, but the result is pushed as I4
// whatever was compared: two R8 values select `base + 3` and still leave an I4.
bool Translator::compare(int base, bool has_float_forms) {
  if (!pop_needs(2)) return true;
  bool mismatch;
  int form = unify(td_, td_->method, &mismatch);
  if (mismatch || (!has_float_forms && form >= 2)) return invalid(), true;
  emit_binop(base + form, STACK_TYPE_I4);
  return true;
}

// The operands are not unified, since the count does not have to match the value: the shifted
// value alone selects the opcode, and an I8 shifted by an I4 uses `base + 1`.
bool Translator::shift(int base) {
  if (!pop_needs(2)) return true;
  int form = form_of(td_->sp[-2].type);
  if (form < 0 || form > 1) return invalid(), true;
  // A count that is not I4 is only logged; the shift is still emitted.
  if (td_->sp[-1].type != STACK_TYPE_I4)
    vexaeg_g_warning("%s.%s: shift type mismatch %d", m_class_get_name(td_->method->klass), td_->method->name,
                     td_->sp[-1].type);
  // The shifted value's kind is the result's: a 64-bit integer stays one.
  uint8_t int64 = td_->sp[-2].flags & INTERP_STACK_FLAG_INT64;
  // This replaces both operand entries, so the flag had to be read from the value's entry
  // beforehand.
  emit_binop(base + form, kFormStackType[form]);
  td_->sp[-1].flags |= int64;
  return true;
}

namespace {

// Conversions by source form (I4, I8, R4, R8): an opcode, kRetype (only the
// slot's type changes) or kBad.
constexpr int kRetype = -1;
// No row of the table holds this value; convert_value uses it when the source entry has no form at
// all.
constexpr int kBad = -2;

// `by_form` is indexed by form_of of the source entry, and `result` is the stack type left behind
// both by an emitted opcode and by kRetype.
struct ConvRow {
  int cil;
  int by_form[4];
  int result;
};

// Signedness shows in the source half of an opcode: from I4, conv.i8 takes VINT_CONV_I8_I4 and
// conv.u8 takes VINT_CONV_I8_U4. The unsigned-source checks to U1 and U2 can share the signed
// opcodes, because a source with its top bit set is out of range either way: -1 and 4294967295
// both miss 0 to 255. conv.ovf.u4.un from I4 only retypes, since each 32-bit pattern fits.
const ConvRow kConversions[] = {
    {CEE_CONV_I1, {VINT_CONV_I1_I4, VINT_CONV_I1_I8, VINT_CONV_I1_R4, VINT_CONV_I1_R8}, STACK_TYPE_I4},
    {CEE_CONV_U1, {VINT_CONV_U1_I4, VINT_CONV_U1_I8, VINT_CONV_U1_R4, VINT_CONV_U1_R8}, STACK_TYPE_I4},
    {CEE_CONV_I2, {VINT_CONV_I2_I4, VINT_CONV_I2_I8, VINT_CONV_I2_R4, VINT_CONV_I2_R8}, STACK_TYPE_I4},
    {CEE_CONV_U2, {VINT_CONV_U2_I4, VINT_CONV_U2_I8, VINT_CONV_U2_R4, VINT_CONV_U2_R8}, STACK_TYPE_I4},
    {CEE_CONV_I4, {kRetype, kRetype, VINT_CONV_I4_R4, VINT_CONV_I4_R8}, STACK_TYPE_I4},
    {CEE_CONV_U4, {kRetype, VINT_MOV_8, VINT_CONV_U4_R4, VINT_CONV_U4_R8}, STACK_TYPE_I4},
    {CEE_CONV_I8, {VINT_CONV_I8_I4, kRetype, VINT_CONV_I8_R4, VINT_CONV_I8_R8}, STACK_TYPE_I8},
    {CEE_CONV_I, {VINT_CONV_I8_I4, kRetype, VINT_CONV_I8_R4, VINT_CONV_I8_R8}, STACK_TYPE_I8},
    {CEE_CONV_U8, {VINT_CONV_I8_U4, kRetype, VINT_CONV_U8_R4, VINT_CONV_U8_R8}, STACK_TYPE_I8},
    {CEE_CONV_U, {VINT_CONV_I8_U4, kRetype, VINT_CONV_U8_R4, VINT_CONV_U8_R8}, STACK_TYPE_I8},
    {CEE_CONV_R4, {VINT_CONV_R4_I4, VINT_CONV_R4_I8, kRetype, VINT_CONV_R4_R8}, STACK_TYPE_R4},
    {CEE_CONV_R8, {VINT_CONV_R8_I4, VINT_CONV_R8_I8, VINT_CONV_R8_R4, kRetype}, STACK_TYPE_R8},
    {CEE_CONV_R_UN, {VINT_CONV_R_UN_I4, VINT_CONV_R_UN_I8, VINT_CONV_R8_R4, kRetype}, STACK_TYPE_R8},
    {CEE_CONV_OVF_I1, {VINT_CONV_OVF_I1_I4, VINT_CONV_OVF_I1_I8, VINT_CONV_OVF_I1_R4, VINT_CONV_OVF_I1_R8}, STACK_TYPE_I4},
    {CEE_CONV_OVF_U1, {VINT_CONV_OVF_U1_I4, VINT_CONV_OVF_U1_I8, VINT_CONV_OVF_U1_R4, VINT_CONV_OVF_U1_R8}, STACK_TYPE_I4},
    {CEE_CONV_OVF_I2, {VINT_CONV_OVF_I2_I4, VINT_CONV_OVF_I2_I8, VINT_CONV_OVF_I2_R4, VINT_CONV_OVF_I2_R8}, STACK_TYPE_I4},
    {CEE_CONV_OVF_U2, {VINT_CONV_OVF_U2_I4, VINT_CONV_OVF_U2_I8, VINT_CONV_OVF_U2_R4, VINT_CONV_OVF_U2_R8}, STACK_TYPE_I4},
    {CEE_CONV_OVF_I1_UN, {VINT_CONV_OVF_I1_U4, VINT_CONV_OVF_I1_U8, VINT_CONV_OVF_I1_R4, VINT_CONV_OVF_I1_R8}, STACK_TYPE_I4},
    {CEE_CONV_OVF_I2_UN, {VINT_CONV_OVF_I2_U4, VINT_CONV_OVF_I2_U8, VINT_CONV_OVF_I2_R4, VINT_CONV_OVF_I2_R8}, STACK_TYPE_I4},
    {CEE_CONV_OVF_U1_UN, {VINT_CONV_OVF_U1_I4, VINT_CONV_OVF_U1_I8, VINT_CONV_OVF_U1_R4, VINT_CONV_OVF_U1_R8}, STACK_TYPE_I4},
    {CEE_CONV_OVF_U2_UN, {VINT_CONV_OVF_U2_I4, VINT_CONV_OVF_U2_I8, VINT_CONV_OVF_U2_R4, VINT_CONV_OVF_U2_R8}, STACK_TYPE_I4},
    {CEE_CONV_OVF_I4, {kRetype, VINT_CONV_OVF_I4_I8, VINT_CONV_OVF_I4_R4, VINT_CONV_OVF_I4_R8}, STACK_TYPE_I4},
    {CEE_CONV_OVF_I4_UN, {VINT_CONV_OVF_I4_U4, VINT_CONV_OVF_I4_U8, VINT_CONV_OVF_I4_R4, VINT_CONV_OVF_I4_R8}, STACK_TYPE_I4},
    {CEE_CONV_OVF_U4, {VINT_CONV_OVF_U4_I4, VINT_CONV_OVF_U4_I8, VINT_CONV_OVF_U4_R4, VINT_CONV_OVF_U4_R8}, STACK_TYPE_I4},
    {CEE_CONV_OVF_U4_UN, {kRetype, VINT_CONV_OVF_U4_I8, VINT_CONV_OVF_U4_R4, VINT_CONV_OVF_U4_R8}, STACK_TYPE_I4},
    {CEE_CONV_OVF_I8, {VINT_CONV_I8_I4, kRetype, VINT_CONV_OVF_I8_R4, VINT_CONV_OVF_I8_R8}, STACK_TYPE_I8},
    {CEE_CONV_OVF_I, {VINT_CONV_I8_I4, kRetype, VINT_CONV_OVF_I8_R4, VINT_CONV_OVF_I8_R8}, STACK_TYPE_I8},
    {CEE_CONV_OVF_I8_UN, {VINT_CONV_I8_U4, VINT_CONV_OVF_I8_U8, VINT_CONV_OVF_I8_R4, VINT_CONV_OVF_I8_R8}, STACK_TYPE_I8},
    {CEE_CONV_OVF_I_UN, {VINT_CONV_I8_U4, VINT_CONV_OVF_I8_U8, VINT_CONV_OVF_I8_R4, VINT_CONV_OVF_I8_R8}, STACK_TYPE_I8},
    {CEE_CONV_OVF_U8, {VINT_CONV_OVF_U8_I4, VINT_CONV_OVF_U8_I8, VINT_CONV_OVF_U8_R4, VINT_CONV_OVF_U8_R8}, STACK_TYPE_I8},
    {CEE_CONV_OVF_U, {VINT_CONV_OVF_U8_I4, VINT_CONV_OVF_U8_I8, VINT_CONV_OVF_U8_R4, VINT_CONV_OVF_U8_R8}, STACK_TYPE_I8},
    {CEE_CONV_OVF_U8_UN, {VINT_CONV_I8_U4, kRetype, VINT_CONV_OVF_U8_R4, VINT_CONV_OVF_U8_R8}, STACK_TYPE_I8},
    {CEE_CONV_OVF_U_UN, {VINT_CONV_I8_U4, kRetype, VINT_CONV_OVF_U8_R4, VINT_CONV_OVF_U8_R8}, STACK_TYPE_I8},
};

// The value a 32-bit constant load leaves, when `ins` is one.
bool constant_i4(const InterpIrInst* ins, int32_t* value) {
  // This relies on the short constant opcodes being consecutive, with M1 directly before 0, so
  // that the subtraction yields -1 to 8.
  if (ins->opcode >= VINT_LDC_I4_M1 && ins->opcode <= VINT_LDC_I4_8) {
    *value = ins->opcode - VINT_LDC_I4_0;
    return true;
  }
  // The operand is one 16-bit word read as signed, so a stored 0xFFFF gives -1.
  if (ins->opcode == VINT_LDC_I4_S) {
    *value = static_cast<int16_t>(ins->data[0]);
    return true;
  }
  if (ins->opcode == VINT_LDC_I4) {
    *value = vint_read32(ins->data);
    return true;
  }
  // `value` is left unwritten here, so a caller may read it only after a true result.
  return false;
}

}  // namespace

// It scans the table convert_value uses, so a new row makes its opcode both recognised and
// convertible.
bool is_conversion(int op) {
  for (const ConvRow& row : kConversions)
    if (row.cil == op) return true;
  return false;
}

// Arithmetic, bitwise operations, shifts, comparisons, negation, ckfinite
// and the conversions.
bool Translator::arith_op(int op, Reader&) {
  switch (op) {
    case CEE_ADD: return binary_arith(VINT_ADD_I4, true);
    case CEE_SUB: return binary_arith(VINT_SUB_I4, true);
    case CEE_MUL: return binary_arith(VINT_MUL_I4, true);
    case CEE_DIV: return binary_arith(VINT_DIV_I4, true);
    case CEE_REM: return binary_arith(VINT_REM_I4, true);
    case CEE_DIV_UN: return binary_arith(VINT_DIV_UN_I4, false);
    case CEE_REM_UN: return binary_arith(VINT_REM_UN_I4, false);
    case CEE_AND: return binary_arith(VINT_AND_I4, false);
    case CEE_OR: return binary_arith(VINT_OR_I4, false);
    case CEE_XOR: return binary_arith(VINT_XOR_I4, false);
    case CEE_ADD_OVF: return binary_arith(VINT_ADD_OVF_I4, false);
    case CEE_ADD_OVF_UN: return binary_arith(VINT_ADD_OVF_UN_I4, false);
    case CEE_MUL_OVF: return binary_arith(VINT_MUL_OVF_I4, false);
    case CEE_MUL_OVF_UN: return binary_arith(VINT_MUL_OVF_UN_I4, false);
    case CEE_SUB_OVF: return binary_arith(VINT_SUB_OVF_I4, false);
    case CEE_SUB_OVF_UN: return binary_arith(VINT_SUB_OVF_UN_I4, false);
    case CEE_SHL: return shift(VINT_SHL_I4);
    case CEE_SHR: return shift(VINT_SHR_I4);
    case CEE_SHR_UN: return shift(VINT_SHR_UN_I4);
    case CEE_CEQ: return compare(VINT_CEQ_I4, true);
    case CEE_CGT: return compare(VINT_CGT_I4, true);
    case CEE_CGT_UN: return compare(VINT_CGT_UN_I4, true);
    case CEE_CLT: return compare(VINT_CLT_I4, true);
    case CEE_CLT_UN: return compare(VINT_CLT_UN_I4, true);
    case CEE_NEG:
    case CEE_NOT: {
      if (!pop_needs(1)) return true;
      int form = form_of(td_->sp[-1].type);
      // Negation has an opcode for each of the four forms, while bitwise not has integer ones
      // only.
      if (form < 0 || (op == CEE_NOT && form > 1)) return invalid(), true;
      // The flag is saved before emit_unop replaces the entry and put back after it, so a negated
      // 64-bit integer is still marked as one.
      uint8_t int64 = td_->sp[-1].flags & INTERP_STACK_FLAG_INT64;
      emit_unop((op == CEE_NEG ? VINT_NEG_I4 : VINT_NOT_I4) + form, kFormStackType[form]);
      td_->sp[-1].flags |= int64;
      return true;
    }
    case CEE_CKFINITE: {
      if (!pop_needs(1)) return true;
      int type = td_->sp[-1].type;
      if (type != STACK_TYPE_R4 && type != STACK_TYPE_R8) return invalid(), true;
      emit_unop(type == STACK_TYPE_R4 ? VINT_CKFINITE_R4 : VINT_CKFINITE_R8, type);
      return true;
    }
    // An opcode with no case above ends up in the conversion table, and one without a row there is
    // reported as invalid code.
    default: return convert(op);
  }
}

namespace {

// Conversions to a 64-bit integer; every other conversion's result is not one.
bool makes_int64(int cil) {
  // conv.i and conv.u also leave STACK_TYPE_I8 but are left out, so it is the flag, not the stack
  // type, that tells a 64-bit integer from a native-sized one.
  return cil == CEE_CONV_I8 || cil == CEE_CONV_U8 || cil == CEE_CONV_OVF_I8 || cil == CEE_CONV_OVF_U8 ||
         cil == CEE_CONV_OVF_I8_UN || cil == CEE_CONV_OVF_U8_UN;
}

}  // namespace

// convert_value can finish by retyping, folding a constant or emitting an instruction; setting the
// flag here covers all those exits in one place.
bool Translator::convert(int cil) {
  if (!convert_value(cil)) return false;
  // A conversion that failed as invalid code left the entry as it was.
  if (td_->sp > td_->stack && !(td_->flags & TD_FLAG_HAS_INVALID_CODE)) {
    InterpStackEntry& result = td_->sp[-1];
    // Only the 64-bit bit is set or cleared; the entry's other flags keep their values.
    result.flags = static_cast<uint8_t>(makes_int64(cil) ? result.flags | INTERP_STACK_FLAG_INT64
                                                         : result.flags & ~INTERP_STACK_FLAG_INT64);
  }
  return true;
}

// Pointers are tried first, then the constant fold, and the table last. The order matters because
// the table would emit a separate conversion for a constant the fold can absorb.
bool Translator::convert_value(int cil) {
  if (!pop_needs(1)) return true;
  InterpStackEntry& top = td_->sp[-1];
  bool pointer = top.type == STACK_TYPE_MP || top.type == STACK_TYPE_O;
  if (pointer && (cil == CEE_CONV_U || ((cil == CEE_CONV_I8 || cil == CEE_CONV_U8 || cil == CEE_CONV_I) &&
                                        (top.type == STACK_TYPE_MP || cil == CEE_CONV_I)))) {
    // No instruction is needed: the entry keeps its variable and at most changes type. conv.u
    // leaves even the type alone, conv.i turns both pointer kinds into I8, and conv.i8 and conv.u8
    // take this path for managed pointers only.
    if (cil != CEE_CONV_U) top.type = STACK_TYPE_I8;
    return true;
  }
  // conv.i8 / conv.u8 right after a 32-bit constant load become one 64-bit load.
  InterpIrInst* last = td_->cbb->last_ins;
  // It is filled only when constant_i4 succeeds. The test that the block's last instruction wrote
  // the top entry's variable ensures that the load being folded is the one that produced this
  // operand.
  int32_t constant;
  if ((cil == CEE_CONV_I8 || cil == CEE_CONV_U8) && top.type == STACK_TYPE_I4 && last && last->dreg == top.var &&
      constant_i4(last, &constant)) {
    // The load is the tail of the block's list, so unlinking it means fixing the previous
    // instruction's link, or the head when it was the only one.
    td_->cbb->last_ins = last->prev;
    if (last->prev)
      last->prev->next = nullptr;
    else
      td_->cbb->first_ins = nullptr;
    td_->sp--;
    push_simple_type(td_, STACK_TYPE_I8);
    InterpIrInst* ins = interp_add_ins(td_, VINT_LDC_I8);
    ins->dreg = td_->sp[-1].var;
    // For a constant of -1, conv.i8 sign-extends to -1, while conv.u8 goes through uint32_t and
    // gives 4294967295.
    int64_t wide = cil == CEE_CONV_I8 ? static_cast<int64_t>(constant)
                                      : static_cast<int64_t>(static_cast<uint32_t>(constant));
    vint_write64(ins->data, wide);
    return true;
  }
  for (const ConvRow& row : kConversions) {
    if (row.cil != cil) continue;
    int form = form_of(top.type);
    // A negative form must be caught before it is used as an index into the row.
    int opcode = form < 0 ? kBad : row.by_form[form];
    if (opcode == kBad) return invalid(), true;
    if (opcode == kRetype) {
      top.type = static_cast<uint8_t>(row.result);
      // The entry is now a plain number, so the class recorded for its earlier type is dropped.
      top.klass = nullptr;
      return true;
    }
    emit_unop(opcode, row.result);
    return true;
  }
  // Reached when no row matches, as happens for an opcode arith_op passed on without knowing it.
  return invalid(), true;
}

}  // namespace vexa_interp_cil
