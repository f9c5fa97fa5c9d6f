// The x86-64 lowering of a call's arguments and result, by the call's plan.
// Scalar arguments the plan puts on the stack are stored to their outgoing
// slots above RSP first, then every argument the plan puts in an integer
// register is moved into a fresh vreg bound to that register at the call,
// then the floating-point and value-type arguments from the last to the
// first. A value-type argument becomes an `outarg_vt` instruction: the
// value-type pass later gives it the address of the value's variable and
// calls `vexa_arch_emit_outarg_vt`, which loads its eightbytes into their
// registers or copies it to its stack slot. A value-type result comes back in
// RAX (the value-type pass stores it into the result's variable), in a
// register pair (stored through `vret_addr_home` after the call) or through a
// buffer whose address travels as a hidden integer argument.
#include <string.h>

#include "eglib/glib.h"
#include "metadata/loader/type-system.h"
#include "metadata/loader/types.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/amd64/calling-convention.h"
#include "mini/amd64/frame-layout.h"
#include "mini/amd64/arch-services.h"
#include "mini/codegen/regstate.h"
#include "mini/ir/ir-services.h"
#include "utils/assert-text.h"

namespace {

constexpr int kRsp = 4;  // hardware number
constexpr int kVarargCallConv = 5;
// The largest value-type argument a call may pass.
constexpr int32_t kMaxValueArgSize = 10000;

bool is_tailcall(const VexaCallInst* call) {
  int op = call->inst.opcode;
  return op == OP_TAILCALL || op == OP_TAILCALL_REG || op == OP_TAILCALL_MEMBASE;
}

VexaInst* append(VexaCompile* cfg, int opcode, int dreg, int sreg1) {
  VexaInst* ins = vexa_inst_new(cfg, opcode);
  ins->dreg = dreg;
  ins->sreg1 = sreg1;
  vexa_bblock_add_inst(cfg->cbb, ins);
  return ins;
}

// The store of a register to [RSP + offset], an outgoing stack slot.
void store_to_stack(VexaCompile* cfg, int opcode, int sreg, int32_t offset) {
  VexaInst* store = append(cfg, opcode, kRsp, sreg);
  store->inst_offset = offset;
}

// With GC maps: the outgoing slot at [RSP + offset] now holds a value of `type`.
void param_slot_def(VexaCompile* cfg, int32_t offset, VexaType* type) {
  if (!cfg->compute_gc_maps)
    return;
  VexaInst* def = append(cfg, OP_GC_PARAM_SLOT_LIVENESS_DEF, -1, -1);
  def->inst_offset = offset;
  def->inst_vtype = type;
}

// The type of argument i of the call (`this` as an object).
VexaType* arg_type(VexaMethodSignature* sig, int i) {
  if (sig->hasthis && i == 0)
    return vexa_metadata_get_builtin_type(VEXA_TYPE_OBJECT, 0);
  return sig->params[i - (sig->hasthis ? 1 : 0)];
}

int scalar_store_opcode(const VexaInst* arg) {
  return arg->type == STACK_R8 ? OP_STORER8_MEMBASE_REG : arg->type == STACK_R4 ? OP_STORER4_MEMBASE_REG
                                                                                 : OP_STORE_MEMBASE_REG;
}

bool is_struct_storage(uint8_t storage, const VexaInst* arg) {
  switch (storage) {
    case ArgOnStack: return arg->type == STACK_VTYPE;
    case ArgValuetypeInReg:
    case ArgValuetypeAddrInIReg:
    case ArgValuetypeAddrOnStack:
    case ArgGSharedVtInReg:
    case ArgGSharedVtOnStack: return true;
    default: return false;
  }
}

// The bytes a value-type argument occupies: the native size for a platform
// invoke that marshals, else the managed value size (as the planner sees them).
int32_t value_arg_size(VexaMethodSignature* sig, VexaInst* arg) {
  VexaClass* klass = arg->klass;
  if (!klass)
    return 0;
  bool native = sig->pinvoke && !sig->marshalling_disabled;
  return (int32_t)vexa_arch_value_layout_provider()->struct_size(klass, native ? 1 : 0);
}

void add_outarg_vt(VexaCompile* cfg, VexaCallInst* call, VexaInst* arg, const ArgInfo& ai) {
  int32_t size = value_arg_size(call->signature, arg);
  if (size >= kMaxValueArgSize && cfg->exception_type == VEXA_EXCEPTION_NONE) {
    char* message = vexaeg_g_strdup_printf("Passing an argument of size '%d'.", size);
    vexa_cfg_set_exception_invalid_program(cfg, message);
    vexaeg_g_free(message);
  }
  if (size == 0)
    return;
  auto* copy = (ArgInfo*)vexa_mempool_alloc0(cfg->mempool, sizeof(ArgInfo));
  *copy = ai;
  VexaInst* outarg = append(cfg, OP_OUTARG_VT, -1, arg->dreg);
  outarg->klass = arg->klass;
  outarg->inst_p0 = call;
  outarg->inst_p1 = copy;
  outarg->backend = size;
}

// The vararg cookie: the address of a signature that holds only the
// variable part, stored to the cookie's stack slot.
void emit_sig_cookie(VexaCompile* cfg, VexaCallInst* call, CallInfo* cinfo) {
  vexa_assert_text(!is_tailcall(call), "!call->tail_call");
  vexa_assert_text(cinfo->sig_cookie.storage == ArgOnStack, "cinfo->sig_cookie.storage == ArgOnStack");
  // The cookie outlives the compile: a copy in the method's image, keeping
  // only the variable part.
  VexaMethodSignature* sig = call->signature;
  VexaMethodSignature* tmp = vexa_metadata_signature_dup_full(cfg->method->klass->image, sig);
  int rest = sig->param_count - sig->sentinelpos;
  for (int i = 0; i < rest; i++)
    tmp->params[i] = sig->params[sig->sentinelpos + i];
  tmp->param_count = (uint16_t)rest;
  tmp->sentinelpos = 0;
  VexaInst* cookie = append(cfg, OP_I8CONST, vexa_alloc_ireg(cfg), -1);
  cookie->type = STACK_PTR;
  cookie->inst_c0 = (int64_t)(intptr_t)tmp;
  store_to_stack(cfg, OP_STORE_MEMBASE_REG, cookie->dreg, cinfo->sig_cookie.offset);
}

// A copy of `arg` into a fresh vreg of the bank, bound to the hard register.
void add_outarg_reg(VexaCompile* cfg, VexaCallInst* call, int storage, int hreg, VexaInst* arg) {
  int op, bank;
  switch (storage) {
    case ArgInIReg: op = OP_MOVE; bank = VEXA_REG_INT; break;
    case ArgInFloatReg: op = OP_RMOVE; bank = VEXA_REG_DOUBLE; break;
    case ArgInDoubleReg: op = arg->type == STACK_R4 ? OP_RMOVE : OP_FMOVE; bank = VEXA_REG_DOUBLE; break;
    default: vexa_assert_not_reached();
  }
  int dreg = bank == VEXA_REG_INT ? vexa_alloc_ireg_copy(cfg, arg->dreg) : vexa_alloc_freg(cfg);
  VexaInst* move = append(cfg, op, dreg, arg->dreg);
  move->type = arg->type;
  vexa_call_inst_add_outarg_reg(cfg, call, dreg, hreg, bank);
}

// Where the result goes: RAX for a one-register value type, the register
// pair stored through `vret_addr_home`, or the buffer's address in a register.
void lower_result(VexaCompile* cfg, VexaCallInst* call, CallInfo* cinfo) {
  const ArgInfo& ret = cinfo->ret;
  switch (ret.storage) {
    case ArgValuetypeInReg:
      if (ret.pair_storage[0] == ArgInIReg && ret.pair_storage[1] == ArgNone) {
        call->vret_in_reg = 1;
        if (call->vret_var && call->vret_var->opcode == OP_OUTARG_VTRETADDR)
          vexa_nullify_inst(call->vret_var);
        return;
      }
      vexa_assert_text(!is_tailcall(call), "!call->tail_call");
      if (!call->vret_var)
        return;  // a value of no bytes
      {
        // Only platform calls return a value in a register pair, and the
        // front end lowers them before anything else made the back-end record.
        vexa_arch_vret_addr_var(cfg);
        VexaCompileArch* arch = vexa_compile_arch(cfg);
        if (!arch->vret_addr_home) {
          arch->vret_addr_home = vexa_compile_create_var(cfg, vexa_metadata_get_builtin_type(VEXA_TYPE_I, 0), OP_LOCAL);
          arch->vret_addr_home->flags |= VEXA_INST_VOLATILE;
        }
        VexaInst* move = append(cfg, OP_MOVE, arch->vret_addr_home->dreg, call->vret_var->dreg);
        move->type = STACK_PTR;
      }
      return;
    case ArgValuetypeAddrInIReg:
    case ArgGsharedvtVariableInReg: {
      // A tail call hands on the buffer the method itself was given.
      VexaInst* buffer = is_tailcall(call) ? vexa_arch_vret_addr_var(cfg) : call->vret_var;
      if (!buffer)
        return;
      VexaInst* move = append(cfg, OP_MOVE, vexa_alloc_preg(cfg), buffer->dreg);
      move->type = STACK_PTR;
      vexa_call_inst_add_outarg_reg(cfg, call, move->dreg, ret.reg, VEXA_REG_INT);
      return;
    }
    default: return;
  }
}

}  // namespace

