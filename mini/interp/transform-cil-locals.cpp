// Arguments, locals, constants and the evaluation stack: loads, stores and
// addresses of variables, constant loads, dup and pop, and the helpers that
// push, pop and convert stack entries.
#include "mini/interp/transform-cil-internal.h"

#include "mini/engine/seams/jit-thread-state.h"

namespace vexa_interp_cil {

// A bad index marks the code invalid and gives -1, which load, store and address_of take as "emit
// nothing". In an inlined body arguments are caller variables, looked up in arg_vars_; otherwise
// argument n is simply variable n, with `this` as 0 when there is one.
int Translator::arg_var(int n) {
  if (n >= num_args()) return invalid(), -1;
  return inlining() ? arg_vars_[static_cast<size_t>(n)] : n;
}

// Outside inlining, locals are numbered straight after the arguments: with `this` and two
// parameters, local 0 is variable 3. A bad index gives -1 as in arg_var.
int Translator::local_var(int n) {
  if (n >= static_cast<int>(header_->num_locals)) return invalid(), -1;
  return inlining() ? local_vars_[static_cast<size_t>(n)] : num_args() + n;
}

// Here sregs[0] names the variable whose address is taken, not a value to read. The indirects
// count records that the variable can now also be reached through a pointer, so each address taken
// has to raise it.
void Translator::address_of(int var) {
  if (var < 0) return;
  td_->vars[var].indirects++;
  push_simple_type(td_, STACK_TYPE_MP);
  InterpIrInst* ins = interp_add_ins(td_, VINT_LDLOCA_S);
  ins->sregs[0] = var;
  ins->dreg = td_->sp[-1].var;
}

// Arguments and locals: loads, stores and addresses; dup and pop.
bool Translator::locals_op(int op, Reader& r) {
  // On -1 the code is already flagged invalid, so nothing is pushed and translation goes on with
  // the stack as it was.
  auto load = [&](int var) {
    if (var >= 0) load_var(var);
  };
  auto store = [&](int var) {
    if (var >= 0) store_var(var);
  };
  switch (op) {
    case CEE_NOP: return true;
    // A user breakpoint where the engine's break policy wants one.
    case CEE_BREAK:
      if (mini_should_insert_breakpoint(td_->method)) interp_add_ins(td_, VINT_BREAK);
      return true;
    case CEE_LDARG_0:
    case CEE_LDARG_1:
    case CEE_LDARG_2:
    // The index is the distance from the first opcode of the group, so ldarg.2 gives 2; this
    // relies on the four opcodes being consecutive.
    case CEE_LDARG_3: load(arg_var(op - CEE_LDARG_0)); return true;
    case CEE_LDLOC_0:
    case CEE_LDLOC_1:
    case CEE_LDLOC_2:
    case CEE_LDLOC_3: load(local_var(op - CEE_LDLOC_0)); return true;
    case CEE_STLOC_0:
    case CEE_STLOC_1:
    case CEE_STLOC_2:
    case CEE_STLOC_3: store(local_var(op - CEE_STLOC_0)); return true;
    // An operand cut off by the end of the body reads as 0 and sets r.fail; the cases here do not
    // test that flag themselves.
    case CEE_LDARG_S: load(arg_var(r.u8())); return true;
    case CEE_LDARG: load(arg_var(r.read<uint16_t>())); return true;
    case CEE_LDARGA_S: address_of(arg_var(r.u8())); return true;
    case CEE_LDARGA: address_of(arg_var(r.read<uint16_t>())); return true;
    case CEE_STARG_S: store(arg_var(r.u8())); return true;
    case CEE_STARG: store(arg_var(r.read<uint16_t>())); return true;
    case CEE_LDLOC_S: load(local_var(r.u8())); return true;
    case CEE_LDLOC: load(local_var(r.read<uint16_t>())); return true;
    case CEE_LDLOCA_S: address_of(local_var(r.u8())); return true;
    case CEE_LDLOCA: address_of(local_var(r.read<uint16_t>())); return true;
    case CEE_STLOC_S: store(local_var(r.u8())); return true;
    case CEE_STLOC: store(local_var(r.read<uint16_t>())); return true;
    case CEE_DUP: {
      // True, although nothing was translated: pop_needs has set the invalid-code flag, and false
      // would claim that `error` is set.
      if (!pop_needs(1)) return true;
      // Taken by value, because after the push sp[-1] is the new entry and no longer the one being
      // copied.
      InterpStackEntry top = td_->sp[-1];
      // The size comes from the source variable, not from the class, so the new slot is as large
      // as the block that VINT_MOV_VT copies into it.
      push_type_explicit(td_, top.type, top.klass, td_->vars[top.var].size);
      int opcode = top.type == STACK_TYPE_VT ? VINT_MOV_VT
                   : (top.type == STACK_TYPE_I4 || top.type == STACK_TYPE_R4) ? VINT_MOV_4
                                                                              : VINT_MOV_8;
      InterpIrInst* ins = interp_add_ins(td_, opcode);
      ins->sregs[0] = top.var;
      ins->dreg = td_->sp[-1].var;
      if (opcode == VINT_MOV_VT) ins->data[0] = static_cast<uint16_t>(td_->vars[top.var].size);
      return true;
    }
    case CEE_POP:
      if (!pop_needs(1)) return true;
      interp_add_ins(td_, VINT_NOP);
      td_->sp--;
      return true;
    // Opcodes not handled above fall to constant_op, whose own default takes whatever is left for
    // a short ldc.i4. The opcode table must therefore route no other opcodes here.
    default: return constant_op(op, r);
  }
}

// ldnull and the constant loads.
bool Translator::constant_op(int op, Reader& r) {
  switch (op) {
    // Null is a 64-bit zero typed as an object, so it passes object_fits when stored to a place of
    // object type.
    case CEE_LDNULL: push_constant(VINT_LDC_I8_0, STACK_TYPE_O); return true;
    case CEE_LDC_I4_S: {
      int8_t value = r.read<int8_t>();
      // Widened with its sign to fill the 16-bit data slot: the operand byte 0xFE is -2 and is
      // stored as 0xFFFE.
      push_constant(VINT_LDC_I4_S, STACK_TYPE_I4)->data[0] = static_cast<uint16_t>(static_cast<int16_t>(value));
      return true;
    }
    case CEE_LDC_I4:
    case CEE_LDC_R4: {
      // A float constant is carried as its raw bits, with no numeric conversion, so every bit
      // pattern survives, NaNs included.
      int32_t bits = r.read<int32_t>();
      bool is_int = op == CEE_LDC_I4;
      vint_write32(push_constant(is_int ? VINT_LDC_I4 : VINT_LDC_R4, is_int ? STACK_TYPE_I4 : STACK_TYPE_R4)->data,
                   bits);
      return true;
    }
    case CEE_LDC_I8:
    case CEE_LDC_R8: {
      int64_t bits = r.read<int64_t>();
      bool is_int = op == CEE_LDC_I8;
      vint_write64(push_constant(is_int ? VINT_LDC_I8 : VINT_LDC_R8, is_int ? STACK_TYPE_I8 : STACK_TYPE_R8)->data,
                   bits);
      // Native ints and 64-bit ints share STACK_TYPE_I8; this flag is what tells them apart.
      if (is_int) td_->sp[-1].flags |= INTERP_STACK_FLAG_INT64;
      return true;
    }
    // Both opcode sets must run in the same order: ldc.i4.3 lies four past ldc.i4.m1 and so picks
    // VINT_LDC_I4_M1 + 4.
    default:
      // ldc.i4.m1 to ldc.i4.8
      push_constant(VINT_LDC_I4_M1 + (op - CEE_LDC_I4_M1), STACK_TYPE_I4);
      return true;
  }
}

void Translator::push_for_type(VexaType* type) {
  if (vexa_type_is_byref_internal(type)) {
    push_simple_type(td_, STACK_TYPE_I8);
    return;
  }
  int vint = vexa_vint_type(type);
  int stack_type = vexa_vint_stack_type[vint];
  // Only objects and value types carry a class on the stack; the other entries get null.
  VexaClass* klass = stack_type == STACK_TYPE_O || stack_type == STACK_TYPE_VT ? vexa_class_from_vexa_type_internal(type)
                                                                              : nullptr;
  push_type(td_, stack_type, klass);
  // Going through the underlying type lets an enum based on a 64-bit integer get the flag too,
  // while a native int stays without it.
  VexaType* underlying = vexa_type_get_underlying_type(type);
  if (underlying->type == VEXA_TYPE_I8 || underlying->type == VEXA_TYPE_U8) td_->sp[-1].flags |= INTERP_STACK_FLAG_INT64;
}

void Translator::load_var(int var) {
  // A copy: pushing may move the variable table.
  InterpIrVar v = td_->vars[var];
  // `this` in a value type's method is an address, so it is loaded as an 8-byte pointer and never
  // as a copy of the value.
  bool this_of_value_type = sig_->hasthis && var == 0 && m_class_is_valuetype(td_->method->klass);
  int opcode;
  if (this_of_value_type || vexa_type_is_byref_internal(v.type)) {
    push_simple_type(td_, STACK_TYPE_I8);
    opcode = VINT_MOV_8;
  } else {
    push_for_type(v.type);
    opcode = vint_move_for_type(v.vint_type);
  }
  InterpIrInst* ins = interp_add_ins(td_, opcode);
  ins->sregs[0] = var;
  ins->dreg = td_->sp[-1].var;
  if (opcode == VINT_MOV_VT) ins->data[0] = static_cast<uint16_t>(v.size);
}

// The source variable is read before the pop because the push reuses that stack entry. The caller
// must have checked that the stack is not empty, and fills in any instruction data through the
// returned pointer. The result has no class; replace_top is the form that takes one.
InterpIrInst* Translator::emit_unop(int opcode, int result_stack_type) {
  int source = td_->sp[-1].var;
  td_->sp--;
  push_simple_type(td_, result_stack_type);
  InterpIrInst* ins = interp_add_ins(td_, opcode);
  ins->sregs[0] = source;
  ins->dreg = td_->sp[-1].var;
  return ins;
}

// Pops two values into a new one.
InterpIrInst* Translator::emit_binop(int opcode, int result_stack_type) {
  // Order matters for operations such as subtraction: `a` was pushed first and is the left
  // operand. Both must be read before sp drops, since the result takes over the lower entry.
  int a = td_->sp[-2].var, b = td_->sp[-1].var;
  // Two 64-bit integers give one.
  uint8_t int64 = td_->sp[-2].flags & td_->sp[-1].flags & INTERP_STACK_FLAG_INT64;
  td_->sp -= 2;
  push_simple_type(td_, result_stack_type);
  td_->sp[-1].flags |= int64;
  InterpIrInst* ins = interp_add_ins(td_, opcode);
  ins->sregs[0] = a;
  ins->sregs[1] = b;
  ins->dreg = td_->sp[-1].var;
  return ins;
}

// The immediate is left to the caller, who writes it into the data of the returned instruction.
InterpIrInst* Translator::push_constant(int opcode, int stack_type) {
  push_simple_type(td_, stack_type);
  InterpIrInst* ins = interp_add_ins(td_, opcode);
  ins->dreg = td_->sp[-1].var;
  return ins;
}

void Translator::store_var(int var) {
  if (!pop_needs(1)) return;
  InterpIrVar v = td_->vars[var];  // pushing may move the table
  int target_stack = vint_stack_of(v);
  int have = td_->sp[-1].type;
  // Implicit conversions come first and replace the top entry, so the check below sees the
  // converted type. An I4 stored to a native int variable becomes I8 here, then passes the check
  // and is moved with VINT_MOV_8.
  if (have == STACK_TYPE_I4 && target_stack == STACK_TYPE_I8)
    emit_unop(VINT_CONV_I8_I4, STACK_TYPE_I8);
  else if (have == STACK_TYPE_I8 && target_stack == STACK_TYPE_I4)
    emit_unop(VINT_MOV_8, STACK_TYPE_I4);
  else if (have == STACK_TYPE_R4 && target_stack == STACK_TYPE_R8)
    emit_unop(VINT_CONV_R8_R4, STACK_TYPE_R8);
  else if (have == STACK_TYPE_R8 && target_stack == STACK_TYPE_R4)
    emit_unop(VINT_CONV_R4_R8, STACK_TYPE_R4);
  // An I4 stored to an object variable matches no conversion above, and forms 0 and 1 differ, so
  // it is invalid. Objects, pointers and I8 share form 1, which is why object_fits must separately
  // keep a plain integer out of an object variable.
  if ((form_of(td_->sp[-1].type) != form_of(target_stack) &&
       !(td_->sp[-1].type == STACK_TYPE_VT && target_stack == STACK_TYPE_VT)) ||
      !object_fits(target_stack, td_->sp[-1].type)) {
    invalid();
    return;
  }
  // The width follows the variable's type, not the stack entry's: narrow integers are moved in
  // their 4-byte stack form.
  int opcode = v.vint_type == VINT_TYPE_VT ? VINT_MOV_VT
               : (v.vint_type <= VINT_TYPE_I4 || v.vint_type == VINT_TYPE_R4) ? VINT_MOV_4
                                                                              : VINT_MOV_8;
  InterpIrInst* ins = interp_add_ins(td_, opcode);
  ins->sregs[0] = td_->sp[-1].var;
  ins->dreg = var;
  if (opcode == VINT_MOV_VT) ins->data[0] = static_cast<uint16_t>(v.size);
  td_->sp--;
}

// Pops the top entry and pushes the result of `opcode` applied to it.
InterpIrInst* Translator::replace_top(int opcode, int stack_type, VexaClass* klass) {
  int source = td_->sp[-1].var;
  td_->sp--;
  push_type(td_, stack_type, klass);
  InterpIrInst* ins = interp_add_ins(td_, opcode);
  ins->sregs[0] = source;
  ins->dreg = td_->sp[-1].var;
  return ins;
}

// The top entry made the stack form of a value of `type` before a store:
// I4 widened for native-sized targets, floats to the target's width.
bool Translator::convert_value_to(VexaType* type) {
  // False means here that the code was flagged invalid, not that `error` is set, so a handler must
  // not pass it on as its own result.
  if (!pop_needs(1)) return false;
  int want = vexa_type_is_byref_internal(type) ? int{STACK_TYPE_I8} : vexa_vint_stack_type[vexa_vint_type(type)];
  int have = td_->sp[-1].type;
  // Only a native unsigned target widens without sign: 0xFFFFFFFF becomes 4294967295 there and -1
  // for the others.
  if (have == STACK_TYPE_I4 && want == STACK_TYPE_I8)
    emit_unop(type->type == VEXA_TYPE_U ? VINT_CONV_I8_U4 : VINT_CONV_I8_I4, STACK_TYPE_I8);
  else if (have == STACK_TYPE_I8 && want == STACK_TYPE_I4)
    emit_unop(VINT_MOV_8, STACK_TYPE_I4);  // a native int truncated to 32 bits
  else if (have == STACK_TYPE_R8 && want == STACK_TYPE_R4)
    emit_unop(VINT_CONV_R4_R8, STACK_TYPE_R4);
  else if (have == STACK_TYPE_R4 && want == STACK_TYPE_R8)
    emit_unop(VINT_CONV_R8_R4, STACK_TYPE_R8);
  // Read again, since a conversion above may have replaced the top entry.
  have = td_->sp[-1].type;
  if ((want == STACK_TYPE_VT ? have != STACK_TYPE_VT : form_of(have) != form_of(want)) || !object_fits(want, have)) {
    invalid();
    return false;
  }
  // A value of another size would be copied past the end of its destination.
  if (want == STACK_TYPE_VT) {
    // The call demands a place for the alignment, which is not used. A 12-byte value on the stack
    // for a 16-byte `type` is rejected, as is the reverse.
    uint32_t align = 0;
    if (td_->vars[td_->sp[-1].var].size != vexa_class_value_size(vexa_class_from_vexa_type_internal(type), &align)) {
      invalid();
      return false;
    }
  }
  return true;
}

}  // namespace vexa_interp_cil
