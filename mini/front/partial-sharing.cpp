// Value-type operations in partially shared code.
//
// Under partial sharing a type parameter may stand for a primitive: T_INT32
// is shared by int32 and by every enum over int32. All those instantiations
// hold the same bits, so loads, stores, element access and initialisation of
// a T are those of the primitive. What differs is the type of a box: box,
// unbox, unbox.any and constrained calls take the instantiation's own class (or
// vtable) from the generic context.
//
// A type parameter may also stand for a generic struct (T_INST): Wrap<int32>
// and Wrap<Color> share T_INST constrained to Wrap<T_INT32>, whose layout
// every such instantiation has. Its values are moved by that struct's layout
// and boxed and unboxed like a primitive's; a constrained. call on it asks
// the context for the instantiation's implementation (constrained-calls.cpp).
#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/front/class-checks.h"
#include "mini/front/front-internal.h"
#include "mini/front/generic-context.h"
#include "mini/ir/ir-services.h"
#include "mini/ir/ir.h"
#include "metadata/services/jit-icall-ids.h"

namespace vexa_front {

namespace {

// A class fetched from the generic context of the instantiation.
VexaInst* context_class(State& s, VexaClass* klass, int kind) {
  return mini_emit_get_rgctx_klass(s.cfg, mini_class_check_context_used(s.cfg, klass), klass, kind);
}

}  // namespace

VexaClass* shared_primitive_class(State& s, VexaClass* klass) {
  if (!s.cfg->gshared || !klass)
    return nullptr;
  VexaType* t = m_class_get_byval_arg(klass);
  if (t->byref__ || (t->type != VEXA_TYPE_VAR && t->type != VEXA_TYPE_MVAR))
    return nullptr;
  VexaType* under = mini_get_underlying_type(t);
  return !under->byref__ && vexa_type_is_primitive(under) ? vexa_class_from_vexa_type_internal(under) : nullptr;
}

VexaClass* shared_inst_class(State& s, VexaClass* klass) {
  if (!s.cfg->gshared || !klass)
    return nullptr;
  VexaType* t = m_class_get_byval_arg(klass);
  if (t->byref__ || (t->type != VEXA_TYPE_VAR && t->type != VEXA_TYPE_MVAR) || mini_is_gsharedvt_variable_type(t))
    return nullptr;
  VexaType* under = mini_get_underlying_type(t);
  if (under->byref__ || under->type != VEXA_TYPE_GENERICINST || !vexa_type_is_struct(under))
    return nullptr;
  return vexa_class_from_vexa_type_internal(under);
}

VexaClass* shared_value_class(State& s, VexaClass* klass) {
  VexaClass* primitive = shared_primitive_class(s, klass);
  return primitive ? primitive : shared_inst_class(s, klass);
}

bool accesses_value_by_layout(int cil_op) {
  switch (cil_op) {
    case CEE_LDELEM:
    case CEE_STELEM:
    case CEE_LDELEMA:
    case CEE_LDOBJ:
    case CEE_STOBJ:
    case CEE_CPOBJ:
    case CEE_INITOBJ:
    case CEE_LDLOCA:
    case CEE_LDLOCA_S:
      return true;
    default:
      return false;
  }
}

VexaClass* operand_class_of_shared_code(State& s, VexaClass* klass) {
  if (!accesses_value_by_layout(s.cil_op))
    return klass;
  VexaClass* layout = shared_value_class(s, klass);
  return layout ? layout : klass;
}

VexaInst* emit_shared_box(State& s, VexaInst* value, VexaClass* klass, VexaClass* primitive) {
  // Primitives and enums have no static constructor to run before a box.
  VexaInst* args[1] = {context_class(s, klass, VEXA_RGCTX_INFO_VTABLE)};
  VexaInst* obj = emit_icall_value(s, VEXA_JIT_ICALL_ves_icall_object_new_specific, args, STACK_OBJ);
  obj->klass = klass;
  emit_typed_store(s, primitive, obj->dreg, VEXA_OBJECT_HEADER_SIZE, value);
  return obj;
}

bool push_shared_box(State& s, VexaInst* value, VexaClass* klass, VexaClass* primitive) {
  // A struct's value is checked against the parameter's own type, whose
  // values have that struct's class or the parameter's.
  VexaType* type = m_class_get_byval_arg(shared_inst_class(s, klass) ? klass : primitive);
  value = convert_value(s, type, value);
  if (target_type_is_incompatible(s, type, value))
    return invalid_il(s, "boxed value does not fit the type");
  s.inline_cost += 1;
  return push(s, emit_shared_box(s, value, klass, primitive));
}

namespace {

// The address of the value in a box of the instantiation's class. As in
// unshared code, a box of an enum and a box of its base type unbox as each
// other (they share the element class); anything else, an array included,
// is an invalid cast.
VexaInst* emit_shared_unbox(State& s, VexaInst* obj, VexaClass* klass, VexaClass* primitive) {
  VexaInst* el = emit_box_element_class(s, obj);
  VexaInst* wanted = context_class(s, klass, VEXA_RGCTX_INFO_ELEMENT_KLASS);
  mini_emit_class_check_inst(s.cfg, el->dreg, klass, wanted);
  s.inline_cost += 2;
  VexaInst* addr = emit_op(s, OP_ADD_IMM, STACK_MP, obj->dreg);
  addr->inst_imm = VEXA_OBJECT_HEADER_SIZE;
  addr->klass = primitive;
  return addr;
}

}  // namespace

bool push_shared_unbox(State& s, VexaInst* obj, VexaClass* klass, VexaClass* primitive) {
  return push(s, emit_shared_unbox(s, obj, klass, primitive));
}

bool push_shared_unbox_any(State& s, VexaInst* obj, VexaClass* klass, VexaClass* primitive) {
  VexaInst* addr = emit_shared_unbox(s, obj, klass, primitive);
  return push(s, emit_typed_load(s, primitive, addr->dreg, 0));
}

bool shared_constrained_receiver(State& s, VexaInst** receiver, VexaClass* primitive) {
  VexaClass* k = s.constrained_class;
  VexaInst* value = emit_typed_load(s, primitive, (*receiver)->dreg, 0);
  VexaInst* box = emit_shared_box(s, value, k, primitive);
  *receiver = box;
  return true;
}

}  // namespace vexa_front
