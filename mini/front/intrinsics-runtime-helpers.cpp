// RuntimeHelpers' questions about a type argument, answered as constants
// while compiling: whether T holds references the collector must see, and
// whether T's values compare equal exactly when their bytes do. A T whose
// answer is known only at run time (shared over value types) keeps the call.
// The questions about an object (whether its size has a count, whether it
// holds references) read its vtable's flags; its raw data is the address
// after its header. CreateSpan of a field token is a span over the field's
// initial data in its image.
#include <stddef.h>
#include <string.h>

#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/loader/types.h"
#include "metadata/types/class-internals.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method.h"
#include "mini/front/intrinsics-internal.h"
#include "mini/ir/engine-services.h"
#include "mini/ir/ir-services.h"
#include "mini/ir/rgctx-records.h"
#include "utils/assert-text.h"

namespace vexa_front {
namespace {

// The method's only type argument, or null.
VexaType* type_argument(const IntrinsicCall& c) {
  VexaGenericContext* ctx = vexa_method_get_context(c.cmethod);
  if (!ctx || !ctx->method_inst || ctx->method_inst->type_argc != 1)
    return nullptr;
  return ctx->method_inst->type_argv[0];
}

bool is_primitive_code(int code) {
  return (code >= VEXA_TYPE_BOOLEAN && code <= VEXA_TYPE_R8) || code == VEXA_TYPE_I || code == VEXA_TYPE_U;
}

bool is_type_variable(VexaType* t) { return t->type == VEXA_TYPE_VAR || t->type == VEXA_TYPE_MVAR; }

VexaInst* constant(State& s, bool value) {
  VexaInst* k = emit_op(s, OP_ICONST, STACK_I4);
  k->inst_c0 = value ? 1 : 0;
  return k;
}

VexaInst* emit_is_reference_or_contains_references(IntrinsicCall& c, VexaType* t) {
  VexaCompile* cfg = c.s.cfg;
  VexaType* u = mini_get_underlying_type(t);
  if (vexa_type_is_reference(u))
    return constant(c.s, true);
  if (!u->byref__ && is_primitive_code(u->type))
    return constant(c.s, false);
  VexaClass* k = vexa_class_from_vexa_type_internal(u);
  if (!k)
    return nullptr;
  if (cfg->gshared) {
    // A parameter shared over references is one.
    if (is_type_variable(u) && !mini_type_var_is_vt(u))
      return constant(c.s, true);
    // A class that varies with the instantiation: the instantiation's
    // answer (2 yes, 1 no) from the runtime generic context, less one.
    if (mini_class_check_context_used(cfg, k)) {
      VexaClass* tk = vexa_class_from_vexa_type_internal(t);
      VexaInst* entry = mini_emit_get_rgctx_klass(cfg, mini_class_check_context_used(cfg, tk), tk,
                                                  VEXA_RGCTX_INFO_CLASS_IS_REF_OR_CONTAINS_REFS);
      VexaInst* answer = emit_op(c.s, OP_ISUB_IMM, STACK_I4, entry->dreg);
      answer->inst_imm = 1;
      return answer;
    }
  }
  if (is_type_variable(u) || !vexa_class_init_internal(k))
    return nullptr;
  return constant(c.s, m_class_has_references(k) != 0);
}

// The integral primitives, bool and char (enums arrive as their base type);
// not the floating-point types, whose +0/-0 and NaNs break the rule.
VexaInst* emit_is_bitwise_equatable(IntrinsicCall& c, VexaType* t) {
  VexaType* u = mini_get_underlying_type(t);
  if (is_type_variable(u) && mini_type_var_is_vt(u))
    return nullptr;
  bool integral = !u->byref__ && ((u->type >= VEXA_TYPE_BOOLEAN && u->type <= VEXA_TYPE_U8) ||
                                  u->type == VEXA_TYPE_I || u->type == VEXA_TYPE_U);
  return constant(c.s, integral);
}

// Whether the object's vtable has the flag `mask` (arrays and strings; or
// instances holding references), as 0 or 1.
VexaInst* emit_vtable_flag_test(IntrinsicCall& c, int mask) {
  State& s = c.s;
  int v = vexa_alloc_ireg(s.cfg);
  VexaInst* vt = emit_raw(s, OP_LOAD_MEMBASE, v, c.args[0]->dreg, -1, STACK_PTR);
  vt->inst_offset = 0;
  vt->flags = VEXA_INST_FAULTING_LOAD;
  VexaInst* flags = emit_raw(s, OP_LOADU1_MEMBASE, v, v, -1, STACK_I4);
  flags->inst_offset = (int32_t)offsetof(VexaVTable, flags);
  emit_raw(s, OP_IAND_IMM, v, v, -1, STACK_I4)->inst_imm = mask;
  emit_raw(s, OP_COMPARE_IMM, -1, v, -1, STACK_INV)->inst_imm = 0;
  return emit_raw(s, OP_ICGT, v, -1, -1, STACK_I4);
}

// CreateSpan<T>(field token): a ReadOnlySpan<T> local set to the field's
// initial data and its count of T elements, then read. A T that is not a
// primitive, a handle that is not a token, or a field without data in its
// image keeps the call (which reports the fault).
VexaInst* emit_create_span(IntrinsicCall& c) {
  State& s = c.s;
  VexaCompile* cfg = s.cfg;
  VexaGenericContext* ctx = vexa_method_get_context(c.cmethod);
  vexa_assert_text(ctx != nullptr, "ctx");
  vexa_assert_text(ctx->method_inst != nullptr, "ctx->method_inst");
  vexa_assert_text(ctx->method_inst->type_argc == 1, "ctx->method_inst->type_argc == 1");
  VexaType* u = vexa_type_get_underlying_type(mini_get_underlying_type(ctx->method_inst->type_argv[0]));
  if (vexa_type_is_reference(u) || u->type == VEXA_TYPE_VALUETYPE || is_type_variable(u))
    return nullptr;
  VexaInst* token = c.args[0];
  if (token->opcode != OP_LDTOKEN_FIELD)
    return nullptr;
  auto* field = (VexaClassField*)token->inst_p1;
  VexaType* field_type = vexa_field_get_type_internal(field);
  if (!field_type || !(field_type->attrs & VEXA_FIELD_ATTR_HAS_FIELD_RVA))
    return nullptr;
  int align;
  int32_t element_size = vexa_type_size(u, &align);
  const char* data = vexa_field_get_rva(field, 1);
  if (!data || element_size <= 0)
    return nullptr;
  VexaClass* span = vexa_class_from_vexa_type_internal(c.fsig->ret);
  VexaClassField* reference = vexa_class_get_field_from_name_full(span, "_reference", nullptr);
  VexaClassField* length = vexa_class_get_field_from_name_full(span, "_length", nullptr);
  if (!reference || !length)
    return nullptr;
  int32_t count = vexa_type_size(field_type, &align) / element_size;
  VexaInst* var = vexa_compile_create_var(cfg, c.fsig->ret, OP_LOCAL);
  VexaInst* addr = emit_ldaddr(cfg, var);
  VexaInst* pointer = emit_op(s, OP_I8CONST, STACK_PTR);
  pointer->inst_c0 = (int64_t)(intptr_t)data;
  VexaInst* st = emit_raw(s, OP_STOREI8_MEMBASE_REG, addr->dreg, pointer->dreg, -1, STACK_INV);
  st->inst_offset = reference->offset - (int32_t)sizeof(VexaObject);
  VexaInst* n = emit_raw(s, OP_STOREI4_MEMBASE_IMM, addr->dreg, -1, -1, STACK_INV);
  n->inst_offset = length->offset - (int32_t)sizeof(VexaObject);
  n->inst_imm = count;
  return emit_move_from_var(s, var, c.fsig->ret);
}

}  // namespace

VexaInst* emit_runtime_helpers_intrinsic(IntrinsicCall& c) {
  const char* name = c.cmethod->name;
  if (!strcmp(name, "GetRawData") && c.fsig->param_count == 1) {
    VexaInst* data = emit_op(c.s, OP_LADD_IMM, STACK_MP, c.args[0]->dreg);
    data->inst_imm = VEXA_OBJECT_HEADER_SIZE;
    return data;
  }
  if (!strcmp(name, "ObjectHasComponentSize") && c.fsig->param_count == 1) {
    vexa_assert_text(c.fsig->params[0]->type == VEXA_TYPE_OBJECT, "fsig->params [0]->type == VEXA_TYPE_OBJECT");
    return emit_vtable_flag_test(c, VEXA_VTABLE_FLAG_ARRAY_OR_STRING);
  }
  if (!strcmp(name, "ObjectHasReferences") && c.fsig->param_count == 1)
    return emit_vtable_flag_test(c, VEXA_VTABLE_FLAG_HAS_REFERENCES);
  if (!strcmp(name, "CreateSpan") && c.fsig->param_count == 1)
    return emit_create_span(c);
  bool references = !strcmp(name, "IsReferenceOrContainsReferences");
  if (!references && strcmp(name, "IsBitwiseEquatable"))
    return nullptr;
  VexaType* t = c.fsig->param_count == 0 ? type_argument(c) : nullptr;
  if (!t)
    return nullptr;
  return references ? emit_is_reference_or_contains_references(c, t) : emit_is_bitwise_equatable(c, t);
}

}  // namespace vexa_front
