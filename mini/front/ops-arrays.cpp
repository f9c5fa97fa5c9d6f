// Arrays: `newarr`, `ldlen`, `ldelema`, the `ldelem` and `stelem` families,
// and the building blocks other opcode groups share (the element address of
// a vector, the bounds check, the element store, the exact array-type check).
//
// Calls of an array class's Get, Set and Address methods address the
// element the same way for vectors and general one-dimensional arrays (less
// the lower bound), in line for rank 2, and through the element-address
// wrapper for higher ranks.
//
// A vector holds its element count at byte 24 and its elements from byte 32.
// An int32 index is sign-extended once and used in 64-bit addresses; the
// bounds check compares it as an unsigned number with the count, so negative
// indexes fail too. A native-int index is compared in 64 bits: its upper
// half must not be dropped, or 2^32 + 5 would pass as 5. A constant index
// folds into the access's displacement when that fits 32 bits. Reference
// stores of anything but the null constant go through the stelemref wrapper
// of the array's class, which checks covariance and stores with the barrier.
#include <stddef.h>
#include <string.h>

#include "eglib/glib.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/marshal-wrappers.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-create-shared.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/base/debug-options.h"
#include "mini/front/call-emission.h"
#include "mini/front/front-internal.h"
#include "mini/front/generic-context.h"
#include "mini/ir/ir-tooling.h"
#include "metadata/services/jit-icall-ids.h"
#include "mini/base/optimization-flags.h"
#include "utils/assert-text.h"

namespace vexa_front {

namespace {

constexpr const char* kIndexOutOfRange = "IndexOutOfRangeException";

// The element class of a typed ldelem/stelem opcode; null for the token forms.
VexaClass* typed_element_class(int op) {
  switch (op) {
    case CEE_LDELEM_I1: case CEE_STELEM_I1: return vexa_defaults.sbyte_class;
    case CEE_LDELEM_U1: return vexa_defaults.byte_class;
    case CEE_LDELEM_I2: case CEE_STELEM_I2: return vexa_defaults.int16_class;
    case CEE_LDELEM_U2: return vexa_defaults.uint16_class;
    case CEE_LDELEM_I4: case CEE_STELEM_I4: return vexa_defaults.int32_class;
    case CEE_LDELEM_U4: return vexa_defaults.uint32_class;
    case CEE_LDELEM_I8: case CEE_STELEM_I8: return vexa_defaults.int64_class;
    case CEE_LDELEM_I: case CEE_STELEM_I: return vexa_defaults.int_class;
    case CEE_LDELEM_R4: case CEE_STELEM_R4: return vexa_defaults.single_class;
    case CEE_LDELEM_R8: case CEE_STELEM_R8: return vexa_defaults.double_class;
    case CEE_LDELEM_REF: case CEE_STELEM_REF: return vexa_defaults.object_class;
    default: return nullptr;
  }
}

// The element class of the instruction: the table's, or the token's, initialised.
VexaClass* element_class(State& s) {
  if (VexaClass* k = typed_element_class(s.cil_op))
    return k;
  VexaClass* k = mini_get_class(s, (uint32_t)s.n);
  if (k)
    vexa_class_init_internal(k);
  return k;
}

bool type_load_failure(State& s) {
  s.failed = true;
  return false;
}

void mark_needs_decompose(State& s) {
  s.cfg->flags |= VEXA_CFG_FLAG_NEEDS_DECOMPOSE;
  s.cfg->cbb->has_array_access = 1;
}


void emit_null_check(State& s, int reg) {
  VexaInst* cmp = emit_op(s, OP_COMPARE_IMM, STACK_INV, reg);
  cmp->inst_imm = 0;
  emit_op(s, OP_COND_EXC_EQ, STACK_INV)->inst_p1 = (void*)"NullReferenceException";
}

bool is_const_index(VexaInst* index) { return index->opcode == OP_ICONST; }

// An element of a gsharedvt type: its size is the instantiation's.
bool is_gsharedvt_element(State& s, VexaClass* klass) {
  return s.cfg->gsharedvt && mini_is_gsharedvt_variable_type(&klass->byval_arg);
}

// The displacement of element `index` of size `size`, when it fits 32 bits.
bool folded_offset(int64_t index, int32_t size, int32_t* out) {
  int64_t off = index * (int64_t)size + VEXA_ARRAY_DATA_OFFSET;
  if (off < INT32_MIN || off > INT32_MAX)
    return false;
  *out = (int32_t)off;
  return true;
}

int shift_of(int32_t size) {
  switch (size) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    default: return -1;
  }
}

}  // namespace

