// Call emission. Every call the front end makes is built here: the opcode
// comes from the return type and the call form (plain, through a register,
// through a vtable slot, tail call); a value-type result gets a local and an
// `outarg_vtretaddr` that yields its address; the back end lowers the
// arguments (vexa_arch_emit_call) before the caller sets the target and the
// call is appended. A virtual call loads the vtable from the receiver with a
// faulting load (the load is the null check) and calls through the method's
// slot, or through the IMT slot in front of the vtable with the method in
// r10 for interface methods. A final or non-virtual callee reached with a
// receiver becomes a direct call after `check_this`.
#include "mini/front/call-emission.h"

#include <string.h>

#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/native-layout.h"
#include "metadata/objects/imt.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/access-checks.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-create-shared.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/amd64/arch-services.h"
#include "mini/codegen/regstate.h"
#include "mini/front/runtime-state.h"
#include "mini/ir/ir-services.h"
#include "mini/ir/ir-tooling.h"
#include "utils/assert-text.h"
#include "utils/type-system-names.h"

namespace {

enum CallForm { kPlain, kCalli, kVirtual };

struct CallOps {
  uint16_t ops[3];
};
constexpr CallOps kVoid = {{OP_VOIDCALL, OP_VOIDCALL_REG, OP_VOIDCALL_MEMBASE}};
constexpr CallOps kLong = {{OP_LCALL, OP_LCALL_REG, OP_LCALL_MEMBASE}};
constexpr CallOps kR4 = {{OP_RCALL, OP_RCALL_REG, OP_RCALL_MEMBASE}};
constexpr CallOps kFloat = {{OP_FCALL, OP_FCALL_REG, OP_FCALL_MEMBASE}};
constexpr CallOps kValue = {{OP_VCALL, OP_VCALL_REG, OP_VCALL_MEMBASE}};
constexpr CallOps kInt = {{OP_CALL, OP_CALL_REG, OP_CALL_MEMBASE}};

int ret_type_to_call_opcode(VexaCompile* cfg, VexaType* type, CallForm form) {
  if (vexa_type_is_byref_internal(type))
    return kInt.ops[form];
  type = mini_get_underlying_type(type);
  for (;;) {
    switch (type->type) {
      case VEXA_TYPE_VOID: return kVoid.ops[form];
      case VEXA_TYPE_I1: case VEXA_TYPE_U1: case VEXA_TYPE_BOOLEAN: case VEXA_TYPE_I2: case VEXA_TYPE_U2:
      case VEXA_TYPE_CHAR: case VEXA_TYPE_I4: case VEXA_TYPE_U4: case VEXA_TYPE_I: case VEXA_TYPE_U:
      case VEXA_TYPE_PTR: case VEXA_TYPE_FNPTR: case VEXA_TYPE_CLASS: case VEXA_TYPE_STRING:
      case VEXA_TYPE_OBJECT: case VEXA_TYPE_SZARRAY: case VEXA_TYPE_ARRAY:
        return kInt.ops[form];
      case VEXA_TYPE_I8: case VEXA_TYPE_U8: return kLong.ops[form];
      case VEXA_TYPE_R4: return cfg->r4_float32 ? kR4.ops[form] : kFloat.ops[form];
      case VEXA_TYPE_R8: return kFloat.ops[form];
      case VEXA_TYPE_VALUETYPE:
        if (m_class_is_enumtype(type->data.klass) && vexa_class_enum_basetype_internal(type->data.klass)) {
          type = vexa_class_enum_basetype_internal(type->data.klass);
          continue;
        }
        return kValue.ops[form];
      case VEXA_TYPE_TYPEDBYREF: case VEXA_TYPE_VAR: case VEXA_TYPE_MVAR:
        return kValue.ops[form];
      case VEXA_TYPE_GENERICINST:
        if (!vexa_type_is_struct(type))
          return kInt.ops[form];
        type = m_class_get_byval_arg(vexa_class_get_generic_type_definition(vexa_class_from_vexa_type_internal(type)));
        if (type->type == VEXA_TYPE_GENERICINST)
          return kValue.ops[form];
        continue;
      default:
        vexaeg_g_error("unknown type 0x%02x in ret_type_to_call_opcode", type->type);
    }
  }
}

VexaInst* emit_move(VexaCompile* cfg, VexaInst* value) {
  VexaInst* ins = vexa_inst_new(cfg, OP_MOVE);
  ins->type = STACK_PTR;
  ins->sreg1 = value->dreg;
  ins->dreg = vexa_alloc_preg(cfg);
  vexa_bblock_add_inst(cfg->cbb, ins);
  return ins;
}

void add_hidden_arg(VexaCompile* cfg, VexaCallInst* call, int vreg) {
  vexa_call_inst_add_outarg_reg(cfg, call, vreg, VEXA_ARCH_IMT_REG, VEXA_REG_INT);
}

// Names the callee in the test dump, which holds no addresses.
void annotate_call(VexaCompile* cfg, VexaCallInst* call) {
  if (!cfg->ir_annotations)
    return;
  if (call->method)
    vexa_ir_annotate_patch(cfg, &call->inst, VEXA_PATCH_INFO_METHOD, call->method);
  else if (call->fptr_is_patch)
    vexa_ir_annotate_patch(cfg, &call->inst, ((VexaJumpInfo*)call->fptr)->type, ((VexaJumpInfo*)call->fptr)->data.target);
  else if (call->jit_icall_id)
    vexa_ir_annotate_patch(cfg, &call->inst, VEXA_PATCH_INFO_JIT_ICALL_ID, (void*)(intptr_t)call->jit_icall_id);
}

void append_call(VexaCompile* cfg, VexaCallInst* call) {
  annotate_call(cfg, call);
  vexa_bblock_add_inst(cfg->cbb, &call->inst);
}

bool is_final(VexaMethod* method) {
  return (method->flags & VEXA_METHOD_ATTR_FINAL) || (vexa_class_get_flags(method->klass) & 0x100);  // sealed
}

bool is_delegate_invoke(VexaMethod* method) {
  VexaClass* parent = m_class_get_parent(method->klass);
  return parent && parent == vexa_defaults.multicastdelegate_class && !strcmp(method->name, "Invoke");
}

int direct_form(int opcode) {
  switch (opcode) {
    case OP_VOIDCALL_MEMBASE: return OP_VOIDCALL;
    case OP_CALL_MEMBASE: return OP_CALL;
    case OP_FCALL_MEMBASE: return OP_FCALL;
    case OP_RCALL_MEMBASE: return OP_RCALL;
    case OP_LCALL_MEMBASE: return OP_LCALL;
    case OP_VCALL_MEMBASE: return OP_VCALL;
    case OP_TAILCALL_MEMBASE: return OP_TAILCALL;
    default: vexa_assert_not_reached();
  }
}

}  // namespace

