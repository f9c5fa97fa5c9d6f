// The expansion of `castclass` and `isinst` (type-checking.h).
//
// The front end leaves one instruction per cast. This pass, run after the
// first local passes, replaces each by blocks of explicit tests. An object's
// vtable is its first word; the vtable names the class and holds the
// interface bitmap, the largest interface id and the rank. A class test
// reads the object's ancestor at the target's depth from the class's
// supertypes table (every table has at least six entries, so only deeper
// targets test the object's depth first); a sealed target is one pointer
// compare; an interface test checks the id against the vtable's largest id
// and reads one bit of the bitmap; an array test compares rank and element
// cast class. The casts that cannot be decided in line (interfaces with
// variant reference arguments, the collection interfaces of one-dimensional
// arrays) call the cached wrappers, which keep the last vtable tested in a
// cell of their own per site.
//
// `castclass` throws InvalidCastException through conditional exceptions;
// `isinst` yields the object or null. A conditional branch ends its block
// and the expansion goes on in a new fall-through block.
#include "mini/engine/type-checking.h"

#include <stddef.h>

#include "eglib/glib.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/marshal-wrappers.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-create-shared.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/amd64/arch-services.h"
#include "mini/base/debug-options.h"
#include "mini/engine/seams/jit-icall.h"
#include "mini/engine/seams/jit-thread-state.h"
#include "mini/front/back-end-calls.h"
#include "mini/front/class-checks.h"
#include "mini/front/runtime-state.h"
#include "mini/ir/ir-services.h"
#include "mini/ir/ir-tooling.h"
#include "utils/assert-text.h"