VexaInst* emit_op(State& s, int op, int type, int sreg1, int sreg2) {
  VexaInst* ins = vexa_inst_new(s.cfg, op);
  ins->type = (uint8_t)type;
  ins->sreg1 = sreg1;
  ins->sreg2 = sreg2;
  ins->dreg = type == STACK_INV ? -1 : vexa_alloc_dreg(s.cfg, type);
  return append(s, ins);
}

// The index as a 64-bit value: an int32 sign-extended, a native int as it is.
int mini_emit_sext_index_reg(State& s, VexaInst* index) {
  if (index->type != STACK_I4)
    return index->dreg;
  return emit_op(s, OP_SEXT_I4, STACK_PTR, index->dreg)->dreg;
}

void mini_emit_bounds_check_offset(State& s, int array_reg, int32_t length_offset, VexaInst* index,
                                   const char* exception) {
  VexaCompile* cfg = s.cfg;
  if (cfg->opt & VEXA_OPT_UNSAFE)
    return;
  if (index->type != STACK_I4) {
    // A native-int index: the count, zero-extended, against all 64 bits.
    if (cfg->explicit_null_checks)
      emit_null_check(s, array_reg);
    VexaInst* len = emit_op(s, OP_LOADU4_MEMBASE, STACK_PTR, array_reg);
    len->inst_offset = length_offset;
    len->flags = VEXA_INST_FAULTING_LOAD;
    emit_op(s, OP_LCOMPARE, STACK_INV, len->dreg, index->dreg);
    emit_op(s, OP_COND_EXC_LE_UN, STACK_INV)->inst_p1 = (void*)exception;
    return;
  }
  if (cfg->opt & VEXA_OPT_ABCREM) {
    VexaInst* check = emit_op(s, OP_BOUNDS_CHECK, STACK_INV, array_reg, index->dreg);
    check->inst_p0 = (void*)exception;
    check->inst_imm = length_offset;
    check->flags = VEXA_INST_FAULTING_LOAD;
    mark_needs_decompose(s);
    cfg->flags |= VEXA_CFG_FLAG_LDELEMA;  // asks for the bounds-check remover, for strings and spans too
    return;
  }
  if (cfg->explicit_null_checks)
    emit_null_check(s, array_reg);
  VexaInst* cmp = emit_op(s, OP_AMD64_ICOMPARE_MEMBASE_REG, STACK_INV, array_reg, index->dreg);
  cmp->inst_offset = length_offset;
  emit_op(s, OP_COND_EXC_LE_UN, STACK_INV)->inst_p1 = (void*)exception;
}

namespace {

VexaInst* emit_bounds_load(State& s, VexaInst* array) {
  if (s.cfg->explicit_null_checks)
    emit_null_check(s, array->dreg);
  VexaInst* bounds = emit_op(s, OP_LOAD_MEMBASE, STACK_PTR, array->dreg);
  bounds->inst_offset = VEXA_ARRAY_BOUNDS_OFFSET;
  bounds->flags = VEXA_INST_FAULTING_LOAD;
  return bounds;
}

// The index less the lower bound of a general one-dimensional array (none
// when the array has no bounds record), as a native int.
VexaInst* sub_lower_bound(State& s, VexaInst* array, VexaInst* index) {
  VexaCompile* cfg = s.cfg;
  int xi = mini_emit_sext_index_reg(s, index);
  VexaInst* zero = emit_op(s, OP_I8CONST, STACK_PTR);
  zero->inst_c0 = 0;
  VexaInst* bounds = emit_bounds_load(s, array);
  VexaBasicBlock* done = new_block(s);
  branch_on_imm(s, bounds->dreg, 0, OP_LBEQ, done);
  VexaInst* low = vexa_inst_new(cfg, OP_LOADI4_MEMBASE);
  low->dreg = zero->dreg;
  low->sreg1 = bounds->dreg;
  low->inst_offset = offsetof(VexaArrayBounds, lower_bound);
  low->type = STACK_PTR;
  append(s, low);
  start(s, done, true);
  return emit_op(s, OP_LSUB, STACK_PTR, xi, zero->dreg);
}

}  // namespace

