// Arrays: newarr, ldlen, element loads, stores and addresses.
#include "mini/interp/transform-cil-internal.h"

namespace vexa_interp_cil {

namespace {

// The element forms by CIL opcode: the interpreter load or store and the
// stack type of a loaded element.
struct ElementRow {
  int cil;
  int opcode;
  // The store rows hold -1 here: a store pushes nothing, and element_access uses this field only
  // for loads.
  int stack_type;
  VexaClass* VexaDefaults::*element;  // the element class a store converts its value to
};
// Native int elements share the I8 forms, so a native integer is 8 bytes wide here. Each opcode
// has one row, which element_access finds by a linear scan.
const ElementRow kElementRows[] = {
    {CEE_LDELEM_I1, VINT_LDELEM_I1, STACK_TYPE_I4, &VexaDefaults::sbyte_class},
    {CEE_LDELEM_U1, VINT_LDELEM_U1, STACK_TYPE_I4, &VexaDefaults::byte_class},
    {CEE_LDELEM_I2, VINT_LDELEM_I2, STACK_TYPE_I4, &VexaDefaults::int16_class},
    {CEE_LDELEM_U2, VINT_LDELEM_U2, STACK_TYPE_I4, &VexaDefaults::uint16_class},
    {CEE_LDELEM_I4, VINT_LDELEM_I4, STACK_TYPE_I4, &VexaDefaults::int32_class},
    {CEE_LDELEM_U4, VINT_LDELEM_U4, STACK_TYPE_I4, &VexaDefaults::uint32_class},
    {CEE_LDELEM_I8, VINT_LDELEM_I8, STACK_TYPE_I8, &VexaDefaults::int64_class},
    {CEE_LDELEM_I, VINT_LDELEM_I8, STACK_TYPE_I8, &VexaDefaults::int_class},
    {CEE_LDELEM_R4, VINT_LDELEM_R4, STACK_TYPE_R4, &VexaDefaults::single_class},
    {CEE_LDELEM_R8, VINT_LDELEM_R8, STACK_TYPE_R8, &VexaDefaults::double_class},
    {CEE_LDELEM_REF, VINT_LDELEM_REF, STACK_TYPE_O, &VexaDefaults::object_class},
    {CEE_STELEM_I, VINT_STELEM_I8, -1, &VexaDefaults::int_class},
    {CEE_STELEM_I1, VINT_STELEM_I1, -1, &VexaDefaults::sbyte_class},
    {CEE_STELEM_I2, VINT_STELEM_I2, -1, &VexaDefaults::int16_class},
    {CEE_STELEM_I4, VINT_STELEM_I4, -1, &VexaDefaults::int32_class},
    {CEE_STELEM_I8, VINT_STELEM_I8, -1, &VexaDefaults::int64_class},
    {CEE_STELEM_R4, VINT_STELEM_R4, -1, &VexaDefaults::single_class},
    {CEE_STELEM_R8, VINT_STELEM_R8, -1, &VexaDefaults::double_class},
    {CEE_STELEM_REF, VINT_STELEM_REF, -1, &VexaDefaults::object_class},
};

// The typed element load and store of an interpreter type.
const int kLdelemByVint[] = {VINT_LDELEM_I1, VINT_LDELEM_U1, VINT_LDELEM_I2, VINT_LDELEM_U2, VINT_LDELEM_I4,
                             VINT_LDELEM_I8, VINT_LDELEM_R4, VINT_LDELEM_R8, VINT_LDELEM_REF};
// Both tables are indexed by the value vexa_vint_type returns, so their order must follow that
// numbering. Neither has an entry for value types, which element_access must pick off before it
// indexes.
const int kStelemByVint[] = {VINT_STELEM_I1, VINT_STELEM_U1, VINT_STELEM_I2, VINT_STELEM_U2, VINT_STELEM_I4,
                             VINT_STELEM_I8, VINT_STELEM_R4, VINT_STELEM_R8, VINT_STELEM_REF};

}  // namespace

// Returns false only when a class or its vtable cannot be obtained. Malformed IL is marked through
// invalid() and still returns true, so a true result does not mean that an instruction was
// emitted.
bool Translator::array(int op, Reader& r) {
  if (op == CEE_NEWARR) return newarr(r);
  if (op == CEE_LDLEN) {
    if (!pop_needs(1)) return true;
    if (td_->sp[-1].type != STACK_TYPE_O) return invalid(), true;
    // ldlen yields a native unsigned integer, which the interpreter keeps as I8, not I4.
    replace_top(VINT_LDLEN, STACK_TYPE_I8, nullptr);
    return true;
  }
  // The range test relies on the typed stelem opcodes being consecutive in CIL. The token form
  // lies outside that range and is tested by itself.
  bool is_store = op == CEE_STELEM || (op >= CEE_STELEM_I && op <= CEE_STELEM_REF);
  // A token form names the element type.
  VexaClass* eclass = nullptr;
  if (op == CEE_LDELEM || op == CEE_STELEM || op == CEE_LDELEMA) {
    eclass = class_of_token(r);
    // A null class has two causes: the operand could not be read (r.fail, answered with true) or
    // the token did not resolve to a class (false).
    if (!eclass) return r.fail ? true : false;
  }
  // A store finds array, index and value at sp[-3], sp[-2] and sp[-1]; a load or ldelema finds
  // array and index at sp[-2] and sp[-1].
  int needed = is_store ? 3 : 2;
  if (!pop_needs(needed)) return true;
  // These are copies, not references into the stack. ldelema takes them by reference and then pops
  // and pushes, which overwrites the array's own entry.
  InterpStackEntry array = td_->sp[-needed];
  InterpStackEntry index = td_->sp[-needed + 1];
  if (array.type != STACK_TYPE_O) return invalid(), true;
  // An I8 index is read as its low 32 bits.
  if (index.type != STACK_TYPE_I4 && index.type != STACK_TYPE_I8) return invalid(), true;
  if (op == CEE_LDELEMA) return ldelema(eclass, array, index);
  return element_access(op, eclass, is_store);
}

bool Translator::newarr(Reader& r) {
  VexaClass* eclass = class_of_token(r);
  if (!eclass) return r.fail ? true : false;
  if (!pop_needs(1)) return true;
  VexaClass* aclass = vexa_class_create_array(eclass, 1);
  VexaVTable* vtable = aclass ? vexa_class_vtable_checked(aclass, error_) : nullptr;
  if (!vtable) {
    // The vtable call may already have set the error, which is then kept. Otherwise the failure is
    // taken from the array class, or from the element class when no array class could be made.
    if (is_ok(error_)) vexa_error_set_for_class_failure(error_, aclass ? aclass : eclass);
    return false;
  }
  int type = td_->sp[-1].type;
  if (type != STACK_TYPE_I4 && type != STACK_TYPE_I8) return invalid(), true;
  // The length goes through a checked conversion to unsigned 32 bits, so a length of -1 overflows
  // at run time and does not turn into 4294967295.
  emit_unop(type == STACK_TYPE_I4 ? VINT_CONV_OVF_U4_I4 : VINT_CONV_OVF_U4_I8, STACK_TYPE_I4);
  // Instruction data words are 16 bits wide, so the vtable pointer goes into the method's data
  // items and the instruction carries its index.
  replace_top(VINT_NEWARR, STACK_TYPE_O, aclass)->data[0] = static_cast<uint16_t>(get_data_item_index(td_, vtable));
  return true;
}

bool Translator::ldelema(VexaClass* eclass, const InterpStackEntry& array, const InterpStackEntry& index) {
  // The exact-type check matters only for reference elements, where array covariance lets the
  // array's real element class differ from the token's. Value-type arrays are not covariant, and
  // readonly. waives the check.
  bool by_size = m_class_is_valuetype(eclass) || after_readonly_;
  // Must run before the pop: call_arg_list reads the variables of the top two entries.
  InterpCallInfo* operands = by_size ? nullptr : call_arg_list(2);
  td_->sp -= 2;
  push_simple_type(td_, STACK_TYPE_MP);
  InterpIrInst* ins = interp_add_ins(td_, by_size ? VINT_LDELEMA1 : VINT_LDELEMA_TC);
  ins->dreg = td_->sp[-1].var;
  if (by_size) {
    uint32_t align = 0;
    ins->sregs[0] = array.var;
    ins->sregs[1] = index.var;
    // Under readonly. a reference element is addressed too, and its size is one stack slot.
    ins->data[0] = static_cast<uint16_t>(m_class_is_valuetype(eclass) ? vexa_class_value_size(eclass, &align)
                                                                        : VINT_STACK_SLOT_SIZE);
  } else {
    // The array and its index are consecutive slots: the call-argument area.
    ins->sregs[0] = array.var;
    // Null in unoptimised code, where the operands are found from the first one's place on the
    // stack.
    ins->info.call_info = operands;
    ins->data[0] = static_cast<uint16_t>(get_data_item_index(td_, eclass));
  }
  return true;
}

// newobj of an array class: the constructor's arguments (lengths, or
// lower bounds and lengths, or one length per level of a jagged vector)
// stay where they are and the new array replaces them.
bool Translator::new_array(VexaClass* klass, VexaMethodSignature* csig) {
  int n = csig->param_count;
  constexpr int kMaxRank = 32;
  // The limit covers a lower bound and a length for each of 32 dimensions, 64 arguments in all. A
  // two-dimensional array takes 2 arguments (lengths) or 4 (bounds and lengths).
  if (n <= 0 || n > 2 * kMaxRank) return invalid(), true;
  if (!pop_needs(n)) return true;
  for (int i = 1; i <= n; i++)
    if (td_->sp[-i].type != STACK_TYPE_I4 && td_->sp[-i].type != STACK_TYPE_I8) return invalid(), true;
  // The first argument's variable and the argument list are both taken before the pop, since the
  // push below reuses that entry for the new array.
  int first = td_->sp[-n].var;
  InterpCallInfo* lengths = call_arg_list(n);
  td_->sp -= n;
  push_type(td_, STACK_TYPE_O, klass);
  InterpIrInst* ins = interp_add_ins(td_, VINT_NEWOBJ_ARRAY);
  ins->dreg = td_->sp[-1].var;
  ins->sregs[0] = first;
  ins->info.call_info = lengths;
  ins->data[0] = static_cast<uint16_t>(get_data_item_index(td_, klass));
  // The argument count travels with the instruction because the class alone does not tell which
  // constructor form was called.
  ins->data[1] = static_cast<uint16_t>(n);
  return true;
}

// Pops an array and one index per dimension (consecutive slots) and pushes
// the element's address; with a check class, the element class must accept
// it (a covariant array of another class refuses). A vector's element needs
// no bounds beyond its length: its address is computed by size.
void Translator::interp_emit_ldelema(VexaClass* aclass, VexaClass* check) {
  int rank = aclass->rank;
  VexaClass* eclass = m_class_get_element_class(aclass);
  // A check class is ignored for value-type elements, which cannot be covariant.
  bool checked = check && !m_class_is_valuetype(eclass);
  auto element_size = static_cast<uint16_t>(vexa_class_array_element_size(eclass));
  // The test is on the array type, not on rank 1: a one-dimensional array of the general kind also
  // has rank 1 but may have a lower bound other than zero, so it takes the general form below.
  if (!checked && m_class_get_byval_arg(aclass)->type == VEXA_TYPE_SZARRAY) {
    int array = td_->sp[-2].var, index = td_->sp[-1].var;
    td_->sp -= 2;
    push_simple_type(td_, STACK_TYPE_MP);
    InterpIrInst* ins = interp_add_ins(td_, VINT_LDELEMA1);
    ins->dreg = td_->sp[-1].var;
    ins->sregs[0] = array;
    ins->sregs[1] = index;
    ins->data[0] = element_size;
    return;
  }
  // For rank 2 the stack holds array, i, j, so the first operand is sp[-3] and three operands are
  // popped.
  int first = td_->sp[-(rank + 1)].var;
  InterpCallInfo* operands = call_arg_list(rank + 1);
  td_->sp -= rank + 1;
  push_simple_type(td_, STACK_TYPE_MP);
  InterpIrInst* ins = interp_add_ins(td_, checked ? VINT_LDELEMA_TC : VINT_LDELEMA);
  ins->dreg = td_->sp[-1].var;
  ins->sregs[0] = first;
  ins->info.call_info = operands;
  // The data words differ by opcode: the checked form carries the class to compare with, the
  // unchecked one the rank and the element size.
  if (checked) {
    ins->data[0] = static_cast<uint16_t>(get_data_item_index(td_, check));
  } else {
    ins->data[0] = static_cast<uint16_t>(rank);
    ins->data[1] = element_size;
  }
}

// The runtime's accessors of an array class: Address (checked unless
// readonly.), Get (a load through the address) and Set (a store through it,
// checked against the stored value's class).
bool Translator::array_accessor(VexaMethod* target, VexaMethodSignature* tsig) {
  int rank = target->klass->rank;
  VexaClass* eclass = m_class_get_element_class(target->klass);
  VexaType* etype = m_class_get_byval_arg(eclass);
  bool is_set = strcmp(target->name, "Set") == 0;
  bool is_get = strcmp(target->name, "Get") == 0;
  if (!is_set && !is_get && strcmp(target->name, "Address") != 0) return not_yet("this array method");
  // Counts the array, one index per dimension and, for Set, the value. Set on a rank 2 array gives
  // 2 + 1 + 1 = 4, which must match its 3 parameters plus `this`.
  int n = rank + 1 + (is_set ? 1 : 0);
  if (tsig->param_count + 1 != n) return invalid(), true;
  if (!pop_needs(n)) return true;
  if (td_->sp[-n].type != STACK_TYPE_O) return invalid(), true;
  for (int i = 1; i <= rank; i++) {
    int type = td_->sp[-n + i].type;
    if (type != STACK_TYPE_I4 && type != STACK_TYPE_I8) return invalid(), true;
  }
  if (!is_set) {
    // Get passes no check class, because reading through a covariant array is type-safe; only a
    // writable address needs the exact element class.
    interp_emit_ldelema(target->klass, is_get || after_readonly_ ? nullptr : eclass);
    if (is_get) interp_emit_ldobj(etype);
    return true;
  }
  // The conversion works on the top entry, so it must come before the value is copied and popped.
  if (!convert_value_to(etype)) return true;
  InterpStackEntry value = td_->sp[-1];
  bool vt = value.type == STACK_TYPE_VT;
  // interp_emit_ldelema wants the indices on top, and the value lies above them. It is parked in a
  // local, the address replaces array and indices, and the value is pushed back: array, i, j,
  // value becomes address, value, as a store through an address expects.
  int saved = create_interp_local_explicit(td_, etype, td_->vars[value.var].size);
  InterpIrInst* save = interp_add_ins(td_, vt ? VINT_MOV_VT : VINT_MOV_8);
  save->sregs[0] = value.var;
  save->dreg = saved;
  if (vt) save->data[0] = static_cast<uint16_t>(td_->vars[value.var].size);
  td_->sp--;
  interp_emit_ldelema(target->klass, value.type == STACK_TYPE_O ? value.klass : nullptr);
  // The old entry is popped, but its variable still exists, so its size can be read for the new
  // entry.
  push_type_explicit(td_, value.type, value.klass, td_->vars[value.var].size);
  InterpIrInst* reload = interp_add_ins(td_, vt ? VINT_MOV_VT : VINT_MOV_8);
  reload->sregs[0] = saved;
  reload->dreg = td_->sp[-1].var;
  if (vt) reload->data[0] = static_cast<uint16_t>(td_->vars[value.var].size);
  return interp_emit_stobj(etype);
}

// ldelem and stelem, of the token's element type or of the opcode's.
bool Translator::element_access(int op, VexaClass* eclass, bool is_store) {
  int needed = is_store ? 3 : 2;
  InterpStackEntry array = td_->sp[-needed];
  InterpStackEntry index = td_->sp[-needed + 1];
  VexaType* etype = nullptr;
  int opcode = -1;
  int stack_type = -1;
  VexaClass* result_class = nullptr;
  if (eclass) {
    // Enums are reduced to their integer type here, so an enum over int32 uses the plain I4 forms.
    etype = vexa_type_get_underlying_type(m_class_get_byval_arg(eclass));
    int vint = vexa_vint_type(etype);
    if (vint == VINT_TYPE_VT)
      opcode = is_store ? (m_class_has_references(eclass) ? VINT_STELEM_VT : VINT_STELEM_VT_NOREF) : VINT_LDELEM_VT;
    else
      opcode = is_store ? kStelemByVint[vint] : kLdelemByVint[vint];
    stack_type = vexa_vint_stack_type[vint];
    // Only references and value types carry a class on the stack; numbers leave it null.
    if (stack_type == STACK_TYPE_O || stack_type == STACK_TYPE_VT) result_class = eclass;
  } else {
    for (const ElementRow& row : kElementRows)
      if (row.cil == op) {
        opcode = row.opcode;
        stack_type = row.stack_type;
        etype = m_class_get_byval_arg(vexa_defaults.*row.element);
      }
    // ldelem.ref names no type, so the result's class comes from the array's static class when
    // that is known, and otherwise stays null.
    if (opcode == VINT_LDELEM_REF && array.klass && array.klass->rank)
      result_class = m_class_get_element_class(array.klass);
  }
  if (is_store) {
    if (!convert_value_to(etype)) return true;
    // Read after the conversion, unlike the array and index, which were copied at the start.
    int value = td_->sp[-1].var;
    td_->sp -= 3;
    InterpIrInst* ins = interp_add_ins(td_, opcode);
    ins->sregs[0] = array.var;
    ins->sregs[1] = index.var;
    ins->sregs[2] = value;
    // These two opcodes come only from the token form, since no table row names them, so eclass is
    // not null here.
    if (opcode == VINT_STELEM_VT || opcode == VINT_STELEM_VT_NOREF) {
      ins->data[0] = static_cast<uint16_t>(get_data_item_index(td_, eclass));
      ins->data[1] = static_cast<uint16_t>(td_->vars[value].size);
    }
    return true;
  }
  td_->sp -= 2;
  push_type(td_, stack_type, result_class);
  int element = vexa_type_get_underlying_type(etype)->type;
  // Both int64 and native int elements are I8 on the stack. The flag tells them apart, so that
  // arg_fits refuses a loaded int64 for a native or 32-bit integer parameter; ldelem.i leaves it
  // unset.
  if (element == VEXA_TYPE_I8 || element == VEXA_TYPE_U8) td_->sp[-1].flags |= INTERP_STACK_FLAG_INT64;
  InterpIrInst* ins = interp_add_ins(td_, opcode);
  ins->dreg = td_->sp[-1].var;
  ins->sregs[0] = array.var;
  ins->sregs[1] = index.var;
  if (opcode == VINT_LDELEM_VT) ins->data[0] = static_cast<uint16_t>(td_->vars[ins->dreg].size);
  return true;
}

}  // namespace vexa_interp_cil
