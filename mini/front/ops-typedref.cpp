// Typed references, the argument-list handle and `sizeof`.
//
// A TypedReference is 24 bytes: the referenced value's type (the class's
// by-value type record) at 0, its address at 8 and its class at 16.
// `mkrefany` fills a fresh local with them; `refanyval` checks the stored
// class against the token's (InvalidCastException on a mismatch) and pushes
// the address; `refanytype` pushes the stored type as a RuntimeTypeHandle.
// Their operands are checked first: an address for `mkrefany`, a value of
// class TypedReference for the other two. `arglist` is valid only in a
// method with a variable argument list.
#include <stddef.h>

#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/loader/types.h"
#include "metadata/types/class-record.h"
#include "mini/front/class-checks.h"
#include "mini/front/front-internal.h"
#include "mini/front/generic-context.h"
#include "mini/front/runtime-state.h"

namespace vexa_front {

namespace {

constexpr int32_t kTypedRefType = 0;
constexpr int32_t kTypedRefValue = 8;
constexpr int32_t kTypedRefClass = 16;

VexaInst* emit_with_dreg(State& s, int opcode, int type, int dreg, int sreg1) {
  VexaInst* ins = vexa_inst_new(s.cfg, opcode);
  ins->type = (uint8_t)type;
  ins->dreg = dreg;
  ins->sreg1 = sreg1;
  return append(s, ins);
}

VexaInst* emit_load(State& s, int opcode, int type, int base, int32_t offset) {
  VexaInst* ld = emit_with_dreg(s, opcode, type, vexa_alloc_dreg(s.cfg, type), base);
  ld->inst_offset = offset;
  return ld;
}

// Pops a TypedReference value and answers the address of the variable that
// holds it; null with the IL found invalid for any other operand.
VexaInst* pop_typed_ref_address(State& s) {
  VexaInst* r = pop_as(s, kVtype);
  if (!r)
    return nullptr;
  if (r->klass != vexa_defaults.typed_reference_class) {
    invalid_il(s, "the operand is not a TypedReference");
    return nullptr;
  }
  return emit_ldaddr(s.cfg, value_variable(s, r, vexa_defaults.typed_reference_class));
}

bool gsharedvt_failure(State& s) { return fail_with(s, VEXA_EXCEPTION_GENERIC_SHARING_FAILED); }

// The operand class of `mkrefany` and `refanyval`, or false with the
// failure recorded (typed references abort a gsharedvt compile).
bool operand_class(State& s, VexaClass** klass) {
  if (s.cfg->gsharedvt)
    return gsharedvt_failure(s);
  *klass = mini_get_class(s, (uint32_t)s.n);
  if (*klass)
    return true;
  s.failed = true;
  return false;
}

}  // namespace

void emit_store(State& s, int base, int32_t offset, int value) {
  VexaInst* st = vexa_inst_new(s.cfg, OP_STOREI8_MEMBASE_REG);
  st->dreg = base;
  st->inst_offset = offset;
  st->sreg1 = value;
  append(s, st);
}

bool op_mkrefany(State& s) {
  VexaCompile* cfg = s.cfg;
  VexaClass* klass;
  if (!operand_class(s, &klass))
    return false;
  VexaInst* addr = pop_address(s);
  if (!addr)
    return false;
  VexaType* ref_type = m_class_get_byval_arg(vexa_defaults.typed_reference_class);
  VexaInst* var = vexa_compile_create_var(cfg, ref_type, OP_LOCAL);
  VexaInst* a = emit_ldaddr(cfg, var);
  VexaInst* k = mini_emit_pointer_constant(cfg, VEXA_PATCH_INFO_CLASS, klass, klass);
  emit_store(s, a->dreg, kTypedRefClass, k->dreg);
  VexaInst* t = emit_with_dreg(s, OP_ADD_IMM, STACK_PTR, vexa_alloc_preg(cfg), k->dreg);
  t->inst_imm = (int64_t)offsetof(VexaClass, byval_arg);
  emit_store(s, a->dreg, kTypedRefType, t->dreg);
  emit_store(s, a->dreg, kTypedRefValue, addr->dreg);
  return push(s, emit_move_from_var(s, var, ref_type));
}

bool op_refanyval(State& s) {
  VexaCompile* cfg = s.cfg;
  VexaClass* klass;
  if (!operand_class(s, &klass))
    return false;
  VexaInst* a = pop_typed_ref_address(s);
  if (!a)
    return false;
  VexaInst* stored = emit_load(s, OP_LOAD_MEMBASE, STACK_PTR, a->dreg, kTypedRefClass);
  mini_emit_class_check(cfg, stored->dreg, klass);
  VexaInst* value = emit_load(s, OP_LOAD_MEMBASE, STACK_MP, a->dreg, kTypedRefValue);
  value->klass = klass;
  return push(s, value);
}

bool op_refanytype(State& s) {
  VexaCompile* cfg = s.cfg;
  if (cfg->gsharedvt)
    return gsharedvt_failure(s);
  VexaInst* a = pop_typed_ref_address(s);
  if (!a)
    return false;
  VexaType* handle_type = m_class_get_byval_arg(vexa_defaults.typehandle_class);
  VexaInst* load = vexa_inst_new(cfg, vexa_type_to_load_membase(cfg, handle_type));
  mini_type_to_eval_stack_type(cfg, handle_type, load);
  load->dreg = vexa_alloc_dreg(cfg, load->type);
  load->sreg1 = a->dreg;
  load->inst_offset = kTypedRefType;
  append(s, load);
  return push(s, load);
}

bool op_arglist(State& s) {
  VexaCompile* cfg = s.cfg;
  // Only a method with a variable argument list has an incoming list.
  if (cfg->gsharedvt)
    return not_supported(s);
  if (s.sig->call_convention != VEXA_CALL_VARARG || s.sig->pinvoke)
    return invalid_il(s, "arglist in a method without a variable argument list");
  VexaType* handle_type = m_class_get_byval_arg(vexa_defaults.argumenthandle_class);
  VexaInst* var = vexa_compile_create_var(cfg, handle_type, OP_LOCAL);
  VexaInst* a = emit_ldaddr(cfg, var);
  emit_with_dreg(s, OP_ARGLIST, STACK_INV, -1, a->dreg);
  return push(s, emit_move_from_var(s, var, handle_type));
}

bool op_sizeof(State& s) {
  VexaClass* klass = mini_get_class(s, (uint32_t)s.n);
  if (!klass) {
    s.failed = true;
    return false;
  }
  if (int context_used = mini_class_check_context_used(s.cfg, klass)) {
    VexaInst* size = mini_emit_get_rgctx_klass(s.cfg, context_used, klass, VEXA_RGCTX_INFO_CLASS_SIZEOF);
    VexaInst* k = emit_op(s, OP_MOVE, STACK_I4, size->dreg);  // a size fits 32 bits
    return push(s, k);
  }
  int align;
  VexaInst* k = vexa_inst_new(s.cfg, OP_ICONST);
  k->inst_c0 = vexa_type_size(m_class_get_byval_arg(klass), &align);
  k->type = STACK_I4;
  k->dreg = vexa_alloc_ireg(s.cfg);
  append(s, k);
  return push(s, k);
}

}  // namespace vexa_front