VexaInst* mini_emit_ldelema_1_ins(State& s, VexaClass* klass, VexaInst* array, VexaInst* index, bool bounds_check,
                                  bool bounded) {
  bool gsharedvt = is_gsharedvt_element(s, klass);
  int32_t size = gsharedvt ? 0 : vexa_class_array_element_size(klass);
  if (bounded)
    index = sub_lower_bound(s, array, index);
  int xi = mini_emit_sext_index_reg(s, index);
  if (bounds_check)
    mini_emit_bounds_check_offset(s, array->dreg, VEXA_ARRAY_LENGTH_OFFSET, index, kIndexOutOfRange);
  VexaInst* addr;
  if (gsharedvt) {
    // The element size of the instantiation, from its gsharedvt information.
    VexaInst* stored = mini_emit_get_gsharedvt_info_klass(s.cfg, klass, VEXA_RGCTX_INFO_ARRAY_ELEMENT_SIZE);
    VexaInst* scaled = emit_op(s, OP_LMUL, STACK_PTR, xi, stored->dreg);
    VexaInst* sum = emit_op(s, OP_LADD, STACK_MP, array->dreg, scaled->dreg);
    addr = emit_op(s, OP_LADD_IMM, STACK_MP, sum->dreg);
    addr->inst_imm = VEXA_ARRAY_DATA_OFFSET;
  } else if (int shift = shift_of(size); shift >= 0) {
    addr = emit_op(s, OP_X86_LEA, STACK_MP, array->dreg, xi);
    addr->backend = shift;
    addr->inst_imm = VEXA_ARRAY_DATA_OFFSET;
  } else {
    VexaInst* scaled = emit_op(s, OP_MUL_IMM, STACK_PTR, xi);
    scaled->inst_imm = size;
    VexaInst* sum = emit_op(s, OP_LADD, STACK_MP, array->dreg, scaled->dreg);
    addr = emit_op(s, OP_LADD_IMM, STACK_MP, sum->dreg);
    addr->inst_imm = VEXA_ARRAY_DATA_OFFSET;
  }
  addr->klass = klass;
  return addr;
}

void emit_write_barrier(State& s, VexaInst* addr, VexaInst* value) {
  if (!s.cfg->gen_write_barriers)
    return;
  emit_op(s, OP_CARD_TABLE_WBARRIER, STACK_INV, addr->dreg, value->dreg);
  emit_op(s, OP_DUMMY_USE, STACK_INV, value->dreg);
}

VexaInst* emit_call_method(State& s, VexaMethod* method, VexaInst** args, bool virtual_call) {
  // A virtual call goes through the receiver's (args[0]) vtable; otherwise
  // the method is called directly with every argument, `this` included.
  VexaInst* receiver = virtual_call ? args[0] : nullptr;
  return mini_emit_method_call_full(s.cfg, method, vexa_method_signature(method), 0, args, receiver, nullptr, nullptr);
}

namespace {

bool is_sealed(VexaClass* k) { return (vexa_class_get_flags(k) & VEXA_TYPE_ATTR_SEALED) != 0; }

// The covariant reference store: the exact wrapper of a sealed element class,
// else the Object[] wrapper called through the array's vtable.
VexaInst* emit_stelemref_call(State& s, VexaInst* array, VexaInst* index, VexaInst* value) {
  VexaInst* args[3] = {array, index, value};
  VexaClass* known = array->klass;
  if (known && known->rank == 1 && known->byval_arg.type == VEXA_TYPE_SZARRAY && is_sealed(known->element_class))
    return emit_call_method(s, vexa_marshal_get_virtual_stelemref(known), args, false);
  VexaClass* object_array = vexa_class_create_array(vexa_defaults.object_class, 1);
  VexaMethod* helper = vexa_marshal_get_virtual_stelemref(object_array);
  if (helper->slot < 0)
    vexa_class_setup_vtable(object_array);
  vexa_assert_text(helper->slot >= 0, "helper->slot");
  return emit_call_method(s, helper, args, true);
}

}  // namespace

