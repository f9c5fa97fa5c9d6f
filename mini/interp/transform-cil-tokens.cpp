// Tokens: the classes, wrapper data and handles they name, ldtoken (with
// Type.GetTypeFromHandle folded), typed references and sizeof.
#include "mini/interp/transform-cil-internal.h"

namespace vexa_interp_cil {

// Null has two meanings here. If the operand is cut short, `r.fail` is set and `error_` stays
// untouched; otherwise `error_` says why. Callers return `r.fail` on null, so the first case ends
// as invalid IL and the second stops the translation.
VexaClass* Translator::class_of_token(Reader& r) {
  uint32_t token = r.read<uint32_t>();
  if (r.fail) return nullptr;
  VexaClass* klass = is_wrapper() ? static_cast<VexaClass*>(wrapper_datum(token))
                                  : vexa_class_get_and_inflate_typespec_checked(image(), token, context(), error_);
  // The lookup may return null without an error, and a handler that returns false must leave one
  // in `error_`.
  if (!klass && is_ok(error_)) vexa_error_set_invalid_program(error_, "%s", "Invalid type token");
  if (klass && vexa_class_has_failure(klass)) {
    vexa_error_set_for_class_failure(error_, klass);
    return nullptr;
  }
  return klass;
}

// ldtoken, typed references (mkrefany, refanyval, refanytype) and sizeof.
bool Translator::token_op(int op, Reader& r) {
  switch (op) {
    case CEE_LDTOKEN: {
      // The handle (a type, field or method record) as a pointer-sized value
      // of its handle class.
      uint32_t token = r.read<uint32_t>();
      // True, not false: `error_` is still empty, and translate_body() marks the code invalid once
      // it sees `r.fail`.
      if (r.fail) return true;
      VexaClass* handle_class = nullptr;
      void* handle = is_wrapper() ? wrapper_type_handle(token, &handle_class)
                                  : vexa_ldtoken_checked(image(), token, &handle_class, context(), error_);
      if (!handle) {
        if (is_ok(error_)) vexa_error_set_invalid_program(error_, "%s", "Invalid token");
        return false;
      }
      // The operand has been read, so `td_->ip` stands on the next instruction and the call is
      // looked for at distance 0.
      if (handle_class == vexa_defaults.typehandle_class && type_call_follows(r, 0, "GetTypeFromHandle", true))
        return type_of(r, static_cast<VexaType*>(handle));
      push_type_explicit(td_, STACK_TYPE_VT, handle_class, VINT_STACK_SLOT_SIZE);
      InterpIrInst* ins = interp_add_ins(td_, VINT_VEXA_LDPTR);
      ins->dreg = td_->sp[-1].var;
      // Instruction operands are 16 bits wide, so the pointer goes into the method's data items
      // and the instruction carries its index.
      ins->data[0] = static_cast<uint16_t>(get_data_item_index(td_, handle));
      return true;
    }
    case CEE_MKREFANY:
    case CEE_REFANYVAL: {
      // A typed reference: the type, the value's address, the class.
      VexaClass* klass = class_of_token(r);
      if (!klass) return r.fail;
      if (!pop_needs(1)) return true;
      VexaClass* typed = vexa_defaults.typed_reference_class;
      InterpIrInst* ins;
      if (op == CEE_MKREFANY) {
        if (!address_at(1)) return invalid(), true;
        ins = replace_top(VINT_MKREFANY, STACK_TYPE_VT, typed);
      } else {
        // The class must match exactly: another value type of the same size would be read as a
        // type and an address.
        if (td_->sp[-1].type != STACK_TYPE_VT || td_->sp[-1].klass != typed) return invalid(), true;
        ins = replace_top(VINT_REFANYVAL, STACK_TYPE_MP, nullptr);
      }
      ins->data[0] = static_cast<uint16_t>(get_data_item_index(td_, klass));
      return true;
    }
    case CEE_REFANYTYPE: {
      if (!pop_needs(1)) return true;
      if (td_->sp[-1].type != STACK_TYPE_VT || td_->sp[-1].klass != vexa_defaults.typed_reference_class)
        return invalid(), true;
      // Read before the pop, since the push below reuses this stack entry and gives it a new
      // variable.
      int source = td_->sp[-1].var;
      td_->sp--;
      push_type_explicit(td_, STACK_TYPE_VT, vexa_defaults.typehandle_class, VINT_STACK_SLOT_SIZE);
      InterpIrInst* ins = interp_add_ins(td_, VINT_REFANYTYPE);
      ins->sregs[0] = source;
      ins->dreg = td_->sp[-1].var;
      return true;
    }
    case CEE_SIZEOF: {
      uint32_t token = r.read<uint32_t>();
      VexaClass* klass = vexa_class_get_and_inflate_typespec_checked(image(), token, context(), error_);
      if (!klass) return false;
      uint32_t align = 0;
      // A reference type counts as the reference itself, one stack slot, not as the object it
      // points to.
      int32_t size = m_class_is_valuetype(klass) ? vexa_class_value_size(klass, &align) : VINT_STACK_SLOT_SIZE;
      vint_write32(push_constant(VINT_LDC_I4, STACK_TYPE_I4)->data, size);
      return true;
    }
    default: return not_yet(vexa_opcode_name(op));
  }
}

void* Translator::wrapper_datum(uint32_t id) {
  // An instance of a wrapper built for a generic class reads the data of
  // that wrapper.
  VexaMethod* wrapper = td_->method;
  while (vexa_method_has_bit(wrapper, VEXA_METHOD_IS_INFLATED))
    wrapper = reinterpret_cast<VexaMethodInflated*>(wrapper)->declaring;
  void** data = reinterpret_cast<VexaMethodWrapper*>(wrapper)->method_data;
  // Entry 0 holds the number of entries and the data start at 1: with a count of 3, ids 1 to 3 are
  // valid, 0 and 4 are refused.
  if (!data || id == 0 || id > static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data[0]))) {
    vexa_error_set_invalid_program(error_, "%s", "wrapper data index out of range");
    return nullptr;
  }
  return data[id];
}