extern "C" void vexa_arch_emit_call(VexaCompile* cfg, VexaCallInst* call) {
  VexaMethodSignature* sig = call->signature;
  CallInfo* cinfo = vexa_arch_get_call_info(cfg->mempool, sig);
  call->call_info = cinfo;
  bool vararg = sig->call_convention == kVarargCallConv && !sig->pinvoke;
  for (int i = 0; i < cinfo->arg_count; i++)
    if (cinfo->args[i].storage == ArgOnStack && call->args[i]->type != STACK_VTYPE) {
      store_to_stack(cfg, scalar_store_opcode(call->args[i]), call->args[i]->dreg, cinfo->args[i].offset);
      param_slot_def(cfg, cinfo->args[i].offset, arg_type(sig, i));
    }
  for (int i = 0; i < cinfo->arg_count; i++)
    if (cinfo->args[i].storage == ArgInIReg)
      add_outarg_reg(cfg, call, ArgInIReg, cinfo->args[i].reg, call->args[i]);
  for (int i = cinfo->arg_count - 1; i >= 0; i--) {
    VexaInst* arg = call->args[i];
    const ArgInfo& ai = cinfo->args[i];
    if (ai.storage == ArgInFloatReg || ai.storage == ArgInDoubleReg)
      add_outarg_reg(cfg, call, ai.storage, ai.reg, arg);
    else if (is_struct_storage(ai.storage, arg))
      add_outarg_vt(cfg, call, arg, ai);
    else if (ai.storage > ArgGSharedVtOnStack)
      vexa_assert_not_reached();
  }
  if (vararg)  // once, wherever the sentinel stands
    emit_sig_cookie(cfg, call, cinfo);
  lower_result(cfg, call, cinfo);
  // A method keeping an LMF record (which it pushes and pops in the IR)
  // records the stack pointer of every call in it.
  if (cfg->lmf_in_ir)
    append(cfg, OP_AMD64_SAVE_SP_TO_LMF, -1, -1);
  call->stack_usage = (int32_t)cinfo->stack_usage;
  // The outgoing area at the bottom of the frame holds the largest call's stack arguments.
  if (call->stack_usage > cfg->param_area)
    cfg->param_area = call->stack_usage;
}

