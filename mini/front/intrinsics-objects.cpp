// The small members of System.String, System.Object and System.Array
// written in line: a string's length and characters, an object's type, an
// array's length and rank, its elements read and written as a T, and
// MemoryMarshal's reference to an array's first element. Each reads the runtime's own layouts (the
// string's length word and characters, the array's length word, the
// vtable's type object and rank), so no call is left.
#include <stddef.h>
#include <string.h>

#include "metadata/loader/domain.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/loader/type-system.h"
#include "metadata/loader/types.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/front/call-emission.h"
#include "mini/front/intrinsics-internal.h"
#include "mini/front/memory-access.h"

namespace vexa_front {
namespace {

constexpr const char* kIndexOutOfRange = "IndexOutOfRangeException";

int arity(const IntrinsicCall& c) { return c.fsig->param_count + (c.fsig->hasthis ? 1 : 0); }

bool is(const IntrinsicCall& c, const char* name, int n) { return arity(c) == n && !strcmp(c.cmethod->name, name); }

void mark_decomposable(State& s) {
  s.cfg->flags |= VEXA_CFG_FLAG_NEEDS_DECOMPOSE;
  s.cfg->cbb->has_array_access = 1;
}

// s[i]: the index checked against the length word, then the UTF-16 unit at
// chars + 2i.
VexaInst* emit_get_chars(State& s, VexaInst* str, VexaInst* index) {
  int x = mini_emit_sext_index_reg(s, index);
  mini_emit_bounds_check_offset(s, str->dreg, (int32_t)offsetof(VexaString, length), index, kIndexOutOfRange);
  VexaInst* addr = emit_op(s, OP_X86_LEA, STACK_MP, str->dreg, x);
  addr->inst_imm = (int64_t)offsetof(VexaString, chars);
  addr->backend = 1;  // scale 2
  VexaInst* ch = emit_op(s, OP_LOADU2_MEMBASE, STACK_I4, addr->dreg);
  ch->inst_offset = 0;
  return ch;
}

// The vtable of `obj`, after the null check the unit asks for.
VexaInst* load_vtable(State& s, VexaInst* obj) {
  emit_explicit_null_check_if_asked(s, obj->dreg);
  VexaInst* vt = emit_op(s, OP_LOAD_MEMBASE, STACK_PTR, obj->dreg);
  vt->inst_offset = 0;
  vt->flags = VEXA_INST_FAULTING_LOAD;
  return vt;
}

// Array.GetGenericValueImpl(index, out T) and SetGenericValueImpl(index,
// ref T): the element's address without a bounds check (the callers
// check), then a copy between it and the by-reference argument. A reference
// stored into the array keeps the release barrier and the collector's
// barrier of any reference store.
VexaInst* emit_array_generic_access(State& s, VexaType* param, VexaInst** args, bool set) {
  VexaClass* klass = vexa_class_from_vexa_type_internal(param);
  VexaInst* addr = mini_emit_ldelema_1_ins(s, klass, args[0], args[1], false);
  if (!set) {
    VexaInst* value = emit_typed_load(s, klass, addr->dreg, 0);
    return emit_typed_store(s, klass, args[2]->dreg, 0, value);
  }
  VexaInst* value = emit_typed_load(s, klass, args[2]->dreg, 0);
  bool reference = !m_class_is_valuetype(klass);
  if (reference && !mini_weak_memory_model())
    emit_op(s, OP_MEMORY_BARRIER, STACK_INV)->backend = VEXA_MEMORY_BARRIER_REL;
  VexaInst* store = emit_typed_store(s, klass, addr->dreg, 0, value);
  if (reference)
    emit_write_barrier(s, addr, value);
  return store;
}

}  // namespace

VexaInst* emit_string_intrinsic(IntrinsicCall& c) {
  State& s = c.s;
  if (is(c, "get_Chars", 2))
    return emit_get_chars(s, c.args[0], c.args[1]);
  if (is(c, "get_Length", 1)) {
    VexaInst* len = emit_op(s, OP_STRLEN, STACK_I4, c.args[0]->dreg);
    len->flags = VEXA_INST_FAULTING_LOAD;
    mark_decomposable(s);
    return len;
  }
  return nullptr;
}

VexaInst* emit_get_type(State& s, VexaInst* obj) {
  mini_emit_explicit_null_check(s.cfg, obj->dreg);
  VexaInst* vt = emit_op(s, OP_LOAD_MEMBASE, STACK_PTR, obj->dreg);
  vt->inst_offset = 0;
  vt->flags = VEXA_INST_FAULTING_LOAD;
  VexaInst* type = emit_op(s, OP_LOAD_MEMBASE, STACK_OBJ, vt->dreg);
  type->inst_offset = (int32_t)offsetof(VexaVTable, type);
  type->klass = vexa_defaults.runtimetype_class;
  return type;
}

VexaInst* emit_object_intrinsic(IntrinsicCall& c) {
  if (is(c, "GetType", 1)) {
    c.typed = true;
    return emit_get_type(c.s, c.args[0]);
  }
  // The root constructor does nothing.
  if (!strcmp(c.cmethod->name, ".ctor") && c.fsig->param_count == 0)
    return emit_op(c.s, OP_NOP, STACK_INV);
  return nullptr;
}

VexaInst* emit_array_intrinsic(IntrinsicCall& c) {
  State& s = c.s;
  VexaInst* array = c.args[0];
  if (is(c, "get_Rank", 1)) {
    VexaInst* vt = load_vtable(s, array);
    VexaInst* rank = emit_op(s, OP_LOADU1_MEMBASE, STACK_I4, vt->dreg);
    rank->inst_offset = (int32_t)offsetof(VexaVTable, rank);
    return rank;
  }
  // The bytes per element, from the array class the vtable points at.
  if (!strcmp(c.cmethod->name, "GetElementSize")) {
    mini_emit_explicit_null_check(s.cfg, array->dreg);
    VexaInst* vt = emit_op(s, OP_LOAD_MEMBASE, STACK_PTR, array->dreg);
    vt->inst_offset = 0;
    vt->flags = VEXA_INST_FAULTING_LOAD;
    VexaInst* klass = emit_op(s, OP_LOAD_MEMBASE, STACK_PTR, vt->dreg);
    klass->inst_offset = (int32_t)offsetof(VexaVTable, klass);
    VexaInst* size = emit_op(s, OP_LOADI4_MEMBASE, STACK_I4, klass->dreg);
    size->inst_offset = (int32_t)offsetof(VexaClass, sizes.element_size);
    return size;
  }
  bool get = is(c, "GetGenericValueImpl", 3), set = is(c, "SetGenericValueImpl", 3);
  if ((get || set) && !s.cfg->gsharedvt)
    return emit_array_generic_access(s, c.fsig->params[1], c.args, set);
  if (is(c, "get_Length", 1)) {
    emit_explicit_null_check_if_asked(s, array->dreg);
    VexaInst* len = emit_op(s, OP_LOADI4_MEMBASE, STACK_I4, array->dreg);
    len->inst_offset = VEXA_ARRAY_LENGTH_OFFSET;
    len->flags = VEXA_INST_FAULTING_LOAD;
    return len;
  }
  return nullptr;
}

// MemoryMarshal.GetArrayDataReference: the array (checked for null) plus
// the offset of the first element, which is the same for every rank.
VexaInst* emit_memory_marshal_intrinsic(IntrinsicCall& c) {
  if (strcmp(c.cmethod->name, "GetArrayDataReference") || c.fsig->param_count != 1)
    return nullptr;
  mini_emit_check_this(c.s.cfg, c.args[0]);
  VexaInst* first = emit_op(c.s, OP_LADD_IMM, STACK_MP, c.args[0]->dreg);
  first->inst_imm = VEXA_ARRAY_DATA_OFFSET;
  return first;
}

}  // namespace vexa_front
