// `constrained. T callvirt M` in gsharedvt code, T being a type parameter
// the one body serves for every value type, and `constrained. T call M` of a
// static virtual member M there.
//
// Which method the call reaches, and whether the receiver is passed by
// address, loaded or boxed, depends on the instantiation; the instantiation's
// constrained-call record (an entry of the generic context) tells. A call
// whose values all have fixed size first asks the fast routine for the
// override's code and receiver and calls it directly; where that routine has
// no answer (a call the vtable decides, `GetType`), and for calls that take
// or return T or have no receiver, the slow routine makes the call through
// runtime invoke from the arguments' addresses and answers the result boxed,
// which is unboxed here to the call's return type. M is an interface's method
// or one of Object, ValueType or Enum, the classes a value type inherits from.
#include "metadata/loader/domain.h"
#include "metadata/loader/type-identity.h"
#include "metadata/objects/object-layout.h"
#include "metadata/services/jit-icall-ids.h"
#include "metadata/types/class-create-shared.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/front/call-emission.h"
#include "mini/front/front-internal.h"
#include "mini/front/generic-context.h"
#include "mini/front/method-to-ir.h"
#include "mini/ir/engine-services.h"
#include "mini/ir/ir-services.h"

namespace vexa_front {

namespace {

bool is_primitive(VexaType* t) {
  if (vexa_type_is_byref_internal(t))
    return false;
  return (t->type >= VEXA_TYPE_BOOLEAN && t->type <= VEXA_TYPE_R8) || t->type == VEXA_TYPE_I ||
         t->type == VEXA_TYPE_U;
}

bool is_reference(VexaType* t) { return !vexa_type_is_byref_internal(t) && vexa_type_is_reference(t); }

bool is_struct(VexaType* t) { return !vexa_type_is_byref_internal(t) && vexa_type_is_struct(t); }

bool is_gsharedvt(VexaType* t) { return !vexa_type_is_byref_internal(t) && mini_is_gsharedvt_type(t); }

bool is_void(VexaType* t) { return !vexa_type_is_byref_internal(t) && t->type == VEXA_TYPE_VOID; }

bool is_enum(VexaType* t) {
  return !vexa_type_is_byref_internal(t) && t->type == VEXA_TYPE_VALUETYPE &&
         m_class_is_enumtype(vexa_class_from_vexa_type_internal(t));
}

// The classes a value type inherits methods from: Object, ValueType, Enum.
bool is_object_like(VexaClass* klass) {
  return klass == vexa_defaults.object_class || klass == m_class_get_parent(vexa_defaults.enum_class) ||
         klass == vexa_defaults.enum_class;
}

// Whether the routines can make the call: the method is an interface's
// (static members included) or one a value type inherits, and its values are
// ones runtime invoke passes and returns.
bool routine_can_call(VexaMethod* m, VexaMethodSignature* fsig) {
  if (!is_object_like(m->klass) && !vexa_class_is_interface(m->klass))
    return false;
  VexaType* ret = fsig->ret;
  if (vexa_type_is_byref_internal(ret))
    return false;
  if (!is_void(ret) && !is_primitive(ret) && !is_reference(ret) && !is_struct(ret) && !is_enum(ret) &&
      !is_gsharedvt(ret))
    return false;
  for (int i = 0; i < fsig->param_count; ++i) {
    VexaType* p = fsig->params[i];
    if (!vexa_type_is_byref_internal(p) && !is_primitive(p) && !is_reference(p) && !is_struct(p) && !is_enum(p) &&
        !is_gsharedvt(p))
      return false;
  }
  return fsig->param_count < 16;
}

void goto_block(State& s, VexaBasicBlock* target) {
  VexaInst* br = vexa_inst_new(s.cfg, OP_BR);
  br->inst_target_bb = target;
  append(s, br);
  vexa_link_bblock(s.cfg, s.cfg->cbb, target);
}

VexaInst* pointer_const(State& s, int64_t value) {
  VexaInst* c = emit_op(s, OP_I8CONST, STACK_PTR);
  c->inst_c0 = value;
  return c;
}

// A buffer of `size` bytes in the frame, allocated once at method entry.
VexaInst* frame_buffer(State& s, int size) {
  VexaCompile* cfg = s.cfg;
  VexaInst* buffer = vexa_inst_new(cfg, OP_LOCALLOC_IMM);
  buffer->type = STACK_PTR;
  buffer->dreg = vexa_alloc_preg(cfg);
  buffer->inst_imm = size;
  vexa_bblock_add_inst(s.init_block, buffer);
  cfg->flags |= VEXA_CFG_FLAG_ALLOCA;
  return buffer;
}

void store_byte(State& s, int base, int offset, int value_reg) {
  VexaInst* st = emit_op(s, OP_STOREI1_MEMBASE_REG, STACK_INV, value_reg);
  st->inst_destbasereg = base;
  st->inst_offset = offset;
}

// The fast path: the routine answers the override's code and the receiver
// to pass (the address itself, the reference it holds, or a box of the
// value); a null code sends the call to the slow path.
VexaInst* emit_fast_call(State& s, VexaMethodSignature* fsig, VexaInst** args, VexaInst* info,
                         VexaBasicBlock* slow) {
  VexaCompile* cfg = s.cfg;
  VexaInst* chosen = vexa_compile_create_var(cfg, &vexa_defaults.int_class->byval_arg, OP_LOCAL);
  VexaInst* zero = pointer_const(s, 0);
  VexaInst* init = emit_op(s, OP_MOVE, STACK_PTR, zero->dreg);
  init->dreg = chosen->dreg;
  VexaInst* chosen_addr = emit_ldaddr(cfg, chosen);
  VexaInst* fast_args[3] = {args[0], info, chosen_addr};
  VexaInst* code = emit_icall_value(s, VEXA_JIT_ICALL_vexa_gsharedvt_constrained_call_fast, fast_args, STACK_PTR);
  branch_on_imm(s, code->dreg, 0, OP_LBEQ, slow);
  auto** call_args = static_cast<VexaInst**>(
      vexa_mempool_alloc0(cfg->mempool, (uint32_t)(sizeof(VexaInst*) * (size_t)(fsig->param_count + 1))));
  for (int i = 0; i <= fsig->param_count; ++i)
    call_args[i] = args[i];
  call_args[0] = emit_op(s, OP_MOVE, STACK_MP, chosen->dreg);
  VexaInst* call = mini_emit_calli(cfg, fsig, call_args, code, nullptr, nullptr);
  return is_void(fsig->ret) ? call : vexa_emit_widen_call_res(cfg, call, fsig);
}

// The address the slow routine reads argument `i` from, or the reference
// itself for a reference argument; its flag byte (the box kind of a value of
// T, which tells the routine whether the address holds a reference) goes to
// `flags`.
void store_slow_argument(State& s, VexaMethodSignature* fsig, int i, VexaInst* arg, VexaInst* flags,
                         VexaInst* addrs) {
  VexaCompile* cfg = s.cfg;
  VexaType* type = fsig->params[i];
  if (is_gsharedvt(type)) {
    VexaClass* klass = vexa_class_from_vexa_type_internal(type);
    VexaInst* kind = mini_emit_get_gsharedvt_info_klass(cfg, klass, VEXA_RGCTX_INFO_CLASS_BOX_TYPE);
    store_byte(s, flags->dreg, i, kind->dreg);
  } else if (flags) {
    VexaInst* st = emit_op(s, OP_STOREI1_MEMBASE_IMM, STACK_INV);
    st->inst_destbasereg = flags->dreg;
    st->inst_offset = i;
    st->inst_imm = 0;
  }
  int value = arg->dreg;
  bool by_address = is_primitive(type) || is_struct(type) || is_enum(type);
  if (!is_gsharedvt(type) && (vexa_type_is_byref_internal(type) || !by_address)) {
    emit_store(s, addrs->dreg, 8 * i, value);
    return;
  }
  VexaInst* var = is_gsharedvt(type) ? value_variable(s, arg, vexa_class_from_vexa_type_internal(type))
                  : (arg->dreg < cfg->vreg_to_var_len && cfg->vreg_to_var[arg->dreg])
                      ? cfg->vreg_to_var[arg->dreg]
                      : vexa_compile_create_var_for_vreg(cfg, type, OP_LOCAL, arg->dreg);
  VexaInst* addr = emit_ldaddr(cfg, var);
  emit_store(s, addrs->dreg, 8 * i, addr->dreg);
}

// The slow path's call; answers the boxed result.
VexaInst* emit_slow_call(State& s, VexaMethod* m, VexaClass* k, VexaMethodSignature* fsig, VexaInst** args,
                         VexaInst* receiver, VexaInst* info) {
  VexaCompile* cfg = s.cfg;
  VexaInst* call_args[6];
  call_args[0] = fsig->hasthis ? receiver : pointer_const(s, 0);
  call_args[1] = emit_get_rgctx_method(cfg, mini_method_check_context_used(cfg, m), m, VEXA_RGCTX_INFO_METHOD);
  call_args[2] = mini_emit_get_gsharedvt_info_klass(cfg, k, VEXA_RGCTX_INFO_KLASS);
  call_args[3] = info;
  if (fsig->param_count > 0) {
    bool any_gsharedvt = false;
    for (int i = 0; i < fsig->param_count; ++i)
      any_gsharedvt |= is_gsharedvt(fsig->params[i]);
    VexaInst* flags = any_gsharedvt ? frame_buffer(s, fsig->param_count) : nullptr;
    VexaInst* addrs = frame_buffer(s, 8 * fsig->param_count);
    for (int i = 0; i < fsig->param_count; ++i)
      store_slow_argument(s, fsig, i, args[i + fsig->hasthis], flags, addrs);
    call_args[4] = flags ? flags : pointer_const(s, 0);
    call_args[5] = addrs;
  } else {
    call_args[4] = pointer_const(s, 0);
    call_args[5] = pointer_const(s, 0);
  }
  return emit_icall_value(s, VEXA_JIT_ICALL_vexa_gsharedvt_constrained_call, call_args, STACK_OBJ);
}

void move_to(State& s, int dreg, int type, VexaInst* from) {
  VexaInst* move = emit_op(s, OP_MOVE, STACK_INV, from->dreg);
  move->dreg = dreg;
  move->type = (uint8_t)type;
}

// The call's result from the slow routine's box: read from the box for a
// value of fixed size, the object itself for a reference.
VexaInst* unboxed_result(State& s, VexaType* ret, VexaInst* boxed) {
  if (!is_primitive(ret) && !is_struct(ret) && !is_enum(ret))
    return boxed;
  VexaInst* data = emit_op(s, OP_ADD_IMM, STACK_MP, boxed->dreg);
  data->inst_imm = VEXA_OBJECT_HEADER_SIZE;
  return emit_typed_load(s, vexa_class_from_vexa_type_internal(ret), data->dreg, 0);
}

// Pushes the slow routine's result as the call's (nothing for void); a value
// of T is unboxed as `unbox.any` does.
bool push_slow_result(State& s, VexaType* ret, VexaInst* boxed) {
  if (is_void(ret))
    return true;
  if (is_gsharedvt(ret))
    return push_gsharedvt_unbox_any(s, boxed, vexa_class_from_vexa_type_internal(ret));
  VexaInst* value = unboxed_result(s, ret, boxed);
  if (value == boxed)
    value->klass = vexa_class_from_vexa_type_internal(ret);
  return push(s, value);
}

}  // namespace

bool has_gsharedvt_value(VexaMethodSignature* fsig) {
  for (int i = 0; i < fsig->param_count; ++i)
    if (is_gsharedvt(fsig->params[i]))
      return true;
  return is_gsharedvt(fsig->ret);
}

bool is_gsharedvt_constrained_call(State& s, VexaMethod* cmethod) {
  VexaClass* k = s.constrained_class;
  if (!s.cfg->gsharedvt || !k || !mini_is_gsharedvt_type(m_class_get_byval_arg(k)))
    return false;
  // A struct's own method on that struct (a generic one over T): the call is
  // direct with the managed pointer whatever T is.
  return is_object_like(cmethod->klass) || !m_class_is_valuetype(k) || !m_class_is_valuetype(cmethod->klass);
}

bool emit_gsharedvt_constrained_call(State& s, VexaMethod* cmethod, VexaMethodSignature* fsig, VexaInst** args) {
  VexaCompile* cfg = s.cfg;
  VexaClass* k = s.constrained_class;
  if (!routine_can_call(cmethod, fsig)) {
    gsharedvt_failure(cfg, CEE_CALLVIRT, __FILE__, __LINE__);
    s.failed = true;
    return false;
  }
  if (fsig->hasthis && args[0]->type != STACK_MP)
    return invalid_il(s, "the receiver of a constrained call is not a managed pointer");
  int used = mini_class_check_context_used(cfg, k) | mini_method_check_context_used(cfg, cmethod);
  VexaInst* info =
      mini_emit_get_rgctx_virt_method(cfg, used, k, cmethod, VEXA_RGCTX_INFO_GSHAREDVT_CONSTRAINED_CALL_INFO);
  // A static member has no receiver: the routine is told so by a null one.
  VexaInst* receiver = fsig->hasthis ? args[0] : nullptr;
  VexaType* ret = fsig->ret;
  add_call_cost_to(s);
  s.constrained_class = nullptr;
  if (!fsig->hasthis || has_gsharedvt_value(fsig) || !(is_void(ret) || is_primitive(ret) || is_reference(ret)))
    return push_slow_result(s, ret, emit_slow_call(s, cmethod, k, fsig, args, receiver, info));
  // Both paths give a value of fixed width: one vreg holds it after the join.
  VexaInst probe{};
  if (!is_void(ret))
    mini_type_to_eval_stack_type(cfg, ret, &probe);
  const int result = is_void(ret) ? -1 : vexa_alloc_dreg(cfg, probe.type);
  VexaBasicBlock* end = new_block(s);
  VexaBasicBlock* slow = new_block(s);
  VexaInst* call = emit_fast_call(s, fsig, args, info, slow);
  if (result >= 0)
    move_to(s, result, probe.type, call);
  goto_block(s, end);
  start(s, slow, false);
  VexaInst* boxed = emit_slow_call(s, cmethod, k, fsig, args, receiver, info);
  if (result >= 0)
    move_to(s, result, probe.type, unboxed_result(s, ret, boxed));
  goto_block(s, end);
  start(s, end, false);
  if (result < 0)
    return true;
  VexaInst* pushed = emit_op(s, OP_MOVE, probe.type, result);
  pushed->klass = vexa_class_from_vexa_type_internal(ret);
  return push(s, pushed);
}

}  // namespace vexa_front