// A call of the JIT internal call `id`; the call defines a value of stack type `type`.
VexaInst* emit_icall_value(State& s, int id, VexaInst** args, int type) {
  VexaCallInst* call = vexa_emit_jit_icall_id(s.cfg, id, args);
  if (call->inst.dreg < 0) {
    if (call->inst.opcode == OP_VOIDCALL)
      call->inst.opcode = OP_CALL;
    call->inst.dreg = vexa_alloc_dreg(s.cfg, type);
  }
  call->inst.type = (uint8_t)type;
  s.cfg->flags |= VEXA_CFG_FLAG_CALLS;
  return &call->inst;
}

VexaInst* emit_typed_load(State& s, VexaClass* klass, int base, int32_t offset) {
  if (is_gsharedvt_element(s, klass))
    return emit_gsharedvt_load(s, klass, base, offset);
  VexaType* type = m_class_get_byval_arg(klass);
  VexaInst* load = vexa_inst_new(s.cfg, vexa_type_to_load_membase(s.cfg, type));
  mini_type_to_eval_stack_type(s.cfg, type, load);
  load->sreg1 = base;
  load->inst_offset = offset;
  load->dreg = vexa_alloc_dreg(s.cfg, load->type);
  load->klass = klass;
  return append(s, load);
}

VexaInst* emit_typed_store(State& s, VexaClass* klass, int base, int32_t offset, VexaInst* value) {
  VexaType* type = m_class_get_byval_arg(klass);
  VexaInst* store = vexa_inst_new(s.cfg, vexa_type_to_store_membase(s.cfg, type));
  store->dreg = base;
  store->inst_offset = offset;
  store->sreg1 = value->dreg;
  store->klass = klass;
  return append(s, store);
}

VexaInst* mini_emit_array_store(State& s, VexaClass* klass, VexaInst* array, VexaInst* index, VexaInst* value,
                                bool safety_checks) {
  bool gsharedvt = is_gsharedvt_element(s, klass);
  bool reference = !m_class_is_valuetype(klass) && !gsharedvt;
  if (safety_checks && reference && !is_null_constant(value)) {
    if (array->type != STACK_OBJ || value->type != STACK_OBJ)
      return nullptr;
    return emit_stelemref_call(s, array, index, value);
  }
  int32_t offset;
  if (!gsharedvt && is_const_index(index) &&
      folded_offset(index->inst_c0, vexa_class_array_element_size(klass), &offset)) {
    if (safety_checks)
      mini_emit_bounds_check_offset(s, array->dreg, VEXA_ARRAY_LENGTH_OFFSET, index, kIndexOutOfRange);
    return emit_typed_store(s, klass, array->dreg, offset, value);
  }
  VexaInst* addr = mini_emit_ldelema_1_ins(s, klass, array, index, safety_checks);
  if (gsharedvt) {
    emit_gsharedvt_heap_store(s, klass, addr, value);
    return addr;
  }
  if (reference && !mini_debug_options.weak_memory_model)
    emit_op(s, OP_MEMORY_BARRIER, STACK_INV)->backend = 2;  // release
  VexaInst* store = emit_typed_store(s, klass, addr->dreg, 0, value);
  if (reference && !is_null_constant(value))
    emit_write_barrier(s, addr, value);
  return store;
}

