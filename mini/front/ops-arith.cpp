// Arithmetic, conversions, checked arithmetic and `ckfinite`.
//
// Each handler builds an instruction carrying the CIL opcode, lets
// mini_type_from_op choose the IR opcode and result type from the operands'
// stack types (an unknown pair is invalid IL), folds a constant second
// operand into the immediate form when the back end accepts it, appends the
// instruction and pushes what the opcode decomposition makes of it.
#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "mini/amd64/arch-services.h"
#include "mini/front/back-end-calls.h"
#include "mini/front/front-internal.h"

namespace vexa_front {

namespace {

bool is_int_const(VexaInst* v) { return v->opcode == OP_ICONST || v->opcode == OP_I8CONST; }

// Appends the typed instruction and pushes its decomposition.
bool finish(State& s, VexaInst* ins) {
  append(s, ins);
  return push(s, vexa_decompose_opcode(s.cfg, ins));
}

// The two-operand instruction of the current opcode over the two values on
// top, typed, with the operands taken off the stack; null on invalid IL.
VexaInst* typed_binary(State& s, VexaInst** a, VexaInst** b) {
  *b = peek(s, 0);
  *a = peek(s, 1);
  if (!*a || !*b) {
    invalid_il(s, "stack underflow");
    return nullptr;
  }
  VexaInst* ins = vexa_inst_new(s.cfg, s.cil_op);
  ins->sreg1 = (*a)->dreg;
  ins->sreg2 = (*b)->dreg;
  mini_type_from_op(s.cfg, ins, *a, *b);
  if (ins->type == STACK_INV) {
    invalid_il(s, "operands of these types do not combine");
    return nullptr;
  }
  drop(s, 2);
  return ins;
}

bool binop(State& s, bool is_mul) {
  VexaCompile* cfg = s.cfg;
  VexaInst *a, *b;
  VexaInst* ins = typed_binary(s, &a, &b);
  if (!ins)
    return false;
  if (!is_mul)
    add_widen_op(s, ins, &a, &b);
  ins->dreg = vexa_alloc_dreg(cfg, ins->type);
  int imm_op = vexa_op_to_op_imm(ins->opcode);
  bool foldable = is_mul ? b->opcode == OP_ICONST : is_int_const(b);
  if (foldable && imm_op != -1 && ins->sreg2 == b->dreg && vexa_arch_is_inst_imm(ins->opcode, ins, b->inst_c0)) {
    ins->opcode = (uint16_t)imm_op;
    ins->inst_imm = b->inst_c0;
    ins->sreg2 = -1;
    if (is_mul || b->next == nullptr)
      vexa_nullify_inst(b);
  }
  return finish(s, ins);
}

bool unop_with(State& s, int op) {
  VexaCompile* cfg = s.cfg;
  VexaInst* v = peek(s, 0);
  if (!v)
    return invalid_il(s, "stack underflow");
  if ((op == CEE_CONV_I8 || op == CEE_CONV_U8) && v->opcode == OP_ICONST && cfg->cbb->last_ins == v) {
    drop(s, 1);
    int32_t low = (int32_t)v->inst_c0;
    v->opcode = OP_I8CONST;
    v->type = STACK_I8;
    v->inst_c0 = op == CEE_CONV_I8 ? (int64_t)low : (int64_t)(uint32_t)low;
    v->dreg = vexa_alloc_dreg(cfg, STACK_I8);
    return push(s, v);
  }
  VexaInst* ins = vexa_inst_new(cfg, op);
  ins->sreg1 = v->dreg;
  mini_type_from_op(cfg, ins, v, nullptr);
  if (ins->type == STACK_INV)
    return invalid_il(s, "conversion or operation not allowed on this stack type");
  drop(s, 1);
  ins->dreg = vexa_alloc_dreg(cfg, ins->type);
  if (!finish(s, ins))
    return false;
  if (cfg->exception_type != VEXA_EXCEPTION_NONE) {
    s.failed = true;
    return false;
  }
  return true;
}

bool on_float(State& s) {
  VexaInst* v = peek(s, 0);
  return v && (v->type == STACK_R4 || v->type == STACK_R8);
}

}  // namespace

bool op_binop(State& s) { return binop(s, false); }
bool op_mul(State& s) { return binop(s, true); }
bool op_unop(State& s) { return unop_with(s, s.cil_op); }

bool op_conv_ovf_signed(State& s) {
  if (!on_float(s))
    return unop_with(s, s.cil_op);
  if (!unop_with(s, CEE_CONV_OVF_I8))
    return false;
  switch (s.cil_op) {
    case CEE_CONV_OVF_I1_UN: return unop_with(s, CEE_CONV_OVF_I1);
    case CEE_CONV_OVF_I2_UN: return unop_with(s, CEE_CONV_OVF_I2);
    case CEE_CONV_OVF_I4_UN: return unop_with(s, CEE_CONV_OVF_I4);
    case CEE_CONV_OVF_I8_UN: return true;
    default: return unop_with(s, s.cil_op);
  }
}

bool op_conv_ovf_unsigned(State& s) {
  if (!on_float(s))
    return unop_with(s, s.cil_op);
  if (!unop_with(s, CEE_CONV_OVF_U8))
    return false;
  if (s.cil_op == CEE_CONV_OVF_U) {
    peek(s, 0)->type = STACK_PTR;
    return true;
  }
  return unop_with(s, s.cil_op);
}

bool op_ovf_arith(State& s) {
  VexaCompile* cfg = s.cfg;
  VexaInst *a, *b;
  VexaInst* ins = typed_binary(s, &a, &b);
  if (!ins)
    return false;
  ins->inst_p0 = (void*)(s.ovf_exception_name ? s.ovf_exception_name : "OverflowException");
  s.ovf_exception_name = nullptr;
  add_widen_op(s, ins, &a, &b);
  ins->dreg = vexa_alloc_dreg(cfg, ins->type);
  return finish(s, ins);
}

bool op_ckfinite(State& s) {
  VexaCompile* cfg = s.cfg;
  VexaInst* v = pop_as(s, kFloat);
  if (!v)
    return false;
  v = convert_value(s, m_class_get_byval_arg(vexa_defaults.double_class), v);
  if (v->type != STACK_R8)
    return invalid_il(s, "ckfinite of a float32 without float32 arithmetic");
  VexaInst* ins = vexa_inst_new(cfg, OP_CKFINITE);
  ins->sreg1 = v->dreg;
  ins->type = STACK_R8;
  ins->dreg = vexa_alloc_dreg(cfg, STACK_R8);
  return finish(s, ins);
}

}  // namespace vexa_front
