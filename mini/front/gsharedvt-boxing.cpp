// `box`, `unbox` and `unbox.any` of a type parameter in gsharedvt code.
//
// One gsharedvt body serves every instantiation, so whether T is a plain
// value type, a reference type or a Nullable is known only at run time: the
// instantiation's gsharedvt information gives its box kind, and the code
// branches three ways on it. A plain value is copied into a new object of
// the instantiation's class; a reference is its own box; a Nullable boxes
// and unboxes through its own methods, reached through entries of the
// information that take and return T by address like any gsharedvt callee.
#include "metadata/loader/domain.h"
#include "metadata/objects/object-layout.h"
#include "metadata/services/jit-icall-ids.h"
#include "metadata/types/class-record.h"
#include "mini/front/call-emission.h"
#include "mini/front/front-internal.h"
#include "mini/front/generic-context.h"
#include "mini/ir/ir-services.h"

namespace vexa_front {

namespace {

// The box kinds the information answers for CLASS_BOX_TYPE.
constexpr int kBoxReference = 2;
constexpr int kBoxNullable = 3;

struct KindBlocks {
  VexaBasicBlock* reference;
  VexaBasicBlock* nullable;
  VexaBasicBlock* end;
};

// Branches on the instantiation's box kind; the code goes on in the plain
// value case.
KindBlocks branch_on_box_kind(State& s, VexaClass* klass) {
  KindBlocks b{new_block(s), new_block(s), new_block(s)};
  VexaInst* kind = mini_emit_get_gsharedvt_info_klass(s.cfg, klass, VEXA_RGCTX_INFO_CLASS_BOX_TYPE);
  branch_on_imm(s, kind->dreg, kBoxReference, OP_LBEQ, b.reference);
  branch_on_imm(s, kind->dreg, kBoxNullable, OP_LBEQ, b.nullable);
  return b;
}

void goto_block(State& s, VexaBasicBlock* target) {
  VexaInst* br = vexa_inst_new(s.cfg, OP_BR);
  br->inst_target_bb = target;
  append(s, br);
  vexa_link_bblock(s.cfg, s.cfg->cbb, target);
}

void move_to(State& s, int dreg, int type, VexaInst* from) {
  VexaInst* move = emit_op(s, OP_MOVE, STACK_INV, from->dreg);
  move->dreg = dreg;
  move->type = (uint8_t)type;
}

// A one-parameter signature of the Nullable helpers, built for the call.
VexaMethodSignature* helper_signature(VexaCompile* cfg, VexaType* ret, VexaType* param) {
  size_t size = sizeof(VexaMethodSignature) + sizeof(VexaType*);
  auto* sig = static_cast<VexaMethodSignature*>(vexa_mempool_alloc0(cfg->mempool, (uint32_t)size));
  sig->ret = ret;
  sig->param_count = 1;
  sig->params[0] = param;
  return sig;
}

VexaInst* call_nullable_helper(State& s, VexaClass* klass, int kind, VexaMethodSignature* sig, VexaInst* arg) {
  VexaInst* code = mini_emit_get_gsharedvt_info_klass(s.cfg, klass, kind);
  VexaInst* args[1] = {arg};
  return mini_emit_calli(s.cfg, sig, args, code, nullptr, nullptr);
}

VexaInst* null_checked_cast(State& s, VexaClass* klass, VexaInst* obj) {
  VexaInst* wanted = mini_emit_get_gsharedvt_info_klass(s.cfg, klass, VEXA_RGCTX_INFO_KLASS);
  VexaInst* args[2] = {obj, wanted};
  return emit_icall_value(s, VEXA_JIT_ICALL_vexa_object_castclass_unbox, args, STACK_OBJ);
}

// The address of T's value held by `obj`: in the box for a plain value type
// (null is a NullReferenceException), in a local holding the reference for a
// reference type, in the result of Nullable's unbox otherwise.
VexaInst* unboxed_address(State& s, VexaClass* klass, VexaInst* obj) {
  VexaCompile* cfg = s.cfg;
  const int addr = vexa_alloc_dreg(cfg, STACK_MP);
  KindBlocks b = branch_on_box_kind(s, klass);
  VexaInst* checked = null_checked_cast(s, klass, obj);
  emit_op(s, OP_COMPARE_IMM, STACK_INV, checked->dreg)->inst_imm = 0;
  emit_op(s, OP_COND_EXC_EQ, STACK_INV)->inst_p1 = (void*)"NullReferenceException";
  VexaInst* in_box = emit_op(s, OP_ADD_IMM, STACK_INV, checked->dreg);
  in_box->inst_imm = VEXA_OBJECT_HEADER_SIZE;
  in_box->dreg = addr;
  in_box->type = STACK_MP;
  goto_block(s, b.end);

  start(s, b.reference, false);
  VexaInst* cast = null_checked_cast(s, klass, obj);
  VexaInst* holder = vexa_compile_create_var(cfg, m_class_get_byval_arg(klass), OP_LOCAL);
  VexaInst* holder_addr = emit_ldaddr(cfg, holder);
  emit_store(s, holder_addr->dreg, 0, cast->dreg);
  move_to(s, addr, STACK_MP, holder_addr);
  goto_block(s, b.end);

  start(s, b.nullable, false);
  VexaMethodSignature* sig = helper_signature(cfg, m_class_get_byval_arg(klass), &vexa_defaults.object_class->byval_arg);
  VexaInst* value = call_nullable_helper(s, klass, VEXA_RGCTX_INFO_NULLABLE_CLASS_UNBOX, sig, obj);
  VexaInst* value_addr = emit_ldaddr(cfg, value_variable(s, value, klass));
  move_to(s, addr, STACK_MP, value_addr);
  goto_block(s, b.end);

  start(s, b.end, false);
  VexaInst* result = emit_op(s, OP_MOVE, STACK_MP, addr);
  result->klass = klass;
  return result;
}

}  // namespace

bool is_gsharedvt_box_class(State& s, VexaClass* klass) {
  return s.cfg->gsharedvt && mini_is_gsharedvt_variable_type(m_class_get_byval_arg(klass));
}

bool push_gsharedvt_box(State& s, VexaInst* value, VexaClass* klass) {
  VexaCompile* cfg = s.cfg;
  if (value->type != STACK_VTYPE)
    return invalid_il(s, "boxed value does not fit the type");
  const int res = vexa_alloc_dreg(cfg, STACK_OBJ);
  KindBlocks b = branch_on_box_kind(s, klass);
  // A new object of the instantiation's class holds a copy of the value.
  move_to(s, res, STACK_OBJ, emit_shared_box(s, value, klass, klass));
  goto_block(s, b.end);

  start(s, b.reference, false);
  VexaInst* value_addr = emit_ldaddr(cfg, value_variable(s, value, klass));
  VexaInst* ref = emit_op(s, OP_LOAD_MEMBASE, STACK_INV, value_addr->dreg);
  ref->dreg = res;
  ref->type = STACK_OBJ;
  goto_block(s, b.end);

  start(s, b.nullable, false);
  VexaMethodSignature* sig = helper_signature(cfg, &vexa_defaults.object_class->byval_arg, m_class_get_byval_arg(klass));
  move_to(s, res, STACK_OBJ, call_nullable_helper(s, klass, VEXA_RGCTX_INFO_NULLABLE_CLASS_BOX, sig, value));
  goto_block(s, b.end);

  start(s, b.end, false);
  VexaInst* obj = emit_op(s, OP_MOVE, STACK_OBJ, res);
  obj->klass = klass;
  s.inline_cost += 1;
  return push(s, obj);
}

bool push_gsharedvt_unbox(State& s, VexaInst* obj, VexaClass* klass) {
  s.inline_cost += 2;
  return push(s, unboxed_address(s, klass, obj));
}

VexaInst* handle_unbox_gsharedvt(State& s, VexaClass* klass, VexaInst* obj) {
  VexaInst* addr = unboxed_address(s, klass, obj);
  return emit_typed_load(s, klass, addr->dreg, 0);
}

bool push_gsharedvt_unbox_any(State& s, VexaInst* obj, VexaClass* klass) {
  VexaInst* value = handle_unbox_gsharedvt(s, klass, obj);
  s.inline_cost += 2;
  return push(s, value);
}

}  // namespace vexa_front
