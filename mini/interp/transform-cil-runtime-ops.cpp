// The runtime's own instructions (prefix 0xF0), found only in the IL of its
// wrappers: internal calls by id, the wrapper's data as pointers, native
// structures, the GC-safe switch around their native call (which the
// interpreter makes itself); and the shapes of internal calls.
#include "mini/interp/transform-cil-internal.h"

namespace vexa_interp_cil {

// A call of a JIT internal call by its id: the arguments are the top slots,
// consecutive, and the result replaces them, as for an interpreted callee.
// The thread attach and detach calls of native-to-managed wrappers are done
// by the interpreter's entry instead.
bool Translator::runtime_icall(uint32_t id) {
  const VexaJitICallInfo* info = id < VEXA_JIT_ICALL_count ? &vexa_jit_icall_info[id] : nullptr;
  if (!info || !info->sig || !info->func) {
    vexa_error_set_invalid_program(error_, "%s", "unknown JIT icall");
    return false;
  }
  VexaMethodSignature* sig = info->sig;
  int n = sig->param_count;
  bool get_sp = pending_get_sp_;
  pending_get_sp_ = false;
  // After vexa_get_sp the last argument, the stack address, was never pushed.
  if (get_sp && n < 1) return invalid(), true;
  if (!pop_needs(get_sp ? n - 1 : n)) return true;
  bool has_result = vexa_vint_type(vexa_type_get_underlying_type(sig->ret)) != VINT_TYPE_VOID;
  if (id == VEXA_JIT_ICALL_vexa_threads_attach_coop || id == VEXA_JIT_ICALL_vexa_threads_detach_coop) {
    td_->sp -= n;
    if (id == VEXA_JIT_ICALL_vexa_threads_attach_coop) {
      td_->rtm->needs_thread_attach = 1;
      push_constant(VINT_LDC_I8_0, STACK_TYPE_I8);
    } else if (!td_->rtm->needs_thread_attach) {
      invalid();
    }
    return true;
  }
  if (get_sp) {
    // The switch to and from GC-safe mode around a native call: the
    // interpreter makes it around that call itself.
    td_->sp -= n - 1;
    if (has_result) {
      push_constant(VINT_LDC_I8_0, STACK_TYPE_I8);
      interp_add_ins(td_, VINT_VEXA_ENABLE_GCTRANS);
    }
    return true;
  }
  int shape = interp_get_icall_sig(sig);
  if (shape == VINT_ICALLSIG_MAX) return not_yet("an internal call of this signature");
  convert_args(sig, n);
  td_->sp -= n;
  int dreg = push_call_result(sig);
  auto* site = static_cast<InterpIcallSite*>(interp_alloc_method_data(td_, sizeof(InterpIcallSite)));
  site->func = info->func;
  site->sig = sig;
  InterpIrInst* ins = interp_add_ins(td_, VINT_VEXA_ICALL);
  ins->dreg = dreg;
  ins->sregs[0] = dreg;
  ins->data[0] = static_cast<uint16_t>(shape);
  ins->data[1] = static_cast<uint16_t>(get_data_item_new(td_, site));
  return true;
}

bool Translator::interp_generate_icall_throw(uint32_t id, void* arg1, void* arg2) {
  int n = vexa_jit_icall_info[id].sig ? static_cast<int>(vexa_jit_icall_info[id].sig->param_count) : 0;
  if (n > 0) push_pointer(VINT_VEXA_LDPTR, arg1);
  if (n > 1) push_pointer(VINT_VEXA_LDPTR, arg2);
  return runtime_icall(id);
}

bool Translator::check_method_access(VexaMethod* target) {
  if (is_wrapper() || vexa_method_can_access_method(td_->method, target)) return true;
  if (inlining()) return abort_inline();
  return interp_generate_icall_throw(VEXA_JIT_ICALL_vexa_throw_method_access, td_->method, target);
}

// The runtime's own instructions, found only in the IL of its wrappers.
bool Translator::runtime_op(int op, Reader& r) {
  if (!is_wrapper()) {
    vexa_error_set_invalid_program(error_, "%s", "runtime instruction outside a wrapper");
    return false;
  }
  int argument = vexa_opcodes[op].argument;
  uint32_t operand = argument == VexaInlineNone ? 0 : r.read<uint32_t>();
  if (r.fail) return true;
  switch (op) {
    case CEE_VEXA_ICALL: return runtime_icall(operand);
    case CEE_VEXA_OBJADDR:
      if (!pop_needs(1)) return true;
      td_->sp[-1].type = STACK_TYPE_MP;
      return true;
    case CEE_VEXA_LDPTR:
    case CEE_VEXA_CLASSCONST:
    case CEE_VEXA_METHODCONST: {
      void* datum = wrapper_datum(operand);
      if (!is_ok(error_)) return false;
      push_pointer(VINT_VEXA_LDPTR, datum);
      return true;
    }
    case CEE_VEXA_SAVE_LMF:
    case CEE_VEXA_RESTORE_LMF:
    case CEE_VEXA_NOT_TAKEN: return true;
    case CEE_VEXA_MEMORY_BARRIER: interp_add_ins(td_, VINT_VEXA_MEMORY_BARRIER); return true;
    case CEE_VEXA_JIT_ICALL_ADDR: {
      if (operand >= VEXA_JIT_ICALL_count || !vexa_jit_icall_info[operand].func) {
        vexa_error_set_invalid_program(error_, "%s", "unknown JIT icall");
        return false;
      }
      push_pointer(VINT_LDFTN_ADDR, const_cast<void*>(vexa_jit_icall_info[operand].func));
      return true;
    }
    case CEE_VEXA_LDPTR_INT_REQ_FLAG: push_pointer(VINT_VEXA_LDPTR, &vexa_thread_interruption_request_flag); return true;
    case CEE_VEXA_LDDOMAIN: {
      push_simple_type(td_, STACK_TYPE_I8);
      interp_add_ins(td_, VINT_VEXA_LDDOMAIN)->dreg = td_->sp[-1].var;
      return true;
    }
    case CEE_VEXA_SAVE_LAST_ERROR: save_last_error_ = true; return true;
    case CEE_VEXA_GET_SP: pending_get_sp_ = true; return true;
    case CEE_VEXA_CALLI_EXTRA_ARG:
      td_->ip -= 4;  // calli reads the signature token itself
      return calli(r, true);
    case CEE_VEXA_PINVOKE_ADDR_CACHE: {
      if (!wrapper_datum(operand)) return false;
      push_pointer(VINT_VEXA_LDPTR, interp_alloc_method_data(td_, sizeof(void*)));
      return true;
    }
    case CEE_VEXA_TLS:
    case CEE_VEXA_ATOMIC_STORE_I4:
      vexa_error_set_not_supported(error_, "%s", "We shouldn't use managed allocator with interpreter");
      return false;
    default: return runtime_value_op(op, operand);
  }
}

void Translator::push_pointer(int opcode, void* value) {
  push_simple_type(td_, STACK_TYPE_I8);
  InterpIrInst* ins = interp_add_ins(td_, opcode);
  ins->dreg = td_->sp[-1].var;
  ins->data[0] = static_cast<uint16_t>(get_data_item_index(td_, value));
}

// The runtime's instructions that make, move or consume values: addresses
// of values, objects of the wrapper's classes, native structures, delegate
// method pointers, and the wrapper's rethrow.
bool Translator::runtime_value_op(int op, uint32_t operand) {
  switch (op) {
    case CEE_VEXA_VTADDR: return value_address(), true;
    case CEE_VEXA_NEWOBJ: {
      auto* klass = static_cast<VexaClass*>(wrapper_datum(operand));
      if (!klass) return false;
      push_type(td_, STACK_TYPE_O, klass);
      InterpIrInst* ins = interp_add_ins(td_, VINT_VEXA_NEWOBJ);
      ins->dreg = td_->sp[-1].var;
      ins->data[0] = static_cast<uint16_t>(get_data_item_index(td_, klass));
      return true;
    }
    case CEE_VEXA_RETOBJ: {
      if (!wrapper_datum(operand)) return false;
      if (!pop_needs(1)) return true;
      if (td_->sp[-1].type != STACK_TYPE_MP && td_->sp[-1].type != STACK_TYPE_I8) return invalid(), true;
      interp_add_ins(td_, VINT_VEXA_RETOBJ)->sregs[0] = td_->sp[-1].var;
      td_->sp--;
      if (height() != 0) vexaeg_g_warning("CEE_VEXA_RETOBJ: more values on stack: %d", height());
      td_->sp = td_->stack;
      falls_through_ = false;
      return true;
    }
    case CEE_VEXA_LDNATIVEOBJ: {
      auto* klass = static_cast<VexaClass*>(wrapper_datum(operand));
      if (!klass) return false;
      if (!m_class_is_valuetype(klass)) return invalid(), true;
      if (!pop_needs(1)) return true;
      if (td_->sp[-1].type != STACK_TYPE_MP && td_->sp[-1].type != STACK_TYPE_I8) return invalid(), true;
      int32_t size = vexa_class_native_size(klass, nullptr);
      if (size <= 0) return not_yet("a native structure without a native size");
      int address = td_->sp[-1].var;
      td_->sp--;
      push_type_explicit(td_, STACK_TYPE_VT, klass, size);
      InterpIrInst* ins = interp_add_ins(td_, VINT_LDOBJ_VT);
      ins->sregs[0] = address;
      ins->dreg = td_->sp[-1].var;
      ins->data[0] = static_cast<uint16_t>(size);
      return true;
    }
    case CEE_VEXA_LD_DELEGATE_METHOD_PTR: {
      if (!pop_needs(1)) return true;
      if (td_->sp[-1].type != STACK_TYPE_O) return invalid(), true;
      replace_top(VINT_LD_DELEGATE_METHOD_PTR, STACK_TYPE_I8, nullptr);
      return true;
    }
    case CEE_VEXA_RETHROW: {
      if (!pop_needs(1)) return true;
      if (td_->sp[-1].type != STACK_TYPE_O) return invalid(), true;
      interp_add_ins(td_, VINT_VEXA_RETHROW)->sregs[0] = td_->sp[-1].var;
      td_->sp = td_->stack;
      falls_through_ = false;
      return true;
    }
    default: return not_yet(vexa_opcode_name(op));
  }
}

// Replaces the value on top of the stack by its address: the value is moved
// into a variable of its own, whose address is pushed.
void Translator::value_address() {
  if (!pop_needs(1)) return;
  InterpStackEntry top = td_->sp[-1];
  if (top.type != STACK_TYPE_VT || !top.klass) return invalid();
  int size = td_->vars[top.var].size;
  int var = create_interp_local_explicit(td_, m_class_get_byval_arg(top.klass), size);
  move_var(top.var, var, true);
  td_->sp--;
  td_->vars[var].indirects++;
  push_simple_type(td_, STACK_TYPE_MP);
  InterpIrInst* ins = interp_add_ins(td_, VINT_LDLOCA_S);
  ins->sregs[0] = var;
  ins->dreg = td_->sp[-1].var;
}

}  // namespace vexa_interp_cil