void* Translator::wrapper_type_handle(uint32_t id, VexaClass** handle_class) {
  // A wrapper's type token: the class datum, then its handle class.
  auto* klass = static_cast<VexaClass*>(wrapper_datum(id));
  *handle_class = klass ? static_cast<VexaClass*>(wrapper_datum(id + 1)) : nullptr;
  // `error_` is already set if either index was out of range; an empty datum or another handle
  // class gets its message here.
  if (!klass || *handle_class != vexa_defaults.typehandle_class) {
    if (is_ok(error_)) vexa_error_set_invalid_program(error_, "%s", "wrapper token names no type");
    return nullptr;
  }
  VexaType* type = m_class_get_byval_arg(klass);
  VexaGenericContext* generic = vexa_method_get_context(td_->method);
  if (!generic) return type;
  VexaType* inflated = vexa_class_inflate_generic_type_checked(type, generic, error_);
  if (!inflated) return nullptr;
  // The inflated type is a temporary freed below, while the handle ends up in the method's data
  // items. The class's own type record is returned in its place.
  type = m_class_get_byval_arg(vexa_class_from_vexa_type_internal(inflated));
  vexa_metadata_free_type(inflated);
  return type;
}

// Only peeks: `td_->ip` stays put, and the caller skips the call if it folds it.
bool Translator::type_call_follows(const Reader& r, int skip, const char* name, bool callvirt_too) {
  constexpr int kCallSize = 5;
  // A wrapper's tokens index its own data, so they can't be looked up in the image as method
  // tokens.
  if (is_wrapper() || r.end - td_->ip < skip + kCallSize) return false;
  const uint8_t* at = td_->ip + skip;
  if (!(at[0] == CEE_CALL || (callvirt_too && at[0] == CEE_CALLVIRT))) return false;
  // A branch to the call could bring a different handle on the stack, which folding would ignore.
  if (td_->offset_to_bb[at - td_->il_code]) return false;  // another block
  uint32_t token;
  memcpy(&token, at + 1, 4);
  // A token that doesn't resolve only means no folding; its error is dropped so that `error_`
  // stays unset.
  VexaError quiet;
  error_init(&quiet);
  VexaMethod* m = vexa_get_method_checked(image(), token, nullptr, context(), &quiet);
  vexa_error_cleanup(&quiet);
  return m && m->klass == vexa_defaults.systemtype_class && strcmp(m->name, name) == 0;
}

// The call is consumed: the type's RuntimeType object is loaded as a
// constant; when get_IsValueType follows too, both calls fold to its answer.
bool Translator::type_of(Reader& r, VexaType* type) {
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  if (!klass || !vexa_class_init_internal(klass) || vexa_class_has_failure(klass)) {
    if (klass && vexa_class_has_failure(klass)) vexa_error_set_for_class_failure(error_, klass);
    else vexa_error_set_invalid_program(error_, "%s", "Invalid type token");
    return false;
  }
  // `td_->ip` still stands on the GetTypeFromHandle call, so the second call is 5 bytes on. An
  // open type is left out because its answer may depend on the type arguments.
  if (type_call_follows(r, 5, "get_IsValueType", false) && !vexa_class_is_open_constructed_type(type)) {
    push_constant(m_class_is_valuetype(klass) ? VINT_LDC_I4_1 : VINT_LDC_I4_0, STACK_TYPE_I4);
    // Two calls of 5 bytes each: with ldtoken at offset 0, `td_->ip` is 5 here and translation
    // goes on at 15.
    td_->ip += 10;
    return true;
  }
  VexaObject* object = vexa_type_get_object_checked(type, error_);
  if (!object) {
    if (is_ok(error_)) vexa_error_set_invalid_program(error_, "%s", "Invalid type token");
    return false;
  }
  push_type(td_, STACK_TYPE_O, vexa_defaults.runtimetype_class);
  InterpIrInst* ins = interp_add_ins(td_, VINT_VEXA_LDPTR);
  ins->dreg = td_->sp[-1].var;
  ins->data[0] = static_cast<uint16_t>(get_data_item_index(td_, object));
  // Only the GetTypeFromHandle call is skipped; whatever follows is translated as usual, with the
  // type object on the stack.
  td_->ip += 5;
  return true;
}

}  // namespace vexa_interp_cil