namespace {

constexpr const char* kInvalidCast = "InvalidCastException";
constexpr int kPointerClassKind = 6;
// Every class's supertypes table has at least this many entries.
constexpr int kMinSupertypes = 6;

VexaInst* emit(VexaCompile* cfg, int op, int type = STACK_INV, int sreg1 = -1, int sreg2 = -1) {
  VexaInst* ins = vexa_inst_new(cfg, op);
  ins->type = (uint8_t)type;
  ins->sreg1 = sreg1;
  ins->sreg2 = sreg2;
  if (type != STACK_INV)
    ins->dreg = type == STACK_OBJ ? vexa_alloc_ireg_ref(cfg) : vexa_alloc_dreg(cfg, type);
  vexa_bblock_add_inst(cfg->cbb, ins);
  return ins;
}

// A load of `op` at [base + offset].
int load(VexaCompile* cfg, int op, int base, int64_t offset, int type = STACK_PTR) {
  VexaInst* ins = emit(cfg, op, type, base);
  ins->inst_offset = offset;
  return ins->dreg;
}

void move_to(VexaCompile* cfg, int dreg, int sreg) {
  VexaInst* move = emit(cfg, OP_MOVE, STACK_INV, sreg);
  move->dreg = dreg;
  move->type = STACK_OBJ;
}

void compare_imm(VexaCompile* cfg, int reg, int64_t imm, int op = OP_COMPARE_IMM) {
  emit(cfg, op, STACK_INV, reg)->inst_imm = imm;
}

// compare_imm of a class address, annotated with its name.
void compare_class(VexaCompile* cfg, int reg, VexaClass* klass) {
  VexaInst* cmp = emit(cfg, OP_COMPARE_IMM, STACK_INV, reg);
  cmp->inst_imm = (int64_t)(intptr_t)klass;
  vexa_ir_annotate_patch(cfg, cmp, VEXA_PATCH_INFO_CLASS, klass);
}

void throw_if(VexaCompile* cfg, int op) { emit(cfg, op)->inst_p1 = (void*)kInvalidCast; }

// Starts `bb` as the current block; the current one falls into it unless it ends in a jump.
void start(VexaCompile* cfg, VexaBasicBlock* bb) {
  VexaInst* last = cfg->cbb->last_ins;
  if (!last || (last->opcode != OP_BR && last->opcode != OP_THROW))
    vexa_link_bblock(cfg, cfg->cbb, bb);
  cfg->cbb->next_bb = bb;
  cfg->cbb = bb;
}

// A conditional branch to `target`; the code goes on in a new block.
void branch(VexaCompile* cfg, int op, VexaBasicBlock* target) {
  VexaBasicBlock* fall = vexa_bblock_new(cfg);
  VexaInst* br = vexa_inst_new(cfg, op);
  br->inst_many_bb = (VexaBasicBlock**)vexa_mempool_alloc0(cfg->mempool, 2 * sizeof(VexaBasicBlock*));
  br->inst_true_bb = target;
  br->inst_false_bb = fall;
  vexa_bblock_add_inst(cfg->cbb, br);
  vexa_link_bblock(cfg, cfg->cbb, target);
  start(cfg, fall);
}

void jump(VexaCompile* cfg, VexaBasicBlock* target) {
  VexaInst* br = vexa_inst_new(cfg, OP_BR);
  br->inst_target_bb = target;
  vexa_bblock_add_inst(cfg->cbb, br);
  vexa_link_bblock(cfg, cfg->cbb, target);
}

void store(VexaCompile* cfg, int base, int64_t offset, int value) {
  VexaInst* st = emit(cfg, OP_STORE_MEMBASE_REG, STACK_INV, value);
  st->dreg = base;
  st->inst_offset = offset;
}

// The ancestor of the class in `kr` at `klass`'s depth (after the depth
// test of a deep target, which branches to `too_shallow` or throws).
int ancestor_at_depth(VexaCompile* cfg, int kr, VexaClass* klass, VexaBasicBlock* too_shallow) {
  vexa_class_setup_supertypes(klass);
  if (klass->idepth > kMinSupertypes) {
    int d = load(cfg, OP_LOADU2_MEMBASE, kr, offsetof(VexaClass, idepth), STACK_I4);
    compare_imm(cfg, d, klass->idepth);
    if (too_shallow)
      branch(cfg, OP_LBLT_UN, too_shallow);
    else
      throw_if(cfg, OP_COND_EXC_LT_UN);
  }
  int st = load(cfg, OP_LOAD_MEMBASE, kr, offsetof(VexaClass, supertypes));
  return load(cfg, OP_LOAD_MEMBASE, st, (int64_t)sizeof(void*) * (klass->idepth - 1));
}

// Interface test on a vtable or class: `bitmap_offset` and `max_offset` are
// the record's fields; without blocks a failure throws.
void emit_iface_cast(VexaCompile* cfg, int reg, int max_offset, int bitmap_offset, VexaClass* iface,
                     VexaBasicBlock* false_target, VexaBasicBlock* true_target) {
  int max_iid = load(cfg, OP_LOADU4_MEMBASE, reg, max_offset);
  mini_emit_max_iid_check(cfg, max_iid, iface, false_target);
  int bit = vexa_alloc_dreg(cfg, STACK_I4);
  mini_emit_interface_bitmap_check(cfg, bit, reg, bitmap_offset, iface);
  compare_imm(cfg, bit, 0, OP_ICOMPARE_IMM);
  if (true_target)
    branch(cfg, OP_IBNE_UN, true_target);
  else
    throw_if(cfg, OP_COND_EXC_IEQ);
}

// The arguments of a cached cast wrapper: the object, the class and a cache
// cell of the site's own.
void emit_cached_check_args(VexaCompile* cfg, int obj, VexaClass* klass, VexaInst** args) {
  VexaInst* object = vexa_inst_new(cfg, OP_MOVE);
  object->dreg = obj;
  object->type = STACK_OBJ;
  VexaInst* klass_const = emit(cfg, OP_I8CONST, STACK_PTR);
  klass_const->inst_p0 = klass;
  vexa_ir_annotate_patch(cfg, klass_const, VEXA_PATCH_INFO_CLASS, klass);
  cfg->cast_cache_count++;
  args[0] = object;
  args[1] = klass_const;
  args[2] = mini_emit_runtime_constant(cfg, VEXA_PATCH_INFO_CASTCLASS_CACHE, (void*)(intptr_t)cfg->cast_cache_count);
}

// A call of a cached cast wrapper with (object, class, cache cell); its
// result. The back end lowers the arguments into their registers, as for
// any call the front end makes.
VexaInst* cached_call(VexaCompile* cfg, VexaMethod* wrapper, int obj, VexaClass* klass) {
  VexaCallInst* call = vexa_call_inst_new(cfg, OP_CALL);
  call->args = (VexaInst**)vexa_mempool_alloc0(cfg->mempool, 3 * sizeof(VexaInst*));
  emit_cached_check_args(cfg, obj, klass, call->args);
  call->method = wrapper;
  // Both wrappers take (object, class, cache cell) and answer an object.
  call->signature = vexa_icall_sig_object_object_ptr_ptr;
  call->inst.type = STACK_OBJ;
  call->inst.dreg = vexa_alloc_ireg_ref(cfg);
  call->inst.flags |= VEXA_INST_CALL_HAS_METHOD;
  cfg->has_calls = 1;
  vexa_arch_emit_call(cfg, call);
  if (call->stack_usage > cfg->outgoing_arg_area)
    cfg->outgoing_arg_area = call->stack_usage;
  vexa_ir_annotate_patch(cfg, &call->inst, VEXA_PATCH_INFO_METHOD, wrapper);
  vexa_bblock_add_inst(cfg->cbb, &call->inst);
  cfg->flags |= VEXA_CFG_FLAG_CALLS;
  return &call->inst;
}

}  // namespace

