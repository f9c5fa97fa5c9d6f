// System.Runtime.CompilerServices.Unsafe written in line: reinterpreting
// moves, address comparisons, pointer arithmetic scaled by the element size,
// and unaligned loads and stores. Every method of the class is generic over
// T. For a T whose size is known only at run time (shared over value
// types) the size comes from the generic context, and the rules that move
// a T keep the call, except Copy (of the run-time size) and Unbox (checked
// against the instantiation's class).
#include <string.h>

#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/loader/types.h"
#include "metadata/objects/object-layout.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method.h"
#include "mini/front/class-checks.h"
#include "mini/front/generic-context.h"
#include "mini/front/intrinsics-internal.h"
#include "mini/front/memory-access.h"
#include "mini/ir/engine-services.h"
#include "mini/ir/rgctx-records.h"

namespace vexa_front {
namespace {

bool is(const IntrinsicCall& c, const char* name, int params) {
  return c.fsig->param_count == params && !strcmp(c.cmethod->name, name);
}

// The method's type arguments, or null for a method that is not an instance
// of a generic method.
VexaGenericInst* type_arguments(const IntrinsicCall& c) {
  VexaGenericContext* ctx = vexa_method_get_context(c.cmethod);
  return ctx && ctx->method_inst && ctx->method_inst->type_argc >= 1 ? ctx->method_inst : nullptr;
}

// A move of `value` typed as the call's result.
VexaInst* emit_retyped_move(IntrinsicCall& c, VexaInst* value) {
  int type = mini_type_to_stack_type(c.s.cfg, c.fsig->ret);
  return emit_op(c.s, OP_MOVE, type, value->dreg);
}

VexaInst* emit_compare(IntrinsicCall& c, int op) {
  emit_op(c.s, OP_COMPARE, STACK_INV, c.args[0]->dreg, c.args[1]->dreg);
  return emit_op(c.s, op, STACK_I4);
}

// The result's vreg is of the kind the signature gives (a managed pointer
// is reported to the collector while it lives).
VexaInst* emit_pointer_op(IntrinsicCall& c, int op, VexaInst* a, int b_reg) {
  return emit_op(c.s, op, mini_type_to_stack_type(c.s.cfg, c.fsig->ret), a->dreg, b_reg);
}

bool is_native_offset(VexaType* t) {
  return !vexa_type_is_byref_internal(t) &&
         (t->type == VEXA_TYPE_I || t->type == VEXA_TYPE_U || t->type == VEXA_TYPE_U8);
}

// What the memory operations appended last (they answer no instruction); a
// `nop` when they appended nothing (an empty copy), so that the call is
// still taken as expanded.
VexaInst* last_instruction(State& s) {
  VexaInst* last = s.cfg->cbb->last_ins;
  return last ? last : emit_op(s, OP_NOP, STACK_INV);
}

// CopyBlock, InitBlock and their unaligned forms: the block copy or fill of
// a byte count, whatever the addresses' types; null for another method.
VexaInst* emit_block_operation(IntrinsicCall& c) {
  const char* name = c.cmethod->name;
  bool unaligned = strstr(name, "Unaligned") != nullptr;
  int flags = unaligned ? VEXA_INST_MAY_BE_UNALIGNED : 0;
  if (is(c, "CopyBlock", 3) || is(c, "CopyBlockUnaligned", 3)) {
    mini_emit_memory_copy_bytes(c.s.cfg, c.args[0], c.args[1], c.args[2], flags);
    return last_instruction(c.s);
  }
  if (is(c, "InitBlock", 3) || is(c, "InitBlockUnaligned", 3)) {
    mini_emit_memory_init_bytes(c.s.cfg, c.args[0], c.args[1], c.args[2], flags);
    return last_instruction(c.s);
  }
  return nullptr;
}

// The size of T for Add and SizeOf: a constant, or, for a T whose size is
// known only at run time, the size entry of the method's generic context.
VexaInst* emit_size_of(IntrinsicCall& c, VexaType* t, VexaType* u, int type) {
  if (mini_is_gsharedvt_variable_type(t)) {
    VexaInst* entry =
        mini_emit_get_gsharedvt_info_klass(c.s.cfg, vexa_class_from_vexa_type_internal(t), VEXA_RGCTX_INFO_CLASS_SIZEOF);
    return emit_op(c.s, type == STACK_I4 ? OP_MOVE : OP_SEXT_I4, type, entry->dreg);
  }
  VexaInst* size = emit_op(c.s, type == STACK_I4 ? OP_ICONST : OP_I8CONST, type);
  int align;
  // A type shared over references has a reference's size.
  size->inst_c0 = type == STACK_I4 ? vexa_type_size(u, &align)
                                   : vexa_class_array_element_size(vexa_class_from_vexa_type_internal(u));
  return size;
}

// The rules that do not depend on T's layout: moves, address comparisons
// and arithmetic, the null reference. They apply whatever T is shared over.
VexaInst* emit_layout_free(IntrinsicCall& c, VexaGenericInst* inst, VexaType* t, VexaType* u) {
  State& s = c.s;
  const char* name = c.cmethod->name;
  if ((!strcmp(name, "As") && inst->type_argc == 2 && c.fsig->param_count == 1) || is(c, "AsRef", 1) ||
      is(c, "AsPointer", 1))
    return emit_retyped_move(c, c.args[0]);
  if (is(c, "AreSame", 2))
    return emit_compare(c, OP_LCEQ);
  if (is(c, "IsAddressLessThan", 2))
    return emit_compare(c, OP_LCLT_UN);
  if (is(c, "IsAddressGreaterThan", 2))
    return emit_compare(c, OP_LCGT_UN);
  if (is(c, "Add", 2)) {
    VexaInst* size = emit_size_of(c, t, u, STACK_PTR);
    VexaInst* scaled = emit_op(s, OP_LMUL, STACK_PTR, mini_emit_sext_index_reg(s, c.args[1]), size->dreg);
    return emit_pointer_op(c, OP_LADD, c.args[0], scaled->dreg);
  }
  if (is(c, "AddByteOffset", 2) && is_native_offset(c.fsig->params[1]))
    return emit_pointer_op(c, OP_LADD, c.args[0], mini_emit_sext_index_reg(s, c.args[1]));
  if (is(c, "SubtractByteOffset", 2))
    return emit_pointer_op(c, OP_LSUB, c.args[0], mini_emit_sext_index_reg(s, c.args[1]));
  if (is(c, "ByteOffset", 2))
    return emit_pointer_op(c, OP_LSUB, c.args[1], c.args[0]->dreg);
  if (is(c, "SizeOf", 0))
    return emit_size_of(c, t, u, STACK_I4);
  if (is(c, "IsNullRef", 1)) {
    VexaInst* cmp = emit_op(s, OP_COMPARE_IMM, STACK_INV, c.args[0]->dreg);
    cmp->inst_imm = 0;
    return emit_op(s, OP_LCEQ, STACK_I4);
  }
  if (is(c, "NullRef", 0)) {
    VexaInst* null = emit_op(s, OP_I8CONST, STACK_MP);
    null->inst_c0 = 0;
    null->klass = vexa_class_from_vexa_type_internal(c.fsig->ret);
    return null;
  }
  return nullptr;
}

// Unbox: the address of the value in the box after the type check. In
// shared code whose T's class depends on the context (a T whose size is
// known only at run time), the box's element class is compared with the
// instantiation's, which the generic context gives.
VexaInst* emit_unbox(IntrinsicCall& c, VexaClass* klass) {
  State& s = c.s;
  int context_used = mini_class_check_context_used(s.cfg, klass);
  if (!context_used)
    return mini_handle_unbox(s, klass, c.args[0]);
  VexaInst* element = emit_box_element_class(s, c.args[0]);
  VexaInst* wanted = mini_emit_get_rgctx_klass(s.cfg, context_used, klass, VEXA_RGCTX_INFO_ELEMENT_KLASS);
  mini_emit_class_check_inst(s.cfg, element->dreg, klass, wanted);
  VexaInst* addr = emit_op(s, OP_ADD_IMM, STACK_MP, c.args[0]->dreg);
  addr->inst_imm = VEXA_OBJECT_HEADER_SIZE;
  addr->klass = klass;
  return addr;
}

// The rules that move a T. Except for Copy and Unbox they need T's layout
// at compile time, so a T whose size is known only at run time keeps the
// call.
VexaInst* emit_typed(IntrinsicCall& c, VexaGenericInst* inst, VexaType* t, VexaType* u) {
  State& s = c.s;
  VexaCompile* cfg = s.cfg;
  // The copy of a T whose size is known only at run time copies the size
  // the instantiation's gsharedvt information gives.
  if (is(c, "Copy", 2)) {
    mini_emit_memory_copy(cfg, c.args[0], c.args[1], vexa_class_from_vexa_type_internal(u), 0, 0);
    return last_instruction(s);
  }
  if (is(c, "Unbox", 1))
    return emit_unbox(c, vexa_class_from_vexa_type_internal(u));
  if (mini_is_gsharedvt_variable_type(t))
    return nullptr;
  if (!strcmp(c.cmethod->name, "As") && inst->type_argc == 1 && c.fsig->param_count == 1) {
    VexaInst* move = emit_op(s, OP_MOVE, STACK_OBJ, c.args[0]->dreg);
    move->klass = vexa_class_from_vexa_type_internal(t);
    return move;
  }
  if (is(c, "ReadUnaligned", 1))
    return mini_emit_memory_load(cfg, u, c.args[0], 0, VEXA_INST_MAY_BE_UNALIGNED);
  if (is(c, "WriteUnaligned", 2)) {
    mini_emit_memory_store(cfg, u, c.args[0], c.args[1], VEXA_INST_MAY_BE_UNALIGNED);
    return emit_op(s, OP_NOP, STACK_INV);
  }
  return nullptr;
}

}  // namespace

VexaInst* emit_unsafe_intrinsic(IntrinsicCall& c) {
  if (is(c, "SkipInit", 1))
    return emit_op(c.s, OP_NOP, STACK_INV);
  if (VexaInst* block = emit_block_operation(c))
    return block;
  VexaGenericInst* inst = type_arguments(c);
  if (!inst)
    return nullptr;
  VexaType* t = inst->type_argv[0];
  VexaType* u = mini_get_underlying_type(t);
  if (VexaInst* done = emit_layout_free(c, inst, t, u))
    return done;
  return emit_typed(c, inst, t, u);
}

}  // namespace vexa_front
