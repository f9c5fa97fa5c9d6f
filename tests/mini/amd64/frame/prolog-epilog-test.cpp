// Prolog and epilog bytes for the frames whose code is known exactly, the
// epilog's size budget at its worst case, the unwind ops they record checked
// at every instruction boundary, the localloc sequence, and the first-block
// reload rewrite.
#include <gtest/gtest.h>

#include "mini/amd64/machine-description.h"
#include "mini/base/debug-options.h"
#include "mini/ir/ir-tooling.h"
#include "tests/mini/amd64/frame/frame-fixture.h"

namespace {

using frame_test::hex;
using frame_test::Method;
using frame_test::prim;

constexpr int RAX = 0, RCX = 1, RBX = 3, RBP = 5, R12 = 12, R13 = 13, R14 = 14, R15 = 15;

TEST(PrologEpilog, FrameWithoutFramePointer) {
  Method m(prim(VEXA_TYPE_VOID), {});
  m.layout();
  EXPECT_EQ(hex(m.prolog()), "48 83 EC 08");
  EXPECT_EQ(m.cfg.cfa_offset, 16);
  EXPECT_EQ(hex(m.epilog()), "48 83 C4 08 C3");
  EXPECT_EQ(m.cfg.cfa_offset, 8);
}

TEST(PrologEpilog, FramePointerWith200ByteCounter) {
  Method m(prim(VEXA_TYPE_VOID), {});
  m.cfg.flags = VEXA_CFG_FLAG_ALLOCA;
  m.layout();
  m.cfg.stack_offset = 200;  // spill slots appended
  EXPECT_EQ(hex(m.prolog()), "55 48 8B EC 48 81 EC D0 00 00 00");
  EXPECT_EQ(m.arch()->frame_alloc_size, 208);
  EXPECT_EQ(hex(m.epilog()), "C9 C3");
}

TEST(PrologEpilog, LmfSavesAllButReloadsOnlyUsedRegisters) {
  Method m(prim(VEXA_TYPE_VOID), {}, false, 0, true);
  m.cfg.flags = VEXA_CFG_FLAG_ALLOCA;
  m.cfg.used_int_regs = 1u << RBX;
  m.add_lmf_var();
  m.layout();
  // push rbp; mov rbp, rsp; sub rsp, 64; RSP and RBP into the record at
  // RBP - 64 (its words +16 and +8); then RBX, R12-R15 to RBP - 40 ... RBP - 8.
  EXPECT_EQ(hex(m.prolog()),
            "55 48 8B EC 48 83 EC 40 48 89 65 D0 48 89 6D C8 "
            "48 89 5D D8 4C 89 65 E0 4C 89 6D E8 4C 89 75 F0 4C 89 7D F8");
  EXPECT_EQ(hex(m.epilog()), "48 8B 5D D8 C9 C3");
}

// Without a frame pointer RBP is still the caller's when the record takes it:
// the unwind ops say it is saved there, and an epilog of a method that uses
// RBP reloads it from there.
TEST(PrologEpilog, WithoutFramePointerTheLmfRecordHoldsTheCallersRbp) {
  Method m(prim(VEXA_TYPE_VOID), {}, false, 0, true);
  m.cfg.used_int_regs = (1u << RBX) | (1u << RBP);
  m.add_lmf_var();
  m.layout();
  ASSERT_TRUE(m.arch()->omit_fp);
  // sub rsp, 72; the record at RSP + 48 takes RSP (+16) and RBP (+8); then
  // RBX, RBP, R12-R15 to RSP + 0 ... RSP + 40.
  EXPECT_EQ(hex(m.prolog()),
            "48 83 EC 48 48 89 64 24 40 48 89 6C 24 38 "
            "48 89 1C 24 48 89 6C 24 08 4C 89 64 24 10 4C 89 6C 24 18 4C 89 74 24 20 4C 89 7C 24 28");
  // Unwound just after the record's stores (before the save area takes
  // RBP too), the caller's RBP is the record's word: RSP + 56, CFA - 24.
  m.cfg.native_code[m.cfg.code_length++] = 0x90;  // a one-byte body
  m.epilog();
  uint32_t len = 0;
  uint8_t* program = vexa_unwind_ops_encode(m.cfg.unwind_ops, &len);
  uint8_t* epilog_start = m.cfg.native_code + m.cfg.epilog_begin;
  uint64_t stack[32] = {};
  uint64_t regs[17] = {};
  regs[4] = (uint64_t)(uintptr_t)stack;
  regs[5] = 0x5555;
  uint8_t* cfa = nullptr;
  uint64_t* saved[17] = {};
  ASSERT_TRUE(vexa_unwind_frame(program, len, m.cfg.native_code, m.cfg.native_code + m.cfg.code_length,
                                m.cfg.native_code + 14, &epilog_start, regs, 17, saved, 17, &cfa));
  EXPECT_EQ(cfa, (uint8_t*)stack + 80);
  EXPECT_EQ((uint8_t*)saved[RBP], (uint8_t*)stack + 56);
  vexaeg_g_free(program);
  // mov rbp, [rsp + 56] from the record first, then the save area's reloads.
  EXPECT_EQ(hex(m.code(m.cfg.epilog_begin, m.cfg.code_length)),
            "48 8B 6C 24 38 48 8B 1C 24 48 8B 6C 24 08 48 83 C4 48 C3");
}

TEST(PrologEpilog, StructReturnsLoadTheReturnRegisters) {
  Method managed(plan_test::vt(8), {});
  managed.cfg.flags = VEXA_CFG_FLAG_ALLOCA;
  managed.layout();
  managed.prolog();
  EXPECT_EQ(hex(managed.epilog()), "48 8B 45 F8 C9 C3");  // mov rax, [rbp - 8]

  Method native(plan_test::vt(8, {plan_test::f(VEXA_TYPE_R4, 0), plan_test::f(VEXA_TYPE_R4, 4)}), {}, false, 0, false,
                true);
  native.cfg.flags = VEXA_CFG_FLAG_ALLOCA;
  native.layout();
  native.prolog();
  EXPECT_EQ(hex(native.epilog()), "F2 0F 10 45 F8 C9 C3");  // movsd xmm0, [rbp - 8]
}

TEST(PrologEpilog, EpilogBudgetAtItsWorstCase) {
  // No frame pointer, all six callee-saved registers, a {double, double}
  // return, a frame too large for an 8-bit immediate.
  Method m(plan_test::vt(16, {plan_test::f(VEXA_TYPE_R8, 0), plan_test::f(VEXA_TYPE_R8, 8)}), {}, false, 0, false,
           true);
  m.cfg.used_int_regs = (1u << RBX) | (1u << RBP) | (1u << R12) | (1u << R13) | (1u << R14) | (1u << R15);
  m.layout();
  ASSERT_TRUE(m.arch()->omit_fp);
  m.cfg.stack_offset = 400;
  m.prolog();
  std::vector<uint8_t> epilog = m.epilog();
  EXPECT_LE(epilog.size(), (size_t)VEXA_AMD64_MAX_EPILOG_SIZE) << hex(epilog);
  EXPECT_GE(epilog.size(), (size_t)VEXA_AMD64_MAX_EPILOG_SIZE - 1) << hex(epilog);  // only RBX at [rsp] is shorter
}

// The CFA and the saved registers the recorded ops give at each boundary of
// a prolog/epilog pair, against what the code did to the stack by then.
TEST(PrologEpilog, UnwindOpsDescribeEveryBoundary) {
  for (bool fp : {false, true}) {
    Method m(prim(VEXA_TYPE_I4), {prim(VEXA_TYPE_I4)}, false, 2);
    m.cfg.used_int_regs = (1u << RBX) | (1u << R12);
    m.cfg.flags = fp ? VEXA_CFG_FLAG_ALLOCA : 0;
    m.layout();
    m.prolog();
    int32_t body = m.cfg.code_length;
    m.cfg.native_code[m.cfg.code_length++] = 0x90;  // a one-byte body
    m.epilog();
    uint32_t len = 0;
    uint8_t* program = vexa_unwind_ops_encode(m.cfg.unwind_ops, &len);
    uint8_t* epilog_start = m.cfg.native_code + m.cfg.epilog_begin;
    // The body's state: CFA and saves as the frame was laid out.
    uint64_t stack[64] = {};
    uint64_t* rsp_body = stack + 8;
    int32_t frame = m.arch()->frame_alloc_size;
    uint8_t* cfa_expected = (uint8_t*)rsp_body + frame + (fp ? 16 : 8);
    uint64_t regs[17] = {};
    regs[4] = (uint64_t)(uintptr_t)rsp_body;
    regs[5] = fp ? (uint64_t)(uintptr_t)(cfa_expected - 16) : 0x5555;
    uint8_t* cfa = nullptr;
    uint64_t* saved[17];
    ASSERT_TRUE(vexa_unwind_frame(program, len, m.cfg.native_code, m.cfg.native_code + m.cfg.code_length,
                                  m.cfg.native_code + body, &epilog_start, regs, 17, saved, 17, &cfa));
    EXPECT_EQ(cfa, cfa_expected) << (fp ? "frame pointer" : "no frame pointer");
    uint8_t* frame_reg = fp ? cfa_expected - 16 : (uint8_t*)rsp_body;
    EXPECT_EQ((uint8_t*)saved[RBX], frame_reg + m.arch()->save_area_offset);
    EXPECT_EQ((uint8_t*)saved[R12], frame_reg + m.arch()->save_area_offset + 8);
    EXPECT_EQ((uint8_t*)saved[16], cfa_expected - 8);
    // After the return instruction the body's state is back (restore_state).
    regs[4] = (uint64_t)(uintptr_t)rsp_body;
    regs[5] = fp ? (uint64_t)(uintptr_t)(cfa_expected - 16) : 0x5555;
    ASSERT_TRUE(vexa_unwind_frame(program, len, m.cfg.native_code, m.cfg.native_code + m.cfg.code_length + 8,
                                  m.cfg.native_code + m.cfg.code_length, &epilog_start, regs, 17, saved, 17, &cfa));
    EXPECT_EQ(cfa, cfa_expected);
    vexaeg_g_free(program);
  }
}

TEST(PrologEpilog, WalkerEpilogSizeRunsToTheEndOfTheCode) {
  Method m(prim(VEXA_TYPE_VOID), {});
  m.layout();
  m.prolog();
  m.epilog();
  int32_t epilog_len = m.cfg.code_length - m.cfg.epilog_begin;
  m.cfg.code_length += 23;  // throw sequences and constants after the epilog
  EXPECT_EQ(vexa_arch_walker_epilog_size(&m.cfg), epilog_len + 23);
}

TEST(PrologEpilog, LocallocZeroingKeepsTheSizeRegister) {
  Method m(prim(VEXA_TYPE_VOID), {});
  m.cfg.flags = VEXA_CFG_FLAG_ALLOCA;
  m.layout();
  m.prolog();
  VexaInst ins{};
  ins.opcode = OP_LOCALLOC;
  ins.dreg = RAX;
  ins.sreg1 = RCX;
  ins.flags = VEXA_INST_INIT;
  uint8_t buf[128];
  uint8_t* end = vexa_emit_stack_alloc(&m.cfg, buf, &ins);
  std::string code = hex(std::vector<uint8_t>(buf, end));
  // The rounding and the page walk on R11 (from RCX); then RCX and RDI saved
  // (the size register keeps its value), no mov rcx, the word count from
  // the rounded size, RDI at RSP + 16, both restored. RAX is the result.
  EXPECT_EQ(code.substr(0, 32), "4C 8B D9 49 83 C3 0F 49 83 E3 F0");
  EXPECT_NE(code.find("49 2B E3 51 57 48 83 C1 0F 48 C1 E9 04 48 D1 E1 33 C0 48 8D 7C 24 10 FC F3 48 AB 5F 59"),
            std::string::npos)
      << code;
  EXPECT_EQ(code.size(), code.find("5F 59") + 5) << code;
}

TEST(PrologEpilog, FirstBlockReloadsOfArguments) {
  // A static (int, int) method whose homes are [RBP-8] and [RBP-16].
  Method m(prim(VEXA_TYPE_VOID), {prim(VEXA_TYPE_I4), prim(VEXA_TYPE_I4)});
  m.cfg.flags = VEXA_CFG_FLAG_ALLOCA;
  m.layout();
  ASSERT_EQ(m.cfg.args[0]->inst_offset, -8);
  ASSERT_EQ(m.cfg.args[1]->inst_offset, -16);
  ASSERT_EQ(m.parse("BB0: in() out()\n"
                    "  il_seq_point il=0\n"
                    "  H7 <- loadi4_membase [H5-8]\n"  // into its own register: nothing left to do
                    "  H0 <- loadi4_membase [H5-16]\n"  // into RAX: a move from RSI
                    "  H3 <- load_membase [H5-8]\n"),   // the walk has moved past argument 0
            "");
  m.prolog();
  EXPECT_EQ(m.blocks(),
            "BB0: in() out()\n  il_seq_point il=0\n  nop\n  H0 <- move H6\n  H3 <- load_membase [H5-8]\n");
}

}  // namespace

