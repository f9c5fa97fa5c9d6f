// System.Type questions answered while compiling: whether two typeof
// results are the same type, and whether a type parameter of shared code is
// a value type. An answer the compile cannot give leaves a pointer compare
// (equality) or the call (IsValueType). Enum.HasFlag on two boxes the method
// has just made tests the bits of the unboxed values instead.
#include <stdio.h>
#include <string.h>

#include "metadata/loader/domain.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/types.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/front/intrinsics-internal.h"
#include "mini/ir/engine-services.h"

namespace vexa_front {
namespace {

enum class Relation { kUndecided, kEqual, kNotEqual };

// The class a typeof result names: `rttype` in shared code, the type
// object itself as a constant elsewhere; null for any other value.
VexaClass* type_operand_class(VexaInst* ins) {
  if (ins->klass != vexa_defaults.runtimetype_class)
    return nullptr;
  if (ins->opcode == OP_RTTYPE)
    return (VexaClass*)ins->inst_p0;
  if (ins->opcode == OP_I8CONST && ins->type == STACK_OBJ && ins->inst_p0) {
    VexaType* t = ((VexaReflectionType*)ins->inst_p0)->type;
    return t ? vexa_class_from_vexa_type_internal(t) : nullptr;
  }
  return nullptr;
}

bool is_primitive(VexaType* t) {
  if (t->byref__)
    return false;
  return (t->type >= VEXA_TYPE_BOOLEAN && t->type <= VEXA_TYPE_R8) || t->type == VEXA_TYPE_I ||
         t->type == VEXA_TYPE_U;
}

bool is_type_variable(VexaType* t) { return t->type == VEXA_TYPE_VAR || t->type == VEXA_TYPE_MVAR; }

// What a type parameter of shared code stands for: object for reference
// types (no recorded constraint), else the primitive it is shared over.
// Null for a parameter whose size is known only at run time.
VexaType* shared_constraint(VexaType* t) {
  if (mini_is_gsharedvt_variable_type(t))
    return nullptr;
  VexaType* c = t->data.generic_param->shared_constraint;
  return c ? c : &vexa_defaults.object_class->byval_arg;
}

// Whether two typeof results name the same type, as far as the compile can
// tell: decided for primitives and for value types against primitives, and
// for a shared type parameter against a type its sharing rules out.
Relation get_rttype_ins_relation(VexaInst* a, VexaInst* b) {
  VexaClass* ka = type_operand_class(a);
  VexaClass* kb = type_operand_class(b);
  if (!ka || !kb)
    return Relation::kUndecided;
  VexaType* t1 = &ka->byval_arg;
  VexaType* t2 = &kb->byval_arg;
  if (is_type_variable(t2))
    return Relation::kUndecided;
  if (is_type_variable(t1)) {
    VexaType* c = shared_constraint(t1);
    if (!c)
      return Relation::kUndecided;
    if (c->type == VEXA_TYPE_OBJECT && !c->byref__)
      return is_primitive(t2) || vexa_type_is_struct(t2) ? Relation::kNotEqual : Relation::kUndecided;
    if (!is_primitive(c))
      return Relation::kUndecided;
    if ((is_primitive(t2) && t2->type != c->type) || vexa_type_is_reference(t2))
      return Relation::kNotEqual;
    return Relation::kUndecided;
  }
  if (is_primitive(t1) && is_primitive(t2))
    return t1->type == t2->type ? Relation::kEqual : Relation::kNotEqual;
  if (is_primitive(t1) && vexa_type_is_struct(t2))
    return Relation::kNotEqual;
  if (!is_primitive(t1) && is_primitive(t2) && vexa_type_is_struct(t1))
    return Relation::kNotEqual;
  return Relation::kUndecided;
}

VexaInst* folded(IntrinsicCall& c, bool value) {
  if (c.s.cfg->verbosity > 2)
    printf("-> %s\n", value ? "true" : "false");
  VexaInst* k = emit_op(c.s, OP_ICONST, STACK_I4);
  k->inst_c0 = value ? 1 : 0;
  return k;
}

VexaInst* emit_type_equality(IntrinsicCall& c, bool equality) {
  VexaInst* a = c.args[0];
  VexaInst* b = c.args[1];
  if (a->klass != vexa_defaults.runtimetype_class || b->klass != vexa_defaults.runtimetype_class)
    return nullptr;
  switch (get_rttype_ins_relation(a, b)) {
    case Relation::kEqual:
      return folded(c, equality);
    case Relation::kNotEqual:
      return folded(c, !equality);
    case Relation::kUndecided:
      break;
  }
  emit_op(c.s, OP_COMPARE, STACK_INV, a->dreg, b->dreg);
  return emit_op(c.s, equality ? OP_LCEQ : OP_ICNEQ, STACK_I4);
}

// typeof(T).IsValueType for a T of shared code: no for a parameter shared
// over references, yes for one shared over a primitive.
VexaInst* emit_is_value_type(IntrinsicCall& c) {
  VexaInst* type = c.args[0];
  if (type->klass != vexa_defaults.runtimetype_class)
    return nullptr;
  VexaClass* k = type_operand_class(type);
  if (!k || !is_type_variable(&k->byval_arg)) {
    c.stop = true;
    return nullptr;
  }
  VexaType* constraint = shared_constraint(&k->byval_arg);
  if (constraint && constraint->type == VEXA_TYPE_OBJECT)
    return folded(c, false);
  if (constraint && is_primitive(constraint))
    return folded(c, true);
  c.stop = true;
  return nullptr;
}

// `box E` of a value and `box E` of a constant flag as HasFlag's receiver
// and argument: (value & flag) == flag, with both boxes dropped. Only an
// enum of 32 bits or fewer boxes a constant as `box_iconst` (a 64-bit one
// boxes an `i8const` as a plain box), so the test is in 32 bits. Any other
// shape keeps the call.
VexaInst* emit_enum_has_flag(IntrinsicCall& c) {
  VexaInst* box = c.args[0];
  VexaInst* flag = c.args[1];
  if (box->opcode != OP_BOX || flag->opcode != OP_BOX_ICONST || box->klass != flag->klass)
    return nullptr;
  VexaClass* klass = box->klass;
  int value = box->sreg1;
  neutralise(box);
  flag->opcode = OP_ICONST;  // the flag as the plain constant it boxed
  flag->type = STACK_I4;
  flag->klass = nullptr;
  return mini_handle_enum_has_flag(c.s, klass, nullptr, value, flag);
}

bool is(const IntrinsicCall& c, const char* name, int params, bool hasthis) {
  return c.fsig->param_count == params && !c.fsig->hasthis == !hasthis && !strcmp(c.cmethod->name, name);
}

}  // namespace

VexaInst* emit_type_intrinsic(IntrinsicCall& c) {
  if (is(c, "op_Equality", 2, false))
    return emit_type_equality(c, true);
  if (is(c, "op_Inequality", 2, false))
    return emit_type_equality(c, false);
  if (is(c, "get_IsValueType", 0, true))
    return emit_is_value_type(c);
  return nullptr;
}

VexaInst* emit_enum_intrinsic(IntrinsicCall& c) {
  return is(c, "HasFlag", 1, true) ? emit_enum_has_flag(c) : nullptr;
}

}  // namespace vexa_front
