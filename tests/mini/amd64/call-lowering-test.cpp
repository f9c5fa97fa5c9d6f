// The IR a call's lowering appends, by the call's plan: scalar stack stores
// (marked for the GC maps when they are computed) before the register moves, value-type arguments as `outarg_vt` and their
// expansion into eightbyte loads or a stack copy, the vararg cookie, the
// three ways a value-type result comes back, and the size limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mini/amd64/calling-convention.h"
#include "mini/amd64/frame-layout.h"
#include "mini/amd64/arch-services.h"
#include "tests/mini/ir/ir-unit.h"
#include "tests/mini/amd64/plan-fixture.h"

namespace {

using namespace plan_test;

struct Lowering : testing::Test {
  ir_test::Unit u;
  Sig own{prim(VEXA_TYPE_VOID), {}};
  VexaMethod method{};  // the method being compiled: its image keeps vararg cookies
  Lowering() {
    vexa_arch_set_value_layout_provider(&kTestLayout);
    method.klass = test_types::find("T.S0");
    u.cfg.method = &method;
    u.cfg.bb_entry = u.cfg.cbb = vexa_bblock_new(&u.cfg);
    vexa_arch_compile_init(&u.cfg, own.sig, false);
  }
  ~Lowering() override { vexa_arch_set_value_layout_provider(nullptr); }