namespace {

TEST(PrologEpilog, InitStacksFillsTheFrame) {
  Method m(prim(VEXA_TYPE_VOID), {});
  m.layout();
  mini_debug_options.init_stacks = 1;
  std::string prolog = hex(m.prolog());
  mini_debug_options.init_stacks = 0;
  // sub rsp, 8; save RDI and RCX in the red zone; RAX = 0x2a..2a; RCX = 1 word; RDI = RSP; rep stosq; restore.
  EXPECT_EQ(prolog,
            "48 83 EC 08 48 89 7C 24 F8 48 89 4C 24 F0 48 B8 2A 2A 2A 2A 2A 2A 2A 2A B9 01 00 00 00 48 8B FC FC F3 48 "
            "AB 48 8B 7C 24 F8 48 8B 4C 24 F0");
}

}  // namespace

namespace {

TEST(PrologEpilog, RegisterArgumentsAndGenericContext) {
  // (long a, long b ... long g): a lives in RBX, g (on the stack) in R12; R10 to the context slot.
  VexaType* i8 = prim(VEXA_TYPE_I8);
  Method m(prim(VEXA_TYPE_VOID), {i8, i8, i8, i8, i8, i8, i8});
  m.cfg.used_int_regs = (1u << RBX) | (1u << R12);
  m.cfg.args[0]->opcode = OP_REGVAR;
  m.cfg.args[0]->dreg = RBX;
  m.cfg.args[6]->opcode = OP_REGVAR;
  m.cfg.args[6]->dreg = R12;
  m.cfg.rgctx_var = vexa_compile_create_var(&m.cfg, prim(VEXA_TYPE_I), OP_LOCAL);
  m.layout();
  std::string prolog = hex(m.prolog());
  EXPECT_NE(prolog.find("4C 89 55"), std::string::npos) << prolog;     // mov [rbp - x], r10
  EXPECT_NE(prolog.find("48 8B DF"), std::string::npos) << prolog;     // mov rbx, rdi
  EXPECT_NE(prolog.find("4C 8B 65 10"), std::string::npos) << prolog;  // mov r12, [rbp + 16]
  EXPECT_NE(prolog.find("48 89 75"), std::string::npos) << prolog;     // b's home gets RSI
}

TEST(PrologEpilog, BlockLengthEstimates) {
  Method m(prim(VEXA_TYPE_VOID), {});
  ASSERT_EQ(m.parse("BB0: in() out(BB1)\n  br BB1\n"
                    "BB1: in(BB0 BB1) out(BB1 BB2)\n  R16 <- iconst 1\n  icompare_imm R16 imm=0\n  int_beq BB1 BB2\n"
                    "BB2: in(BB1) out() exit\n"),
            "");
  m.block(1)->loop_body_start_flag = 1;
  m.block(1)->nesting = 1;
  m.cfg.opt = (1u << 1) | (1u << 13);  // branch and loop
  m.cfg.num_bblocks = 3;
  m.layout();
  m.prolog();
  int32_t body = vexa_md::max_len(OP_ICONST) + vexa_md::max_len(OP_ICOMPARE_IMM) + vexa_md::max_len(OP_IBEQ);
  EXPECT_EQ(m.block(0)->max_length, vexa_md::max_len(OP_BR) + VEXA_AMD64_MAX_EPILOG_SIZE);
  EXPECT_EQ(m.block(1)->max_length, 8 + body);
  EXPECT_EQ(m.block(2)->max_length, VEXA_AMD64_MAX_EPILOG_SIZE);
}

}  // namespace