extern "C" void mini_emit_class_check_branch(VexaCompile* cfg, int klass_reg, VexaClass* klass, int branch_op,
                                             VexaBasicBlock* target) {
  compare_class(cfg, klass_reg, klass);
  branch(cfg, branch_op, target);
}

extern "C" void mini_emit_isninst_cast_inst(VexaCompile* cfg, int klass_reg, VexaClass* klass, VexaInst* klass_inst,
                                            VexaBasicBlock* false_target, VexaBasicBlock* true_target) {
  int ancestor = ancestor_at_depth(cfg, klass_reg, klass, false_target);
  if (klass_inst) {
    emit(cfg, OP_COMPARE, STACK_INV, ancestor, klass_inst->dreg);
    branch(cfg, OP_LBEQ, true_target);
  } else {
    mini_emit_class_check_branch(cfg, ancestor, klass, OP_LBEQ, true_target);
  }
}

extern "C" void mini_emit_max_iid_check(VexaCompile* cfg, int max_iid_reg, VexaClass* klass,
                                        VexaBasicBlock* false_target) {
  compare_imm(cfg, max_iid_reg, klass->interface_id);
  if (false_target)
    branch(cfg, OP_LBLT_UN, false_target);
  else
    throw_if(cfg, OP_COND_EXC_LT_UN);
}

// The interface's bit of the bitmap whose pointer is at [base_reg + offset]:
// one byte of the bitmap, masked.
extern "C" void mini_emit_interface_bitmap_check(VexaCompile* cfg, int intf_bit_reg, int base_reg, int offset,
                                                 VexaClass* klass) {
  uint32_t id = klass->interface_id;
  int bitmap = load(cfg, OP_LOAD_MEMBASE, base_reg, offset);
  int byte = load(cfg, OP_LOADI1_MEMBASE, bitmap, id >> 3, STACK_I4);
  VexaInst* bit = emit(cfg, OP_IAND_IMM, STACK_INV, byte);
  bit->type = STACK_I4;
  bit->dreg = intf_bit_reg;
  bit->inst_imm = 1 << (id & 7);
}

extern "C" void mini_emit_iface_cast(VexaCompile* cfg, int vtable_reg, VexaClass* klass,
                                     VexaBasicBlock* false_target, VexaBasicBlock* true_target) {
  emit_iface_cast(cfg, vtable_reg, offsetof(VexaVTable, max_interface_id), offsetof(VexaVTable, interface_bitmap),
                  klass, false_target, true_target);
}

extern "C" void mini_emit_iface_class_cast(VexaCompile* cfg, int klass_reg, VexaClass* klass,
                                           VexaBasicBlock* false_target, VexaBasicBlock* true_target) {
  emit_iface_cast(cfg, klass_reg, offsetof(VexaClass, max_interface_id), offsetof(VexaClass, interface_bitmap),
                  klass, false_target, true_target);
}