extern "C" bool interp_type_as_ptr(VexaType* type) {
  if (vexa_type_is_byref_internal(type)) return true;
  switch (type->type) {
    case VEXA_TYPE_PTR: case VEXA_TYPE_FNPTR: case VEXA_TYPE_BOOLEAN: case VEXA_TYPE_CHAR:
    case VEXA_TYPE_I1: case VEXA_TYPE_U1: case VEXA_TYPE_I2: case VEXA_TYPE_U2:
    case VEXA_TYPE_I4: case VEXA_TYPE_U4: case VEXA_TYPE_I: case VEXA_TYPE_U:
    case VEXA_TYPE_OBJECT: case VEXA_TYPE_STRING: case VEXA_TYPE_CLASS: case VEXA_TYPE_SZARRAY:
    case VEXA_TYPE_ARRAY:
      return true;
    case VEXA_TYPE_GENERICINST:
      if (!vexa_type_is_struct(type)) return true;
      break;
    case VEXA_TYPE_VALUETYPE: break;
    default: return false;
  }
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  if (m_class_is_enumtype(klass)) return interp_type_as_ptr(vexa_class_enum_basetype_internal(klass));
  uint32_t align = 0;
  if (vexa_class_value_size(klass, &align) > 8) return false;
  // A wrapper of one pointer-like field.
  VexaClassField* only = nullptr;
  void* iter = nullptr;
  while (VexaClassField* field = vexa_class_get_fields_internal(klass, &iter)) {
    if (vexa_field_get_flags(field) & VEXA_FIELD_ATTR_STATIC) continue;
    if (only) return false;
    only = field;
  }
  return only && interp_type_as_ptr(vexa_field_get_type_internal(only));
}

extern "C" int interp_get_icall_sig(VexaMethodSignature* sig) {
  if (sig->param_count > 6) return VINT_ICALLSIG_MAX;
  for (int i = 0; i < sig->param_count; i++)
    if (!interp_type_as_ptr(sig->params[i])) return VINT_ICALLSIG_MAX;
  bool is_void = !vexa_type_is_byref_internal(sig->ret) && sig->ret->type == VEXA_TYPE_VOID;
  if (!is_void && !interp_type_as_ptr(sig->ret)) return VINT_ICALLSIG_MAX;
  return 2 * sig->param_count + (is_void ? 0 : 1);
}