namespace {

// Plain sequence points (on for every compile by default) only record native
// offsets: they need neither homes nor prolog stores, so a leaf keeps no frame.
TEST(PrologEpilog, PlainSequencePointsGetNoTrampolineHomes) {
  Method m(prim(VEXA_TYPE_VOID), {});
  m.cfg.gen_seq_points = 1;
  m.layout();
  EXPECT_EQ(m.arch()->ss_tramp_home, nullptr);
  EXPECT_EQ(m.arch()->bp_tramp_home, nullptr);
  m.prolog();
  EXPECT_EQ(hex(m.code(0, m.cfg.code_length)).find("4C 89 5C 24"), std::string::npos);
}

TEST(PrologEpilog, SequencePointHomesHoldTheTrampolineCells) {
  Method m(prim(VEXA_TYPE_VOID), {});
  m.cfg.gen_seq_points = 1;
  m.cfg.gen_sdb_seq_points = 1;
  m.layout();
  VexaInst* ss = m.arch()->ss_tramp_home;
  VexaInst* bp = m.arch()->bp_tramp_home;
  ASSERT_NE(ss, nullptr);
  ASSERT_NE(bp, nullptr);
  EXPECT_TRUE(ss->flags & VEXA_INST_VOLATILE);
  EXPECT_EQ(ss->opcode, OP_REGOFFSET);
  m.prolog();
  std::string code = hex(m.code(0, m.cfg.code_length));
  // mov r11, cell (32- or 64-bit immediate), then a 64-bit store of r11 to each home.
  EXPECT_NE(code.find("4C 89 5C 24"), std::string::npos) << code;
  uint64_t cell = (uint64_t)(uintptr_t)&ss_trampoline;
  uint8_t bytes[8];
  memcpy(bytes, &cell, 8);
  std::string imm = hex(std::vector<uint8_t>(bytes, bytes + (cell <= UINT32_MAX ? 4 : 8)));
  EXPECT_NE(code.find(imm), std::string::npos) << code;
}

}  // namespace
