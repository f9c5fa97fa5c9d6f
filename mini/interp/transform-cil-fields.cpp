// Instance and static fields: loads, stores and addresses.
#include "mini/interp/transform-cil-internal.h"

namespace vexa_interp_cil {

// Instance and static fields. The receiver of an instance field is an
// object, or the address of a value (whose fields lie 16 bytes nearer than
// in its boxed form).
bool Translator::field(int op, Reader& r) {
  uint32_t token = r.read<uint32_t>();
  if (r.fail) return true;
  VexaType* ftype = nullptr;
  VexaClassField* field = interp_field_from_token(token, &ftype);
  if (!field) return false;
  bool is_static = vexa_field_get_flags(field) & VEXA_FIELD_ATTR_STATIC;
  bool instance_op = op == CEE_LDFLD || op == CEE_LDFLDA || op == CEE_STFLD;
  if (is_static) {
    // An instance opcode on a static field ignores its object, which lies
    // below the stored value for stfld.
    if (op == CEE_STFLD) {
      if (!pop_needs(2)) return true;
      int before = height();
      if (!static_field(op, field, ftype)) return false;
      if (height() == before - 1) td_->sp--;
      return true;
    }
    if (instance_op) {
      if (!pop_needs(1)) return true;
      td_->sp--;
    }
    return static_field(op, field, ftype);
  }
  if (!instance_op) return invalid(), true;
  return instance_field(op, field, ftype);
}

// The field a token names, its type in *ftype, once its class loaded and
// the access allowed. Null with the error set.
VexaClassField* Translator::interp_field_from_token(uint32_t token, VexaType** ftype) {
  VexaClass* klass = nullptr;
  VexaClassField* field = nullptr;
  if (is_wrapper()) {
    field = static_cast<VexaClassField*>(wrapper_datum(token));
    if (field) klass = vexa_field_parent(field);
  } else {
    field = vexa_field_from_token_checked(image(), token, &klass, context(), error_);
  }
  if (!field) {
    if (is_ok(error_)) vexa_error_set_invalid_program(error_, "%s", "Invalid field token");
    return nullptr;
  }
  *ftype = vexa_field_get_type_checked(field, error_);
  if (!*ftype) return nullptr;
  VexaClass* parent = vexa_field_parent(field);
  if (vexa_class_has_failure(parent)) {
    vexa_error_set_for_class_failure(error_, parent);
    return nullptr;
  }
  if (vexa_field_is_from_update(field)) return not_yet("fields added by a metadata update"), nullptr;
  // Wrappers reach whatever field they were made for.
  if (vexa_method_wrapper_type(td_->method) == VEXA_WRAPPER_NONE && !vexa_method_can_access_field(td_->method, field)) {
    char* field_name = vexa_field_full_name(field);
    char* method_name = vexa_method_get_full_name(td_->method);
    vexa_error_set_generic_error(error_, "System", "FieldAccessException", "Field `%s' is inaccessible from method `%s'\n",
                                 field_name, method_name);
    vexaeg_g_free(field_name);
    vexaeg_g_free(method_name);
    return nullptr;
  }
  return field;
}

bool Translator::instance_field(int op, VexaClassField* field, VexaType* ftype) {
  VexaClass* parent = vexa_field_parent(field);
  int needed = op == CEE_STFLD ? 2 : 1;
  if (op == CEE_STFLD && !convert_value_to(ftype)) return true;
  if (!pop_needs(needed)) return true;
  InterpStackEntry receiver = td_->sp[-needed];
  if (receiver.type == STACK_TYPE_VT) {
    if (op != CEE_LDFLD) return invalid(), true;
    // The value's address is taken into the slot above it; the field is
    // read through it before the result replaces the value.
    td_->vars[receiver.var].indirects++;
    push_simple_type(td_, STACK_TYPE_MP);
    InterpIrInst* ins = interp_add_ins(td_, VINT_LDLOCA_S);
    ins->sregs[0] = receiver.var;
    ins->dreg = td_->sp[-1].var;
    receiver = td_->sp[-1];
    td_->sp--;
  }
  if (receiver.type != STACK_TYPE_O && receiver.type != STACK_TYPE_MP && receiver.type != STACK_TYPE_I8)
    return invalid(), true;
  int offset = field->offset - (m_class_is_valuetype(parent) ? 16 : 0);
  if (offset < 0 || offset > 0xFFFF) return not_yet("a field at this offset");
  int vint = vexa_type_is_byref_internal(ftype) ? int{VINT_TYPE_I8} : vexa_vint_type(ftype);
  if (op == CEE_LDFLDA) {
    int opcode = receiver.type == STACK_TYPE_MP ? (offset ? VINT_LDFLDA_UNSAFE : VINT_MOV_8) : VINT_LDFLDA;
    InterpIrInst* ins = replace_top(opcode, STACK_TYPE_MP, nullptr);
    if (opcode != VINT_MOV_8) ins->data[0] = static_cast<uint16_t>(offset);
    return true;
  }
  if (op == CEE_LDFLD) {
    td_->sp--;
    push_for_type(ftype);
    InterpIrInst* ins = interp_add_ins(td_, vint == VINT_TYPE_VT ? VINT_LDFLD_VT : VINT_LDFLD_I1 + vint);
    ins->sregs[0] = receiver.var;
    ins->dreg = td_->sp[-1].var;
    ins->data[0] = static_cast<uint16_t>(offset);
    if (vint == VINT_TYPE_VT) ins->data[1] = static_cast<uint16_t>(td_->vars[ins->dreg].size);
    return true;
  }
  int value = td_->sp[-1].var;
  td_->sp -= 2;
  int opcode = VINT_STFLD_I1 + vint;
  VexaClass* vt_class = nullptr;
  if (vint == VINT_TYPE_VT) {
    vt_class = vexa_class_from_vexa_type_internal(ftype);
    opcode = m_class_has_references(vt_class) ? VINT_STFLD_VT : VINT_STFLD_VT_NOREF;
  }
  InterpIrInst* ins = interp_add_ins(td_, opcode);
  ins->sregs[0] = receiver.var;
  ins->sregs[1] = value;
  ins->data[0] = static_cast<uint16_t>(offset);
  if (opcode == VINT_STFLD_VT) ins->data[1] = static_cast<uint16_t>(get_data_item_index(td_, vt_class));
  if (opcode == VINT_STFLD_VT_NOREF) ins->data[1] = static_cast<uint16_t>(td_->vars[value].size);
  return true;
}

// A static field through its class's vtable (which runs the class's
// initialiser first at run time): its address, or a load or store.
bool Translator::static_field(int op, VexaClassField* field, VexaType* ftype) {
  if (vexa_field_get_flags(field) & VEXA_FIELD_ATTR_LITERAL) {
    vexa_error_set_generic_error(error_, "System", "MissingFieldException", "%s",
                                 "Using static instructions with literal field");
    return false;
  }
  VexaVTable* vtable = vexa_class_vtable_checked(vexa_field_parent(field), error_);
  if (!vtable) return false;
  if (op == CEE_LDSFLDA || op == CEE_LDFLDA) return interp_emit_ldsflda(field, ftype, vtable);
  return interp_emit_sfld_access(field, ftype, vtable, op == CEE_LDSFLD || op == CEE_LDFLD);
}

// The data items of the vtable and of the field's storage; false (with the
// error set) when either is out of the operands' reach or there is no storage.
bool Translator::static_items(VexaClassField* field, VexaVTable* vtable, int* vtable_item, int* address_item) {
  uint8_t* data = static_cast<uint8_t*>(vexa_vtable_get_static_field_data(vtable));
  if (!data || field->offset < 0) return not_yet("a static field without storage");
  *vtable_item = get_data_item_index(td_, vtable);
  *address_item = get_data_item_index(td_, data + field->offset);
  if (*vtable_item > 0xFFFF || *address_item > 0xFFFF) return not_yet("wide static-field operands");
  return true;
}

// Pushes the address of a static field.
bool Translator::interp_emit_ldsflda(VexaClassField* field, VexaType* ftype, VexaVTable* vtable) {
  if (vexa_class_field_is_special_static(field)) return thread_static_field(CEE_LDSFLDA, field, ftype, vtable);
  int vtable_item, address_item;
  if (!static_items(field, vtable, &vtable_item, &address_item)) return false;
  push_simple_type(td_, STACK_TYPE_MP);
  InterpIrInst* ins = interp_add_ins(td_, VINT_LDSFLDA);
  ins->dreg = td_->sp[-1].var;
  ins->data[0] = static_cast<uint16_t>(vtable_item);
  ins->data[1] = static_cast<uint16_t>(address_item);
  return true;
}

// Loads a static field onto the stack, or stores the top entry into it.
bool Translator::interp_emit_sfld_access(VexaClassField* field, VexaType* ftype, VexaVTable* vtable, bool is_load) {
  if (vexa_class_field_is_special_static(field))
    return thread_static_field(is_load ? CEE_LDSFLD : CEE_STSFLD, field, ftype, vtable);
  int vtable_item, address_item;
  if (!static_items(field, vtable, &vtable_item, &address_item)) return false;
  int vint = vexa_type_is_byref_internal(ftype) ? int{VINT_TYPE_I8} : vexa_vint_type(ftype);
  InterpIrInst* ins;
  if (is_load) {
    push_for_type(ftype);
    ins = interp_add_ins(td_, vint == VINT_TYPE_VT ? VINT_LDSFLD_VT : VINT_LDSFLD_I1 + vint);
    ins->dreg = td_->sp[-1].var;
    if (vint == VINT_TYPE_VT) ins->data[2] = static_cast<uint16_t>(td_->vars[ins->dreg].size);
  } else {
    if (!convert_value_to(ftype)) return true;
    int value = td_->sp[-1].var;
    td_->sp--;
    ins = interp_add_ins(td_, vint == VINT_TYPE_VT ? VINT_STSFLD_VT : VINT_STSFLD_I1 + vint);
    ins->sregs[0] = value;
    if (vint == VINT_TYPE_VT) ins->data[2] = static_cast<uint16_t>(td_->vars[value].size);
  }
  ins->data[0] = static_cast<uint16_t>(vtable_item);
  ins->data[1] = static_cast<uint16_t>(address_item);
  return true;
}

// A thread-static field: its address in the running thread's block (after
// the class's initialiser), then a load or store through it. A stored value
// is moved aside while the address is made: the address takes the value's
// stack slot in code without optimisations.
bool Translator::thread_static_field(int op, VexaClassField* field, VexaType* ftype, VexaVTable* vtable) {
  int vtable_item = get_data_item_index(td_, vtable);
  if (vtable_item > 0xFFFF) return not_yet("wide static-field operands");
  bool store = op == CEE_STSFLD || op == CEE_STFLD;
  InterpStackEntry value{};
  int saved = -1;
  if (store) {
    if (!pop_needs(1) || !convert_value_to(ftype)) return true;
    value = td_->sp[-1];
    saved = create_interp_local_explicit(td_, ftype, td_->vars[value.var].size);
    move_var(value.var, saved, value.type == STACK_TYPE_VT);
    td_->sp--;
  }
  push_simple_type(td_, STACK_TYPE_MP);
  InterpIrInst* ins = interp_add_ins(td_, VINT_LDTSFLDA);
  ins->dreg = td_->sp[-1].var;
  ins->data[0] = static_cast<uint16_t>(vtable_item);
  vint_write32(&ins->data[1], static_cast<int32_t>(vexa_special_static_field_get_offset(field)));
  if (op == CEE_LDSFLDA || op == CEE_LDFLDA) return true;
  if (!store) return interp_emit_ldobj(ftype), true;
  push_type_explicit(td_, value.type, value.klass, td_->vars[value.var].size);
  move_var(saved, td_->sp[-1].var, value.type == STACK_TYPE_VT);
  return interp_emit_stobj(ftype);
}

// A move of one var's value into another.
void Translator::move_var(int from, int to, bool vt) {
  InterpIrInst* move = interp_add_ins(td_, vt ? VINT_MOV_VT : VINT_MOV_8);
  move->sregs[0] = from;
  move->dreg = to;
  if (vt) move->data[0] = static_cast<uint16_t>(td_->vars[from].size);
}

}  // namespace vexa_interp_cil