namespace {

// Copies `size` bytes from [src] to the outgoing slot [RSP + offset] in
// 8-byte chunks: value-type variables and stack slots are whole 8-byte units.
void copy_to_stack(VexaCompile* cfg, int src, int32_t offset, int32_t size) {
  for (int32_t at = 0; at < size; at += 8) {
    VexaInst* load = append(cfg, OP_LOAD_MEMBASE, vexa_alloc_ireg(cfg), src);
    load->inst_offset = at;
    load->type = STACK_PTR;
    store_to_stack(cfg, OP_STORE_MEMBASE_REG, load->dreg, offset + at);
  }
}

}  // namespace

extern "C" void vexa_arch_emit_outarg_vt(VexaCompile* cfg, VexaInst* ins, VexaInst* src) {
  auto* call = static_cast<VexaCallInst*>(ins->inst_p0);
  const ArgInfo& ai = *static_cast<const ArgInfo*>(ins->inst_p1);
  int32_t size = ins->backend;
  switch (ai.storage) {
    case ArgValuetypeInReg:
      for (int q = 0; q < 2; q++) {
        int storage = (int)ai.pair_storage[q];
        if (storage == ArgNone)
          continue;
        int op = storage == ArgInIReg ? OP_LOAD_MEMBASE : storage == ArgInFloatReg ? OP_LOADR4_MEMBASE : OP_LOADR8_MEMBASE;
        VexaInst* load = append(cfg, op, storage == ArgInIReg ? vexa_alloc_ireg(cfg) : vexa_alloc_freg(cfg), src->dreg);
        load->inst_offset = 8 * q;
        load->type = storage == ArgInIReg ? STACK_PTR : storage == ArgInFloatReg ? STACK_R4 : STACK_R8;
        add_outarg_reg(cfg, call, storage, ai.pair_regs[q], load);
      }
      return;
    case ArgGSharedVtInReg: vexa_call_inst_add_outarg_reg(cfg, call, src->dreg, ai.reg, VEXA_REG_INT); return;
    case ArgGSharedVtOnStack: store_to_stack(cfg, OP_STORE_MEMBASE_REG, src->dreg, ai.offset); return;
    case ArgOnStack:
      copy_to_stack(cfg, src->dreg, ai.offset, (size + 7) & ~7);
      param_slot_def(cfg, ai.offset, m_class_get_byval_arg(ins->klass));
      return;
    default:
      // The planner passes no argument by a copy's address.
      vexa_assert_not_reached();
  }
}