extern "C" VexaMethodSignature* mini_signature_copy(VexaCompile* cfg, VexaMethodSignature* sig) {
  size_t size = sizeof(VexaMethodSignature) + sizeof(VexaType*) * sig->param_count;
  auto* copy = (VexaMethodSignature*)vexa_mempool_alloc0(cfg->mempool, (uint32_t)size);
  memcpy(copy, sig, size);
  return copy;
}

extern "C" void mini_emit_explicit_null_check(VexaCompile* cfg, int vreg) {
  VexaInst* cmp = vexa_inst_new(cfg, OP_COMPARE_IMM);
  cmp->sreg1 = vreg;
  cmp->inst_imm = 0;
  vexa_bblock_add_inst(cfg->cbb, cmp);
  VexaInst* exc = vexa_inst_new(cfg, OP_COND_EXC_EQ);
  exc->inst_p1 = (void*)"NullReferenceException";
  vexa_bblock_add_inst(cfg->cbb, exc);
}

extern "C" void mini_emit_check_this(VexaCompile* cfg, VexaInst* receiver) {
  cfg->flags |= VEXA_CFG_FLAG_CHECK_THIS;
  if (cfg->explicit_null_checks) {
    mini_emit_explicit_null_check(cfg, receiver->dreg);
    return;
  }
  VexaInst* check = vexa_inst_new(cfg, OP_CHECK_THIS);
  check->sreg1 = receiver->dreg;
  vexa_bblock_add_inst(cfg->cbb, check);
}