  // A value of the type's stack kind in a fresh vreg.
  VexaInst* value(VexaType* type) {
    VexaInst* v = vexa_inst_new(&u.cfg, OP_MOVE);
    mini_type_to_eval_stack_type(&u.cfg, type, v);
    v->dreg = vexa_alloc_dreg(&u.cfg, v->type);
    return v;
  }
  VexaCallInst* lower(const Sig& s, int opcode = OP_VOIDCALL, VexaInst* vret = nullptr) {
    VexaCallInst* call = vexa_call_inst_new(&u.cfg, opcode);
    call->signature = s.sig;
    call->args = (VexaInst**)vexa_mempool_alloc0(u.cfg.mempool, sizeof(VexaInst*) * (s.sig->param_count + 1));
    for (int i = 0; i < s.sig->param_count; i++)
      call->args[i] = value(s.sig->params[i]);
    call->vret_var = vret;
    vexa_arch_emit_call(&u.cfg, call);
    return call;
  }
  // The opcodes appended, with each store's and load's offset.
  std::vector<std::string> appended() {
    std::vector<std::string> out;
    for (VexaInst* ins = u.cfg.cbb->code; ins; ins = ins->next) {
      std::string line = vexa_inst_name(ins->opcode);
      if (ins->opcode == OP_STORE_MEMBASE_REG || ins->opcode == OP_STORER8_MEMBASE_REG ||
          ins->opcode == OP_LOAD_MEMBASE || ins->opcode == OP_LOADR8_MEMBASE || ins->opcode == OP_LOADR4_MEMBASE)
        line += " " + std::to_string(ins->inst_offset);
      out.push_back(line);
    }
    return out;
  }
  void restart() { u.cfg.cbb = vexa_bblock_new(&u.cfg); }
};

using Lines = std::vector<std::string>;

TEST_F(Lowering, StackStoresComeBeforeTheRegisterMoves) {
  VexaType* i8 = prim(VEXA_TYPE_I8);
  lower(Sig(prim(VEXA_TYPE_VOID), {i8, i8, i8, i8, i8, i8, i8}));
  EXPECT_EQ(appended(), (Lines{"store_membase_reg 0", "move", "move", "move", "move", "move", "move"}));
  // With GC maps each stored slot is marked with its argument's type.
  restart();
  u.cfg.compute_gc_maps = 1;
  VexaType* obj = prim(VEXA_TYPE_OBJECT);
  lower(Sig(prim(VEXA_TYPE_VOID), {i8, i8, i8, i8, i8, i8, i8, obj}));
  EXPECT_EQ(appended(), (Lines{"store_membase_reg 0", "gc_param_slot_liveness_def", "store_membase_reg 8",
                               "gc_param_slot_liveness_def", "move", "move", "move", "move", "move", "move"}));
  VexaInst* def = u.cfg.cbb->code->next->next->next;
  EXPECT_EQ(def->inst_offset, 8);
  EXPECT_EQ(def->inst_vtype, obj);
}

// A method that keeps an LMF record stores the stack pointer into it just
// before each call; one that keeps none does not.
TEST_F(Lowering, AMethodKeepingAnLmfRecordsTheStackPointerOfEachCall) {
  VexaType* i8 = prim(VEXA_TYPE_I8);
  u.cfg.lmf_in_ir = 1;
  lower(Sig(prim(VEXA_TYPE_VOID), {i8, i8, i8, i8, i8, i8, i8}));
  EXPECT_EQ(appended(),
            (Lines{"store_membase_reg 0", "move", "move", "move", "move", "move", "move", "amd64_save_sp_to_lmf"}));
  restart();
  u.cfg.lmf_in_ir = 0;
  lower(Sig(prim(VEXA_TYPE_VOID), {i8}));
  EXPECT_EQ(appended(), (Lines{"move"}));
}

TEST_F(Lowering, ValueTypeArgumentsExpandByTheirPlan) {
  struct Row {
    const char* what;
    VexaType* type;
    bool pinvoke;
    int ints_before;  // integer arguments ahead of it
    Lines expansion;
  };
  const Row rows[] = {
      {"16 managed bytes in two integer registers", vt(16, {f(VEXA_TYPE_R8, 0), f(VEXA_TYPE_I8, 8)}), false, 0,
       {"load_membase 0", "move", "load_membase 8", "move"}},
      {"8 managed bytes", vt(8, {f(VEXA_TYPE_I4, 0), f(VEXA_TYPE_R4, 4)}), false, 0, {"load_membase 0", "move"}},
      {"16 native bytes, double then integer", vt(16, {f(VEXA_TYPE_R8, 0), f(VEXA_TYPE_I8, 8)}), true, 0,
       {"loadr8_membase 0", "fmove", "load_membase 8", "move"}},
      {"8 native bytes of two floats", vt(8, {f(VEXA_TYPE_R4, 0), f(VEXA_TYPE_R4, 4)}), true, 0,
       {"loadr8_membase 0", "fmove"}},
      {"24 managed bytes on the stack", vt(24, {f(VEXA_TYPE_I8, 0), f(VEXA_TYPE_I8, 8), f(VEXA_TYPE_I8, 16)}), false,
       0, {"load_membase 0", "store_membase_reg 0", "load_membase 8", "store_membase_reg 8", "load_membase 16",
           "store_membase_reg 16"}},
      {"16 managed bytes behind five integers: on the stack", vt(16, {f(VEXA_TYPE_I8, 0), f(VEXA_TYPE_I8, 8)}), false,
       5, {"load_membase 0", "store_membase_reg 0", "load_membase 8", "store_membase_reg 8"}},
  };
  for (const Row& row : rows) {
    restart();
    std::vector<VexaType*> params(row.ints_before, prim(VEXA_TYPE_I8));
    params.push_back(row.type);
    VexaCallInst* call = lower(Sig(prim(VEXA_TYPE_VOID), params, false, row.pinvoke));
    VexaInst* outarg = u.cfg.cbb->last_ins;
    ASSERT_EQ(outarg->opcode, OP_OUTARG_VT) << row.what;
    EXPECT_EQ(outarg->sreg1, call->args[row.ints_before]->dreg) << row.what;
    EXPECT_EQ(outarg->klass, vexa_class_from_vexa_type_internal(row.type)) << row.what;
    restart();
    VexaInst* src = value(prim(VEXA_TYPE_I));
    vexa_arch_emit_outarg_vt(&u.cfg, outarg, src);
    EXPECT_EQ(appended(), row.expansion) << row.what;
  }
}

TEST_F(Lowering, AnEmptyValueTypePassesNothingAndAHugeOneFailsTheCompile) {
  lower(Sig(prim(VEXA_TYPE_VOID), {vt(0)}));
  EXPECT_EQ(appended(), Lines{});
  EXPECT_EQ(u.cfg.exception_type, VEXA_EXCEPTION_NONE);
  restart();
  VexaError error;
  error_init(&error);
  u.cfg.error = &error;
  lower(Sig(prim(VEXA_TYPE_VOID), {vt(10000)}));
  EXPECT_EQ(u.cfg.exception_type, VEXA_EXCEPTION_ERROR_RECORD);
  EXPECT_TRUE(std::string(vexa_error_get_message(&error)).starts_with("Passing an argument of size '10000'."))
      << vexa_error_get_message(&error);
  EXPECT_EQ(appended(), Lines{"outarg_vt"});
  vexa_error_cleanup(&error);
}

TEST_F(Lowering, TheVarargCookieGoesToItsSlotWhereverTheSentinelStands) {
  for (int sentinel : {0, 1, 2}) {
    restart();
    Sig s(prim(VEXA_TYPE_VOID), {prim(VEXA_TYPE_I8), prim(VEXA_TYPE_R8)});
    s.sig->call_convention = 5;
    s.sig->sentinelpos = (int16_t)sentinel;
    lower(s);
    CallInfo* cinfo = vexa_arch_get_call_info(u.cfg.mempool, s.sig);
    VexaInst* store = u.cfg.cbb->last_ins;
    ASSERT_EQ(store->opcode, OP_STORE_MEMBASE_REG) << sentinel;
    EXPECT_EQ(store->inst_offset, cinfo->sig_cookie.offset) << sentinel;
    VexaInst* cookie = store->prev;
    ASSERT_EQ(cookie->opcode, OP_I8CONST);
    auto* rest = (VexaMethodSignature*)(intptr_t)cookie->inst_c0;
    EXPECT_EQ(rest->param_count, 2 - sentinel) << sentinel;
    EXPECT_EQ(rest->sentinelpos, 0);
    if (sentinel < 2) {
      EXPECT_EQ(rest->params[0], s.sig->params[sentinel]);
    }
  }
}

TEST_F(Lowering, ValueTypeResults) {
  // 8 managed bytes come back in RAX: the buffer's address is not computed.
  VexaInst* vtretaddr = vexa_inst_new(&u.cfg, OP_OUTARG_VTRETADDR);
  vtretaddr->dreg = vexa_alloc_preg(&u.cfg);
  VexaCallInst* in_rax = lower(Sig(vt(8, {f(VEXA_TYPE_I8, 0)}), {}), OP_VCALL, vtretaddr);
  EXPECT_TRUE(in_rax->vret_in_reg);
  EXPECT_EQ(vtretaddr->opcode, OP_NOP);
  EXPECT_EQ(vtretaddr->dreg, -1);

  // 24 bytes: the buffer's address is a hidden integer argument.
  restart();
  VexaInst* buffer = value(prim(VEXA_TYPE_I));
  VexaCallInst* by_address = lower(Sig(vt(24), {}), OP_VCALL, buffer);
  EXPECT_FALSE(by_address->vret_in_reg);
  EXPECT_EQ(appended(), Lines{"move"});
  ASSERT_NE(by_address->out_ireg_args, nullptr);
  EXPECT_EQ(by_address->out_ireg_args->value >> 24, 7u) << "RDI";

  // A native {double, double}: the buffer's address is kept for the stores after the call.
  restart();
  VexaInst* pair_buffer = value(prim(VEXA_TYPE_I));
  lower(Sig(vt(16, {f(VEXA_TYPE_R8, 0), f(VEXA_TYPE_R8, 8)}), {}, false, true), OP_VCALL, pair_buffer);
  VexaInst* home = vexa_compile_arch(&u.cfg)->vret_addr_home;
  ASSERT_NE(home, nullptr);
  EXPECT_TRUE(home->flags & VEXA_INST_VOLATILE);
  ASSERT_EQ(appended(), Lines{"move"});
  EXPECT_EQ(u.cfg.cbb->code->dreg, home->dreg);
  EXPECT_EQ(u.cfg.cbb->code->sreg1, pair_buffer->dreg);
}

}  // namespace
