// Objects: creation (newobj), strings, boxes, unboxes and casts.
#include "mini/interp/transform-cil-internal.h"
#include "mini/interp/transform-simd.h"

namespace vexa_interp_cil {

namespace {

// A delegate constructor the runtime implements: (object target, native int
// function pointer).
bool n_params_are_delegate_ctor(VexaMethodSignature* sig) {
  return sig->param_count == 2 && sig->params[0]->type == VEXA_TYPE_OBJECT &&
         (sig->params[1]->type == VEXA_TYPE_I || sig->params[1]->type == VEXA_TYPE_U);
}

}  // namespace

// Strings, boxes, unboxes and casts.
bool Translator::object_op(int op, Reader& r) {
  switch (op) {
    case CEE_LDSTR: return ldstr(r);
    case CEE_BOX: return box(r);
    case CEE_UNBOX:
    case CEE_UNBOX_ANY: return unbox(op, r);
    case CEE_CASTCLASS:
    case CEE_ISINST: {
      VexaClass* klass = class_of_token(r);
      if (!klass) return r.fail;
      return interp_handle_isinst(klass, op == CEE_ISINST);
    }
    case CEE_NEWOBJ: return newobj(r);
    default: return not_yet(vexa_opcode_name(op));
  }
}

bool Translator::ldstr(Reader& r) {
  uint32_t token = r.read<uint32_t>();
  if (r.fail) return true;
  // A DynamicMethod's datum is the interned string object itself.
  if (vexa_method_wrapper_type(td_->method) == VEXA_WRAPPER_DYNAMIC_METHOD) {
    void* text = wrapper_datum(token);
    if (!text) return false;
    push_type(td_, STACK_TYPE_O, vexa_defaults.string_class);
    InterpIrInst* ins = interp_add_ins(td_, VINT_LDSTR);
    ins->dreg = td_->sp[-1].var;
    ins->data[0] = static_cast<uint16_t>(get_data_item_index(td_, text));
    return true;
  }
  if (is_wrapper()) {
    // The wrapper's text, made into a string each time it runs.
    void* cstr = wrapper_datum(token);
    if (!cstr) return false;
    push_type(td_, STACK_TYPE_O, vexa_defaults.string_class);
    InterpIrInst* ins = interp_add_ins(td_, VINT_LDSTR_CSTR);
    ins->dreg = td_->sp[-1].var;
    ins->data[0] = static_cast<uint16_t>(get_data_item_index(td_, cstr));
    return true;
  }
  if ((token >> 24) != 0x70) return invalid(), true;
  VexaString* text = vexa_ldstr_checked(image(), token & 0xFFFFFF, error_);
  if (!text) {
    if (is_ok(error_)) vexa_error_set_invalid_program(error_, "%s", "Invalid string token");
    return false;
  }
  push_type(td_, STACK_TYPE_O, vexa_defaults.string_class);
  InterpIrInst* ins = interp_add_ins(td_, VINT_LDSTR);
  ins->dreg = td_->sp[-1].var;
  ins->data[0] = static_cast<uint16_t>(get_data_item_index(td_, text));
  return true;
}

bool Translator::box(Reader& r) {
  VexaClass* klass = class_of_token(r);
  if (!klass) return r.fail;
  if (!pop_needs(1)) return true;
  if (!m_class_is_valuetype(klass)) return true;  // a reference is its own box
  // A nullable boxes through its class's helper: null when it has no value.
  if (vexa_class_is_nullable(klass)) {
    if (td_->sp[-1].type != STACK_TYPE_VT) return invalid(), true;
    return call_helper(klass, "Box");
  }
  if (vexa_class_test_flag(klass, VEXA_CLASS_IS_BYREFLIKE)) {
    vexa_error_set_generic_error(error_, "System", "BadImageFormatException", "Cannot box IsByRefLike type '%s.%s'", m_class_get_name_space(klass),
                             m_class_get_name(klass));
    return false;
  }
  VexaVTable* vtable = vexa_class_vtable_checked(klass, error_);
  if (!vtable) return false;
  VexaType* type = vexa_type_get_underlying_type(m_class_get_byval_arg(klass));
  if (!convert_value_to(type)) return true;
  int vint = vexa_vint_type(type);
  replace_top(vint == VINT_TYPE_VT ? VINT_BOX_VT : VINT_BOX, STACK_TYPE_O, klass)->data[0] =
      static_cast<uint16_t>(get_data_item_index(td_, vtable));
  return true;
}

bool Translator::unbox(int op, Reader& r) {
  VexaClass* klass = class_of_token(r);
  if (!klass) return r.fail;
  if (!pop_needs(1)) return true;
  if (td_->sp[-1].type != STACK_TYPE_O) return invalid(), true;
  if (op == CEE_UNBOX_ANY && !m_class_is_valuetype(klass)) return interp_handle_isinst(klass, false);
  if (!m_class_is_valuetype(klass)) return invalid(), true;  // unbox names a value type
  // Unboxing what a box of the same class just made in this block keeps
  // the value and drops the box.
  InterpIrInst* last = td_->cbb->last_ins;
  if (op == CEE_UNBOX_ANY && last && (last->opcode == VINT_BOX || last->opcode == VINT_BOX_VT) &&
      last->dreg == td_->sp[-1].var &&
      static_cast<VexaVTable*>(td_->data_items[last->data[0]])->klass == klass) {
    InterpStackEntry& top = td_->sp[-1];
    top.var = last->sregs[0];
    top.type = static_cast<uint8_t>(last->opcode == VINT_BOX_VT ? int{STACK_TYPE_VT}
                                                                  : vexa_vint_stack_type[vexa_vint_type(
                                                                        vexa_type_get_underlying_type(m_class_get_byval_arg(klass)))]);
    top.klass = last->opcode == VINT_BOX_VT ? klass : nullptr;
    td_->cbb->last_ins = last->prev;
    if (last->prev)
      last->prev->next = nullptr;
    else
      td_->cbb->first_ins = nullptr;
    td_->last_ins = last->prev;
    return true;
  }
  if (vexa_class_is_nullable(klass)) {
    // Unboxing to a nullable goes through its class's helper (null gives an
    // empty value); the address form points at a copy of that value.
    VexaClass* value_class = vexa_class_get_nullable_param_internal(klass);
    if (!call_helper(klass, value_class && m_class_is_enumtype(value_class) ? "UnboxExact" : "Unbox")) return false;
    if (op != CEE_UNBOX_ANY) value_address();
    return true;
  }
  replace_top(VINT_UNBOX, STACK_TYPE_MP, nullptr)->data[0] = static_cast<uint16_t>(get_data_item_index(td_, klass));
  if (op == CEE_UNBOX_ANY) interp_emit_ldobj(m_class_get_byval_arg(klass));
  return true;
}

// Object creation: the object (or, for a value type, a zeroed value and its
// address) is placed below the arguments, which move up to make room, and
// the constructor is called with it as `this`. The object or value is the
// result.
bool Translator::newobj(Reader& r) {
  uint32_t token = r.read<uint32_t>();
  if (r.fail) return true;
  if (!td_->imethod_of) return not_yet("object creation outside the transform driver");
  VexaMethod* ctor = method_of_token(token);
  if (!ctor) return false;
  VexaClass* klass = ctor->klass;
  VexaMethodSignature* csig = vexa_method_signature(ctor);
  if (!csig || !csig->hasthis) return invalid(), true;
  if (vexa_class_has_failure(klass)) {
    vexa_error_set_for_class_failure(error_, klass);
    return false;
  }
  if (vexa_class_get_flags(klass) & 0x80) {  // abstract
    char* name = vexa_type_full_name(m_class_get_byval_arg(klass));
    vexa_error_set_member_access(error_, "Cannot create an abstract class: %s", name);
    vexaeg_g_free(name);
    return false;
  }
  uint32_t iflags = 0;
  uint32_t mflags = vexa_method_get_flags(ctor, &iflags);
  // newobj names an instance constructor: `.ctor` with both special-name flags.
  constexpr uint32_t kConstructorFlags = VEXA_METHOD_ATTR_SPECIAL_NAME | VEXA_METHOD_ATTR_RT_SPECIAL_NAME;
  if (strcmp(ctor->name, ".ctor") != 0 || (mflags & kConstructorFlags) != kConstructorFlags) return invalid(), true;
  if (inlining() && !inlined_call_allowed(ctor)) return abort_inline();
  // A String constructor is an internal call whose wrapper makes the
  // string: it runs with a null `this` and returns the new string.
  VexaMethod* string_maker = nullptr;
  if (klass == vexa_defaults.string_class && td_->native_wrapper_of && !is_wrapper() &&
      csig->call_convention != VEXA_CALL_VARARG) {
    string_maker = td_->native_wrapper_of(ctor);
    if (!string_maker) return not_yet("a string constructor without its wrapper");
  }
  if (klass->rank) return new_array(klass, csig);
  // A vector or a Nullable is built by its constructor like any other value
  // type.
  if ((klass == vexa_defaults.string_class && !string_maker) ||
      klass == vexa_defaults.int_class || klass == vexa_defaults.uint_class ||
      csig->call_convention == VEXA_CALL_VARARG || is_open_method(ctor) ||
      (mflags & (VEXA_METHOD_ATTR_ABSTRACT | VEXA_METHOD_ATTR_PINVOKE_IMPL)) ||
      (!string_maker && (iflags & 0x1003) && !(interp_is_delegate_ctor(ctor) && n_params_are_delegate_ctor(csig))))
    return not_yet("creation of strings, arrays, special value types and objects with native constructors");
  VexaVTable* vtable = vexa_class_vtable_checked(klass, error_);
  if (!vtable) return false;
  int n = csig->param_count;
  if (!pop_needs(n)) return true;
  if (!args_fit(csig, false)) return invalid(), true;
  // A delegate is made of an object and a function pointer (ldftn, ldvirtftn).
  if (interp_is_delegate_ctor(ctor) && n_params_are_delegate_ctor(csig) && !is_wrapper() &&
      td_->sp[-1].type != STACK_TYPE_I8)
    return invalid(), true;
  convert_args(csig, n);
  if (interp_emit_simd_intrinsics(td_, ctor, csig, true)) return true;
  std::vector<InterpStackEntry> args(td_->sp - n, td_->sp);
  td_->sp -= n;
  bool is_vt = m_class_is_valuetype(klass);
  int result, this_var;
  if (is_vt) {
    push_type(td_, STACK_TYPE_VT, klass);
    result = td_->sp[-1].var;
    push_simple_type(td_, STACK_TYPE_MP);
    this_var = td_->sp[-1].var;
  } else {
    push_type(td_, STACK_TYPE_O, klass);
    result = this_var = td_->sp[-1].var;
  }
  push_moved_args(args);
  // The constructor's frame starts at `this`: a vector among its arguments
  // needs that start 16-aligned.
  int args_size = 0;
  int base = string_maker ? -1 : align_unopt_call_args(td_, csig, n + 1, &args_size);
  // A string constructor's wrapper takes the null `this` as an argument; an
  // object's constructor gets its `this` from the instruction.
  InterpCallInfo* arg_list = call_arg_list(string_maker ? n + 1 : n);
  if (arg_list && !string_maker) arg_list->this_slot = 1;
  td_->sp -= n;
  if (is_vt && base >= 0)
    td_->vars[this_var].stack_offset = base;
  else
    this_var = call_frame_var(td_, result, base);
  int item = get_data_item_index_imethod(td_, td_->imethod_of(string_maker ? string_maker : ctor));
  InterpIrInst* ins;
  if (string_maker) {
    InterpIrInst* null_this = interp_add_ins(td_, VINT_LDC_I8_0);
    null_this->dreg = this_var;
    ins = interp_add_ins(td_, VINT_CALL);
    ins->data[0] = static_cast<uint16_t>(item);
  } else if (is_vt) {
    td_->sp--;  // the address slot belongs to the call only
    ins = interp_add_ins(td_, VINT_NEWOBJ_VT);
    ins->data[0] = static_cast<uint16_t>(item);
    ins->data[1] = static_cast<uint16_t>(vint_align_up(td_->vars[result].size, VINT_STACK_SLOT_SIZE));
  } else if (vexa_class_has_finalizer(klass)) {
    ins = interp_add_ins(td_, VINT_NEWOBJ_SLOW);
    ins->data[0] = static_cast<uint16_t>(item);
  } else {
    ins = interp_add_ins(td_, VINT_NEWOBJ);
    ins->data[0] = static_cast<uint16_t>(item);
    ins->data[1] = static_cast<uint16_t>(get_data_item_index(td_, vtable));
  }
  ins->dreg = result;
  ins->sregs[0] = this_var;
  ins->info.call_info = arg_list;
  return true;
}

// Casts: interfaces by the vtable's interface bitmap, plain classes by
// their supertype chain, arrays, nullables and variant generic classes by
// the full assignability test.
bool Translator::interp_handle_isinst(VexaClass* klass, bool is_isinst) {
  if (!pop_needs(1)) return true;
  if (td_->sp[-1].type != STACK_TYPE_O) return invalid(), true;
  int opcode;
  if (vexa_class_is_interface(klass) && !vexa_class_has_variant_generic_params(klass))
    opcode = is_isinst ? VINT_ISINST_INTERFACE : VINT_CASTCLASS_INTERFACE;
  else if (klass->rank || vexa_class_is_nullable(klass) || vexa_class_has_variant_generic_params(klass) ||
           vexa_class_is_interface(klass))
    opcode = is_isinst ? VINT_ISINST : VINT_CASTCLASS;
  else
    opcode = is_isinst ? VINT_ISINST_COMMON : VINT_CASTCLASS_COMMON;
  VexaClass* result = is_isinst ? td_->sp[-1].klass : klass;
  replace_top(opcode, STACK_TYPE_O, result)->data[0] = static_cast<uint16_t>(get_data_item_index(td_, klass));
  return true;
}

}  // namespace vexa_interp_cil