extern "C" void mini_emit_tailcall_parameters(VexaCompile* cfg, VexaMethodSignature* sig) {
  int n = sig->param_count + (sig->hasthis ? 1 : 0);
  for (int i = 0; i < n; i++)
    vexa_bblock_add_inst(cfg->cbb, vexa_inst_new(cfg, OP_TAILCALL_PARAMETER));
}

extern "C" int mini_should_check_stack_pointer(VexaCompile* cfg) {
  // Only platform-invoke wrappers check, and only with "check-pinvoke-callconv";
  // wrappers are not compiled by this front end yet.
  return cfg->check_pinvoke_callconv && vexa_method_wrapper_type(cfg->method) != VEXA_WRAPPER_NONE;
}

extern "C" VexaCallInst* mini_emit_call_args(VexaCompile* cfg, VexaMethodSignature* sig, VexaInst** args, int calli,
                                             int virtual_, int tailcall, int rgctx, int unbox_trampoline,
                                             VexaMethod* target) {
  cfg->has_calls = 1;
  VexaCallInst* call;
  if (tailcall) {
    mini_emit_tailcall_parameters(cfg, sig);
    call = vexa_call_inst_new(cfg, calli ? OP_TAILCALL_REG : virtual_ ? OP_TAILCALL_MEMBASE : OP_TAILCALL);
  } else {
    call = vexa_call_inst_new(cfg, ret_type_to_call_opcode(cfg, sig->ret, calli ? kCalli : virtual_ ? kVirtual : kPlain));
  }
  (void)target;
  call->args = args;
  call->signature = sig;
  call->rgctx_reg = rgctx ? 1 : 0;
  VexaType* ret = vexa_type_is_byref_internal(sig->ret) ? sig->ret : mini_get_underlying_type(sig->ret);
  mini_type_to_eval_stack_type(cfg, ret, &call->inst);
  bool is_void = !vexa_type_is_byref_internal(ret) && ret->type == VEXA_TYPE_VOID;
  if (tailcall && call->inst.type == STACK_VTYPE) {
    call->vret_var = cfg->vret_addr;
  } else if (call->inst.type == STACK_VTYPE) {
    VexaInst* var = vexa_compile_create_var(cfg, sig->ret, OP_LOCAL);
    // A native call returns the native form of a structure: when that is
    // larger than the managed one, the variable takes the native size.
    if (sig->pinvoke && !sig->marshalling_disabled && var->klass) {
      int32_t native = vexa_class_native_size(var->klass, nullptr);
      if (native > vexa_class_value_size(var->klass, nullptr))
        var->backend = (native + 7) & ~7;
    }
    VexaInst* loada = vexa_inst_new(cfg, OP_OUTARG_VTRETADDR);
    loada->dreg = vexa_alloc_preg(cfg);
    loada->type = STACK_PTR;
    loada->inst_p0 = var;
    loada->inst_p1 = call;
    vexa_bblock_add_inst(cfg->cbb, loada);
    call->inst.dreg = var->dreg;
    call->vret_var = loada;
  } else if (!is_void && !tailcall) {
    call->inst.dreg = vexa_alloc_dreg(cfg, call->inst.type);
  }
  call->need_unbox_trampoline = unbox_trampoline ? 1 : 0;
  vexa_arch_emit_call(cfg, call);
  if (call->stack_usage > cfg->outgoing_arg_area)
    cfg->outgoing_arg_area = call->stack_usage;
  cfg->flags |= VEXA_CFG_FLAG_CALLS;
  return call;
}