// With the debug option "casts", a cast records the object's class and the
// target class in the thread's JIT state before its tests, so that the
// InvalidCastException it may throw names both; the source is cleared after
// a cast that passed, so a later exception does not pick it up. `null_check`
// skips the record for a null object.
extern "C" void mini_save_cast_details(VexaCompile* cfg, VexaClass* klass, int obj_reg, bool null_check) {
  if (!mini_get_debug_options()->casts)
    return;
  VexaBasicBlock* skip = nullptr;
  if (null_check) {
    skip = vexa_bblock_new(cfg);
    compare_imm(cfg, obj_reg, 0);
    branch(cfg, OP_LBEQ, skip);
  }
  int state = vexa_create_tls_get(cfg, VEXA_TLS_KEY_JIT_TLS)->dreg;
  int vt = load(cfg, OP_LOAD_MEMBASE, obj_reg, 0);
  int source = load(cfg, OP_LOAD_MEMBASE, vt, offsetof(VexaVTable, klass));
  store(cfg, state, offsetof(VexaJitTlsData, cast_source_class), source);
  VexaInst* target = emit(cfg, OP_I8CONST, STACK_PTR);
  target->inst_p0 = klass;
  vexa_ir_annotate_patch(cfg, target, VEXA_PATCH_INFO_CLASS, klass);
  store(cfg, state, offsetof(VexaJitTlsData, cast_target_class), target->dreg);
  if (skip)
    start(cfg, skip);
}

extern "C" void mini_reset_cast_details(VexaCompile* cfg) {
  if (!mini_get_debug_options()->casts)
    return;
  int state = vexa_create_tls_get(cfg, VEXA_TLS_KEY_JIT_TLS)->dreg;
  VexaInst* clear = emit(cfg, OP_STORE_MEMBASE_IMM, STACK_INV);
  clear->dreg = state;
  clear->inst_offset = offsetof(VexaJitTlsData, cast_source_class);
  clear->inst_imm = 0;
}

// A class cast throws unless the class in `klass_reg` derives from `klass`;
// an array cast tests the rank, then the element cast class. `success` is
// where the element tests that decide early branch to.
extern "C" void mini_emit_castclass_inst(VexaCompile* cfg, int obj_reg, int klass_reg, VexaClass* klass,
                                         VexaInst* klass_inst, VexaBasicBlock* success) {
  if (!klass->rank) {
    mini_emit_class_check_inst(cfg, ancestor_at_depth(cfg, klass_reg, klass, nullptr), klass, klass_inst);
    return;
  }
  vexa_assert_text(!klass_inst, "!klass_inst");
  int rank = load(cfg, OP_LOADU1_MEMBASE, klass_reg, offsetof(VexaClass, rank), STACK_I4);
  compare_imm(cfg, rank, klass->rank);
  throw_if(cfg, OP_COND_EXC_NE_UN);
  // A vector target rejects arrays with bounds before the element test,
  // whose success branches skip everything after them.
  if (klass->rank == 1 && klass->byval_arg.type == VEXA_TYPE_SZARRAY && obj_reg >= 0) {
    int bounds = load(cfg, OP_LOAD_MEMBASE, obj_reg, VEXA_ARRAY_BOUNDS_OFFSET);
    compare_imm(cfg, bounds, 0);
    throw_if(cfg, OP_COND_EXC_NE_UN);
  }
  int er = load(cfg, OP_LOAD_MEMBASE, klass_reg, offsetof(VexaClass, cast_class));
  VexaClass* e = klass->cast_class;
  VexaClass* value_type = vexa_defaults.enum_class->parent;
  if (vexa_class_test_flag(e, VEXA_CLASS_IS_ARRAY_SPECIAL_INTERFACE)) {
    cached_call(cfg, vexa_marshal_get_castclass_with_cache(), obj_reg, klass);
  } else if (e == vexa_defaults.object_class) {
    int parent = load(cfg, OP_LOAD_MEMBASE, er, offsetof(VexaClass, parent));
    mini_emit_class_check_branch(cfg, parent, value_type, OP_LBNE_UN, success);
    mini_emit_class_check_inst(cfg, er, vexa_defaults.enum_class, nullptr);
  } else if (e == value_type) {
    mini_emit_class_check_branch(cfg, er, e, OP_LBEQ, success);
    mini_emit_class_check_inst(cfg, er, vexa_defaults.enum_class, nullptr);
  } else if (e == vexa_defaults.enum_class) {
    mini_emit_class_check_inst(cfg, er, e, nullptr);
  } else if (vexa_class_is_interface(e)) {
    mini_emit_iface_class_cast(cfg, er, e, nullptr, nullptr);
  } else {
    mini_emit_castclass_inst(cfg, -1, er, e, nullptr, success);
  }
}

