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
#include "mini/front/runtime-state.h"
#include "mini/ir/ir-services.h"
#include "mini/ir/ir-tooling.h"
#include "utils/assert-text.h"

namespace {

constexpr const char* kInvalidCast = "InvalidCastException";
constexpr int kPointerClassKind = 6;
// Every class's supertypes table has at least this many entries.
constexpr int kMinSupertypes = 6;

struct Expander {
  VexaCompile* cfg;

  VexaInst* emit(int op, int type = STACK_INV, int sreg1 = -1, int sreg2 = -1) {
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
  int load(int op, int base, int64_t offset, int type = STACK_PTR) {
    VexaInst* ins = emit(op, type, base);
    ins->inst_offset = offset;
    return ins->dreg;
  }

  void move_to(int dreg, int sreg) {
    VexaInst* move = emit(OP_MOVE, STACK_INV, sreg);
    move->dreg = dreg;
    move->type = STACK_OBJ;
  }

  void compare_imm(int reg, int64_t imm, int op = OP_COMPARE_IMM) { emit(op, STACK_INV, reg)->inst_imm = imm; }

  // compare_imm of a class or vtable address, annotated with its name.
  void compare_class(int reg, VexaClass* klass, int patch_kind = VEXA_PATCH_INFO_CLASS) {
    VexaInst* cmp = emit(OP_COMPARE_IMM, STACK_INV, reg);
    cmp->inst_imm = (int64_t)(intptr_t)klass;
    vexa_ir_annotate_patch(cfg, cmp, patch_kind, klass);
  }

  void throw_if(int op) { emit(op)->inst_p1 = (void*)kInvalidCast; }

  // Starts `bb` as the current block; the current one falls into it unless it ends in a jump.
  void start(VexaBasicBlock* bb) {
    VexaInst* last = cfg->cbb->last_ins;
    if (!last || (last->opcode != OP_BR && last->opcode != OP_THROW))
      vexa_link_bblock(cfg, cfg->cbb, bb);
    cfg->cbb->next_bb = bb;
    cfg->cbb = bb;
  }

  // A conditional branch to `target`; the code goes on in a new block.
  void branch(int op, VexaBasicBlock* target) {
    VexaBasicBlock* fall = vexa_bblock_new(cfg);
    VexaInst* br = vexa_inst_new(cfg, op);
    br->inst_many_bb = (VexaBasicBlock**)vexa_mempool_alloc0(cfg->mempool, 2 * sizeof(VexaBasicBlock*));
    br->inst_true_bb = target;
    br->inst_false_bb = fall;
    vexa_bblock_add_inst(cfg->cbb, br);
    vexa_link_bblock(cfg, cfg->cbb, target);
    start(fall);
  }

  void jump(VexaBasicBlock* target) {
    VexaInst* br = vexa_inst_new(cfg, OP_BR);
    br->inst_target_bb = target;
    vexa_bblock_add_inst(cfg->cbb, br);
    vexa_link_bblock(cfg, cfg->cbb, target);
  }

  void class_check_branch(int kr, VexaClass* klass, int op, VexaBasicBlock* target) {
    compare_class(kr, klass);
    branch(op, target);
  }

  // Throws unless `kr` holds exactly `klass`.
  void class_check(int kr, VexaClass* klass) {
    compare_class(kr, klass);
    throw_if(OP_COND_EXC_NE_UN);
  }

  // The ancestor of the class in `kr` at `klass`'s depth (after the depth
  // test of a deep target, which branches to `too_shallow` or throws).
  int ancestor_at_depth(int kr, VexaClass* klass, VexaBasicBlock* too_shallow) {
    vexa_class_setup_supertypes(klass);
    if (klass->idepth > kMinSupertypes) {
      int d = load(OP_LOADU2_MEMBASE, kr, offsetof(VexaClass, idepth), STACK_I4);
      compare_imm(d, klass->idepth);
      if (too_shallow)
        branch(OP_LBLT_UN, too_shallow);
      else
        throw_if(OP_COND_EXC_LT_UN);
    }
    int st = load(OP_LOAD_MEMBASE, kr, offsetof(VexaClass, supertypes));
    return load(OP_LOAD_MEMBASE, st, (int64_t)sizeof(void*) * (klass->idepth - 1));
  }

  // Hierarchy test: branches to `yes` when the class in `kr` derives from `klass`.
  void isninst_cast(int kr, VexaClass* klass, VexaBasicBlock* no, VexaBasicBlock* yes) {
    int t = ancestor_at_depth(kr, klass, no);
    class_check_branch(t, klass, OP_LBEQ, yes);
  }

  // Interface test on a vtable or class: `bitmap_offset` and `max_offset` are
  // the record's fields; without blocks a failure throws.
  void iface_cast(int reg, int max_offset, int bitmap_offset, VexaClass* iface, VexaBasicBlock* no,
                  VexaBasicBlock* yes) {
    uint32_t id = iface->interface_id;
    int m = load(OP_LOADU4_MEMBASE, reg, max_offset);
    compare_imm(m, id);
    if (no)
      branch(OP_LBLT_UN, no);
    else
      throw_if(OP_COND_EXC_LT_UN);
    int bm = load(OP_LOAD_MEMBASE, reg, bitmap_offset);
    int x = load(OP_LOADI1_MEMBASE, bm, id >> 3, STACK_I4);
    VexaInst* bit = emit(OP_IAND_IMM, STACK_I4, x);
    bit->inst_imm = 1 << (id & 7);
    compare_imm(bit->dreg, 0, OP_ICOMPARE_IMM);
    if (yes)
      branch(OP_IBNE_UN, yes);
    else
      emit(OP_COND_EXC_IEQ)->inst_p1 = (void*)kInvalidCast;
  }

  void vtable_iface_cast(int vt, VexaClass* iface, VexaBasicBlock* no, VexaBasicBlock* yes) {
    iface_cast(vt, offsetof(VexaVTable, max_interface_id), offsetof(VexaVTable, interface_bitmap), iface, no, yes);
  }

  void class_iface_cast(int kr, VexaClass* iface, VexaBasicBlock* no, VexaBasicBlock* yes) {
    iface_cast(kr, offsetof(VexaClass, max_interface_id), offsetof(VexaClass, interface_bitmap), iface, no, yes);
  }

  // A call of a cached cast wrapper with (object, class, cache cell); its
  // result. The back end lowers the arguments into their registers, as for
  // any call the front end makes.
  VexaInst* cached_call(VexaMethod* wrapper, int obj, VexaClass* klass) {
    VexaInst* object = vexa_inst_new(cfg, OP_MOVE);
    object->dreg = obj;
    object->type = STACK_OBJ;
    VexaInst* klass_const = emit(OP_I8CONST, STACK_PTR);
    klass_const->inst_p0 = klass;
    vexa_ir_annotate_patch(cfg, klass_const, VEXA_PATCH_INFO_CLASS, klass);
    cfg->cast_cache_count++;
    VexaInst* cache = mini_emit_runtime_constant(cfg, VEXA_PATCH_INFO_CASTCLASS_CACHE,
                                                 (void*)(intptr_t)cfg->cast_cache_count);
    VexaCallInst* call = vexa_call_inst_new(cfg, OP_CALL);
    call->method = wrapper;
    // Both wrappers take (object, class, cache cell) and answer an object.
    call->signature = vexa_icall_sig_object_object_ptr_ptr;
    call->args = (VexaInst**)vexa_mempool_alloc0(cfg->mempool, 3 * sizeof(VexaInst*));
    call->args[0] = object;
    call->args[1] = klass_const;
    call->args[2] = cache;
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

  // With the debug option "casts", a cast records the object's class and
  // the target class in the thread's JIT state before its tests, so that
  // the InvalidCastException it may throw names both; the source is cleared
  // after a cast that passed, so a later exception does not pick it up.
  // `null_check` skips the record for a null object.
  void save_cast_details(VexaClass* klass, int obj, bool null_check) {
    if (!mini_get_debug_options()->casts)
      return;
    VexaBasicBlock* skip = nullptr;
    if (null_check) {
      skip = vexa_bblock_new(cfg);
      compare_imm(obj, 0);
      branch(OP_LBEQ, skip);
    }
    int state = vexa_create_tls_get(cfg, VEXA_TLS_KEY_JIT_TLS)->dreg;
    int vt = load(OP_LOAD_MEMBASE, obj, 0);
    int source = load(OP_LOAD_MEMBASE, vt, offsetof(VexaVTable, klass));
    store(state, offsetof(VexaJitTlsData, class_cast_from), source);
    VexaInst* target = emit(OP_I8CONST, STACK_PTR);
    target->inst_p0 = klass;
    vexa_ir_annotate_patch(cfg, target, VEXA_PATCH_INFO_CLASS, klass);
    store(state, offsetof(VexaJitTlsData, class_cast_to), target->dreg);
    if (skip)
      start(skip);
  }

  void reset_cast_details() {
    if (!mini_get_debug_options()->casts)
      return;
    int state = vexa_create_tls_get(cfg, VEXA_TLS_KEY_JIT_TLS)->dreg;
    VexaInst* clear = emit(OP_STORE_MEMBASE_IMM, STACK_INV);
    clear->dreg = state;
    clear->inst_offset = offsetof(VexaJitTlsData, class_cast_from);
    clear->inst_imm = 0;
  }

  void store(int base, int64_t offset, int value) {
    VexaInst* st = emit(OP_STORE_MEMBASE_REG, STACK_INV, value);
    st->dreg = base;
    st->inst_offset = offset;
  }

  // The array part of castclass: rank, then the element cast class.
  void castclass_array(int obj, int kr, VexaClass* klass, VexaBasicBlock* success) {
    int r = load(OP_LOADU1_MEMBASE, kr, offsetof(VexaClass, rank), STACK_I4);
    compare_imm(r, klass->rank);
    throw_if(OP_COND_EXC_NE_UN);
    // A vector target rejects arrays with bounds before the element test,
    // whose success branches skip everything after them.
    if (klass->rank == 1 && klass->byval_arg.type == VEXA_TYPE_SZARRAY && obj >= 0) {
      int b = load(OP_LOAD_MEMBASE, obj, VEXA_ARRAY_BOUNDS_OFFSET);
      compare_imm(b, 0);
      throw_if(OP_COND_EXC_NE_UN);
    }
    int er = load(OP_LOAD_MEMBASE, kr, offsetof(VexaClass, cast_class));
    VexaClass* e = klass->cast_class;
    if (vexa_class_test_flag(e, VEXA_CLASS_IS_ARRAY_SPECIAL_INTERFACE)) {
      cached_call(vexa_marshal_get_castclass_with_cache(), obj, klass);
    } else if (e == vexa_defaults.object_class) {
      int p = load(OP_LOAD_MEMBASE, er, offsetof(VexaClass, parent));
      class_check_branch(p, vexa_defaults.enum_class->parent, OP_LBNE_UN, success);
      class_check(er, vexa_defaults.enum_class);
    } else if (e == vexa_defaults.enum_class->parent) {
      class_check_branch(er, e, OP_LBEQ, success);
      class_check(er, vexa_defaults.enum_class);
    } else if (e == vexa_defaults.enum_class) {
      class_check(er, e);
    } else if (vexa_class_is_interface(e)) {
      class_iface_cast(er, e, nullptr, nullptr);
    } else {
      castclass_class(-1, er, e, success);
    }
  }

  void castclass_class(int obj, int kr, VexaClass* klass, VexaBasicBlock* success) {
    if (klass->rank) {
      castclass_array(obj, kr, klass, success);
      return;
    }
    class_check(ancestor_at_depth(kr, klass, nullptr), klass);
  }

  // castclass: the object itself, or InvalidCastException.
  void castclass(VexaInst* source, VexaClass* klass) {
    int o = source->dreg;
    VexaBasicBlock* is_null = vexa_bblock_new(cfg);
    compare_imm(o, 0);
    branch(OP_LBEQ, is_null);
    save_cast_details(klass, o, false);
    int vt = load(OP_LOAD_MEMBASE, o, 0);
    if (vexa_class_is_interface(klass)) {
      if (!vexa_class_test_flag(klass, VEXA_CLASS_IS_ARRAY_SPECIAL_INTERFACE)) {
        vtable_iface_cast(vt, klass, nullptr, nullptr);
      } else {
        VexaBasicBlock* miss = vexa_bblock_new(cfg);
        vtable_iface_cast(vt, klass, miss, is_null);
        start(miss);
        int r = load(OP_LOADU1_MEMBASE, vt, offsetof(VexaVTable, rank), STACK_I4);
        compare_imm(r, 1);
        throw_if(OP_COND_EXC_NE_UN);
        cached_call(vexa_marshal_get_castclass_with_cache(), o, klass);
      }
      jump(is_null);
    } else {
      int kr = load(OP_LOAD_MEMBASE, vt, offsetof(VexaVTable, klass));
      if (!klass->rank && (vexa_class_get_flags(klass) & VEXA_TYPE_ATTR_SEALED))
        class_check(kr, klass);
      else
        castclass_class(o, kr, klass, is_null);
    }
    start(is_null);
    reset_cast_details();
  }

  // The array part of isinst.
  void isinst_array(VexaInst* source, int vt, VexaClass* klass, int res, VexaBasicBlock* no, VexaBasicBlock* yes,
                    VexaBasicBlock* end) {
    int o = source->dreg;
    if (klass->rank == 1 && klass->byval_arg.type == VEXA_TYPE_SZARRAY) {
      int b = load(OP_LOAD_MEMBASE, o, VEXA_ARRAY_BOUNDS_OFFSET);
      compare_imm(b, 0);
      branch(OP_LBNE_UN, no);
    }
    int r = load(OP_LOADU1_MEMBASE, vt, offsetof(VexaVTable, rank), STACK_I4);
    compare_imm(r, klass->rank);
    branch(OP_LBNE_UN, no);
    int kr = load(OP_LOAD_MEMBASE, vt, offsetof(VexaVTable, klass));
    int er = load(OP_LOAD_MEMBASE, kr, offsetof(VexaClass, cast_class));
    VexaClass* e = klass->cast_class;
    VexaClass* value_type = vexa_defaults.enum_class->parent;
    if (vexa_class_test_flag(e, VEXA_CLASS_IS_ARRAY_SPECIAL_INTERFACE)) {
      VexaInst* call = cached_call(vexa_marshal_get_isinst_with_cache(), o, klass);
      move_to(res, call->dreg);
      jump(end);
    } else if (e == vexa_defaults.object_class) {
      VexaBasicBlock* pc = vexa_bblock_new(cfg);
      int p = load(OP_LOAD_MEMBASE, er, offsetof(VexaClass, parent));
      int ck = load(OP_LOADU1_MEMBASE, er, offsetof(VexaClass, class_kind), STACK_I4);
      class_check_branch(p, value_type, OP_LBNE_UN, pc);
      class_check_branch(er, vexa_defaults.enum_class, OP_LBEQ, yes);
      jump(no);
      start(pc);
      compare_imm(p, 0);
      branch(OP_LBNE_UN, yes);
      compare_imm(ck, kPointerClassKind);
      branch(OP_LBEQ, no);
      jump(yes);
    } else if (e == value_type) {
      class_check_branch(er, value_type, OP_LBEQ, yes);
      class_check_branch(er, vexa_defaults.enum_class, OP_LBEQ, yes);
      jump(no);
    } else if (e == vexa_defaults.enum_class) {
      class_check_branch(er, e, OP_LBEQ, yes);
      jump(no);
    } else if (vexa_class_is_interface(e)) {
      class_iface_cast(er, e, no, yes);
    } else {
      isninst_cast(er, e, no, yes);
    }
  }

  // isinst: the object when it is an instance, else null. Answers the move
  // that defines the result.
  VexaInst* isinst(VexaInst* source, VexaClass* klass) {
    int o = source->dreg;
    VexaBasicBlock* is_null = vexa_bblock_new(cfg);
    VexaBasicBlock* no = vexa_bblock_new(cfg);
    VexaBasicBlock* end = vexa_bblock_new(cfg);
    VexaInst* move = emit(OP_MOVE, STACK_OBJ, o);
    move->klass = klass;
    int res = move->dreg;
    compare_imm(o, 0);
    branch(OP_IBEQ, is_null);
    int vt = load(OP_LOAD_MEMBASE, o, 0);
    if (vexa_class_is_interface(klass)) {
      VexaBasicBlock* miss = vexa_bblock_new(cfg);
      vtable_iface_cast(vt, klass, miss, is_null);
      start(miss);
      if (vexa_class_test_flag(klass, VEXA_CLASS_IS_ARRAY_SPECIAL_INTERFACE)) {
        VexaBasicBlock* not_vector = vexa_bblock_new(cfg);
        int r = load(OP_LOADU1_MEMBASE, vt, offsetof(VexaVTable, rank), STACK_I4);
        compare_imm(r, 1);
        branch(OP_IBNE_UN, not_vector);
        VexaInst* call = cached_call(vexa_marshal_get_isinst_with_cache(), o, klass);
        move_to(res, call->dreg);
        jump(end);
        start(not_vector);
      }
      jump(no);
    } else if (klass->rank) {
      isinst_array(source, vt, klass, res, no, is_null, end);
    } else {
      int kr = load(OP_LOAD_MEMBASE, vt, offsetof(VexaVTable, klass));
      if (vexa_class_is_nullable(klass)) {
        isninst_cast(kr, klass->cast_class, no, is_null);
      } else if (vexa_class_get_flags(klass) & VEXA_TYPE_ATTR_SEALED) {
        class_check_branch(kr, klass, OP_LBNE_UN, no);
        jump(is_null);
      } else {
        isninst_cast(kr, klass, no, is_null);
      }
    }
    start(no);
    VexaInst* zero = emit(OP_I8CONST, STACK_INV);
    zero->dreg = res;
    zero->type = STACK_OBJ;
    zero->inst_c0 = 0;
    jump(end);
    start(is_null);
    start(end);
    return move;
  }
};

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
  Expander x{cfg};
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb) {
    for (VexaInst* ins = bb->code; ins;) {
      bool is_isinst = ins->opcode == OP_ISINST;
      if (!is_isinst && ins->opcode != OP_CASTCLASS) {
        ins = ins->next;
        continue;
      }
      VexaClass* klass = ins->klass;
      VexaInst* source = vexa_inst_new(cfg, OP_MOVE);
      source->dreg = ins->sreg1;
      source->type = STACK_OBJ;
      VexaBasicBlock* first_bb = vexa_bblock_new(cfg);
      first_bb->region = bb->region;
      cfg->cbb = first_bb;
      VexaInst* def = definition_before(ins, ins->sreg1);
      int result;
      if (mini_class_has_reference_variant_generic_argument(cfg, klass, mini_class_check_context_used(cfg, klass))) {
        VexaMethod* wrapper =
            is_isinst ? vexa_marshal_get_isinst_with_cache() : vexa_marshal_get_castclass_with_cache();
        if (!is_isinst)
          x.save_cast_details(klass, ins->sreg1, true);
        result = x.cached_call(wrapper, ins->sreg1, klass)->dreg;
        if (!is_isinst)
          x.reset_cast_details();
      } else if (is_isinst) {
        result = x.isinst(source, klass)->dreg;
      } else {
        if (!(def && is_null_constant(def)))
          x.castclass(source, klass);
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
