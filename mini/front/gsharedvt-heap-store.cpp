// A value of a type parameter stored into the heap (a field, an array
// element) by gsharedvt code. Only instantiations that hold references need
// the write barriers: the instantiation's information says whether its class
// holds any, and the code branches on it at run time. Values without
// references are moved in line when they are 4 or 8 bytes wide (int32,
// float, int64, double and structs of those sizes, the common cases) and
// copied by their size otherwise; values with references go through the
// runtime's copy that marks every reference it stores.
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

void goto_end(State& s, VexaBasicBlock* end) {
  VexaInst* br = vexa_inst_new(s.cfg, OP_BR);
  br->inst_target_bb = end;
  append(s, br);
  vexa_link_bblock(s.cfg, s.cfg->cbb, end);
}

void move_word(State& s, VexaInst* dest, VexaInst* src, int load_op, int stack_type, int store_op) {
  VexaInst* load = emit_op(s, load_op, stack_type, src->dreg);
  load->inst_offset = 0;
  VexaInst* store = vexa_inst_new(s.cfg, store_op);
  store->dreg = dest->dreg;
  store->inst_offset = 0;
  store->sreg1 = load->dreg;
  append(s, store);
}

}  // namespace

void emit_gsharedvt_heap_store(State& s, VexaClass* klass, VexaInst* dest, VexaInst* value) {
  VexaCompile* cfg = s.cfg;
  VexaInst* src = emit_ldaddr(cfg, value_variable(s, value, klass));
  VexaBasicBlock* barriers = cfg->gen_write_barriers ? new_block(s) : nullptr;
  VexaBasicBlock* four = new_block(s);
  VexaBasicBlock* eight = new_block(s);
  VexaBasicBlock* end = new_block(s);
  if (barriers) {
    VexaInst* refs = mini_emit_get_gsharedvt_info_klass(cfg, klass, VEXA_RGCTX_INFO_CLASS_IS_REF_OR_CONTAINS_REFS);
    branch_on_imm(s, refs->dreg, kHoldsReferences, OP_LBEQ, barriers);
  }
  VexaInst* size = mini_emit_get_gsharedvt_info_klass(cfg, klass, VEXA_RGCTX_INFO_VALUE_SIZE);
  branch_on_imm(s, size->dreg, 4, OP_LBEQ, four);
  branch_on_imm(s, size->dreg, 8, OP_LBEQ, eight);
  VexaInst* copy_args[3] = {dest, src, size};
  vexa_emit_method_call(cfg, mini_get_memcpy_method(), copy_args, nullptr);
  goto_end(s, end);

  start(s, four, false);
  move_word(s, dest, src, OP_LOADI4_MEMBASE, STACK_I4, OP_STOREI4_MEMBASE_REG);
  goto_end(s, end);

  start(s, eight, false);
  move_word(s, dest, src, OP_LOADI8_MEMBASE, STACK_I8, OP_STOREI8_MEMBASE_REG);
  goto_end(s, end);

  if (barriers) {
    start(s, barriers, false);
    VexaInst* args[3] = {dest, src, mini_emit_get_gsharedvt_info_klass(cfg, klass, VEXA_RGCTX_INFO_KLASS)};
    vexa_emit_jit_icall_id(cfg, VEXA_JIT_ICALL_vexa_gsharedvt_value_copy, args);
    goto_end(s, end);
  }

  start(s, end, false);
}

}  // namespace vexa_front