bool mini_emit_check_array_type(State& s, VexaInst* array, VexaClass* array_class) {
  VexaCompile* cfg = s.cfg;
  VexaVTable* vtable = vexa_class_vtable_checked(array_class, cfg->error);
  if (!vtable) {
    cfg->exception_type = VEXA_EXCEPTION_ERROR_RECORD;
    s.failed = true;
    return false;
  }
  if (cfg->explicit_null_checks)
    emit_null_check(s, array->dreg);
  VexaInst* vt = emit_op(s, OP_LOAD_MEMBASE, STACK_PTR, array->dreg);
  vt->inst_offset = 0;
  vt->flags = VEXA_INST_FAULTING_LOAD;
  VexaInst* cmp = emit_op(s, OP_COMPARE_IMM, STACK_INV, vt->dreg);
  cmp->inst_imm = (int64_t)(intptr_t)vtable;
  vexa_ir_annotate_patch(cfg, cmp, VEXA_PATCH_INFO_VTABLE, array_class);
  emit_op(s, OP_COND_EXC_NE_UN, STACK_INV)->inst_p1 = (void*)"ArrayTypeMismatchException";
  return true;
}

bool op_newarr(State& s) {
  VexaInst* length = pop_as(s, kI4 | kPtr);
  if (!length)
    return false;
  VexaClass* klass = mini_get_class(s, (uint32_t)s.n);
  if (!klass)
    return type_load_failure(s);
  if (klass == vexa_defaults.void_class)
    return invalid_il(s, "array of System.Void");
  VexaClass* array_class = vexa_class_create_array(klass, 1);
  if (!array_class || vexa_class_has_failure(array_class)) {
    s.cfg->exception_type = VEXA_EXCEPTION_CLASS_LOAD;
    s.cfg->exception_class = array_class ? array_class : klass;
    return type_load_failure(s);
  }
  if (int context_used = mini_class_check_context_used(s.cfg, klass)) {
    // The array class of the instantiation: its vtable from the context.
    VexaInst* args[2] = {mini_emit_get_rgctx_klass(s.cfg, context_used, array_class, VEXA_RGCTX_INFO_VTABLE), length};
    VexaInst* array = emit_icall_value(s, VEXA_JIT_ICALL_ves_icall_array_new_specific, args, STACK_OBJ);
    array->klass = array_class;
    s.inline_cost += 1;
    return push(s, array);
  }
  VexaVTable* vtable = vexa_class_vtable_checked(array_class, s.cfg->error);
  if (!vtable) {
    s.cfg->exception_type = VEXA_EXCEPTION_ERROR_RECORD;
    return type_load_failure(s);
  }
  if (VexaInst* managed = emit_managed_vector_alloc(s, array_class, vtable, length)) {
    s.inline_cost += 1;
    return push(s, managed);
  }
  VexaInst* ins = emit_op(s, OP_NEWARR, STACK_OBJ, length->dreg);
  ins->inst_p1 = klass;
  ins->klass = array_class;
  mark_needs_decompose(s);
  s.inline_cost += 1;
  if (!push(s, ins))
    return false;
  array_initializer(s, klass, length, ins);
  return true;
}

bool op_ldlen(State& s) {
  VexaInst* array = pop_as(s, kObj);
  if (!array)
    return false;
  VexaInst* ins = emit_op(s, OP_LDLEN, STACK_I4, array->dreg);
  ins->inst_imm = VEXA_ARRAY_LENGTH_OFFSET;
  ins->flags = VEXA_INST_FAULTING_LOAD | VEXA_INST_INVARIANT_LOAD;
  mark_needs_decompose(s);
  emit_op(s, OP_NOT_NULL, STACK_INV, array->dreg);
  return push(s, ins);
}

bool op_ldelema(State& s) {
  VexaInst* index = pop_as(s, kI4 | kPtr);
  VexaInst* array = index ? pop_as(s, kObj) : nullptr;
  if (!array)
    return false;
  s.cfg->flags |= VEXA_CFG_FLAG_LDELEMA;
  VexaClass* klass = mini_get_class(s, (uint32_t)s.n);
  if (!klass)
    return type_load_failure(s);
  bool readonly = (s.prefixes & kPrefixReadonly) != 0;
  if (!m_class_is_valuetype(klass) && !is_gsharedvt_element(s, klass) && vexa_method_wrapper_type(s.method) == VEXA_WRAPPER_NONE && !readonly) {
    VexaClass* array_class = vexa_class_create_array(klass, 1);
    if (!array_class || vexa_class_has_failure(array_class)) {
      s.cfg->exception_type = VEXA_EXCEPTION_CLASS_LOAD;
      s.cfg->exception_class = array_class ? array_class : klass;
      return type_load_failure(s);
    }
    if (!mini_emit_check_array_type(s, array, array_class))
      return false;
  }
  vexa_class_init_internal(klass);
  return push(s, mini_emit_ldelema_1_ins(s, klass, array, index, true));
}

