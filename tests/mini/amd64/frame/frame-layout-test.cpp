// Frame layout: the frame-pointer decision, the save area, the return slot,
// locals and argument homes, and the register lists the global allocator gets.
#include <gtest/gtest.h>

#include "mini/amd64/arch-services.h"
#include "tests/mini/amd64/frame/frame-fixture.h"

namespace {

using frame_test::Method;
using frame_test::prim;

// Hardware register numbers, which double as bit positions in the register masks: RBX and R12
// together give 0x8 | 0x1000 = 0x1008.
constexpr int RBX = 3, RSP = 4, RBP = 5, R12 = 12;

TEST(FrameLayout, FramePointerDecision) {
  VexaType* i4 = prim(VEXA_TYPE_I4);
  VexaType* v = prim(VEXA_TYPE_VOID);
  // Each row after the first has one reason to keep RBP. Seven integers exceed the six System V
  // integer argument registers, so the last one arrives on the stack.
  struct Case {
    const char* name;
    std::vector<VexaType*> params;
    uint32_t flags;
    int clauses;
    int param_area;
    bool omit;
  } cases[] = {
      {"leaf with register arguments", {i4, i4}, 0, 0, 0, true},
      {"seven integer arguments", {i4, i4, i4, i4, i4, i4, i4}, 0, 0, 0, false},
      {"an exception clause", {i4}, 0, 1, 0, false},
      {"localloc", {i4}, VEXA_CFG_FLAG_ALLOCA, 0, 0, false},
      {"a parameter area", {i4}, 0, 0, 32, false},
  };
  for (const Case& c : cases) {
    Method m(v, c.params);
    // The flags, clause count and parameter area must be set before layout(), which makes the
    // frame-pointer decision from them.
    m.cfg.flags = c.flags;
    m.header.num_clauses = (uint32_t)c.clauses;
    m.cfg.param_area = c.param_area;
    m.layout();
    EXPECT_EQ(m.arch()->omit_fp != 0, c.omit) << c.name;
    EXPECT_EQ(m.cfg.frame_base_reg, c.omit ? RSP : RBP) << c.name;
    if (c.omit) {
      int32_t size = vexa_arch_frame_alloc_size(&m.cfg);
      // The call's return address leaves RSP 8 bytes off alignment, so the frame has to add 8
      // modulo 16: 8 + 8 = 16, or 72 + 8 = 80.
      EXPECT_EQ(size % 16, 8) << c.name;  // RSP 16-byte aligned after the prolog
    }
  }
}

TEST(FrameLayout, SaveAreaThenLocalsThenHomes) {
  // Frame pointer (a clause), RBX and R12 used, one local, `this`.
  Method m(prim(VEXA_TYPE_VOID), {}, true, 1);
  m.header.num_clauses = 1;
  m.cfg.used_int_regs = (1u << RBX) | (1u << R12);
  m.layout();
  EXPECT_EQ(m.arch()->saved_int_regs, (1u << RBX) | (1u << R12));
  EXPECT_EQ(m.arch()->save_area_offset, -16);  // RBX at RBP - 16, R12 at RBP - 8
  VexaInst* local = m.cfg.var_table[m.cfg.first_local_index];
  EXPECT_EQ(local->opcode, OP_REGOFFSET);
  EXPECT_EQ(local->inst_basereg, RBP);
  // Slots grow downward from RBP: 16 bytes of saves, then the 8-byte local ends at 24.
  EXPECT_EQ(local->inst_offset, -24);
  VexaInst* self = m.cfg.args[0];
  EXPECT_EQ(self->opcode, OP_REGOFFSET);
  EXPECT_EQ(self->inst_offset, -32);  // `this` gets a home below the locals
  // The frame size is kept as a positive depth, equal to the lowest slot's distance below RBP: 16
  // + 8 + 8.
  EXPECT_EQ(m.cfg.stack_offset, 32);
}

TEST(FrameLayout, ReturnSlots) {
  struct Case {
    const char* name;
    VexaType* ret;
    bool pinvoke;
    int32_t slot;
  } cases[] = {
      {"managed 8-byte struct", plan_test::vt(8), false, 8},
      {"native {double, double}",
       plan_test::vt(16, {plan_test::f(VEXA_TYPE_R8, 0), plan_test::f(VEXA_TYPE_R8, 8)}), true, 16},
  };
  for (const Case& c : cases) {
    Method m(c.ret, {}, false, 0, false, c.pinvoke);
    // A clause forces an RBP frame, so with no saves or locals the return slot comes first and
    // sits at minus its own size.
    m.header.num_clauses = 1;
    m.layout();
    EXPECT_EQ(m.cfg.ret->opcode, OP_REGOFFSET) << c.name;
    EXPECT_EQ(m.cfg.ret->inst_offset, -c.slot) << c.name;
    EXPECT_EQ(m.cfg.stack_offset, c.slot) << c.name;
    EXPECT_TRUE(m.cfg.ret_var_is_local) << c.name;
  }
  Method r8(prim(VEXA_TYPE_R8), {});
  r8.layout();
  EXPECT_EQ(r8.cfg.ret->opcode, OP_REGVAR);
  EXPECT_EQ(r8.cfg.ret->dreg, 0);  // XMM0
  // A 24-byte struct comes back through an address the caller passes, and that address needs a
  // frame slot of its own.
  Method big(plan_test::vt(24), {prim(VEXA_TYPE_I4)});
  big.layout();
  ASSERT_NE(big.cfg.vret_addr, nullptr);
  EXPECT_EQ(big.cfg.vret_addr->opcode, OP_REGOFFSET);
}

TEST(FrameLayout, LmfSavesTheUnwoundRegisters) {
  Method m(prim(VEXA_TYPE_VOID), {}, false, 0, true);
  m.cfg.used_int_regs = 1u << RBX;
  m.layout();
  // Only RBX is marked used, yet the lmf flag widens the save set to the whole mask.
  EXPECT_EQ(m.arch()->saved_int_regs, VEXA_AMD64_LMF_SAVED_MASK);
  EXPECT_TRUE(m.cfg.create_lmf_var);
}

TEST(FrameLayout, GlobalRegisterLists) {
  for (bool fp : {false, true}) {
    Method m(prim(VEXA_TYPE_VOID), {});
    m.header.num_clauses = fp ? 1 : 0;
    // No layout has run here, so the choice about RBP has to follow from the clause count alone.
    GList* regs = vexa_arch_get_global_int_regs(&m.cfg);
    std::vector<int> got;
    for (GList* l = regs; l; l = l->next)
      got.push_back((int)(intptr_t)l->data);
    vexaeg_g_list_free(regs);
    // The comparison is order-sensitive: RBP comes last, and only when it is not the frame
    // pointer.
    std::vector<int> expect{15, 14, 13, 12, 3};
    if (!fp)
      expect.push_back(RBP);
    EXPECT_EQ(got, expect);
  }
}

TEST(FrameLayout, OversizedStackArgumentsFailTheCompile) {
  Method m(prim(VEXA_TYPE_VOID), {plan_test::vt(40000)});
  m.layout();
  // The failure is recorded in the compile instead of aborting, so layout() returns normally and
  // callers must check exception_type before using the call info, which is null.
  EXPECT_EQ(m.cfg.exception_type, VEXA_EXCEPTION_INVALID_PROGRAM);
  EXPECT_EQ(vexa_arch_method_call_info(&m.cfg), nullptr);
}

}  // namespace

namespace {

TEST(CpuInit, X87RoundsToDoublePrecision) {
  // Starting from extended precision ensures the double setting seen below comes from the init
  // call.
  uint16_t control = 0x037f;  // extended precision, all exceptions masked
  __asm__ volatile("fldcw %0" : : "m"(control));
  vexa_arch_cpu_init();
  __asm__ volatile("fnstcw %0" : "=m"(control));
  // Bits 8 and 9 hold the precision: 0x037f must become 0x027f, with the exception masks
  // untouched.
  EXPECT_EQ(control & 0x300, 0x200);
  EXPECT_EQ(control & ~0x300, 0x007f);
  // The control word outlives the test, so extended precision is loaded again for whatever runs
  // next on this thread.
  control = 0x037f;
  __asm__ volatile("fldcw %0" : : "m"(control));
}

}  // namespace