namespace {

// castclass: the object itself, or InvalidCastException.
void emit_castclass(VexaCompile* cfg, int obj, VexaClass* klass) {
  VexaBasicBlock* is_null = vexa_bblock_new(cfg);
  compare_imm(cfg, obj, 0);
  branch(cfg, OP_LBEQ, is_null);
  mini_save_cast_details(cfg, klass, obj, false);
  int vt = load(cfg, OP_LOAD_MEMBASE, obj, 0);
  if (vexa_class_is_interface(klass)) {
    if (!vexa_class_test_flag(klass, VEXA_CLASS_IS_ARRAY_SPECIAL_INTERFACE)) {
      mini_emit_iface_cast(cfg, vt, klass, nullptr, nullptr);
    } else {
      VexaBasicBlock* miss = vexa_bblock_new(cfg);
      mini_emit_iface_cast(cfg, vt, klass, miss, is_null);
      start(cfg, miss);
      int rank = load(cfg, OP_LOADU1_MEMBASE, vt, offsetof(VexaVTable, rank), STACK_I4);
      compare_imm(cfg, rank, 1);
      throw_if(cfg, OP_COND_EXC_NE_UN);
      cached_call(cfg, vexa_marshal_get_castclass_with_cache(), obj, klass);
    }
    jump(cfg, is_null);
  } else {
    int kr = load(cfg, OP_LOAD_MEMBASE, vt, offsetof(VexaVTable, klass));
    if (!klass->rank && (vexa_class_get_flags(klass) & VEXA_TYPE_ATTR_SEALED)) {
      // A sealed class: one pointer compare.
      compare_class(cfg, kr, klass);
      throw_if(cfg, OP_COND_EXC_NE_UN);
    } else {
      mini_emit_castclass_inst(cfg, obj, kr, klass, nullptr, is_null);
    }
  }
  start(cfg, is_null);
  mini_reset_cast_details(cfg);
}

// The array part of isinst.
void isinst_array(VexaCompile* cfg, int obj, int vt, VexaClass* klass, int res, VexaBasicBlock* no,
                  VexaBasicBlock* yes, VexaBasicBlock* end) {
  if (klass->rank == 1 && klass->byval_arg.type == VEXA_TYPE_SZARRAY) {
    int bounds = load(cfg, OP_LOAD_MEMBASE, obj, VEXA_ARRAY_BOUNDS_OFFSET);
    compare_imm(cfg, bounds, 0);
    branch(cfg, OP_LBNE_UN, no);
  }
  int rank = load(cfg, OP_LOADU1_MEMBASE, vt, offsetof(VexaVTable, rank), STACK_I4);
  compare_imm(cfg, rank, klass->rank);
  branch(cfg, OP_LBNE_UN, no);
  int kr = load(cfg, OP_LOAD_MEMBASE, vt, offsetof(VexaVTable, klass));
  int er = load(cfg, OP_LOAD_MEMBASE, kr, offsetof(VexaClass, cast_class));
  VexaClass* e = klass->cast_class;
  VexaClass* value_type = vexa_defaults.enum_class->parent;
  if (vexa_class_test_flag(e, VEXA_CLASS_IS_ARRAY_SPECIAL_INTERFACE)) {
    VexaInst* call = cached_call(cfg, vexa_marshal_get_isinst_with_cache(), obj, klass);
    move_to(cfg, res, call->dreg);
    jump(cfg, end);
  } else if (e == vexa_defaults.object_class) {
    VexaBasicBlock* pc = vexa_bblock_new(cfg);
    int parent = load(cfg, OP_LOAD_MEMBASE, er, offsetof(VexaClass, parent));
    int kind = load(cfg, OP_LOADU1_MEMBASE, er, offsetof(VexaClass, class_kind), STACK_I4);
    mini_emit_class_check_branch(cfg, parent, value_type, OP_LBNE_UN, pc);
    mini_emit_class_check_branch(cfg, er, vexa_defaults.enum_class, OP_LBEQ, yes);
    jump(cfg, no);
    start(cfg, pc);
    compare_imm(cfg, parent, 0);
    branch(cfg, OP_LBNE_UN, yes);
    compare_imm(cfg, kind, kPointerClassKind);
    branch(cfg, OP_LBEQ, no);
    jump(cfg, yes);
  } else if (e == value_type) {
    mini_emit_class_check_branch(cfg, er, value_type, OP_LBEQ, yes);
    mini_emit_class_check_branch(cfg, er, vexa_defaults.enum_class, OP_LBEQ, yes);
    jump(cfg, no);
  } else if (e == vexa_defaults.enum_class) {
    mini_emit_class_check_branch(cfg, er, e, OP_LBEQ, yes);
    jump(cfg, no);
  } else if (vexa_class_is_interface(e)) {
    mini_emit_iface_class_cast(cfg, er, e, no, yes);
  } else {
    mini_emit_isninst_cast_inst(cfg, er, e, nullptr, no, yes);
  }
}

// isinst: the object when it is an instance, else null. Answers the move
// that defines the result.
VexaInst* handle_isinst(VexaCompile* cfg, int obj, VexaClass* klass) {
  VexaBasicBlock* is_null = vexa_bblock_new(cfg);
  VexaBasicBlock* no = vexa_bblock_new(cfg);
  VexaBasicBlock* end = vexa_bblock_new(cfg);
  VexaInst* move = emit(cfg, OP_MOVE, STACK_OBJ, obj);
  move->klass = klass;
  int res = move->dreg;
  compare_imm(cfg, obj, 0);
  branch(cfg, OP_IBEQ, is_null);
  int vt = load(cfg, OP_LOAD_MEMBASE, obj, 0);
  if (vexa_class_is_interface(klass)) {
    VexaBasicBlock* miss = vexa_bblock_new(cfg);
    mini_emit_iface_cast(cfg, vt, klass, miss, is_null);
    start(cfg, miss);
    if (vexa_class_test_flag(klass, VEXA_CLASS_IS_ARRAY_SPECIAL_INTERFACE)) {
      VexaBasicBlock* not_vector = vexa_bblock_new(cfg);
      int rank = load(cfg, OP_LOADU1_MEMBASE, vt, offsetof(VexaVTable, rank), STACK_I4);
      compare_imm(cfg, rank, 1);
      branch(cfg, OP_IBNE_UN, not_vector);
      VexaInst* call = cached_call(cfg, vexa_marshal_get_isinst_with_cache(), obj, klass);
      move_to(cfg, res, call->dreg);
      jump(cfg, end);
      start(cfg, not_vector);
    }
    jump(cfg, no);
  } else if (klass->rank) {
    isinst_array(cfg, obj, vt, klass, res, no, is_null, end);
  } else {
    int kr = load(cfg, OP_LOAD_MEMBASE, vt, offsetof(VexaVTable, klass));
    if (vexa_class_is_nullable(klass)) {
      mini_emit_isninst_cast_inst(cfg, kr, klass->cast_class, nullptr, no, is_null);
    } else if (vexa_class_get_flags(klass) & VEXA_TYPE_ATTR_SEALED) {
      mini_emit_class_check_branch(cfg, kr, klass, OP_LBNE_UN, no);
      jump(cfg, is_null);
    } else {
      mini_emit_isninst_cast_inst(cfg, kr, klass, nullptr, no, is_null);
    }
  }
  start(cfg, no);
  VexaInst* zero = emit(cfg, OP_I8CONST, STACK_INV);
  zero->dreg = res;
  zero->type = STACK_OBJ;
  zero->inst_c0 = 0;
  jump(cfg, end);
  start(cfg, is_null);
  start(cfg, end);
  return move;
}

bool is_null_constant(VexaInst* ins) { return ins->opcode == OP_I8CONST && ins->inst_c0 == 0; }

// The instruction that defines `vreg` in the block before `at`, or null.
VexaInst* definition_before(VexaInst* at, int vreg) {
  for (VexaInst* i = at->prev; i; i = i->prev)
    if (i->dreg == vreg)
      return i;
  return nullptr;
}

}  // namespace

