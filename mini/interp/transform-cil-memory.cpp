// Loads, stores, copies and zeroing through addresses (ldind, stind, ldobj,
// stobj, initobj, cpobj, cpblk, initblk), localloc, and the prefixes
// readonly., volatile. and no.
#include "mini/interp/transform-cil-internal.h"

namespace vexa_interp_cil {

namespace {

// The class of the value an ldind or stind form moves.
struct DefaultClassRow {
  int cil;
  // A pointer to member, so the table holds no class itself: the class is read out of
  // vexa_defaults when a row is used.
  VexaClass* VexaDefaults::*klass;
};
const DefaultClassRow kLdindRows[] = {
    {CEE_LDIND_I1, &VexaDefaults::sbyte_class},  {CEE_LDIND_U1, &VexaDefaults::byte_class},
    {CEE_LDIND_I2, &VexaDefaults::int16_class},  {CEE_LDIND_U2, &VexaDefaults::uint16_class},
    {CEE_LDIND_I4, &VexaDefaults::int32_class},  {CEE_LDIND_U4, &VexaDefaults::uint32_class},
    {CEE_LDIND_I8, &VexaDefaults::int64_class},  {CEE_LDIND_I, &VexaDefaults::int_class},
    {CEE_LDIND_R4, &VexaDefaults::single_class}, {CEE_LDIND_R8, &VexaDefaults::double_class},
    {CEE_LDIND_REF, &VexaDefaults::object_class}};
// There are no unsigned rows because CIL has no unsigned stind: a narrow store keeps the low bits
// whatever the sign.
const DefaultClassRow kStindRows[] = {
    {CEE_STIND_REF, &VexaDefaults::object_class}, {CEE_STIND_I1, &VexaDefaults::sbyte_class},
    {CEE_STIND_I2, &VexaDefaults::int16_class},   {CEE_STIND_I4, &VexaDefaults::int32_class},
    {CEE_STIND_I8, &VexaDefaults::int64_class},   {CEE_STIND_R4, &VexaDefaults::single_class},
    {CEE_STIND_R8, &VexaDefaults::double_class},  {CEE_STIND_I, &VexaDefaults::int_class}};

}  // namespace

// Loads and stores through addresses, block copies and zeroing, localloc.
bool Translator::memory_op(int op, Reader& r) {
  switch (op) {
    case CEE_LDIND_I1:
    case CEE_LDIND_U1:
    case CEE_LDIND_I2:
    case CEE_LDIND_U2:
    case CEE_LDIND_I4:
    case CEE_LDIND_U4:
    case CEE_LDIND_I8:
    case CEE_LDIND_I:
    case CEE_LDIND_R4:
    case CEE_LDIND_R8:
    case CEE_LDIND_REF: {
      // Comes before the address check, which looks at the slot this one makes sure of.
      if (!pop_needs(1)) return true;
      if (!address_at(1)) return invalid(), true;
      // An opcode has one row here, so a single load is emitted although the loop runs on after
      // the match.
      for (const auto& row : kLdindRows)
        if (row.cil == op) interp_emit_ldobj(m_class_get_byval_arg(vexa_defaults.*row.klass));
      return true;
    }
    case CEE_STIND_REF:
    case CEE_STIND_I1:
    case CEE_STIND_I2:
    case CEE_STIND_I4:
    case CEE_STIND_I8:
    case CEE_STIND_R4:
    case CEE_STIND_R8:
    case CEE_STIND_I: {
      // No operand checks are needed first: interp_emit_stobj makes its own, on the address and on
      // the value above it.
      for (const auto& row : kStindRows)
        if (row.cil == op) return interp_emit_stobj(m_class_get_byval_arg(vexa_defaults.*row.klass));
      return true;
    }
    case CEE_CPBLK:
    case CEE_INITBLK: {
      if (!pop_needs(3)) return true;
      for (int i = 1; i <= 3; i++)
        if (form_of(td_->sp[-i].type) < 0 || form_of(td_->sp[-i].type) > 1) return invalid(), true;
      // volatile. orders the copy with the accesses around it.
      if (after_volatile_ && op == CEE_CPBLK) interp_add_ins(td_, VINT_VEXA_MEMORY_BARRIER);
      InterpIrInst* ins = interp_add_ins(td_, op == CEE_CPBLK ? VINT_CPBLK : VINT_INITBLK);
      // Deepest slot first: sp[-3], the destination address, becomes sregs[0], and sp[-1], the
      // byte count, sregs[2]. The slots are read before sp drops below them.
      for (int i = 0; i < 3; i++) ins->sregs[i] = td_->sp[i - 3].var;
      td_->sp -= 3;
      if (after_volatile_ && op == CEE_CPBLK) interp_add_ins(td_, VINT_VEXA_MEMORY_BARRIER);
      return true;
    }
    case CEE_LOCALLOC: {
      // CIL allows localloc only when the size is the sole value on the stack.
      if (height() != 1) {
        vexa_error_set_invalid_program(error_, "%s", "");
        return false;
      }
      int type = td_->sp[-1].type;
      if (type != STACK_TYPE_I4 && type != STACK_TYPE_I8) return invalid(), true;
      // A 64-bit size goes through a move typed I4, so both accepted types reach VINT_LOCALLOC as
      // I4.
      if (type == STACK_TYPE_I8) emit_unop(VINT_MOV_8, STACK_TYPE_I4);
      replace_top(VINT_LOCALLOC, STACK_TYPE_MP, nullptr);
      return true;
    }
    // object_through takes what is not stobj, ldobj or initobj for cpobj, so a new opcode routed
    // to this method needs a case above.
    default: return object_through(op, r);
  }
}

// ldobj, stobj, initobj and cpobj: a value of the token's type through its
// address.
bool Translator::object_through(int op, Reader& r) {
  VexaClass* klass = class_of_token(r);
  // With no class, the result is true if the token could not be read and false if it was read but
  // gave no class.
  if (!klass) return r.fail;
  // An enum is handled as its base integer from here on, while klass stays the class the token
  // named.
  VexaType* type = vexa_type_get_underlying_type(m_class_get_byval_arg(klass));
  if (op == CEE_STOBJ) return interp_emit_stobj(type);
  if (!pop_needs(op == CEE_CPOBJ ? 2 : 1)) return true;
  // cpobj has the source address on top and the destination below it; both must be addresses.
  if (!address_at(1) || (op == CEE_CPOBJ && !address_at(2))) return invalid(), true;
  if (op == CEE_LDOBJ) {
    interp_emit_ldobj(type);
    return true;
  }
  bool is_vt = vexa_vint_type(type) == VINT_TYPE_VT;
  uint32_t align = 0;
  int size = m_class_is_valuetype(klass) ? vexa_class_value_size(klass, &align) : VINT_STACK_SLOT_SIZE;
  if (op == CEE_INITOBJ) {
    if (m_class_is_valuetype(klass)) {
      InterpIrInst* ins = interp_add_ins(td_, VINT_INITOBJ);
      ins->sregs[0] = td_->sp[-1].var;
      ins->data[0] = static_cast<uint16_t>(size);
      td_->sp--;
    } else {
      // The null goes above the address, the order interp_emit_stobj expects; that call then pops
      // both, leaving the stack as the value type branch does.
      push_constant(VINT_LDC_I8_0, STACK_TYPE_O);
      interp_emit_stobj(type);
    }
    return true;
  }
  if (!m_class_is_valuetype(klass)) {
    // A reference: loaded through the source, stored through the destination.
    interp_emit_ldobj(type);
    // The load has put the reference in the source address's slot, so the stack is now
    // destination, value.
    interp_emit_stobj(type);
    return true;
  }
  // An int32 or an enum takes VINT_CPOBJ; a struct takes one of the VT forms, split by whether it
  // holds references the GC must know about.
  int opcode = !is_vt ? VINT_CPOBJ : m_class_has_references(klass) ? VINT_CPOBJ_VT : VINT_CPOBJ_VT_NOREF;
  InterpIrInst* ins = interp_add_ins(td_, opcode);
  ins->sregs[0] = td_->sp[-2].var;
  ins->sregs[1] = td_->sp[-1].var;
  // The meaning of data[0] depends on the opcode: a 12-byte struct without references stores 12,
  // the other two forms store the index of klass among the data items.
  ins->data[0] = static_cast<uint16_t>(opcode == VINT_CPOBJ_VT_NOREF ? size : get_data_item_index(td_, klass));
  td_->sp -= 2;
  return true;
}

// readonly., volatile., unaligned., constrained. and no. (whose waived
// checks are made anyway).
bool Translator::prefix_op(int op, Reader& r) {
  // A prefix emits no instruction: it leaves a mark in a field for a later one, and must consume
  // its own operand so that the next opcode is read from the right place.
  switch (op) {
    case CEE_READONLY: readonly_ = true; return true;
    case CEE_VOLATILE: volatile_ = true; return true;
    case CEE_CONSTRAINED:
      constrained_ = class_of_token(r);
      return constrained_ != nullptr || r.fail;
    case CEE_NO: (void)r.u8(); return true;
    case CEE_TAIL: tail_ = true; return true;
    case CEE_UNALIGNED: (void)r.u8(); unaligned_ = true; return true;
    default: return not_yet(vexa_opcode_name(op));
  }
}

bool Translator::may_follow_unaligned(int op) const {
  switch (op) {
    case CEE_LDIND_I1: case CEE_LDIND_U1: case CEE_LDIND_I2: case CEE_LDIND_U2: case CEE_LDIND_I4:
    case CEE_LDIND_U4: case CEE_LDIND_I8: case CEE_LDIND_I: case CEE_LDIND_R4: case CEE_LDIND_R8:
    case CEE_LDIND_REF: case CEE_STIND_REF: case CEE_STIND_I1: case CEE_STIND_I2: case CEE_STIND_I4:
    case CEE_STIND_I8: case CEE_STIND_R4: case CEE_STIND_R8: case CEE_STIND_I: case CEE_LDOBJ: case CEE_STOBJ:
    // volatile. is in the list because the two prefixes may be combined before one access.
    case CEE_INITBLK: case CEE_CPBLK: case CEE_LDFLD: case CEE_STFLD: case CEE_VOLATILE:
      return true;
    default:
      return false;
  }
}

// Pops an address and pushes the value of `type` it holds.
void Translator::interp_emit_ldobj(VexaType* type) {
  // A byref is itself a pointer, so a byref to int32 loads 8 bytes, not 4.
  int vint = vexa_type_is_byref_internal(type) ? int{VINT_TYPE_I8} : vexa_vint_type(type);
  // Indexed by the VINT_TYPE_ value, so the order must match that numbering. The last entry is for
  // references, which load like any 8-byte value.
  static const int kLdind[] = {VINT_LDIND_I1, VINT_LDIND_U1, VINT_LDIND_I2, VINT_LDIND_U2, VINT_LDIND_I4,
                               VINT_LDIND_I8, VINT_LDIND_R4, VINT_LDIND_R8, VINT_LDIND_I8};
  // Taken before the pop, because the pushed result reuses this stack slot and sp[-1] then
  // describes the result.
  int address = td_->sp[-1].var;
  td_->sp--;
  push_for_type(type);
  InterpIrInst* ins = interp_add_ins(td_, vint == VINT_TYPE_VT ? VINT_LDOBJ_VT : kLdind[vint]);
  ins->sregs[0] = address;
  ins->dreg = td_->sp[-1].var;
  if (vint == VINT_TYPE_VT) ins->data[0] = static_cast<uint16_t>(td_->vars[ins->dreg].size);
}

// Pops a value and the address below it and stores the value there.
bool Translator::interp_emit_stobj(VexaType* type) {
  // The conversion comes before the operands are read below, since it may change what the top slot
  // holds.
  if (!pop_needs(2) || !convert_value_to(type)) return true;
  int type_of_address = td_->sp[-2].type;
  if (type_of_address != STACK_TYPE_MP && type_of_address != STACK_TYPE_I8) return invalid(), true;
  int vint = vexa_type_is_byref_internal(type) ? int{VINT_TYPE_I8} : vexa_vint_type(type);
  // Same order as kLdind, but signed and unsigned types share a store, and references have their
  // own instead of the plain 8-byte one.
  static const int kStind[] = {VINT_STIND_I1, VINT_STIND_I1, VINT_STIND_I2, VINT_STIND_I2, VINT_STIND_I4,
                               VINT_STIND_I8, VINT_STIND_R4, VINT_STIND_R8, VINT_STIND_REF};
  int opcode;
  VexaClass* klass = nullptr;
  if (vint == VINT_TYPE_VT) {
    klass = vexa_class_from_vexa_type_internal(type);
    opcode = m_class_has_references(klass) ? VINT_STOBJ_VT : VINT_STOBJ_VT_NOREF;
  } else {
    opcode = kStind[vint];
  }
  InterpIrInst* ins = interp_add_ins(td_, opcode);
  ins->sregs[0] = td_->sp[-2].var;
  ins->sregs[1] = td_->sp[-1].var;
  if (opcode == VINT_STOBJ_VT) ins->data[0] = static_cast<uint16_t>(get_data_item_index(td_, klass));
  if (opcode == VINT_STOBJ_VT_NOREF) ins->data[0] = static_cast<uint16_t>(td_->vars[td_->sp[-1].var].size);
  // Both operands go and nothing is pushed, so a stack of address, value ends up empty.
  td_->sp -= 2;
  return true;
}

}  // namespace vexa_interp_cil