extern "C" VexaInst* mini_emit_calli_full(VexaCompile* cfg, VexaMethodSignature* sig, VexaInst** args, VexaInst* addr,
                                          VexaInst* imt_arg, VexaInst* rgctx_arg, int tailcall) {
  vexa_assert_text(!rgctx_arg || !imt_arg, "!rgctx_arg || !imt_arg");
  int rgctx_reg = rgctx_arg ? emit_move(cfg, rgctx_arg)->dreg : -1;
  bool check_sp = mini_should_check_stack_pointer(cfg);
  vexa_assert_text(!check_sp || !tailcall, "!check_sp || !tailcall");
  if (check_sp) {
    if (!cfg->sp_check_var) {
      cfg->sp_check_var = vexa_compile_create_var(cfg, m_class_get_byval_arg(vexa_defaults.int_class), OP_LOCAL);
    }
    VexaInst* get = vexa_inst_new(cfg, OP_GET_SP);
    get->dreg = cfg->sp_check_var->dreg;
    vexa_bblock_add_inst(cfg->cbb, get);
  }
  VexaCallInst* call = mini_emit_call_args(cfg, sig, args, 1, 0, tailcall, rgctx_arg != nullptr, 0, nullptr);
  call->inst.sreg1 = addr->dreg;
  if (imt_arg)
    add_hidden_arg(cfg, call, emit_move(cfg, imt_arg)->dreg);
  append_call(cfg, call);
  if (check_sp) {
    VexaInst* now = vexa_inst_new(cfg, OP_GET_SP);
    now->dreg = vexa_alloc_preg(cfg);
    vexa_bblock_add_inst(cfg->cbb, now);
    VexaInst* set = vexa_inst_new(cfg, OP_SET_SP);
    set->sreg1 = cfg->sp_check_var->dreg;
    vexa_bblock_add_inst(cfg->cbb, set);
    VexaInst* cmp = vexa_inst_new(cfg, OP_COMPARE);
    cmp->sreg1 = cfg->sp_check_var->dreg;
    cmp->sreg2 = now->dreg;
    vexa_bblock_add_inst(cfg->cbb, cmp);
    VexaInst* exc = vexa_inst_new(cfg, OP_COND_EXC_NE_UN);
    exc->inst_p1 = (void*)"ExecutionEngineException";
    vexa_bblock_add_inst(cfg->cbb, exc);
  }
  if (rgctx_arg) {
    add_hidden_arg(cfg, call, rgctx_reg);
    cfg->uses_rgctx_register = 1;
  }
  return &call->inst;
}

extern "C" VexaInst* mini_emit_calli(VexaCompile* cfg, VexaMethodSignature* sig, VexaInst** args, VexaInst* addr,
                                     VexaInst* imt_arg, VexaInst* rgctx_arg) {
  return mini_emit_calli_full(cfg, sig, args, addr, imt_arg, rgctx_arg, 0);
}