// A generic instance (or, when `context_used` asks, a generic definition
// seen through its own parameters) with a covariant or contravariant parameter
// whose argument is a reference type: casts to it need the variance-aware
// cached check.
extern "C" bool mini_class_has_reference_variant_generic_argument(VexaCompile*, VexaClass* klass, int context_used) {
  VexaGenericClass* g = vexa_class_get_generic_class(klass);
  VexaGenericContainer* c = g ? vexa_class_get_generic_container(g->container_class)
                              : (context_used ? vexa_class_get_generic_container(klass) : nullptr);
  if (!c)
    return false;
  VexaGenericInst* inst = g ? g->context.class_inst : c->context.class_inst;
  for (uint32_t i = 0; inst && i < c->type_argc && i < inst->type_argc; i++)
    if ((c->type_params[i].flags & 3) && vexa_type_is_reference(inst->type_argv[i]))
      return true;
  return false;
}

extern "C" void vexa_decompose_typechecks(VexaCompile* cfg) {
  bool changed = false;
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb) {
    for (VexaInst* ins = bb->code; ins;) {
      bool is_isinst = ins->opcode == OP_ISINST;
      if (!is_isinst && ins->opcode != OP_CASTCLASS) {
        ins = ins->next;
        continue;
      }
      VexaClass* klass = ins->klass;
      VexaBasicBlock* first_bb = vexa_bblock_new(cfg);
      first_bb->region = bb->region;
      cfg->cbb = first_bb;
      VexaInst* def = definition_before(ins, ins->sreg1);
      int result;
      if (mini_class_has_reference_variant_generic_argument(cfg, klass, mini_class_check_context_used(cfg, klass))) {
        VexaMethod* wrapper =
            is_isinst ? vexa_marshal_get_isinst_with_cache() : vexa_marshal_get_castclass_with_cache();
        if (!is_isinst)
          mini_save_cast_details(cfg, klass, ins->sreg1, true);
        result = cached_call(cfg, wrapper, ins->sreg1, klass)->dreg;
        if (!is_isinst)
          mini_reset_cast_details(cfg);
      } else if (is_isinst) {
        result = handle_isinst(cfg, ins->sreg1, klass)->dreg;
      } else {
        if (!(def && is_null_constant(def)))
          emit_castclass(cfg, ins->sreg1, klass);
        result = ins->sreg1;
      }
      VexaInst* move = vexa_inst_new(cfg, OP_MOVE);
      move->dreg = ins->dreg;
      move->sreg1 = result;
      move->type = STACK_OBJ;
      vexa_bblock_add_inst(cfg->cbb, move);
      vexa_assert_text(cfg->cbb->code || first_bb->code, "cfg->cbb->code || first_bb->code");
      VexaBasicBlock* last_bb = cfg->cbb;
      VexaInst* prev = ins->prev;
      vexa_replace_ins(cfg, bb, ins, &prev, first_bb, last_bb);
      changed = true;
      if (first_bb == last_bb) {
        ins = prev ? prev->next : bb->code;
        continue;
      }
      // The rest of the block moved behind the expansion: go on from there.
      bb = last_bb;
      ins = bb->code;
    }
  }
  if (changed && cfg->verbosity > 2)
    vexa_print_code(cfg, "AFTER DECOMPOSE TYPE_CHECKS");
}