bool op_ldelem(State& s) {
  VexaInst* index = pop_as(s, kI4 | kPtr);
  VexaInst* array = index ? pop_as(s, kObj) : nullptr;
  if (!array)
    return false;
  VexaClass* klass = element_class(s);
  if (!klass)
    return type_load_failure(s);
  s.cfg->flags |= VEXA_CFG_FLAG_LDELEMA;
  int32_t offset;
  if (!is_gsharedvt_element(s, klass) && is_const_index(index) &&
      folded_offset(index->inst_c0, vexa_class_array_element_size(klass), &offset)) {
    mini_emit_bounds_check_offset(s, array->dreg, VEXA_ARRAY_LENGTH_OFFSET, index, kIndexOutOfRange);
    return push(s, emit_typed_load(s, klass, array->dreg, offset));
  }
  VexaInst* addr = mini_emit_ldelema_1_ins(s, klass, array, index, true);
  return push(s, emit_typed_load(s, klass, addr->dreg, 0));
}

bool op_stelem(State& s) {
  VexaInst* value = pop_as(s, kAny);
  VexaInst* index = value ? pop_as(s, kI4 | kPtr) : nullptr;
  VexaInst* array = index ? pop_as(s, kObj) : nullptr;
  if (!array)
    return false;
  s.cfg->flags |= VEXA_CFG_FLAG_LDELEMA;
  VexaClass* klass = element_class(s);
  if (!klass)
    return type_load_failure(s);
  VexaType* type = m_class_get_byval_arg(klass);
  value = convert_value(s, type, value);
  // A reference element takes any object (the wrapper checks covariance);
  // every other element takes only values of its own stack type.
  bool fits = m_class_is_valuetype(klass) || is_gsharedvt_element(s, klass) ? !target_type_is_incompatible(s, type, value)
                                                                             : value->type == STACK_OBJ;
  if (!fits)
    return invalid_il(s, "stored value does not fit the element type");
  if (!mini_emit_array_store(s, klass, array, index, value, true))
    return invalid_il(s, "reference store of a non-object");
  s.inline_cost += 1;
  return true;
}

namespace {

// The rank-2 element address in line: per dimension the index less the
// lower bound, compared unsigned with the length; then
// (r0 * length1 + r1) * size + the first element's address.
VexaInst* emit_ldelema_2(State& s, VexaClass* elem, VexaInst* array, VexaInst* i0, VexaInst* i1) {
  const int x[2] = {mini_emit_sext_index_reg(s, i0), mini_emit_sext_index_reg(s, i1)};
  VexaInst* bounds = emit_bounds_load(s, array);
  int r[2], len[2];
  for (int d = 0; d < 2; d++) {
    const int32_t record = d * VEXA_ARRAY_BOUND_SIZE;
    VexaInst* low = emit_op(s, OP_LOADI4_MEMBASE, STACK_PTR, bounds->dreg);
    low->inst_offset = record + (int32_t)offsetof(VexaArrayBounds, lower_bound);
    r[d] = emit_op(s, OP_LSUB, STACK_PTR, x[d], low->dreg)->dreg;
    VexaInst* length = emit_op(s, OP_LOADI4_MEMBASE, STACK_PTR, bounds->dreg);
    length->inst_offset = record + (int32_t)offsetof(VexaArrayBounds, length);
    len[d] = length->dreg;
    emit_op(s, OP_LCOMPARE, STACK_INV, len[d], r[d]);
    emit_op(s, OP_COND_EXC_LE_UN, STACK_INV)->inst_p1 = (void*)kIndexOutOfRange;
  }
  VexaInst* row = emit_op(s, OP_LMUL, STACK_PTR, len[1], r[0]);
  VexaInst* flat = emit_op(s, OP_LADD, STACK_PTR, row->dreg, r[1]);
  VexaInst* offset = emit_op(s, OP_LMUL_IMM, STACK_PTR, flat->dreg);
  offset->inst_imm = vexa_class_array_element_size(elem);
  VexaInst* sum = emit_op(s, OP_LADD, STACK_MP, offset->dreg, array->dreg);
  VexaInst* addr = emit_op(s, OP_LADD_IMM, STACK_MP, sum->dreg);
  addr->inst_imm = VEXA_ARRAY_DATA_OFFSET;
  addr->klass = elem;
  return addr;
}

}  // namespace

