// Values of a type parameter moved between the heap and the frame by
// gsharedvt code: stores into a field or an array element, and loads of an
// element or a value by address (`ldelem`, `unbox.any`) into a variable of
// the gsharedvt locals area.
//
// The instantiation's size is known only at run time, so the copy branches
// on the size its gsharedvt information gives: 1, 2, 4, 8 and 16 bytes (the
// primitives, small structs, Nullable of the small primitives, two-word
// structs) move in line, any other size goes through the core library's
// copy. Only a store into the heap of an instantiation whose class holds
// references needs the write barriers: it takes the runtime's copy that
// marks every reference it stores, decided by the class's information
// before the size is looked at.
#include <iterator>

#include "metadata/services/jit-icall-ids.h"
#include "metadata/types/class-record.h"
#include "mini/front/call-emission.h"
#include "mini/front/front-internal.h"
#include "mini/front/generic-context.h"
#include "mini/front/memory-access.h"
#include "mini/ir/engine-services.h"
#include "mini/ir/ir-services.h"

namespace vexa_front {

namespace {

// The answer of CLASS_IS_REF_OR_CONTAINS_REFS for a class whose values hold references.
constexpr int kHoldsReferences = 2;

struct Move {
  int size;
  int load_op;
  int stack_type;
  int store_op;
  int words;  // how many `size`-wide moves (8-byte words for 16 bytes)
};

// The in-line sizes, the most common first: every test costs the sizes after it one compare.
constexpr Move kMoves[] = {
    {4, OP_LOADI4_MEMBASE, STACK_I4, OP_STOREI4_MEMBASE_REG, 1},
    {8, OP_LOADI8_MEMBASE, STACK_I8, OP_STOREI8_MEMBASE_REG, 1},
    {1, OP_LOADU1_MEMBASE, STACK_I4, OP_STOREI1_MEMBASE_REG, 1},
    {2, OP_LOADU2_MEMBASE, STACK_I4, OP_STOREI2_MEMBASE_REG, 1},
    {16, OP_LOADI8_MEMBASE, STACK_I8, OP_STOREI8_MEMBASE_REG, 2},
};

void goto_end(State& s, VexaBasicBlock* end) {
  VexaInst* br = vexa_inst_new(s.cfg, OP_BR);
  br->inst_target_bb = end;
  append(s, br);
  vexa_link_bblock(s.cfg, s.cfg->cbb, end);
}

void emit_move(State& s, VexaInst* dest, VexaInst* src, const Move& m) {
  int step = m.words > 1 ? 8 : m.size;
  for (int i = 0; i < m.words; ++i) {
    VexaInst* load = emit_op(s, m.load_op, m.stack_type, src->dreg);
    load->inst_offset = i * step;
    VexaInst* store = vexa_inst_new(s.cfg, m.store_op);
    store->dreg = dest->dreg;
    store->inst_offset = i * step;
    store->sreg1 = load->dreg;
    append(s, store);
  }
}

// Copies one value of T from `src` to `dest`; `heap` when `dest` may be in
// the heap, where references need the barrier copy.
void emit_value_copy(State& s, VexaClass* klass, VexaInst* dest, VexaInst* src, bool heap) {
  VexaCompile* cfg = s.cfg;
  VexaBasicBlock* barriers = heap && cfg->gen_write_barriers ? new_block(s) : nullptr;
  VexaBasicBlock* moves[std::size(kMoves)];
  for (VexaBasicBlock*& bb : moves)
    bb = new_block(s);
  VexaBasicBlock* end = new_block(s);
  if (barriers) {
    VexaInst* refs = mini_emit_get_gsharedvt_info_klass(cfg, klass, VEXA_RGCTX_INFO_CLASS_IS_REF_OR_CONTAINS_REFS);
    branch_on_imm(s, refs->dreg, kHoldsReferences, OP_LBEQ, barriers);
  }
  VexaInst* size = mini_emit_get_gsharedvt_info_klass(cfg, klass, VEXA_RGCTX_INFO_VALUE_SIZE);
  for (size_t i = 0; i < std::size(kMoves); ++i)
    branch_on_imm(s, size->dreg, kMoves[i].size, OP_LBEQ, moves[i]);
  VexaInst* copy_args[3] = {dest, src, size};
  vexa_emit_method_call(cfg, mini_get_memcpy_method(), copy_args, nullptr);
  goto_end(s, end);

  for (size_t i = 0; i < std::size(kMoves); ++i) {
    start(s, moves[i], false);
    emit_move(s, dest, src, kMoves[i]);
    goto_end(s, end);
  }

  if (barriers) {
    start(s, barriers, false);
    VexaInst* args[3] = {dest, src, mini_emit_get_gsharedvt_info_klass(cfg, klass, VEXA_RGCTX_INFO_KLASS)};
    vexa_emit_jit_icall_id(cfg, VEXA_JIT_ICALL_vexa_gsharedvt_value_copy, args);
    goto_end(s, end);
  }

  start(s, end, false);
}

}  // namespace

void emit_gsharedvt_heap_store(State& s, VexaClass* klass, VexaInst* dest, VexaInst* value) {
  VexaInst* src = emit_ldaddr(s.cfg, value_variable(s, value, klass));
  emit_value_copy(s, klass, dest, src, true);
}

VexaInst* emit_gsharedvt_load(State& s, VexaClass* klass, int base, int32_t offset) {
  VexaCompile* cfg = s.cfg;
  VexaInst* src = emit_op(s, offset ? OP_LADD_IMM : OP_MOVE, STACK_MP, base);
  src->inst_imm = offset;
  // The value is the variable's: defined here for the passes that follow
  // vregs, then filled through its address.
  VexaInst* value = vexa_inst_new(cfg, OP_DUMMY_VZERO);
  value->type = STACK_VTYPE;
  value->klass = klass;
  value->dreg = vexa_alloc_dreg(cfg, STACK_VTYPE);
  append(s, value);
  VexaInst* var = vexa_compile_create_var_for_vreg(cfg, m_class_get_byval_arg(klass), OP_LOCAL, value->dreg);
  emit_value_copy(s, klass, emit_ldaddr(cfg, var), src, false);
  return value;
}

}  // namespace vexa_front