extern "C" VexaInst* mini_emit_method_call_full(VexaCompile* cfg, VexaMethod* method, VexaMethodSignature* sig,
                                                int tailcall, VexaInst** args, VexaInst* this_ins, VexaInst* imt_arg,
                                                VexaInst* rgctx_arg) {
  int rgctx_reg = rgctx_arg ? emit_move(cfg, rgctx_arg)->dreg : -1;
  bool string_ctor = vexa_method_has_bit(method, VEXA_METHOD_STRING_CTOR);
  if (!sig)
    sig = vexa_method_signature(method);
  if (string_ctor) {
    // The constructor returns the new string.
    sig = mini_signature_copy(cfg, sig);
    sig->ret = m_class_get_byval_arg(vexa_defaults.string_class);
  }
  bool unbox = method->klass == vexa_defaults.object_class || vexa_class_is_interface(method->klass);
  VexaCallInst* call = mini_emit_call_args(cfg, sig, args, 0, this_ins != nullptr, tailcall, rgctx_arg != nullptr,
                                           unbox, method);
  call->inst.flags |= VEXA_INST_CALL_HAS_METHOD;
  call->method = method;
  call->inst.inst_p0 = this_ins;
  call->tailcall = tailcall ? 1 : 0;
  if (this_ins) {
    if (is_delegate_invoke(method)) {
      if (cfg->explicit_null_checks)
        mini_emit_explicit_null_check(cfg, this_ins->dreg);
      call->inst.sreg1 = this_ins->dreg;
      call->inst.inst_offset = 24;  // the delegate's invoke-implementation field
      append_call(cfg, call);
      VexaInst* use = vexa_inst_new(cfg, OP_DUMMY_USE);
      use->sreg1 = args[0]->dreg;
      vexa_bblock_add_inst(cfg->cbb, use);
      return &call->inst;
    }
    if (!(method->flags & VEXA_METHOD_ATTR_VIRTUAL) || is_final(method)) {
      if (!string_ctor)
        mini_emit_check_this(cfg, this_ins);
      call->inst.opcode = (uint16_t)direct_form(call->inst.opcode);
      call->inst.inst_p0 = nullptr;
    } else {
      if (cfg->explicit_null_checks)
        mini_emit_explicit_null_check(cfg, this_ins->dreg);
      VexaInst* vtable = vexa_inst_new(cfg, OP_LOAD_MEMBASE);
      vtable->dreg = vexa_alloc_preg(cfg);
      vtable->sreg1 = this_ins->dreg;
      vtable->inst_offset = 0;
      vtable->flags |= VEXA_INST_FAULTING_LOAD;
      vtable->type = STACK_PTR;
      vexa_bblock_add_inst(cfg->cbb, vtable);
      int32_t slot_offset;
      vexa_assert_text(method || imt_arg, "method || imt_arg");
      if (vexa_class_is_interface(method->klass)) {
        slot_offset = (vexa_method_get_imt_slot(method) - VEXA_IMT_SIZE) * (int32_t)sizeof(void*);
        VexaInst* imt = imt_arg ? emit_move(cfg, imt_arg)
                                : emit_get_rgctx_method_constant(cfg, method);
        add_hidden_arg(cfg, call, imt->dreg);
      } else {
        slot_offset = (int32_t)(offsetof(VexaVTable, vtable) + sizeof(void*) * (size_t)vexa_method_get_vtable_index(method));
        if (imt_arg) {
          vexa_assert_text(vexa_method_signature(method)->generic_param_count,
                           "vexa_method_signature_internal (method)->generic_param_count");
          add_hidden_arg(cfg, call, emit_move(cfg, imt_arg)->dreg);
        }
      }
      call->inst.sreg1 = vtable->dreg;
      call->inst.inst_offset = slot_offset;
      call->is_virtual = 1;
    }
  }
  append_call(cfg, call);
  if (rgctx_arg) {
    add_hidden_arg(cfg, call, rgctx_reg);
    cfg->uses_rgctx_register = 1;
  }
  return &call->inst;
}

extern "C" VexaInst* vexa_emit_method_call(VexaCompile* cfg, VexaMethod* method, VexaInst** args, VexaInst* this_ins) {
  return mini_emit_method_call_full(cfg, method, vexa_method_signature(method), 0, args, this_ins, nullptr, nullptr);
}

extern "C" VexaInst* mini_emit_abs_call(VexaCompile* cfg, int patch_type, const void* data, VexaMethodSignature* sig,
                                        VexaInst** args) {
  vexa_assert_text(sig, "sig");
  VexaJumpInfo* ji = vexa_patch_info_new(cfg->mempool, 0, patch_type, data);
  if (!cfg->abs_call_patches)
    cfg->abs_call_patches = vexaeg_g_hash_table_new(nullptr, nullptr);
  vexaeg_g_hash_table_insert(cfg->abs_call_patches, ji, ji);
  VexaCallInst* call = mini_emit_call_args(cfg, sig, args, 0, 0, 0, 0, 0, nullptr);
  call->fptr = ji;
  call->fptr_is_patch = 1;
  append_call(cfg, call);
  return &call->inst;
}

extern "C" VexaInst* mini_emit_calli_target(VexaCompile* cfg, VexaMethodSignature* sig, VexaInst** args,
                                            VexaInst* addr, int tailcall) {
  int kind = addr->opcode == OP_I8CONST ? (int)addr->inst_c1 : 0;
  if (kind == VEXA_PATCH_INFO_ICALL_ADDR)
    kind = VEXA_PATCH_INFO_ICALL_ADDR_CALL;
  else if (kind != VEXA_PATCH_INFO_JIT_ICALL_ADDR && kind != VEXA_PATCH_INFO_SPECIFIC_TRAMPOLINE_LAZY_FETCH_ADDR)
    return mini_emit_calli_full(cfg, sig, args, addr, nullptr, nullptr, tailcall);
  // The address of a runtime helper: a direct call (the tail call dropped), the constant dropped.
  VexaInst* call = mini_emit_abs_call(cfg, kind, addr->inst_p0, sig, args);
  vexa_nullify_inst(addr);
  return call;
}