VexaInst* mini_emit_ldelema_ins(State& s, VexaMethod* accessor, VexaMethodSignature* sig, VexaInst** args,
                                bool is_set) {
  VexaClass* array_class = accessor->klass;
  VexaClass* elem = array_class->element_class;
  vexa_class_init_internal(elem);
  const bool bounded = array_class->byval_arg.type == VEXA_TYPE_ARRAY;
  const int rank = sig->param_count - (is_set ? 1 : 0);
  if (rank == 1)
    return mini_emit_ldelema_1_ins(s, elem, args[0], args[1], true, bounded);
  if (rank == 2 && (s.cfg->opt & VEXA_OPT_INTRINS))
    return emit_ldelema_2(s, elem, args[0], args[1], args[2]);
  VexaMethod* wrapper = vexa_marshal_get_array_address(rank, vexa_class_array_element_size(elem));
  VexaInst* call = emit_call_method(s, wrapper, args, false);
  // The wrapper answers a native int; the element address is a managed pointer.
  VexaInst* addr = emit_op(s, OP_MOVE, STACK_MP, call->dreg);
  addr->klass = elem;
  return addr;
}

bool emit_array_accessor(State& s, VexaMethod* accessor, VexaMethodSignature* sig, VexaInst** args) {
  VexaCompile* cfg = s.cfg;
  VexaClass* elem = accessor->klass->element_class;
  const char* name = accessor->name;
  if (!strcmp(name, "Set")) {
    VexaInst* value = args[sig->param_count];  // after the receiver and the indexes
    const bool reference = value->type == STACK_OBJ;
    if (reference) {
      VexaInst* check_args[2] = {args[0], value};
      vexa_emit_jit_icall_id(cfg, VEXA_JIT_ICALL_vexa_helper_stelem_ref_check, check_args);
      cfg->flags |= VEXA_CFG_FLAG_CALLS;
    }
    VexaInst* addr = mini_emit_ldelema_ins(s, accessor, sig, args, true);
    if (reference && !mini_debug_options.weak_memory_model)
      emit_op(s, OP_MEMORY_BARRIER, STACK_INV)->backend = 2;  // release
    emit_typed_store(s, elem, addr->dreg, 0, value);
    if (reference && !is_null_constant(value))
      emit_write_barrier(s, addr, value);
    return true;
  }
  if (!strcmp(name, "Get")) {
    VexaInst* addr = mini_emit_ldelema_ins(s, accessor, sig, args, false);
    return push(s, emit_typed_load(s, elem, addr->dreg, 0));
  }
  vexa_assert_text(!strcmp(name, "Address"), "array accessor");
  // Handing out a writable element address needs the exact array type, as `ldelema` does.
  if (!m_class_is_valuetype(elem) && !(s.prefixes & kPrefixReadonly)) {
    if (vexa_class_has_failure(accessor->klass))
      return fail_with(s, VEXA_EXCEPTION_CLASS_LOAD, accessor->klass);
    if (!mini_emit_check_array_type(s, args[0], accessor->klass))
      return false;
  }
  s.prefixes &= ~(uint32_t)kPrefixReadonly;
  return push(s, mini_emit_ldelema_ins(s, accessor, sig, args, false));
}

}  // namespace vexa_front
